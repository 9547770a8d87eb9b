// The coin clock's driver library: finding it, its header, the coin on the reader and the
// download file RECORDS.DAT read into the punch table, with the test drivers built beside the
// tests standing in for the clock; and the screen's "Download Coin system" and ReadCoin commands.

#include "ClockImportFixture.h"
#include "ClockScreenFixture.h"

#include "attendance/logic/ClockDriver.h"
#include "attendance/logic/ClockError.h"

#include "data/logic/Unitdata.h"

#include "platform/ini/IniFile.h"

#include "support/QtPrint.h"

#include <QAction>
#include <QFile>

#include <gtest/gtest.h>

using attendance::ClockError;
using attendance::testing::builtLibrary;
using attendance::testing::storedPunches;
using platform::ui::Answer;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// An environment variable set for the length of a scope.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value) : name_(name), had_(qEnvironmentVariableIsSet(name))
    {
        saved_ = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    bool had_;
    QByteArray saved_;
};

void nameDriver(const QString &programFolder, const QString &name)
{
    platform::ini::IniFile(QDir(programFolder).filePath(text("PKLOK.INI")))
        .writeString(text("KLOK"), text("HUIDIGEDLL"), name);
}

void copyDriver(const char *file, const QString &home)
{
    const QString target = QDir(home).filePath(QString::fromLatin1(file));
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(builtLibrary(file), target));
}

} // namespace

class ClockDriver : public ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        program = dir.filePath(text("program"));
        QDir().mkpath(program);
        records = QDir(program).filePath(text("RECORDS.DAT"));
        copyDriver(KLOK_PROBE_FILE, home);
        copyDriver(KLOK_HEADER_ONLY_FILE, home);
        copyDriver(DYNLIB_PROBE_FILE, home);
    }
    QString records;
    QString program;
};

// ---- the drivers ----

struct DriverCase
{
    const char *name;
    const char *file;
    bool isDriver;
    const char *header;
};

class ClockDrivers : public ClockDriver, public ::testing::WithParamInterface<DriverCase>
{
};

TEST_P(ClockDrivers, AreKnownByTheirHeaderCall)
{
    const DriverCase c = GetParam();
    const QString path = QDir(home).filePath(text(c.file));
    EXPECT_EQ(attendance::IsClockDriver(path), c.isDriver);
    EXPECT_EQ(attendance::GetClockHeader(path), text(c.header));
}

INSTANTIATE_TEST_SUITE_P(
    ClockDriver, ClockDrivers,
    ::testing::Values(DriverCase{"Probe", KLOK_PROBE_FILE, true, "Test clock driver 1.0"},
                      DriverCase{"HeaderOnly", KLOK_HEADER_ONLY_FILE, true, "Test clock driver 1.0"},
                      DriverCase{"AnotherLibrary", DYNLIB_PROBE_FILE, false, ""},
                      DriverCase{"NoFile", "libklok_missing.so", false, ""}),
    [](const auto &param) { return std::string(param.param.name); });

class DriverNames : public ClockDriver, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(DriverNames, ThatAreNoBareFileNameLoadNothing)
{
    nameDriver(program, text(GetParam()));
    const ScopedEnv coin("KLOK_PROBE_COIN", "12345");
    EXPECT_EQ(attendance::clockDriverPath(program, home), QString());
    EXPECT_EQ(attendance::KryMagneetNr(program, home), std::nullopt);
    EXPECT_FALSE(attendance::DownloadClockRecords(attendance::clockDriverPath(program, home), records));
}

INSTANTIATE_TEST_SUITE_P(ClockDriver, DriverNames,
                         ::testing::Values("", "../libklok_probe.so", "a/b.so", "..\\libklok_probe.so", ".",
                                           ".."),
                         [](const auto &param) {
                             std::string name;
                             for (const char *at = param.param; *at; ++at)
                                 name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
                             return "Name_" + name + std::to_string(param.index);
                         });

TEST_F(ClockDriver, TheNamedDriverIsTakenFromTheHomeFolder)
{
    nameDriver(program, text(KLOK_PROBE_FILE));
    EXPECT_EQ(attendance::clockDriverPath(program, home), QDir(home).filePath(text(KLOK_PROBE_FILE)));
}

// ---- the coin on the reader ----

struct CoinCase
{
    const char *name;
    const char *driver;
    std::optional<const char *> coin; // none: no number
};

class CoinNumbers : public ClockDriver, public ::testing::WithParamInterface<CoinCase>
{
};

TEST_P(CoinNumbers, AreTheFirstLineOfTheNumberFile)
{
    const CoinCase c = GetParam();
    nameDriver(program, text(c.driver));
    const ScopedEnv coin("KLOK_PROBE_COIN", c.coin ? QByteArray(*c.coin) : QByteArray("99"));
    const ScopedEnv folder("TMPDIR", dir.path().toUtf8());
    const std::optional<QString> number = attendance::KryMagneetNr(program, home);
    if (c.coin)
        EXPECT_EQ(number, std::optional<QString>(text(*c.coin)));
    else
        EXPECT_EQ(number, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(ClockDriver, CoinNumbers,
                         ::testing::Values(CoinCase{"Coin", KLOK_PROBE_FILE, "12345"},
                                           CoinCase{"EmptyFirstLine", KLOK_PROBE_FILE, ""},
                                           CoinCase{"HeaderOnly", KLOK_HEADER_ONLY_FILE, std::nullopt},
                                           CoinCase{"AnotherLibrary", DYNLIB_PROBE_FILE, std::nullopt},
                                           CoinCase{"NoDriverFile", "libklok_missing.so", std::nullopt}),
                         [](const auto &param) { return std::string(param.param.name); });

// ---- RECORDS.DAT ----

struct RecordsLine
{
    const char *name;
    const char *line;
    const char *punch; // as storedPunches writes it
};

class RecordsLines : public ClockDriver, public ::testing::WithParamInterface<RecordsLine>
{
};

TEST_P(RecordsLines, AreStoredWithoutStatusOrName)
{
    const RecordsLine c = GetParam();
    testsupport::writeFile(records, QByteArray(c.line) + "\r\n");
    EXPECT_TRUE(attendance::ImportRecordsFile(*punches, records));
    EXPECT_EQ(storedPunches(home), QStringList{text(c.punch)});
    EXPECT_FALSE(QFile::exists(records));
}

INSTANTIATE_TEST_SUITE_P(
    ClockDriver, RecordsLines,
    ::testing::Values(RecordsLine{"TwoDigitYear", "101,5/1/24,07:30:00", "101|2024-01-05|07:30:00|||||"},
                      RecordsLine{"FourDigitYear", "101,5/1/2024,07:30:00", "101|2024-01-05|07:30:00|||||"},
                      RecordsLine{"OneDigitHour", "C7,31/12/23,7:05:09", "C7|2023-12-31|07:05:09|||||"},
                      RecordsLine{"NumberAsItStands", " 0042 ,05/01/24,17:00:00",
                                  " 0042 |2024-01-05|17:00:00|||||"}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(ClockDriver, AnEmptyRecordsFileStoresNothingAndIsDeleted)
{
    testsupport::writeFile(records, QByteArray());
    EXPECT_TRUE(attendance::ImportRecordsFile(*punches, records));
    EXPECT_EQ(storedPunches(home), QStringList());
    EXPECT_FALSE(QFile::exists(records));
}

TEST_F(ClockDriver, NoRecordsFileIsNoImport)
{
    EXPECT_FALSE(attendance::ImportRecordsFile(*punches, records));
    EXPECT_EQ(storedPunches(home), QStringList());
}

struct BadRecords
{
    const char *name;
    const char *lines;
    const char *error;
};

class BadRecordsFiles : public ClockDriver, public ::testing::WithParamInterface<BadRecords>
{
};

TEST_P(BadRecordsFiles, NameTheLineStoreNothingAndKeepTheFile)
{
    const BadRecords c = GetParam();
    const QByteArray bytes(c.lines);
    testsupport::writeFile(records, bytes);
    try {
        attendance::ImportRecordsFile(*punches, records);
        ADD_FAILURE() << "imported";
    } catch (const ClockError &e) {
        EXPECT_EQ(e.message(), text(c.error));
    }
    EXPECT_EQ(storedPunches(home), QStringList());
    EXPECT_EQ(testsupport::readFile(records), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    ClockDriver, BadRecordsFiles,
    ::testing::Values(BadRecords{"NoSuchMonth", "101,5/13/24,07:30:00\r\n",
                                 "Line 1 (101,5/13/24,07:30:00): '5/13/24' is not a valid date"},
                      BadRecords{"SecondLineNoTime", "101,5/1/24,07:30:00\r\n102,5/1/24,7h30\r\n",
                                 "Line 2 (102,5/1/24,7h30): '7h30' is not a valid time"},
                      BadRecords{"DayNotANumber", "101,x/1/24,07:30:00\r\n",
                                 "Line 1 (101,x/1/24,07:30:00): 'x' is not a valid integer value"},
                      BadRecords{"NoDate", "101\r\n", "Line 1 (101): '' is not a valid date"}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(ClockDriver, TheProbeDownloadsItsFileAndASecondDownloadAddsNothing)
{
    nameDriver(program, text(KLOK_PROBE_FILE));
    const QString source = dir.filePath(text("device.txt"));
    testsupport::writeFile(source, "101,5/1/24,07:30:00\r\n102,5/1/24,07:31:00\r\n");
    const ScopedEnv device("KLOK_PROBE_RECORDS", source.toUtf8());
    const QStringList expected{text("101|2024-01-05|07:30:00|||||"), text("102|2024-01-05|07:31:00|||||")};
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(attendance::DownloadClockRecords(attendance::clockDriverPath(program, home), records));
        EXPECT_EQ(testsupport::readFile(records), testsupport::readFile(source));
        EXPECT_TRUE(attendance::ImportRecordsFile(*punches, records));
        EXPECT_EQ(storedPunches(home), expected) << "run " << run + 1;
    }
}

TEST_F(ClockDriver, ADriverWithoutDownloadDoesNothing)
{
    nameDriver(program, text(KLOK_HEADER_ONLY_FILE));
    EXPECT_FALSE(attendance::DownloadClockRecords(attendance::clockDriverPath(program, home), records));
    EXPECT_FALSE(QFile::exists(records));
}

// ---- the screen's commands ----

namespace {

struct CoinScreen : attendance::testing::ClockScreen
{
    CoinScreen()
    {
        addEmployee(7, text("Botha JP"), text("B7"));
        setPeriod(1, QDate(2024, 1, 1), QDate(2024, 1, 31));
        copyDriver(KLOK_PROBE_FILE, open.home());
        copyDriver(KLOK_HEADER_ONLY_FILE, open.home());
    }
    QStringList numbers() const
    {
        return rows(open.folder(), text("BSTAAT.DB"),
                    {text("Nommer"), text("Magneetnr"), text("Alfanommer")});
    }
    void readCoin(const char *item)
    {
        ASSERT_TRUE(run([&](TForm3800P &form) {
            Formdata->Table16.first();
            form.findChild<QAction *>(text(item))->trigger();
        }));
    }
};

const QString kAsk = text("confirmation: Read coin and replace coin number? -> ");
const QString kFinal = text("confirmation: Final warning - Read coin and replace coin number? -> ");
const QString kForm = text("form TForm3800P -> rejected");

} // namespace

struct ReadCoinCase
{
    const char *name;
    const char *item;
    const char *driver;
    std::vector<Answer> answers;
    QStringList lines;
    QStringList numbers;
};

class ReadCoinCommands : public ::testing::TestWithParam<ReadCoinCase>
{
};

TEST_P(ReadCoinCommands, WriteTheCoinIntoTheCurrentRecordAfterTwoQuestions)
{
    const ReadCoinCase c = GetParam();
    CoinScreen f;
    nameDriver(f.open.home(), text(c.driver));
    const ScopedEnv coin("KLOK_PROBE_COIN", "12345");
    const ScopedEnv folder("TMPDIR", f.open.home().toUtf8());
    for (Answer a : c.answers)
        f.ui.answer(a);
    f.readCoin(c.item);
    EXPECT_EQ(f.ui.lines(), QStringList{kForm} + c.lines);
    EXPECT_EQ(f.numbers(), c.numbers);
    EXPECT_EQ(f.ui.problems(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(ClockDriver, ReadCoinCommands,
                         ::testing::Values(ReadCoinCase{"IntoMagneetnr",
                                                        "ReadCoin1",
                                                        KLOK_PROBE_FILE,
                                                        {Answer::Yes, Answer::Yes},
                                                        {kAsk + text("Yes"), kFinal + text("Yes")},
                                                        {text("Nommer=7 Magneetnr=12345 Alfanommer=")}},
                                           ReadCoinCase{"IntoAlfanommer",
                                                        "ReadCoin2",
                                                        KLOK_PROBE_FILE,
                                                        {Answer::Yes, Answer::Yes},
                                                        {kAsk + text("Yes"), kFinal + text("Yes")},
                                                        {text("Nommer=7 Magneetnr=B7 Alfanommer=12345")}},
                                           ReadCoinCase{"NoToTheFirst",
                                                        "ReadCoin1",
                                                        KLOK_PROBE_FILE,
                                                        {Answer::No},
                                                        {kAsk + text("No")},
                                                        {text("Nommer=7 Magneetnr=B7 Alfanommer=")}},
                                           ReadCoinCase{"NoToTheFinal",
                                                        "ReadCoin2",
                                                        KLOK_PROBE_FILE,
                                                        {Answer::Yes, Answer::No},
                                                        {kAsk + text("Yes"), kFinal + text("No")},
                                                        {text("Nommer=7 Magneetnr=B7 Alfanommer=")}},
                                           ReadCoinCase{"NoDriver",
                                                        "ReadCoin1",
                                                        KLOK_HEADER_ONLY_FILE,
                                                        {Answer::Yes, Answer::Yes},
                                                        {kAsk + text("Yes"), kFinal + text("Yes"),
                                                         text("message: No coin number could be read.")},
                                                        {text("Nommer=7 Magneetnr=B7 Alfanommer=")}}),
                         [](const auto &param) { return std::string(param.param.name); });

TEST(ClockDriverScreen, DownloadCoinSystemStoresThePunchesDeletesTheFileAndAsksForTheNames)
{
    CoinScreen f;
    nameDriver(f.open.home(), text(KLOK_PROBE_FILE));
    const QString source = QDir(f.open.folder()).filePath(text("device.txt"));
    testsupport::writeFile(source, "B7,5/1/24,07:30:00\r\n");
    const ScopedEnv device("KLOK_PROBE_RECORDS", source.toUtf8());
    f.ui.answer(Answer::Yes);
    ASSERT_TRUE(f.run([&](TForm3800P &form) { form.DownloadCoinsystem1->trigger(); }));
    EXPECT_EQ(f.ui.lines(), (QStringList{kForm, text("information: Fill in the names? -> Yes")}));
    EXPECT_EQ(storedPunches(f.open.home()), QStringList{text("B7|2024-01-05|07:30:00|Botha JP||||")});
    EXPECT_FALSE(QFile::exists(QDir(f.open.home()).filePath(text("RECORDS.DAT"))));
}

TEST(ClockDriverScreen, DownloadCoinSystemWithoutADownloadCallDoesNothingSilently)
{
    CoinScreen f;
    nameDriver(f.open.home(), text(KLOK_HEADER_ONLY_FILE));
    ASSERT_TRUE(f.run([&](TForm3800P &form) { form.DownloadCoinsystem1->trigger(); }));
    EXPECT_EQ(f.ui.lines(), QStringList{kForm});
    EXPECT_EQ(storedPunches(f.open.home()), QStringList());
}

TEST(ClockDriverScreen, ABadRecordsFileIsReportedAndKept)
{
    CoinScreen f;
    nameDriver(f.open.home(), text(KLOK_PROBE_FILE));
    const QString source = QDir(f.open.folder()).filePath(text("device.txt"));
    testsupport::writeFile(source, "B7,5/1/24,07:30:00\r\nB7,5/13/24,17:30:00\r\n");
    const ScopedEnv device("KLOK_PROBE_RECORDS", source.toUtf8());
    ASSERT_TRUE(f.run([&](TForm3800P &form) { form.DownloadCoinsystem1->trigger(); }));
    EXPECT_EQ(
        f.ui.lines(),
        (QStringList{kForm, text("error: Line 2 (B7,5/13/24,17:30:00): '5/13/24' is not a valid date")}));
    EXPECT_EQ(storedPunches(f.open.home()), QStringList());
    EXPECT_TRUE(QFile::exists(QDir(f.open.home()).filePath(text("RECORDS.DAT"))));
}

TEST(ClockDriverScreen, ADownloadThatLeavesNoFileOnlyAsksForTheNames)
{
    CoinScreen f;
    nameDriver(f.open.home(), text(KLOK_PROBE_FILE));
    qunsetenv("KLOK_PROBE_RECORDS");
    f.ui.answer(Answer::No);
    ASSERT_TRUE(f.run([&](TForm3800P &form) { form.DownloadCoinsystem1->trigger(); }));
    EXPECT_EQ(f.ui.lines(), (QStringList{kForm, text("information: Fill in the names? -> No")}));
    EXPECT_EQ(storedPunches(f.open.home()), QStringList());
}
