#pragma once

// The allocation history (MToedeel): the pay sheet's allocation rows stored under a period, and
// their totals over a range of periods per project (ATProjek), activity (ATAktiw) and the
// payroll's departments (DEPT).
//
//   reports::appendAllocationHistory(dm.Table16, dm.payrollFolder(), period);
//   if (const auto range = reports::readHistoryPeriods(dm.Tablemagt))
//       reports::totalAllocationHistory(dm.payrollFolder(), *range);

#include "reports/logic/ReportCriteria.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace platform::db {
class Dataset;
} // namespace platform::db

namespace reports {

// For each record of the pay sheet in its order, every one, each of the employee's ToeDet rows
// as one history row: Per = period, Site = Projek, Akt = Aktiwiteit, Hoev, Bedrag = Toegedeel,
// and Dept = the Departement of his master record, empty without one. Written as one unit; the
// allocation rows stay and the pay sheet's cursor does not move. Returns the rows written.
int appendAllocationHistory(platform::db::Dataset &paySheet, const QString &payrollFolder,
                            const QVariant &period);

// Whether the history holds a row of the period already (an update done before).
bool historyHoldsPeriod(const QString &payrollFolder, const QVariant &period);

// BPeriode and EPeriode of FIRMA's current record as they stand; nothing when either is empty.
std::optional<PeriodRange> readHistoryPeriods(platform::db::Dataset &firma);

// The history rows with first <= Per <= last, compared as numbers, summed by Site, Akt and Dept, the names
// compared exactly, case included: each ATProjek row's Hoev and Bedrag from the sums of its Projek, each
// ATAktiw row's from its Aktiwiteit, each DEPT row's from its Departement, 0 and 0 without rows.
// The three tables are written as one unit. Returns the history rows within the range.
int totalAllocationHistory(const QString &payrollFolder, const PeriodRange &range);

} // namespace reports
