#pragma once

// The flash-drive punch files of the fingerprint clocks and their dated backup copies in the
// home folder.
//
// A punch line holds, at the fixed columns of its layout (counted from 1), a clock number
// right-aligned, the year, month, day, hour, minute and second, and a status character:
//
//   layout  number  year   month  day    hour   minute second status
//   1       1-5     7-10   12-13  15-16  18-19  21-22  24-25  29
//   2       1-9     11-14  16-17  19-20  22-23  25-26  28-29  33
//   3       1-9     11-14  16-17  19-20  22-23  25-26  28-29  34
//   4       1-14    16-19  21-22  24-25  27-28  30-31  33-34  38
//
// A flash-drive file of layouts 1 to 3 skips a line beginning "CH" and takes the line after one
// beginning "SN" in that line's place, whatever it begins with; layout 4 takes every line. A
// blank line, or one whose number columns are blank, ends the punches: that line and the lines
// after it are kept in the backup only. A file is converted whole before anything is stored, so
// a bad field stores nothing.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>

namespace platform::db {
class Table;
}

namespace attendance {

// Where a mobile punch was made, in decimal degrees, and its distance from the work site.
struct PunchPosition
{
    double lat = 0;
    double lon = 0;
    double distance = 0;
    bool operator==(const PunchPosition &) const = default;
};

struct FilePunch
{
    QString magneetnr; // leading blanks removed, trailing ones kept
    QDate datum;
    QTime tyd;
    QString status;
    QString naam;                          // the name a file gives; empty: none
    std::optional<PunchPosition> position; // Lat, Lon and Distance; none: left empty
    bool operator==(const FilePunch &) const = default;
};

struct PunchFile
{
    QList<FilePunch> punches;
    QStringList backupLines; // every line taken as a punch line, in order
};

// "0" "IN", "1" "OUT", "2" "BO5", "3" "BI6", "4" "OI7", "5" "OO8"; anything else as it stands.
QString punchStatus(const QString &character);

// The lines of a file of layout 1 to 4; specialLines applies the "CH" and "SN" rule (layouts 1
// to 3 of a flash drive). A field that is no whole number, or numbers that make no date or time,
// is a ClockError naming the line's number and text ("Line 4 ...: '1x' is not a valid integer
// value").
PunchFile convertPunchFile(const QStringList &lines, int layout, bool specialLines);

// The layout a backup copy was written in: the first of 1, 2 and 4 under which the lines before
// the stop are at least one and each holds a valid date and time; 2 is 3 when each of those
// lines ends, blanks aside, in column 34. When none fits, 1.
int backupLayout(const QStringList &lines);

// "<year><month><day>_<counter>.dat", the numbers without leading zeros: 2024-01-05 with 7 gives
// "202415_7.dat".
QString backupFileName(const QDate &day, int counter);
// The counter advanced once: 1 to 99, after 99 again 1.
int nextBackupCounter(int counter);
// The counter of a new backup of the day in folder: advanced from counter until no file of the
// folder has its name (prefix and backupFileName, letter case aside). A ClockError "Every backup
// name of today is taken in <folder>" when all 99 are.
int freeBackupCounter(const QString &folder, const QDate &day, int counter, const QString &prefix = {});

// Where a flash drive is mounted for the user: /run/media/<user>, else /media/<user>, else the
// fallback (the first of the roots holding the user's folder).
QString flashDriveFolder(const QString &fallback, const QString &user,
                         const QStringList &roots = {QStringLiteral("/run/media"), QStringLiteral("/media")});

// A flash-drive file read into the punch table: the file converted whole, a free backup name
// taken from counter on, the backup (each line as read, ended by CR LF) made new in homeFolder
// and the punches appended in one unit of work; when either fails neither stays (a crash
// between the two leaves the backup, never punches without it). Returns the counter of the
// backup. The file's and the conversion's errors are thrown before anything is
// written.
int ReadAttlogFile(platform::db::Table &punches, const QString &path, int layout, const QString &homeFolder,
                   const QDate &today, int counter);

// A backup copy read into the punch table in the layout found by backupLayout, without the "CH"
// and "SN" rule, in one unit of work. Returns the layout.
int LoadBackupFile(platform::db::Table &punches, const QString &path);

// The punches appended to the punch table in one unit of work, each posted, those whose clock
// number, date and time a punch of the table (or one before it in the list) already has left
// out, so a file read twice adds nothing the second time. `also` runs before the commit (a
// backup made with the punches). Returns how many were stored.
int StorePunches(platform::db::Table &punches, const QList<FilePunch> &read,
                 const std::function<void()> &also = {});

// The punches stored as StorePunches does, with the new file backupPath of these bytes made
// before the commit: when either fails neither stays (a crash between the two leaves the backup,
// never punches without it).
void StorePunchesWithBackup(platform::db::Table &punches, const QList<FilePunch> &read,
                            const QString &backupPath, const QByteArray &backup);

// The lines of a punch file (Windows-1252, LF or CR LF); IoError when it cannot be read.
QStringList readPunchLines(const QString &path);

} // namespace attendance
