// "Old payslips" and "Paysheet History Report" run from the pay-sheet screen itself.

#include "PaySheetFixture.h"

#include "payslips/forms/PreviousPayslipCommand.h"
#include "payslips/forms/UnitPaysheet.h"

#include "data/logic/Unitdata.h"

#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/DataControls.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Period 2 current, period 1 posted for employees 1 and 2.
class PreviousPayslipScreen : public PaySheetTest
{
protected:
    void SetUp() override
    {
        PaySheetTest::SetUp();
        addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), 2},
                                               {QStringLiteral("Begindatum"), QDate(2024, 4, 1)},
                                               {QStringLiteral("Einddatum"), QDate(2024, 4, 30)}});
        setCompany({{QStringLiteral("Periode"), 2}});
        // Each employee gets a posted name and a live name that differ, and the posted sheets are
        // marked as not paid, so the page count later shows that unpaid ones are printed as well.
        for (int n : {1, 2}) {
            addRow(QStringLiteral("Bstaat1.DB"),
                   {{QStringLiteral("Periode"), 1},
                    {QStringLiteral("Nommer"), n},
                    {QStringLiteral("Naam"), QStringLiteral("Posted %1").arg(n)},
                    {QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}});
            addEmployee(n, QStringLiteral("Live %1").arg(n));
        }
        // As the start-up fills them.
        TFormbstaat::previousPayslip = [](TFormbstaat &screen) {
            payslips::printPreviousPayslips(screen, *screen.DataSource16);
        };
        TFormbstaat::showPaysheetHistory = [](TFormbstaat &screen) {
            platform::ui::runModal<payslips::TFormPaysheet>(&screen);
        };
    }
    void TearDown() override
    {
        // These hooks are static members of the form class and would stay set for later tests, so
        // they are cleared before the base fixture closes down.
        TFormbstaat::previousPayslip = nullptr;
        TFormbstaat::showPaysheetHistory = nullptr;
        PaySheetTest::TearDown();
    }
    static void choose(QComboBox &box, const QVariant &item)
    {
        for (int i = 0; i < box.count(); ++i)
            if (box.itemData(i) == item || box.itemText(i) == item.toString()) {
                // Sending activated alone is enough for the controls used here; the box's current
                // index is not changed by this helper.
                emit box.activated(i);
                return;
            }
        ADD_FAILURE() << box.objectName().toStdString() << " has no " << item.toString().toStdString();
    }
};

} // namespace

TEST_F(PreviousPayslipScreen, OldPayslipsPrintsTheBrowsedPeriodAndLeavesTheViewAsItWas)
{
    auto form = create();
    TFormdata &module = *Formdata;
    // The live pay sheet is put on employee 2 first. That number is what the end of the test looks
    // for, in the posted view and again in the live one.
    ASSERT_TRUE(module.Table16.locate({QStringLiteral("Nommer")}, {2}));
    EXPECT_FALSE(form->BitBtn23->isEnabled());
    // This button switches the screen to the posted pay sheets, and only then does the print
    // button become available.
    form->SpeedButton36->click();
    ASSERT_TRUE(form->BitBtn23->isEnabled());
    EXPECT_EQ(form->BitBtn23->toolTip(), QStringLiteral("Print a payslip of a previous  period"));

    QString layout;
    int pages = 0;
    bool masterOnPosted = false;
    ui.answer(platform::ui::Answer::Yes);
    // The dialog and the preview both open inside the click on BitBtn23 below, so their handlers
    // have to be registered before it.
    ui.onForm(QStringLiteral("FormKoev"), [&](QDialog &d) {
        auto &koev = static_cast<payslips::TFormKoev &>(d);
        EXPECT_EQ(koev.DBLookupComboBox1->count(), 2);
        choose(*koev.DBComboBox1, QStringLiteral("A4 Loonstaat"));
        choose(*koev.DBLookupComboBox1, 1);
        choose(*koev.DBLookupComboBox2, 2);
        koev.BitBtn1->click();
    });
    ui.onForm(QStringLiteral("PreviewWindow"), [&](QDialog &d) {
        const auto &doc = static_cast<platform::report::PreviewWindow &>(d).document();
        layout = d.windowTitle();
        pages = doc.pageCount();
        // The link is read while the preview is open, because the command puts the employee master
        // back on the live pay sheet when it ends.
        masterOnPosted = module.Table12.active() && module.Table12.master() == &module.Table3;
    });
    form->BitBtn23->click();
    EXPECT_EQ(ui.problems(), QStringList());
    EXPECT_EQ(layout, QStringLiteral("Previous period payslips - A4 Loonstaat"));
    EXPECT_EQ(pages, 2); // both posted records, neither paid
    EXPECT_TRUE(masterOnPosted);

    // Still the posted view on employee 2, the employee master closed and linked to the pay sheet.
    EXPECT_EQ(form->DataSource16->dataSet(), &module.Table3);
    EXPECT_EQ(module.Table3.fieldByName(QStringLiteral("Nommer")).asInteger(), 2);
    EXPECT_FALSE(module.Table3.filtered());
    EXPECT_FALSE(module.Table12.active());
    EXPECT_EQ(module.Table12.master(), &module.Table16);
    EXPECT_EQ(module.Tablemagt.fieldByName(QStringLiteral("Koevert")).asString(),
              QStringLiteral("A4 Loonstaat"));

    // Going back to the live view opens the employee master again, and it follows the pay sheet to
    // employee 2.
    form->SpeedButton35->click();
    EXPECT_EQ(form->DataSource16->dataSet(), &module.Table16);
    EXPECT_TRUE(module.Table12.active());
    EXPECT_EQ(module.Table12.fieldByName(QStringLiteral("Nommer")).asInteger(), 2);
}

TEST_F(PreviousPayslipScreen, PaysheetHistoryReportOpensTheBrowserOverEveryPostedPaySheet)
{
    auto form = create();
    // Starting at -1 tells a browser that never opened from one that opened without records.
    int rows = -1;
    ui.onForm(QStringLiteral("FormPaysheet"), [&](QDialog &d) {
        auto &history = static_cast<payslips::TFormPaysheet &>(d);
        rows = history.Posted.recordCount();
        // The form runs modally, so the handler has to close it or the menu item would not return.
        history.BitBtn2->click();
    });
    ASSERT_TRUE(form->runMenuItem(QStringLiteral("PaysheetHistoryReport1")));
    // Both records are in period 1 although period 2 is current, so the browser is not tied to the
    // current period.
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(ui.problems(), QStringList());
    // The screen's own pay sheet is untouched.
    EXPECT_EQ(form->DataSource16->dataSet(), &Formdata->Table16);
}
