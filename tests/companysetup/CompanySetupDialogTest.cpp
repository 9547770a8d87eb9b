/*
 * Opens the company setup dialog over a test payroll and checks what it loads, what it stores and
 * how it looks. Mail and upload settings go to ini files in the program folder whenever the dialog
 * closes, while the company and creator fields reach the payroll's tables only through a
 * navigator's Post; the logo is stored at once. The tests therefore work the controls, close the
 * dialog and then read the ini files' bytes or the table through stored(). The caption and layout
 * checks run once for each language over one table of captions.
 */
#include "CompanySetupFixture.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/PasswordField.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using platform::ui::Answer;
using platform::ui::NavButton;

namespace {

// A field of the first record of a payroll table, read from its file.
QVariant stored(const QString &folder, const QString &table, const QString &field)
{
    // A table object of its own is used, not the dialog's, so an edit that was typed but not
    // posted does not show up here.
    platform::db::Table t(folder, table);
    t.open();
    t.first();
    return t.fieldByName(field).value();
}

using CompanySetupDialogTest = CompanySetupTest;

// With no settings files yet, the two addresses come from the installation settings, and closing
// writes them to Emails.ini as if they had been typed.
TEST_F(CompanySetupDialogTest, AFreshInstallationShowsNoMethodAndClosingWritesAllFiveFiles)
{
    writeInstallationSetting(text("Mail"), text("UIFAddress"), text("uif@labour.example"));
    writeInstallationSetting(text("Mail"), text("SupportAddress"), text("help@korvel.example"));
    auto dialog = openDialog();
    // No choice is index -1, and that number is what Method.ini receives below.
    EXPECT_EQ(dialog->MethodBox->currentIndex(), -1);
    EXPECT_EQ(dialog->MethodBox->currentText(), QString());
    // The TLS list, unlike the method list, starts on its first entry, which is the Method=0 in
    // CoustomEmail.ini below.
    EXPECT_EQ(dialog->CustomTlsBox->currentText(), text("sslvTLSv1"));
    EXPECT_EQ(dialog->UIFEmail->text(), text("uif@labour.example"));
    EXPECT_EQ(dialog->SupportEmail->text(), text("help@korvel.example"));
    // Every table it uses is open, the company record on its first record.
    TFormdata &dm = *Formdata;
    // The same list is checked again at the end, so a table added to the dialog belongs in both
    // loops.
    for (platform::db::Dataset *t :
         {&dm.Tablemagt, &dm.Table18, &dm.Table43, &dm.Table45, &dm.Table12, &dm.Table16, &dm.Table7,
          &dm.Table50, &dm.Table51, &dm.Table1, &dm.Table6})
        EXPECT_TRUE(t->active()) << t->objectName().toStdString();
    EXPECT_TRUE(dm.Tablemagt.bof());

    closeDialog(*dialog);
    // Whole files are compared, so the line ends, the order of the keys and the empty values all
    // count.
    EXPECT_EQ(programBytes(text("Method.ini")), QByteArray("[Email]\r\nMethod=-1\r\n"));
    EXPECT_EQ(programBytes(text("Gmail.ini")), QByteArray("[Email]\r\nUsername=\r\nPassword=\r\n"));
    EXPECT_EQ(programBytes(text("CoustomEmail.ini")),
              QByteArray("[Email]\r\nServer=\r\nPort=\r\nMethod=0\r\nUsername=\r\nPassword=\r\n"));
    EXPECT_EQ(programBytes(text("Emails.ini")),
              QByteArray("[Email]\r\nUIF=uif@labour.example\r\nKorvelLone=help@korvel.example\r\n"));
    EXPECT_EQ(programBytes(text("Upload.ini")), QByteArray("[Upload]\r\nFolder=\r\n"));
    // The tables are checked after the dialog is destroyed, not just closed. The data module
    // outlives it, so dm remains usable.
    dialog.reset();
    for (platform::db::Dataset *t :
         {&dm.Tablemagt, &dm.Table18, &dm.Table43, &dm.Table45, &dm.Table12, &dm.Table16, &dm.Table7,
          &dm.Table50, &dm.Table51, &dm.Table1, &dm.Table6})
        EXPECT_FALSE(t->active()) << t->objectName().toStdString();
}

TEST_F(CompanySetupDialogTest, EveryCloseWritesTheFieldsAsTheyStand)
{
    auto dialog = openDialog();
    dialog->MethodBox->setCurrentIndex(1);
    dialog->CustomServer->setText(text("mail.plaas.co.za"));
    dialog->CustomPort->setText(text("587"));
    // The list index is what gets stored: 2 gives Method=2 and comes back as sslvTLSv1_2.
    dialog->CustomTlsBox->setCurrentIndex(2);
    dialog->CustomEmail->setText(text("loon@plaas.co.za"));
    dialog->CustomPassword->setText(text("pw-42"));
    dialog->UploadFolder->setText(text("PLAAS01"));
    dialog->reject(); // as Escape or the title bar closes it
    EXPECT_EQ(programBytes(text("Method.ini")), QByteArray("[Email]\r\nMethod=1\r\n"));
    const QByteArray custom = programBytes(text("CoustomEmail.ini"));
    // Only the marker in front of the protected password is compared, not the text after it; the
    // next check makes sure the clear password is nowhere in the file.
    EXPECT_TRUE(custom.startsWith("[Email]\r\nServer=mail.plaas.co.za\r\nPort=587\r\nMethod=2\r\nUsername="
                                  "loon@plaas.co.za\r\nPassword=$aesgcm$1$"));
    EXPECT_FALSE(custom.contains("pw-42"));
    EXPECT_EQ(programBytes(text("Upload.ini")), QByteArray("[Upload]\r\nFolder=PLAAS01\r\n"));

    // A second dialog reads the files just written, so the password must come back from its
    // protected form as it was typed.
    dialog = openDialog();
    EXPECT_EQ(dialog->MethodBox->currentText(), text("Custom Email"));
    EXPECT_EQ(dialog->CustomTlsBox->currentText(), text("sslvTLSv1_2"));
    EXPECT_EQ(dialog->CustomPassword->text(), text("pw-42"));
    closeDialog(*dialog);
}

TEST_F(CompanySetupDialogTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheDialogStillCloses)
{
    ASSERT_TRUE(QDir(program()).mkdir(text("Method.ini"))); // a folder in the file's place
    auto dialog = openDialog();
    // Shown first, as the later check that it is not visible would otherwise hold without any
    // closing.
    dialog->show();
    closeDialog(*dialog);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // One error for the one file that failed; the other settings files add no message.
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].kind, platform::ui::MessageKind::Error);
}

TEST_F(CompanySetupDialogTest, AClearGmailPasswordOfAnEarlierVersionShowsMaskedAndIsStoredProtected)
{
    // The password stands in the file in clear text, without the marker, and must still be read.
    writeProgramFile(text("Gmail.ini"), "[Email]\r\nUsername=loon@gmail.com\r\nPassword=secret\r\n");
    auto dialog = openDialog();
    EXPECT_EQ(dialog->GmailPassword->text(), text("secret"));
    EXPECT_EQ(dialog->GmailPassword->echoMode(), QLineEdit::Password);
    // "secret" has six letters, so six mask characters are shown.
    EXPECT_EQ(dialog->GmailPassword->displayText(), QString(6, platform::ui::PasswordCharacter));
    closeDialog(*dialog);
    // Nothing was changed in the dialog: opening and closing it is enough to replace the clear
    // password.
    const QByteArray bytes = programBytes(text("Gmail.ini"));
    EXPECT_TRUE(bytes.contains("Password=$aesgcm$1$"));
    EXPECT_FALSE(bytes.contains("secret"));
}

TEST_F(CompanySetupDialogTest, ACompanyChangeIsStoredOnlyByTheNavigatorsPost)
{
    const QString before = stored(open.folder(), text("FIRMA.DB"), text("Epos")).toString();
    auto dialog = openDialog();
    ASSERT_TRUE(platform::ui::setText(*dialog, text("DBEditEpos"), text("nuut@plaas.co.za")));
    // Typing alone puts the company record in edit, so the text is pending, not stored.
    EXPECT_TRUE(Formdata->Tablemagt.isEditing());
    closeDialog(*dialog);
    // The dialog is destroyed before the file is read, so the check also covers what happens to a
    // pending edit when the tables close.
    dialog.reset();
    EXPECT_EQ(stored(open.folder(), text("FIRMA.DB"), text("Epos")).toString(), before);

    dialog = openDialog();
    ASSERT_TRUE(platform::ui::setText(*dialog, text("DBEditEpos"), text("nuut@plaas.co.za")));
    // The only step that differs from the first round, so the stored value can be put down to the
    // Post.
    dialog->DBNavigator1->click(NavButton::Post);
    closeDialog(*dialog);
    dialog.reset();
    EXPECT_EQ(stored(open.folder(), text("FIRMA.DB"), text("Epos")).toString(), text("nuut@plaas.co.za"));
    // Neither the dropped edit nor the posted one may raise a message.
    EXPECT_EQ(ui.problems(), QStringList());
}

TEST_F(CompanySetupDialogTest, TheCreatorAddressIsPostedThroughItsOwnNavigator)
{
    {
        // Makes sure there is a record to edit. The inner block closes this table before the
        // dialog opens its own.
        platform::db::Table creator(open.folder(), text("Skepper.db"));
        creator.open();
        if (creator.isEmpty()) {
            creator.append();
            creator.fieldByName(text("Skepper")).setAsString(text("Plaas Een"));
            creator.post();
        }
    }
    auto dialog = openDialog();
    ASSERT_TRUE(platform::ui::setText(*dialog, text("SkepperAdres1"), text("Posbus 12")));
    // A postal code that begins with 0 keeps it.
    ASSERT_TRUE(platform::ui::setText(*dialog, text("SkepperPoskode"), text("0157")));
    // The creator fields belong to Table45 and the company fields to Tablemagt. Editing one must
    // leave the other alone, which is why each has its own navigator.
    EXPECT_TRUE(Formdata->Table45.isEditing());
    EXPECT_FALSE(Formdata->Tablemagt.isEditing());
    dialog->DBNavigator2->click(NavButton::Post);
    closeDialog(*dialog);
    dialog.reset();
    EXPECT_EQ(stored(open.folder(), text("Skepper.db"), text("Adreslyn1")).toString(), text("Posbus 12"));
    // Compared as a text value: a code kept as a number would come back as 157.
    EXPECT_EQ(stored(open.folder(), text("Skepper.db"), text("Poskode")), QVariant(text("0157")));
}

TEST_F(CompanySetupDialogTest, ABitmapBecomesTheLogoAndIsClearedOnlyOnYes)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString bmp = programFile(text("Logo.BMP"));
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    // The file's own bytes are kept to show that the logo is stored as it is and not encoded
    // again.
    const QByteArray bytes = testsupport::readFile(bmp);

    auto dialog = openDialog();
    // The path is queued before the click, since the click opens the file question and needs its
    // answer at once.
    ui.choosePath(bmp);
    dialog->BrowseBtn->click();
    ASSERT_EQ(ui.fileQuestions().size(), 1);
    EXPECT_EQ(ui.fileQuestions()[0].filter, text("Bitmap Leêr (*.BMP)|*.BMP"));
    EXPECT_EQ(ui.fileQuestions()[0].defaultExtension, text("BMP"));
    EXPECT_EQ(ui.fileQuestions()[0].initialDir, program());
    // Choosing a logo posts the record itself: it is no longer in edit, and the bytes are in the
    // table without a navigator's Post.
    EXPECT_FALSE(Formdata->Tablemagt.isEditing());
    EXPECT_EQ(stored(open.folder(), text("FIRMA.DB"), text("FirmaLogo")).toByteArray(), bytes);
    EXPECT_FALSE(dialog->FirmaLogo->picture().isNull());

    // First the refusal, which must leave the stored bytes alone, then the consent, which empties
    // the field.
    ui.answer(Answer::No);
    dialog->ClearLogoBtn->click();
    EXPECT_EQ(stored(open.folder(), text("FIRMA.DB"), text("FirmaLogo")).toByteArray(), bytes);
    ui.answer(Answer::Yes);
    dialog->ClearLogoBtn->click();
    EXPECT_TRUE(stored(open.folder(), text("FIRMA.DB"), text("FirmaLogo")).toByteArray().isEmpty());
    // The whole exchange in order; each click on the clear button asks anew.
    EXPECT_EQ(ui.lines(), (QStringList{text("open file  -> ") + bmp, text("confirmation: Is u seker ? -> No"),
                                       text("confirmation: Is u seker ? -> Yes")}));
    closeDialog(*dialog);
}

TEST_F(CompanySetupDialogTest, AFileThatIsNoPictureStoresNothingAndLeavesTheRecordInEdit)
{
    const QString fake = programFile(text("Logo.BMP"));
    // The name ends in BMP but the content is plain text, so the refusal has to come from reading
    // the picture, not from the extension.
    testsupport::writeFile(fake, "this is no bitmap");
    auto dialog = openDialog();
    ui.choosePath(fake);
    dialog->BrowseBtn->click();
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(ui.shown()[1].kind, platform::ui::MessageKind::Error);
    // The record stays in edit after the refusal, with the logo field still null. Closing without
    // a Post then leaves the table as it was.
    EXPECT_TRUE(Formdata->Tablemagt.isEditing());
    EXPECT_TRUE(Formdata->Tablemagt.fieldByName(text("FirmaLogo")).isNull());
    closeDialog(*dialog);
    dialog.reset();
    EXPECT_TRUE(stored(open.folder(), text("FIRMA.DB"), text("FirmaLogo")).isNull());
}

TEST_F(CompanySetupDialogTest, TheDiplomaticHelpAndTheMailHelpsShowAndHide)
{
    auto dialog = openDialog();
    dialog->show();
    EXPECT_EQ(dialog->DiplomaticBox->count(), 2);
    EXPECT_EQ(dialog->DiplomaticBox->itemText(0), text("Y"));
    EXPECT_EQ(dialog->DiplomaticBox->itemText(1), text("N"));
    EXPECT_EQ(dialog->DiplomaticHelp->text(),
              text("HULP SKERM\nDIPLOMATIEKE VRYWARING\nSien werknemersbelasting IRP 10(a)"));
    // The first pair spells out its type; the list takes it from there, and the two others can be
    // written with bare braces.
    for (auto [button, help] : {std::pair<QPushButton *, QLabel *>{dialog->InfoBtn, dialog->DiplomaticHelp},
                                {dialog->GmailHelpBtn, dialog->GmailHelp},
                                {dialog->CustomHelpBtn, dialog->CustomHelp}}) {
        // isHidden() tells whether the label itself was hidden. isVisible() would not do, as the
        // mail helps lie on a page that is not in front and would count as not visible either way.
        EXPECT_TRUE(help->isHidden());
        button->click();
        EXPECT_FALSE(help->isHidden()) << button->objectName().toStdString();
        button->click();
        EXPECT_TRUE(help->isHidden());
    }
    closeDialog(*dialog);
}

TEST_F(CompanySetupDialogTest, TheBankListIsTheSetupsOwnAndTakesTypedNames)
{
    auto dialog = openDialog();
    EXPECT_EQ(dialog->BankierBox->count(), 29);
    EXPECT_TRUE(dialog->BankierBox->isEditable());
    // findText() gives -1 for a missing entry, so 0 or more means that the name is in the list.
    EXPECT_GE(dialog->BankierBox->findText(text("Peoples Bank LTD Inc. Pep Bank")), 0);
    EXPECT_GE(dialog->BankierBox->findText(text("Standard Chartered Bank / 20 Twenty")), 0);
    EXPECT_EQ(dialog->BankierBox->itemText(0), text("ABN Amro Bank"));
    // With 29 entries the last index is 28, so the two ends and the count pin down the extent of
    // the list.
    EXPECT_EQ(dialog->BankierBox->itemText(28), text("Unibank"));
    closeDialog(*dialog);
}

TEST_F(CompanySetupDialogTest, TheLinksOpenTheConfiguredPagesAndNothingWhenUnset)
{
    auto dialog = openDialog();
    EXPECT_TRUE(dialog->SICLink->isHidden());
    // With no address configured the button still takes the click, but nothing is opened and no
    // message appears.
    dialog->TutorialBtn->click();
    EXPECT_EQ(ui.lines(), QStringList());
    closeDialog(*dialog);
    dialog.reset();

    // Written before the next dialog is built, because the link is already expected to be unhidden
    // when that dialog opens.
    writeInstallationSetting(text("Links"), text("StatisticsSite"), text("https://stats.example"));
    writeInstallationSetting(text("Links"), text("EmailTutorial"), text("https://video.example/mail"));
    dialog = openDialog();
    EXPECT_FALSE(dialog->SICLink->isHidden());
    dialog->SICLink->click();
    dialog->TutorialBtn->click();
    // The lines follow the order of the clicks, so each button is tied to its own address.
    EXPECT_EQ(ui.lines(),
              (QStringList{text("open https://stats.example"), text("open https://video.example/mail")}));
    closeDialog(*dialog);
}

// Captions of the two languages; an empty English text is the Afrikaans one.
struct CaptionCase
{
    const char *name; // objectName, empty for the window
    const char *afrikaans;
    const char *english;
};

// Texts are compared letter by letter, so a caption changed in the dialog must be changed here
// too. An empty Afrikaans text is a real expectation: OKBtn must have no caption in Afrikaans and
// Done in English.
const CaptionCase Captions[] = {
    {"", "OPSTELLING", "Setup"},
    {"OKBtn", "", "Done"},
    {"Label2010", "2010:Naam van onderneming", "Company name"},
    {"Label2061", "2061:Complex Nr", ""},
    {"Label2062", "2062:Complex Name", ""},
    {"Label2063", "2063:Streetnr", ""},
    {"Label2064", "2064:Street", ""},
    {"Label2065", "2065:Suburb", ""},
    {"Label2066", "2066:City", ""},
    {"Label2020", "2020:PAYE Nommer", "PAYE number"},
    {"Label2080", "2080:Postal code", ""},
    {"Label2081", "2081 : Country Code", ""},
    {"Label2081Note", "(ZA for South Africa)", ""},
    {"Label2027", "2027:Epos adres", ""},
    {"Label2022", "2022:SDL Reference Nr", ""},
    {"Label2024", "2024:UIF Reference Nr", ""},
    {"Label2035", "2035 : Trade Classification", ""},
    {"Label2082", "2082 : Employer Industry Classification code", ""},
    {"LabelSICNote", "Mandotory field = Standard Industry Codes are available on ", ""},
    {"LabelSICSubClass", "Use the 5-digit sub-class", ""},
    {"Label2083", "2083 : Employer Industry Classification code : Defaulted to ZAR", ""},
    {"Label2037", "2037 Diplomatieke vrywaring", "Diplomatic indemnity"},
    {"InfoBtn", "i", ""},
    {"LabelSkepperAdres1", "Adreslyn1", ""},
    {"LabelSkepperAdres2", "Adreslyn2", ""},
    {"LabelSkepperPoskode", "Poskode", ""},
    {"LabelMaatskappyNo", "Maatskappy Nommer", "Company"},
    {"LabelBankier", "Bankier", "Company Bank"},
    {"LabelBanktak", "Bank Takkode", "Branch code"},
    {"LabelBankrek", "Bank Rekening nr", "Account no"},
    {"LabelBankadres1", "Bank adreslyn1", "Bank address 1"},
    {"LabelBankadres2", "Bank adreslyn2", "Bank address 2"},
    {"LabelWebadres", "Webadres", ""},
    {"LabelVraesteller", "Personeel Bestuurder", ""},
    {"LabelWVFNommer", "WVFNommer", ""},
    {"LabelTelefoon", "Tel", ""},
    {"LabelFaks", "Faks", "Fax"},
    {"LabelFirmaLogo", "Firma Logo", ""},
    {"BrowseBtn", "Browse Foto", "Browse photo"},
    {"ClearLogoBtn", "Maak foto skoon", "Clear photo"},
    {"LabelPostNote", "Kliek op die regmerkie om te stoor indien dit SWART is.", ""},
    {"LabelMethod", "Email Method :", ""},
    {"LabelTutorial", "Email Setup Tutorial", ""},
    {"LabelGmailEmail", "Email", ""},
    {"LabelGmailPassword", "Password", ""},
    {"GmailHelpBtn", "?", ""},
    {"GmailTestBtn", "Send Test Email", ""},
    {"GroupServer", "Server", ""},
    {"LabelServer", "Server", ""},
    {"LabelPort", "Port", ""},
    {"LabelTls", "Method", ""},
    {"GroupEmail", "Email", ""},
    {"LabelCustomEmail", "Email", ""},
    {"LabelCustomPassword", "Password", ""},
    {"CustomHelpBtn", "?", ""},
    {"CustomTestBtn", "Send Test Email", ""},
    {"LabelUIF", "UIF Declarations", ""},
    {"LabelSupport", "Korvel Lone Support", ""},
    {"LabelUpload", "Please enter the name given by Korvel Lone", ""},
    {"LabelTablesNote", "Word net gebruik tydens sekere foute", ""},
    {"RedigeerBtn", "Redigeer", ""},
};

// Finds the caption by the kind of widget, since labels, buttons and group boxes each keep it
// under a different property.
QString captionOf(QWidget &dialog, const QString &name)
{
    if (name.isEmpty())
        return dialog.windowTitle();
    // The search goes through all levels, so components on inner tabs are found as well.
    QObject *found = dialog.findChild<QObject *>(name);
    // A cast of null gives null, so a name that is not found falls through all three casts to the
    // failure below.
    if (auto *label = qobject_cast<QLabel *>(found))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(found))
        return button->text();
    if (auto *group = qobject_cast<QGroupBox *>(found))
        return group->title();
    // Records the failure and goes on, so one missing component does not hide the results of the
    // rest.
    ADD_FAILURE() << "no component " << name.toStdString();
    return {};
}

void expectCaptions(TTabbedOpstelDlg &dialog, bool english)
{
    for (const CaptionCase &c : Captions) {
        // Falls back to the Afrikaans text when the English one is empty: Label2020 gives PAYE
        // number in English, while Label2061 gives 2061:Complex Nr in both languages.
        const QString want = QString::fromUtf8(english && *c.english ? c.english : c.afrikaans);
        EXPECT_EQ(captionOf(dialog, QString::fromUtf8(c.name)), want)
            << c.name << (english ? " (English)" : "");
    }
    const auto tabs = [](QTabWidget *t) {
        QStringList titles;
        for (int i = 0; i < t->count(); ++i)
            titles << t->tabText(i);
        return titles;
    };
    // The tab titles and the two lists below are expected to be the same in both languages.
    EXPECT_EQ(tabs(dialog.PageControl1),
              (QStringList{text("Company"), text("E-Mail Setup"), text("Upload Setup"), text("Tables")}));
    EXPECT_EQ(tabs(dialog.PageControl2), (QStringList{text("Mandatory Fields"), text("Rest Of Fields")}));
    EXPECT_EQ(tabs(dialog.PageControl3), (QStringList{text("Gmail"), text("Custom Email"), text("Setup")}));
    QStringList methods, tls;
    for (int i = 0; i < dialog.MethodBox->count(); ++i)
        methods << dialog.MethodBox->itemText(i);
    for (int i = 0; i < dialog.CustomTlsBox->count(); ++i)
        tls << dialog.CustomTlsBox->itemText(i);
    // The order matters beyond the looks, as the index is what the settings files store: Method=1
    // means Custom Email. A new entry in the middle would change the meaning of files already
    // written.
    EXPECT_EQ(methods, (QStringList{text("Gmail"), text("Custom Email")}));
    EXPECT_EQ(tls, (QStringList{text("sslvTLSv1"), text("sslvTLSv1_1"), text("sslvTLSv1_2")}));
    EXPECT_TRUE(dialog.EditFirmaNaam->isReadOnly());
}

// Every page and tab, and the help texts shown, pass the layout check.
void expectLayout(TTabbedOpstelDlg &dialog)
{
    // The dialog must come in with its help texts hidden, because the help buttons used below
    // toggle them.
    dialog.show();
    for (int p = 0; p < dialog.PageControl1->count(); ++p) {
        dialog.PageControl1->setCurrentIndex(p);
        // Page 0 holds the inner tabs of PageControl2 and page 1 those of PageControl3; the other
        // pages have none and are checked once. With 2 and 3 inner tabs and two plain pages that
        // makes 7 checks.
        QTabWidget *tabs = p == 0 ? dialog.PageControl2 : p == 1 ? dialog.PageControl3 : nullptr;
        for (int t = 0; t < (tabs ? tabs->count() : 1); ++t) {
            if (tabs)
                tabs->setCurrentIndex(t);
            // The page and tab numbers are added to a failure, as the check's own lines need not
            // tell which tab was in front.
            EXPECT_EQ(platform::ui::checkLayout(dialog).lines(), QStringList()) << p << "/" << t;
        }
    }
    // Back to the first page and tab, so that the help text is laid out in view when it is
    // checked.
    dialog.PageControl1->setCurrentIndex(0);
    dialog.PageControl2->setCurrentIndex(0);
    dialog.InfoBtn->click();
    EXPECT_EQ(platform::ui::checkLayout(dialog).lines(), QStringList()) << "diplomatic help";
    dialog.PageControl1->setCurrentIndex(1);
    // Only the Gmail and Custom Email tabs have a help button; the third tab, Setup, is left out.
    for (int t = 0; t < 2; ++t) {
        dialog.PageControl3->setCurrentIndex(t);
        (t == 0 ? dialog.GmailHelpBtn : dialog.CustomHelpBtn)->click();
        EXPECT_EQ(platform::ui::checkLayout(dialog).lines(), QStringList()) << "mail help " << t;
    }
}

TEST_F(CompanySetupDialogTest, AfrikaansCaptionsAndLayout)
{
    auto dialog = openDialog();
    expectCaptions(*dialog, false);
    expectLayout(*dialog);
    closeDialog(*dialog);
}

// Differs from the plain fixture only in the language, which is set when the fixture is built,
// before a test opens the dialog.
class CompanySetupEnglishTest : public CompanySetupTest
{
protected:
    CompanySetupEnglishTest() : CompanySetupTest({.english = true}) {}
};

TEST_F(CompanySetupEnglishTest, EnglishCaptionsAndLayout)
{
    auto dialog = openDialog();
    expectCaptions(*dialog, true);
    expectLayout(*dialog);
    closeDialog(*dialog);
}

} // namespace
