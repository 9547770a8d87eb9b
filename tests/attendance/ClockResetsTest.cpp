// The resets of the attendance register and of all clock data, the name fill of the punches and
// the selections of the clock screens' tables, each through the real engine.

#include "ClockFixture.h"

#include "attendance/logic/ClockResets.h"
#include "attendance/logic/ClockWork.h"
#include "attendance/logic/PayPeriodCalendar.h"
#include "attendance/logic/Punches.h"

#include "data/logic/TableSet.h"

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <stdexcept>

using platform::db::Table;

namespace {

// What the tests compare of one register row. registerOf fills the first five members in this
// order as an aggregate, so a member inserted between them shifts the values; timesEmpty stays
// true from here until a time or the worked hours are found filled.
struct RegisterRow
{
    QDate date;
    QString dow, dagno;
    double nhrs = 0;
    bool holiday = false;
    bool timesEmpty = true;
};

// Records what the command shows on the progress bar; throws at one step when asked.
struct Progress : attendance::ClockProgress
{
    QStringList events;
    // The first call of step compares 1 with this, so the default 0 matches no call and the run
    // goes through.
    int failAtStep = 0;
    int steps = 0;
    void start(int maximum) override { events << QStringLiteral("start %1").arg(maximum); }
    void step() override
    {
        // Recorded before the throw, so the step that fails still shows in events.
        events << QStringLiteral("step");
        if (++steps == failAtStep)
            throw std::runtime_error("stopped");
    }
    void reset() override { events << QStringLiteral("reset"); }
};

} // namespace

// Each test starts with a March period set, a calendar filled from kMarchBegin and the normal
// hours of its days. The helpers read the tables back through table objects of their own, so a
// check sees what was stored and leaves the cursors and filters of dm alone.
class ClockResets : public ClockTest
{
protected:
    const data::PeriodDates march{kMarchBegin, kMarchEnd};

    // The order counts: the base class's SetUp comes first because dm is used right after it, and
    // the calendar rows must exist before fillNormalHours can put hours in them. From 07:30 to
    // 16:20 is 8 h 50 min, or 8.83 hours, and the first test expects 8.8 on a working day, so the
    // 60 passed last is not taken off here.
    void SetUp() override
    {
        ClockTest::SetUp();
        setPeriod(kMarchBegin, kMarchEnd);
        attendance::FillPayPeriodCalendar(dm->TableBSUre, kMarchBegin, attendance::HolidayMode::Sunday);
        attendance::fillNormalHours(dm->TableBSUre, QTime(7, 30), QTime(16, 20), false, QStringLiteral("60"));
    }

    // An employee with day values and one register and one punch-detail row.
    void addWorker(int nommer, const QString &werkspan = {})
    {
        addEmployee(nommer, QStringLiteral("Werker %1").arg(nommer), QString::number(nommer), {}, werkspan);
        // Four of the seven fields that dayValues reads get a value; 1Th, W1N and W3O1 stay empty.
        // An untouched employee therefore reads back as 8, empty, 2, 40, empty, empty, 1.5.
        setSheet(nommer, {{QStringLiteral("1M"), 8.0},
                          {QStringLiteral("5Su"), 2.0},
                          {QStringLiteral("W1tot"), 40.0},
                          {QStringLiteral("W5O2"), 1.5}});
        // Dated a month before the March period, so a reset that cleared no more than the period's
        // own dates would leave this row behind and registerOf would return 32 rows instead of 31.
        addRow(QStringLiteral("register.db"), {{QStringLiteral("No"), nommer},
                                               {QStringLiteral("Date"), QDate(2023, 2, 1)},
                                               {QStringLiteral("In0"), QTime(7, 0)},
                                               {QStringLiteral("Out0"), QTime(16, 0)}});
        addRow(QStringLiteral("Klokdetail.db"), {{QStringLiteral("No"), nommer},
                                                 {QStringLiteral("Datum"), QDate(2023, 2, 1)},
                                                 {QStringLiteral("Tyd"), QTime(7, 0)},
                                                 {QStringLiteral("Status"), QStringLiteral("IN")}});
    }

    // Returns an empty list when the employee is not found. That differs from the seven empty
    // values of a cleared sheet, so a lost pay-sheet record fails the comparison instead of
    // passing as cleared.
    QList<QVariant> dayValues(int nommer)
    {
        Table t(payroll, QStringLiteral("BSTAAT.DB"));
        t.open();
        QList<QVariant> values;
        if (!t.locate({QStringLiteral("Nommer")}, {nommer}))
            return values;
        for (const char *f : {"1M", "1Th", "5Su", "W1tot", "W1N", "W3O1", "W5O2"})
            values << t.fieldByName(QString::fromLatin1(f)).value();
        return values;
    }

    QList<RegisterRow> registerOf(int nommer)
    {
        Table t(payroll, QStringLiteral("register.db"));
        // The range below holds a single value, the employee number, which the index must
        // therefore have as its first field. The tests also rely on the rows coming in date order,
        // since they compare row i with the begin date plus i days.
        t.setIndexName(QStringLiteral("datumorde"));
        t.open();
        t.setRange({nommer}, {nommer});
        QList<RegisterRow> out;
        for (t.first(); !t.eof(); t.next()) {
            RegisterRow r{t.fieldByName(QStringLiteral("Date")).asDate(),
                          t.fieldByName(QStringLiteral("DOW")).asString(),
                          t.fieldByName(QStringLiteral("Dagno")).asString(),
                          t.fieldByName(QStringLiteral("NHrs")).asFloat(),
                          t.fieldByName(QStringLiteral("Holiday")).asBoolean()};
            // One filled field among In0 to In9, Out0 to Out9 or WHrs turns the flag false for
            // good, because each result is and-ed with the one before.
            for (int k = 0; k <= 9; ++k)
                r.timesEmpty = r.timesEmpty && t.fieldByName(QStringLiteral("In%1").arg(k)).isNull() &&
                               t.fieldByName(QStringLiteral("Out%1").arg(k)).isNull();
            r.timesEmpty = r.timesEmpty && t.fieldByName(QStringLiteral("WHrs")).isNull();
            out << r;
        }
        return out;
    }

    // Counts by reading the whole table without a filter or range, so rows of any status and date
    // are included. The comparison adds 1 for a match and 0 otherwise.
    int detailRowsOf(int nommer)
    {
        Table t(payroll, QStringLiteral("Klokdetail.db"));
        t.open();
        int n = 0;
        for (t.first(); !t.eof(); t.next())
            n += t.fieldByName(QStringLiteral("No")).asInteger() == nommer;
        return n;
    }

    // ResetWorkerRegister is given no employee number; it works on the record where Table16
    // stands, so this must run before it. A failed ASSERT leaves this helper and not the calling
    // test, which then goes on with the failure recorded.
    void toEmployee(int nommer)
    {
        dm->Table16.open();
        ASSERT_TRUE(dm->Table16.locate({QStringLiteral("Nommer")}, {nommer}));
    }

    // The names come in the table's own order with no sorting; the tests compare them with the
    // punches in the order in which they were added.
    QStringList punchNames()
    {
        Table t(home, QStringLiteral("Data.db"));
        t.open();
        QStringList names;
        for (t.first(); !t.eof(); t.next())
            names << t.fieldByName(QStringLiteral("Naam")).asString();
        return names;
    }
};

TEST_F(ClockResets, TheWorkerRegisterHoldsOneRowADayOfThePeriodFromTheCalendar)
{
    addWorker(1);
    addWorker(2);
    // Employee 2 is made current though employee 1 comes first, so a reset that went to the first
    // record instead of the current one would be noticed.
    toEmployee(2);
    // The "Detail" page shows the OUT punches only; the employee's IN punch goes all the same.
    dm->Tableklokdetail.open();
    dm->Tableklokdetail.setFilter(attendance::detailStatusFilter(QStringLiteral("OUT")));
    dm->Tableklokdetail.setFiltered(true);
    attendance::ResetWorkerRegister(*dm, march);
    // The reset has to get past the OUT filter to reach the IN punch, and must leave the filter
    // switched on for the screen when it is done.
    EXPECT_TRUE(dm->Tableklokdetail.filtered());

    const QList<RegisterRow> rows = registerOf(2);
    ASSERT_EQ(rows.size(), 31);
    for (int i = 0; i < rows.size(); ++i) {
        const RegisterRow &r = rows[i];
        EXPECT_EQ(r.date, kMarchBegin.addDays(i));
        EXPECT_EQ(r.dow, attendance::weekdayName(r.date));
        // Qt numbers the days from Monday 1 to Sunday 7, so this covers Saturday and Sunday. Both
        // have no normal hours, but under HolidayMode::Sunday only Sunday is marked as a holiday.
        const bool weekend = r.date.dayOfWeek() >= Qt::Saturday;
        EXPECT_DOUBLE_EQ(r.nhrs, weekend ? 0.0 : 8.8) << i;
        EXPECT_EQ(r.holiday, r.date.dayOfWeek() == Qt::Sunday) << i;
        EXPECT_TRUE(r.timesEmpty) << i;
    }
    // The code is the calendar week followed by the day. The calendar starts on Monday 27
    // February, so Wednesday 1 March lies in week 1 and gives 1W, Sunday 5 March at index 4 gives
    // 1Su, and Friday 31 March, in the week from 27 March, gives 5F.
    EXPECT_EQ(rows.first().dagno, QStringLiteral("1W"));
    EXPECT_EQ(rows.first().dow, QStringLiteral("Wednesday"));
    EXPECT_EQ(rows[4].dagno, QStringLiteral("1Su"));
    EXPECT_EQ(rows.last().date, kMarchEnd);
    EXPECT_EQ(rows.last().dagno, QStringLiteral("5F"));
    EXPECT_EQ(rows.last().dow, QStringLiteral("Friday"));
    EXPECT_EQ(detailRowsOf(2), 0);
    // Seven default-made variants, one for each field that dayValues reads: the four values set by
    // addWorker must be gone as well.
    EXPECT_EQ(dayValues(2), QList<QVariant>(7));

    // The other employee keeps everything.
    EXPECT_EQ(registerOf(1).size(), 1);
    EXPECT_EQ(detailRowsOf(1), 1);
    EXPECT_EQ(dayValues(1), (QList<QVariant>{8.0, {}, 2.0, 40.0, {}, {}, 1.5}));
}

// The register gets a row for a date that the calendar lacks, and that row repeats the last day
// found. With no calendar row at all there is nothing to repeat, and the row has an empty code, no
// hours and no holiday mark.
TEST_F(ClockResets, ADateWithoutACalendarRowTakesTheDayBefore)
{
    addWorker(1);
    struct Case
    {
        const char *what;
        data::PeriodDates period;
        bool emptyCalendar;
        QString lastCode;
        double lastHours;
        bool lastHoliday;
    };
    // The 56 calendar rows run from Monday 27 February to Sunday 23 April.
    const QList<Case> cases{
        {"past the calendar", {kMarchBegin, QDate(2023, 4, 30)}, false, QStringLiteral("8Su"), 0.0, true},
        {"no calendar rows", march, true, QString(), 0.0, false}};
    // The case that empties the calendar has to come last, as the calendar is not filled again.
    // The second run also starts from the 61 rows of the first and must end with 31, which shows
    // that rows are replaced and not added to.
    for (const Case &c : cases) {
        if (c.emptyCalendar) {
            Table calendar(payroll, QStringLiteral("BSure.db"));
            calendar.open();
            calendar.first();
            // No step to a next record is needed: the loop deletes the record at the cursor until
            // none is left.
            while (!calendar.isEmpty())
                calendar.deleteRecord();
        }
        toEmployee(1);
        attendance::ResetWorkerRegister(*dm, c.period);
        const QList<RegisterRow> rows = registerOf(1);
        // Both ends of the period count, hence the 1 added: 1 March to 30 April is 60 days apart
        // and gives 61 rows.
        ASSERT_EQ(rows.size(), c.period.begin.daysTo(c.period.end) + 1) << c.what;
        // In the first case the last seven rows are 24 to 30 April, all after the calendar's end
        // on 23 April, so each must carry that Sunday's code 8Su, its zero hours and its holiday
        // mark.
        for (const RegisterRow &r : rows.mid(rows.size() - 7)) {
            EXPECT_EQ(r.dagno, c.lastCode) << c.what;
            EXPECT_DOUBLE_EQ(r.nhrs, c.lastHours) << c.what;
            EXPECT_EQ(r.holiday, c.lastHoliday) << c.what;
        }
    }
}

// The reset follows the filter that stands on Table16: two of the three employees belong to the
// chosen group and the third must keep all rows. The apostrophe in the group name checks that the
// filter takes it as plain text.
TEST_F(ClockResets, AllRegistersResetTheEmployeesThePaySheetShows)
{
    addWorker(1, QStringLiteral("O'Brien"));
    addWorker(2, QStringLiteral("Other"));
    addWorker(3, QStringLiteral("O'Brien"));
    dm->Table16.open();
    dm->Table16.setFilter(attendance::workGroupFilter(QStringLiteral("O'Brien")));
    dm->Table16.setFiltered(true);
    Progress progress;
    attendance::ResetAllRegisters(*dm, march, progress);

    // The maximum is the number of employees shown, 2, and not the 3 in the table. One step
    // follows for each of them, and the bar is put back at the end.
    EXPECT_EQ(progress.events, (QStringList{QStringLiteral("start 2"), QStringLiteral("step"),
                                            QStringLiteral("step"), QStringLiteral("reset")}));
    for (int n : {1, 3}) {
        EXPECT_EQ(registerOf(n).size(), 31) << n;
        EXPECT_EQ(detailRowsOf(n), 0) << n;
        EXPECT_EQ(dayValues(n), QList<QVariant>(7)) << n;
    }
    EXPECT_EQ(registerOf(2).size(), 1);
    EXPECT_EQ(detailRowsOf(2), 1);
    EXPECT_EQ(dayValues(2), (QList<QVariant>{8.0, {}, 2.0, 40.0, {}, {}, 1.5}));
    // After the run the pay sheet stands on the first employee it shows, with the filter still in
    // force.
    EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 1);
}

// The reset of all employees is one unit: when employee 3 fails, the work already done for 1 and 2
// is undone too. Both kinds of failure, from the progress bar and from storing a row, must arrive
// as a ClockError whose message starts with the employee's number.
TEST_F(ClockResets, AnErrorPartWayLeavesEveryTableAsItWasAndNamesTheEmployee)
{
    struct Case
    {
        const char *what;
        int failAtStep;         // the progress throws at this step of the first pass
        bool registerPostFails; // the third employee's register row cannot be stored
        const char *message;
    };
    const QList<Case> cases{{"progress", 3, false, "Employee 3: stopped"},
                            {"register row", 0, true, "Employee 3: no room"}};
    // The rows are made once for both cases, so the second case also depends on the first having
    // put everything back.
    for (int n = 1; n <= 5; ++n)
        addWorker(n);
    for (const Case &c : cases) {
        Progress progress;
        progress.failAtStep = c.failAtStep;
        // Runs before each register row is stored. It lets the rows of employees 1 and 2 through,
        // so there is work to undo when the first row of employee 3 throws.
        dm->TableRegister.beforePost = [&c](platform::db::Dataset &row) {
            if (c.registerPostFails && row.fieldByName(QStringLiteral("No")).asInteger() == 3)
                throw std::runtime_error("no room");
        };
        try {
            attendance::ResetAllRegisters(*dm, march, progress);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const attendance::ClockError &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message)) << c.what;
        }
        // The hook refers to an entry of cases, so it is taken off before the checks and must not
        // outlive that list.
        dm->TableRegister.beforePost = {};
        // The single February row, the single punch row and the four sheet values are what
        // addWorker wrote. A register of 31 rows here would mean that an employee was committed
        // before the failure.
        for (int n = 1; n <= 5; ++n) {
            EXPECT_EQ(registerOf(n).size(), 1) << c.what << " " << n;
            EXPECT_EQ(detailRowsOf(n), 1) << c.what << " " << n;
            EXPECT_EQ(dayValues(n), (QList<QVariant>{8.0, {}, 2.0, 40.0, {}, {}, 1.5})) << c.what << " " << n;
        }
    }
}

// The reset must work while the tables are open, both here and in another process, and must leave
// empty tables with their full structure instead of removing the files.
TEST_F(ClockResets, ResetClockDataEmptiesThePunchesOfEveryPayrollAndTheRegisterKeepingTheLayouts)
{
    addWorker(1);
    addPunch(QStringLiteral("1"), kMarchBegin, QTime(7, 0), QStringLiteral("IN"));
    addPunch(QStringLiteral("501"), kMarchBegin, QTime(7, 5), QStringLiteral("IN")); // another payroll's
    addPunch(QStringLiteral("1"), kMarchBegin, QTime(17, 0), QStringLiteral("OUT"));
    // Both tables are opened before the reset and counted after it without being reopened, so the
    // reset has to leave open table objects usable and showing no records.
    punches->open();
    dm->TableRegister.open();

    // Another workstation has the punch table open.
    QProcess other;
    other.start(QDir(testsupport::binDir()).filePath(QStringLiteral("platform_db_worker")),
                {QStringLiteral("open"), home, QStringLiteral("Data.db"), QStringLiteral("20000")});
    // Waiting for the worker's line guarantees that it has the table open before the reset starts;
    // without it the reset could run first and the test would prove nothing about sharing. The
    // isInUseByAnother check confirms the same from this side.
    ASSERT_TRUE(other.waitForReadyRead(10000));
    ASSERT_EQ(other.readLine().trimmed(), QByteArray("ready"));
    ASSERT_TRUE(platform::db::TableFiles::isInUseByAnother(home, QStringLiteral("Data.db")));

    Progress progress;
    attendance::ResetClockData(*dm, home, progress);
    // The worker has served its purpose once the reset is through. Waiting for its end keeps it
    // from still holding the table during the checks below.
    other.kill();
    other.waitForFinished();

    // Three steps, as many as the tables checked below: the punches in the home folder, and the
    // register and punch details in the payroll folder.
    EXPECT_EQ(progress.events,
              (QStringList{QStringLiteral("start 3"), QStringLiteral("step"), QStringLiteral("step"),
                           QStringLiteral("step"), QStringLiteral("reset")}));
    EXPECT_EQ(punches->recordCount(), 0);
    EXPECT_EQ(dm->TableRegister.recordCount(), 0);
    for (const auto &[folder, name] :
         {std::pair{home, QStringLiteral("Data.db")}, std::pair{payroll, QStringLiteral("register.db")},
          std::pair{payroll, QStringLiteral("Klokdetail.db")}}) {
        // Opened afresh to count the stored records, then closed before the layout is read and the
        // files are verified.
        Table t(folder, name);
        t.open();
        EXPECT_EQ(t.recordCount(), 0) << name.toStdString();
        t.close();
        const platform::db::TableLayout stored = platform::db::TableFiles::readLayout(folder, name);
        const platform::db::TableLayout wanted = data::findTable(name)->layout;
        ASSERT_EQ(stored.fields.size(), wanted.fields.size()) << name.toStdString();
        // Type letters and name are joined into one text, so a changed type, a renamed field and a
        // changed order each show as a difference. The sizes are asserted first because the loop
        // runs over the wanted fields and indexes the stored ones.
        for (int i = 0; i < wanted.fields.size(); ++i)
            EXPECT_EQ(platform::db::typeLetters(stored.fields[i]) + stored.fields[i].name,
                      platform::db::typeLetters(wanted.fields[i]) + wanted.fields[i].name);
        EXPECT_EQ(stored.primaryKey, wanted.primaryKey) << name.toStdString();
        ASSERT_EQ(stored.indexes.size(), wanted.indexes.size()) << name.toStdString();
        EXPECT_EQ(stored.indexes.front().fields, wanted.indexes.front().fields) << name.toStdString();
        // verify returns its findings as a list of texts, so an empty list means that it found
        // nothing wrong with the table.
        EXPECT_EQ(platform::db::TableFiles::verify(folder, name), QStringList()) << name.toStdString();
    }
    // The punch table takes punches again.
    addPunch(QStringLiteral("1"), kMarchEnd, QTime(7, 0));
    // The table has been open since before the reset, so it is refreshed before the new punch is
    // counted.
    punches->refresh();
    EXPECT_EQ(punches->recordCount(), 1);
}

// Employees are tried in order and the first whose clock number or second number equals the
// punch's gives the name. Punch 77 is the second number of employee 3 and the clock number of
// employee 8; it becomes Drie because 3 comes before 8.
TEST_F(ClockResets, NamesComeFromTheFirstEmployeeOwningThePunchNumber)
{
    addEmployee(2, QStringLiteral("Twee"), QStringLiteral("A1"));
    addEmployee(3, QStringLiteral("Drie"), QStringLiteral("30"), QStringLiteral("77"),
                QStringLiteral("Group A"));
    addEmployee(5, QStringLiteral("Vyf"), QString(), QString(), QStringLiteral("Group B"));
    addEmployee(8, QStringLiteral("Agt"), QStringLiteral("77"), QString(), QStringLiteral("Group B"));
    const QDate day(2023, 3, 2);
    addPunch(QStringLiteral("77"), day, QTime(7, 0));
    addPunch(QString(), day, QTime(7, 1), {}, QStringLiteral("From the clock"));
    addPunch(QStringLiteral("a1"), day, QTime(7, 2), {}, QStringLiteral("Small letters"));
    addPunch(QStringLiteral("A1"), day, QTime(7, 3));
    addPunch(QStringLiteral("99"), day, QTime(7, 4), {}, QStringLiteral("Piet"));
    addPunch(QStringLiteral("30"), day, QTime(7, 5));
    // Neither the screen's work-group filter narrows the owners nor its clock-number range the punches.
    dm->Table16.open();
    // If the filter applied to the search for owners, employee 3 would be hidden and punch 77
    // would go to Agt; A1 and 30 would find no owner.
    dm->Table16.setFilter(attendance::workGroupFilter(QStringLiteral("Group B")));
    dm->Table16.setFiltered(true);
    punches->open();
    // As text, 30 lies below 50 and A1 above 99, so a fill that kept to this range would miss both
    // punches.
    punches->setFilter(attendance::clockNumberRange(QStringLiteral("50"), QStringLiteral("99")));
    punches->setFiltered(true);

    // The result counts the punches that received a name: 77, A1 and 30. The punch without a
    // number, a1 and 99 have no owner and keep the name they had.
    EXPECT_EQ(attendance::FillNames(*dm, *punches), 3);
    EXPECT_TRUE(punches->filtered());
    EXPECT_EQ(punchNames(), (QStringList{QStringLiteral("Drie"), QStringLiteral("From the clock"),
                                         QStringLiteral("Small letters"), QStringLiteral("Twee"),
                                         QStringLiteral("Piet"), QStringLiteral("Drie")}));

    // The arguments are the punch's number, then the employee's clock number and second number.
    // Either may match, but as whole text: 77 is neither 7 nor 770, a1 is not A1, and a trailing
    // space makes a difference. An empty punch number matches nobody, not even an employee whose
    // numbers are both empty.
    const QList<std::tuple<const char *, const char *, const char *, bool>> matches{
        {"77", "77", "", true}, {"77", "", "77", true}, {"77", "7", "770", false}, {"", "", "", false},
        {"", "", "5", false},   {"", "5", "", false},   {"a1", "A1", "", false},   {"A1 ", "A1", "", false}};
    for (const auto &[punch, clock, second, match] : matches)
        EXPECT_EQ(attendance::matchesPunch(QString::fromLatin1(punch), QString::fromLatin1(clock),
                                           QString::fromLatin1(second)),
                  match)
            << punch << "/" << clock << "/" << second;
}

// A name fill is all or nothing: A1 is given its name first, then storing B2 fails, and neither
// punch may keep a name. The error identifies the punch by number, date and time.
TEST_F(ClockResets, ANameFillThatFailsLeavesEveryPunchAndNamesThePunch)
{
    addEmployee(2, QStringLiteral("Twee"), QStringLiteral("A1"));
    addEmployee(3, QStringLiteral("Drie"), QStringLiteral("B2"));
    addPunch(QStringLiteral("A1"), QDate(2023, 3, 2), QTime(7, 0));
    // The 15 seconds are there to show that the message gives the time in full.
    addPunch(QStringLiteral("B2"), QDate(2023, 3, 2), QTime(7, 30, 15));
    punches->beforePost = [](platform::db::Dataset &punch) {
        if (punch.fieldByName(QStringLiteral("Magneetnr")).asString() == QLatin1String("B2"))
            throw std::runtime_error("disk full");
    };
    try {
        attendance::FillNames(*dm, *punches);
        FAIL() << "no error";
    } catch (const attendance::ClockError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Punch B2 of 2023/03/02 07:30:15: disk full"));
    }
    EXPECT_EQ(punchNames(), (QStringList{QString(), QString()}));
}

// The filters compare field values and are not built up as text, so an apostrophe, a name longer
// than the field and an empty status each have a definite result.
TEST_F(ClockResets, SelectionsAreTypedPredicates)
{
    const QDate day(2023, 3, 2);
    // Chosen to tell text order from number order. Number 2 is placed a day later so that the
    // filter with a date has something to leave out.
    for (const char *n : {"1", "10", "10000", "9999", "99999", "0", "2"})
        addPunch(QString::fromLatin1(n), QString::fromLatin1(n) == QLatin1String("2") ? day.addDays(1) : day,
                 QTime(7, 0));
    // Sorted as text so that the checks do not depend on the order of the records; 10000 thus
    // comes before 2 in the expected lists.
    const auto shown = [](platform::db::Dataset &t, const char *field) {
        QStringList values;
        for (t.first(); !t.eof(); t.next())
            values << t.fieldByName(QString::fromLatin1(field)).asString();
        values.sort();
        return values;
    };
    punches->open();
    // The range compares text: 10000 lies between 1 and 9999 because its first character decides,
    // while 99999 falls outside since it is 9999 with one more character, and 0 comes before 1.
    punches->setFilter(attendance::clockNumberRange(QStringLiteral("1"), QStringLiteral("9999")));
    punches->setFiltered(true);
    EXPECT_EQ(shown(*punches, "Magneetnr"),
              (QStringList{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10000"),
                           QStringLiteral("2"), QStringLiteral("9999")}));
    punches->setFilter(attendance::clockNumberRangeOn(QStringLiteral("1"), QStringLiteral("9999"), day));
    EXPECT_EQ(shown(*punches, "Magneetnr"), (QStringList{QStringLiteral("1"), QStringLiteral("10"),
                                                         QStringLiteral("10000"), QStringLiteral("9999")}));

    const QString group = QStringLiteral("O'Brien Orchards Nor"); // 20 characters
    addEmployee(1, QStringLiteral("Een"), QStringLiteral("1"), {}, group);
    addEmployee(2, QStringLiteral("Twee"), QStringLiteral("2"), {}, QStringLiteral("O'Brien"));
    dm->Table16.open();
    // The name asked for has 25 characters, the stored one its first 20, and the record must still
    // be found. The employee in the group O'Brien must not appear, so sharing a beginning is not
    // enough.
    dm->Table16.setFilter(attendance::workGroupFilter(group + QStringLiteral("thern")));
    dm->Table16.setFiltered(true);
    EXPECT_EQ(shown(dm->Table16, "Naam"), QStringList{QStringLiteral("Een")});

    for (const char *status : {"IN", "OUT", "IN", ""})
        addRow(QStringLiteral("Klokdetail.db"),
               {{QStringLiteral("No"), 1}, {QStringLiteral("Status"), QString::fromLatin1(status)}});
    Table detail(payroll, QStringLiteral("Klokdetail.db"));
    detail.open();
    detail.setFiltered(true);
    // An empty status selects the one row without a status, not all four rows, and a status that
    // no row has gives 0.
    const QList<std::pair<const char *, int>> statuses{{"IN", 2}, {"OUT", 1}, {"BI3", 0}, {"", 1}};
    for (const auto &[status, count] : statuses) {
        // The filter is already switched on, so each new condition takes effect at once and
        // recordCount counts the rows that pass it.
        detail.setFilter(attendance::detailStatusFilter(QString::fromLatin1(status)));
        EXPECT_EQ(detail.recordCount(), count) << status;
    }
}
