/*
 * Checks the steps around opening a payroll: finding payroll folders, the numbered automatic
 * backup, cutting the company table to one record, and listing and restoring backups. The tests
 * work on actual folders, tables and zip archives and compare what is on disk afterwards with the
 * returned values. Autobackup.ini carries state from one backup to the next, so its counter is
 * read and set directly. The restore tests look both at what was replaced and at what had to stay
 * as it was.
 */
#include "LoginFixture.h"

#include "shell/logic/OpenPayroll.h"

#include "platform/archive/Archive.h"
#include "platform/db/TableFiles.h"
#include "platform/ini/IniFile.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

using namespace loginfixture;
using platform::core::joinPath;

namespace {

void copyTable(const QString &from, const QString &table, const QString &folder)
{
    QDir().mkpath(folder);
    platform::db::TableFiles::copy(from, table, folder);
}

// Leaves out directory entries, so an empty list means that the archive holds no files.
QStringList entryNames(const QString &archive)
{
    QStringList names;
    for (const platform::archive::Entry &e : platform::archive::listEntries(archive))
        if (!e.isDirectory)
            names << e.name;
    return names;
}

// Gives an empty string for a table without rows; count, when passed, gets the number of records.
QString firstCompany(const QString &payroll, int *count = nullptr)
{
    platform::db::Table t(payroll, QStringLiteral("FIRMA.DB"));
    t.open();
    if (count)
        *count = t.recordCount();
    t.first();
    return t.eof() ? QString() : t.fieldByName(QStringLiteral("FirmaNaam")).asString();
}

// Replaces the whole table content: the old rows go first, so the given names become the only
// rows, in that order, and an empty list leaves an empty table.
void addCompanies(const QString &payroll, const QStringList &names)
{
    platform::db::Table t(payroll, QStringLiteral("FIRMA.DB"));
    t.open();
    while (!t.isEmpty()) {
        // Going back to the first row each time makes the loop independent of where a deletion
        // leaves the cursor.
        t.first();
        t.deleteRecord();
    }
    for (const QString &n : names) {
        t.append();
        t.fieldByName(QStringLiteral("FirmaNaam")).setAsString(n);
        t.post();
    }
}

} // namespace

TEST(PayrollList, ListsOnlyUndottedFoldersWithBothKeyTables)
{
    Home h;
    addCompanies(h.payroll, {QStringLiteral("Boerdery Bk")});
    const QString tmpl = fixture::templateHome();
    // Payroll.2023 has both tables but a dot in its name, Half lacks AANSTEL1 and Empty has
    // neither table, so just the Payroll folder that comes with Home is left.
    for (const QString &name : {QStringLiteral("Payroll.2023"), QStringLiteral("Half")}) {
        copyTable(tmpl, QStringLiteral("FIRMA.db"), joinPath(h.home, name));
        if (name != QLatin1String("Half"))
            copyTable(tmpl, QStringLiteral("AANSTEL1.db"), joinPath(h.home, name));
    }
    QDir().mkpath(joinPath(h.home, QStringLiteral("Empty")));

    const std::vector<shell::PayrollEntry> list = shell::listPayrolls(h.home);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, QStringLiteral("Payroll"));
    EXPECT_EQ(list[0].companyName, QStringLiteral("Boerdery Bk"));
}

TEST(PayrollList, PayrollWithAnUnreadableCompanyTableIsListedWithoutAName)
{
    Home h;
    const QString damaged = joinPath(h.home, QStringLiteral("Damaged"));
    copyTable(fixture::templateHome(), QStringLiteral("AANSTEL1.db"), damaged);
    // Random bytes under the right file name: the folder still counts as a payroll, and the failed
    // read gives an empty name instead of an exception.
    testsupport::writeFile(joinPath(damaged, QStringLiteral("Firma.db")), testsupport::randomBytes(3000));

    std::vector<shell::PayrollEntry> list = shell::listPayrolls(h.home);
    std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, QStringLiteral("Damaged"));
    EXPECT_EQ(list[0].companyName, QString());
    EXPECT_EQ(list[1].name, QStringLiteral("Payroll"));
}

TEST(AutoBackup, CounterStartsAtTenAndWrapsAfter99)
{
    Home h;
    // The second argument names the folder that receives the archive; here it is the home folder
    // too.
    const shell::AutoBackupResult first = shell::runAutoBackup(h.home, h.home, QStringLiteral("Payroll"));
    EXPECT_TRUE(first.written) << first.error.toStdString();
    EXPECT_EQ(first.number, 10);
    EXPECT_EQ(QFileInfo(first.archivePath).fileName(), QStringLiteral("Payroll_autobk_10.zip"));
    EXPECT_TRUE(QFileInfo::exists(first.archivePath));

    platform::ini::IniFile ini(joinPath(h.home, QStringLiteral("Autobackup.ini")));
    // The counter holds the number last used, not the next one.
    EXPECT_EQ(ini.readInteger(QStringLiteral("AUTOBACKUP"), QStringLiteral("TELLER")), 10);

    // The archive of number 1 exists already and is replaced.
    testsupport::writeFile(joinPath(h.home, QStringLiteral("Payroll_autobk_1.zip")), "old");
    // From 99 the next number is 1, not 10: the numbers 1 to 9 come up only after a wrap.
    ini.writeInteger(QStringLiteral("AUTOBACKUP"), QStringLiteral("TELLER"), 99);
    const shell::AutoBackupResult wrapped = shell::runAutoBackup(h.home, h.home, QStringLiteral("Payroll"));
    EXPECT_EQ(wrapped.number, 1);
    EXPECT_TRUE(wrapped.written);
    // The old content was no archive, so a readable list of entries proves the replacement.
    EXPECT_FALSE(entryNames(wrapped.archivePath).isEmpty());

    EXPECT_EQ(shell::nextAutoBackupNumber(1), 2);
    EXPECT_EQ(shell::nextAutoBackupNumber(98), 99);
    EXPECT_EQ(shell::nextAutoBackupNumber(99), 1);
}

TEST(AutoBackup, ArchivesThePayrollBeingOpenedBelowTheRootWhateverTheIniNames)
{
    Home h;
    QTemporaryDir program;
    // A different payroll name in the program folder's ini must not matter; the name passed to
    // runAutoBackup decides.
    platform::ini::IniFile(joinPath(program.path(), QStringLiteral("Autobackup.ini")))
        .writeString(QStringLiteral("AUTOBACKUP"), QStringLiteral("STELSEL"), QStringLiteral("Ander"));
    shell::writeAutoBackupChoice(h.home, QStringLiteral("Payroll"));

    const shell::AutoBackupResult r = shell::runAutoBackup(h.home, program.path(), QStringLiteral("Payroll"));
    ASSERT_TRUE(r.written) << r.error.toStdString();
    EXPECT_EQ(QFileInfo(r.archivePath).absolutePath(), QFileInfo(program.path()).absoluteFilePath());
    // Entries are named by the full path without its leading slash: /tmp/x/Payroll gives
    // tmp/x/Payroll.
    const QString prefix =
        QDir(QStringLiteral("/")).relativeFilePath(QFileInfo(h.payroll).absoluteFilePath());
    const QStringList names = entryNames(r.archivePath);
    EXPECT_TRUE(names.contains(prefix + QStringLiteral("/FIRMA.db"), Qt::CaseInsensitive))
        << names.join(' ').toStdString();
    EXPECT_TRUE(std::all_of(names.begin(), names.end(),
                            [&](const QString &n) { return n.startsWith(prefix + '/'); }));
    EXPECT_EQ(platform::ini::IniFile(joinPath(h.home, QStringLiteral("Autobackup.ini")))
                  .readString(QStringLiteral("AUTOBACKUP"), QStringLiteral("STELSEL")),
              QStringLiteral("Payroll"));
}

TEST(AutoBackup, FailureIsReportedAndTheCounterStoredAllTheSame)
{
    Home h;
    // No folder of this name exists. The failure comes back in the result, without an exception,
    // no archive stays behind, and the number 10 is used up all the same.
    const shell::AutoBackupResult r = shell::runAutoBackup(h.home, h.home, QStringLiteral("Missing"));
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(r.archivePath));
    EXPECT_EQ(platform::ini::IniFile(joinPath(h.home, QStringLiteral("Autobackup.ini")))
                  .readInteger(QStringLiteral("AUTOBACKUP"), QStringLiteral("TELLER")),
              10);
}

TEST(CompanyRecord, ThreeRecordsBecomeTheFirstAndAnEmptyTableStaysEmpty)
{
    Home h;
    addCompanies(h.payroll, {QStringLiteral("Een"), QStringLiteral("Twee"), QStringLiteral("Drie")});
    // Returns the number of records removed: 3 become 1, so 2. For the empty table it returns 0
    // and adds no record.
    EXPECT_EQ(shell::normaliseFirma(h.payroll), 2);
    int count = 0;
    EXPECT_EQ(firstCompany(h.payroll, &count), QStringLiteral("Een"));
    EXPECT_EQ(count, 1);

    addCompanies(h.payroll, {});
    EXPECT_EQ(shell::normaliseFirma(h.payroll), 0);
    firstCompany(h.payroll, &count);
    EXPECT_EQ(count, 0);
}

TEST(Restore, ReplacesThePayrollFromItsBackupOnly)
{
    Home h;
    addCompanies(h.payroll, {QStringLiteral("Voor")});
    testsupport::writeFile(joinPath(h.payroll, QStringLiteral("Notas.txt")), "voor");
    const QString archive = joinPath(h.home, QStringLiteral("Payroll.ZIP"));
    // Taken from the root, so the entries carry the payroll's full path, as in the automatic
    // backups. The changes below come after it and tell restored files from untouched ones.
    platform::archive::createArchive(archive, QStringLiteral("/"), h.payroll);

    addCompanies(h.payroll, {QStringLiteral("Na")});
    testsupport::writeFile(joinPath(h.payroll, QStringLiteral("Notas.txt")), "na");
    // Not in the archive: a restore overwrites the files it holds and leaves others alone.
    testsupport::writeFile(joinPath(h.payroll, QStringLiteral("Nuut.txt")), "bly");

    const QStringList written = shell::restorePayrollBackup(archive, h.home, QStringLiteral("Payroll"));
    EXPECT_FALSE(written.isEmpty());
    EXPECT_EQ(firstCompany(h.payroll), QStringLiteral("Voor"));
    EXPECT_EQ(testsupport::readFile(joinPath(h.payroll, QStringLiteral("Notas.txt"))), QByteArray("voor"));
    EXPECT_EQ(testsupport::readFile(joinPath(h.payroll, QStringLiteral("Nuut.txt"))), QByteArray("bly"));
    // No staging folder is left behind.
    EXPECT_EQ(QDir(h.home).entryList({QStringLiteral(".restore*")}, QDir::Dirs | QDir::Hidden),
              QStringList());

    // The backup of another payroll holds nothing of this one and is refused.
    EXPECT_THROW(shell::restorePayrollBackup(archive, h.home, QStringLiteral("Ander")),
                 platform::core::IoError);
    EXPECT_FALSE(QFileInfo::exists(joinPath(h.home, QStringLiteral("Ander"))));
}

TEST(Restore, ArchiveWithEntriesClimbingOutIsRefusedWithNothingWritten)
{
    QTemporaryDir base;
    // Nested three deep so that entries climbing out of the payroll folder still land inside base,
    // where the checks below can see them: the folder of a/evil.txt is two levels above home.
    const QString home = joinPath(base.path(), QStringLiteral("a/b/home"));
    QDir().mkpath(joinPath(home, QStringLiteral("PAYROLL1")));
    const QString before = QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(',');
    EXPECT_THROW(shell::restorePayrollBackup(testsupport::fixturePath(QStringLiteral("login/escape.zip")),
                                             home, QStringLiteral("PAYROLL1")),
                 platform::core::IoError);
    EXPECT_EQ(QDir(joinPath(home, QStringLiteral("PAYROLL1")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    EXPECT_EQ(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(','), before);
    EXPECT_FALSE(QFileInfo::exists(joinPath(base.path(), QStringLiteral("a/evil.txt"))));
}

TEST(BackupList, ListsTheFilesNamedForThePayroll)
{
    Home h;
    // Only the names count, so the content is a dummy. Payroll_1 and the autobk file start with
    // the payroll's name but have more before the dot, and are left out.
    for (const char *name :
         {"Payroll.ZIP", "Payroll.zip_old", "Payroll_1.ZIP", "Payroll_autobk_10.zip", "Ander.ZIP"})
        testsupport::writeFile(joinPath(h.home, QString::fromLatin1(name)), "x");
    QStringList names;
    for (const shell::BackupFile &b : shell::listPayrollBackups(h.home, QStringLiteral("Payroll")))
        names << b.name;
    EXPECT_EQ(names, (QStringList{"Payroll.ZIP", "Payroll.zip_old"}));
    // A missing folder is an error, not an empty list.
    EXPECT_THROW(
        shell::listPayrollBackups(joinPath(h.home, QStringLiteral("weg")), QStringLiteral("Payroll")),
        platform::core::IoError);
}
