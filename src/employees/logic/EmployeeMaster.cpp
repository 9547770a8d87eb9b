/*
 * Finds employees and carries their details over to the pay sheet, and a position's details over
 * to the employee. The functions act on whichever record is current in the datasets they are
 * given, so the caller places employee and position first. Pay-sheet writes go through
 * findPaySheet, which matches on Nommer, and are posted at once. The employee record is treated
 * differently by the two position functions: one leaves it in edit state, the other posts it.
 */
#include "employees/logic/EmployeeMaster.h"

#include "platform/core/Paths.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"

#include <functional>

namespace employees {

using platform::db::Dataset;
using platform::db::Table;

namespace {

// Hands on the QVariant unconverted, which lets findPaySheet test for null and lets fields be
// copied without a detour through text or numbers.
QVariant value(Dataset &d, const char *field)
{
    return d.fieldByName(QString::fromUtf8(field)).value();
}

// Makes the employee's pay-sheet record current; false when there is none.
bool findPaySheet(Dataset &paySheet, const QVariant &nommer)
{
    // A new employee without a number has no pay-sheet record to look for.
    if (nommer.isNull() || !paySheet.active())
        return false;
    // Opened from the pay sheet, the employee follows it: the record is already current.
    if (!paySheet.isEmpty() && value(paySheet, "Nommer") == nommer)
        return true;
    return paySheet.locate({QStringLiteral("Nommer")}, {nommer});
}

// From the first record, the first whose ID nommer matches; without one the first record, or the
// last with lastWhenNone. Controls are told once, by the refresh.
bool seekIdNumber(Dataset &employees, const std::function<bool(const QString &)> &matches, bool lastWhenNone)
{
    bool found = false;
    {
        const platform::db::ControlsDisabled held(employees);
        for (employees.first(); !employees.eof(); employees.next()) {
            if (matches(employees.fieldByName(QStringLiteral("ID nommer")).asString())) {
                found = true;
                break;
            }
        }
        if (!found) {
            if (lastWhenNone)
                employees.last();
            else
                employees.first();
        }
    }
    employees.refresh();
    return found;
}

} // namespace

void writeFingerIni(const QString &homeFolder, const QString &payrollName)
{
    platform::ini::IniFile ini(platform::core::joinPath(homeFolder, QStringLiteral("Finger.ini")));
    ini.writeString(QStringLiteral("FIND"), QStringLiteral("DIR"), payrollName);
}

bool deleteFirstWithoutNumber(Dataset &employees)
{
    if (employees.isEmpty())
        return false;
    // Only the first record is tested, so this counts on the table's order to bring one without a
    // number to the front. The table stays on its first record even when nothing is deleted.
    employees.first();
    // Read as text, because as an integer a blank number could not be told from 0.
    if (!employees.fieldByName(QStringLiteral("Nommer")).asString().isEmpty())
        return false;
    employees.deleteRecord();
    return true;
}

bool refreshPayFile(Dataset &employee, Dataset &paySheet)
{
    if (!findPaySheet(paySheet, value(employee, "Nommer")))
        return false;
    // Remembers whose edit it is. On failure only an edit begun here is cancelled, while one that
    // was already open is left to its owner; on success the post also saves whatever that open
    // edit held.
    const bool wasEditing = paySheet.isEditing();
    try {
        paySheet.edit();
        paySheet.fieldByName(QStringLiteral("Alfanommer")).setValue(value(employee, "Alfanommer"));
        paySheet.fieldByName(QStringLiteral("Taal"))
            .setAsString(employee.fieldByName(QStringLiteral("Taalvoorkeur")).asString());
        paySheet.fieldByName(QStringLiteral("Naam"))
            .setAsString(employee.fieldByName(QStringLiteral("Van & voorletters")).asString().left(30));
        paySheet.post();
    } catch (...) {
        // The record keeps what it has; no half-made change waits to be posted by someone else.
        if (!wasEditing && paySheet.isEditing())
            paySheet.cancel();
        throw;
    }
    return true;
}

// Matches any part of the number without regard to case, so "12" finds "9912". Empty text stops at
// the first record, since every string contains the empty one.
bool findIdNumber(Dataset &employees, const QString &text)
{
    const QString wanted = text.toUpper();
    return seekIdNumber(
        employees, [&](const QString &id) { return id.toUpper().contains(wanted); }, false);
}

// Here case counts and the whole number must be equal. A failed search ends on the last record,
// unlike findIdNumber, so the result has to be checked before the current record is used.
bool findExactIdNumber(Dataset &employees, const QString &text)
{
    return seekIdNumber(
        employees, [&](const QString &id) { return id == text; }, true);
}

// The employee stays in edit state for the caller to post or cancel, whereas the pay sheet is
// posted straight away.
void applyPositionTariff(Dataset &employee, Dataset &position, Dataset &paySheet)
{
    if (!employee.isEditing())
        employee.edit();
    employee.fieldByName(QStringLiteral("Werksure")).setValue(value(position, "Ure"));
    employee.fieldByName(QStringLiteral("Uurtarief")).setValue(value(position, "Uurtarief"));
    if (!findPaySheet(paySheet, value(employee, "Nommer")))
        return;
    paySheet.edit();
    // Taken from the employee's field just set, so the new tariff arrives here before the employee
    // is posted.
    paySheet.fieldByName(QStringLiteral("Tarief1")).setValue(value(employee, "Uurtarief"));
    paySheet.post();
}

void replaceDutiesAndBenefits(Table &employee, Dataset &position, Dataset &positionDuties,
                              Table &employeeDuties)
{
    // Brings in the position as stored now, before Voordele is read from it below.
    position.refresh();
    platform::db::Transaction tx(employee.databaseName(), {employeeDuties.tableName(), employee.tableName()});
    // Deletes from the front until nothing is left. The new rows are given only Plig, so the
    // employee they belong to must stay current throughout.
    while (!employeeDuties.isEmpty()) {
        employeeDuties.first();
        employeeDuties.deleteRecord();
    }
    for (positionDuties.first(); !positionDuties.eof(); positionDuties.next()) {
        employeeDuties.append();
        employeeDuties.fieldByName(QStringLiteral("Plig")).setValue(value(positionDuties, "Plig"));
        employeeDuties.post();
    }
    positionDuties.first();
    if (!employee.isEditing())
        employee.edit();
    employee.fieldByName(QStringLiteral("Voordele")).setValue(value(position, "Voordele"));
    // Also saves any changes already pending on the employee, such as those applyPositionTariff
    // leaves. Posting before the commit puts duties and benefits in the same transaction.
    employee.post();
    tx.commit();
}

} // namespace employees
