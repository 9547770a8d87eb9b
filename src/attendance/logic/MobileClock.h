#pragma once

// The mobile clock: punches made with a mobile phone, which a clocking service leaves on the
// installation's file server, fetched into the payroll folder and read into the punch table,
// and the employees' mobile numbers as their second clock numbers.
//
// A line of the mobile clocking file: the mobile number, a comma, the date and time in 19
// characters (year 4, month 2, day 2, hour 2, minute 2, second 2, one character between each),
// a comma, the status, a comma, the latitude, a comma and the longitude to the end of the line;
// the degrees with a decimal point, negative for south and west. A line whose number is empty
// ends the punches: it and the lines after it are kept in the backup only.
//
// The file server: KorvelLone.ini [MobileClock] of the program folder, Host, Port (21), User,
// Password (stored protected; a clear one is protected when read), Folder, PlainFtp (1: plain
// FTP; otherwise explicit TLS 1.2 or more, the certificate and host name checked), CAFile.

#include "attendance/logic/PunchFiles.h"

#include "platform/net/FtpClient.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace platform::db {
class Table;
}

namespace attendance {

class ClockProgress;

// Degrees written with a decimal point, whatever the regional separator; none for anything
// else (an empty text, a comma, letters).
std::optional<double> readDegrees(const QString &text);

// The distance in degrees from the site: the root of the squared differences, to three
// decimals, half away from zero.
double distanceFrom(double lat, double lon, double siteLat, double siteLon);

struct MobileFile
{
    QList<FilePunch> punches;
    QList<QByteArray> backupLines; // every line as read, without its line end
};

// The lines of a mobile clocking file as punches (status cut to 5 characters), with Lat, Lon and
// Distance from the site whose degrees are given as typed; when any of the four does not read,
// 0, 0 and 0. A date or time that does not convert is a ClockError naming the line.
MobileFile convertMobileFile(const QList<QByteArray> &lines, const QString &siteLat, const QString &siteLon);

// "Tazu_<year><month><day>_<counter>.dat", the numbers without leading zeros.
QString mobileBackupFileName(const QDate &day, int counter);

// A mobile clocking file read into the punch table: converted whole, a free backup name taken
// from counter on (the counter advanced at least once), the backup (every line as read, ended by
// CR LF) made new in homeFolder and the punches appended (those already there left out) in one
// unit of work; when either fails neither stays. Returns the counter of the backup. Errors of the
// file and of the conversion are thrown before anything is written.
int ReadMobileFile(platform::db::Table &punches, const QString &path, const QString &homeFolder,
                   const QDate &today, int counter, const QString &siteLat, const QString &siteLon);

// The name of the clocking file: RESET.INI [MOBILE_CLOCK] FILENAME of the payroll folder as
// stored, "sss.txt" when the key is absent.
QString mobileDownloadName(const QString &payrollFolder);

// Why a clocking file may not have that name in the payroll folder, or empty when it may: it
// must be a bare file name and not that of a table, index, settings, lock or journal file.
QString refusedDownloadName(const QString &name);

// The installation's file server of the mobile clock.
platform::net::FtpSettings mobileClockServer(const QString &programFolder);

enum class MobileDownload
{
    Done,
    Failed, // "Connection failed!"
};

// "Mobile Download": the clocking file fetched into the payroll folder under its name, through a
// temporary file that replaces an earlier copy only once complete. A name that refusedDownloadName
// refuses is a ClockError with that text, before any connection.
MobileDownload RunKLreg(const QString &payrollFolder, const QString &programFolder);

// The mobile number of an employee record as a second clock number: "+27" and the number
// without its first character.
QString mobileClockNumber(const QString &cell);

// "Autocreate Mobile number as clock number": every pay-sheet record (the caller removes the
// filter first) whose employee has a record in AANSTEL gets Alfanommer mobileClockNumber of its
// Cell; one without keeps its own. One unit of work; back on the first record. Returns how many
// were written.
int AutocreateMobileNumbers(platform::db::Table &paySheet, ClockProgress &progress);

} // namespace attendance
