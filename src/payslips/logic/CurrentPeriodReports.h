#pragma once

// The reports and exports of the current pay sheet: the selections, the summaries' heading
// record, the report layouts (FR_SumEarnings ... FR_SDLUIF) and the two CSV exports Lone.csv and
// LoneETI.csv with the rows they write.

#include "platform/db/Filter.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Engine.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

class TFormdata;

namespace platform::db {
class Dataset;
class MemDataset;
} // namespace platform::db

namespace payslips {

// The report datasets of these layouts besides the payslips' ones.
namespace source {
inline const QString SumEarnings = QStringLiteral("FRDS_SumErnings"); // CDS_SumEarnings
inline const QString SystemInfo = QStringLiteral("FRDS_StelselInfo"); // CDS_StelselInfo
inline const QString Periods = QStringLiteral("FRDS_Table6");         // PERIODES
} // namespace source

// The company record's ranges: BWspan to EWspan, BKlok to EKlok.
struct Ranges
{
    QString fromWorkGroup, toWorkGroup;
    int fromEmployee = 0, toEmployee = 0;
};
Ranges readRanges(platform::db::Dataset &firma);

// Paid employees within the ranges, bounds included, work groups compared as text by character
// codes (an empty work group as the empty text).
platform::db::Filter rangeFilter(const Ranges &ranges);
// Paid employees with a deduction on line 2 (account 12) or line 3 (account 13); no ranges.
platform::db::Filter contributorFilter(int account);
// The export selection of one pay-sheet record.
bool exportSelects(const Ranges &ranges, const QString &workGroup, int employee, const QString &betaal);

// The summaries' heading record: Label3 to Label12 the first ten characters of the ten
// descriptions of lines 1 to 10 (or 11 to 20 for the deductions), Label19 to Label28 characters
// 11 to 20, Label14 and Label18 the work-group range. The dataset's one record, made when empty.
void fillSummaryHeads(platform::db::MemDataset &sumEarnings, const std::array<QString, 20> &descriptions,
                      bool deductions, const Ranges &ranges);
// The descriptions of pay lines 1 to 20 as the pay sheet holds them.
std::array<QString, 20> payLineDescriptions();

platform::report::Report FR_SumEarnings();
platform::report::Report FR_SumDetuctions();
platform::report::Report FR_Hoev1();
platform::report::Report FR_Hoev2();
platform::report::Report FR_Balans();
platform::report::Report FR_Account12();
platform::report::Report FR_Account13();
platform::report::Report FR_SDLUIF();

// The layouts' sources over the data module's tables and the screen's datasets.
class CurrentPeriodSources
{
public:
    CurrentPeriodSources(TFormdata &dm, platform::db::Dataset &sumEarnings,
                         platform::db::Dataset &systemInfo);
    CurrentPeriodSources(const CurrentPeriodSources &) = delete;
    CurrentPeriodSources &operator=(const CurrentPeriodSources &) = delete;

    const platform::report::Sources &sources() const { return m_sources; }

private:
    platform::report::DatasetSource m_paySheet, m_company, m_employee, m_periods, m_sumEarnings, m_systemInfo;
    platform::report::Sources m_sources;
};

// One line of Lone.csv: unset values stay empty.
struct WageRow
{
    int nommer = 0;
    QString naam;
    std::array<QVariant, 10> earnings;   // Bedr1 .. Bedr10
    QVariant gross, cash;                // TotVerd, Kontver
    std::array<QVariant, 10> deductions; // Bedrag1 .. Bedrag10
    QVariant net, hours;                 // NKleing, UreGewerk
};

// One line of LoneETI.csv.
struct EtiRow
{
    int nommer = 0;
    QString naam;
    std::array<QVariant, 10> earnings;
    QVariant gross, eti;    // TotVerd, ETI
    QVariant birth, age;    // Geboortedatum, Ouderdom1
    QVariant engaged, post; // Datum indiens, Posbenaming
    QVariant candidate;     // ETICandidate
};

// The export selection in employee-number order; the employee master is expected to follow the
// pay sheet. The pay sheet is back on its record afterwards.
std::vector<WageRow> wageRows(TFormdata &dm, const Ranges &ranges);
std::vector<EtiRow> etiRows(TFormdata &dm, const Ranges &ranges);

// The file names in the payroll folder.
inline const QString WagesFileName = QStringLiteral("Lone.csv");
inline const QString EtiFileName = QStringLiteral("LoneETI.csv");

// Writes the file whole (Windows-1252, CR LF, numbers with "."); IoError naming it when it cannot,
// also when the file is there and marked read-only.
void writeWagesCsv(const QString &path, const QDate &from, const QDate &to,
                   const std::array<QString, 20> &descriptions, const std::vector<WageRow> &rows);
void writeEtiCsv(const QString &path, const QDate &from, const QDate &to, const std::vector<EtiRow> &rows);

} // namespace payslips
