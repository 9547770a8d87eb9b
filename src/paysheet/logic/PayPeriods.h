#pragma once

// The date rules of the pay periods (PERIODES) and how the current period's dates reach the
// company record (FIRMA): adding the next period, the two "today" commands, the two date picks
// and the sync of the company dates.

#include <QDate>
#include <QString>

namespace platform::db {
class Dataset;
}

namespace paysheet {

enum class AddPeriodResult
{
    Added,
    NoPeriods,   // the table holds no row: the first is entered by hand
    NoFrequency, // no pay frequency, or one without a period length
};

// Appends the period after the last one by number: P + 1, dated by data::nextPeriod from the
// last end E, "NEE". A frequency without a length is refused, as no period can be dated by it.
AddPeriodResult addNextPeriod(platform::db::Dataset &periods, const QString &frequency);

enum class PeriodDate
{
    Begin,
    End
};

// "Begindatum/Einddatum van periode is vandag" on the current row (the first row of an empty
// table): that date today, the other one period away. A posted row ("JA") stays posted.
void dateIsToday(platform::db::Dataset &periods, PeriodDate which, const QDate &today,
                 const QString &frequency);

// A date picker's choice into the current row; the company's date follows when the row is the
// current period.
void pickDate(platform::db::Dataset &periods, platform::db::Dataset &company, PeriodDate which,
              const QDate &date);

// The company's BPerDatum and EPerDatum from the current row when it is the current period.
void syncCompanyDates(platform::db::Dataset &periods, platform::db::Dataset &company);

} // namespace paysheet
