/*
 * Plans and carries out the merging of employees that share an identity number. consolidateSameId
 * reads numbers and identities from the list, planConsolidation turns them into moves without
 * touching a table, and mergeEmployeeNumbers executes these; the plan is returned with the result
 * for consolidationMessage to word.
 */
#include "employees/logic/SameIdConsolidation.h"

#include "platform/db/Dataset.h"
#include "platform/db/Table.h"

#include <QHash>

#include <algorithm>

namespace employees {

namespace {

constexpr int kIdLength = 20;
constexpr int kFirstParked = 10000;

QSet<int> numbersIn(const QString &folder, const QString &table, const QString &field)
{
    QSet<int> numbers;
    platform::db::Table t(folder, table);
    t.open();
    for (t.first(); !t.eof(); t.next())
        numbers.insert(t.fieldByName(field).asInteger());
    return numbers;
}

} // namespace

ConsolidationPlan planConsolidation(std::vector<IdEntry> employees, const QSet<int> &taken,
                                    const QSet<int> &withPaySheet)
{
    // With numbers ascending, the first employee met with an identity is the lowest of its group
    // and becomes the keeper.
    std::stable_sort(employees.begin(), employees.end(),
                     [](const IdEntry &a, const IdEntry &b) { return a.number < b.number; });
    QHash<QString, int> keeperOf;
    // Holds the keepers in number order, which QHash would not preserve, so parked numbers are
    // handed out predictably.
    std::vector<int> keepers;
    QHash<int, std::vector<int>> duplicatesOf;
    for (const IdEntry &e : employees) {
        const QString id = e.idNumber.left(kIdLength);
        if (id.isEmpty())
            continue;
        const auto it = keeperOf.constFind(id);
        if (it == keeperOf.constEnd()) {
            keeperOf.insert(id, e.number);
            keepers.push_back(e.number);
        } else {
            duplicatesOf[*it].push_back(e.number);
        }
    }
    ConsolidationPlan plan;
    QSet<int> paySheets = withPaySheet; // a duplicate's pay sheet becomes its keeper's
    int next = kFirstParked;
    for (const int keeper : keepers) {
        for (const int duplicate : duplicatesOf.value(keeper)) {
            // A keeper can take over one pay sheet at most. Say 3, 5 and 8 share an identity and 5
            // and 8 have pay sheets: 5 moves and 3 now counts as having one, so 8 goes to
            // notMerged.
            if (paySheets.contains(duplicate)) {
                if (paySheets.contains(keeper)) {
                    plan.notMerged.emplace_back(keeper, duplicate);
                    continue;
                }
                paySheets.insert(keeper);
            }
            // With 10000 taken, the first duplicate is parked on 10001 and the search resumes at
            // 10002, so no number is given twice.
            while (taken.contains(next))
                ++next;
            plan.moves.push_back({duplicate, keeper, next++});
        }
    }
    return plan;
}

ConsolidationResult consolidateSameId(const QString &folder, platform::db::Dataset &list,
                                      const MoveProgress &progress)
{
    std::vector<IdEntry> entries;
    for (list.first(); !list.eof(); list.next())
        entries.push_back({list.fieldByName(QStringLiteral("Nommer")).asInteger(),
                           list.fieldByName(QStringLiteral("ID nommer")).asString()});
    ConsolidationResult result;
    // Taken numbers come from the whole of AANSTEL.DB rather than the list, whose filter may hide
    // employees that already occupy a number from 10000.
    result.plan = planConsolidation(std::move(entries),
                                    numbersIn(folder, QStringLiteral("AANSTEL.DB"), QStringLiteral("Nommer")),
                                    numbersIn(folder, QStringLiteral("BSTAAT.DB"), QStringLiteral("Nommer")));
    result.messages = mergeEmployeeNumbers(folder, result.plan.moves, progress);
    return result;
}

QString consolidationMessage(const ConsolidationPlan &plan)
{
    QString text = QStringLiteral("Afgehandel. Verwyder asb alle personeelleggers met nommers vanaf 10000 "
                                  "een vir een of met behulp van "
                                  "multiverwyder. Dit is die name met dubbel IDs. Sien die krimrekord veld "
                                  "om te sien waarheen die data "
                                  "verskuif is.");
    for (const auto &[keeper, duplicate] : plan.notMerged)
        text += QStringLiteral("\nNie saamgevoeg nie (albei het 'n betaalstaat): %1 en %2")
                    .arg(keeper)
                    .arg(duplicate);
    return text;
}

} // namespace employees
