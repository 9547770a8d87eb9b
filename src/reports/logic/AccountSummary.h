#pragma once

// The summary per account: one pay account's net amount per employee of a number range over a
// range of periods, stored in the employee master (AANSTEL Bedrag and Verwysing), and its report.
//
//   const auto account = reports::summaryAccount(useOther, item, startAccount, description);
//   if (!account) ... // "Use other" without an item: refused before anything changes
//   const Currency total = reports::storeAccountSummary(dm, *account, periods, progress);
//   const Document doc = reports::accountSummaryReport(heading, reports::accountSummaryRows(dm.Table12));

#include "reports/logic/AccountTotals.h"
#include "reports/logic/ReportCriteria.h"

#include "platform/core/Currency.h"
#include "platform/report/Document.h"
#include "platform/report/Engine.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TFormdata;

namespace platform::db {
class Dataset;
}

namespace reports {

// The account summarised and its heading: with "Use other" the number in the first two
// characters of the chosen item and the item's whole text, else the start account and its
// description. Nothing when "Use other" is ticked without an item whose number reads.
struct SummaryAccount
{
    int number = 0;
    QString heading;
    bool operator==(const SummaryAccount &) const = default;
};
std::optional<SummaryAccount> summaryAccount(bool useOther, const QString &chosenItem, int startAccount,
                                             const QString &startDescription);

// The refusal of "Use other" without an item.
QString noAccountChosenText();

// An account's net amount: debit minus credit for deductions and employer accounts (11 and up),
// credit minus debit for earnings.
Currency netAmount(int account, const DebitCredit &sums);

struct SummaryProgress
{
    std::function<void(int employees)> start; // before the first
    std::function<void()> step;               // per employee
};

// Every record that the data module's AANSTEL object (Table12) presents, walked from its first:
// Bedrag = its net amount on the account over the periods (0 without transactions), Verwysing its
// own reference Verw11 ... Verw20 for accounts 11 to 20, cleared for the others; posted record by
// record in one unit of work, so an error leaves every employee as he was. The sums are one
// grouped query of TRSAKSIE. Returns the grand total, by the same sign rule.
Currency storeAccountSummary(TFormdata &dm, const SummaryAccount &account, PeriodRange periods,
                             const SummaryProgress &progress = {});

// ---- the report ----

struct AccountSummaryRow
{
    int nommer = 0;
    QString naam, idNommer, verwysing; // Van & voorletters, ID nommer
    Currency bedrag;
};

// The records a dataset over AANSTEL presents, from its first, as the report lists them.
std::vector<AccountSummaryRow> accountSummaryRows(platform::db::Dataset &employees);

// Whether a row prints: an amount of more than 0.009 either side of zero.
bool printsInSummary(const AccountSummaryRow &row);

struct AccountSummaryHeading
{
    QString rekopskrif; // the heading of 20 characters
    QString company;    // FirmaNaam
    QString payroll;    // StelselNaam
    PeriodRange periods;
    ReportDates dates;
};

// "Periods : From : 1 2023/03/01 To : 3 2023/05/31" from the report dates' source (BPeriode,
// BeginDate, EPeriode, EndDate), as the summaries' title lines print it.
QString periodsLine(const platform::report::Values &values);

// The report "SUMMARY PER ACCOUNT", A4 portrait with 10 mm margins: the rows that print and
// their total.
platform::report::Report accountSummaryLayout();
platform::report::Document
accountSummaryReport(const AccountSummaryHeading &heading, const std::vector<AccountSummaryRow> &rows,
                     const platform::report::PageSetup &page = accountSummaryLayout().page,
                     const platform::report::RunOptions &options = {});

} // namespace reports
