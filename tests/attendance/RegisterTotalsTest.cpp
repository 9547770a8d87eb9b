// The weekly hours register's overtime totals ("Overtime daily basis", "Overtime after full
// hours") and the posting of its totals to the pay-sheet quantities, through the real engine on a
// calendar of 9 normal hours Monday to Friday and 0 at the weekend (full hours 45 a week), no day
// marked a holiday unless a case says so.

#include "ClockFixture.h"
#include "ScriptedRegisterDialogue.h"

#include "attendance/logic/RegisterPasses.h"
#include "attendance/logic/WeeklyRegister.h"

#include "data/logic/RegisterFields.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Filter.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <map>

using attendance::OvertimeMethod;
using platform::db::Table;
using platform::db::where;

namespace {

using Values = QList<std::pair<QString, QVariant>>;
// Field name to value, of one pay-sheet record.
using Record = std::map<QString, QVariant>;

// The four totals of one register week, in the order in which the expected values are written:
// 50/45/5/0 is 50 hours in all, 45 normal, 5 at rate 1 and none at rate 2.
struct Totals
{
    double total, normal, rate1, rate2;
    // The comparison is exact, without a tolerance, so an expected value has to equal the stored
    // double itself.
    bool operator==(const Totals &) const = default;
};

// Lets a failed comparison print its totals as 50/45/5/0 instead of raw bytes.
std::ostream &operator<<(std::ostream &out, const Totals &t)
{
    return out << t.total << '/' << t.normal << '/' << t.rate1 << '/' << t.rate2;
}

class RegisterTotalsTest : public ClockTest
{
protected:
    // The base class has to run first, because setCalendar works on the data module and the
    // payroll database it prepares.
    void SetUp() override
    {
        ClockTest::SetUp();
        setCalendar({});
    }
    // Some tests change the decimal separator through a static call, which would otherwise still
    // hold in the next test.
    void TearDown() override
    {
        platform::core::RegionalSettings::setCurrent({});
        ClockTest::TearDown();
    }

    // The calendar's rows 1M ... 8Su (to the last week of `weeks`), 9 hours Monday to Friday and 0
    // at the weekend, the days named holidays; without rows when empty.
    void setCalendar(const QStringList &holidays, bool empty = false, int weeks = data::RegisterWeeks)
    {
        // The data module's own table is closed while the rows are replaced and opened again
        // afterwards, so that the engine starts from the new calendar. The inner block ends the
        // transaction and the local table before the reopening.
        dm->TableBSUre.close();
        {
            // One commit, not one a row.
            platform::db::Transaction unit(payroll, {QStringLiteral("BSURE.DB")});
            Table t(payroll, QStringLiteral("BSURE.DB"));
            t.open();
            // Deleting always takes the first record, so the loop ends once no record is left and
            // needs no position of its own.
            while (!t.isEmpty()) {
                t.first();
                t.deleteRecord();
            }
            // With `empty` set the limit is 0 and the loop adds nothing, so the deletion above is
            // all that remains. Four weeks give 28 rows, the full eight give 56.
            for (int week = 1; week <= (empty ? 0 : weeks); ++week)
                for (int day = 0; day < data::RegisterDays; ++day) {
                    const QString code = data::registerDayField(week, day);
                    t.append();
                    t.fieldByName(QStringLiteral("Day")).setAsString(code);
                    // Days 0 to 4 are Monday to Friday with 9 hours, days 5 and 6 the weekend with
                    // 0. A day named as a holiday keeps its normal hours, and the holiday cases
                    // depend on that.
                    t.fieldByName(QStringLiteral("Nhrs")).setAsFloat(day < 5 ? 9.0 : 0.0);
                    t.fieldByName(QStringLiteral("Holiday")).setAsBoolean(holidays.contains(code));
                    t.post();
                }
            unit.commit();
        }
        dm->TableBSUre.open();
    }

    // Read through a table object of its own, as another screen would.
    Record stored(int nommer, const QStringList &fields) const
    {
        Table t(payroll, QStringLiteral("BSTAAT.DB"));
        t.open();
        Record r;
        // An unknown employee number gives an empty record. week() then fails with an exception at
        // its first at(), so a missing employee cannot pass for a week of zeros.
        if (!t.locate({QStringLiteral("Nommer")}, {nommer}))
            return r;
        for (const QString &field : fields)
            r[field] = t.fieldByName(field).value();
        return r;
    }

    // The week's field list starts with its seven day codes, and mid() skips those to reach the
    // four totals. A blank total reads as 0, so this method cannot tell blank from zero.
    Totals week(int nommer, int w) const
    {
        const QStringList fields = data::registerWeekFields(w).mid(data::RegisterDays);
        const Record r = stored(nommer, fields);
        return {r.at(fields[0]).toDouble(), r.at(fields[1]).toDouble(), r.at(fields[2]).toDouble(),
                r.at(fields[3]).toDouble()};
    }

    // Imitates the selection on the screen. The filter stays on the shared Table16 until a test
    // switches it off, which has to happen before the next case writes or counts all the
    // employees.
    void showOnly(const QString &werkspan)
    {
        dm->Table16.setFilter(where(QStringLiteral("Werkspan")) == werkspan);
        dm->Table16.setFiltered(true);
    }

    // The dialogue lines of an undisturbed run: for 2 records the bar 0..2, two steps and the
    // hiding of the bar.
    static QStringList bar(int records)
    {
        return QStringList{QStringLiteral("bar 0..%1").arg(records)} + steps(records) +
               QStringList{QStringLiteral("bar hidden")};
    }
};

} // namespace

// ---- The overtime totals ----

class RegisterWeekTotals : public RegisterTotalsTest
{
};

// The daily method splits each day at its own normal hours, the full-hours method the week at
// their sum. With 12, 6, 9, 9 and 9 hours, the daily split gives 9+6+27 = 42 normal and 3 at rate
// 1, while the week's 45 hours just fill the full hours and leave no overtime.
TEST_F(RegisterWeekTotals, EachMethodSplitsAWeekByTheCalendar)
{
    using Days = QList<std::pair<const char *, double>>;
    // A holiday worked 5 hours puts those 5 at rate 2 under both methods. The daily one adds only
    // the unworked 4 to the other days' 36 normal hours and gets 40. The full-hours one credits
    // the whole 9: 40 + 9 = 49, which makes 45 normal and 4 at rate 1.
    const struct
    {
        const char *what;
        Days days; // week 1; the others blank
        QStringList holidays;
        bool emptyCalendar;
        // Without calendar rows the methods part ways. The daily one finds no day to split and
        // writes only the total of 53; the full-hours one has a limit of 0, so all 53 hours go to
        // rate 1, the Sunday hours included.
        std::optional<Totals> daily, fullHours;
    } cases[] = {
        {"Monday to Friday 10 each",
         {{"1M", 10}, {"1T", 10}, {"1W", 10}, {"1Th", 10}, {"1F", 10}},
         {},
         false,
         Totals{50, 45, 5, 0},
         Totals{50, 45, 5, 0}},
        {"Monday 12, Tuesday 6, Wednesday to Friday 9",
         {{"1M", 12}, {"1T", 6}, {"1W", 9}, {"1Th", 9}, {"1F", 9}},
         {},
         false,
         Totals{45, 42, 3, 0},
         Totals{45, 45, 0, 0}},
        {"Monday to Friday 9 each: the full hours exactly",
         {{"1M", 9}, {"1T", 9}, {"1W", 9}, {"1Th", 9}, {"1F", 9}},
         {},
         false,
         Totals{45, 45, 0, 0},
         Totals{45, 45, 0, 0}},
        {"Saturday 5 beside a 9-hour week",
         {{"1M", 9}, {"1T", 9}, {"1W", 9}, {"1Th", 9}, {"1F", 9}, {"1S", 5}},
         {},
         false,
         Totals{50, 45, 5, 0},
         Totals{50, 45, 5, 0}},
        {"Sunday 4, not a holiday: rate 2 and the total only",
         {{"1Su", 4}},
         {},
         false,
         Totals{4, 0, 0, 4},
         Totals{4, 0, 0, 4}},
        {"Monday a holiday not worked, Tuesday to Friday 10",
         {{"1T", 10}, {"1W", 10}, {"1Th", 10}, {"1F", 10}},
         {QStringLiteral("1M")},
         false,
         Totals{40, 45, 4, 0},
         Totals{40, 45, 4, 0}},
        {"Monday a holiday worked 5, Tuesday to Friday 10",
         {{"1M", 5}, {"1T", 10}, {"1W", 10}, {"1Th", 10}, {"1F", 10}},
         {QStringLiteral("1M")},
         false,
         Totals{45, 40, 4, 5},
         Totals{45, 45, 4, 5}},
        {"a week without hours holding a holiday",
         {},
         {QStringLiteral("1W")},
         false,
         Totals{0, 9, 0, 0},
         Totals{0, 9, 0, 0}},
        {"a holiday worked 12",
         {{"1T", 12}},
         {QStringLiteral("1T")},
         false,
         Totals{12, 0, 0, 12},
         Totals{12, 9, 0, 12}},
        {"a holiday of another week counts only there",
         {{"1M", 10}, {"1T", 10}, {"1W", 10}, {"1Th", 10}, {"1F", 10}},
         {QStringLiteral("2M")},
         false,
         Totals{50, 45, 5, 0},
         Totals{50, 45, 5, 0}},
        {"an empty calendar",
         {{"1M", 10}, {"1T", 10}, {"1W", 10}, {"1Th", 10}, {"1F", 10}, {"1Su", 3}},
         {},
         true,
         Totals{53, 0, 0, 0},
         Totals{53, 0, 53, 0}},
        {"fractions unrounded",
         {{"1M", 9.125}, {"1T", 9.25}, {"1W", 8.5}},
         {},
         false,
         Totals{26.875, 26.5, 0.375, 0},
         Totals{26.875, 26.875, 0, 0}},
    };
    addEmployee(1, QStringLiteral("Anna"), QStringLiteral("1"));
    dm->Table16.open();
    for (const auto &c : cases) {
        // The calendar is rebuilt for each case, since the holidays of the case before would
        // otherwise still count.
        setCalendar(c.holidays, c.emptyCalendar);
        for (const OvertimeMethod method : {OvertimeMethod::Daily, OvertimeMethod::FullHours}) {
            const std::optional<Totals> &expected = method == OvertimeMethod::Daily ? c.daily : c.fullHours;
            if (!expected)
                continue;
            const char *name = method == OvertimeMethod::Daily ? "daily" : "full hours";
            // The blanks come first in the list and the hours of the case after them, so that a
            // day named twice ends with its hours. This also clears the totals the previous method
            // wrote, which could otherwise hide a run that wrote nothing.
            Values values;
            for (const QString &field : data::registerFields())
                values.push_back({field, QVariant()});
            for (const auto &[code, hours] : c.days)
                values.push_back({QString::fromLatin1(code), hours});
            setSheet(1, values);
            // Table16 stays open across the cases and has to read the rewritten record before the
            // engine uses it.
            dm->Table16.refresh();

            ScriptedDialogue dialogue;
            EXPECT_TRUE(attendance::computeOvertimeTotals(dm->Table16, dm->TableBSUre, method, dialogue))
                << c.what << ", " << name;
            EXPECT_EQ(week(1, 1), *expected) << c.what << ", " << name;
            EXPECT_EQ(dialogue.lines, bar(1)) << c.what << ", " << name;
        }
    }
}

// Every record shown gets weeks 1 to 6 computed, each week by its own day codes, the typed totals
// overwritten; weeks 7 and 8 and the quantities stay; a rerun gives the same, the other method
// replaces them, and the screen's selection limits the run.
TEST_F(RegisterWeekTotals, OnlyWeeksOneToSixOfTheRecordsShownAreWritten)
{
    addEmployee(1, QStringLiteral("Anna"), QStringLiteral("1"), {}, QStringLiteral("A"));
    addEmployee(2, QStringLiteral("Sean"), QStringLiteral("2"), {}, QStringLiteral("O'Brien"));
    addEmployee(3, QStringLiteral("Carl"), QStringLiteral("3"), {}, QStringLiteral("O'Brien"));
    // Monday 12, Tuesday 6, Wednesday to Friday 9, Saturday 5 in every week, every total typed 99.
    const double pattern[data::RegisterDays] = {12, 6, 9, 9, 9, 5, 0};
    // The pay-sheet quantities get values of their own, so that a calculation which also posted to
    // them would be noticed.
    Values values{{QStringLiteral("Hoev1"), 1.0},
                  {QStringLiteral("Hoev2"), 2.0},
                  {QStringLiteral("Hoev3"), 3.0},
                  {QStringLiteral("UreGewerk"), 4.0}};
    for (int w = 1; w <= data::RegisterWeeks; ++w) {
        for (int d = 0; d < data::RegisterDays; ++d)
            if (pattern[d] != 0)
                values.push_back({data::registerDayField(w, d), pattern[d]});
        for (const QString &total : data::registerWeekFields(w).mid(data::RegisterDays))
            values.push_back({total, 99.0});
    }
    for (int n : {1, 2, 3})
        setSheet(n, values);
    // Wednesday of week 3 a holiday, worked 9 hours.
    setCalendar({QStringLiteral("3W")});
    dm->Table16.open();

    const Totals typed{99, 99, 99, 99};
    // The week's 50 hours split daily into 9+6+27 = 42 normal and 3+5 = 8 at rate 1, as Saturday
    // has no normal hours. In week 3 the 9 hours of Wednesday move to rate 2, which leaves 33
    // normal.
    const QList<Totals> daily{{50, 42, 8, 0}, {50, 42, 8, 0}, {50, 33, 8, 9}, {50, 42, 8, 0},
                              {50, 42, 8, 0}, {50, 42, 8, 0}, typed,          typed};
    // Beyond 45 hours the week counts as rate 1, so 50 gives 45 and 5. In week 3 the 41 hours
    // outside the holiday and its credit of 9 again make 50, with the 9 hours worked on it at rate
    // 2 besides.
    const QList<Totals> fullHours{{50, 45, 5, 0}, {50, 45, 5, 0}, {50, 45, 5, 9}, {50, 45, 5, 0},
                                  {50, 45, 5, 0}, {50, 45, 5, 0}, typed,          typed};
    const QList<Totals> untouched{typed, typed, typed, typed, typed, typed, typed, typed};
    const QStringList others{QStringLiteral("1M"),    QStringLiteral("3W"),       QStringLiteral("7S"),
                             QStringLiteral("8Su"),   QStringLiteral("Hoev1"),    QStringLiteral("Hoev2"),
                             QStringLiteral("Hoev3"), QStringLiteral("UreGewerk")};
    // Read once, from employee 1, and compared with all three below, which works because the three
    // sheets were given the same values.
    const Record othersBefore = stored(1, others);

    // The order of the runs matters, as each one starts from the totals the previous run left.
    // After the group run, employee 1 still shows the full-hours result while 2 and 3 are back to
    // daily, and the last run must leave exactly that.
    const struct
    {
        const char *what;
        OvertimeMethod method;
        const char *onlyGroup;      // the screen's filter on Werkspan; nullptr: every record
        QList<QList<Totals>> weeks; // employees 1 to 3 afterwards
        int shown;
    } runs[] = {
        {"daily over typed totals", OvertimeMethod::Daily, nullptr, {daily, daily, daily}, 3},
        {"daily again", OvertimeMethod::Daily, nullptr, {daily, daily, daily}, 3},
        {"full hours replaces daily",
         OvertimeMethod::FullHours,
         nullptr,
         {fullHours, fullHours, fullHours},
         3},
        {"daily of the group shown", OvertimeMethod::Daily, "O'Brien", {fullHours, daily, daily}, 2},
        {"nobody shown: nothing", OvertimeMethod::FullHours, "nobody", {fullHours, daily, daily}, 0},
    };
    for (const auto &r : runs) {
        // Taking off the last run's filter makes a run without a group cover all three employees
        // again.
        dm->Table16.setFiltered(false);
        if (r.onlyGroup)
            showOnly(QString::fromUtf8(r.onlyGroup));
        ScriptedDialogue dialogue;
        EXPECT_TRUE(attendance::computeOvertimeTotals(dm->Table16, dm->TableBSUre, r.method, dialogue))
            << r.what;
        // The bar counts the records shown and not those in the table. With nobody shown it runs
        // from 0 to 0 without a step, and the calculation still returns true.
        EXPECT_EQ(dialogue.lines, bar(r.shown)) << r.what;
        for (int n : {1, 2, 3}) {
            for (int w = 1; w <= data::RegisterWeeks; ++w)
                EXPECT_EQ(week(n, w), r.weeks[n - 1][w - 1])
                    << r.what << ", employee " << n << ", week " << w;
            EXPECT_EQ(stored(n, others), othersBefore) << r.what << ", employee " << n;
        }
    }
}

// ---- Posting to the pay sheet ----

class RegisterPosting : public RegisterTotalsTest
{
protected:
    // The record of employee 3 has "Betaal nie" in Betaal, yet the cases below expect the same
    // quantities for this employee as for 2. That field must not keep a record out of the posting.
    void SetUp() override
    {
        RegisterTotalsTest::SetUp();
        addEmployee(1, QStringLiteral("Anna"), QStringLiteral("1"), {}, QStringLiteral("A"));
        addEmployee(2, QStringLiteral("Sean"), QStringLiteral("2"), {}, QStringLiteral("O'Brien"));
        addEmployee(3, QStringLiteral("Carl"), QStringLiteral("3"), {}, QStringLiteral("O'Brien"));
        setSheet(3, {{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}});
        dm->Table16.open();
    }
};

TEST_F(RegisterPosting, TheTotalsOfWeeksOneToSixBecomeTheQuantities)
{
    const QStringList posted{QStringLiteral("Hoev1"), QStringLiteral("Hoev2"), QStringLiteral("Hoev3"),
                             QStringLiteral("UreGewerk")};
    // Normal 45 in weeks 1 and 2, rate 1 3 and 2.5, rate 2 4 and 1 (week 6), all 52, 47.5 and 1;
    // weeks 7 and 8 not posted.
    const Values register_{
        {QStringLiteral("W1N"), 45.0},   {QStringLiteral("W2N"), 45.0},   {QStringLiteral("W1O1"), 3.0},
        {QStringLiteral("W2O1"), 2.5},   {QStringLiteral("W1O2"), 4.0},   {QStringLiteral("W6O2"), 1.0},
        {QStringLiteral("W1tot"), 52.0}, {QStringLiteral("W2tot"), 47.5}, {QStringLiteral("W6tot"), 1.0},
        {QStringLiteral("W7N"), 40.0},   {QStringLiteral("W7O1"), 7.0},   {QStringLiteral("W8O2"), 6.0},
        {QStringLiteral("W8tot"), 53.0}};
    // Hours typed for Monday of week 1 without any total for that week. The case that uses this
    // expects 0, so the posting adds up the weekly totals and does not go back to the days.
    const Values lateWeeksOnly{{QStringLiteral("W7N"), 40.0},
                               {QStringLiteral("W7tot"), 40.0},
                               {QStringLiteral("W8O1"), 5.0},
                               {QStringLiteral("1M"), 8.0}};
    const auto quantities = [](double hoev1, double hoev2, double hoev3, double worked) {
        return QList<double>{hoev1, hoev2, hoev3, worked};
    };
    const QList<double> before = quantities(1, 2, 3, 4);
    // Normal hours are 45 + 45 = 90, or 10 days at 9 hours each. Rate 1 gives 3 + 2.5 = 5.5, rate
    // 2 gives 4 + 1 = 5 and all hours 52 + 47.5 + 1 = 100.5. Only the first quantity is converted;
    // the other three are hours in both modes.
    const QList<double> days = quantities(10, 5.5, 5, 100.5), hours = quantities(90, 5.5, 5, 100.5),
                        zeros = quantities(0, 0, 0, 0);
    const QString convertQuestion =
        QStringLiteral("information: Post totals to paysheet and convert hrs to days?");
    const QString hoursQuestion =
        QStringLiteral("information: Post totals to paysheet and do not convert hrs to days?");
    const auto posting = [](const QString &question, const QStringList &bar) {
        return QStringList{question + QStringLiteral(" -> Yes")} + bar;
    };
    // A factor that cannot be read is noticed after the question and after the bar has appeared,
    // but before the first record. The transcript therefore holds no step, and the bar is hidden
    // before the error is shown.
    const auto failed = [&](const QString &text) {
        return posting(convertQuestion,
                       {QStringLiteral("bar 0..3"), QStringLiteral("bar hidden"),
                        QStringLiteral("error: '%1' is not a valid floating point value").arg(text)});
    };
    // The defaults describe the plain run: converting by 9, a decimal point, the answer Yes, all
    // records shown and success. A case names only what differs, in the order of these members, as
    // designated initialisers require.
    struct Case
    {
        const char *what;
        bool convert = true;
        QString factor = QStringLiteral("9");
        QChar separator = QLatin1Char('.');
        Values totals;
        bool answer = true;
        const char *onlyGroup = nullptr; // nullptr: every record
        bool done = true;
        QList<QList<double>> after; // employees 1 to 3
        QStringList transcript;
    };
    // Only a factor of 0 is replaced by 9; -9 is used as it stands and gives -10 days. When hours
    // are not converted the factor is not read at all, so "abc" does no harm there. A blank
    // register divided by -9 may give a negative zero, which still compares equal to 0.
    const Case cases[] = {
        {.what = "converting by 9",
         .totals = register_,
         .after = {days, days, days},
         .transcript = posting(convertQuestion, bar(3))},
        {.what = "not converting",
         .convert = false,
         .totals = register_,
         .after = {hours, hours, hours},
         .transcript = posting(hoursQuestion, bar(3))},
        {.what = "not converting reads no factor",
         .convert = false,
         .factor = QStringLiteral("abc"),
         .totals = register_,
         .after = {hours, hours, hours},
         .transcript = posting(hoursQuestion, bar(3))},
        {.what = "a factor of 0 is taken as 9",
         .factor = QStringLiteral("0"),
         .totals = register_,
         .after = {days, days, days},
         .transcript =
             posting(convertQuestion,
                     QStringList{QStringLiteral("bar 0..3"),
                                 QStringLiteral("message: Hours per day is invalid and now took as 9")} +
                         steps(3) + QStringList{QStringLiteral("bar hidden")})},
        {.what = "a negative factor as it is",
         .factor = QStringLiteral("-9"),
         .totals = register_,
         .after = {quantities(-10, 5.5, 5, 100.5), quantities(-10, 5.5, 5, 100.5),
                   quantities(-10, 5.5, 5, 100.5)},
         .transcript = posting(convertQuestion, bar(3))},
        {.what = "letters for the factor",
         .factor = QStringLiteral("abc"),
         .totals = register_,
         .done = false,
         .after = {before, before, before},
         .transcript = failed(QStringLiteral("abc"))},
        {.what = "an empty factor",
         .factor = QString(),
         .totals = register_,
         .done = false,
         .after = {before, before, before},
         .transcript = failed(QString())},
        {.what = "a decimal comma under a comma separator",
         .factor = QStringLiteral("9,5"),
         .separator = QLatin1Char(','),
         .totals = register_,
         .after = {quantities(90 / 9.5, 5.5, 5, 100.5), quantities(90 / 9.5, 5.5, 5, 100.5),
                   quantities(90 / 9.5, 5.5, 5, 100.5)},
         .transcript = posting(convertQuestion, bar(3))},
        {.what = "a decimal comma under a point separator",
         .factor = QStringLiteral("9,5"),
         .totals = register_,
         .done = false,
         .after = {before, before, before},
         .transcript = failed(QStringLiteral("9,5"))},
        {.what = "a blank register posts 0",
         .factor = QStringLiteral("-9"),
         .totals = {},
         .after = {zeros, zeros, zeros},
         .transcript = posting(convertQuestion, bar(3))},
        {.what = "weeks 7 and 8 are not posted",
         .convert = false,
         .totals = lateWeeksOnly,
         .after = {zeros, zeros, zeros},
         .transcript = posting(hoursQuestion, bar(3))},
        {.what = "No to the question",
         .totals = register_,
         .answer = false,
         .done = false,
         .after = {before, before, before},
         .transcript = {convertQuestion + QStringLiteral(" -> No")}},
        {.what = "the group shown only",
         .totals = register_,
         .onlyGroup = "O'Brien",
         .after = {before, days, days},
         .transcript = posting(convertQuestion, bar(2))},
    };
    for (const auto &c : cases) {
        platform::core::RegionalSettings regional;
        // The separator decides how the factor is read: "9,5" is 9.5 under a comma but an error
        // under a point.
        regional.decimalSeparator = c.separator;
        platform::core::RegionalSettings::setCurrent(regional);
        // The filter has to be off before the sheets are written and refreshed, so that each case
        // starts with all employees in view; the group is applied only afterwards.
        dm->Table16.setFiltered(false);
        Values values;
        // First all register fields blank, then the totals of the case, then the quantities 1 to
        // 4. Those four values are what the refused runs expect to find unchanged.
        for (const QString &field : data::registerFields())
            values.push_back({field, QVariant()});
        values += c.totals;
        values += Values{{QStringLiteral("Hoev1"), 1.0},
                         {QStringLiteral("Hoev2"), 2.0},
                         {QStringLiteral("Hoev3"), 3.0},
                         {QStringLiteral("UreGewerk"), 4.0}};
        for (int n : {1, 2, 3})
            setSheet(n, values);
        dm->Table16.refresh();
        if (c.onlyGroup)
            showOnly(QString::fromUtf8(c.onlyGroup));
        // Taken after the case's values are in place, to show that posting reads the register
        // without writing to it.
        const Record registerBefore = stored(1, data::registerFields());

        // A factor of 0 is taken as 9 again at the next run: the box keeps its text.
        for (int run = 0; run < (c.factor == QLatin1String("0") ? 2 : 1); ++run) {
            ScriptedDialogue dialogue;
            // The dialogue is new for each run and holds a single answer, so a second question
            // would find none prepared.
            dialogue.answers = {c.answer};
            EXPECT_EQ(attendance::postRegisterTotals(dm->Table16, c.convert, c.factor, dialogue), c.done)
                << c.what;
            EXPECT_EQ(dialogue.lines, c.transcript) << c.what << ", run " << run + 1;
            for (int n : {1, 2, 3}) {
                const Record r = stored(n, posted);
                QList<double> got;
                for (const QString &field : posted)
                    got << r.at(field).toDouble();
                // The comparison is exact, so the expected quotient is written as 90 / 9.5 and not
                // as a rounded number.
                EXPECT_EQ(got, c.after[n - 1]) << c.what << ", employee " << n;
            }
            EXPECT_EQ(stored(1, data::registerFields()), registerBefore)
                << c.what << ": the register unchanged";
        }
    }
}

// ---- The special calculation, the week-1 addition and the special post ----

class RegisterSpecial : public RegisterTotalsTest
{
protected:
    void SetUp() override
    {
        RegisterTotalsTest::SetUp();
        addEmployee(1, QStringLiteral("Anna"), QStringLiteral("1"));
        dm->Table16.open();
    }

    // Employee 1's register blank but for these values.
    void setRegister(const Values &values)
    {
        Values all;
        // The blanks go first so that the given values, which follow in the same list, have the
        // last word on any field named twice.
        for (const QString &field : data::registerFields())
            all.push_back({field, QVariant()});
        setSheet(1, all + values);
        dm->Table16.refresh();
    }

    // Monday to Friday `hours` in each of the weeks given.
    static Values weekdays(const QList<int> &weeks, double hours)
    {
        Values out;
        for (int w : weeks)
            for (int d = data::Monday; d <= data::Friday; ++d)
                out.push_back({data::registerDayField(w, d), hours});
        return out;
    }
};

// Unlike the two overtime methods, this calculation leaves Saturday out even of the week's total:
// five days of 10 and a Saturday of 6 give 50 and not 56. A holiday not worked earns no credit
// either, so four days of 9 beside one give 36 normal hours.
TEST_F(RegisterSpecial, SpecialCalculationSplitsEveryWeekLeavingSaturdayOut)
{
    // Every total typed 99 and W1N lowered by a lunch deduction to 41 beforehand.
    Values typed;
    // Totals that are wrong in all eight weeks make a week the calculation skipped stand out as
    // 99, since the weeks a case does not name are expected to be 0.
    for (int w = 1; w <= data::RegisterWeeks; ++w)
        for (const QString &total : data::registerWeekFields(w).mid(data::RegisterDays))
            typed.push_back({total, 99.0});
    typed.push_back({QStringLiteral("W1N"), 41.0});
    // Week 6 takes its holidays from week 5: with 5M marked, the 10 hours of 6M all go to rate 2.
    // Marking 8M moves nothing in week 8, whose weekdays still split into 45 and 5. With a
    // calendar of four weeks, weeks 5 to 8 get their totals but no split.
    const struct
    {
        const char *what;
        Values days;
        QStringList holidays;
        int calendarWeeks;
        std::map<int, Totals> weeks; // the weeks not named: 0/0/0/0
    } cases[] = {
        {"Monday to Friday 10, Saturday 6",
         weekdays({1}, 10) + Values{{QStringLiteral("1S"), 6.0}},
         {},
         8,
         {{1, {50, 45, 5, 0}}}},
        {"Wednesday a holiday not worked, the others 9",
         Values{{QStringLiteral("1M"), 9.0},
                {QStringLiteral("1T"), 9.0},
                {QStringLiteral("1Th"), 9.0},
                {QStringLiteral("1F"), 9.0}},
         {QStringLiteral("1W")},
         8,
         {{1, {36, 36, 0, 0}}}},
        {"Wednesday a holiday worked 9, the others 9",
         weekdays({1}, 9),
         {QStringLiteral("1W")},
         8,
         {{1, {45, 36, 0, 9}}}},
        {"Sunday 4 beside a 9-hour week",
         weekdays({1}, 9) + Values{{QStringLiteral("1Su"), 4.0}},
         {},
         8,
         {{1, {49, 45, 0, 4}}}},
        {"week 6 by week 5's Monday, a holiday",
         Values{{QStringLiteral("6M"), 10.0}},
         {QStringLiteral("5M")},
         8,
         {{6, {10, 0, 0, 10}}}},
        {"weeks 2 and 8 by their calendar weeks",
         weekdays({2, 8}, 10) + Values{{QStringLiteral("8Su"), 3.0}},
         {QStringLiteral("8M")},
         8,
         {{2, {50, 45, 5, 0}}, {8, {53, 45, 5, 3}}}},
        {"no rows for week 5: weeks 5 to 8 totals only",
         weekdays({4, 5, 6, 7, 8}, 10),
         {},
         4,
         {{4, {50, 45, 5, 0}},
          {5, {50, 0, 0, 0}},
          {6, {50, 0, 0, 0}},
          {7, {50, 0, 0, 0}},
          {8, {50, 0, 0, 0}}}},
    };
    for (const auto &c : cases) {
        setCalendar(c.holidays, false, c.calendarWeeks);
        setRegister(typed + c.days);
        // The day codes begin with a digit and the weekly totals with W, so this pattern selects
        // the days alone.
        const Record daysBefore =
            stored(1, data::registerFields().filter(QRegularExpression(QStringLiteral("^\\d"))));
        // The second run starts from the first one's results and must give the same, so the totals
        // are replaced and not added to.
        for (int run = 1; run <= 2; ++run) {
            ScriptedDialogue dialogue;
            EXPECT_TRUE(attendance::computeSpecialTotals(dm->Table16, dm->TableBSUre, dialogue)) << c.what;
            EXPECT_EQ(dialogue.lines, bar(1)) << c.what;
            for (int w = 1; w <= data::RegisterWeeks; ++w) {
                const auto it = c.weeks.find(w);
                EXPECT_EQ(week(1, w), (it == c.weeks.end() ? Totals{0, 0, 0, 0} : it->second))
                    << c.what << ", run " << run << ", week " << w;
            }
            EXPECT_EQ(stored(1, data::registerFields().filter(QRegularExpression(QStringLiteral("^\\d")))),
                      daysBefore)
                << c.what << ": the days unchanged";
        }
    }
}

// Each run works out week 1 from its days and adds the result to what the totals hold. Five days
// of 10, Saturday 5 and Sunday 2 make 57 in all, 45 normal, 5 at rate 1 and 2 at rate 2.
TEST_F(RegisterSpecial, AddWeekSixAddsWeekOnesSplitOnTopAtEveryRun)
{
    const Values days = weekdays({1}, 10) + Values{{QStringLiteral("1S"), 5.0}, {QStringLiteral("1Su"), 2.0}};
    const Values week1Typed{{QStringLiteral("W1tot"), 45.0},
                            {QStringLiteral("W1N"), 45.0},
                            {QStringLiteral("W1O1"), 0.0},
                            {QStringLiteral("W1O2"), 0.0}};
    // Week 2 typed and worked: never read, never written.
    const Values week2{{QStringLiteral("2M"), 12.0},
                       {QStringLiteral("W2tot"), 7.0},
                       {QStringLiteral("W2N"), 6.0},
                       {QStringLiteral("W2O1"), 5.0},
                       {QStringLiteral("W2O2"), 4.0}};
    // On 45/45/0/0 the first run gives 102/90/5/2 and the second 159/135/10/4. Saturday's 5 hours
    // count in the total but at no rate, unless Saturday is a holiday; then they join Sunday's 2
    // at rate 2, which makes 7.
    const struct
    {
        const char *what;
        Values totals;
        QStringList holidays;
        QList<Totals> runs; // week 1 after each run
    } cases[] = {
        {"on totals 45/45/0/0", week1Typed, {}, {{102, 90, 5, 2}, {159, 135, 10, 4}}},
        {"on blank totals", {}, {}, {{57, 45, 5, 2}}},
        {"Saturday a holiday", {}, {QStringLiteral("1S")}, {{57, 45, 5, 7}, {114, 90, 10, 14}}},
    };
    for (const auto &c : cases) {
        setCalendar(c.holidays);
        setRegister(days + c.totals + week2);
        // The register is set once for each case and not before each run, so that the second run
        // adds to the first one's totals.
        for (int run = 0; run < c.runs.size(); ++run) {
            ScriptedDialogue dialogue;
            EXPECT_TRUE(attendance::addWeekOneSpecial(dm->Table16, dm->TableBSUre, dialogue)) << c.what;
            EXPECT_EQ(dialogue.lines, bar(1)) << c.what;
            EXPECT_EQ(week(1, 1), c.runs[run]) << c.what << ", run " << run + 1;
            EXPECT_EQ(week(1, 2), (Totals{7, 6, 5, 4})) << c.what << ", run " << run + 1;
            EXPECT_EQ(stored(1, {QStringLiteral("1S"), QStringLiteral("2M")}),
                      (Record{{QStringLiteral("1S"), 5.0}, {QStringLiteral("2M"), 12.0}}))
                << c.what;
        }
    }
}

// A week counts 5 days when each weekday from Monday to Friday has more than 6 hours; exactly 6 is
// too little. A Saturday of at least 6 hours adds one day, but only to such a week. Sunday adds
// nothing.
TEST_F(RegisterSpecial, AttendanceDaysCountFullWeeksAndTheirSaturdays)
{
    using Week = std::array<double, 7>;
    // Weeks left out of a case's list are filled with zeros, so {full} means week 1 worked and the
    // other seven empty.
    const Week full{10, 10, 10, 10, 10, 0, 0}, none{};
    // The last case adds up to 11: 5 for week 1, and 5 plus 1 for the Saturday of week 8, whose 9
    // Sunday hours do not count.
    const struct
    {
        const char *what;
        std::array<Week, 8> weeks;
        int days;
    } cases[] = {
        {"nothing worked", {}, 0},
        {"a full week", {full}, 5},
        {"a weekday of exactly 6 hours: not full", {Week{10, 10, 6, 10, 10, 8, 0}}, 0},
        {"a weekday of 6.01 hours: full", {Week{10, 10, 6.01, 10, 10, 0, 0}}, 5},
        {"Saturday exactly 6 in a full week", {Week{10, 10, 10, 10, 10, 6, 0}}, 6},
        {"Saturday 5.99 in a full week", {Week{10, 10, 10, 10, 10, 5.99, 0}}, 5},
        {"Saturday 8 in a week not full", {Week{10, 10, 10, 10, 0, 8, 0}}, 0},
        {"a full week 7", {none, none, none, none, none, none, full, none}, 5},
        {"weeks 1 and 8 full, Saturday 7 in week 8",
         {full, none, none, none, none, none, none, Week{7, 7, 7, 7, 7, 7, 9}},
         11},
    };
    for (const auto &c : cases)
        EXPECT_EQ(attendance::attendanceDays(c.weeks), c.days) << c.what;
}

// Each case fills the sheet and the days, runs the special calculation and then the posting, and
// checks three groups of fields: those the posting writes, the ten descriptions, and those it must
// leave as they were.
TEST_F(RegisterSpecial, SpecialPostWritesTheDailyRateLayout)
{
    const QStringList descriptions{QStringLiteral("TOTAL DAILY RATE"), QStringLiteral("Basic Daily Rate"),
                                   QStringLiteral("Ration"),           QStringLiteral("Pack Rate"),
                                   QStringLiteral("Saturday"),         QStringLiteral("Normal Overtime"),
                                   QStringLiteral("Special Overtime"), QStringLiteral("Leave / Sick Leave"),
                                   QStringLiteral("Piece Work"),       QStringLiteral("Attendance Bonus")};
    QStringList beskr;
    for (int i = 1; i <= 10; ++i)
        beskr << QStringLiteral("Beskr%1").arg(i);
    // Tarief1 and Tarief3 belong to this group because the posting derives other rates from them
    // but must not change them.
    const QStringList untouched{
        QStringLiteral("Hoev3"),   QStringLiteral("Hoev4"),   QStringLiteral("Hoev8"),
        QStringLiteral("Hoev9"),   QStringLiteral("Tarief1"), QStringLiteral("Tarief3"),
        QStringLiteral("Tarief4"), QStringLiteral("Tarief8"), QStringLiteral("Tarief9")};
    const QStringList written{
        QStringLiteral("Hoev1"),     QStringLiteral("Hoev2"),   QStringLiteral("Hoev5"),
        QStringLiteral("Hoev6"),     QStringLiteral("Hoev7"),   QStringLiteral("Hoev10"),
        QStringLiteral("UreGewerk"), QStringLiteral("Tarief2"), QStringLiteral("Tarief5"),
        QStringLiteral("Tarief6"),   QStringLiteral("Tarief7"), QStringLiteral("Tarief10"),
        QStringLiteral("Bedrag9"),   QStringLiteral("Bal7")};
    // The record before: lines 3, 4, 8, 9 and the written fields hold values of their own.
    const Values before{{QStringLiteral("Hoev1"), 1.0},      {QStringLiteral("Hoev2"), 2.0},
                        {QStringLiteral("Hoev3"), 3.0},      {QStringLiteral("Hoev4"), 4.0},
                        {QStringLiteral("Hoev5"), 5.0},      {QStringLiteral("Hoev6"), 6.0},
                        {QStringLiteral("Hoev7"), 7.0},      {QStringLiteral("Hoev8"), 8.0},
                        {QStringLiteral("Hoev9"), 9.0},      {QStringLiteral("Hoev10"), 10.0},
                        {QStringLiteral("UreGewerk"), 11.0}, {QStringLiteral("Tarief1"), 180.0},
                        {QStringLiteral("Tarief2"), 1.0},    {QStringLiteral("Tarief3"), 20.0},
                        {QStringLiteral("Tarief4"), 4.0},    {QStringLiteral("Tarief5"), 1.0},
                        {QStringLiteral("Tarief6"), 1.0},    {QStringLiteral("Tarief7"), 1.0},
                        {QStringLiteral("Tarief8"), 8.0},    {QStringLiteral("Tarief9"), 9.0},
                        {QStringLiteral("Tarief10"), 1.0},   {QStringLiteral("Bedrag9"), 0.0},
                        {QStringLiteral("Bal7"), 1000.0}};
    // Descriptions of the lines before: "old 1" ... "old 10".
    Values oldTexts;
    for (int i = 1; i <= 10; ++i)
        oldTexts.push_back({QStringLiteral("Beskr%1").arg(i), QStringLiteral("old %1").arg(i)});
    // Weeks 1 to 4 Monday to Friday 10, Saturday 6 in weeks 1 and 2.
    const Values days =
        weekdays({1, 2, 3, 4}, 10) + Values{{QStringLiteral("1S"), 6.0}, {QStringLiteral("2S"), 6.0}};
    // The values stand in the order of `written`, with which they are compared by position. The
    // parameters are the four that change between cases: the factor affects only the first,
    // Tarief3 the other three.
    const auto layout = [&](double hoev1, double tarief2, double tarief6, double tarief7) {
        return QList<double>{hoev1, 0, 12.0 / 9, 20, 0, 22, 200, tarief2, 270, tarief6, tarief7, 5, 110, 890};
    };
    // Normal hours 4 x 45 = 180 give 20 days, and Saturday's 12 hours are divided by 9 even under
    // another factor. Tarief2 is 180 - 20 = 160; 160 / 9 times 1.5 and times 2 give 26.6667 and
    // 35.5556. Tarief5 is 1.5 x 180 = 270. The 22 attendance days at 5 make 110, which takes Bal7
    // from 1000 to 890.
    const QList<double> posted = layout(20, 160, 26.6667, 35.5556);
    // Picks the starting values in the order of `written`, because a refused posting must leave
    // each of these fields as it was.
    QList<double> unchanged;
    for (const QString &field : written)
        for (const auto &[name, value] : before)
            if (name == field)
                unchanged << value.toDouble();
    const QString question =
        QStringLiteral("information: Post totals to paysheet and convert hrs to days? -> Yes");
    // The rerun still expects 890 in Bal7; taking the 110 off a second time would give 780. With
    // Tarief3 at 200, above the 180 of Tarief1, the derived rates go negative and are posted like
    // that: 180 - 200 = -20.
    const struct
    {
        const char *what;
        QString factor;
        double tarief3;
        int runs;
        bool done;
        QList<double> after;
        QStringList transcript; // of each run
    } cases[] = {
        {"factor 9", QStringLiteral("9"), 20, 1, true, posted, QStringList{question} + bar(1)},
        {"a rerun: the same, Bal7 not moved again", QStringLiteral("9"), 20, 2, true, posted,
         QStringList{question} + bar(1)},
        {"a factor of 0 is taken as 9", QStringLiteral("0"), 20, 1, true, posted,
         QStringList{question, QStringLiteral("bar 0..1"),
                     QStringLiteral("message: Hours per day is invalid and now took as 9"),
                     QStringLiteral("step"), QStringLiteral("bar hidden")}},
        {"a negative factor as it is", QStringLiteral("-9"), 20, 1, true, layout(-20, 160, 26.6667, 35.5556),
         QStringList{question} + bar(1)},
        {"letters for the factor: nothing", QStringLiteral("abc"), 20, 1, false, unchanged,
         QStringList{question, QStringLiteral("bar 0..1"), QStringLiteral("bar hidden"),
                     QStringLiteral("error: 'abc' is not a valid floating point value")}},
        {"Tarief3 above Tarief1: negative rates", QStringLiteral("9"), 200, 1, true,
         layout(20, -20, -3.3333, -4.4444), QStringList{question} + bar(1)},
    };
    for (const auto &c : cases) {
        setCalendar({});
        // Tarief3 is named a second time at the end of the list, so that the value of the case
        // replaces the 20 set before.
        setRegister(days + before + oldTexts + Values{{QStringLiteral("Tarief3"), c.tarief3}});
        ScriptedDialogue special;
        // The posting reads the weekly totals, so they have to be computed from the days first. If
        // this step fails, the remaining checks would mean nothing, hence the assertion that ends
        // the test.
        ASSERT_TRUE(attendance::computeSpecialTotals(dm->Table16, dm->TableBSUre, special));
        // Read after the calculation, which has just changed the weekly totals, so that the later
        // comparison covers the posting alone.
        const Record kept = stored(1, untouched + data::registerFields());
        for (int run = 1; run <= c.runs; ++run) {
            ScriptedDialogue dialogue;
            dialogue.answers = {true};
            EXPECT_EQ(attendance::specialPost(dm->Table16, c.factor, dialogue), c.done) << c.what;
            EXPECT_EQ(dialogue.lines, c.transcript) << c.what << ", run " << run;
            const Record r = stored(1, written);
            // The narrow tolerance still tells 26.6667 from the unrounded 26.66666..., so the two
            // overtime rates have to be stored rounded to four decimals.
            for (int i = 0; i < written.size(); ++i)
                EXPECT_NEAR(r.at(written[i]).toDouble(), c.after[i], 1e-9)
                    << c.what << ", run " << run << ", " << written[i].toStdString();
            const Record texts = stored(1, beskr);
            // The descriptions change together or not at all: a posting that fails on its factor
            // must leave all ten old texts.
            for (int i = 0; i < beskr.size(); ++i)
                EXPECT_EQ(texts.at(beskr[i]).toString(),
                          c.done ? descriptions[i] : QStringLiteral("old %1").arg(i + 1))
                    << c.what << ", " << beskr[i].toStdString();
            EXPECT_EQ(stored(1, untouched + data::registerFields()), kept) << c.what;
        }
    }
    // The exact quotient of the Saturday line, unrounded.
    EXPECT_EQ(stored(1, {QStringLiteral("Hoev5")}).at(QStringLiteral("Hoev5")).toDouble(), 12.0 / 9);
}

// After No the call returns false and the transcript ends with the question. No bar appears, Hoev1
// keeps its 3 and the description stays blank.
TEST_F(RegisterSpecial, SpecialPostAskedNoChangesNothing)
{
    setRegister({{QStringLiteral("W1N"), 45.0}, {QStringLiteral("Hoev1"), 3.0}});
    ScriptedDialogue dialogue;
    dialogue.answers = {false};
    EXPECT_FALSE(attendance::specialPost(dm->Table16, QStringLiteral("9"), dialogue));
    EXPECT_EQ(dialogue.lines, QStringList{QStringLiteral(
                                  "information: Post totals to paysheet and convert hrs to days? -> No")});
    EXPECT_EQ(stored(1, {QStringLiteral("Hoev1"), QStringLiteral("Beskr1")}),
              (Record{{QStringLiteral("Hoev1"), 3.0}, {QStringLiteral("Beskr1"), QVariant()}}));
}

// ---- The lunch deduction and the hours-worked fill ----

class RegisterLunch : public RegisterSpecial
{
};

// Each day of at least 5 hours takes the lunch time off its week's normal total, at the weekend
// too. With 30 minutes, five days of 9 and a Sunday of 6 make six deductions of half an hour, 40 -
// 3 = 37; the Saturday of 4 hours is too short.
TEST_F(RegisterLunch, EachDayOfFiveHoursLowersItsWeeksNormalTotal)
{
    const QString question = QStringLiteral("warning: Bring into account - unpaid lunch hours ?  -> Yes");
    // Builds the line the dialogue records for the input box: the typed text in quotes, or Cancel
    // when there was no input. An empty text prints as "" and so stays distinct from Cancel.
    const auto input = [](const std::optional<QString> &typed) {
        return QStringLiteral(
                   "input Specify the lunch time in minutes per day / Lunch time in minutes per day [] -> %1")
            .arg(typed ? QLatin1Char('"') + *typed + QLatin1Char('"') : QStringLiteral("Cancel"));
    };
    // Every week's totals typed: tot 50, normal 40, rate 1 5, rate 2 2.
    Values totals;
    // The totals come in the order total, normal, rate 1 and rate 2. Only the 40 may change; the
    // other three are there to show that the deduction leaves them alone.
    for (int w = 1; w <= data::RegisterWeeks; ++w) {
        const QStringList t = data::registerWeekFields(w).mid(data::RegisterDays);
        totals += Values{{t[0], 50.0}, {t[1], 40.0}, {t[2], 5.0}, {t[3], 2.0}};
    }
    using Normals = std::map<int, double>; // the weeks not named keep 40
    // A case names what differs from a single run with a decimal point and the answer Yes. A week
    // missing from `normal` is expected to keep its 40.
    struct Case
    {
        const char *what;
        Values days{};
        QList<std::optional<QString>> inputs{};
        QChar separator = QLatin1Char('.');
        bool yes = true;
        int runs = 1;
        bool done = true;
        Normals normal{};
        QStringList transcript{};
    };
    const auto ran = [&](const QString &typed) { return QStringList{question, input(typed)} + bar(1); };
    // The deduction is not held at 0: two days in week 3 take a normal total of 0 to -1. A
    // negative entry adds, so -30 raises 40 to 40.5. Days in weeks 6 to 8 are not counted, and a
    // second run deducts again, 40 - 2.5 - 2.5 = 35.
    const Case cases[] = {
        {.what = "30 minutes, Monday to Friday 9, Saturday 4, Sunday 6",
         .days = weekdays({1}, 9) + Values{{QStringLiteral("1S"), 4.0}, {QStringLiteral("1Su"), 6.0}},
         .inputs = {QStringLiteral("30")},
         .normal = {{1, 37}},
         .transcript = ran(QStringLiteral("30"))},
        {.what = "exactly 5 hours counts, 4.99 not",
         .days = {{QStringLiteral("1M"), 5.0}, {QStringLiteral("1T"), 4.99}},
         .inputs = {QStringLiteral("60")},
         .normal = {{1, 39}},
         .transcript = ran(QStringLiteral("60"))},
        {.what = "45 minutes, two days of week 2",
         .days = {{QStringLiteral("2W"), 8.0}, {QStringLiteral("2Su"), 5.5}},
         .inputs = {QStringLiteral("45")},
         .normal = {{2, 38.5}},
         .transcript = ran(QStringLiteral("45"))},
        {.what = "a normal total of 0 goes below 0",
         .days =
             Values{{QStringLiteral("W3N"), 0.0}, {QStringLiteral("3M"), 10.0}, {QStringLiteral("3T"), 10.0}},
         .inputs = {QStringLiteral("30")},
         .normal = {{3, -1}},
         .transcript = ran(QStringLiteral("30"))},
        {.what = "twice deducts twice",
         .days = weekdays({5}, 9),
         .inputs = {QStringLiteral("30"), QStringLiteral("30")},
         .runs = 2,
         .normal = {{5, 35}},
         .transcript = ran(QStringLiteral("30"))},
        {.what = "0 minutes changes nothing",
         .days = weekdays({1}, 9),
         .inputs = {QStringLiteral("0")},
         .transcript = ran(QStringLiteral("0"))},
        {.what = "week 6 never",
         .days = weekdays({6, 7, 8}, 9),
         .inputs = {QStringLiteral("30")},
         .transcript = ran(QStringLiteral("30"))},
        {.what = "a fraction under a comma separator",
         .days = {{QStringLiteral("4M"), 8.0}},
         .inputs = {QStringLiteral("7,5")},
         .separator = QLatin1Char(','),
         .normal = {{4, 40 - 7.5 / 60}},
         .transcript = ran(QStringLiteral("7,5"))},
        {.what = "a negative number adds",
         .days = {{QStringLiteral("4M"), 8.0}},
         .inputs = {QStringLiteral("-30")},
         .normal = {{4, 40.5}},
         .transcript = ran(QStringLiteral("-30"))},
        {.what = "letters",
         .days = weekdays({1}, 9),
         .inputs = {QStringLiteral("abc")},
         .done = false,
         .transcript = {question, input(QStringLiteral("abc")),
                        QStringLiteral("error: \"abc\" is not a valid integer value")}},
        {.what = "empty",
         .days = weekdays({1}, 9),
         .inputs = {QStringLiteral("")},
         .done = false,
         .transcript = {question, input(QStringLiteral("")),
                        QStringLiteral("error: \"\" is not a valid integer value")}},
        {.what = "a point under a comma separator",
         .days = weekdays({1}, 9),
         .inputs = {QStringLiteral("7.5")},
         .separator = QLatin1Char(','),
         .done = false,
         .transcript = {question, input(QStringLiteral("7.5")),
                        QStringLiteral("error: \"7.5\" is not a valid integer value")}},
        {.what = "Cancel",
         .days = weekdays({1}, 9),
         .inputs = {std::nullopt},
         .done = false,
         .transcript = {question, input(std::nullopt)}},
        {.what = "No",
         .days = weekdays({1}, 9),
         .yes = false,
         .done = false,
         .transcript = {QStringLiteral("warning: Bring into account - unpaid lunch hours ?  -> No")}},
    };
    for (const auto &c : cases) {
        platform::core::RegionalSettings regional;
        regional.decimalSeparator = c.separator;
        platform::core::RegionalSettings::setCurrent(regional);
        // The days follow the totals in the list, so a case can also replace a total, as the one
        // that sets W3N to 0 does.
        setRegister(totals + c.days);
        QStringList others;
        // Collects all register fields but the normal totals, which are the ones that begin with W
        // and also end with N.
        for (const QString &field : data::registerFields())
            if (!field.endsWith(QLatin1Char('N')) || !field.startsWith(QLatin1Char('W')))
                others << field;
        const Record kept = stored(1, others);
        ScriptedDialogue dialogue;
        for (int run = 0; run < c.runs; ++run) {
            // A new dialogue for each run keeps the lines of separate runs apart, so the
            // transcript checked after the loop is that of the last run.
            dialogue = ScriptedDialogue();
            dialogue.answers = {c.yes};
            // value() gives an empty optional when the list has no entry for this run. The case
            // answered No can therefore leave its inputs out, since it never reaches the input
            // box.
            dialogue.inputs = {c.inputs.value(run)};
            EXPECT_EQ(attendance::deductLunch(dm->Table16, dialogue), c.done) << c.what;
        }
        EXPECT_EQ(dialogue.lines, c.transcript) << c.what;
        for (int w = 1; w <= data::RegisterWeeks; ++w) {
            const auto it = c.normal.find(w);
            EXPECT_DOUBLE_EQ(week(1, w).normal, it == c.normal.end() ? 40.0 : it->second)
                << c.what << ", week " << w;
        }
        EXPECT_EQ(stored(1, others), kept) << c.what << ": days and other totals unchanged";
    }
}

// UreGewerk becomes Hoev1 times the factor on both records: 21.5 x 9 = 193.5. A blank Hoev1 counts
// as 0 and overwrites the 7 that stood there.
TEST_F(RegisterLunch, HoursWorkedFillIsLineOneTimesTheFactor)
{
    addEmployee(2, QStringLiteral("Sean"), QStringLiteral("2"));
    // Table16 has been open since SetUp and has to take in the employee just added.
    dm->Table16.refresh();
    const QString question =
        QStringLiteral("confirmation: Maak die \"Uregewerk\" kolom gelyk aan normale ure alleen ?");
    const QString refused = QStringLiteral("message: Die deeltal bevat nie 'n geldige waarde nie!");
    // The factor is read with a decimal point whatever the separator is: "8.5" works under a comma
    // and gives 182.75, while "9,5" is refused under both. It is checked before the question, so a
    // refusal shows only its message and both records keep their 7. A blank in front of the number
    // is accepted.
    const struct
    {
        const char *what;
        QString factor;
        QChar separator;
        bool yes;
        bool done;
        double worked1, worked2; // employee 1 Hoev1 21.5, employee 2 Hoev1 blank; both UreGewerk 7
        QStringList transcript;
    } cases[] = {
        {"factor 9",
         QStringLiteral("9"),
         QLatin1Char('.'),
         true,
         true,
         193.5,
         0,
         {question + QStringLiteral(" -> Yes")}},
        {"factor 0",
         QStringLiteral(" 0"),
         QLatin1Char('.'),
         true,
         true,
         0,
         0,
         {question + QStringLiteral(" -> Yes")}},
        {"a fixed-format fraction",
         QStringLiteral("8.5"),
         QLatin1Char(','),
         true,
         true,
         182.75,
         0,
         {question + QStringLiteral(" -> Yes")}},
        {"9,5 under a point separator",
         QStringLiteral("9,5"),
         QLatin1Char('.'),
         true,
         false,
         7,
         7,
         {refused}},
        {"9,5 under a comma separator",
         QStringLiteral("9,5"),
         QLatin1Char(','),
         true,
         false,
         7,
         7,
         {refused}},
        {"empty", QString(), QLatin1Char('.'), true, false, 7, 7, {refused}},
        {"No",
         QStringLiteral("9"),
         QLatin1Char('.'),
         false,
         false,
         7,
         7,
         {question + QStringLiteral(" -> No")}},
    };
    for (const auto &c : cases) {
        platform::core::RegionalSettings regional;
        regional.decimalSeparator = c.separator;
        platform::core::RegionalSettings::setCurrent(regional);
        setSheet(1, {{QStringLiteral("Hoev1"), 21.5}, {QStringLiteral("UreGewerk"), 7.0}});
        setSheet(2, {{QStringLiteral("Hoev1"), QVariant()}, {QStringLiteral("UreGewerk"), 7.0}});
        dm->Table16.refresh();
        // Starting on the last record makes the check at the end mean something, since the command
        // itself has to return to the first one.
        dm->Table16.last();
        ScriptedDialogue dialogue;
        dialogue.answers = {c.yes};
        EXPECT_EQ(attendance::fillHoursWorked(dm->Table16, c.factor, dialogue), c.done) << c.what;
        EXPECT_EQ(dialogue.lines, c.transcript) << c.what << ": no bar";
        EXPECT_DOUBLE_EQ(stored(1, {QStringLiteral("UreGewerk")}).at(QStringLiteral("UreGewerk")).toDouble(),
                         c.worked1)
            << c.what;
        EXPECT_DOUBLE_EQ(stored(2, {QStringLiteral("UreGewerk")}).at(QStringLiteral("UreGewerk")).toDouble(),
                         c.worked2)
            << c.what;
        // The position is checked only after a successful run; a refused or declined one is not
        // held to any.
        if (c.done) {
            EXPECT_TRUE(dm->Table16.bof()) << c.what << ": back on the first record";
        }
    }
}
