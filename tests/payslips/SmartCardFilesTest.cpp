/*
 * Tests the Smart Card export to a CSV file, the wallet numbers and amounts in it, and the copying
 * of wallet choices from one employee to others. The fixture adds its own employees to a bank
 * payroll, and the tests then change single fields through the tables of `dm`. An export or a
 * transfer works on new PaySheetRecords, and the export reports to a RecordingUi. Both move the
 * current record, so the tests set it beforehand and check where it ends.
 */
#include "BankPayroll.h"

#include "payslips/logic/bank/SmartCardFiles.h"

#include "platform/core/RegionalSettings.h"
#include "support/GoldenFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace payslips::bank;
using bankfixture::RecordingUi;
using testsupport::readFile;

namespace {

// The kind of message stands in front of the text. The golden file test expects this question and
// the message below it under both language settings.
const QString Question = u"question: Create Smart Card export file?"_s;
const QString Created = u"Information: L\u00eaer suksesvol geskep"_s;
// The spaces belong to the card number: the expected lines hold it unchanged.
const QString Card12 = u"6001 2345 6789"_s;

// The ABSA payroll with four employees paid by "Smart Card" after it:
//   12 Jan Piet Botha, 1500.00, card "6001 2345 6789"
//   13 paid "Betaal nie", 900.00
//   14 Zoë Anne "Botha, Jr", 321.75, card "5200-1111"
//   15 0.00
class SmartCardFiles : public bankfixture::BankPayroll
{
protected:
    // The employees are added before openTables() and their names set after it, because change()
    // works on the tables of `dm`.
    void SetUp() override
    {
        BankPayroll::SetUp();
        const QString method = u"Smart Card"_s;
        addEmployee(
            {12, u"BOTHA JP"_s, method, u"Betaal"_s, 1500.00, QString(), Card12, QString(), u"Kantoor"_s});
        addEmployee({13, u"KHUMALO T"_s, method, u"Betaal nie"_s, 900.00, QString(), u"5200-3333"_s,
                     QString(), u"Kantoor"_s});
        addEmployee({14, u"BOTHA Z"_s, method, u"Betaal"_s, 321.75, QString(), u"5200-1111"_s, QString(),
                     u"Kantoor"_s});
        addEmployee(
            {15, u"MOLOI B"_s, method, u"Betaal"_s, 0, QString(), u"5200-4444"_s, QString(), u"Kantoor"_s});
        openTables();
        // The export takes first names and surname from these two fields, not from the "BOTHA JP"
        // given to addEmployee(). "Botha, Jr" holds a comma, which is also the field separator of
        // the file.
        for (const auto &[nommer, first, surname] :
             {std::tuple{12, u"Jan Piet"_s, u"Botha"_s}, std::tuple{13, u"Thabo"_s, u"Khumalo"_s},
              std::tuple{14, u"Zo\u00eb Anne"_s, u"Botha, Jr"_s}, std::tuple{15, u"Bongani"_s, u"Moloi"_s}}) {
            change(dm->Table12, nommer, u"Volle voorname"_s, first);
            change(dm->Table12, nommer, u"Handelsnaam"_s, surname);
        }
    }

    QString inPayroll(const QString &name) const { return QDir(payroll).filePath(name); }

    // Deduction line `line` of the employee: its wallet choice and its amount on the pay sheet.
    void deduction(int nommer, int line, const QString &wallet, double amount)
    {
        change(dm->Table12, nommer, u"Verw%1"_s.arg(10 + line), wallet);
        change(dm->Table16, nommer, u"Bedrag%1"_s.arg(line), amount);
    }

    // Moves to the employee to read the field, so a test has to check current() before it calls
    // this.
    QString choice(int nommer, int line)
    {
        goTo(nommer);
        return dm->Table12.fieldByName(u"Verw%1"_s.arg(10 + line)).asString();
    }

    // The name is given without an extension: "SmartCard" becomes SmartCard.csv in the payroll
    // folder.
    bool exportFile(RecordingUi &ui, const QString &name = u"SmartCard"_s)
    {
        PaySheetRecords r = records();
        return CreateSmartCardFile(r, name, ui);
    }

    // The last CR LF leaves an empty piece behind it, which is dropped. An empty line inside the
    // file would be dropped as well and so go unnoticed.
    QStringList exported()
    {
        return QString::fromLatin1(readFile(inPayroll(u"SmartCard.csv"_s)))
            .split(u"\r\n"_s, Qt::SkipEmptyParts);
    }
};

} // namespace

TEST_F(SmartCardFiles, ExportMatchesItsGoldenFileInEitherLanguage)
{
    // A choice with an amount of 0 still counts as assigned and gets its own line, as a case of
    // the next test shows.
    deduction(12, 2, u"Fuel Wallet"_s, 0);
    deduction(12, 3, u"Spare Wallet"_s, 75.25); // not one of the nine: wallet 0
    deduction(12, 5, u"Canteen Wallet"_s, 200.50);
    deduction(12, 7, u"Water wallet"_s, 99); // letter case counts: not assigned
    // An amount with an empty choice, which isWallet() does not accept.
    deduction(12, 8, QString(), 45);
    deduction(14, 1, u"Primary Wallet"_s, 20);
    deduction(13, 1, u"Fuel Wallet"_s, 10); // not paid this period
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Afrikaans");
        platform::core::setEnglish(english);
        // Otherwise the file of the first language could pass for the result of the second.
        QFile::remove(inPayroll(u"SmartCard.csv"_s));
        // Starting at 14 shows that the export itself goes to the first record, which is checked
        // below.
        goTo(14);
        RecordingUi ui;
        EXPECT_TRUE(exportFile(ui));
        EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(u"SmartCard.csv"_s)),
                                               u"payslips/bank/smartcard.csv"_s));
        EXPECT_EQ(ui.shown, (QStringList{Question, Created}));
        // The two boxes keep their starting texts: this export shows no count or amount there.
        EXPECT_EQ(ui.boxes, (QStringList{u"old count"_s, u"old amount"_s}));
        EXPECT_EQ(current(), 1);
    }
}

TEST_F(SmartCardFiles, OnePayeesLinesUnderACommaDecimalSeparator)
{
    // The settings are shared by the whole process, so they are kept here and put back at the end;
    // otherwise later tests would run with the comma.
    const platform::core::RegionalSettings saved = platform::core::RegionalSettings::current();
    platform::core::RegionalSettings comma = saved;
    comma.decimalSeparator = u',';
    platform::core::RegionalSettings::setCurrent(comma);
    // With 14 not paid, 13 already so and 15 at 0.00, the lines expected below are those of
    // employee 12 alone.
    change(dm->Table16, 14, u"Betaal"_s, u"Betaal nie"_s);

    const QString names = u"Jan Piet,Botha,"_s + Card12 + u',';
    // A line holds number, amount, first names, surname, card and wallet number. The deduction
    // comes first and the net pay follows on wallet 0, still the full 1500 after a deduction of
    // 200.50. The amounts keep a decimal point, since a comma would split them into two fields.
    const struct
    {
        const char *what;
        int line;
        QString wallet;
        double amount;
        QStringList lines;
    } cases[] = {
        {"no wallet", 0, QString(), 0, {u"12,1500,"_s + names + u'0'}},
        {"deduction 5 on the canteen wallet",
         5,
         u"Canteen Wallet"_s,
         200.50,
         {u"12,200.5,"_s + names + u'4', u"12,1500,"_s + names + u'0'}},
        {"an assigned deduction of 0",
         9,
         u"Pension Wallet"_s,
         0,
         {u"12,0,"_s + names + u'8', u"12,1500,"_s + names + u'0'}},
        {"a part-cent amount rounded",
         1,
         u"Electricity Wallet"_s,
         12.3449,
         {u"12,12.34,"_s + names + u'7', u"12,1500,"_s + names + u'0'}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the deduction of the case before, which would otherwise add its line to this one.
        for (int line = 1; line <= DeductionLines; ++line)
            deduction(12, line, QString(), 0);
        if (c.line > 0)
            deduction(12, c.line, c.wallet, c.amount);
        RecordingUi ui;
        EXPECT_TRUE(exportFile(ui));
        EXPECT_EQ(exported(), c.lines);
    }
    platform::core::RegionalSettings::setCurrent(saved);
}

TEST_F(SmartCardFiles, WalletNumbersAndShortestAmounts)
{
    // The two functions answer different questions. "Spare Wallet" is a wallet without a number of
    // its own and gets "0", and so does "fuel wallet", which is no wallet at all, so a "0" does
    // not tell whether a choice is valid. Letter case and a space at the end both count.
    const struct
    {
        QString choice;
        bool wallet;
        QString number;
    } choices[] = {
        {u"Primary Wallet"_s, true, u"0"_s},
        {u"Fuel Wallet"_s, true, u"1"_s},
        {u"Transport Wallet"_s, true, u"2"_s},
        {u"Hotel Wallet"_s, true, u"3"_s},
        {u"Canteen Wallet"_s, true, u"4"_s},
        {u"Savings Wallet"_s, true, u"5"_s},
        {u"Water Wallet"_s, true, u"6"_s},
        {u"Electricity Wallet"_s, true, u"7"_s},
        {u"Pension Wallet"_s, true, u"8"_s},
        {u"Spare Wallet"_s, true, u"0"_s},
        {u"fuel wallet"_s, false, u"0"_s},
        {u"Fuel Wallet "_s, false, u"0"_s},
        {QString(), false, u"0"_s},
    };
    for (const auto &c : choices) {
        SCOPED_TRACE(c.choice.toStdString());
        EXPECT_EQ(isWallet(c.choice), c.wallet);
        EXPECT_EQ(KryWalletnr(c.choice), c.number);
    }

    // Zeros at the end go, and the point with them: 20050 cents is "200.5" and 150000 is "1500".
    // At -5 the whole part is 0, so the sign has to come from the cents.
    const struct
    {
        qint64 cents;
        const char *text;
    } amounts[] = {{150000, "1500"}, {20050, "200.5"}, {75, "0.75"},
                   {0, "0"},         {-5, "-0.05"},    {123456789, "1234567.89"}};
    for (const auto &a : amounts)
        EXPECT_EQ(shortestAmount(a.cents), QString::fromLatin1(a.text)) << a.cents;
}

TEST_F(SmartCardFiles, NoAndAnEmptyFileNameWriteNothing)
{
    {
        RecordingUi ui;
        ui.answer = false;
        EXPECT_FALSE(exportFile(ui));
        // A No ends the export without a further message.
        EXPECT_EQ(ui.shown, QStringList{Question});
        EXPECT_FALSE(QFile::exists(inPayroll(u"SmartCard.csv"_s)));
    }
    {
        RecordingUi ui;
        EXPECT_FALSE(exportFile(ui, QString()));
        // messages() leaves out the question, which was answered with Yes here.
        EXPECT_EQ(ui.messages(),
                  QStringList{u"Plain: Filename or some fields are empty. Please complete."_s});
        EXPECT_FALSE(QFile::exists(inPayroll(u".csv"_s)));
    }
}

TEST_F(SmartCardFiles, TransferWritesTheWalletChoicesOfSmartCardEmployeesOnly)
{
    // Employee 14's own choices, and a bank payee's Verw fields, which its bank files read.
    change(dm->Table12, 14, u"Verw12"_s, u"Hotel Wallet"_s);
    change(dm->Table12, 14, u"Verw13"_s, u"Savings Wallet"_s);
    change(dm->Table12, 14, u"Verw15"_s, u"Water Wallet"_s);
    change(dm->Table12, 14, u"Verw20"_s, u"Fuel Wallet"_s);
    change(dm->Table12, 1, u"Verw11"_s, u"own"_s);
    // The source: deductions 1 and 4 on wallets, 2 empty, 3 not a wallet.
    change(dm->Table12, 12, u"Verw11"_s, u"Fuel Wallet"_s);
    // "none" is not a wallet, so the transfer has to skip it as it skips an empty choice.
    change(dm->Table12, 12, u"Verw13"_s, u"none"_s);
    change(dm->Table12, 12, u"Verw14"_s, u"Canteen Wallet"_s);

    // The second case runs on the tables as the first left them, with just the tenth choice of the
    // source changed. The count takes in 13, who is not paid, and 15, whose pay is 0.00.
    const struct
    {
        const char *what;
        QString source10;
        int changed;
        QString verw20Of14;
    } cases[] = {
        {"deductions 1 and 4", QString(), 3, u"Fuel Wallet"_s},
        {"and deduction 10", u"Pension Wallet"_s, 3, u"Pension Wallet"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        change(dm->Table12, 12, u"Verw20"_s, c.source10);
        // The current employee is the source of the choices.
        goTo(12);
        PaySheetRecords r = records();
        EXPECT_EQ(transferWalletSetup(r), c.changed); // 13, 14 and 15
        EXPECT_EQ(current(), 1);
        for (int nommer : {13, 14}) {
            SCOPED_TRACE(nommer);
            EXPECT_EQ(choice(nommer, 1), u"Fuel Wallet"_s);
            EXPECT_EQ(choice(nommer, 4), u"Canteen Wallet"_s);
        }
        EXPECT_EQ(choice(14, 2), u"Hotel Wallet"_s);
        EXPECT_EQ(choice(14, 3), u"Savings Wallet"_s);
        EXPECT_EQ(choice(14, 5), u"Water Wallet"_s);
        // An empty tenth choice leaves the "Fuel Wallet" of 14 in place, while "Pension Wallet"
        // replaces it.
        EXPECT_EQ(choice(14, 10), c.verw20Of14);
        EXPECT_EQ(choice(13, 3), QString());
        EXPECT_EQ(choice(1, 1), u"own"_s);
        EXPECT_EQ(choice(1, 4), QString());
        EXPECT_EQ(choice(1, 10), u"REF-0001"_s);
        EXPECT_EQ(choice(12, 3), u"none"_s);
    }
}

TEST_F(SmartCardFiles, TransferSavesAPendingChoiceFirstAndKeepsTheFilter)
{
    // The filter leaves 12 to 15 in view, which still gives the transfer its three targets.
    dm->Table16.setFilter(platform::db::where(u"Nommer"_s) >= 12);
    dm->Table16.setFiltered(true);
    goTo(12);
    dm->Table12.edit();
    // The record stays in edit without a post, so employee 14 can get this choice only if the
    // transfer deals with the pending edit first.
    dm->Table12.fieldByName(u"Verw16"_s).setAsString(u"Transport Wallet"_s);
    PaySheetRecords r = records();
    EXPECT_EQ(transferWalletSetup(r), 3);
    EXPECT_TRUE(dm->Table16.filtered());
    // Employee 12 is the first record under the filter; without it the transfer ends on 1.
    EXPECT_EQ(current(), 12);
    EXPECT_EQ(choice(12, 6), u"Transport Wallet"_s);
    EXPECT_EQ(choice(14, 6), u"Transport Wallet"_s);
}
