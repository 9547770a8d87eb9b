// The Excel export window as the payroll screen's "Export to Excel" opens it, and its pay-sheet
// history workbook: the states and buttons of the window, the periods chosen, the workbook's
// cells against the column table, the selection, the progress, failures and the file names.

#include "ExcelExportFixture.h"

#include "reports/logic/PaysheetHistoryExport.h"

#include "data/logic/Unitdata.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "platform_sheet/SheetTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"
#include "support/UnwritableFolder.h"

#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>

using reports::testing::ExcelExportFixture;
using reports::testing::Painted;
using reports::testing::PaintRecorder;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

QString historyFile()
{
    return text("Paysheet History.xlsx");
}

// A description that does not parse comes back as an empty object with no error raised here, so
// look at the JSON file first when the differences found make no sense.
QJsonObject description(const char *name)
{
    return QJsonDocument::fromJson(testsupport::readFile(testsupport::fixturePath(text(name)))).object();
}

// The employee numbers of the data rows, each with its period: "1/101".
QStringList dataRows(const QString &path)
{
    // The workbook is read back from disk, so a test sees what was saved and not what the export
    // held in memory.
    const platform::sheet::Sheet sheet = platform::sheet::openWorkbook(path);
    QStringList rows;
    // Rows and columns count from 1. Rows 1 and 2 stand above the data, so a workbook whose last
    // row is 2 gives an empty list, which the tests of empty selections rely on.
    for (int row = 3; row <= sheet.rowCount(); ++row)
        rows << sheet.cell(row, 1).text + QLatin1Char('/') + sheet.cell(row, 2).text;
    return rows;
}

// ---- the window ----

class ExcelExportWindowStates : public ::testing::TestWithParam<bool>
{
};

// Runs once with the payroll in English and once in Afrikaans against the same expected texts, so
// a caption that followed the payroll's language would fail one of the two runs.
TEST_P(ExcelExportWindowStates, ShowsItsButtonsThenThePeriodsThenTheProgressInEnglish)
{
    ExcelExportFixture x({.english = GetParam()});
    // runWindow answers only whether the button was found, and an ASSERT inside the lambda leaves
    // just the lambda. Without this flag a window that never came up would pass with nothing
    // checked.
    bool reached = false;
    ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
        reached = true;
        // Idle.
        EXPECT_EQ(form.windowTitle(), text("Export To Excel"));
        EXPECT_EQ(form.size(), QSize(632, 142));
        EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "not resizable";
        EXPECT_EQ(form.Button1->text(), text("Export Paysheet HIstory"));
        EXPECT_EQ(form.Button3->text(), text("Summary of Earnings"));
        EXPECT_EQ(form.Button2->text(), text("Export Current ETI"));
        EXPECT_TRUE(form.Button1->isVisible());
        EXPECT_TRUE(form.Button3->isVisible());
        EXPECT_FALSE(form.Button2->isVisible());
        EXPECT_FALSE(form.Panel1->isVisible());
        EXPECT_FALSE(form.Panel2->isVisible());
        EXPECT_EQ(form.Label1->text(), text("Exporting..."));
        EXPECT_EQ(form.Label1->font().pixelSize(), 27);
        EXPECT_EQ(form.ExportMode, 0);
        EXPECT_EQ(form.PayrollName, x.f.open.name());
        EXPECT_EQ(form.CompanyName, text("Brandwag Boerdery BK"));
        // The tables belong to the shared data module and not to the window, so their state can be
        // read from here while the window is open and again after it has closed.
        TFormdata &dm = *Formdata;
        for (platform::db::Table *t : {&dm.Table6, &dm.TableExportBS1, &dm.TableExport2, &dm.TableExport3,
                                       &dm.Table12, &dm.TableOntslag})
            EXPECT_TRUE(t->active()) << t->objectName().toStdString();
        EXPECT_FALSE(dm.Tablemagt.active()) << "FIRMA closed again by the window that opened it";
        EXPECT_EQ(platform::ui::checkLayout(form).lines(), QStringList{});

        // Choosing periods: the panel over the whole window, the periods listed by number.
        ASSERT_TRUE(platform::ui::click(form, text("Button1")));
        EXPECT_TRUE(form.Panel2->isVisible());
        EXPECT_EQ(form.Panel2->geometry(), form.rect());
        EXPECT_EQ(form.ExportMode, 1);
        EXPECT_EQ(form.Label2->text(), text("From Period:"));
        EXPECT_EQ(form.Label3->text(), text("To Period:"));
        EXPECT_EQ(form.Button4->text(), text("Okay"));
        EXPECT_EQ(form.Button5->text(), text("Cancel"));
        EXPECT_LT(form.Button5->x(), form.Button4->x());
        for (platform::ui::DbLookupComboBox *box : {form.DBLookupComboBox1, form.DBLookupComboBox2}) {
            // The cast is unchecked: it holds only while the look-up keeps its list in a
            // QStandardItemModel. Column 0 is the period number, columns 1 and 2 its first and
            // last day in the fixture's yyyy/MM/dd.
            const auto *items = static_cast<QStandardItemModel *>(box->model());
            ASSERT_EQ(items->rowCount(), 2);
            EXPECT_EQ(items->item(0, 0)->text(), text("1"));
            EXPECT_EQ(items->item(0, 1)->text(), text("2023/03/01"));
            EXPECT_EQ(items->item(0, 2)->text(), text("2023/03/31"));
            EXPECT_EQ(items->item(1, 0)->text(), text("2"));
            // An index of -1 means nothing is chosen; the list must not come up with its first
            // period already selected.
            EXPECT_EQ(box->currentIndex(), -1);
        }
        // Only the upper bound is chosen. It outlives the Cancel below, so the export at the end
        // of this test runs from 0 to 2.
        ExcelExportFixture::choose(*form.DBLookupComboBox2, 2);
        EXPECT_EQ(form.DBLookupComboBox2->currentText(), text("2")) << "closed, the number";
        // Cancel keeps the export chosen.
        ASSERT_TRUE(platform::ui::click(form, text("Button5")));
        EXPECT_FALSE(form.Panel2->isVisible());
        EXPECT_EQ(form.ExportMode, 1);
        // The other export button replaces the mode that Cancel left behind, from 1 to 2, and
        // brings the same period panel back.
        ASSERT_TRUE(platform::ui::click(form, text("Button3")));
        EXPECT_TRUE(form.Panel2->isVisible());
        EXPECT_EQ(form.ExportMode, 2);

        // Exporting: the progress below the buttons, the periods hidden.
        ASSERT_TRUE(platform::ui::click(form, text("Button1")));
        // Made after the panel of periods is up and before Okay, so that it sees only what is
        // painted during the export. The click on Okay returns when the export is over, which is
        // why the paints can be examined straight after it.
        PaintRecorder recorder(form);
        ASSERT_TRUE(platform::ui::click(form, text("Button4")));
        // The loop below would pass without checking anything if the label had never been painted,
        // so at least one paint is required first.
        ASSERT_FALSE(recorder.painted.empty());
        for (const Painted &p : recorder.painted) {
            EXPECT_TRUE(p.progressShown);
            EXPECT_FALSE(p.periodsShown);
        }
        EXPECT_GE(form.Panel1->y(), form.Button1->geometry().bottom());
        // Idle again.
        EXPECT_FALSE(form.Panel1->isVisible());
        EXPECT_FALSE(form.Panel2->isVisible());
    }));
    EXPECT_TRUE(reached);
    EXPECT_EQ(x.f.ui.problems(), QStringList{});
}

// Bool() yields false and then true, and the generator turns the value into the test's suffix:
// false becomes "Afrikaans", true "English".
INSTANTIATE_TEST_SUITE_P(ExcelExportWindow, ExcelExportWindowStates, ::testing::Bool(),
                         [](const auto &param) { return param.param ? "English" : "Afrikaans"; });

// GoogleTest builds a new object of this class for each test, so each starts with its own payroll
// and the numbering of workbooks begins afresh.
class ExcelExportWindow : public ::testing::Test
{
protected:
    ExcelExportFixture x;
};

// The summary is chosen and cancelled, then the history is chosen and confirmed. A mode kept from
// the first button would leave a different workbook from the one expected.
TEST_F(ExcelExportWindow, TheExportButtonPressedLastDecides)
{
    ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
        for (const char *name : {"Button3", "Button5", "Button1", "Button4"})
            ASSERT_TRUE(platform::ui::click(form, text(name))) << name;
    }));
    EXPECT_EQ(x.workbooks(), QStringList{historyFile()});
    // The window's own line stands first in the transcript, ahead of the workbook opened by the
    // export made inside it. The other tests expect the same order.
    EXPECT_EQ(x.f.ui.lines(), (QStringList{text("form TFormExcelExport -> rejected"),
                                           text("open ") + x.workbook(historyFile())}));
}

TEST_F(ExcelExportWindow, ThePeriodsStayWithinAnOpeningAndAreGoneInANewOne)
{
    ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
        // Nought stands for "no period chosen", which is also what the export is given as a bound.
        EXPECT_EQ(form.beginPeriod(), 0);
        EXPECT_EQ(form.endPeriod(), 0);
        ASSERT_TRUE(platform::ui::click(form, text("Button1")));
        ExcelExportFixture::choose(*form.DBLookupComboBox1, 1);
        ExcelExportFixture::choose(*form.DBLookupComboBox2, 2);
        ASSERT_TRUE(platform::ui::click(form, text("Button5")));
        // The panel is reopened through the other export button to show that both exports share
        // one pair of periods.
        ASSERT_TRUE(platform::ui::click(form, text("Button3")));
        EXPECT_EQ(form.DBLookupComboBox1->currentText(), text("1"));
        EXPECT_EQ(form.DBLookupComboBox2->currentText(), text("2"));
        EXPECT_EQ(form.beginPeriod(), 1);
        EXPECT_EQ(form.endPeriod(), 2);
        // The choices live in a record that is still being inserted. Nothing may post it, and so a
        // new opening of the window starts without them.
        EXPECT_EQ(form.CDS_Datum.state(), platform::db::DatasetState::Insert) << "never posted";
    }));
    ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
        ASSERT_TRUE(platform::ui::click(form, text("Button1")));
        EXPECT_EQ(form.DBLookupComboBox1->currentIndex(), -1);
        EXPECT_EQ(form.DBLookupComboBox2->currentIndex(), -1);
        EXPECT_EQ(form.beginPeriod(), 0);
        EXPECT_EQ(form.endPeriod(), 0);
    }));
}

TEST_F(ExcelExportWindow, OkayWithoutAChoicePassesNoughtForBothBounds)
{
    // A history record of period 0 is all that period 0 to 0 selects.
    x.addHistory(0, 103, {{text("Naam"), text("Khumalo T")}});
    // The other pay sheets have periods 1 to 3, so without the added record the workbook would be
    // empty and could not show that nought was really used for both bounds.
    ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) { ExcelExportFixture::exportHistory(form, 0, 0); }));
    EXPECT_EQ(dataRows(x.workbook(historyFile())), QStringList{text("0/103")});
}

TEST_F(ExcelExportWindow, ClosingAfterAnExportLeavesTheWorkbookAndClosesItsTables)
{
    struct Case
    {
        const char *name;
        bool companyOpenBefore;
    };
    // The window needs FIRMA only for the company's name. It has to close the table if it opened
    // it itself, and leave it open if somebody else had it open before.
    for (const Case c : {Case{"FIRMA closed before", false}, Case{"FIRMA open before", true}}) {
        SCOPED_TRACE(c.name);
        TFormdata &dm = *Formdata;
        if (c.companyOpenBefore)
            dm.Tablemagt.open();
        ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
            ExcelExportFixture::exportHistory(form, 1, 3);
            // Closed here and not left to the fixture, so that the test covers a window closing
            // itself right after an export.
            form.close();
        }));
        for (platform::db::Table *t : {&dm.Table6, &dm.TableExportBS1, &dm.TableExport2, &dm.TableExport3,
                                       &dm.Table12, &dm.TableOntslag})
            EXPECT_FALSE(t->active()) << t->objectName().toStdString();
        EXPECT_EQ(dm.Tablemagt.active(), c.companyOpenBefore);
        // Returns the shared table to closed after the second case. After the first it is closed
        // already.
        dm.Tablemagt.close();
    }
    // Each of the two cases exports once into the same folder, so the second workbook gets "(2)".
    // It is listed first because a blank sorts before a point.
    EXPECT_EQ(x.workbooks(), (QStringList{text("Paysheet History (2).xlsx"), historyFile()}));
    // Periods 1 to 3 take in the whole history: 1/101, 1/102, 2/101 and 3/103.
    EXPECT_EQ(dataRows(x.workbook(historyFile())).size(), 4);
}

TEST_F(ExcelExportWindow, ATableThatCannotBeOpenedShowsItsErrorAndLeavesNoTableOpen)
{
    // ONTSLAG, the last table the window opens, is gone from the payroll folder.
    platform::db::TableFiles::remove(x.f.open.folder(), text("Ontslag.db"));
    bool shown = false;
    // This is true although the window is never shown, because the button was found and pressed.
    // Only the flag tells whether the lambda ran.
    ASSERT_TRUE(x.runWindow([&](TFormExcelExport &) { shown = true; }));
    EXPECT_FALSE(shown);
    TFormdata &dm = *Formdata;
    // The first five tables were opened before the last one failed, so this loop checks that the
    // window takes back what it had already opened.
    for (platform::db::Table *t :
         {&dm.Table6, &dm.TableExportBS1, &dm.TableExport2, &dm.TableExport3, &dm.Table12, &dm.TableOntslag})
        EXPECT_FALSE(t->active()) << t->objectName().toStdString();
    // A single line means the error took the window's place: there is no "form" line for a window
    // that did not come up.
    const QStringList lines = x.f.ui.lines();
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(text("error: "))) << lines[0].toStdString();
}

TEST_F(ExcelExportWindow, TheLabelCyclesAsTheRowsAreBegun)
{
    // This fifth record is needed to see the label start over. The four of the fixture would end
    // at "Exporting..." and never show the step back to "Exporting".
    x.addHistory(2, 103, {{text("Naam"), text("Khumalo T")}});
    std::vector<Painted> painted;
    ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
        PaintRecorder recorder(form);
        ExcelExportFixture::exportHistory(form, 1, 3);
        // Copied out because the recorder ends with the lambda, while the checks follow after the
        // window has closed.
        painted = recorder.painted;
        EXPECT_EQ(form.ProgressBar1->maximum(), 5);
        EXPECT_EQ(form.ProgressBar1->value(), 5);
    }));
    // The panel comes up with its own caption before the first row.
    while (!painted.empty() && painted.front().label == text("Exporting...") && painted.front().position == 0)
        painted.erase(painted.begin());
    QStringList labels;
    QList<int> positions;
    // Dropping the leading paints does not touch the rows. The fourth row also reads
    // "Exporting...", but at position 3, and the first row stands at position 0 with the plain
    // "Exporting".
    for (const Painted &p : painted) {
        labels << p.label;
        positions << p.position;
        EXPECT_EQ(p.maximum, 5);
    }
    EXPECT_EQ(labels, (QStringList{text("Exporting"), text("Exporting."), text("Exporting.."),
                                   text("Exporting..."), text("Exporting")}));
    // The position counts the rows finished, so it is one behind the row being written: 0 during
    // the first and 4 during the fifth. It reaches 5 only at the end.
    EXPECT_EQ(positions, (QList<int>{0, 1, 2, 3, 4})) << "the label before the record is begun";
}

// ---- the pay-sheet history workbook ----

class PaysheetHistoryExport : public ::testing::Test
{
protected:
    // A failed ASSERT here leaves this helper and not the test that called it, so the caller's
    // later checks still run and may fail as a consequence.
    void exportPeriods(int first, int last)
    {
        ASSERT_TRUE(x.runWindow(
            [&](TFormExcelExport &form) { ExcelExportFixture::exportHistory(form, first, last); }));
    }

    ExcelExportFixture x;
};

TEST_F(PaysheetHistoryExport, WritesTheColumnTable)
{
    exportPeriods(1, 3);
    ASSERT_EQ(x.workbooks(), QStringList{historyFile()});
    const QJsonObject dump = sheettest::dumpWorkbook(x.workbook(historyFile()));
    EXPECT_EQ(
        reports::testing::differencesFromDescription(dump, description("reports/paysheet-history.json")),
        QStringList{});
    // The whole transcript is compared, so any further message shown after the export would fail
    // here.
    EXPECT_EQ(x.f.ui.lines(), (QStringList{text("form TFormExcelExport -> rejected"),
                                           text("open ") + x.workbook(historyFile())}))
        << "no closing message";
}

TEST_F(PaysheetHistoryExport, LeaveTextTakesTheRegionalDecimalSeparator)
{
    // Set after the fixture has put its own point in place, and not restored here, because the
    // fixture brings the saved settings back when it goes.
    platform::core::RegionalSettings comma;
    comma.decimalSeparator = QLatin1Char(',');
    platform::core::RegionalSettings::setCurrent(comma);
    exportPeriods(1, 1);
    const platform::sheet::Sheet sheet = platform::sheet::openWorkbook(x.workbook(historyFile()));
    // The leave figures are text cells, so the separator is fixed when they are written and does
    // not change with the reader's settings. BE is column 57 and row 3 the first data row,
    // employee 101.
    EXPECT_EQ(sheettest::describe(sheet).contains(text("BE3 t 1,50 | BF3 t 15,76 |")), true)
        << sheettest::describe(sheet).toStdString();
    // Row 4 is employee 102. A field without a value is written as a formatted nought and not left
    // as an empty cell.
    EXPECT_EQ(sheet.cell(4, 57).text, text("0,00")) << "an empty increment";
}

TEST_F(PaysheetHistoryExport, SelectsThePeriodsBetweenTheBoundsInPeriodAndEmployeeOrder)
{
    struct Case
    {
        const char *name;
        int first, last; // 0: not chosen
        QStringList rows;
    };
    // The bounds are used as they stand. Unchosen is 0, so "0 to 2" starts at the beginning while
    // "1 to 0" selects nothing, and "3 to 1" is not turned round. Selection goes by the pay
    // sheet's own period number, so period 3 is found without a record in PERIODES.
    const Case cases[] = {
        {"from unchosen to 2", 0, 2, {text("1/101"), text("1/102"), text("2/101")}},
        {"to unchosen", 1, 0, {}},
        {"first after last", 3, 1, {}},
        {"one period, paid or not", 1, 1, {text("1/101"), text("1/102")}},
        {"a period not in PERIODES", 2, 3, {text("2/101"), text("3/103")}},
    };
    // An empty selection writes a workbook too, so the count rises with each case: the first has
    // the plain name, the second "(2)", the last "(5)".
    int exports = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        x.f.ui.clearTranscript();
        // No number of rows equals -1, so a lambda that never ran cannot pass for an empty
        // selection.
        int maximum = -1;
        ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
            ExcelExportFixture::exportHistory(form, c.first, c.last);
            maximum = form.ProgressBar1->maximum();
            // The table is shared, so the selection has to be lifted after the export. Four is the
            // whole history, whatever the bounds were.
            EXPECT_EQ(Formdata->TableExportBS1.recordCount(), 4) << "the selection off";
        }));
        const QString file =
            ++exports == 1 ? historyFile() : QStringLiteral("Paysheet History (%1).xlsx").arg(exports);
        EXPECT_EQ(dataRows(x.workbook(file)), c.rows);
        EXPECT_EQ(maximum, c.rows.size());
        EXPECT_EQ(x.f.ui.lines(),
                  (QStringList{text("form TFormExcelExport -> rejected"), text("open ") + x.workbook(file)}));
    }
}

TEST_F(PaysheetHistoryExport, ASecondExportKeepsTheFirstWorkbook)
{
    // Both exports are made in one opening of the window, so the second must not carry over the
    // first one's selection: its workbook holds 2/101 alone.
    ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
        ExcelExportFixture::exportHistory(form, 1, 1);
        ExcelExportFixture::exportHistory(form, 2, 2);
    }));
    const QString second = text("Paysheet History (2).xlsx");
    EXPECT_EQ(x.workbooks(), (QStringList{second, historyFile()}));
    EXPECT_EQ(dataRows(x.workbook(historyFile())), (QStringList{text("1/101"), text("1/102")}));
    EXPECT_EQ(dataRows(x.workbook(second)), QStringList{text("2/101")});
    EXPECT_EQ(x.f.ui.lines(),
              (QStringList{text("form TFormExcelExport -> rejected"),
                           text("open ") + x.workbook(historyFile()), text("open ") + x.workbook(second)}));
}

TEST_F(PaysheetHistoryExport, AnUnwritablePayrollFolderShowsTheErrorAndLeavesNoWorkbook)
{
    // Taken before the export, so that the comparison afterwards also finds leftovers under names
    // the test does not know.
    const QStringList before = sheettest::entries(x.f.open.folder());
    {
        // Kept to this block, so the folder is compared and cleared away only after the
        // restriction has ended.
        testsupport::UnwritableFolder readOnly(x.f.open.folder());
        if (!readOnly.ok())
            GTEST_SKIP() << "this file system cannot make a folder unwritable for root";
        ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
            ExcelExportFixture::exportHistory(form, 1, 3);
            EXPECT_FALSE(form.Panel1->isVisible());
            EXPECT_FALSE(form.Panel2->isVisible());
            // The selection has to be lifted on the way out of a failed export as well, or other
            // users of the shared table would see only some of its records.
            EXPECT_EQ(Formdata->TableExportBS1.recordCount(), 4) << "the selection off";
        }));
    }
    EXPECT_EQ(sheettest::entries(x.f.open.folder()), before) << "no workbook, no temporary file";
    const QStringList lines = x.f.ui.lines();
    ASSERT_EQ(lines.size(), 2) << "nothing opened: " << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[0], text("form TFormExcelExport -> rejected"));
    EXPECT_TRUE(lines[1].startsWith(text("error: "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(historyFile())) << lines[1].toStdString();
}

TEST_F(PaysheetHistoryExport, AWorkbookTheDiskCannotTakeShowsTheErrorAndLeavesNoFile)
{
    const QStringList before = sheettest::entries(x.f.open.folder());
    ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
        // The steps are written out instead of calling exportHistory, so that the size limit
        // surrounds Okay alone and choosing the periods runs without it.
        ASSERT_TRUE(platform::ui::click(form, text("Button1")));
        ExcelExportFixture::choose(*form.DBLookupComboBox1, 1);
        ExcelExportFixture::choose(*form.DBLookupComboBox2, 2);
        {
            // The rows are begun; the workbook does not fit.
            const testsupport::FileSizeLimit full(4096);
            ASSERT_TRUE(platform::ui::click(form, text("Button4")));
        }
        EXPECT_FALSE(form.Panel1->isVisible());
        EXPECT_EQ(Formdata->TableExportBS1.recordCount(), 4) << "the selection off";
    }));
    EXPECT_EQ(sheettest::entries(x.f.open.folder()), before) << "no workbook, no temporary file";
    const QStringList lines = x.f.ui.lines();
    ASSERT_EQ(lines.size(), 2) << "nothing opened: " << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[1].startsWith(text("error: "))) << lines[1].toStdString();
    // The message has to name the workbook, so that the user can tell which file was not written.
    EXPECT_TRUE(lines[1].contains(historyFile())) << lines[1].toStdString();
}

TEST_F(PaysheetHistoryExport, AWorkbookThatCannotBeOpenedStaysWithTheReason)
{
    // The failure is arranged for the launch only. By then the workbook is complete, so it stays
    // in the folder with its four rows and the reason is shown after it.
    x.f.ui.failLaunches(text("No program for xlsx files"));
    exportPeriods(1, 3);
    EXPECT_EQ(x.workbooks(), QStringList{historyFile()});
    EXPECT_EQ(dataRows(x.workbook(historyFile())).size(), 4);
    EXPECT_EQ(x.f.ui.lines(), (QStringList{text("form TFormExcelExport -> rejected"),
                                           text("open ") + x.workbook(historyFile()) + text(" -> failed"),
                                           text("error: No program for xlsx files")}));
}

TEST_F(PaysheetHistoryExport, MoreRowsThanASheetHoldsAreRefusedWithTheirCount)
{
    // An xlsx sheet has 1048576 rows. With 2 rows above the data, 1048574 records fill it exactly
    // and pass, and one more would need row 1048577.
    EXPECT_NO_THROW(reports::checkPeriodRowsFit(1048574, 2));
    try {
        reports::checkPeriodRowsFit(1048575, 2);
        // Reached only when nothing was thrown; without it a check that accepted too many rows
        // would pass the test.
        ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  text("The periods chosen hold 1048575 rows, more than one sheet "
                       "holds (1048574). Choose fewer periods."));
    }
}

TEST_F(PaysheetHistoryExport, EngagementAndTerminationDatesFollowTheRecordsInOrder)
{
    using reports::EmploymentDates;
    using reports::Service;
    // Both days belong to the period: a termination on 1 or 31 March counts, one on 1 April does
    // not.
    const reports::Period march{{2023, 3, 1}, {2023, 3, 31}};
    struct Case
    {
        const char *name;
        std::vector<Service> services;
        bool periodKnown;
        EmploymentDates expected;
    };
    // "Later" means further on in the list, not later in time: with terminations on 25 and then 5
    // March the 5th is expected, along with that record's engagement. A termination outside the
    // period is left empty while the engagement stays. With the period unknown, the first record's
    // engagement is used and no termination is given.
    const Case cases[] = {
        {"no record", {}, true, {}},
        {"terminated within", {{{2020, 1, 15}, {2023, 3, 10}}}, true, {{2020, 1, 15}, {2023, 3, 10}}},
        {"terminated on the first day", {{{2020, 1, 15}, {2023, 3, 1}}}, true, {{2020, 1, 15}, {2023, 3, 1}}},
        {"terminated on the last day",
         {{{2020, 1, 15}, {2023, 3, 31}}},
         true,
         {{2020, 1, 15}, {2023, 3, 31}}},
        {"terminated the day after", {{{2020, 1, 15}, {2023, 4, 1}}}, true, {{2020, 1, 15}, {}}},
        {"engaged within", {{{2023, 3, 5}, {}}}, true, {{2023, 3, 5}, {}}},
        {"terminated and engaged again",
         {{{2020, 1, 15}, {2023, 3, 10}}, {{2023, 3, 20}, {}}},
         true,
         {{2023, 3, 20}, {2023, 3, 10}}},
        {"two terminations, the later record's",
         {{{2020, 1, 15}, {2023, 3, 25}}, {{2021, 6, 1}, {2023, 3, 5}}},
         true,
         {{2021, 6, 1}, {2023, 3, 5}}},
        {"both dates outside", {{{2019, 2, 1}, {2022, 8, 31}}}, true, {{2019, 2, 1}, {}}},
        {"an empty first engagement", {{{}, {2022, 8, 31}}}, true, {}},
        {"the period not known",
         {{{2020, 1, 15}, {2023, 3, 10}}, {{2023, 3, 20}, {}}},
         false,
         {{2020, 1, 15}, {}}},
    };
    for (const Case &c : cases) {
        // A null period stands for one that is not known, as for a pay sheet whose period has no
        // record in PERIODES.
        const EmploymentDates got = reports::employmentDates(c.services, c.periodKnown ? &march : nullptr);
        EXPECT_EQ(got.employed, c.expected.employed) << c.name;
        EXPECT_EQ(got.dismissed, c.expected.dismissed) << c.name;
    }
}

} // namespace
