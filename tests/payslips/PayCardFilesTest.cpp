/*
 * Checks the four pay-card writers, two for ProCard and two for eWallet, at two levels. The
 * fixture's wrappers run a writer over the payroll tables with a recording UI, and those tests
 * compare the file, the messages and the record left current. The finer rules for identity,
 * address, telephone and dates are tested by handing a single PayCardHolder straight to
 * procardHolderLines() or ewalletProLines(), without tables or files. Columns are addressed by
 * position counted from 0, so a column added to a layout shifts the indexes used here.
 */
#include "PayCardPayroll.h"

#include "payslips/logic/bank/EwalletPaymentFile.h"
#include "payslips/logic/bank/EwalletProFile.h"
#include "payslips/logic/bank/PayCardFields.h"
#include "payslips/logic/bank/ProcardHolderFile.h"
#include "payslips/logic/bank/ProcardPayrollFile.h"

#include "support/GoldenFile.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using bankfixture::RecordingUi;
using payslips::bank::PaySheetRecords;
using testsupport::readFile;

namespace {

// The pay-card payroll, with the writers run over it.
class PayCardFiles : public bankfixture::PayCardPayroll
{
protected:
    // The description holds a comma on purpose, as does the company reference of the payment page:
    // a writer that let it through as a separator would upset the column layout. The holder file
    // uses these same texts and so the same file name.
    static payslips::bank::ProcardPageTexts procardPage() { return {u"Wages, July"_s, u"Procard.csv"_s}; }
    static payslips::bank::EwalletPaymentTexts paymentPage()
    {
        return {u"Payment.csv"_s, u"Kleinplaas, Ltd"_s, u"Salary Oct"_s};
    }
    // A fixed day keeps the payment file comparable with its golden file. In that file it appears
    // as day number 45219.
    static QDate clock() { return QDate(2023, 10, 20); }

    // Every call takes a fresh set of records, so one test can run several writers in turn. The
    // result is true when the file was written and false when the user declined or a needed text
    // was empty.
    bool procard(RecordingUi &ui, const payslips::bank::ProcardPageTexts &page = procardPage())
    {
        PaySheetRecords r = records();
        return payslips::bank::CreateProcardPayrollFile(r, page, ui);
    }
    bool payment(RecordingUi &ui, const payslips::bank::EwalletPaymentTexts &page = paymentPage())
    {
        PaySheetRecords r = records();
        return payslips::bank::CreateEwalletPaymentFile(r, page, ui, clock);
    }

    // The texts are the file name, the pay-to-cellphone choice and the number that ends each payee
    // line.
    static payslips::bank::EwalletProTexts proPage() { return {u"ProFile.csv"_s, u"Y"_s, u"12345"_s}; }
    bool holders(RecordingUi &ui, const payslips::bank::ProcardPageTexts &page = procardPage())
    {
        PaySheetRecords r = records();
        return payslips::bank::CreateProcardHolderFile(r, page, ui);
    }
    bool pro(RecordingUi &ui, const payslips::bank::EwalletProTexts &page = proPage())
    {
        PaySheetRecords r = records();
        return payslips::bank::CreateEwalletProFile(r, page, ui);
    }
};

// One holder with the fields a case sets.
payslips::bank::PayCardHolder holderWith(const std::function<void(payslips::bank::PayCardHolder &)> &set)
{
    // Fields that the callback leaves alone keep their defaults, so a case shows the writer's
    // fallback for them. Only the number is fixed, at 7.
    payslips::bank::PayCardHolder h;
    h.nommer = 7;
    set(h);
    return h;
}

// The fields of a holder file's only payee line.
QStringList onlyLine(const QStringList &lines, int leading)
{
    // A wrong line count is reported without ending the test. value() then gives an empty string
    // instead of reading past the end, which is why callers that index the fields check their
    // number first. The plain split works only while no field holds a comma.
    EXPECT_EQ(lines.size(), leading + 1);
    return lines.value(leading).split(u',');
}

} // namespace

TEST_F(PayCardFiles, ProcardPayrollFileMatchesItsGoldenFile)
{
    // The run starts on employee 9 and must finish on employee 1, which shows that the writer
    // moves the current record itself.
    goTo(9);
    RecordingUi ui;
    EXPECT_TRUE(procard(ui));
    EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(u"Procard.csv"_s)),
                                           u"payslips/bank/procard-payroll.csv"_s));
    EXPECT_EQ(ui.shown,
              (QStringList{
                  u"question: Create a pay file for PROCARD CSV format?. Only ProCard marked employees and "
                  u"employees marked \"paid\" (Betaal) will be included."_s,
                  u"Information: Inligting suksesvol uitgevoer"_s}));
    EXPECT_EQ(current(), 1);
}

TEST_F(PayCardFiles, EwalletPaymentFileMatchesItsGoldenFile)
{
    RecordingUi ui;
    EXPECT_TRUE(payment(ui));
    EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(u"Payment.csv"_s)),
                                           u"payslips/bank/ewallet-payment.csv"_s));
    EXPECT_EQ(ui.shown,
              (QStringList{u"question: Create a eWallet Payment upload file - CSV format?. Only employees "
                           u"marked \"paid\" (Betaal) will be included."_s,
                           u"Information: eWallet Payment File info succesfully created"_s}));
    // The first four lines have layouts of their own and are skipped; each payee line has 24
    // commas, which makes 25 fields.
    for (const QString &line : linesOf(inPayroll(u"Payment.csv"_s)).mid(4))
        EXPECT_EQ(line.count(u','), 24) << line.toStdString();
}

// The same amount takes two forms. ProCard fills with zeros to 16 characters, so 1234.5 becomes
// 0000000001234.50. The payment file fills with blanks to 12, and a longer amount widens the field
// instead of being cut: 1234567890.50 takes 13.
TEST_F(PayCardFiles, AmountsAreWrittenInTheirFields)
{
    const struct
    {
        double net;
        QString procard;
        QString payment;
    } cases[] = {
        {1234.5, u"0000000001234.50"_s, u"     1234.50"_s},
        {0.01, u"0000000000000.01"_s, u"        0.01"_s},
        {123456789.5, u"0000123456789.50"_s, u"123456789.50"_s},
        {1234567890.5, u"0001234567890.50"_s, u"1234567890.50"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.net);
        // Employee 10 is the first ProCard payee and employee 8 the first eWallet payee, so their
        // rows come directly after the leading lines: index 1 in one file and index 4 in the
        // other.
        change(dm->Table16, 10, u"Tarief1"_s, c.net);
        change(dm->Table16, 8, u"Tarief1"_s, c.net);
        RecordingUi ui;
        ASSERT_TRUE(procard(ui));
        ASSERT_TRUE(payment(ui));
        EXPECT_EQ(linesOf(inPayroll(u"Procard.csv"_s)).value(1).section(u',', 1, 1), c.procard);
        EXPECT_EQ(linesOf(inPayroll(u"Payment.csv"_s)).value(4).section(u',', 4, 4), c.payment);
    }
}

// Having nobody to pay is not an error: both writers still return true and leave a file with its
// headings. In the payment file the day number and the 38 column headings do not depend on payees.
TEST_F(PayCardFiles, WithoutPayeesOnlyTheLeadingLinesAreWritten)
{
    nobodyPaid();
    RecordingUi ui;
    EXPECT_TRUE(procard(ui));
    EXPECT_TRUE(payment(ui));
    EXPECT_EQ(linesOf(inPayroll(u"Procard.csv"_s)), QStringList{u"keyfield,net,description"_s});
    const QStringList lines = linesOf(inPayroll(u"Payment.csv"_s));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], u" 4.52190000000000E+0004"_s);
    EXPECT_EQ(lines[3].count(u',') + 1, 38);
}

// Days are counted from 30 December 1899, so 31 December 1899 is 1 and 9 April 1900 is 100. The
// text is a blank, one digit, 14 decimals and a signed exponent of four digits, 23 characters in
// all; 45219 becomes 4.52190000000000E+0004 after the blank.
TEST_F(PayCardFiles, TheDayNumberHasItsFixedForm)
{
    const struct
    {
        QDate date;
        QString text;
    } cases[] = {
        {QDate(2023, 10, 20), u" 4.52190000000000E+0004"_s},
        {QDate(1899, 12, 31), u" 1.00000000000000E+0000"_s},
        {QDate(1900, 4, 9), u" 1.00000000000000E+0002"_s},
        {QDate(2173, 10, 14), u" 1.00000000000000E+0005"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(payslips::bank::dayNumberText(c.date), c.text)
            << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(payslips::bank::dayNumberText(c.date).size(), 23);
    }
}

TEST_F(PayCardFiles, AnEmptyFileName)
{
    RecordingUi ui;
    EXPECT_FALSE(procard(ui, {u"Wages"_s, QString()}));
    EXPECT_EQ(ui.messages(), QStringList{u"Plain: Filename or some fields are empty. Please complete."_s});

    // The eWallet writer reports the same lack as an error, and only the start of that message is
    // pinned.
    RecordingUi walletUi;
    EXPECT_FALSE(payment(walletUi, {QString(), u"Ref"_s, u"Ref"_s}));
    ASSERT_EQ(walletUi.messages().size(), 1);
    EXPECT_TRUE(walletUi.messages()[0].startsWith(u"Error: "_s)) << walletUi.messages()[0].toStdString();
}

TEST_F(PayCardFiles, NoEndsTheCommandWithoutAFile)
{
    RecordingUi ui;
    ui.answer = false;
    EXPECT_FALSE(procard(ui));
    EXPECT_FALSE(payment(ui));
    // Just the two questions were shown; declining adds no further message.
    EXPECT_EQ(ui.shown.size(), 2);
    EXPECT_FALSE(QFile::exists(inPayroll(u"Procard.csv"_s)));
    EXPECT_FALSE(QFile::exists(inPayroll(u"Payment.csv"_s)));
}

// Runs both holder writers with one UI, so the transcript also fixes the order of question and
// result for each.
TEST_F(PayCardFiles, HolderFilesMatchTheirGoldenFiles)
{
    goTo(9);
    RecordingUi ui;
    EXPECT_TRUE(holders(ui));
    EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(u"Procard.csv"_s)),
                                           u"payslips/bank/procard-holders.csv"_s));
    EXPECT_EQ(current(), 1);
    // The first writer has left employee 1 current, so the start is moved again for the second.
    goTo(9);
    EXPECT_TRUE(pro(ui));
    EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(u"ProFile.csv"_s)),
                                           u"payslips/bank/ewallet-pro.csv"_s));
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(
        ui.shown,
        (QStringList{u"question: Create a CARD HOLDER upload file for PROCARD - CSV format?. Only ProCard "
                     u"employees marked \"paid\" (Betaal) will be included."_s,
                     u"Information: Card holder info succesfully created"_s,
                     u"question: Create a eWallet Pro upload file - CSV format?. Only employees marked "
                     u"\"paid\" (Betaal) will be included."_s,
                     u"Information: eWallet Pro File info succesfully created"_s}));
    // Headings are included here: every line of the ProCard file has 26 fields.
    for (const QString &line : linesOf(inPayroll(u"Procard.csv"_s)))
        EXPECT_EQ(line.count(u','), 25) << line.toStdString();
    // Only the title and version lines are skipped, so the heading line must have 31 fields like
    // the payee lines.
    for (const QString &line : linesOf(inPayroll(u"ProFile.csv"_s)).mid(2))
        EXPECT_EQ(line.count(u','), 30) << line.toStdString();
}

// Employees 13 and 14 are on the pay sheet without a master record. A lookup that fails must not
// leave another employee's name or address in the line, so the expected rows hold only the number
// and the fixed defaults.
TEST_F(PayCardFiles, AHolderWithoutAMasterRecordGetsNoOtherEmployeesDetails)
{
    nobodyPaid();
    // The tables are closed while the two rows are added and opened again afterwards, so the
    // writers see them.
    dm->closeAll();
    addEmployee({13, u"FAKU Z"_s, u"ProCard"_s, u"Betaal"_s, 50.0, {}, {}, {}, u"Kantoor"_s}, false);
    addEmployee({14, u"GOBA L"_s, u"eWallet"_s, u"Betaal"_s, 50.0, {}, {}, {}, u"Kantoor"_s}, false);
    openTables();
    RecordingUi ui;
    ASSERT_TRUE(holders(ui));
    ASSERT_TRUE(pro(ui));
    EXPECT_EQ(linesOf(inPayroll(u"Procard.csv"_s)).value(1),
              u",,,,13,other,,,,,,,,,Western Cape,,,,,,za,,passport,South Africa,en,"_s);
    EXPECT_EQ(linesOf(inPayroll(u"ProFile.csv"_s)).value(3),
              u"1,14,Me,,,,,PASSPT,,ZA,ZA,,,,,,,,,,ZA,4,F,X,Y,N,,,,,12345"_s);
}

// An identity number wins even when a passport is also stored. Without one the type becomes
// passport, and a blank passport country falls back to South Africa, written in full for ProCard
// and as ZA for the wallet.
TEST_F(PayCardFiles, IdentityFallsBackToThePassport)
{
    using payslips::bank::PayCardHolder;
    const struct
    {
        const char *name;
        QString id, passport, country;
        QStringList procard; // GOVID, GOVIDTYPE, GOVIDISSUER
        QStringList wallet;  // Type of ID, its number, Country of Issue, Nationality
    } cases[] = {
        {"identity number",
         u"8001015009087"_s,
         u"M1"_s,
         {},
         {u"8001015009087"_s, u"sai"_s, u"South Africa"_s},
         {u"RSAID"_s, u"8001015009087"_s, u"ZA"_s, u"ZA"_s}},
        {"passport",
         {},
         u"M1234567"_s,
         {},
         {u"M1234567"_s, u"passport"_s, u"South Africa"_s},
         {u"PASSPT"_s, u"M1234567"_s, u"ZA"_s, u"ZA"_s}},
        {"passport with its country",
         {},
         u"M1234567"_s,
         u"ZW"_s,
         {u"M1234567"_s, u"passport"_s, u"ZW"_s},
         {u"PASSPT"_s, u"M1234567"_s, u"ZW"_s, u"ZW"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PayCardHolder h = holderWith([&](PayCardHolder &x) {
            x.idNommer = c.id;
            x.paspoortno = c.passport;
            x.passpCountry = c.country;
        });
        EXPECT_EQ(onlyLine(payslips::bank::procardHolderLines({h}, u"dd/MM/yyyy"_s), 1).mid(21, 3),
                  c.procard);
        EXPECT_EQ(onlyLine(payslips::bank::ewalletProLines({h}, proPage()), 3).mid(7, 4), c.wallet);
    }
}

// A postal box takes precedence over the street and brings its branch as suburb. Without a box the
// branch is ignored, as the third case shows with Parow, and a missing street number leaves no
// leading blank. Matching is case-sensitive: "manlik" and "white" get the same Me, 4 and F as
// empty fields.
TEST_F(PayCardFiles, WalletHoldersTitleGroupGenderAndAddress)
{
    using payslips::bank::PayCardHolder;
    const struct
    {
        QString geslag, designation, box, branch, streetNr, street, suburb;
        QStringList fields; // Title; Street Address/ PO Box, Suburb; Ehtnic Group, Gender
    } cases[] = {
        {u"Manlik"_s,
         u"White"_s,
         u"123"_s,
         u"Parow"_s,
         u"9"_s,
         u"Kerk"_s,
         u"Goodwood"_s,
         {u"Mr"_s, u"PO BOX 123"_s, u"Parow"_s, u"0"_s, u"M"_s}},
        {u"Manlik"_s,
         u"Indian"_s,
         {},
         {},
         u"5"_s,
         u"Main Road"_s,
         u"Sea Point"_s,
         {u"Mr"_s, u"5 Main Road"_s, u"Sea Point"_s, u"1"_s, u"M"_s}},
        {u"Manlik"_s,
         u"Coloured"_s,
         {},
         u"Parow"_s,
         {},
         u"Main Road"_s,
         {},
         {u"Mr"_s, u"Main Road"_s, {}, u"2"_s, u"M"_s}},
        {u"Vroulik"_s, u"African"_s, {}, {}, {}, {}, {}, {u"Me"_s, {}, {}, u"3"_s, u"F"_s}},
        {u"Vroulik"_s, u"Non designated"_s, {}, {}, {}, {}, {}, {u"Me"_s, {}, {}, u"4"_s, u"F"_s}},
        {u"manlik"_s, u"white"_s, {}, {}, {}, {}, {}, {u"Me"_s, {}, {}, u"4"_s, u"F"_s}},
        {{}, {}, {}, {}, {}, {}, {}, {u"Me"_s, {}, {}, u"4"_s, u"F"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.geslag + u' ' + c.designation + u' ' + c.box).toStdString());
        const PayCardHolder h = holderWith([&](PayCardHolder &x) {
            x.geslag = c.geslag;
            x.designation = c.designation;
            x.postalBoxNo = c.box;
            x.poBranch = c.branch;
            x.busStreetnr = c.streetNr;
            x.busStreet = c.street;
            x.busSuburb = c.suburb;
        });
        const QStringList f = onlyLine(payslips::bank::ewalletProLines({h}, proPage()), 3);
        ASSERT_EQ(f.size(), 31);
        EXPECT_EQ((QStringList{f[2], f[17], f[18], f[21], f[22]}), c.fields);
    }
}

// The choice is copied as it stands into column 24, while column 25 is N only for Y. A choice
// never made therefore gives an empty column and a Y for card and pin.
TEST_F(PayCardFiles, PayToCellphoneChoosesTheAccessColumns)
{
    const struct
    {
        QString choice, cellphone, cardAndPin;
    } cases[] = {
        {u"Y"_s, u"Y"_s, u"N"_s},
        {u"N"_s, u"N"_s, u"Y"_s},
        {QString(), QString(), u"Y"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choice.toStdString());
        const QStringList f = onlyLine(
            payslips::bank::ewalletProLines({holderWith([](auto &) {})}, {u"P.csv"_s, c.choice, u"9"_s}), 3);
        ASSERT_EQ(f.size(), 31);
        EXPECT_EQ(f[24], c.cellphone);
        EXPECT_EQ(f[25], c.cardAndPin);
        EXPECT_EQ(f[30], u"9"_s);
    }
}

// The first three characters are the dialling code and the rest is the number. For the
// international form the leading 0 gives way to 27, so 082 becomes 2782 and the short 08 becomes
// 278. An empty number stays empty and gets no 27.
TEST_F(PayCardFiles, TelephoneNumbersAreSplitAfterTheirDiallingCode)
{
    const struct
    {
        QString stored, code, number, international;
    } cases[] = {
        {u"0821234567"_s, u"082"_s, u"1234567"_s, u"2782"_s},
        {u"082"_s, u"082"_s, QString(), u"2782"_s},
        {u"08"_s, u"08"_s, QString(), u"278"_s},
        {QString(), QString(), QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        const payslips::bank::PayCardHolder h = holderWith([&](auto &x) {
            // Both telephone fields get the same value, so all three pairs of columns can be
            // checked against one case.
            x.werktel = c.stored;
            x.cell = c.stored;
        });
        const QStringList f = onlyLine(payslips::bank::ewalletProLines({h}, proPage()), 3);
        ASSERT_EQ(f.size(), 31);
        EXPECT_EQ((QStringList{f[12], f[13], f[14], f[15], f[26], f[27]}),
                  (QStringList{c.code, c.number, c.code, c.number, c.international, c.number}));
    }
}

// ProCard takes only the separator from the short date format; day, month and four-digit year keep
// their order, so d.M.yy still gives 31.12.1990. A format without a separator falls back to a
// slash. The wallet date is always yyyyMMdd, and an invalid date gives an empty field in both
// files.
TEST_F(PayCardFiles, BirthDatesFollowTheShortDateSeparator)
{
    const struct
    {
        QString shortDate;
        QDate born;
        QString procard, wallet;
    } cases[] = {
        {u"dd/MM/yyyy"_s, QDate(1975, 2, 2), u"02/02/1975"_s, u"19750202"_s},
        {u"yyyy-MM-dd"_s, QDate(1975, 2, 2), u"02-02-1975"_s, u"19750202"_s},
        {u"d.M.yy"_s, QDate(1990, 12, 31), u"31.12.1990"_s, u"19901231"_s},
        {u"yyyyMMdd"_s, QDate(1990, 12, 31), u"31/12/1990"_s, u"19901231"_s},
        {u"dd/MM/yyyy"_s, QDate(), QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shortDate.toStdString());
        const payslips::bank::PayCardHolder h = holderWith([&](auto &x) { x.geboortedatum = c.born; });
        EXPECT_EQ(onlyLine(payslips::bank::procardHolderLines({h}, c.shortDate), 1).value(19), c.procard);
        EXPECT_EQ(onlyLine(payslips::bank::ewalletProLines({h}, proPage()), 3).value(11), c.wallet);
    }
}

TEST_F(PayCardFiles, HolderFilesWithoutPayeesHoldOnlyTheirLeadingLines)
{
    nobodyPaid();
    RecordingUi ui;
    EXPECT_TRUE(holders(ui));
    EXPECT_TRUE(pro(ui));
    EXPECT_EQ(linesOf(inPayroll(u"Procard.csv"_s)).size(), 1);
    const QStringList lines = linesOf(inPayroll(u"ProFile.csv"_s));
    // The third line is the column headings; only the title and version are compared by text.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.mid(0, 2), (QStringList{u"Pay Wallet Import File"_s, u"Ver 1.0"_s}));
}

TEST_F(PayCardFiles, HolderFilesWithNoOrWithoutAFileName)
{
    RecordingUi no;
    no.answer = false;
    EXPECT_FALSE(holders(no));
    EXPECT_FALSE(pro(no));
    EXPECT_EQ(no.shown.size(), 2);
    EXPECT_FALSE(QFile::exists(inPayroll(u"Procard.csv"_s)));
    EXPECT_FALSE(QFile::exists(inPayroll(u"ProFile.csv"_s)));

    RecordingUi ui;
    EXPECT_FALSE(holders(ui, {u"Wages"_s, QString()}));
    EXPECT_EQ(ui.messages(), QStringList{u"Plain: Filename or some fields are empty. Please complete."_s});

    RecordingUi walletUi;
    EXPECT_FALSE(pro(walletUi, {QString(), u"Y"_s, u"1"_s}));
    ASSERT_EQ(walletUi.messages().size(), 1);
    EXPECT_TRUE(walletUi.messages()[0].startsWith(u"Error: "_s)) << walletUi.messages()[0].toStdString();
    // Neither a declined question nor a missing file name has moved the current record off
    // employee 1.
    EXPECT_EQ(current(), 1);
}
