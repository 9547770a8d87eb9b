/*
 * Holds separate helpers that work on datasets handed in by the caller and keep no state between
 * calls. Black-listing takes two steps, the refusal text first and the append second, and the
 * caller has to keep that order. Both duplicate checks run through one routine and differ only in
 * how a line is compared with a key. The clean-ups walk the whole employee table in one
 * transaction, and the fingerprint functions put a single row in edit state, fill it and post it.
 */
#include "employees/logic/EmployeeChecks.h"
#include "data/logic/InstallationSettings.h"

#include "platform/core/Paths.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"

#include <functional>

namespace employees {

namespace {

// Each key is compared with the first holders gathered so far, so a third holder is reported
// against the first, not the second. Account 123 held by employees 7 and 12 gives the line "123,7"
// and the message "123,7 / 123,12". The order of the input decides who counts as first holder.
DuplicateReport duplicates(const QList<Keyed> &employees,
                           const std::function<bool(const QString &line, const QString &key)> &matches)
{
    DuplicateReport report;
    for (const Keyed &e : employees) {
        if (e.key.isEmpty())
            continue;
        const QString entry = e.key + QLatin1Char(',') + QString::number(e.nommer);
        bool found = false;
        for (const QString &line : std::as_const(report.lines)) {
            if (matches(line, e.key)) {
                report.messages << line + QStringLiteral(" / ") + entry;
                found = true;
                break;
            }
        }
        if (!found)
            report.lines << entry;
    }
    return report;
}

// The fingerprint row in edit state: the current one, or a new one.
void editPrints(platform::db::Dataset &prints)
{
    if (prints.isEmpty())
        prints.append();
    else
        prints.edit();
}

QString printField(int n)
{
    return QStringLiteral("Print") + QString::number(n);
}

QString imageField(int n)
{
    return QStringLiteral("Image") + QString::number(n);
}

} // namespace

// The first failing test decides the text, and the list is consulted before the number's form is
// checked. A number of 1 to 15 characters passes; a reason of spaces alone counts as filled, since
// nothing is trimmed.
QString employeeListingRefusal(platform::db::Dataset &list, const QString &idNommer, const QString &reason)
{
    if (blacklist::isListed(list, idNommer))
        return QStringLiteral("Die betrokke persoon is reeds gelys");
    if (idNommer.isEmpty() || idNommer.size() > 15)
        return QStringLiteral("ID nommer is ongeldig!");
    if (reason.isEmpty())
        return QStringLiteral("Rede is plasing is leeg!");
    return {};
}

// Tests nothing itself, so employeeListingRefusal has to come first.
void listEmployee(platform::db::Dataset &list, const ListedEmployee &employee, const ListingCompany &company,
                  const QString &user, const QDate &today, const QString &reason)
{
    // Filled by position, and the members are given as strings throughout: two of them swapped
    // would still compile and put the text in the wrong field.
    const blacklist::Person person{
        employee.idNommer,     employee.vanVoorletters, employee.volleVoorname, employee.posadreslyn1,
        employee.posadreslyn2, employee.posadreslyn3,   employee.poskode,       reason};
    const blacklist::Lister lister{today,        user,        QString(), company.firmaNaam, company.telefoon,
                                   company.faks, company.epos};
    blacklist::append(list, person, lister);
}

DuplicateReport duplicateIds(const QList<Keyed> &employees)
{
    return duplicates(employees,
                      [](const QString &line, const QString &key) { return line.left(13) == key; });
}

DuplicateReport duplicateAccounts(const QList<Keyed> &employees)
{
    return duplicates(employees, [](const QString &line, const QString &key) {
        // The whole text before the comma is compared, so account 12 does not match the line
        // "123,7".
        return line.section(QLatin1Char(','), 0, 0) == key;
    });
}

void clearIdNumbers(platform::db::Table &employees, platform::db::Table &paySheet)
{
    // The pay sheet belongs to the transaction although the loop never touches it, because each
    // post of an employee also runs the pay sheet's refresh.
    platform::db::Transaction tx(employees.databaseName(), {employees.tableName(), paySheet.tableName()});
    for (employees.first(); !employees.eof(); employees.next()) {
        platform::db::Field &id = employees.fieldByName(QStringLiteral("ID nommer"));
        if (id.asString().isEmpty())
            continue;
        employees.edit();
        id.setAsString(QString());
        employees.post();
    }
    tx.commit();
    employees.first();
}

int removeCommasInNames(platform::db::Table &employees, platform::db::Table &paySheet)
{
    int changed = 0;
    platform::db::Transaction tx(employees.databaseName(), {employees.tableName(), paySheet.tableName()});
    for (employees.first(); !employees.eof(); employees.next()) {
        platform::db::Field &name = employees.fieldByName(QStringLiteral("Van & voorletters"));
        QString without = name.asString();
        // remove() changes `without` in place and returns it, so this one test both strips the
        // commas and tells whether there were any. "Abc, D" becomes "Abc D" and goes on; "Abc D"
        // is skipped without a post.
        if (without.remove(QLatin1Char(',')) == name.asString())
            continue;
        employees.edit();
        name.setAsString(without);
        employees.post();
        const QVariant nommer = employees.fieldByName(QStringLiteral("Nommer")).value();
        if (paySheet.locate({QStringLiteral("Nommer")}, {nommer})) {
            paySheet.edit();
            paySheet.fieldByName(QStringLiteral("Naam")).setAsString(without.left(30));
            paySheet.post();
        }
        // Counts the employee even when no pay-sheet record was found. Neither table is moved back
        // after the run.
        ++changed;
    }
    tx.commit();
    return changed;
}

QString fingerprintProgram(const QString &programFolder, const QString &key)
{
    const platform::ini::IniFile ini(platform::core::joinPath(programFolder, data::InstallationSettingsFile));
    return ini.readString(QStringLiteral("Fingerprint"), key).trimmed();
}

void clearFingerprints(platform::db::Dataset &prints)
{
    editPrints(prints);
    for (int n = 1; n <= 4; ++n) {
        prints.fieldByName(printField(n)).clear();
        prints.fieldByName(imageField(n)).clear();
    }
    prints.post();
}

bool loadFingerprints(platform::db::Dataset &enrolled, platform::db::Dataset &prints)
{
    // Tested before editPrints, so that an empty enrolment neither adds a row nor leaves one in
    // edit state.
    if (enrolled.isEmpty())
        return false;
    enrolled.first();
    editPrints(prints);
    for (int n = 1; n <= 4; ++n) {
        prints.fieldByName(printField(n)).setAsString(enrolled.fieldByName(printField(n)).asString());
        prints.fieldByName(imageField(n)).setAsBytes(enrolled.fieldByName(imageField(n)).asBytes());
    }
    prints.post();
    return true;
}

} // namespace employees
