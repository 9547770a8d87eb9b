// The mobile clock: its clocking file read into the punch table with the distance from the work
// site and copied to its backup, the file fetched from an FTP server on 127.0.0.1, and the
// mobile numbers made the second clock numbers.

#include "ClockImportFixture.h"
#include "ClockScreenFixture.h"

#include "attendance/logic/ClockError.h"
#include "attendance/logic/ClockWork.h"
#include "attendance/logic/MobileClock.h"
#include "attendance/logic/Punches.h"

#include "data/logic/InstallationSettings.h"
#include "data/logic/Unitdata.h"

#include "platform/core/RegionalSettings.h"
#include "platform/ini/IniFile.h"

#include "support/QtPrint.h"
#include "support/TestServers.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using attendance::ClockError;
using attendance::testing::clockFixture;
using attendance::testing::storedPunches;
using platform::ui::Answer;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

const QDate kJan5(2024, 1, 5);

struct Quiet : attendance::ClockProgress
{
    void start(int) override {}
    void step() override {}
    void reset() override {}
};

} // namespace

class MobileClock : public ClockTest
{
protected:
    int read(const QString &path, int counter = 6)
    {
        return attendance::ReadMobileFile(*punches, path, home, kJan5, counter, text("-26.000"),
                                          text("28.000"));
    }
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(text("sss.txt"));
        testsupport::writeFile(path, bytes);
        return path;
    }
};

// ---- the clocking file ----

TEST_F(MobileClock, TheFileGivesItsPunchesUpToAnEmptyNumberAndEveryLineToTheBackup)
{
    EXPECT_EQ(read(clockFixture(text("mobile.txt"))), 7);
    EXPECT_EQ(storedPunches(home),
              (QStringList{text("+27821234567|2024-01-05|07:30:00||IN|-26.003|28.004|0.005"),
                           text("+27829876543|2024-01-05|08:00:00||IN|0.000|0.000|0.000"),
                           text("+27821234567|2024-01-05|16:45:10||OUT|-26.000|28.000|0.000")}));
    const QString backup = QDir(home).filePath(text("Tazu_202415_7.dat"));
    EXPECT_EQ(testsupport::readFile(backup), testsupport::readFile(clockFixture(text("Tazu_202415_7.dat"))));
}

TEST_F(MobileClock, ASecondReadAddsNoPunchAndTakesTheNextFreeBackupName)
{
    const QString path = clockFixture(text("mobile.txt"));
    EXPECT_EQ(read(path), 7);
    EXPECT_EQ(read(path, 6), 8);
    EXPECT_EQ(storedPunches(home).size(), 3);
    EXPECT_TRUE(QFile::exists(QDir(home).filePath(text("Tazu_202415_8.dat"))));
}

TEST_F(MobileClock, BytesOfTheLinesAreCopiedUnchanged)
{
    const QByteArray line = "+27821234567,2024-01-05 07:30:00,IN\xe9,-26.003,28.004";
    read(write(line + "\n"));
    EXPECT_EQ(testsupport::readFile(QDir(home).filePath(text("Tazu_202415_7.dat"))), line + "\r\n");
}

struct PositionCase
{
    const char *name;
    const char *lat, *lon;         // of the punch
    const char *siteLat, *siteLon; // the reference boxes
    bool commaLocale;
    const char *stored; // lat|lon|distance
};

class MobilePositions : public ::testing::TestWithParam<PositionCase>
{
};

TEST_P(MobilePositions, GiveTheDistanceFromTheSite)
{
    const PositionCase c = GetParam();
    platform::core::RegionalSettings settings;
    if (c.commaLocale)
        settings.decimalSeparator = QLatin1Char(',');
    platform::core::RegionalSettings::setCurrent(settings);
    const QByteArray line = QByteArray("+27821234567,2024-01-05 07:30:00,IN,") + c.lat + "," + c.lon;
    const attendance::MobileFile file =
        attendance::convertMobileFile({line}, text(c.siteLat), text(c.siteLon));
    platform::core::RegionalSettings::setCurrent({});
    ASSERT_EQ(file.punches.size(), 1);
    ASSERT_TRUE(file.punches.front().position);
    const attendance::PunchPosition &p = *file.punches.front().position;
    EXPECT_EQ(
        QStringLiteral("%1|%2|%3").arg(p.lat, 0, 'f', 3).arg(p.lon, 0, 'f', 3).arg(p.distance, 0, 'f', 3),
        text(c.stored));
}

INSTANTIATE_TEST_SUITE_P(
    MobileClock, MobilePositions,
    ::testing::Values(
        PositionCase{"NearTheSite", "-26.003", "28.004", "-26.000", "28.000", false, "-26.003|28.004|0.005"},
        PositionCase{"UnderACommaLocale", "-26.003", "28.004", "-26.000", "28.000", true,
                     "-26.003|28.004|0.005"},
        PositionCase{"AtTheSite", "-26.000", "28.000", "-26.000", "28.000", false, "-26.000|28.000|0.000"},
        PositionCase{"LatitudeUnreadable", "x", "28.004", "-26.000", "28.000", false, "0.000|0.000|0.000"},
        PositionCase{"LongitudeWithAComma", "-26.003", "28,004", "-26.000", "28.000", false,
                     "0.000|0.000|0.000"},
        PositionCase{"ReferenceUnreadable", "-26.003", "28.004", "", "28.000", false, "0.000|0.000|0.000"},
        PositionCase{"HalfAwayFromZero", "0.0005", "0", "0", "0", false, "0.001|0.000|0.001"}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(MobileClock, AStatusIsCutToFiveCharacters)
{
    const attendance::MobileFile file = attendance::convertMobileFile(
        {"+27821234567,2024-01-05 07:30:00,BREAKOUT,-26,28"}, text("-26"), text("28"));
    ASSERT_EQ(file.punches.size(), 1);
    EXPECT_EQ(file.punches.front().status, text("BREAK"));
}

TEST_F(MobileClock, ADateThatDoesNotConvertStoresNothingAndMakesNoBackup)
{
    try {
        read(write(
            "+27821234567,2024-01-05 07:30:00,IN,-26,28\n+27821234567,2024-13-05 07:30:00,IN,-26,28\n"));
        ADD_FAILURE() << "read";
    } catch (const ClockError &e) {
        EXPECT_EQ(
            e.message(),
            text("Line 2 (+27821234567,2024-13-05 07:30:00,IN,-26,28): '2024-13-05' is not a valid date"));
    }
    EXPECT_EQ(storedPunches(home), QStringList());
    EXPECT_EQ(QDir(home).entryList({text("Tazu_*")}), QStringList());
}

// ---- the download file's name ----

struct NameCase
{
    const char *name;
    const char *file;
    bool allowed;
};

class DownloadNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(DownloadNames, AreBareNamesOfNoPayrollFile)
{
    const NameCase c = GetParam();
    EXPECT_EQ(attendance::refusedDownloadName(text(c.file)),
              c.allowed ? QString() : text("The download file name is not allowed: ") + text(c.file));
}

INSTANTIATE_TEST_SUITE_P(
    MobileClock, DownloadNames,
    ::testing::Values(NameCase{"Text", "clock.txt", true}, NameCase{"Default", "sss.txt", true},
                      NameCase{"Table", "Firma.db", false}, NameCase{"Index", "BSTAAT.PX", false},
                      NameCase{"SecondaryIndex", "BSTAAT.XG0", false}, NameCase{"Memo", "AANSTEL.MB", false},
                      NameCase{"Settings", "RESET.INI", false}, NameCase{"Lock", "BSTAAT.DB-lock", false},
                      NameCase{"Journal", "Data.db-journal", false}, NameCase{"Up", "../x.txt", false},
                      NameCase{"Back", "a\\x.txt", false}, NameCase{"Empty", "", false}),
    [](const auto &param) { return std::string(param.param.name); });

// ---- the download ----

class MobileDownload : public ClockTest
{
protected:
    static inline std::unique_ptr<QTemporaryDir> servers;
    static inline std::unique_ptr<nettest::TestServer> strict, plain;

    static QString at(const QString &relative) { return servers->filePath(relative); }

    static void startServer(std::unique_ptr<nettest::TestServer> &server, const QString &name, bool tls)
    {
        QDir().mkpath(at(name + text("/clock")));
        server = std::make_unique<nettest::TestServer>();
        QStringList args{text("--root"), at(name),           text("--user"),
                         text("mobile"), text("--password"), text("M0b!le")};
        if (tls)
            args << text("--tls") << text("--certfile") << at(text("server.crt")) << text("--keyfile")
                 << at(text("server.key")) << text("--tls-control-required") << text("--tls-data-required");
        server->start(nettest::serverScript(text("ftp_server.py")), args, at(name + text(".log")));
        server->waitUntilReady();
    }

    static void SetUpTestSuite()
    {
        servers = std::make_unique<QTemporaryDir>();
        nettest::makeCertificate(servers->path(), text("server"), text("localhost"),
                                 text("DNS:localhost,IP:127.0.0.1"));
        startServer(strict, text("strict"), true);
        startServer(plain, text("plain"), false);
    }

    static void TearDownTestSuite()
    {
        strict.reset();
        plain.reset();
        servers.reset();
    }

    void SetUp() override
    {
        ClockTest::SetUp();
        program = dir.filePath(text("program"));
        QDir().mkpath(program);
        for (const char *server : {"strict", "plain"})
            testsupport::writeFile(at(QString::fromLatin1(server) + text("/clock/clock.txt")),
                                   "+27821234567,fresh\r\n");
        server(*strict, false);
    }

    void server(const nettest::TestServer &s, bool plainFtp, int port = 0)
    {
        platform::ini::IniFile ini(QDir(program).filePath(data::InstallationSettingsFile));
        const QString section = text("MobileClock");
        ini.writeString(section, text("Host"), text("127.0.0.1"));
        ini.writeInteger(section, text("Port"), port ? port : s.port());
        ini.writeString(section, text("User"), text("mobile"));
        ini.writeString(section, text("Password"), text("M0b!le"));
        ini.writeString(section, text("Folder"), text("clock"));
        ini.writeBool(section, text("PlainFtp"), plainFtp);
        ini.writeString(section, text("CAFile"), at(text("server.crt")));
    }

    void name(const char *file)
    {
        platform::ini::IniFile(QDir(payroll).filePath(text("RESET.INI")))
            .writeString(text("MOBILE_CLOCK"), text("FILENAME"), text(file));
    }

    static int sessions(const QString &log)
    {
        return int(testsupport::readFile(log).count("FTP session opened"));
    }

    QString program;
};

TEST_F(MobileDownload, TheNamedFileArrivesInThePayrollFolderOverTls)
{
    name("clock.txt");
    EXPECT_EQ(attendance::RunKLreg(payroll, program), attendance::MobileDownload::Done);
    EXPECT_EQ(testsupport::readFile(QDir(payroll).filePath(text("clock.txt"))),
              QByteArray("+27821234567,fresh\r\n"));
    // The password is stored protected once read, and never in the clear.
    const QString stored = platform::ini::IniFile(QDir(program).filePath(data::InstallationSettingsFile))
                               .readString(text("MobileClock"), text("Password"));
    EXPECT_FALSE(stored.contains(text("M0b!le")));
}

TEST_F(MobileDownload, WithoutTheKeyTheFileIsSssTxt)
{
    testsupport::writeFile(at(text("strict/clock/sss.txt")), "sss\r\n");
    EXPECT_EQ(attendance::mobileDownloadName(payroll), text("sss.txt"));
    EXPECT_EQ(attendance::RunKLreg(payroll, program), attendance::MobileDownload::Done);
    EXPECT_EQ(testsupport::readFile(QDir(payroll).filePath(text("sss.txt"))), QByteArray("sss\r\n"));
}

TEST_F(MobileDownload, AFailedConnectionKeepsTheEarlierCopy)
{
    name("clock.txt");
    const QString local = QDir(payroll).filePath(text("clock.txt"));
    testsupport::writeFile(local, "earlier\r\n");
    // Nothing listens on port 1: the server is gone.
    platform::ini::IniFile(QDir(program).filePath(data::InstallationSettingsFile))
        .writeInteger(text("MobileClock"), text("Port"), 1);
    EXPECT_EQ(attendance::RunKLreg(payroll, program), attendance::MobileDownload::Failed);
    EXPECT_EQ(testsupport::readFile(local), QByteArray("earlier\r\n"));
    EXPECT_EQ(QDir(payroll).entryList({text("*clock.txt*")}, QDir::Files | QDir::Hidden),
              QStringList{text("clock.txt")});
}

TEST_F(MobileDownload, APlainServerIsRefusedWhileTlsIsRequired)
{
    name("clock.txt");
    server(*plain, false);
    EXPECT_EQ(attendance::RunKLreg(payroll, program), attendance::MobileDownload::Failed);
    EXPECT_FALSE(QFile::exists(QDir(payroll).filePath(text("clock.txt"))));
    server(*plain, true);
    EXPECT_EQ(attendance::RunKLreg(payroll, program), attendance::MobileDownload::Done);
}

class RefusedDownloads : public MobileDownload, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(RefusedDownloads, AreRefusedBeforeAnyConnection)
{
    name(GetParam());
    const int before = sessions(at(text("strict.log")));
    try {
        attendance::RunKLreg(payroll, program);
        ADD_FAILURE() << "downloaded";
    } catch (const ClockError &e) {
        EXPECT_EQ(e.message(), text("The download file name is not allowed: ") + text(GetParam()));
    }
    EXPECT_EQ(sessions(at(text("strict.log"))), before);
}

INSTANTIATE_TEST_SUITE_P(MobileClock, RefusedDownloads,
                         ::testing::Values("Firma.db", "../x.txt", "RESET.INI"),
                         [](const auto &param) { return "Case" + std::to_string(param.index); });

// ---- the second clock numbers ----

class MobileNumbers : public ClockTest
{
};

TEST_F(MobileNumbers, AreThePlusTwentySevenFormOfTheEmployeesCell)
{
    addEmployee(1, text("Botha JP"), text("1"), text("old1"));
    addEmployee(2, text("Dube S"), text("2"), text("old2"));
    addEmployee(3, text("Naidoo R"), text("3"), text("old3"));
    addRow(text("AANSTEL.DB"), {{text("Nommer"), 1}, {text("Cell"), text("0821234567")}});
    addRow(text("AANSTEL.DB"), {{text("Nommer"), 2}, {text("Cell"), QString()}});
    Quiet quiet;
    platform::db::Table sheet(payroll, text("BSTAAT.DB"));
    EXPECT_EQ(attendance::AutocreateMobileNumbers(sheet, quiet), 2);
    QStringList numbers;
    platform::db::Table t(payroll, text("BSTAAT.DB"));
    t.open();
    for (t.first(); !t.eof(); t.next())
        numbers << t.fieldByName(text("Alfanommer")).asString();
    EXPECT_EQ(numbers, (QStringList{text("+27821234567"), text("+27"), text("old3")}));
}

// ---- the screen's commands ----

namespace {

const QString kForm = text("form TForm3800P -> rejected");

struct MobileScreen : attendance::testing::ClockScreen
{
    MobileScreen()
    {
        addEmployee(7, text("Botha JP"), text("B7"));
        setPeriod(1, QDate(2024, 1, 1), QDate(2024, 1, 31));
    }
    void trigger(const char *item, const std::function<void(TForm3800P &)> &before = {})
    {
        ASSERT_TRUE(run([&](TForm3800P &form) {
            if (before)
                before(form);
            form.findChild<QAction *>(text(item))->trigger();
        }));
    }
};

} // namespace

TEST(MobileClockScreen, MobileImportOpensInThePayrollFolderAdvancesTheCounterAndAsksForTheNames)
{
    MobileScreen f;
    f.writeSetting(f.open.home(), text("klok.ini"), text("COUNTER"), text("TELLER"), text("6"));
    const auto savedToday = TForm3800P::today;
    TForm3800P::today = [] { return kJan5; };
    const QString file = clockFixture(text("mobile.txt"));
    f.ui.choosePath(file).answer(Answer::No);
    f.trigger("MobileImport1", [](TForm3800P &form) {
        form.LatitudeEdit->setText(text("-26.000"));
        form.LongitudeEdit->setText(text("28.000"));
    });
    TForm3800P::today = savedToday;
    EXPECT_EQ(f.ui.lines(), (QStringList{kForm, text("open file Get Mobile ClockData file -> ") + file,
                                         text("information: Fill in the names? -> No")}));
    ASSERT_EQ(f.ui.fileQuestions().size(), 1);
    EXPECT_EQ(f.ui.fileQuestions().front().initialDir, f.open.folder());
    EXPECT_EQ(f.ui.fileQuestions().front().filter, text("All Files|*"));
    EXPECT_EQ(storedPunches(f.open.home()).size(), 3);
    EXPECT_EQ(testsupport::readFile(QDir(f.open.home()).filePath(text("Tazu_202415_7.dat"))),
              testsupport::readFile(clockFixture(text("Tazu_202415_7.dat"))));
    EXPECT_EQ(f.setting(f.open.home(), text("klok.ini"), text("COUNTER"), text("TELLER")), text("7"));
}

TEST(MobileClockScreen, ACancelledMobileImportOnlyAsksForTheNames)
{
    MobileScreen f;
    f.ui.cancelPath().answer(Answer::No);
    f.trigger("MobileImport1");
    EXPECT_EQ(f.ui.lines(), (QStringList{kForm, text("open file Get Mobile ClockData file -> Cancel"),
                                         text("information: Fill in the names? -> No")}));
    EXPECT_EQ(QDir(f.open.home()).entryList({text("Tazu_*")}), QStringList());
}

TEST(MobileClockScreen, MobileDownloadSaysConnectionFailedWithoutAServer)
{
    MobileScreen f;
    f.trigger("MobileDownload1");
    EXPECT_EQ(f.ui.lines(), (QStringList{kForm, text("message: Connection failed!")}));
}

TEST(MobileClockScreen, MobileDownloadRefusesATableNameWithItsReason)
{
    MobileScreen f;
    f.writeSetting(f.open.folder(), text("RESET.INI"), text("MOBILE_CLOCK"), text("FILENAME"),
                   text("Firma.db"));
    f.trigger("MobileDownload1");
    EXPECT_EQ(f.ui.lines(),
              (QStringList{kForm, text("error: The download file name is not allowed: Firma.db")}));
}

TEST(MobileClockScreen, AutocreateAsksOnceAndWritesTheSecondNumbersOfEveryRecord)
{
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        MobileScreen f;
        f.addEmployee(8, text("Dube S"), text("B8"), text("Kantoor"));
        {
            platform::db::Table employees(f.open.folder(), text("AANSTEL.DB"));
            employees.open();
            for (const auto &[nommer, cell] : {std::pair{7, "0821234567"}, std::pair{8, "0839876543"}}) {
                employees.append();
                employees.fieldByName(text("Nommer")).setAsInteger(nommer);
                employees.fieldByName(text("Cell")).setAsString(text(cell));
                employees.post();
            }
        }
        f.ui.answer(answer);
        f.trigger("AutocreateMobilenumberasclocknumber1", [](TForm3800P &form) {
            Formdata->Table16.setFilter(attendance::workGroupFilter(text("Kantoor")));
            Formdata->Table16.setFiltered(true);
            form.CheckBox6->setChecked(true);
        });
        EXPECT_EQ(f.ui.lines(),
                  (QStringList{kForm, text("confirmation: Autocreate a clocknumber from mobile no. Are "
                                           "you sure - current second clocknumbers will be replaced? -> ") +
                                          (answer == Answer::Yes ? text("Yes") : text("No"))}));
        EXPECT_EQ(f.rows(f.open.folder(), text("BSTAAT.DB"), {text("Nommer"), text("Alfanommer")}),
                  answer == Answer::Yes
                      ? (QStringList{text("Nommer=7 Alfanommer=+27821234567"),
                                     text("Nommer=8 Alfanommer=+27839876543")})
                      : (QStringList{text("Nommer=7 Alfanommer="), text("Nommer=8 Alfanommer=")}));
    }
}
