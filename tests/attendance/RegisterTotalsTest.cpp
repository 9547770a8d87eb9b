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

#include <map>

using attendance::OvertimeMethod;
using platform::db::Table;
using platform::db::where;

namespace {

using Values = QList<std::pair<QString, QVariant>>;
// Field name to value, of one pay-sheet record.
using Record = std::map<QString, QVariant>;

struct Totals
{
    double total, normal, rate1, rate2;
    bool operator==(const Totals &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Totals &t)
{
    return out << t.total << '/' << t.normal << '/' << t.rate1 << '/' << t.rate2;
}

class RegisterTotalsTest : public ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        setCalendar({});
    }
    void TearDown() override
    {
        platform::core::RegionalSettings::setCurrent({});
        ClockTest::TearDown();
    }

    // The calendar's rows 1M ... 8Su, 9 hours Monday to Friday and 0 at the weekend, the days
    // named holidays; without rows when empty.
    void setCalendar(const QStringList &holidays, bool empty = false)
    {
        dm->TableBSUre.close();
        {
            // One commit, not one a row.
            platform::db::Transaction unit(payroll, {QStringLiteral("BSURE.DB")});
            Table t(payroll, QStringLiteral("BSURE.DB"));
            t.open();
            while (!t.isEmpty()) {
                t.first();
                t.deleteRecord();
            }
            for (int week = 1; week <= (empty ? 0 : data::RegisterWeeks); ++week)
                for (int day = 0; day < data::RegisterDays; ++day) {
                    const QString code = data::registerDayField(week, day);
                    t.append();
                    t.fieldByName(QStringLiteral("Day")).setAsString(code);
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
        if (!t.locate({QStringLiteral("Nommer")}, {nommer}))
            return r;
        for (const QString &field : fields)
            r[field] = t.fieldByName(field).value();
        return r;
    }

    Totals week(int nommer, int w) const
    {
        const QStringList fields = data::registerWeekFields(w).mid(data::RegisterDays);
        const Record r = stored(nommer, fields);
        return {r.at(fields[0]).toDouble(), r.at(fields[1]).toDouble(), r.at(fields[2]).toDouble(),
                r.at(fields[3]).toDouble()};
    }

    void showOnly(const QString &werkspan)
    {
        dm->Table16.setFilter(where(QStringLiteral("Werkspan")) == werkspan);
        dm->Table16.setFiltered(true);
    }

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

TEST_F(RegisterWeekTotals, EachMethodSplitsAWeekByTheCalendar)
{
    using Days = QList<std::pair<const char *, double>>;
    const struct
    {
        const char *what;
        Days days; // week 1; the others blank
        QStringList holidays;
        bool emptyCalendar;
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
        setCalendar(c.holidays, c.emptyCalendar);
        for (const OvertimeMethod method : {OvertimeMethod::Daily, OvertimeMethod::FullHours}) {
            const std::optional<Totals> &expected = method == OvertimeMethod::Daily ? c.daily : c.fullHours;
            if (!expected)
                continue;
            const char *name = method == OvertimeMethod::Daily ? "daily" : "full hours";
            Values values;
            for (const QString &field : data::registerFields())
                values.push_back({field, QVariant()});
            for (const auto &[code, hours] : c.days)
                values.push_back({QString::fromLatin1(code), hours});
            setSheet(1, values);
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
    const QList<Totals> daily{{50, 42, 8, 0}, {50, 42, 8, 0}, {50, 33, 8, 9}, {50, 42, 8, 0},
                              {50, 42, 8, 0}, {50, 42, 8, 0}, typed,          typed};
    const QList<Totals> fullHours{{50, 45, 5, 0}, {50, 45, 5, 0}, {50, 45, 5, 9}, {50, 45, 5, 0},
                                  {50, 45, 5, 0}, {50, 45, 5, 0}, typed,          typed};
    const QList<Totals> untouched{typed, typed, typed, typed, typed, typed, typed, typed};
    const QStringList others{QStringLiteral("1M"),    QStringLiteral("3W"),       QStringLiteral("7S"),
                             QStringLiteral("8Su"),   QStringLiteral("Hoev1"),    QStringLiteral("Hoev2"),
                             QStringLiteral("Hoev3"), QStringLiteral("UreGewerk")};
    const Record othersBefore = stored(1, others);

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
        dm->Table16.setFiltered(false);
        if (r.onlyGroup)
            showOnly(QString::fromUtf8(r.onlyGroup));
        ScriptedDialogue dialogue;
        EXPECT_TRUE(attendance::computeOvertimeTotals(dm->Table16, dm->TableBSUre, r.method, dialogue))
            << r.what;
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
    const Values lateWeeksOnly{{QStringLiteral("W7N"), 40.0},
                               {QStringLiteral("W7tot"), 40.0},
                               {QStringLiteral("W8O1"), 5.0},
                               {QStringLiteral("1M"), 8.0}};
    const auto quantities = [](double hoev1, double hoev2, double hoev3, double worked) {
        return QList<double>{hoev1, hoev2, hoev3, worked};
    };
    const QList<double> before = quantities(1, 2, 3, 4);
    const QList<double> days = quantities(10, 5.5, 5, 100.5), hours = quantities(90, 5.5, 5, 100.5),
                        zeros = quantities(0, 0, 0, 0);
    const QString convertQuestion =
        QStringLiteral("information: Post totals to paysheet and convert hrs to days?");
    const QString hoursQuestion =
        QStringLiteral("information: Post totals to paysheet and do not convert hrs to days?");
    const auto posting = [](const QString &question, const QStringList &bar) {
        return QStringList{question + QStringLiteral(" -> Yes")} + bar;
    };
    const auto failed = [&](const QString &text) {
        return posting(convertQuestion,
                       {QStringLiteral("bar 0..3"), QStringLiteral("bar hidden"),
                        QStringLiteral("error: '%1' is not a valid floating point value").arg(text)});
    };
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
        regional.decimalSeparator = c.separator;
        platform::core::RegionalSettings::setCurrent(regional);
        dm->Table16.setFiltered(false);
        Values values;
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
        const Record registerBefore = stored(1, data::registerFields());

        // A factor of 0 is taken as 9 again at the next run: the box keeps its text.
        for (int run = 0; run < (c.factor == QLatin1String("0") ? 2 : 1); ++run) {
            ScriptedDialogue dialogue;
            dialogue.answers = {c.answer};
            EXPECT_EQ(attendance::postRegisterTotals(dm->Table16, c.convert, c.factor, dialogue), c.done)
                << c.what;
            EXPECT_EQ(dialogue.lines, c.transcript) << c.what << ", run " << run + 1;
            for (int n : {1, 2, 3}) {
                const Record r = stored(n, posted);
                QList<double> got;
                for (const QString &field : posted)
                    got << r.at(field).toDouble();
                EXPECT_EQ(got, c.after[n - 1]) << c.what << ", employee " << n;
            }
            EXPECT_EQ(stored(1, data::registerFields()), registerBefore)
                << c.what << ": the register unchanged";
        }
    }
}
