/*
 * Turns start and end times into hours per pay rate and moves them through the period. Template
 * rows give each calendar date its times and normal hours, the calendar is copied into register
 * rows for each employee on the pay sheet, and the sums of those rows are carried back to the pay
 * sheet. registerHours is the one place where the rates are decided, used both for the calculated
 * fields on screen and for the carries. The bulk commands on the register work through a second
 * table object, so they cover all its rows and do not move the cursor of the table passed in.
 */
#include "attendance/logic/AttendanceRegister.h"

#include "attendance/logic/ClockWork.h"

#include "data/logic/Numeric.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace attendance {

namespace {

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Table;

// Sunday must stay at index 0, as afrikaansWeekday computes the index. The same spellings are
// written to the template and compared when the calendar is filled.
const char *const kAfrikaansDays[7] = {"Sondag",    "Maandag", "Dinsdag", "Woensdag",
                                       "Donderdag", "Vrydag",  "Saterdag"};
// The order must match leave[0] to leave[3] in carryRegisterLeave, which writes its sums by this
// index.
const char *const kLeave[4] = {"BV", "OV", "SV", "MV"};

// Keeps an empty time apart from midnight, which is a real time of 00:00.
std::optional<QTime> timeOf(Dataset &d, const QString &field)
{
    const platform::db::Field &f = d.fieldByName(field);
    if (f.isNull())
        return std::nullopt;
    return f.asTime();
}

// An empty field counts as 0, so a row without normal hours has a norm of 0 and all its worked
// hours become overtime.
double number(Dataset &d, const char *field)
{
    const platform::db::Field &f = d.fieldByName(QLatin1String(field));
    return f.isNull() ? 0.0 : f.asFloat();
}

// Hours from begin to end, both filled; negative when the end lies before the begin.
double span(std::optional<QTime> begin, std::optional<QTime> end)
{
    if (!begin || !end)
        return 0;
    // 07:30 to 12:00 is 16,200,000 ms, divided by 3,600,000 gives 4.5 hours.
    return (end->msecsSinceStartOfDay() - begin->msecsSinceStartOfDay()) / 3600000.0;
}

// Exactly 0 empties the field, so days without hours at a rate show blank instead of 0.
void setOrEmpty(Dataset &d, const char *field, double value)
{
    platform::db::Field &f = d.fieldByName(QLatin1String(field));
    if (value == 0)
        f.clear();
    else
        f.setAsFloat(value);
}

// An edit still open in a grid is not in the table yet; posting it first lets the reading that
// follows see it. In any other state nothing happens.
void postPending(Dataset &d)
{
    if (d.state() == DatasetState::Edit || d.state() == DatasetState::Insert)
        d.post();
}

// A second table object on the register, every row in employee order.
struct WholeRegister
{
    explicit WholeRegister(Table &reg) : rows(reg.databaseName(), reg.tableName())
    {
        // Must come before rows.open(), so that a half-entered row is included when the second
        // object reads the table.
        postPending(reg);
        rows.setIndexName(QStringLiteral("No"));
        rows.open();
    }
    Table rows;
};

int employee(Dataset &d, const char *field)
{
    return d.fieldByName(QLatin1String(field)).asInteger();
}

// Leaves the pay sheet's cursor past the last record, so callers have to go back to the first one.
// Duplicate numbers collapse into one.
QSet<int> paySheetNumbers(Table &paySheet)
{
    QSet<int> numbers;
    for (paySheet.first(); !paySheet.eof(); paySheet.next())
        numbers.insert(employee(paySheet, "Nommer"));
    return numbers;
}

} // namespace

QString afrikaansWeekday(const QDate &date)
{
    // Qt numbers Monday 1 to Sunday 7, so the remainder by 7 turns Sunday into 0 and leaves the
    // other days alone: Wednesday is 3, "Woensdag".
    return QLatin1String(kAfrikaansDays[date.dayOfWeek() % 7]);
}

void seedWeekTemplate(Table &week)
{
    // A single existing row is enough to stop the seeding, so times already entered are never
    // overwritten.
    if (!week.isEmpty())
        return;
    platform::db::Transaction unit = unitOf({&week});
    for (const char *day : kAfrikaansDays) {
        week.append();
        week.fieldByName(QStringLiteral("Dag")).setAsString(QLatin1String(day));
        week.post();
    }
    unit.commit();
    week.first();
}

double weekdayNorm(const QString &dag, std::optional<QTime> begin1, std::optional<QTime> end1,
                   std::optional<QTime> begin2, std::optional<QTime> end2)
{
    const QString upper = dag.toUpper();
    // The marker -1 is returned whatever times the row holds; registerHours tests for this exact
    // value to choose the Sunday and holiday rates.
    if (upper == QLatin1String("SONDAG") || upper == QLatin1String("SUNDAY"))
        return -1;
    return span(begin1, end1) + span(begin2, end2);
}

// Norm is worked out from the row's own times and is not stored, so it follows a change in them.
void addWeekNorm(Table &week)
{
    week.addCalcField(QStringLiteral("Norm"), platform::db::FieldType::Number);
    week.onCalcFields = [](Dataset &d) {
        d.fieldByName(QStringLiteral("Norm"))
            .setAsFloat(weekdayNorm(d.fieldByName(QStringLiteral("Dag")).asString(),
                                    timeOf(d, QStringLiteral("Begin1")), timeOf(d, QStringLiteral("Eind1")),
                                    timeOf(d, QStringLiteral("Begin2")), timeOf(d, QStringLiteral("Eind2"))));
    };
}

// Decides the rates of one day from the hours worked (w), the normal hours (n) and the average
// working day (u). Normal days split into hourly and overtime or absent; days marked -1 follow
// their own steps, with Sundays apart from public holidays. Nothing is rounded here.
RegisterHours registerHours(const RegisterDay &day, double u)
{
    double w = span(day.begin[0], day.end[0]) + span(day.begin[1], day.end[1]);
    // Only the third pair may pass midnight: 22:00 to 06:00 gives a span of -16, plus 24 is 8
    // hours. Equal times count as 0, not 24.
    if (day.begin[2] && day.end[2]) {
        const double third = span(day.begin[2], day.end[2]);
        w += *day.begin[2] > *day.end[2] ? third + 24 : third;
    }
    RegisterHours h;
    h.worked = w;
    const double n = day.normal;
    // The exact comparison works because -1 is a marker that a double holds exactly, not a
    // calculated amount.
    if (n == -1) {
        // The date, not the marker, separates a Sunday from a public holiday, as both carry -1.
        // With u = 8 on a Sunday: 0.5 hours give 1 doubled, 1.5 give 1.5 doubled, 3 give 8 hourly,
        // 6 give one double day and 9 give 9 doubled.
        if (day.date.dayOfWeek() == Qt::Sunday) {
            if (w <= 0) {
            } else if (w < 1) {
                h.doubled = 1;
            } else if (w < 2) {
                h.doubled = w;
            } else if (w <= 5) {
                h.hourly = u;
            } else if (w <= u) {
                h.doubleDay = 1;
            } else {
                h.doubled = w;
            }
        } else {
            // A public holiday pays the day even when not worked. With u = 8: no work gives 8
            // hourly, 0.5 hours give 7 hourly and 1 doubled, 1.5 give 6.5 hourly and 1.5 doubled,
            // 6 give one double day and 10 give 10 doubled.
            if (w <= 0) {
                h.hourly = u;
            } else if (w <= 1) {
                h.hourly = u - 1;
                h.doubled = 1;
            } else if (w < 2) {
                h.hourly = u - w;
                h.doubled = w;
            } else if (w <= 5 || w <= u) {
                // The 5 matters only when u is below it: with u = 4, a day of 4.5 hours still
                // counts as one double day.
                h.doubleDay = 1;
            } else {
                h.doubled = w;
            }
        }
        // Marked days return before the absence step, so absent stays 0 on them whatever leave is
        // entered.
        return h;
    }
    // With n = 8, 10 hours worked give 8 hourly and 2 overtime.
    if (w > n) {
        h.hourly = n;
        h.overtime = w - n;
    } else if (w == n) {
        h.hourly = w;
    } else {
        h.hourly = w;
        // Leave explains part of the shortfall: n = 8, 5 worked and 2 hours of leave leave 1 hour
        // absent.
        h.absent = n - w - day.bv - day.ov - day.sv - day.mv;
    }
    return h;
}

// Reads stored fields only, so it works on any table object of the register, including one without
// the calculated fields.
RegisterDay registerDay(Dataset &row)
{
    RegisterDay day;
    day.date = row.fieldByName(QStringLiteral("Datum")).asDate();
    for (int pair = 0; pair < 3; ++pair) {
        // The fields are numbered from 1, the arrays from 0.
        day.begin[size_t(pair)] = timeOf(row, QStringLiteral("Begin%1").arg(pair + 1));
        day.end[size_t(pair)] = timeOf(row, QStringLiteral("Eind%1").arg(pair + 1));
    }
    day.normal = number(row, "Normale Ure");
    day.bv = number(row, "BV");
    day.ov = number(row, "OV");
    day.sv = number(row, "SV");
    day.mv = number(row, "MV");
    return day;
}

void addRegisterHours(Table &reg, std::function<double()> hoursPerDay)
{
    for (const char *field : {"UreGewerk", "Oortyd0", "Oortyd 1", "Oortyd 2", "Oortyd3", "ASV"})
        reg.addCalcField(QLatin1String(field), platform::db::FieldType::Number);
    // The function is kept and called for each row calculated, so a changed hours-per-day value
    // counts from the next calculation on.
    reg.onCalcFields = [hoursPerDay = std::move(hoursPerDay)](Dataset &d) {
        const RegisterHours h = registerHours(registerDay(d), hoursPerDay());
        setOrEmpty(d, "UreGewerk", h.worked);
        setOrEmpty(d, "Oortyd0", h.hourly);
        setOrEmpty(d, "Oortyd 1", h.overtime);
        setOrEmpty(d, "Oortyd 2", h.doubled);
        setOrEmpty(d, "Oortyd3", h.doubleDay);
        setOrEmpty(d, "ASV", h.absent);
    };
}

std::optional<double> registerHoursPerDay(const QString &text)
{
    // Blanks around the number are removed first; text that is no number gives nullopt, which the
    // caller must handle.
    return platform::core::parseNumber(text.trimmed());
}

void fillRegisterCalendar(Table &calendar, Table &week, const data::PeriodDates &period)
{
    struct TemplateDay
    {
        QString dag;
        double norm;
        std::optional<QTime> times[4];
    };
    const char *const timeFields[4] = {"Begin1", "Eind1", "Begin2", "Eind2"};
    // The template is read from its rows below, so an edit still open there has to be posted
    // first.
    postPending(week);
    // Read once into memory, so the template is not searched again for each date.
    std::vector<TemplateDay> days;
    for (week.first(); !week.eof(); week.next()) {
        TemplateDay t{week.fieldByName(QStringLiteral("Dag")).asString(), 0, {}};
        for (int i = 0; i < 4; ++i)
            t.times[i] = timeOf(week, QLatin1String(timeFields[i]));
        t.norm = weekdayNorm(t.dag, t.times[0], t.times[1], t.times[2], t.times[3]);
        days.push_back(t);
    }
    week.first();

    const platform::db::ControlsDisabled quiet(calendar);
    platform::db::Transaction unit = unitOf({&calendar});
    // The old calendar is cleared inside the unit of work, and the refresh makes the open table
    // notice that its rows are gone.
    platform::db::TableFiles::deleteRecords(calendar.databaseName(), calendar.tableName());
    calendar.refresh();
    QDate day = period.begin;
    do {
        calendar.append();
        const QString dag = afrikaansWeekday(day);
        calendar.fieldByName(QStringLiteral("Datum")).setAsDate(day);
        calendar.fieldByName(QStringLiteral("Dag")).setAsString(dag);
        for (const TemplateDay &t : days) {
            // Names are compared exactly, case included. A date without a matching template row is
            // still written, with no normal hours or times.
            if (t.dag != dag)
                continue;
            calendar.fieldByName(QStringLiteral("Normale Ure")).setAsFloat(t.norm);
            // Midnight in the template is treated like an empty time and not copied.
            for (int i = 0; i < 4; ++i)
                if (t.times[i] && *t.times[i] != QTime(0, 0))
                    calendar.fieldByName(QLatin1String(timeFields[i])).setAsTime(*t.times[i]);
        }
        calendar.post();
        // The test comes after the first row, so an end before the begin still gives one date; the
        // validity check stops the loop when the date can no longer be advanced.
        day = day.addDays(1);
    } while (day.isValid() && day <= period.end);
    unit.commit();
    calendar.first();
}

void createRegisters(Table &reg, Table &paySheet, Table &calendar)
{
    struct CalendarDay
    {
        QVariant datum, normal;
        QTime times[4];
    };
    // Only the first two pairs come from the calendar; the third is left empty in new rows.
    const char *const timeFields[4] = {"Begin1", "Eind1", "Begin2", "Eind2"};
    postPending(calendar);
    std::vector<CalendarDay> days;
    for (calendar.first(); !calendar.eof(); calendar.next()) {
        CalendarDay c{calendar.fieldByName(QStringLiteral("Datum")).value(),
                      calendar.fieldByName(QStringLiteral("Normale Ure")).value(),
                      {}};
        // An empty time becomes 00:00 here, and two of them make a shift of 0 hours.
        for (int i = 0; i < 4; ++i)
            c.times[i] = timeOf(calendar, QLatin1String(timeFields[i])).value_or(QTime(0, 0));
        days.push_back(c);
    }
    calendar.first();

    const platform::db::ControlsDisabled quiet(reg);
    WholeRegister whole(reg);
    Table &rows = whole.rows;
    platform::db::Transaction unit = unitOf({&rows});
    const QSet<int> numbers = paySheetNumbers(paySheet);
    rows.first();
    while (!rows.eof()) {
        // After a delete the next row has moved into place, so the cursor advances only when a row
        // is kept; calling next() in both cases would skip rows.
        if (numbers.contains(employee(rows, "No")))
            rows.deleteRecord();
        else
            rows.next();
    }
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        const QVariant no = paySheet.fieldByName(QStringLiteral("Nommer")).value();
        for (const CalendarDay &c : days) {
            rows.append();
            rows.fieldByName(QStringLiteral("No")).setValue(no);
            rows.fieldByName(QStringLiteral("Datum")).setValue(c.datum);
            rows.fieldByName(QStringLiteral("Normale Ure")).setValue(c.normal);
            for (int i = 0; i < 4; ++i)
                rows.fieldByName(QLatin1String(timeFields[i])).setAsTime(c.times[i]);
            rows.post();
        }
    }
    unit.commit();
    paySheet.first();
    // The rows were written through the other table object, so the one on screen has to read them
    // again.
    reg.refresh();
}

void carryRegisterHours(Table &paySheet, Table &reg, double hoursPerDay)
{
    struct Sums
    {
        double worked = 0, hourly = 0, overtime = 0, doubled = 0, doubleDay = 0;
    };
    QHash<int, Sums> sums;
    {
        WholeRegister whole(reg);
        for (whole.rows.first(); !whole.rows.eof(); whole.rows.next()) {
            // The hours are recalculated, because the second table object has no calculated fields
            // to read.
            const RegisterHours h = registerHours(registerDay(whole.rows), hoursPerDay);
            Sums &s = sums[employee(whole.rows, "No")];
            s.worked += h.worked;
            s.hourly += h.hourly;
            s.overtime += h.overtime;
            s.doubled += h.doubled;
            s.doubleDay += h.doubleDay;
        }
    }
    // The pay sheet is edited below, so a change still open on it is posted first.
    postPending(paySheet);
    const platform::db::ControlsDisabled quiet(paySheet);
    platform::db::Transaction unit = unitOf({&paySheet});
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        // An employee without register rows gets the default sums, so old amounts are overwritten
        // with 0.
        const Sums s = sums.value(employee(paySheet, "Nommer"));
        paySheet.edit();
        // Rounding happens once on the total: three days of 0.333 hours give 1.00, where rounding
        // each day first would give 0.99.
        paySheet.fieldByName(QStringLiteral("Hoev1")).setAsFloat(data::RoundTo2Decimals(s.hourly));
        paySheet.fieldByName(QStringLiteral("Hoev2")).setAsFloat(data::RoundTo2Decimals(s.overtime));
        paySheet.fieldByName(QStringLiteral("Hoev3")).setAsFloat(data::RoundTo2Decimals(s.doubled));
        paySheet.fieldByName(QStringLiteral("Hoev5")).setAsFloat(data::RoundTo2Decimals(s.doubleDay));
        paySheet.fieldByName(QStringLiteral("UreGewerk")).setAsFloat(data::RoundTo2Decimals(s.worked));
        paySheet.post();
    }
    unit.commit();
    paySheet.first();
}

void carryRegisterLeave(Table &paySheet, Table &reg, double hoursPerDay, bool toDays)
{
    struct Sums
    {
        double absent = 0, leave[4] = {0, 0, 0, 0};
        QString remarks;
    };
    QHash<int, Sums> sums;
    {
        WholeRegister whole(reg);
        Table &rows = whole.rows;
        for (rows.first(); !rows.eof(); rows.next()) {
            const RegisterDay day = registerDay(rows);
            Sums &s = sums[employee(rows, "No")];
            s.absent += registerHours(day, hoursPerDay).absent;
            s.leave[0] += day.bv;
            s.leave[1] += day.ov;
            s.leave[2] += day.sv;
            s.leave[3] += day.mv;
            const QString remark = rows.fieldByName(QStringLiteral("Opmerking")).asString();
            // Only the rows with a remark add one: a slash for every day would crowd them out.
            if (!remark.isEmpty())
                s.remarks += QLatin1Char('/') + remark;
        }
    }
    // With 8 hours per day, 12 hours of leave become 1.5 days; in hours the divisor 1 leaves the
    // sums unchanged.
    const double divisor = toDays ? hoursPerDay : 1.0;
    postPending(paySheet);
    const platform::db::ControlsDisabled quiet(paySheet);
    platform::db::Transaction unit = unitOf({&paySheet});
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        const Sums s = sums.value(employee(paySheet, "Nommer"));
        paySheet.edit();
        paySheet.fieldByName(QStringLiteral("Afwesig")).setAsFloat(s.absent / divisor);
        for (int i = 0; i < 4; ++i)
            paySheet.fieldByName(QLatin1String(kLeave[i])).setAsFloat(s.leave[i] / divisor);
        // Two remarks "siek" and "laat" give "/siek/laat"; anything past 50 characters is cut off.
        paySheet.fieldByName(QStringLiteral("Opmerking")).setAsString(s.remarks.left(50));
        paySheet.post();
    }
    unit.commit();
    paySheet.first();
}

void clearRegisterLeave(Table &paySheet, Table &reg)
{
    // Collected before the register is touched, so each row needs only a set lookup and not a
    // search of the pay sheet.
    const QSet<int> numbers = paySheetNumbers(paySheet);
    paySheet.first();
    const platform::db::ControlsDisabled quiet(reg);
    {
        WholeRegister whole(reg);
        Table &rows = whole.rows;
        platform::db::Transaction unit = unitOf({&rows});
        for (rows.first(); !rows.eof(); rows.next()) {
            // Rows of employees who are not on the pay sheet keep their leave and remarks.
            if (!numbers.contains(employee(rows, "No")))
                continue;
            rows.edit();
            for (const char *field : kLeave)
                rows.fieldByName(QLatin1String(field)).clear();
            rows.fieldByName(QStringLiteral("Opmerking")).clear();
            rows.post();
        }
        unit.commit();
    }
    // Comes after the inner block, when the changes are committed and the second table object is
    // gone.
    reg.refresh();
}

} // namespace attendance
