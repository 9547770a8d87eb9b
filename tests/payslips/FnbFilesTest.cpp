/*
 * Checks the FNB pay file at two levels. Some tests build a payee list by hand and call
 * FnbFile::lines, so record order, counts and totals can be compared without tables or a disk
 * file. The others go through run, which hands the fixture's pay sheet records to CreateFnbFile
 * and then looks at the file written and at what RecordingUi was shown. All of them start from the
 * valid texts of page and change only what the case is about. Offsets given to mid count from 0,
 * so mid(23, 6) covers positions 24 to 29.
 */
#include "StandardBankPayroll.h"

#include "payslips/logic/bank/BankFieldHelpers.h"
#include "payslips/logic/bank/FnbFiles.h"

#include "support/GoldenFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using bankfixture::RecordingUi;
using payslips::bank::BankPayee;
using payslips::bank::BankPayeeList;
using payslips::bank::CreateFnbFile;
using payslips::bank::FnbLayout;
using payslips::bank::FnbPageTexts;
using payslips::bank::PaySheetRecords;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Gives texts that pass every check for PACS and Enterprise. ACB accepts only a one-character
// entry class, so its callers pass "1". The service text is padded to ten characters, and the
// dates are yymmdd: 260107 is 7 January 2026.
FnbPageTexts page(const QString &entryClass = u"21"_s)
{
    return {.userCode = u"4055"_s,
            .creationDate = u"260105"_s,
            .firstActionDate = u"260107"_s,
            .lastActionDate = u"260108"_s,
            .generation = u"0001"_s,
            .entryClass = entryClass,
            .service = u"SAMEDAY   "_s,
            .ownReference = u"salary june"_s,
            .recipientReference = u"january pay"_s,
            .fileName = u"FNB_salaries.txt"_s};
}

// Puts the same text in both name fields, so a test does not depend on which of the two a record
// prints. The amount is in cents: 10000 is R 100.00.
BankPayee payee(const QString &name, qint64 cents, const QString &branch, const QString &account)
{
    BankPayee p;
    p.naam = name;
    p.vanVoorletters = name;
    p.cents = cents;
    p.taknommer = branch;
    p.bankrekeningnr = account;
    return p;
}

// The three company texts are account, branch and name, in that order. The payee list stays empty
// and nothing is added to the total, which makes this the no-payee case as well as the base for
// the others.
BankPayeeList company()
{
    BankPayeeList list;
    list.company = {u"62001234567"_s, u"632005"_s, u"Kleinplaas Boerdery"_s};
    return list;
}

// Employees 1 (bank, R 100.00) and 3 (bank, R 250.50); employee 2, paid in cash, is no payee.
BankPayeeList twoPayees()
{
    BankPayeeList list = company();
    list.payees = {payee(u"SMITH A"_s, 10000, u"250655"_s, u"1234567890"_s),
                   payee(u"VAN WYK L"_s, 25050, u"051001"_s, u"2000000001"_s)};
    // Set by hand, so it has to be kept equal to the sum of the payees: 10000 + 25050 = 35050.
    list.totalCents = 35050;
    return list;
}

// Turns records into the bytes of a file: CR LF between the records and after the last one.
// Latin-1 gives one byte a character, so a record of 180 characters takes 182 bytes and seven of
// them 1274.
QByteArray fileBytes(const QStringList &lines)
{
    return (lines.join(u"\r\n"_s) + u"\r\n"_s).toLatin1();
}

// Adds to the shared payroll fixture a way to run the whole FNB export and the path where its
// result is expected.
class FnbFiles : public bankfixture::StandardBankPayroll
{
protected:
    bool run(RecordingUi &ui, FnbLayout layout, const FnbPageTexts &texts)
    {
        PaySheetRecords r = records();
        return CreateFnbFile(r, layout, texts, ui);
    }
    // Must name the same file as fileName in page, or the tests would look at a file the export
    // never touches.
    QString target() const { return inPayroll(u"FNB_salaries.txt"_s); }
};

} // namespace

// Compares each layout with its own stored file, after checking the record types and widths
// separately so that a failure says more than "bytes differ".
TEST_F(FnbFiles, TwoPayeesMatchTheGoldenFiles)
{
    // The entry class goes with the layout: two characters for PACS and Enterprise, one for ACB.
    const struct
    {
        FnbLayout layout;
        const char *golden;
        QString entryClass;
    } cases[] = {
        {FnbLayout::Pacs, "payslips/bank/fnb-pacs.txt", u"21"_s},
        {FnbLayout::Enterprise, "payslips/bank/fnb-enterprise.txt", u"21"_s},
        {FnbLayout::Acb, "payslips/bank/fnb-acb.txt", u"1"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        const QStringList lines = payslips::bank::FnbFile(c.layout, page(c.entryClass)).lines(twoPayees());
        // Five fixed records plus one for each of the two payees. ASSERT leaves the test here on a
        // wrong count, which keeps the indexing up to lines[6] within the list.
        ASSERT_EQ(lines.size(), 7);
        const QString ids = lines[0].left(2) + lines[1].left(2) + lines[2].left(2) + lines[3].left(2) +
                            lines[4].left(2) + lines[5].left(2) + lines[6].left(2);
        // Read in pairs: 02 and 04 open the file, 10 stands once for each payee, 12 is the contra
        // record, and 92 and 94 close it.
        EXPECT_EQ(ids, u"02041010129294"_s);
        for (const QString &line : lines)
            EXPECT_EQ(line.size(), 180);
        EXPECT_TRUE(testsupport::matchesGolden(fileBytes(lines), QString::fromLatin1(c.golden)));
    }
}

// Follows the numbering through the records: payees take sequence 1 and 2, the contra record takes
// 3, and the trailer repeats 3 as the last one used while counting only 2 credits.
TEST_F(FnbFiles, PacsCountsTotalsAndHash)
{
    const QStringList lines = payslips::bank::FnbFile(FnbLayout::Pacs, page()).lines(twoPayees());
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[2].mid(23, 6), u"000001"_s);
    EXPECT_EQ(lines[3].mid(23, 6), u"000002"_s);
    EXPECT_EQ(lines[3].mid(64, 2), u"21"_s) << "entry class";
    EXPECT_EQ(lines[4].mid(23, 6), u"000003"_s) << "contra";
    EXPECT_EQ(lines[5].mid(12, 6), u"000003"_s) << "last sequence";
    EXPECT_EQ(lines[5].mid(36, 6), u"000002"_s) << "credit count";
    // The same total twice, each right-aligned with spaces in 12 characters, because the contra
    // amount balances the credits.
    EXPECT_EQ(lines[5].mid(48, 24), u"       35050       35050"_s);
    // The sum covers the payees' accounts and the company's own: 65235802458 has 11 digits, so one
    // zero fills the field of 12.
    EXPECT_EQ(lines[5].mid(72, 12), u"065235802458"_s) << "1234567890 + 2000000001 + 62001234567";
    EXPECT_EQ(lines[6].mid(62, 6), u"000007"_s) << "record count";
}

// An empty list is valid input: the payee records fall away, the other five remain, and the counts
// and totals come out as zero.
TEST_F(FnbFiles, NoPayeeGivesTheFixedRecordsOnly)
{
    const BankPayeeList none = company();
    const QStringList pacs = payslips::bank::FnbFile(FnbLayout::Pacs, page()).lines(none);
    ASSERT_EQ(pacs.size(), 5);
    // With no payee before it, the contra record takes the first sequence number itself.
    EXPECT_EQ(pacs[2].left(2) + pacs[2].mid(23, 6), u"12000001"_s) << "contra sequence";
    // A zero amount still shows three digits, "000", after eight spaces in a field of 11.
    EXPECT_EQ(pacs[2].mid(47, 11), u"        000"_s);
    EXPECT_EQ(pacs[3].mid(36, 6), u"000000"_s) << "credit count";
    EXPECT_EQ(pacs[3].mid(72, 12), u"062001234567"_s) << "the user account alone";
    // Counts every record in the file, this one included: 5 here against 7 with two payees.
    EXPECT_EQ(pacs[4].mid(62, 6), u"000005"_s) << "record count";

    const QStringList enterprise = payslips::bank::FnbFile(FnbLayout::Enterprise, page()).lines(none);
    ASSERT_EQ(enterprise.size(), 5);
    EXPECT_EQ(enterprise[4], u"94"_s + QString(178, u'0'));
    const QStringList acb = payslips::bank::FnbFile(FnbLayout::Acb, page(u"1"_s)).lines(none);
    ASSERT_EQ(acb.size(), 5);
    // ACB fills this record with zeros except for one amount of 12 characters: 2 + 70 + 12 + 96 =
    // 180.
    EXPECT_EQ(acb[3], u"92"_s + QString(70, u'0') + u"         000"_s + QString(96, u'0'));
}

// A sum that does not fit must raise FieldTooWide, because cutting digits off would pay a
// different amount.
TEST_F(FnbFiles, AnAmountTooWideForItsFieldIsRefused)
{
    BankPayeeList list = company();
    // 100000000000 cents has 12 digits, one more than the 11 characters of the amount field.
    list.payees = {payee(u"RYK R"_s, 100000000000, u"250655"_s, u"1234567890"_s)}; // R 1 000 000 000
    list.totalCents = list.payees[0].cents;
    for (FnbLayout layout : {FnbLayout::Pacs, FnbLayout::Enterprise, FnbLayout::Acb})
        EXPECT_THROW(payslips::bank::FnbFile(layout, page(u"1"_s)).lines(list), payslips::bank::FieldTooWide);
}

// Runs the full export in both languages and expects identical texts, since the FNB question is
// English and the closing message Afrikaans whichever language is set.
TEST_F(FnbFiles, WritesThePaidBankPayeesWithTheSameTextsInBothLanguages)
{
    const struct
    {
        FnbLayout layout;
        QString entryClass;
        QString question;
    } cases[] = {
        {FnbLayout::Pacs, u"21"_s,
         u"question: Create a pay file that can be imported by FNB OFFLINE CAPTURE SYSTEMS?. Only bank "
         u"transfer "
         u"employees marked \"paid\" (Betaal) will be included."_s},
        {FnbLayout::Enterprise, u"21"_s,
         u"question: Create a pay file that can be imported by FNB OFFLINE CAPTURE SYSTEMS?. Only bank "
         u"transfer "
         u"employees marked \"paid\" (Betaal) will be included."_s},
        {FnbLayout::Acb, u"1"_s,
         u"question: Create a pay file that can be imported by FNB ACB Online Banking Enterprise?. Only bank "
         u"transfer employees marked \"paid\" (Betaal) will be included."_s},
    };
    for (const bool english : {false, true}) {
        platform::core::setEnglish(english);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.question.toStdString() + (english ? " English" : " Afrikaans"));
            // Removes the file of the previous pass, so that the lines read below can only come
            // from this one.
            QFile::remove(target());
            RecordingUi ui;
            EXPECT_TRUE(run(ui, c.layout, page(c.entryClass)));
            EXPECT_EQ(ui.shown, (QStringList{c.question, u"Information: Inligting suksesvol uitgevoer"_s}));
            // FNB reports no count or amount, so both boxes must still hold the texts they had
            // before the run.
            EXPECT_EQ(ui.boxes, (QStringList{u"old count"_s, u"old amount"_s})) << "no result boxes";
            const QStringList lines = linesOf(target());
            // Five fixed records and three payees.
            ASSERT_EQ(lines.size(), 8) << "payees 1, 5 and 6";
            // Only the digits of the stored account count: 62 1234-5678 becomes 6212345678, and
            // one zero brings it to 11.
            EXPECT_EQ(lines[2].mid(35, 11), u"06212345678"_s) << "62 1234-5678";
            EXPECT_EQ(lines[4].mid(35, 11), u"12345678901"_s) << "1234 567 8901";
            // The branch 632005 followed by the account 4071234567, zero-filled to 11 digits: 6 +
            // 11 = 17 characters.
            EXPECT_EQ(lines[2].mid(2, 17), u"63200504071234567"_s) << "FIRMA.Banktak and Bankrek";
        }
    }
    // The loop ends on its English pass, so Afrikaans is selected again here.
    platform::core::setEnglish(false);
}

// Each case spoils one text of a valid page, so the message expected can only be about that text.
TEST_F(FnbFiles, RefusalsWriteNothing)
{
    // Builds one case: takes a valid page with the given entry class, lets the lambda alter it,
    // and pairs it with the layout. The parameter is auto because each lambda has its own type.
    const auto with = [](FnbLayout layout, const char *entryClass, auto change) {
        FnbPageTexts texts = page(QString::fromLatin1(entryClass));
        change(texts);
        return std::tuple{layout, texts};
    };
    const struct
    {
        const char *what;
        std::tuple<FnbLayout, FnbPageTexts> run;
        QString message;
    } cases[] = {
        {"no file name", with(FnbLayout::Pacs, "21", [](FnbPageTexts &t) { t.fileName.clear(); }),
         u"Plain: Filename is not completed. Please complete"_s},
        {"short user code", with(FnbLayout::Pacs, "21", [](FnbPageTexts &t) { t.userCode = u"405"_s; }),
         u"Warning: Clients User Code (4 characters): 4 karakters nodig"_s},
        {"creation date left as yymmdd",
         with(FnbLayout::Enterprise, "21", [](FnbPageTexts &t) { t.creationDate = u"yymmdd"_s; }),
         u"Warning: Creation date (yymmdd): 'n datum as jjmmdd nodig"_s},
        {"no such first action date",
         with(FnbLayout::Pacs, "21", [](FnbPageTexts &t) { t.firstActionDate = u"260230"_s; }),
         u"Warning: First action date (yymmdd): 'n datum as jjmmdd nodig"_s},
        {"last action date too long",
         with(FnbLayout::Pacs, "21", [](FnbPageTexts &t) { t.lastActionDate = u"2601081"_s; }),
         u"Warning: Last action date (yymmdd): 'n datum as jjmmdd nodig"_s},
        {"generation of five digits",
         with(FnbLayout::Pacs, "21", [](FnbPageTexts &t) { t.generation = u"00001"_s; }),
         u"Warning: Generation nr (0001 to 9999 or TEST): 'n nommer van 0001 tot 9999 of TEST nodig"_s},
        {"generation 0000", with(FnbLayout::Pacs, "21", [](FnbPageTexts &t) { t.generation = u"0000"_s; }),
         u"Warning: Generation nr (0001 to 9999 or TEST): 'n nommer van 0001 tot 9999 of TEST nodig"_s},
        {"entry class of one character", with(FnbLayout::Pacs, "1", [](FnbPageTexts &) {}),
         u"Warning: AccountType / Entry class: 2 karakters nodig"_s},
        {"no type of service", with(FnbLayout::Pacs, "21", [](FnbPageTexts &t) { t.service.clear(); }),
         u"Warning: Type of service: kies 'n tipe diens"_s},
        {"ACB with an entry class of two", with(FnbLayout::Acb, "21", [](FnbPageTexts &) {}),
         u"Warning: AccountType / Entry class: 1 karakter nodig"_s},
        {"ACB creation date left as yymmdd",
         with(FnbLayout::Acb, "1", [](FnbPageTexts &t) { t.creationDate = u"yymmdd"_s; }),
         u"Warning: Creation date (yymmdd): 'n datum as jjmmdd nodig"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for every case. A refused run has to leave an existing file as it was, not
        // merely avoid creating one.
        writeFile(target(), "earlier");
        RecordingUi ui;
        EXPECT_FALSE(run(ui, std::get<0>(c.run), std::get<1>(c.run)));
        // Exactly one message: the run stops at the first text it refuses.
        EXPECT_EQ(ui.messages(), QStringList{c.message});
        EXPECT_EQ(readFile(target()), "earlier");
    }
}

// The same sort of values that PACS refuses (a user code of three characters, "yymmdd" as action
// dates, no generation, no service) must not stop an ACB file.
TEST_F(FnbFiles, AcbLeavesTheFieldsItDoesNotWriteUnchecked)
{
    FnbPageTexts texts = page(u"1"_s);
    texts.userCode = u"405"_s;
    texts.firstActionDate = texts.lastActionDate = u"yymmdd"_s;
    texts.generation.clear();
    texts.service.clear();
    RecordingUi ui;
    EXPECT_TRUE(run(ui, FnbLayout::Acb, texts));
    EXPECT_EQ(linesOf(target()).size(), 8);
}

// The account comes from the payroll tables here, not from the page, so the misfit is found while
// exporting and the message has to name the employee.
TEST_F(FnbFiles, AnAccountTooLongForElevenDigitsIsRefused)
{
    // 13 digits, two more than the field holds.
    change(dm->Table12, 5, u"Bankrekeningnr"_s, u"1234567890123"_s);
    for (FnbLayout layout : {FnbLayout::Pacs, FnbLayout::Enterprise, FnbLayout::Acb}) {
        writeFile(target(), "earlier");
        RecordingUi ui;
        // The entry class must suit the layout, otherwise its own check would refuse the run and
        // the account would not be what is tested.
        EXPECT_FALSE(run(ui, layout, page(layout == FnbLayout::Acb ? u"1"_s : u"21"_s)));
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_TRUE(ui.messages()[0].startsWith(u"Warning: "_s));
        EXPECT_TRUE(ui.messages()[0].contains(u"5 SMITH A"_s)) << ui.messages()[0].toStdString();
        EXPECT_EQ(readFile(target()), "earlier");
    }
}
