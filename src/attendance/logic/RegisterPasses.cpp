/*
 * Runs the register commands over the pay-sheet records currently shown. A command asks its
 * question, resolves the fields it needs once, and hands a per-record function to runRegisterPass,
 * which owns the loop, the edit and post of a record, the transaction, the progress bar and the
 * reporting of errors. The per-record functions hold field pointers, so they read and write
 * whichever record the pay sheet stands on. The posting commands take the week totals as stored
 * and never recompute them, so a change to the day hours reaches the pay sheet only after a totals
 * command has run.
 */
#include "attendance/logic/RegisterPasses.h"

#include "attendance/logic/ClockWork.h"

#include "data/logic/RegisterFields.h"

#include "platform/core/Currency.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace attendance {

namespace {

using platform::db::Dataset;
using platform::db::Field;

// Indexed by day number with Monday as 0, the order of a week's day fields, so day must lie in 0
// to 6.
const char *const kDayNames[data::RegisterDays] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                   "Friday", "Saturday", "Sunday"};

// Keeps the order of names. The pointers stay owned by the dataset and follow its current record,
// which lets a pass look the names up once and reuse the result for each record.
std::vector<Field *> fieldsOf(Dataset &sheet, const QStringList &names)
{
    std::vector<Field *> fields;
    fields.reserve(std::size_t(names.size()));
    for (const QString &name : names)
        fields.push_back(&sheet.fieldByName(name));
    return fields;
}

// The fields of one kind of weeks 1 to `weeks` of the register.
std::vector<Field *> totalsOf(Dataset &sheet, data::RegisterTotal kind, int weeks = OvertimeWeeks)
{
    std::vector<Field *> fields;
    // Weeks count from 1 but the result from 0: week 1 lands at index 0, and callers index by week
    // - 1.
    for (int week = 1; week <= weeks; ++week)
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

// The seven day fields of each of weeks 1 to `weeks`.
std::vector<std::vector<Field *>> daysOf(Dataset &sheet, int weeks)
{
    std::vector<std::vector<Field *>> days;
    // The seven day fields come first in a week's field list and the four totals after them, so
    // mid(0, RegisterDays) cuts the totals off; fillRegisterDay takes the other half.
    for (int week = 1; week <= weeks; ++week)
        days.push_back(fieldsOf(sheet, data::registerWeekFields(week).mid(0, data::RegisterDays)));
    return days;
}

// A week's day hours, a blank as 0.
std::array<double, data::RegisterDays> hoursOf(const std::vector<Field *> &days)
{
    std::array<double, data::RegisterDays> hours{};
    // The bound is the size of the array, not of the vector, so days must hold at least seven
    // fields.
    for (std::size_t d = 0; d < hours.size(); ++d)
        hours[d] = days[d]->asFloat();
    return hours;
}

// The four totals of every week the pass writes.
struct TotalFields
{
    explicit TotalFields(Dataset &sheet, int weeks)
        : total(totalsOf(sheet, data::RegisterTotal::All, weeks)),
          normal(totalsOf(sheet, data::RegisterTotal::Normal, weeks)),
          rate1(totalsOf(sheet, data::RegisterTotal::Overtime1, weeks)),
          rate2(totalsOf(sheet, data::RegisterTotal::Overtime2, weeks))
    {
    }
    // Here w counts from 0, so w = 0 writes week 1. It must be below the number of weeks given to
    // the constructor, and the dataset must be in edit mode, which runRegisterPass sees to.
    void set(std::size_t w, const WeekTotals &t) const
    {
        total[w]->setAsFloat(t.total);
        normal[w]->setAsFloat(t.normal);
        rate1[w]->setAsFloat(t.rate1);
        rate2[w]->setAsFloat(t.rate2);
    }

    std::vector<Field *> total, normal, rate1, rate2;
};

// The hours-per-day factor of a converting post in the regional format: 0 is taken as 9 after
// the message; a text that is not a number throws.
double convertingFactor(const QString &hoursPerDay, RegisterDialogue &dialogue)
{
    // Called as the start step of a pass, so a throw here reaches runRegisterPass before a record
    // has been edited.
    const std::optional<double> typed = platform::core::parseNumber(hoursPerDay);
    if (!typed)
        throw notANumber(hoursPerDay);
    // Only 0 is replaced. A negative number goes through as typed, which is why the posting
    // functions add 0.0 to their quotient.
    if (*typed != 0)
        return *typed;
    dialogue.tell(RegisterMessage::Plain, QStringLiteral("Hours per day is invalid and now took as 9"));
    return 9;
}

// Passes the messages on and keeps the progress bar out of sight.
class WithoutBar final : public RegisterDialogue
{
public:
    explicit WithoutBar(RegisterDialogue &dialogue) : dialogue_(dialogue) {}
    void tell(RegisterMessage kind, const QString &text) override { dialogue_.tell(kind, text); }
    bool askYesNo(RegisterMessage kind, const QString &text) override
    {
        return dialogue_.askYesNo(kind, text);
    }
    std::optional<QString> inputBox(const QString &caption, const QString &prompt,
                                    const QString &defaultText) override
    {
        return dialogue_.inputBox(caption, prompt, defaultText);
    }
    // runRegisterPass calls the bar unconditionally; swallowing the three calls here spares it a
    // switch for passes without one.
    void showProgress(int) override {}
    void stepProgress() override {}
    void hideProgress() override {}

private:
    // Borrowed, not owned: the wrapped dialogue must outlive this object.
    RegisterDialogue &dialogue_;
};

} // namespace

QString fillQuestion(int week, int day)
{
    // The first arg fills %1 with the day and the second fills %2 with the week: week 2, day 2
    // gives "Fill Wednesday week2?".
    return QStringLiteral("Fill %1 week%2?").arg(QLatin1String(kDayNames[day])).arg(week);
}

QString resetQuestion(int week)
{
    return week == 0 ? QStringLiteral("Reset all weeks of register?")
                     : QStringLiteral("Reset week %1?").arg(week);
}

// Two nested try blocks share the clean-up. The inner one undoes the open record and the
// transaction while the controls are still disabled; the outer one hides the bar, goes back to the
// first record and turns the error into a message and false. Abort has its own handler so that it
// travels on to the caller without a message.
bool runRegisterPass(platform::db::Table &paySheet, RegisterDialogue &dialogue,
                     const std::function<void(Dataset &)> &change, const std::function<void()> &start)
{
    const int shown = paySheet.recordCount();
    dialogue.showProgress(shown);
    // Shared by the success path and the handlers. It runs after the inner block has closed, when
    // the transaction is over and the controls are enabled again, so the grids follow the move to
    // the first record.
    const auto finish = [&] {
        dialogue.hideProgress();
        paySheet.first();
    };
    try {
        // start may show a message or throw, as convertingFactor does, so it runs before the
        // transaction exists and no open message box holds one.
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
                               // change must neither move nor post the pay sheet: the post below
                               // and the loop's next() count on the same record still being in
                               // edit mode.
                               change(paySheet);
                               paySheet.post();
                           });
                }
                // With no records shown the transaction was never begun; there is nothing to
                // commit and the pass still counts as a success.
                if (unit)
                    unit->commit();
            } catch (...) {
                // The failure may have come between edit and post, so the half-changed record is
                // dropped first, before the rollback restores those already posted.
                if (paySheet.isEditing())
                    paySheet.cancel();
                // The error may come from beginning the transaction or from commit itself, so
                // rollback is called only on one that exists and is still active.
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
        // The bar goes before the message opens; otherwise it would stand half-filled behind the
        // box until OK is pressed.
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
    // The fixed format is used here, while deductLunch and the converting factor read the regional
    // one through parseNumber, so the same text need not mean the same number in both.
    const std::optional<double> hours = platform::core::parseFixedNumber(*typed);
    if (!hours) {
        dialogue.tell(RegisterMessage::Plain, QStringLiteral("Invalid number of hours!"));
        return false;
    }
    Field &target = paySheet.fieldByName(data::registerDayField(week, day));
    // mid without a length takes everything after the seven days, which is the week's four totals.
    const std::vector<Field *> totals =
        fieldsOf(paySheet, data::registerWeekFields(week).mid(data::RegisterDays));
    return runRegisterPass(paySheet, dialogue, [&](Dataset &) {
        target.setAsFloat(*hours);
        // The old totals were worked out from the old day value. Blank, they count as 0 in sumOf
        // until a totals command fills them again, so a stale figure cannot be posted.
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
        // Cleared to blank rather than set to 0; asFloat reads both as 0 in the later sums, but a
        // blank shows that nothing was entered.
        for (Field *field : fields)
            field->clear();
    });
}

bool computeOvertimeTotals(platform::db::Table &paySheet, Dataset &calendar, OvertimeMethod method,
                           RegisterDialogue &dialogue)
{
    // The calendar and the fields are read outside runRegisterPass, so an exception here goes
    // straight to the caller: no bar appears and the dialogue shows no message.
    const CalendarLookup lookup(calendar);
    const std::vector<std::vector<Field *>> days = daysOf(paySheet, OvertimeWeeks);
    const TotalFields totals(paySheet, OvertimeWeeks);
    return runRegisterPass(paySheet, dialogue, [&](Dataset &) {
        // The index w counts from 0 while weekTotals expects the week from 1, hence the + 1.
        for (std::size_t w = 0; w < days.size(); ++w)
            totals.set(w, weekTotals(method, int(w) + 1, hoursOf(days[w]), lookup));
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
    // Shared by reference between the two functions below: readFactor sets it once, after the bar
    // shows and before the first record, and each record then divides by it. Without convert it
    // stays 1 and is not used.
    double factor = 1;
    const auto readFactor = [&] {
        if (convert)
            factor = convertingFactor(hoursPerDay, dialogue);
    };
    return runRegisterPass(
        paySheet, dialogue,
        [&](Dataset &) {
            // Normal totals of 45, 45 and 36 with three blank weeks sum to 126; converting with 9
            // posts 14 to Hoev1, not converting posts 126. The overtime hours and UreGewerk stay
            // in hours either way.
            const double normalHours = sumOf(normal);
            // + 0.0: no "-0.00" for blank totals under a negative factor.
            hoev1.setAsFloat((convert ? normalHours / factor : normalHours) + 0.0);
            hoev2.setAsFloat(sumOf(rate1));
            hoev3.setAsFloat(sumOf(rate2));
            worked.setAsFloat(sumOf(total));
        },
        readFactor);
}

bool computeSpecialTotals(platform::db::Table &paySheet, Dataset &calendar, RegisterDialogue &dialogue)
{
    const CalendarLookup lookup(calendar);
    const std::vector<std::vector<Field *>> days = daysOf(paySheet, data::RegisterWeeks);
    const TotalFields totals(paySheet, data::RegisterWeeks);
    return runRegisterPass(paySheet, dialogue, [&](Dataset &) {
        // days and totals are both built for RegisterWeeks weeks, so the bound taken from days
        // also holds for the indexes of totals. Changing one count means changing the other.
        for (std::size_t w = 0; w < days.size(); ++w)
            totals.set(w, specialWeekTotals(int(w) + 1, hoursOf(days[w]), lookup));
    });
}

bool addWeekOneSpecial(platform::db::Table &paySheet, Dataset &calendar, RegisterDialogue &dialogue)
{
    const CalendarLookup lookup(calendar);
    // daysOf returns a temporary, so week 1's list has to be copied out of it; a reference to
    // front() would dangle after this line.
    const std::vector<Field *> days = daysOf(paySheet, 1).front();
    const TotalFields totals(paySheet, 1);
    return runRegisterPass(paySheet, dialogue, [&](Dataset &) {
        const WeekTotals add = weekOneSpecialAddition(hoursOf(days), lookup);
        // The braces read all four stored totals before set writes the first one. Since the
        // addition goes on top of what is stored, running computeSpecialTotals afterwards
        // overwrites it.
        totals.set(0, {totals.total[0]->asFloat() + add.total, totals.normal[0]->asFloat() + add.normal,
                       totals.rate1[0]->asFloat() + add.rate1, totals.rate2[0]->asFloat() + add.rate2});
    });
}

int attendanceDays(const std::array<std::array<double, 7>, 8> &hours)
{
    int days = 0;
    for (const auto &week : hours) {
        // The range ends before Saturday, so it covers Monday to Friday. One weekday of exactly 6
        // hours costs the week all its days, Saturday included. Five days of 9 with a Saturday of
        // 6 count 6; with a Saturday of 5.5 they count 5.
        const bool full =
            std::all_of(week.begin(), week.begin() + data::Saturday, [](double day) { return day > 6; });
        if (full)
            days += 5 + (week[data::Saturday] >= 6 ? 1 : 0);
    }
    return days;
}

bool specialPost(platform::db::Table &paySheet, const QString &hoursPerDay, RegisterDialogue &dialogue)
{
    using platform::core::Currency;
    if (!dialogue.askYesNo(RegisterMessage::Information, postQuestion(true)))
        return false;
    // The descriptions in the order they are written.
    static const std::pair<const char *, const char *> descriptions[] = {
        {"Beskr1", "TOTAL DAILY RATE"}, {"Beskr2", "Basic Daily Rate"},  {"Beskr3", "Ration"},
        {"Beskr4", "Pack Rate"},        {"Beskr10", "Attendance Bonus"}, {"Beskr6", "Normal Overtime"},
        {"Beskr5", "Saturday"},         {"Beskr7", "Special Overtime"},  {"Beskr8", "Leave / Sick Leave"},
        {"Beskr9", "Piece Work"}};
    // Fields and texts are resolved once here, so the per-record function only assigns them.
    std::vector<std::pair<Field *, QString>> named;
    for (const auto &[field, text] : descriptions)
        named.emplace_back(&paySheet.fieldByName(QLatin1String(field)), QLatin1String(text));
    const auto field = [&](const char *name) -> Field & { return paySheet.fieldByName(QLatin1String(name)); };
    Field &hoev1 = field("Hoev1"), &hoev2 = field("Hoev2"), &hoev5 = field("Hoev5"), &hoev6 = field("Hoev6"),
          &hoev7 = field("Hoev7"), &hoev10 = field("Hoev10"), &worked = field("UreGewerk");
    Field &tarief1 = field("Tarief1"), &tarief2 = field("Tarief2"), &tarief3 = field("Tarief3"),
          &tarief5 = field("Tarief5"), &tarief6 = field("Tarief6"), &tarief7 = field("Tarief7"),
          &tarief10 = field("Tarief10"), &bedrag9 = field("Bedrag9");
    const TotalFields totals(paySheet, data::RegisterWeeks);
    const std::vector<std::vector<Field *>> days = daysOf(paySheet, data::RegisterWeeks);
    // fromUnits takes the amount in units of 1/Scale, so this is exactly 5.00 with no rounding
    // from a double.
    const Currency bonusRate = Currency::fromUnits(5 * Currency::Scale);
    // Never used as it stands: the start function assigns the factor or throws before the first
    // record is reached.
    double factor = 9;
    return runRegisterPass(
        paySheet, dialogue,
        [&](Dataset &) {
            for (const auto &[description, text] : named)
                description->setAsString(text);
            // + 0.0: no "-0.00" for blank totals under a negative factor.
            hoev1.setAsFloat(sumOf(totals.normal) / factor + 0.0);
            // postRegisterTotals puts the rate-1 hours in Hoev2. In this layout they belong in
            // Hoev6, so a quantity left from an earlier post must not stay here.
            hoev2.setAsFloat(0);
            hoev6.setAsFloat(sumOf(totals.rate1));
            hoev7.setAsFloat(sumOf(totals.rate2));
            worked.setAsFloat(sumOf(totals.total));
            std::array<std::array<double, 7>, 8> hours{};
            double saturdays = 0;
            for (std::size_t w = 0; w < days.size(); ++w) {
                hours[w] = hoursOf(days[w]);
                saturdays += hours[w][data::Saturday];
            }
            // Saturdays and the overtime rates below are divided by a fixed 9; the typed hours per
            // day affect Hoev1 only.
            hoev5.setAsFloat(saturdays / 9);
            // Tarief1 and Tarief3 are the inputs; the other rates follow from them. With 200 and
            // 20 the basic rate is 180, so Tarief6 becomes 180 / 9 x 1.5 = 30 and Tarief7 becomes
            // 40. Tarief5 builds on the full Tarief1 and becomes 300.
            const Currency basic = Currency(tarief1.asFloat()) - Currency(tarief3.asFloat());
            tarief2.setAsFloat(basic.toDouble());
            tarief6.setAsFloat(Currency(basic.toDouble() / 9 * 1.5).toDouble());
            tarief7.setAsFloat(Currency(basic.toDouble() / 9 * 2).toDouble());
            tarief5.setAsFloat(Currency(tarief1.asFloat() * 1.5).toDouble());
            // Three full weeks, one of them with a counting Saturday, give 16 days and a Bedrag9
            // of 80.00.
            const int bonusDays = attendanceDays(hours);
            hoev10.setAsFloat(bonusDays);
            tarief10.setAsFloat(bonusRate.toDouble());
            bedrag9.setAsFloat((bonusRate * bonusDays).toDouble());
        },
        [&] { factor = convertingFactor(hoursPerDay, dialogue); });
}

bool deductLunch(platform::db::Table &paySheet, RegisterDialogue &dialogue)
{
    if (!dialogue.askYesNo(RegisterMessage::Warning,
                           QStringLiteral("Bring into account - unpaid lunch hours ? ")))
        return false;
    const std::optional<QString> typed =
        dialogue.inputBox(QStringLiteral("Specify the lunch time in minutes per day"),
                          QStringLiteral("Lunch time in minutes per day"), {});
    if (!typed)
        return false;
    const std::optional<double> minutes = platform::core::parseNumber(*typed);
    if (!minutes) {
        dialogue.tell(RegisterMessage::Error,
                      QStringLiteral("\"%1\" is not a valid integer value").arg(*typed));
        return false;
    }
    // The days and the normal totals both use this count, so the index w fits both lists.
    constexpr int lunchWeeks = 5;
    const std::vector<std::vector<Field *>> days = daysOf(paySheet, lunchWeeks);
    const std::vector<Field *> normal = totalsOf(paySheet, data::RegisterTotal::Normal, lunchWeeks);
    return runRegisterPass(paySheet, dialogue, [&](Dataset &) {
        for (std::size_t w = 0; w < days.size(); ++w) {
            double deduction = 0;
            // With 30 minutes and days of 9, 9, 9, 9 and 4 hours, four days reach 5 hours and the
            // deduction is 4 x 0.5 = 2, so a normal total of 40 becomes 38. It is taken from the
            // stored total: a second run deducts again, and computing the totals afresh overwrites
            // it. It therefore belongs after the totals command and before the posting.
            for (const Field *day : days[w])
                if (day->asFloat() >= 5)
                    deduction += *minutes / 60;
            normal[w]->setAsFloat(normal[w]->asFloat() - deduction);
        }
    });
}

bool fillHoursWorked(platform::db::Table &paySheet, const QString &hoursPerDay, RegisterDialogue &dialogue)
{
    // Checked before the question, so an unusable number ends the command without asking. Unlike
    // convertingFactor, 0 is not replaced by 9 and would set the column to 0.
    const std::optional<double> factor = platform::core::parseFixedNumber(hoursPerDay);
    if (!factor) {
        dialogue.tell(RegisterMessage::Plain, QStringLiteral("Die deeltal bevat nie 'n geldige waarde nie!"));
        return false;
    }
    if (!dialogue.askYesNo(RegisterMessage::Confirmation,
                           QStringLiteral("Maak die \"Uregewerk\" kolom gelyk aan normale ure alleen ?")))
        return false;
    Field &hoev1 = paySheet.fieldByName(QStringLiteral("Hoev1"));
    Field &worked = paySheet.fieldByName(QStringLiteral("UreGewerk"));
    WithoutBar quiet(dialogue);
    // This undoes the conversion of postRegisterTotals: a Hoev1 of 14 days times 9 gives 126
    // hours. It reads Hoev1 as stored, so the posting has to come first.
    return runRegisterPass(paySheet, quiet, [&](Dataset &) { worked.setAsFloat(hoev1.asFloat() * *factor); });
}

} // namespace attendance
