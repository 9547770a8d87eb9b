/*
 * Drives the tabbed returns dialog of a payroll and checks what it shows, stores and leaves open.
 * Where a test needs settings, table rows or shared pay-sheet state, it puts them in place first,
 * because the dialog picks them up as it is created or shown. showDialog hands the dialog to the
 * test, which works its controls and closes it; showTabbedJoernaalDlg instead needs a handler
 * registered with ui->onForm beforehand, which inspects the form and closes it. Results are then
 * read back from the INI files, the tables reached through dm(), the global paySheetState and the
 * lines that ui has logged.
 */
#include "ReturnsFixture.h"

#include "data/logic/PaySheetState.h"
#include "data/logic/ShellState.h"

#include "platform/core/Codec.h"
#include "platform/core/Paths.h"
#include "platform/db/DataSource.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using platform::core::joinPath;

namespace {

// Looks the column up by field name and asks the model for its title, so a test does not depend on
// the order of the columns in the grid.
QString header(platform::ui::DbGrid *grid, const QString &field)
{
    const int column = grid->datasetModel()->columnOf(field);
    return grid->datasetModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// Keeps the order of the box, so callers can check the first and last entries as well as the
// number.
QStringList items(const QComboBox *box)
{
    QStringList all;
    for (int i = 0; i < box->count(); ++i)
        all << box->itemText(i);
    return all;
}

// Both helpers go back to VERWERK.INI at each call: setting() builds a new IniFile for every read,
// so a test sees what the dialog has written so far.
class ReturnsDialog : public ReturnsFixture
{
protected:
    QString verwerk() const { return open->file(QStringLiteral("VERWERK.INI")); }
    QString setting(const QString &section, const QString &key) const
    {
        return platform::ini::IniFile(verwerk()).readString(section, key, QStringLiteral("<none>"));
    }
};

// Runs the same fixture with the payroll opened in English. The override can take effect only if
// options() is called after construction, since a virtual call from a base constructor would not
// reach it.
class ReturnsDialogInEnglish : public ReturnsFixture
{
protected:
    fixture::OpenPayrollOptions options() const override
    {
        fixture::OpenPayrollOptions o;
        o.english = true;
        return o;
    }
};

} // namespace

TEST_F(ReturnsDialog, CreationWritesTheYearKeysAndKeepsTheRestOfTheSettings)
{
    // Seeds a comment line and two year keys with values other than 0. After creation SIBWM2016
    // has gone from 99 to 0, SIBWM2023 still holds 7, the absent SIBWM2022A has been added as 0,
    // and SIBWM2013 is not created.
    testsupport::writeFile(verwerk(), "; kept by hand\r\n[IRP5]\r\nSIBWM2016=99\r\nSIBWM2023=7\r\n");
    {
        const auto dialog = showDialog();
        EXPECT_EQ(setting(QStringLiteral("IRP5"), QStringLiteral("SIBWM2016")), QStringLiteral("0"));
        EXPECT_EQ(setting(QStringLiteral("IRP5"), QStringLiteral("SIBWM2022A")), QStringLiteral("0"));
        EXPECT_EQ(setting(QStringLiteral("IRP5"), QStringLiteral("SIBWM2023")), QStringLiteral("7"));
        EXPECT_EQ(setting(QStringLiteral("IRP5"), QStringLiteral("SIBWM2013")), QStringLiteral("<none>"));
        EXPECT_EQ(setting(QStringLiteral("IRP5"), QStringLiteral("LEGGER14")), QStringLiteral("IRP5.14"));
        EXPECT_EQ(setting(QStringLiteral("IRP5"), QStringLiteral("LEGGER17A")), QStringLiteral("IRP5.17A"));
        EXPECT_EQ(setting(QStringLiteral("IRP5"), QStringLiteral("LEGGER23F")), QStringLiteral("IRP5.23F"));
        // The file is changed in place: a comment at its top survives the writing of the keys.
        EXPECT_TRUE(testsupport::readFile(verwerk()).startsWith("; kept by hand\r\n"));
        // The file names in the order of their years, each February before its August.
        const QByteArray text = testsupport::readFile(verwerk());
        // Positions must grow strictly from key to key. A missing key gives -1 from indexOf, which
        // is never greater than last, so absence fails the check too, even for the first key.
        qsizetype last = -1;
        for (const char *key : {"LEGGER14=",  "LEGGER14A=", "LEGGER15F=", "LEGGER15A=", "LEGGER16F=",
                                "LEGGER16A=", "LEGGER17F=", "LEGGER17A=", "LEGGER18F=", "LEGGER18A=",
                                "LEGGER19F=", "LEGGER19A=", "LEGGER20F=", "LEGGER20A=", "LEGGER21F=",
                                "LEGGER21A=", "LEGGER22F=", "LEGGER22A=", "LEGGER23F=", "LEGGER23A="}) {
            // The leading newline ties the match to the start of a line, and the "=" in each key
            // keeps LEGGER14 from matching LEGGER14A.
            const qsizetype at = text.indexOf(QByteArray("\n") + key);
            EXPECT_GT(at, last) << key;
            last = at;
        }
        // No RECONPER: the default "201308" is no period of the list.
        EXPECT_EQ(dialog->ComboBox3->currentIndex(), -1);
        EXPECT_EQ(dialog->ComboBox3->currentText(), QString());
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
    EXPECT_EQ(setting(QStringLiteral("IRP5"), QStringLiteral("RECONPER")), QString());
}

TEST_F(ReturnsDialog, TheKeptPeriodIsChosenAgainAndTheChoiceKept)
{
    // Must be written before showDialog, which takes the kept period from the file.
    platform::ini::IniFile(verwerk()).writeString(QStringLiteral("IRP5"), QStringLiteral("RECONPER"),
                                                  QStringLiteral("202502"));
    const auto dialog = showDialog();
    EXPECT_EQ(dialog->ComboBox3->currentText(), QStringLiteral("202502"));
    dialog->ComboBox3->setCurrentText(QStringLiteral("202508"));
    ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    EXPECT_EQ(setting(QStringLiteral("IRP5"), QStringLiteral("RECONPER")), QStringLiteral("202508"));
}

TEST_F(ReturnsDialog, YearListsRunToTodaysTaxYear)
{
    const auto dialog = showDialog(4);
    const QStringList periods = items(dialog->ComboBox3);
    // Stops the test here if the list is too short, because first() on an empty list is not
    // allowed.
    ASSERT_GE(periods.size(), 4);
    EXPECT_EQ(periods.first(), QStringLiteral("201402"));
    EXPECT_EQ(periods.mid(1, 1), QStringList{QStringLiteral("201408")});
    // The ends are written out as fixed values, so they hold for one tax year taken as today's.
    // The periods stop at August 2026, while the list of years below runs one further, to 2027.
    EXPECT_EQ(periods.mid(periods.size() - 2),
              (QStringList{QStringLiteral("202602"), QStringLiteral("202608")}));
    // Two periods a year, February and August: 2014 to 2026 is 13 years, so 26 entries.
    EXPECT_EQ(periods.size(), 2 * (2026 - 2014 + 1));
    const QStringList years = items(dialog->DBComboBox2);
    EXPECT_EQ(years.first(), QStringLiteral("2014"));
    EXPECT_EQ(years.last(), QStringLiteral("2027"));
    EXPECT_EQ(years.size(), 2027 - 2014 + 1);
}

TEST_F(ReturnsDialog, UifFileIsNamedByTheCompanyNumberAndTheSuffix)
{
    const struct
    {
        const char *number;
        const char *file;
    } cases[] = {{"U123-456/78", "12345678.001"}, {"123", "00000123.001"}, {"", "00000000.001"}};
    // Only the digits of the number count, filled up with zeros on the left to eight:
    // "U123-456/78" gives 12345678, "123" gives 00000123 and an empty number gives eight zeros.
    // The dialog is opened anew for each case, after the company record has been changed.
    for (const auto &c : cases) {
        setFirst(QStringLiteral("FIRMA.DB"), {{QStringLiteral("WVFNommer"), QString::fromLatin1(c.number)}});
        const auto dialog = showDialog(6);
        EXPECT_EQ(dialog->Edit1->text(),
                  QDir::toNativeSeparators(joinPath(folder(), QString::fromLatin1(c.file))))
            << c.number;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
    // The last case of the loop left the company number empty, hence the 00000000 in the names
    // expected below.
    const auto dialog = showDialog(6);
    dialog->ComboBox2->setCurrentText(QStringLiteral("007"));
    EXPECT_EQ(dialog->Edit1->text(),
              QDir::toNativeSeparators(joinPath(folder(), QStringLiteral("00000000.007"))));
    // The suffix is in the file while the dialog is still open: storing it does not wait for the
    // close.
    EXPECT_EQ(setting(QStringLiteral("WVF TEKSLEER"), QStringLiteral("AGTERVOEGSEL")), QStringLiteral("007"));
    // A suffix typed that is none of the list's.
    dialog->ComboBox2->setEditText(QStringLiteral("X1"));
    EXPECT_EQ(dialog->Edit1->text(),
              QDir::toNativeSeparators(joinPath(folder(), QStringLiteral("00000000.X1"))));
    EXPECT_EQ(setting(QStringLiteral("WVF TEKSLEER"), QStringLiteral("AGTERVOEGSEL")), QStringLiteral("X1"));
}

TEST_F(ReturnsDialog, SettingsOfTheLastDeclarationAreShown)
{
    platform::ini::IniFile ini(verwerk());
    ini.writeString(QStringLiteral("WVF TEKSLEER"), QStringLiteral("AGTERVOEGSEL"), QStringLiteral("004"));
    ini.writeString(QStringLiteral("WVF TEKSLEER"), QStringLiteral("VORIGEMAAND"), QStringLiteral("202510"));
    // The employer's ID is kept in a file of its own, EmployerID.ini, apart from the settings in
    // VERWERK.INI.
    platform::ini::IniFile(open->file(QStringLiteral("EmployerID.ini")))
        .writeString(QStringLiteral("ID"), QStringLiteral("EMPLOYER"), QStringLiteral("7001015000080"));
    const auto dialog = showDialog(6);
    EXPECT_EQ(dialog->ComboBox2->currentText(), QStringLiteral("004"));
    EXPECT_EQ(dialog->PreviousDeclaration->text(), QStringLiteral("202510"));
    EXPECT_EQ(dialog->Edit19->text(), QStringLiteral("7001015000080"));
    dialog->Edit19->setText(QStringLiteral("6501015000084"));
    ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    // Read through a new IniFile after the close, so the new ID must have reached the file and not
    // just the edit box.
    EXPECT_EQ(platform::ini::IniFile(open->file(QStringLiteral("EmployerID.ini")))
                  .readString(QStringLiteral("ID"), QStringLiteral("EMPLOYER")),
              QStringLiteral("6501015000084"));
}

TEST_F(ReturnsDialog, ShowingTakesTheLineCodesAndTheCeilingFromTheAccounts)
{
    // paySheetState is global, so the codes are set to a known wrong value first. "3601" and
    // "4141" afterwards can then only have come from showing the dialog.
    data::paySheetState.PayLineTexts[1].code = QStringLiteral("old");
    data::paySheetState.PayLineTexts[12].code = QStringLiteral("old");
    data::paySheetState.PayLineTexts[12].description = QStringLiteral("kept");
    const auto dialog = showDialog();
    EXPECT_EQ(data::paySheetState.PayLineTexts[1].code, QStringLiteral("3601"));
    EXPECT_EQ(data::paySheetState.PayLineTexts[12].code, QStringLiteral("4141"));
    // Just the code of a pay line is replaced; the description already in the shared state stays.
    EXPECT_EQ(data::paySheetState.PayLineTexts[12].description, QStringLiteral("kept"));
    EXPECT_EQ(dialog->Edit2->text(), QStringLiteral("17712"));
}

// A pay line whose account is missing gets no other account's code.
TEST_F(ReturnsDialog, AMissingAccountShiftsNoOtherLinesCode)
{
    {
        // This table lives in its own block, so it is destroyed before the dialog opens and works
        // with the accounts.
        platform::db::Table accounts(folder(), QStringLiteral("REKENING.DB"));
        accounts.open();
        ASSERT_TRUE(accounts.locate({QStringLiteral("No")}, {2}));
        accounts.deleteRecord();
    }
    // Starts from a filled code, so that the empty result below proves a stale code is cleared
    // when its account is gone.
    data::paySheetState.PayLineTexts[2].code = QStringLiteral("old");
    const auto dialog = showDialog();
    EXPECT_EQ(data::paySheetState.PayLineTexts[1].code, QStringLiteral("3601"));
    EXPECT_EQ(data::paySheetState.PayLineTexts[2].code, QString());
    EXPECT_EQ(data::paySheetState.PayLineTexts[12].code, QStringLiteral("4141"));
    EXPECT_EQ(dialog->Edit2->text(), QStringLiteral("17712"));
}

TEST_F(ReturnsDialog, UifDeclarationShowsOnlyItsPageAndEveryEmployee)
{
    for (int number : {5, 7, 9})
        addEmployee(number, QStringLiteral("Werker %1").arg(number));
    dm().linkEmployeeMasterToPaySheet(); // as the pay-sheet screen leaves it
    QStringList visible;
    // The starting values are ones the checks reject, so the test also fails if the handler never
    // runs.
    int employees = -1;
    bool paySheetOpen = true;
    ui->onForm(QStringLiteral("TTabbedJoernaalDlg"), [&](QDialog &d) {
        auto *pages = d.findChild<QTabWidget *>(QStringLiteral("PageControl3"));
        for (int i = 0; i < pages->count(); ++i)
            if (pages->isTabVisible(i))
                visible << pages->tabText(i);
        // Three records show that the link made above no longer holds; a linked table would follow
        // the employee of the pay sheet.
        employees = dm().Table12.recordCount();
        paySheetOpen = dm().Table16.active();
        platform::ui::closeFromTitleBar(d);
    });
    // The list names the pages to hide. Page 6, the one to open on, is the one left out of it, so
    // a single tab stays visible.
    showTabbedJoernaalDlg(open->main.get(), 6, {0, 1, 2, 3, 4, 5, 7, 8}, QStringLiteral("UIF Declaration"));
    EXPECT_EQ(visible, QStringList{QStringLiteral("WVF / UIF")});
    EXPECT_EQ(employees, 3);
    EXPECT_FALSE(paySheetOpen);
}

TEST_F(ReturnsDialog, CertificatePageFollowsTheEmployeeOfThePaySheet)
{
    for (int number : {5, 7, 9})
        addEmployee(number, QStringLiteral("Werker %1").arg(number));
    // Employee 7 gets two tax lines and employee 5 one, so a table that is not restricted to the
    // current employee would give itself away by a 5 among the lines.
    for (const auto &[number, code, amount] :
         {std::tuple{5, "3601", 100.0}, std::tuple{7, "3601", 200.0}, std::tuple{7, "4102", 20.0}})
        addRow(QStringLiteral("TAX.DB"), {{QStringLiteral("Nommer"), number},
                                          {QStringLiteral("Kode"), QString::fromLatin1(code)},
                                          {QStringLiteral("Bedrag"), amount}});
    int employee = 0;
    QList<int> lines;
    ui->onForm(QStringLiteral("TTabbedJoernaalDlg"), [&](QDialog &d) {
        // Moving the pay sheet to employee 7 has to carry the employee table and the tax lines
        // along without a further call. This has to be checked inside the handler, while the
        // dialog still holds its tables open and linked.
        EXPECT_TRUE(dm().Table16.findKey({7}));
        employee = dm().Table12.fieldByName(QStringLiteral("Nommer")).asInteger();
        for (dm().Table44.first(); !dm().Table44.eof(); dm().Table44.next())
            lines << dm().Table44.fieldByName(QStringLiteral("Nommer")).asInteger();
        platform::ui::closeFromTitleBar(d);
    });
    showTabbedJoernaalDlg(open->main.get(), 5, {6}, QString());
    EXPECT_EQ(employee, 7);
    EXPECT_EQ(lines, (QList<int>{7, 7}));
}

TEST_F(ReturnsDialog, ClosingClosesItsTablesAndKeepsTheCompanyOpen)
{
    {
        const auto dialog = showDialog(5);
        EXPECT_TRUE(dm().Table21.active());
        EXPECT_TRUE(dm().Table43.active());
        // While the dialog is open this table reads from the program's home folder; after the
        // close it must point to the payroll folder again, as checked at the end.
        EXPECT_EQ(dm().Table43.databaseName(), open->home());
        EXPECT_TRUE(dialog->TableSchedule.active());
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
        // TableSchedule is a member of the dialog, so it has to be checked before the block ends
        // and the dialog is destroyed. The tables of dm() outlive it and are checked afterwards.
        EXPECT_FALSE(dialog->TableSchedule.active());
    }
    for (platform::db::Table *table :
         {&dm().Table21, &dm().Table43, &dm().Table44, &dm().Table45, &dm().Table12, &dm().Table16,
          &dm().TableOntslag, &dm().TableNam, &dm().Table_ETI})
        EXPECT_FALSE(table->active()) << table->objectName().toStdString();
    // The company table was open before the dialog and is used beyond it, so closing must leave it
    // active.
    EXPECT_TRUE(dm().Tablemagt.active());
    EXPECT_EQ(dm().Table43.databaseName(), folder());
}

// Another workstation changed the company record meanwhile: the change typed here is not lost
// unseen, the dialog stays open with it.
TEST_F(ReturnsDialog, AChangeThatCannotBeStoredKeepsTheDialogOpen)
{
    const auto dialog = showDialog(4);
    auto *surname = dialog->findChild<platform::ui::DbEdit *>(QStringLiteral("DBEditSurname"));
    ASSERT_NE(surname, nullptr);
    // Puts the company record into edit mode. The surname set next is not posted by the test, so
    // storing it is left to the close.
    ASSERT_TRUE(dialog->DataSourceMagt->edit());
    dm().Tablemagt.fieldByName(QStringLiteral("Surname")).setAsString(QStringLiteral("Mokoena"));
    // Changes the stored record under the pending edit. The other change touches Position, not
    // Surname, and still counts as a conflict, so it is the record that is compared and not the
    // single field.
    setFirst(QStringLiteral("FIRMA.DB"), {{QStringLiteral("Position"), QStringLiteral("Boekhouer")}});
    EXPECT_FALSE(platform::ui::closeFromTitleBar(*dialog));
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(ui->lines().size(), 1);
    EXPECT_TRUE(ui->lines().first().startsWith(QStringLiteral("error: ")))
        << ui->lines().first().toStdString();
    // Still in edit mode, so the typed surname is there to be stored again or given up.
    EXPECT_TRUE(dm().Tablemagt.isEditing());
    // Cancelled, the dialog closes.
    dm().Tablemagt.cancel();
    EXPECT_TRUE(platform::ui::closeFromTitleBar(*dialog));
}

TEST_F(ReturnsDialog, MissingHelpFileIsReportedAndTheDialogOpens)
{
    // The file is looked up without regard to case, and the assertion makes sure that there was
    // one to remove.
    ASSERT_TRUE(QFile::remove(platform::core::findEntryNoCase(open->home(), QStringLiteral("IRP5.hlp"))));
    bool shown = false;
    ui->onForm(QStringLiteral("TTabbedJoernaalDlg"), [&](QDialog &d) {
        shown = true;
        platform::ui::closeFromTitleBar(d);
    });
    showTabbedJoernaalDlg(open->main.get(), 5, {6}, QString());
    EXPECT_TRUE(shown);
    // The message is logged ahead of anything else, and its absence of a help text does not keep
    // the form from being shown.
    EXPECT_EQ(ui->lines().first(), QStringLiteral("message: Hulplêer kan nie gevind word nie!"));
}

TEST_F(ReturnsDialog, HelpTextIsReadAsWindows1252AndShownAsPlainText)
{
    // Stored as Windows-1252, the ê is a single byte that would not decode as UTF-8. Had the tags
    // been taken as markup, toPlainText would return the line without them. The CR LF comes back
    // as a plain newline.
    testsupport::writeFile(platform::core::entryPath(open->home(), QStringLiteral("IRP5.hlp")),
                           platform::core::toWindows1252(QStringLiteral("<b>Stap 1:</b> skep die lêer\r\n")));
    const auto dialog = showDialog(0);
    EXPECT_EQ(dialog->HelpMemo->toPlainText(), QStringLiteral("<b>Stap 1:</b> skep die lêer\n"));
    EXPECT_TRUE(dialog->HelpMemo->isHidden());
    // With the help file present nothing is reported, unlike in the test before.
    EXPECT_TRUE(ui->lines().isEmpty()) << ui->lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReturnsDialog, AugustReturnDateFollowsTheTaxYear)
{
    // The return ends on 31 August of the year before the tax year: 2026 gives 2025-08-31. The
    // cases 2012 and 2011 stand on either side of the first year that has such a return, and a
    // null year leaves the date alone like 2011 does.
    const struct
    {
        QVariant year;
        QDate last;
    } cases[] = {
        {2023.0, QDate(2022, 8, 31)},     {2026.0, QDate(2025, 8, 31)},
        {2012.0, QDate(2011, 8, 31)},     {2011.0, QDate(2025, 2, 28)}, // no August return: unchanged
        {QVariant(), QDate(2025, 2, 28)},
    };
    for (const auto &c : cases) {
        // Puts the date back for each case. Without it the result of the case before would remain,
        // and "unchanged" could not be recognised.
        setFirst(QStringLiteral("SKEPPER.DB"), {{QStringLiteral("FindatumLaaste"), QDate(2025, 2, 28)}});
        setFirst(QStringLiteral("FIRMA.DB"), {{QStringLiteral("Belastingjaar"), c.year}});
        const auto dialog = showDialog(4);
        dialog->Button7Click();
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
        platform::db::Table creator(folder(), QStringLiteral("SKEPPER.DB"));
        creator.open();
        // The command must change the existing record, not add a second one.
        EXPECT_EQ(creator.recordCount(), 1);
        EXPECT_EQ(creator.fieldByName(QStringLiteral("FindatumLaaste")).asDate(), c.last)
            << c.year.toDouble();
    }
}

// The creator record of a new payroll is empty: the command makes its record.
TEST_F(ReturnsDialog, AugustReturnDateMakesTheCreatorRecord)
{
    setFirst(QStringLiteral("FIRMA.DB"), {{QStringLiteral("Belastingjaar"), 2026.0}});
    const auto dialog = showDialog(4);
    dialog->Button7Click();
    ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    platform::db::Table creator(folder(), QStringLiteral("SKEPPER.DB"));
    creator.open();
    // An assertion and not an expectation, since the date below can only be read from a record
    // that exists.
    ASSERT_EQ(creator.recordCount(), 1);
    EXPECT_EQ(creator.fieldByName(QStringLiteral("FindatumLaaste")).asDate(), QDate(2025, 8, 31));
}

TEST_F(ReturnsDialog, ReconciliationFormOpensFromItsButton)
{
    QString caption;
    // Registered before the click on SpeedButton5, because the form is answered by this handler as
    // it opens.
    ui->onForm(QStringLiteral("TFormRekon"), [&](QDialog &d) {
        caption = d.windowTitle();
        platform::ui::click(d, QStringLiteral("BitBtn1"));
    });
    const auto dialog = showDialog(5);
    platform::ui::click(*dialog, QStringLiteral("SpeedButton5"));
    EXPECT_EQ(caption, QStringLiteral("IRP5 Rekonsiliasie"));
    // The order matters: the form is accepted first and the message "Done" follows.
    EXPECT_EQ(ui->lines(),
              (QStringList{QStringLiteral("form TFormRekon -> accepted"), QStringLiteral("message: Done")}));
}

TEST_F(ReturnsDialogInEnglish, CaptionsOfEveryGroupAreEnglish)
{
    const auto dialog = showDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Journals, Viewing and editing of payment history"));
    EXPECT_EQ(dialog->SpeedButton1->text(), QStringLiteral("Re-enter tax codes from SETUP"));
    EXPECT_EQ(dialog->BitBtn2->text(), QStringLiteral("Edit"));
    // A label that is not found gives "<missing>", so a renamed or removed one fails with a
    // readable text instead of a null pointer.
    const auto label = [&](const char *name) {
        auto *l = dialog->findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<missing>");
    };
    // Columns are found by their field names, which stay the same in either language; just the
    // titles shown are translated.
    const struct
    {
        platform::ui::DbGrid *grid;
        const char *field;
        const char *title;
    } columns[] = {
        {dialog->DBGrid2, "Periode", "Per"},
        {dialog->DBGrid2, "Rekening", "Acc"},
        {dialog->DBGrid2, "Bygewerk", "Updated by"},
        {dialog->DBGrid2, "Klaringno", "Clearance"},
        {dialog->DBGrid3, "GrpBeskrywing", "Group Description"},
        {dialog->DBGrid4, "Werkspan", "Work group"},
        {dialog->DBGrid5, "Betaalpergewerk", "Pay periods worked"},
        {dialog->DBGrid5, "RedeKode", "Reason"},
        {dialog->DBGrid6, "IndKlaring", "RF/Clearance"},
        {dialog->DBGrid7, "Datum ontslag", "Dismassal date"},
        {dialog->DBGrid7, "Handelsnaam", "Surname"},
    };
    for (const auto &c : columns)
        EXPECT_EQ(header(c.grid, QString::fromLatin1(c.field)), QString::fromLatin1(c.title)) << c.field;
    EXPECT_EQ(label("Label2025"), QStringLiteral("Contact person"));
    EXPECT_EQ(label("LabelFindatumLaaste"), QStringLiteral("Last day of financial year"));
    EXPECT_EQ(label("LabelIRP5NO"), QStringLiteral("IRP5/IT3(a) Starting number"));
    EXPECT_EQ(label("LabelBKlok"), QStringLiteral("Starting employee"));
    EXPECT_EQ(label("LabelSequence"), QStringLiteral("Sequence is important - top button first"));
    // Compared exactly, including the spaces around the word.
    EXPECT_EQ(dialog->GroupBox1->title(), QStringLiteral(" OPTIONS "));
    EXPECT_EQ(dialog->SpeedButton2->text(), QStringLiteral("Process payment history"));
    EXPECT_EQ(dialog->SpeedButton6->text(), QStringLiteral("Verwerk betaal geskiedenis"));
    EXPECT_EQ(dialog->SpeedButton4->text(), QStringLiteral("Create SARS files"));
}
