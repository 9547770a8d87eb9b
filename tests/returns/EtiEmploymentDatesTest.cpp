/*
 * Checks that opening the window brings "Datum indiens" and "Datum ontslag" in AANSTEL.DB into
 * line with the last employment recorded for each employee. Stored dates and employment rows must
 * therefore be in place before showEti, as the refresh runs while the window opens. Two tests go
 * through the window; the other two pass the result of lastEmployments to refreshEmploymentDates,
 * with beforePost hooked to record or refuse a post.
 */
#include "EtiFixture.h"

#include "returns/logic/EtiWindow.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"

#include <QDate>

namespace {

// One employee: the dates in the master beforehand, the employment rows, and the dates expected
// afterwards. The last entry of rows is the employment that counts, and a null QDate stands for an
// empty field throughout.
struct Case
{
    const char *what;
    QDate storedStart, storedEnd;
    QList<Employment> rows; // in the order recorded
    QDate start, end;       // after the showing; null: empty
};

class EtiEmploymentDates : public EtiFixture
{
protected:
    // An invalid date clears the field instead of being stored. kZero is a valid QDate, so it
    // really is written, which is what the cases with a zero end depend on.
    void setDates(int number, const QDate &start, const QDate &end) const
    {
        platform::db::Table t(folder(), QStringLiteral("AANSTEL.DB"));
        t.open();
        ASSERT_TRUE(t.locate({QStringLiteral("Nommer")}, {number}));
        t.edit();
        const auto set = [&t](const char *field, const QDate &date) {
            if (date.isValid())
                t.fieldByName(QString::fromUtf8(field)).setAsDate(date);
            else
                t.fieldByName(QString::fromUtf8(field)).clear();
        };
        set("Datum indiens", start);
        set("Datum ontslag", end);
        t.post();
    }

    // Opens the table anew to read what is stored. An unknown employee gives two null dates, the
    // same result as a record with both fields empty.
    std::pair<QDate, QDate> dates(int number) const
    {
        platform::db::Table t(folder(), QStringLiteral("AANSTEL.DB"));
        t.open();
        if (!t.locate({QStringLiteral("Nommer")}, {number}))
            return {};
        const auto date = [&t](const char *field) {
            const QVariant v = t.fieldByName(QString::fromUtf8(field)).value();
            return v.isNull() ? QDate() : v.toDate();
        };
        return {date("Datum indiens"), date("Datum ontslag")};
    }
};

// A real date to QDate, but one that the refresh has to treat as empty, both in the master and in
// an employment row.
const QDate kZero(1899, 12, 30);

} // namespace

TEST_F(EtiEmploymentDates, EmployeeMasterTakesTheDatesOfTheLastEmploymentAlone)
{
    // The start and the end follow different rules. A missing start in the last row leaves the
    // stored one alone, so 1 January 2019 stays and the 2015 start of the earlier row is not used.
    // A missing end always clears the stored one: the re-employed worker loses 31 May 2020 when
    // the start moves to 1 February 2021.
    const Case cases[] = {
        {"no employment rows: the end is cleared, the start kept",
         QDate(2015, 3, 1),
         QDate(2020, 5, 31),
         {},
         QDate(2015, 3, 1),
         QDate()},
        {"re-employed and still working: no end from the earlier employment",
         QDate(2015, 3, 1),
         QDate(2020, 5, 31),
         {{QDate(2015, 3, 1), QDate(2020, 5, 31)}, {QDate(2021, 2, 1), QDate()}},
         QDate(2021, 2, 1),
         QDate()},
        {"one employment, ended",
         QDate(),
         QDate(),
         {{QDate(2018, 2, 1), QDate(2024, 8, 31)}},
         QDate(2018, 2, 1),
         QDate(2024, 8, 31)},
        {"last row without a start keeps the stored start",
         QDate(2019, 1, 1),
         QDate(),
         {{QDate(2015, 3, 1), QDate(2016, 5, 31)}, {QDate(), QDate(2022, 6, 30)}},
         QDate(2019, 1, 1),
         QDate(2022, 6, 30)},
        {"stored zero end is cleared",
         QDate(2018, 2, 1),
         kZero,
         {{QDate(2018, 2, 1), QDate()}},
         QDate(2018, 2, 1),
         QDate()},
        {"zero end in the last row is empty",
         QDate(2018, 2, 1),
         QDate(),
         {{QDate(2018, 2, 1), kZero}},
         QDate(2018, 2, 1),
         QDate()},
    };
    // Employee numbers follow the order of the cases from 1, and the checking loop counts again in
    // the same way to find each record.
    int number = 0;
    for (const Case &c : cases) {
        ++number;
        addEmployee(number, QStringLiteral("Employee %1").arg(number));
        setDates(number, c.storedStart, c.storedEnd);
        for (const Employment &e : c.rows)
            addEmployment(number, e);
    }
    // Rows of another employee recorded in between do not count for these.
    addEmployment(99, {QDate(2010, 1, 1), QDate(2011, 1, 1)});
    QString boxesEnd;
    showEti([&](TFormETI &w) {
        w.PageControl1->setCurrentWidget(w.TabSheet4);
        QApplication::processEvents();
        const int column = w.DBGridEmployees->datasetModel()->columnOf(QStringLiteral("Datum ontslag"));
        // Rows count from 0, so row 1 is employee 2, whose stored end was 31 May 2020. That date
        // would still be visible if the grid had kept the record from before the refresh.
        boxesEnd = w.DBGridEmployees->datasetModel()->valueAt(1, column).toString(); // employee 2, as shown
    });
    number = 0;
    for (const Case &c : cases) {
        ++number;
        SCOPED_TRACE(c.what);
        const auto [start, end] = dates(number);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
    EXPECT_EQ(boxesEnd, QString()); // the grid shows the refreshed record
    EXPECT_EQ(ui->problems(), QStringList{});
}

TEST_F(EtiEmploymentDates, OnlyChangedRecordsArePosted)
{
    addEmployee(1, QStringLiteral("Mokoena T"));
    addEmployee(2, QStringLiteral("Dlamini S"));
    // Employee 1 already agrees with the last employment. Employee 2 has an end of 31 January 2019
    // that the open employment does not have, so only this record is posted. The second call finds
    // nothing left to change and returns 0.
    setDates(1, QDate(2018, 2, 1), QDate());
    setDates(2, QDate(2018, 2, 1), QDate(2019, 1, 31));
    addEmployment(1, {QDate(2018, 2, 1), QDate()});
    addEmployment(2, {QDate(2018, 2, 1), QDate()});
    platform::db::Table master(folder(), QStringLiteral("AANSTEL.DB"));
    master.open();
    QList<int> posted;
    master.beforePost = [&posted](platform::db::Dataset &d) {
        posted << d.fieldByName(QStringLiteral("Nommer")).asInteger();
    };
    EXPECT_EQ(returns::refreshEmploymentDates(master, returns::lastEmployments(folder())), 1);
    EXPECT_EQ(posted, QList<int>{2});
    posted.clear();
    EXPECT_EQ(returns::refreshEmploymentDates(master, returns::lastEmployments(folder())), 0);
    EXPECT_EQ(posted, QList<int>{});
}

TEST_F(EtiEmploymentDates, RefusedPostLeavesEveryRecordAsItWasAndNamesTheEmployee)
{
    for (int number = 1; number <= 4; ++number) {
        addEmployee(number, QStringLiteral("Employee %1").arg(number));
        setDates(number, QDate(2015, 3, 1), QDate(2020, 5, 31));
        // The new start differs from the stored one for all four, so each record needs a post and
        // the refusal at employee 3 is certain to happen. Employees 1 and 2 must then get their
        // old dates back too.
        addEmployment(number, {QDate(2021, 2, number), QDate()});
    }
    platform::db::Table master(folder(), QStringLiteral("AANSTEL.DB"));
    master.open();
    master.beforePost = [](platform::db::Dataset &d) {
        if (d.fieldByName(QStringLiteral("Nommer")).asInteger() == 3)
            throw platform::db::DbError(QStringLiteral("Record locked by another user"));
    };
    QString message;
    try {
        returns::refreshEmploymentDates(master, returns::lastEmployments(folder()));
    } catch (const returns::EmploymentDatesError &e) {
        message = e.text();
    }
    EXPECT_TRUE(message.contains(QLatin1String("employee 3 Employee 3"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String("Record locked by another user"))) << message.toStdString();
    // The master is closed before the dates are read, so the check looks at the stored records and
    // not at this table's own state.
    master.close();
    for (int number = 1; number <= 4; ++number) {
        SCOPED_TRACE(number);
        EXPECT_EQ(dates(number), std::make_pair(QDate(2015, 3, 1), QDate(2020, 5, 31)));
    }
}

TEST_F(EtiEmploymentDates, EmployeeMasterHeldElsewhereIsReportedAndTheWindowStillOpens)
{
    addEmployee(1, QStringLiteral("Mokoena T"));
    setDates(1, QDate(2015, 3, 1), QDate(2020, 5, 31));
    addEmployment(1, {QDate(2021, 2, 1), QDate()});
    const int wait = platform::db::Database::lockWait();
    platform::db::Database::setLockWait(200);
    bool procedurePage = false;
    {
        // The lock is taken before the window is shown, because the refresh belongs to the
        // opening. The callback sees the first page only if the opening carried on after the
        // failed refresh. The block ends the transaction's life before the dates are read back.
        platform::db::Transaction other(folder(), {QStringLiteral("AANSTEL.DB")});
        showEti([&](TFormETI &w) { procedurePage = w.PageControl1->currentWidget() == w.TabSheet1; });
        other.rollback();
    }
    // The wait applies beyond this test, so it is restored before any check.
    platform::db::Database::setLockWait(wait);
    EXPECT_TRUE(procedurePage);
    QStringList errors = ui->lines();
    errors.removeIf([](const QString &l) { return !l.startsWith(QLatin1String("error: ")); });
    EXPECT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dates(1), std::make_pair(QDate(2015, 3, 1), QDate(2020, 5, 31)));
}
