#pragma once

// The UIF declaration's figures: the posted history of the declared periods summed into every
// employee's BBB, BUIF and UIF2 and the company's totals, and the name list's setters of the
// registration, service status and reason code.
//
//   const auto totals = returns::processUifDeclaration(*Formdata, multiMonth, QDateTime::currentDateTime());
//   returns::setFieldOfMarked(Formdata->Table12, "Diensstatus", "06 = Resigned",
//   grid->markedValues("Nommer"));

#include "platform/db/Filter.h"
#include "platform/report/Report.h"
#include "platform/report/RowSource.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <array>
#include <optional>

class TFormdata;

namespace platform::db {
class Dataset;
class Field;
class Table;
} // namespace platform::db

namespace returns {

// The UIF percentage of the earning lines 1 to 10 (index = line) and line 12's ceiling, as the
// accounts table (REKENING) holds them. A line it lacks counts for nothing; without line 12
// nothing is capped.
struct UifLineSetup
{
    std::array<double, 11> percent{};
    std::optional<double> ceiling;
    // The contribution rate the pay run charges: the earning lines' highest percentage (1 in South
    // Africa, 0.9 in Namibia); 0 without any.
    double rate() const;
};
UifLineSetup readUifLineSetup(platform::db::Dataset &accounts);

struct UifTotals
{
    double bbb = 0, buif = 0, uif2 = 0;
};

// The first day after which an ONTSLAG date counts as given; the empty date reads as day zero.
inline const QDate kUifEmptyDateBound{1900, 12, 14};
// An end of employment further ahead of now than this is not declared yet.
inline constexpr int kUifEndDaysAhead = 30;
// A date after that bound; the field writers of the UIF runs: an invalid date empties the field,
// a text is cut to the field's length.
bool uifDateGiven(const QDate &date);
void setUifDate(platform::db::Field &field, const QDate &date);
void setUifText(platform::db::Field &field, const QString &text);

// Sums the history rows of FIRMA's BPeriode to EPeriode of every employee of the employee master
// (Table12, in its current order) whose WVF is "Geregistreer", or of every employee when
// `multiMonth`: BBB, BUIF (capped at the ceiling; in multi-month mode the contribution over the
// rate, which takes each month's cap into account: 100 x the contribution at 1%),
// UIF2 = both contributions, the dates of the last employment spell, the reason "00 = Bydraer"
// for a contributor and the status "01 = Aktief" for an active employee; the totals into FIRMA.
// One unit of work over AANSTEL and FIRMA: an error leaves both as they were. The employee
// master ends on its first record.
UifTotals processUifDeclaration(TFormdata &dm, bool multiMonth, const QDateTime &now);

// The stored texts of the name list's menus: the service statuses (Diensstatus) and the reasons
// for not contributing (UIFRedekode), each as its item's caption and its stored text.
struct UifMenuItem
{
    const char *name; // the menu item's object name
    const char *caption;
    const char *stored;
};
extern const std::array<UifMenuItem, 19> kServiceStatuses;
extern const std::array<UifMenuItem, 11> kReasonCodes;

// Sets `field` to `text`, cut to the field's length, in the employee-master records whose Nommer
// is among `markedNumbers`, or in the current record when none is marked; one unit of work. The
// cursor returns to the record it stood on. Returns the records changed.
int setFieldOfMarked(platform::db::Table &employees, const QString &field, const QString &text,
                     const QVariantList &markedNumbers);

// The employees of "Lys van persone onaktief": a service status other than "01 = Aktief", the
// empty one included.
platform::db::Filter notActiveFilter();

// The rows of the report "UIF Report": one per employee that `employees` presents, in its order,
// with the fields Nommer, Handelsnaam, Volle voorname, ID nommer, Datum indiens, Datum ontslag,
// Diensstatus, BBB, BUIF and UIF2. The cursor returns to the first record.
inline constexpr const char *kUifReportSource = "WVF";
platform::report::MemoryRowSource uifReportRows(platform::db::Dataset &employees);
// FR_WVFverslag: A4 landscape over those rows.
platform::report::Report uifReport();

} // namespace returns
