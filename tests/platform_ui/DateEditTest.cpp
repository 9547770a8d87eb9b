#include <gtest/gtest.h>

#include "platform/core/RegionalSettings.h"
#include "platform/ui/DataControls.h"
#include "support/QtPrint.h"

#include <QLineEdit>

using platform::core::RegionalSettings;
using namespace platform::ui;

namespace {

class DateEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegionalSettings dayFirst;
        dayFirst.shortDateFormat = QStringLiteral("dd/MM/yyyy");
        RegionalSettings::setCurrent(dayFirst);
    }
    void TearDown() override { RegionalSettings::setCurrent(saved); }

    RegionalSettings saved = RegionalSettings::current();
};

} // namespace

TEST_F(DateEditTest, ShowsAndReadsDatesInTheShortDateFormat)
{
    DateEdit edit;
    edit.setDate(QDate(2026, 3, 1));
    EXPECT_EQ(edit.text(), QStringLiteral("01/03/2026"));
    EXPECT_TRUE(edit.calendarPopup());
    edit.show();
    QLineEdit *typed = edit.findChild<QLineEdit *>();
    ASSERT_NE(typed, nullptr);
    typed->setText(QStringLiteral("15/04/2026"));
    edit.interpretText();
    EXPECT_EQ(edit.date(), QDate(2026, 4, 15));

    // The data-aware box is one of them.
    DbDateEdit bound;
    EXPECT_EQ(bound.displayFormat(), QStringLiteral("dd/MM/yyyy"));
}
