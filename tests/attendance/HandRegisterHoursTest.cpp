// The attendance register's rules: the week template, the period calendar, the hours of a day at
// its rates, and the carries of hours and leave into the pay sheet, through the real engine.

#include "ClockFixture.h"

#include "attendance/logic/AttendanceRegister.h"

#include "platform/db/Table.h"

#include <gtest/gtest.h>

#include <optional>

using attendance::RegisterDay;
using attendance::RegisterHours;
using platform::db::Table;

namespace {

// Wraps the time in an optional so that a case table can mix times with {} for an empty field.
std::optional<QTime> at(int h, int m = 0)
{
    return QTime(h, m);
}

// A day worked from 08:00 for `hours` (pair 1 only).
RegisterDay worked(const QDate &date, double normal, double hours)
{
    RegisterDay d;
    d.date = date;
    d.normal = normal;
    // Zero hours leaves the pair empty instead of giving it equal begin and end times, so the day
    // counts as not worked. Otherwise 1.5 hours gives 5400 seconds and an end of 09:30. The total
    // must stay under 16 hours, as QTime wraps at midnight and pair 1 does not.
    if (hours > 0) {
        d.begin[0] = QTime(8, 0);
        d.end[0] = QTime(8, 0).addSecs(int(hours * 3600));
    }
    return d;
}

// Both dates are used with a norm of -1, which marks a special day; the weekday of the date then
// decides between the Sunday rules and the holiday rules.
const QDate kSunday(2023, 3, 5), kWednesday(2023, 3, 1);

} // namespace

TEST(HandRegisterRules, WeekdayNormIsMinusOneOnSundayElseTheTwoShifts)
{
    struct Case
    {
        const char *dag;
        std::optional<QTime> b1, e1, b2, e2;
        double norm;
    };
    // Sunday gives -1 whatever its times, and the English name in lower case counts too. A shift
    // that ends before it begins is not wrapped (17:00 to 08:00 is -9), and a shift lacking its
    // end adds nothing, so Woensdag keeps the 4 hours of its second shift.
    const Case cases[] = {
        {"Sondag", at(8), at(12), {}, {}, -1},         {"sunday", {}, {}, {}, {}, -1},
        {"Maandag", at(8), at(12), at(13), at(17), 8}, {"Dinsdag", at(17), at(8), {}, {}, -9},
        {"Woensdag", at(8), {}, at(13), at(17), 4},    {"Donderdag", {}, {}, {}, {}, 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(attendance::weekdayNorm(QLatin1String(c.dag), c.b1, c.e1, c.b2, c.e2), c.norm)
            << c.dag;
}

TEST(HandRegisterRules, ASpecialDayFollowsItsTableAndAnOrdinaryDayItsNormalHours)
{
    struct Case
    {
        const char *what;
        RegisterDay day;
        double hourly, overtime, doubled, doubleDay, absent;
    };
    // Takes the day by value, so the case gets a copy with sv set.
    auto sick = [](RegisterDay d, double sv) {
        d.sv = sv;
        return d;
    };
    // With 9 hours per day, a holiday not worked pays 9 hourly, and a short one splits: 1.5 worked
    // gives 9 - 1.5 = 7.5 hourly and 1.5 doubled. Half an hour on a Sunday is raised to 1 doubled,
    // while 3 hours pay a full 9 hourly. On either kind of day 10 hours, more than the 9, are all
    // doubled. An ordinary day's absence is norm less worked less sick and may go negative: 8 - 6
    // - 3 = -1.
    const Case cases[] = {
        {"Sunday 0.5", worked(kSunday, -1, 0.5), 0, 0, 1, 0, 0},
        {"Sunday 1.5", worked(kSunday, -1, 1.5), 0, 0, 1.5, 0, 0},
        {"Sunday 3", worked(kSunday, -1, 3), 9, 0, 0, 0, 0},
        {"Sunday 6", worked(kSunday, -1, 6), 0, 0, 0, 1, 0},
        {"Sunday 10", worked(kSunday, -1, 10), 0, 0, 10, 0, 0},
        {"Sunday not worked", worked(kSunday, -1, 0), 0, 0, 0, 0, 0},
        {"holiday not worked", worked(kWednesday, -1, 0), 9, 0, 0, 0, 0},
        {"holiday 1", worked(kWednesday, -1, 1), 8, 0, 1, 0, 0},
        {"holiday 1.5", worked(kWednesday, -1, 1.5), 7.5, 0, 1.5, 0, 0},
        {"holiday 3", worked(kWednesday, -1, 3), 0, 0, 0, 1, 0},
        {"holiday 9", worked(kWednesday, -1, 9), 0, 0, 0, 1, 0},
        {"holiday 10", worked(kWednesday, -1, 10), 0, 0, 10, 0, 0},
        {"8 normal, 6 worked", worked(kWednesday, 8, 6), 6, 0, 0, 0, 2},
        {"and 2 sick", sick(worked(kWednesday, 8, 6), 2), 6, 0, 0, 0, 0},
        {"and 3 sick", sick(worked(kWednesday, 8, 6), 3), 6, 0, 0, 0, -1},
        {"8 normal, 9.5 worked", worked(kWednesday, 8, 9.5), 8, 1.5, 0, 0, 0},
        {"8 normal, 8 worked", worked(kWednesday, 8, 8), 8, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RegisterHours h = attendance::registerHours(c.day, 9);
        EXPECT_DOUBLE_EQ(h.hourly, c.hourly);
        EXPECT_DOUBLE_EQ(h.overtime, c.overtime);
        EXPECT_DOUBLE_EQ(h.doubled, c.doubled);
        EXPECT_DOUBLE_EQ(h.doubleDay, c.doubleDay);
        EXPECT_DOUBLE_EQ(h.absent, c.absent);
    }
}

TEST(HandRegisterRules, OnlyTheThirdPairWrapsPastMidnightAndAPairNeedsBothTimes)
{
    // The third pair runs from 22:00 to 06:00 and is taken over midnight, giving 8 hours.
    RegisterDay night;
    night.date = kWednesday;
    night.normal = 8;
    night.begin[2] = QTime(22, 0);
    night.end[2] = QTime(6, 0);
    EXPECT_DOUBLE_EQ(attendance::registerHours(night, 9).worked, 8);
    // The same times moved to the first pair are subtracted as they stand: 6 - 22 = -16. The swap
    // also leaves the third pair empty, so nothing else adds to the sum.
    RegisterDay first = night;
    std::swap(first.begin[0], first.begin[2]);
    std::swap(first.end[0], first.end[2]);
    EXPECT_DOUBLE_EQ(attendance::registerHours(first, 9).worked, -16);
    // The first pair has a begin but no end and adds nothing. The second starts at midnight, which
    // must count as a real time, so 00:00 to 04:00 gives the 4 hours.
    RegisterDay half;
    half.date = kWednesday;
    half.begin[0] = QTime(8, 0);
    half.begin[1] = QTime(0, 0);
    half.end[1] = QTime(4, 0);
    EXPECT_DOUBLE_EQ(attendance::registerHours(half, 9).worked, 4) << "00:00 is a time, an empty end none";
}

// Runs the register's functions on real tables in the payroll folder. SetUp leaves the four tables
// open with the week template seeded; each test then adds workers and days, calls a carry or fill,
// and reads the results back through the same tables.
class HandRegisterHours : public ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        // The order of the names matters: the accessors below pick the tables by position.
        for (const char *name : {"RegWeek.db", "RegPeriode.db", "RegInlees.db", "BStaat.db"}) {
            auto t = std::make_unique<Table>(payroll, QLatin1String(name));
            tables.push_back(std::move(t));
        }
        // The norm field and the index by employee number are set before the tables open. Seeding
        // has to follow the opening, because it works on the open template.
        attendance::addWeekNorm(week());
        reg().setIndexName(QStringLiteral("No"));
        for (auto &t : tables)
            t->open();
        attendance::seedWeekTemplate(week());
    }
    void TearDown() override
    {
        // The tables go first, since they were opened on the payroll that the base class looks
        // after.
        tables.clear();
        ClockTest::TearDown();
    }
    Table &week() { return *tables[0]; }
    Table &calendar() { return *tables[1]; }
    Table &reg() { return *tables[2]; }
    Table &sheet() { return *tables[3]; }

    // Sets the shift times of one weekday in the template. A time passed as {} leaves that field
    // as it was; it does not clear it.
    void setWeekday(const QString &dag, std::optional<QTime> b1, std::optional<QTime> e1,
                    std::optional<QTime> b2, std::optional<QTime> e2)
    {
        // A failed ASSERT here leaves this helper, not the test that called it, so the test goes
        // on with the template unchanged.
        ASSERT_TRUE(week().locate({QStringLiteral("Dag")}, {dag}));
        week().edit();
        const std::pair<const char *, std::optional<QTime>> times[] = {
            {"Begin1", b1}, {"Eind1", e1}, {"Begin2", b2}, {"Eind2", e2}};
        for (const auto &[field, t] : times)
            if (t)
                week().fieldByName(QLatin1String(field)).setAsTime(*t);
        week().post();
    }

    // Adds one register row with its first pair of times. Any further fields, such as leave or a
    // remark, come as name and value pairs and are set before the post.
    void addDay(int no, const QDate &date, double normal, QTime begin, QTime end,
                const QList<std::pair<QString, QVariant>> &more = {})
    {
        reg().append();
        reg().fieldByName(QStringLiteral("No")).setAsInteger(no);
        reg().fieldByName(QStringLiteral("Datum")).setAsDate(date);
        reg().fieldByName(QStringLiteral("Normale Ure")).setAsFloat(normal);
        reg().fieldByName(QStringLiteral("Begin1")).setAsTime(begin);
        reg().fieldByName(QStringLiteral("Eind1")).setAsTime(end);
        for (const auto &[field, value] : more)
            reg().fieldByName(field).setValue(value);
        reg().post();
    }

    void addWorker(int no)
    {
        sheet().append();
        sheet().fieldByName(QStringLiteral("Nommer")).setAsInteger(no);
        sheet().fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Werker %1").arg(no));
        sheet().fieldByName(QStringLiteral("Betaal")).setAsString(QStringLiteral("Betaal nie"));
        // The 77s are leftovers from an imagined earlier pay run. A carry must replace them, so a
        // field it skipped shows up as 77 instead of passing as 0.
        for (const char *field : {"Hoev1", "Hoev2", "Hoev3", "Hoev5", "UreGewerk"})
            sheet().fieldByName(QLatin1String(field)).setAsFloat(77);
        sheet().post();
    }

    // Moves the pay sheet's cursor to the employee before reading. If he is not found the check
    // fails but the read still happens, on whatever row is current.
    double field(int no, const char *name)
    {
        EXPECT_TRUE(sheet().locate({QStringLiteral("Nommer")}, {no}));
        return sheet().fieldByName(QLatin1String(name)).asFloat();
    }
    QString text(int no, const char *name)
    {
        EXPECT_TRUE(sheet().locate({QStringLiteral("Nommer")}, {no}));
        return sheet().fieldByName(QLatin1String(name)).asString();
    }

    std::vector<std::unique_ptr<Table>> tables;
};

TEST_F(HandRegisterHours, AnEmptyWeekTemplateIsSeededOnceSundayFirst)
{
    QStringList days;
    for (week().first(); !week().eof(); week().next())
        days << week().fieldByName(QStringLiteral("Dag")).asString();
    EXPECT_EQ(days.join(QLatin1Char(',')).toStdString(),
              "Sondag,Maandag,Dinsdag,Woensdag,Donderdag,Vrydag,Saterdag");
    // SetUp has already seeded the template, so this second call must find it filled and add
    // nothing.
    attendance::seedWeekTemplate(week());
    EXPECT_EQ(week().recordCount(), 7);
}

TEST_F(HandRegisterHours, TheCalendarTakesEachDatesWeekdayFromTheTemplate)
{
    // Two shifts of 4 hours give these days their norm of 8.
    for (const char *day : {"Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrydag"})
        setWeekday(QLatin1String(day), at(8), at(12), at(13), at(17));
    // Midnight in the template is no time to copy.
    setWeekday(QStringLiteral("Saterdag"), at(0), at(5), {}, {});
    // 1 to 7 March 2023 runs from a Wednesday to a Tuesday, so each weekday of the template is
    // used once.
    attendance::fillRegisterCalendar(calendar(), week(), {QDate(2023, 3, 1), QDate(2023, 3, 7)});

    QStringList rows;
    // Writes an empty Begin1 as "-". Saterdag shows why that matters: its norm of 5 is worked out
    // from 00:00 to 05:00, yet the midnight begin itself is not copied.
    for (calendar().first(); !calendar().eof(); calendar().next())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(calendar().fieldByName(QStringLiteral("Datum")).asDate().toString(Qt::ISODate),
                         calendar().fieldByName(QStringLiteral("Dag")).asString(),
                         calendar().fieldByName(QStringLiteral("Normale Ure")).asString(),
                         calendar().fieldByName(QStringLiteral("Begin1")).isNull()
                             ? QStringLiteral("-")
                             : calendar()
                                   .fieldByName(QStringLiteral("Begin1"))
                                   .asTime()
                                   .toString(QStringLiteral("HH:mm")));
    EXPECT_EQ(rows.join(QLatin1Char('\n')).toStdString(), "2023-03-01 Woensdag 8 08:00\n"
                                                          "2023-03-02 Donderdag 8 08:00\n"
                                                          "2023-03-03 Vrydag 8 08:00\n"
                                                          "2023-03-04 Saterdag 5 -\n"
                                                          "2023-03-05 Sondag -1 -\n"
                                                          "2023-03-06 Maandag 8 08:00\n"
                                                          "2023-03-07 Dinsdag 8 08:00");

    // The count of 1 also shows that a fill replaces the calendar, as the seven rows of the first
    // fill are gone.
    attendance::fillRegisterCalendar(calendar(), week(), {QDate(2023, 3, 7), QDate(2023, 3, 1)});
    EXPECT_EQ(calendar().recordCount(), 1) << "an end before the begin still writes the first date";
}

TEST_F(HandRegisterHours, CreatingTheRegisterReplacesThePaySheetEmployeesRowsOnly)
{
    setWeekday(QStringLiteral("Woensdag"), at(8), at(12), {}, {});
    // The two dates differ on purpose: Woensdag has a first shift, while Donderdag has no times in
    // the template.
    attendance::fillRegisterCalendar(calendar(), week(), {QDate(2023, 3, 1), QDate(2023, 3, 2)});
    addWorker(1);
    addWorker(2);
    // Worker 1's February row must give way to the new calendar. Employee 99 has a like row but no
    // place on the pay sheet, so his must stay.
    addDay(1, QDate(2023, 2, 1), 8, QTime(8, 0), QTime(9, 0));
    addDay(99, QDate(2023, 2, 1), 8, QTime(8, 0), QTime(9, 0));
    attendance::createRegisters(reg(), sheet(), calendar());

    std::map<int, QStringList> rows;
    for (reg().first(); !reg().eof(); reg().next())
        rows[reg().fieldByName(QStringLiteral("No")).asInteger()]
            << reg().fieldByName(QStringLiteral("Datum")).asDate().toString(Qt::ISODate) + QLatin1Char(' ') +
                   reg().fieldByName(QStringLiteral("Eind1")).asTime().toString(QStringLiteral("HH:mm")) +
                   QLatin1Char(' ') +
                   reg().fieldByName(QStringLiteral("Begin2")).asTime().toString(QStringLiteral("HH:mm"));
    // Times that are empty in the calendar arrive in the register as 00:00, not as empty fields.
    // The row of 99 was not rewritten, so its missing Begin2 still prints as nothing.
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("2023-03-01 12:00 00:00"),
                                    QStringLiteral("2023-03-02 00:00 00:00")}));
    EXPECT_EQ(rows[2], rows[1]);
    EXPECT_EQ(rows[99], QStringList{QStringLiteral("2023-02-01 09:00 ")})
        << "not on the pay sheet: untouched";
}

TEST_F(HandRegisterHours, TheHoursCarryGivesEveryEmployeeTheRoundedSumsOfHisRows)
{
    addWorker(1);
    addWorker(2);
    addWorker(3);
    // The four days take different paths: 9.5 hours on an ordinary day give 8 and 1.5 overtime, 6
    // hours give 6, a Sunday of 6 hours gives one double day, and a holiday of 1 hour gives 8
    // hourly and 1 doubled. Hours worked add up to 9.5 + 6 + 6 + 1 = 22.5.
    addDay(1, kWednesday, 8, QTime(7, 0), QTime(16, 30));
    addDay(1, QDate(2023, 3, 2), 8, QTime(7, 0), QTime(13, 0));
    addDay(1, kSunday, -1, QTime(7, 0), QTime(13, 0));
    addDay(1, QDate(2023, 3, 21), -1, QTime(7, 0), QTime(8, 0));
    // Each day is 7 hours 20 minutes. Rounding day by day would give 3 x 7.33 = 21.99, so the
    // expected 22 shows that the rounding is done on the sum.
    for (int day = 6; day <= 8; ++day)
        addDay(2, QDate(2023, 3, day), 8, QTime(7, 0), QTime(14, 20));
    attendance::carryRegisterHours(sheet(), reg(), 9);

    EXPECT_DOUBLE_EQ(field(1, "Hoev1"), 22); // 8 + 6 + 8 (the holiday's U - 1)
    EXPECT_DOUBLE_EQ(field(1, "Hoev2"), 1.5);
    EXPECT_DOUBLE_EQ(field(1, "Hoev3"), 1);
    EXPECT_DOUBLE_EQ(field(1, "Hoev5"), 1);
    EXPECT_DOUBLE_EQ(field(1, "UreGewerk"), 22.5);
    EXPECT_EQ(field(2, "Hoev1"), 22.0) << "three 7:20 days, rounded to two decimals";
    // Worker 3 has no register rows, and his 77s must still be overwritten with 0.
    for (const char *f : {"Hoev1", "Hoev2", "Hoev3", "Hoev5", "UreGewerk"})
        EXPECT_EQ(field(3, f), 0.0) << f << ": no rows, 0";
}

TEST_F(HandRegisterHours, TheLeaveCarryGivesDaysOrHoursAndOneSlashPerRemark)
{
    addWorker(1);
    addWorker(2);
    addDay(1, QDate(2023, 3, 6), 8, QTime(8, 0), QTime(16, 0), {{QStringLiteral("BV"), 4.5}});
    addDay(1, QDate(2023, 3, 7), 8, QTime(8, 0), QTime(16, 0),
           {{QStringLiteral("Opmerking"), QStringLiteral("Siek")}});
    // The one short day: 5 hours worked and 1 of SV against a norm of 8 leave 2 hours absent. The
    // other days are worked in full, so they add no absence.
    addDay(1, QDate(2023, 3, 8), 8, QTime(8, 0), QTime(13, 0), {{QStringLiteral("SV"), 1.0}});
    addDay(1, QDate(2023, 3, 9), 8, QTime(8, 0), QTime(16, 0),
           {{QStringLiteral("Opmerking"), QStringLiteral("Begrafnis")}, {QStringLiteral("MV"), 2.0}});

    // With true as the last argument, leave and absence are divided by the 9 hours per day, so BV
    // becomes 4.5 / 9 = 0.5.
    attendance::carryRegisterLeave(sheet(), reg(), 9, true);
    EXPECT_DOUBLE_EQ(field(1, "BV"), 0.5);
    EXPECT_DOUBLE_EQ(field(1, "SV"), 1.0 / 9);
    EXPECT_DOUBLE_EQ(field(1, "MV"), 2.0 / 9);
    EXPECT_DOUBLE_EQ(field(1, "Afwesig"), 2.0 / 9) << "8 - 5 - 1 hours absent";
    // Each remark is put behind a slash of its own, the first included, and days without a remark
    // add none.
    EXPECT_EQ(text(1, "Opmerking"), QStringLiteral("/Siek/Begrafnis"));
    EXPECT_EQ(field(2, "BV"), 0.0);
    EXPECT_EQ(text(2, "Opmerking"), QString());

    // Carrying again replaces the earlier figures: BV is 4.5 and not 0.5 + 4.5.
    attendance::carryRegisterLeave(sheet(), reg(), 9, false);
    EXPECT_DOUBLE_EQ(field(1, "BV"), 4.5) << "hours, unconverted";
    EXPECT_DOUBLE_EQ(field(1, "Afwesig"), 2);

    attendance::clearRegisterLeave(sheet(), reg());
    for (reg().first(); !reg().eof(); reg().next()) {
        // The reset must leave these fields null, which is stricter than a zero or an empty text.
        for (const char *f : {"BV", "OV", "SV", "MV", "Opmerking"})
            EXPECT_TRUE(reg().fieldByName(QLatin1String(f)).isNull()) << f;
    }
    EXPECT_DOUBLE_EQ(field(1, "BV"), 4.5) << "the reset leaves the pay sheet";
}

TEST_F(HandRegisterHours, ACarryThatFailsPartWayLeavesThePaySheetAsItWas)
{
    addWorker(1);
    addWorker(2);
    addWorker(3);
    addDay(1, kWednesday, 8, QTime(8, 0), QTime(16, 0));
    int posts = 0;
    // Lets two posts through and fails the third, so the carry breaks off when part of its work
    // has already been posted.
    sheet().beforePost = [&posts](platform::db::Dataset &) {
        if (++posts == 3)
            throw std::runtime_error("disk full");
    };
    EXPECT_THROW(attendance::carryRegisterHours(sheet(), reg(), 9), std::runtime_error);
    // The hook refers to the local counter, so it is taken off before the test ends and the
    // counter goes out of scope.
    sheet().beforePost = nullptr;
    // A newly opened table reads what is stored, not what sheet() may still hold from the broken
    // carry.
    Table fresh(payroll, QStringLiteral("BStaat.db"));
    fresh.open();
    // Had the earlier posts stayed, worker 1 would show 8 and the others 0. All rows at 77 mean
    // that the carry is kept whole or not at all.
    for (fresh.first(); !fresh.eof(); fresh.next())
        EXPECT_EQ(fresh.fieldByName(QStringLiteral("Hoev1")).asFloat(), 77.0);
}
