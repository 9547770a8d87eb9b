// "Go to the Leave File" opens the leave-file hook with this screen as its context, on the screen's
// current employee and with the leave rows open.

#include "PaySheetFixture.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/testing/TestSeam.h"

#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

TEST_F(PaySheetTest, LeaveFileButtonOpensTheLeaveFileOnTheCurrentEmployee)
{
    addEmployee(1, QStringLiteral("Een"));
    addEmployee(2, QStringLiteral("Twee"));
    QList<int> opened;
    data::PaySheetContext *context = nullptr;
    TFormbstaat::showFormVerlof = [&](data::PaySheetContext &paySheet) {
        context = &paySheet;
        opened << Formdata->Table12.fieldByName(QStringLiteral("Nommer")).asInteger();
        EXPECT_TRUE(Formdata->Table34.active());
        return int(QDialog::Accepted);
    };
    run([&](TFormbstaat &form) {
        ASSERT_TRUE(Formdata->Table16.locate({QStringLiteral("Nommer")}, {2}));
        auto *button = form.findChild<QPushButton *>(QStringLiteral("LeaveFileButton"));
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(context, static_cast<data::PaySheetContext *>(&form));
    });
    TFormbstaat::showFormVerlof = nullptr;
    EXPECT_EQ(opened, QList<int>{2});
}
