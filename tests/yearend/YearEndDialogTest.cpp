// The year-end dialog as the clerk sees it: English in both languages, the blinking warning,
// and Cancel.
#include "YearEndFixture.h"

#include "platform/ui/testing/LayoutCheck.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using platform::ui::ScriptedUi;

namespace {

// A name that finds no widget, or one that is neither label nor button, comes back as "(no
// caption: Panel1)" or the like. The comparison then fails with the name in it instead of
// following a null pointer.
QString captionOf(QWidget &dlg, const char *name)
{
    QWidget *w = dlg.findChild<QWidget *>(QString::fromLatin1(name));
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QPushButton *>(w))
        return button->text();
    return QStringLiteral("(no caption: %1)").arg(QString::fromLatin1(name));
}

// The colour at the panel's centre and at its corner: its text's and its background's.
std::pair<QColor, QColor> panelColours(QLabel &panel)
{
    const QImage image = panel.grab().toImage();
    QColor text;
    // The text's colour: the pixel along the middle row most unlike the background.
    const QColor background = image.pixelColor(2, 2);
    // Starting below zero means the first pixel is taken even at distance 0, so a panel without
    // visible text returns its background twice instead of an invalid colour.
    int best = -1;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, image.height() / 2);
        // For white text on red the distance is 0 + 255 + 255 = 510. A half-blended edge pixel
        // such as (255, 128, 128) reaches 256, so the full text colour wins over the smoothed
        // edges of the letters.
        const int distance = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                             std::abs(c.blue() - background.blue());
        if (distance > best) {
            best = distance;
            text = c;
        }
    }
    return {text, background};
}

} // namespace

TEST(YearEndDialogTest, CaptionsAreEnglishInBothLanguages)
{
    // The expected captions do not depend on the flag; each pass gets its own payroll and dialog.
    for (const bool english : {false, true}) {
        ScriptedUi ui;
        yearend::YearEndPayroll open({.english = english});
        TJaarafsDlg dlg(open.main.get());
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Year End Procedure"));
        const std::pair<const char *, const char *> captions[] = {
            {"Panel1", "WARNING - YEAR END PROCEDURE"},
            {"Label1",
             "Year End creates a new year.  Do not use any commas, full stops or spaces in the new name."},
            {"Label2", "Company Name of the current year (Example : Wage2003)"},
            {"Label3", "This set will remain unchanged for future reference"},
            {"Label4", "Company Name for the new year (Example : Wage2004)"},
            {"Label5", "A company or dataset by this name will be created for the new year"},
            {"Label6",
             "Click on the button below to start the year end. - Perform this operation only on the Main "
             "computer"},
            {"BitBtn1", "Proceed with Year End"},
            {"Label7", "Files not in use"},
            {"BitBtn2", "Cancel"},
        };
        for (const auto &[name, text] : captions)
            EXPECT_EQ(captionOf(dlg, name), QString::fromUtf8(text)) << name << " english " << english;
        EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("LONE2024"));
        EXPECT_TRUE(dlg.Edit1->isReadOnly());
        EXPECT_EQ(dlg.Edit2->text(), QString());
        EXPECT_FALSE(dlg.Edit2->isReadOnly());
        EXPECT_EQ(dlg.ListBox1->count(), 0);
        EXPECT_TRUE(dlg.BitBtn1->font().bold());
        dlg.show();
        EXPECT_EQ(dlg.BitBtn1->palette().color(QPalette::ButtonText), QColor(Qt::red));
        EXPECT_EQ(platform::ui::checkLayout(dlg).lines(), QStringList()) << "english " << english;
        // The layout is checked a second time with a full path in the list, as a run that reports
        // a file would leave it.
        dlg.ListBox1->addItem(open.file(QStringLiteral("REKON.DB")));
        EXPECT_EQ(platform::ui::checkLayout(dlg).lines(), QStringList()) << "english " << english;
        EXPECT_EQ(ui.problems(), QStringList());
    }
}

TEST(YearEndDialogTest, TheWarningBlinksEvery300MsBetweenWhiteOnRedAndRedOnWhite)
{
    yearend::YearEndPayroll open;
    TJaarafsDlg dlg(open.main.get());
    dlg.show();
    EXPECT_TRUE(dlg.Timer1->isActive());
    EXPECT_EQ(dlg.Timer1->interval(), 300);
    const auto first = panelColours(*dlg.Panel1);
    EXPECT_EQ(first.second, QColor(Qt::red));
    EXPECT_EQ(first.first, QColor(Qt::white));
    // Calling the handler directly steps the blink without waiting for the interval.
    dlg.Timer1Timer();
    const auto second = panelColours(*dlg.Panel1);
    EXPECT_EQ(second.second, QColor(Qt::white));
    EXPECT_EQ(second.first, QColor(Qt::red));
    dlg.Timer1Timer();
    // Both colours are compared at once: two steps must lead back to the starting pair.
    EXPECT_EQ(panelColours(*dlg.Panel1), first);
}

TEST(YearEndDialogTest, CancelClosesWithoutChangingAnything)
{
    ScriptedUi ui;
    yearend::YearEndPayroll open;
    // Covers the files of the whole home folder, subfolders included, so a new payroll folder with
    // files in it would show up as well as a changed table.
    const auto before = yearend::checksums(open.home());
    // The script has to be registered before Execute, which is what shows the dialog. It types a
    // valid new name first, so that Cancel has something to discard.
    ui.onForm(QStringLiteral("TJaarafsDlg"), [](QDialog &d) {
        platform::ui::setText(d, QStringLiteral("Edit2"), QStringLiteral("LONE2025"));
        platform::ui::click(d, QStringLiteral("BitBtn2"));
        // The click must already have closed the dialog when it returns.
        EXPECT_FALSE(d.isVisible());
    });
    TJaarafsDlg::Execute(open.main.get(), [&] { open.main->ClosePayroll1Click(); });
    // The whole transcript is this one line, so no question or message appeared on the way out.
    EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("form TJaarafsDlg -> rejected")});
    EXPECT_EQ(yearend::checksums(open.home()), before);
    // The callback given to Execute would close the payroll; the flag and the open payroll show
    // that a cancelled dialog leaves both alone.
    EXPECT_FALSE(data::shellState.JaarAfsluit);
    EXPECT_TRUE(open.isOpen());
}
