// Backups of a payroll that another workstation keeps posting to.
#include "BackupFixture.h"

#include "shell/logic/OpenPayroll.h"
#include "shell/logic/PayrollBackup.h"

#include "platform/archive/Archive.h"

#include <QSet>

using namespace backuptest;

namespace {

// The folder the archive's copy of the payroll comes out in.
QString extractPayroll(const QString &archive, const QTemporaryDir &into, const QString &payroll)
{
    platform::archive::extractArchive(archive, into.path());
    return QDir(into.path()).filePath(QDir(shell::archiveRootOf(payroll)).relativeFilePath(payroll));
}

} // namespace

TEST(Backup, OfAPayrollInUseHoldsEveryUnitOfWorkWholeOrNotAtAll)
{
    Payroll p;
    const quint32 seed = testSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    Worker w({QStringLiteral("units"), p.folder, QStringLiteral("30"), QStringLiteral("50"),
              QString::number(seed)});
    ASSERT_TRUE(w.waitReady());

    int backups = 0, midway = 0;
    bool last = false;
    while (!last) {
        last = !w.running(); // one more once the worker is done: it holds all 30
        const shell::AutoBackupResult r = shell::runAutoBackup(p.home, p.program, QStringLiteral("Payroll"));
        ASSERT_TRUE(r.written) << "backup " << backups << ": " << r.error.toStdString();
        ++backups;
        for (const platform::archive::Entry &e : platform::archive::listEntries(r.archivePath))
            EXPECT_FALSE(isJournalOrLock(e.name)) << e.name.toStdString();

        QTemporaryDir out;
        const QString copy = extractPayroll(r.archivePath, out, p.folder);
        EXPECT_EQ(testsupport::readFile(copy + QStringLiteral("/Notas.txt")), QByteArray("nota"));
        EXPECT_EQ(testsupport::readFile(copy + QStringLiteral("/PDFPayslips/Maart.pdf")),
                  QByteArray("%PDF payslip"));
        std::vector<TableState> states;
        for (const QString &table : kTables) {
            states.push_back(readTable(QDir(copy).filePath(table)));
            ASSERT_EQ(states.back().integrity, QStringLiteral("ok"))
                << "backup " << backups << ", " << table.toStdString();
        }
        // Each unit wrote its number to all three tables: they agree, and hold units 1..n.
        ASSERT_EQ(states[0].tellers, states[1].tellers) << "backup " << backups;
        ASSERT_EQ(states[0].tellers, states[2].tellers) << "backup " << backups;
        const QList<int> &tellers = states[0].tellers;
        const int units = tellers.isEmpty() ? 0 : tellers.last();
        EXPECT_EQ(QSet<int>(tellers.cbegin(), tellers.cend()).size(), units) << "backup " << backups;
        if (last)
            EXPECT_EQ(units, 30);
        else if (units > 0 && units < 30)
            ++midway;
    }
    EXPECT_EQ(w.finish(), 0);
    // Taken while the units were being written, not only before and after.
    EXPECT_GT(midway, 0) << backups << " backups";
    // The copies of the tables were staged beside the archives and are gone.
    for (const QString &name :
         QDir(p.program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_TRUE(name == QLatin1String("Autobackup.ini") ||
                    name.startsWith(QLatin1String("Payroll_autobk_")))
            << name.toStdString();
}
