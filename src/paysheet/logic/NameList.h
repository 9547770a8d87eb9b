#pragma once

// Files of the speed-entry screen in the payroll folder: the name list of the records shown
// (`<payroll>_NameList.csv`, the order in which day hours come back from the cloud) and the
// pay-group notes (`BGroep.txt`).

#include "paysheet/logic/SpeedEntryDialogue.h"

#include <QString>
#include <QStringList>

namespace platform::db {
class Dataset;
}

namespace paysheet {

// The name list of a payroll folder: the folder's own name followed by "_NameList.csv" (an
// existing file of that name in another letter case is the one replaced).
QString nameListPath(const QString &payrollFolder);

// Replaces the file whole: "NameList," and the payroll's name, "Number,Name,Workgroup", then
// Nommer, Naam and Werkspan of every record shown in the current order, joined by commas without
// quoting; Windows-1252 ("?" for what it cannot hold), CR LF. The pay sheet ends on its first
// record. platform::core::IoError when the file cannot be written; an earlier file then stays.
void writeNameList(const QString &path, const QString &payrollName, platform::db::Dataset &paySheet);

// "Numbers and Names": the list written and opened in the spreadsheet program; a file that cannot
// be written or opened tells the reason as an error. True when it was opened.
bool exportNameList(const QString &payrollFolder, const QString &payrollName, platform::db::Dataset &paySheet,
                    SpeedEntryDialogue &dialogue);

// The pay-group notes, one entry per line of BGroep.txt (Windows-1252); none without the file.
QStringList loadPayGroupNotes(const QString &payrollFolder);
// "Stoor": BGroep.txt replaced by the lines, each ended by CR LF, in Windows-1252 ("?" for what it
// cannot hold). platform::core::IoError when it cannot be written; the earlier file then stays.
void savePayGroupNotes(const QString &payrollFolder, const QStringList &lines);

} // namespace paysheet
