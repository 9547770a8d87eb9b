#include "EtiFixture.h"

#include "returns/logic/EtiPreparation.h"

#include "data/logic/EtiState.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"

#include <QPushButton>
#include <QTabWidget>

#include <sqlite3.h>

#include <optional>

using platform::db::Table;
using platform::ui::Answer;

namespace {

const QString kSplit = QStringLiteral("ETI_split.DB");
const QString kMonths = QStringLiteral("ETIReport.DB");
const QString kMaster = QStringLiteral("AANSTEL.DB");

QString dateText(const platform::db::Field &f)
{
    return f.isNull() ? QStringLiteral("-") : f.asDate().toString(Qt::ISODate);
}

QString money(const platform::db::Field &f)
{
    return QString::number(f.isNull() ? 0.0 : f.asFloat(), 'f', 2);
}

QString number(const platform::db::Field &f)
{
    return f.isNull() ? QStringLiteral("-") : QString::number(f.asFloat());
}

class EtiPreparationFixture : public EtiFixture
{
protected:
    void SetUp() override
    {
        EtiFixture::SetUp();
        data::etiState.reset();
        setAccount(1, 1);
    }

    void setDeeltal(const QString &text) const
    {
        platform::ini::IniFile(platform::core::joinPath(folder(), QStringLiteral("RESET.INI")))
            .writeString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), text);
    }

    // A posted transaction of an employee in a period.
    void book(int employee, int period, int account, double debit, double credit) const
    {
        Values values{{QStringLiteral("Klok"), employee},
                      {QStringLiteral("Periode"), period},
                      {QStringLiteral("Rekening"), account}};
        if (debit != 0)
            values.append({QStringLiteral("Debiet"), debit});
        if (credit != 0)
            values.append({QStringLiteral("Krediet"), credit});
        addRow(QStringLiteral("TRSAKSIE.DB"), values);
    }

    // A posted pay sheet of an employee in a period; a null quantity stays empty.
    void postSheet(int employee, int period, const QString &betaal, const QVariant &days,
                   const QVariant &hours) const
    {
        addRow(QStringLiteral("BSTAAT1.DB"), {{QStringLiteral("Nommer"), employee},
                                              {QStringLiteral("Periode"), period},
                                              {QStringLiteral("Betaal"), betaal},
                                              {QStringLiteral("Hoev1"), days},
                                              {QStringLiteral("UreGewerk"), hours}});
    }

    void clearTable(const QString &table) const
    {
        Table t(folder(), table);
        t.open();
        while (!t.isEmpty()) {
            t.first();
            t.deleteRecord();
        }
    }

    // Presses a command of the window with the answers given; the window's state after it.
    struct Pressed
    {
        bool generateReport = false;
        QString page;
    };
    Pressed press(const QString &command, const QList<Answer> &answers) const
    {
        for (Answer a : answers)
            ui->answer(a);
        Pressed pressed;
        ui->clearTranscript();
        showEti([&](TFormETI &w) {
            // The hidden commands are run as their controls would.
            if (command == QLatin1String("January1"))
                w.January1->trigger();
            else if (command == QLatin1String("BitBtn4"))
                w.BitBtn4Click();
            else if (command == QLatin1String("Button7"))
                w.Button7Click();
            else
                EXPECT_TRUE(platform::ui::click(w, command)) << command.toStdString();
            pressed.generateReport = w.Button3->isEnabled();
            pressed.page = w.PageControl1->currentWidget()->objectName();
        });
        return pressed;
    }

    Pressed prepare(const QList<Answer> &answers = {Answer::Yes, Answer::Yes}) const
    {
        return press(QStringLiteral("BitBtn2"), answers);
    }

    // An employee's per-period rows as "Periode BeginDatum EindDatum Gross ETI HrsWorked FullHours".
    QStringList splitRows(int employee) const
    {
        Table t(folder(), kSplit);
        t.setIndexName(QStringLiteral("numeries"));
        t.open();
        t.setRange({employee}, {employee});
        QStringList rows;
        for (t.first(); !t.eof(); t.next())
            rows << QStringList{t.fieldByName(QStringLiteral("Periode")).asString(),
                                dateText(t.fieldByName(QStringLiteral("BeginDatum"))),
                                dateText(t.fieldByName(QStringLiteral("EindDatum"))),
                                money(t.fieldByName(QStringLiteral("Gross"))),
                                money(t.fieldByName(QStringLiteral("ETI"))),
                                number(t.fieldByName(QStringLiteral("HrsWorked"))),
                                number(t.fieldByName(QStringLiteral("FullHours")))}
                        .join(QLatin1Char(' '));
        return rows;
    }

    QString splitRow(int employee, int period) const
    {
        for (const QString &row : splitRows(employee))
            if (row.section(QLatin1Char(' '), 0, 0) == QString::number(period))
                return row.section(QLatin1Char(' '), 3);
        return QStringLiteral("<none>");
    }

    // An employee's monthly rows as "Month StartPer EndPer Gross ETI Hrs DisQ PerEndDate StartDate
    // MNo FullHrs | Gross_m ETI_m Minimum".
    QStringList monthRows(int employee) const
    {
        Table t(folder(), kMonths);
        t.setIndexName(QStringLiteral("num"));
        t.open();
        t.setRange({employee}, {employee});
        QStringList rows;
        const auto f = [&t](const char *name) -> const platform::db::Field & {
            return t.fieldByName(QString::fromLatin1(name));
        };
        for (t.first(); !t.eof(); t.next())
            rows << QStringList{f("Month").asString(),
                                f("StartPer").asString(),
                                f("EndPer").asString(),
                                money(f("Gross")),
                                money(f("ETI")),
                                number(f("Hrs")),
                                f("DisQ").isNull() ? QStringLiteral("-") : f("DisQ").asString(),
                                dateText(f("PerEndDate")),
                                dateText(f("StartDate")),
                                number(f("MNo")),
                                number(f("FullHrs")),
                                QStringLiteral("|"),
                                number(f("Gross_m")),
                                number(f("ETI_m")),
                                number(f("Minimum"))}
                        .join(QLatin1Char(' '));
        return rows;
    }

    QString monthRow(int employee, int month) const
    {
        for (const QString &row : monthRows(employee))
            if (row.section(QLatin1Char(' '), 0, 0) == QString::number(month))
                return row.section(QLatin1Char(' '), 1, 10);
        return QStringLiteral("<none>");
    }

    QString mark(int employee) const
    {
        Table t(folder(), kMaster);
        t.open();
        if (!t.locate({QStringLiteral("Nommer")}, {employee}))
            return QStringLiteral("<none>");
        const platform::db::Field &f = t.fieldByName(QStringLiteral("Bklere9"));
        return f.isNull() ? QStringLiteral("-") : f.asString();
    }

    // Every row of a table, every field, in the table's order.
    QStringList rowNumbersOf(const QString &table) const
    {
        QStringList numbers;
        for (const QString &row : dump(table))
            numbers << row.section(QLatin1Char('|'), 0, 0);
        return numbers;
    }

    QList<QStringList> dumps() const { return {dump(kSplit), dump(kMonths), dump(kMaster)}; }

    // A rule of the table file that refuses to write a row of the employee.
    void refuseRowsOf(const QString &table, const QString &numberField, int employee) const
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(open->file(table).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        const QByteArray sql =
            QStringLiteral("CREATE TRIGGER refusedI BEFORE INSERT ON records WHEN new.\"%1\" = %2 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END; "
                           "CREATE TRIGGER refusedU BEFORE UPDATE ON records WHEN new.\"%1\" = %2 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(numberField)
                .arg(employee)
                .toUtf8();
        const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }
};

class EtiPeriodHours : public EtiPreparationFixture
{
};

class EtiPreparation : public EtiPreparationFixture
{
};

} // namespace

TEST_F(EtiPeriodHours, HoursComeFromThePaidPostedPaySheetsOfThePeriod)
{
    struct Sheet
    {
        QString betaal;
        QVariant days, hours;
    };
    struct Case
    {
        const char *what;
        QString deeltal;
        QList<Sheet> sheets;
        double hours;
    };
    const QString paid = QStringLiteral("Betaal");
    const Case cases[] = {
        {"days at nine hours a day", QStringLiteral("9"), {{paid, 20.0, 0.0}}, 180},
        {"not paid", QStringLiteral("9"), {{QStringLiteral("Betaal nie"), 20.0, 40.0}}, 0},
        {"no hours in a day", QStringLiteral("0"), {{paid, 20.0, 37.5}}, 0},
        {"hours before days", QStringLiteral("9"), {{paid, 5.0, 37.5}}, 37.5},
        {"two paid records", QStringLiteral("9"), {{paid, QVariant(), 20.0}, {paid, QVariant(), 17.5}}, 37.5},
        {"each value to four decimals",
         QStringLiteral("9"),
         {{paid, QVariant(), 1.00004}, {paid, QVariant(), 1.00004}},
         2},
        {"no pay sheet", QStringLiteral("9"), {}, 0},
    };
    addEmployee(1, QStringLiteral("Mokoena T"));
    addWeeklyPeriods(8, 8, QDate(2023, 3, 3));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clearTable(QStringLiteral("BSTAAT1.DB"));
        for (const Sheet &s : c.sheets)
            postSheet(1, 2, s.betaal, s.days, s.hours);
        postSheet(1, 3, paid, 99.0, 99.0); // another period
        postSheet(2, 2, paid, 99.0, 99.0); // another employee
        setDeeltal(c.deeltal);
        prepare();
        EXPECT_EQ(splitRow(1, 2).section(QLatin1Char(' '), 2, 2), QString::number(c.hours));
        EXPECT_DOUBLE_EQ(returns::periodHoursWorked(folder(), 1, 2, c.deeltal.toDouble()), c.hours);
    }
}

TEST_F(EtiPreparation, PeriodRowsTakeTheCountedEarningsAndTheBookedIncentive)
{
    setAccount(2, 0);
    setAccount(3, 1);
    setAccount(11, 1); // a deduction line never counts
    for (int n = 1; n <= 4; ++n)
        addEmployee(n, QStringLiteral("Werker %1").arg(n));
    setEmployee(1, {{QStringLiteral("Werksure"), 40.0}});
    addWeeklyPeriods(8, 8, QDate(2023, 3, 3));
    book(1, 1, 1, 0, 3000.00);
    book(1, 1, 2, 0, 500.00);
    book(1, 1, 3, 50.00, 250.00);
    book(1, 1, 11, 400.00, 0);
    book(1, 2, 1, 0, 1.00); // another period
    book(2, 1, 24, 750.00, 0);
    book(3, 1, 24, 750.00, 0);
    book(3, 1, 24, 0, 100.00);
    book(5, 1, 1, 0, 999.00); // no employee record
    prepare();
    // Gross ETI HrsWorked FullHours
    EXPECT_EQ(splitRow(1, 1), QStringLiteral("3200.00 0.00 0 360"));
    EXPECT_EQ(splitRow(1, 2), QStringLiteral("1.00 0.00 0 360"));
    EXPECT_EQ(splitRow(2, 1), QStringLiteral("0.00 750.00 0 0"));
    EXPECT_EQ(splitRow(3, 1), QStringLiteral("0.00 650.00 0 0"));
    EXPECT_EQ(splitRow(4, 1), QStringLiteral("0.00 0.00 0 0"));
    EXPECT_EQ(splitRows(5), QStringList{});
    EXPECT_EQ(splitRows(1).size(), 8);
    EXPECT_EQ(splitRows(1).first(), QStringLiteral("1 2023-02-25 2023-03-03 3200.00 0.00 0 360"));
}

TEST_F(EtiPreparation, MonthRowsSumTheirPeriods)
{
    struct Case
    {
        const char *what;
        int periods;
        int month;
        QString row; // StartPer EndPer Gross ETI Hrs DisQ PerEndDate StartDate MNo FullHrs
    };
    const Case cases[] = {
        {"March of the weekly year", 53, 3,
         QStringLiteral("1 5 5000.00 250.00 225 False 2023-03-31 2023-01-15 3 0")},
        {"February ends with the open period", 53, 2,
         QStringLiteral("49 53 5000.00 0.00 225 False 2024-03-01 2023-01-15 14 0")},
        // Its end is 1 January 2000, before the start: the months of service are negative.
        {"a month without periods", 8, 6,
         QStringLiteral("0 0 0.00 0.00 0 False 2000-01-01 2023-01-15 -275 0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clearTable(QStringLiteral("PERIODES.DB"));
        clearTable(kMaster);
        clearTable(QStringLiteral("TRSAKSIE.DB"));
        clearTable(QStringLiteral("BSTAAT1.DB"));
        clearTable(QStringLiteral("Ontslag.db"));
        addRow(kMaster, {{QStringLiteral("Nommer"), 1},
                         {QStringLiteral("Van & voorletters"), QStringLiteral("Mokoena T")}});
        addEmployment(1, {QDate(2023, 1, 15), QDate(2023, 6, 20)}); // ends in June
        addWeeklyPeriods(c.periods, c.periods - 1, QDate(2023, 3, 3));
        for (int p = 1; p <= c.periods; ++p) {
            book(1, p, 1, 0, 1000.00);
            postSheet(1, p, QStringLiteral("Betaal"), 5.0, 45.0);
        }
        book(1, 3, 24, 250.00, 0);
        prepare();
        EXPECT_EQ(monthRows(1).size(), 12);
        EXPECT_EQ(monthRow(1, c.month), c.row);
    }
}

TEST_F(EtiPreparation, StartDateAndMonthsOfServiceFromTheEmploymentRecords)
{
    struct Case
    {
        const char *what;
        QList<Employment> records;
        int month;
        QString startAndMonths; // StartDate MNo
    };
    const Case cases[] = {
        {"start 15 January, end of March", {{QDate(2023, 1, 15), {}}}, 3, QStringLiteral("2023-01-15 3")},
        {"1 to 30 June", {{QDate(2023, 6, 1), {}}}, 6, QStringLiteral("2023-06-01 1")},
        {"an earlier employment adds its months since October 2013",
         {{QDate(2012, 5, 1), QDate(2014, 4, 30)}, {QDate(2023, 1, 1), {}}},
         3,
         QStringLiteral("2023-01-01 10")},
        {"an employment ended 30 September 2013 adds none",
         {{QDate(2012, 5, 1), QDate(2013, 9, 30)}, {QDate(2023, 1, 1), {}}},
         3,
         QStringLiteral("2023-01-01 3")},
        {"a later employment after the month: the earlier start",
         {{QDate(2023, 1, 1), QDate(2023, 2, 28)}, {QDate(2023, 5, 1), {}}},
         3,
         QStringLiteral("2023-01-01 3")},
        {"the later employment counts from its month on, with the months of the earlier",
         {{QDate(2023, 1, 1), QDate(2023, 2, 28)}, {QDate(2023, 5, 1), {}}},
         5,
         QStringLiteral("2023-05-01 3")},
        {"no record qualifies: the first one's start",
         {{QDate(2023, 4, 3), {}}, {QDate(2023, 5, 1), {}}},
         3,
         QStringLiteral("2023-04-03 0")},
    };
    addWeeklyPeriods(53, 52, QDate(2023, 3, 3));
    int n = 0;
    for (const Case &c : cases) {
        ++n;
        addEmployee(n, QStringLiteral("Werker %1").arg(n));
        for (const Employment &e : c.records)
            addEmployment(n, e);
    }
    addEmployee(99, QStringLiteral("Sonder rekords"));
    prepare();
    n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        EXPECT_EQ(monthRow(n, c.month).section(QLatin1Char(' '), 7, 8), c.startAndMonths);
    }
    // Without records the start is empty, read as 30 December 1899.
    EXPECT_EQ(monthRow(99, 3).section(QLatin1Char(' '), 7, 8), QStringLiteral("- 1479"));
}

TEST_F(EtiPreparation, MarksDismissalsAndTheFirstOctober2013)
{
    struct Case
    {
        const char *what;
        QList<Employment> records;
        int month;
        QString disQDismissed; // DisQ FullHrs
        QString firstOctober;  // Bklere9
    };
    // March: periods 1 (25 February to 3 March) to 5 (to 31 March).
    const Case cases[] = {
        {"first employment on 1 October 2013",
         {{QDate(2013, 10, 1), {}}},
         3,
         QStringLiteral("True 0"),
         QStringLiteral("False")},
        {"first employment on 2 October 2013",
         {{QDate(2013, 10, 2), {}}},
         4,
         QStringLiteral("False 0"),
         QStringLiteral("True")},
        {"left on the first day of March's first period",
         {{QDate(2020, 1, 1), QDate(2023, 2, 25)}},
         3,
         QStringLiteral("True 1"),
         QStringLiteral("True")},
        {"left on the last day of March's last period",
         {{QDate(2020, 1, 1), QDate(2023, 3, 31)}, {QDate(2023, 4, 3), {}}},
         3,
         QStringLiteral("True 1"),
         QStringLiteral("True")},
        {"left the day after",
         {{QDate(2020, 1, 1), QDate(2023, 4, 1)}},
         3,
         QStringLiteral("True 0"),
         QStringLiteral("True")},
        {"left the day before",
         {{QDate(2020, 1, 1), QDate(2023, 2, 24)}},
         3,
         QStringLiteral("True 0"),
         QStringLiteral("True")},
        {"November marked", {{QDate(2010, 1, 1), {}}}, 11, QStringLiteral("True 0"), QStringLiteral("False")},
    };
    addWeeklyPeriods(53, 52, QDate(2023, 3, 3));
    int n = 0;
    for (const Case &c : cases) {
        ++n;
        addEmployee(n, QStringLiteral("Werker %1").arg(n));
        setEmployee(n, {{QStringLiteral("Tool3"), true}, {QStringLiteral("BKlere1"), true}});
        for (const Employment &e : c.records)
            addEmployment(n, e);
    }
    prepare();
    n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        const QString row = monthRow(n, c.month);
        EXPECT_EQ(row.section(QLatin1Char(' '), 5, 5) + QLatin1Char(' ') +
                      row.section(QLatin1Char(' '), 9, 9),
                  c.disQDismissed);
        EXPECT_EQ(mark(n), c.firstOctober);
    }
}

TEST_F(EtiPreparation, QuestionsDecideWhatIsWritten)
{
    addEmployee(1, QStringLiteral("Mokoena T"));
    addEmployment(1, {QDate(2023, 1, 15), {}});
    addWeeklyPeriods(8, 8, QDate(2023, 3, 3));
    for (int p = 1; p <= 8; ++p)
        book(1, p, 1, 0, 1000.00);
    addRow(kSplit, {{QStringLiteral("Klok"), 77}, {QStringLiteral("Periode"), 1}}); // no employee record
    addRow(kMonths, {{QStringLiteral("No"), 77}, {QStringLiteral("Month"), 3}});
    const QString first =
        QStringLiteral("confirmation: Prepare ETI data from Period based to Monthly based?");
    const QString reset = QStringLiteral("confirmation: Create new working tables?");

    // No at the first question: nothing.
    showEti([](TFormETI &) {}); // showing refreshes the employment dates
    const QList<QStringList> before = dumps();
    Pressed pressed = prepare({Answer::No});
    EXPECT_EQ(messages(), QStringList{first + QStringLiteral(" -> No")});
    EXPECT_EQ(dumps(), before);
    EXPECT_FALSE(pressed.generateReport);
    EXPECT_EQ(data::etiState.EtiMonthRanges, data::EtiMonthRangeTable{});

    // Yes twice: the rows made and summed, the summary, "Generate Report".
    pressed = prepare();
    EXPECT_EQ(messages(), (QStringList{first + QStringLiteral(" -> Yes"), reset + QStringLiteral(" -> Yes"),
                                       QStringLiteral("information: Done"),
                                       QStringLiteral("message: Preparation completed")}));
    EXPECT_EQ(ui->problems(), QStringList{});
    EXPECT_TRUE(pressed.generateReport);
    EXPECT_EQ(pressed.page, QStringLiteral("TabSheet6"));
    EXPECT_EQ((data::etiState.EtiMonthRanges[2]), (data::EtiMonthRange{1, 5}));
    EXPECT_EQ(monthRow(1, 3), QStringLiteral("1 5 5000.00 0.00 0 False 2023-03-31 2023-01-15 3 0"));
    EXPECT_EQ(splitRows(77), QStringList{QStringLiteral("1 - - 0.00 0.00 - -")});
    EXPECT_EQ(monthRows(77).size(), 1);

    // Yes twice again: the same rows, none added.
    const QStringList splitBefore = splitRows(1), monthsBefore = monthRows(1);
    prepare();
    EXPECT_EQ(splitRows(1), splitBefore);
    EXPECT_EQ(monthRows(1), monthsBefore);

    // No at the reset: the rows kept; the calculated and typed values stay, the rest is rewritten.
    {
        Table t(folder(), kMonths);
        t.setIndexName(QStringLiteral("num"));
        t.open();
        ASSERT_TRUE(t.findKey({1, 3}));
        t.edit();
        t.fieldByName(QStringLiteral("Gross_m")).setAsFloat(4000);
        t.fieldByName(QStringLiteral("ETI_m")).setAsFloat(1125);
        t.fieldByName(QStringLiteral("Minimum")).setAsFloat(-1);
        t.fieldByName(QStringLiteral("Gross")).setAsFloat(1);
        t.fieldByName(QStringLiteral("MNo")).setAsFloat(77);
        t.fieldByName(QStringLiteral("DisQ")).setAsBoolean(true);
        t.post();
    }
    book(1, 2, 1, 0, 10.00);
    const QStringList rowNumbers = rowNumbersOf(kMonths);
    pressed = prepare({Answer::Yes, Answer::No});
    EXPECT_EQ(messages(), (QStringList{first + QStringLiteral(" -> Yes"), reset + QStringLiteral(" -> No"),
                                       QStringLiteral("information: Done"),
                                       QStringLiteral("message: Preparation completed")}));
    EXPECT_EQ(monthRows(1).at(2),
              QStringLiteral("3 1 5 5010.00 0.00 0 False 2023-03-31 2023-01-15 3 0 | 4000 1125 -1"));
    EXPECT_EQ(splitRow(1, 2), QStringLiteral("1010.00 0.00 0 0"));
    EXPECT_EQ(rowNumbersOf(kMonths), rowNumbers);
}

TEST_F(EtiPreparation, ResetMakesEmptyPeriodRowsAndTwelveMonthRows)
{
    addEmployee(1, QStringLiteral("Mokoena T"));
    addWeeklyPeriods(8, 8, QDate(2023, 3, 3));
    book(1, 1, 1, 0, 1000.00);
    addRow(kSplit,
           {{QStringLiteral("Klok"), 1}, {QStringLiteral("Periode"), 1}, {QStringLiteral("Gross"), 5.0}});
    addRow(kMonths,
           {{QStringLiteral("No"), 1}, {QStringLiteral("Month"), 3}, {QStringLiteral("ETI_m"), 9.0}});
    showEti([](TFormETI &) {});
    const QList<QStringList> before = dumps();

    press(QStringLiteral("BitBtn4"), {Answer::No});
    EXPECT_EQ(messages(), QStringList{QStringLiteral("confirmation: Create new working tables? -> No")});
    EXPECT_EQ(dumps(), before);
    EXPECT_EQ(data::etiState.EtiMonthRanges, data::EtiMonthRangeTable{});

    press(QStringLiteral("BitBtn4"), {Answer::Yes});
    EXPECT_EQ(messages(), QStringList{QStringLiteral("confirmation: Create new working tables? -> Yes")});
    const QStringList split = splitRows(1);
    ASSERT_EQ(split.size(), 8);
    EXPECT_EQ(split.first(), QStringLiteral("1 2023-02-25 2023-03-03 0.00 0.00 - -"));
    EXPECT_EQ(split.last(), QStringLiteral("8 2023-04-15 2023-04-21 0.00 0.00 - -"));
    const QStringList months = monthRows(1);
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.at(2), QStringLiteral("3 1 5 0.00 0.00 - - - - - - | - - -"));
    EXPECT_EQ(months.at(3).section(QLatin1Char(' '), 0, 2), QStringLiteral("4 6 8"));
    EXPECT_EQ(months.at(5).section(QLatin1Char(' '), 0, 2), QStringLiteral("6 0 0"));
    EXPECT_EQ((data::etiState.EtiMonthRanges[3]), (data::EtiMonthRange{6, 8}));
}

TEST_F(EtiPreparation, IncrementalTablesFollowThePayPeriods)
{
    for (int n = 1; n <= 2; ++n)
        addEmployee(n, QStringLiteral("Werker %1").arg(n));
    addWeeklyPeriods(8, 8, QDate(2023, 3, 3));
    prepare();
    setFirst(kMonths, {{QStringLiteral("ETI_m"), 12.5}});
    addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), 9},
                                           {QStringLiteral("Begindatum"), QDate(2023, 4, 22)},
                                           {QStringLiteral("Einddatum"), QDate(2023, 4, 28)}});
    const QString question = QStringLiteral("confirmation: Preparing tables for ETI Calculation?");

    press(QStringLiteral("Button7"), {Answer::Yes});
    EXPECT_EQ(messages(), QStringList{question + QStringLiteral(" -> Yes")});
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const QStringList split = splitRows(n);
        ASSERT_EQ(split.size(), 9);
        EXPECT_EQ(split.last(), QStringLiteral("9 2023-04-22 2023-04-28 0.00 0.00 - -"));
        EXPECT_EQ(monthRows(n).size(), 12);
        EXPECT_EQ(monthRow(n, 4).section(QLatin1Char(' '), 0, 1), QStringLiteral("6 9"));
    }
    EXPECT_EQ(monthRows(1).first().section(QLatin1Char('|'), 1), QStringLiteral(" - 12.5 -"));

    // A row out of step, and an employee with thirteen monthly rows: the message once, nothing written.
    struct Case
    {
        const char *what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"a period missing",
         [this] {
             Table t(folder(), kSplit);
             t.setIndexName(QStringLiteral("numeries"));
             t.open();
             ASSERT_TRUE(t.findKey({2, 3}));
             t.deleteRecord();
         }},
        {"thirteen monthly rows",
         [this] {
             addRow(kMonths, {{QStringLiteral("No"), 2}, {QStringLiteral("Month"), 13}});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), 10},
                                               {QStringLiteral("Begindatum"), QDate(2023, 4, 29)},
                                               {QStringLiteral("Einddatum"), QDate(2023, 5, 5)}});
        const data::EtiMonthRangeTable ranges = data::etiState.EtiMonthRanges;
        const QList<QStringList> before = dumps();
        press(QStringLiteral("Button7"), {Answer::Yes});
        EXPECT_EQ(messages(), (QStringList{question + QStringLiteral(" -> Yes"),
                                           QStringLiteral("message: Error in preparing ETI data!")}));
        EXPECT_EQ(dumps(), before);
        EXPECT_EQ(data::etiState.EtiMonthRanges, ranges);
        clearTable(QStringLiteral("PERIODES.DB"));
        addWeeklyPeriods(8, 8, QDate(2023, 3, 3));
        addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), 9},
                                               {QStringLiteral("Begindatum"), QDate(2023, 4, 22)},
                                               {QStringLiteral("Einddatum"), QDate(2023, 4, 28)}});
        prepare(); // rows made anew for the next case
    }
}

TEST_F(EtiPreparation, JanuaryTakesEMonthAndLeavesTheMark)
{
    addEmployee(1, QStringLiteral("Mokoena T"));
    addEmployment(1, {QDate(2012, 5, 1), QDate(2014, 4, 30)}); // 7 earlier months
    addEmployment(1, {QDate(2023, 1, 1), {}});
    addWeeklyPeriods(8, 8, QDate(2023, 3, 3));
    prepare();
    ASSERT_EQ(monthRow(1, 3).section(QLatin1Char(' '), 8, 8), QStringLiteral("10"));
    setEmployee(1,
                {{QStringLiteral("Bklere9"), false}, {QStringLiteral("Oorpakgrootte"), QStringLiteral("5")}});
    const QString first =
        QStringLiteral("confirmation: Get ETI data for JANUARY form Periode based to Monthly based?");
    const QString tables = QStringLiteral("confirmation: Preparing tables for ETI Calculation?");

    Pressed pressed = press(QStringLiteral("January1"), {Answer::Yes, Answer::Yes});
    EXPECT_EQ(messages(), (QStringList{first + QStringLiteral(" -> Yes"), tables + QStringLiteral(" -> Yes"),
                                       QStringLiteral("message: Preparation completed")}));
    EXPECT_EQ(monthRow(1, 3).section(QLatin1Char(' '), 8, 8), QStringLiteral("8")); // 3 + 5
    EXPECT_EQ(mark(1), QStringLiteral("False"));
    EXPECT_FALSE(pressed.generateReport);
    EXPECT_EQ(pressed.page, QStringLiteral("TabSheet6"));

    struct Case
    {
        QString emonth;
        QString mno;
    };
    const Case cases[] = {{QString(), QStringLiteral("3")}, {QStringLiteral(" 12"), QStringLiteral("15")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.emonth.toStdString());
        setEmployee(1, {{QStringLiteral("Oorpakgrootte"), c.emonth}});
        press(QStringLiteral("January1"), {Answer::Yes, Answer::No});
        EXPECT_EQ(monthRow(1, 3).section(QLatin1Char(' '), 8, 8), c.mno);
    }

    setEmployee(1, {{QStringLiteral("Oorpakgrootte"), QStringLiteral("x")}});
    const QList<QStringList> before = dumps();
    press(QStringLiteral("January1"), {Answer::Yes, Answer::Yes});
    EXPECT_EQ(messages(), (QStringList{first + QStringLiteral(" -> Yes"), tables + QStringLiteral(" -> Yes"),
                                       QStringLiteral("error: 'x' is not a valid integer value")}));
    EXPECT_EQ(dumps(), before);
}

TEST_F(EtiPreparation, AFailureAtTheThirdEmployeeLeavesEveryTableAsItWas)
{
    for (int n = 1; n <= 4; ++n) {
        addEmployee(n, QStringLiteral("Werker %1").arg(n));
        addEmployment(n, {QDate(2023, 1, 1), {}});
    }
    addWeeklyPeriods(8, 8, QDate(2023, 3, 3));
    for (int n = 1; n <= 4; ++n)
        book(n, 1, 1, 0, 100.0 * n);
    prepare();
    for (int n = 1; n <= 4; ++n)
        book(n, 2, 1, 0, 50.0); // every employee's rows change
    struct Case
    {
        const char *what;
        QString table, field;
        QList<Answer> answers;
    };
    const Case cases[] = {
        {"a monthly row, with the reset", kMonths, QStringLiteral("No"), {Answer::Yes, Answer::Yes}},
        {"a period row, without it", kSplit, QStringLiteral("Klok"), {Answer::Yes, Answer::No}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        refuseRowsOf(c.table, c.field, 3);
        const data::EtiMonthRangeTable ranges = data::etiState.EtiMonthRanges;
        const QList<QStringList> before = dumps();
        const Pressed pressed = press(QStringLiteral("BitBtn2"), c.answers);
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), 3);
        EXPECT_TRUE(shown.at(2).startsWith(QStringLiteral(
            "error: The ETI data of employee 3 Werker 3 could not be prepared; nothing was changed: ")))
            << shown.at(2).toStdString();
        EXPECT_EQ(dumps(), before);
        EXPECT_EQ(data::etiState.EtiMonthRanges, ranges);
        EXPECT_FALSE(pressed.generateReport);
    }
}

// The progress of a run as the window gets it: each stage shown with its caption, the bar stepped
// once per employee, the employee's number in the label during the two passes.
TEST_F(EtiPreparation, StagesStepOncePerEmployee)
{
    class Recording : public returns::EtiPreparationUi
    {
    public:
        bool confirm(const QString &question) override
        {
            calls << QStringLiteral("ask ") + question;
            return true;
        }
        void beginStage(const QString &caption, int employees) override
        {
            stage = caption + QStringLiteral(" of %1:").arg(employees);
        }
        void step(const QString &label) override
        {
            stage += QLatin1Char(' ') + (label.isEmpty() ? QStringLiteral("-") : label);
        }
        void endStage() override { calls << stage; }
        void letMessagesThrough() override {}
        void showAccountSetup() override { calls << QStringLiteral("account setup"); }
        QStringList calls;
        QString stage;
    } recording;
    addEmployee(3, QStringLiteral("Werker 3"));
    addEmployee(8, QStringLiteral("Werker 8"));
    addWeeklyPeriods(8, 8, QDate(2023, 3, 3));
    const returns::EtiPreparationResult result =
        returns::prepareEtiData(dm(), returns::EtiPreparationKind::Full, recording);
    EXPECT_EQ(result.outcome, returns::EtiPreparationOutcome::Done);
    EXPECT_EQ(recording.calls,
              (QStringList{QStringLiteral("ask Prepare ETI data from Period based to Monthly based?"),
                           QStringLiteral("ask Create new working tables?"),
                           QStringLiteral("Clearing working tables of 2: - -"),
                           QStringLiteral("Creating new working tables of 2: - -"),
                           QStringLiteral("Reset reconsiliation tables of 2: - -"),
                           QStringLiteral("Creating new reconciliation tables of 2: - -"),
                           QStringLiteral("account setup"),
                           QStringLiteral("Lookup Gross and ETI amounts of 2: 3 8"),
                           QStringLiteral("Summarize data per employee of 2: 3 8")}));
}
