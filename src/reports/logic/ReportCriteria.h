#pragma once

// What the report criteria dialog hands the reports it runs: the period range, the report dates
// looked up in PERIODES, and the layouts and report-source names of its in-memory datasets.
//
//   reports::defineReportDates(CDS_Dates);                          // once, before it is opened
//   CDS_Dates.open();
//   reports::fillReportDates(CDS_Dates, reports::reportDates(folder, {a, b}));
//   sources.add(reports::source::Dates, CDS_Dates);                 // a report's "FRDS_Dates"

#include <QDate>
#include <QString>

#include <optional>

namespace platform::db {
class MemDataset;
}

namespace reports {

// The report sources the dialog's datasets are published as.
namespace source {
inline const QString Dates = QStringLiteral("FRDS_Dates");             // CDS_Dates
inline const QString PayrollName = QStringLiteral("FRDS_StelselInfo"); // CDS_StelselInfo
} // namespace source

// Periods first to last, both included; a first period after the last holds none.
struct PeriodRange
{
    int first = 0;
    int last = 0;
};

// A period of PERIODES by its number Periodenr; nothing when the payroll has no such period.
struct Period
{
    QDate begin, end; // Begindatum, Einddatum
};
std::optional<Period> findPeriod(const QString &folder, int number);

// The dates a report prints for a range: the begin date of its first period and the end date of
// its last, each looked up afresh; a period not in PERIODES leaves its date empty.
struct ReportDates
{
    QDate begin, end;
    bool operator==(const ReportDates &) const = default;
};
ReportDates reportDates(const QString &folder, PeriodRange periods);

// The employee number a search box holds: the whole text a decimal integer, with an optional
// sign, from -32768 to 32767 (the range of the 16-bit employee number); otherwise nothing.
std::optional<int> searchedEmployee(const QString &text);

// The fields of CDS_Dates: BeginDate and EndDate, dates.
void defineReportDates(platform::db::MemDataset &dates);
// The one record of the open CDS_Dates; an empty date stays empty.
void fillReportDates(platform::db::MemDataset &dates, const ReportDates &values);
// The field of the account heading (ClientDataSet1): Rekopskrif, text of 20.
void defineAccountHeading(platform::db::MemDataset &heading);
// The field of the payroll's name (CDS_StelselInfo): StelselNaam, text of 50.
void definePayrollName(platform::db::MemDataset &payrollName);

// CDS_StelselInfo opened with its one record, the payroll's name, while the object lives (a
// report's preview); closed again however the scope is left.
class PayrollNameRecord
{
public:
    PayrollNameRecord(platform::db::MemDataset &payrollName, const QString &name);
    ~PayrollNameRecord();
    PayrollNameRecord(const PayrollNameRecord &) = delete;
    PayrollNameRecord &operator=(const PayrollNameRecord &) = delete;

    QString name() const; // as stored: cut to 50

private:
    platform::db::MemDataset &dataset_;
};

} // namespace reports
