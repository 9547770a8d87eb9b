/*
 * Runs returns::copyPayrollFolder on a payroll on disk and judges it by what is left in the
 * destination, the source and the home folder. The tests cover a whole copy, a copier killed
 * half-way, one stopped by a file size limit and requests that are refused; the last goes through
 * the dialog's CopyPayrollFolder. Files are listed before a table of the copy is opened, since
 * opening adds lock files. A copy needs a destination that is missing or empty, so loops that copy
 * twice remove it after a pass.
 */
#include "PayrollCopyFixture.h"

#include "returns/logic/PayrollFolderCopy.h"

#include "support/FileSizeLimit.h"

#include "platform/core/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

using platform::core::joinPath;

namespace {

class PayrollFolderCopy : public PayrollCopyFixture
{
protected:
    void SetUp() override
    {
        PayrollCopyFixture::SetUp();
        destination = joinPath(open->home(), open->name() + QStringLiteral("_IRP5AUG"));
    }

    // The rows of the history as "Klok Krediet", through the engine.
    static QStringList history(const QString &payroll)
    {
        platform::db::Table t(payroll, QStringLiteral("TRSAKSIE.DB"));
        t.open();
        QStringList rows;
        for (t.first(); !t.eof(); t.next())
            rows << t.fieldByName(QStringLiteral("Klok")).asString() + QLatin1Char(' ') +
                        t.fieldByName(QStringLiteral("Krediet")).asString();
        return rows;
    }

    // Leftovers of a copy in the home folder: hidden folders beside the destination.
    QStringList hiddenInHome() const
    {
        // Work folders start with a dot, so QDir::Hidden is needed to list them. The filter
        // matches anywhere in the name, whatever stands before or after ".copy-".
        return QDir(open->home())
            .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
            .filter(QStringLiteral(".copy-"));
    }

    // Only a path after SetUp; a test that needs the folder to exist makes it itself.
    QString destination;
};

} // namespace

TEST_F(PayrollFolderCopy, CopiesTablesAndFilesButNoEngineWorkFiles)
{
    for (const QString &source : {folder() + QStringLiteral("/*"), folder()}) {
        ASSERT_TRUE(QDir().mkpath(destination)); // the duplicate command makes the folder first
        const returns::FolderCopyResult result = returns::copyPayrollFolder(source, destination);
        ASSERT_TRUE(result.copied) << result.reason.toStdString();
        // Looked at before any table of the copy is opened, which makes its lock files.
        ASSERT_FALSE(entries(folder()).filter(QStringLiteral("-lock")).isEmpty());
        // The source must really hold a lock file and a journal, or their absence from the copy
        // would prove nothing.
        ASSERT_FALSE(entries(folder()).filter(QStringLiteral("-journal")).isEmpty());
        EXPECT_TRUE(entries(destination).filter(QStringLiteral("-lock")).isEmpty());
        EXPECT_TRUE(entries(destination).filter(QStringLiteral("-journal")).isEmpty());
        EXPECT_TRUE(entries(destination).contains(QStringLiteral("PDFPayslips/a.pdf")));
        // The bytes hold a zero, 0xff, "\n" and "\r\n", so a copy that stops at a zero or converts
        // line ends would differ.
        EXPECT_EQ(testsupport::readFile(joinPath(destination, QStringLiteral("PDFPayslips/a.pdf"))), pdf);
        EXPECT_EQ(history(destination), (QStringList{QStringLiteral("5 5000"), QStringLiteral("7 7000"),
                                                     QStringLiteral("7 7000")}));
        platform::db::Table staff(destination, QStringLiteral("AANSTEL.DB"));
        staff.open();
        EXPECT_EQ(staff.recordCount(), 2);
        staff.close();
        EXPECT_TRUE(hiddenInHome().isEmpty());
        // Clears the way for the second pass, as a destination with files in it is refused.
        EXPECT_TRUE(QDir(destination).removeRecursively());
    }
}

TEST_F(PayrollFolderCopy, TheDestinationMayNotExistYetAndAKilledCopyLeavesNothingBehindIt)
{
    // The work folder of a copy to the same destination that was killed half-way.
    const QString leftover =
        joinPath(open->home(), QLatin1Char('.') + open->name() + QStringLiteral("_IRP5AUG.copy-Ab12Cd"));
    testsupport::writeFile(joinPath(leftover, QStringLiteral(".held")), {});
    testsupport::writeFile(joinPath(leftover, QStringLiteral("AANSTEL.DB")), "half");

    const returns::FolderCopyResult result =
        returns::copyPayrollFolder(folder() + QStringLiteral("/*"), destination);
    ASSERT_TRUE(result.copied) << result.reason.toStdString();
    EXPECT_EQ(history(destination).size(), 3);
    EXPECT_FALSE(QFileInfo::exists(leftover));
    // The .held file belongs to the work folder and must not turn up in the finished payroll.
    EXPECT_FALSE(QFileInfo::exists(joinPath(destination, QStringLiteral(".held"))));
}

// The copying process killed (SIGKILL) among the tables and among the other files: the
// destination stays empty, and the next copy to it removes the killed one's work folder.
TEST_F(PayrollFolderCopy, AKilledCopyLeavesTheDestinationEmptyAndTheNextOneWhole)
{
    for (const char *killAt : {"TRSAKSIE.DB", "PDFPayslips/a.pdf"}) {
        SCOPED_TRACE(killAt);
        ASSERT_TRUE(QDir().mkpath(destination));
        // SIGKILL ends a process without destructors or clean-up, so it cannot be tried in this
        // one. The worker gets the source, the destination and the name of the file to die at.
        QProcess worker;
        worker.start(QDir(testsupport::binDir()).filePath(QStringLiteral("returns_copy_worker")),
                     {folder() + QStringLiteral("/*"), destination, QString::fromLatin1(killAt)});
        ASSERT_TRUE(worker.waitForFinished(20000));
        // A worker that ended by itself, even with an error, gives NormalExit; the empty
        // destination would then say nothing about a kill.
        ASSERT_EQ(worker.exitStatus(), QProcess::CrashExit) << worker.readAllStandardError().toStdString();
        EXPECT_TRUE(QFileInfo(destination).isDir());
        EXPECT_TRUE(entries(destination).isEmpty())
            << entries(destination).join(QLatin1Char(' ')).toStdString();
        ASSERT_EQ(hiddenInHome().size(), 1);
        EXPECT_EQ(history(folder()).size(), 3);

        const returns::FolderCopyResult result =
            returns::copyPayrollFolder(folder() + QStringLiteral("/*"), destination);
        ASSERT_TRUE(result.copied) << result.reason.toStdString();
        EXPECT_TRUE(hiddenInHome().isEmpty()) << hiddenInHome().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(history(destination).size(), 3);
        EXPECT_EQ(testsupport::readFile(joinPath(destination, QStringLiteral("PDFPayslips/a.pdf"))), pdf);
        ASSERT_TRUE(QDir(destination).removeRecursively());
    }
}

TEST_F(PayrollFolderCopy, ACopyThatFailsPartWayLeavesTheDestinationEmpty)
{
    // 2 MiB against the limit of 1 MiB below, so this file cannot be copied whole. It is written
    // before the limit is set, which would stop it here too.
    testsupport::writeFile(joinPath(folder(), QStringLiteral("zz-groot.bin")),
                           QByteArray(2 * 1024 * 1024, 'x'));
    ASSERT_TRUE(QDir().mkpath(destination));
    returns::FolderCopyResult result;
    {
        testsupport::FileSizeLimit limit(1024 * 1024);
        result = returns::copyPayrollFolder(folder() + QStringLiteral("/*"), destination);
    }
    EXPECT_FALSE(result.copied);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_TRUE(QFileInfo(destination).isDir());
    EXPECT_TRUE(entries(destination).isEmpty()) << entries(destination).join(QLatin1Char(' ')).toStdString();
    // Unlike a killed copy, one that fails but lives on must remove its own work folder.
    EXPECT_TRUE(hiddenInHome().isEmpty()) << hiddenInHome().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(history(folder()).size(), 3);
}

TEST_F(PayrollFolderCopy, RefusesWhatItCannotCopyWhole)
{
    // Brings the destination into being with one file in it, for the not-empty case; after the
    // loop that file must still be there alone.
    testsupport::writeFile(joinPath(destination, QStringLiteral("ander.txt")), "reeds hier");
    const struct
    {
        QString source, destination;
    } cases[] = {
        {joinPath(open->home(), QStringLiteral("GEEN")) + QStringLiteral("/*"),
         joinPath(open->home(), QStringLiteral("NUUT"))},
        {folder() + QStringLiteral("/*"), destination},                                   // not empty
        {folder() + QStringLiteral("/*"), joinPath(folder(), QStringLiteral("Kopie"))},   // inside the source
        {folder() + QStringLiteral("/*"), joinPath(open->home(), QStringLiteral("a/b"))}, // no parent
    };
    for (const auto &c : cases) {
        const returns::FolderCopyResult result = returns::copyPayrollFolder(c.source, c.destination);
        EXPECT_FALSE(result.copied) << c.destination.toStdString();
        EXPECT_FALSE(result.reason.isEmpty()) << c.destination.toStdString();
    }
    EXPECT_EQ(entries(destination), QStringList{QStringLiteral("ander.txt")});
    // A refusal has no side effects: no folder is made for the missing source or inside the
    // payroll itself.
    EXPECT_FALSE(QFileInfo::exists(joinPath(open->home(), QStringLiteral("NUUT"))));
    EXPECT_FALSE(QFileInfo::exists(joinPath(folder(), QStringLiteral("Kopie"))));
}

TEST_F(PayrollFolderCopy, TheDialogTellsWhyACopyFailed)
{
    const auto dialog = showDialog(1);
    ui->clearTranscript();
    EXPECT_FALSE(dialog->CopyPayrollFolder(joinPath(open->home(), QStringLiteral("GEEN/*")), destination));
    ASSERT_EQ(ui->lines().size(), 1);
    EXPECT_TRUE(ui->lines().first().startsWith(QStringLiteral("error: The source folder does not exist")));
    // The refused call made nothing that stands in the way, so the same dialog can copy to the
    // same destination at once.
    EXPECT_TRUE(dialog->CopyPayrollFolder(folder() + QStringLiteral("/*"), destination));
    EXPECT_EQ(history(destination).size(), 3);
}
