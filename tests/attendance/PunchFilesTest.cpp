// The flash-drive punch files of the four layouts, their backup copies and the backup loader,
// read into a home folder's punch table.

#include "ClockFixture.h"

#include "attendance/logic/ClockError.h"
#include "attendance/logic/PunchFiles.h"

#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include "platform/core/Codec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using attendance::ClockError;
using attendance::FilePunch;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

QString fixture(const QString &name)
{
    return testsupport::fixturePath(QStringLiteral("attendance/") + name);
}

// "number|date|time|status", the way each expected row is written below.
QString rowText(const QString &number, const QDate &day, const QTime &time, const QString &status)
{
    return number + QLatin1Char('|') + day.toString(Qt::ISODate) + QLatin1Char('|') +
           time.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('|') + status;
}

// The punches of each fixture file, by layout: the clock numbers of the "CH" and "SN" lines are
// as wide as the layout's number columns.
QStringList expectedPunches(int layout)
{
    const QString ch = layout == 1 ? text("CH0") : layout == 4 ? text("CH0000000000") : text("CH00000");
    const QString sn = layout == 1 ? text("SN0") : layout == 4 ? text("SN0000000000") : text("SN00000");
    QStringList rows;
    if (layout == 4)
        rows << ch + text("41|2024-01-05|07:29:00|IN");
    rows << text("42|2024-01-05|07:30:00|IN");
    if (layout == 4)
        rows << sn + text("43|2024-01-05|07:30:30|OUT");
    rows << ch + text("42|2024-01-05|07:31:00|IN") << text("101|2024-01-05|12:00:00|OUT")
         << text("101|2024-01-05|12:30:00|BO5") << text("101|2024-01-05|13:00:00|BI6")
         << text("101|2024-01-05|17:00:00|OI7") << text("101|2024-01-05|18:00:00|OO8")
         << text("102|2024-01-06|08:15:45|7");
    return rows;
}

class PunchFiles : public ClockTest
{
protected:
    // The punch table's rows in its order.
    QStringList stored()
    {
        platform::db::Table t(home, QStringLiteral("Data.db"));
        t.setIndexName(QStringLiteral("Tydorder"));
        t.open();
        QStringList rows;
        for (t.first(); !t.eof(); t.next()) {
            rows << rowText(t.fieldByName(text("Magneetnr")).asString(),
                            t.fieldByName(text("Datum")).asDate(), t.fieldByName(text("Tyd")).asTime(),
                            t.fieldByName(text("Status")).asString());
            EXPECT_TRUE(t.fieldByName(text("Naam")).isNull() ||
                        t.fieldByName(text("Naam")).asString().isEmpty());
            for (const char *empty : {"Lat", "Lon", "Distance"})
                EXPECT_TRUE(t.fieldByName(text(empty)).isNull()) << empty;
        }
        return rows;
    }
    // The .dat files of the home folder.
    QStringList backups() const
    {
        return QDir(home).entryList({QStringLiteral("*.dat"), QStringLiteral("*.DAT")}, QDir::Files,
                                    QDir::Name);
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        testsupport::writeFile(path, bytes);
        return path;
    }
    int read(const QString &path, int layout, const QDate &day, int counter)
    {
        return attendance::ReadAttlogFile(*punches, path, layout, home, day, counter);
    }
};

const QDate kJan5(2024, 1, 5);

// ---- the four layouts ----

class PunchFileLayouts : public PunchFiles, public ::testing::WithParamInterface<int>
{
};

TEST_P(PunchFileLayouts, ADownloadStoresThePunchesBeforeTheStopAndKeepsEveryLineTakenInTheBackup)
{
    const int layout = GetParam();
    const int used = read(fixture(QStringLiteral("attlog-layout%1.dat").arg(layout)), layout, kJan5, 6);
    EXPECT_EQ(used, 7);
    EXPECT_EQ(stored(), expectedPunches(layout));
    EXPECT_EQ(backups(), QStringList{text("202415_7.dat")});
    EXPECT_EQ(testsupport::readFile(QDir(home).filePath(text("202415_7.dat"))),
              testsupport::readFile(fixture(QStringLiteral("backup-layout%1.dat").arg(layout))));
}

TEST_P(PunchFileLayouts, TheLoaderFindsTheLayoutOfABackupAndGivesThePunchesOfItsDownload)
{
    const int layout = GetParam();
    EXPECT_EQ(
        attendance::LoadBackupFile(*punches, fixture(QStringLiteral("backup-layout%1.dat").arg(layout))),
        layout);
    EXPECT_EQ(stored(), expectedPunches(layout));
    EXPECT_EQ(backups(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(PunchFiles, PunchFileLayouts, ::testing::Values(1, 2, 3, 4),
                         [](const auto &param) { return "Layout" + std::to_string(param.param); });

// ---- one line at a time ----

struct LineCase
{
    const char *name;
    int layout;
    const char *line;
    const char *number;
    QDate day;
    QTime time;
    const char *status;
};

class PunchLines : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(PunchLines, CutAtTheColumnsOfTheLayout)
{
    const LineCase c = GetParam();
    const attendance::PunchFile file = attendance::convertPunchFile({text(c.line)}, c.layout, c.layout <= 3);
    ASSERT_EQ(file.punches.size(), 1);
    EXPECT_EQ(file.punches.front(), (FilePunch{text(c.number), c.day, c.time, text(c.status), {}, {}}));
}

INSTANTIATE_TEST_SUITE_P(
    PunchFiles, PunchLines,
    ::testing::Values(
        LineCase{"Layout1RightAligned", 1, "   42\t2024-01-05 07:30:00\t1\t0", "42", kJan5, {7, 30}, "IN"},
        LineCase{"Layout4RightAligned",
                 4,
                 "            42\t2024-01-05 16:45:10\t1\t1",
                 "42",
                 kJan5,
                 {16, 45, 10},
                 "OUT"},
        LineCase{"TrailingBlanksOfTheNumberKept",
                 1,
                 " 42  \t2024-01-05 07:30:00\t1\t3",
                 "42  ",
                 kJan5,
                 {7, 30},
                 "BI6"},
        LineCase{"TooShortForTheStatus", 1, "   42\t2024-01-05 07:30:00\t1", "42", kJan5, {7, 30}, ""},
        LineCase{"AnotherStatusAsItStands",
                 2,
                 "      777\t2024-02-29 23:59:59\t1\tX",
                 "777",
                 QDate(2024, 2, 29),
                 {23, 59, 59},
                 "X"},
        LineCase{"Layout3StatusInColumn34",
                 3,
                 "        9\t2024-01-05 07:30:00\t1 \t4",
                 "9",
                 kJan5,
                 {7, 30},
                 "OI7"},
        LineCase{"Layout4TakesACHLine",
                 4,
                 "CH000000000041\t2024-01-05 07:29:00\t1\t5",
                 "CH000000000041",
                 kJan5,
                 {7, 29},
                 "OO8"}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(PunchFiles, ABlankFirstLineStoresNoPunchAndEveryLineGoesToTheBackup)
{
    const QByteArray lines =
        QByteArrayLiteral("\n   42\t2024-01-05 07:30:00\t1\t0\n  101\t2024-01-05 12:00:00\t1\t1\n");
    read(write(text("attlog.dat"), lines), 1, kJan5, 6);
    EXPECT_EQ(stored(), QStringList());
    EXPECT_EQ(
        testsupport::readFile(QDir(home).filePath(text("202415_7.dat"))),
        QByteArrayLiteral("\r\n   42\t2024-01-05 07:30:00\t1\t0\r\n  101\t2024-01-05 12:00:00\t1\t1\r\n"));
}

TEST_F(PunchFiles, ALineAfterAnSNLineAtTheEndIsNotThereAndCRLFLinesReadAsLF)
{
    const QByteArray lines =
        QByteArrayLiteral("   42\t2024-01-05 07:30:00\t1\t0\r\nSN043\t2024-01-05 07:31:00\t1\t1\r\n");
    read(write(text("ATTLOG.DAT"), lines), 1, kJan5, 6);
    EXPECT_EQ(stored(), QStringList{text("42|2024-01-05|07:30:00|IN")});
    EXPECT_EQ(testsupport::readFile(QDir(home).filePath(text("202415_7.dat"))),
              QByteArrayLiteral("   42\t2024-01-05 07:30:00\t1\t0\r\n"));
}

TEST_F(PunchFiles, ABackupKeepsTheBytesOfALineThatIsNotAscii)
{
    // "Müller" in Windows-1252 after the status: skipped characters are not checked.
    const QByteArray line = QByteArrayLiteral("   42\t2024-01-05 07:30:00\t1\t0 M\xfcller");
    read(write(text("attlog.dat"), line + '\n'), 1, kJan5, 6);
    EXPECT_EQ(testsupport::readFile(QDir(home).filePath(text("202415_7.dat"))), line + "\r\n");
}

// ---- backup names and the counter ----

struct NameCase
{
    const char *name;
    QDate day;
    int stored;
    QStringList present; // backups already in the home folder
    const char *made;
    int counter;
};

class BackupNames : public PunchFiles, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(BackupNames, TakeTheNextFreeCounterOfTheDayAndNeverReplaceACopy)
{
    const NameCase c = GetParam();
    for (const QString &name : c.present)
        testsupport::writeFile(QDir(home).filePath(name), QByteArrayLiteral("an earlier copy\r\n"));
    const int used = read(fixture(text("attlog-layout1.dat")), 1, c.day, c.stored);
    EXPECT_EQ(used, c.counter);
    EXPECT_TRUE(QFile::exists(QDir(home).filePath(text(c.made)))) << backups().join(' ').toStdString();
    for (const QString &name : c.present)
        EXPECT_EQ(testsupport::readFile(QDir(home).filePath(name)), QByteArrayLiteral("an earlier copy\r\n"));
    EXPECT_EQ(backups().size(), c.present.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    PunchFiles, BackupNames,
    ::testing::Values(NameCase{"FifthOfJanuary", kJan5, 6, {}, "202415_7.dat", 7},
                      NameCase{"LastOfDecember", QDate(2024, 12, 31), 11, {}, "20241231_12.dat", 12},
                      NameCase{"FirstOfNovemberBesideEleventhOfJanuary",
                               QDate(2024, 11, 1),
                               4,
                               {text("2024111_5.dat")},
                               "2024111_6.dat",
                               6},
                      NameCase{"ACopyInCapitalsIsTaken", kJan5, 6, {text("202415_7.DAT")}, "202415_8.dat", 8},
                      NameCase{"AfterNinetyNineOne", kJan5, 99, {}, "202415_1.dat", 1},
                      NameCase{"AfterOneTwo", kJan5, 1, {}, "202415_2.dat", 2},
                      NameCase{
                          "NinetyNineTakenGivesOne", kJan5, 98, {text("202415_99.dat")}, "202415_1.dat", 1}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(PunchFiles, EveryBackupNameOfTheDayTakenReadsNothing)
{
    for (int counter = 1; counter <= 99; ++counter)
        testsupport::writeFile(QDir(home).filePath(attendance::backupFileName(kJan5, counter)), "x\r\n");
    try {
        read(fixture(text("attlog-layout1.dat")), 1, kJan5, 6);
        ADD_FAILURE() << "read";
    } catch (const ClockError &e) {
        EXPECT_EQ(e.message(), text("Every backup name of today is taken in ") + home);
    }
    EXPECT_EQ(stored(), QStringList());
    EXPECT_EQ(backups().size(), 99);
}

// ---- failures ----

TEST_F(PunchFiles, ABadFieldStoresNothingAndNamesItsLine)
{
    addPunch(text("9"), kJan5, {6, 0}, text("IN"));
    const QByteArray lines = QByteArrayLiteral("   42\t2024-01-05 07:30:00\t1\t0\n"
                                               "   42\t2024-01-05 12:00:00\t1\t1\n"
                                               "   43\t2024-01-05 07:30:00\t1\t0\n"
                                               "   43\t2024-1x-05 12:00:00\t1\t1\n");
    try {
        read(write(text("attlog.dat"), lines), 1, kJan5, 6);
        ADD_FAILURE() << "read";
    } catch (const ClockError &e) {
        EXPECT_EQ(e.message(),
                  text("Line 4 (   43\t2024-1x-05 12:00:00\t1\t1): '1x' is not a valid integer value"));
    }
    EXPECT_EQ(stored(), QStringList{text("9|2024-01-05|06:00:00|IN")});
    EXPECT_EQ(backups(), QStringList());
}

struct BadLineCase
{
    const char *name;
    const char *line;
    const char *problem;
};

class BadPunchLines : public ::testing::TestWithParam<BadLineCase>
{
};

TEST_P(BadPunchLines, AreTheConversionErrorOfTheirLine)
{
    const BadLineCase c = GetParam();
    try {
        attendance::convertPunchFile({text("   42\t2024-01-05 07:30:00\t1\t0"), text(c.line)}, 1, true);
        ADD_FAILURE() << "converted";
    } catch (const ClockError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Line 2 (%1): %2").arg(text(c.line), text(c.problem)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    PunchFiles, BadPunchLines,
    ::testing::Values(
        BadLineCase{"NoDate", "   42\t2024-02-30 07:30:00\t1\t0", "'2024-02-30' is not a valid date"},
        BadLineCase{"NoTime", "   42\t2024-01-05 24:00:00\t1\t0", "'24:00:00' is not a valid time"},
        BadLineCase{"TooShortForTheSeconds", "   42\t2024-01-05 07:30", "'' is not a valid integer value"},
        BadLineCase{"NoNumber", "   42\tyyyy-01-05 07:30:00\t1\t0", "'yyyy' is not a valid integer value"}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(PunchFiles, TheSameFileTwiceStoresItsPunchesOnceAndKeepsBothCopies)
{
    const QString path = fixture(text("attlog-layout1.dat"));
    EXPECT_EQ(read(path, 1, kJan5, 6), 7);
    EXPECT_EQ(read(path, 1, kJan5, 7), 8);
    EXPECT_EQ(stored(), expectedPunches(1));
    EXPECT_EQ(backups(), (QStringList{text("202415_7.dat"), text("202415_8.dat")}));
}

TEST_F(PunchFiles, ABackupLoadedTwiceGivesItsPunchesOnce)
{
    const QString path = fixture(text("backup-layout2.dat"));
    EXPECT_EQ(attendance::LoadBackupFile(*punches, path), 2);
    EXPECT_EQ(attendance::LoadBackupFile(*punches, path), 2);
    EXPECT_EQ(stored(), expectedPunches(2));
}

TEST_F(PunchFiles, ABackupFittingNoLayoutIsRefusedWithTheErrorAndStoresNothing)
{
    const QString path =
        write(text("2024111_5.dat"), QByteArrayLiteral("   42\t2024-1x-05 07:30:00\t1\t0\r\n"));
    try {
        attendance::LoadBackupFile(*punches, path);
        ADD_FAILURE() << "loaded";
    } catch (const ClockError &e) {
        EXPECT_EQ(e.message(),
                  text("Line 1 (   42\t2024-1x-05 07:30:00\t1\t0): '1x' is not a valid integer value"));
    }
    EXPECT_EQ(stored(), QStringList());
}

// ---- where the dialog opens ----

struct FolderCase
{
    const char *name;
    QStringList made; // folders under the scratch root
    const char *user;
    const char *opens; // relative to the scratch root; empty: the fallback
};

class FlashDriveFolders : public ::testing::TestWithParam<FolderCase>
{
};

TEST_P(FlashDriveFolders, OpenWhereTheDesktopMountsDrives)
{
    const FolderCase c = GetParam();
    QTemporaryDir root;
    for (const QString &made : c.made)
        QDir().mkpath(root.filePath(made));
    const QString found = attendance::flashDriveFolder(
        text("/fallback"), text(c.user), {root.filePath(text("run/media")), root.filePath(text("media"))});
    EXPECT_EQ(found, *c.opens ? root.filePath(text(c.opens)) : text("/fallback"));
}

INSTANTIATE_TEST_SUITE_P(
    PunchFiles, FlashDriveFolders,
    ::testing::Values(
        FolderCase{"RunMediaFirst", {text("run/media/anna"), text("media/anna")}, "anna", "run/media/anna"},
        FolderCase{"ThenMedia", {text("media/anna")}, "anna", "media/anna"},
        FolderCase{"ElseTheFallback", {text("media/piet")}, "anna", ""},
        FolderCase{"NoUser", {text("media")}, "", ""},
        FolderCase{"AUserNameIsNoPath", {text("run/media"), text("media")}, "..", ""}),
    [](const auto &param) { return std::string(param.param.name); });

} // namespace
