// "Available Employee Numbers": the lowest free numbers of the list as shown, the checks of the
// count, and the window's index and layout.

#include "EmployeeFormFixture.h"

#include "employees/forms/AvailableNumbers.h"
#include "employees/logic/AvailableNumbers.h"

#include "platform/ui/testing/LayoutCheck.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

class AvailableNumbersTest : public EmployeeFormTest
{
protected:
    void SetUp() override
    {
        EmployeeFormTest::SetUp();
        addEmployee(1, text("Botha J"), text("Aktief"));
        addEmployee(2, text("Cilliers K"), text("Onaktief"));
        addEmployee(4, text("Dube S"), text("Aktief"));
        openAsMainWindow();
    }

    // Types the count, presses "Print" and gives the numbers the previewed report lists, or
    // nothing when no preview was shown.
    std::optional<QStringList> print(TFormAvailableNumbers &form, const QString &count)
    {
        std::optional<QStringList> listed;
        ui.onForm(text("FR_AvailNr"), [&](QDialog &) {
            QStringList numbers;
            for (form.CDS_AvailNr.first(); !form.CDS_AvailNr.eof(); form.CDS_AvailNr.next())
                numbers << form.CDS_AvailNr.fieldByName(text("Number")).asString();
            listed = numbers;
        });
        form.Edit1->setText(count);
        EXPECT_TRUE(platform::ui::click(form, text("BitBtn1")));
        return listed;
    }
};

TEST_F(AvailableNumbersTest, ListsTheLowestFreeNumbersAfreshEachTime)
{
    TFormAvailableNumbers form;
    form.show();
    EXPECT_EQ(dm->Table12.indexName(), text("SNumeries"));
    EXPECT_EQ(print(form, text("3")), (QStringList{text("3"), text("5"), text("6")}));
    EXPECT_EQ(print(form, text("2")), (QStringList{text("3"), text("5")}));
    EXPECT_EQ(form.windowTitle(), text("Available Employee Numbers"));
    EXPECT_EQ(platform::ui::checkLayout(form).lines(), QStringList());
    form.close();
}

TEST_F(AvailableNumbersTest, NumberHiddenByTheActiveOnlyListCountsAsFree)
{
    showForm([&](TFormIndiens &employeeForm) {
        employeeForm.CheckBox1->click(); // the list shows active employees only
        TFormAvailableNumbers form(&employeeForm);
        form.show();
        EXPECT_EQ(print(form, text("2")), (QStringList{text("2"), text("3")}));
    });
}

TEST_F(AvailableNumbersTest, CountMustBeAWholeNumberFromOne)
{
    TFormAvailableNumbers form;
    form.show();
    for (const char *typed : {"", "0", "-1", "abc", "1.5"}) {
        ui.clearTranscript();
        EXPECT_EQ(print(form, text(typed)), std::nullopt) << typed;
        EXPECT_EQ(ui.lines(),
                  QStringList{text("message: Please enter Number of available Numbers to print.")})
            << typed;
    }
    // The search ends at the largest employee number.
    EXPECT_EQ(employees::availableNumbers(dm->Table12, 100000).size(), 32767 - 3);
}

TEST_F(AvailableNumbersTest, ClosingPutsTheListBackOnNumeries)
{
    {
        TFormAvailableNumbers form;
        form.show();
        EXPECT_EQ(dm->Table12.indexName(), text("SNumeries"));
    }
    EXPECT_EQ(dm->Table12.indexName(), text("Numeries"));
}

} // namespace
