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

// The history rows within the range summed by one of its name fields, the names grouped as
// stored, letter case included.
QHash<QString, NameTotals> sumsBy(const QString &folder, const char *nameField, const PeriodRange &range,
                                  int *rows = nullptr)
{
    platform::db::Query q;
    q.setObjectName(QStringLiteral("HistoryTotals"));
    q.setDatabaseName(folder);
    q.setSql(
        text("SELECT %1 AS Name, coalesce(sum(Hoev), 0) AS Quantity, coalesce(sum(Bedrag), 0) AS Amount, "
             "count(*) AS Rows FROM MToedeel WHERE Per >= :first AND Per <= :last "
             "GROUP BY %1 COLLATE BINARY")
            .arg(text(nameField)));
    q.setParam(text("first"), range.first);
    q.setParam(text("last"), range.last);
    q.open();
    QHash<QString, NameTotals> sums;
    platform::db::Field &name = q.fieldByName(text("Name"));
    platform::db::Field &quantity = q.fieldByName(text("Quantity"));
    platform::db::Field &amount = q.fieldByName(text("Amount"));
    platform::db::Field &count = q.fieldByName(text("Rows"));
    int within = 0;
    for (q.first(); !q.eof(); q.next()) {
        if (name.isNull())
            continue; // a row without the name counts for nobody
        sums.insert(name.asString(), {quantity.asFloat(), amount.asFloat()});
        within += count.asInteger();
    }
    q.close();
    if (rows)
        *rows = within;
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
    int within = 0;
    const QHash<QString, NameTotals> projects = sumsBy(payrollFolder, "Site", range, &within);
    const QHash<QString, NameTotals> activities = sumsBy(payrollFolder, "Akt", range);
    const QHash<QString, NameTotals> departments = sumsBy(payrollFolder, "Dept", range);

    Transaction unit(payrollFolder, {kProjects, kActivities, kDepartments});
    const std::pair<const QString *, std::pair<const char *, const QHash<QString, NameTotals> *>> lists[] = {
        {&kProjects, {"Projek", &projects}},
        {&kActivities, {"Aktiwiteit", &activities}},
        {&kDepartments, {"Departement", &departments}}};
    for (const auto &[file, by] : lists) {
        Table table(payrollFolder, *file);
        table.open();
        writeNameTotals(table, text(by.first), *by.second);
    }
    unit.commit();
    return within;
}

} // namespace reports
