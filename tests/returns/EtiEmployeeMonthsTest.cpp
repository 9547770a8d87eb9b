/*
 * Exercises commands that write twelve month marks, an EMonth count and start dates for employees,
 * mostly through a TFormETI window and partly by calling the returns functions on an open table. A
 * test first fills AANSTEL.DB and, where needed, employment or ETI_split.DB rows, then queues an
 * answer, because the question comes up while the command runs inside showEti. Afterwards it
 * compares the collected dialog lines with the expected ones and reads the stored records back
 * through a newly opened table. The direct calls hook beforePost on the master table to see which
 * records are posted, or to make one of them fail.
 */
#include "EtiFixture.h"

#include "returns/logic/EtiEmployeeMonths.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Transaction.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QTabWidget>

#include <optional>

using platform::ui::Answer;

namespace {

// Helpers over the employee master: the twelve marks as a text of twelve characters, January
// first: 'T' true, 'F' false, '.' blank.
class EtiEmployeeMonthsBase : public EtiFixture
{
protected:
    // The marks text must hold twelve characters, since each month reads its own position. A '.'
    // adds no value at all, so that field is left unset instead of being stored as false. The name
    // becomes "Werker" plus the number, which the failed-post test later looks for in the error
    // text.
    void addEmployeeWith(int number, const QString &marks, const Values &more = {}) const
    {
        Values values{{QStringLiteral("Nommer"), number},
                      {QStringLiteral("Van & voorletters"), QStringLiteral("Werker %1").arg(number)}};
        for (int m = 1; m <= 12; ++m)
            if (marks.at(m - 1) != QLatin1Char('.'))
                values.append({returns::monthMarkField(m), marks.at(m - 1) == QLatin1Char('T')});
        values.append(more);
        addRow(QStringLiteral("AANSTEL.DB"), values);
    }

    // Rewrites all twelve marks of an employee who must already exist. A '.' has to clear the
    // field explicitly here, because the record may still hold true or false from the previous
    // case. ASSERT_TRUE leaves only this helper when the employee is missing; the calling test
    // goes on.
    void setMarks(int number, const QString &marks) const
    {
        platform::db::Table t(folder(), QStringLiteral("AANSTEL.DB"));
        t.open();
        ASSERT_TRUE(t.locate({QStringLiteral("Nommer")}, {number}));
        t.edit();
        for (int m = 1; m <= 12; ++m) {
            platform::db::Field &f = t.fieldByName(returns::monthMarkField(m));
            if (marks.at(m - 1) == QLatin1Char('.'))
                f.clear();
            else
                f.setAsBoolean(marks.at(m - 1) == QLatin1Char('T'));
        }
        t.post();
    }

    QString marksOf(int number) const
    {
        platform::db::Table t(folder(), QStringLiteral("AANSTEL.DB"));
        t.open();
        if (!t.locate({QStringLiteral("Nommer")}, {number}))
            return QStringLiteral("<none>");
        QString marks;
        for (int m = 1; m <= 12; ++m) {
            const platform::db::Field &f = t.fieldByName(returns::monthMarkField(m));
            marks += f.isNull() ? QLatin1Char('.') : f.asBoolean() ? QLatin1Char('T') : QLatin1Char('F');
        }
        return marks;
    }

    QVariant valueOf(int number, const QString &field) const
    {
        platform::db::Table t(folder(), QStringLiteral("AANSTEL.DB"));
        t.open();
        if (!t.locate({QStringLiteral("Nommer")}, {number}))
            return QStringLiteral("<none>");
        return t.fieldByName(field).value();
    }
};

// Adds nothing to the base; it exists because TEST_F takes the suite name from the fixture class,
// which lets two groups of tests share the same helpers.
class EtiEmployeeMonths : public EtiEmployeeMonthsBase
{
};

class EtiNoIdExclusion : public EtiEmployeeMonthsBase
{
};

// A transcript line consists of the kind of dialog, its text and, for a question, " -> " with the
// answer given. The cases append that last part themselves.
const QString kCopyQuestion = QStringLiteral("information: Copy the setup to the following month?");

} // namespace

TEST_F(EtiEmployeeMonths, CopyGivesTheFollowingMonthTheMarkOfTheChosenMonth)
{
    // The three employees have true, blank and false in March, and true, false and blank in
    // December, so both copies that succeed carry each of the three states. Blank must overwrite
    // too: employee 2 goes from true to blank in April.
    const QString marks[] = {QStringLiteral("TFTF..TFTF.T"), QStringLiteral(".T.TF.F.T..F"),
                             QStringLiteral("F.F.TT..FFT.")};
    struct Case
    {
        const char *what;
        int from, to; // 0: nothing chosen
        Answer answer;
        QStringList shown;
        QString after[3];
    };
    // The question is expected even when the choice of months turns out to be unusable, so the
    // check on the months follows the Yes. December to January counts as a following month. An
    // empty From ends silently, while an empty To gives the same message as a month that does not
    // follow.
    const Case cases[] = {
        {"Mar to Apr: April takes March's mark, blank where March is blank",
         3,
         4,
         Answer::Yes,
         {kCopyQuestion + QStringLiteral(" -> Yes")},
         {QStringLiteral("TFTT..TFTF.T"), QStringLiteral(".T..F.F.T..F"), QStringLiteral("F.FFTT..FFT.")}},
        {"Dec to Jan: January takes December's mark",
         12,
         1,
         Answer::Yes,
         {kCopyQuestion + QStringLiteral(" -> Yes")},
         {QStringLiteral("TFTF..TFTF.T"), QStringLiteral("FT.TF.F.T..F"), QStringLiteral("..F.TT..FFT.")}},
        {"Mar to May: one message, nothing changed",
         3,
         5,
         Answer::Yes,
         {kCopyQuestion + QStringLiteral(" -> Yes"), QStringLiteral("message: Not a following month")},
         {marks[0], marks[1], marks[2]}},
        {"Mar to nothing: one message, nothing changed",
         3,
         0,
         Answer::Yes,
         {kCopyQuestion + QStringLiteral(" -> Yes"), QStringLiteral("message: Not a following month")},
         {marks[0], marks[1], marks[2]}},
        {"nothing chosen in From: no message, nothing changed",
         0,
         4,
         Answer::Yes,
         {kCopyQuestion + QStringLiteral(" -> Yes")},
         {marks[0], marks[1], marks[2]}},
        {"No: nothing",
         3,
         4,
         Answer::No,
         {kCopyQuestion + QStringLiteral(" -> No")},
         {marks[0], marks[1], marks[2]}},
    };
    for (int n = 1; n <= 3; ++n)
        addEmployeeWith(n, marks[n - 1]);
    // The marks are put back before each case because a successful copy is stored; without that,
    // the January copy would start from the April result of the first case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int n = 1; n <= 3; ++n)
            setMarks(n, marks[n - 1]);
        ui->clearTranscript();
        ui->answer(c.answer);
        // Starts as "?" so that the later comparison with an empty text also fails if the callback
        // never ran.
        QString fromShown = QStringLiteral("?");
        showEti([&](TFormETI &w) {
            fromShown = w.ComboBoxFrom->currentText();
            w.PageControl1->setCurrentWidget(w.TabSheet4);
            // Months count from 1 and combo box entries from 0, so March is entry 2. A month of 0
            // becomes index -1, which in a QComboBox means that nothing is selected.
            w.ComboBoxFrom->setCurrentIndex(c.from - 1);
            w.ComboBoxTo->setCurrentIndex(c.to - 1);
            platform::ui::click(w, QStringLiteral("BitBtn6"));
        });
        EXPECT_EQ(fromShown, QString()); // nothing chosen at opening
        EXPECT_EQ(messages(), c.shown);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(marksOf(n), c.after[n - 1]) << "employee " << n;
        EXPECT_EQ(ui->problems(), QStringList{});
    }
}

TEST_F(EtiEmployeeMonths, ResetMakesEveryMarkBlankAndKeepsTheOtherColumns)
{
    struct Case
    {
        const char *what;
        Answer answer;
        QString after1, after2;
    };
    // Employee 2 has only false marks, which shows that Yes must turn an explicit false into blank
    // as well, not just remove the true marks.
    const Case cases[] = {
        {"No: nothing", Answer::No, QStringLiteral("TTFF..TFTF.T"), QStringLiteral("FFFFFFFFFFFF")},
        {"Yes: all twelve blank", Answer::Yes, QStringLiteral("............"),
         QStringLiteral("............")},
    };
    // These columns lie in the same record but are not month marks. Bklere0 and Bklere9 differ
    // from the November and December fields only in their digit, so a reset that took in too many
    // fields would show up here.
    const Values kept{{QStringLiteral("Oorpakgrootte"), QStringLiteral("5")},
                      {QStringLiteral("Bklere0"), true},
                      {QStringLiteral("Bklere9"), true}};
    addEmployeeWith(1, QString(12, QLatin1Char('.')), kept);
    addEmployeeWith(2, QString(12, QLatin1Char('.')), kept);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setMarks(1, QStringLiteral("TTFF..TFTF.T"));
        setMarks(2, QStringLiteral("FFFFFFFFFFFF"));
        ui->clearTranscript();
        ui->answer(c.answer);
        showEti([](TFormETI &w) {
            w.PageControl1->setCurrentWidget(w.TabSheet4);
            platform::ui::click(w, QStringLiteral("BitBtn12"));
        });
        EXPECT_EQ(
            messages(),
            QStringList{QStringLiteral("information: Set all employees for all months to be qualified for "
                                       "ETI - should be done only once initially? -> ") +
                        (c.answer == Answer::Yes ? QStringLiteral("Yes") : QStringLiteral("No"))});
        EXPECT_EQ(marksOf(1), c.after1);
        EXPECT_EQ(marksOf(2), c.after2);
        for (int n = 1; n <= 2; ++n) {
            EXPECT_EQ(valueOf(n, QStringLiteral("Oorpakgrootte")), QVariant(QStringLiteral("5")));
            EXPECT_EQ(valueOf(n, QStringLiteral("Bklere0")), QVariant(true));
            EXPECT_EQ(valueOf(n, QStringLiteral("Bklere9")), QVariant(true));
        }
        EXPECT_EQ(ui->problems(), QStringList{});
    }
}

TEST_F(EtiEmployeeMonths, CalcEMonthCountsTheMonthsOfEarlierEmploymentsSinceOctober2013)
{
    struct Case
    {
        const char *what;
        QList<Employment> rows;
        QString emonth;
    };
    // Only time from 1 October 2013 counts, so the first row of the first case runs from that day
    // to 31 December 2013, which is 91 days, or 3. From 1 June 2015 to 31 August 2016 is 457 days,
    // or 16, and together they give 19. The last row is the current employment and is left out, as
    // is an earlier row with the same two dates. A row ending exactly on 1 October still gives 1.
    const Case cases[] = {
        {"91 days give 3, 457 days 16, the open last row nothing",
         {{QDate(2012, 3, 1), QDate(2013, 12, 31)},
          {QDate(2015, 6, 1), QDate(2016, 8, 31)},
          {QDate(2018, 2, 1), QDate()}},
         QStringLiteral("19")},
        {"a row that ended on 30 September 2013 adds nothing",
         {{QDate(2010, 1, 1), QDate(2013, 9, 30)},
          {QDate(2015, 6, 1), QDate(2016, 8, 31)},
          {QDate(2018, 2, 1), QDate()}},
         QStringLiteral("16")},
        {"a row that ended on 1 October 2013 adds one",
         {{QDate(2013, 1, 1), QDate(2013, 10, 1)}, {QDate(2018, 2, 1), QDate()}},
         QStringLiteral("1")},
        {"an earlier row with the last row's dates adds nothing",
         {{QDate(2013, 10, 1), QDate(2013, 12, 31)},
          {QDate(2015, 6, 1), QDate(2016, 8, 31)},
          {QDate(2015, 6, 1), QDate(2016, 8, 31)}},
         QStringLiteral("3")},
        {"an earlier row without an end adds nothing",
         {{QDate(2014, 3, 1), QDate()}, {QDate(2018, 2, 1), QDate()}},
         QStringLiteral("0")},
        {"a row that ends before it starts adds nothing",
         {{QDate(2016, 6, 1), QDate(2016, 1, 1)}, {QDate(2018, 2, 1), QDate()}},
         QStringLiteral("0")},
        {"no rows", {}, QStringLiteral("0")},
    };
    int number = 0;
    for (const Case &c : cases) {
        ++number;
        // The field starts at 7, a value no case expects. A result of 0 therefore proves that the
        // count was written, also for the employee without employment rows.
        addEmployeeWith(number, QStringLiteral("............"),
                        {{QStringLiteral("Oorpakgrootte"), QStringLiteral("7")}});
        for (const Employment &e : c.rows)
            addEmployment(number, e);
    }
    // Employment rows may refer to a number that the master does not hold; the run must get past
    // them without reporting a problem.
    addEmployment(99, {QDate(2014, 1, 1), QDate(2016, 1, 1)}); // no employee record
    ui->answer(Answer::Yes);
    bool disabled = false;
    showEti([&](TFormETI &w) {
        // A click on a disabled button has no effect in Qt, so the handler is called directly. One
        // question covers all employees, which is why a single run serves every case.
        disabled = !w.Button4->isEnabled();
        w.Button4Click(); // the command is there behind the disabled button
    });
    EXPECT_TRUE(disabled);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("warning: Calculate EMonth - Number of ETI claims in "
                                                     "previous pay periods -> Yes")});
    number = 0;
    for (const Case &c : cases) {
        ++number;
        SCOPED_TRACE(c.what);
        EXPECT_EQ(valueOf(number, QStringLiteral("Oorpakgrootte")), QVariant(c.emonth));
    }
    EXPECT_EQ(ui->problems(), QStringList{});
}

TEST_F(EtiEmployeeMonths, StartDateCommandsWriteEveryPeriodRowOfTheEmployee)
{
    using Choice = void (TFormETI::*)();
    struct Case
    {
        const char *what;
        Choice command;
        QString question;
        QDate first, second; // employees 1 and 2; employee 3 has no employment rows
    };
    // Employee 1 first started on 1 May 2012, before the October 2013 limit, so the third command
    // moves on to 1 June 2015. Employee 2 started on 1 November 2013, within the limit, and gets
    // the same date from the first and the third command.
    const Case cases[] = {
        {"the very first employment date", &TFormETI::MakeStartDatetheFirstEMploymentDate1Click,
         QStringLiteral("Set Start date to the very first employment date?"), QDate(2012, 5, 1),
         QDate(2013, 11, 1)},
        {"the start of the last employment", &TFormETI::MakeStartDatetheLastEmploymentDate1Click,
         QStringLiteral("Set Start date to the start date of the last employment period?"), QDate(2015, 6, 1),
         QDate(2015, 6, 1)},
        {"the first employment date from 1 October 2013",
         &TFormETI::MakeStartDatetheFirstEmploymentDateafter1Oct20131Click,
         QStringLiteral("If exist, set the Start date to the first employment date after 1 Oct 2013?"),
         QDate(2015, 6, 1), QDate(2013, 11, 1)},
    };
    const QDate before(2020, 1, 1);
    // Collects the dates of all period rows of one number, with an empty field as a null QDate.
    // Comparing with a list of three equal dates thus checks the number of rows as well as each
    // value.
    const auto startDates = [this](int number) {
        platform::db::Table t(folder(), QStringLiteral("ETI_split.DB"));
        t.open();
        QList<QDate> dates;
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName(QStringLiteral("Klok")).asInteger() == number) {
                const QVariant v = t.fieldByName(QStringLiteral("StartDate")).value();
                dates << (v.isNull() ? QDate() : v.toDate());
            }
        return dates;
    };
    for (int n = 1; n <= 3; ++n)
        addEmployeeWith(n, QStringLiteral("............"));
    // The rows of the two employees are recorded alternately, so first and last have to be found
    // per employee and not from neighbouring rows.
    addEmployment(1, {QDate(2012, 5, 1), QDate(2014, 4, 30)});
    addEmployment(2, {QDate(2013, 11, 1), QDate(2014, 2, 28)});
    addEmployment(1, {QDate(2015, 6, 1), QDate()});
    addEmployment(2, {QDate(2015, 6, 1), QDate()});
    for (const int number : {1, 2, 3, 9}) // 9 has no employee record
        for (int period = 1; period <= 3; ++period)
            addRow(QStringLiteral("ETI_split.DB"), {{QStringLiteral("Klok"), number},
                                                    {QStringLiteral("Periode"), period},
                                                    {QStringLiteral("StartDate"), before}});
    for (const Case &c : cases) {
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
            {
                // Every round starts from the same date, since the Yes of one command would
                // otherwise still be in the rows when the next command is answered with No. The
                // block ends the life of this table before the window opens.
                platform::db::Table t(folder(), QStringLiteral("ETI_split.DB"));
                t.open();
                for (t.first(); !t.eof(); t.next()) {
                    t.edit();
                    t.fieldByName(QStringLiteral("StartDate")).setAsDate(before);
                    t.post();
                }
            }
            ui->clearTranscript();
            ui->answer(answer);
            showEti([&c](TFormETI &w) { (w.*c.command)(); });
            EXPECT_EQ(messages(),
                      QStringList{QStringLiteral("information: ") + c.question + QStringLiteral(" -> ") +
                                  (answer == Answer::Yes ? QStringLiteral("Yes") : QStringLiteral("No"))});
            const bool yes = answer == Answer::Yes;
            EXPECT_EQ(startDates(1), QList<QDate>(3, yes ? c.first : before));
            EXPECT_EQ(startDates(2), QList<QDate>(3, yes ? c.second : before));
            EXPECT_EQ(startDates(3), QList<QDate>(3, yes ? QDate() : before)); // empty: no employment rows
            // Number 9 keeps its date even on Yes, because it has no employee record. Employee 3
            // does have one, so its dates are emptied when no employment is found.
            EXPECT_EQ(startDates(9), QList<QDate>(3, before));
            EXPECT_EQ(ui->problems(), QStringList{});
        }
    }
}

TEST_F(EtiEmployeeMonths, FailedPostDuringCopyLeavesEveryMarkAsItWasAndNamesTheEmployee)
{
    // March is true and April blank for all four, so the copy has something to write for each of
    // them and employee 3 is certain to reach beforePost.
    for (int n = 1; n <= 4; ++n)
        addEmployeeWith(n, QStringLiteral("..T........."));
    platform::db::Table master(folder(), QStringLiteral("AANSTEL.DB"));
    master.open();
    // Throwing here makes the post of employee 3 fail when employees 1 and 2 have already had
    // their turn. The copy must then undo those two as well and pass the failure on as an
    // EtiEmployeeError with the number, the name and the original text.
    master.beforePost = [](platform::db::Dataset &d) {
        if (d.fieldByName(QStringLiteral("Nommer")).asInteger() == 3)
            throw platform::db::DbError(QStringLiteral("Record locked by another user"));
    };
    // Stays empty if nothing is thrown, so the two checks on the text also fail when the copy
    // wrongly succeeds.
    QString message;
    try {
        returns::copyMonthMark(master, 3, 4);
    } catch (const returns::EtiEmployeeError &e) {
        message = e.text();
    }
    EXPECT_TRUE(message.contains(QLatin1String("employee 3 Werker 3"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String("Record locked by another user"))) << message.toStdString();
    master.close();
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(marksOf(n), QStringLiteral("..T.........")) << "employee " << n;
}

TEST_F(EtiEmployeeMonths, EmployeeMasterHeldElsewhereIsReportedAndNothingChanges)
{
    addEmployeeWith(1, QStringLiteral("TTTTTTTTTTTT"));
    addEmployeeWith(2, QStringLiteral("F.F.F.F.F.F."));
    // The lock wait is set through Database itself and outlives this test, so the old value is
    // kept and put back afterwards.
    const int wait = platform::db::Database::lockWait();
    ui->answer(Answer::Yes);
    showEti([this](TFormETI &w) {
        // The other transaction starts only once the window is open. Opening also writes to the
        // employee master, to refresh the employment dates, and a lock held that early could add
        // an error of its own; here exactly one is expected, from the reset.
        platform::db::Database::setLockWait(200);
        platform::db::Transaction other(folder(), {QStringLiteral("AANSTEL.DB")});
        w.BitBtn12Click();
        other.rollback();
    });
    platform::db::Database::setLockWait(wait);
    QStringList errors = messages();
    // The transcript also holds the question that was answered with Yes, so only the error lines
    // are counted.
    errors.removeIf([](const QString &l) { return !l.startsWith(QLatin1String("error: ")); });
    EXPECT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(marksOf(1), QStringLiteral("TTTTTTTTTTTT"));
    EXPECT_EQ(marksOf(2), QStringLiteral("F.F.F.F.F.F."));
}

TEST_F(EtiEmployeeMonths, OnlyRecordsThatChangeArePosted)
{
    // Employee 1 already has the same mark in March and April, and employee 3 is blank in both, so
    // copying March to April posts employee 2 alone. The reset then finds marks on 1 and 2 and
    // skips 3, which is blank already. The return value is the number of records posted.
    addEmployeeWith(1, QStringLiteral("..TT........"));
    addEmployeeWith(2, QStringLiteral("..T........."));
    addEmployeeWith(3, QStringLiteral("............"));
    platform::db::Table master(folder(), QStringLiteral("AANSTEL.DB"));
    master.open();
    QList<int> posted;
    master.beforePost = [&posted](platform::db::Dataset &d) {
        posted << d.fieldByName(QStringLiteral("Nommer")).asInteger();
    };
    EXPECT_EQ(returns::copyMonthMark(master, 3, 4), 1);
    EXPECT_EQ(posted, QList<int>{2});
    posted.clear();
    EXPECT_EQ(returns::resetMonthMarks(master), 2);
    EXPECT_EQ(posted, (QList<int>{1, 2}));
}

TEST_F(EtiEmployeeMonths, MonthMarksAreTheTwelveFieldsInCalendarOrder)
{
    QStringList fields;
    // Runs one month past each end. Months 0 and 13 give an empty name, which is what the leading
    // and the trailing comma in the expected text stand for.
    for (int m = 0; m <= 13; ++m)
        fields << returns::monthMarkField(m);
    EXPECT_EQ(
        fields.join(QLatin1Char(',')),
        QStringLiteral(",Tool1,Tool2,Tool3,Tool4,Tool5,Tool6,Tool7,Tool8,Tool9,Tool0,BKlere1,Bklere2,"));
}

TEST_F(EtiNoIdExclusion, EmployeesWithoutAnIdNumberGetEveryMonthMarked)
{
    struct Case
    {
        const char *what;
        QVariant id; // null: empty
        QString before, after;
    };
    // An ID number of spaces counts as missing, just like an empty field. An employee with an ID
    // number keeps the marks as they are, blank ones included; nothing is cleared for them.
    const Case cases[] = {
        {"no ID number, marks mixed", QVariant(), QStringLiteral("TF..FT.T.F.."),
         QStringLiteral("TTTTTTTTTTTT")},
        {"an ID number of blanks only", QStringLiteral("   "), QStringLiteral("FFFFFFFFFFFF"),
         QStringLiteral("TTTTTTTTTTTT")},
        {"an ID number, marks true", QStringLiteral("8001015009087"), QStringLiteral("TTTTTTTTTTTT"),
         QStringLiteral("TTTTTTTTTTTT")},
        {"an ID number, marks mixed", QStringLiteral("9202204720082"), QStringLiteral("T...F..F...."),
         QStringLiteral("T...F..F....")},
    };
    int number = 0;
    for (const Case &c : cases) {
        ++number;
        Values more{{QStringLiteral("Oorpakgrootte"), QStringLiteral("4")},
                    {QStringLiteral("Bklere0"), false}};
        // For the case without an ID number the field is left out altogether, so it is null in the
        // record and not an empty text.
        if (!c.id.isNull())
            more.append({QStringLiteral("ID nommer"), c.id});
        addEmployeeWith(number, c.before, more);
    }
    int page = -1;
    int current = 0;
    showEti([&](TFormETI &w) {
        // Puts the cursor on employee 4 first, so that finding employee 1 afterwards shows that
        // the command itself moved to the first record. No answer is queued, as this command asks
        // nothing.
        dm().Table12.last();
        platform::ui::click(w, QStringLiteral("Button15"));
        page = w.PageControl1->currentIndex();
        current = dm().Table12.fieldByName(QStringLiteral("Nommer")).asInteger();
    });
    EXPECT_EQ(page, 3); // the Employees page
    EXPECT_EQ(current, 1);
    EXPECT_EQ(messages(), QStringList{});
    number = 0;
    for (const Case &c : cases) {
        ++number;
        SCOPED_TRACE(c.what);
        EXPECT_EQ(marksOf(number), c.after);
        EXPECT_EQ(valueOf(number, QStringLiteral("Oorpakgrootte")), QVariant(QStringLiteral("4")));
        EXPECT_EQ(valueOf(number, QStringLiteral("Bklere0")), QVariant(false));
        // Bklere9 was never given a value, so it must still be null, whereas Bklere0 was stored as
        // false and must still be false.
        EXPECT_TRUE(valueOf(number, QStringLiteral("Bklere9")).isNull());
    }
    // A second run changes nothing.
    EXPECT_EQ(returns::markEmployeesWithoutIdNumber(folder()), 0);
    number = 0;
    for (const Case &c : cases)
        EXPECT_EQ(marksOf(++number), c.after);
    EXPECT_EQ(ui->problems(), QStringList{});
}

// With no records there is no first employee to go to, yet the command must still switch the page,
// stay silent and add no record; the direct call reports 0 changes.
TEST_F(EtiNoIdExclusion, EmptyEmployeeMasterShowsTheEmployeesPageAndWritesNothing)
{
    int page = -1;
    showEti([&](TFormETI &w) {
        platform::ui::click(w, QStringLiteral("Button15"));
        page = w.PageControl1->currentIndex();
    });
    EXPECT_EQ(page, 3);
    EXPECT_EQ(messages(), QStringList{});
    platform::db::Table t(folder(), QStringLiteral("AANSTEL.DB"));
    t.open();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(returns::markEmployeesWithoutIdNumber(folder()), 0);
    EXPECT_EQ(ui->problems(), QStringList{});
}
