/*
 * Checks which employees the birthday list of a pay period names, how each line reads and how the
 * window saves the list. The tests on Tables call employees::birthdayLines over in-memory tables,
 * while the two window fixtures build TFormVerjaarsdag over a payroll folder on disk. In both,
 * Periode in the company record picks the period row whose Begindatum and Einddatum bound the
 * list. Formdata and the current folder belong to the whole process, so the fixtures set them
 * before a window is built.
 */
#include "employees/forms/Verjaarsdag.h"
#include "employees/logic/Birthdays.h"
#include "data/logic/Unitdata.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/testing/TestSeam.h"
#include "platform/db/Table.h"
#include "support/GoldenFile.h"
#include "support/PayrollFixture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QListWidget>

#include <gtest/gtest.h>

using platform::db::FieldType;
using platform::db::MemDataset;

namespace {

struct Employee
{
    int number;
    QString name;
    QDate born;
    QString active;
    // Stored as Ouderdom1 and not worked out from born, so a test may give the two independently.
    // The list drops the fraction: 43.2 reads "43 years old" and 21.9 reads "21 years old".
    double age;
};

// The three tables the list reads, in memory.
struct Tables
{
    // The company record points at period 4, which gets begin and end. The employees go in as
    // given, in the order that the expected lines follow.
    Tables(const QDate &begin, const QDate &end, const QList<Employee> &employees)
    {
        firma.addField(QStringLiteral("Periode"), FieldType::Short);
        firma.open();
        firma.append();
        firma.fieldByName(QStringLiteral("Periode")).setAsInteger(4);
        firma.post();
        periodes.addField(QStringLiteral("Periodenr"), FieldType::Short);
        periodes.addField(QStringLiteral("Begindatum"), FieldType::Date);
        periodes.addField(QStringLiteral("Einddatum"), FieldType::Date);
        periodes.open();
        // Period 3 ends the day before period 4 begins, so a lookup that took the first row would
        // use the wrong dates. With begin 2023-03-01 it runs from 2023-02-01 to 2023-02-28.
        for (int p : {3, 4}) {
            periodes.append();
            periodes.fieldByName(QStringLiteral("Periodenr")).setAsInteger(p);
            periodes.fieldByName(QStringLiteral("Begindatum"))
                .setAsDate(p == 4 ? begin : begin.addMonths(-1));
            periodes.fieldByName(QStringLiteral("Einddatum")).setAsDate(p == 4 ? end : begin.addDays(-1));
            periodes.post();
        }
        aanstel.addField(QStringLiteral("Nommer"), FieldType::Short);
        aanstel.addField(QStringLiteral("Van & voorletters"), FieldType::Alpha, 120);
        aanstel.addField(QStringLiteral("Geboortedatum"), FieldType::Date);
        aanstel.addField(QStringLiteral("Aktief"), FieldType::Alpha, 8);
        aanstel.addField(QStringLiteral("Ouderdom1"), FieldType::Number);
        aanstel.open();
        for (const Employee &e : employees) {
            aanstel.append();
            aanstel.fieldByName(QStringLiteral("Nommer")).setAsInteger(e.number);
            aanstel.fieldByName(QStringLiteral("Van & voorletters")).setAsString(e.name);
            aanstel.fieldByName(QStringLiteral("Geboortedatum")).setAsDate(e.born);
            aanstel.fieldByName(QStringLiteral("Aktief")).setAsString(e.active);
            aanstel.fieldByName(QStringLiteral("Ouderdom1")).setAsFloat(e.age);
            aanstel.post();
        }
    }
    QStringList lines()
    {
        // The lines hold dates in the regional short format, so the defaults are set first; the
        // expected texts rely on 2023/03/15 style dates.
        platform::core::RegionalSettings::setCurrent({});
        return employees::birthdayLines(firma, aanstel, periodes);
    }

    // Open to the tests, so that one can change a record between building the tables and calling
    // lines().
    MemDataset firma, aanstel, periodes;
};

// The data module pointed at a payroll from the template set, which is the current folder.
class BirthdaysWindow : public DataModuleTest
{
protected:
    void SetUp() override
    {
        // The base class must run first, because dm and payroll are used straight after it.
        DataModuleTest::SetUp();
        Formdata = dm.get();
        // A failed assertion here makes GoogleTest skip the test body, so no window opens against
        // another folder.
        ASSERT_TRUE(QDir::setCurrent(payroll));
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so the global pointer does not outlast the
        // fixture's use of the data module.
        Formdata = nullptr;
        DataModuleTest::TearDown();
    }

    // A member of the fixture, so it is built before SetUp changes the current folder and
    // destroyed after TearDown.
    testsupport::SavedFolders saved;
};

} // namespace

TEST(Birthdays, MonthInOneYearListsActiveAndInactive)
{
    // Inside one calendar year the active flag does not matter, so the "Onaktief" employee 7 is
    // listed. The last day counts too: 31 March is in, 1 April is out.
    Tables t(QDate(2023, 3, 1), QDate(2023, 3, 31),
             {{7, "Mokoena T", QDate(1980, 3, 15), "Onaktief", 43.2},
              {8, "Botha J", QDate(1980, 4, 1), "Aktief", 43},
              {9, "Dlamini S", QDate(2001, 3, 31), "Aktief", 21.9}});
    EXPECT_EQ(t.lines(),
              (QStringList{"7  /  Mokoena T :Birthday on 2023/03/15. 43 years old - HAPPY BIRTHDAY",
                           "9  /  Dlamini S :Birthday on 2023/03/31. 21 years old - HAPPY BIRTHDAY"}));
}

TEST(Birthdays, PeriodAcrossNewYearTakesTheDateInEitherYearForActiveEmployees)
{
    // When the period spans two years each birthday takes the year that puts it inside: 2 January
    // becomes 2024/01/02 and 30 December becomes 2023/12/30. Here inactive employees drop out, so
    // number 3 is missing although 3 January lies in the period. Number 4 misses the end by one
    // day.
    Tables t(QDate(2023, 12, 29), QDate(2024, 1, 4),
             {{1, "Jan", QDate(1990, 1, 2), "Aktief", 33},
              {2, "Des", QDate(1990, 12, 30), "Aktief", 33},
              {3, "Weg", QDate(1990, 1, 3), "Onaktief", 33},
              {4, "Later", QDate(1990, 1, 5), "Aktief", 33}});
    EXPECT_EQ(t.lines(), (QStringList{"1  /  Jan :Birthday on 2024/01/02. 33 years old - HAPPY BIRTHDAY",
                                      "2  /  Des :Birthday on 2023/12/30. 33 years old - HAPPY BIRTHDAY"}));
}

TEST(Birthdays, NoneInThePeriodOrNoEmployeesOrNoPeriodGivesNoBirthdays)
{
    // Three ways to an empty result, and each gives the single line "NO BIRTHDAYS" and not an
    // empty list.
    Tables none(QDate(2023, 3, 1), QDate(2023, 3, 31), {{1, "Jan", QDate(1990, 5, 2), "Aktief", 33}});
    EXPECT_EQ(none.lines(), QStringList{"NO BIRTHDAYS"});
    Tables empty(QDate(2023, 3, 1), QDate(2023, 3, 31), {});
    EXPECT_EQ(empty.lines(), QStringList{"NO BIRTHDAYS"});
    Tables lost(QDate(2023, 3, 1), QDate(2023, 3, 31), {{1, "Jan", QDate(1990, 3, 2), "Aktief", 33}});
    // Period 9 has no row in periodes. The employee's 2 March birthday would fall in period 4, so
    // only the failed period lookup can empty this list.
    lost.firma.edit();
    lost.firma.fieldByName(QStringLiteral("Periode")).setAsInteger(9);
    lost.firma.post();
    EXPECT_EQ(lost.lines(), QStringList{"NO BIRTHDAYS"});
}

TEST(Birthdays, LeapDayIsKeptOn28FebruaryInACommonYear)
{
    // 29 February does not exist in 2023, so the birthday moves back to the 28th, the last day of
    // this period. Moved on to 1 March it would fall outside and the list would be empty.
    Tables t(QDate(2023, 2, 27), QDate(2023, 2, 28), {{5, "Skrikkel", QDate(2000, 2, 29), "Aktief", 22}});
    EXPECT_EQ(t.lines(),
              QStringList{"5  /  Skrikkel :Birthday on 2023/02/28. 22 years old - HAPPY BIRTHDAY"});
}

TEST_F(BirthdaysWindow, SavesItsListToVerjaarsdaeInThePayrollFolder)
{
    TFormdata &data = *dm;
    platform::ui::ScriptedUi ui;
    {
        TFormVerjaarsdag form;
        // Holds for any template data, since a period without birthdays still shows one line.
        ASSERT_GE(form.ListBox1->count(), 1);
        platform::ui::click(form, QStringLiteral("BitBtn2"));
        QStringList shown;
        for (int i = 0; i < form.ListBox1->count(); ++i)
            shown << form.ListBox1->item(i)->text();
        // The file must equal the rows on screen, parted by CR LF and with one more CR LF after
        // the last row.
        EXPECT_EQ(testsupport::readFile(QDir(payroll).filePath(QStringLiteral("Verjaarsdae.txt"))),
                  shown.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        // The table stays open as long as the window lives; the checks after the inner block show
        // that destroying the window closes it and the two others.
        EXPECT_TRUE(data.Table12.active());
    }
    EXPECT_FALSE(data.Table12.active());
    EXPECT_FALSE(data.Tablemagt.active());
    EXPECT_FALSE(data.Table6.active());
}

namespace {

// The window over a payroll of the template set, the data module's today fixed.
class BirthdaysWindowTest : public BirthdaysWindow
{
protected:
    void SetUp() override
    {
        BirthdaysWindow::SetUp();
        // Ages in the window are counted up to this day, so without a fixed date the expected
        // texts would go stale.
        dm->today = [] { return QDate(2024, 3, 10); };
        platform::core::RegionalSettings::setCurrent({});
    }

    // Leaves exactly one period, number 1, and makes it the current one. Old rows are removed
    // first, so a test may call this again to move the period.
    void period(const QDate &begin, const QDate &end)
    {
        platform::db::Table periods(payroll, QStringLiteral("PERIODES.DB"));
        periods.open();
        while (!periods.isEmpty()) {
            periods.first();
            periods.deleteRecord();
        }
        addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), 1},
                                               {QStringLiteral("Begindatum"), begin},
                                               {QStringLiteral("Einddatum"), end}});
        setCompany({{QStringLiteral("Periode"), 1}});
    }

    // Sets no Ouderdom1, unlike the in-memory tests; the expected ages follow from born and the
    // fixed today.
    void employee(int number, const QString &name, const QDate &born, const char *active = "Aktief")
    {
        addRow(QStringLiteral("AANSTEL.DB"), {{QStringLiteral("Nommer"), number},
                                              {QStringLiteral("Van & voorletters"), name},
                                              {QStringLiteral("Geboortedatum"), born},
                                              {QStringLiteral("Aktief"), QString::fromUtf8(active)}});
    }

    QStringList shown()
    {
        // Each call builds a new window, because the list is filled on construction and must
        // reflect the rows added since.
        TFormVerjaarsdag form;
        QStringList lines;
        for (int i = 0; i < form.ListBox1->count(); ++i)
            lines << form.ListBox1->item(i)->text();
        return lines;
    }

    platform::ui::ScriptedUi ui;
};

} // namespace

TEST_F(BirthdaysWindowTest, MonthListsAgesFromTodayAndSavesThemInWindows1252)
{
    period(QDate(2024, 3, 1), QDate(2024, 3, 31));
    employee(7, QStringLiteral("Smit J"), QDate(1980, 3, 15));
    employee(8, QStringLiteral("Kleyn A"), QDate(2014, 3, 20)); // under 10: the age text is "9."
    employee(9, QStringLiteral("Coetzée M"), QDate(1990, 3, 1));
    employee(10, QStringLiteral("Later P"), QDate(1990, 4, 1));
    {
        TFormVerjaarsdag form;
        ASSERT_EQ(form.ListBox1->count(), 3);
        // On 2024-03-10 the birthday of 15 March is still to come, so the age is 43 and not 44.
        EXPECT_EQ(form.ListBox1->item(0)->text(),
                  QStringLiteral("7  /  Smit J :Birthday on 2024/03/15. 43 years old - HAPPY BIRTHDAY"));
        // An earlier file is replaced whole.
        testsupport::writeFile(QDir(payroll).filePath(QStringLiteral("Verjaarsdae.txt")),
                               QByteArray(400, 'x'));
        // The new list takes roughly 210 bytes, so anything left of the 400 old ones would show up
        // in the golden comparison.
        platform::ui::click(form, QStringLiteral("BitBtn2"));
    }
    EXPECT_TRUE(testsupport::matchesGolden(
        testsupport::readFile(QDir(payroll).filePath(QStringLiteral("Verjaarsdae.txt"))),
        QStringLiteral("employees/Verjaarsdae.txt")));
}

TEST_F(BirthdaysWindowTest, WeekAcrossNewYearListsActiveEmployeesInTheRightYear)
{
    period(QDate(2024, 12, 29), QDate(2025, 1, 4));
    employee(1, QStringLiteral("Jan"), QDate(1990, 1, 2));
    employee(2, QStringLiteral("Des"), QDate(1990, 12, 30));
    employee(3, QStringLiteral("Weg"), QDate(1990, 1, 3), "Onaktief");
    // Ages count to the fixed 2024-03-10 and not to the birthday listed: born 1990-01-02 gives 34,
    // born 1990-12-30 gives 33.
    EXPECT_EQ(
        shown(),
        (QStringList{QStringLiteral("1  /  Jan :Birthday on 2025/01/02. 34 years old - HAPPY BIRTHDAY"),
                     QStringLiteral("2  /  Des :Birthday on 2024/12/30. 33 years old - HAPPY BIRTHDAY")}));
    period(QDate(2024, 6, 1), QDate(2024, 6, 30));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("NO BIRTHDAYS")});
}
