/*
 * Carries out a change over many tables as a series of transactions, with a journal row that says
 * how far it got, so an interrupted change can be finished later. runWideChange and
 * resumeWideChanges both call resumeHeld under the folder lock; it asks the registered handler for
 * the steps again and passes them to runSteps. There each step shares one transaction with its
 * entry in the journal. The journal holds the kind and parameters but not the steps, so handlers
 * must be registered before a folder is resumed. moveValue and deleteWhere are building blocks for
 * the steps.
 */
#include "platform/db/WideChange.h"

#include "platform/core/Language.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Filter.h"
#include "platform/db/FolderLock.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"
#include "platform/db/detail/FolderGate.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace platform::db {

using platform::core::lang;
namespace FolderGate = detail::FolderGate;

namespace {

// Column names of the journal, used both to create it and to read it. An existing journal table is
// not rebuilt, so a changed name would no longer match the columns already on disk.
const QString kPlan = QStringLiteral("Plan");
const QString kKind = QStringLiteral("Kind");
const QString kParameters = QStringLiteral("Parameters");
const QString kSteps = QStringLiteral("Steps");
const QString kDone = QStringLiteral("Done");
const QString kStarted = QStringLiteral("Started");
constexpr int kKindWidth = 100;

QHash<QString, WideChangeHandler> &handlers()
{
    // A static inside the function is built at the first call, so handlers can be registered even
    // while other static objects are still being initialised.
    static QHash<QString, WideChangeHandler> h;
    return h;
}

TableLayout journalLayout()
{
    TableLayout l;
    l.fileName = wideChangeJournal();
    l.fields = {*parseFieldType(kPlan, QStringLiteral("I")),
                *parseFieldType(kKind, QStringLiteral("A%1").arg(kKindWidth)),
                *parseFieldType(kParameters, QStringLiteral("M240")),
                *parseFieldType(kSteps, QStringLiteral("I")),
                *parseFieldType(kDone, QStringLiteral("I")),
                *parseFieldType(kStarted, QStringLiteral("DT"))};
    l.primaryKey = {kPlan};
    return l;
}

// One journal row in memory. Since done counts finished steps, it is also the index of the next
// one: with 2 of 5 done, work goes on at index 2.
struct Plan
{
    int id = 1; // one plan at a time: the folder lock lets no second one start
    QString kind;
    QJsonObject parameters;
    int steps = 0;
    int done = 0;
};

QString shown(const QString &folder)
{
    return QDir::toNativeSeparators(folder);
}

// Copies all rows out and lets go of the table before any step runs, because the steps themselves
// edit and delete these rows.
std::vector<Plan> readPlans(const QString &folder)
{
    std::vector<Plan> plans;
    Table j(folder, wideChangeJournal());
    j.open();
    for (j.first(); !j.eof(); j.next()) {
        Plan p;
        p.id = j.fieldByName(kPlan).asInteger();
        p.kind = j.fieldByName(kKind).asString();
        QJsonParseError error;
        const QJsonDocument doc =
            QJsonDocument::fromJson(j.fieldByName(kParameters).asString().toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            throw DbError(QStringLiteral("The plan of an unfinished change in folder %1 cannot be read: %2")
                              .arg(shown(folder), error.errorString()),
                          wideChangeJournal(), kParameters, QStringLiteral("resume"));
        p.parameters = doc.object();
        p.steps = j.fieldByName(kSteps).asInteger();
        p.done = j.fieldByName(kDone).asInteger();
        plans.push_back(p);
    }
    return plans;
}

// Looks without the folder lock, so that a folder with nothing to finish can be opened without
// exclusive access.
bool hasPlan(const QString &folder)
{
    if (!TableFiles::exists(folder, wideChangeJournal()))
        return false;
    Table j(folder, wideChangeJournal());
    j.open();
    return !j.isEmpty();
}

// Checks the whole list before its first step runs, so a badly formed later step cannot stop the
// change half-way.
void validate(const std::vector<WideStep> &steps, const QString &kind)
{
    for (const WideStep &s : steps) {
        const QString what = QStringLiteral("Step '%1' of the change '%2'").arg(s.name, kind);
        if (s.tables.isEmpty() || s.tables.size() > kMaxStepTables)
            throw DbError(QStringLiteral("%1 names %2 tables; a step takes 1 to %3")
                              .arg(what)
                              .arg(s.tables.size())
                              .arg(kMaxStepTables),
                          QString(), QString(), QStringLiteral("wide change"));
        // runSteps adds the journal to each step's tables itself. The comparison ignores case, so
        // "workjrnl.db" is refused as well.
        if (s.tables.contains(wideChangeJournal(), Qt::CaseInsensitive))
            throw DbError(QStringLiteral("%1 names the journal table").arg(what), wideChangeJournal(),
                          QString(), QStringLiteral("wide change"));
        if (!s.run)
            throw DbError(QStringLiteral("%1 has nothing to run").arg(what), QString(), QString(),
                          QStringLiteral("wide change"));
    }
}

// Counts step i done in the unit of work of the step itself.
void recordStep(const QString &folder, const Plan &plan, int i, int count)
{
    Table j(folder, wideChangeJournal());
    j.open();
    const bool found = j.findKey({plan.id});
    // The last step removes the row instead of counting itself. With 3 steps, index 0 appends the
    // row with Done 1, index 1 edits it to 2 and index 2 deletes it. A change of one step finds no
    // row here and never writes one.
    if (i == count - 1) {
        if (found)
            j.deleteRecord();
        return;
    }
    if (found) {
        j.edit();
    } else {
        j.append();
        j.fieldByName(kPlan).setAsInteger(plan.id);
        j.fieldByName(kKind).setAsString(plan.kind);
        j.fieldByName(kParameters)
            .setAsString(QString::fromUtf8(QJsonDocument(plan.parameters).toJson(QJsonDocument::Compact)));
        j.fieldByName(kSteps).setAsInteger(count);
        j.fieldByName(kStarted).setAsDateTime(QDateTime::currentDateTime());
    }
    j.fieldByName(kDone).setAsInteger(i + 1);
    j.post();
}

// The folder's mark is set before the first transaction and cleared after the last. An exception
// skips the clearing on purpose: the mark stays, as the plan does, until the change is finished.
void runSteps(const QString &folder, const Plan &plan, const std::vector<WideStep> &steps, int from,
              const WideProgress &progress)
{
    const int count = int(steps.size());
    const bool marked = count > 1 || from > 0; // a single step is one transaction: nothing to hide
    if (marked)
        FolderGate::setUnfinished(folder, true);
    // A plan that counts every step done still stands: its last step (idempotent) removes it.
    for (int i = std::min(from, count - 1); i < count; ++i) {
        // With 5 of 5 steps counted done, the loop starts at index 4 rather than past the end, so
        // the last step runs again and its recordStep deletes the row.
        const WideStep &step = steps[size_t(i)];
        if (progress)
            progress(step, i, count);
        QStringList tables = step.tables;
        tables << wideChangeJournal();
        // The step's writes and its journal entry are committed together, so the count cannot run
        // ahead of the data or lag behind it. If run or recordStep throws, leaving the scope rolls
        // both back.
        Transaction tx(folder, tables);
        step.run();
        recordStep(folder, plan, i, count);
        tx.commit();
    }
    if (marked)
        FolderGate::setUnfinished(folder, false);
}

// Both values go into one arg call, which fills the places in a single pass; with chained calls, a
// "%2" inside the kind would be taken for a place to fill.
QString completedText(const Plan &p)
{
    const QString params = describeParameters(p.parameters);
    return lang(QStringLiteral("An unfinished change was completed: %1 (%2)"),
                QStringLiteral("'n Onvoltooide verandering is voltooi: %1 (%2)"))
        .arg(p.kind, params);
}

// Finishes the folder's unfinished plans; the caller holds the folder lock.
QStringList resumeHeld(const QString &folder)
{
    QStringList messages;
    if (TableFiles::exists(folder, wideChangeJournal())) {
        const std::vector<Plan> plans = readPlans(folder);
        // Every kind is checked before any plan runs, so an unknown one stops the opening while
        // the tables are still untouched.
        for (const Plan &p : plans)
            if (!handlers().contains(p.kind))
                throw DbError(
                    lang(QStringLiteral("An unfinished change of an unknown kind stops the opening of "
                                        "folder %1: %2 (%3). Nothing was changed."),
                         QStringLiteral("'n Onvoltooide verandering van 'n onbekende soort verhoed dat "
                                        "gids %1 oopgemaak word: %2 (%3). Niks is verander nie."))
                        .arg(shown(folder), p.kind, describeParameters(p.parameters)));
        for (const Plan &p : plans) {
            const WideChangeHandler handler = handlers().value(p.kind);
            const std::vector<WideStep> steps = handler(folder, p.parameters);
            validate(steps, p.kind);
            // The stored count of done steps is an index into this list. If the handler now gives
            // a different number of steps, that index could point at the wrong one.
            if (int(steps.size()) != p.steps)
                throw DbError(
                    lang(QStringLiteral("The unfinished change %1 (%2) in folder %3 has %4 steps, but "
                                        "its handler now gives %5. Nothing was changed."),
                         QStringLiteral("Die onvoltooide verandering %1 (%2) in gids %3 het %4 stappe, "
                                        "maar sy hanteerder gee nou %5. Niks is verander nie."))
                        .arg(p.kind, describeParameters(p.parameters), shown(folder))
                        .arg(p.steps)
                        .arg(steps.size()));
            try {
                runSteps(folder, p, steps, p.done, {});
            } catch (const LockTimeout &) {
                // Passed on with its own type, so the caller can still tell a lock that was not
                // obtained in time from a step that failed.
                throw;
            } catch (const DbError &e) {
                throw DbError(
                    lang(QStringLiteral("An unfinished change could not be completed: %1 (%2): %3"),
                         QStringLiteral("'n Onvoltooide verandering kon nie voltooi word nie: %1 (%2): %3"))
                        .arg(p.kind, describeParameters(p.parameters), e.text()));
            }
            messages << completedText(p);
        }
    }
    if (FolderGate::unfinished(folder))
        FolderGate::setUnfinished(folder, false); // a mark without a plan: a crash just before or after
    return messages;
}

QString describeValue(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // JSON numbers are doubles. Whole ones below 1e15 fit a qint64 exactly and print without
        // an exponent: 5.0 gives "5", while 2.5 goes on to the general format.
        if (std::floor(d) == d && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Array: {
        QStringList parts;
        for (const QJsonValue &x : v.toArray())
            parts << describeValue(x);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    // Recurses through describeParameters, so nested objects read like the outer one: an object a
    // holding b = 1 shows as a={b=1}.
    case QJsonValue::Object:
        return QLatin1Char('{') + describeParameters(v.toObject()) + QLatin1Char('}');
    default:
        return QStringLiteral("null");
    }
}

} // namespace

QString wideChangeJournal()
{
    return QStringLiteral("WORKJRNL.DB");
}

void registerWideChange(const QString &kind, WideChangeHandler handler)
{
    // The limit is the width of the journal's Kind column. A longer kind would not fit there, and
    // resumeHeld needs the exact text to find the handler.
    if (kind.isEmpty() || kind.size() > kKindWidth)
        throw DbError(QStringLiteral("A kind of wide change is named by 1 to %1 characters: '%2'")
                          .arg(kKindWidth)
                          .arg(kind),
                      QString(), QString(), QStringLiteral("register wide change"));
    handlers().insert(kind, std::move(handler));
}

QStringList runWideChange(const QString &folder, const QString &kind, const QJsonObject &parameters,
                          const WideProgress &progress)
{
    const WideChangeHandler handler = handlers().value(kind);
    if (!handler)
        throw DbError(QStringLiteral("No wide change of kind '%1' is registered").arg(kind), QString(),
                      QString(), QStringLiteral("wide change"));
    FolderLock lock(folder);
    const QString key = lock.folder();
    // Older plans must be finished first: each new plan has id 1, so recordStep would otherwise
    // find the old row and count the new steps in it.
    QStringList messages = resumeHeld(key);
    // The steps are built only after the resume, so a handler that reads tables sees them with the
    // older change completed.
    const std::vector<WideStep> steps = handler(key, parameters);
    validate(steps, kind);
    if (steps.empty())
        return messages;
    // The journal has to exist before runSteps names it in a transaction. A change without steps
    // has returned by now and creates none.
    if (!TableFiles::exists(key, wideChangeJournal()))
        TableFiles::create(key, journalLayout());
    Plan plan;
    plan.kind = kind;
    plan.parameters = parameters;
    plan.steps = int(steps.size());
    runSteps(key, plan, steps, 0, progress);
    return messages;
}

QStringList resumeWideChanges(const QString &folder)
{
    FolderGate::install();
    const QString key = FolderGate::folderKey(folder);
    FolderGate::prepare(key);
    QStringList messages;
    // Either sign is enough: a crash can leave the mark without a row. resumeHeld reads the
    // journal again under the lock, so a plan that another process finished in the meantime is not
    // run twice.
    if (FolderGate::unfinished(key) || hasPlan(key)) {
        FolderLock lock(key);
        messages = resumeHeld(key);
    }
    Database::tidyJournals(key);
    return messages;
}

QString describeParameters(const QJsonObject &parameters)
{
    QStringList parts;
    // QJsonObject iterates in key order, so the text does not depend on the order in which the
    // caller filled in the parameters.
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        parts << it.key() + QLatin1Char('=') + describeValue(it.value());
    return parts.join(QStringLiteral(", "));
}

int moveValue(const QString &folder, const QString &table, const QString &field, const QVariant &from,
              const QVariant &to)
{
    // Needed for the loop below to end: with equal values a posted record would still match the
    // filter, and first() would find it again for ever.
    if (from == to)
        return 0;
    Table t(folder, table);
    t.open();
    t.setFilter(where(field) == from);
    t.setFiltered(true);
    int changed = 0;
    // Each record posted leaves the filter; the next first() finds the next one.
    for (t.first(); !t.eof(); t.first()) {
        t.edit();
        t.fieldByName(field).setValue(to);
        t.post();
        ++changed;
    }
    return changed;
}

int deleteWhere(const QString &folder, const QString &table, const QString &field, const QVariant &value)
{
    Table t(folder, table);
    t.open();
    t.setFilter(where(field) == value);
    t.setFiltered(true);
    int deleted = 0;
    // Starts again from first() after each delete, so the loop does not depend on where the cursor
    // stands once its record is gone. Run a second time, it finds nothing and returns 0.
    for (t.first(); !t.eof(); t.first()) {
        t.deleteRecord();
        ++deleted;
    }
    return deleted;
}

} // namespace platform::db
