#pragma once

// The termination of the pay sheet's current employee: the termination row, the employee master
// marked inactive and the pay-sheet record removed, as one unit.

#include <QDate>
#include <QString>

class TFormdata;

namespace employees {

struct TerminationChoice
{
    QDate date;           // Ontslagdatum
    QString status;       // the employment status text, stored whole in RedeVirOntslag
    QString equityReason; // EquityReason
};

// The pay-sheet delete right of the access level is checked first: levels 1, 2 and 4 raise
// ongemagtig with nothing changed. When the employee master (Table12, following the pay sheet)
// is "Aktief", the employee's last termination row (TableOntslag; a new one when there is none)
// gets the date, status and reason, and the master gets Diensstatus (cut to 30), Aktief
// "Onaktief" and Terminated. Then the pay sheet's current record (Table16) is deleted, also for
// an employee already inactive. One transaction over ONTSLAG, AANSTEL and BSTAAT.
void terminateEmployee(TFormdata &dm, const TerminationChoice &choice);

} // namespace employees
