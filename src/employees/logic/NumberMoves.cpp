/*
 * Plans and carries out changes of employee numbers over the tables of the employee register. The
 * entry points check the wanted numbers while nothing has been changed yet, write them into a JSON
 * object and pass it through runMove to the wide change. moveSteps, registered under kMoveKind,
 * turns that object back into one step per group of tables, so the steps depend on nothing but the
 * folder and the stored parameters. Progress therefore cannot travel with the parameters and goes
 * through file-level variables, which runMove sets and clears around a run. Renumbering everybody
 * is a plan of two phases handed to the same move.
 */
#include "employees/logic/NumberMoves.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/WideChange.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace employees {

namespace {

// The limits keep the working ranges apart: at most 4999 active employees take 25001 to 29999,
// below the first inactive working number, and at most 2000 inactive ones take 30001 to 32000,
// below kHighestNumber. Less the offset, the final numbers run from 1 to 4999 for active and from
// 5001 to 7000 for inactive employees. A change to one constant has to keep these ranges from
// meeting.
constexpr int kWorkingOffset = 25000;
constexpr int kFirstActiveWorking = 25001;
constexpr int kFirstInactiveWorking = 30001;
constexpr int kMostEmployees = 4999;
constexpr int kMostInactive = 2000;

} // namespace

// Works on the lists alone and touches no table. The size checks come first, so a payroll that is
// too large is refused as such even when a work group is missing as well. A refused plan comes
// back with both pair lists empty.
RenumberAllPlan planRenumberAll(const std::vector<RenumberEntry> &employees,
                                const QStringList &workGroupsInKeyOrder)
{
    RenumberAllPlan plan;
    int inactive = 0;
    for (const RenumberEntry &e : employees) {
        // An old number from 25000 up could equal a working number handed out below, and the first
        // phase needs its old and new numbers to be disjoint.
        if (e.number >= kWorkingOffset)
            plan.refusal = RenumberRefusal::TooManyEmployees;
        if (!e.active)
            ++inactive;
    }
    // The first limit counts active and inactive employees together, the second the inactive ones
    // alone: 3000 active and 1999 inactive pass, 3000 active and 2000 inactive do not.
    if (static_cast<qsizetype>(employees.size()) > kMostEmployees || inactive > kMostInactive)
        plan.refusal = RenumberRefusal::TooManyEmployees;
    if (plan.refusal != RenumberRefusal::None)
        return plan;
    // The numbering below goes group by group, so an employee whose group is not in the list would
    // get no pair and keep an old number that a final number may need. The group text has to match
    // exactly.
    for (const RenumberEntry &e : employees) {
        if (e.workGroup.isEmpty() || !workGroupsInKeyOrder.contains(e.workGroup)) {
            plan.refusal = RenumberRefusal::MissingWorkGroup;
            return plan;
        }
    }
    int nextActive = kFirstActiveWorking;
    int nextInactive = kFirstInactiveWorking;
    // Numbers follow the group order first and the given employee order within a group. With
    // groups A and B and employees 7 (B, active), 9 (A, active) and 12 (A, inactive), 9 gets
    // 25001, 12 gets 30001 and 7 gets 25002.
    for (const QString &group : workGroupsInKeyOrder) {
        for (const RenumberEntry &e : employees) {
            if (e.workGroup != group)
                continue;
            const int working = e.active ? nextActive++ : nextInactive++;
            plan.toWorking.emplace_back(e.number, working);
        }
    }
    // The second phase starts from the working numbers, where the first one left the rows. In the
    // example above 25001 becomes 1, 30001 becomes 5001 and 25002 becomes 2.
    for (const auto &[old, working] : plan.toWorking)
        plan.toFinal.emplace_back(working, working - kWorkingOffset);
    return plan;
}

} // namespace employees

namespace employees {

namespace {

using platform::core::lang;
using platform::db::Table;
using platform::db::where;
using platform::db::WideStep;

const QString kMoveKind = QString::fromLatin1(kMoveEmployeeNumbersKind);
// Upper bound for new numbers and for the numbers at which merged master records are parked.
constexpr int kHighestNumber = 32767;

// Case is ignored because the register and the names compared here need not spell a file name
// alike.
bool isTable(const EmployeeTable &t, const char *name)
{
    return t.table.compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0;
}

// Rows under a number no employee holds: enrolment clears these, so the move may too.
bool isClearable(const EmployeeTable &t)
{
    return isTable(t, "Ontslag.db") || isTable(t, "PligVer.DB") || isTable(t, "Fingerprints.DB");
}

// The caller's progress while a move runs; none while a plan is resumed at an opening.
const MoveProgress *currentProgress = nullptr;
// Counts reports, one for each table and number; runMove sets it back to zero and sets the total
// it is measured against.
int progressDone = 0;
int progressTotal = 0;

// The callback sees the count before this report, so the first call shows 0 of the total. The
// count goes up without a callback too.
void report(const EmployeeTable &table, int number)
{
    if (currentProgress && *currentProgress)
        (*currentProgress)(table, number, progressDone, progressTotal);
    ++progressDone;
}

// Sets every row under an old number to its new one ("set new where old"; done again, it
// changes nothing, as no new number is an old one).
void moveRows(const QString &folder, const EmployeeTable &entry, const NumberPlan &pairs)
{
    Table t(folder, entry.table);
    t.open();
    const platform::db::TableLayout layout = t.layout();
    // A table with an index that leads with the number (or without a key) moves by the number's
    // range, in the index's order: each row posted leaves it, and the others stay as they were
    // read. One without such an index row by row by its key, found in one pass per chunk of
    // numbers.
    const std::optional<QString> numberOrder = orderByNumber(layout, entry.numberField);
    // Either way the active index starts with the number, which the range on a single value below
    // needs.
    if (numberOrder || layout.primaryKey.isEmpty()) {
        if (numberOrder)
            t.setIndexName(*numberOrder);
        else
            t.setIndexFieldNames({entry.numberField});
        for (const auto &[from, to] : pairs) {
            report(entry, from);
            t.setRange({from}, {from});
            // Each row posted leaves the range; the next first() finds the next one.
            for (t.first(); !t.eof(); t.first()) {
                t.edit();
                t.fieldByName(entry.numberField).setValue(to);
                t.post();
            }
        }
        return;
    }
    // target gives the new number for an old one, order its place in the plan, and olds the list
    // for the search.
    QHash<int, int> target, order;
    QList<int> olds;
    for (const auto &[from, to] : pairs) {
        target.insert(from, to);
        order.insert(from, int(olds.size()));
        olds << from;
    }
    // The keys are gathered before a row is changed, so the edits cannot disturb the search. The
    // sort puts the rows in plan order, which keeps the rows of one number together and leaves
    // their order within the number as found.
    auto rows = rowsUnder(t, entry.numberField, olds);
    std::stable_sort(rows.begin(), rows.end(), [&](const auto &a, const auto &b) {
        return order.value(a.first) < order.value(b.first);
    });
    QSet<int> withRows;
    for (const auto &[number, key] : rows) {
        // Reported at the first row of a number, so that a number with many rows still counts
        // once.
        if (!withRows.contains(number)) {
            report(entry, number);
            withRows.insert(number);
        }
        // A range from the key to itself picks out that one row. It is empty when the row no
        // longer has this key, and the row is then passed over.
        t.setRange(key, key);
        t.first();
        if (t.eof())
            continue;
        t.edit();
        t.fieldByName(entry.numberField).setValue(target.value(number));
        t.post();
    }
    // Numbers without rows in this table are reported as well, otherwise the count would fall
    // short of the total.
    for (const int number : olds)
        if (!withRows.contains(number))
            report(entry, number);
}

void deleteUnder(const QString &folder, const EmployeeTable &entry, const QList<int> &numbers)
{
    if (numbers.isEmpty())
        return;
    Table t(folder, entry.table);
    t.open();
    t.setIndexFieldNames({entry.numberField});
    for (const int number : numbers) {
        t.setRange({number}, {number});
        // The loop has no step of its own: deleting takes the row out of the range and leaves the
        // cursor on the one that follows.
        for (t.first(); !t.eof();)
            t.deleteRecord();
    }
}

const QString kSkuld1 = QStringLiteral("SKULD1.DB");
const QString kSkuld2 = QStringLiteral("SKULD2.DB");

// Merge of the balance rows: where the keeper holds the account already, the duplicate's
// balance row goes and the keeper's balance is recomputed from the ledger (moved before).
void mergeBalances(const QString &folder, const EmployeeTable &entry, const NumberPlan &pairs)
{
    Table balances(folder, kSkuld1);
    balances.open();
    // The key searches below pass the number and then the account, in the order of these two
    // fields.
    balances.setIndexFieldNames({QStringLiteral("Klok"), QStringLiteral("Rekening")});
    Table ledger(folder, kSkuld2);
    ledger.open();
    for (const auto &[from, to] : pairs) {
        report(entry, from);
        balances.setRange({from}, {from});
        // The accounts are listed first because the loop after this one changes and deletes the
        // same rows.
        QList<int> accounts;
        for (balances.first(); !balances.eof(); balances.next())
            accounts << balances.fieldByName(QStringLiteral("Rekening")).asInteger();
        // Without the range on the old number, the searches below can reach the keeper's rows too.
        balances.cancelRange();
        for (const int account : accounts) {
            // The order of the two searches matters: the second leaves the cursor on the
            // duplicate's row, which the edit or the deletion below then acts on.
            const bool keeperHasIt = balances.findKey({to, account});
            if (!balances.findKey({from, account}))
                continue;
            // The keeper has no row for this account, so the duplicate's row changes owner and
            // keeps its balance.
            if (!keeperHasIt) {
                balances.edit();
                balances.fieldByName(QStringLiteral("Klok")).setValue(to);
                balances.post();
                continue;
            }
            balances.deleteRecord();
            // The duplicate's ledger rows already carry the keeper's number here, so the filter
            // takes in both sets. If the keeper had debits of 500 and credits of 200 and the
            // duplicate a debit of 100, the new balance is 600 - 200 = 400. The stored balances
            // play no part in it.
            ledger.setFilter(where(QStringLiteral("Klok")) == to &&
                             where(QStringLiteral("Rekening")) == account);
            ledger.setFiltered(true);
            double debit = 0, credit = 0;
            for (ledger.first(); !ledger.eof(); ledger.next()) {
                debit += ledger.fieldByName(QStringLiteral("Debiet")).asFloat();
                credit += ledger.fieldByName(QStringLiteral("Krediet")).asFloat();
            }
            ledger.setFiltered(false);
            // The cursor has to be brought back to the keeper's row, as it was last used on the
            // deleted one.
            if (balances.findKey({to, account})) {
                balances.edit();
                balances.fieldByName(QStringLiteral("Balans")).setValue(debit - credit);
                balances.post();
            }
        }
    }
}

// The duplicates' master records to their parked numbers, marked with where the data went.
void parkMasters(const QString &folder, const EmployeeTable &entry, const QJsonArray &moves)
{
    Table t(folder, entry.table);
    t.open();
    t.setIndexFieldNames({entry.numberField});
    for (const QJsonValue &v : moves) {
        const QJsonArray m = v.toArray();
        // The positions are those mergeEmployeeNumbers writes: duplicate, keeper, parked number.
        const int duplicate = m[0].toInt(), keeper = m[1].toInt(), parked = m[2].toInt();
        report(entry, duplicate);
        t.setRange({duplicate}, {duplicate});
        t.first();
        // No record under the duplicate's number means there is nothing to park, as when the step
        // has run before.
        if (t.eof())
            continue;
        t.edit();
        t.fieldByName(entry.numberField).setValue(parked);
        t.fieldByName(QStringLiteral("Krimrekord")).setValue(QStringLiteral("Verskuif na %1").arg(keeper));
        t.fieldByName(QStringLiteral("Aktief")).setValue(QStringLiteral("Aktief"));
        t.post();
    }
}

// Reads back one phase as changeEmployeeNumberEverywhere wrote it, a list of old and new number
// pairs in plan order.
NumberPlan pairsOf(const QJsonArray &list)
{
    NumberPlan pairs;
    for (const QJsonValue &v : list) {
        const QJsonArray p = v.toArray();
        pairs.emplace_back(p[0].toInt(), p[1].toInt());
    }
    return pairs;
}

QList<int> numbersOf(const QJsonArray &list)
{
    QList<int> numbers;
    for (const QJsonValue &v : list)
        numbers << v.toInt();
    return numbers;
}

// Builds the steps from the parameters alone, so a change found unfinished later gets the same
// ones. The "merge" key selects the merge, otherwise the object holds phases. The step functions
// capture copies, since they run after this function has returned.
std::vector<WideStep> moveSteps(const QString &folder, const QJsonObject &parameters)
{
    std::vector<WideStep> steps;
    const auto stepOf = [](const std::vector<EmployeeTable> &tables) {
        WideStep step;
        // The step is named after its first table, so the name is taken before the merge reorders
        // the tables.
        step.name = moveStepName(tables.front());
        for (const EmployeeTable &t : tables)
            step.tables << t.table;
        return step;
    };
    if (parameters.contains(QStringLiteral("merge"))) {
        const QJsonArray moves = parameters[QStringLiteral("merge")].toArray();
        NumberPlan pairs;
        for (const QJsonValue &v : moves)
            pairs.emplace_back(v.toArray()[0].toInt(), v.toArray()[1].toInt());
        for (std::vector<EmployeeTable> tables : employeeTableSteps()) {
            WideStep step = stepOf(tables);
            // The ledger before the balances, which are recomputed from it.
            std::stable_partition(tables.begin(), tables.end(),
                                  [](const EmployeeTable &t) { return !isTable(t, "SKULD1.DB"); });
            step.run = [folder, tables, pairs, moves] {
                for (const EmployeeTable &t : tables) {
                    // The master record must not follow the other rows, as the keeper has one of
                    // its own; it goes to the parked number instead.
                    if (isTable(t, "AANSTEL.DB"))
                        parkMasters(folder, t, moves);
                    else if (isTable(t, "SKULD1.DB"))
                        mergeBalances(folder, t, pairs);
                    else
                        moveRows(folder, t, pairs);
                }
            };
            steps.push_back(std::move(step));
        }
        return steps;
    }
    // Without a "clear" entry this is an empty list, and deleteUnder then returns at once.
    const QList<int> leftovers = numbersOf(parameters[QStringLiteral("clear")].toArray());
    const QJsonArray phases = parameters[QStringLiteral("phases")].toArray();
    for (qsizetype p = 0; p < phases.size(); ++p) {
        const NumberPlan pairs = pairsOf(phases[p].toArray());
        // Stray rows go in the first phase alone. Later phases must leave these numbers be: if
        // 25001 had stray rows, the first phase clears them and then moves an employee's own rows
        // there.
        const QList<int> clear = p == 0 ? leftovers : QList<int>{};
        for (const std::vector<EmployeeTable> &tables : employeeTableSteps()) {
            WideStep step = stepOf(tables);
            step.run = [folder, tables, pairs, clear] {
                for (const EmployeeTable &t : tables) {
                    // Clearing comes before the move into the same table, because afterwards stray
                    // and moved rows would share a number.
                    if (isClearable(t))
                        deleteUnder(folder, t, clear);
                    moveRows(folder, t, pairs);
                }
            };
            steps.push_back(std::move(step));
        }
    }
    return steps;
}

void refreshDataModule(const QString &folder)
{
    // Nothing is reread when no data module exists or when it has another payroll folder open.
    if (!Formdata || Formdata->payrollFolder() != folder)
        return;
    for (platform::db::Dataset *d : Formdata->datasets())
        if (d->active() && !d->isEditing())
            d->refresh();
}

QSet<int> employeeNumbers(const QString &folder)
{
    QSet<int> numbers;
    Table t(folder, QStringLiteral("AANSTEL.DB"));
    t.open();
    for (t.first(); !t.eof(); t.next())
        numbers.insert(t.fieldByName(QStringLiteral("Nommer")).asInteger());
    return numbers;
}

QString numberExists()
{
    return lang(QStringLiteral("This number already exists"), QStringLiteral("Die nommer bestaan reeds!"));
}

// Runs the change with the caller's progress, and rereads the data module's objects after it.
QStringList runMove(const QString &folder, const QJsonObject &parameters, int total,
                    const MoveProgress &progress)
{
    // The pointer refers to the caller's object, which lives until this function returns. The
    // local guard resets it on return and on an exception, so a later resumed change does not call
    // a callback that is gone.
    currentProgress = &progress;
    progressDone = 0;
    progressTotal = total;
    struct Clear
    {
        ~Clear() { currentProgress = nullptr; }
    } clear;
    QStringList messages;
    try {
        messages = platform::db::runWideChange(folder, kMoveKind, parameters);
    } catch (...) {
        // A change that failed part way may already have moved some tables, so the open objects
        // are reread here too before the error goes on.
        refreshDataModule(folder);
        throw;
    }
    refreshDataModule(folder);
    return messages;
}

} // namespace

// The text is held as UTF-8 in what(), and message() decodes it the same way, which keeps accented
// letters intact.
NumberMoveRefused::NumberMoveRefused(const QString &message)
    : std::runtime_error(message.toUtf8().toStdString())
{
}

// Has to run before a change of this kind is started or resumed, since the kind's name is the link
// to moveSteps.
void registerNumberMoves()
{
    platform::db::registerWideChange(kMoveKind, moveSteps);
}

QString moveStepName(const EmployeeTable &table)
{
    // The keys are in capitals and the lookup converts to match. A table not listed here uses the
    // step name from its register entry.
    static const QHash<QString, QString> names = {
        {QStringLiteral("BSTAAT.DB"), QStringLiteral("Betaalstaat")},
        {QStringLiteral("BSTAAT1.DB"), QStringLiteral("Vorige Betaalstate")},
        {QStringLiteral("ONTSLAG.DB"), QStringLiteral("Datum indiens/ontslag")},
        {QStringLiteral("SKULD1.DB"), QStringLiteral("Rekeninge")},
        {QStringLiteral("SKULD2.DB"), QStringLiteral("Rekeninge")},
    };
    const auto it = names.constFind(table.table.toUpper());
    return it != names.constEnd() ? *it : table.stepAfrikaans;
}

QStringList changeEmployeeNumberEverywhere(const QString &folder, const std::vector<NumberPlan> &phases,
                                           const MoveProgress &progress)
{
    // An empty first phase moves nobody, so no change is started, whatever later phases hold.
    if (phases.empty() || phases.front().empty())
        return {};
    // A plan of the wrong shape is a caller's error and throws invalid_argument, while a number
    // that cannot be used throws NumberMoveRefused with a text for the user. In the phase 1 to 2,
    // 2 to 3 the rows of employee 1 would arrive at 2 and then be moved on to 3, hence the check
    // that old and new numbers do not overlap.
    for (const NumberPlan &phase : phases) {
        QSet<int> olds, news;
        for (const auto &[from, to] : phase) {
            if (olds.contains(from) || news.contains(to))
                throw std::invalid_argument("a number moves twice in one phase");
            olds.insert(from);
            news.insert(to);
        }
        if (olds.intersects(news))
            throw std::invalid_argument("a new number is an old one of the same phase");
    }
    // The employees that move are those of the first phase; each later phase moves them on.
    QSet<int> moving;
    for (const auto &[from, to] : phases.front())
        moving.insert(from);
    const QSet<int> held = employeeNumbers(folder);
    QList<int> unheld;
    QSet<int> seen;
    for (const NumberPlan &phase : phases) {
        for (const auto &[from, to] : phase) {
            if (to < 1 || to > kHighestNumber)
                throw NumberMoveRefused(
                    lang(QStringLiteral("Invalid number!"), QStringLiteral("Ongeldige nommer!")));
            // A number held by an employee who moves counts as free, because the first phase
            // empties it. In a full renumbering 2 may be a final number while another employee
            // still holds it now.
            if (held.contains(to) && !moving.contains(to))
                throw NumberMoveRefused(numberExists() + QLatin1Char('\n') + QStringLiteral("AANSTEL.DB"));
            // Only numbers missing from the master table are searched for stray rows; rows under a
            // held number belong to the employee who is leaving it.
            if (!held.contains(to) && !seen.contains(to)) {
                unheld << to;
                seen.insert(to);
            }
        }
    }
    // Rows under a number no employee holds: cleared where enrolment clears them, else refused.
    QList<int> clear;
    QSet<int> cleared;
    for (const EmployeeTable &entry : employeeTables()) {
        // The master table needs no search, as these numbers were chosen for being absent from it.
        if (isTable(entry, "AANSTEL.DB") || !platform::db::TableFiles::exists(folder, entry.table))
            continue;
        Table t(folder, entry.table);
        t.open();
        const auto rows = rowsUnder(t, entry.numberField, unheld);
        if (rows.empty())
            continue;
        // The refusal comes while tables are still only being read, so nothing has to be undone.
        if (!isClearable(entry))
            throw NumberMoveRefused(numberExists() + QLatin1Char('\n') + entry.table);
        // One number can turn up in several rows and tables but is listed once. The list serves
        // the three clearable tables alike.
        for (const auto &row : rows)
            if (!cleared.contains(row.first)) {
                cleared.insert(row.first);
                clear << row.first;
            }
    }
    QJsonArray phaseList;
    int total = 0;
    for (const NumberPlan &phase : phases) {
        QJsonArray pairs;
        for (const auto &[from, to] : phase)
            pairs.append(QJsonArray{from, to});
        phaseList.append(pairs);
        // Each phase reports every pair once per table: 10 employees, 2 phases and 30 tables would
        // make 600.
        total += int(phase.size() * employeeTables().size());
    }
    QJsonObject parameters{{QStringLiteral("phases"), phaseList}};
    if (!clear.isEmpty()) {
        std::sort(clear.begin(), clear.end());
        QJsonArray list;
        for (const int n : clear)
            list.append(n);
        parameters.insert(QStringLiteral("clear"), list);
    }
    return runMove(folder, parameters, total, progress);
}

QStringList mergeEmployeeNumbers(const QString &folder, const std::vector<MergeMove> &moves,
                                 const MoveProgress &progress)
{
    if (moves.empty())
        return {};
    const QSet<int> held = employeeNumbers(folder);
    QJsonArray list;
    for (const MergeMove &m : moves) {
        // The parked number must be free in the master table and in range; both failures give the
        // same message. Keepers' numbers are not tested, as joining existing rows is the purpose.
        if (held.contains(m.parkedAt) || m.parkedAt < 1 || m.parkedAt > kHighestNumber)
            throw NumberMoveRefused(numberExists() + QLatin1Char('\n') + QStringLiteral("AANSTEL.DB"));
        list.append(QJsonArray{m.duplicate, m.keeper, m.parkedAt});
    }
    return runMove(folder, {{QStringLiteral("merge"), list}}, int(moves.size() * employeeTables().size()),
                   progress);
}

// Reads both lists, makes the plan and hands over its two phases in one call. A payroll without
// employees gives an empty plan and no change.
RenumberAllResult renumberAllEmployees(const QString &folder, const MoveProgress &progress)
{
    std::vector<RenumberEntry> list;
    {
        Table t(folder, QStringLiteral("AANSTEL.DB"));
        // This index supplies the order by number on which the order within a work group rests.
        t.setIndexName(QStringLiteral("Numeries"));
        t.open();
        for (t.first(); !t.eof(); t.next())
            list.push_back({t.fieldByName(QStringLiteral("Nommer")).asInteger(),
                            t.fieldByName(QStringLiteral("Werkspan")).asString(),
                            t.fieldByName(QStringLiteral("Aktief")).asString() == QStringLiteral("Aktief")});
    }
    QStringList groups;
    // Without the work-group table the list stays empty, and the plan is refused as soon as there
    // is one employee.
    if (platform::db::TableFiles::exists(folder, QStringLiteral("WSPAN.DB"))) {
        Table t(folder, QStringLiteral("WSPAN.DB"));
        t.open();
        for (t.first(); !t.eof(); t.next())
            groups << t.fieldByName(QStringLiteral("Werkspan")).asString();
    }
    const RenumberAllPlan plan = planRenumberAll(list, groups);
    // The number of employees is filled in for a refusal too.
    RenumberAllResult result{plan.refusal, int(list.size()), {}};
    if (plan.refusal == RenumberRefusal::None)
        result.messages = changeEmployeeNumberEverywhere(folder, {plan.toWorking, plan.toFinal}, progress);
    return result;
}

} // namespace employees
