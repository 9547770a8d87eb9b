#pragma once

// Giving a payroll's table a newer structure, and the copier of the data upgrades.
//
//   shell::CopyMessages msg{showError, supportTelephone};
//   if (!shell::CopyDataFile(home + "/Ver2014.txt", payroll + "/Ver2014.txt", msg)) ...
//   shell::RestructureTable(shell::RestructureMember::Bstaat2014, home, payroll, progress);

#include "shell/logic/UpgradeProgress.h"

#include <QString>

namespace shell {

// Replaces destination by a byte-for-byte copy of source through a 4,096-byte block. The source
// is opened read-only; the copy goes to a temporary file beside the destination that replaces
// it only when complete, so a failure leaves the earlier destination as it was. Failures are
// shown through messages (Afrikaans texts) and give false; nothing is thrown.
bool CopyDataFile(const QString &source, const QString &destination, const CopyMessages &messages);

// The same for a table of the home folder copied over a payroll's table: the table file and its
// companions travel together, as a consistent copy, replacing the destination only when whole.
bool CopyTableFile(const QString &sourceFolder, const QString &tableName, const QString &destinationFolder,
                   const CopyMessages &messages);

// The members of the restructuring, one per table and structure step.
enum class RestructureMember
{
    Firma2014,  // "Firma.DB" into the structure of "FIRMA2.DB"; first record only
    Firma2019d, // "Firma.db" into the structure of "FIRMA3.DB"; first record only
    Aanstel2014,
    Aanstel2016g,
    Bstaat2014,
    Bstaat2015u,
    Bstaat2023a, // "Bstaat.DB" into the structure of "BSTAAT2.DB"
    Bstaat1_2014,
    Bstaat1_2023a, // "Bstaat1.DB" into the structure of the home's "Bstaat1.DB"
    Aanstel2026a,  // "Aanstel.DB" into the structure of the home's "Aanstel.DB"
    Skepper2026a,  // "Skepper.DB" into the structure of the home's "SKEPPER.DB"
    Periodes2014,
    Rekening2014,
    Rekon, // 2014n and 2015r
};

// The text of the upgrade window's table line for a member ("Firma", "Aanstel" ...).
QString restructureLine(RestructureMember member);

// The home folder's table whose structure a member takes ("FIRMA2.DB", "Bstaat1.DB" ...).
QString restructureTemplate(RestructureMember member);

// Copies the payroll's table record by record, field by field by position, into an empty copy
// of the home folder's template of the newer structure, then puts that copy in place of the
// payroll's table. Every field the old table has is carried over, up to the new structure's
// length; fields appended by the new structure stay empty. A field that a data version gave
// another type takes each value as the catalogue converts it (a number made text: its digits). The company
// members copy exactly one record: the first, or an empty one when the table is empty. The home folder's
// templates are never changed. Errors of the table engine are thrown; the payroll's table is then as it was.
// With the home folder as payrollFolder this converts the home folder's own table.
void RestructureTable(RestructureMember member, const QString &homeFolder, const QString &payrollFolder,
                      UpgradeProgress &progress);

} // namespace shell
