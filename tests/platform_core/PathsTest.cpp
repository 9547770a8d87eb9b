/*
 * Checks the folder and path helpers, the IoError type and the regional settings. The home folder,
 * the program folder, the current directory and the current settings are state of the whole
 * process, so a test that changes them has to put them back for the tests that follow.
 * SavedFolders does this for the folders when its scope ends; the settings are saved and restored
 * by hand. Lookups run against real temporary folders, and some expectations hold only on a
 * case-sensitive Linux file system.
 */
#include <gtest/gtest.h>

#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

using namespace platform::core;

namespace {

// Creates an empty file. The ASSERT leaves only this helper when it fails; the calling test
// records the failure and goes on.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(Paths, HomeFolderIsTheStartFolderWithoutTrailingSeparator)
{
    // Holds as long as no earlier test has left the home folder or the current directory changed.
    EXPECT_EQ(homeFolder(), QDir::currentPath());
    testsupport::SavedFolders saved;
    setHomeFolder(QStringLiteral("/tmp/payroll/"));
    EXPECT_EQ(homeFolder(), QStringLiteral("/tmp/payroll"));
    // The root is nothing but a separator, so it has to keep it.
    setHomeFolder(QStringLiteral("/"));
    EXPECT_EQ(homeFolder(), QStringLiteral("/"));
}

TEST(Paths, JoinUsesOneSeparator)
{
    EXPECT_EQ(joinPath("/home/x", "Firma.db"), QStringLiteral("/home/x/Firma.db"));
    EXPECT_EQ(joinPath("/home/x/", "Firma.db"), QStringLiteral("/home/x/Firma.db"));
    EXPECT_EQ(joinPath("/", "Firma.db"), QStringLiteral("/Firma.db"));
    // An empty folder adds no separator, which would turn the relative name into a path from the
    // root.
    EXPECT_EQ(joinPath("", "Firma.db"), QStringLiteral("Firma.db"));
    EXPECT_EQ(withoutTrailingSeparator("/tmp//"), QStringLiteral("/tmp"));
    EXPECT_EQ(withoutTrailingSeparator("/"), QStringLiteral("/"));
}

TEST(Paths, EntriesAreFoundWithoutRegardToCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir(QStringLiteral("PAYROLL1"));
    touch(dir.filePath(QStringLiteral("PAYROLL1/Firma.db")));
    touch(dir.filePath(QStringLiteral("reset.ini")));

    const QString firma = dir.filePath(QStringLiteral("PAYROLL1/Firma.db"));
    // Each part of the path is matched without regard to case, the folder as well as the file, and
    // the result has the spelling found on disk.
    for (const char *spelling : {"PAYROLL1/Firma.db", "payroll1/FIRMA.DB", "Payroll1/firma.db"})
        EXPECT_EQ(findEntryNoCase(dir.path(), QString::fromLatin1(spelling)), firma) << spelling;
    EXPECT_EQ(findEntryNoCase(dir.path(), QStringLiteral("RESET.INI")),
              dir.filePath(QStringLiteral("reset.ini")));
    EXPECT_EQ(findEntryNoCase(dir.path(), QStringLiteral("payroll1")),
              dir.filePath(QStringLiteral("PAYROLL1")));
    // Nothing found gives an empty string, whether the file or the folder before it is missing.
    EXPECT_TRUE(findEntryNoCase(dir.path(), QStringLiteral("Aanstel1.db")).isEmpty());
    EXPECT_TRUE(findEntryNoCase(dir.path(), QStringLiteral("PAYROLL2/Firma.db")).isEmpty());

    // The exact spelling wins when the file system holds both.
    touch(dir.filePath(QStringLiteral("RESET.INI")));
    // From here on reset.ini and RESET.INI both exist, so a match that ignored case alone could
    // return either.
    EXPECT_EQ(findEntryNoCase(dir.path(), QStringLiteral("RESET.INI")),
              dir.filePath(QStringLiteral("RESET.INI")));

    // A file to create keeps the caller's spelling.
    EXPECT_EQ(entryPath(dir.path(), QStringLiteral("VERWERK.INI")),
              dir.filePath(QStringLiteral("VERWERK.INI")));
    // An entry that exists is returned as spelled on disk, as findEntryNoCase does.
    EXPECT_EQ(entryPath(dir.path(), QStringLiteral("payroll1/firma.db")), firma);
}

TEST(Paths, ProgramFolderIsTheWritableExecutableFolderElseHome)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(programFolderFor(dir.path() + QStringLiteral("/")), dir.path());
    // A missing folder and, below, a plain file are both unfit as a program folder, so the home
    // folder takes their place.
    EXPECT_EQ(programFolderFor(dir.filePath(QStringLiteral("missing"))), homeFolder());
    touch(dir.filePath(QStringLiteral("file")));
    EXPECT_EQ(programFolderFor(dir.filePath(QStringLiteral("file"))), homeFolder());

    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath()); // the build folder is writable
    setProgramFolder(dir.path());
    EXPECT_EQ(programFolder(), dir.path());
    // An empty setting withdraws the override, and the folder of the executable counts again.
    setProgramFolder(QString());
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());
}

TEST(Paths, SameFileSystem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Neither the file nor its parent folders exist yet, so a target can be checked before it is
    // created.
    EXPECT_TRUE(sameFileSystem(dir.path(), dir.filePath(QStringLiteral("not/yet/there.zip"))));
    EXPECT_TRUE(sameFileSystem(dir.path(), QDir::tempPath()));
    // On Linux /proc is a file system of its own, so it differs from that of any temporary folder.
    EXPECT_FALSE(sameFileSystem(dir.path(), QStringLiteral("/proc/self")));
}

TEST(IoError, CarriesTheSystemTextAndThePath)
{
    const IoError error = IoError::fromErrno(ENOENT, QStringLiteral("/data/Firma.db"));
    EXPECT_EQ(error.systemText(), QStringLiteral("No such file or directory"));
    EXPECT_EQ(error.path(), QStringLiteral("/data/Firma.db"));
    EXPECT_EQ(error.errorCode(), ENOENT);
    EXPECT_STREQ(error.what(), "No such file or directory: /data/Firma.db");

    QFile missing(QStringLiteral("/nonexistent-folder/x.txt"));
    // The open has to fail first, since fromFile takes its text from the error the file object
    // then holds.
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    const IoError fromFile = IoError::fromFile(missing);
    EXPECT_EQ(fromFile.path(), missing.fileName());
    EXPECT_FALSE(fromFile.systemText().isEmpty());
}

TEST(RegionalSettings, FixedSettingsAndTheInstallationOverride)
{
    const RegionalSettings saved = RegionalSettings::current();
    RegionalSettings fixed;
    fixed.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    // The format has no seconds, so 07:05:09 is shown as 07:05 below.
    fixed.longTimeFormat = QStringLiteral("HH:mm");
    RegionalSettings::setCurrent(fixed);
    EXPECT_EQ(RegionalSettings::current(), fixed);
    EXPECT_EQ(formatShortDate(QDate(2023, 3, 1)), QStringLiteral("01/03/2023"));
    EXPECT_EQ(formatLongTime(QTime(7, 5, 9)), QStringLiteral("07:05"));
    // Default-constructed settings have fixed formats of their own, year first and with seconds.
    RegionalSettings::setCurrent(RegionalSettings());
    EXPECT_EQ(formatShortDate(QDate(2023, 3, 1)), QStringLiteral("2023/03/01"));
    EXPECT_EQ(formatLongTime(QTime(7, 5, 9)), QStringLiteral("07:05:09"));

    qputenv("KORVEL_DECIMAL_SEPARATOR", ",");
    qputenv("KORVEL_SHORT_DATE_FORMAT", "yyyy-MM-dd");
    // The variables are read during this call, so they can be removed right after it and do not
    // reach later tests.
    const RegionalSettings installed = RegionalSettings::installation();
    qunsetenv("KORVEL_DECIMAL_SEPARATOR");
    qunsetenv("KORVEL_SHORT_DATE_FORMAT");
    EXPECT_EQ(installed.decimalSeparator, QChar(','));
    EXPECT_EQ(installed.shortDateFormat, QStringLiteral("yyyy-MM-dd"));
    // A setting without a variable keeps the value from the locale.
    EXPECT_EQ(installed.longTimeFormat, RegionalSettings::fromLocale().longTimeFormat);
    RegionalSettings::setCurrent(saved);
}

TEST(Paths, SavedFoldersPutBackTheHomeProgramFolderAndCurrentDirectoryInTurn)
{
    // Declared outside the blocks below, so the process has left both folders before they are
    // deleted.
    QTemporaryDir outerDir, innerDir;
    ASSERT_TRUE(outerDir.isValid() && innerDir.isValid());
    // The current directory is reported with symbolic links resolved, so the expected paths must
    // be resolved too.
    const QString outer = QDir(outerDir.path()).canonicalPath();
    const QString inner = QDir(innerDir.path()).canonicalPath();
    const QString home = homeFolder();
    // The setting is compared as well as the resulting folder, because an empty setting and an
    // explicit one can lead to the same folder.
    const QString program = programFolderSetting();
    const QString current = QDir::currentPath();
    {
        testsupport::SavedFolders saved;
        setHomeFolder(outer);
        setProgramFolder(outer);
        ASSERT_TRUE(QDir::setCurrent(outer));
        {
            testsupport::SavedFolders again;
            setHomeFolder(inner);
            // Clearing the setting here means that the outer value can come back only if it was
            // saved.
            setProgramFolder(QString());
            ASSERT_TRUE(QDir::setCurrent(inner));
        }
        // The inner object restores what it found when it was made, which is the outer folders and
        // not those from the start of the test.
        EXPECT_EQ(homeFolder(), outer);
        EXPECT_EQ(programFolderSetting(), outer);
        EXPECT_EQ(programFolder(), outer);
        EXPECT_EQ(QDir::currentPath(), outer);
    }
    // Only the end of the outer scope brings back the state from before the test.
    EXPECT_EQ(homeFolder(), home);
    EXPECT_EQ(programFolderSetting(), program);
    EXPECT_EQ(QDir::currentPath(), current);
}
