// The tariff increase on the pay sheet's current employee and on all of them: the raised tariff,
// the employee master's rate that follows it, employees not on the pay sheet, and a percentage
// that is no number.

#include "PaySheetDialogFixture.h"

#include "employees/forms/Verhoging.h"

#include "platform/core/RegionalSettings.h"
#include "platform/ui/Language.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Starts from round figures: employees 1 to 3 have a master rate of 25, and pay sheets 1, 2 and 4
// have tariffs of 25 and 40. The mismatch of 3 and 4 gives the tests a person without a pay sheet
// and a pay sheet without a person. The readers below go to the files, so they see a raise only
// once it is posted.
class TariffIncreaseTest : public PaySheetDialogTest
{
protected:
    void SetUp() override
    {
        PaySheetDialogTest::SetUp();
        for (const int n : {1, 2, 3}) {
            addEmployee(n, QStringLiteral("Werker %1").arg(n), QStringLiteral("Aktief"),
                        {{QStringLiteral("Uurtarief"), 25.0}});
        }
        // Employee 3 is not on the pay sheet; pay sheet 4 has no master record.
        for (const int n : {1, 2, 4})
            addPaySheet(n, {{QStringLiteral("Tarief1"), 25.0}, {QStringLiteral("Tarief2"), 40.0}});
        data::employeeState.IncreaseOnPaySheet = true;
    }

    double tariff(int n) { return paySheetField(n, "Tarief1"); }
    double paySheetField(int n, const char *field)
    {
        return valueOf(QStringLiteral("BSTAAT.DB"), QStringLiteral("Nommer"), n, QString::fromUtf8(field))
            .toDouble();
    }
    double rate(int n)
    {
        return valueOf(QStringLiteral("AANSTEL.DB"), QStringLiteral("Nommer"), n, QStringLiteral("Uurtarief"))
            .toDouble();
    }
};

// Each case begins again at 25: +10 gives 25 × 1.1 = 27.5, -10 gives 22.5, and two clicks of 10
// compound to 27.5 × 1.1 = 30.25. A text that is no number leaves 25 in both tables and shows one
// error.
TEST_F(TariffIncreaseTest, RaisesTheCurrentEmployeeAndCopiesTheRateToTheMaster)
{
    const struct
    {
        QStringList percentages; // one click each
        double expected;
    } cases[] = {
        {{QStringLiteral("10")}, 27.5},
        {{QStringLiteral("-10")}, 22.5},
        {{QStringLiteral("10"), QStringLiteral("10")}, 30.25},
        {{QStringLiteral("abc")}, 25.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.percentages.join(QLatin1Char(' ')).toStdString());
        openPaySheet(2);
        // The cases share one payroll, so the tariff and the master's rate are both put back to
        // 25. Table12 needs no search of its own, because it follows the pay sheet that
        // openPaySheet has just placed on employee 2.
        dm->Table16.edit();
        dm->Table16.fieldByName(QStringLiteral("Tarief1")).setAsFloat(25);
        dm->Table16.post();
        dm->Table12.edit();
        dm->Table12.fieldByName(QStringLiteral("Uurtarief")).setAsFloat(25);
        dm->Table12.post();
        // Only messages from the clicks in this case may count below.
        ui.clearTranscript();
        {
            TVerhoging form(&paySheet.widget);
            EXPECT_EQ(form.Edit1->text(), QStringLiteral("10"));
            EXPECT_TRUE(form.RadioButton1->isChecked());
            for (const QString &p : c.percentages) {
                form.Edit1->setText(p);
                form.BitBtn1->click();
            }
            EXPECT_FALSE(form.ProgressBar1->isVisible());
        }
        // Calculated amounts are compared with the small tolerance of DOUBLE_EQ, while figures
        // that must stay untouched are compared exactly.
        EXPECT_DOUBLE_EQ(tariff(2), c.expected);
        EXPECT_DOUBLE_EQ(rate(2), c.expected);
        EXPECT_EQ(tariff(1), 25.0);
        EXPECT_EQ(paySheetField(2, "Tarief2"), 40.0) << "only the first tariff";
        // An expected 25 marks the case with the invalid text, as it is the only one that ends
        // where it began. The other cases must show no message.
        EXPECT_EQ(ui.lines(),
                  c.expected == 25.0
                      ? QStringList{QStringLiteral("error: 'abc' is not a valid floating point value")}
                      : QStringList{});
    }
    EXPECT_EQ(rate(1), 25.0);
}

// Pay sheet 4 has no master record to copy a rate to; its tariff must still rise, and without a
// message. Employee 3 has a rate but no pay sheet and keeps 25.
TEST_F(TariffIncreaseTest, RaisesEveryPaySheetEmployeeAndLeavesTheOthers)
{
    openPaySheet(1);
    TVerhoging form(&paySheet.widget);
    form.RadioButton2->setChecked(true);
    // Shown explicitly, since the test later checks that the dialog is still visible after
    // processing.
    form.show();
    form.BitBtn1->click();
    for (const int n : {1, 2, 4})
        EXPECT_DOUBLE_EQ(tariff(n), 27.5) << n;
    EXPECT_DOUBLE_EQ(rate(1), 27.5);
    EXPECT_DOUBLE_EQ(rate(2), 27.5);
    EXPECT_EQ(rate(3), 25.0) << "not on the pay sheet";
    EXPECT_EQ(ui.lines(), QStringList{});
    EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
    EXPECT_FALSE(form.ProgressBar1->isVisible());
}

TEST_F(TariffIncreaseTest, ThePercentageIsReadWithTheRegionalSeparatorOrAPoint)
{
    // The settings are shared by the whole program, so the present ones are kept and put back at
    // the end. The checks in between are EXPECTs, which do not leave the test early, so a wrong
    // tariff does not prevent that.
    const platform::core::RegionalSettings regional = platform::core::RegionalSettings::current();
    platform::core::RegionalSettings comma = regional;
    comma.decimalSeparator = QLatin1Char(',');
    platform::core::RegionalSettings::setCurrent(comma);
    // Both spellings must mean twelve and a half: 40 × 1.125 = 45. The tariff is set back to 40
    // for each, or the second would start from 45.
    for (const char *text : {"12,5", "12.5"}) {
        SCOPED_TRACE(text);
        openPaySheet(1);
        dm->Table16.edit();
        dm->Table16.fieldByName(QStringLiteral("Tarief1")).setAsFloat(40);
        dm->Table16.post();
        TVerhoging form(&paySheet.widget);
        form.Edit1->setText(QString::fromUtf8(text));
        form.BitBtn1->click();
        EXPECT_DOUBLE_EQ(tariff(1), 45);
    }
    platform::core::RegionalSettings::setCurrent(regional);
}

TEST_F(TariffIncreaseTest, CaptionsInBothLanguagesAndTheDialogIsWhole)
{
    openPaySheet(1);
    for (const bool english : {false, true}) {
        platform::ui::setEnglish(english);
        // A new form for each language, created after the switch, so that its captions are those
        // of the language just set.
        TVerhoging form(&paySheet.widget);
        EXPECT_EQ(form.windowTitle(),
                  english ? QStringLiteral("Tariff adjustment") : QStringLiteral("Tarief Aanpassing"));
        EXPECT_EQ(form.BitBtn1->text(), english ? QStringLiteral("Process") : QStringLiteral("Verwerk"));
        form.show();
        // The layout is checked only after Qt has processed the events from showing the form.
        QApplication::processEvents();
        EXPECT_EQ(platform::ui::checkLayout(form).lines(), QStringList{});
    }
}
