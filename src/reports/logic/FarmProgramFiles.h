#pragma once

// The three plain files the pay sheet hands to the farm program, in the payroll folder: the
// periods, the pay sheet's employees and the work groups. No header, one comma between fields,
// no quoting, Windows-1252 with CR LF after every line.
//
//   const QStringList lines = reports::farmWorkerLines(folder);   // BSTAAT.DB in Numeries order
//   reports::writeFarmFile(folder, reports::kFarmWorkersFile, lines); // whole or not at all
//
// A comma inside a text field is written as a blank and the tariff always with ".", so the farm
// program's columns cannot shift; characters Windows-1252 cannot hold are written as "?".

#include <QDate>
#include <QString>
#include <QStringList>

namespace reports {

inline const QString kFarmPeriodsFile = QStringLiteral("Periods.kb2");
inline const QString kFarmWorkersFile = QStringLiteral("Workers.kb2");
inline const QString kFarmWorkgroupsFile = QStringLiteral("Workgroups.kb2");

// One line of each file. The dates in the regional short date; "True" when posted is exactly
// "JA". An empty tariff is 0, written in the general number format with ".".
QString farmPeriodLine(int number, const QDate &begin, const QDate &end, const QString &posted);
QString farmWorkerLine(int number, const QString &name, const QString &workGroup, double tariff);
QString farmWorkgroupLine(const QString &workGroup);

// The lines of the payroll folder's tables, read through read-only table objects of their own:
// PERIODES in period order, every BSTAAT record in employee-number order whatever its Betaal,
// WSPAN in its alphabetical order.
QStringList farmPeriodLines(const QString &payrollFolder);
QStringList farmWorkerLines(const QString &payrollFolder);
QStringList farmWorkgroupLines(const QString &payrollFolder);

// Replaces the file of that name in the folder (an existing one found without regard to case)
// with the lines, through a temporary file renamed over it: on failure (IoError) the earlier
// file stays whole.
void writeFarmFile(const QString &payrollFolder, const QString &name, const QStringList &lines);

} // namespace reports
