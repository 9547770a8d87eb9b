/*
 * Checks three bank exports that share one fixture: two comma-separated files, Nedbank and
 * PayAccSys, and the Windhoek file with records of fixed width. Full runs go through runNedbank,
 * runPayAccSys or runWindhoek, which pass the payroll records to the matching Create function. The
 * results are then read from the payroll folder and from RecordingUi. Single records are checked
 * without tables by giving a hand-made payee to the line and payment functions. PayAccSys and
 * Windhoek fill the count and amount boxes, while Nedbank leaves them as they were.
 */
#include "BankPayroll.h"

#include "payslips/logic/bank/NedbankPayAccSysWindhoek.h"

#include "support/GoldenFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace payslips::bank;
using bankfixture::RecordingUi;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Ends the Afrikaans question of both PayAccSys and Windhoek; PaidEn does the same for the English
// one.
const QString PaidAf =
    u"Slegs persone met betaalmetode \"Bankoorplasing\" en wat gemerk \"Betaal\" is, sal ingesluit word."_s;
const QString PaidEn = u"Only bank transfer employees marked \"paid\" (Betaal) will be included."_s;
// Complete in itself and expected in both languages, because Nedbank asks in English even when
// Afrikaans is set.
const QString NedbankQuestion =
    u"question: Create a pay file for NEDBANK CSV format?. Only bank transfer employees marked \"paid\" "
    u"(Betaal) will be included."_s;
// Also expected after an English run: this message is not translated.
const QString Created = u"Information: L\u00eaer suksesvol geskep"_s;

// Holds a payroll with three payees, employees 1, 5 and 45, valid page texts for each bank, and
// one runner for each export.
class NedbankPayAccSysWindhoek : public bankfixture::BankPayroll
{
protected:
    // The base class has to build the payroll before an employee can be added to it, and the
    // tables are opened last, once the extra row is there.
    void SetUp() override
    {
        BankPayroll::SetUp();
        // A payee whose account holder holds a comma, after 1 MÜLLER J and 5 SMITH A.
        addEmployee({45, u"SMITH, J"_s, u"Bankoorplasing"_s, u"Betaal"_s, 1234.56, u"198765"_s,
                     u"1002003004"_s, QString(), u"Kantoor"_s});
        openTables();
    }

    QString inPayroll(const QString &name) const { return QDir(payroll).filePath(name); }

    // The empty second text makes the third field of each line fall back to the payee's name, so
    // the golden file covers that path too.
    NedbankPageTexts nedbank() const { return {u"Nedbank.csv"_s, QString(), u"Salary"_s}; }
    PayAccSysPageTexts payAccSys() const
    {
        return {u"January transfers"_s, u"Salary / Wage"_s, u"Company ref"_s, u"PayAccSys.csv"_s};
    }
    // The first date goes into the header as 20240320. The last text is the file name, used as it
    // stands without an extension.
    WindhoekPageTexts windhoek() const
    {
        return {u"7000"_s, QDate(2024, 3, 20), QDate(2024, 3, 25), u"Salary March"_s, u"SalaryMar2024"_s};
    }

    bool runNedbank(RecordingUi &ui, const NedbankPageTexts &page)
    {
        PaySheetRecords r = records();
        return CreateNedbankFile(r, page, ui);
    }
    bool runPayAccSys(RecordingUi &ui, const PayAccSysPageTexts &page)
    {
        PaySheetRecords r = records();
        return CreatePayAccSysFile(r, page, ui);
    }
    bool runWindhoek(RecordingUi &ui, const WindhoekPageTexts &page)
    {
        PaySheetRecords r = records();
        return CreateWindhoekFile(r, page, ui);
    }

    // Has to list every payee, including number 45 from SetUp. A new one left out here would break
    // the tests that expect zero totals.
    void noPayees()
    {
        for (int nommer : {1, 5, 45})
            change(dm->Table16, nommer, u"Betaal"_s, u"Betaal nie"_s);
    }
};

// Makes a payee for the tests of single records. Fields that are not set here, such as verw20,
// stay empty, and those tests rely on that for the fallback texts.
BankPayee payee(const QString &name, double net)
{
    BankPayee p;
    p.nommer = 7;
    p.vanVoorletters = name;
    p.bankrekeningnr = u"1002003004"_s;
    p.taknommer = u"198765"_s;
    p.nKleing = net;
    // Keeps both forms of the amount equal. 1234.56 has no exact binary form, so the product is
    // rounded to 123456 and not simply cut off.
    p.cents = qRound64(net * 100);
    p.company = {u"4071234567"_s, u"632005"_s, u"Kleinplaas Boerdery"_s};
    return p;
}

// Splits at every comma and knows nothing of quotes, so a comma left inside a text shows up as an
// extra field.
QStringList fields(const QString &line)
{
    return line.split(u',');
}

} // namespace

// Runs each export once in each language against one golden file, which shows that the language
// affects the question but not the contents.
TEST_F(NedbankPayAccSysWindhoek, EachFileMatchesItsGoldenFileInEitherLanguage)
{
    const struct
    {
        const char *what;
        bool english;
        // Lets one loop drive three exports whose page types differ: each lambda picks its runner
        // and page and leaves only the ui as a parameter.
        std::function<bool(RecordingUi &)> run;
        QString question;
        QString file;
        QString golden;
        QString done;
        QStringList boxes;
    } cases[] = {
        {"Nedbank",
         false,
         [this](RecordingUi &ui) { return runNedbank(ui, nedbank()); },
         NedbankQuestion,
         u"Nedbank.csv"_s,
         u"payslips/bank/nedbank.csv"_s,
         u"Information: Inligting suksesvol uitgevoer"_s,
         {u"old count"_s, u"old amount"_s}},
        {"Nedbank, English",
         true,
         [this](RecordingUi &ui) { return runNedbank(ui, nedbank()); },
         NedbankQuestion,
         u"Nedbank.csv"_s,
         u"payslips/bank/nedbank.csv"_s,
         u"Information: Inligting suksesvol uitgevoer"_s,
         {u"old count"_s, u"old amount"_s}},
        {"PayAccSys",
         false,
         [this](RecordingUi &ui) { return runPayAccSys(ui, payAccSys()); },
         u"question: Skep 'n teks betaall\u00eaer wat deur PAYACCSYS gebruik kan word?. "_s + PaidAf,
         u"PayAccSys.csv"_s,
         u"payslips/bank/payaccsys.csv"_s,
         Created,
         {u"3"_s, u"247906"_s}},
        {"PayAccSys, English",
         true,
         [this](RecordingUi &ui) { return runPayAccSys(ui, payAccSys()); },
         u"question: Create a pay file that can be imported by PAYACCSYS?. "_s + PaidEn,
         u"PayAccSys.csv"_s,
         u"payslips/bank/payaccsys.csv"_s,
         Created,
         {u"3"_s, u"247906"_s}},
        {"Windhoek",
         false,
         [this](RecordingUi &ui) { return runWindhoek(ui, windhoek()); },
         u"question: Skep 'n teks betaall\u00eaer wat deur EPAC gebruik kan word?. "_s + PaidAf,
         u"SalaryMar2024"_s,
         u"payslips/bank/windhoek.txt"_s,
         Created,
         {u"3"_s, u"247906"_s}},
        {"Windhoek, English",
         true,
         [this](RecordingUi &ui) { return runWindhoek(ui, windhoek()); },
         u"question: Create a pay file that can be imported by EPAC?. "_s + PaidEn,
         u"SalaryMar2024"_s,
         u"payslips/bank/windhoek.txt"_s,
         Created,
         {u"3"_s, u"247906"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        platform::core::setEnglish(c.english);
        // Moves off the first record on purpose; the check at the end of the loop expects the
        // export to finish on record 1.
        goTo(5);
        RecordingUi ui;
        EXPECT_TRUE(c.run(ui));
        EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(c.file)), c.golden));
        EXPECT_EQ(ui.shown, (QStringList{c.question, c.done}));
        // Count and total in cents where the export reports them: 3 payees and 247906, which is
        // 2479.06. The Nedbank cases expect the old texts.
        EXPECT_EQ(ui.boxes, c.boxes);
        EXPECT_EQ(current(), 1);
    }
}

// Covers the fields with a default: an empty description gives the payee's name and an empty
// reference the company's name, while typed texts replace both.
TEST_F(NedbankPayAccSysWindhoek, NedbankFieldsFallBackAndKeepTheirWidths)
{
    const BankPayee p = payee(u"SMITH, J"_s, 1234.56);
    const struct
    {
        const char *what;
        NedbankPageTexts page;
        QString field3;
        QString field8;
    } cases[] = {
        {"both empty", {u"N.csv"_s, QString(), QString()}, u"SMITH  J"_s, u"Kleinplaas Boerdery"_s},
        {"both typed", {u"N.csv"_s, u"Wages, May"_s, u"Pay"_s}, u"Wages  May"_s, u"Pay"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList f = fields(NedbankCsvFile::line(p, c.page));
        // A comma kept from "SMITH, J" would make more than nine fields and shift those after it.
        ASSERT_EQ(f.size(), 9);
        // The comma becomes a space, so "Wages, May" keeps its length, with two spaces in the
        // middle, before it is filled to 30.
        EXPECT_EQ(f[2], c.field3.leftJustified(30));
        EXPECT_EQ(f[7], c.field8.leftJustified(30));
        EXPECT_EQ(f[6], u"SMITH  J"_s.leftJustified(100));
        // 16 characters with the point: 13 digits, the point and two decimals.
        EXPECT_EQ(f[8], u"0000000001234.56"_s);
    }
}

// The number takes three digits, so 45 becomes 045, and the amount takes 15 characters, one less
// than in the Nedbank line.
TEST_F(NedbankPayAccSysWindhoek, PayAccSysNumberAmountAndReference)
{
    BankPayee p = payee(u"NEL P"_s, 1234.56);
    p.nommer = 45;
    EXPECT_EQ(fields(PayAccSysFile::line(p, u"Salary / Wage"_s)).mid(0, 3),
              (QStringList{u"045"_s, u"NEL P"_s.leftJustified(30), u"000000001234.56"_s}));
    EXPECT_EQ(fields(PayAccSysFile::line(p, u"Salary / Wage"_s)).at(5), u"Salary / Wage"_s.leftJustified(30));
    // A reference of the payee's own wins over the text typed for all. Its comma is replaced by a
    // space as well.
    p.verw20 = u"ZW-77, A"_s;
    EXPECT_EQ(fields(PayAccSysFile::line(p, u"Salary / Wage"_s)).at(5), u"ZW-77  A"_s.leftJustified(30));
}

// A number above 999 does not fit in three digits. It must refuse the whole file, since a
// shortened number could be that of another employee.
TEST_F(NedbankPayAccSysWindhoek, PayAccSysRefusesAFourDigitEmployeeNumber)
{
    addEmployee({1234, u"BOTHA K"_s, u"Bankoorplasing"_s, u"Betaal"_s, 20, u"632005"_s, u"55"_s, QString(),
                 u"Kantoor"_s});
    // SetUp has already opened the tables, so they are opened again after the new row is added.
    openTables();
    writeFile(inPayroll(u"PayAccSys.csv"_s), "earlier");
    RecordingUi ui;
    EXPECT_FALSE(runPayAccSys(ui, payAccSys()));
    EXPECT_EQ(ui.messages(),
              QStringList{u"Warning: "_s +
                          misfitMessage({u"1234 BOTHA K: werknemernommer het meer as 3 syfers"_s})});
    EXPECT_EQ(readFile(inPayroll(u"PayAccSys.csv"_s)), "earlier");
    // The refusal also leaves the boxes alone, so no count or total appears for a file that was
    // not written.
    EXPECT_EQ(ui.boxes, (QStringList{u"old count"_s, u"old amount"_s}));
}

// Without payees the comma-separated files are created but hold nothing, as they have no header or
// trailer. The Windhoek file keeps both.
TEST_F(NedbankPayAccSysWindhoek, NoPayeeGivesEmptyCsvFilesAndAZeroWindhoekTrailer)
{
    noPayees();
    RecordingUi nedbankUi;
    EXPECT_TRUE(runNedbank(nedbankUi, nedbank()));
    // Checked separately, because empty contents alone would not prove that a file was made.
    EXPECT_TRUE(QFile::exists(inPayroll(u"Nedbank.csv"_s)));
    EXPECT_EQ(readFile(inPayroll(u"Nedbank.csv"_s)), QByteArray());
    RecordingUi payUi;
    EXPECT_TRUE(runPayAccSys(payUi, payAccSys()));
    EXPECT_TRUE(QFile::exists(inPayroll(u"PayAccSys.csv"_s)));
    EXPECT_EQ(readFile(inPayroll(u"PayAccSys.csv"_s)), QByteArray());
    EXPECT_EQ(payUi.boxes, (QStringList{u"0"_s, u"000"_s}));

    RecordingUi windhoekUi;
    EXPECT_TRUE(runWindhoek(windhoekUi, windhoek()));
    const QByteArray file = readFile(inPayroll(u"SalaryMar2024"_s));
    const QList<QByteArray> lines = file.split('\n');
    // Two records that each end in CR LF. Splitting at the LF leaves an empty third piece and
    // keeps the CR on each record.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("HDR7000Kleinplaas Boerdery 00000003000000"
                                    "20240320"));
    // 20 + 13 + 8 + 109 = 150 characters, and then the CR that the split left behind.
    EXPECT_EQ(lines[1],
              "ZZZ00000000000000000" + QByteArray(13, ' ') + "03999999" + QByteArray(109, ' ') + '\r');
    EXPECT_EQ(lines[2], QByteArray());
    EXPECT_EQ(windhoekUi.boxes, (QStringList{u"0"_s, u"000"_s}));
}

// Checks the sequence number twice: passed in directly, and as given out by a full run in which
// unpaid employees lie between the payees.
TEST_F(NedbankPayAccSysWindhoek, WindhoekPaymentRecordsCountPayeesOnlyAndAreAll150Long)
{
    const BankPayee p = payee(u"DLAMINI S"_s, 500.00);
    const QString record = WindhoekEpacFile::payment(2, p, QDate(2024, 3, 25), u"Wages"_s);
    EXPECT_EQ(record.size(), WindhoekEpacFile::LineLength);
    EXPECT_EQ(record.mid(35, 6), u"000002"_s);
    // 500.00 is 50000 cents, filled with zeros to 11 digits.
    EXPECT_EQ(record.mid(77, 11), u"00000050000"_s);
    // Records 1 and 5 of the fixture are payees 1 and 2; 2, 3 and 4 are not payees.
    RecordingUi ui;
    EXPECT_TRUE(runWindhoek(ui, windhoek()));
    // The last record ends in CR LF too, so the empty piece after it is skipped and does not count
    // as a line.
    const QStringList lines =
        QString::fromLatin1(readFile(inPayroll(u"SalaryMar2024"_s))).split(u"\r\n"_s, Qt::SkipEmptyParts);
    // Header, three payments and trailer.
    ASSERT_EQ(lines.size(), 5);
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 150) << i;
    // The second payment belongs to employee 5 yet carries 2: the number counts payees, not
    // employees or rows.
    EXPECT_EQ(lines[2].mid(35, 6), u"000002"_s);
}

// Every case must end in one message, no file and untouched boxes. Each page is a valid one with a
// single text spoiled.
TEST_F(NedbankPayAccSysWindhoek, RequiredTextsAndABadUserCodeWriteNothing)
{
    const QString missingAf = u"Plain: Die l\u00eaernaam of bankstaat beskrywings is leeg. Stel eers reg."_s;
    const QString badCode = u"Warning: Die gebruikerskode moet 'n heelgetal van hoogstens 4 syfers wees."_s;
    // 70000 is a whole number but has five digits, and "x" is no number at all. Both must give the
    // same message.
    WindhoekPageTexts longCode = windhoek();
    longCode.userCode = u"70000"_s;
    WindhoekPageTexts letters = windhoek();
    letters.userCode = u"x"_s;
    WindhoekPageTexts noReference = windhoek();
    noReference.reference.clear();
    PayAccSysPageTexts noBatch = payAccSys();
    noBatch.batchDescription.clear();
    PayAccSysPageTexts noCompany = payAccSys();
    noCompany.companyReference.clear();
    const struct
    {
        const char *what;
        // The lambdas below hold references to the pages above, so those have to live until the
        // loop has run.
        std::function<bool(RecordingUi &)> run;
        QString file;
        QString message;
    } cases[] = {
        {"user code 70000", [&](RecordingUi &ui) { return runWindhoek(ui, longCode); }, u"SalaryMar2024"_s,
         badCode},
        {"user code x", [&](RecordingUi &ui) { return runWindhoek(ui, letters); }, u"SalaryMar2024"_s,
         badCode},
        {"no reference", [&](RecordingUi &ui) { return runWindhoek(ui, noReference); }, u"SalaryMar2024"_s,
         missingAf},
        {"no batch description", [&](RecordingUi &ui) { return runPayAccSys(ui, noBatch); },
         u"PayAccSys.csv"_s, missingAf},
        {"no company reference", [&](RecordingUi &ui) { return runPayAccSys(ui, noCompany); },
         u"PayAccSys.csv"_s, missingAf},
        {"no Nedbank file name",
         [&](RecordingUi &ui) {
             // With no name on the page there is no file to look for, so the usual Nedbank name is
             // checked instead.
             return runNedbank(ui, {QString(), u"a"_s, u"b"_s});
         },
         u"Nedbank.csv"_s, u"Plain: Filename or some fields are empty. Please complete."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingUi ui;
        EXPECT_FALSE(c.run(ui));
        EXPECT_EQ(ui.messages(), QStringList{c.message});
        // No earlier file is put in place here, so finding one would mean that the refused run had
        // written it.
        EXPECT_FALSE(QFile::exists(inPayroll(c.file)));
        EXPECT_EQ(ui.boxes, (QStringList{u"old count"_s, u"old amount"_s}));
    }
}
