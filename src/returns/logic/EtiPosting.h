#pragma once

// The incentive booked into the history without a widget: per employee and calendar month one
// row of account 24 in TRSAKSIE that brings the month's total from the working row's ETI to its
// ETI_m, then the working row marked (ETI := ETI_m) and, for the main command, the month summary
// rebuilt. Booking, marking and the summary are one unit of work: a failure leaves every table as
// it was and names the employee and month.
//
//     QString message;
//     const auto range = returns::etiPostingRange(Edit3->text(), Edit4->text(), Edit5->text(),
//                                                 Edit6->text(), &message);
//     if (!range) { error(message); return; }
//     const returns::EtiPostingResult r = returns::postEti(*Formdata, *range, kind, stamp, progress);

#include "returns/logic/EtiSummary.h"

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

class TFormdata;

namespace returns {

// Levels 1, 2 and 4 may not book: the booking writes the history, which the period posting
// admits only at 3 and 5.
bool etiPostingAdmits(int accessLevel);

// The selection typed on the page, months 1 = January, both bounds included.
struct EtiPostingRange
{
    int fromMonth = 0, toMonth = 0, fromEmployee = 0, toEmployee = 0;
};
// The four texts as whole numbers, in this order; the first that is none gives nullopt and
// "'x' is not a valid integer value".
std::optional<EtiPostingRange> etiPostingRange(const QString &fromMonth, const QString &toMonth,
                                               const QString &fromEmployee, const QString &toEmployee,
                                               QString *error);

enum class EtiPostingKind
{
    NewMonth,   // "ETI", "ETI calculated"
    Correction, // "Correction", "ETI correction"
};

// A booking's amounts, with Difference = ETI - ETI_m: a credit of Difference when it is above 0,
// else a debit of ETI_m - ETI (0 included); the other side stays empty.
struct EtiBookingAmount
{
    std::optional<platform::core::Currency> debit, credit;
};
EtiBookingAmount etiBookingAmount(platform::core::Currency eti, platform::core::Currency etiM);

// Who books and when: Bygewerk (cut to 20 characters) and Datum.
struct EtiBookingStamp
{
    QString user;
    QDate today;
};

// The employees whose row of a month has no last pay period (EndPer empty or 0): not booked.
struct EtiUnbookedMonth
{
    int month = 0;
    QList<int> employees; // in booking order
};

struct EtiPostingResult
{
    bool done = false;
    QString message;                         // when not done
    int booked = 0;                          // history rows appended
    std::vector<EtiUnbookedMonth> unbooked;  // in month order
    std::optional<EtiSummaryTotals> summary; // when the summary ran
};

// "No pay period ends in month <m>: not booked for employees <n>, <n>." one line per month;
// empty when every row was booked.
QString etiUnbookedText(const std::vector<EtiUnbookedMonth> &months);

// "Post or Adjust": every employee of the employee master numbered fromEmployee to toEmployee,
// each of the employee's working rows of months fromMonth to toMonth (whatever else they hold),
// then the summary over the whole working table. The data module's views are read again.
EtiPostingResult postEti(TFormdata &dm, const EtiPostingRange &range, EtiPostingKind kind,
                         const EtiBookingStamp &stamp, EtiProgress &progress);

// "Post ETI": every pay-sheet record whose Betaal is "Betaal", the employee's working rows of the
// month, booked as a new month with Klok from the pay sheet; no summary.
EtiPostingResult postEtiMonth(TFormdata &dm, int month, const EtiBookingStamp &stamp);

} // namespace returns
