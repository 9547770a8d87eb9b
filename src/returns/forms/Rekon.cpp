#include "returns/forms/Rekon.h"

#include "platform/ui/Window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormRekon *FormRekon = nullptr;

TFormRekon::TFormRekon(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRekon"));
    setWindowTitle(QStringLiteral("IRP5 Rekonsiliasie"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("&Uitgang"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    resize(640, 420);
    platform::ui::fitCaption(*this);
}
