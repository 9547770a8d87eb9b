#pragma once

// The returns dialog's page "Payment history" without its widgets: the view of the posted
// history under the page's four filter boxes, renumbering and deleting what the view holds,
// merging another payroll's history, and the skills-levy and UIF corrections.
//
// Every command that writes is one unit of work on TRSAKSIE: a row that cannot be stored or
// deleted raises the engine's error and leaves the history as it was.
//
//   const returns::HistoryView view = returns::historyView(boxes);
//   returns::applyHistoryView(dm.Table21, view);
//   returns::renumberView(dm.Table21, 6);

#include "platform/db/Filter.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace returns {

// The filter boxes of the page, in their order: Periode, Nommer (Klok), Rekening, Kode.
enum HistoryBox
{
    PeriodBox,
    NumberBox,
    AccountBox,
    CodeBox,
};
inline constexpr int kHistoryBoxes = 4;

struct HistoryBoxState
{
    bool ticked = false;
    QString text;
};
using HistoryBoxes = std::array<HistoryBoxState, kHistoryBoxes>;

// The view the ticked boxes give: their conditions joined by AND. A ticked box whose value is
// empty or malformed gives no condition and is named in `invalid` (the others still apply).
struct HistoryView
{
    platform::db::Filter filter; // every row when no box applies
    bool filtered = false;       // a box gave a condition
    std::vector<HistoryBox> invalid;
};

HistoryView historyView(const HistoryBoxes &boxes);

// Puts the view on the history table: its filter on, or off with no filter (the whole history).
void applyHistoryView(platform::db::Table &history, const HistoryView &view);

// Switches the history table's filter off and clears it.
void clearHistoryFilter(platform::db::Table &history);

// A whole number as typed: blanks around it allowed, an optional sign, decimal digits, 32 bits.
std::optional<int> wholeNumber(const QString &text);
// The same, within a 16-bit field (-32768 to 32767).
std::optional<int> smallNumber(const QString &text);
// "'x' is not a valid integer value".
QString notAnIntegerMessage(const QString &text);
// "Filter value is not valid: 'x'" / "Filterwaarde is ongeldig: 'x'".
QString invalidFilterMessage(const QString &text);

// Gives every row of the view the period, each row once; returns the rows changed.
int renumberView(platform::db::Table &history, int period);
// Deletes every row of the view; returns the rows deleted.
int deleteView(platform::db::Table &history);

// Where "Add" and "Add Period" read: the other payroll's folder under the home folder.
struct MergeSource
{
    enum Problem
    {
        None,
        NotFound,   // no such folder, no transaction table in it, or not one folder name
        OpenPayroll // the open payroll's own folder
    };
    Problem problem = None;
    QString shownPath; // home + separator + name + separator + "trsaksie.db", as the page shows it
    QString folder;    // the folder found (letter case aside)
    QString tableFile; // the transaction table's file name as found in it
};

MergeSource mergeSource(const QString &homeFolder, const QString &name, const QString &openPayrollFolder);

struct MergeProgress
{
    std::function<void(int sourceRows)> started; // before the walk: every source row
    std::function<void()> appended;              // after each row appended
};

struct MergeResult
{
    int appended = 0;
    int skipped = 0; // source rows the history holds already
};

// Appends the rows of the source table object (opened here on the source's folder, index
// perklokrek, and closed again in every case) to the history, every field but Nr copied by name;
// with `period`, only the rows of that period. A source row whose every copied value a row of
// the history holds already is merged: it is skipped, each such row of the history standing for
// one source row, so a second run appends only what the source gained since.
// "%1 rows added; %2 rows were in the history already and were not added again" / Afrikaans.
QString mergeSkippedMessage(const MergeResult &result);

MergeResult mergeHistory(platform::db::Table &source, const MergeSource &from, platform::db::Table &history,
                         std::optional<int> period, const MergeProgress &progress = {});

// One correction row to append: account, description and code by the command, Debiet its amount.
struct CorrectionRow
{
    int period = 0;
    int klok = 0;
    double debiet = 0;
};

struct CorrectionProgress
{
    std::function<void(int periods, int records)> started; // the two bars' maxima
    std::function<void()> period;                          // each period begun
    std::function<void()> record;                          // each pay-sheet record of a period
};

// "Bring SDL payments into account" (levy true) and "SDL --> 0.00" (levy false): for each period
// of the range and each pay-sheet record in the table's order and view that has a history row of
// any account in that period, a row of 1% of its earnings (Krediet of accounts 1 to 10) rounded
// to cents, or 0.00; none where the employee has a levy row (account 21, code "4142": the
// posting's or an earlier run's) in that period. The history is read by one grouped query over
// the table's file.
std::vector<CorrectionRow> sdlCorrections(const QString &folder, const QString &historyFile,
                                          platform::db::Dataset &paySheet, int fromPeriod, int toPeriod,
                                          bool levy, const CorrectionProgress &progress = {});

// "UIF --> 0.00": for each period of the range and each employee number of the worker range that
// has a history row in that period and no UIF row (account 12, code "4141") there, a zero row.
std::vector<CorrectionRow> uifCorrections(const QString &folder, const QString &historyFile, int fromPeriod,
                                          int toPeriod, int fromWorker, int toWorker);

enum class CorrectionKind
{
    Sdl, // account 21, "SDL contribution", "4142"
    Uif, // account 12, "UIF contribution", "4141"
};

// Appends the rows `corrections` finds to the history, unfiltered first, in one unit of work:
// Periode, Klok, Rekening, Beskrywing, Kode and Debiet set, every other field empty. `corrections`
// runs inside the unit, which holds the history's write lock from its start, so its check for an
// earlier run's rows and the rows written see the same history: a correction another workstation
// commits meanwhile is seen, not added again. Returns the rows appended.
//
//   appendCorrections(dm.Table21, CorrectionKind::Uif,
//                     [&] { return uifCorrections(folder, file, 1, 12, 1, 9999); });
int appendCorrections(platform::db::Table &history, CorrectionKind kind,
                      const std::function<std::vector<CorrectionRow>()> &corrections);

struct RemovalProgress
{
    // Each of the three passes: its bar (1 or 2), the rows in the view before it, the rows it removed.
    std::function<void(int bar, int rowsInView, int removed)> pass;
};

// "Remove all SDL entries": removes from the view the rows coded "4142", then those described
// "SDL contribution", then those of account 21, in one unit of work. Returns the rows removed.
int removeSdlEntries(platform::db::Table &history, const RemovalProgress &progress = {});

} // namespace returns
