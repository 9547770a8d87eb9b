#pragma once

#include "employees/logic/EmployeeTables.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace employees {

// One employee as the renumbering of all sees it, in the order of the employee list by number.
struct RenumberEntry
{
    int number = 0;
    QString workGroup;
    bool active = false;
};

// old -> new pairs, applied in order.
using NumberPlan = std::vector<std::pair<int, int>>;

enum class RenumberRefusal
{
    None,
    TooManyEmployees, // 5000 or more employees, a number of 25000 or more, or more than 2000 inactive
    MissingWorkGroup, // an empty work group, or one the work-group table does not hold
};

struct RenumberAllPlan
{
    RenumberRefusal refusal = RenumberRefusal::None;
    // First every employee to a working number (active from 25001, the others from 30001), then
    // every working number down by 25000; kept apart, as a final number can be another's old one.
    NumberPlan toWorking;
    NumberPlan toFinal;
};

// The plan that renumbers all employees: work groups in workGroupsInKeyOrder's order, employees
// within a group in the order given.
RenumberAllPlan planRenumberAll(const std::vector<RenumberEntry> &employees,
                                const QStringList &workGroupsInKeyOrder);

} // namespace employees

// The number move: every row of each employee in every table of the register
// (EmployeeTables.h), AANSTEL last, as one wide change (platform/db/WideChange.h) of the kind
// "move employee numbers", so that an interrupted move is finished at the next opening of the
// payroll.

namespace employees {

inline constexpr char kMoveEmployeeNumbersKind[] = "move employee numbers";

// The move's refusal before any table is changed: "Die nommer bestaan reeds!" (or the number
// out of range), with the table named on a second line.
class NumberMoveRefused : public std::runtime_error
{
public:
    explicit NumberMoveRefused(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Before each table's rows of each employee are moved: the table, the employee's number before
// the move, and how far the move is (done of total, counted per table and employee).
using MoveProgress = std::function<void(const EmployeeTable &table, int number, int done, int total)>;

// Registers the handler of "move employee numbers"; every workstation does at start-up.
void registerNumberMoves();

// The step name shown while a table's rows move.
QString moveStepName(const EmployeeTable &table);

// Moves the rows of each old number to its new one, phase after phase (within a phase the old
// numbers are distinct, and none is a new number of the same phase). Preflight first, over
// AANSTEL as it is: every new number within 1 to 32767 and held by no employee but one that
// moves; rows under a new number that no employee holds are deleted from Ontslag, PligVer and
// Fingerprints and refuse the move elsewhere. Afterwards the data module's open objects are
// reread. Returns the messages of unfinished changes that were completed first.
QStringList changeEmployeeNumberEverywhere(const QString &folder, const std::vector<NumberPlan> &phases,
                                           const MoveProgress &progress = {});

// One duplicate of a consolidation: its rows go to keeper, its master record to parkedAt.
struct MergeMove
{
    int duplicate = 0;
    int keeper = 0;
    int parkedAt = 0;
};

// The merge of consolidation, one wide change: the duplicates' rows join the keepers' rows
// (no target check); where both hold a balance row of an account (SKULD1), the duplicate's
// ledger rows move, its balance row goes and the keeper's Balans becomes the sum of Debiet less
// the sum of Krediet of its ledger rows. Each duplicate's AANSTEL record takes parkedAt, with
// Krimrekord "Verskuif na <keeper>" and Aktief "Aktief". The pay sheet (BSTAAT) of a duplicate
// moves only to a keeper without one: the caller leaves such pairs out.
QStringList mergeEmployeeNumbers(const QString &folder, const std::vector<MergeMove> &moves,
                                 const MoveProgress &progress = {});

// The renumbering of all employees of the payroll: the plan from AANSTEL (in Numeries order)
// and WSPAN (in key order), then the move of both phases as one change. A refusal changes nothing.
struct RenumberAllResult
{
    RenumberRefusal refusal = RenumberRefusal::None;
    int employees = 0;
    QStringList messages; // of unfinished changes completed first
};
RenumberAllResult renumberAllEmployees(const QString &folder, const MoveProgress &progress = {});

} // namespace employees
