#pragma once

// What the main window does when it is first shown: the two downloads, the data upgrades, the
// home company record, the news and the version comparison.
//
//   shell::StartUpSettings settings = shell::readStartUpSettings(programFolder);
//   shell::RunStartUpSequence(screen, progress, {homeFolder, programFolder, settings});

#include "shell/logic/UpgradeProgress.h"

#include "platform/net/FtpClient.h"

#include <QString>

namespace platform::db {
class Table;
}

namespace shell {

// The maker's download server. Kept in section [Download] of KorvelLone.ini in the program
// folder: Host, Port (21), SiteFolder, User, Password (stored protected; a clear value written
// by hand is protected when read), VersionNote (the version note's file name). An empty host
// means no server: nothing is downloaded and nothing is said.
struct DownloadSettings
{
    QString host;
    int port = 21;
    QString siteFolder;
    QString user;
    QString password;
    QString versionNote = QStringLiteral("KorvelLoneVersion.txt");
    int timeoutSeconds = 30;

    // "public_html", the site folder, "files".
    QString remoteFolder() const;
    platform::net::FtpSettings ftp() const;
};

// The news file, always of this name.
inline const QString NotificationsFile = QStringLiteral("notifications.txt");

struct StartUpSettings
{
    DownloadSettings download;
    QString supportTelephone; // [Support] Telephone, named by the file copier's transfer error
};

// From KorvelLone.ini of the program folder; writes a clear download password back protected.
StartUpSettings readStartUpSettings(const QString &programFolder);

// Fetches remoteName from the server's files folder into localPath. The transfer goes to a
// temporary file that replaces localPath only when complete. False on any failure, whose reason
// goes to `reason` when given.
bool downloadFile(const DownloadSettings &settings, const QString &remoteName, const QString &localPath,
                  QString *reason = nullptr);

// The first line of the version note: version "^" title "*" message.
struct VersionNote
{
    QString version;
    QString title;
    QString message; // " " means none
};
VersionNote splitVersionNote(const QString &firstLine);

enum class VersionOutcome
{
    Newer,  // the note names a later release than ours
    Latest, // the same release
    Older,  // an earlier one (or none)
};
// Texts compared character by character by character code.
VersionOutcome compareVersion(const QString &version, const QString &release);

// Every run of two blanks becomes one, in one left-to-right pass (four become two).
QString collapseDoubleBlanks(const QString &text);

// The start screen as the sequence drives it; the main window implements it.
class StartScreen
{
public:
    virtual ~StartScreen() = default;
    virtual void setStatusLine(const QString &text) = 0;
    virtual void setNotifications(const QString &text) = 0;
    virtual void showMessageLine(const QString &message) = 0; // the line and its caption shown
    virtual void hideMessageLine() = 0;
    virtual void enableFolderCommands(bool enabled) = 0; // "&Rebuild corrupt data", "&Backup / Restore "
    virtual void enableSelectPayroll() = 0;              // "&Select a payroll to work in"
    virtual void message(const QString &text) = 0;       // a message box with OK
    virtual void error(const QString &text) = 0;         // an error box with OK
};

struct StartUpOptions
{
    QString homeFolder;
    QString programFolder;
    StartUpSettings settings;
    QString release;
    // The company table to point at the home folder and leave open (the data module's);
    // a table of the sequence's own is used and closed when null.
    platform::db::Table *companyTable = nullptr;
};

// The status texts. The status line ends with the outcome of the update check: a new release
// (also from the copy of an earlier start when the server cannot be reached), the latest release,
// no server to ask, or the check failed with its reason. A failed check shows no message box.
inline const QString CheckingDataText =
    QStringLiteral("CHECKING FOR DATA COMPATIBILITY AND UPGRADE IF REQUIRED...");
inline const QString CheckingUpdatesText = QStringLiteral("CHECKING FOR NEW UPDATES PLEASE WAIT...");
inline const QString LatestVersionText =
    QStringLiteral("YOU ARE CURRENTLY WORKING ON THE LATEST VERSION OF KORVEL LONE");
inline const QString NoUpdateServerText =
    QStringLiteral("UPDATES ARE NOT CHECKED: NO DOWNLOAD SERVER IS SET UP");
// Followed by the reason.
inline const QString CheckFailedText = QStringLiteral("COULD NOT CHECK FOR NEW UPDATES: ");

// Downloads the version note and then the news, each on its own connection. Returns why the
// version note could not be fetched, empty when it was (a failure of the news says nothing).
// Nothing happens without a host.
QString RunKLReg(const DownloadSettings &settings, const QString &programFolder);

// Keeps at most one record, the first, in the open company table (an empty table stays empty),
// and ends on its first record.
void keepFirstCompanyRecord(platform::db::Table &company);

// The whole sequence. An error of a data version ends it with an error box; "&Select a payroll
// to work in" is then left disabled. Returns true when it ran to the end.
bool RunStartUpSequence(StartScreen &screen, UpgradeProgress &progress, const StartUpOptions &options);

} // namespace shell
