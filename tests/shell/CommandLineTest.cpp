/*
 * Runs whole argument lists, program name first, through englishRequested; only the entry right
 * after the program name counts, compared whole and without regard to case.
 */
#include <gtest/gtest.h>

#include "shell/logic/CommandLine.h"

TEST(CommandLine, EnglishOnlyWhenTheFirstArgumentIsTheSwitchInAnyCase)
{
    struct Case
    {
        QStringList arguments;
        bool english;
    };
    // The last row is empty, without even a program name, and must give false.
    const Case cases[] = {
        {{"korvel", "/ENG"}, true},
        {{"korvel", "/eng"}, true},
        {{"korvel", "/Eng"}, true},
        {{"korvel", "/ENG", "extra"}, true},
        {{"korvel"}, false},
        {{"korvel", "other", "/ENG"}, false},
        {{"korvel", "/ENGLISH"}, false},
        {{"korvel", "ENG"}, false},
        {{"korvel", " /ENG"}, false},
        {{}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shell::englishRequested(c.arguments), c.english) << c.arguments.join(' ').toStdString();
}
