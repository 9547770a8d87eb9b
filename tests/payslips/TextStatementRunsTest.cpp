/*
 * Tests the runs that print a payroll's text statements: each run selects employees from the pay
 * sheet, writes their text to TSTAAT.TXT and hands a file to lp. A test sets company fields,
 * VERWERK.INI keys or the printer port, starts a run and compares the resulting file with
 * expected(), which calls the writers directly for a given list of employees. So these tests cover
 * selection, order, file handling and printing, while the layout of a statement is taken from the
 * writers as it is. The scripted user interface records the print commands, and a run reports
 * success by returning an empty string.
 */
#include "payslips/logic/PayslipsState.h"
#include "payslips/logic/TextStatementRuns.h"

#include "platform/core/Codec.h"
#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/FileSizeLimit.h"
#include "support/PayrollFixture.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;
using payslips::TextRun;
using platform::core::joinPath;

namespace {

// Six employees on the pay sheet: 3 is not paid, 4 has no work group, 5 is in pay group 10000.
class TextStatementRuns : public DataModuleTest
{
protected:
    // The rows go in before the tables are opened, and the printer port is set again for each test
    // because payslipsState() is shared and some tests change it.
    void SetUp() override
    {
        DataModuleTest::SetUp();
        platform::core::setProgramFolder(program.path());
        // The ranges start out wide enough for all six: the work groups "", "Bou" and "Oes" lie
        // between "" and "Z", and the numbers 1 to 6 between 0 and 999. A test then narrows one
        // range at a time.
        setCompany({{u"FirmaNaam"_s, u"Kleinplaas"_s},
                    {u"Koevert"_s, u"A5 Teksstaat"_s},
                    {u"BWspan"_s, u""_s},
                    {u"EWspan"_s, u"Z"_s},
                    {u"BKlok"_s, 0},
                    {u"EKlok"_s, 999}});
        // Indexed by n - 1: employees 1, 3 and 6 are in "Bou", 2 and 5 in "Oes", and 4 has the
        // empty group.
        const QStringList groups{u"Bou"_s, u"Oes"_s, u"Bou"_s, u""_s, u"Oes"_s, u"Bou"_s};
        for (int n = 1; n <= 6; ++n) {
            // Name and hours depend on n, so each employee's text differs and a swapped, skipped
            // or repeated employee shows up in a byte comparison.
            addRow(u"BSTAAT.DB"_s, {{u"Nommer"_s, n},
                                    {u"Naam"_s, u"Werker %1"_s.arg(n)},
                                    {u"Werkspan"_s, groups[n - 1]},
                                    {u"Betaal"_s, n == 3 ? u"Betaal nie"_s : u"Betaal"_s},
                                    {u"BetaalGrp"_s, n == 5 ? 10000 : 1},
                                    {u"Beskr1"_s, u"Ure"_s},
                                    {u"Hoev1"_s, 10 * n},
                                    {u"Tarief1"_s, 20}});
            addRow(u"AANSTEL.DB"_s, {{u"Nommer"_s, n}, {u"Posbenaming"_s, u"Werker"_s}});
        }
        dm->Tablemagt.open();
        dm->Table16.open();
        dm->Table12.open();
        // expected() moves only Table16 before it takes the records, so the employee master
        // depends on this link to be on the same employee.
        dm->linkEmployeeMasterToPaySheet();
        payslips::payslipsState().printPort = u"LPT1"_s;
    }

    // Changes the record through the open table, which is the one the runs are given by setup().
    void setCompanyField(const QString &field, const QVariant &value)
    {
        dm->Tablemagt.edit();
        dm->Tablemagt.fieldByName(field).setValue(value);
        dm->Tablemagt.post();
    }

    // Writes to the payroll's own file between runs; a later run in the same test works with the
    // new value.
    void setVerwerk(const QString &section, const QString &key, const QString &value)
    {
        platform::ini::IniFile(joinPath(payroll, u"VERWERK.INI"_s)).writeString(section, key, value);
    }

    // The date is fixed so that the names of the backup copies can be predicted. The false must
    // agree with the one expected() passes to the writers, or the two texts would be in different
    // languages.
    payslips::TextRunSetup setup(QDate today = QDate(2024, 3, 25))
    {
        platform::textprint::Settings printers;
        printers.lpt1 = u"kantoor"_s;
        printers.lpt2 = u"stoor"_s;
        return {payslips::dataModuleRecords(*dm), false, today, printers};
    }

    QString printFile() const { return joinPath(payroll, u"TSTAAT.TXT"_s); }

    // What the writer gives for these employees, one after the other.
    QByteArray expected(TextRun kind, const QList<int> &numbers)
    {
        // The payslip writer takes a path and refuses a file that does not exist, so an empty one
        // is made first. The other writers append to an open device and use the buffer.
        QTemporaryDir scratch;
        const QString slip = scratch.filePath(u"slip.txt"_s);
        testsupport::writeFile(slip, {});
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        int position = 1;
        for (int n : numbers) {
            // Moves the pay sheet shared with the runs and leaves it on the last number asked for.
            // A run started afterwards has to go back to the first employee by itself. The check
            // is an EXPECT because a fatal assertion cannot be used in a function that returns a
            // value.
            EXPECT_TRUE(dm->Table16.locate({u"Nommer"_s}, {n}));
            const payslips::StatementRecords r = payslips::dataModuleRecords(*dm);
            switch (kind) {
            case TextRun::StatementsA5:
                payslips::WriteTextStatementA5(buffer, r, false);
                break;
            case TextRun::StatementsA6:
                payslips::WriteTextStatementA6(buffer, r, false, position);
                // Four statements make a round: 1, 2, 3, 4 and then 4 % 4 + 1 = 1 again.
                position = position % 4 + 1;
                break;
            case TextRun::HoursEnvelopesA5:
                payslips::WriteHoursEnvelopeA5(buffer, r, false);
                break;
            case TextRun::Payslips:
                payslips::WriteTextPayslip(slip, r);
                break;
            case TextRun::None:
                break;
            }
        }
        return kind == TextRun::Payslips ? testsupport::readFile(slip) : buffer.data();
    }

    // Sorted by name, so the copies of one date come in the order of their numbers as long as
    // these have one digit.
    QStringList backups() const { return QDir(payroll).entryList({u"*.bbs"_s}, QDir::Files, QDir::Name); }

    testsupport::SavedFolders savedFolders;
    // Direct printing makes its PrintJobs folder in here; the folder is deleted together with the
    // fixture.
    QTemporaryDir program;
    platform::ui::ScriptedUi ui;
};

} // namespace

// The payslip format is recognised in any mix of cases, while the other three must match exactly:
// a lower-case "a5 teksstaat" or a trailing space selects no run.
TEST_F(TextStatementRuns, FormatPicksTheRun)
{
    const std::vector<std::pair<QString, TextRun>> cases = {
        {u"A5 Teksstaat"_s, TextRun::StatementsA5},
        {u"A6 Teksstaat"_s, TextRun::StatementsA6},
        {u"A5 Ure Koevert"_s, TextRun::HoursEnvelopesA5},
        {u"urb formaat"_s, TextRun::Payslips},
        {u"URB Formaat"_s, TextRun::Payslips},
        {u"a5 teksstaat"_s, TextRun::None},
        {u"A4 Loonstaat"_s, TextRun::None},
        {u"A5 Teksstaat "_s, TextRun::None},
    };
    for (const auto &[koevert, run] : cases)
        EXPECT_EQ(payslips::textRunFor(koevert), run) << koevert.toStdString();

    // Another format writes and prints nothing.
    setCompanyField(u"Koevert"_s, u"a5 teksstaat"_s);
    // An unknown format is not an error. It returns the same empty string as a successful run, so
    // only the absent file and the empty transcript show that nothing was done.
    EXPECT_EQ(payslips::PrintTextStatements(setup()), QString());
    EXPECT_FALSE(QFile::exists(printFile()));
    EXPECT_TRUE(ui.lines().isEmpty());
}

// Employee 3 is in none of the lists because he is not paid. Employee 4 is in all of them, since
// the empty work group lies within the range.
TEST_F(TextStatementRuns, EachFormatWritesItsSelectedEmployeesInOrder)
{
    // Pay group 10000 is out of the A5 statement's range even with GEBRUIK off.
    const std::vector<std::tuple<QString, TextRun, QList<int>>> cases = {
        {u"A5 Teksstaat"_s, TextRun::StatementsA5, {1, 2, 4, 6}},
        {u"A6 Teksstaat"_s, TextRun::StatementsA6, {1, 2, 4, 5, 6}},
        {u"A5 Ure Koevert"_s, TextRun::HoursEnvelopesA5, {1, 2, 4, 5, 6}},
        {u"URB FORMAAT"_s, TextRun::Payslips, {1, 2, 4, 5, 6}},
    };
    for (const auto &[koevert, kind, numbers] : cases) {
        SCOPED_TRACE(koevert.toStdString());
        // The old text must be gone afterwards: the comparison below covers the whole file, so a
        // run that appended would fail it.
        testsupport::writeFile(printFile(), "earlier\r\n");
        setCompanyField(u"Koevert"_s, koevert);
        ASSERT_EQ(payslips::PrintTextStatements(setup()), QString());
        const QByteArray text = testsupport::readFile(printFile());
        // Without this check the comparison would also pass if the run and expected() both gave
        // nothing.
        EXPECT_FALSE(text.isEmpty());
        EXPECT_EQ(text, expected(kind, numbers));
    }
    // No temporary file of a run is left behind.
    EXPECT_TRUE(QDir(payroll).entryList({u"*.tmp"_s}, QDir::Files).isEmpty());
}

// The Run functions are called directly here, so the format in Koevert, still the A5 one from
// SetUp, has no say in what is written.
TEST_F(TextStatementRuns, RangesOfTheCompanyRecord)
{
    // An empty last work group keeps only employee 4, whose work group is empty.
    setCompanyField(u"EWspan"_s, u""_s);
    ASSERT_EQ(payslips::RunTextStatementsA6(setup()), QString());
    EXPECT_EQ(testsupport::readFile(printFile()), expected(TextRun::StatementsA6, {4}));

    // Work groups compare by character codes: "b" sorts after "Z", "Bou" before "Bou ".
    setCompanyField(u"BWspan"_s, u"Bou "_s);
    // "Oes" lies between "Bou " and "b" because capitals have lower codes than small letters. In
    // dictionary order it would come after "b" and employees 2 and 5 would be lost. "Bou" is a
    // prefix of "Bou " and so falls below the start.
    setCompanyField(u"EWspan"_s, u"b"_s);
    ASSERT_EQ(payslips::RunTextStatementsA6(setup()), QString());
    EXPECT_EQ(testsupport::readFile(printFile()), expected(TextRun::StatementsA6, {2, 5}));

    // EKlok 0 selects nobody: the print file is left empty.
    setCompanyField(u"BWspan"_s, u""_s);
    // Opens the work groups up again, so that the empty result can only come from the number
    // range.
    setCompanyField(u"EWspan"_s, u"Z"_s);
    setCompanyField(u"EKlok"_s, 0);
    ASSERT_EQ(payslips::RunTextPayslips(setup()), QString());
    // Selecting nobody is not an error, and the file still gets replaced: the A6 text of the run
    // before is gone.
    EXPECT_TRUE(QFile::exists(printFile()));
    EXPECT_TRUE(testsupport::readFile(printFile()).isEmpty());

    // Both ends count: the range 2 to 4 gives 2 and 4, with 3 left out as not paid.
    setCompanyField(u"BKlok"_s, 2);
    setCompanyField(u"EKlok"_s, 4);
    ASSERT_EQ(payslips::RunHoursEnvelopesA5(setup()), QString());
    EXPECT_EQ(testsupport::readFile(printFile()), expected(TextRun::HoursEnvelopesA5, {2, 4}));
}

// Pay group limits from VERWERK.INI apply to the A5 statement alone; the payslip run under the
// same settings still takes every paid employee.
TEST_F(TextStatementRuns, PayGroupRangeRestrictsOnlyTheA5Statement)
{
    setVerwerk(u"BETAALGROEP"_s, u"GEBRUIK"_s, u"1"_s);
    setVerwerk(u"BETAALGROEP"_s, u"BEGIN"_s, u"2"_s);
    // The end value is included, which brings in employee 5 of group 10000. The others are in
    // group 1, below the start of 2.
    setVerwerk(u"BETAALGROEP"_s, u"EIND"_s, u"10000"_s);
    ASSERT_EQ(payslips::RunTextStatementsA5(setup()), QString());
    EXPECT_EQ(testsupport::readFile(printFile()), expected(TextRun::StatementsA5, {5}));
    ASSERT_EQ(payslips::RunTextPayslips(setup()), QString());
    EXPECT_EQ(testsupport::readFile(printFile()), expected(TextRun::Payslips, {1, 2, 4, 5, 6}));

    // A bound that is no whole number stops before the print file is touched.
    testsupport::writeFile(printFile(), "earlier\r\n");
    setVerwerk(u"BETAALGROEP"_s, u"BEGIN"_s, u"x"_s);
    EXPECT_EQ(payslips::RunTextStatementsA5(setup()), u"'x' is not a valid integer value"_s);
    // The bounds must therefore be read before the print file is opened for replacing, or the old
    // text would be lost to a typing error in the settings.
    EXPECT_EQ(testsupport::readFile(printFile()), "earlier\r\n");
    EXPECT_EQ(ui.lines().size(), 2); // the two runs before printed, this one did not
}

TEST_F(TextStatementRuns, A6PositionsRunOneToFourAndStartAtOneEveryRun)
{
    setCompanyField(u"Koevert"_s, u"A6 Teksstaat"_s);
    setCompanyField(u"Ryhoogte"_s, 6); // filler lines differ by position
    // All six paid and in range: positions 1, 2, 3, 4, 1, 2.
    dm->Table16.locate({u"Nommer"_s}, {3});
    dm->Table16.edit();
    dm->Table16.fieldByName(u"Betaal"_s).setAsString(u"Betaal"_s);
    dm->Table16.post();
    setCompanyField(u"EWspan"_s, u"Z"_s);
    // A value left over from elsewhere. The run has to count from 1 all the same and leave this
    // one as it found it.
    payslips::payslipsState().statementOnPage = 3;
    ASSERT_EQ(payslips::PrintTextStatements(setup()), QString());
    EXPECT_EQ(testsupport::readFile(printFile()), expected(TextRun::StatementsA6, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(payslips::payslipsState().statementOnPage, 3);
    // The sixth statement stands at position 2: its layout differs from position 1's.
    QBuffer first, second;
    first.open(QIODevice::WriteOnly);
    second.open(QIODevice::WriteOnly);
    // expected() has just left the pay sheet on employee 6, so both buffers hold that employee's
    // statement and differ by position only.
    payslips::WriteTextStatementA6(first, payslips::dataModuleRecords(*dm), false, 1);
    payslips::WriteTextStatementA6(second, payslips::dataModuleRecords(*dm), false, 2);
    EXPECT_NE(first.data(), second.data());
    EXPECT_TRUE(testsupport::readFile(printFile()).endsWith(second.data()));
}

// The number at the end of a copy's name counts per date and across formats: two A5 runs and one
// A6 run on 25 March give 1, 2 and 3, and the next day begins at 1.
TEST_F(TextStatementRuns, PrintsTheBackupCopyOnThePortsQueue)
{
    ASSERT_EQ(payslips::RunTextStatementsA5(setup()), QString());
    ASSERT_EQ(payslips::RunTextStatementsA5(setup()), QString());
    // From here on the commands go to "stoor", the queue that setup() gives for LPT2.
    payslips::payslipsState().printPort = u"LPT2"_s;
    ASSERT_EQ(payslips::RunTextStatementsA6(setup()), QString());
    ASSERT_EQ(payslips::RunHoursEnvelopesA5(setup(QDate(2024, 3, 26))), QString());
    ASSERT_EQ(payslips::RunTextPayslips(setup()), QString()); // no copy of the payslips
    EXPECT_EQ(backups(),
              QStringList({u"202403251.bbs"_s, u"202403252.bbs"_s, u"202403253.bbs"_s, u"202403261.bbs"_s}));
    // The payslip run has replaced TSTAAT.TXT since, so the envelopes' text can only be found in
    // the copy.
    EXPECT_EQ(testsupport::readFile(joinPath(payroll, u"202403261.bbs"_s)),
              expected(TextRun::HoursEnvelopesA5, {1, 2, 4, 5, 6}));
    EXPECT_EQ(ui.lines(), QStringList({
                              u"run lp -d kantoor "_s + joinPath(payroll, u"202403251.bbs"_s),
                              u"run lp -d kantoor "_s + joinPath(payroll, u"202403252.bbs"_s),
                              u"run lp -d stoor "_s + joinPath(payroll, u"202403253.bbs"_s),
                              u"run lp -d stoor "_s + joinPath(payroll, u"202403261.bbs"_s),
                              u"run lp -d stoor "_s + printFile(),
                          }));
}

// A name is year, two-digit month, two-digit day and the first free number, which is not padded:
// with 1 to 9 taken the next ends in 10, and 2 November gives 20241102 followed by 1.
TEST_F(TextStatementRuns, BackupNames)
{
    EXPECT_EQ(payslips::TwoDigits(5), u"05"_s);
    EXPECT_EQ(payslips::TwoDigits(12), u"12"_s);
    for (int n = 1; n <= 9; ++n)
        testsupport::writeFile(joinPath(payroll, u"20240325%1.bbs"_s.arg(n)), "x");
    EXPECT_EQ(payslips::MakeBackupFileName(payroll, QDate(2024, 3, 25)),
              joinPath(payroll, u"2024032510.bbs"_s));
    EXPECT_EQ(payslips::MakeBackupFileName(payroll, QDate(2024, 11, 2)),
              joinPath(payroll, u"202411021.bbs"_s));
}

// With METODE 1 the text goes to a file in the program folder's PrintJobs, which exists only while
// the print command runs. Neither TSTAAT.TXT nor a backup copy is written.
TEST_F(TextStatementRuns, DirectPrintingLeavesNoPayTextBehind)
{
    testsupport::writeFile(printFile(), "earlier\r\n");
    setVerwerk(u"TEKSSTAAT"_s, u"METODE"_s, u"1"_s);
    payslips::payslipsState().printPort = u"LPT2"_s;
    // The shared temporary folder of this case's own, to see that nothing lands there.
    QTemporaryDir temporary;
    const QByteArray savedTmp = qgetenv("TMPDIR");
    // Qt takes its temporary folder from TMPDIR on Unix, so a temporary file made in the default
    // place would show up in this empty folder.
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const QString spool = joinPath(program.path(), u"PrintJobs"_s);
    QString sent;
    QByteArray taken;
    QFile::Permissions folderMode;
    // The file is deleted once the command has ended, so its text and the folder's permissions
    // have to be captured during the launch.
    ui.onRun([&](const QStringList &words) {
        sent = words.last();
        taken = testsupport::readFile(sent);
        folderMode = QFileInfo(spool).permissions();
    });
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the command fails" : "printed");
        // The second pass would otherwise still see the command of the first and count two.
        ui.clearTranscript();
        ui.failLaunches(fails ? u"lp: The printer or class does not exist."_s : QString());
        EXPECT_EQ(payslips::RunTextStatementsA5(setup()),
                  fails ? u"Kon nie druk nie: lp: The printer or class does not exist."_s : QString());
        ASSERT_EQ(ui.lines().size(), 1);
        EXPECT_TRUE(ui.lines().first().startsWith(u"run lp -d stoor "_s + spool + u'/'))
            << ui.lines().first().toStdString();
        // The print command had the whole text, in a folder only the program's user may enter;
        // once it has ended the file is gone.
        EXPECT_EQ(taken, expected(TextRun::StatementsA5, {1, 2, 4, 6}));
        // Qt reports the current user's rights as well as the owner's. A folder with mode 0700
        // owned by this user therefore gives both sets of flags and none for group or others.
        EXPECT_EQ(folderMode, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                  QFile::WriteUser | QFile::ExeUser);
        EXPECT_FALSE(QFile::exists(sent));
        EXPECT_TRUE(QDir(spool).isEmpty());
        EXPECT_TRUE(QDir(temporary.path()).isEmpty());
        EXPECT_EQ(testsupport::readFile(printFile()), "earlier\r\n");
        EXPECT_TRUE(backups().isEmpty());
    }
    // A null value means the variable was not set at all, which is not the same as set to an empty
    // text, so it is removed again.
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
}

// Covers a print command that fails, a print file that cannot be written, and the wording for
// system error codes.
TEST_F(TextStatementRuns, FailuresEndTheRunWithTheirMessage)
{
    // The print program that cannot be started.
    ui.failLaunches(u"Program not found: lp"_s);
    EXPECT_EQ(payslips::RunTextStatementsA5(setup()), u"Kon nie druk nie: Program not found: lp"_s);
    // Launches work again, so the next failure can only come from the print file.
    ui.failLaunches(QString());

    // A print file that cannot be replaced: a folder in its place.
    QFile::remove(printFile());
    // The run above left a file of this name, which had to be removed first. A folder cannot be
    // replaced by a file, whatever rights the test runs with.
    ASSERT_TRUE(QDir(payroll).mkdir(u"TSTAAT.TXT"_s));
    // Counted instead of expecting an empty transcript, as the failed launch above belongs to the
    // same one.
    const int printed = int(ui.lines().size());
    EXPECT_FALSE(payslips::RunTextPayslips(setup()).isEmpty());
    EXPECT_EQ(ui.lines().size(), printed);

    // Two codes have wording of their own, any other listed code is shown by number, and 0, which
    // stands for no system error, gives the text passed in.
    const std::vector<std::pair<int, QString>> messages = {{EACCES, u"File access denied"_s},
                                                           {ENOSPC, u"Disk full"_s},
                                                           {EIO, u"I/O error %1"_s.arg(EIO)},
                                                           {0, u"Unknown error"_s}};
    for (const auto &[code, message] : messages)
        EXPECT_EQ(payslips::textFileMessage(code, u"Unknown error"_s), message);
}

TEST_F(TextStatementRuns, AWriteFailingHalfwayLeavesNoHalfFile)
{
    // The file may hold the first two selected employees' text; the third one's write fails,
    // for the statement writers and for the payslip writer alike.
    const std::vector<std::tuple<QString, TextRun, bool>> cases = {
        {u"A5 Teksstaat"_s, TextRun::StatementsA5, false},
        {u"A6 Teksstaat"_s, TextRun::StatementsA6, false},
        {u"URB FORMAAT"_s, TextRun::Payslips, false},
        {u"A5 Teksstaat"_s, TextRun::StatementsA5, true},
    };
    for (const auto &[koevert, kind, direct] : cases) {
        SCOPED_TRACE(koevert.toStdString() + (direct ? " direct" : ""));
        setCompanyField(u"Koevert"_s, koevert);
        // Written in both cases, because the settings file outlives a pass of the loop.
        setVerwerk(u"TEKSSTAAT"_s, u"METODE"_s, direct ? u"1"_s : u"0"_s);
        testsupport::writeFile(printFile(), "earlier\r\n");
        // Worked out before the limit applies, since expected() itself writes a file for the
        // payslips. At exactly this size employees 1 and 2 fit and the next byte fails.
        const rlim_t two = rlim_t(expected(kind, {1, 2}).size());
        // Nothing of the run may land in the shared temporary folder: one of this case's own.
        QTemporaryDir temporary;
        const QByteArray savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        QString message;
        {
            // The inner block ends the limit with the run, so that it does not touch the checks
            // that follow.
            testsupport::FileSizeLimit limit(two);
            message = payslips::PrintTextStatements(setup());
        }
        if (savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp);
        EXPECT_EQ(message, u"I/O error %1"_s.arg(EFBIG));
        // Employee 4 is the third selected: the pay sheet stands where the run stopped.
        EXPECT_EQ(dm->Table16.fieldByName(u"Nommer"_s).asInteger(), 4);
        EXPECT_EQ(testsupport::readFile(printFile()), "earlier\r\n");
        EXPECT_TRUE(backups().isEmpty());
        EXPECT_TRUE(QDir(payroll).entryList({u"*.tmp"_s}, QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(temporary.path()).isEmpty());
        EXPECT_TRUE(QDir(joinPath(program.path(), u"PrintJobs"_s)).isEmpty());
        // An incomplete text must not reach the printer either.
        EXPECT_TRUE(ui.lines().isEmpty()) << ui.lines().join(u'\n').toStdString();
    }
}
