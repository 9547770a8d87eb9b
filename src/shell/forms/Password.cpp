/*
 * Runs the log-in dialog against the data module's users table, which is opened in the constructor
 * and closed in the destructor. OKBtnClick passes the typed text to shell::LoginCheck; a match
 * sets the main window's user and the shared access level and closes the dialog, while a refusal
 * leaves it open for another try. Without an open users table the check gets a null table instead.
 * Tag carries the outcome to the caller.
 */
#include "shell/forms/Password.h"
#include "platform/core/Language.h"

#include "shell/forms/Main.h"
#include "shell/logic/Login.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/ui/PasswordField.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TPasswordDlg::TPasswordDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Security"));
    auto *layout = new QVBoxLayout(this);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setStyleSheet(QStringLiteral("color: olive; font-size: 8pt;"));
    Label2->hide();
    layout->addWidget(Label2);

    Label1 = new QLabel(QStringLiteral("Password:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);

    Wagwoord = new QLineEdit(this);
    Wagwoord->setObjectName(QStringLiteral("Wagwoord"));
    Wagwoord->setMaxLength(shell::kPasswordLength);
    platform::ui::hidePassword(*Wagwoord, QLatin1Char('#'));
    Label1->setBuddy(Wagwoord);
    layout->addWidget(Wagwoord);

    auto *buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    platform::ui::fitCaption(*this);

    connect(OKBtn, &QPushButton::clicked, this, &TPasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TPasswordDlg::CancelBtnClick);

    if (Formdata) {
        try {
            Formdata->Tablewagwd.open();
        } catch (const platform::db::DbError &) {
            // No users table: only the technician password can log in.
        }
    }
}

TPasswordDlg::~TPasswordDlg()
{
    // Formdata is tested again because the dialog also works without a data module.
    if (Formdata)
        Formdata->Tablewagwd.close();
}

void TPasswordDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; the hint is not worked out again for those.
    if (!event->spontaneous())
        FormShow();
}

void TPasswordDlg::FormShow()
{
    const shell::LoginCheck check(platform::core::programFolder());
    // The table has to be active before it is searched, as the open in the constructor may have
    // failed.
    const bool initial =
        Formdata && Formdata->Tablewagwd.active() && check.anyDefaultPassword(Formdata->Tablewagwd);
    Label2->setText(QStringLiteral("Initial password: ") + check.defaultPassword());
    Label2->setVisible(initial);
}

void TPasswordDlg::OKBtnClick()
{
    const shell::LoginCheck check(platform::core::programFolder());
    const bool haveUsers = Formdata && Formdata->Tablewagwd.active();
    const std::optional<shell::LoggedInUser> user =
        check.logIn(haveUsers ? &Formdata->Tablewagwd : nullptr, Wagwoord->text());
    if (user) {
        if (MainForm)
            MainForm->SetGebruiker(user->name);
        // Lets the main window show the new user name before this dialog closes.
        platform::ui::processPendingMessages();
        data::shellState.AccessLevel = user->level;
        Tag = 1;
        accept();
        return;
    }
    // Tag stays 2 after a refused try until a later success sets it to 1.
    Tag = 2;
    platform::ui::error(platform::core::english() ? QStringLiteral("Invalid password")
                                                  : QStringLiteral("Ongeldige wagwoord"));
    Wagwoord->clear();
    Wagwoord->setFocus();
}

void TPasswordDlg::CancelBtnClick()
{
    reject();
}

// The Cancel button, Escape and the window's close box all end here, so Tag is 2 whichever way the
// user backs out.
void TPasswordDlg::reject()
{
    Tag = 2;
    QDialog::reject();
}
