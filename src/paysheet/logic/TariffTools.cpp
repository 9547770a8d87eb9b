/*
 * Walks the pay sheet to convert hours, take over weekly hours or carry tariffs to the master. The
 * two conversions of Hoev1 share one loop that edits and posts each record; the other two have
 * their own, because they skip records without a counterpart. Each post stands alone, so an error
 * midway leaves the earlier records changed.
 */
#include "paysheet/logic/TariffTools.h"

#include "data/logic/Numeric.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/Dataset.h"

#include <cmath>

namespace paysheet {

namespace {

using platform::db::Dataset;

// Edits and posts every record, first to last.
void eachRecord(Dataset &paySheet, const Step &step, const std::function<void()> &change)
{
    // The change works on the current record through a field its caller has already looked up. The
    // step runs only after the post.
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        paySheet.edit();
        change();
        paySheet.post();
        if (step)
            step();
    }
}

} // namespace

std::optional<double> hoursPerDay(const QString &deeltal)
{
    const std::optional<double> d = platform::core::parseNumber(deeltal.trimmed());
    if (!d || *d == 0)
        return std::nullopt;
    return d;
}

// The divisor must not be 0, which hoursPerDay() already refuses. With 9 hours a day, 40 hours
// become 4.44 days.
void hoursToDays(Dataset &paySheet, double divisor, const Step &step)
{
    platform::db::Field &hoev1 = paySheet.fieldByName(QStringLiteral("Hoev1"));
    eachRecord(paySheet, step, [&] { hoev1.setAsFloat(data::RoundTo2Decimals(hoev1.asFloat() / divisor)); });
    paySheet.first();
}

double decimalHours(double hoursDotMinutes)
{
    // 10.15 splits into 10 and 15 minutes and gives 10.25; 10.75 gives 11.25. For -2.30 the whole
    // part is -2, which is not below the quantity, so the minutes count as 0.
    const double whole = std::trunc(hoursDotMinutes);
    const double minutes = hoursDotMinutes > whole ? (hoursDotMinutes - whole) * 100 : 0;
    return data::RoundTo2Decimals(whole + minutes / 60);
}

// Running this twice changes the hours twice: 10.15 becomes 10.25, and then 10.42.
void hoursDotMinutesToDecimal(Dataset &paySheet, const Step &step)
{
    platform::db::Field &hoev1 = paySheet.fieldByName(QStringLiteral("Hoev1"));
    eachRecord(paySheet, step, [&] { hoev1.setAsFloat(decimalHours(hoev1.asFloat())); });
    paySheet.first();
}

void copyWeekHours(Dataset &paySheet, Dataset &week, int weekNo, const Step &step)
{
    // The two lists run in parallel: for week 2, position 3 copies "Do" into "2Th".
    static const char *const daySuffix[7] = {"M", "T", "W", "Th", "F", "S", "Su"};
    static const char *const listDay[7] = {"Ma", "Di", "Wo", "Do", "Vr", "Sa", "So"};
    // findKey() below searches by employee number, so this index has to be in force first.
    if (week.indexName().compare(QLatin1String("numeries"), Qt::CaseInsensitive) != 0)
        week.setIndexName(QStringLiteral("numeries"));
    platform::db::Field &nommer = paySheet.fieldByName(QStringLiteral("Nommer"));
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        if (step)
            step();
        if (!week.findKey({nommer.asInteger()}))
            continue;
        paySheet.edit();
        for (int d = 0; d < 7; ++d)
            paySheet.fieldByName(QString::number(weekNo) + QString::fromUtf8(daySuffix[d]))
                .assign(week.fieldByName(QString::fromUtf8(listDay[d])));
        paySheet.post();
    }
    paySheet.last();
}

void postTariffsToMaster(Dataset &paySheet, Dataset &master, const Step &step)
{
    platform::db::Field &nommer = paySheet.fieldByName(QStringLiteral("Nommer"));
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        if (step)
            step();
        // The master is expected to follow the pay sheet; a record without its own master is
        // passed over, though its step has already run.
        if (master.isEmpty() ||
            master.fieldByName(QStringLiteral("Nommer")).asInteger() != nommer.asInteger())
            continue;
        master.edit();
        master.fieldByName(QStringLiteral("Uurtarief"))
            .setAsFloat(paySheet.fieldByName(QStringLiteral("Tarief1")).asFloat());
        master.fieldByName(QStringLiteral("Werksure"))
            .setAsFloat(paySheet.fieldByName(QStringLiteral("Hoev1")).asFloat());
        master.post();
    }
}

} // namespace paysheet
