/*
 * Keeps a one-week register of hours per weekday and posts it to the pay sheet and the leave
 * table. resetWeek rebuilds the register with one row per employee at the standard hours,
 * processWeek splits the hours of each row into normal, overtime, holiday and absent hours, and
 * postWeek carries the result over. A posting of totals reads what processWeek stored, so that has
 * to run after the last change to the hours. Each of the three commits its transaction only after
 * its whole loop.
 */
#include "attendance/logic/WeekdayHours.h"

#include "attendance/logic/ClockError.h"
#include "attendance/logic/ClockWork.h"

#include "data/logic/Unitdata.h"

#include "platform/db/ControlsDisabled.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"

namespace attendance {

namespace {

using platform::db::Dataset;
using platform::db::Table;

// The register's day columns. kDayCodes holds the pay sheet's endings for the same days in the
// same order, Monday first, so one index serves both: index 1 is "Di" here and "2T" on the pay
// sheet for week 2.
const char *const kWeekdays[7] = {"Ma", "Di", "Wo", "Do", "Vr", "Sa", "So"};
const char *const kDayCodes[7] = {"M", "T", "W", "Th", "F", "S", "Su"};
// These names are fields of both the register and the leave table, so appendLeave copies them one
// to one.
const char *const kLeaveKinds[5] = {"ASV", "BV", "OV", "MV", "SV"};

double number(Dataset &d, const char *field)
{
    const platform::db::Field &f = d.fieldByName(QLatin1String(field));
    return f.isNull() ? 0.0 : f.asFloat();
}

WeekHours worked(Dataset &ure)
{
    WeekHours hours{};
    for (int day = 0; day < 7; ++day)
        hours[size_t(day)] = number(ure, kWeekdays[day]);
    return hours;
}

double leaveHours(Dataset &ure)
{
    double sum = 0;
    for (const char *kind : kLeaveKinds)
        sum += number(ure, kind);
    return sum;
}

void appendLeave(Table &leave, Dataset &ure, Dataset &company, int hoursPerDay)
{
    leave.append();
    // Whatever employee the leave file's master shows: the row is the register row's.
    leave.fieldByName(QStringLiteral("KlokNr")).setValue(ure.fieldByName(QStringLiteral("No")).value());
    // The register holds hours and the leave table gets days: 18 hours at 9 a day become 2. number
    // returns a double, so 4 hours at 8 a day give 0.5 and not 0. hoursPerDay must not be 0, which
    // postWeek checks.
    for (const char *kind : kLeaveKinds)
        leave.fieldByName(QLatin1String(kind)).setAsFloat(number(ure, kind) / hoursPerDay);
    leave.fieldByName(QStringLiteral("BDatum"))
        .setValue(company.fieldByName(QStringLiteral("BPerDatum")).value());
    leave.fieldByName(QStringLiteral("EDatum"))
        .setValue(company.fieldByName(QStringLiteral("EPerDatum")).value());
    leave.fieldByName(QStringLiteral("VerlofRede"))
        .setAsString(ure.fieldByName(QStringLiteral("Rede")).asString().left(50));
    leave.post();
}

// Expects sheet to stand on the employee of the register's current row. week matters only for
// WeekPost::Days.
void writeSheet(Dataset &sheet, Dataset &ure, WeekPost post, int week)
{
    sheet.edit();
    switch (post) {
    case WeekPost::TotalsReplace:
    case WeekPost::TotalsAdd: {
        const char *from[3] = {"N", "O1", "O2"};
        for (int i = 0; i < 3; ++i) {
            const QString hoev = QStringLiteral("Hoev%1").arg(i + 1);
            double value = number(ure, from[i]);
            // A blank quantity counts as 0 when adding. With 40 in Hoev1 and 45 in N, TotalsAdd
            // stores 85 and TotalsReplace 45.
            if (post == WeekPost::TotalsAdd && !sheet.fieldByName(hoev).isNull())
                value += sheet.fieldByName(hoev).asFloat();
            sheet.fieldByName(hoev).setAsFloat(value);
        }
        break;
    }
    case WeekPost::Days:
        for (int day = 0; day < 7; ++day)
            sheet.fieldByName(QString::number(week) + QLatin1String(kDayCodes[day]))
                .setAsFloat(number(ure, kWeekdays[day]));
        break;
    }
    sheet.post();
}

} // namespace

WeekdaySetup readWeekdaySetup(Dataset &setup)
{
    WeekdaySetup s;
    int row = 0;
    for (setup.first(); !setup.eof(); setup.next(), ++row) {
        if (row >= 7)
            break;
        // The weekday comes from the row's position alone: the first row is Monday, as in
        // kWeekdays, so the order of the setup table matters.
        s.normal[size_t(row)] = number(setup, "Normale");
        s.holiday[size_t(row)] = setup.fieldByName(QStringLiteral("Vakansie")).asBoolean();
    }
    if (row != 7)
        throw ClockError(QStringLiteral("Die opstelling moet presies sewe dae hê."));
    setup.first();
    return s;
}

// Example with norms of 9 for Monday to Friday and 0 for the weekend, Friday a holiday, and 10, 8,
// 9, 9, 9, 4, 0 hours: normal 9 + 8 + 9 + 9 = 35, overtime 1 + 4 = 5, holiday 9. Expected is 4 x 9
// = 36, so absent is 1; Monday's overtime does not make up for Tuesday's missing hour.
WeekSplit splitWeek(const WeekHours &hours, const WeekdaySetup &setup)
{
    WeekSplit split;
    double expected = 0;
    for (size_t day = 0; day < 7; ++day) {
        const double h = hours[day], norm = setup.normal[day];
        // All hours on a holiday count as holiday hours, and its norm is left out of expected, so
        // not working that day is no absence.
        if (setup.holiday[day]) {
            split.holiday += h;
            continue;
        }
        expected += norm;
        if (h > norm) {
            split.normal += norm;
            split.overtime += h - norm;
        } else {
            split.normal += h;
        }
    }
    split.absent = expected - split.normal > 0 ? expected - split.normal : 0.0;
    return split;
}

void resetWeek(Table &ure, Dataset &setup, Table &paySheet)
{
    // Read before anything is deleted, so a setup with too few rows throws while the old register
    // is still whole.
    const WeekdaySetup s = readWeekdaySetup(setup);
    // A filter on the pay sheet would otherwise leave the hidden employees out of the new
    // register.
    const Unfiltered every(paySheet);
    const platform::db::ControlsDisabled quietSheet(paySheet);
    const platform::db::ControlsDisabled quietUre(ure);
    platform::db::Transaction unit = unitOf({&ure});
    platform::db::TableFiles::deleteRecords(ure.databaseName(), ure.tableName());
    // The records were deleted by table name and not through ure, so the open table has to read
    // its contents again before rows are appended.
    ure.refresh();
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        ure.append();
        ure.fieldByName(QStringLiteral("No"))
            .setValue(paySheet.fieldByName(QStringLiteral("Nommer")).value());
        ure.fieldByName(QStringLiteral("Naam"))
            .setAsString(paySheet.fieldByName(QStringLiteral("Naam")).asString());
        for (int day = 0; day < 7; ++day)
            ure.fieldByName(QLatin1String(kWeekdays[day])).setAsFloat(s.normal[size_t(day)]);
        ure.post();
    }
    unit.commit();
    ure.first();
}

void processWeek(Table &ure, Dataset &setup)
{
    const WeekdaySetup s = readWeekdaySetup(setup);
    const platform::db::ControlsDisabled quiet(ure);
    platform::db::Transaction unit = unitOf({&ure});
    for (ure.first(); !ure.eof(); ure.next()) {
        const WeekSplit split = splitWeek(worked(ure), s);
        ure.edit();
        ure.fieldByName(QStringLiteral("N")).setAsFloat(split.normal);
        ure.fieldByName(QStringLiteral("O1")).setAsFloat(split.overtime);
        ure.fieldByName(QStringLiteral("O2")).setAsFloat(split.holiday);
        // The absent hours replace whatever ASV held; the other leave kinds keep their values. The
        // day columns are not written, so running this again gives the same result.
        ure.fieldByName(QStringLiteral("ASV")).setAsFloat(split.absent);
        ure.post();
    }
    unit.commit();
    ure.first();
}

HoursPerDay readHoursPerDay(const QString &answer)
{
    bool whole = false;
    // Only whole numbers pass: " 9 " gives 9, while "8.5" and an empty answer are refused. A
    // refusal returns 0 with the message, a success the number with an empty message.
    const int divisor = answer.trimmed().toInt(&whole);
    if (!whole)
        return {0, answer + QStringLiteral(" is nie 'n geldige hoeveelheid ure nie.")};
    if (divisor < 1)
        return {0, QStringLiteral("Ongeldige aantal ure per dag : ") + answer};
    return {divisor, {}};
}

void postWeek(TFormdata &dm, Table &ure, WeekPost post, int hoursPerDay, int week)
{
    // Both arguments are checked before a table is opened or a transaction begun.
    if (hoursPerDay < 1)
        throw ClockError(QStringLiteral("Ongeldige aantal ure per dag : ") + QString::number(hoursPerDay));
    if (post == WeekPost::Days && (week < 1 || week > 5))
        throw ClockError(QStringLiteral("Week %1 is not a week of the pay sheet").arg(week));
    Table &sheet = dm.Table16;
    Table &leave = dm.Table34;
    Table &company = dm.Tablemagt;
    const OpenWhile sheetOpen(sheet), leaveOpen(leave), companyOpen(company);
    company.first();
    const Unfiltered every(sheet);
    const platform::db::ControlsDisabled quietSheet(sheet), quietLeave(leave), quietUre(ure);
    // One transaction spans both tables, so pay-sheet quantities and leave rows are committed
    // together.
    platform::db::Transaction unit = unitOf({&sheet, &leave});
    for (ure.first(); !ure.eof(); ure.next()) {
        // A number the pay sheet does not hold is passed over without an error; the leave check
        // below does not depend on the match.
        if (sheet.findKey({ure.fieldByName(QStringLiteral("No")).value()}))
            writeSheet(sheet, ure, post, week);
        // processWeek stores absent hours in ASV, so an absence alone is enough for a leave row.
        // Rows are appended, never replaced, so posting the same week twice enters its leave
        // twice.
        if (leaveHours(ure) != 0)
            appendLeave(leave, ure, company, hoursPerDay);
    }
    unit.commit();
}

} // namespace attendance
