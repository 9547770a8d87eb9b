/*
 * Spreads the earnings of selected employees over their ToeDet rows in proportion to quantity and
 * totals the result by project, activity and department. The selection comes from the company
 * record's ranges and is applied to the pay sheet by record position, giving a list that both the
 * quick entry of rows and the allocation run work from. The run passes over the rows twice,
 * because an employee's quantities must be summed before a share can be divided by that sum. The
 * payroll tables are committed together, and the department list follows in a transaction of its
 * own.
 */
#include "reports/logic/LabourAllocation.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"

#include <QHash>

#include <vector>

namespace reports {

using platform::db::Dataset;
using platform::db::Table;
using platform::db::Transaction;

namespace {

const QString kRows = QStringLiteral("ToeDet.DB");
const QString kProjects = QStringLiteral("ATProjek.DB");
const QString kActivities = QStringLiteral("ATAktiw.DB");
const QString kDepartments = QStringLiteral("Dept.DB");
const QString kMaster = QStringLiteral("Aanstel.DB");

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// A selected employee of the pay sheet with his earnings base.
struct Selected
{
    int employee = 0;
    double earnings = 0;
};

// The selected employees in the pay sheet's order, read without moving its cursor.
std::vector<Selected> selectedEmployees(Dataset &paySheet, const AllocationSelection &selection,
                                        bool cashOnly)
{
    // Records read by position come as plain value lists, so the fields are looked up as indexes
    // once, before the loop.
    const int number = paySheet.fieldIndex(text("Nommer"));
    const int group = paySheet.fieldIndex(text("Werkspan"));
    const int status = paySheet.fieldIndex(text("Betaal"));
    const int base = paySheet.fieldIndex(text(cashOnly ? "Kontver" : "TotVerd"));
    std::vector<Selected> list;
    const int count = paySheet.recordCount();
    for (int position = 0; position < count; ++position) {
        const std::vector<QVariant> record = paySheet.recordAt(position);
        // A position that yields no values is passed over, as indexing into an empty list would
        // read past its end.
        if (record.empty())
            continue;
        const int employee = record[size_t(number)].toInt();
        if (selection.selects(record[size_t(group)].toString(), employee, record[size_t(status)].toString()))
            list.push_back({employee, record[size_t(base)].toDouble()});
    }
    return list;
}

} // namespace

bool AllocationSelection::selects(const QString &workGroup, int employee, const QString &payStatus) const
{
    // Both ends of both ranges are included. From "A" to "C" takes "B" and "C" but not "CA" or
    // "b", which sort after "C". An empty upper work group admits only records whose work group is
    // empty.
    return QString::compare(fromWorkGroup, workGroup, Qt::CaseSensitive) <= 0 &&
           QString::compare(workGroup, toWorkGroup, Qt::CaseSensitive) <= 0 && fromEmployee <= employee &&
           employee <= toEmployee && payStatus == QLatin1String("Betaal");
}

AllocationSelection readAllocationSelection(Dataset &firma)
{
    AllocationSelection s;
    s.fromWorkGroup = firma.fieldByName(text("BWspan")).asString();
    s.toWorkGroup = firma.fieldByName(text("EWspan")).asString();
    s.fromEmployee = firma.fieldByName(text("BKlok")).asInteger();
    s.toEmployee = firma.fieldByName(text("EKlok")).asInteger();
    return s;
}

QuickQuantity readQuickQuantity(const QString &typed)
{
    // Tested on the typed text before parsing, so these two inputs get their own message.
    if (typed.isEmpty() || typed == QLatin1String("0"))
        return {std::nullopt, text("Hoeveelheid is nie ingevul nie")};
    const std::optional<double> value = platform::core::parseNumber(typed);
    if (!value)
        return {std::nullopt, text("'%1' is not a valid floating point value").arg(typed)};
    // Either value or refusal is filled, not both, so a caller can test value alone.
    return {value, {}};
}

int addQuickRows(Dataset &paySheet, const QString &payrollFolder, const AllocationSelection &selection,
                 const QString &project, const QString &activity, double quantity)
{
    // The earnings base is not used here; only the employee numbers and their order matter.
    const std::vector<Selected> employees = selectedEmployees(paySheet, selection, false);
    Transaction unit(payrollFolder, {kRows});
    Table rows(payrollFolder, kRows);
    rows.open();
    for (const Selected &e : employees) {
        // Each employee gets the full quantity, not a share: 3 employees and a quantity of 8 give
        // three rows of 8. Toegedeel is not set here; runAllocation works it out.
        rows.append();
        rows.fieldByName(text("Persoon")).setAsInteger(e.employee);
        rows.fieldByName(text("Projek")).setAsString(project);
        rows.fieldByName(text("Aktiwiteit")).setAsString(activity);
        rows.fieldByName(text("Hoev")).setAsFloat(quantity);
        rows.post();
    }
    unit.commit();
    paySheet.first();
    return int(employees.size());
}

void resetAllocationRows(const QString &payrollFolder)
{
    Transaction unit(payrollFolder, {kRows});
    // Only the allocation rows go. The project, activity and department totals keep their figures
    // until the next run rewrites them.
    platform::db::TableFiles::deleteRecords(payrollFolder, kRows);
    unit.commit();
}

void runAllocation(Dataset &paySheet, const AllocationFolders &folders, const AllocationSelection &selection,
                   bool cashOnly)
{
    const std::vector<Selected> employees = selectedEmployees(paySheet, selection, cashOnly);
    QHash<int, double> earnings; // E of each selected employee
    for (const Selected &e : employees)
        earnings.insert(e.employee, e.earnings);

    // Opened before the quantities are read, so both passes and the two totals tables belong to
    // the same unit.
    Transaction unit(folders.payroll, {kRows, kProjects, kActivities});
    Table rows(folders.payroll, kRows);
    rows.open();
    const int person = rows.fieldIndex(text("Persoon"));
    const int quantityField = rows.fieldIndex(text("Hoev"));

    // The quantities S of each selected employee.
    QHash<int, double> sums;
    const int count = rows.recordCount();
    for (int position = 0; position < count; ++position) {
        const std::vector<QVariant> r = rows.recordAt(position);
        const int employee = r[size_t(person)].toInt();
        // Rows of employees outside the selection are ignored. The first quantity of an employee
        // starts his sum at 0.
        if (earnings.contains(employee))
            sums[employee] += r[size_t(quantityField)].toDouble();
    }

    // The spread, and the totals of the rows of selected employees as they stand after it.
    QHash<QString, NameTotals> projects, activities;
    // This pass moves the table's cursor, unlike the first, because the rows are edited in place.
    for (rows.first(); !rows.eof(); rows.next()) {
        const int employee = rows.field(person).asInteger();
        const auto base = earnings.constFind(employee);
        if (base == earnings.cend())
            continue;
        const double quantity = rows.field(quantityField).asFloat();
        const double s = sums.value(employee);
        // With E = 1000 and quantities 3 and 1, S is 4 and the rows get 750 and 250. Quantities 5
        // and -5 give S = 0: dividing is impossible, so such rows are not edited and keep the
        // Toegedeel they had.
        if (s != 0) {
            rows.edit();
            rows.fieldByName(text("Toegedeel")).setAsFloat(*base * quantity / s);
            rows.post();
        }
        // Read back from the record, so a row that was not edited counts in the totals with its
        // existing amount.
        const double allocated = rows.fieldByName(text("Toegedeel")).asFloat();
        NameTotals &p = projects[rows.fieldByName(text("Projek")).asString()];
        p.quantity += quantity;
        p.amount += allocated;
        NameTotals &a = activities[rows.fieldByName(text("Aktiwiteit")).asString()];
        a.quantity += quantity;
        a.amount += allocated;
    }
    Table projectTable(folders.payroll, kProjects);
    projectTable.open();
    writeNameTotals(projectTable, text("Projek"), projects);
    Table activityTable(folders.payroll, kActivities);
    activityTable.open();
    writeNameTotals(activityTable, text("Aktiwiteit"), activities);
    // Committed before the departments are worked out, so an error further down does not take back
    // the payroll results.
    unit.commit();

    if (folders.departments.isEmpty())
        return;
    const QHash<int, QString> departmentOf = masterDepartments(folders.payroll);
    QHash<QString, NameTotals> departments;
    for (const Selected &e : employees) {
        const auto found = departmentOf.constFind(e.employee);
        // An employee without a master record counts in no department, though his rows are already
        // in the project and activity totals.
        if (found == departmentOf.cend())
            continue;
        NameTotals &d = departments[*found];
        // Departments add up the earnings base itself and not the allocated amounts, so an
        // employee without any rows still adds his earnings, with a quantity of 0.
        d.amount += e.earnings;
        d.quantity += sums.value(e.employee);
    }
    Transaction listUnit(folders.departments, {kDepartments});
    Table list(folders.departments, kDepartments);
    list.open();
    writeNameTotals(list, text("Departement"), departments);
    listUnit.commit();
}

void writeNameTotals(Dataset &table, const QString &nameField, const QHash<QString, NameTotals> &sums)
{
    // The walk is over the table's rows, not over the sums: a name missing from the table is not
    // added, and a row whose name has no sum gets 0 in place of its old totals.
    for (table.first(); !table.eof(); table.next()) {
        const NameTotals t = sums.value(table.fieldByName(nameField).asString());
        table.edit();
        table.fieldByName(text("Hoev")).setAsFloat(t.quantity);
        table.fieldByName(text("Bedrag")).setAsFloat(t.amount);
        table.post();
    }
}

QHash<int, QString> masterDepartments(const QString &payrollFolder)
{
    QHash<int, QString> departmentOf;
    Table master(payrollFolder, kMaster);
    master.setReadOnly(true);
    master.open();
    const int number = master.fieldIndex(text("Nommer"));
    const int department = master.fieldIndex(text("Departement"));
    const int masters = master.recordCount();
    for (int position = 0; position < masters; ++position) {
        const std::vector<QVariant> r = master.recordAt(position);
        const int employee = r[size_t(number)].toInt();
        // Only the first record of a number is kept; an unconditional insert would let a later
        // duplicate replace it.
        if (!departmentOf.contains(employee))
            departmentOf.insert(employee, r[size_t(department)].toString());
    }
    return departmentOf;
}

bool readCashOnly(const QString &payrollFolder)
{
    const platform::ini::IniFile ini(platform::core::joinPath(payrollFolder, text("VERWERK.INI")));
    // The last argument is the default, so without a stored setting the run uses TotVerd.
    return ini.readBool(text("TOEDEEL"), text("MODE"), false);
}

void writeCashOnly(const QString &payrollFolder, bool on)
{
    platform::ini::IniFile ini(platform::core::joinPath(payrollFolder, text("VERWERK.INI")));
    // Section and key must stay the same as in readCashOnly, or the stored choice would not be
    // found again.
    ini.writeBool(text("TOEDEEL"), text("MODE"), on);
}

} // namespace reports
