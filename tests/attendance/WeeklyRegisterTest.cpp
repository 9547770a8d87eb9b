// The weekly hours register without a screen: the day split by the calendar, the speed fill of a
// day column and the resets over the pay-sheet records shown, each through the real engine, and
// every writing command of the register (the overtime totals and the postings too) where a
// record cannot be stored.

#include "ClockFixture.h"
#include "ScriptedRegisterDialogue.h"

#include "attendance/logic/RegisterPasses.h"
#include "attendance/logic/WeeklyRegister.h"

#include "data/logic/RegisterFields.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Filter.h"
#include "platform/db/Table.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using platform::db::Table;
using platform::db::where;

namespace {

// Every field of a record that the register's commands may touch or must keep, by Nommer.
using Record = std::map<QString, QVariant>;
using Records = std::map<int, Record>;

// The register's own fields plus some neighbours in the same record. The neighbours are there to
// catch a command that writes outside the register; add a field here to have it watched in every
// comparison made through stored().
QStringList keptFields()
{
    return data::registerFields() << QStringLiteral("Hoev1") << QStringLiteral("Hoev2")
                                  << QStringLiteral("Hoev3") << QStringLiteral("UreGewerk")
                                  << QStringLiteral("Tarief2") << QStringLiteral("Bedrag9")
                                  << QStringLiteral("Bal7");
}

} // namespace

// ---- The day split ----

class RegisterDaySplit : public ClockTest
{
};

// The routines come in two sets of three, called for the same day code and hours. The cases put
// both sets side by side, because they differ on holidays, Sundays and Saturdays.
TEST_F(RegisterDaySplit, TheSixRoutinesSplitADayByItsCalendarRow)
{
    // The calendar of this case alone: one row a code, but "2T" twice and "3M" without Nhrs.
    {
        // Removes the calendar rows the payroll came with. They would otherwise come before the
        // ones added below, and the first row of a code is the one that counts.
        Table calendar(payroll, QStringLiteral("BSURE.DB"));
        calendar.open();
        while (!calendar.isEmpty()) {
            calendar.first();
            calendar.deleteRecord();
        }
    }
    const struct
    {
        const char *day;
        // nullopt leaves Nhrs out of the row altogether, which is not the same input as the 0 of
        // "1Su".
        std::optional<double> nhrs;
        bool holiday;
    } rows[] = {{"1T", 9, false}, {"1W", 9, true},  {"1Su", 0, false}, {"2Su", 8, false},
                {"1S", 5, false}, {"2T", 8, false}, {"2T", 5, false},  {"3M", std::nullopt, false}};
    for (const auto &r : rows) {
        QList<std::pair<QString, QVariant>> values{{QStringLiteral("Day"), QString::fromLatin1(r.day)},
                                                   {QStringLiteral("Holiday"), r.holiday}};
        if (r.nhrs)
            values.push_back({QStringLiteral("Nhrs"), *r.nhrs});
        addRow(QStringLiteral("BSURE.DB"), values);
    }
    // Opened once all rows are stored, and the lookup is built on the open table after that.
    dm->TableBSUre.open();
    const attendance::CalendarLookup calendar(dm->TableBSUre);

    // "1T" has 9 normal hours, so 11 worked gives 9 and 2 over in both sets. On the holiday "1W"
    // with 4 worked, Norm is the rest of the day, 9 - 4 = 5, and OORTYD2 is 4, while Norm1 is 0.
    // With 10 worked Norm stops at 0 and does not become -1.
    const struct
    {
        const char *what, *code;
        double hours;
        double norm, o1, o2, norm1, o11, o21;
    } cases[] = {
        {"Tuesday over n", "1T", 11, 9, 2, 0, 9, 2, 0},
        {"Tuesday at n", "1T", 9, 9, 0, 0, 9, 0, 0},
        {"Tuesday under n", "1T", 6, 6, 0, 0, 6, 0, 0},
        {"holiday not worked", "1W", 0, 9, 0, 0, 0, 0, 0},
        {"holiday worked 4", "1W", 4, 5, 0, 4, 0, 0, 4},
        {"holiday worked 10", "1W", 10, 0, 0, 10, 0, 0, 10},
        {"Sunday with n 0", "1Su", 6, 0, 0, 6, 0, 0, 6},
        {"Sunday with n 8", "2Su", 6, 6, 0, 6, 0, 0, 6},
        {"Saturday", "1S", 7, 5, 2, 0, 0, 0, 0},
        {"no calendar row", "7M", 8, 0, 0, 0, 0, 0, 0},
        {"the first of two rows counts", "2T", 10, 8, 2, 0, 8, 2, 0},
        {"letter case counts", "2t", 10, 0, 0, 0, 0, 0, 0},
        {"a blank Nhrs is 0", "3M", 5, 0, 5, 0, 0, 5, 0},
    };
    for (const auto &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        // Exact comparison of doubles is fine here: all hours are small whole numbers.
        EXPECT_EQ(attendance::Norm(code, c.hours, calendar), c.norm) << c.what;
        EXPECT_EQ(attendance::OORTYD1(code, c.hours, calendar), c.o1) << c.what;
        EXPECT_EQ(attendance::OORTYD2(code, c.hours, calendar), c.o2) << c.what;
        EXPECT_EQ(attendance::Norm1(code, c.hours, calendar), c.norm1) << c.what;
        EXPECT_EQ(attendance::OORTYD11(code, c.hours, calendar), c.o11) << c.what;
        EXPECT_EQ(attendance::OORTYD21(code, c.hours, calendar), c.o21) << c.what;
    }
}

// ---- The speed fill and the resets ----

class RegisterFillReset : public ClockTest
{
protected:
    // Three employees in two groups. The apostrophe in "O'Brien" is part of the test, since that
    // name is later used as a filter value. The tables are opened after the employees have been
    // added.
    void SetUp() override
    {
        ClockTest::SetUp();
        addEmployee(1, QStringLiteral("Anna"), QStringLiteral("1"), {}, QStringLiteral("A"));
        addEmployee(2, QStringLiteral("Sean"), QStringLiteral("2"), {}, QStringLiteral("O'Brien"));
        addEmployee(3, QStringLiteral("Carl"), QStringLiteral("3"), {}, QStringLiteral("O'Brien"));
        dm->Table16.open();
        dm->TableBSUre.open();
    }

    // Every register field a value of its own (week w day d: w + d / 10 + n / 100; the totals
    // 10 w + k), Hoev1 5, Hoev2 6, Hoev3 8 and UreGewerk 7.
    void fillEverything()
    {
        // Writes through a table object without a filter, so all employees are filled whatever
        // Table16 shows at the time.
        Table t(payroll, QStringLiteral("BSTAAT.DB"));
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            const int n = t.fieldByName(QStringLiteral("Nommer")).asInteger();
            t.edit();
            for (int week = 1; week <= data::RegisterWeeks; ++week) {
                // For week 2, day index 2 and employee 3 this gives 2 + 0.2 + 0.03 = 2.23, so a
                // value that ends up in another field or record does not pass for the right one.
                for (int day = 0; day < data::RegisterDays; ++day)
                    t.fieldByName(data::registerDayField(week, day))
                        .setAsFloat(week + day / 10.0 + n / 100.0);
                // mid() skips the day fields at the front and leaves the totals. A week without
                // totals gives an empty list and the loop below does nothing.
                const QStringList totals = data::registerWeekFields(week).mid(data::RegisterDays);
                for (int k = 0; k < totals.size(); ++k)
                    t.fieldByName(totals[k]).setAsFloat(10 * week + k);
            }
            t.fieldByName(QStringLiteral("Hoev1")).setAsFloat(5);
            t.fieldByName(QStringLiteral("Hoev2")).setAsFloat(6);
            t.fieldByName(QStringLiteral("Hoev3")).setAsFloat(8);
            t.fieldByName(QStringLiteral("UreGewerk")).setAsFloat(7);
            t.fieldByName(QStringLiteral("Tarief2")).setAsFloat(50);
            t.fieldByName(QStringLiteral("Bedrag9")).setAsFloat(10);
            t.fieldByName(QStringLiteral("Bal7")).setAsFloat(100);
            t.post();
        }
        // The records were changed behind Table16's back, so it has to read them again before a
        // command works on it.
        dm->Table16.refresh();
    }

    // Read through a table object of its own, as another screen would.
    Records stored() const
    {
        // Keyed by number and read without a filter, so records hidden from the command are
        // compared too. Values stay QVariants, which keeps an emptied field apart from one holding
        // 0.
        Records out;
        Table t(payroll, QStringLiteral("BSTAAT.DB"));
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            Record r;
            for (const QString &field : keptFields())
                r[field] = t.fieldByName(field).value();
            out[t.fieldByName(QStringLiteral("Nommer")).asInteger()] = r;
        }
        return out;
    }

    QList<QVariantList> calendarRows() const
    {
        // A snapshot taken before and after a command, to show that the calendar is only read.
        QList<QVariantList> out;
        Table t(payroll, QStringLiteral("BSURE.DB"));
        t.open();
        for (t.first(); !t.eof(); t.next())
            out << QVariantList{t.fieldByName(QStringLiteral("Day")).value(),
                                t.fieldByName(QStringLiteral("Date")).value(),
                                t.fieldByName(QStringLiteral("Nhrs")).value(),
                                t.fieldByName(QStringLiteral("Holiday")).value()};
        return out;
    }

    // Filters Table16, the table the commands are given, and so decides which records count as
    // shown.
    void showOnly(const QString &werkspan)
    {
        dm->Table16.setFilter(where(QStringLiteral("Werkspan")) == werkspan);
        dm->Table16.setFiltered(true);
    }

    using Command = std::function<bool(Table &, attendance::RegisterDialogue &)>;
    // A writing command together with what its dialogue must answer. Both failure tests go through
    // the same list, so a new command added to it is covered by both.
    struct Run
    {
        const char *what;
        Command command;
        QList<std::optional<QString>> inputs;
        bool bar = true; // the progress bar shown
    };
    // A fill (Monday of week 1 with 8), "Reset all", "Overtime daily basis" and the two postings
    // (the factor 9), for the cases where the writing fails.
    QList<Run> writingCommands()
    {
        // The lambdas capture a reference to the table itself, which belongs to dm, so they stay
        // valid after this function has returned.
        platform::db::Dataset &calendar = dm->TableBSUre;
        return {
            {"fill",
             [](Table &sheet, attendance::RegisterDialogue &d) {
                 return attendance::fillRegisterDay(sheet, 1, data::Monday, d);
             },
             {QStringLiteral("8")}},
            {"reset all",
             [](Table &sheet, attendance::RegisterDialogue &d) {
                 // Week 0 means all weeks; a number from 1 up resets that week alone.
                 return attendance::resetRegister(sheet, 0, d);
             },
             {}},
            {"overtime daily basis",
             [&calendar](Table &sheet, attendance::RegisterDialogue &d) {
                 return attendance::computeOvertimeTotals(sheet, calendar, attendance::OvertimeMethod::Daily,
                                                          d);
             },
             {}},
            {"post and convert",
             [](Table &sheet, attendance::RegisterDialogue &d) {
                 // The flag is the only difference from the "post hours" entry below, so both ways
                 // through the posting are tried.
                 return attendance::postRegisterTotals(sheet, true, QStringLiteral("9"), d);
             },
             {}},
            {"post hours",
             [](Table &sheet, attendance::RegisterDialogue &d) {
                 return attendance::postRegisterTotals(sheet, false, QStringLiteral("9"), d);
             },
             {}},
            {"special calculation",
             [&calendar](Table &sheet, attendance::RegisterDialogue &d) {
                 return attendance::computeSpecialTotals(sheet, calendar, d);
             },
             {}},
            {"add week6",
             [&calendar](Table &sheet, attendance::RegisterDialogue &d) {
                 return attendance::addWeekOneSpecial(sheet, calendar, d);
             },
             {}},
            {"special post",
             [](Table &sheet, attendance::RegisterDialogue &d) {
                 return attendance::specialPost(sheet, QStringLiteral("9"), d);
             },
             {}},
            {"lunch",
             [](Table &sheet, attendance::RegisterDialogue &d) { return attendance::deductLunch(sheet, d); },
             {QStringLiteral("30")}},
            {"hours-worked fill",
             [](Table &sheet, attendance::RegisterDialogue &d) {
                 // The one command here that runs without a progress bar, hence the false that
                 // closes its entry.
                 return attendance::fillHoursWorked(sheet, QStringLiteral("9"), d);
             },
             {},
             false}};
    }
    // The transcript of a run that failed at the record of employee, the steps-th shown: the
    // bar hidden, then the engine's error naming the employee.
    // A run without a bar shows none of it.
    static void expectFailedAt(const ScriptedDialogue &dialogue, int employee, int steps, const Run &run)
    {
        // `steps` includes the failing record, because its step is shown before the error: a
        // failure at the second employee gives 2. The bar has to be hidden before the error box
        // comes up, which is why the last two lines are checked in that order.
        const char *what = run.what;
        // Guards the access to the last two lines; with fewer there would be nothing to index.
        ASSERT_GE(dialogue.lines.size(), 2) << what;
        const QString error = dialogue.lines.last();
        EXPECT_TRUE(error.startsWith(QStringLiteral("error: Employee %1: ").arg(employee)))
            << what << error.toStdString();
        if (run.bar) {
            EXPECT_EQ(dialogue.lines.at(dialogue.lines.size() - 2), QStringLiteral("bar hidden")) << what;
            EXPECT_EQ(dialogue.lines.count(QStringLiteral("step")), steps) << what;
        } else {
            // Such a run must not even hide a bar, as that alone would leave a line in the
            // transcript.
            EXPECT_FALSE(dialogue.lines.join(QLatin1Char('\n')).contains(QStringLiteral("bar"))) << what;
            EXPECT_EQ(dialogue.lines.count(QStringLiteral("step")), 0) << what;
        }
    }

    static void blank(Records &records, const QList<int> &who, const QStringList &fields)
    {
        // An invalid QVariant is how an empty field reads back through stored().
        for (int n : who)
            for (const QString &field : fields)
                records[n][field] = QVariant();
    }
};

// Every case describes its effect as a change to a snapshot of the records. Whatever the change
// does not mention must come out the same, so the test covers what a command leaves alone as well
// as what it writes.
TEST_F(RegisterFillReset, CommandsChangeTheRecordsShownAndNothingElse)
{
    // Filling a day also empties the totals of its week, so the expected records need this list.
    const QStringList week2Totals = data::registerWeekFields(2).mid(data::RegisterDays);
    const QString fillQuestion = QStringLiteral("information: Fill Wednesday week2? -> Yes");
    // The transcript line of the hours box. The 0 in brackets is the default it offers.
    const auto input = [](const QString &typed) {
        return QStringLiteral("input Hours worked / Number of hours worked ? [0] -> \"%1\"").arg(typed);
    };
    // For cases in which all three employees are shown: the bar's maximum is the number of records
    // and each record gives one step.
    const QStringList allThree =
        QStringList{QStringLiteral("bar 0..3")} + steps(3) + QStringList{QStringLiteral("bar hidden")};
    const auto fill = [](Table &sheet, attendance::RegisterDialogue &d) {
        return attendance::fillRegisterDay(sheet, 2, data::Wednesday, d);
    };
    // Makes a command for one week. The week is captured by value, since the command is stored in
    // the table of cases and run long after this call.
    const auto reset = [](int week) {
        return [week](Table &sheet, attendance::RegisterDialogue &d) {
            return attendance::resetRegister(sheet, week, d);
        };
    };
    // Expected effect of a good fill: 2W gets the hours and the totals of week 2 become empty, for
    // the given employees only. The inner lambda copies everything it uses because it outlives
    // this call.
    const auto wednesday2To = [week2Totals](double hours, QList<int> who) {
        return [=](Records &r) {
            for (int n : who)
                r[n][QStringLiteral("2W")] = hours;
            blank(r, who, week2Totals);
        };
    };
    const auto unchanged = [](Records &) {};
    const struct
    {
        const char *what;
        std::function<bool(Table &, attendance::RegisterDialogue &)> command;
        QList<bool> answers;
        QList<std::optional<QString>> inputs;
        const char *onlyGroup; // the screen's filter on Werkspan; nullptr: every record
        // What the command returns. It is false when the user says No or cancels, or when the text
        // is no number; a run over no records at all still counts as done.
        bool done;
        std::function<void(Records &)> change;
        QStringList transcript;
    } cases[] = {
        {"fill Wednesday of week 2",
         fill,
         {true},
         {QStringLiteral("8.5")},
         nullptr,
         true,
         wednesday2To(8.5, {1, 2, 3}),
         QStringList{fillQuestion, input(QStringLiteral("8.5"))} + allThree},
        {"an empty text",
         fill,
         {true},
         {QString()},
         nullptr,
         false,
         unchanged,
         {fillQuestion, input(QString()), QStringLiteral("message: Invalid number of hours!")}},
        {"a decimal comma",
         fill,
         {true},
         {QStringLiteral("8,5")},
         nullptr,
         false,
         unchanged,
         {fillQuestion, input(QStringLiteral("8,5")), QStringLiteral("message: Invalid number of hours!")}},
        {"letters",
         fill,
         {true},
         {QStringLiteral("abc")},
         nullptr,
         false,
         unchanged,
         {fillQuestion, input(QStringLiteral("abc")), QStringLiteral("message: Invalid number of hours!")}},
        {"Cancel in the hours box",
         fill,
         {true},
         {std::nullopt},
         nullptr,
         false,
         unchanged,
         {fillQuestion, QStringLiteral("input Hours worked / Number of hours worked ? [0] -> Cancel")}},
        {"No to the fill",
         fill,
         {false},
         {},
         nullptr,
         false,
         unchanged,
         {QStringLiteral("information: Fill Wednesday week2? -> No")}},
        {"a negative number as typed",
         fill,
         {true},
         {QStringLiteral("-3")},
         nullptr,
         true,
         wednesday2To(-3, {1, 2, 3}),
         QStringList{fillQuestion, input(QStringLiteral("-3"))} + allThree},
        {"an exponent and leading blanks",
         fill,
         {true},
         {QStringLiteral("  1e3")},
         nullptr,
         true,
         wednesday2To(1000, {1, 2, 3}),
         QStringList{fillQuestion, input(QStringLiteral("  1e3"))} + allThree},
        {"the group shown only",
         fill,
         {true},
         {QStringLiteral("8")},
         "O'Brien",
         true,
         wednesday2To(8, {2, 3}),
         QStringList{fillQuestion, input(QStringLiteral("8")), QStringLiteral("bar 0..2")} + steps(2) +
             QStringList{QStringLiteral("bar hidden")}},
        {"nobody shown: both questions, nothing",
         fill,
         {true},
         {QStringLiteral("8")},
         "nobody",
         true,
         unchanged,
         {fillQuestion, input(QStringLiteral("8")), QStringLiteral("bar 0..0"),
          QStringLiteral("bar hidden")}},
        {"reset week 6",
         reset(6),
         {true},
         {},
         nullptr,
         true,
         [](Records &r) {
             // A week's fields include its totals, so both must be empty afterwards.
             blank(r, {1, 2, 3}, data::registerWeekFields(6));
         },
         QStringList{QStringLiteral("information: Reset week 6? -> Yes")} + allThree},
        {"reset week 1 of the group shown",
         reset(1),
         {true},
         {},
         "O'Brien",
         true,
         [](Records &r) {
             // Employee 1 is outside the group shown and keeps his week.
             blank(r, {2, 3}, data::registerWeekFields(1));
         },
         QStringList{QStringLiteral("information: Reset week 1? -> Yes"), QStringLiteral("bar 0..2")} +
             steps(2) + QStringList{QStringLiteral("bar hidden")}},
        {"reset all",
         reset(0),
         {true},
         {},
         nullptr,
         true,
         [](Records &r) {
             // The register's fields only. Hoev1, UreGewerk and the other neighbours keep their
             // values even when everything is reset.
             blank(r, {1, 2, 3}, data::registerFields());
         },
         QStringList{QStringLiteral("information: Reset all weeks of register? -> Yes")} + allThree},
        {"No to reset all",
         reset(0),
         {false},
         {},
         nullptr,
         false,
         unchanged,
         {QStringLiteral("information: Reset all weeks of register? -> No")}},
        {"nobody shown: reset asks, nothing",
         reset(8),
         {true},
         {},
         "nobody",
         true,
         unchanged,
         {QStringLiteral("information: Reset week 8? -> Yes"), QStringLiteral("bar 0..0"),
          QStringLiteral("bar hidden")}},
    };
    for (const auto &c : cases) {
        // The filter of the case before is switched off first; a case that names no group needs
        // all records shown.
        dm->Table16.setFiltered(false);
        fillEverything();
        if (c.onlyGroup)
            showOnly(QString::fromUtf8(c.onlyGroup));
        // Both snapshots are taken after the refill, so the case before cannot leak into what is
        // expected.
        const QList<QVariantList> calendar = calendarRows();
        Records expected = stored();
        c.change(expected);
        // Puts the table on its last record. A command that started from the current position
        // would reach one employee only, and the check for the first record further down would
        // prove little.
        dm->Table16.last();

        ScriptedDialogue dialogue;
        dialogue.answers = c.answers;
        dialogue.inputs = c.inputs;
        EXPECT_EQ(c.command(dm->Table16, dialogue), c.done) << c.what;

        EXPECT_EQ(stored(), expected) << c.what;
        EXPECT_EQ(calendarRows(), calendar) << c.what;
        EXPECT_EQ(dialogue.lines, c.transcript) << c.what;
        // Left out for the group "nobody", where there is no first record to return to.
        if (c.done && !dm->Table16.isEmpty()) {
            EXPECT_TRUE(dm->Table16.bof()) << c.what << ": back on the first record";
        }
    }
    // The day fields in every week, the totals of weeks 1 to 8: 88 in all, none twice.
    const QStringList all = data::registerFields();
    EXPECT_EQ(all.size(), data::RegisterFieldCount);
    // A set drops duplicates, so an equal size proves that no field is listed twice.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), data::RegisterFieldCount);
}

// Another workstation writing BSTAAT for longer than the lock wait: the command stops at the first
// record with the engine's error naming the employee, every record as it was, the bar hidden.
TEST_F(RegisterFillReset, APaySheetHeldByAnotherWorkstationShowsTheErrorAndChangesNothing)
{
    // The wait is a setting of the Database class, not of one table, so the old value is kept and
    // put back after the loop.
    const int savedWait = platform::db::Database::lockWait();
    platform::db::Database::setLockWait(200);
    for (const Run &c : writingCommands()) {
        // Filled anew for every command and before the holder starts, as this writes to the very
        // file that is about to be locked.
        fillEverything();
        const Records before = stored();
        // A process of its own plays the other workstation. Its 1500 against the wait of 200 set
        // above makes the command give up while the file is still held.
        QProcess holder;
        holder.start(QDir(testsupport::binDir()).filePath(QStringLiteral("platform_db_worker")),
                     {QStringLiteral("hold"), payroll, QStringLiteral("BSTAAT.DB"), QStringLiteral("1500")});
        // The command may only start once the holder has reported "ready". Without this it could
        // finish before the lock is taken and succeed.
        ASSERT_TRUE(holder.waitForReadyRead(10000)) << c.what;
        ASSERT_EQ(holder.readLine().trimmed(), QByteArray("ready")) << c.what;

        ScriptedDialogue dialogue;
        // One Yes is enough, because a command asks at most one such question here; the script
        // answers No once the list is empty.
        dialogue.answers = {true};
        dialogue.inputs = c.inputs;
        EXPECT_FALSE(c.command(dm->Table16, dialogue)) << c.what;
        // This workstation's reads end when its event loop runs, as an idle screen's do.
        QDeadlineTimer deadline(10000);
        // Waiting in slices of 20 ms lets the event loop run in between, which this side needs to
        // end its reads. One long wait would keep it from running, and the deadline stops the loop
        // if the holder never ends.
        while (holder.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            holder.waitForFinished(20);
        }
        ASSERT_EQ(holder.state(), QProcess::NotRunning) << c.what;
        EXPECT_EQ(holder.exitCode(), 0) << holder.readAllStandardError().toStdString();

        // Read after the holder has ended, so the check itself does not meet the lock.
        EXPECT_EQ(stored(), before) << c.what;
        // The first record already fails, so the error names employee 1 after a single step.
        expectFailedAt(dialogue, 1, 1, c);
    }
    platform::db::Database::setLockWait(savedWait);
}

// A record the record rules refuse halfway: the error names that employee and the records before
// it are as they were, not half the run changed.
TEST_F(RegisterFillReset, ARecordRefusedHalfwayLeavesTheRecordsBeforeItAsTheyWere)
{
    // The handler already in place is kept, called first by the replacement and put back after
    // each command, so the usual rules still apply during the run.
    const platform::db::Dataset::Event rules = dm->Table16.beforePost;
    for (const Run &c : writingCommands()) {
        fillEverything();
        const Records before = stored();
        dm->Table16.beforePost = [rules](platform::db::Dataset &d) {
            if (rules)
                rules(d);
            // Employee 2 is the second of three, so employee 1 has been handled by the time the
            // post is refused. That makes the comparison with `before` a test of undoing work and
            // not just of stopping early.
            if (d.fieldByName(QStringLiteral("Nommer")).asInteger() == 2)
                throw platform::db::DbError(QStringLiteral("Refused"), QStringLiteral("BSTAAT.DB"));
        };
        ScriptedDialogue dialogue;
        dialogue.answers = {true};
        dialogue.inputs = c.inputs;
        EXPECT_FALSE(c.command(dm->Table16, dialogue)) << c.what;
        // Put back before the checks, so the refusal cannot reach into the next command's run.
        dm->Table16.beforePost = rules;

        EXPECT_EQ(stored(), before) << c.what;
        expectFailedAt(dialogue, 2, 2, c);
        // The engine's own text follows the employee's name, so the reason for the refusal is not
        // lost.
        EXPECT_TRUE(dialogue.lines.last().startsWith(QStringLiteral("error: Employee 2: Refused"))) << c.what;
        // Even a failed run leaves the table on its first record, as a successful one does.
        EXPECT_TRUE(dm->Table16.bof()) << c.what;
    }
}
