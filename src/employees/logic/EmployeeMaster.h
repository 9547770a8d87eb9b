#pragma once

// What the employee master screen does to the tables, without the screen: the settings file of
// the fingerprint programs, the pay-file refresh, the search by identity number and the two
// steps of choosing a position.

#include "platform/db/Table.h"

#include <QString>

namespace employees {

// Finger.ini in the home folder: [FIND] DIR = the open payroll's name, read by the external
// fingerprint programs.
void writeFingerIni(const QString &homeFolder, const QString &payrollName);

// Deletes, without a question, the first record in the current order when its Nommer is empty.
// True when one was deleted.
bool deleteFirstWithoutNumber(platform::db::Dataset &employees);

// The pay-file refresh: the pay-sheet record of the current employee, found by Nommer, gets the
// employee's Alfanommer, Taal = Taalvoorkeur and Naam = Van & voorletters (cut to 30) and is
// posted. False, with nothing changed, when the employee has no pay-sheet record. A failure
// propagates, the pay-sheet record left as it was.
bool refreshPayFile(platform::db::Dataset &employee, platform::db::Dataset &paySheet);

// The search by identity number: from the first record, the first whose ID nommer contains the
// text, both in capitals; without one, the first record. Bound controls are not updated while it
// reads; the dataset is refreshed afterwards. True when a record matched.
bool findIdNumber(platform::db::Dataset &employees, const QString &text);

// The search of "Name List": from the first record, the first whose ID nommer is the text
// exactly; without one, the last record. Otherwise as findIdNumber.
bool findExactIdNumber(platform::db::Dataset &employees, const QString &text);

// The position's tariff for the employee: Werksure := Ure and Uurtarief := Uurtarief of the
// position's current record, the employee left in edit state; the employee's pay-sheet record,
// when there is one, gets Tarief1 := the new Uurtarief and is posted.
void applyPositionTariff(platform::db::Dataset &employee, platform::db::Dataset &position,
                         platform::db::Dataset &paySheet);

// The position's duties and benefits for the employee, in one transaction over the duties'
// table and the employee master: every row of employeeDuties (a detail of the employee) is
// deleted, one row per row of positionDuties (a detail of the position) is appended with its Plig,
// in order; positionDuties returns to its first row; the employee gets the position's Voordele and
// is posted. position is refreshed first.
void replaceDutiesAndBenefits(platform::db::Table &employee, platform::db::Dataset &position,
                              platform::db::Dataset &positionDuties, platform::db::Table &employeeDuties);

} // namespace employees
