/*
 * Maintains the period rows and passes the current period's dates on to the company record. A row
 * is current when its Periodenr equals the company's Periode, and pickDate and syncCompanyDates
 * make that test before they edit the company. The period row is posted before the company is
 * edited, as two separate posts. dateIsToday leaves the company alone, so its dates get there only
 * through a later call.
 */
#include "paysheet/logic/PayPeriods.h"

#include "data/logic/PeriodDates.h"

#include "platform/db/Dataset.h"

using platform::db::Dataset;

namespace paysheet {

namespace {

const QString Periodenr = QStringLiteral("Periodenr");
const QString Begindatum = QStringLiteral("Begindatum");
const QString Einddatum = QStringLiteral("Einddatum");
const QString Opdateer = QStringLiteral("Opdateer");

// Edits the current row, or starts the first one; a row without a number becomes period 1.
void editRow(Dataset &periods)
{
    // The row is left open for changes; the caller sets its fields and posts it.
    if (periods.isEmpty())
        periods.append();
    else
        periods.edit();
    if (periods.fieldByName(Periodenr).isNull())
        periods.fieldByName(Periodenr).setAsInteger(1);
}

bool isCurrentPeriod(Dataset &periods, Dataset &company)
{
    const auto &number = periods.fieldByName(Periodenr);
    const auto &current = company.fieldByName(QStringLiteral("Periode"));
    // A null on either side is no match, so a row without a number is not taken for the period of
    // a company without one.
    return !number.isNull() && !current.isNull() && number.asInteger() == current.asInteger();
}

} // namespace

AddPeriodResult addNextPeriod(Dataset &periods, const QString &frequency)
{
    // Both refusals come before any move, so the table stays on its row.
    if (periods.isEmpty())
        return AddPeriodResult::NoPeriods;
    if (data::periodLength(frequency) == 0)
        return AddPeriodResult::NoFrequency;
    // Bound controls would otherwise follow the jump to the last row. The catch block switches
    // them on again before it rethrows, so each disable keeps its matching enable.
    periods.disableControls();
    int last = 0;
    QDate end;
    try {
        // Relies on the table being ordered by Periodenr, so that the last row carries the highest
        // number.
        periods.last();
        last = periods.fieldByName(Periodenr).asInteger();
        end = periods.fieldByName(Einddatum).asDate();
    } catch (...) {
        periods.enableControls();
        throw;
    }
    periods.enableControls();
    // The number and end date were read beforehand because append makes the new row current. After
    // period 12 the new row gets 13.
    const data::PeriodDates next = data::nextPeriod(end, frequency);
    periods.append();
    periods.fieldByName(Periodenr).setAsInteger(last + 1);
    periods.fieldByName(Begindatum).setAsDate(next.begin);
    periods.fieldByName(Einddatum).setAsDate(next.end);
    periods.fieldByName(Opdateer).setAsString(QStringLiteral("NEE"));
    periods.post();
    return AddPeriodResult::Added;
}

void dateIsToday(Dataset &periods, PeriodDate which, const QDate &today, const QString &frequency)
{
    editRow(periods);
    if (which == PeriodDate::Begin) {
        periods.fieldByName(Begindatum).setAsDate(today);
        periods.fieldByName(Einddatum).setAsDate(data::periodEndFrom(today, frequency));
    } else {
        periods.fieldByName(Einddatum).setAsDate(today);
        periods.fieldByName(Begindatum).setAsDate(data::periodBeginFrom(today, frequency));
    }
    // Only the posted-status toggle, with its access check, may take a period's "JA" away.
    if (periods.fieldByName(Opdateer).asString() != QLatin1String("JA"))
        periods.fieldByName(Opdateer).setAsString(QStringLiteral("NEE"));
    periods.post();
}

void pickDate(Dataset &periods, Dataset &company, PeriodDate which, const QDate &date)
{
    const QString &field = which == PeriodDate::Begin ? Begindatum : Einddatum;
    editRow(periods);
    // Only the picked date changes; unlike dateIsToday, the other end is not recalculated.
    periods.fieldByName(field).setAsDate(date);
    periods.post();
    // Tested after the post because editRow may only now have given the row its number 1.
    if (periods.isEmpty() || !isCurrentPeriod(periods, company))
        return;
    company.first();
    company.edit();
    company
        .fieldByName(which == PeriodDate::Begin ? QStringLiteral("BPerDatum") : QStringLiteral("EPerDatum"))
        .setAsDate(periods.fieldByName(field).asDate());
    company.post();
}

void syncCompanyDates(Dataset &periods, Dataset &company)
{
    // The move comes first so that the test below reads Periode from the first company record.
    company.first();
    if (periods.isEmpty() || !isCurrentPeriod(periods, company))
        return;
    company.edit();
    company.fieldByName(QStringLiteral("BPerDatum")).setAsDate(periods.fieldByName(Begindatum).asDate());
    company.fieldByName(QStringLiteral("EPerDatum")).setAsDate(periods.fieldByName(Einddatum).asDate());
    company.post();
}

} // namespace paysheet
