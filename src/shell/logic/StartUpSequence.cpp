// The start-up sequence of the main window's first showing.

#include "shell/logic/StartUpSequence.h"
#include "data/logic/InstallationSettings.h"

#include "shell/logic/DataVersions.h"
#include "shell/logic/MainWindowSettings.h"

#include "platform/core/Codec.h"
#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <exception>

namespace shell {

using platform::core::joinPath;

namespace {

const QString kDownload = QStringLiteral("Download");

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// The first line of a file's bytes, without its line end.
QString firstLine(const QByteArray &bytes)
{
    // indexOf gives -1 when there is no line feed, and then the whole content is the line. An
    // empty file gives an empty line, which showNewsAndVersion reports as a note that names no
    // version.
    qsizetype end = bytes.indexOf('\n');
    QByteArray line = end < 0 ? bytes : bytes.left(end);
    // A carriage return left here would end up in the note's message, the last part of the line,
    // and the comparison with a single blank that hides the message line would fail.
    if (line.endsWith('\r'))
        line.chop(1);
    return platform::core::fromWindows1252(line);
}

} // namespace

QString DownloadSettings::remoteFolder() const
{
    return QStringLiteral("public_html/") + siteFolder + QStringLiteral("/files");
}

platform::net::FtpSettings DownloadSettings::ftp() const
{
    platform::net::FtpSettings s;
    s.host = host;
    s.port = port;
    s.user = user;
    s.password = password;
    s.remoteFolder = remoteFolder();
    // Connecting gets at most 15 seconds, the other waits the full timeout: 30 gives 15 and 30,
    // while 10 gives 10 for both.
    s.connectTimeoutSeconds = std::min(timeoutSeconds, 15);
    s.timeoutSeconds = timeoutSeconds;
    return s;
}

StartUpSettings readStartUpSettings(const QString &programFolder)
{
    platform::ini::IniFile ini(joinPath(programFolder, data::InstallationSettingsFile));
    StartUpSettings s;
    DownloadSettings &d = s.download;
    // Trimmed so that a host of blanks counts as no host, which is what turns the downloads off.
    d.host = ini.readString(kDownload, QStringLiteral("Host")).trimmed();
    d.port = ini.readInteger(kDownload, QStringLiteral("Port"), 21);
    d.siteFolder = ini.readString(kDownload, QStringLiteral("SiteFolder"));
    d.user = ini.readString(kDownload, QStringLiteral("User"));
    // The struct's own value is passed as the default, so a missing key keeps the file name set in
    // the header.
    d.versionNote = ini.readString(kDownload, QStringLiteral("VersionNote"), d.versionNote);
    d.password = data::serverPassword(programFolder, kDownload);
    s.supportTelephone = ini.readString(QStringLiteral("Support"), QStringLiteral("Telephone"));
    return s;
}

bool downloadFile(const DownloadSettings &settings, const QString &remoteName, const QString &localPath,
                  QString *reason)
{
    // Errors of connecting and of transferring end here as false, so a caller needs no handler of
    // its own. Each call has its own client, and one failed download leaves nothing behind for the
    // next.
    try {
        platform::net::FtpClient client(settings.ftp());
        client.download(remoteName, localPath);
        return true;
    } catch (const std::exception &e) {
        if (reason)
            *reason = QString::fromUtf8(e.what());
        return false;
    }
}

// "2026b^Spring*Please read" gives version "2026b", title "Spring" and message "Please read". The
// two marks are searched independently, so a caret after the star still ends the version, but then
// no title is taken.
VersionNote splitVersionNote(const QString &line)
{
    VersionNote note;
    const qsizetype caret = line.indexOf(QLatin1Char('^'));
    const qsizetype star = line.indexOf(QLatin1Char('*'));
    if (caret >= 0)
        note.version = line.left(caret);
    // Without a star the whole line is the message, the version and caret included, and the title
    // stays empty.
    if (star < 0) {
        note.message = line;
        return note;
    }
    note.message = line.mid(star + 1);
    // Without a caret the text before the star is the title and the version stays empty.
    if (caret < 0)
        note.title = line.left(star);
    else if (caret < star)
        note.title = line.mid(caret + 1, star - caret - 1);
    return note;
}

VersionOutcome compareVersion(const QString &version, const QString &release)
{
    // Releases must be named so that they sort as text: "2026b" is above "2026a", but "10" is
    // below "9". An empty version sorts below a release that has a name and so gives Older.
    const int c = version.compare(release, Qt::CaseSensitive);
    return c > 0 ? VersionOutcome::Newer : c == 0 ? VersionOutcome::Latest : VersionOutcome::Older;
}

QString collapseDoubleBlanks(const QString &text)
{
    QString out = text;
    // The replaced text is not scanned again, so three blanks become two, not one.
    out.replace(QStringLiteral("  "), QStringLiteral(" "));
    return out;
}

QString RunKLReg(const DownloadSettings &settings, const QString &programFolder)
{
    // An empty result also stands for success, so showNewsAndVersion looks at the host itself to
    // tell the two cases apart.
    if (settings.host.isEmpty())
        return {};
    QString reason;
    QString failed;
    // The fixed prefix keeps the result non-empty even when the reason has no text, since the
    // callee downstream tests for failure by emptiness.
    if (!downloadFile(settings, settings.versionNote, joinPath(programFolder, settings.versionNote), &reason))
        failed = QStringLiteral("Connection failed! ") + reason;
    // The result is dropped on purpose: whichever news file is then in the program folder is
    // shown.
    downloadFile(settings, NotificationsFile, joinPath(programFolder, NotificationsFile));
    return failed;
}

void keepFirstCompanyRecord(platform::db::Table &company)
{
    // Records go from the end, so the first one is not touched: of three records the third is
    // deleted, then the second. An empty table skips the loop.
    while (company.recordCount() > 1) {
        company.last();
        company.deleteRecord();
    }
    company.first();
}

namespace {

// The news, then the version note. A news file that cannot be read is shown; the note is still
// compared. The status line always ends with the outcome of the check: `downloadFailure` is why
// the note could not be fetched (its copy of an earlier start, if any, is compared all the same).
void showNewsAndVersion(StartScreen &screen, const StartUpOptions &options, const QString &downloadFailure)
{
    // Found whatever the letter case of its name. A missing news file is passed over without a
    // word, while one that exists but cannot be opened gets an error box.
    const QString newsPath = platform::core::findEntryNoCase(options.programFolder, NotificationsFile);
    if (!newsPath.isEmpty()) {
        QFile news(newsPath);
        if (news.open(QIODevice::ReadOnly)) {
            const QStringList lines = platform::core::decodeLines(news.readAll());
            screen.setNotifications(collapseDoubleBlanks(lines.join(QLatin1Char('\n'))));
        } else {
            screen.error(news.errorString() + QStringLiteral("\n") + QDir::toNativeSeparators(newsPath));
        }
    }

    const auto failed = [&screen](const QString &reason) { screen.setStatusLine(CheckFailedText + reason); };
    const QString noteName = options.settings.download.versionNote;
    const QString notePath = platform::core::findEntryNoCase(options.programFolder, noteName);
    // Without a download server there is no note to expect.
    if (notePath.isEmpty() && options.settings.download.host.isEmpty()) {
        // Reached only when no note lies in the folder either. A note that is there is compared
        // even without a host.
        screen.setStatusLine(NoUpdateServerText);
        return;
    }
    if (notePath.isEmpty() && !downloadFailure.isEmpty()) {
        failed(downloadFailure);
        return;
    }
    // With no note found and no download failure, the expected path is opened anyway, so that the
    // failure names the file that was looked for.
    QFile noteFile(notePath.isEmpty() ? joinPath(options.programFolder, noteName) : notePath);
    if (!noteFile.open(QIODevice::ReadOnly)) {
        failed(noteFile.errorString() + QLatin1Char(' ') + QDir::toNativeSeparators(noteFile.fileName()));
        return;
    }
    const VersionNote note = splitVersionNote(firstLine(noteFile.readAll()));
    const VersionOutcome outcome = compareVersion(note.version, options.release);
    // Tested before the download failure, because even an old copy that names a newer release
    // proves that there is one. The other outcomes need a fresh note.
    if (outcome == VersionOutcome::Newer) {
        screen.message(
            QStringLiteral("A new update for KORVEL LONE is available. Please close KORVEL LONE before "
                           "running the UPDATE."));
        screen.setStatusLine(QStringLiteral("PLEASE CLOSE KORVEL LONE AND UPDATE TO ") + note.version +
                             QStringLiteral(" : ") + note.title);
    } else if (!downloadFailure.isEmpty()) {
        failed(downloadFailure); // an earlier copy cannot say that this release is the latest
    } else if (note.version.isEmpty()) {
        // An empty version would otherwise fall through to the text for the latest release.
        failed(QStringLiteral("the version note names no version"));
    } else {
        // The server's release, or an earlier one: none newer than this.
        screen.setStatusLine(LatestVersionText);
    }
    // Just a single blank hides the line; an empty message still shows it. The early returns above
    // leave the line as it was.
    if (note.message == QLatin1String(" "))
        screen.hideMessageLine();
    else
        screen.showMessageLine(note.message);
}

} // namespace

bool RunStartUpSequence(StartScreen &screen, UpgradeProgress &progress, const StartUpOptions &options)
{
    // The reason is carried along rather than shown here, because the status texts set below would
    // overwrite it.
    const QString downloadFailure = RunKLReg(options.settings.download, options.programFolder);

    screen.setStatusLine(CheckingDataText);
    try {
        // The upgrades come before the company table is opened below, so it is opened in the
        // structure they leave.
        UpgradeDataVersions(options.homeFolder, progress,
                            CopyMessages{[&screen](const QString &text) { screen.error(text); },
                                         options.settings.supportTelephone});

        platform::db::Table own;
        platform::db::Table &company = options.companyTable ? *options.companyTable : own;
        // The caller's table may already be open elsewhere, so it is closed before its folder and
        // name change. It stays open after the sequence, whereas the local one ends with this
        // block.
        company.close();
        company.setDatabaseName(options.homeFolder);
        company.setTableName(QStringLiteral("FIRMA.DB"));
        company.open();
        keepFirstCompanyRecord(company);
    } catch (const std::exception &e) {
        // Leaving here also skips the folder commands, the news and the version check, and the
        // status line keeps the text about checking the data.
        screen.error(errorText(e));
        return false;
    }

    // The commands are set either way: disabled when the program and home folders lie on different
    // file systems.
    screen.enableFolderCommands(platform::core::sameFileSystem(options.programFolder, options.homeFolder));
    screen.setStatusLine(CheckingUpdatesText);
    showNewsAndVersion(screen, options, downloadFailure);
    // Comes last, but does not depend on the update check: a failed check ends in a status text
    // and control still gets here.
    screen.enableSelectPayroll();
    return true;
}

} // namespace shell
