// The current incentive list of the Excel export window's hidden "Export Current ETI": the
// workbook against a hand-written description, the bar, an empty pay sheet, the window's tables
// after it, and a failure.

#include "ExcelExportFixture.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"

#include "platform/sheet/Workbook.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Window.h"
#include "platform_sheet/SheetTestSupport.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QEvent>
#include <QFrame>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>

using reports::testing::ExcelExportFixture;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

const QString etiFile = text("Current ETI.xlsx");

using Values = QList<std::pair<QString, QVariant>>;

// Reads the file anew at each call, so a test may cut down its own copy. JSON that does not parse
// gives an empty object here and no error.
QJsonObject description()
{
    return QJsonDocument::fromJson(
               testsupport::readFile(testsupport::fixturePath(text("reports/current-eti.json"))))
        .object();
}

// The bar's range and position each time it was painted with another while the export ran.
struct Bar
{
    int minimum = 0, maximum = 0, position = 0;
    // Compares all three fields; C++20 also derives the != used by the recorder from it.
    bool operator==(const Bar &) const = default;
};

// Watches the progress bar from outside by an event filter, as the export runs to its end within
// one click and leaves the test no chance to look in between. It keeps a reference to the form and
// so must not outlive it.
class BarRecorder : public QObject
{
public:
    explicit BarRecorder(TFormExcelExport &form) : form_(form)
    {
        form.ProgressBar1->installEventFilter(this);
    }
    // In order of painting, without repeats in a row: paints at 1, 1 and 3 leave two entries. A
    // value that returns after another one is recorded again.
    std::vector<Bar> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const Bar now{form_.ProgressBar1->minimum(), form_.ProgressBar1->maximum(),
                      form_.ProgressBar1->value()};
        // A change of the value may paint the bar on its own before the export paints it.
        if (event->type() == QEvent::Paint && form_.Panel1->isVisible() &&
            (painted.empty() || painted.back() != now))
            painted.push_back(now);
        // Passes the event on, so the bar still paints itself and the recording does not alter the
        // export.
        return QObject::eventFilter(watched, event);
    }

private:
    TFormExcelExport &form_;
};

// Replaces the pay sheet and the employee master with a small set in which each record tests one
// rule, then lets the tests click the window's hidden Button2 through x and read the workbook and
// the transcript.
class CurrentEtiExport : public ::testing::Test
{
protected:
    // The pay sheet 101 paid, 102 not paid, 103 paid without an employee-master record and 104
    // "betaal"; written out of order, so the sheet's order is the index's.
    void SetUp() override
    {
        // Both tables are emptied so that the records below are the only ones; the described
        // workbook and the bar's maximum of 4 depend on it.
        x.clearTable(text("BSTAAT.DB"));
        x.clearTable(text("AANSTEL.DB"));
        // Only "Betaal" in exactly this spelling counts as paid. 102 would slip in if just the
        // start of the text were compared, and 104 if upper and lower case were treated alike;
        // both have an incentive amount, so a wrong match would add a row.
        const struct
        {
            int number;
            const char *name, *job, *paid;
            double incentive; // 0: none
        } paySheet[] = {{104, "Venter L", "Plukker", "betaal", 500.0},
                        {103, "Khumalo T", "Trekkerdrywer", "Betaal", 0},
                        {101, "Adams J", "Plukker", "Betaal", 1125.50},
                        {102, "Dube S", "Voorman", "Betaal nie", 750.0}};
        for (const auto &p : paySheet) {
            Values row{{text("Nommer"), p.number},
                       {text("Naam"), text(p.name)},
                       {text("Posnaam"), text(p.job)},
                       {text("Betaal"), text(p.paid)}};
            // For 103 the ETI field is left out and not set to 0, so the export also meets a paid
            // record without an amount.
            if (p.incentive != 0)
                row.append({text("ETI"), p.incentive});
            x.f.addRow(text("BSTAAT.DB"), row);
        }
        addMaster(101, "Adams J",
                  {{text("ID nommer"), text("0012315800087")},
                   {text("Paspoortno"), text("A0012345")},
                   {text("Belasting nr"), text("1234567890")},
                   {text("Geboortedatum"), QDate(2000, 12, 31)},
                   {text("Datum indiens"), QDate(2020, 1, 15)},
                   {text("Geslag"), text("Manlik")},
                   {text("Designation"), text("African")}});
        addMaster(102, "Dube S",
                  {{text("ID nommer"), text("8501015800088")}, {text("Belasting nr"), text("0987654321")}});
        addMaster(104, "Venter L", {{text("ID nommer"), text("9203035800080")}});
    }

    // Takes values by copy, so prepending leaves the caller's list alone. The prepends run
    // backwards: the record ends up with Nommer first, then the name, then Aktief, then the fields
    // given.
    void addMaster(int number, const char *name, Values values)
    {
        values.prepend({text("Aktief"), text("Aktief")});
        values.prepend({text("Van & voorletters"), text(name)});
        values.prepend({text("Nommer"), number});
        x.f.addRow(text("AANSTEL.DB"), values);
    }

    ExcelExportFixture x;
};

TEST_F(CurrentEtiExport, WritesThePaidRecordsInTheirPlacesWithoutAMessage)
{
    // Declared outside the lambda because the recorder and the form are gone once the window has
    // closed.
    std::vector<Bar> painted;
    QString label;
    ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
        EXPECT_FALSE(form.Button2->isVisible()) << "the button stays hidden";
        // Installed before the click, so the first paint is caught as well. The button can be
        // clicked from code although it is hidden.
        BarRecorder recorder(form);
        form.Button2->click();
        painted = recorder.painted;
        label = form.Label1->text();
        EXPECT_FALSE(form.Panel1->isVisible());
        EXPECT_FALSE(form.Panel2->isVisible()) << "no period panel";
        EXPECT_FALSE(form.Button2->isVisible());
    }));
    ASSERT_EQ(x.workbooks(), QStringList{etiFile});
    EXPECT_EQ(reports::testing::differencesFromDescription(sheettest::dumpWorkbook(x.workbook(etiFile)),
                                                           description()),
              QStringList{});
    // The exact list of two lines leaves no room for a message box, which would add a third.
    EXPECT_EQ(x.f.ui.lines(),
              (QStringList{text("form TFormExcelExport -> rejected"), text("open ") + x.workbook(etiFile)}));
    // From the first place to the count, at the places of 101 and 103.
    EXPECT_EQ(painted, (std::vector<Bar>{{1, 4, 1}, {1, 4, 3}}));
    EXPECT_EQ(label, text("Exporting...")) << "the label untouched";
}

TEST_F(CurrentEtiExport, AnEmptyPaySheetGivesTheHeaderRowAndTheWidthsOnly)
{
    x.clearTable(text("BSTAAT.DB"));
    ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) { form.Button2->click(); }));
    ASSERT_EQ(x.workbooks(), QStringList{etiFile});
    QJsonObject headerOnly = description();
    // Keeps only row "1", the header, and leaves the rest of the description, including the
    // widths, as it was.
    headerOnly[text("rows")] = QJsonObject{{text("1"), headerOnly[text("rows")][text("1")]}};
    EXPECT_EQ(reports::testing::differencesFromDescription(sheettest::dumpWorkbook(x.workbook(etiFile)),
                                                           headerOnly),
              QStringList{});
    EXPECT_EQ(x.f.ui.lines(),
              (QStringList{text("form TFormExcelExport -> rejected"), text("open ") + x.workbook(etiFile)}))
        << "no message when nobody is paid";
}

// Runs all three exports in one opening, so anything the incentive list left closed or moved would
// disturb the two that follow.
TEST_F(CurrentEtiExport, ThePeriodExportsAfterItInTheSameOpeningWork)
{
    x.addHistory(1, 101, {{text("Betaal"), text("Betaal")}, {text("Naam"), text("Adams J")}});
    ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
        form.Button2->click();
        TFormdata &dm = *Formdata;
        for (platform::db::Table *t : {&dm.Table6, &dm.TableExportBS1, &dm.TableExport2, &dm.TableExport3,
                                       &dm.Table12, &dm.TableOntslag})
            EXPECT_TRUE(t->active()) << t->objectName().toStdString();
        ExcelExportFixture::exportHistory(form, 1, 3);
        ExcelExportFixture::exportSummary(form, 1, 3);
    }));
    EXPECT_EQ(x.workbooks(),
              (QStringList{etiFile, text("Paysheet History.xlsx"), text("Summary of Earnings.xlsx")}));
    const platform::sheet::Sheet history =
        platform::sheet::openWorkbook(x.workbook(text("Paysheet History.xlsx")));
    // Two rows come on top of the records, so five records make 7 rows here and two people make 4
    // in the summary.
    EXPECT_EQ(history.rowCount(), 2 + 5) << "the fixture's four records and the one added";
    const platform::sheet::Sheet summary =
        platform::sheet::openWorkbook(x.workbook(text("Summary of Earnings.xlsx")));
    EXPECT_EQ(summary.rowCount(), 2 + 2) << "101 and 103";
    EXPECT_EQ(x.f.ui.problems(), QStringList{});
}

// The employee with the bad number is also the first paid record, so the export fails at its first
// row. The bar's panel must be hidden again after the error, just as after a success.
TEST_F(CurrentEtiExport, ATaxNumberThatIsNoNumberShowsTheErrorAndLeavesNoWorkbook)
{
    x.clearTable(text("AANSTEL.DB"));
    addMaster(101, "Adams J", {{text("Belasting nr"), text("12-34")}});
    ASSERT_TRUE(x.runWindow([&](TFormExcelExport &form) {
        form.Button2->click();
        EXPECT_FALSE(form.Panel1->isVisible());
    }));
    EXPECT_EQ(x.workbooks(), QStringList{});
    const QStringList lines = x.f.ui.lines();
    // Stops the test here if the count is wrong, since the next line reads the second entry.
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[1], text("error: The tax number of employee 101 is not a number: 12-34"));
}

} // namespace
