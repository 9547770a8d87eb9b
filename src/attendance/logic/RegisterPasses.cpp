#include "attendance/logic/RegisterPasses.h"

#include "attendance/logic/ClockWork.h"

#include "data/logic/RegisterFields.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <array>
#include <optional>
#include <vector>

namespace attendance {

namespace {

using platform::db::Dataset;
using platform::db::Field;

const char *const kDayNames[data::RegisterDays] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                   "Friday", "Saturday", "Sunday"};

std::vector<Field *> fieldsOf(Dataset &sheet, const QStringList &names)
{
    std::vector<Field *> fields;
    fields.reserve(std::size_t(names.size()));
    for (const QString &name : names)
        fields.push_back(&sheet.fieldByName(name));
    return fields;
}

// The fields of one kind of weeks 1 to 6 of the register.
std::vector<Field *> totalsOf(Dataset &sheet, data::RegisterTotal kind)
{
    std::vector<Field *> fields;
    for (int week = 1; week <= OvertimeWeeks; ++week)
        fields.push_back(&sheet.fieldByName(data::registerTotalField(week, kind)));
    return fields;
}

// Summed in week order, a blank as 0.
double sumOf(const std::vector<Field *> &fields)
{
    double sum = 0;
    for (const Field *field : fields)
        sum += field->asFloat();
    return sum;
}

} // namespace

QString fillQuestion(int week, int day)
{
    return QStringLiteral("Fill %1 week%2?").arg(QLatin1String(kDayNames[day])).arg(week);
}

QString resetQuestion(int week)
{
    return week == 0 ? QStringLiteral("Reset all weeks of register?")
                     : QStringLiteral("Reset week %1?").arg(week);
}

bool runRegisterPass(platform::db::Table &paySheet, RegisterDialogue &dialogue,
                     const std::function<void(Dataset &)> &change, const std::function<void()> &start)
{
    const int shown = paySheet.recordCount();
    dialogue.showProgress(shown);
    const auto finish = [&] {
        dialogue.hideProgress();
        paySheet.first();
    };
    try {
        if (start)
            start();
        {
            const platform::db::ControlsDisabled quiet(paySheet);
            // Begun at the first record, so that a pay sheet another workstation holds is
            // reported with the employee whose record could not be stored.
            std::optional<platform::db::Transaction> unit;
            try {
                for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
                    dialogue.stepProgress();
                    naming([&] { return employeeText(paySheet); },
                           [&] {
                               if (!unit)
                                   unit.emplace(paySheet.databaseName(), QStringList{paySheet.tableName()});
                               paySheet.edit();
                               change(paySheet);
                               paySheet.post();
                           });
                }
                if (unit)
                    unit->commit();
            } catch (...) {
                if (paySheet.isEditing())
                    paySheet.cancel();
                if (unit && unit->active())
                    unit->rollback();
                throw;
            }
        }
        finish();
    } catch (const platform::db::Abort &) {
        finish();
        throw;
    } catch (const ClockError &e) {
        finish();
        dialogue.tell(RegisterMessage::Error, e.message());
        return false;
    } catch (const std::exception &e) {
        finish();
        dialogue.tell(RegisterMessage::Error, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool fillRegisterDay(platform::db::Table &paySheet, int week, int day, RegisterDialogue &dialogue)
{
    if (!dialogue.askYesNo(RegisterMessage::Information, fillQuestion(week, day)))
        return false;
    const std::optional<QString> typed = dialogue.inputBox(
        QStringLiteral("Hours worked"), QStringLiteral("Number of hours worked ?"), QStringLiteral("0"));
    if (!typed)
        return false;
    const std::optional<double> hours = platform::core::parseFixedNumber(*typed);
    if (!hours) {
        dialogue.tell(RegisterMessage::Plain, QStringLiteral("Invalid number of hours!"));
        return false;
    }
    Field &target = paySheet.fieldByName(data::registerDayField(week, day));
    const std::vector<Field *> totals =
        fieldsOf(paySheet, data::registerWeekFields(week).mid(data::RegisterDays));
    return runRegisterPass(paySheet, dialogue, [&](Dataset &) {
        target.setAsFloat(*hours);
        for (Field *total : totals)
            total->clear();
    });
}

bool resetRegister(platform::db::Table &paySheet, int week, RegisterDialogue &dialogue)
{
    if (!dialogue.askYesNo(RegisterMessage::Information, resetQuestion(week)))
        return false;
    const std::vector<Field *> fields =
        fieldsOf(paySheet, week == 0 ? data::registerFields() : data::registerWeekFields(week));
    return runRegisterPass(paySheet, dialogue, [&](Dataset &) {
        for (Field *field : fields)
            field->clear();
    });
}

bool computeOvertimeTotals(platform::db::Table &paySheet, Dataset &calendar, OvertimeMethod method,
                           RegisterDialogue &dialogue)
{
    const CalendarLookup lookup(calendar);
    std::array<std::vector<Field *>, OvertimeWeeks> days;
    for (int week = 1; week <= OvertimeWeeks; ++week)
        days[std::size_t(week - 1)] =
            fieldsOf(paySheet, data::registerWeekFields(week).mid(0, data::RegisterDays));
    const std::vector<Field *> total = totalsOf(paySheet, data::RegisterTotal::All);
    const std::vector<Field *> normal = totalsOf(paySheet, data::RegisterTotal::Normal);
    const std::vector<Field *> rate1 = totalsOf(paySheet, data::RegisterTotal::Overtime1);
    const std::vector<Field *> rate2 = totalsOf(paySheet, data::RegisterTotal::Overtime2);
    return runRegisterPass(paySheet, dialogue, [&](Dataset &) {
        for (std::size_t w = 0; w < days.size(); ++w) {
            std::array<double, data::RegisterDays> hours{};
            for (std::size_t d = 0; d < hours.size(); ++d)
                hours[d] = days[w][d]->asFloat();
            const WeekTotals t = weekTotals(method, int(w) + 1, hours, lookup);
            total[w]->setAsFloat(t.total);
            normal[w]->setAsFloat(t.normal);
            rate1[w]->setAsFloat(t.rate1);
            rate2[w]->setAsFloat(t.rate2);
        }
    });
}

QString postQuestion(bool convert)
{
    return convert ? QStringLiteral("Post totals to paysheet and convert hrs to days?")
                   : QStringLiteral("Post totals to paysheet and do not convert hrs to days?");
}

bool postRegisterTotals(platform::db::Table &paySheet, bool convert, const QString &hoursPerDay,
                        RegisterDialogue &dialogue)
{
    if (!dialogue.askYesNo(RegisterMessage::Information, postQuestion(convert)))
        return false;
    const std::vector<Field *> normal = totalsOf(paySheet, data::RegisterTotal::Normal);
    const std::vector<Field *> rate1 = totalsOf(paySheet, data::RegisterTotal::Overtime1);
    const std::vector<Field *> rate2 = totalsOf(paySheet, data::RegisterTotal::Overtime2);
    const std::vector<Field *> total = totalsOf(paySheet, data::RegisterTotal::All);
    Field &hoev1 = paySheet.fieldByName(QStringLiteral("Hoev1"));
    Field &hoev2 = paySheet.fieldByName(QStringLiteral("Hoev2"));
    Field &hoev3 = paySheet.fieldByName(QStringLiteral("Hoev3"));
    Field &worked = paySheet.fieldByName(QStringLiteral("UreGewerk"));
    double factor = 1;
    const auto readFactor = [&] {
        if (!convert)
            return;
        const std::optional<double> typed = platform::core::parseNumber(hoursPerDay);
        if (!typed)
            throw notANumber(hoursPerDay);
        factor = *typed;
        if (factor == 0) {
            dialogue.tell(RegisterMessage::Plain,
                          QStringLiteral("Hours per day is invalid and now took as 9"));
            factor = 9;
        }
    };
    return runRegisterPass(
        paySheet, dialogue,
        [&](Dataset &) {
            const double normalHours = sumOf(normal);
            // + 0.0: no "-0.00" for blank totals under a negative factor.
            hoev1.setAsFloat((convert ? normalHours / factor : normalHours) + 0.0);
            hoev2.setAsFloat(sumOf(rate1));
            hoev3.setAsFloat(sumOf(rate2));
            worked.setAsFloat(sumOf(total));
        },
        readFactor);
}

} // namespace attendance
