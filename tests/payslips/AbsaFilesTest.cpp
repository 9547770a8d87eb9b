/*
 * Runs the two ABSA pay file writers and the on-screen checks of the same lines on a small
 * payroll, and compares the files byte for byte with golden files. Each run gets fresh records,
 * the page's texts, a fixed date and a recorder in place of the message boxes, so a test judges it
 * by the return value, the messages shown, the files in the payroll folder and the record the
 * table is left on. A run that is refused or fails must leave the earlier file as it was, so those
 * tests first write one and read it back afterwards.
 */
#include "BankPayroll.h"
#include "support/FileSizeLimit.h"

#include "platform/core/Codec.h"
#include "platform/db/Filter.h"
#include "support/GoldenFile.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace payslips::bank;
using bankfixture::RecordingOutput;
using bankfixture::RecordingUi;
using testsupport::readFile;
using testsupport::writeFile;

using testsupport::FileSizeLimit;

namespace {

// One golden file for each layout, used for both languages: the language changes the messages, not
// the file.
const QString CashfocusGolden = u"payslips/bank/absa-cashfocus.txt"_s;
const QString IntegratorGolden = u"payslips/bank/absa-boi.txt"_s;

// Compared character for character, so the "?." in these questions is part of what is expected.
const QString CashfocusQuestionAf =
    u"Skep 'n teks betaall\u00eaer wat deur CASHFOCUS gebruik kan word?. Slegs persone met betaalmetode "
    u"\"Bankoorplasing\" en wat gemerk \"Betaal\" is, sal ingesluit word."_s;
const QString CashfocusQuestionEn =
    u"Create a pay file that can be imported by CASHFOCUS?. Only bank transfer "
    u"employees marked \"paid\" (Betaal) will be included."_s;
const QString IntegratorQuestionAf =
    u"Skep 'n teks betaall\u00eaer wat deur Business Online Integrator gebruik kan word?. Slegs persone met "
    u"betaalmetode \"Bankoorplasing\" en wat gemerk \"Betaal\" is, sal ingesluit word."_s;
const QString IntegratorQuestionEn =
    u"Create a pay file that can be imported by the Business Online Integrator?. "
    u"Only bank transfer employees marked \"paid\" (Betaal) will be included."_s;
// The completion message is expected in Afrikaans in the English runs too.
const QString Done = u"Information: Inligting suksesvol uitgevoer"_s;

using Writer = bool (*)(PaySheetRecords &, const AbsaPageTexts &, const Clock &, BankFileUi &);

// Adds to the bank payroll what the ABSA tests share: the page's texts, a way to run either
// writer, and a view of the payroll folder.
class AbsaFiles : public bankfixture::BankPayroll
{
protected:
    // A bare file name such as the default lands in the payroll folder; an absolute path is used
    // as it stands.
    AbsaPageTexts page(const QString &fileName = u"Cashfocus.txt"_s) const
    {
        return {u"Salary and wages for May"_s, fileName};
    }
    bool run(Writer writer, RecordingUi &ui, const AbsaPageTexts &texts)
    {
        // The writer takes the records by non-const reference, so each run gets its own set and
        // nothing carries over to the next.
        PaySheetRecords r = records();
        return writer(r, texts, &bankfixture::today, ui);
    }
    bool run(Writer writer, RecordingUi &ui) { return run(writer, ui, page()); }

    QString inPayroll(const QString &name) const { return QDir(payroll).filePath(name); }
    QStringList payrollEntries() const
    {
        // Hidden files are listed as well, so that a temporary file left beside the pay file would
        // be noticed. Name filters ignore letter case here, so "cashfocus.TXT" is also found by
        // "*.txt".
        return QDir(payroll).entryList({u"*.txt"_s, u".*"_s}, QDir::Files | QDir::Hidden);
    }
    static QStringList goldenLines(const QString &golden)
    {
        return platform::core::decodeLines(readFile(testsupport::fixturePath(golden)));
    }
    // The Afrikaans refusal around its list of misfits. An entry is the employee's number, name
    // and reason, as in "5 SMITH A: taknommer is leeg".
    static QString refusal(const QString &entries)
    {
        return u"Warning: Hierdie bankbetalings se rekening- of taknommer pas nie in die l\u00eaer nie: "_s +
               entries + u". Stel dit reg op die bladsy \"Bank besonderhede\"."_s;
    }

    // Records what CheckA, CheckC and CheckD put on the screen, in order; the writers do not use
    // it.
    RecordingOutput output;
};

// A payee made by hand, for testing the line layouts with data that need not pass through the
// tables or the check on account numbers.
BankPayee payee(const QString &name, const QString &account, const QString &branch, const QString &verw20,
                double net)
{
    BankPayee p;
    p.vanVoorletters = name;
    p.bankrekeningnr = account;
    p.taknommer = branch;
    p.verw20 = verw20;
    p.nKleing = net;
    return p;
}

} // namespace

TEST_F(AbsaFiles, BothFilesMatchTheirGoldenFilesInEitherLanguage)
{
    const struct
    {
        const char *what;
        Writer writer;
        bool english;
        QString question;
        QString golden;
    } cases[] = {
        {"Cashfocus", &CreateCashfocusFile, false, CashfocusQuestionAf, CashfocusGolden},
        {"Cashfocus, English", &CreateCashfocusFile, true, CashfocusQuestionEn, CashfocusGolden},
        {"Integrator", &CreateIntegratorFile, false, IntegratorQuestionAf, IntegratorGolden},
        {"Integrator, English", &CreateIntegratorFile, true, IntegratorQuestionEn, IntegratorGolden},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        platform::core::setEnglish(c.english);
        // Starts on another record, so that ending on 1 shows that the writer moves the table to
        // the first employee.
        goTo(3);
        RecordingUi ui;
        EXPECT_TRUE(run(c.writer, ui));
        EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(u"Cashfocus.txt"_s)), c.golden));
        // `shown` includes the question; the tests that use messages() see just what comes besides
        // it.
        EXPECT_EQ(ui.shown, (QStringList{u"question: "_s + c.question, Done}));
        EXPECT_EQ(ui.boxes, (QStringList{u"old count"_s, u"old amount"_s})) << "ABSA leaves the result boxes";
        EXPECT_EQ(current(), 1);
        // The four cases write to the same name, so one entry means that each run replaced the
        // file of the one before.
        EXPECT_EQ(payrollEntries(), QStringList{u"Cashfocus.txt"_s}) << "no temporary file is left";
    }
}

TEST_F(AbsaFiles, NoToTheQuestionOrAnEmptyPageTextWritesNothing)
{
    // An earlier file must survive each of these cases, and its content shows that it was not even
    // emptied.
    writeFile(inPayroll(u"Cashfocus.txt"_s), "earlier");
    const QString missingAf = u"Plain: Die l\u00eaernaam of bankstaat beskrywing is leeg. Stel eers reg."_s;
    const QString missingEn =
        u"Plain: Filename and/or bankstatement description is not completed. Please complete"_s;
    const struct
    {
        const char *what;
        Writer writer;
        bool answer;
        bool english;
        AbsaPageTexts texts;
        // Either text missing is enough for the refusal, and with both missing there is still one
        // message. After No there is none at all.
        QStringList messages;
    } cases[] = {
        {"No", &CreateCashfocusFile, false, false, page(), {}},
        {"no description", &CreateCashfocusFile, true, false, {QString(), u"Cashfocus.txt"_s}, {missingAf}},
        {"no file name", &CreateCashfocusFile, true, true, {u"Salary"_s, QString()}, {missingEn}},
        {"neither", &CreateIntegratorFile, true, false, {QString(), QString()}, {missingAf}},
        {"no description, Integrator",
         &CreateIntegratorFile,
         true,
         true,
         {QString(), u"Cashfocus.txt"_s},
         {missingEn}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        platform::core::setEnglish(c.english);
        RecordingUi ui;
        ui.answer = c.answer;
        EXPECT_FALSE(run(c.writer, ui, c.texts));
        EXPECT_EQ(ui.messages(), c.messages);
        EXPECT_EQ(readFile(inPayroll(u"Cashfocus.txt"_s)), "earlier");
    }
}

TEST_F(AbsaFiles, ASecondRunReplacesTheFileWhicheverWriterAndLetterCase)
{
    // Longer than the new file and spelt in another letter case. Remains of the old content would
    // break the golden comparison, and a writer that did not look for the existing spelling would
    // leave a second file on a case-sensitive file system.
    writeFile(inPayroll(u"cashfocus.TXT"_s), QByteArray(500, 'x'));
    RecordingUi first;
    EXPECT_TRUE(run(&CreateCashfocusFile, first));
    EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(u"cashfocus.TXT"_s)), CashfocusGolden));

    RecordingUi second;
    // Both writers use the name given on the page, so the Integrator file takes the place of the
    // Cashfocus file.
    EXPECT_TRUE(run(&CreateIntegratorFile, second));
    EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(u"cashfocus.TXT"_s)), IntegratorGolden));
    EXPECT_EQ(payrollEntries(), QStringList{u"cashfocus.TXT"_s});

    RecordingUi elsewhere;
    const QString other = dir.filePath(u"Uit/ABSA.txt"_s);
    // The folder has to exist beforehand: the writer does not create one, as the failure test
    // below shows.
    QDir().mkpath(dir.filePath(u"Uit"_s));
    EXPECT_TRUE(run(&CreateCashfocusFile, elsewhere, page(other)));
    EXPECT_TRUE(testsupport::matchesGolden(readFile(other), CashfocusGolden));
}

TEST_F(AbsaFiles, NoPayeeGivesAnEmptyFileAndTheCompletionMessage)
{
    // Employees 1 and 5 are the two payees of this payroll. One is dropped by the pay mark and the
    // other by the payment method, so both conditions are covered.
    change(dm->Table16, 1, u"Betaal"_s, u"Betaal nie"_s);
    change(dm->Table16, 5, u"Betaalmetode"_s, u"Tjekbetaling"_s);
    writeFile(inPayroll(u"Cashfocus.txt"_s), "earlier");
    RecordingUi ui;
    EXPECT_TRUE(run(&CreateCashfocusFile, ui));
    EXPECT_TRUE(QFile::exists(inPayroll(u"Cashfocus.txt"_s)));
    // Having nobody to pay counts as success: the earlier content is replaced by an empty file, so
    // no old payments stay behind under that name.
    EXPECT_EQ(readFile(inPayroll(u"Cashfocus.txt"_s)), QByteArray());
    EXPECT_EQ(ui.messages(), QStringList{Done});
}

TEST_F(AbsaFiles, AFailureToWriteLeavesTheEarlierFileAndShowsTheError)
{
    const QByteArray earlier = testsupport::randomBytes(40);
    // Written before the limit is set and, with 40 bytes, below it; random bytes make sure that it
    // is this very content that survives.
    writeFile(inPayroll(u"Cashfocus.txt"_s), earlier);
    {
        RecordingUi ui;
        // Two payees at 89 characters and a two-character line end each make the 182 bytes, so the
        // write breaks off part of the way through. The limit is held by this object, and the
        // inner block ends it before the remaining checks.
        FileSizeLimit limit(100); // the new file has 182 bytes
        EXPECT_FALSE(run(&CreateCashfocusFile, ui));
        // ASSERT rather than EXPECT, because at(0) on an empty list would end the whole test
        // program.
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_TRUE(ui.messages().at(0).startsWith(u"Error: "_s)) << ui.messages().at(0).toStdString();
        EXPECT_TRUE(ui.messages().at(0).contains(inPayroll(u"Cashfocus.txt"_s)))
            << ui.messages().at(0).toStdString();
        // The system's own text for the error, so the user sees the cause as well as the path.
        EXPECT_TRUE(ui.messages().at(0).contains(u"File too large"_s)) << ui.messages().at(0).toStdString();
    }
    EXPECT_EQ(readFile(inPayroll(u"Cashfocus.txt"_s)), earlier);
    EXPECT_EQ(payrollEntries(), QStringList{u"Cashfocus.txt"_s}) << "no temporary file is left";
    EXPECT_EQ(current(), 1);

    RecordingUi missingFolder;
    // A relative folder is looked for under the payroll folder. It is missing, so the run fails,
    // and the check below shows that it was not created on the way.
    EXPECT_FALSE(run(&CreateIntegratorFile, missingFolder, page(u"Geen/Cashfocus.txt"_s)));
    ASSERT_EQ(missingFolder.messages().size(), 1);
    EXPECT_TRUE(missingFolder.messages().at(0).startsWith(u"Error: "_s));
    EXPECT_FALSE(QDir(inPayroll(u"Geen"_s)).exists());
}

TEST_F(AbsaFiles, AFolderWithoutWriteAccessKeepsItsFile)
{
    // Permission bits do not stop root, so the write would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    writeFile(inPayroll(u"Cashfocus.txt"_s), "earlier");
    // Without write permission on the folder no new file can be made in it, although the existing
    // file itself could still be written to.
    QFile::setPermissions(payroll, QFile::ReadOwner | QFile::ExeOwner);
    RecordingUi ui;
    // The result is kept and checked later, so that the folder's permissions are restored before
    // any assertion can leave the test; otherwise the folder could not be cleaned up.
    const bool written = run(&CreateCashfocusFile, ui);
    QFile::setPermissions(payroll, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(written);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().at(0).startsWith(u"Error: "_s));
    EXPECT_EQ(readFile(inPayroll(u"Cashfocus.txt"_s)), "earlier");
}

TEST_F(AbsaFiles, AccountsAndBranchesThatDoNotFitAreListedAndNothingIsWritten)
{
    writeFile(inPayroll(u"Cashfocus.txt"_s), "earlier");
    const struct
    {
        const char *what;
        int nommer;
        const char *field;
        const char *value;
        Writer writer;
        // The reasons are kept apart: an empty number, one with characters that are not allowed,
        // and one with too many digits. Blanks are not counted: "1234 5678 9012 34567" is refused
        // for its 17 digits, not for its spaces.
        QString message;
    } cases[] = {
        {"letters only", 5, "Bankrekeningnr", "abc", &CreateCashfocusFile,
         refusal(u"5 SMITH A: rekeningnommer mag slegs syfers bevat"_s)},
        // Ten digits fit, but the letter O for a zero would pay the account 6212345678.
        {"a letter for a digit", 5, "Bankrekeningnr", "62O12345678", &CreateIntegratorFile,
         refusal(u"5 SMITH A: rekeningnommer mag slegs syfers bevat"_s)},
        {"empty account", 1, "Bankrekeningnr", "", &CreateIntegratorFile,
         refusal(u"1 M\u00dcLLER J: rekeningnommer is leeg"_s)},
        {"17 digits", 5, "Bankrekeningnr", "1234 5678 9012 34567", &CreateCashfocusFile,
         refusal(u"5 SMITH A: rekeningnommer het meer as 16 syfers"_s)},
        {"empty branch", 5, "Taknommer", "", &CreateIntegratorFile,
         refusal(u"5 SMITH A: taknommer is leeg"_s)},
        {"7-digit branch", 1, "Taknommer", "2506551", &CreateCashfocusFile,
         refusal(u"1 M\u00dcLLER J: taknommer het meer as 6 syfers"_s)},
        {"a branch with a letter", 1, "Taknommer", "25O655", &CreateCashfocusFile,
         refusal(u"1 M\u00dcLLER J: taknommer mag slegs syfers bevat"_s)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString field = QString::fromLatin1(c.field);
        goTo(c.nommer);
        // Table12 gives the bank details of the employee just gone to. The value is kept and put
        // back at the end of the round, so that each case has a single misfit and its message a
        // single entry.
        const QString kept = dm->Table12.fieldByName(field).asString();
        storeEarlier(c.nommer, field, QString::fromLatin1(c.value));
        RecordingUi ui;
        EXPECT_FALSE(run(c.writer, ui));
        EXPECT_EQ(ui.messages(), QStringList{c.message});
        EXPECT_EQ(readFile(inPayroll(u"Cashfocus.txt"_s)), "earlier");
        EXPECT_EQ(current(), 1);
        storeEarlier(c.nommer, field, kept);
    }

    // Exactly as many digits as the fields hold is fine; every misfit is named.
    change(dm->Table12, 5, u"Bankrekeningnr"_s, u"1234 5678 9012 3456"_s);
    // Separators are dropped before counting: the account has 16 digits and "47-00-10" has 6,
    // exactly the width of their fields.
    change(dm->Table12, 5, u"Taknommer"_s, u"47-00-10"_s);
    RecordingUi fits;
    EXPECT_TRUE(run(&CreateCashfocusFile, fits));
    // Neither value has a digit, but neither is empty, so both are refused for their characters.
    // The two misfits appear in one message, by employee and separated by "; ".
    storeEarlier(1, u"Bankrekeningnr"_s, u"n/a"_s);
    storeEarlier(5, u"Taknommer"_s, u"-"_s);
    platform::core::setEnglish(true);
    RecordingUi both;
    EXPECT_FALSE(run(&CreateCashfocusFile, both));
    EXPECT_EQ(
        both.messages(),
        QStringList{
            u"Warning: These bank payees have an account or branch number that does not fit the file: "
            u"1 M\u00dcLLER J: account number may contain digits only; 5 SMITH A: branch code may contain "
            u"digits only. Correct them on the page \"Bank besonderhede\"."_s});
}

TEST_F(AbsaFiles, AFilterLeftOnTheScreenDropsNoPayee)
{
    // The filter leaves 4 of the 5 employees visible, yet the file must still hold both payees.
    dm->Table16.setFilter(platform::db::where(u"Werkspan"_s) == u"Wingerd"_s);
    dm->Table16.setFiltered(true);
    RecordingUi ui;
    EXPECT_TRUE(run(&CreateCashfocusFile, ui));
    EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(u"Cashfocus.txt"_s)), CashfocusGolden));
    // The writer has to give the filter back as it found it, and the table ends on the first
    // record that is visible.
    EXPECT_TRUE(dm->Table16.filtered());
    EXPECT_EQ(dm->Table16.recordCount(), 4);
    EXPECT_EQ(current(), 1);
}

TEST_F(AbsaFiles, LinesKeepTheirWidthsWhateverTheData)
{
    const AbsaInputs inputs{u"Salary/Wage"_s, QDate(2031, 12, 1)};
    const BankPayee longOnes = payee(u"VAN DER MERWE-BOTHA JOHANNES PETRUS"_s, u"12345678901234567890"_s,
                                     u"25065512"_s, u"REFERENCE-0123456"_s, 98765.43);
    // Account 16, name 30, branch 6, description 20, date 6 and amount 11 make 89 characters. The
    // 20-digit account and the 8-digit branch keep their first digits, and 98765.43 becomes
    // 9876543 cents, filled with blanks on the left.
    EXPECT_EQ(AbsaCashfocusFile::line(longOnes, inputs),
              u"1234567890123456VAN DER MERWE-BOTHA JOHANNES P250655Salary/Wage         311201    9876543"_s);
    // The same data in the other order: reference 13, name 30, amount 11, account 16, branch 6,
    // description 20 and date 6, together 102 characters.
    EXPECT_EQ(
        AbsaIntegratorFile::line(longOnes, inputs),
        u"REFERENCE-012VAN DER MERWE-BOTHA JOHANNES P    98765431234567890123456250655Salary/Wage         "
        u"311201"_s);

    // Outside the code page "?", a letter and its combining mark one character, line breaks blanks.
    const BankPayee odd = payee(u"Wa\u0142\u0119sa M"_s, QString(), QString(), u"U\u0308\n1"_s, 0.5);
    const QString cashfocus = AbsaCashfocusFile::line(odd, inputs);
    // An empty account or branch is filled with noughts, so the columns after it do not shift.
    // Half a rand is written as 050, with at least three digits.
    EXPECT_EQ(cashfocus,
              u"0000000000000000Wa??sa M                      000000Salary/Wage         311201        050"_s);
    const QString integrator = AbsaIntegratorFile::line(odd, inputs);
    EXPECT_EQ(integrator.left(13), u"\u00dc 1          "_s);
    // Windows-1252 has one byte for each character, so the byte count must equal the line length.
    EXPECT_EQ(platform::core::toWindows1252(integrator).size(), AbsaIntegratorFile::LineLength);
}

TEST_F(AbsaFiles, CheckAListsThePayeesLinesAndWritesNoFile)
{
    // Set on purpose, to show that the check also goes through all five employees while the screen
    // shows fewer.
    dm->Table16.setFilter(platform::db::where(u"Werkspan"_s) == u"Kantoor"_s);
    dm->Table16.setFiltered(true);
    PaySheetRecords r = records();
    CheckA(r, u"Salary and wages for May"_s, &bankfixture::today, output);

    const QStringList golden = goldenLines(CashfocusGolden);
    ASSERT_EQ(golden.size(), 2);
    // "start 5" announces the five employees and each gives a "step". The lines follow the first
    // and the fifth step, since those two employees are the payees.
    EXPECT_EQ(output.log,
              (QStringList{u"clear"_s, u"start 5"_s, u"step"_s, u"line "_s + golden.at(0), u"step"_s,
                           u"step"_s, u"step"_s, u"step"_s, u"line "_s + golden.at(1)}));
    EXPECT_EQ(payrollEntries(), QStringList{});
    EXPECT_TRUE(dm->Table16.filtered());
    EXPECT_EQ(current(), 5);
}

TEST_F(AbsaFiles, CheckCAndCheckDShowTheCurrentRecordPayeeOrNot)
{
    // The fields one by one, then the whole line. The description of 24 characters is cut to its
    // first 19 and followed by a blank, and 500.00 appears as 50000 cents.
    const QStringList lines = {
        u"BankRekeningNr : 0000000010203040"_s,
        u"Van en voorletters : DLAMINI S                     "_s,
        u"Taknommer : 051001"_s,
        u"Datum : 240325"_s,
        u"Bedrag :       50000"_s,
        u"0000000010203040DLAMINI S                     051001Salary and wages fo 240325      50000"_s,
    };
    // Employee 2 is not one of the two payees in the golden file, so the lines show that these
    // checks look at the current record without asking whether it is paid.
    goTo(2);
    PaySheetRecords r = records();
    CheckC(r, u"Salary and wages for May"_s, &bankfixture::today, output);
    QStringList expected{u"clear"_s};
    for (const QString &line : lines)
        expected << u"line "_s + line;
    EXPECT_EQ(output.log, expected);
    EXPECT_EQ(current(), 2);

    // CheckD writes to the same recorder, so the log of CheckC has to go first.
    output.log.clear();
    CheckD(r, u"Salary and wages for May"_s, &bankfixture::today, output);
    // The same six lines as CheckC with message boxes in between. Boxes and lines share one log,
    // so their order is checked too.
    EXPECT_EQ(output.log,
              (QStringList{u"clear"_s, u"box 1"_s, u"box 2"_s, u"line "_s + lines[0], u"box 3"_s, u"box 4"_s,
                           u"line "_s + lines[1], u"box 5"_s, u"box 6"_s, u"line "_s + lines[2], u"box 7"_s,
                           u"box 8"_s, u"line "_s + lines[3], u"box 9"_s, u"box a"_s, u"line "_s + lines[4],
                           u"box b"_s, u"line "_s + lines[5], u"box c"_s}));
    EXPECT_EQ(current(), 2);
}
