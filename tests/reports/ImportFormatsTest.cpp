// "Format of Imports" of the pay sheet's "Import" menu: the box "Formats" with the layouts of the
// three import files.

#include "PaySheetImportsFixture.h"

#include "reports/forms/ImportFormats.h"

#include "platform/ui/testing/LayoutCheck.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using ImportFormats = reports::testing::ImportTest;

// The checks run in the handler while the box is open. What must hold after it has closed, such as
// the cleared global pointer and the untouched pay sheet, is checked after p.run returns.
TEST_F(ImportFormats, TheBoxShowsTheThreeFormatsWithTheirExamplesAndOkayClosesIt)
{
    const auto before = p.paySheet();
    bool shown = false;
    p.f.ui.onForm(QStringLiteral("TFormImportFormat"), [&](QDialog &dialog) {
        auto &box = static_cast<TFormImportFormat &>(dialog);
        shown = true;
        // The global pointer refers to the box while it is open and is null again once it has
        // closed.
        EXPECT_EQ(FormImportFormat, &box);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Formats"));
        EXPECT_EQ(box.size(), QSize(687, 465));
        // Equal smallest and largest sizes mean that the user cannot resize the box.
        EXPECT_EQ(box.minimumSize(), box.maximumSize());
        EXPECT_TRUE(box.Memo5->isReadOnly());
        EXPECT_EQ(box.Memo5->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(box.Memo5->font().pixelSize(), 13);
        EXPECT_EQ(box.Memo5->palette().color(QPalette::Text), QColor(Qt::black));
        EXPECT_EQ(box.Memo5->palette().color(QPalette::Base), box.palette().color(QPalette::ToolTipBase));
        EXPECT_EQ(box.Memo5->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Memo and panel fill the box without a gap: 424 + 41 gives its height of 465.
        EXPECT_EQ(box.Memo5->geometry(), QRect(0, 0, 687, 424));
        EXPECT_EQ(box.Panel1->geometry(), QRect(0, 424, 687, 41));
        EXPECT_EQ(box.Button1->text(), QStringLiteral("Okay"));
        EXPECT_EQ(box.Button1->geometry(), QRect(592, 8, 83, 25));

        // The parts between the lines of dashes, in order, each with its examples.
        const QStringList parts =
            box.Memo5->toPlainText().split(QRegularExpression(QStringLiteral("\n-{20,}\n")));
        // Four lines of dashes give five parts: an introduction, the rules and one part per
        // format. The `part` numbers below, 2 to 4, are indexes into this list, so a new dashed
        // line in the text would shift them.
        ASSERT_EQ(parts.size(), 5);
        EXPECT_TRUE(parts[0].contains(QStringLiteral("format of the import and export files")));
        for (const char *rule : {"1. ", "2. ", "3. ", "4. ", "5. ", "6. "})
            EXPECT_TRUE(parts[1].contains(QLatin1String(rule))) << rule;
        // Together with the loop above this pins the rules at six.
        EXPECT_FALSE(parts[1].contains(QStringLiteral("7. ")));
        const struct
        {
            int part;
            const char *heading;
            QStringList examples;
        } formats[] = {
            {2, "Import Earnings", {"104,8.5,3,1,4,,0,7,8,9,10", "105,6,6,7,7,5,6,7,8,8,5"}},
            {3, "Import Deductions", {"104,104.12,30,25.24,254,,0,54,58,5,68"}},
            {4,
             "Special Import Format",
             {"Company,Employee,Wage,Overtime 1.5,Overtime 2.0,Lemons,Navels,G-Fruit,Midknight pick,"
              "Nadorcott pick,N/S ",
              "Allowance,Bonus,Leave Pay, Savings Payout",
              "Korvel Lone,1,22.2,33.3,44.4,15,10,5,5,20,30,16,18,150"}},
        };
        for (const auto &format : formats) {
            const QStringList lines = parts[format.part].split(QLatin1Char('\n'));
            EXPECT_EQ(lines.first(), QLatin1String(format.heading));
            // An example must match a whole line, spaces included, so the trailing space after
            // "N/S" counts.
            for (const QString &example : format.examples)
                EXPECT_TRUE(lines.contains(example)) << example.toStdString();
        }

        // Shown first, because the isVisible check after the click would prove nothing for a box
        // that was never on screen.
        box.show();
        EXPECT_EQ(platform::ui::checkLayout(box).lines(), QStringList{});
        platform::ui::click(box, QStringLiteral("Button1"));
        EXPECT_FALSE(box.isVisible());
    });
    const QStringList lines = p.run("ekslerFormat1", std::nullopt, std::nullopt);
    // Without this flag the test could pass with no box opened, as the checks in the handler would
    // simply not run.
    EXPECT_TRUE(shown);
    EXPECT_EQ(FormImportFormat, nullptr);
    EXPECT_EQ(lines, QStringList{QStringLiteral("form TFormImportFormat -> accepted")});
    EXPECT_EQ(p.f.ui.problems(), QStringList{});
    // Showing the formats must not import anything, so the list of changes to the pay sheet is
    // empty.
    reports::testing::expectChanges(reports::testing::changes(before, p.paySheet()), {});
}

} // namespace
