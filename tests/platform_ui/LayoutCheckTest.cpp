/*
 * Checks the layout checker by giving it forms with known faults and comparing its report. A form
 * is built and shown, checkLayout measures its widgets as they stand, and the report lists texts
 * that are cut, children outside their parent and widgets that overlap. Most tests start from a
 * form that passes and then squeeze or move single widgets, so that each reported problem has one
 * known cause. The helper kinds shortens the problems to kind and widget where the full wording
 * and pixel sizes don't matter.
 */
#include <gtest/gtest.h>

#include "platform/ui/Window.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "support/QtPrint.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

using namespace platform::ui;

namespace {

// A small dialog laid out by hand, as a form that places its widgets itself would be.
class HandPlaced : public QDialog
{
public:
    // Places the widgets with gaps: the caption ends at x = 90 and the field starts at 100. The
    // tests break this layout by changing one rectangle or text at a time. The size is fixed, so
    // the rectangles and the 400x200 in the reports stay the same.
    HandPlaced()
    {
        setObjectName(QStringLiteral("HandPlaced"));
        setWindowTitle(QStringLiteral("Toets"));
        setFixedSize(400, 200);
        caption = new QLabel(QStringLiteral("Naam"), this);
        caption->setGeometry(10, 10, 80, 24);
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("Edit1"));
        name->setGeometry(100, 10, 200, 24);
        ok = new QPushButton(QStringLiteral("Aanvaar"), this);
        ok->setObjectName(QStringLiteral("OKBtn"));
        ok->setGeometry(10, 150, 120, 30);
        panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("Panel1"));
        panel->setGeometry(150, 60, 200, 80);
        inner = new QLabel(QStringLiteral("x"), panel);
        inner->setObjectName(QStringLiteral("Label2"));
        // Relative to the panel at (150,60), so in the form's coordinates the label is at
        // (160,70).
        inner->setGeometry(10, 10, 40, 24);
    }

    QLabel *caption;
    QLineEdit *name;
    QPushButton *ok;
    QWidget *panel;
    QLabel *inner;
};

// A problem's line begins with its kind and a colon; the part before the colon is joined to the
// widget's name, giving for example "cut OKBtn".
QStringList kinds(const LayoutReport &report)
{
    QStringList result;
    for (const LayoutProblem &p : report.problems)
        result << p.line().section(QLatin1Char(':'), 0, 0) + QLatin1Char(' ') + p.widget;
    return result;
}

} // namespace

TEST(LayoutCheck, ACleanFormPasses)
{
    HandPlaced form;
    form.show();
    const LayoutReport report = checkLayout(form);
    EXPECT_EQ(report.lines(), QStringList());
    EXPECT_TRUE(report.clean());
    EXPECT_EQ(report.form, QStringLiteral("HandPlaced"));
    EXPECT_EQ(report.size, QSize(400, 200));
}

TEST(LayoutCheck, ReportsALabelOnItsFieldACutButtonTextAndAChildOutsideItsParent)
{
    HandPlaced form;
    // The caption now reaches x = 130, 30 pixels into the field that starts at 100.
    form.caption->setGeometry(10, 10, 120, 24); // runs into the field beside it
    form.ok->setText(QStringLiteral("Aanvaar en skep die nuwe loonstelsel"));
    // 170 + 40 = 210 passes the panel's width of 200. In the form's coordinates this is 150 + 170
    // = 320 and 60 + 10 = 70, the position expected in the report.
    form.inner->move(170, 10); // past the right edge of its panel
    form.show();
    const LayoutReport report = checkLayout(form);
    // The caption has no object name, so it is reported by class and text; the inner label is
    // reported with its parent's name before its own.
    EXPECT_EQ(kinds(report), (QStringList{"cut OKBtn", "outside Panel1/Label2", "overlap QLabel \"Naam\""}));
    ASSERT_EQ(report.lines().size(), 3);
    // Each line names the form, the widgets and their rectangles in the form's coordinates.
    EXPECT_EQ(report.lines()[1], QStringLiteral("HandPlaced 400x200: outside: Panel1/Label2 (320,70 40x24) "
                                                "beyond what can be seen of Panel1 (150,60 200x80)"));
    EXPECT_EQ(report.lines()[2], QStringLiteral("HandPlaced 400x200: overlap: QLabel \"Naam\" (10,10 120x24) "
                                                "with Edit1 (100,10 200x24)"));
    EXPECT_TRUE(report.lines()[0].startsWith(
        QStringLiteral("HandPlaced 400x200: cut: OKBtn (10,150 120x30) cannot show \"Aanvaar en skep")))
        << report.lines()[0].toStdString();
}

TEST(LayoutCheck, AllowsOnlyTheCutsAndOverlapsItIsTold)
{
    HandPlaced form;
    form.caption->setObjectName(QStringLiteral("Label1"));
    form.caption->setGeometry(10, 10, 120, 24);
    form.ok->setText(QStringLiteral("Aanvaar en skep die nuwe loonstelsel"));
    form.show();
    // The order within a pair doesn't matter: the report puts Label1 first, and the pair that
    // excuses it names Edit1 first.
    EXPECT_EQ(checkLayout(form, {.mayCut = {"OKBtn"}, .mayOverlap = {{"Edit1", "Label1"}}}).lines(),
              QStringList());
    // Exceptions hold for the named widgets and pairs alone. Here Edit1 may be cut and Label1 may
    // overlap OKBtn, so the cut OKBtn and the overlap of Label1 with Edit1 are still reported.
    EXPECT_EQ(kinds(checkLayout(form, {.mayCut = {"Edit1"}, .mayOverlap = {{"Label1", "OKBtn"}}})),
              (QStringList{"cut OKBtn", "overlap Label1"}));
}

TEST(LayoutCheck, MeasuresWrappedLabelsTabsColumnTitlesListItemsAndTheCaption)
{
    QDialog form;
    form.setObjectName(QStringLiteral("Measured"));
    form.setWindowTitle(QStringLiteral("Kies 'n stelsel om oop te maak"));
    auto *grid = new QGridLayout(&form);
    auto *wrapped =
        new QLabel(QStringLiteral("Skep een loonstelsel vir elke verskillende betaal periode"), &form);
    wrapped->setObjectName(QStringLiteral("Label5"));
    wrapped->setWordWrap(true);
    grid->addWidget(wrapped, 0, 0);
    auto *tabs = new QTabWidget(&form);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    tabs->addTab(new QWidget, QStringLiteral("Loonstelsel"));
    grid->addWidget(tabs, 1, 0);
    auto *list = new QTreeWidget(&form);
    list->setObjectName(QStringLiteral("StelList"));
    list->setHeaderLabels({QStringLiteral("Naam"), QStringLiteral("Firmanaam van die maatskappy")});
    // A stretched last section would take the spare width and override the column widths set here
    // and further down.
    list->header()->setStretchLastSection(false);
    list->setColumnWidth(1, 220);
    grid->addWidget(list, 2, 0);
    auto *banks = new QComboBox(&form);
    banks->setObjectName(QStringLiteral("DBComboBox2"));
    banks->addItems({QStringLiteral("ABSA Bank"), QStringLiteral("Commercial Bank of Namibia LTD")});
    grid->addWidget(banks, 3, 0);
    form.resize(600, 400);
    form.show();
    // At 600x400 there is room for each text, which shows that the problems found later come from
    // the squeezing.
    EXPECT_EQ(checkLayout(form).lines(), QStringList());

    // Squeezed to a fixed size, each gives way: the label's second line, the tab title (elided),
    // the column title, the long bank name and the caption no longer fit.
    wrapped->setFixedHeight(wrapped->fontMetrics().height());
    tabs->setFixedWidth(60);
    list->setColumnWidth(1, 40);
    banks->setFixedWidth(120);
    form.setFixedWidth(220);
    EXPECT_EQ(kinds(checkLayout(form)),
              (QStringList{"cut Measured (caption)", "cut Label5", "cut PageControl1/QTabBar",
                           "cut StelList column 1", "cut DBComboBox2"}))
        << checkLayout(form).lines().join('\n').toStdString();
    // Confirms why the caption is in the list: it needs at least the 220 pixels the form is fixed
    // to.
    EXPECT_GE(titleBarWidth(form.windowTitle()), 220);
}

TEST(LayoutCheck, MeasuresColumnTitlesBoldAsTheCurrentColumnShowsThem)
{
    QDialog form;
    form.setObjectName(QStringLiteral("Grid"));
    form.resize(400, 200);
    auto *table = new QTableView(&form);
    table->setObjectName(QStringLiteral("QuantitiesGrid"));
    table->setGeometry(10, 10, 380, 180);
    auto *model = new QStandardItemModel(1, 1, &form);
    model->setHorizontalHeaderLabels({QStringLiteral("Normale Oortyd")});
    table->setModel(model);
    // Wide enough for the title in the header's own font, not for it in bold.
    QHeaderView *header = table->horizontalHeader();
    // Asks the header's style how wide a section must be for this title. The metrics are replaced
    // after initFrom, which fills in those of the header's own font.
    const auto need = [header](bool bold) {
        QStyleOptionHeader option;
        option.initFrom(header);
        QFont font = header->font();
        font.setBold(bold);
        option.fontMetrics = QFontMetrics(font);
        option.text = QStringLiteral("Normale Oortyd");
        return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
    };
    // The test needs a width that lies between the two; if bold were no wider in the font in use,
    // the checks below would prove nothing.
    ASSERT_LT(need(false), need(true));
    // Just fits the normal weight, so a checker that measured with the header's own font would
    // find no problem here.
    table->setColumnWidth(0, need(false));
    form.show();
    EXPECT_EQ(kinds(checkLayout(form)), QStringList{"cut QuantitiesGrid column 0"});
    // The exact bold width must pass, which sets the boundary: a title is cut when its column is
    // narrower than this.
    table->setColumnWidth(0, need(true));
    EXPECT_EQ(checkLayout(form).lines(), QStringList());
}

// Before a form is shown its layout may not have been applied, so measurements would mean little.
// The checker gives a single problem instead of an empty list, which a caller would read as a
// pass.
TEST(LayoutCheck, AFormNotShownIsReportedNotPassed)
{
    HandPlaced form;
    EXPECT_EQ(kinds(checkLayout(form)), QStringList{"not shown HandPlaced"});
}
