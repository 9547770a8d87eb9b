#include "reports/logic/AllocationHistory.h"

#include "reports/logic/LabourAllocation.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <vector>

namespace reports {

using platform::db::Dataset;
using platform::db::Table;
using platform::db::Transaction;

namespace {

const QString kHistory = QStringLiteral("MToedeel.DB");
const QString kRows = QStringLiteral("ToeDet.DB");
const QString kProjects = QStringLiteral("ATProjek.DB");
const QString kActivities = QStringLiteral("ATAktiw.DB");
const QString kDepartments = QStringLiteral("DEPT.DB");

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// An allocation row as the history takes it.
struct Row
{
    QVariant project, activity, quantity, allocated;
};

// The sums of the history rows within the range per project, activity and department.
struct RangeSums
{
    QHash<QString, NameTotals> projects, activities, departments;
    int rows = 0;
};

// One grouped pass over the history: the rows within the range grouped by their three names as
// stored, letter case included, and each group added to the sums of each of its names. (One
// sort of the history instead of one per name.)
RangeSums sumsOf(const QString &folder, const PeriodRange &range)
{
    platform::db::Query q;
    q.setObjectName(QStringLiteral("HistoryTotals"));
    q.setDatabaseName(folder);
    q.setUnorderedTables(true); // sums of groups, whatever order the rows are read in
    q.setSql(text(
        "SELECT Site, Akt, Dept, coalesce(sum(Hoev), 0) AS Quantity, coalesce(sum(Bedrag), 0) AS Amount, "
        "count(*) AS Rows FROM MToedeel WHERE Per >= :first AND Per <= :last "
        "GROUP BY Site COLLATE BINARY, Akt COLLATE BINARY, Dept COLLATE BINARY"));
    q.setParam(text("first"), range.first);
    q.setParam(text("last"), range.last);
    q.open();
    RangeSums sums;
    platform::db::Field &quantity = q.fieldByName(text("Quantity"));
    platform::db::Field &amount = q.fieldByName(text("Amount"));
    platform::db::Field &count = q.fieldByName(text("Rows"));
    const std::pair<platform::db::Field *, QHash<QString, NameTotals> *> names[] = {
        {&q.fieldByName(text("Site")), &sums.projects},
        {&q.fieldByName(text("Akt")), &sums.activities},
        {&q.fieldByName(text("Dept")), &sums.departments}};
    for (q.first(); !q.eof(); q.next()) {
        const double h = quantity.asFloat(), b = amount.asFloat();
        for (const auto &[name, into] : names) {
            if (name->isNull())
                continue; // a row without the name counts for no one
            NameTotals &t = (*into)[name->asString()];
            t.quantity += h;
            t.amount += b;
        }
        sums.rows += count.asInteger();
    }
    q.close();
    return sums;
}

} // namespace

int appendAllocationHistory(Dataset &paySheet, const QString &payrollFolder, const QVariant &period)
{
    // The pay sheet's employees in its order, read without moving its cursor.
    std::vector<int> employees;
    {
        const int number = paySheet.fieldIndex(text("Nommer"));
        const int count = paySheet.recordCount();
        for (int position = 0; position < count; ++position) {
            const std::vector<QVariant> record = paySheet.recordAt(position);
            if (size_t(number) < record.size())
                employees.push_back(record[size_t(number)].toInt());
        }
    }
    const QHash<int, QString> departmentOf = masterDepartments(payrollFolder);

    // Each employee's allocation rows in their stored order.
    QHash<int, std::vector<Row>> rowsOf;
    {
        Table rows(payrollFolder, kRows);
        rows.setReadOnly(true);
        rows.open();
        const int person = rows.fieldIndex(text("Persoon"));
        const int project = rows.fieldIndex(text("Projek"));
        const int activity = rows.fieldIndex(text("Aktiwiteit"));
        const int quantity = rows.fieldIndex(text("Hoev"));
        const int allocated = rows.fieldIndex(text("Toegedeel"));
        const int count = rows.recordCount();
        for (int position = 0; position < count; ++position) {
            const std::vector<QVariant> r = rows.recordAt(position);
            rowsOf[r[size_t(person)].toInt()].push_back(
                {r[size_t(project)], r[size_t(activity)], r[size_t(quantity)], r[size_t(allocated)]});
        }
    }

    Transaction unit(payrollFolder, {kHistory});
    Table history(payrollFolder, kHistory);
    history.open();
    platform::db::Field &per = history.fieldByName(text("Per"));
    int written = 0;
    for (const int employee : employees) {
        const auto found = rowsOf.constFind(employee);
        if (found == rowsOf.cend())
            continue;
        const QString department = departmentOf.value(employee);
        for (const Row &r : *found) {
            history.append();
            if (!period.isNull())
                per.setValue(period);
            if (!department.isEmpty())
                history.fieldByName(text("Dept")).setAsString(department);
            const std::pair<const char *, const QVariant *> values[] = {
                {"Site", &r.project}, {"Akt", &r.activity}, {"Hoev", &r.quantity}, {"Bedrag", &r.allocated}};
            for (const auto &[field, value] : values)
                if (!value->isNull())
                    history.fieldByName(text(field)).setValue(*value);
            history.post();
            ++written;
        }
    }
    unit.commit();
    return written;
}

bool historyHoldsPeriod(const QString &payrollFolder, const QVariant &period)
{
    if (period.isNull())
        return false;
    Table history(payrollFolder, kHistory);
    history.setReadOnly(true);
    history.open();
    return history.locate({text("Per")}, {period});
}

std::optional<PeriodRange> readHistoryPeriods(Dataset &firma)
{
    platform::db::Field &from = firma.fieldByName(text("BPeriode"));
    platform::db::Field &to = firma.fieldByName(text("EPeriode"));
    if (from.isNull() || to.isNull())
        return std::nullopt;
    return PeriodRange{from.asInteger(), to.asInteger()};
}

int totalAllocationHistory(const QString &payrollFolder, const PeriodRange &range)
{
    const RangeSums sums = sumsOf(payrollFolder, range);
    Transaction unit(payrollFolder, {kProjects, kActivities, kDepartments});
    const std::pair<const QString *, std::pair<const char *, const QHash<QString, NameTotals> *>> lists[] = {
        {&kProjects, {"Projek", &sums.projects}},
        {&kActivities, {"Aktiwiteit", &sums.activities}},
        {&kDepartments, {"Departement", &sums.departments}}};
    for (const auto &[file, by] : lists) {
        Table table(payrollFolder, *file);
        table.open();
        writeNameTotals(table, text(by.first), *by.second);
    }
    unit.commit();
    return sums.rows;
}

} // namespace reports
