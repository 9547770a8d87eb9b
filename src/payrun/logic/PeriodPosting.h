#pragma once

// The period posting: the pay sheet of the current period into history, as one unit of work.
//
//   payrun::PostingOptions options{.accessLevel = level, .user = name};
//   const payrun::PostingResult result = payrun::postPeriod(*Formdata, options, screen, dialogue);
//
// postPeriod asks its questions through PostingDialogue, shows its progress through
// PostingScreen, and writes the tables of postingTables() in one Transaction: the period
// summary, the period row and the next period, each paid employee's balances, leave,
// transaction and ledger rows, the company's current period and the posted pay sheets
// (BSTAAT1). An error rolls every one of them back. data::shellState.PostConfirmed is true only
// after the commit.
//
// The rules that need no table, which transaction rows (TRSAKSIE, with a ledger row in SKULD2
// for the deduction lines) one paid pay-sheet record gives for accounts 1 to 25, are
// accountRows().

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class TFormdata;

namespace payrun {

// The values of one pay-sheet record (BSTAAT) that the account rules read; the employee's age on
// the last day of the tax year (data::taxAge).
struct PostingSource
{
    std::array<double, 10> tarief{}, hoev{}, bedr{}; // earning lines 1 to 10
    std::array<QString, 10> beskr, ind;
    std::array<double, 10> bedrag{}; // deduction lines 1 to 10
    std::array<QString, 10> abeskr, klaring;
    std::array<QString, 20> kode; // Kode01 to Kode20
    double sdlAmount = 0;
    double creditGranted = 0; // the medical tax credit granted, not the entitlement
    double eti = 0;
    int age = 0;
};

struct AccountRow
{
    int account = 0;
    double rate = 0;
    double quantity = 0;
    QString description;
    QString code;
    double debit = 0;
    double credit = 0;
    QString ind;         // earning lines only
    QString clearing;    // deduction lines only
    bool ledger = false; // followed by a ledger row with the sides swapped
};

// The rows of accounts 1 to 25 in account order; account 24 never has one.
std::vector<AccountRow> accountRows(const PostingSource &source);

// The tables the posting's unit of work holds, in one place: the eight it writes and AANSTEL,
// which the period close's reset writes in the same unit.
QStringList postingTables();

// The pay-sheet screen's progress bar, status text and employee photo during the posting.
class PostingScreen
{
public:
    virtual ~PostingScreen() = default;
    virtual void showProgress(int maximum) = 0; // 0 to maximum, step 1, at position 1
    virtual void stepProgress() = 0;
    virtual void hideProgress() = 0;
    virtual void showStatus(const QString &text) = 0; // shown and repainted
    virtual void hideStatus() = 0;
    virtual void suspendPhoto() = 0;
    virtual void restorePhoto() = 0;
};

enum class PostingMessage
{
    Plain,
    Information,
    Warning,
    Error,
};

// The questions and messages of the posting.
class PostingDialogue
{
public:
    virtual ~PostingDialogue() = default;
    virtual void tell(PostingMessage kind, const QString &text) = 0;     // with OK
    virtual bool askYesNo(PostingMessage kind, const QString &text) = 0; // true on Yes
};

// Why the posting stops before it writes anything.
struct PostingRefusal
{
    PostingMessage kind = PostingMessage::Warning;
    QString text;
};

// What the guards look at.
struct PostingCheck
{
    TFormdata &dm;
    int accessLevel = 0;
    PostingScreen &screen;
};

// One check before anything is written: those before the last warning, then the rest.
struct PostingGuard
{
    bool beforeLastWarning = false;
    std::function<std::optional<PostingRefusal>(PostingCheck &)> check;
};

// The guards in the order they run: the access level; then, after the last warning, a
// negative net pay on any record, no period row for FIRMA.Periode, a pay frequency without a
// period length.
const std::vector<PostingGuard> &postingGuards();

struct PostingOptions
{
    int accessLevel = 0;
    QString user{}; // written into Bygewerk
    // Runs inside the unit after the posted pay sheets are written and before the commit.
    std::function<void()> beforeCommit{};
};

enum class PostingOutcome
{
    Refused,  // a guard's message was shown
    Declined, // No to a question
    Failed,   // a table error; everything rolled back
    Posted,
};

struct PostingResult
{
    PostingOutcome outcome = PostingOutcome::Refused;
    QString error; // the table layer's message when Failed (already shown)
    int postedPeriod = 0;
    int nextPeriod = 0;
};

// The whole posting over the data module's tables. The pay sheet is walked unfiltered;
// AANSTEL follows it by Nommer.
PostingResult postPeriod(TFormdata &dm, const PostingOptions &options, PostingScreen &screen,
                         PostingDialogue &dialogue);

} // namespace payrun
