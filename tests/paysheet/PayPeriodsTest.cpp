// The pay periods of the page "Periodes": adding the next period, the two "today" commands, the
// date pickers and the company's dates.

#include "PaySheetFixture.h"

#include "paysheet/logic/PayPeriods.h"

#include "data/logic/PeriodDates.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/db/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QPushButton>
#include <QTabWidget>

using platform::ui::Answer;

namespace {

// One row of PERIODES as the tests write and read it. The defaulted comparison covers all four
// members, so a single EXPECT_EQ on a row or a list checks number, dates and status together.
struct Period
{
    int number;
    QDate begin, end;
    // "JA" marks a posted period; a newly added one gets "NEE".
    QString opdateer;
    bool operator==(const Period &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Period. A failed comparison then prints a row as, for example, "2 2024-04-01..2024-04-30 NEE".
std::ostream &operator<<(std::ostream &os, const Period &p)
{
    return os << p.number << ' ' << p.begin.toString(Qt::ISODate).toStdString() << ".."
              << p.end.toString(Qt::ISODate).toStdString() << ' ' << p.opdateer.toStdString();
}

// Lines as the ui transcript records them: the kind of message, its text and, for a question, the
// answer it was given. A warning has no answer part.
const QString AddQuestion = QStringLiteral("confirmation: Voeg volgende periode by ? -> Yes");
const QString NoFirstLine = QStringLiteral("warning: Vul eers self die eerste reël");
const QString NoFrequency = QStringLiteral("warning: Kies eers die betaal periode, bv. weekliks");

} // namespace

// Sets up and reads back the tables through Table objects of its own, apart from Formdata->Table6
// which the form works on. The expectations therefore look at what reached the tables, not at what
// the form's cursor holds.
class PayPeriods : public PaySheetTest
{
protected:
    // PERIODES holds exactly these rows.
    void setPeriods(const QList<Period> &rows)
    {
        platform::db::Table t(payroll, QStringLiteral("PERIODES.DB"));
        t.open();
        // Goes back to the first row before each delete, so the loop does not depend on where the
        // cursor lands after one. An empty list of rows leaves the table empty.
        while (!t.isEmpty()) {
            t.first();
            t.deleteRecord();
        }
        for (const Period &p : rows)
            addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), p.number},
                                                   {QStringLiteral("Begindatum"), p.begin},
                                                   {QStringLiteral("Einddatum"), p.end},
                                                   {QStringLiteral("Opdateer"), p.opdateer}});
    }
    // Opens the table afresh for each call and returns the rows in table order. Tests that take
    // first() or last() of the result count on the lowest and highest period number standing
    // there.
    QList<Period> periods() const
    {
        platform::db::Table t(payroll, QStringLiteral("PERIODES.DB"));
        t.open();
        QList<Period> rows;
        for (t.first(); !t.eof(); t.next())
            rows << Period{t.fieldByName(QStringLiteral("Periodenr")).asInteger(),
                           t.fieldByName(QStringLiteral("Begindatum")).asDate(),
                           t.fieldByName(QStringLiteral("Einddatum")).asDate(),
                           t.fieldByName(QStringLiteral("Opdateer")).asString()};
        return rows;
    }
    // Reads one field from the first row of FIRMA; the caller converts the QVariant to the type it
    // expects.
    QVariant company(const char *field) const
    {
        platform::db::Table t(payroll, QStringLiteral("FIRMA.DB"));
        t.open();
        t.first();
        return t.fieldByName(QString::fromUtf8(field)).value();
    }
    static QDate d(int y, int m, int day) { return QDate(y, m, day); }
};

// Each case stores one row and a frequency, answers Yes and expects exactly one row more: the
// number goes up by one, the begin is the day after the last end, and the status is "NEE" whether
// or not the last row was posted.
TEST_F(PayPeriods, AddNextPeriodFollowsTheLastRowByTheFrequencysLength)
{
    struct Case
    {
        const char *frequency;
        Period last;
        Period added;
    };
    // Both ends count as days of the period. Weekly after 23 February 2025: it begins on the 24th
    // and ends six days later, on 2 March. A daily period begins and ends on the same day.
    const Case cases[] = {
        // A month is a calendar month: to the end of February, in a common and in a leap year.
        {"Maandeliks", {1, d(2023, 1, 1), d(2023, 1, 31), "JA"}, {2, d(2023, 2, 1), d(2023, 2, 28), "NEE"}},
        {"Maandeliks", {1, d(2024, 1, 1), d(2024, 1, 31), "JA"}, {2, d(2024, 2, 1), d(2024, 2, 29), "NEE"}},
        {"Maandeliks",
         {9, d(2025, 1, 25), d(2025, 2, 24), "JA"},
         {10, d(2025, 2, 25), d(2025, 3, 24), "NEE"}},
        {"Daagliks", {4, d(2024, 3, 5), d(2024, 3, 5), "NEE"}, {5, d(2024, 3, 6), d(2024, 3, 6), "NEE"}},
        {"Weekliks", {52, d(2025, 2, 17), d(2025, 2, 23), "JA"}, {53, d(2025, 2, 24), d(2025, 3, 2), "NEE"}},
        {"Twee Weekliks",
         {3, d(2024, 3, 1), d(2024, 3, 14), "NEE"},
         {4, d(2024, 3, 15), d(2024, 3, 28), "NEE"}},
        {"Drie Weekliks",
         {1, d(2024, 3, 1), d(2024, 3, 21), "NEE"},
         {2, d(2024, 3, 22), d(2024, 4, 11), "NEE"}},
        {"Vier Weekliks",
         {1, d(2024, 3, 1), d(2024, 3, 28), "NEE"},
         {2, d(2024, 3, 29), d(2024, 4, 25), "NEE"}},
        {"Jaarliks", {1, d(2023, 3, 1), d(2024, 2, 29), "NEE"}, {2, d(2024, 3, 1), d(2025, 2, 28), "NEE"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frequency);
        setPeriods({c.last});
        setCompany({{QStringLiteral("BetaalPeriode"), QString::fromUtf8(c.frequency)}});
        auto form = create();
        // Drops whatever was recorded up to here, so that the lines compared below come from the
        // click alone.
        ui.clearTranscript();
        // The answer has to be ready before the click, because the question is asked inside
        // Button2Click.
        ui.answer(Answer::Yes);
        form->Button2Click();
        EXPECT_EQ(ui.lines(), QStringList{AddQuestion});
        EXPECT_EQ(periods(), (QList<Period>{c.last, c.added}));
        // Formdata outlives the form. The form goes first, then its table is closed, so that the
        // next case can replace the rows and start with a table that is opened anew.
        form.reset();
        Formdata->Table6.close();
    }
}

// Three different periods are in play: the cursor stands on 1, the company's current period is 2
// and the last row is 3. Only the last row may decide the new number and dates.
TEST_F(PayPeriods, AddNextPeriodAppendsAfterTheLastRowWhereverTheGridStands)
{
    // Period 3 ends on 30 May, one day short of the month, which makes the next begin the 31st.
    setPeriods({{1, d(2024, 3, 1), d(2024, 3, 31), "JA"},
                {2, d(2024, 4, 1), d(2024, 4, 30), "NEE"},
                {3, d(2024, 5, 1), d(2024, 5, 30), "NEE"}});
    setCompany(
        {{QStringLiteral("BetaalPeriode"), QStringLiteral("Maandeliks")}, {QStringLiteral("Periode"), 2}});
    auto form = create();
    ASSERT_TRUE(Formdata->Table6.findKey({1}));
    ui.answer(Answer::Yes);
    form->Button2Click();
    // From 31 May: June has no 31st, so the period runs to its last day.
    EXPECT_EQ(periods().last(), (Period{4, d(2024, 5, 31), d(2024, 6, 30), "NEE"}));
    // Adding a period does not make it the current one.
    EXPECT_EQ(company("Periode").toInt(), 2);
}

// Fixes the order of the steps: first the question, then the check for a last row, then the check
// of the frequency. A No ends it at once, so the empty table brings no warning in that case.
TEST_F(PayPeriods, AddNextPeriodAsksFirstAndAppendsNothingWhenRefused)
{
    struct Case
    {
        const char *what;
        // Serves as the starting content and as the expected result, since none of these cases may
        // change the table.
        QList<Period> rows;
        const char *frequency;
        Answer answer;
        QStringList shown;
    };
    const QList<Period> one{{1, d(2024, 3, 1), d(2024, 3, 31), "NEE"}};
    const QString no = QStringLiteral("confirmation: Voeg volgende periode by ? -> No");
    const Case cases[] = {
        {"empty table", {}, "Maandeliks", Answer::Yes, {AddQuestion, NoFirstLine}},
        {"empty table, No", {}, "Maandeliks", Answer::No, {no}},
        {"no frequency", one, "", Answer::Yes, {AddQuestion, NoFrequency}},
        // Not one of the seven: no length to date the period by.
        {"unknown frequency", one, "Maandelikse", Answer::Yes, {AddQuestion, NoFrequency}},
        {"No", one, "Weekliks", Answer::No, {no}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setPeriods(c.rows);
        setCompany({{QStringLiteral("BetaalPeriode"), QString::fromUtf8(c.frequency)}});
        auto form = create();
        ui.clearTranscript();
        ui.answer(c.answer);
        form->Button2Click();
        EXPECT_EQ(ui.lines(), c.shown);
        EXPECT_EQ(periods(), c.rows);
        form.reset();
        Formdata->Table6.close();
    }
}

// The empty table is used because it brings both the question and a warning, so one click shows
// two translated messages.
TEST_F(PayPeriods, AddNextPeriodSpeaksEnglish)
{
    platform::core::setEnglish(true);
    setPeriods({});
    auto form = create();
    ui.clearTranscript();
    ui.answer(Answer::Yes);
    form->Button2Click();
    EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("confirmation: Add next period ? -> Yes"),
                                       QStringLiteral("warning: First enter the first line")}));
}

// One command puts the end on today and counts back, the other puts the begin on today and counts
// forward. The row under the cursor is redated in place; where there is none, period 1 is created.
TEST_F(PayPeriods, TodayCommandsDateTheCurrentRowOnePeriodLong)
{
    // The clock stands on 15 March 2024.
    struct Case
    {
        const char *what;
        QList<Period> rows;
        const char *frequency;
        // Chooses the command: true for the end on today, false for the begin.
        bool endIsToday;
        QList<Period> after;
    };
    // Weekly with the end on 15 March begins six days earlier, on the 9th. Monthly from 15 March
    // runs to 14 April, and monthly back from 15 March begins on 16 February.
    const Case cases[] = {
        {"weekly end",
         {{1, d(2024, 3, 1), d(2024, 3, 7), "NEE"}},
         "Weekliks",
         true,
         {{1, d(2024, 3, 9), d(2024, 3, 15), "NEE"}}},
        {"monthly begin",
         {{1, d(2024, 3, 1), d(2024, 3, 31), "NEE"}},
         "Maandeliks",
         false,
         {{1, d(2024, 3, 15), d(2024, 4, 14), "NEE"}}},
        {"daily end",
         {{1, d(2024, 3, 1), d(2024, 3, 1), "NEE"}},
         "Daagliks",
         true,
         {{1, d(2024, 3, 15), d(2024, 3, 15), "NEE"}}},
        {"empty table: period 1", {}, "Weekliks", false, {{1, d(2024, 3, 15), d(2024, 3, 21), "NEE"}}},
        // A posted period stays posted: only the status toggle may take "JA" away.
        {"posted row",
         {{1, d(2024, 3, 1), d(2024, 3, 31), "JA"}},
         "Maandeliks",
         true,
         {{1, d(2024, 2, 16), d(2024, 3, 15), "JA"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setPeriods(c.rows);
        setCompany({{QStringLiteral("BetaalPeriode"), QString::fromUtf8(c.frequency)}});
        auto form = create();
        if (c.endIsToday)
            form->Einddatumvanperiodeisvandag1Click();
        else
            form->Begindatumvanperiodeisvandag1Click();
        EXPECT_EQ(periods(), c.after);
        // The transcript is not cleared in this test, so this also requires that creating the form
        // says nothing. The commands themselves neither ask nor warn.
        EXPECT_TRUE(ui.lines().isEmpty()) << ui.lines().join(QLatin1Char('\n')).toStdString();
        form.reset();
        Formdata->Table6.close();
    }
}

// A picked date always goes to the row under the cursor, but to the company's BPerDatum and
// EPerDatum only if that row is the one named by the company's Periode, here 2.
TEST_F(PayPeriods, PickedDatesReachTheCompanyOnlyForTheCurrentPeriod)
{
    setPeriods({{1, d(2024, 3, 1), d(2024, 3, 31), "JA"}, {2, d(2024, 4, 1), d(2024, 4, 30), "NEE"}});
    setCompany({{QStringLiteral("Periode"), 2},
                {QStringLiteral("BPerDatum"), d(2024, 4, 1)},
                {QStringLiteral("EPerDatum"), d(2024, 4, 30)}});
    auto form = create();

    ASSERT_TRUE(Formdata->Table6.findKey({1}));
    form->DateTimePicker4->setDate(d(2024, 2, 28));
    // Setting the date in code does not open or close the calendar, so the handler for its closing
    // is called directly.
    form->DateTimePicker4CloseUp();
    // The posted row takes the new begin and keeps its end and its "JA".
    EXPECT_EQ(periods().first(), (Period{1, d(2024, 2, 28), d(2024, 3, 31), "JA"}));
    EXPECT_EQ(company("BPerDatum").toDate(), d(2024, 4, 1));

    ASSERT_TRUE(Formdata->Table6.findKey({2}));
    form->DateTimePicker4->setDate(d(2024, 4, 2));
    form->DateTimePicker4CloseUp();
    form->DateTimePicker5->setDate(d(2024, 5, 3));
    form->DateTimePicker5CloseUp();
    EXPECT_EQ(periods().last(), (Period{2, d(2024, 4, 2), d(2024, 5, 3), "NEE"}));
    EXPECT_EQ(company("BPerDatum").toDate(), d(2024, 4, 2));
    EXPECT_EQ(company("EPerDatum").toDate(), d(2024, 5, 3));
}

TEST_F(PayPeriods, LeavingTheGridCopiesTheDatesOfTheCurrentPeriodOnly)
{
    setPeriods({{1, d(2024, 3, 1), d(2024, 3, 31), "JA"}, {2, d(2024, 4, 1), d(2024, 4, 30), "NEE"}});
    // These dates belong to neither row, so a copy from either of them would show.
    setCompany({{QStringLiteral("Periode"), 2},
                {QStringLiteral("BPerDatum"), d(2024, 1, 1)},
                {QStringLiteral("EPerDatum"), d(2024, 1, 2)}});
    auto form = create();
    ASSERT_TRUE(Formdata->Table6.findKey({1}));
    // The cursor is on period 1 while the current one is 2, so nothing may be copied.
    form->SyncCompanyDates();
    EXPECT_EQ(company("BPerDatum").toDate(), d(2024, 1, 1));
    ASSERT_TRUE(Formdata->Table6.findKey({2}));
    // Not when the grid's own popup menu takes the focus; when another control does.
    QFocusEvent toPopup(QEvent::FocusOut, Qt::PopupFocusReason);
    // sendEvent delivers the event before it returns, so the result can be checked on the next
    // line; it does not take ownership of the event.
    QApplication::sendEvent(form->DBGrid8, &toPopup);
    EXPECT_EQ(company("BPerDatum").toDate(), d(2024, 1, 1));
    QFocusEvent away(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(form->DBGrid8, &away);
    EXPECT_EQ(company("BPerDatum").toDate(), d(2024, 4, 1));
    EXPECT_EQ(company("EPerDatum").toDate(), d(2024, 4, 30));
}

TEST_F(PayPeriods, ChoosingTheCurrentPeriodBringsItsDatesAndLeavingThePageReturnsToIt)
{
    setPeriods({{1, d(2024, 3, 1), d(2024, 3, 31), "JA"}, {2, d(2024, 4, 1), d(2024, 4, 30), "NEE"}});
    setCompany({{QStringLiteral("Periode"), 1},
                {QStringLiteral("BPerDatum"), d(2024, 3, 1)},
                {QStringLiteral("EPerDatum"), d(2024, 3, 31)}});
    auto form = create();
    platform::db::Table &periodsTable = Formdata->Table6;
    // Finds the entry by the period number in its item data, not by its position. setCurrentIndex
    // does not emit activated, which Qt keeps for a choice by the user, so the signal is sent by
    // hand. The result only says that the entry exists, not that the form accepted it.
    const auto choose = [&form](int period) {
        for (int i = 0; i < form->PeriodeLookup->count(); ++i)
            if (form->PeriodeLookup->itemData(i).toInt() == period) {
                form->PeriodeLookup->setCurrentIndex(i);
                emit form->PeriodeLookup->activated(i);
                return true;
            }
        return false;
    };
    // Locked: the choice is not taken.
    ASSERT_TRUE(choose(2));
    EXPECT_EQ(company("Periode").toInt(), 1);
    EXPECT_EQ(periodsTable.fieldByName(QStringLiteral("Periodenr")).asInteger(), 1);

    // Unlocks the list; the same choice now changes the company's period, its two dates and the
    // cursor of Table6.
    form->PeriodEditClick();
    ASSERT_TRUE(choose(2));
    EXPECT_EQ(company("Periode").toInt(), 2);
    EXPECT_EQ(company("BPerDatum").toDate(), d(2024, 4, 1));
    EXPECT_EQ(company("EPerDatum").toDate(), d(2024, 4, 30));
    EXPECT_EQ(periodsTable.fieldByName(QStringLiteral("Periodenr")).asInteger(), 2);

    form->PageControl4->setCurrentWidget(form->TabSheet7);
    // Moves the cursor off the current period. Without this the last check would hold even if
    // changing the page did nothing.
    ASSERT_TRUE(periodsTable.findKey({1}));
    form->PageControl4->setCurrentIndex(0);
    EXPECT_EQ(periodsTable.fieldByName(QStringLiteral("Periodenr")).asInteger(), 2);
}

TEST_F(PayPeriods, EditUnlocksThePickersTheDeleteAndTheTwoLists)
{
    auto form = create();
    EXPECT_FALSE(form->DateTimePicker4->isEnabled());
    EXPECT_FALSE(form->DateTimePicker5->isEnabled());
    EXPECT_FALSE(form->Button3->isEnabled());
    int deletes = 0;
    // A static hook takes the place of the delete dialog, so the click only counts.
    TFormbstaat::showPeriodDelete = [&deletes](QWidget *) { ++deletes; };
    form->PeriodEditClick();
    EXPECT_TRUE(form->DateTimePicker4->isEnabled());
    EXPECT_TRUE(form->DateTimePicker5->isEnabled());
    // click() does nothing on a disabled button, so the count also proves that the button was
    // unlocked.
    form->Button3->click();
    EXPECT_EQ(deletes, 1);
    // The hook is static and its lambda refers to the local counter, so it must not stay set after
    // this test.
    TFormbstaat::showPeriodDelete = nullptr;
    // Choosing another page of the setup leaves them unlocked.
    form->PageControl4->setCurrentIndex(0);
    EXPECT_TRUE(form->Button3->isEnabled());
}

// Needs no fixture, since these functions work on dates and a frequency name alone, without tables
// or a form.
TEST(PeriodDates, AMonthlyPeriodFollowsTheCalendar)
{
    const auto d = [](int y, int m, int day) { return QDate(y, m, day); };
    const QString monthly = QStringLiteral("Maandeliks");
    // One period after another from the end of November 2024.
    QDate end = d(2024, 11, 30);
    const data::PeriodDates months[] = {
        {d(2024, 12, 1), d(2024, 12, 31)}, {d(2025, 1, 1), d(2025, 1, 31)}, {d(2025, 2, 1), d(2025, 2, 28)},
        {d(2025, 3, 1), d(2025, 3, 31)},   {d(2025, 4, 1), d(2025, 4, 30)},
    };
    // Each computed period starts from the end of the one before, so an error in one month would
    // carry on into the next. The table shows that months of 31, 28 and 30 days follow each other
    // without drifting off the 1st.
    for (const data::PeriodDates &month : months) {
        EXPECT_EQ(data::nextPeriod(end, monthly), month) << end.toString().toStdString();
        end = month.end;
    }

    // To the day before the same day of the next month; where that month has no such day (a begin
    // on the 29th to the 31st), to its last day.
    struct Case
    {
        QDate begin, end;
    };
    const Case cases[] = {
        {d(2025, 1, 25), d(2025, 2, 24)}, {d(2025, 2, 25), d(2025, 3, 24)},  {d(2024, 1, 29), d(2024, 2, 28)},
        {d(2024, 2, 29), d(2024, 3, 28)}, {d(2025, 1, 29), d(2025, 2, 28)},  {d(2025, 1, 30), d(2025, 2, 28)},
        {d(2025, 1, 31), d(2025, 2, 28)}, {d(2024, 1, 31), d(2024, 2, 29)},  {d(2025, 3, 31), d(2025, 4, 30)},
        {d(2025, 4, 30), d(2025, 5, 29)}, {d(2024, 12, 31), d(2025, 1, 30)},
    };
    // 29 January shows both rules: in 2024 February has a 29th, so the period ends the day before
    // it, on the 28th; in 2025 it has none, so the period ends on the month's last day, also the
    // 28th.
    for (const Case &c : cases)
        EXPECT_EQ(data::periodEndFrom(c.begin, monthly), c.end) << c.begin.toString().toStdString();

    // Back from an end: the day after the same day of the previous month; a month's last day
    // closes that calendar month, and an end on 30 March 2025 (February has no 30th) gives 1 March.
    const Case back[] = {
        {d(2025, 1, 25), d(2025, 2, 24)}, {d(2025, 2, 1), d(2025, 2, 28)}, {d(2024, 2, 1), d(2024, 2, 29)},
        {d(2025, 4, 1), d(2025, 4, 30)},  {d(2025, 3, 1), d(2025, 3, 30)}, {d(2024, 1, 29), d(2024, 2, 28)},
    };
    // Counting back is not always the reverse of counting forward: a period begun on 31 January
    // 2025 ends on 28 February, but back from that end the begin is 1 February.
    for (const Case &c : back)
        EXPECT_EQ(data::periodBeginFrom(c.end, monthly), c.begin) << c.end.toString().toStdString();

    // The other frequencies keep their fixed lengths.
    EXPECT_EQ(data::nextPeriod(d(2024, 2, 29), QStringLiteral("Jaarliks")),
              (data::PeriodDates{d(2024, 3, 1), d(2025, 2, 28)}));
    EXPECT_EQ(data::nextPeriod(d(2025, 1, 31), QStringLiteral("Vier Weekliks")),
              (data::PeriodDates{d(2025, 2, 1), d(2025, 2, 28)}));
    // Seven days counted with both ends: 2 March less six days is 24 February.
    EXPECT_EQ(data::periodBeginFrom(d(2025, 3, 2), QStringLiteral("Weekliks")), d(2025, 2, 24));
    // A frequency without a length dates nothing sensible: the end falls before the begin.
    EXPECT_EQ(data::periodEndFrom(d(2025, 3, 2), QStringLiteral("Maandelikse")), d(2025, 3, 1));
}

// The name must match exactly: another case, an added letter or a trailing space gives 0, the
// value for a frequency that is not known. The 30 for "Maandeliks" is not what dates a monthly
// period; that follows the calendar, as the test above shows.
TEST_F(PayPeriods, PeriodLengthKnowsSevenFrequenciesAndNothingElse)
{
    const std::pair<const char *, int> cases[] = {
        {"Weekliks", 7},    {"Twee Weekliks", 14}, {"Drie Weekliks", 21}, {"Vier Weekliks", 28},
        {"Maandeliks", 30}, {"Jaarliks", 365},     {"Daagliks", 1},       {"", 0},
        {"maandeliks", 0},  {"Maandelikse", 0},    {"Weekliks ", 0},
    };
    for (const auto &[frequency, days] : cases)
        EXPECT_EQ(data::periodLength(QString::fromUtf8(frequency)), days) << frequency;
}
