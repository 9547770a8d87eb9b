#pragma once

// The payslips of a posted period printed again: the pay-sheet types and their layouts, the marks
// record of the type, the posted pay sheets of the shown period within the employee range.

#include "platform/db/Filter.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Engine.h"
#include "platform/report/Report.h"
#include "platform/report/RowSource.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace platform::db {
class Dataset;
class MemDataset;
} // namespace platform::db

class TFormdata;

namespace payslips {

class PayslipDatasets;

// A value of FIRMA.Koevert as the printout reads it.
struct PreviousPayslipType
{
    QString layout;      // FR_PrevPayslip ... FR_PrevPayslip4
    bool markInKind;     // "#" for lines not paid in money; otherwise for lines paid in money
    QString markHeading; // "N" or "C"
};

// The types TFormKoev lists, in its order.
QStringList previousPayslipTypes();
// Any value outside the table (a text statement type, a blank) gives FR_PrevPayslip4.
PreviousPayslipType previousPayslipType(const QString &koevert);

// Label18 ... Label27: "#" or a blank by the k-th REKENING record's Natura (1 paid in money) and
// the type's rule; empty for lines without a record. REKENING is walked from its first record.
std::array<QString, 10> previousPayslipMarks(platform::db::Dataset &rekening,
                                             const PreviousPayslipType &type);

// "Period number and dates are invalid."
QString invalidPeriodMessage();

struct PeriodDates
{
    QDate begin, end; // Begindatum, Einddatum
};

// The dates of a period in PERIODES, read without moving the table.
std::optional<PeriodDates> periodDates(platform::db::Dataset &periodes, int period);

// The posted pay sheets of the employees fromEmployee to toEmployee, both included, paid or not.
platform::db::Filter employeeRangeFilter(int fromEmployee, int toEmployee);

struct PostedEmployee
{
    int nommer = 0;
    QString naam;
};

// The posted pay sheets the dataset shows (those of the shown period), in its order, read without
// moving it: the entries of the "From" and "to" lists.
QList<PostedEmployee> postedEmployees(platform::db::Dataset &posted);

// One printout over the posted pay sheets shown: the shown record's period looked up, the marks
// record filled and the employee range filter on. Undone on destruction: the filter off and
// cleared, the marks record deleted. When the period is not in PERIODES nothing is set up.
// FIRMA's period dates are never written; the layouts take dates().
class PreviousPrintout
{
public:
    PreviousPrintout(platform::db::Dataset &posted, platform::db::Dataset &periodes,
                     platform::db::Dataset &rekening, platform::db::MemDataset &marks, const QString &koevert,
                     int fromEmployee, int toEmployee);
    ~PreviousPrintout();
    PreviousPrintout(const PreviousPrintout &) = delete;
    PreviousPrintout &operator=(const PreviousPrintout &) = delete;

    bool valid() const { return dates_.has_value(); }
    const PreviousPayslipType &type() const { return type_; }
    PeriodDates dates() const { return dates_.value_or(PeriodDates{}); }

private:
    platform::db::Dataset &posted_;
    platform::db::MemDataset &marks_;
    PreviousPayslipType type_;
    std::optional<PeriodDates> dates_;
};

// The posted pay sheets read directly (FR_PrevPayslip3).
inline const QString kPostedSource = QStringLiteral("FRDS_Table3");
// The shown period's dates for the layouts: "FRDS_PrevPeriod", fields BPerDatum and EPerDatum.
inline const QString kPrevPeriodSource = QStringLiteral("FRDS_PrevPeriod");

// "A4 Betaalstaat": one payslip per A4 page over "FRDS_Table16".
platform::report::Report FR_PrevPayslip();
// "A4 Loonstaat" and "A4 Loonkoevert": the compact payslip at the top of each A4 page.
platform::report::Report FR_PrevPayslip1();
platform::report::Report FR_PrevPayslip2();
// "2Koeverte op A4": two compact payslips per A4 page over "FRDS_Table3".
platform::report::Report FR_PrevPayslip3();
// Any other type: the compact payslip on sheets of 210 by 148 mm, long side horizontal.
platform::report::Report FR_PrevPayslip4();

// The layout of a type's name (PreviousPayslipType::layout).
platform::report::Report previousPayslipLayout(const QString &layout);

// The sources of the layouts: "FRDS_Table16" and "FRDS_Table3" on the posted pay sheets (Table3), the company
// record, the employee master (expected to follow the posted pay sheet), the marks record and the
// period's dates.
class PreviousPayslipSources
{
public:
    PreviousPayslipSources(TFormdata &dm, PayslipDatasets &datasets, const PeriodDates &dates);
    PreviousPayslipSources(const PreviousPayslipSources &) = delete;
    PreviousPayslipSources &operator=(const PreviousPayslipSources &) = delete;

    const platform::report::Sources &sources() const { return m_sources; }

private:
    platform::report::DatasetSource m_posted, m_postedDirect, m_company, m_employee, m_marks;
    platform::report::MemoryRowSource m_period;
    platform::report::Sources m_sources;
};

} // namespace payslips
