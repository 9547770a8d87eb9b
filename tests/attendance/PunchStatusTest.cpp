// The IN and OUT statuses of the punch table, the double clockings of the punch table and of
// the attendance register, and the clock numbers made from employee numbers.

#include "ClockFixture.h"

#include "attendance/logic/ClockError.h"
#include "attendance/logic/ClockWork.h"
#include "attendance/logic/PunchStatus.h"
#include "attendance/logic/Punches.h"

#include "data/logic/Unitdata.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

using attendance::ClockError;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

const QDate kJan5(2024, 1, 5);
const QDate kJan6(2024, 1, 6);

// The calls a command makes on its progress bar.
struct RecordedProgress : attendance::ClockProgress
{
    // The maximum goes into the recorded line, so an expected list checks the bar's length as well
    // as the order of start, steps and reset.
    void start(int maximum) override { calls << QStringLiteral("start %1").arg(maximum); }
    void step() override { calls << QStringLiteral("step"); }
    void reset() override { calls << QStringLiteral("reset"); }
    QStringList calls;
};

// Shared by the punch tests, which work in a fixed order: add the punches, set a filter if the
// case needs one, call openPunches, run the command on `punches`, and compare stored() with the
// expected rows.
class PunchWork : public ClockTest
{
protected:
    // "number time status" of every punch, in the table's order.
    QStringList stored(const char *field = "Status")
    {
        // A second table object on the same data, so the filter and position of `punches` play no
        // part here: rows hidden from the command are still listed, and reading them does not move
        // the cursor that a test checks afterwards.
        platform::db::Table t(home, QStringLiteral("Data.db"));
        t.setIndexName(QStringLiteral("Tydorder"));
        t.open();
        QStringList rows;
        // The date is left out of each row. Two punches of one card at the same time on different
        // dates therefore give equal strings, and only their place in the list tells them apart.
        for (t.first(); !t.eof(); t.next())
            rows << t.fieldByName(text("Magneetnr")).asString() + QLatin1Char(' ') +
                        t.fieldByName(text("Tyd")).asTime().toString(QStringLiteral("HH:mm:ss")) +
                        QLatin1Char(' ') + t.fieldByName(text(field)).asString();
        return rows;
    }
    // Called after the punches are added and any filter is set, so that first() lands on the first
    // punch the command is meant to see.
    void openPunches()
    {
        punches->open();
        punches->first();
    }
};

class PunchStatus : public PunchWork
{
};

// ---- by the time slots ----

struct SlotCase
{
    const char *name;
    attendance::TimeSlots windows;
    QTime time;
    const char *before;
    const char *after;
};

const attendance::TimeSlots kDefaultWindows = attendance::ClockSettings().timeSlots;

class TimeSlotStatuses : public PunchWork, public ::testing::WithParamInterface<SlotCase>
{
};

// Each case runs one time through the windows. Both ends of a window belong to it: under the
// default windows 09:00:00 turns OUT into IN, while 09:00:01 lies outside and keeps OUT. A time
// that no window holds leaves whatever status was there, a break code such as BO5 included.
TEST_P(TimeSlotStatuses, TheLastWindowHoldingTheTimeGivesItsStatusAndNoneKeepsIt)
{
    const SlotCase c = GetParam();
    // The same time on two dates: the date plays no part.
    addPunch(text("7"), kJan5, c.time, text(c.before));
    addPunch(text("7"), kJan6, c.time, text(c.before));
    openPunches();
    RecordedProgress progress;
    attendance::SetStatusByTimeSlots(*punches, c.windows, progress);
    const QString row =
        text("7 ") + c.time.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + text(c.after);
    EXPECT_EQ(stored(), (QStringList{row, row}));
    // The bar is started with the number of punches, stepped once for each of them and reset at
    // the end, whether or not a status changed.
    EXPECT_EQ(progress.calls, (QStringList{text("start 2"), text("step"), text("step"), text("reset")}));
    // The command has to leave the table on its first record again after the walk.
    EXPECT_EQ(punches->recNo(), 1);
}

// IN runs from 06:00 to 10:00 and OUT from 09:30 to 18:00, so both hold the half hour from 09:30.
// At 09:45 the OUT window decides because it comes later; at 09:29:59 only IN applies.
attendance::TimeSlots overlapping()
{
    attendance::TimeSlots w = kDefaultWindows;
    w.in1From = QTime(6, 0);
    w.in1To = QTime(10, 0);
    w.out1From = QTime(9, 30);
    w.out1To = QTime(18, 0);
    return w;
}

INSTANTIATE_TEST_SUITE_P(
    PunchStatus, TimeSlotStatuses,
    ::testing::Values(SlotCase{"SevenIn", kDefaultWindows, {7, 0}, "", "IN"},
                      SlotCase{"NineIn", kDefaultWindows, {9, 0}, "OUT", "IN"},
                      SlotCase{"ASecondLaterKept", kDefaultWindows, {9, 0, 1}, "OUT", "OUT"},
                      SlotCase{"EighteenOut", kDefaultWindows, {18, 0}, "IN", "OUT"},
                      SlotCase{"ABreakCodeInAWindowIn", kDefaultWindows, {8, 0}, "BO5", "IN"},
                      SlotCase{"ABreakCodeOutsideKept", kDefaultWindows, {12, 0}, "BO5", "BO5"},
                      SlotCase{"OverlappingTheOutWindowWins", overlapping(), {9, 45}, "IN", "OUT"},
                      SlotCase{"OverlappingBeforeItIn", overlapping(), {9, 29, 59}, "", "IN"}),
    [](const auto &param) { return std::string(param.param.name); });

// Both times lie inside the default IN window, so only the filter separates the two punches. The
// range 1 to 7 hides card 80, which keeps its OUT, while card 7 becomes IN.
TEST_F(PunchStatus, TheTimeSlotsLeaveAPunchTheClockDataFilterHides)
{
    addPunch(text("7"), kJan5, {7, 30}, text("OUT"));
    addPunch(text("80"), kJan5, {7, 31}, text("OUT"));
    punches->setFilter(attendance::clockNumberRange(text("1"), text("7")));
    punches->setFiltered(true);
    openPunches();
    RecordedProgress progress;
    attendance::SetStatusByTimeSlots(*punches, kDefaultWindows, progress);
    EXPECT_EQ(stored(), (QStringList{text("7 07:30:00 IN"), text("80 07:31:00 OUT")}));
}

// ---- chronologically ----

TEST_F(PunchStatus, ChronologicalStatusesRunOnPerNameOverTheDatesAndLeaveTheRestAlone)
{
    // Employees 3 and 4 share a name, so the punches of cards 3 and 4 form one alternating run: IN
    // at 07:00, OUT at 12:00, IN at 17:00, then OUT and IN on the next day. The new date does not
    // restart the run at IN, and the BO5 inside it is overwritten.
    addEmployee(3, text("Adams J"), text("3"), {}, text("Plaas"));
    addEmployee(4, text("Adams J"), text("4"), {}, text("Plaas")); // one name, one run
    addEmployee(5, QString(), text("5"), {}, text("Plaas"));       // no name: no punch is his
    addEmployee(6, text("Botha P"), text("6"), {}, text("Kantoor"));
    addPunch(text("3"), kJan5, {7, 0}, text("OUT"), text("Adams J"));
    addPunch(text("9"), kJan5, {7, 5}, text("BO5"));
    addPunch(text("4"), kJan5, {12, 0}, text(""), text("Adams J"));
    addPunch(text("6"), kJan5, {12, 30}, text("OUT"), text("Botha P"));
    addPunch(text("3"), kJan5, {17, 0}, text("OUT"), text("Adams J"));
    addPunch(text("5"), kJan5, {17, 5}, text("OUT"));
    addPunch(text("3"), kJan6, {7, 0}, text("BO5"), text("Adams J"));
    addPunch(text("3"), kJan6, {12, 0}, text("IN"), text("Adams J"));
    dm->Table16.setFilter(attendance::workGroupFilter(text("Plaas")));
    dm->Table16.setFiltered(true); // Botha's work group is filtered out
    dm->Table16.open();
    // This filter shows only card 3, yet card 4's punch at 12:00 is expected to change. The
    // command therefore has to drop the filter before it walks the names, and the checks below
    // want it still off, with all eight punches visible.
    punches->setFilter(attendance::clockNumberRange(text("3"), text("3")));
    punches->setFiltered(true);
    openPunches();
    attendance::EnterStatusChronologically(*punches, dm->Table16);
    // Cards 9, 6 and 5 keep their statuses: the punches of 9 and 5 carry no name, and the employee
    // of card 6 is hidden by the work group filter on Table16.
    EXPECT_EQ(stored(), (QStringList{text("3 07:00:00 IN"), text("9 07:05:00 BO5"), text("4 12:00:00 OUT"),
                                     text("6 12:30:00 OUT"), text("3 17:00:00 IN"), text("5 17:05:00 OUT"),
                                     text("3 07:00:00 OUT"), text("3 12:00:00 IN")}));
    EXPECT_FALSE(punches->filtered());
    EXPECT_EQ(punches->recordCount(), 8);
    EXPECT_EQ(punches->recNo(), 1);
    EXPECT_EQ(dm->Table16.recNo(), 1);
}

struct SwapCase
{
    const char *name;
    const char *before;
    const char *after;
};

class CurrentStatus : public PunchWork, public ::testing::WithParamInterface<SwapCase>
{
};

// The cursor is moved to the second punch before the call. The first one holds IN in each case and
// must stay IN, which shows that only the current record is touched.
TEST_P(CurrentStatus, SwapsInAndOutOnly)
{
    const SwapCase c = GetParam();
    addPunch(text("7"), kJan5, {7, 0}, text("IN"));
    addPunch(text("7"), kJan5, {8, 0}, text(c.before));
    openPunches();
    punches->next();
    attendance::ChangeCurrentStatus(*punches);
    EXPECT_EQ(stored(), (QStringList{text("7 07:00:00 IN"), text("7 08:00:00 ") + text(c.after)}));
}

// IN and OUT change into each other. A break code and an empty status have no opposite and stay as
// they are.
INSTANTIATE_TEST_SUITE_P(PunchStatus, CurrentStatus,
                         ::testing::Values(SwapCase{"In", "IN", "OUT"}, SwapCase{"Out", "OUT", "IN"},
                                           SwapCase{"BreakOut", "BO5", "BO5"}, SwapCase{"None", "", ""}),
                         [](const auto &param) { return std::string(param.param.name); });

// The start is the 10:00 punch with BO5, which is itself left alone. After it, the same name's IN
// at 12:00 becomes OUT and the next day's OUT becomes IN. The 07:00 punch is too early to change,
// and the one at 11:00 belongs to another name.
TEST_F(PunchStatus, AllFollowingStatusesOfTheNameFromABreakCodeSwapTheLaterOnes)
{
    addPunch(text("7"), kJan5, {7, 0}, text("IN"), text("Botha P"));
    addPunch(text("7"), kJan5, {10, 0}, text("BO5"), text("Botha P"));
    addPunch(text("8"), kJan5, {11, 0}, text("IN"), text("Cele T"));
    addPunch(text("7"), kJan5, {12, 0}, text("IN"), text("Botha P"));
    addPunch(text("7"), kJan6, {17, 0}, text("OUT"), text("Botha P"));
    punches->setFilter(attendance::clockNumberRange(text("7"), text("7")));
    punches->setFiltered(true);
    openPunches();
    punches->next();
    attendance::ChangeFollowingStatuses(*punches);
    EXPECT_EQ(stored(), (QStringList{text("7 07:00:00 IN"), text("7 10:00:00 BO5"), text("8 11:00:00 IN"),
                                     text("7 12:00:00 OUT"), text("7 17:00:00 IN")}));
    // The filter on card 7 is gone after the call, but the cursor is back on the punch the command
    // started from, recognised here by its time.
    EXPECT_FALSE(punches->filtered());
    EXPECT_EQ(punches->fieldByName(text("Tyd")).asTime(), QTime(10, 0));
}

// ---- clock numbers ----

TEST_F(PunchStatus, AutocreateMakesEveryClockNumberTheEmployeeNumber)
{
    addEmployee(7, text("Botha P"), text("A7"));
    addEmployee(12, text("O'Brien K"), QString(), text("99"), text("O'Brien"));
    addEmployee(40, text("Cele T"), text("40"));
    dm->Table16.open();
    // Starting on the last record shows that the command goes back to the first one by itself;
    // otherwise the bar would not count three steps.
    dm->Table16.last();
    RecordedProgress progress;
    attendance::AutocreateClockNumbers(dm->Table16, progress);
    QStringList numbers;
    for (dm->Table16.first(); !dm->Table16.eof(); dm->Table16.next())
        numbers << dm->Table16.fieldByName(text("Nommer")).asString() + QLatin1Char('=') +
                       dm->Table16.fieldByName(text("Magneetnr")).asString() + QLatin1Char('/') +
                       dm->Table16.fieldByName(text("Alfanommer")).asString();
    // The old clock number does not matter: A7 becomes 7, an empty one becomes 12, and 40 stays
    // 40. Alfanommer is carried through unchanged, as the 99 of employee 12 shows.
    EXPECT_EQ(numbers, (QStringList{text("7=7/"), text("12=12/99"), text("40=40/")}));
    EXPECT_EQ(progress.calls,
              (QStringList{text("start 3"), text("step"), text("step"), text("step"), text("reset")}));
    dm->Table16.first();
    EXPECT_EQ(dm->Table16.recNo(), 1);
}

// ---- double clockings of the punch table ----

class DoubleClockings : public PunchWork
{
};

struct Punch
{
    const char *card;
    QTime time;
};

struct DoubleCase
{
    const char *name;
    std::vector<Punch> punches;
    QStringList kept; // "card time"
};

class DoublePunches : public PunchWork, public ::testing::WithParamInterface<DoubleCase>
{
};

// The first punch is the reference, and a later one is removed when it has the same card and lies
// less than the window after it. With 6 minutes, 08:05:59 goes after 08:00, but 08:06:00 stays
// because the limit itself is outside.
TEST_P(DoublePunches, AreThoseOfOneCardInsideTheWindowOfTheReference)
{
    const DoubleCase c = GetParam();
    for (const Punch &p : c.punches)
        addPunch(text(p.card), kJan5, p.time, text("IN"));
    openPunches();
    RecordedProgress progress;
    attendance::RemoveDoubleClockings(*punches, attendance::doubleClockingMinutes(text("6")), progress);
    QStringList kept;
    // Only the card and the time are compared; section() cuts the status off the end of the row.
    for (const QString &row : stored())
        kept << row.section(QLatin1Char(' '), 0, 1);
    EXPECT_EQ(kept, c.kept);
    QStringList steps{QStringLiteral("start %1").arg(c.punches.size())};
    // One step is expected for each punch added, the removed ones included, so deleting a row must
    // not skip or repeat a step.
    for (size_t i = 0; i < c.punches.size(); ++i)
        steps << text("step");
    EXPECT_EQ(progress.calls, steps << text("reset"));
}

// In the case of three punches a minute apart, 08:01 is removed against 08:00, and 08:02 then
// becomes the new reference without being compared, so it stays. With card 102 between two punches
// of card 101, each punch meets a reference of another card and all three stay.
INSTANTIATE_TEST_SUITE_P(DoubleClockings, DoublePunches,
                         ::testing::Values(DoubleCase{"JustInsideTheWindow",
                                                      {{"101", {8, 0}}, {"101", {8, 5, 59}}},
                                                      {text("101 08:00:00")}},
                                           DoubleCase{"JustOutside",
                                                      {{"101", {8, 0}}, {"101", {8, 6, 1}}},
                                                      {text("101 08:00:00"), text("101 08:06:01")}},
                                           DoubleCase{"ExactlyTheWindowApartKept",
                                                      {{"101", {8, 0}}, {"101", {8, 6}}},
                                                      {text("101 08:00:00"), text("101 08:06:00")}},
                                           DoubleCase{"TheRowAfterADoubleIsTheReferenceUnseen",
                                                      {{"101", {8, 0}}, {"101", {8, 1}}, {"101", {8, 2}}},
                                                      {text("101 08:00:00"), text("101 08:02:00")}},
                                           DoubleCase{"TwoCardsASecondApart",
                                                      {{"101", {8, 0}}, {"102", {8, 0, 1}}},
                                                      {text("101 08:00:00"), text("102 08:00:01")}},
                                           DoubleCase{"AnotherCardBetween",
                                                      {{"101", {8, 0}}, {"102", {8, 0, 30}}, {"101", {8, 1}}},
                                                      {text("101 08:00:00"), text("102 08:00:30"),
                                                       text("101 08:01:00")}},
                                           DoubleCase{"TheLastRowADouble",
                                                      {{"101", {8, 0}}, {"102", {9, 0}}, {"102", {9, 3}}},
                                                      {text("101 08:00:00"), text("102 09:00:00")}}),
                         [](const auto &param) { return std::string(param.param.name); });

// The filter hides card 102, so the two punches of card 101 become neighbours and the second one,
// a minute later, is removed. Without the filter the punch between them would have kept both. The
// return value is the number removed.
TEST_F(DoubleClockings, PunchesHiddenByTheFilterAreNotVisited)
{
    addPunch(text("101"), kJan5, {8, 0});
    addPunch(text("102"), kJan5, {8, 0, 30});
    addPunch(text("101"), kJan5, {8, 1});
    punches->setFilter(attendance::clockNumberRange(text("101"), text("101")));
    punches->setFiltered(true);
    openPunches();
    RecordedProgress progress;
    EXPECT_EQ(attendance::RemoveDoubleClockings(*punches, 6, progress), 1);
    EXPECT_EQ(stored(), (QStringList{text("101 08:00:00 "), text("102 08:00:30 ")}));
}

// The conversion reports bad text by throwing ClockError, so reaching the line after the call
// counts as a failure. A fraction of a minute is accepted.
TEST_F(DoubleClockings, AWindowThatIsNoNumberIsTheConversionError)
{
    try {
        attendance::doubleClockingMinutes(text("x"));
        ADD_FAILURE() << "converted";
    } catch (const ClockError &e) {
        EXPECT_EQ(e.message(), text("'x' is not a valid floating point value"));
    }
    EXPECT_EQ(attendance::doubleClockingMinutes(text("1.5")), 1.5);
}

// The pure walk with a punch dated before its reference and one without a time.
TEST_F(DoubleClockings, APunchDatedBeforeItsReferenceIsADoubleAndOneWithoutATimeNever)
{
    using attendance::PunchStamp;
    // Traced with a window of 360: 400 lies before its reference 1000 and counts as a double; 2000
    // follows a double and becomes the reference unseen. The stamp without a time replaces it, so
    // 2001 has nothing to be measured against and stays; 2002 is 1 after 2001 and is a double.
    const std::vector<PunchStamp> walk{{text("101"), 1000}, {text("101"), 400},  {text("101"), 2000},
                                       {text("101"), {}},   {text("101"), 2001}, {text("101"), 2002}};
    EXPECT_EQ(attendance::doubleClockings(walk, 360),
              (std::vector<bool>{false, true, false, false, false, true}));
}

// ---- double clockings of the register ----

struct TimesCase
{
    const char *name;
    std::vector<QVariant> before, after;
};

class RepeatedTimes : public ::testing::TestWithParam<TimesCase>
{
};

// The cases list only their leading slots; both lists are padded with empty ones to ten. The
// function changes the list in place and returns whether it emptied anything. The empty slots that
// follow each other in the padding do not count as a repeat.
TEST_P(RepeatedTimes, EmptyATimeEqualToTheSlotBeforeIt)
{
    const TimesCase c = GetParam();
    std::vector<QVariant> times = c.before;
    times.resize(10);
    std::vector<QVariant> after = c.after;
    after.resize(10);
    EXPECT_EQ(attendance::removeRepeatedTimes(times), c.before != c.after);
    EXPECT_EQ(times, after);
}

const QVariant t0700(QTime(7, 0)), t1200(QTime(12, 0)), t2300(QTime(23, 0)), t0000(QTime(0, 0));

// Three equal times leave just the first, so the third must be measured against the second's
// original time and not against the slot already emptied. An empty slot between two equal times
// keeps both, and midnight after 23:00 differs from it and stays.
INSTANTIATE_TEST_SUITE_P(
    DoubleClockings, RepeatedTimes,
    ::testing::Values(TimesCase{"OneRepeat", {t0700, t0700, t1200}, {t0700, {}, t1200}},
                      TimesCase{"ThreeEqualKeepTheFirst", {t0700, t0700, t0700}, {t0700, {}, {}}},
                      TimesCase{"MidnightAfterElevenStays", {t2300, t0000}, {t2300, t0000}},
                      TimesCase{"EmptySlotsBetweenStay", {t0700, {}, t0700}, {t0700, {}, t0700}}),
    [](const auto &param) { return std::string(param.param.name); });

// The In times and the Out times are compared as two separate rows. In1 repeats the 07:00 of In0
// and Out2 repeats the 17:00 of Out1, so both are emptied, although neither equals the time
// directly before it in the printed list.
TEST_F(DoubleClockings, TheRegisterOfEveryEmployeeTheWorkGroupShowsLosesItsRepeatedTimes)
{
    addEmployee(3, text("Adams J"), text("3"), {}, text("Plaas"));
    addEmployee(4, text("Botha P"), text("4"), {}, text("Kantoor"));
    for (int no : {3, 4})
        addRow(text("register.db"), {{text("No"), no},
                                     {text("Date"), kJan5},
                                     {text("In0"), QTime(7, 0)},
                                     {text("Out0"), QTime(12, 0)},
                                     {text("In1"), QTime(7, 0)},
                                     {text("Out1"), QTime(17, 0)},
                                     {text("In2"), QTime(13, 0)},
                                     {text("Out2"), QTime(17, 0)}});
    dm->Table16.setFilter(attendance::workGroupFilter(text("Plaas")));
    dm->Table16.setFiltered(true);
    attendance::RemoveRegisterDoubles(*dm);
    platform::db::Table reg(payroll, text("register.db"));
    reg.open();
    QStringList rows;
    for (reg.first(); !reg.eof(); reg.next()) {
        QStringList times;
        for (const char *field : {"In0", "Out0", "In1", "Out1", "In2", "Out2"})
            times << reg.fieldByName(text(field)).asTime().toString(QStringLiteral("HH:mm"));
        rows << reg.fieldByName(text("No")).asString() + QLatin1Char(':') + times.join(QLatin1Char(' '));
    }
    // An emptied time prints as nothing, which leaves the double space and the trailing space in
    // employee 3's row. Employee 4 is outside the work group filter and keeps both repeats.
    EXPECT_EQ(rows, (QStringList{text("3:07:00 12:00  17:00 13:00 "),
                                 text("4:07:00 12:00 07:00 17:00 13:00 17:00")}));
}

} // namespace
