#include "attendance/logic/RegisterPasses.h"

#include "attendance/logic/ClockWork.h"

#include "data/logic/RegisterFields.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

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
                     const std::function<void(Dataset &)> &change)
{
    const int shown = paySheet.recordCount();
    dialogue.showProgress(shown);
    const auto finish = [&] {
        dialogue.hideProgress();
        paySheet.first();
    };
    try {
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

} // namespace attendance
