// The employment-equity statistics: the counting rules, the totals, the commands' filters over a
// real employee list with its termination rows, the report datasets, and the category report
// saved as PDF from its preview.

#include "EmployeeFormFixture.h"

#include "employees/logic/Equity.h"

#include "platform/db/MemDataset.h"
#include "platform/report/Render.h"
#include "platform/report/preview/PreviewWindow.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using employees::EquityCounts;
using employees::EquityPerson;
using employees::EquityTable;

namespace {

// Literals are decoded as UTF-8, so a name such as "Müller A" reaches the tables with its umlaut
// intact.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// A command is found by menu and caption together, compared exactly; the menu may be empty, as it
// is for "Operational". The result refers into the list that equityCommands() gives, not to a
// copy. A mistyped pair throws, which fails the test at once instead of running some other
// command.
const employees::EquityCommand &command(const char *menu, const char *caption)
{
    for (const auto &c : employees::equityCommands())
        if (QString::fromUtf8(c.menu) == text(menu) && QString::fromUtf8(c.caption) == text(caption))
            return c;
    throw std::logic_error("no such equity command");
}

// Every row total equals its ten columns, and the total rows their rows.
void expectConsistent(const EquityCounts &counts)
{
    // Rows and columns are numbered from 1. Columns 1 to 10 hold the people and column 11 the
    // row's total, so the inner loop stops at 10.
    for (int r = 1; r <= counts.rows(); ++r) {
        int sum = 0;
        for (int c = 1; c <= 10; ++c)
            sum += counts.at(r, c);
        EXPECT_EQ(counts.at(r, 11), sum) << "row " << r;
    }
    // Adds one column over the rows first to last, both ends included.
    const auto rowSum = [&](int c, int first, int last) {
        int s = 0;
        for (int r = first; r <= last; ++r)
            s += counts.at(r, c);
        return s;
    };
    // Column 11 is checked as well, so the grand total has to agree both across its row and down
    // its column.
    for (int c = 1; c <= 11; ++c) {
        switch (counts.table()) {
        // Rows 1 to 9 are the categories of permanent staff and row 10 their subtotal. Row 11
        // holds the non-permanent staff, so the grand total in row 12 is row 10 plus row 11 and
        // must not add rows 1 to 9 a second time.
        case EquityTable::Categories:
            EXPECT_EQ(counts.at(10, c), rowSum(c, 1, 9));
            EXPECT_EQ(counts.at(12, c), counts.at(10, c) + counts.at(11, c));
            break;
        // The same layout with six levels: subtotal in row 7, non-permanent staff in row 8, grand
        // total in row 9.
        case EquityTable::Levels:
            EXPECT_EQ(counts.at(7, c), rowSum(c, 1, 6));
            EXPECT_EQ(counts.at(9, c), counts.at(7, c) + counts.at(8, c));
            break;
        // Non-permanent staff are left out of this table, so there is no row for them, and the
        // total of the six reasons in row 7 is also the last row.
        case EquityTable::Terminations:
            EXPECT_EQ(counts.at(7, c), rowSum(c, 1, 6));
            break;
        }
    }
}

// The one cell that is 1 after counting a single person (row, column), or (0, 0) for none.
std::pair<int, int> cellOf(const EquityCounts &counts)
{
    // After total() the person also shows as 1 in the total rows, but those lie below the person's
    // own row, so scanning from the top meets the right cell first. A permanent Coloured male
    // clerk gives 1 at (4, 2), (10, 2) and (12, 2), and (4, 2) is returned. Column 11 is skipped
    // because it would repeat the 1.
    for (int r = 1; r <= counts.rows(); ++r)
        for (int c = 1; c <= 10; ++c)
            if (counts.at(r, c) == 1)
                return {r, c};
    return {0, 0};
}

// Taken together the cases reach all ten columns. Men who are African, Coloured or Indian fall in
// 1 to 3 and women of those groups in 4 to 6; White women are 7 and White men 8; the non
// designated are 9 for men and 10 for women. An empty gender is counted as female, which is why
// the Indian without one is expected in column 6.
TEST(EquityStatisticsTest, EachPersonLandsInItsRowAndColumn)
{
    const struct
    {
        // Decides what the rows mean, and so which field of the person picks the row: category,
        // level or termination reason.
        EquityTable table;
        // Filled by position: designation, gender, category, level, permanent, termination reason.
        // Swapping two texts still compiles, so keep to this order when adding a case.
        EquityPerson person;
        // Expected row and column, with (0, 0) for a person who must not be counted.
        std::pair<int, int> cell;
    } cases[] = {
        {EquityTable::Categories,
         {text("African"), text("Manlik"), text("Professionals"), {}, true, {}},
         {2, 1}},
        {EquityTable::Categories, {text("Coloured"), text("Manlik"), text("Clerks"), {}, true, {}}, {4, 2}},
        {EquityTable::Categories,
         {text("White"), text("Vroulik"), text("Legislators, senior"), {}, true, {}},
         {1, 7}},
        {EquityTable::Categories, {text("White"), text("Manlik"), text("Craft"), {}, true, {}}, {7, 8}},
        {EquityTable::Categories, {text("Indian"), {}, text("Elementary occupations"), {}, true, {}}, {9, 6}},
        {EquityTable::Categories,
         {text("Non designated"), text("Vroulik"), text("Clerks"), {}, true, {}},
         {4, 10}},
        // Non-permanent: row 11 whatever the category, even none.
        {EquityTable::Categories, {text("White"), text("Manlik"), text("Clerks"), {}, false, {}}, {11, 8}},
        {EquityTable::Categories, {text("African"), text("Vroulik"), {}, {}, false, {}}, {11, 4}},
        // Prefixes are compared case and all; unknown designations are counted nowhere.
        {EquityTable::Categories, {text("African"), text("Manlik"), text("clerks"), {}, true, {}}, {0, 0}},
        {EquityTable::Categories, {text("african"), text("Manlik"), text("Clerks"), {}, true, {}}, {0, 0}},
        {EquityTable::Categories, {{}, text("Manlik"), text("Clerks"), {}, true, {}}, {0, 0}},
        {EquityTable::Categories, {text("African"), text("Manlik"), {}, {}, true, {}}, {0, 0}},
        {EquityTable::Levels,
         {text("Coloured"),
          text("Vroulik"),
          {},
          text("Professionally qualified and experienced, mid managemid"),
          true,
          {}},
         {3, 5}},
        {EquityTable::Levels,
         {text("Non designated"), text("Manlik"), {}, text("Unskilled"), true, {}},
         {6, 9}},
        {EquityTable::Levels,
         {text("Non designated"), text("Vroulik"), {}, text("Unskilled"), true, {}},
         {6, 10}},
        {EquityTable::Levels,
         {text("Indian"), text("Manlik"), {}, text("Top management"), false, {}},
         {8, 3}},
        {EquityTable::Terminations,
         {text("Non designated"), text("Manlik"), {}, {}, true, text("Other")},
         {6, 9}},
        {EquityTable::Terminations,
         {text("African"), text("Manlik"), {}, {}, true, text("Resignation")},
         {1, 1}},
        {EquityTable::Terminations,
         {text("White"), text("Manlik"), {}, {}, true, text("Non-renewal of contract")},
         {2, 8}},
        // Non-permanent employees are never counted in terminations.
        {EquityTable::Terminations,
         {text("African"), text("Manlik"), {}, {}, false, text("Resignation")},
         {0, 0}},
    };
    for (const auto &c : cases) {
        // A fresh table for each case, since cellOf() can name the cell only while a single person
        // has been counted.
        EquityCounts counts(c.table);
        employees::count(counts, c.person);
        // Totals come after counting; they are worked out from the cells, and expectConsistent()
        // below compares the two.
        employees::total(counts);
        // Names the failing case by its texts. It is a lambda so that the string is built only
        // when the expectation fails.
        const auto where = [&] {
            return (c.person.designation + text("/") + c.person.category + c.person.level +
                    c.person.terminationReason)
                .toStdString();
        };
        EXPECT_EQ(cellOf(counts), c.cell) << where();
        expectConsistent(counts);
    }
}

// Five active employees of the issue's example, and the filters over a real employee list.
class EquityCommandsTest : public EmployeeFormTest
{
protected:
    // The rows are written first and the form's data is opened last. The flags and texts are
    // chosen so that the filters under test each pick a different, known set of employees.
    void SetUp() override
    {
        EmployeeFormTest::SetUp();
        // Gives each employee all seven switches explicitly, so no filter depends on a blank
        // field; the employee's own texts are added with +. Nobody is recruited, promoted or
        // trained, which leaves the skills training command with no one to count.
        const auto flags = [](bool permanent, bool disabled, bool equity, bool terminated) {
            return Values{{text("Permanent"), permanent}, {text("Disabled"), disabled},
                          {text("Equity"), equity},       {text("Terminated"), terminated},
                          {text("Recruited"), false},     {text("Promoted"), false},
                          {text("Trained"), false}};
        };
        // Lands in category row 2, column 1, and is the one employee with the function
        // Operational.
        addEmployee(1, text("Dube S"), text("Aktief"),
                    flags(true, false, true, false) + Values{{text("Designation"), text("African")},
                                                             {text("Geslag"), text("Manlik")},
                                                             {text("Category"), text("Professionals")},
                                                             {text("Level"), text("Senior management")},
                                                             {text("Function"), text("Operational")}});
        // The only disabled employee, so the commands limited to disabilities expect a count of 1.
        // In the category table this is row 4, column 10.
        addEmployee(2, text("Müller A"), text("Aktief"),
                    flags(true, true, true, true) + Values{{text("Designation"), text("Non designated")},
                                                           {text("Geslag"), text("Vroulik")},
                                                           {text("Category"), text("Clerks")},
                                                           {text("Level"), text("Semi-skilled")},
                                                           {text("Function"), text("Supportive")}});
        // Not permanent, so the category Clerks is ignored and the count goes to row 11, column 8.
        // Terminated but without the Equity switch, and therefore missing from the workforce
        // movement count.
        addEmployee(3, text("Smit P"), text("Aktief"),
                    flags(false, false, false, true) + Values{{text("Designation"), text("White")},
                                                              {text("Geslag"), text("Manlik")},
                                                              {text("Category"), text("Clerks")}});
        // The gender is left empty on purpose: the person is counted as female, in row 9, column
        // 6.
        addEmployee(4, text("Naidoo R"), text("Aktief"),
                    flags(true, false, true, true) +
                        Values{{text("Designation"), text("Indian")},
                               {text("Geslag"), QString()},
                               {text("Category"), text("Elementary occupations")},
                               {text("Level"), text("Unskilled")}});
        // Active, but without a designation there is no column to count in. That is why five
        // active employees give a grand total of 4.
        addEmployee(5, text("Mokoena T"), text("Aktief"),
                    flags(true, false, false, false) + Values{{text("Category"), text("Clerks")}});
        // An inactive one, counted only where the filter ignores Aktief.
        addEmployee(6, text("Zulu B"), text("Onaktief"),
                    flags(true, false, true, true) + Values{{text("Designation"), text("African")},
                                                            {text("Geslag"), text("Manlik")},
                                                            {text("Category"), text("Clerks")},
                                                            {text("Level"), text("Top management")}});
        // Termination rows: only the last one (highest Nr) of an employee counts.
        const auto termination = [&](int number, const char *reason) {
            addRow(text("ONTSLAG.DB"), {{text("Nommer"), number}, {text("EquityReason"), text(reason)}});
        };
        // The order of these two rows matters: "Other" is entered second and so is the row that
        // counts for employee 2. Swapped, the person would move from row 6 to row 1 of the
        // termination table.
        termination(2, "Resignation");
        termination(2, "Other");
        termination(3, "Misconduct");
        termination(4, "Incapacity");
        termination(6, "Resignation");
        openAsMainWindow();
    }

    // Runs one command over the fixture's employee list. The counts must be built for the
    // command's own table, as that fixes the number and meaning of the rows. The totals are
    // already filled in on return, so the tests do not call total() themselves.
    EquityCounts run(const char *menu, const char *caption)
    {
        const auto &c = command(menu, caption);
        EquityCounts counts(c.table);
        employees::runEquityCommand(c, dm->Table12, &dm->TableOntslag, counts);
        return counts;
    }
};

TEST_F(EquityCommandsTest, CategoryReportOfTheFiveActiveEmployees)
{
    const EquityCounts counts = run("EEA2", "Occupational Categories including disabilities");
    platform::db::MemDataset cells, totals;
    employees::fillEquityDatasets(counts, cells, totals);
    // A field's name is its row number followed directly by its column number: "118" is row 11,
    // column 8, and "1010" is row 10, column 10.
    const auto cell = [&](const char *field) { return cells.fieldByName(text(field)).asString(); };
    const auto total = [&](const char *field) { return totals.fieldByName(text(field)).asString(); };
    // The first four are employees 1, 2, 3 and 4 in their own cells; the last three are the
    // permanent subtotals of columns 1, 6 and 10.
    for (const char *one : {"21", "410", "118", "96", "101", "106", "1010"})
        EXPECT_EQ(cell(one), text("1")) << one;
    // "108" must stay 0 although "118" is 1, because the subtotal in row 10 leaves out the
    // non-permanent employee.
    for (const char *zero : {"11", "22", "41", "108", "111", "92"})
        EXPECT_EQ(cell(zero), text("0")) << zero;
    // The row totals are fields of their own, T and the row number. Three permanent employees in
    // T10 and one non-permanent in T11 make the 4 in T12.
    EXPECT_EQ(total("T2"), text("1"));
    EXPECT_EQ(total("T10"), text("3"));
    EXPECT_EQ(total("T11"), text("1"));
    EXPECT_EQ(total("T12"), text("4"));
    expectConsistent(counts);
    // The fields are declared column by column: "11", "21" ... "121", then "12" ...
    EXPECT_EQ(cells.fieldCount(), 120);
    EXPECT_EQ(cells.field(0).name(), text("11"));
    // The index of a field is (column - 1) * 12 + (row - 1). So 11 is row 12 of column 1, 12
    // starts column 2, and 119 is row 12 of column 10.
    EXPECT_EQ(cells.field(11).name(), text("121"));
    EXPECT_EQ(cells.field(12).name(), text("12"));
    EXPECT_EQ(cells.field(119).name(), text("1210"));
    EXPECT_EQ(totals.fieldCount(), 12);
    // The pass leaves the list on its last employee.
    EXPECT_EQ(dm->Table12.fieldByName(text("Nommer")).asInteger(), 6);
}

TEST_F(EquityCommandsTest, FiltersAndTheLastTerminationRow)
{
    // The last row is the grand total in all three tables (row 12, 9 or 7), so one expression
    // serves every command.
    const auto grandTotal = [](const EquityCounts &c) { return c.at(c.rows(), 11); };
    const struct
    {
        const char *menu, *caption;
        int total;
    } cases[] = {
        {"EEA2", "Occupational Categories with disabilities only", 1}, // employee 2
        {"EEA2", "Occupational Levels including disabilities", 4},     // 1, 2, 4 and the non-permanent 3
        {"", "Operational", 1},                                        // employee 1
        {"Workforce movement", "Terminated including disabilities",
         3}, // 2, 4 and the inactive 6 (3 lacks Equity)
        {"Termination", "Disabilities only", 1},
    };
    // All commands run one after another on the same open tables, so each must find its people
    // wherever the run before it left the list.
    for (const auto &c : cases)
        EXPECT_EQ(grandTotal(run(c.menu, c.caption)), c.total) << c.caption;

    // Employees 2, 4 and 6 are counted. Employee 3 has a termination row too, but is not
    // permanent, and 1 and 5 are not marked as terminated.
    const EquityCounts terminations = run("Termination", "All");
    EXPECT_EQ(terminations.at(6, 10), 1); // employee 2: "Other", its last row, foreign national female
    EXPECT_EQ(terminations.at(1, 10), 0); // its first row, "Resignation", does not count
    EXPECT_EQ(terminations.at(5, 6), 1);  // employee 4: "Incapacity", Indian female
    EXPECT_EQ(terminations.at(1, 1), 1);  // the inactive employee 6
    EXPECT_EQ(terminations.at(7, 11), 3);
    expectConsistent(terminations);
}

TEST_F(EquityCommandsTest, NoEmployeePassingGivesZeroEverywhere)
{
    // Even with nobody to count the table keeps its full set of rows, and the total column and
    // total rows must read 0 as well.
    const EquityCounts counts = run("Skills training", "Categories - All");
    for (int r = 1; r <= counts.rows(); ++r)
        for (int c = 1; c <= 11; ++c)
            EXPECT_EQ(counts.at(r, c), 0);
}

// Removes all white space, since the gaps and line breaks in text taken from a PDF depend on the
// layout. Texts compared with the result must be written without blanks too.
QString squeezed(QString s)
{
    return s.remove(QRegularExpression(text("\\s+")));
}

TEST_F(EquityCommandsTest, CategoryReportPreviewedAndSavedAsPdf)
{
    const QString pdf = QDir(home.path()).filePath(text("FR_OccupatCat.pdf"));
    // The handler has to be registered before the command is triggered, and the export has to
    // happen inside it, while the preview and its document still exist. The cast is unchecked and
    // relies on the form of this name being the preview window.
    ui.onForm(text("FR_OccupatCat"), [&](QDialog &d) {
        auto &preview = static_cast<platform::report::PreviewWindow &>(d);
        QString error;
        EXPECT_TRUE(platform::report::exportPdf(preview.document(), pdf, &error)) << error.toStdString();
    });
    // An ASSERT inside the lambda below leaves only the lambda. Starting at -1 makes the check
    // after it fail if this value was never set.
    int recordsAfter = -1;
    showForm([&](TFormIndiens &form) {
        QAction *item = nullptr;
        // The menu item is looked up by its visible caption. If several actions carried the same
        // caption, the last one found would be used.
        for (QAction *a : form.findChildren<QAction *>())
            if (a->text() == text("Occupational Categories including disabilities"))
                item = a;
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        // A flag rather than a count: 0 when the dataset is closed or open but empty, 1 when any
        // record is left.
        recordsAfter = form.CDS_OccupatCat.active() ? int(form.CDS_OccupatCat.isEmpty() ? 0 : 1) : 0;
    });
    EXPECT_EQ(recordsAfter, 0); // the datasets are emptied after the preview
    QProcess p;
    // Needs the pdftotext program on the search path. The -layout option keeps a table row on one
    // line, which the GRAND TOTAL check relies on, and the final "-" sends the text to standard
    // output.
    p.start(text("pdftotext"), {text("-layout"), text("-enc"), text("UTF-8"), pdf, text("-")});
    // Also false when the program could not be started, so a machine without the tool fails here
    // and not with a puzzling empty text.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString shown = QString::fromUtf8(p.readAllStandardOutput());
    // The title as the report gives it, two blanks and all (the text layer folds blanks).
    QProcess info;
    info.start(text("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(text("Occupational  Categories")));
    const QString flat = squeezed(shown);
    for (const char *s : {"OccupationalCategories", "Designated", "Non-designated", "ForeignNationals",
                          "Professionals", "GRANDTOTAL", "Non-permanentemployees"})
        EXPECT_TRUE(flat.contains(text(s))) << s;
    // The GRAND TOTAL line: columns 1, 6, 8, 10 and the total 4.
    QString grand;
    // Folds the gaps between columns to single blanks. If the line is missing, grand stays empty
    // and the comparison fails.
    for (const QString &line : shown.split(QLatin1Char('\n')))
        if (line.contains(text("GRAND TOTAL")))
            grand = line.simplified();
    // Ten columns and then the total: employee 1 in column 1, employee 4 in 6, employee 3 in 8 and
    // employee 2 in 10.
    EXPECT_EQ(grand, text("GRAND TOTAL 1 0 0 0 0 1 0 1 0 1 4"));
    EXPECT_EQ(ui.problems(), QStringList());
}

} // namespace
