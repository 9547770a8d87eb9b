#pragma once

#include <QJsonObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace platform::db {

// A change across more tables than one Transaction holds (moving or deleting an employee
// touches about twenty), made safe in steps. The caller names the change by a kind and its
// parameters, and registers once, by kind, the handler that turns parameters into steps:
//
//   registerWideChange(u"move employee number"_s, [](const QString &folder, const QJsonObject &p) {
//       const int from = p[u"from"].toInt(), to = p[u"to"].toInt();
//       std::vector<WideStep> steps;
//       steps.push_back({u"Verlof"_s, {u"LEAVE.DB"_s, u"BRIEWE.DB"_s}, [=] {
//           moveValue(folder, u"LEAVE.DB"_s, u"KlokNr"_s, from, to);
//           moveValue(folder, u"BRIEWE.DB"_s, u"No"_s, from, to);
//       }});
//       ...
//       return steps;
//   });
//   runWideChange(folder, u"move employee number"_s, {{u"from"_s, 5}, {u"to"_s, 7}});
//
// Each step is one Transaction over its tables (at most kMaxStepTables) and the folder's
// journal table WORKJRNL.DB, made on demand. The plan (kind, parameters as JSON, step count,
// steps done) is written in the first step's transaction, each step counts itself done in
// its own, and the last removes the plan. The whole change holds the folder exclusive
// (FolderLock.h): no other process sees it half done or starts one of its own meanwhile.
// After a crash the plan stays; the next opening of the folder (resumeWideChanges), or the
// next wide change, finishes it first, from the step after the last one done, with the steps
// the handler builds again from the parameters.
//
// A step's run touches only its own tables and must be idempotent: running it again once done
// changes nothing ("set new where old", "delete where number"; moveValue and deleteWhere are).
// The engine runs a done step only once, but a copy of the folder taken file by file may hold
// tables ahead of its journal.
struct WideStep
{
    QString name;       // for progress labels
    QStringList tables; // the table files the step writes
    std::function<void()> run;
};

using WideChangeHandler =
    std::function<std::vector<WideStep>(const QString &folder, const QJsonObject &parameters)>;
using WideProgress = std::function<void(const WideStep &step, int index, int count)>; // before each step

inline constexpr int kMaxStepTables = 10; // with the journal, the eleven of one Transaction
QString wideChangeJournal();              // "WORKJRNL.DB"

// Registers (or replaces) the handler of a kind (at most 100 characters). Every workstation that may open a
// folder registers the same handlers at start-up, so any of them can finish what another left.
void registerWideChange(const QString &kind, WideChangeHandler handler);

// Runs a change of a registered kind. Takes the folder exclusive (FolderBusy when another
// process holds it longer than the lock wait) and first finishes any unfinished plan, whose
// messages it returns for the user, like resumeWideChanges. An error in a step leaves the steps
// before it done and the plan in place, to be finished at the next opening.
QStringList runWideChange(const QString &folder, const QString &kind, const QJsonObject &parameters,
                          const WideProgress &progress = {});

// At the opening of a folder: finishes every unfinished plan and returns one message for each,
// "An unfinished change was completed: <kind> (<parameters>)" in the interface language; empty
// when there was none. A plan of a kind no handler is registered for stops the opening with
// DbError and changes nothing. Needs the folder exclusive only when there is a plan. Makes the
// folder's lock file when it has none (FolderLock.h). Then tidies what a crash left beside the
// tables (Database::tidyJournals).
QStringList resumeWideChanges(const QString &folder);

// "from=5, tables=[LEAVE.DB, BRIEWE.DB], to=7": the parameters as the messages show them.
QString describeParameters(const QJsonObject &parameters);

// Idempotent steps: every record whose field holds `from` gets `to`; every record whose field
// holds `value` is deleted. Through table objects, inside the step's transaction. Return the
// records changed.
int moveValue(const QString &folder, const QString &table, const QString &field, const QVariant &from,
              const QVariant &to);
int deleteWhere(const QString &folder, const QString &table, const QString &field, const QVariant &value);

} // namespace platform::db
