/*
 * Deletes the rows of given employee numbers from the registered employee tables. purgeEmployees
 * checks the access level, packs the numbers into JSON parameters and starts the wide change;
 * purgeSteps, registered for the same kind, turns those parameters back into one step per group of
 * employeeTableSteps(). Within a step, deleteRows clears a table, while the evaluation tables go
 * through TTabbedevalueerDlg. Since steps are built from the folder and parameters alone, the
 * caller's progress function reaches them through the file-level currentProgress. registerPurge
 * must have run before a change of this kind can find its steps.
 */
#include "employees/logic/Purge.h"

#include "employees/logic/Evalueer.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/db/WideChange.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <optional>

namespace employees {

namespace {

using platform::db::Table;
using platform::db::where;
using platform::db::WideStep;

const QString kKind = QString::fromLatin1(kDeleteEmployeesKind);

// The caller's progress while purgeEmployees runs; none while a plan is resumed at an opening.
const PurgeProgress *currentProgress = nullptr;

void report(const EmployeeTable &table, int number)
{
    // Both tests are needed: the pointer is null outside purgeEmployees, and during it may point
    // to an empty function, the default argument.
    if (currentProgress && *currentProgress)
        (*currentProgress)(table, number);
}

bool isEvaluation(const EmployeeTable &t)
{
    return t.table.compare(QStringLiteral("PROJEKTE.DB"), Qt::CaseInsensitive) == 0 ||
           t.table.compare(QStringLiteral("EIENSKAP.DB"), Qt::CaseInsensitive) == 0;
}

void deleteRows(const QString &folder, const EmployeeTable &entry, const QList<int> &numbers)
{
    Table t(folder, entry.table);
    t.open();
    const platform::db::TableLayout layout = t.layout();
    const std::optional<QString> order = orderByNumber(layout, entry.numberField);
    // A table without a primary key takes this path even when no index leads with the number,
    // because its rows could not be addressed by key further down.
    if (order || layout.primaryKey.isEmpty()) {
        // Each employee's rows by the index on its number, in its order.
        if (order)
            t.setIndexName(*order);
        else
            t.setIndexFieldNames({entry.numberField});
        for (const int number : numbers) {
            report(entry, number);
            t.setRange({number}, {number});
            for (t.first(); !t.eof();)
                t.deleteRecord(); // the next record becomes current
        }
        return;
    }
    // No index leads with the number: the keys of the employees' rows in one pass, then each row
    // by its key, so that no deletion reads the whole table again.
    std::vector<std::pair<int, QVariantList>> rows = rowsUnder(t, entry.numberField, numbers);
    // Brings each employee's rows together, so that the loop below reports an employee once,
    // before the first of its deletions.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // Starts empty, which differs from every number, so the first row is reported too.
    std::optional<int> reported;
    for (const auto &[number, key] : rows) {
        if (reported != number) {
            report(entry, number);
            reported = number;
        }
        t.setRange(key, key);
        t.first();
        // An empty range means that no row has this key any more; there is then nothing to delete.
        if (!t.eof())
            t.deleteRecord();
    }
    // Employees without rows here are reported all the same.
    QSet<int> withRows;
    for (const auto &row : rows)
        withRows.insert(row.first);
    for (const int number : numbers)
        if (!withRows.contains(number))
            report(entry, number);
}

void deleteEvaluations(const QString &folder, const std::vector<EmployeeTable> &entries,
                       const QList<int> &numbers)
{
    TTabbedevalueerDlg evaluations(folder);
    for (const int number : numbers) {
        // The single deleteEmployee call stands for all the collected tables, so each of them is
        // reported before it.
        for (const EmployeeTable &entry : entries)
            report(entry, number);
        evaluations.deleteEmployee(number);
    }
}

std::vector<WideStep> purgeSteps(const QString &folder, const QJsonObject &parameters)
{
    QList<int> numbers;
    for (const QJsonValue &v : parameters[QStringLiteral("numbers")].toArray())
        numbers << v.toInt();
    std::vector<WideStep> steps;
    for (const std::vector<EmployeeTable> &tables : employeeTableSteps()) {
        WideStep step;
        step.name = stepName(tables.front());
        for (const EmployeeTable &t : tables)
            step.tables << t.table;
        // Captured by value: the step runs after this function has returned and its locals are
        // gone.
        step.run = [folder, tables, numbers] {
            std::vector<EmployeeTable> evaluation;
            for (const EmployeeTable &t : tables) {
                if (isEvaluation(t)) {
                    evaluation.push_back(t);
                    continue;
                }
                // Neighbouring evaluation tables are gathered and handled together before the next
                // ordinary table, which keeps the order of the register. A group A, PROJEKTE,
                // EIENSKAP, B runs as A, the two evaluation tables at once, then B.
                if (!evaluation.empty()) {
                    deleteEvaluations(folder, evaluation, numbers);
                    evaluation.clear();
                }
                deleteRows(folder, t, numbers);
            }
            if (!evaluation.empty())
                deleteEvaluations(folder, evaluation, numbers);
        };
        steps.push_back(std::move(step));
    }
    return steps;
}

void refreshDataModule(const QString &folder)
{
    // The data module may be absent or on another payroll, whose datasets this change has not
    // touched. Datasets being edited are passed over as well.
    if (!Formdata || Formdata->payrollFolder() != folder)
        return;
    for (platform::db::Dataset *d : Formdata->datasets())
        if (d->active() && !d->isEditing())
            d->refresh();
}

} // namespace

void registerPurge()
{
    platform::db::registerWideChange(kKind, purgeSteps);
}

QStringList purgeEmployees(const QString &folder, const QList<int> &numbers, const PurgeProgress &progress)
{
    const int level = data::shellState.AccessLevel;
    if (level == 1 || level == 2 || level == 4)
        throw ongemagtig(QStringLiteral("Ongemagtigde operasie - te lae wagwoord"));
    // Returns before runWideChange, so an empty list does not complete unfinished changes either.
    if (numbers.isEmpty())
        return {};
    QJsonArray list;
    for (const int n : numbers)
        list.append(n);
    currentProgress = &progress;
    // Resets the pointer on return and on an exception alike; otherwise it would outlive the
    // caller's progress object and a later resumed plan would call through it.
    struct Clear
    {
        ~Clear() { currentProgress = nullptr; }
    } clear;
    QStringList messages;
    try {
        messages = platform::db::runWideChange(folder, kKind, {{QStringLiteral("numbers"), list}});
    } catch (...) {
        // Earlier steps may already have deleted rows when a later one fails, so the open datasets
        // are reread before the error goes on to the caller.
        refreshDataModule(folder);
        throw;
    }
    refreshDataModule(folder);
    return messages;
}

QList<int> inactiveEmployees(platform::db::Dataset &employees)
{
    QList<int> numbers;
    // A closed dataset gives an empty list and is not opened here.
    if (!employees.active())
        return numbers;
    for (employees.first(); !employees.eof(); employees.next())
        if (employees.fieldByName(QStringLiteral("Aktief")).asString() == QStringLiteral("Onaktief"))
            numbers << employees.fieldByName(QStringLiteral("Nommer")).asInteger();
    return numbers;
}

QString removalStepName(const EmployeeTable &table)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("BSTAAT.DB"), QStringLiteral("Betaalstaat")},
        {QStringLiteral("BSTAAT1.DB"), QStringLiteral("Betaalstaat geskiedenis")},
        {QStringLiteral("LEAVE.DB"), QStringLiteral("Verlof en briewe")},
        {QStringLiteral("BRIEWE.DB"), QStringLiteral("Verlof en briewe")},
    };
    // The keys are in capitals, hence toUpper(); a table not listed keeps its register name,
    // stepAfrikaans.
    const auto it = names.constFind(table.table.toUpper());
    return it != names.constEnd() ? *it : table.stepAfrikaans;
}

} // namespace employees
