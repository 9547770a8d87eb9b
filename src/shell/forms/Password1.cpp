/*
 * Builds a small modal prompt that collects a password without judging it. OK accepts whatever was
 * typed, even nothing, and the caller reads Password afterwards and does its own check, as
 * TTabbedOpstelDlg::RedigeerBtnClick does.
 */
#include "shell/forms/Password1.h"

#include "platform/ui/PasswordField.h"
#include "platform/ui/Window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPasswordDlg1::TPasswordDlg1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PasswordDlg1"));
    platform::ui::setCaption(*this, QStringLiteral("Password Dialog"));
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Enter password:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("Password"));
    platform::ui::hidePassword(*Password);
    layout->addWidget(Password);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // Enter in the password field presses this button.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject); // Escape rejects too
    // Comes after the caption has been set, since the caption is what the width has to fit.
    platform::ui::fitCaption(*this);
    Password->setFocus();
}
