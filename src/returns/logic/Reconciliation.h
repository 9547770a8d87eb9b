#pragma once

// The certificate reconciliation's figures: the history of the tax year summed per month row of
// Rekon.db against the certificate lines of the pay-sheet employees, the list of history amounts
// of employees without a pay-sheet record, the three checks of the data and the export's lines.
// The sums come from grouped queries over the payroll folder's tables (TRSAKSIE, BSTAAT, Tax.db,
// ETIReport.db, ETIMaand.db), never from a filter per month or per employee.
//
//   platform::db::Table months(folder, "Rekon.db");
//   months.open();
//   const returns::Reconciliation r = returns::recomputeReconciliation(months);
//   edit1->setText(returns::reconciliationAmount(r.year.rek11));

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace returns {

// Fixed notation, two decimals and a point, right-aligned in 14 characters (a longer number takes
// the room it needs).
QString reconciliationAmount(double value);

// A month row's own pay periods; an empty field is nullopt and the row then counts nothing.
struct MonthRange
{
    std::optional<int> start, end;
};

// The eight sums of one month row: the first six over its own periods, the incentive pair over
// the periods of its incentive month (ETIMaand's BPer to EPer).
struct ReconciliationMonth
{
    double rek11 = 0, tot4101 = 0, rek12 = 0, tot4141 = 0, rek21 = 0, tot4142 = 0, rek24 = 0, tot4118 = 0;

    ReconciliationMonth &operator+=(const ReconciliationMonth &other);
};

struct Reconciliation
{
    std::vector<ReconciliationMonth> months; // in table order
    ReconciliationMonth year;                // the month rows added up
    // Certificate lines (Tax.db) of the pay-sheet employees: "4101" or "4102", "4141", "4142".
    double certificateTax = 0, certificateUif = 0, certificateSdl = 0;
    int certificates = 0; // pay-sheet records
    // "4118" rows of each pay-sheet employee within each of its ETIReport rows' periods.
    double certificateEti = 0;
    // The list of names not included: the PAYE, UIF, SDL and ETI sections.
    QStringList namesNotIncluded;
};

// The calendar month (1 January ... 12 December) whose incentive periods month row `row`
// (from 1, March first) takes: row + 2 for rows 1 to 10, row - 10 for rows 11 and 12.
int incentiveMonthOfRow(int row);

// The month rows' ranges, in the dataset's order; the dataset ends on its first record.
std::vector<MonthRange> monthRanges(platform::db::Dataset &months);

// Every figure of the window over the month ranges given, from the tables of `folder`. Reads only.
Reconciliation computeReconciliation(const QString &folder, const std::vector<MonthRange> &ranges);

// computeReconciliation over the rows of `months` (Rekon.db, open), whose eight sum fields are
// then stored in one unit of work: an error leaves every month row as it was and is thrown.
// The table ends on its first record.
Reconciliation recomputeReconciliation(platform::db::Table &months);

// The period order check: true when the first row's end is not before its start and every
// following row starts after the previous row's end and does not end before it starts. Exactly
// twelve rows are examined (fewer rows: the last is compared with itself); an empty field counts
// as 0. A gap between months passes.
bool periodOrderIsCorrect(const std::vector<MonthRange> &ranges);

inline const QString kPeriodOrderWrong = QStringLiteral(
    "The Period Numbers are not in the correct order. Make sure that the next row starts with the next "
    "following period and that the EndPeriod is not Smaller than the StartPeriod.");
inline const QString kPeriodOrderRight = QStringLiteral("Period Numbers are in the correct order.");

// The employee numbers of the history rows without a period, in the history's order (employee,
// account, period), once per row. Empty when there are none.
QStringList employeesWithoutPeriod(const QString &folder);
// The panel's message for those employees.
QString missingPeriodMessage(const QStringList &employees);
inline const QString kNoMissingPeriods = QStringLiteral("No missing period numbers");

// The history rows on accounts 1 to 12, 21 or 24 without a certificate code, in the history's
// order, each as "Periode,Klok,Rekening". Empty when there are none.
QStringList uncodedTransactions(const QString &folder);
// The panel's lines for those rows: the two header lines, then the rows.
QStringList uncodedTransactionsMessage(const QStringList &rows);
inline const QString kEveryAccountCoded = QStringLiteral("Every account has a code");

// The export's lines: the begin and end periods shown, the header, the month rows of `months` in
// table order (currency fields in fixed two decimals, empty fields empty) and the thirteen
// summary lines over the texts of Edit1 to Edit13 (`boxes`, in that order). The dataset ends on
// its first record.
QStringList reconciliationExportLines(platform::db::Dataset &months, const QString &beginPeriod,
                                      const QString &endPeriod, const std::array<QString, 13> &boxes);

inline const QString kExportFileName = QStringLiteral("Rekonsiliasie.csv");
inline const QString kExportFilter = QStringLiteral("CSV Files|*.csv");
inline const QString kExportFileExists = QStringLiteral("File already exists. Cannot overwrite.");

// Writes the lines to `path` in Windows-1252 with CR LF line ends, whole or not at all.
void writeReconciliationExport(const QString &path, const QStringList &lines);

} // namespace returns
