#pragma once

// The employee form's checks: black-listing the current employee, the duplicate identity
// numbers and bank accounts across the payroll, the clean-ups of identity numbers and names, and
// the fingerprint rows.

#include "employees/logic/BlackList.h"

#include "platform/db/Table.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace employees {

// The refusal for black-listing an employee with this identity number and reason, or "".
QString employeeListingRefusal(platform::db::Dataset &list, const QString &idNommer, const QString &reason);

struct ListedEmployee
{
    QString idNommer, vanVoorletters, volleVoorname, posadreslyn1, posadreslyn2, posadreslyn3, poskode;
};

// The company record's fields that name the listing employer.
struct ListingCompany
{
    QString firmaNaam, telefoon, faks, epos;
};

// Appends the employee to the list, listed today by `user`, with no mobile number.
void listEmployee(platform::db::Dataset &list, const ListedEmployee &employee, const ListingCompany &company,
                  const QString &user, const QDate &today, const QString &reason);

struct Keyed
{
    int nommer = 0;
    QString key; // the identity number or bank account
};

struct DuplicateReport
{
    QStringList lines;    // the check file: key + "," + number of each first holder
    QStringList messages; // line + " / " + key + "," + number, once per later holder
};

// Duplicate identity numbers: a line matches when its first 13 characters are the whole number,
// so only 13-character numbers are ever reported. Employees without a number are passed over.
DuplicateReport duplicateIds(const QList<Keyed> &employees);

// Duplicate bank accounts: a line matches when its text before the first comma is the account.
// Empty accounts are passed over.
DuplicateReport duplicateAccounts(const QList<Keyed> &employees);

// Every employee's "ID nommer" emptied, in one transaction over the employee master and the pay
// sheet of its folder; the first record is current afterwards.
void clearIdNumbers(platform::db::Table &employees, platform::db::Table &paySheet);

// Every employee's "Van & voorletters" without its commas, and the pay-sheet record's Naam with
// it (cut to 30), in one transaction over both tables. The number of names changed.
int removeCommasInNames(platform::db::Table &employees, platform::db::Table &paySheet);

// A fingerprint program of the installation settings in programFolder: [Fingerprint] `key`
// (EnrolProgram, FindProgram); empty when unset.
QString fingerprintProgram(const QString &programFolder, const QString &key);

// The current employee's fingerprint row (a detail of the employee, added when there is none):
// Print1..Print4 and Image1..Image4 emptied, and posted.
void clearFingerprints(platform::db::Dataset &prints);

// The enrolment program's record (the first of `enrolled`) copied into the employee's row (added
// when there is none): the prints as text, the images as they are; posted. False, with the row
// unchanged, when `enrolled` holds no record.
bool loadFingerprints(platform::db::Dataset &enrolled, platform::db::Dataset &prints);

} // namespace employees
