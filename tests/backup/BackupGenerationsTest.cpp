#include "WizardFixture.h"

#include "shell/logic/Backup.h"
#include "shell/logic/OpenPayroll.h"

#include "platform/core/Codec.h"
#include "support/RenameFault.h"

#include <QMap>

using namespace wizardtest;

namespace {

QString generation(int g)
{
    return g == 0 ? text("X.ZIP") : QStringLiteral("X_%1.ZIP").arg(g);
}

// Stand-ins for older archives: each holds its own name, so where it went shows.
void plant(const QString &folder, const QList<int> &generations)
{
    for (int g : generations)
        testsupport::writeFile(folder + QLatin1Char('/') + generation(g), generation(g).toUtf8());
}

// generation -> the name it held before ("new" for the archive just made).
QMap<int, QString> generationsIn(const QString &folder)
{
    QMap<int, QString> found;
    for (int g = 0; g <= 9; ++g) {
        const QString path = folder + QLatin1Char('/') + generation(g);
        if (!QFileInfo::exists(path))
            continue;
        const QByteArray bytes = testsupport::readFile(path);
        found[g] = bytes.startsWith("PK") ? text("new") : QString::fromUtf8(bytes);
    }
    return found;
}

} // namespace

TEST(BackupGenerationsTest, MoveUpAsFarAsTheRunOfExistingBackupsReaches)
{
    const struct
    {
        const char *name;
        QList<int> before;
        QMap<int, QString> after;
    } cases[] = {
        {"none", {}, {{0, text("new")}}},
        {"one", {0}, {{0, text("new")}, {1, text("X.ZIP")}}},
        {"all nine",
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         {{0, text("new")},
          {1, text("X.ZIP")},
          {2, text("X_1.ZIP")},
          {3, text("X_2.ZIP")},
          {4, text("X_3.ZIP")},
          {5, text("X_4.ZIP")},
          {6, text("X_5.ZIP")},
          {7, text("X_6.ZIP")},
          {8, text("X_7.ZIP")}}},
        {"a gap after _3",
         {0, 1, 2, 3, 5, 6},
         {{0, text("new")},
          {1, text("X.ZIP")},
          {2, text("X_1.ZIP")},
          {3, text("X_2.ZIP")},
          {4, text("X_3.ZIP")},
          {5, text("X_5.ZIP")},
          {6, text("X_6.ZIP")}}},
        {"older ones without X", {1, 2}, {{0, text("new")}, {1, text("X_1.ZIP")}, {2, text("X_2.ZIP")}}},
        {"run to _7 without _8",
         {0, 1, 2, 3, 4, 5, 6, 7},
         {{0, text("new")},
          {1, text("X.ZIP")},
          {2, text("X_1.ZIP")},
          {3, text("X_2.ZIP")},
          {4, text("X_3.ZIP")},
          {5, text("X_4.ZIP")},
          {6, text("X_5.ZIP")},
          {7, text("X_6.ZIP")},
          {8, text("X_7.ZIP")}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Installation inst;
        inst.addPayroll(text("X"), text("Plaas X"));
        plant(inst.program, c.before);
        const QString archive = shell::backupPayroll(inst.home, inst.program, text("X"), QString());
        EXPECT_EQ(archive, inst.program + text("/X.ZIP"));
        EXPECT_EQ(generationsIn(inst.program), c.after);
        // Nothing half-made is left beside them.
        EXPECT_EQ(QDir(inst.program).entryList(QDir::Files | QDir::Hidden).size(), c.after.size() + 1)
            << QDir(inst.program).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
    }
}

TEST(BackupGenerationsTest, AFailedArchiveLeavesEveryGenerationAsItWas)
{
    Installation inst;
    plant(inst.program, {0, 1});
    // X was ticked, then its folder went.
    EXPECT_THROW(shell::backupPayroll(inst.home, inst.program, text("X"), QString()),
                 platform::core::IoError);
    EXPECT_EQ(generationsIn(inst.program), (QMap<int, QString>{{0, text("X.ZIP")}, {1, text("X_1.ZIP")}}));
    EXPECT_FALSE(QFileInfo::exists(inst.program + text("/SendData.inf")));
    EXPECT_EQ(QDir(inst.program).entryList(QDir::Files | QDir::Hidden), (QStringList{"X.ZIP", "X_1.ZIP"}));
}

TEST(BackupGenerationsTest, AGenerationThatCannotMoveEndsTheBackupWithNothingLost)
{
    Installation inst;
    inst.addPayroll(text("X"), text("Plaas X"));
    plant(inst.program, {0, 1, 2, 3, 4, 5, 6, 7});
    // The oldest, a folder with something in it, cannot be deleted to make room.
    QDir().mkpath(inst.program + text("/X_8.ZIP/vol"));
    EXPECT_THROW(shell::backupPayroll(inst.home, inst.program, text("X"), QString()), shell::GenerationError);
    for (int g = 0; g <= 7; ++g)
        EXPECT_EQ(testsupport::readFile(inst.program + QLatin1Char('/') + generation(g)),
                  generation(g).toUtf8());
    EXPECT_FALSE(QFileInfo::exists(inst.program + text("/SendData.inf")));
    EXPECT_FALSE(QFileInfo::exists(inst.program + text("/.X.ZIP.partial")));
}

TEST(BackupGenerationsTest, ARenameThatFailsPutsBackEveryGenerationMovedBefore)
{
    const struct
    {
        const char *what;
        QList<int> planted;
        const char *refused; // the name a rename may not take
    } cases[] = {
        {"a generation half-way", {0, 1, 2, 3, 4}, "X_2.ZIP"},
        {"the new archive into its place", {0, 1, 2, 3, 4}, "X.ZIP"},
        {"with the oldest put aside", {0, 1, 2, 3, 4, 5, 6, 7, 8}, "X_1.ZIP"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Installation inst;
        inst.addPayroll(text("X"), text("Plaas X"));
        plant(inst.program, c.planted);
        QMap<int, QString> before;
        for (int g : c.planted)
            before[g] = generation(g);
        {
            testsupport::RenameFault fault(text(c.refused));
            EXPECT_THROW(shell::backupPayroll(inst.home, inst.program, text("X"), QString()),
                         platform::core::IoError);
            EXPECT_EQ(fault.refused(), 1);
        }
        EXPECT_EQ(generationsIn(inst.program), before);
        EXPECT_EQ(QDir(inst.program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                  c.planted.size())
            << QDir(inst.program)
                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                   .join(' ')
                   .toStdString();
    }
}

TEST(BackupGenerationsTest, ADriveBackupReplacesTheDrivesArchiveAndLeavesTheGenerationsAlone)
{
    Installation inst;
    inst.addPayroll(text("X"), text("Plaas X"));
    plant(inst.program, {0, 1});
    testsupport::writeFile(inst.drive + text("X.ZIP"), "old drive backup");
    const QString archive = shell::backupPayroll(inst.home, inst.program, text("X"), inst.drive);
    EXPECT_EQ(QFileInfo(archive), QFileInfo(inst.drive + text("X.ZIP")));
    EXPECT_TRUE(testsupport::readFile(archive).startsWith("PK"));
    EXPECT_EQ(QDir(inst.drive).entryList(QDir::Files | QDir::Hidden), QStringList{"X.ZIP"});
    EXPECT_EQ(generationsIn(inst.program), (QMap<int, QString>{{0, text("X.ZIP")}, {1, text("X_1.ZIP")}}));
}

TEST(BackupGenerationsTest, ArchivesHoldThePayrollBelowTheRootWithItsHiddenFilesAndFolders)
{
    Installation inst;
    inst.addPayroll(text("PAY1"), text("Plaas Een"));
    inst.addPayroll(text("PAY2"), text("Plaas Twee"));
    shell::backupPayroll(inst.home, inst.program, text("PAY1"), QString());
    const QString second = shell::backupPayroll(inst.home, inst.program, text("PAY2"), QString());

    // SendData.inf names the last archive made.
    EXPECT_EQ(testsupport::readFile(inst.program + text("/SendData.inf")),
              platform::core::toWindows1252(text("ZIP") + inst.program + text("/PAY2.ZIP\r\n")));

    const QString stored = QDir(shell::archiveRootOf(inst.home)).relativeFilePath(inst.folder(text("PAY2")));
    struct
    {
        const char *name;
        QString archive;
        QString stored;
    } archives[] = {
        {"wizard", second, stored},
        {"automatic", shell::runAutoBackup(inst.home, inst.program, text("PAY2")).archivePath, stored},
    };
    for (const auto &a : archives) {
        SCOPED_TRACE(a.name);
        const QStringList names = entryNames(a.archive);
        EXPECT_TRUE(names.contains(a.stored + text("/FIRMA.DB")))
            << names.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(names.contains(a.stored + text("/PDFPayslips/Maart.pdf")));
        EXPECT_TRUE(names.contains(a.stored + text("/.instellings")));
        for (const QString &n : names)
            EXPECT_TRUE(n.startsWith(a.stored)) << n.toStdString();

        // A table taken out of it opens with its rows.
        QTemporaryDir out;
        platform::archive::extractArchive(a.archive, out.path());
        EXPECT_EQ(Installation::company(out.filePath(a.stored)), text("Plaas Twee"));
    }
}
