// The first clock screen's settings: read with their defaults, written back whole, times in the
// regional long time format, files found without regard to case.

#include "ClockFixture.h"

#include "attendance/logic/ClockError.h"
#include "attendance/logic/ClockSettings.h"

#include "platform/core/RegionalSettings.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using platform::ini::IniFile;

namespace {

// A failed ASSERT ends this helper but not the calling test, which goes on with the failure
// recorded.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as empty, so a missing file fails a comparison with expected
// text.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The payroll folder holds RESET.INI and verwerk.ini, the home folder klok.ini; folders passes the
// two in that order. resetIni makes a new object at each call, so a check made after a save reads
// the file and not values remembered from before.
class ClockSettings : public ClockTest
{
protected:
    attendance::ClockFolders folders() const { return {payroll, home}; }
    IniFile resetIni() const { return IniFile(QDir(payroll).filePath(QStringLiteral("RESET.INI"))); }
};

// Starts from a file that has other sections but no KLOK. Loading must fall back on defaults for
// what is missing, and saving must write all of them while leaving foreign keys, comments and line
// order as they were.
TEST_F(ClockSettings, ASaveCreatesTheMissingClockSectionWithEveryDefault)
{
    writeFile(QDir(payroll).filePath(QStringLiteral("RESET.INI")),
              "; kept\r\n[RESET]\r\nDEELTAL=8\r\nOTHER=x\r\n\r\n[UPGRADE]\r\nKEEP=1\r\n");
    attendance::ClockSettings settings;
    settings.load(folders());
    EXPECT_EQ(settings.conversionFactor, QStringLiteral("8"));
    settings.save(folders());

    const IniFile ini = resetIni();
    struct Case
    {
        const char *section, *key, *text;
    };
    // DEELTAL comes from the file; the other texts are defaults. Flags are stored as 0 or 1 and
    // times with two digits for the hour.
    const QList<Case> cases{{"RESET", "DEELTAL", "8"},
                            {"KLOK", "ETETEE", "60"},
                            {"KLOK", "MINURE", "5"},
                            {"KLOK", "VOLURE", "45"},
                            {"KLOK", "DOUBLE", "6"},
                            {"KLOK", "HOLIDAY", "0"},
                            {"KLOK", "HOLIDAYACC", "0"},
                            {"KLOK", "ALLOWINCE", "30"},
                            {"KLOK", "STARTINGTIME", "08:00:00"},
                            {"KLOK", "CLOSINGTIME", "17:00:00"},
                            {"KLOK", "CLOCKLUNCH", "0"},
                            {"KLOK", "V_IN1", "07:00:00"},
                            {"KLOK", "V_IN2", "09:00:00"},
                            {"KLOK", "V_IN3", "07:00:00"},
                            {"KLOK", "V_IN4", "09:00:00"},
                            {"KLOK", "V_UIT1", "17:00:00"},
                            {"KLOK", "V_UIT2", "18:00:00"},
                            {"KLOK", "V_UIT3", "17:00:00"},
                            {"KLOK", "V_UIT4", "18:00:00"},
                            {"MOBILE_CLOCK", "FILENAME", ""},
                            {"MOBILE_CLOCK", "LATITUDE", attendance::kReferenceLatitude},
                            {"MOBILE_CLOCK", "LONGITUDE", attendance::kReferenceLongitude}};
    for (const Case &c : cases) {
        const QString section = QString::fromLatin1(c.section), key = QString::fromLatin1(c.key);
        // Checked apart from the value because FILENAME is expected to be present and empty. The
        // fallback "?" below keeps a missing key from passing as an empty one.
        EXPECT_TRUE(ini.keyExists(section, key)) << c.key;
        EXPECT_EQ(ini.readString(section, key, QStringLiteral("?")), QString::fromLatin1(c.text)) << c.key;
    }
    // The table above has 18 KLOK entries, ten single settings and eight time slots, so a save
    // that added another key would show here.
    EXPECT_EQ(ini.keys(QStringLiteral("KLOK")).size(), 18);
    EXPECT_EQ(ini.readString(QStringLiteral("RESET"), QStringLiteral("OTHER")), QStringLiteral("x"));
    EXPECT_EQ(ini.readString(QStringLiteral("UPGRADE"), QStringLiteral("KEEP")), QStringLiteral("1"));
    // Compares raw bytes, so the comment line, the line ends and the place of the first section
    // must all survive the save.
    EXPECT_TRUE(readFile(ini.resolvedPath()).startsWith("; kept\r\n[RESET]\r\nDEELTAL=8\r\n"));

    const IniFile verwerk(QDir(payroll).filePath(QStringLiteral("verwerk.ini")));
    for (const char *key : {"STUKW1", "STUKW2", "STUKW3", "STUKW4"})
        EXPECT_EQ(verwerk.readString(QStringLiteral("BIOKLOK"), QString::fromLatin1(key)),
                  QStringLiteral("0"));
    EXPECT_EQ(IniFile(QDir(home).filePath(QStringLiteral("klok.ini")))
                  .readString(QStringLiteral("COUNTER"), QStringLiteral("TELLER")),
              QStringLiteral("1"));
}

// Sets values that differ from the defaults, saves them and loads them into a second object, so
// that what is read back can come only from the files.
TEST_F(ClockSettings, ValuesGoBackAsShownAndReadBackTheSame)
{
    attendance::ClockSettings settings;
    settings.fullHours = QStringLiteral("45,5"); // a number text is kept as typed
    // Not a number at all, yet it must come back unchanged: settings typed as text are not checked
    // or converted on the way.
    settings.lunchMinutes = QStringLiteral("abc");
    settings.holidaySeparate = true;
    settings.holidayAccount = 8;
    settings.clockLunch = 1;
    settings.startingTime = QTime(7, 30);
    // These slots are not the ones a load uses for missing keys: V_UIT2 is 23:00 here, while the
    // save test above finds 18:00. A load that ignored the stored keys would therefore be noticed.
    settings.timeSlots = attendance::defaultTimeSlots();
    settings.mobileFileName = QStringLiteral("clock.csv");
    settings.pieceWork = {true, false, true, false};
    settings.backupCounter = 12;
    settings.save(folders());

    const IniFile ini = resetIni();
    EXPECT_EQ(ini.readString(QStringLiteral("KLOK"), QStringLiteral("VOLURE")), QStringLiteral("45,5"));
    EXPECT_EQ(ini.readString(QStringLiteral("KLOK"), QStringLiteral("HOLIDAY")), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("KLOK"), QStringLiteral("STARTINGTIME")),
              QStringLiteral("07:30:00"));
    EXPECT_EQ(ini.readString(QStringLiteral("KLOK"), QStringLiteral("V_UIT2")), QStringLiteral("23:00:00"));

    attendance::ClockSettings read;
    read.load(folders());
    EXPECT_EQ(read.fullHours, QStringLiteral("45,5"));
    EXPECT_EQ(read.lunchMinutes, QStringLiteral("abc"));
    EXPECT_TRUE(read.holidaySeparate);
    EXPECT_EQ(read.holidayAccount, 8);
    EXPECT_EQ(attendance::holidayAccountLine(read.holidayAccount), 10);
    EXPECT_EQ(read.clockLunch, 1);
    EXPECT_EQ(read.startingTime, QTime(7, 30));
    // Was not set above, so the object's own default was written and read back.
    EXPECT_EQ(read.closingTime, QTime(17, 0));
    EXPECT_EQ(read.timeSlots, attendance::defaultTimeSlots());
    EXPECT_EQ(read.mobileFileName, QStringLiteral("clock.csv"));
    EXPECT_EQ(read.pieceWork, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(read.backupCounter, 12);
}

// The file mixes colons with the dots of the regional format. Both must be understood, also with
// one digit for the hour, whereas a save writes the regional form alone: 7:00:00 comes back as
// 07.00.00.
TEST_F(ClockSettings, TimesAreReadInTheRegionalFormatAndWithAnHourOfOneDigit)
{
    writeFile(QDir(payroll).filePath(QStringLiteral("reset.ini")),
              "[KLOK]\r\nV_IN1=7:00:00\r\nV_IN2=9:05:00\r\nSTARTINGTIME=06.45.00\r\n");
    platform::core::RegionalSettings regional;
    regional.longTimeFormat = QStringLiteral("HH.mm.ss");
    // Has to be in force before the load, which reads times by the current regional settings, and
    // stay so for the save.
    platform::core::RegionalSettings::setCurrent(regional);
    attendance::ClockSettings settings;
    settings.load(folders());
    EXPECT_EQ(settings.timeSlots.in1From, QTime(7, 0));
    EXPECT_EQ(settings.timeSlots.in1To, QTime(9, 5));
    EXPECT_EQ(settings.startingTime, QTime(6, 45));
    settings.save(folders());
    EXPECT_EQ(resetIni().readString(QStringLiteral("KLOK"), QStringLiteral("V_IN1")),
              QStringLiteral("07.00.00"));
}

// Positions 1 to 8 give the line by adding 2. Position 0, 9 and above the list, and -1 for no
// choice all give 0, which stands for no line.
TEST_F(ClockSettings, HolidayAccountPositionsNameLinesThreeToTen)
{
    const QList<std::pair<int, int>> cases{{0, 0}, {1, 3}, {2, 4}, {8, 10}, {9, 0}, {-1, 0}};
    for (const auto &[position, line] : cases)
        EXPECT_EQ(attendance::holidayAccountLine(position), line) << position;
}

TEST_F(ClockSettings, FilesAreFoundWithoutRegardToCase)
{
    writeFile(QDir(home).filePath(QStringLiteral("Klok.ini")), "[COUNTER]\r\nTELLER=7\r\n");
    writeFile(QDir(payroll).filePath(QStringLiteral("VERWERK.INI")), "[BIOKLOK]\r\nSTUKW3=1\r\n");
    // A folder of its own, apart from payroll and home, because clockDriver is given the folder to
    // look in. Home has no pklok.ini, so the same question there gives an empty text and no error.
    QDir program(dir.filePath(QStringLiteral("program")));
    QDir().mkpath(program.path());
    writeFile(program.filePath(QStringLiteral("pklok.ini")), "[KLOK]\r\nHUIDIGEDLL=coins.so\r\n");

    attendance::ClockSettings settings;
    settings.load(folders());
    EXPECT_EQ(settings.backupCounter, 7);
    EXPECT_EQ(settings.pieceWork, (std::array<bool, 4>{false, false, true, false}));
    EXPECT_EQ(attendance::ClockSettings::clockDriver(program.path()), QStringLiteral("coins.so"));
    EXPECT_EQ(attendance::ClockSettings::clockDriver(home), QString());

    settings.backupCounter = 8;
    settings.save(folders());
    // QDir matches name patterns without regard to case unless told otherwise, so a second file
    // made as klok.ini would appear in this list next to Klok.ini.
    EXPECT_EQ(QDir(home).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase),
              QStringList{QStringLiteral("Klok.ini")});
    // The file is compared whole: the save changes the number and adds nothing else.
    EXPECT_EQ(readFile(QDir(home).filePath(QStringLiteral("Klok.ini"))),
              QByteArray("[COUNTER]\r\nTELLER=8\r\n"));
    EXPECT_EQ(QDir(payroll).entryList({QStringLiteral("verwerk.ini")}, QDir::Files),
              QStringList{QStringLiteral("VERWERK.INI")});
}

// A load that stops half way leaves the object with a mix of values read and defaults. The
// following save must not write those defaults over keys that the load did not reach, or the
// user's settings would be lost after one bad time.
TEST_F(ClockSettings, ATimeThatDoesNotConvertStopsTheLoadAndTheKeysNotReachedStayInTheFile)
{
    writeFile(
        QDir(payroll).filePath(QStringLiteral("RESET.INI")),
        "[KLOK]\r\nALLOWINCE=15\r\nSTARTINGTIME=25:00:00\r\nCLOSINGTIME=16:00:00\r\nV_IN1=06:00:00\r\n");
    writeFile(QDir(home).filePath(QStringLiteral("klok.ini")), "[COUNTER]\r\nTELLER=41\r\n");
    attendance::ClockSettings settings;
    try {
        settings.load(folders());
        FAIL() << "no conversion error";
    } catch (const attendance::ClockError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'25:00:00' is not a valid time"));
    }
    EXPECT_EQ(settings.allowanceMinutes, QStringLiteral("15")); // read before the failure
    EXPECT_EQ(settings.closingTime, QTime(17, 0));              // not reached
    // The file holds 41; the 1 is the default, since the load stopped before it came to this file.
    EXPECT_EQ(settings.backupCounter, 1);

    // The screen's close: what it showed goes back; a value it never read stays as the file has it,
    // unless it was changed.
    settings.timeSlots.in1To = QTime(10, 0);
    // Three outcomes follow. ALLOWINCE was read and goes back as 15. STARTINGTIME was reached but
    // could not be converted, so its default 08:00:00 replaces the bad text. CLOSINGTIME was not
    // reached and keeps 16:00:00, although the object holds 17:00.
    settings.save(folders());
    const IniFile ini = resetIni();
    EXPECT_EQ(ini.readString(QStringLiteral("KLOK"), QStringLiteral("ALLOWINCE")), QStringLiteral("15"));
    EXPECT_EQ(ini.readString(QStringLiteral("KLOK"), QStringLiteral("STARTINGTIME")),
              QStringLiteral("08:00:00"));
    EXPECT_EQ(ini.readString(QStringLiteral("KLOK"), QStringLiteral("CLOSINGTIME")),
              QStringLiteral("16:00:00"));
    EXPECT_EQ(ini.readString(QStringLiteral("KLOK"), QStringLiteral("V_IN1")), QStringLiteral("06:00:00"));
    // Not reached by the load, but changed from its default of 09:00 to 10:00 since then, so it is
    // written.
    EXPECT_EQ(ini.readString(QStringLiteral("KLOK"), QStringLiteral("V_IN2")), QStringLiteral("10:00:00"));
    // Neither reached nor changed, so the save does not even create the key, unlike the save after
    // a full load, which writes all defaults.
    EXPECT_FALSE(ini.keyExists(QStringLiteral("KLOK"), QStringLiteral("V_IN3")));
    EXPECT_EQ(IniFile(QDir(home).filePath(QStringLiteral("klok.ini")))
                  .readString(QStringLiteral("COUNTER"), QStringLiteral("TELLER")),
              QStringLiteral("41"));
}
