#pragma once

// The pay-sheet history browser over the posted pay sheets: the filter of its three boxes, its
// report dates and the export file.

#include "payslips/logic/PreviousPayslips.h"

#include "platform/db/Filter.h"

#include <QString>

#include <optional>

namespace platform::db {
class Dataset;
class MemDataset;
} // namespace platform::db

namespace payslips {

// The three boxes and what goes with each.
struct HistoryChoice
{
    bool period = false;
    int periode = 0; // FIRMA.BPeriode
    bool employee = false;
    QString employeeText = {}; // as typed
    bool workGroup = false;
    QString workGroupText = {}; // FIRMA.BWspan
};

// The filter: period, employee and work group (trimmed) joined by AND; none ticked selects every
// record. An employee number that is not a whole number gives no filter and sets `error` to
// "'x' is not a valid integer value".
std::optional<platform::db::Filter> historyFilter(const HistoryChoice &choice, QString *error = nullptr);

// "Datums": the first period's Begindatum to the last period's Einddatum, in PERIODES' order,
// read without moving it; empty dates when it has no record.
PeriodDates allPeriodDates(platform::db::Dataset &periodes);

// Paysheet_Export.csv in the payroll folder.
QString paysheetExportPath(const QString &payrollFolder);

// The export over the posted pay sheets as shown (filter included), from the first record to the
// last: Windows-1252, CR LF, a name holding a comma quoted. Throws IoError when it cannot write.
void writePaysheetExport(platform::db::Dataset &posted, const QString &path);

// The dialog's in-memory CDS_PayRep: Workgroup, text 50 ("FRDS_PayRep").
void definePayRepRecord(platform::db::MemDataset &cds);
// "Workgroup : " and the work group when "Workgroup" is ticked, else empty.
QString payRepWorkgroup(bool workGroupTicked, const QString &werkspan);

// The summary of earnings over the posted pay sheets shown, A4 landscape.
platform::report::Report FR_PayRep();

// FR_PayRep's sources: "FRDS_Table3" on the posted pay sheets, the company record, "FRDS_PayRep"
// and the report dates ("FRDS_ReportDates": BPerDatum, EPerDatum).
class PayRepSources
{
public:
    PayRepSources(platform::db::Dataset &posted, platform::db::Dataset &company,
                  platform::db::MemDataset &payRep, const PeriodDates &dates);
    PayRepSources(const PayRepSources &) = delete;
    PayRepSources &operator=(const PayRepSources &) = delete;

    const platform::report::Sources &sources() const { return m_sources; }

private:
    platform::report::DatasetSource m_posted, m_company, m_payRep;
    platform::report::MemoryRowSource m_dates;
    platform::report::Sources m_sources;
};

} // namespace payslips
