// The debt-account printouts of the pay sheet: the text statement RSTAAT.TXT.

#include "PaySheetFixture.h"

#include "paysheet/logic/AccountStatement.h"

#include "platform/core/Language.h"
#include "platform/core/RegionalSettings.h"
#include "support/GoldenFile.h"

#include "data/logic/SharedState.h"
#include "platform/core/Paths.h"
#include "platform/report/preview/PreviewWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using paysheet::AccountStatement;
using paysheet::StatementEntry;
using paysheet::StatementHolder;

namespace {

// Two employees on account "Lening": a description of 30 characters, a name with an e circumflex
// and an amount of 11 characters.
AccountStatement twoHolders(bool all)
{
    // The names, balances and entries are the same as the rows addAccounts writes to the tables,
    // so one pair of golden files serves both the direct tests and those through the screen. A
    // change here has to be made there too.
    AccountStatement s;
    s.firmaNaam = QStringLiteral("Korvel Boerdery (Edms) Bpk");
    s.account = QStringLiteral("Lening");
    s.allEmployees = all;
    // The balance is the entries' debits less their credits: 500.00 - 250.00 = 250.00.
    StatementHolder jan{7, QStringLiteral("Jan Snoeisk\u00ear"), 250.0, {}};
    jan.entries << StatementEntry{{2024, 3, 5},
                                  QStringLiteral("LN001"),
                                  QStringLiteral("Lening vir dakherstel en verf!"),
                                  500.0,
                                  0}
                << StatementEntry{
                       {2024, 3, 20}, QStringLiteral("BET"), QStringLiteral("Paaiement"), 0, 250.0};
    s.holders << jan;
    // Without the second holder the statement is that of a single employee, as when the question
    // about printing all is answered with No.
    if (all) {
        StatementHolder maria{12, QStringLiteral("Maria Botha"), 12345678.90, {}};
        maria.entries << StatementEntry{
            {2024, 3, 1}, QStringLiteral("OORGEDRA"), QStringLiteral("Oorgedra"), 12345678.90, 0};
        s.holders << maria;
    }
    return s;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives empty bytes, so its absence shows up as a mismatch with
    // the golden file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Fixture for printing from the accounts tab. addAccounts fills the tables and installs the window
// hooks, and must run before printDetail, which presses the print button. The ui object answers
// the questions from a queue and keeps a transcript of questions, messages and commands, which
// messages() returns for comparison.
class AccountPrintouts : public PaySheetTest
{
protected:
    void SetUp() override
    {
        PaySheetTest::SetUp();
        // The regional settings belong to the whole process, so they are kept here and put back in
        // TearDown.
        savedSettings = platform::core::RegionalSettings::current();
        platform::core::RegionalSettings dates;
        // The statements print dates in the short format. Fixing it keeps the expected texts
        // independent of the machine's own settings.
        dates.shortDateFormat = QStringLiteral("dd/MM/yyyy");
        platform::core::RegionalSettings::setCurrent(dates);
        platform::core::setEnglish(false);
    }
    void TearDown() override
    {
        platform::core::RegionalSettings::setCurrent(savedSettings);
        platform::core::setEnglish(false);
        // Both hooks capture the fixture, so they are cleared before it is destroyed.
        TFormbstaat::showAccountsWindow = nullptr;
        TFormbstaat::hideAccountsWindow = nullptr;
        PaySheetTest::TearDown();
    }
    // Employees 7 and 12 on account 17 "Lening", employee 9 without a balance row; the printer
    // queues of the two ports in the installation settings.
    void addAccounts(const QString &koevert)
    {
        // The Koevert value decides between the text statement sent to a printer and the graphic
        // preview, so each test passes its own.
        setCompany({{QStringLiteral("FirmaNaam"), QStringLiteral("Korvel Boerdery (Edms) Bpk")},
                    {QStringLiteral("Koevert"), koevert}});
        addEmployee(7, QStringLiteral("Jan Snoeisk\u00ear"));
        addEmployee(9, QStringLiteral("Piet"));
        addEmployee(12, QStringLiteral("Maria Botha"));
        // These balances agree with the ledger rows below: 500.00 - 250.00 for employee 7, and the
        // one debit for employee 12.
        for (const auto &[klok, balans] : {std::pair{7, 250.0}, std::pair{12, 12345678.90}})
            addRow(QStringLiteral("SKULD1.DB"), {{QStringLiteral("Rekening"), 17},
                                                 {QStringLiteral("Klok"), klok},
                                                 {QStringLiteral("Balans"), balans}});
        const struct
        {
            int klok;
            QDate datum;
            const char *verw, *text;
            double debiet, krediet;
        } ledger[] = {{7, {2024, 3, 5}, "LN001", "Lening vir dakherstel en verf!", 500.0, 0},
                      {7, {2024, 3, 20}, "BET", "Paaiement", 0, 250.0},
                      {12, {2024, 3, 1}, "OORGEDRA", "Oorgedra", 12345678.90, 0}};
        for (const auto &l : ledger)
            addRow(QStringLiteral("SKULD2.DB"), {{QStringLiteral("Rekening"), 17},
                                                 {QStringLiteral("Klok"), l.klok},
                                                 {QStringLiteral("Datum"), l.datum},
                                                 {QStringLiteral("Verw"), QString::fromUtf8(l.verw)},
                                                 {QStringLiteral("Besonderhede"), QString::fromUtf8(l.text)},
                                                 {QStringLiteral("Debiet"), l.debiet},
                                                 {QStringLiteral("Krediet"), l.krediet}});
        platform::core::setProgramFolder(dir.path());
        QFile ini(QDir(dir.path()).filePath(QStringLiteral("KorvelLone.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Each port name is mapped to a print queue. Choosing LPT2 therefore has to give the
        // command "lp -d stoor", and LPT1 "lp -d kantoor".
        ini.write("[Printers]\r\nLPT1=kantoor\r\nLPT2=stoor\r\n");
        TFormbstaat::showAccountsWindow = [this](data::PaySheetContext &) {
            // The caller code is recorded at the moment the window is shown. The 12 the tests
            // expect is this code and has nothing to do with employee 12.
            accountsWindow << QStringLiteral("shown %1").arg(data::shellState.CallerCode);
        };
        TFormbstaat::hideAccountsWindow = [this] { accountsWindow << QStringLiteral("hidden"); };
    }
    // The detail printout of the account chosen, on the pay sheet standing on employee 7.
    void printDetail(const QString &account)
    {
        auto form = create();
        // The form is created first and then moved to employee 7, because a printout for one
        // person takes the row the pay sheet stands on.
        dm->Table16.findKey({7});
        // findText gives -1 for a text that is not in the list, and setting that index leaves the
        // box with no account chosen.
        form->RekeningKeuse->setCurrentIndex(form->RekeningKeuse->findText(account));
        form->BitBtn10Click();
    }
    QString statement() const { return payrollFile(QStringLiteral("RSTAAT.TXT")); }
    std::string messages() const { return ui.lines().join(QLatin1Char('\n')).toStdString(); }

    platform::core::RegionalSettings savedSettings;
    // Used by the test that calls the writer directly, apart from the payroll folder where the
    // screen puts its statement.
    QTemporaryDir files;
    QStringList accountsWindow;
};

TEST_F(AccountPrintouts, TextStatementMatchesTheHandWrittenFiles)
{
    const struct
    {
        bool all;
        const char *golden;
    } cases[] = {{true, "paysheet/RSTAAT-all.txt"}, {false, "paysheet/RSTAAT-one.txt"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        // The writer takes a folder and returns the full path of the file it made, whose name is
        // the same for one holder and for all.
        const QString path = paysheet::writeAccountStatement(files.path(), twoHolders(c.all));
        EXPECT_TRUE(path.endsWith(QStringLiteral("/RSTAAT.TXT")));
        EXPECT_TRUE(testsupport::matchesGolden(readAll(path), QString::fromUtf8(c.golden)));
    }
}

TEST_F(AccountPrintouts, LedgerLinesAreSeventyCharactersWhenTheAmountsFit)
{
    const QStringList lines = paysheet::accountStatementLines(twoHolders(true));
    EXPECT_EQ(lines[7].size(), 70);
    EXPECT_EQ(lines[8].size(), 70);
    EXPECT_EQ(lines[13].size(), 71); // 12345678.90 takes one more
}

TEST_F(AccountPrintouts, EnglishInterfaceGivesEnglishHeadings)
{
    platform::core::setEnglish(true);
    const QStringList lines = paysheet::accountStatementLines(twoHolders(false));
    EXPECT_EQ(lines[5].toStdString(), "7 Jan Snoeisk\u00earBalance :       250.00");
    EXPECT_EQ(lines[6].toStdString(),
              "Date      Reference      Description                  Debit    Credit ");
}

TEST_F(AccountPrintouts, DetailOfEveryEmployeeIsPrintedOnTheChosenPort)
{
    addAccounts(QStringLiteral("URB Formaat"));
    // The answers are used up in the order of the questions: LPT1, then LPT2, then whether to
    // print everybody.
    ui.answer(platform::ui::Answer::No).answer(platform::ui::Answer::Yes).answer(platform::ui::Answer::Yes);
    printDetail(QStringLiteral("Lening"));
    EXPECT_EQ(messages(), "confirmation: Druk na LPT1 ? -> No\n"
                          "confirmation: Druk na LPT2 ? -> Yes\n"
                          "confirmation: Druk almal ? -> Yes\n"
                          "run lp -d stoor " +
                              statement().toStdString());
    // Employee 9 has no balance row of the account and is left out.
    EXPECT_TRUE(testsupport::matchesGolden(readAll(statement()), QStringLiteral("paysheet/RSTAAT-all.txt")));
    // The accounts window is opened once and closed again around the printing.
    EXPECT_EQ(accountsWindow, (QStringList{QStringLiteral("shown 12"), QStringLiteral("hidden")}));
}

// Yes to LPT1 means that LPT2 is not offered, so two answers are enough. No to printing all leaves
// only employee 7, on whom printDetail placed the sheet.
TEST_F(AccountPrintouts, DetailOfTheCurrentEmployee)
{
    addAccounts(QStringLiteral("A5 Teksstaat"));
    ui.answer(platform::ui::Answer::Yes).answer(platform::ui::Answer::No);
    printDetail(QStringLiteral("Lening"));
    EXPECT_EQ(messages(), "confirmation: Druk na LPT1 ? -> Yes\n"
                          "confirmation: Druk almal ? -> No\n"
                          "run lp -d kantoor " +
                              statement().toStdString());
    EXPECT_TRUE(testsupport::matchesGolden(readAll(statement()), QStringLiteral("paysheet/RSTAAT-one.txt")));
}

TEST_F(AccountPrintouts, APrintCommandThatFailsIsReportedWithItsMessage)
{
    addAccounts(QStringLiteral("A5 Teksstaat"));
    // The launch is made to fail with this text, which must reach the user after the program's own
    // introduction.
    ui.failLaunches(QStringLiteral("lp: The printer or class does not exist."));
    ui.answer(platform::ui::Answer::Yes).answer(platform::ui::Answer::No);
    printDetail(QStringLiteral("Lening"));
    // The command is still attempted with the statement's path, and the error follows as a
    // separate message.
    EXPECT_EQ(messages(), "confirmation: Druk na LPT1 ? -> Yes\n"
                          "confirmation: Druk almal ? -> No\n"
                          "run lp -d kantoor " +
                              statement().toStdString() +
                              " -> failed\n"
                              "error: Kon nie druk nie: lp: The printer or class does not exist.");
}

// Refusing both ports ends in an error before the question about all employees is asked, and no
// file is written. The accounts window is still closed again.
TEST_F(AccountPrintouts, NoPortNoAccountOrAGraphicTypePrintsNothing)
{
    addAccounts(QStringLiteral("URB Formaat"));
    platform::core::setEnglish(true);
    ui.answer(platform::ui::Answer::No).answer(platform::ui::Answer::No);
    printDetail(QStringLiteral("Lening"));
    EXPECT_EQ(messages(), "confirmation: Print to LPT1 ? -> No\n"
                          "confirmation: Print to LPT2 ? -> No\n"
                          "error: Only LPT1 and LPT2 can be used for printing");
    EXPECT_FALSE(QFile::exists(statement()));
    EXPECT_EQ(accountsWindow, (QStringList{QStringLiteral("shown 12"), QStringLiteral("hidden")}));

    // The transcript is emptied so that the next comparison sees only the second attempt. With no
    // account chosen, one message appears and no port is offered.
    ui.clearTranscript();
    printDetail(QString());
    EXPECT_EQ(messages(), "message: First select an account");
}

TEST_F(AccountPrintouts, OtherPayslipTypesPreviewTheGraphicReport)
{
    // In lower case this value does not count as a text type, so the same button leads to the
    // graphic report.
    addAccounts(QStringLiteral("a5 teksstaat"));
    QStringList printed;
    // Two forms can appear, one for all employees and one for a single employee. Each handler
    // records its own name before the page texts, so the comparison also shows which one was
    // opened.
    for (const char *name : {"FR_RekDetAlmal", "FR_RekDetEen"})
        ui.onForm(QString::fromUtf8(name), [&printed, name](QDialog &window) {
            printed << QString::fromUtf8(name);
            for (const auto &page : static_cast<platform::report::PreviewWindow &>(window).document().pages)
                printed << page.textLines();
        });
    // After the entries come the holder's totals, debit and then credit: 500.00 and 250.00 here.
    const std::string jan = "7|Jan Snoeisk\u00ear|Balans :|250.00|Date|Reference|Detail|Debit|Credit|"
                            "05/03/2024|LN001|Lening vir dakherstel en verf!|500.00|0.00|"
                            "20/03/2024|BET|Paaiement|0.00|250.00|500.00|250.00|";
    const std::string maria = "12|Maria Botha|Balans :|12345678.90|Date|Reference|Detail|Debit|Credit|"
                              "01/03/2024|OORGEDRA|Oorgedra|12345678.90|0.00|12345678.90|0.00|";
    // The title stands above the page header on the first page.
    const std::string head = "|Report|Lening|Period : 01/03/2024 -- 31/03/2024|Korvel Boerdery (Edms) Bpk|"
                             "Page: 1|15/03/2024|";
    // No port is involved in a preview, so the single queued answer goes to the question about all
    // employees.
    const std::pair<platform::ui::Answer, std::string> cases[] = {
        {platform::ui::Answer::Yes, "FR_RekDetAlmal" + head + jan + maria + "Printed : 15/03/2024 10:00:00"},
        {platform::ui::Answer::No, "FR_RekDetEen" + head + jan + "Printed : 15/03/2024 10:00:00"},
    };
    for (const auto &[answer, expected] : cases) {
        printed.clear();
        ui.clearTranscript();
        accountsWindow.clear();
        ui.answer(answer);
        printDetail(QStringLiteral("Lening"));
        EXPECT_EQ(printed.join(QLatin1Char('|')).toStdString(), expected);
        EXPECT_EQ(accountsWindow, (QStringList{QStringLiteral("shown 12"), QStringLiteral("hidden")}));
        // The graphic route must not leave a text statement in the payroll folder.
        EXPECT_FALSE(QFile::exists(statement()));
    }
}

TEST_F(AccountPrintouts, TextTypesOfPayslip)
{
    // The two text types treat case differently: "URB Formaat" is recognised in every spelling
    // listed here, but "A5 Teksstaat" is refused in lower case. An empty type is not a text type.
    const std::pair<const char *, bool> cases[] = {{"A5 Teksstaat", true},
                                                   {"URB FORMAAT", true},
                                                   {"URB Formaat", true},
                                                   {"urb formaat", true},
                                                   {"a5 teksstaat", false},
                                                   {"A4 Grafies", false},
                                                   {"", false}};
    for (const auto &[koevert, text] : cases)
        EXPECT_EQ(paysheet::textStatementSelected(QString::fromUtf8(koevert)), text) << koevert;
}

// Fixture for the one-line-per-employee summary of an account. addSheet has to run before
// printSummary, since it fills the sheet, replaces the options dialog and captures the preview.
// body() then cuts the employee rows and the total out of the captured text.
class AccountSummary : public AccountPrintouts
{
protected:
    // Three paid employees and one not paid, with amounts on lines 3 and 13 and references for 13.
    void addSheet()
    {
        // Anna serves both kinds of account. Account 3 shows 1.0 x 100.00 = 100.00 from Hoev3 and
        // Tarief3, while account 13 shows the 20.00 held in Bedrag3 together with the reference in
        // Verw13.
        addEmployee(1, QStringLiteral("Anna"),
                    {{QStringLiteral("Hoev3"), 1.0},
                     {QStringLiteral("Tarief3"), 100.0},
                     {QStringLiteral("Bedrag3"), 20.0}},
                    true, {{QStringLiteral("Verw13"), QStringLiteral("UN-1")}});
        // A quantity of zero still gives Ben a row with 0.00 on account 3, and his 5.50 counts on
        // account 13.
        addEmployee(2, QStringLiteral("Ben"),
                    {{QStringLiteral("Hoev3"), 0.0}, {QStringLiteral("Bedrag3"), 5.5}}, true,
                    {{QStringLiteral("Verw13"), QStringLiteral("UN-2")}});
        // Dora's amount would be 50.00, but she is marked as not paid. If she were let in, the
        // total of account 3 would become 150.00.
        addEmployee(4, QStringLiteral("Dora"),
                    {{QStringLiteral("Hoev3"), 1.0},
                     {QStringLiteral("Tarief3"), 50.0},
                     {QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}});
        // Stands in for the options dialog: it stores the employee range in the company row, as a
        // user's choice would be, and accepts. The range 1 to 99 includes Dora, so only her
        // payment mark keeps her out.
        TFormbstaat::showBSOpsies = [this](QWidget *) {
            ++optionDialogs;
            dm->Tablemagt.edit();
            dm->Tablemagt.fieldByName(QStringLiteral("BKlok")).setAsInteger(1);
            dm->Tablemagt.fieldByName(QStringLiteral("EKlok")).setAsInteger(99);
            dm->Tablemagt.post();
            return int(QDialog::Accepted);
        };
        ui.onForm(QStringLiteral("FR_DrukRekOps"), [this](QDialog &window) {
            const auto &doc = static_cast<platform::report::PreviewWindow &>(window).document();
            for (const auto &page : doc.pages)
                printed << page.textLines();
        });
    }
    // The summary of the account numbered so, from the tab.
    void printSummary(int account)
    {
        auto form = create();
        ASSERT_TRUE(dm->Table1.locate({QStringLiteral("No")}, {account}));
        // The box lists accounts by description, so the text is read from the account's row. It is
        // kept because the report prints it as its second line.
        description = dm->Table1.fieldByName(QStringLiteral("Beskrywing")).asString();
        form->RekeningKeuse->setCurrentIndex(form->RekeningKeuse->findText(description));
        form->BitBtn3Click();
    }
    // The printed lines between the column headings and the page footer.
    std::string body() const
    {
        // "Amount" is the last column heading, so the rows begin just after its first occurrence.
        const int from = int(printed.indexOf(QStringLiteral("Amount"))) + 1;
        QStringList lines = printed.mid(from);
        // Whatever follows the last "Page: " line is dropped first. Then that line and the one
        // before it, both part of the footer, are cut off as well.
        while (!lines.isEmpty() && !lines.last().startsWith(QStringLiteral("Page: ")))
            lines.removeLast();
        return lines.mid(0, lines.size() - 2).join(QLatin1Char('|')).toStdString();
    }

    int optionDialogs = 0;
    QString description;
    QStringList printed;
};

TEST_F(AccountSummary, EarningAccountListsEveryPaidRowWithoutReference)
{
    addSheet();
    printSummary(3);
    EXPECT_EQ(optionDialogs, 1);
    ASSERT_FALSE(printed.isEmpty()) << messages();
    EXPECT_EQ(printed.value(0).toStdString(), " Account Report");
    EXPECT_EQ(printed.value(1), description);
    EXPECT_EQ(printed.value(2).toStdString(), "Period: 01/03/2024 to 31/03/2024");
    EXPECT_EQ(body(), "1|Anna||100.00|2|Ben||0.00|100.00"); // empty references, a zero amount
    EXPECT_FALSE(printed.join(QLatin1Char(' ')).contains(QStringLiteral("Dora")));
}

// The total is the sum of the two deductions, 20.00 + 5.50 = 25.50, and each row carries its own
// reference.
TEST_F(AccountSummary, DeductionAccountShowsEachReference)
{
    addSheet();
    printSummary(13);
    EXPECT_EQ(body(), "1|Anna|UN-1|20.00|2|Ben|UN-2|5.50|25.50");
}

TEST_F(AccountSummary, OptionsClosedWithoutAcceptPrintNothing)
{
    addSheet();
    // This replaces the accepting dialog that addSheet installed, so it has to come after that
    // call.
    TFormbstaat::showBSOpsies = [](QWidget *) { return int(QDialog::Rejected); };
    printSummary(3);
    EXPECT_TRUE(printed.isEmpty());
    // Cancelling is silent: no report is opened and no message is shown.
    EXPECT_EQ(messages(), "");
}
