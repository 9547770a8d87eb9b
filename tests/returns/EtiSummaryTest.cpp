#include "EtiFixture.h"

#include "returns/logic/EtiSummary.h"

#include "data/logic/EtiState.h"

#include "platform/ui/Window.h"

#include <QLabel>
#include <QLineEdit>

using platform::ui::Answer;

namespace {

// A month row of ETIMaand.db as "BPer EPer ETI_per ETI_m Difference", money with two decimals.
struct MonthRow
{
    int number;
    QString values;
};

class RecordingProgress : public returns::EtiProgress
{
public:
    void begin(const QString &caption) override { calls << QStringLiteral("begin ") + caption; }
    void end() override { calls << QStringLiteral("end"); }
    QStringList calls;
};

class EtiSummary : public EtiFixture
{
protected:
    void addMonthRow(int number, int month, double booked, double monthly) const
    {
        addRow(QStringLiteral("ETIReport.DB"), {{QStringLiteral("No"), number},
                                                {QStringLiteral("Month"), month},
                                                {QStringLiteral("ETI"), booked},
                                                {QStringLiteral("ETI_m"), monthly}});
    }

    void setMonthRow(int number, int first, int last) const
    {
        platform::db::Table t(folder(), QStringLiteral("ETImaand.DB"));
        t.open();
        if (t.locate({QStringLiteral("Nommer")}, {number}))
            t.edit();
        else {
            t.append();
            t.fieldByName(QStringLiteral("Nommer")).setAsInteger(number);
        }
        t.fieldByName(QStringLiteral("BPer")).setAsInteger(first);
        t.fieldByName(QStringLiteral("EPer")).setAsInteger(last);
        t.post();
    }

    // Months 1 to 12 without periods and sums.
    void clearMonthRows() const
    {
        platform::db::Table t(folder(), QStringLiteral("ETImaand.DB"));
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            if (t.fieldByName(QStringLiteral("Nommer")).asInteger() > 12)
                continue;
            t.edit();
            for (const char *field : {"BPer", "EPer", "ETI_per", "ETI_m"})
                t.fieldByName(QString::fromLatin1(field)).clear();
            t.post();
        }
    }

    // The month rows through the window's view, with its calculated difference.
    QList<MonthRow> monthRows() const
    {
        platform::db::Table &t = dm().Table_ETIsummary;
        const bool wasOpen = t.active();
        if (!wasOpen)
            t.open();
        t.refresh();
        QList<MonthRow> rows;
        const auto money = [&t](const char *field) {
            return QString::number(t.fieldByName(QString::fromLatin1(field)).asFloat(), 'f', 2);
        };
        for (t.first(); !t.eof(); t.next())
            rows.append({t.fieldByName(QStringLiteral("Nommer")).asInteger(),
                         QStringList{t.fieldByName(QStringLiteral("BPer")).asString(),
                                     t.fieldByName(QStringLiteral("EPer")).asString(), money("ETI_per"),
                                     money("ETI_m"), money("Difference")}
                             .join(QLatin1Char(' '))});
        if (!wasOpen)
            t.close();
        return rows;
    }

    QString monthRow(int number) const
    {
        for (const MonthRow &row : monthRows())
            if (row.number == number)
                return row.values;
        return QStringLiteral("<none>");
    }

    // Two employees with rows in May, March and November, and a row of a number without an
    // employee record; the weekly year of periods ending on 3 March 2023 and every seventh day,
    // 1 to 52 posted, 53 open.
    void addWeeklyYear() const
    {
        addEmployee(1, QStringLiteral("Mokoena T"));
        addEmployee(2, QStringLiteral("Dlamini S"));
        addMonthRow(1, 5, 100.00, 120.00);
        addMonthRow(2, 5, 250.5000, 240.00);
        addMonthRow(1, 3, 500.00, 500.00);
        addMonthRow(2, 11, 384.00, 384.00);
        addMonthRow(77, 5, 1000.00, 0.00); // no employee record
        addWeeklyPeriods(53, 52, QDate(2023, 3, 3));
        setMonthRow(13, 99, 99); // a row of no month
    }
};

} // namespace

TEST_F(EtiSummary, SummarizeWritesTheMonthRowsAndShowsTheTotals)
{
    struct Case
    {
        const char *what;
        bool summarizeSet;
        std::optional<Answer> answer;
        QStringList shown;
        bool written;
    };
    const QString question = QStringLiteral("information: Summarize all employees?");
    const Case cases[] = {
        {"No: nothing", false, Answer::No, {question + QStringLiteral(" -> No")}, false},
        {"Yes",
         false,
         Answer::Yes,
         {question + QStringLiteral(" -> Yes"), QStringLiteral("information: Done")},
         true},
        {"Summarize set: no question", true, std::nullopt, {QStringLiteral("information: Done")}, true},
    };
    addWeeklyYear();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clearMonthRows();
        ui->clearTranscript();
        data::etiState.EtiMonthRanges[4] = {7, 8};
        const data::EtiMonthRangeTable storedRanges = data::etiState.EtiMonthRanges;
        if (c.answer)
            ui->answer(*c.answer);
        QString booked, monthly, difference, caption = QStringLiteral("?");
        bool captionShown = true, barShown = true;
        showEti([&](TFormETI &w) {
            w.Summarize = c.summarizeSet;
            w.PageControl1->setCurrentWidget(w.TabSheet8);
            platform::ui::click(w, QStringLiteral("BitBtn5"));
            booked = w.Edit1->text();
            monthly = w.Edit2->text();
            difference = w.Edit7->text();
            caption = w.ProgressLabel->text();
            captionShown = w.ProgressLabel->isVisible();
            barShown = w.ProgressBar1->isVisible();
        });
        EXPECT_EQ(messages(), c.shown);
        EXPECT_EQ(data::etiState.EtiMonthRanges, storedRanges);
        EXPECT_FALSE(captionShown);
        EXPECT_FALSE(barShown);
        EXPECT_EQ(ui->problems(), QStringList{});
        if (!c.written) {
            EXPECT_EQ(booked, QString());
            EXPECT_EQ(monthRow(5), QStringLiteral("  0.00 0.00 0.00"));
            EXPECT_EQ(monthRow(13), QStringLiteral("99 99 0.00 0.00 0.00"));
            continue;
        }
        EXPECT_EQ(caption, QString());
        EXPECT_EQ(booked, QStringLiteral("     1234.50"));
        EXPECT_EQ(monthly, QStringLiteral("     1244.00"));
        EXPECT_EQ(difference, QStringLiteral("       -9.50"));
        EXPECT_EQ(monthRow(5), QStringLiteral("10 13 350.50 360.00 -9.50"));
        EXPECT_EQ(monthRow(3), QStringLiteral("1 5 500.00 500.00 0.00"));
        EXPECT_EQ(monthRow(11), QStringLiteral("36 39 384.00 384.00 0.00"));
        EXPECT_EQ(monthRow(2), QStringLiteral("49 53 0.00 0.00 0.00"));
        EXPECT_EQ(monthRow(13), QStringLiteral("99 99 0.00 0.00 0.00")); // not a month: stays
    }
}

TEST_F(EtiSummary, MonthsWithoutPeriodsGetZeroToZero)
{
    addEmployee(1, QStringLiteral("Mokoena T"));
    addWeeklyPeriods(8, 8, QDate(2023, 3, 3)); // March 1-5, April 6-8
    setMonthRow(6, 12, 14);
    RecordingProgress progress;
    const returns::EtiSummaryTotals totals = returns::summarizeEti(dm(), progress);
    EXPECT_EQ(progress.calls,
              (QStringList{QStringLiteral("begin Summarize all employees"), QStringLiteral("end")}));
    EXPECT_EQ(monthRow(3), QStringLiteral("1 5 0.00 0.00 0.00"));
    EXPECT_EQ(monthRow(4), QStringLiteral("6 8 0.00 0.00 0.00"));
    EXPECT_EQ(monthRow(6), QStringLiteral("0 0 0.00 0.00 0.00"));
    EXPECT_EQ(monthRow(2), QStringLiteral("0 0 0.00 0.00 0.00"));
    EXPECT_EQ(returns::summaryTotalText(totals.booked), QStringLiteral("        0.00"));
}

TEST_F(EtiSummary, EmptyMonthTableGetsNoRowsAndTheTotalsAreStillGiven)
{
    addEmployee(1, QStringLiteral("Mokoena T"));
    addMonthRow(1, 5, 12.3456, 10.0001);
    {
        platform::db::Table t(folder(), QStringLiteral("ETImaand.DB"));
        t.open();
        while (!t.isEmpty()) {
            t.first();
            t.deleteRecord();
        }
    }
    ui->answer(Answer::Yes);
    QStringList totals;
    showEti([&totals](TFormETI &w) {
        w.PageControl1->setCurrentWidget(w.TabSheet8);
        platform::ui::click(w, QStringLiteral("BitBtn5"));
        totals = QStringList{w.Edit1->text(), w.Edit2->text(), w.Edit7->text()};
    });
    EXPECT_EQ(monthRows().size(), 0);
    EXPECT_EQ(totals, (QStringList{QStringLiteral("       12.35"), QStringLiteral("       10.00"),
                                   QStringLiteral("        2.35")}));
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("information: Summarize all employees? -> Yes"),
                                       QStringLiteral("information: Done")}));
    EXPECT_EQ(ui->problems(), QStringList{});
}

TEST_F(EtiSummary, TotalsAreRightAlignedInTwelveAndWiderWhenNeeded)
{
    struct Case
    {
        qint64 units;
        QString text;
    };
    const Case cases[] = {
        {12345000, QStringLiteral("     1234.50")},
        {-95000, QStringLiteral("       -9.50")},
        {0, QStringLiteral("        0.00")},
        {123456789012340000, QStringLiteral("12345678901234.00")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(returns::summaryTotalText(platform::core::Currency::fromUnits(c.units)), c.text) << c.units;
}
