#include "EtiFixture.h"

#include "data/logic/ShellState.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using platform::db::Table;
using platform::ui::Answer;

namespace {

const QString kMonths = QStringLiteral("ETIReport.DB");
const QString kHistory = QStringLiteral("TRSAKSIE.DB");
const QString kAsk = QStringLiteral(
    "information: Adjust ETI to the new calculated or edited ETI values for the selected months and selected "
    "employees? -> ");
const QString kFinal = QStringLiteral(
    "information: Final Warning - ETI values will be adjusted according to selection. Are you sure? -> ");
const QString kDone = QStringLiteral("message: Done");

QString money(const platform::db::Field &f)
{
    return f.isNull() ? QString() : QString::number(f.asFloat(), 'f', 2);
}

class EtiPosting : public EtiFixture
{
protected:
    void SetUp() override
    {
        EtiFixture::SetUp();
        TFormETI::today = [] { return QDate(2025, 12, 27); };
        savedLevel_ = data::shellState.AccessLevel;
        // March 2023: periods 1 to 5, the last ending on 31 March; April 6 to 9.
        addWeeklyPeriods(53, 52, QDate(2023, 3, 3));
    }

    void TearDown() override
    {
        data::shellState.AccessLevel = savedLevel_;
        TFormETI::today = [] { return QDate::currentDate(); };
        EtiFixture::TearDown();
    }

    void addMonth(int number, int month, int endPer, double eti, double etiM) const
    {
        Values values{{QStringLiteral("No"), number},
                      {QStringLiteral("Month"), month},
                      {QStringLiteral("ETI"), eti},
                      {QStringLiteral("ETI_m"), etiM}};
        if (endPer >= 0)
            values.append({QStringLiteral("EndPer"), endPer});
        addRow(kMonths, values);
    }

    void setEtiM(int number, int month, double etiM) const
    {
        Table t(folder(), kMonths);
        t.open();
        ASSERT_TRUE(t.locate({QStringLiteral("No"), QStringLiteral("Month")}, {number, month}));
        t.edit();
        t.fieldByName(QStringLiteral("ETI_m")).setAsFloat(etiM);
        t.post();
    }

    // The ETI of each working row as "No/Month=ETI".
    QStringList booked() const
    {
        Table t(folder(), kMonths);
        t.setIndexName(QStringLiteral("num"));
        t.open();
        QStringList rows;
        for (t.first(); !t.eof(); t.next())
            rows << QStringLiteral("%1/%2=%3")
                        .arg(t.fieldByName(QStringLiteral("No")).asInteger())
                        .arg(t.fieldByName(QStringLiteral("Month")).asInteger())
                        .arg(money(t.fieldByName(QStringLiteral("ETI"))));
        return rows;
    }

    // The history rows, every field the booking gives, in the order they were written.
    QStringList history() const
    {
        Table t(folder(), kHistory);
        t.open();
        QStringList rows;
        for (t.first(); !t.eof(); t.next()) {
            const auto f = [&t](const char *name) -> const platform::db::Field & {
                return t.fieldByName(QString::fromLatin1(name));
            };
            rows << QStringList{f("Periode").asString(),
                                f("Klok").asString(),
                                f("Rekening").asString(),
                                f("Datum").isNull() ? QString() : f("Datum").asDate().toString(Qt::ISODate),
                                f("Verwysing").asString(),
                                f("Beskrywing").asString(),
                                money(f("Debiet")),
                                money(f("Krediet")),
                                f("Bygewerk").asString(),
                                f("Kode").asString(),
                                f("Hoev").asString(),
                                money(f("Tarief")),
                                f("Ind").asString(),
                                f("Klaringno").asString()}
                        .join(QLatin1Char('|'));
        }
        return rows;
    }

    // Account 24 of an employee over periods first to last: debits less credits.
    double account24(int number, int first, int last) const
    {
        Table t(folder(), kHistory);
        t.open();
        double sum = 0;
        for (t.first(); !t.eof(); t.next()) {
            const int period = t.fieldByName(QStringLiteral("Periode")).asInteger();
            if (t.fieldByName(QStringLiteral("Klok")).asInteger() != number ||
                t.fieldByName(QStringLiteral("Rekening")).asInteger() != 24 || period < first ||
                period > last)
                continue;
            sum += t.fieldByName(QStringLiteral("Debiet")).asFloat() -
                   t.fieldByName(QStringLiteral("Krediet")).asFloat();
        }
        return sum;
    }

    struct Pressed
    {
        bool generateReport = false;
        QString bookedTotal;
    };

    // "Post or Adjust" with the four boxes and the action; the questions answered as given.
    Pressed post(const QStringList &boxes, bool correction,
                 QList<Answer> answers = {Answer::Yes, Answer::Yes})
    {
        for (Answer a : answers)
            ui->answer(a);
        Pressed pressed;
        showEti([&](TFormETI &w) {
            w.PageControl1->setCurrentWidget(w.TabSheet9);
            for (int i = 0; i < 4; ++i)
                platform::ui::setText(w, QStringLiteral("Edit%1").arg(i + 3), boxes.at(i));
            platform::ui::setChecked(
                w, correction ? QStringLiteral("RadioButton2") : QStringLiteral("RadioButton1"), true);
            platform::ui::click(w, QStringLiteral("BitBtn3"));
            pressed.generateReport = w.Button3->isEnabled();
            pressed.bookedTotal = w.Edit1->text();
        });
        return pressed;
    }

    // The hidden "Post ETI" for a month (0: none chosen).
    void postMonth(int month)
    {
        showEti([&](TFormETI &w) {
            w.PageControl1->setCurrentWidget(w.TabSheet9);
            w.ComboBoxPostMonth->setCurrentIndex(month - 1);
            w.BitBtn14Click();
        });
    }

    void payStatus(int number, const QString &betaal) const
    {
        Table t(folder(), QStringLiteral("BSTAAT.DB"));
        t.open();
        ASSERT_TRUE(t.locate({QStringLiteral("Nommer")}, {number}));
        t.edit();
        t.fieldByName(QStringLiteral("Betaal")).setAsString(betaal);
        t.post();
    }

    int savedLevel_ = 0;
};

} // namespace

TEST_F(EtiPosting, EachBookingBringsTheMonthToItsEtiM)
{
    addEmployee(1, QStringLiteral("Moloi T"));
    addMonth(1, 3, 5, 0, 0);
    struct Step
    {
        const char *what;
        bool correction;
        double etiM;
        QString row; // the history row it appends
    };
    const QString stamp = QStringLiteral("5|1|24|2025-12-27|");
    const QString tail = QStringLiteral("|Anna|4118||||");
    const Step steps[] = {
        {"new month", false, 750.00, stamp + QStringLiteral("ETI|ETI calculated|750.00|") + tail},
        {"correction to a lower value", true, 500.00,
         stamp + QStringLiteral("Correction|ETI correction||250.00") + tail},
        {"the same again", true, 500.00, stamp + QStringLiteral("Correction|ETI correction|0.00|") + tail},
        {"new month texts for a rise", false, 812.3456,
         stamp + QStringLiteral("ETI|ETI calculated|312.35|") + tail},
    };
    int written = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        setEtiM(1, 3, s.etiM);
        ui->clearTranscript();
        const Pressed pressed =
            post({QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("1")},
                 s.correction);
        EXPECT_EQ(messages(),
                  (QStringList{kAsk + QStringLiteral("Yes"), kFinal + QStringLiteral("Yes"), kDone}));
        EXPECT_EQ(ui->problems(), QStringList{});
        const QStringList rows = history();
        ASSERT_EQ(rows.size(), ++written);
        EXPECT_EQ(rows.last(), s.row);
        EXPECT_EQ(booked(), QStringList{QStringLiteral("1/3=%1").arg(s.etiM, 0, 'f', 2)});
        EXPECT_NEAR(account24(1, 1, 5), s.etiM, 0.00005);
        EXPECT_TRUE(pressed.generateReport);
        EXPECT_EQ(pressed.bookedTotal, QStringLiteral("%1").arg(s.etiM, 12, 'f', 2));
    }
}

TEST_F(EtiPosting, OnlyTheSelectedEmployeesAndMonthsAreBookedAndEveryMonthIsSummed)
{
    for (int n = 9; n <= 13; ++n) {
        addEmployee(n, QStringLiteral("Werker %1").arg(n));
        for (int m = 2; m <= 6; ++m)
            addMonth(n, m, 4 * m, 0, 100 * n + m);
    }
    post({QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("12")}, false);
    QStringList want;
    for (int n = 9; n <= 13; ++n)
        for (int m = 2; m <= 6; ++m)
            want << QStringLiteral("%1/%2=%3")
                        .arg(n)
                        .arg(m)
                        .arg(n >= 10 && n <= 12 && m >= 3 && m <= 5
                                 ? QString::number(100 * n + m) + QStringLiteral(".00")
                                 : QStringLiteral("0.00"));
    EXPECT_EQ(booked(), want);
    QStringList rows;
    for (const QString &row : history())
        rows << row.section(QLatin1Char('|'), 0, 1) + QLatin1Char('|') + row.section(QLatin1Char('|'), 6, 6);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("12|10|1003.00"), QStringLiteral("16|10|1004.00"),
                                 QStringLiteral("20|10|1005.00"), QStringLiteral("12|11|1103.00"),
                                 QStringLiteral("16|11|1104.00"), QStringLiteral("20|11|1105.00"),
                                 QStringLiteral("12|12|1203.00"), QStringLiteral("16|12|1204.00"),
                                 QStringLiteral("20|12|1205.00")}));
    // The summary over every month: booked only in months 3 to 5, due in all.
    platform::db::Table months(folder(), QStringLiteral("ETImaand.DB"));
    months.open();
    const auto sums = [&months](int month) {
        EXPECT_TRUE(months.locate({QStringLiteral("Nommer")}, {month}));
        return money(months.fieldByName(QStringLiteral("ETI_per"))) + QLatin1Char(' ') +
               money(months.fieldByName(QStringLiteral("ETI_m")));
    };
    EXPECT_EQ(sums(2), QStringLiteral("0.00 5510.00"));
    EXPECT_EQ(sums(3), QStringLiteral("3309.00 5515.00"));
    EXPECT_EQ(sums(6), QStringLiteral("0.00 5530.00"));
}

TEST_F(EtiPosting, SelectionsThatBookNothing)
{
    addEmployee(0, QStringLiteral("Nul N"));
    addEmployee(1, QStringLiteral("Moloi T"));
    addMonth(0, 3, 5, 0, 400);
    addMonth(1, 3, 5, 0, 750);
    struct Case
    {
        const char *what;
        QStringList boxes;
        QList<Answer> answers;
        QStringList shown;
        bool summarized;
    };
    const QString yes = QStringLiteral("Yes");
    const Case cases[] = {
        {"the defaults: employee 0, month 0",
         {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
         {Answer::Yes, Answer::Yes},
         {kAsk + yes, kFinal + yes, kDone},
         true},
        {"a box that is no number",
         {QStringLiteral("3"), QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("1")},
         {Answer::Yes, Answer::Yes},
         {kAsk + yes, kFinal + yes, QStringLiteral("error: 'x' is not a valid integer value")},
         false},
        {"an empty box",
         {QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("1"), QString()},
         {Answer::Yes, Answer::Yes},
         {kAsk + yes, kFinal + yes, QStringLiteral("error: '' is not a valid integer value")},
         false},
        {"months from above to",
         {QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("1")},
         {Answer::Yes, Answer::Yes},
         {kAsk + yes, kFinal + yes, kDone},
         true},
        {"employees from above to",
         {QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("0")},
         {Answer::Yes, Answer::Yes},
         {kAsk + yes, kFinal + yes, kDone},
         true},
        {"No to the first question",
         {QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("1")},
         {Answer::No},
         {kAsk + QStringLiteral("No")},
         false},
        {"No to the final warning",
         {QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("1")},
         {Answer::Yes, Answer::No},
         {kAsk + yes, kFinal + QStringLiteral("No")},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            platform::db::Table months(folder(), QStringLiteral("ETImaand.DB"));
            months.open();
            ASSERT_TRUE(months.locate({QStringLiteral("Nommer")}, {3}));
            months.edit();
            months.fieldByName(QStringLiteral("ETI_m")).clear();
            months.post();
        }
        ui->clearTranscript();
        const Pressed pressed = post(c.boxes, false, c.answers);
        EXPECT_EQ(messages(), c.shown);
        EXPECT_EQ(ui->problems(), QStringList{});
        EXPECT_EQ(history(), QStringList{});
        EXPECT_EQ(booked(), (QStringList{QStringLiteral("0/3=0.00"), QStringLiteral("1/3=0.00")}));
        EXPECT_EQ(pressed.generateReport, c.summarized);
        platform::db::Table months(folder(), QStringLiteral("ETImaand.DB"));
        months.open();
        ASSERT_TRUE(months.locate({QStringLiteral("Nommer")}, {3}));
        EXPECT_EQ(money(months.fieldByName(QStringLiteral("ETI_m"))),
                  c.summarized ? QStringLiteral("1150.00") : QString());
    }
}

TEST_F(EtiPosting, OnlyLevelsThreeAndFiveMayBookAndTheOthersAreAskedNothing)
{
    addEmployee(1, QStringLiteral("Moloi T"));
    addMonth(1, 3, 5, 0, 750);
    payStatus(1, QStringLiteral("Betaal"));
    struct Case
    {
        int level;
        bool admitted;
    };
    const Case cases[] = {{1, false}, {2, false}, {4, false}, {3, true}};
    int written = 0;
    for (const Case &c : cases) {
        for (const bool single : {false, true}) {
            SCOPED_TRACE(QStringLiteral("level %1, %2")
                             .arg(c.level)
                             .arg(single ? "Post ETI" : "Post or Adjust")
                             .toStdString());
            data::shellState.AccessLevel = c.level;
            ui->clearTranscript();
            if (single) {
                if (c.admitted)
                    ui->answer(Answer::Yes);
                postMonth(3);
            } else {
                post({QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("1")},
                     false, c.admitted ? QList<Answer>{Answer::Yes, Answer::Yes} : QList<Answer>{});
            }
            EXPECT_EQ(ui->problems(), QStringList{});
            if (!c.admitted) {
                EXPECT_EQ(messages(), QStringList{QStringLiteral("error: Te lae wagwoord")});
                EXPECT_EQ(history(), QStringList{});
                continue;
            }
            EXPECT_EQ(messages().last(), kDone);
            EXPECT_EQ(history().size(), ++written);
        }
    }
}

TEST_F(EtiPosting, AMonthInWhichNoPeriodEndsIsNotBookedAndItsEmployeesAreNamed)
{
    for (int n = 1; n <= 3; ++n) {
        addEmployee(n, QStringLiteral("Werker %1").arg(n));
        addMonth(n, 2, n == 3 ? -1 : 0, 0, 300); // employee 3's EndPer empty
        addMonth(n, 3, 5, 0, 750);
    }
    addMonth(1, 4, 0, 0, 200);
    post({QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("3")}, false);
    EXPECT_EQ(messages(),
              (QStringList{kAsk + QStringLiteral("Yes"), kFinal + QStringLiteral("Yes"),
                           QStringLiteral("warning: No pay period ends in month 2: not booked for employees "
                                          "1, 2, 3.\nNo pay period ends in month 4: not booked for "
                                          "employees 1."),
                           kDone}));
    EXPECT_EQ(booked(), (QStringList{QStringLiteral("1/2=0.00"), QStringLiteral("1/3=750.00"),
                                     QStringLiteral("1/4=0.00"), QStringLiteral("2/2=0.00"),
                                     QStringLiteral("2/3=750.00"), QStringLiteral("3/2=0.00"),
                                     QStringLiteral("3/3=750.00")}));
    const QStringList rows = history();
    ASSERT_EQ(rows.size(), 3);
    for (const QString &row : rows)
        EXPECT_TRUE(row.startsWith(QStringLiteral("5|"))) << row.toStdString();
}

TEST_F(EtiPosting, AFailureAtTheThirdEmployeeBooksAndMarksNothing)
{
    for (int n = 1; n <= 4; ++n) {
        addEmployee(n, QStringLiteral("Werker %1").arg(n));
        addMonth(n, 3, 5, 100, 750);
    }
    refuseChanges(kHistory, "INSERT", QStringLiteral("Klok"), 3);
    const QStringList rowsBefore = dump(kMonths);
    const QStringList monthsBefore = dump(QStringLiteral("ETImaand.DB"));
    const Pressed pressed =
        post({QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("4")}, false);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown.at(2).startsWith(QStringLiteral(
        "error: The ETI of employee 3 Werker 3 for month 3 could not be booked; nothing was booked: ")))
        << shown.at(2).toStdString();
    EXPECT_EQ(history(), QStringList{});
    EXPECT_EQ(dump(kMonths), rowsBefore);
    EXPECT_EQ(dump(QStringLiteral("ETImaand.DB")), monthsBefore);
    EXPECT_FALSE(pressed.generateReport);
}

TEST_F(EtiPosting, PostEtiBooksWhatIsStillDueForThePaidEmployeesOfTheMonth)
{
    for (int n = 1; n <= 3; ++n)
        addEmployee(n, QStringLiteral("Werker %1").arg(n));
    payStatus(1, QStringLiteral("Betaal"));
    payStatus(2, QStringLiteral("Betaal nie"));
    payStatus(3, QStringLiteral("Betaal"));
    // Employee 1 has 100 booked in March already, in its third period.
    addRow(kHistory, {{QStringLiteral("Periode"), 3},
                      {QStringLiteral("Klok"), 1},
                      {QStringLiteral("Rekening"), 24},
                      {QStringLiteral("Debiet"), 100.0}});
    addMonth(1, 3, 5, 100, 750);
    addMonth(1, 4, 9, 0, 600);
    addMonth(2, 3, 5, 0, 750);
    addMonth(3, 3, 5, 750, 750);
    const QString tail = QStringLiteral("|Anna|4118||||");
    for (const char *run : {"first", "again"}) {
        SCOPED_TRACE(run);
        ui->clearTranscript();
        ui->answer(Answer::Yes);
        postMonth(3);
        EXPECT_EQ(messages(),
                  (QStringList{QStringLiteral("information: Post ETI values for the SELECTED MONTH? -> Yes"),
                               kDone}));
        EXPECT_EQ(booked(), (QStringList{QStringLiteral("1/3=750.00"), QStringLiteral("1/4=0.00"),
                                         QStringLiteral("2/3=0.00"), QStringLiteral("3/3=750.00")}));
        EXPECT_NEAR(account24(1, 1, 5), 750, 0.00005);
        EXPECT_NEAR(account24(3, 1, 5), 0, 0.00005);
    }
    const QString first = QStringLiteral("5|1|24|2025-12-27|ETI|ETI calculated|");
    const QString third = QStringLiteral("5|3|24|2025-12-27|ETI|ETI calculated|");
    EXPECT_EQ(history().mid(1),
              (QStringList{first + QStringLiteral("650.00|") + tail, third + QStringLiteral("0.00|") + tail,
                           first + QStringLiteral("0.00|") + tail, third + QStringLiteral("0.00|") + tail}));

    // No month chosen: month 0, which no row has.
    ui->clearTranscript();
    ui->answer(Answer::Yes);
    postMonth(0);
    EXPECT_EQ(history().size(), 5);
    EXPECT_EQ(messages().last(), kDone);
}
