/*
 * Builds the mail page, with the method choice above tabs for the two accounts and the extra
 * addresses, and runs its tutorial and test buttons. A test takes the fields as they stand on
 * screen, forces the method of the tab it was started from, and sends a message from that account
 * to itself. Nothing here writes settings, so a test neither needs a saved setup nor changes one.
 * mailPage has to run first, since the other methods rely on the controls it creates.
 */
#include "shell/forms/Opstel.h"

#include "data/logic/InstallationSettings.h"

#include "platform/core/Launcher.h"
#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/net/SmtpClient.h"
#include "platform/ui/PasswordField.h"
#include "platform/ui/Seam.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {

// Plain text keeps QLabel from reading a caption as markup. helpText builds on this, so the help
// texts are shown literally too.
QLabel *caption(const QString &text, QWidget *parent, const QString &name)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(name);
    return label;
}

QLineEdit *lineEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton *button(const QString &text, QWidget *parent, const QString &name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Word wrap lets a long help text follow the width of the tab instead of widening it. It starts
// hidden and is switched by the question mark button beside the fields.
QLabel *helpText(const QString &text, QWidget *parent, const QString &name)
{
    QLabel *help = caption(text, parent, name);
    help->setWordWrap(true);
    help->setFrameShape(QFrame::Box);
    help->setMargin(4);
    help->hide();
    return help;
}

} // namespace

// The page is returned without a parent and is the caller's until placed. MethodBox and
// PageControl3 are not connected to each other here: changing the method does not change the tab,
// and both accounts can be filled in and tested whichever method is chosen.
QWidget *TTabbedOpstelDlg::mailPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    bar->addWidget(caption(QStringLiteral("Email Method :"), page, QStringLiteral("LabelMethod")));
    MethodBox = new QComboBox(page);
    MethodBox->setObjectName(QStringLiteral("MethodBox"));
    // Gmail is index 0 and Custom Email index 1. Adding items to an empty box makes the first one
    // current, so the state with none chosen, -1, has to be set after this.
    MethodBox->addItems({QStringLiteral("Gmail"), QStringLiteral("Custom Email")});
    bar->addWidget(MethodBox);
    bar->addStretch();
    bar->addWidget(caption(QStringLiteral("Email Setup Tutorial"), page, QStringLiteral("LabelTutorial")));
    TutorialBtn = new QPushButton(page);
    TutorialBtn->setObjectName(QStringLiteral("TutorialBtn"));
    // The button has no text, so the play symbol of the current style is all it shows.
    TutorialBtn->setIcon(page->style()->standardIcon(QStyle::SP_MediaPlay));
    bar->addWidget(TutorialBtn);
    layout->addLayout(bar);

    PageControl3 = new QTabWidget(page);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    layout->addWidget(PageControl3);

    // "Gmail".
    auto *gmail = new QWidget;
    gmail->setObjectName(QStringLiteral("TabSheet7"));
    auto *g = new QGridLayout(gmail);
    g->addWidget(caption(QStringLiteral("Email"), gmail, QStringLiteral("LabelGmailEmail")), 0, 0);
    GmailEmail = lineEdit(gmail, QStringLiteral("GmailEmail"));
    g->addWidget(GmailEmail, 0, 1);
    g->addWidget(caption(QStringLiteral("Password"), gmail, QStringLiteral("LabelGmailPassword")), 1, 0);
    GmailPassword = lineEdit(gmail, QStringLiteral("GmailPassword"));
    hidePassword(*GmailPassword);
    g->addWidget(GmailPassword, 1, 1);
    GmailHelpBtn = button(QStringLiteral("?"), gmail, QStringLiteral("GmailHelpBtn"));
    GmailHelpBtn->setFixedWidth(28);
    g->addWidget(GmailHelpBtn, 1, 2);
    GmailHelp =
        helpText(QStringLiteral("Gmail needs an app password. Switch on 2-Step Verification under the "
                                "Security settings of the Google account, create an app password there, "
                                "and type that app password into the Password field."),
                 gmail, QStringLiteral("GmailHelp"));
    // The help has row 2 to itself across all three columns. A hidden widget takes no room in a
    // grid, so the test button moves up while the help is closed and down when it opens.
    g->addWidget(GmailHelp, 2, 0, 1, 3);
    GmailTestBtn = button(QStringLiteral("Send Test Email"), gmail, QStringLiteral("GmailTestBtn"));
    g->addWidget(GmailTestBtn, 3, 1, Qt::AlignLeft);
    // Row 4 stays empty and takes the spare height, which keeps the fields at the top.
    g->setRowStretch(4, 1);
    g->setColumnStretch(1, 1);
    PageControl3->addTab(gmail, QStringLiteral("Gmail"));

    // "Custom Email".
    auto *custom = new QWidget;
    custom->setObjectName(QStringLiteral("TabSheet8"));
    auto *c = new QGridLayout(custom);
    auto *server = new QGroupBox(QStringLiteral("Server"), custom);
    server->setObjectName(QStringLiteral("GroupServer"));
    auto *sg = new QGridLayout(server);
    sg->addWidget(caption(QStringLiteral("Server"), server, QStringLiteral("LabelServer")), 0, 0);
    CustomServer = lineEdit(server, QStringLiteral("CustomServer"));
    sg->addWidget(CustomServer, 0, 1);
    sg->addWidget(caption(QStringLiteral("Port"), server, QStringLiteral("LabelPort")), 1, 0);
    // Free text, not a number box. A port that cannot be used shows up in a test as the same
    // answer as a refused login.
    CustomPort = lineEdit(server, QStringLiteral("CustomPort"));
    CustomPort->setMaximumWidth(80);
    sg->addWidget(CustomPort, 1, 1, Qt::AlignLeft);
    sg->addWidget(caption(QStringLiteral("Method"), server, QStringLiteral("LabelTls")), 2, 0);
    CustomTlsBox = new QComboBox(server);
    CustomTlsBox->setObjectName(QStringLiteral("CustomTlsBox"));
    // These are the methods the custom help text means: if a test fails with one of the three, the
    // other two are left to try.
    CustomTlsBox->addItems(
        {QStringLiteral("sslvTLSv1"), QStringLiteral("sslvTLSv1_1"), QStringLiteral("sslvTLSv1_2")});
    sg->addWidget(CustomTlsBox, 2, 1, Qt::AlignLeft);
    sg->setColumnStretch(1, 1);
    c->addWidget(server, 0, 0, 1, 2);
    auto *account = new QGroupBox(QStringLiteral("Email"), custom);
    account->setObjectName(QStringLiteral("GroupEmail"));
    auto *ag = new QGridLayout(account);
    ag->addWidget(caption(QStringLiteral("Email"), account, QStringLiteral("LabelCustomEmail")), 0, 0);
    CustomEmail = lineEdit(account, QStringLiteral("CustomEmail"));
    ag->addWidget(CustomEmail, 0, 1);
    ag->addWidget(caption(QStringLiteral("Password"), account, QStringLiteral("LabelCustomPassword")), 1, 0);
    CustomPassword = lineEdit(account, QStringLiteral("CustomPassword"));
    hidePassword(*CustomPassword);
    ag->addWidget(CustomPassword, 1, 1);
    ag->setColumnStretch(1, 1);
    c->addWidget(account, 1, 0, 1, 2);
    CustomHelpBtn = button(QStringLiteral("?"), custom, QStringLiteral("CustomHelpBtn"));
    CustomHelpBtn->setFixedWidth(28);
    // Column 2 is free here because both group boxes span only columns 0 and 1. Aligned to the
    // bottom of the account group, the button comes near the password, the last line in that
    // group.
    c->addWidget(CustomHelpBtn, 1, 2, Qt::AlignBottom);
    CustomHelp =
        helpText(QStringLiteral("A mail program shows its outgoing (SMTP) server and that server's port in "
                                "its account settings. If the test email fails, try the other two methods."),
                 custom, QStringLiteral("CustomHelp"));
    c->addWidget(CustomHelp, 2, 0, 1, 3);
    CustomTestBtn = button(QStringLiteral("Send Test Email"), custom, QStringLiteral("CustomTestBtn"));
    c->addWidget(CustomTestBtn, 3, 0, Qt::AlignLeft);
    c->setRowStretch(4, 1);
    c->setColumnStretch(1, 1);
    PageControl3->addTab(custom, QStringLiteral("Custom Email"));

    // "Setup".
    auto *setup = new QWidget;
    // These two addresses stand apart from the accounts. The test mail does not go to them, so a
    // successful test says nothing about what is typed here.
    setup->setObjectName(QStringLiteral("TabSheet9"));
    auto *s = new QGridLayout(setup);
    s->addWidget(caption(QStringLiteral("UIF Declarations"), setup, QStringLiteral("LabelUIF")), 0, 0);
    UIFEmail = lineEdit(setup, QStringLiteral("UIFEmail"));
    s->addWidget(UIFEmail, 0, 1);
    s->addWidget(caption(QStringLiteral("Korvel Lone Support"), setup, QStringLiteral("LabelSupport")), 1, 0);
    SupportEmail = lineEdit(setup, QStringLiteral("SupportEmail"));
    s->addWidget(SupportEmail, 1, 1);
    s->setRowStretch(2, 1);
    s->setColumnStretch(1, 1);
    PageControl3->addTab(setup, QStringLiteral("Setup"));

    connect(TutorialBtn, &QPushButton::clicked, this, &TTabbedOpstelDlg::TutorialBtnClick);
    // isHidden gives the help's own hidden flag, so each click reverses it. The help buttons need
    // no named method, as they touch only their label.
    connect(GmailHelpBtn, &QPushButton::clicked, this,
            [this] { GmailHelp->setVisible(GmailHelp->isHidden()); });
    connect(CustomHelpBtn, &QPushButton::clicked, this,
            [this] { CustomHelp->setVisible(CustomHelp->isHidden()); });
    connect(GmailTestBtn, &QPushButton::clicked, this, &TTabbedOpstelDlg::GmailTestBtnClick);
    connect(CustomTestBtn, &QPushButton::clicked, this, &TTabbedOpstelDlg::CustomTestBtnClick);
    return page;
}

void TTabbedOpstelDlg::TutorialBtnClick()
{
    // The file is read again at each click, so a changed link works without reopening the dialog.
    // A missing or blank entry becomes empty after trimming, and the click then does nothing,
    // without a message.
    const platform::ini::IniFile ini(
        platform::core::joinPath(programFolder_, data::InstallationSettingsFile));
    const QString page = ini.readString(QStringLiteral("Links"), QStringLiteral("EmailTutorial")).trimmed();
    if (page.isEmpty())
        return;
    QString failure;
    if (!platform::core::launcher().openDocument(page, &failure))
        error(failure);
}

// The method comes from the button's tab, so the Gmail fields are tested even while MethodBox
// stands on Custom Email.
void TTabbedOpstelDlg::GmailTestBtnClick()
{
    sendTestMail(data::MailMethodGmail);
}

void TTabbedOpstelDlg::CustomTestBtnClick()
{
    sendTestMail(data::MailMethodCustom);
}

// Works on a local copy of the settings: setting the method here leaves MethodBox and the settings
// files as they are.
void TTabbedOpstelDlg::sendTestMail(int method)
{
    data::MailSettings settings = fieldSettings();
    settings.method = method;
    bool sent = false;
    try {
        // Turning the fields into an account can throw as well, which is why it stands inside the
        // try together with the sending.
        const platform::net::SmtpSettings account = data::mailAccount(settings, programFolder_);
        platform::net::MailMessage message;
        // Sender and receiver are the same address, so the test needs no other mailbox and the
        // user can look for the message in the account just typed.
        message.to = QStringList{account.sender};
        message.subject = QStringLiteral("Test Email from Korvel Lone");
        message.body = QStringLiteral("This is a Test Email sent from Korvel Lone");
        platform::net::SmtpClient(account).send(message);
        // Reached only when send has returned without throwing; a failure anywhere above leaves
        // sent false.
        sent = true;
    } catch (const std::exception &) {
        // Every failure, the port's included, gives the one answer.
    }
    // Shown after the try block, so both outcomes meet here and the user gets one message per
    // test. The reason for a failure is not passed on.
    showMessage(sent ? QStringLiteral("Sent Test Email.") : QStringLiteral("Didnt send."));
}
