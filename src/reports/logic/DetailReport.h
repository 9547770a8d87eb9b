#pragma once

// The detail report per employee and account: the employee and account lists of its window, the
// totals of the account shown, and the printed report's rows and layout.
//
//   const reports::DetailRanges ranges = reports::detailRanges(company);   // FIRMA's ranges
//   reports::WorkList employees(QStringLiteral("REPDET1.DB")), accounts(QStringLiteral("REPDET2.DB"));
//   reports::loadDetailLists(employees, accounts, reports::detailLists(folder, ranges));
//   const reports::DetailTotals t = reports::detailTotals(transactions); // the shown account's rows
//   const platform::report::Document doc =
//       reports::detailReport(heading, reports::detailReportRows(folder, ranges));
//
// The lists are held in memory in the layouts of the table set's work tables REPDET1.DB and
// REPDET2.DB: a second workstation running the report has lists of its own.

#include "reports/logic/ReportCriteria.h"

#include "platform/core/Currency.h"
#include "platform/db/MemDataset.h"
#include "platform/report/Document.h"
#include "platform/report/Engine.h"

#include <QDate>
#include <QString>

#include <vector>

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace reports {

using platform::core::Currency;

// The company record's ranges, bounds included: BPeriode to EPeriode, BKlok to EKlok, BRek to
// ERek. An empty bound reads as 0.
struct DetailRanges
{
    PeriodRange periods;
    int firstEmployee = 0, lastEmployee = 0;
    int firstAccount = 0, lastAccount = 0;
};
DetailRanges detailRanges(platform::db::Dataset &company);

// The employees of AANSTEL with a number in the range, in number order, whatever their status,
// with Van & voorletters cut to 40 characters; the REKENING accounts in the range, in number
// order, with or without transactions.
struct DetailEmployee
{
    int nommer = 0;
    QString naam;
    bool operator==(const DetailEmployee &) const = default;
};
struct DetailAccount
{
    int rekening = 0;
    QString beskrywing;
    bool operator==(const DetailAccount &) const = default;
};
struct DetailLists
{
    std::vector<DetailEmployee> employees;
    std::vector<DetailAccount> accounts; // the same for every employee
};
DetailLists detailLists(const QString &folder, const DetailRanges &ranges);

// A list of the report held in memory with the fields and indexes of a table of the table set.
class WorkList : public platform::db::MemDataset
{
    Q_OBJECT

public:
    explicit WorkList(const QString &tableName, QObject *parent = nullptr);
    // Every record replaced by these (values in the layout's field order), without events; the
    // list is opened when closed. Its cursor is moved by the caller.
    void replaceRows(std::vector<std::vector<QVariant>> rows);
};

// The employee list (REPDET1: Nommer, Naam) and, per employee, every account of the lists
// (REPDET2: Nr, Nommer, Rekening, Beskrywing), the account list ordered by Nommer and Rekening.
void loadDetailLists(WorkList &employees, WorkList &accounts, const DetailLists &lists);

// A transactions table object over TRSAKSIE.DB in the order Klok, Rekening, Periode, the detail
// of the account list by (Klok, Rekening) = (Nommer, Rekening) and filtered to the periods.
// Closed tables only.
void setUpDetailTransactions(platform::db::Table &transactions, platform::db::Dataset &accounts);
void filterDetailPeriods(platform::db::Table &transactions, PeriodRange periods);

// The sums of Debiet, Krediet and Hoev over a dataset's records, walked from its first; the net
// is credit minus debit. Each amount taken to ten-thousandths before it is added.
struct DetailTotals
{
    Currency debit, credit;
    double quantity = 0;
    Currency net() const { return credit - debit; }
};
DetailTotals detailTotals(platform::db::Dataset &transactions);

// ---- the printed report ----

struct DetailTransaction
{
    int periode = 0;
    QDate datum;
    QString verwysing, beskrywing, bygewerk;
    double hoev = 0;
    Currency tarief, debiet, krediet;
};
struct DetailAccountSection
{
    int rekening = 0;
    QString beskrywing;
    std::vector<DetailTransaction> rows; // in period order
    double hoev = 0;                     // the sums of the rows
    Currency debiet, krediet;
};
struct DetailEmployeeSection
{
    int nommer = 0;
    QString naam;
    std::vector<DetailAccountSection> accounts; // those with rows, in account order
};

// What the report prints: the employees of the lists with at least one transaction in the
// periods, and of each only the accounts that have one. One ordered pass of TRSAKSIE (index
// klokrekper) over the employee range.
std::vector<DetailEmployeeSection> detailReportRows(const QString &folder, const DetailRanges &ranges);
// The same from lists already read.
std::vector<DetailEmployeeSection> detailReportRows(const QString &folder, const DetailRanges &ranges,
                                                    const DetailLists &lists);

struct DetailHeading
{
    QString company; // FirmaNaam
    QString payroll; // StelselNaam
    ReportDates dates;
};

// FR_MDFormF, A4 landscape.
platform::report::Report detailReportLayout();
platform::report::Document detailReport(const DetailHeading &heading,
                                        const std::vector<DetailEmployeeSection> &rows,
                                        const platform::report::PageSetup &page = detailReportLayout().page,
                                        const platform::report::RunOptions &options = {});

} // namespace reports
