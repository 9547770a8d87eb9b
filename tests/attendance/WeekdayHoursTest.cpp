// The hours per weekday: the week from the set-up, its split, the hours-per-day answer and the
// posts into the pay sheet and the leave file, through the real engine.

#include "ClockFixture.h"

#include "attendance/logic/ClockError.h"
#include "attendance/logic/WeekdayHours.h"

#include "platform/db/Filter.h"
#include "platform/db/Table.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

using attendance::WeekPost;
using platform::db::Table;

namespace {

// The day fields of Ure.DB from Monday on. The order matches the records of the set-up and the
// arrays in the tests, so one index serves all three.
const char *const kDays[7] = {"Ma", "Di", "Wo", "Do", "Vr", "Sa", "So"};

// One record of LEAVE.DB. leave() fills it by position, so a member that is added or moved here
// has to be added or moved in its initializer too.
struct Leave
{
    int klokNr = 0;
    double asv = 0, bv = 0, ov = 0, mv = 0, sv = 0;
    QDate begin, end;
    QString rede;
    // Kept as a flag because a number read from an empty field would look the same as a stored 0.
    bool inkrementEmpty = false;
};

} // namespace

// The commands under test get `ure` and `setup`, the table objects the tests themselves read from,
// while the pay sheet and the leave file are checked through objects opened afresh. Each test
// starts with the same set-up week of 45 normal hours.
class WeekdayHours : public ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        // Leave rows take their begin and end date from this period, which the leave test checks.
        setPeriod(kMarchBegin, kMarchEnd);
        // Monday to Friday 8, Saturday 5, Sunday 0 and a holiday.
        setSetup({8, 8, 8, 8, 8, 5, 0}, {false, false, false, false, false, false, true});
        ure = std::make_unique<Table>(payroll, QStringLiteral("Ure.DB"));
        setup = std::make_unique<Table>(payroll, QStringLiteral("UreOpstel.DB"));
        ure->open();
        setup->open();
    }
    void TearDown() override
    {
        // Both tables are released before the base class takes its own part down, so neither is
        // still open on the payroll by then.
        ure.reset();
        setup.reset();
        ClockTest::TearDown();
    }

    // Values go to the records by position, not by the name in Dag: the first record gets element
    // 0. The count at the end makes sure that exactly seven records were there to take them.
    void setSetup(const std::array<double, 7> &normal, const std::array<bool, 7> &holiday)
    {
        Table t(payroll, QStringLiteral("UreOpstel.DB"));
        t.open();
        int day = 0;
        for (t.first(); !t.eof(); t.next(), ++day) {
            t.edit();
            t.fieldByName(QStringLiteral("Normale")).setAsFloat(normal[size_t(day)]);
            t.fieldByName(QStringLiteral("Vakansie")).setAsBoolean(holiday[size_t(day)]);
            t.post();
        }
        ASSERT_EQ(day, 7);
    }

    // A week row of Ure.DB; days not given are empty.
    void addWeek(int no, const QList<std::pair<QString, QVariant>> &values)
    {
        // The fields are set between append and post, so the row is stored once, complete with its
        // key No.
        ure->append();
        ure->fieldByName(QStringLiteral("No")).setAsInteger(no);
        for (const auto &[field, value] : values)
            ure->fieldByName(field).setValue(value);
        ure->post();
    }

    // An invalid QVariant means there is no record for that number, which lets a test tell a
    // missing employee from one whose field is empty. The table is opened for each call, so the
    // value comes from what has been stored.
    QVariant sheet(int nommer, const QString &field)
    {
        Table t(payroll, QStringLiteral("BSTAAT.DB"));
        t.open();
        return t.locate({QStringLiteral("Nommer")}, {nommer}) ? t.fieldByName(field).value() : QVariant();
    }
    void setSheet(int nommer, const QString &field, const QVariant &value)
    {
        Table t(payroll, QStringLiteral("BSTAAT.DB"));
        t.open();
        // Without the record the edit would hit whichever row the table stands on, so the helper
        // stops here.
        ASSERT_TRUE(t.locate({QStringLiteral("Nommer")}, {nommer}));
        t.edit();
        t.fieldByName(field).setValue(value);
        t.post();
    }

    // Rows come back in the table's own order, which the leave test relies on when it checks them
    // by index.
    std::vector<Leave> leave()
    {
        Table t(payroll, QStringLiteral("LEAVE.DB"));
        t.open();
        std::vector<Leave> rows;
        for (t.first(); !t.eof(); t.next()) {
            auto f = [&](const char *name) { return t.fieldByName(QLatin1String(name)).asFloat(); };
            rows.push_back({t.fieldByName(QStringLiteral("KlokNr")).asInteger(), f("ASV"), f("BV"), f("OV"),
                            f("MV"), f("SV"), t.fieldByName(QStringLiteral("BDatum")).asDate(),
                            t.fieldByName(QStringLiteral("EDatum")).asDate(),
                            t.fieldByName(QStringLiteral("VerlofRede")).asString(),
                            t.fieldByName(QStringLiteral("Inkrement")).isNull()});
        }
        return rows;
    }

    // Day hours by employee number, with empty days read as 0. Two rows for one employee would
    // append to the same vector and give 14 values, so a doubled week fails the comparison. The
    // walk leaves `ure` at its end; tests call first() again before reading a field.
    std::map<int, std::vector<double>> weeks()
    {
        std::map<int, std::vector<double>> rows;
        for (ure->first(); !ure->eof(); ure->next()) {
            std::vector<double> &r = rows[ure->fieldByName(QStringLiteral("No")).asInteger()];
            for (const char *day : kDays)
                r.push_back(ure->fieldByName(QLatin1String(day)).asFloat());
        }
        return rows;
    }

    // perDay is the divisor that turns leave hours into days. The totals posts leave week at 0; a
    // Days post names the week whose fields it writes.
    void post(WeekPost how, int perDay = 8, int week = 0)
    {
        attendance::postWeek(*dm, *ure, how, perDay, week);
    }

    std::unique_ptr<Table> ure, setup;
};

TEST_F(WeekdayHours, ResetStartsEveryPaySheetEmployeesWeekFromTheSetup)
{
    // A week left over for an employee who is not on the pay sheet. Reset has to drop it even
    // though there is nobody to write a new week for.
    addWeek(50, {{QStringLiteral("Ma"), 3.0}});
    dm->Table16.open();
    attendance::resetWeek(*ure, *setup, dm->Table16);
    EXPECT_TRUE(weeks().empty()) << "an empty pay sheet leaves Ure.DB empty";

    // Added as 3, 1, 2, so finding employee 1 first in Ure.DB below does not follow from the order
    // of adding.
    addEmployee(3, QStringLiteral("Dlamini S"), {}, {}, QStringLiteral("Oes"));
    addEmployee(1, QStringLiteral("Botha JP"), {}, {}, QStringLiteral("Melk"));
    addEmployee(2, QStringLiteral("Nel A"), {}, {}, QStringLiteral("Melk"));
    // An employee marked this way still gets a week, as the expected rows for number 2 show.
    setSheet(2, QStringLiteral("Betaal"), QStringLiteral("Betaal nie"));
    // The pay sheet shows one work group; every record gets its week all the same.
    dm->Table16.refresh();
    // Hides employee 3, who belongs to the other group. Reset must reach him all the same and then
    // leave the filter switched on.
    dm->Table16.setFilter(platform::db::where(QStringLiteral("Werkspan")) == QStringLiteral("Melk"));
    dm->Table16.setFiltered(true);
    attendance::resetWeek(*ure, *setup, dm->Table16);

    const std::vector<double> asSetUp{8, 8, 8, 8, 8, 5, 0};
    EXPECT_EQ(weeks(), (std::map<int, std::vector<double>>{{1, asSetUp}, {2, asSetUp}, {3, asSetUp}}));
    ure->first();
    EXPECT_EQ(ure->fieldByName(QStringLiteral("Naam")).asString(), QStringLiteral("Botha JP"));
    // Reset writes the day hours only; the totals stay empty until Process is run.
    EXPECT_TRUE(ure->fieldByName(QStringLiteral("N")).isNull());
    EXPECT_TRUE(dm->Table16.filtered()) << "the pay sheet's filter is put back";
}

// Each day is split by itself: hours up to its normal go to N, hours above to O1, and a shortfall
// to ASV. A day marked as holiday sends all its hours to O2 and has no shortfall.
TEST_F(WeekdayHours, ProcessSplitsEachWeekdayAgainstItsOwnNormalHours)
{
    struct Case
    {
        const char *what;
        std::array<double, 7> worked;
        double n, o1, o2, asv;
        bool wednesdayHoliday = false;
    };
    // Take "short days and overtime": Monday 9 gives 8 and 1 over, Tuesday 6 gives 6 and 2 missed,
    // Wednesday to Friday give 24, Saturday 0 misses 5. So N is 8 + 6 + 24 = 38, O1 is 1 and ASV
    // is 2 + 5 = 7. Monday's extra hour does not make up for Tuesday.
    const Case cases[] = {
        {"as set up", {8, 8, 8, 8, 8, 5, 0}, 45, 0, 0, 0},
        {"Monday 10", {10, 8, 8, 8, 8, 5, 0}, 45, 2, 0, 0},
        {"Saturday 6", {8, 8, 8, 8, 8, 6, 0}, 45, 1, 0, 0},
        {"Sunday 5", {8, 8, 8, 8, 8, 5, 5}, 45, 0, 5, 0},
        {"one 8-hour day not worked", {8, 0, 8, 8, 8, 5, 0}, 37, 0, 0, 8},
        {"short days and overtime", {9, 6, 8, 8, 8, 0, 0}, 38, 1, 0, 7},
        // A marked weekday's normal hours never count as missed.
        {"Wednesday a holiday, not worked", {8, 8, 0, 8, 8, 5, 0}, 37, 0, 0, 0, true},
        {"Wednesday a holiday, worked 6", {8, 8, 6, 8, 8, 5, 0}, 37, 0, 6, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, because Wednesday's mark differs between them. Sunday is
        // marked in all of them, which is why its 5 hours land in O2.
        setSetup({8, 8, 8, 8, 8, 5, 0}, {false, false, c.wednesdayHoliday, false, false, false, true});
        ure->first();
        // Removes the row of the case before, so first() below can only land on this one.
        while (!ure->isEmpty())
            ure->deleteRecord();
        // Leave and reason are filled in beforehand to show that Process writes its totals without
        // touching them.
        QList<std::pair<QString, QVariant>> row{{QStringLiteral("BV"), 2.0},
                                                {QStringLiteral("Rede"), QStringLiteral("Kind siek")}};
        for (int d = 0; d < 7; ++d)
            row.append({QLatin1String(kDays[d]), c.worked[size_t(d)]});
        addWeek(1, row);
        attendance::processWeek(*ure, *setup);
        ure->first();
        auto f = [&](const char *name) { return ure->fieldByName(QLatin1String(name)).asFloat(); };
        EXPECT_DOUBLE_EQ(f("N"), c.n);
        EXPECT_DOUBLE_EQ(f("O1"), c.o1);
        EXPECT_DOUBLE_EQ(f("O2"), c.o2);
        EXPECT_DOUBLE_EQ(f("ASV"), c.asv);
        EXPECT_DOUBLE_EQ(f("Ma"), c.worked[0]) << "day hours untouched";
        EXPECT_DOUBLE_EQ(f("BV"), 2.0) << "leave untouched";
        EXPECT_EQ(ure->fieldByName(QStringLiteral("Rede")).asString(), QStringLiteral("Kind siek"));
    }
}

TEST_F(WeekdayHours, ProcessCountsEmptyDaysAsNothingWorkedAndReplacesEarlierTotals)
{
    // No day is given, so every normal hour counts as missed: 5 x 8 + 5 = 45 in ASV. The 99s must
    // be overwritten, not added to.
    addWeek(1, {{QStringLiteral("N"), 99.0}, {QStringLiteral("O1"), 99.0}, {QStringLiteral("O2"), 99.0}});
    attendance::processWeek(*ure, *setup);
    ure->first();
    EXPECT_DOUBLE_EQ(ure->fieldByName(QStringLiteral("N")).asFloat(), 0);
    // Checked apart from the value, since an empty field would read as 0 as well.
    EXPECT_FALSE(ure->fieldByName(QStringLiteral("O1")).isNull()) << "0 is written as 0";
    EXPECT_DOUBLE_EQ(ure->fieldByName(QStringLiteral("O1")).asFloat(), 0);
    EXPECT_DOUBLE_EQ(ure->fieldByName(QStringLiteral("O2")).asFloat(), 0);
    EXPECT_DOUBLE_EQ(ure->fieldByName(QStringLiteral("ASV")).asFloat(), 45);
}

TEST_F(WeekdayHours, ASetUpWithoutSevenDaysStopsTheCommandsBeforeAnyChange)
{
    addEmployee(1, QStringLiteral("Botha JP"), {});
    addWeek(1, {{QStringLiteral("Ma"), 3.0}});
    // Takes the set-up down to six records.
    setup->last();
    setup->deleteRecord();
    dm->Table16.open();
    // Returns the message of the ClockError, or an empty text when the command ran through. An
    // exception of another type is not caught and fails the test.
    const auto stops = [](const std::function<void()> &command) {
        try {
            command();
        } catch (const attendance::ClockError &e) {
            return e.message();
        }
        return QString();
    };
    const QString message = QStringLiteral("Die opstelling moet presies sewe dae hê.");
    EXPECT_EQ(stops([&] { attendance::resetWeek(*ure, *setup, dm->Table16); }), message);
    EXPECT_EQ(stops([&] { attendance::processWeek(*ure, *setup); }), message);
    // Reset would have replaced Monday's 3 with 8 and Process would have filled N; neither has
    // happened, so the number of days is checked before anything is written.
    EXPECT_EQ(weeks(), (std::map<int, std::vector<double>>{{1, {3, 0, 0, 0, 0, 0, 0}}}));
    ure->first();
    EXPECT_TRUE(ure->fieldByName(QStringLiteral("N")).isNull());
}

// Exactly one of the two results is set: a divisor of at least 1 with an empty refusal, or 0 with
// the text to show. Blanks around the number are accepted and 8.5 is not rounded. 0 and -8 are
// whole numbers, so they get the other message.
TEST(WeekdayHoursPerDay, OnlyAWholeNumberOfAtLeastOneDivides)
{
    struct Case
    {
        QString answer;
        int divisor;
        QString refusal;
    };
    const Case cases[] = {
        {QStringLiteral("8"), 8, {}},
        {QStringLiteral(" 7 "), 7, {}},
        {QStringLiteral("8.5"), 0, QStringLiteral("8.5 is nie 'n geldige hoeveelheid ure nie.")},
        {QStringLiteral("agt"), 0, QStringLiteral("agt is nie 'n geldige hoeveelheid ure nie.")},
        {QString(), 0, QStringLiteral(" is nie 'n geldige hoeveelheid ure nie.")},
        {QStringLiteral("0"), 0, QStringLiteral("Ongeldige aantal ure per dag : 0")},
        {QStringLiteral("-8"), 0, QStringLiteral("Ongeldige aantal ure per dag : -8")},
    };
    for (const Case &c : cases) {
        const attendance::HoursPerDay got = attendance::readHoursPerDay(c.answer);
        EXPECT_EQ(got.divisor, c.divisor) << c.answer.toStdString();
        EXPECT_EQ(got.refusal, c.refusal) << c.answer.toStdString();
    }
}

// N goes to Hoev1, O1 to Hoev2 and O2 to Hoev3. The quantities set beforehand tell the two ways
// apart: a replacing post must lose them.
TEST_F(WeekdayHours, TotalsReplaceOrAddTheQuantitiesOfThePaySheet)
{
    addEmployee(1, QStringLiteral("Botha JP"), {});
    addEmployee(2, QStringLiteral("Nel A"), {});
    setSheet(1, QStringLiteral("Hoev1"), 5.0);
    setSheet(2, QStringLiteral("Hoev1"), 5.0);
    setSheet(2, QStringLiteral("Hoev3"), 1.25);
    addWeek(1, {{QStringLiteral("N"), 40.0}, {QStringLiteral("O1"), 2.5}, {QStringLiteral("O2"), 0.0}});
    // O1 is left out on purpose, to have an empty total in the week.
    addWeek(2, {{QStringLiteral("N"), 37.0}, {QStringLiteral("O2"), 4.0}});

    post(WeekPost::TotalsReplace);
    EXPECT_DOUBLE_EQ(sheet(1, QStringLiteral("Hoev1")).toDouble(), 40);
    EXPECT_DOUBLE_EQ(sheet(1, QStringLiteral("Hoev2")).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(sheet(2, QStringLiteral("Hoev1")).toDouble(), 37);
    EXPECT_DOUBLE_EQ(sheet(2, QStringLiteral("Hoev2")).toDouble(), 0) << "an empty O1 is 0";
    EXPECT_DOUBLE_EQ(sheet(2, QStringLiteral("Hoev3")).toDouble(), 4);

    // These two come on top of the replacing post, so each quantity ends at three times the week:
    // 3 x 40 = 120, 3 x 2.5 = 7.5 and 3 x 4 = 12.
    post(WeekPost::TotalsAdd);
    post(WeekPost::TotalsAdd);
    EXPECT_DOUBLE_EQ(sheet(1, QStringLiteral("Hoev1")).toDouble(), 120) << "added each time";
    EXPECT_DOUBLE_EQ(sheet(1, QStringLiteral("Hoev2")).toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(sheet(2, QStringLiteral("Hoev3")).toDouble(), 12);
    EXPECT_TRUE(leave().empty()) << "no leave hours, no leave row";
}

TEST_F(WeekdayHours, LeaveHoursBecomeDaysOfTheCurrentPeriodInTheLeaveFile)
{
    addEmployee(1, QStringLiteral("Botha JP"), {});
    addEmployee(2, QStringLiteral("Nel A"), {});
    // 100 characters, of which the leave row keeps the first 50. The cut falls within the r's, so
    // an x in the result would mean that the wrong end was kept.
    const QString reason = QString(60, QLatin1Char('r')) + QString(40, QLatin1Char('x'));
    addWeek(1, {{QStringLiteral("SV"), 4.0}, {QStringLiteral("Rede"), reason}});
    addWeek(2, {{QStringLiteral("ASV"), 8.0},
                {QStringLiteral("BV"), 16.0},
                {QStringLiteral("OV"), 4.0},
                {QStringLiteral("MV"), 2.0}});
    // Employee 99 has left the pay sheet: his leave is still recorded.
    addWeek(99, {{QStringLiteral("N"), 40.0}, {QStringLiteral("SV"), 8.0}});
    // The leave file follows another employee of the master.
    addRow(QStringLiteral("AANSTEL.DB"), {{QStringLiteral("Nommer"), 7}});
    dm->Table12.open();
    dm->Table34.open();

    post(WeekPost::TotalsReplace);

    const std::vector<Leave> rows = leave();
    ASSERT_EQ(rows.size(), 3u);
    // The number comes from the week row, not from the employee the master stands on.
    EXPECT_EQ(rows[0].klokNr, 1);
    // Hours divided by the 8 of a day: 4 / 8 = 0.5. Employee 2 below gets 1, 2, 0.5 and 0.25 days
    // from 8, 16, 4 and 2 hours, all in a single row.
    EXPECT_DOUBLE_EQ(rows[0].sv, 0.5);
    EXPECT_DOUBLE_EQ(rows[0].asv + rows[0].bv + rows[0].ov + rows[0].mv, 0);
    EXPECT_EQ(rows[0].begin, kMarchBegin);
    EXPECT_EQ(rows[0].end, kMarchEnd);
    EXPECT_EQ(rows[0].rede, QString(50, QLatin1Char('r')));
    EXPECT_TRUE(rows[0].inkrementEmpty);
    EXPECT_EQ(rows[1].klokNr, 2);
    EXPECT_DOUBLE_EQ(rows[1].asv, 1);
    EXPECT_DOUBLE_EQ(rows[1].bv, 2);
    EXPECT_DOUBLE_EQ(rows[1].ov, 0.5);
    EXPECT_DOUBLE_EQ(rows[1].mv, 0.25);
    EXPECT_EQ(rows[2].klokNr, 99);
    EXPECT_DOUBLE_EQ(rows[2].sv, 1);
    // sheet() gives an invalid value only when the number is not found.
    EXPECT_FALSE(sheet(99, QStringLiteral("Nommer")).isValid()) << "no pay-sheet record is made";

    // A second post of the same week appends its own rows.
    post(WeekPost::Days, 8, 1);
    // A Days post writes leave as well, so three more rows join the first three.
    EXPECT_EQ(leave().size(), 6u);
}

TEST_F(WeekdayHours, AWeekPostWritesTheDaysOfThatWeekOnly)
{
    addEmployee(1, QStringLiteral("Botha JP"), {});
    setSheet(1, QStringLiteral("Hoev1"), 5.0);
    setSheet(1, QStringLiteral("2M"), 7.0);
    // So is not given in the week below, so this 9 has to turn into 0. Had the field been empty
    // from the start, a skipped day would be harder to notice.
    setSheet(1, QStringLiteral("3Su"), 9.0);
    addWeek(1, {{QStringLiteral("Ma"), 10.0},
                {QStringLiteral("Di"), 8.0},
                {QStringLiteral("Wo"), 8.5},
                {QStringLiteral("Do"), 8.0},
                {QStringLiteral("Vr"), 6.0},
                {QStringLiteral("Sa"), 5.0},
                {QStringLiteral("N"), 44.0}});

    post(WeekPost::Days, 8, 3);

    // The pay sheet names its day fields by week number and English day letters, so So of the week
    // row ends up in 3Su and Do in 3Th.
    const std::pair<const char *, double> expected[] = {{"3M", 10}, {"3T", 8}, {"3W", 8.5}, {"3Th", 8},
                                                        {"3F", 6},  {"3S", 5}, {"3Su", 0}};
    for (const auto &[field, hours] : expected) {
        const QVariant v = sheet(1, QLatin1String(field));
        // Null is tested before the number because an empty field also converts to 0.
        EXPECT_FALSE(v.isNull()) << field << ": an empty day is written as 0";
        EXPECT_DOUBLE_EQ(v.toDouble(), hours) << field;
    }
    EXPECT_DOUBLE_EQ(sheet(1, QStringLiteral("2M")).toDouble(), 7) << "another week is left alone";
    EXPECT_DOUBLE_EQ(sheet(1, QStringLiteral("Hoev1")).toDouble(), 5) << "the quantities are left alone";
}

TEST_F(WeekdayHours, AnErrorPartWayLeavesThePaySheetAndTheLeaveFileAsTheyWere)
{
    for (int no = 1; no <= 4; ++no) {
        addEmployee(no, QStringLiteral("Werker %1").arg(no), {});
        setSheet(no, QStringLiteral("Hoev1"), 5.0);
        addWeek(no, {{QStringLiteral("N"), 40.0}, {QStringLiteral("SV"), 8.0}});
    }
    // Counts the records posted to the leave file. By the third one two have gone through, so
    // there is finished work that has to be taken back.
    int appended = 0;
    dm->Table34.beforePost = [&appended](platform::db::Dataset &) {
        if (++appended == 3)
            throw std::runtime_error("disk full");
    };
    EXPECT_THROW(post(WeekPost::TotalsAdd), std::runtime_error);
    // Cleared before the second try, which would otherwise still run through the counting handler.
    dm->Table34.beforePost = nullptr;
    // All four are checked, those handled before the error as well as those never reached.
    for (int no = 1; no <= 4; ++no)
        EXPECT_DOUBLE_EQ(sheet(no, QStringLiteral("Hoev1")).toDouble(), 5) << no;
    EXPECT_TRUE(leave().empty());

    post(WeekPost::TotalsAdd);
    // 5 + 40 = 45. Anything left from the failed run would show here as 85, or as extra rows in
    // the leave file.
    EXPECT_DOUBLE_EQ(sheet(4, QStringLiteral("Hoev1")).toDouble(), 45) << "a second try posts once";
    EXPECT_EQ(leave().size(), 4u);
}
