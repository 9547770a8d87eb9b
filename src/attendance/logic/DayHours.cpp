#include "attendance/logic/DayHours.h"

#include "attendance/logic/ClockWork.h"
#include "attendance/logic/PayPeriodCalendar.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Table.h"

#include <algorithm>

namespace attendance {

namespace {

using platform::db::Field;
using platform::db::Table;

// Runs work on each employee of the choice, naming the employee in its error, a progress step
// an employee.
template <typename Work>
void forEachEmployee(Table &sheet, Employees employees, ClockProgress &progress, Work &&work)
{
    const auto one = [&] {
        naming([&] { return employeeText(sheet); }, work);
        progress.step();
    };
    progress.start(sheet.recordCount());
    if (employees == Employees::Current) {
        if (sheet.isEditing())
            sheet.post();
        if (!sheet.isEmpty())
            one();
    } else {
        for (sheet.first(); !sheet.eof(); sheet.next())
            one();
        sheet.first();
    }
    progress.reset();
}

// The tables of an hours command, open for it, still, and its one unit of work.
struct HoursWork
{
    explicit HoursWork(TFormdata &dm)
        : sheet(dm.Table16), reg(dm.TableRegister), quietSheet(dm.Table16), quietRegister(dm.TableRegister),
          unit(unitOf({&dm.Table16, &dm.TableRegister}))
    {
    }
    OpenWhile sheet, reg;
    platform::db::ControlsDisabled quietSheet, quietRegister;
    platform::db::Transaction unit;
};

Field &field(Table &t, const char *name)
{
    return t.fieldByName(QString::fromLatin1(name));
}

} // namespace

DayHours splitDay(double NHrs, double Ure, bool holiday, double L, double M, double A)
{
    const double normal = NHrs > M ? NHrs - L / 60 : NHrs;
    const double worked = Ure > M ? Ure - L / 60 : Ure;
    if (holiday)
        return {0, 0, worked, worked < normal ? normal - worked : 0};
    if (worked <= normal)
        return {worked, 0, 0, 0};
    const double excess = worked - normal;
    return {normal, excess > A / 60 ? excess : 0, 0, 0};
}

double settingNumber(const QString &text)
{
    const std::optional<double> number = platform::core::parseNumber(text);
    if (!number)
        throw notANumber(text);
    return *number;
}

std::optional<double> allowanceNumber(const QString &text)
{
    return platform::core::parseNumber(text);
}

QString notAnIntegerValue(const QString &text)
{
    return QStringLiteral("\"%1\" is not a valid integer value").arg(text);
}

HoursRule hoursRule(bool clockOutForLunch, const QString &lunchMinutes, const QString &lunchThreshold,
                    double allowanceMinutes)
{
    HoursRule rule;
    rule.lunchMinutes = clockOutForLunch ? 0 : settingNumber(lunchMinutes);
    rule.lunchThresholdHours = settingNumber(lunchThreshold);
    rule.allowanceMinutes = allowanceMinutes;
    return rule;
}

void SplitDays(TFormdata &dm, const HoursRule &rule, ClockProgress &progress, Employees employees)
{
    HoursWork work(dm);
    Table &reg = dm.TableRegister;
    Field &nhrs = field(reg, "NHrs"), &ure = field(reg, "Ure"), &holiday = field(reg, "Holiday");
    Field &whrs = field(reg, "WHrs"), &ot1 = field(reg, "OT1"), &ot2 = field(reg, "OT2"),
          &hhrs = field(reg, "HHrs");
    forEachEmployee(dm.Table16, employees, progress, [&] {
        for (reg.first(); !reg.eof(); reg.next()) {
            const DayHours h = splitDay(nhrs.asFloat(), ure.asFloat(), holiday.asBoolean(), rule.lunchMinutes,
                                        rule.lunchThresholdHours, rule.allowanceMinutes);
            reg.edit();
            whrs.setAsFloat(h.WHrs);
            ot1.setAsFloat(h.OT1);
            ot2.setAsFloat(h.OT2);
            hhrs.setAsFloat(h.HHrs);
            reg.post();
        }
        reg.first();
    });
    work.unit.commit();
}

DayTotals dayTotals(const std::vector<ClockDay> &rows, bool separate)
{
    DayTotals t;
    for (const ClockDay &r : rows) {
        const QString day = dayField(r.dagno, true);
        if (!day.isEmpty())
            t.days.emplace_back(day, r.WHrs + r.OT1 + r.OT2 + r.HHrs);
        t.worked += r.WHrs;
        t.overtime += r.OT1;
        if (separate && r.OT2 > 0 && r.NHrs > 0)
            t.holidayWorked += r.OT2;
        else
            t.doubleTime += r.OT2;
        t.holidayHours += r.HHrs;
    }
    t.hoursWorked = t.worked + t.overtime + t.doubleTime + t.holidayHours;
    if (separate)
        t.hoursWorked += t.holidayWorked;
    return t;
}

void PostDayTotals(TFormdata &dm, bool separate, int account, ClockProgress &progress, Employees employees)
{
    if (separate && (account < 3 || account > 10))
        throw ClockError(QStringLiteral("Please choose a holiday account and try again."));
    HoursWork work(dm);
    Table &sheet = dm.Table16, &reg = dm.TableRegister;
    Field &dagno = field(reg, "Dagno"), &nhrs = field(reg, "NHrs"), &whrs = field(reg, "WHrs"),
          &ot1 = field(reg, "OT1"), &ot2 = field(reg, "OT2"), &hhrs = field(reg, "HHrs");
    Field &hoev1 = field(sheet, "Hoev1"), &hoev2 = field(sheet, "Hoev2"), &hoev3 = field(sheet, "Hoev3"),
          &hoursWorked = field(sheet, "UreGewerk");
    Field *holidayLine = separate ? &sheet.fieldByName(QStringLiteral("Hoev%1").arg(account)) : nullptr;
    std::vector<ClockDay> rows;
    forEachEmployee(sheet, employees, progress, [&] {
        rows.clear();
        for (reg.first(); !reg.eof(); reg.next())
            rows.push_back({dagno.asString(), nhrs.asFloat(), whrs.asFloat(), ot1.asFloat(), ot2.asFloat(),
                            hhrs.asFloat()});
        reg.first();
        const DayTotals t = dayTotals(rows, separate);
        sheet.edit();
        for (const auto &[day, total] : t.days)
            sheet.fieldByName(day).setAsFloat(total);
        hoev1.setAsFloat(t.worked + t.holidayHours);
        hoev2.setAsFloat(t.overtime);
        hoev3.setAsFloat(t.doubleTime);
        if (holidayLine)
            holidayLine->setAsFloat(2 * t.holidayWorked + t.holidayHours);
        hoursWorked.setAsFloat(t.hoursWorked);
        sheet.post();
    });
    work.unit.commit();
}

void RecalcOvertime(Table &paySheet, double fullHours)
{
    const OpenWhile open(paySheet);
    const platform::db::ControlsDisabled quiet(paySheet);
    platform::db::Transaction unit = unitOf({&paySheet});
    Field &hoev1 = field(paySheet, "Hoev1"), &hoev2 = field(paySheet, "Hoev2");
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        const double total = hoev1.asFloat() + hoev2.asFloat();
        if (total <= 0)
            continue;
        naming([&] { return employeeText(paySheet); },
               [&] {
                   const double normal = std::min(total, fullHours);
                   paySheet.edit();
                   hoev1.setAsFloat(normal);
                   hoev2.setAsFloat(total - normal);
                   paySheet.post();
               });
    }
    unit.commit();
    paySheet.first();
}

} // namespace attendance
