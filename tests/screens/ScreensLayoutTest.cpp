// Every landed form, in each state and page and in both languages, as the layout check sees it
// on the offscreen platform: nothing outside its parent, no siblings on one another, every text
// whole, each at the size it is given.

#include "ScreenCatalogue.h"

#include "platform/ui/testing/LayoutCheck.h"
#include "support/QtPrint.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct Walked
{
    QStringList names;
    QStringList problems;
    QStringList unasked;
    QStringList missingCaptions; // what a form's caption list names that the form does not have
};

QStringList *captionWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

void recordCaptionWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (captionWarnings && message.contains(QLatin1String("has no caption named")))
        *captionWarnings << message;
    previousHandler(type, context, message);
}

Walked walk(bool english)
{
    Walked result;
    captionWarnings = &result.missingCaptions;
    previousHandler = qInstallMessageHandler(recordCaptionWarnings);
    result.unasked = screens::showEveryScreen(english, [&](const screens::Screen &s) {
        result.names << s.name;
        const platform::ui::LayoutReport report =
            platform::ui::checkLayout(s.window, {.mayCut = s.mayCut, .mayOverlap = s.mayOverlap});
        for (const QString &line : report.lines())
            result.problems << s.name + QStringLiteral(": ") + line;
        const QSize size = s.window.size();
        if ((s.specified.width() > 0 && size.width() != s.specified.width()) ||
            (s.specified.height() > 0 && size.height() != s.specified.height()))
            result.problems << s.name + QStringLiteral(": %1x%2, not %3x%4")
                                            .arg(size.width())
                                            .arg(size.height())
                                            .arg(s.specified.width())
                                            .arg(s.specified.height());
    });
    qInstallMessageHandler(previousHandler);
    captionWarnings = nullptr;
    return result;
}

class ScreensLayout : public ::testing::TestWithParam<bool>
{
};

} // namespace

TEST_P(ScreensLayout, EveryLandedFormAndPageIsWholeAtItsSize)
{
    const Walked walked = walk(GetParam());
    EXPECT_EQ(walked.problems, QStringList());
    EXPECT_EQ(walked.unasked, QStringList());
    EXPECT_EQ(walked.missingCaptions, QStringList());
    // Each page of the multi-page dialogs is among them.
    for (const char *page :
         {"SkepDlg-1-Loonstelsel", "SkepDlg-2-Maatskappy", "SkepDlg-3-Adres", "SkepDlg-4-Bank",
          "SkepDlg-5-Logo", "SkepDlg-6-Periodes", "SkepDlg-7-Wagwoord", "TabbedSkuldDlg-1-Rekeninge",
          "TabbedSkuldDlg-2-Transaksies", "OpenBoxdir-Backups"})
        EXPECT_TRUE(walked.names.contains(QString::fromLatin1(page))) << page;
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ScreensLayout, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &language) {
                             return language.param ? "English" : "Afrikaans";
                         });
