#include <gtest/gtest.h>

#include "shell/forms/Main.h"

TEST(MainForm, ShowsTheProgramNameAsCaption)
{
    TMainForm form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Korvel Lone"));
    EXPECT_TRUE(form.isVisible());
}
