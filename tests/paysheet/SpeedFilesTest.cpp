// The speed-entry screen's file and cloud commands through the real screen, opened as the pay
// sheet opens it: "Import from File" (the file dialog answered by the ScriptedUi), the six
// right-click exports with the grids' current titles, and "Upload To Cloud" against a real FTPS
// server on 127.0.0.1.

#include "PaySheetFixture.h"

#include "paysheet/forms/Spoed.h"
#include "paysheet/logic/NameListUpload.h"

#include "data/logic/InstallationSettings.h"
#include "data/logic/MailSettings.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/TestServers.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using platform::core::RegionalSettings;

namespace {

// The transcript without the forms shown.
QStringList messages(const platform::ui::ScriptedUi &ui)
{
    // Works on a copy, so the form lines stay in the transcript for other checks.
    QStringList lines = ui.lines();
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("form ")); });
    return lines;
}

// The header line (the second) of an export, as text.
QString headerLine(const QString &path)
{
    // Splitting at the line feed leaves a carriage return at the end, which trimmed() removes. A
    // file with no second line gives an empty text, so the caller's comparison fails without
    // reading past the list.
    const QList<QByteArray> lines = testsupport::readFile(path).split('\n');
    return lines.size() > 1 ? QString::fromLatin1(lines[1]).trimmed() : QString();
}

} // namespace

// Drives the commands by clicking in the real speed entry. Tests add staff, script the answers in
// ui, and then do their work inside speedEntry(); the records, files and transcript are checked
// mostly after the screen has closed. The upload tests build on this fixture as well.
class SpeedFilesTest : public PaySheetTest
{
protected:
    void SetUp() override
    {
        PaySheetTest::SetUp();
        // The pay sheet opens the speed entry through this static hook, so it must be set before
        // speedEntry() runs.
        TFormbstaat::showSpeedEntry = [](TFormbstaat &screen) { paysheet::showSpeedEntry(&screen); };
        // A fixed day keeps the screen's behaviour independent of the date on which the tests run.
        TSpoedForm::today = [] { return QDate(2024, 3, 15); };
        savedRegional = RegionalSettings::current();
        RegionalSettings::setCurrent({}); // yyyy/MM/dd, HH:mm:ss, point decimals
    }
    void TearDown() override
    {
        // The hook, the clock and the regional settings are static and outlive the fixture, so
        // each is put back for the tests that follow.
        RegionalSettings::setCurrent(savedRegional);
        TFormbstaat::showSpeedEntry = nullptr;
        TSpoedForm::today = [] { return QDate::currentDate(); };
        PaySheetTest::TearDown();
    }

    // Four employees in number order, each with an old hour in "1M" and "7M"; the first line's
    // description "Basic".
    void addStaff()
    {
        // Name order differs from number order: by name they are Drie, Een, Twee, Vier, which is
        // 3, 1, 2, 4. The F4 test depends on this.
        const QStringList names{QStringLiteral("Een"), QStringLiteral("Twee"), QStringLiteral("Drie"),
                                QStringLiteral("Vier")};
        // The ID number carries the employee's number, so employee 1 gets 8001015001083 and a row
        // joined to the wrong master record can be seen. The hours 5 and 7 are the values that an
        // import must replace or leave alone.
        for (int n = 1; n <= 4; ++n)
            addEmployee(n, names[n - 1],
                        {{QStringLiteral("Volgnr"), n},
                         {QStringLiteral("1M"), 5.0},
                         {QStringLiteral("7M"), 7.0},
                         {QStringLiteral("Beskr1"), QStringLiteral("Basic")}},
                        true,
                        {{QStringLiteral("ID nommer"),
                          QStringLiteral("800101500") + QString::number(n) + QStringLiteral("083")}});
    }

    // The pay sheet opened, the speed entry opened from it by "SPOED/SPEED", during run inside
    // it, then "&Uitgang".
    void speedEntry(const std::function<void(TSpoedForm &)> &during)
    {
        // The handler must be registered before run(), because the form opens and closes within
        // it. It holds during by reference, which is enough as the form is shown before this
        // method returns.
        ui.onForm(QStringLiteral("TSpoedForm"), [&during](QDialog &dialog) {
            auto &form = static_cast<TSpoedForm &>(dialog);
            // An empty function is allowed and just opens and closes the screen. A failed ASSERT
            // inside during leaves only that function, so the exit button is still clicked and the
            // form does not stay open.
            if (during)
                during(form);
            platform::ui::click(form, QStringLiteral("UitgangButton"));
        });
        run([](TFormbstaat &screen) { EXPECT_TRUE(screen.runMenuItem(QStringLiteral("SpoedSpeed1"))); });
    }

    RegionalSettings savedRegional;
};

using SpeedFiles = SpeedFilesTest;

TEST_F(SpeedFiles, TheFileButtonsAndTheSixExportsAreEnabledAndImportFromCloudIsNot)
{
    addStaff();
    speedEntry([](TSpoedForm &form) {
        EXPECT_TRUE(form.ImportFromFileButton->isEnabled());
        EXPECT_TRUE(form.UploadToCloudButton->isEnabled());
        EXPECT_FALSE(form.ImportFromCloudButton->isEnabled());
        for (const char *name :
             {"ExportpaysheetqtystoExcel1", "ExporttariffstoExcel1", "ExportearningstoExcel1",
              "ExportdeductionstoExcel1", "ExportsummarytoExcel1", "ExporttoExcel1"}) {
            SCOPED_TRACE(name);
            auto *action = form.findChild<QAction *>(QString::fromUtf8(name));
            // A renamed or missing action stops here, before the pointer is used.
            ASSERT_NE(action, nullptr);
            EXPECT_TRUE(action->isEnabled());
        }
    });
}

TEST_F(SpeedFiles, ImportFromFileWritesTheRowsIntoTheRecordsShownAndSaysDone)
{
    addStaff();
    const QString path = testsupport::fixturePath(QStringLiteral("paysheet/DayHours.csv"));
    // The answer is set before the click, since the file dialog is answered while the click is
    // being handled.
    ui.choosePath(path);
    QVariant shownHours;
    // Starts at -1 so that the later check for 0 cannot pass if the function inside the screen
    // never ran.
    int progress = -1;
    speedEntry([&](TSpoedForm &form) {
        platform::ui::click(form, QStringLiteral("ImportFromFileButton"));
        // The register grid shows the new hours at once, and the progress bar is back at 0.
        platform::ui::DatasetModel *model = form.RegisterGrids[0]->datasetModel();
        // Row 0 is employee 1, as the staff are in number order. The value is read from the grid's
        // model while the screen is open, so it checks the display and not just the stored record.
        shownHours = model->valueAt(0, model->columnOf(QStringLiteral("1M")));
        progress = form.ProgressBar1->value();
    });
    EXPECT_DOUBLE_EQ(shownHours.toDouble(), 11.0);
    EXPECT_EQ(progress, 0);
    ASSERT_EQ(ui.fileQuestions().size(), 1);
    EXPECT_EQ(ui.fileQuestions()[0].filter, QStringLiteral("csvonly|*.csv"));
    // The whole transcript is compared, so an extra message or a second file question would fail
    // here.
    EXPECT_EQ(messages(ui),
              (QStringList{QStringLiteral("open file  -> ") + path, QStringLiteral("message: Done")}));
    EXPECT_EQ(ui.problems(), QStringList{});
    // Records 1 to 3 get the three rows; the fourth keeps its hours; week 7 is untouched.
    EXPECT_DOUBLE_EQ(paySheetField(1, QStringLiteral("1M")).toDouble(), 11.0);
    EXPECT_DOUBLE_EQ(paySheetField(1, QStringLiteral("6Su")).toDouble(), 16.6);
    EXPECT_DOUBLE_EQ(paySheetField(2, QStringLiteral("3W")).toDouble(), 23.2);
    EXPECT_DOUBLE_EQ(paySheetField(3, QStringLiteral("1M")).toDouble(), 31.0);
    // The file has three rows for four records, so the last record must still have the 5 it was
    // given in addStaff().
    EXPECT_DOUBLE_EQ(paySheetField(4, QStringLiteral("1M")).toDouble(), 5.0);
    for (int n = 1; n <= 4; ++n)
        EXPECT_DOUBLE_EQ(paySheetField(n, QStringLiteral("7M")).toDouble(), 7.0) << n;
}

TEST_F(SpeedFiles, ImportFromFileCancelledDoesNothingAndSaysNothing)
{
    addStaff();
    // With the dialog cancelled no "Done" may appear, and the records must keep their old hours.
    ui.cancelPath();
    speedEntry([](TSpoedForm &form) { platform::ui::click(form, QStringLiteral("ImportFromFileButton")); });
    EXPECT_EQ(messages(ui), QStringList{QStringLiteral("open file  -> Cancel")});
    EXPECT_EQ(ui.problems(), QStringList{});
    for (int n = 1; n <= 4; ++n)
        EXPECT_DOUBLE_EQ(paySheetField(n, QStringLiteral("1M")).toDouble(), 5.0) << n;
}

TEST_F(SpeedFiles, EachExportWritesItsFileWithTheGridsTitlesOpensItAndNamesIt)
{
    addStaff();
    // The actions and files in the order they are triggered. A header is compared only from its
    // start, and not at all where it is nullptr. Only the first of the ten lines has a title, so
    // "Basic" is followed by nine empty cells.
    const struct
    {
        const char *item;
        const char *file;
        const char *header;
    } cases[] = {
        {"ExportpaysheetqtystoExcel1", "Hoeveelhede.csv", "Number,Name,Basic,,,,,,,,,,ETI Hrs,Hrs accum."},
        {"ExporttariffstoExcel1", "Tariffs.csv", "Number,Inc,Name,Basic,,,,,,,,,,Betaal,ID number"},
        {"ExportearningstoExcel1", "Earnings.csv", "Number,Name,Basic,,,,,,,,,,Gross,Cash portion"},
        {"ExportdeductionstoExcel1", "Deductions.csv", nullptr},
        {"ExportsummarytoExcel1", "Summary.csv", "Number,Name,NO,Tariff,Qty,Basic,"},
        {"ExporttoExcel1", "Verlof.csv", nullptr},
    };
    // Filled in the order of cases, so that headers[i] belongs to cases[i] in the loop further
    // down.
    QList<QString> headers;
    speedEntry([&](TSpoedForm &form) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.item);
            auto *action = form.findChild<QAction *>(QString::fromUtf8(c.item));
            ASSERT_NE(action, nullptr);
            // Drops the lines of the previous export, so that the comparison below sees this one
            // alone.
            ui.clearTranscript();
            action->trigger();
            const QString path = payrollFile(QString::fromUtf8(c.file));
            ASSERT_TRUE(QFile::exists(path));
            // The order counts: the file is opened first and its name is shown afterwards.
            EXPECT_EQ(messages(ui),
                      (QStringList{QStringLiteral("open ") + path,
                                   QStringLiteral("message: Filename: ") + QString::fromUtf8(c.file)}));
            headers << headerLine(path);
        }
    });
    // An ASSERT that fails inside the screen leaves only that function, so the list may be short;
    // this check stops the test before it is indexed.
    ASSERT_EQ(headers.size(), 6);
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].header) {
            EXPECT_TRUE(headers[qsizetype(i)].startsWith(QString::fromUtf8(cases[i].header)))
                << cases[i].file << ": " << headers[qsizetype(i)].toStdString();
        }
    }
    // The leave grid's increment column is titled "Inc" while opening balances are off.
    EXPECT_TRUE(headers[5].contains(QStringLiteral(",Inc,"))) << headers[5].toStdString();
    // Every record shown, in the screen's order; the Tariffs' ID number from the master.
    const QList<QByteArray> tariffs =
        testsupport::readFile(payrollFile(QStringLiteral("Tariffs.csv"))).split('\n');
    ASSERT_GE(tariffs.size(), 6);
    EXPECT_TRUE(tariffs[2].startsWith("1,")) << tariffs[2].toStdString();
    EXPECT_TRUE(tariffs[5].startsWith("4,")) << tariffs[5].toStdString();
    // The ID number is the last column; trimmed() takes off the carriage return before the end is
    // compared.
    EXPECT_TRUE(tariffs[2].trimmed().endsWith("8001015001083")) << tariffs[2].toStdString();
    EXPECT_EQ(ui.problems(), QStringList{});
}

// "Upload To Cloud" against an FTPS server on 127.0.0.1 requiring TLS, with its own certificate.
class SpeedUpload : public SpeedFilesTest
{
protected:
    // The folder and the server are shared by the whole suite, so the server starts once. Its
    // files and its log therefore carry over from one test to the next.
    static inline std::unique_ptr<QTemporaryDir> servers;
    static inline std::unique_ptr<nettest::TestServer> strict;
    static inline const QString kUser = QStringLiteral("uploader");
    static inline const QString kPassword = QStringLiteral("Up-L0ad!pw");
    static inline const QString kBase = QStringLiteral("public_html/korvel/clientuploads");

    static QString at(const QString &relative) { return servers->filePath(relative); }

    static void SetUpTestSuite()
    {
        servers = std::make_unique<QTemporaryDir>();
        nettest::makeCertificate(servers->path(), QStringLiteral("server"), QStringLiteral("localhost"),
                                 QStringLiteral("DNS:localhost,IP:127.0.0.1"));
        // The path above the upload folder is made ahead, inside the folder the server takes as
        // its root. The test's own folder below it is not made here.
        QDir().mkpath(at(QStringLiteral("strict/") + kBase));
        strict = std::make_unique<nettest::TestServer>();
        // TLS is required on both the control and the data connection, so an upload that encrypted
        // only the login would be refused.
        strict->start(nettest::serverScript(QStringLiteral("ftp_server.py")),
                      {QStringLiteral("--root"), at(QStringLiteral("strict")), QStringLiteral("--user"),
                       kUser, QStringLiteral("--password"), kPassword, QStringLiteral("--tls"),
                       QStringLiteral("--certfile"), at(QStringLiteral("server.crt")),
                       QStringLiteral("--keyfile"), at(QStringLiteral("server.key")),
                       QStringLiteral("--tls-control-required"), QStringLiteral("--tls-data-required")},
                      at(QStringLiteral("strict.log")));
        // Wait here, as the tests connect at once and SetUp() reads the port.
        strict->waitUntilReady();
    }
    static void TearDownTestSuite()
    {
        // The server goes first, since its root, certificate and log lie in the folder that is
        // removed next.
        strict.reset();
        servers.reset();
    }

    void SetUp() override
    {
        SpeedFilesTest::SetUp();
        program = dir.filePath(QStringLiteral("program"));
        QDir().mkpath(program);
        // The program folder is turned to one inside the test's own folder, so that the settings
        // written below are the ones the upload reads.
        platform::core::setProgramFolder(program);
        // The test's name serves as its remote folder, so tests that share the server do not find
        // each other's files.
        folder = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        platform::ini::IniFile ini(QDir(program).filePath(data::InstallationSettingsFile));
        const QString s = QStringLiteral("Upload");
        ini.writeString(s, QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        ini.writeInteger(s, QStringLiteral("Port"), strict->port());
        ini.writeString(s, QStringLiteral("User"), kUser);
        ini.writeString(s, QStringLiteral("Password"), kPassword);
        ini.writeString(s, QStringLiteral("SiteFolder"), QStringLiteral("korvel"));
        // The server's own certificate is named as the authority, which lets the client verify a
        // certificate that no public authority has signed.
        ini.writeString(s, QStringLiteral("CAFile"), at(QStringLiteral("server.crt")));
    }

    // The folder is kept in another file than the host and port, so a test can leave it empty
    // while the connection settings stay complete.
    void setFolder(const QString &name) const
    {
        platform::ini::IniFile(QDir(program).filePath(data::UploadFile))
            .writeString(QStringLiteral("Upload"), QStringLiteral("Folder"), name);
    }
    // The log grows over the whole suite, so the number means something only when compared with an
    // earlier count.
    int sessions() const
    {
        return int(testsupport::readFile(at(QStringLiteral("strict.log"))).count("FTP session opened"));
    }
    // Looks at the server's files directly on disk, so an upload is checked without a second FTP
    // session.
    QString remote(const QString &name) const
    {
        return at(QStringLiteral("strict/") + kBase + QLatin1Char('/') + folder + QLatin1Char('/') + name);
    }
    QString localLog() const
    {
        return QDir(platform::core::homeFolder()).filePath(paysheet::NameListLogFile);
    }

    QString program;
    QString folder;
};

TEST_F(SpeedUpload, UploadToCloudStoresTheNameListAndTheLogAndSaysUploaded)
{
    addStaff();
    setFolder(folder);
    // The stored copy is compared byte for byte, so a transfer that changed the line ends would
    // fail.
    const QByteArray nameList = "Number,Name\r\n1,Een\r\n2,Twee\r\n";
    testsupport::writeFile(payrollFile(QStringLiteral("Payroll_NameList.csv")), nameList);
    speedEntry([](TSpoedForm &form) { platform::ui::click(form, QStringLiteral("UploadToCloudButton")); });
    EXPECT_EQ(messages(ui), QStringList{QStringLiteral("message: Uploaded")});
    EXPECT_EQ(testsupport::readFile(remote(QStringLiteral("Payroll_NameList.csv"))), nameList);
    const QByteArray log = testsupport::readFile(localLog());
    // The time of the upload is not known beforehand, so only its form is checked. The pattern is
    // tied to both ends of the text, so a second log line would fail as well. The date and time
    // follow the settings made in SetUp().
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Payroll_NameList\\.csv, \\d{4}/\\d\\d/\\d\\d, "
                                                  "\\d\\d:\\d\\d:\\d\\d\\r\\n$"))
                    .match(QString::fromLatin1(log))
                    .hasMatch())
        << log.toStdString();
    // The remote log equals the local one including the new line, so the line must be added before
    // the log is sent.
    EXPECT_EQ(testsupport::readFile(remote(paysheet::NameListLogFile)), log);
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(SpeedUpload, WithoutFolderOrNameListTheScreenSaysSoAndDoesNotConnect)
{
    addStaff();
    // Each case lacks just one thing: the first has a name list but no folder, the second a folder
    // but no name list. So each message can be tied to its own cause.
    const struct
    {
        const char *what;
        QString folder;
        bool nameList;
        QString message;
    } cases[] = {
        {"no folder", QString(), true,
         QStringLiteral("message: Please do the Upload Setup in Company information first.")},
        {"no name list", QStringLiteral("Acme"), false,
         QStringLiteral("message: Right click on the table by week 1 and 2 and export the namelist first.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setFolder(c.folder);
        // The first case leaves a name list behind, so the second must remove it to have its
        // condition.
        if (c.nameList)
            testsupport::writeFile(payrollFile(QStringLiteral("Payroll_NameList.csv")), "Number,Name\r\n");
        else
            QFile::remove(payrollFile(QStringLiteral("Payroll_NameList.csv")));
        // Taken before the click, because sessions of earlier tests are in the same log.
        const int before = sessions();
        ui.clearTranscript();
        speedEntry(
            [](TSpoedForm &form) { platform::ui::click(form, QStringLiteral("UploadToCloudButton")); });
        EXPECT_EQ(messages(ui), QStringList{c.message});
        EXPECT_EQ(sessions(), before) << "no connection";
        EXPECT_FALSE(QFile::exists(localLog()));
    }
}

TEST_F(SpeedFiles, AnExportFollowsTheScreensOrderAfterF4)
{
    addStaff();
    QByteArray tariffs;
    speedEntry([&](TSpoedForm &form) {
        // click() works on a button that is not visible, as long as it is enabled.
        form.F4Button->click(); // name order (the hidden carrier of F4)
        form.findChild<QAction *>(QStringLiteral("ExporttariffstoExcel1"))->trigger();
        // Read while the screen is still open, right after the export has written it.
        tariffs = testsupport::readFile(payrollFile(QStringLiteral("Tariffs.csv")));
    });
    QList<QByteArray> numbers;
    const QList<QByteArray> lines = tariffs.split('\n');
    // Starts after the title and the header; the empty text after the last line end is skipped.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (!lines[i].isEmpty())
            numbers << lines[i].split(',').value(0);
    }
    EXPECT_EQ(numbers, (QList<QByteArray>{"3", "1", "2", "4"}))
        << tariffs.toStdString(); // Drie, Een, Twee, Vier
}

TEST_F(SpeedUpload, AServerThatCannotBeReachedGivesTheMessageAndNoLogLine)
{
    addStaff();
    setFolder(folder);
    // The folder and the name list are both present, so the command gets past those two checks and
    // really tries to connect.
    testsupport::writeFile(payrollFile(QStringLiteral("Payroll_NameList.csv")), "Number,Name\r\n");
    // Nothing listens on port 1 of 127.0.0.1.
    platform::ini::IniFile(QDir(program).filePath(data::InstallationSettingsFile))
        .writeInteger(QStringLiteral("Upload"), QStringLiteral("Port"), 1);
    // The port was changed before the screen opens; the other settings stay as SetUp() wrote them,
    // so the port is the only reason for the failure.
    speedEntry([](TSpoedForm &form) { platform::ui::click(form, QStringLiteral("UploadToCloudButton")); });
    EXPECT_EQ(messages(ui),
              QStringList{QStringLiteral("message: Error connecting to the server please try again.")});
    // The log records finished uploads only, so a failed connection must not create it.
    EXPECT_FALSE(QFile::exists(localLog()));
}
