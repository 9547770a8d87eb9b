#include "employees/forms/Verjaarsdag.h"
#include "employees/logic/Birthdays.h"
#include "data/logic/Unitdata.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/testing/TestSeam.h"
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
    double age;
};

// The three tables the list reads, in memory.
struct Tables
{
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
        platform::core::RegionalSettings::setCurrent({});
        return employees::birthdayLines(firma, aanstel, periodes);
    }

    MemDataset firma, aanstel, periodes;
};

// The data module pointed at a payroll from the template set, which is the current folder.
class BirthdaysWindow : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        Formdata = dm.get();
        ASSERT_TRUE(QDir::setCurrent(payroll));
    }
    void TearDown() override
    {
        Formdata = nullptr;
        DataModuleTest::TearDown();
    }

    testsupport::SavedFolders saved;
};

} // namespace

TEST(Birthdays, MonthInOneYearListsActiveAndInactive)
{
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
    Tables none(QDate(2023, 3, 1), QDate(2023, 3, 31), {{1, "Jan", QDate(1990, 5, 2), "Aktief", 33}});
    EXPECT_EQ(none.lines(), QStringList{"NO BIRTHDAYS"});
    Tables empty(QDate(2023, 3, 1), QDate(2023, 3, 31), {});
    EXPECT_EQ(empty.lines(), QStringList{"NO BIRTHDAYS"});
    Tables lost(QDate(2023, 3, 1), QDate(2023, 3, 31), {{1, "Jan", QDate(1990, 3, 2), "Aktief", 33}});
    lost.firma.edit();
    lost.firma.fieldByName(QStringLiteral("Periode")).setAsInteger(9);
    lost.firma.post();
    EXPECT_EQ(lost.lines(), QStringList{"NO BIRTHDAYS"});
}

TEST(Birthdays, LeapDayIsKeptOn28FebruaryInACommonYear)
{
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
        ASSERT_GE(form.ListBox1->count(), 1);
        platform::ui::click(form, QStringLiteral("BitBtn2"));
        QStringList shown;
        for (int i = 0; i < form.ListBox1->count(); ++i)
            shown << form.ListBox1->item(i)->text();
        EXPECT_EQ(testsupport::readFile(QDir(payroll).filePath(QStringLiteral("Verjaarsdae.txt"))),
                  shown.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        EXPECT_TRUE(data.Table12.active());
    }
    EXPECT_FALSE(data.Table12.active());
    EXPECT_FALSE(data.Tablemagt.active());
    EXPECT_FALSE(data.Table6.active());
}
