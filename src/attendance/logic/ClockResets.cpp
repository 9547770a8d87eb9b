#include "attendance/logic/ClockResets.h"

#include "attendance/logic/ClockWork.h"
#include "attendance/logic/PayPeriodCalendar.h"

#include "data/logic/Unitdata.h"

#include "platform/db/ControlsDisabled.h"
#include "platform/db/TableFiles.h"

#include <QHash>

#include <vector>

namespace attendance {

namespace {

using platform::db::Dataset;
using platform::db::Table;

// 1M to 5Su, then W1tot, W1N, W1O1, W1O2 to W5tot, W5N, W5O1, W5O2.
const QStringList &dayFieldsAndTotals()
{
    static const QStringList fields = [] {
        QStringList list;
        for (int week = 1; week <= 5; ++week)
            for (const char *day : {"M", "T", "W", "Th", "F", "S", "Su"})
                list << QString::number(week) + QString::fromLatin1(day);
        for (int week = 1; week <= 5; ++week)
            for (const char *total : {"W%1tot", "W%1N", "W%1O1", "W%1O2"})
                list << QString::fromLatin1(total).arg(week);
        return list;
    }();
    return fields;
}

void deleteAll(Dataset &rows)
{
    rows.first();
    while (!rows.isEmpty())
        rows.deleteRecord();
}

// The calendar rows by date: the first row of each date counts.
struct CalendarDay
{
    QVariant code = QString(), hours = 0.0, holiday = false;
};

class CalendarDays
{
public:
    explicit CalendarDays(Dataset &calendar)
    {
        for (calendar.first(); !calendar.eof(); calendar.next()) {
            const QDate date = calendar.fieldByName(QStringLiteral("Date")).asDate();
            if (date.isValid() && !days_.contains(date))
                days_.insert(date, {calendar.fieldByName(QStringLiteral("Day")).value(),
                                    calendar.fieldByName(QStringLiteral("Nhrs")).value(),
                                    calendar.fieldByName(QStringLiteral("Holiday")).value()});
        }
        calendar.first();
    }
    const CalendarDay *find(const QDate &date) const
    {
        const auto it = days_.constFind(date);
        return it == days_.constEnd() ? nullptr : &*it;
    }

private:
    QHash<QDate, CalendarDay> days_;
};

// The tables of a register reset, open for the command.
struct RegisterTables
{
    explicit RegisterTables(TFormdata &dm)
        : sheet(dm.Table16), reg(dm.TableRegister), detail(dm.Tableklokdetail), calendar(dm.TableBSUre),
          allRows(dm.TableRegister), allPunches(dm.Tableklokdetail), days(dm.TableBSUre)
    {
    }
    OpenWhile sheet, reg, detail, calendar;
    Unfiltered allRows, allPunches;
    const CalendarDays days;
};

// And its one unit of work.
struct RegisterWork : RegisterTables
{
    explicit RegisterWork(TFormdata &dm)
        : RegisterTables(dm), unit(unitOf({&dm.Table16, &dm.TableRegister, &dm.Tableklokdetail}))
    {
    }
    platform::db::Transaction unit;
};

void rebuildRegister(TFormdata &dm, const data::PeriodDates &period, const CalendarDays &days)
{
    emptyDayGrid(dm.Table16);
    deleteAll(dm.Tableklokdetail);
    deleteAll(dm.TableRegister);
    Table &reg = dm.TableRegister;
    const platform::db::ControlsDisabled quiet(reg);
    CalendarDay last;
    for (QDate day = period.begin; day.isValid() && day <= period.end; day = day.addDays(1)) {
        if (const CalendarDay *found = days.find(day))
            last = *found;
        reg.append();
        reg.fieldByName(QStringLiteral("Date")).setAsDate(day);
        reg.fieldByName(QStringLiteral("DOW")).setAsString(weekdayName(day));
        reg.fieldByName(QStringLiteral("Dagno")).setValue(last.code);
        reg.fieldByName(QStringLiteral("NHrs")).setValue(last.hours);
        reg.fieldByName(QStringLiteral("Holiday")).setValue(last.holiday);
        reg.post();
    }
}

} // namespace

void emptyDayGrid(Dataset &paySheet)
{
    paySheet.edit();
    for (const QString &field : dayFieldsAndTotals())
        paySheet.fieldByName(field).clear();
    paySheet.post();
}

void ResetDayGrid(Table &paySheet, ClockProgress &progress)
{
    const OpenWhile open(paySheet);
    const platform::db::ControlsDisabled quiet(paySheet);
    platform::db::Transaction unit = unitOf({&paySheet});
    progress.start(paySheet.recordCount());
    for (paySheet.first(); !paySheet.eof(); paySheet.next())
        naming([&] { return employeeText(paySheet); },
               [&] {
                   emptyDayGrid(paySheet);
                   progress.step();
               });
    unit.commit();
    paySheet.first();
}

void ResetWorkerRegister(TFormdata &dm, const data::PeriodDates &period)
{
    RegisterWork work(dm);
    if (dm.Table16.isEmpty())
        return;
    naming([&] { return employeeText(dm.Table16); }, [&] { rebuildRegister(dm, period, work.days); });
    work.unit.commit();
}

void ResetAllRegisters(TFormdata &dm, const data::PeriodDates &period, ClockProgress &progress)
{
    RegisterWork work(dm);
    resetAllRegistersWithin(dm, period, progress);
    work.unit.commit();
}

void resetAllRegistersWithin(TFormdata &dm, const data::PeriodDates &period, ClockProgress &progress)
{
    const RegisterTables tables(dm);
    Table &sheet = dm.Table16;
    const platform::db::ControlsDisabled quiet(sheet);
    progress.start(sheet.recordCount());
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        naming([&] { return employeeText(sheet); },
               [&] {
                   emptyDayGrid(sheet);
                   progress.step();
               });
    }
    progress.reset();
    for (sheet.first(); !sheet.eof(); sheet.next())
        naming([&] { return employeeText(sheet); }, [&] { rebuildRegister(dm, period, tables.days); });
    sheet.first();
}

void ResetClockData(TFormdata &dm, const QString &homeFolder, ClockProgress &progress)
{
    const std::vector<std::pair<QString, QString>> tables{
        {homeFolder, QStringLiteral("Data.db")},
        {dm.payrollFolder(), dm.TableRegister.tableName()},
        {dm.payrollFolder(), dm.Tableklokdetail.tableName()}};
    progress.start(int(tables.size()));
    for (const auto &[folder, name] : tables) {
        platform::db::Transaction unit(folder, {name});
        platform::db::TableFiles::deleteRecords(folder, name);
        unit.commit();
        progress.step();
    }
    progress.reset();
}

} // namespace attendance
