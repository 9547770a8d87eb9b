// "Import From Cloud" of the pay sheet's "KorvelBoer PieceWork Import": the window lists the
// upload log of payroll Plaas1 for period 7 from customer folder KLANT7 of an FTP server on
// 127.0.0.1 (explicit TLS required for log-in and data), fetches the chosen file into the payroll
// folder and imports it.

#include "PaySheetImportsFixture.h"

#include "reports/forms/KorvelBoerPieceWorkImport.h"
#include "reports/logic/PieceWorkImport.h"

#include "data/logic/InstallationSettings.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/testing/TestSeam.h"

#include "support/TestServers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <optional>

using reports::testing::changed;

namespace {

const QString kUser = QStringLiteral("boer");
const QString kPassword = QStringLiteral("Pi3ce-W0rk!");
const QString kCustomer = QStringLiteral("KLANT7");
// Made of the payroll name and the period, so it must agree with the arguments given to `p` in the
// fixture below.
const QString kLog = QStringLiteral("Plaas1_7_BoerLogFile.txt");
const QString kBase = QStringLiteral("public_html/korvel/clientuploads");
// Tests pick rows by index, so the order matters: row 0 names a usable file, row 1 has no comma,
// row 2 has nothing before the comma and row 3 has a folder part. The last line break adds no
// fifth row.
const QByteArray kLogBytes = "pw0307.csv,10:12 uploaded\r\npw.csv\r\n,x\r\n../pw.csv,x\r\n";
const QStringList kLogLines = {QStringLiteral("pw0307.csv,10:12 uploaded"), QStringLiteral("pw.csv"),
                               QStringLiteral(",x"), QStringLiteral("../pw.csv,x")};
// Employee 12, slot 3, description, quantity and tariff; the import puts them in Beskr3, Hoev3 and
// Tarief3 of that employee.
const QByteArray kPieceWork = "12,3,Apples,40,2.5\r\n";

// Expected when the import did not finish and the window was still open after the button;
// kFormDone is for an import that closed it. The form's line comes ahead of the messages shown
// inside the window, although it also carries the result.
const QString kForm = QStringLiteral("form TFormKorvelBoerPiecework -> rejected");
const QString kFormDone = QStringLiteral("form TFormKorvelBoerPiecework -> accepted");
const QString kSelect = QStringLiteral("message: Pleas select a file.");
const QString kLogFailed =
    QStringLiteral("message: Problem connecting with server. Please check internet connection.");
const QString kWrong = QStringLiteral("message: Something went wrong, please try again.");
const QString kFileFailed = QStringLiteral("message: Problem connecting with server.");
const QString kDone = QStringLiteral("message: Done");

// The log grows over the whole suite, so one count says little; tests compare the counts taken
// before and after a step.
int sessions(const QString &log)
{
    return int(testsupport::readFile(log).count("FTP session opened"));
}

} // namespace

class PieceWorkCloud : public ::testing::Test
{
protected:
    // One folder for the suite, holding the certificates, each server's root and each server's
    // log; at() gives paths inside it.
    static inline std::unique_ptr<QTemporaryDir> servers;
    static inline std::unique_ptr<nettest::TestServer> strict;   // explicit TLS, refuses clear text
    static inline std::unique_ptr<nettest::TestServer> misnamed; // a certificate for another host

    static QString at(const QString &relative) { return servers->filePath(relative); }

    // `name` gives both the server's root folder and its log, `certificate` the base name of a
    // .crt and .key pair that must already exist. The upload folder is made first, so that the
    // root is there when the server starts.
    static void startServer(std::unique_ptr<nettest::TestServer> &server, const QString &name,
                            const QString &certificate)
    {
        QDir().mkpath(at(name + QLatin1Char('/') + kBase));
        server = std::make_unique<nettest::TestServer>();
        server->start(nettest::serverScript(QStringLiteral("ftp_server.py")),
                      {QStringLiteral("--root"), at(name), QStringLiteral("--user"), kUser,
                       QStringLiteral("--password"), kPassword, QStringLiteral("--tls"),
                       QStringLiteral("--certfile"), at(certificate + QStringLiteral(".crt")),
                       QStringLiteral("--keyfile"), at(certificate + QStringLiteral(".key")),
                       QStringLiteral("--tls-control-required"), QStringLiteral("--tls-data-required")},
                      at(name + QStringLiteral(".log")));
        server->waitUntilReady();
    }

    static void SetUpTestSuite()
    {
        servers = std::make_unique<QTemporaryDir>();
        nettest::makeCertificate(servers->path(), QStringLiteral("server"), QStringLiteral("localhost"),
                                 QStringLiteral("DNS:localhost,IP:127.0.0.1"));
        nettest::makeCertificate(servers->path(), QStringLiteral("other"), QStringLiteral("upload.example"),
                                 QStringLiteral("DNS:upload.example"));
        startServer(strict, QStringLiteral("strict"), QStringLiteral("server"));
        startServer(misnamed, QStringLiteral("misnamed"), QStringLiteral("other"));
    }

    static void TearDownTestSuite()
    {
        // The servers go before the folder, which holds their roots, keys and logs.
        strict.reset();
        misnamed.reset();
        servers.reset();
    }

    // Also called in the middle of a test to undo the case before, so it rebuilds the server
    // folders and writes the settings again instead of relying on a clean start.
    void SetUp() override
    {
        // The customer's folder on both servers holds the log and the file it names first.
        for (const char *server : {"strict", "misnamed"}) {
            QDir folder(
                at(QString::fromLatin1(server) + QLatin1Char('/') + kBase + QLatin1Char('/') + kCustomer));
            folder.removeRecursively();
            QDir().mkpath(folder.path());
            testsupport::writeFile(folder.filePath(kLog), kLogBytes);
            testsupport::writeFile(folder.filePath(QStringLiteral("pw0307.csv")), kPieceWork);
        }
        settings(*strict);
        customerFolder(kCustomer.toLatin1() + "\r\n");
    }

    // The defaults are written on every call and `more` after them, so an override wins now and is
    // gone at the next call. A case that sets Password to another value is followed by one that
    // has kPassword again.
    void settings(const nettest::TestServer &server, const QList<std::pair<QString, QString>> &more = {})
    {
        platform::ini::IniFile ini(QDir(p.f.open.home()).filePath(data::InstallationSettingsFile));
        const QString s = QStringLiteral("Upload");
        ini.writeString(s, QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        ini.writeInteger(s, QStringLiteral("Port"), server.port());
        ini.writeString(s, QStringLiteral("User"), kUser);
        ini.writeString(s, QStringLiteral("Password"), kPassword);
        ini.writeString(s, QStringLiteral("SiteFolder"), QStringLiteral("korvel"));
        ini.writeString(s, QStringLiteral("CAFile"), at(QStringLiteral("server.crt")));
        for (const auto &[key, value] : more)
            ini.writeString(s, key, value);
    }

    // Writes the bytes as given, line end included, so that tests can also store malformed folder
    // names.
    void customerFolder(const QByteArray &bytes)
    {
        testsupport::writeFile(QDir(p.f.open.home()).filePath(reports::UploadFolderFile), bytes);
    }

    // Points into the strict server's root; a file changed here is not changed on the misnamed
    // server.
    QString remote(const QString &name) const
    {
        return at(QStringLiteral("strict/") + kBase + QLatin1Char('/') + kCustomer + QLatin1Char('/') + name);
    }
    QString local(const QString &name) const { return QDir(p.f.open.folder()).filePath(name); }
    // The session counts in Seen come from this log, so connections to the other servers are not
    // in them.
    QString serverLog() const { return at(QStringLiteral("strict.log")); }

    // What the window showed and did: its list, whether it stayed open after "Import", the
    // sessions the server saw before and after "Import".
    struct Seen
    {
        QStringList lines; // the transcript from the menu item on
        QStringList items;
        bool openAfter = false;
        int sessionsBefore = 0;
        int sessionsAfter = 0;
    };

    // Opens the window from the pay sheet; with press, chooses row `row` (nullopt: none) and
    // presses "Import". The window is closed afterwards if still open.
    Seen openWindow(bool press = false, std::optional<int> row = std::nullopt,
                    const std::function<void()> &beforePress = {})
    {
        Seen seen;
        // Registered before p.run(), because the window opens inside the menu item: run() opens
        // the pay sheet, the item opens this window, and this handler fills `seen` before p.run()
        // returns.
        p.f.ui.onForm(QStringLiteral("TFormKorvelBoerPiecework"), [&](QDialog &dialog) {
            auto &window = static_cast<TFormKorvelBoerPiecework &>(dialog);
            // Read before anything is pressed, so `items` is what the listing alone produced.
            for (int i = 0; i < window.ListBox1->count(); ++i)
                seen.items << window.ListBox1->item(i)->text();
            if (!press)
                return;
            if (row)
                window.ListBox1->setCurrentRow(*row);
            // Runs between the listing and the import, which lets a test change the server or the
            // settings after the list was filled.
            if (beforePress)
                beforePress();
            // The listing's own session is already counted here, so any difference to
            // sessionsAfter comes from the button.
            seen.sessionsBefore = sessions(serverLog());
            platform::ui::click(window, QStringLiteral("Button1"));
            // Must be read inside the handler; once run() has returned, the window is closed in
            // any case.
            seen.openAfter = window.isVisible();
            seen.sessionsAfter = sessions(serverLog());
        });
        // No answer and no path are scripted, as this item shows neither the question nor the file
        // dialog; an empty problems() confirms that the script matched.
        seen.lines = p.run("ImportFromCloud1", std::nullopt, std::nullopt);
        EXPECT_EQ(p.f.ui.problems(), QStringList{});
        return seen;
    }

    reports::testing::PaySheetImports p{QStringLiteral("Plaas1"), 7};
};

TEST_F(PieceWorkCloud, TheLogIsFetchedIntoThePayrollFolderAndListedInOrder)
{
    const Seen seen = openWindow();
    EXPECT_EQ(seen.items, kLogLines);
    EXPECT_EQ(seen.lines, QStringList{kForm});
    // The copy is byte for byte the server's file, with the line ends that the list leaves out.
    EXPECT_EQ(testsupport::readFile(local(kLog)), kLogBytes);
}

TEST_F(PieceWorkCloud, TheChosenFileIsFetchedAndImportedThenDoneClosesTheWindow)
{
    const auto before = p.paySheet();
    const Seen seen = openWindow(true, 0);
    EXPECT_EQ(seen.lines, (QStringList{kFormDone, kDone}));
    EXPECT_FALSE(seen.openAfter);
    EXPECT_EQ(testsupport::readFile(local(QStringLiteral("pw0307.csv"))), kPieceWork);
    // In slot 3 of employee 12 the quantity goes from 99 to 40 and the tariff from 9 to 2.5.
    // Bedrag3 and Bal3 are not listed, so the import must leave them alone.
    reports::testing::expectChanges(
        reports::testing::changes(before, p.paySheet()),
        changed({{12, "Beskr3", QStringLiteral("Apples")}, {12, "Hoev3", 40.0}, {12, "Tarief3", 2.5}}));
}

TEST_F(PieceWorkCloud, ALineWithoutAPlainFileNameOrNoLineOnlyAsksForOneWithoutConnecting)
{
    const struct
    {
        const char *what;
        std::optional<int> row;
    } cases[] = {
        {"no comma", 1}, {"nothing before the comma", 2}, {"a folder part", 3}, {"no line", std::nullopt}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = p.paySheet();
        const Seen seen = openWindow(true, c.row);
        EXPECT_EQ(seen.lines, (QStringList{kForm, kSelect}));
        EXPECT_TRUE(seen.openAfter);
        // Without this, two equal counts of zero would pass even if the log never recorded a
        // session.
        EXPECT_GT(seen.sessionsBefore, 0) << "the listing connected";
        EXPECT_EQ(seen.sessionsAfter, seen.sessionsBefore) << "no connection";
        reports::testing::expectChanges(reports::testing::changes(before, p.paySheet()), {});
    }
    // Row 3 names "../pw.csv", so the program's home folder is checked as well as the payroll
    // folder.
    EXPECT_FALSE(QFile::exists(local(QStringLiteral("pw.csv"))));
    EXPECT_FALSE(QFile::exists(QDir(p.f.open.home()).filePath(QStringLiteral("pw.csv"))));
}

TEST_F(PieceWorkCloud, AMissingUploadFolderFileIsNamedTwiceAndNothingIsListed)
{
    QFile::remove(QDir(p.f.open.home()).filePath(reports::UploadFolderFile));
    // Counted before the window opens, so the comparison at the end covers the listing too:
    // without the file there must be no connection at all.
    const int before = sessions(serverLog());
    const Seen seen = openWindow();
    const QString path = QDir(p.f.open.home()).filePath(reports::UploadFolderFile);
    EXPECT_EQ(seen.lines, (QStringList{kForm, QStringLiteral("message: File ") + path +
                                                  QStringLiteral(" not found. Contact support if File ") +
                                                  path + QStringLiteral("does not exists.")}));
    EXPECT_EQ(seen.items, QStringList{});
    EXPECT_EQ(sessions(serverLog()), before);
}

TEST_F(PieceWorkCloud, TheUploadFolderFileIsFoundWithoutRegardToCase)
{
    // Where file names are case-sensitive, a lookup by the exact name would miss the renamed file;
    // a full list shows that the program matched it regardless of case.
    QFile::rename(QDir(p.f.open.home()).filePath(reports::UploadFolderFile),
                  QDir(p.f.open.home()).filePath(QStringLiteral("UPLOADFOLDER.TXT")));
    EXPECT_EQ(openWindow().items, kLogLines);
}

// A log that cannot be fetched keeps an earlier local copy, which is listed; without one the list
// stays empty after the second message.
TEST_F(PieceWorkCloud, ALogThatCannotBeFetchedListsTheEarlierCopyOrNothing)
{
    // Starting a server and stopping it again yields a port number on which nothing listens any
    // more.
    std::unique_ptr<nettest::TestServer> gone;
    startServer(gone, QStringLiteral("gone"), QStringLiteral("server"));
    const int gonePort = gone->port();
    gone->stop();
    const QByteArray earlier = "pw0101.csv,earlier\r\n";
    const struct
    {
        const char *what;
        std::function<void()> arrange;
    } cases[] = {
        {"the server stopped",
         [&] {
             platform::ini::IniFile(QDir(p.f.open.home()).filePath(data::InstallationSettingsFile))
                 .writeInteger(QStringLiteral("Upload"), QStringLiteral("Port"), gonePort);
         }},
        {"no log for the period on the server", [&] { QFile::remove(remote(kLog)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the port and the server's log. The second case needs the running server again,
        // since the first one left the settings on the stopped server's port.
        SetUp();
        c.arrange();
        // The case before ends with the earlier copy in place, which would be listed here instead
        // of nothing.
        QFile::remove(local(kLog));
        Seen seen = openWindow();
        // The first message is for the failed fetch, the second for having no local copy to list.
        EXPECT_EQ(seen.lines, (QStringList{kForm, kLogFailed, kWrong}));
        EXPECT_EQ(seen.items, QStringList{});
        EXPECT_FALSE(QFile::exists(local(kLog)));

        // With a copy in place only the fetch message remains, and the unchanged bytes show that a
        // failed fetch does not truncate or replace it.
        testsupport::writeFile(local(kLog), earlier);
        seen = openWindow();
        EXPECT_EQ(seen.lines, (QStringList{kForm, kLogFailed}));
        EXPECT_EQ(seen.items, QStringList{QStringLiteral("pw0101.csv,earlier")});
        EXPECT_EQ(testsupport::readFile(local(kLog)), earlier);
    }
}

// A file that cannot be fetched leaves the earlier local copy as it was and imports nothing.
TEST_F(PieceWorkCloud, AChosenFileGoneFromTheServerKeepsTheEarlierCopyAndImportsNothing)
{
    const QByteArray earlier = "104,1,Plums,5,3\r\n";
    // Names employee 104, slot 1, so an import run from this older copy by mistake would show up
    // as changes to that record.
    testsupport::writeFile(local(QStringLiteral("pw0307.csv")), earlier);
    const auto before = p.paySheet();
    // Removed only after the listing, so the row can still be chosen and the failure falls on the
    // fetch of the file itself.
    const Seen seen = openWindow(true, 0, [&] { QFile::remove(remote(QStringLiteral("pw0307.csv"))); });
    EXPECT_EQ(seen.lines, (QStringList{kForm, kFileFailed}));
    EXPECT_TRUE(seen.openAfter);
    EXPECT_EQ(testsupport::readFile(local(QStringLiteral("pw0307.csv"))), earlier);
    reports::testing::expectChanges(reports::testing::changes(before, p.paySheet()), {});
}

TEST_F(PieceWorkCloud, ACustomerFolderOutsideTheUploadAreaIsNeverReached)
{
    // Covers a step to the parent, at the start and at the end, a leading "./", a backslash, a
    // carriage return inside the name, a leading slash, a blank line and an empty file. "./KLANT7"
    // is refused although it would lead to the customer's own folder: the name must be plain.
    const QByteArray folders[] = {"../KLANT8\r\n", "KLANT7/..\r\n", "./KLANT7\r\n", "KLANT7\\x\r\n",
                                  "KL\rANT7\r\n",  "/KLANT7\r\n",   "\r\n",         ""};
    for (const QByteArray &folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        customerFolder(folder);
        const int before = sessions(serverLog());
        const Seen seen = openWindow(true, std::nullopt);
        // kWrong comes from the listing, the last message from the button. No row is chosen, yet
        // kSelect does not appear, so the folder is checked before the selection.
        EXPECT_EQ(seen.lines,
                  (QStringList{kForm, kWrong,
                               QStringLiteral("message: Problem Downloading File. Please Try Again.")}));
        EXPECT_EQ(seen.items, QStringList{});
        EXPECT_TRUE(seen.openAfter);
        EXPECT_EQ(sessions(serverLog()), before) << "no connection";
    }
}

TEST_F(PieceWorkCloud, AnUploadFolderFileChangedAfterTheListingStopsTheImport)
{
    const auto before = p.paySheet();
    // The listing has already succeeded with the valid folder; the refusal shows that the button
    // reads the file again instead of keeping the earlier name.
    const Seen seen = openWindow(true, 0, [&] { customerFolder("../KLANT8\r\n"); });
    EXPECT_EQ(seen.items, kLogLines);
    EXPECT_EQ(seen.lines,
              (QStringList{kForm, QStringLiteral("message: Problem Downloading File. Please Try Again.")}));
    EXPECT_EQ(seen.sessionsAfter, seen.sessionsBefore);
    reports::testing::expectChanges(reports::testing::changes(before, p.paySheet()), {});
}

TEST_F(PieceWorkCloud, AConnectionRefusedOrNotSafeGivesTheFixedMessagesOnly)
{
    // Each case spoils one thing. The wrong password fails at log-in; the second case gives the
    // misnamed server's own certificate as the CA file, so that only the host name is left to
    // object to.
    const struct
    {
        const char *what;
        const nettest::TestServer *server;
        QList<std::pair<QString, QString>> more;
    } cases[] = {
        {"a wrong password", strict.get(), {{QStringLiteral("Password"), QStringLiteral("Wr0ng-Secret")}}},
        {"a certificate for another host",
         misnamed.get(),
         {{QStringLiteral("CAFile"), at(QStringLiteral("other.crt"))}}},
        {"a certificate nobody trusts", strict.get(), {{QStringLiteral("CAFile"), QString()}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        settings(*c.server, c.more);
        // The case before leaves a local log behind; with it the list would not be empty and
        // kWrong would not be shown.
        QFile::remove(local(kLog));
        const auto before = p.paySheet();
        Seen seen = openWindow(true, std::nullopt);
        EXPECT_EQ(seen.lines, (QStringList{kForm, kLogFailed, kWrong, kSelect}));
        // A local log gives the window a row to choose although the listing fails again, which
        // takes the second run as far as fetching the file.
        testsupport::writeFile(local(kLog), kLogBytes);
        seen = openWindow(true, 0);
        EXPECT_EQ(seen.lines, (QStringList{kForm, kLogFailed, kFileFailed}));
        // Whatever the cause, neither the configured password nor the wrong one may appear in a
        // message.
        for (const QString &line : seen.lines) {
            EXPECT_FALSE(line.contains(kPassword));
            EXPECT_FALSE(line.contains(QStringLiteral("Wr0ng-Secret")));
        }
        EXPECT_FALSE(QFile::exists(local(QStringLiteral("pw0307.csv"))));
        reports::testing::expectChanges(reports::testing::changes(before, p.paySheet()), {});
    }
}

TEST_F(PieceWorkCloud, AFailedImportShowsItsMessageAndKeepsTheWindowOpen)
{
    // The fetch succeeds, so the failure comes from the import: its first line is a heading, and
    // "Number" stands where the employee number belongs.
    testsupport::writeFile(remote(QStringLiteral("pw0307.csv")), "Number,Slot,Description,Qty,Tariff\r\n");
    const Seen seen = openWindow(true, 0);
    EXPECT_EQ(seen.lines,
              (QStringList{kForm, QStringLiteral("message: Line 1: \"Number\" is not a valid number. "
                                                 "Nothing was imported.")}));
    EXPECT_TRUE(seen.openAfter);
}

TEST_F(PieceWorkCloud, AnEmptyFileImportsNothingAndIsDone)
{
    testsupport::writeFile(remote(QStringLiteral("pw0307.csv")), "");
    const auto before = p.paySheet();
    const Seen seen = openWindow(true, 0);
    // A file without lines counts as a finished import: the window closes as accepted and shows
    // Done, though no record changes.
    EXPECT_EQ(seen.lines, (QStringList{kFormDone, kDone}));
    reports::testing::expectChanges(reports::testing::changes(before, p.paySheet()), {});
}

TEST(PieceWorkCloudNames, AListLineNamesAPlainFileOrNone)
{
    // The name is the text before the first comma, so "pw 03.csv,a,b" gives "pw 03.csv"; spaces
    // are allowed. There is no name when the comma is missing, when nothing precedes it, for "."
    // and "..", or when the text holds a slash, backslash, colon or tab.
    const struct
    {
        const char *line;
        std::optional<QString> name;
    } cases[] = {
        {"pw0307.csv,10:12 uploaded", QStringLiteral("pw0307.csv")},
        {"pw 03.csv,a,b", QStringLiteral("pw 03.csv")},
        {"pw.csv", std::nullopt},
        {",x", std::nullopt},
        {"", std::nullopt},
        {"../pw.csv,x", std::nullopt},
        {"sub/pw.csv,x", std::nullopt},
        {"sub\\pw.csv,x", std::nullopt},
        {"C:pw.csv,x", std::nullopt},
        {".,x", std::nullopt},
        {"..,x", std::nullopt},
        {"pw\t.csv,x", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reports::listedFileName(QString::fromLatin1(c.line)), c.name) << c.line;
    // Built from parts because the table's C strings would end at the zero character.
    EXPECT_EQ(reports::listedFileName(QStringLiteral("pw") + QChar(0) + QStringLiteral(".csv,x")),
              std::nullopt);
    // The payroll name is the last folder of the path, and the closing slash does not matter:
    // "/data/Plaas1/" with period 7 gives "Plaas1_7_BoerLogFile.txt".
    EXPECT_EQ(reports::pieceWorkLogName(QStringLiteral("/data/Plaas1/"), 7), kLog);
}

TEST(PieceWorkCloudWindow, TheButtonStretchesWithTheWidthAndTheListFillsTheRest)
{
    // Shown without UploadFolder.txt, so that it lists nothing and reaches no server.
    platform::ui::ScriptedUi ui;
    QTemporaryDir program;
    // The program folder is a setting of the whole process, so it is saved here and put back at
    // the end for the tests that follow.
    const QString savedProgram = platform::core::programFolderSetting();
    platform::core::setProgramFolder(program.path());
    TFormKorvelBoerPiecework window;
    window.show();
    EXPECT_EQ(ui.lines().size(), 1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Import"));
    EXPECT_EQ(window.size(), QSize(353, 372));
    EXPECT_EQ(window.font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(window.font().pixelSize(), 13);
    EXPECT_EQ(window.Button1->geometry(), QRect(105, 8, 144, 25));
    EXPECT_EQ(window.ListBox1->geometry(), QRect(0, 39, 353, 333));
    EXPECT_EQ(window.ListBox1->selectionMode(), QAbstractItemView::SingleSelection);
    // 100 pixels wider and 28 higher: the button keeps its left edge at 105 and grows from 144 to
    // 244, while the list takes the full width and the height below 39, so 372 - 39 = 333 becomes
    // 400 - 39 = 361.
    window.resize(453, 400);
    EXPECT_EQ(window.Button1->geometry(), QRect(105, 8, 244, 25));
    EXPECT_EQ(window.ListBox1->geometry(), QRect(0, 39, 453, 361));
    window.reject();
    platform::core::setProgramFolder(savedProgram);
}
