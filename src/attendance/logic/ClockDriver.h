#pragma once

// The coin clocks' driver library (ClockDriverAbi.h) as the clock screens call it: the driver
// that PKLOK.INI names, its header, the coin on the reader, and the punches it downloads into
// RECORDS.DAT of the program folder.
//
// A driver that is not named, not a bare file name, does not load or lacks the function needed
// counts as no driver: its commands then do nothing and say nothing.

#include "attendance/logic/PunchFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::db {
class Table;
}

namespace attendance {

// The download file the driver writes in the program folder.
inline constexpr const char *kRecordsFile = "RECORDS.DAT";

// True for a file name without a folder: not empty, no "/" or "\", not "." or "..".
bool isBareFileName(const QString &name);

// The library of PKLOK.INI [KLOK] HUIDIGEDLL in programFolder, read now, in homeFolder; empty
// when the key is empty or not a bare file name.
QString clockDriverPath(const QString &programFolder, const QString &homeFolder);

// True when the file loads as a library and exports Clock_GetHeader.
bool IsClockDriver(const QString &path);
// The driver's header; empty when IsClockDriver says false.
QString GetClockHeader(const QString &path);

// The number of the coin on the reader: the first line of the number file that the named
// driver's Clock_ReadNumber gives ("" when that line or the file is empty). None when there is
// no driver or it lacks Clock_ReadNumber. A number file that cannot be read is an IoError.
std::optional<QString> KryMagneetNr(const QString &programFolder, const QString &homeFolder);

// Clock_Download of the driver at driverPath with recordsPath, the library released after it.
// False, with nothing called, when there is no driver there or it lacks Clock_Download.
bool DownloadClockRecords(const QString &driverPath, const QString &recordsPath);

// The lines of RECORDS.DAT as punches: the clock number to the first comma, the date as
// day/month/year to the next (2000 added to a year below 100), the rest the time in the long
// time format; no status and no name. A field that does not convert is a ClockError naming the
// line's number and text, so nothing of the file is taken.
QList<FilePunch> convertRecordsFile(const QStringList &lines);

// RECORDS.DAT at path read into the punch table: converted whole, stored in one unit of work
// (punches already in the table left out), then deleted. False when the file cannot be read,
// with nothing done; a conversion or table error is thrown with nothing stored and the file kept.
bool ImportRecordsFile(platform::db::Table &punches, const QString &path);

} // namespace attendance
