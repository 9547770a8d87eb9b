#pragma once

// The data versions that bring a payroll folder written by an older release to the current
// table structures, applied at every start by the start-up sequence.
//
//   shell::UpgradeDataVersions(home, progress, messages); // every version over every folder

#include "shell/logic/UpgradeProgress.h"

#include <QString>
#include <QStringList>

namespace shell {

// The versions in the order they are applied: "2014", "2014n" ... "2023a", "2026a".
const QStringList &dataVersions();

// "Ver" + version + ".txt": a payroll holds it once the version has been applied to it.
QString markerFileName(const QString &version);

// A direct sub-folder of the home folder that is a payroll for the upgrades: its name does not
// begin with ".", is none of the program's own folders ("OPG", "DLL" ... in any case), and it
// holds both "aanstel1.db" and "firma.db".
bool isPayrollFolder(const QString &homeFolder, const QString &name);

// The payroll folders (names) that lack the version's marker, in the file system's order.
QStringList upgradeWorkList(const QString &homeFolder, const QString &version);

// The version's steps over one payroll folder, the home folder being the template source.
// The marker is copied last, and only when every step before it succeeded, so a version that
// did not complete runs again at the next start. Errors of the table engine are thrown; file
// copies report their own failures through messages. True when the marker was written.
bool ApplyDataVersion(const QString &version, const QString &homeFolder, const QString &payrollFolder,
                      UpgradeProgress &progress, const CopyMessages &messages);

// The version's part on the home folder itself (2014 and 2019d convert the template company
// record, 2023a the template pay sheet and posted pay sheets, 2026a the template employee master
// and creator record; the others have none). Errors are thrown.
void RunHomeLevelPart(const QString &version, const QString &homeFolder, UpgradeProgress &progress);

// Every version in order: its home-level part once per home folder (key = the version in
// section UPGRADE of the home folder's "reset.ini", written 1 after the part returned), then the
// version over every payroll folder of its work list, with the payroll line and bar. Errors of
// the table engine end the run and are thrown.
void UpgradeDataVersions(const QString &homeFolder, UpgradeProgress &progress, const CopyMessages &messages);

} // namespace shell
