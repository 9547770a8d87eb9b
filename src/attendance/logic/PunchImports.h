#pragma once

// The punch files of other clocks: the comma-separated file any clock can export, and the
// HX2600 facial scanner's export and update files. Each is converted whole first: a line that
// does not convert is a ClockError naming its number and text ("Line 3 (...): ..."), and then
// nothing of the file is stored.
//
//   CSV      date,time,terminal,user,name,employee ID,class: the date with "-" read as "/" in
//            the short date format, the time in the long time format, Naam the name, Magneetnr
//            the employee ID as a whole number without leading zeros; a line whose first field
//            is exactly "Date" is a heading. Fields after the twelfth are ignored; the format
//            has no quoting, so a comma in a name shifts the fields after it.
//   HX2600   line 1 a heading; columns 10-19 the clock number, every leading "0" removed (blanks
//   export   kept), 46-55 the date (short date format), 58-65 the time (long time format).
//   HX2600   line 1 a heading; tab-separated, field 3 the clock number as it stands, field 7 the
//   update   date in its characters 1-10 and the time in 12-30.
//
// Punches of these files have no status.

#include "attendance/logic/PunchFiles.h"

#include <QList>
#include <QStringList>

namespace attendance {

QList<FilePunch> convertCsvPunches(const QStringList &lines);
QList<FilePunch> convertHx2600Export(const QStringList &lines);
QList<FilePunch> convertHx2600Update(const QStringList &lines);

enum class PunchFileKind
{
    Csv,
    Hx2600Export,
    Hx2600Update,
};

// The file at path read, converted whole and stored in one unit of work (StorePunches: punches
// already in the table left out). Returns how many were stored. The file's and the
// conversion's errors are thrown before anything is written.
int ImportPunchFile(platform::db::Table &punches, const QString &path, PunchFileKind kind);

} // namespace attendance
