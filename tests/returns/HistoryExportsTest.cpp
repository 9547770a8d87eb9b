// The returns dialog's comma-separated exports: the payment-history view as Pastel.csv and
// History_Export.csv, a month of the incentive, the certificate amounts of the pay sheet's
// employees and the totals of one pay account per employee number.

#include "ReturnsFixture.h"

#include "support/FileSizeLimit.h"
#include "support/GoldenFile.h"

#include "returns/logic/HistoryExports.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Filter.h"
#include "platform/ui/DbGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <functional>
#include <optional>

using platform::ui::Answer;

namespace {

// The regional settings fixed for a scope, the defaults again afterwards.
class Regional
{
public:
    // The settings belong to the whole process, so they reach the dialog without being passed to
    // it. The object must be a named local: an unnamed temporary would be destroyed at the end of
    // its own statement, before the export runs.
    explicit Regional(QChar separator, const QString &shortDate)
    {
        // Only the separator and the short date vary between the tests. The time format is fixed,
        // so the expected bytes don't depend on the machine's own settings.
        platform::core::RegionalSettings::setCurrent({.decimalSeparator = separator,
                                                      .shortDateFormat = shortDate,
                                                      .longTimeFormat = QStringLiteral("HH:mm:ss")});
    }
    // This goes back to the defaults, not to the values found by the constructor. Two of these
    // scopes therefore can't be nested: the end of the inner one would also cancel the settings of
    // the outer one.
    ~Regional() { platform::core::RegionalSettings::setCurrent({}); }
    Regional(const Regional &) = delete;
    Regional &operator=(const Regional &) = delete;
};

// Lines of a file ended by CR LF, as bytes.
QByteArray crlf(const QStringList &lines)
{
    // The text is converted to Latin-1, where a letter such as ë takes one byte. Expected lines
    // must stay within that character set, or the conversion would lose characters and the
    // comparison would be wrong.
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// The lines of a golden file picked by their index (from 0), as bytes again.
QByteArray goldenLines(const QString &golden, std::initializer_list<int> picked)
{
    // Splitting at LF alone leaves the CR at the end of each piece, so adding only the LF below
    // restores the exact bytes of a CR LF line. A file that ends in a line break also yields one
    // last empty piece.
    const QList<QByteArray> all = testsupport::readFile(testsupport::fixturePath(golden)).split('\n');
    QByteArray bytes;
    // The order of the indexes is the order of the result, and an index past the last piece breaks
    // the precondition of at(). Adding lines to a golden file shifts the indexes the tests pass in
    // here.
    for (int i : picked)
        bytes += all.at(i) + '\n';
    return bytes;
}

// Shared by the three groups of export tests below. It reads results straight from the payroll
// folder and prepares table rows, so a test compares what reached the disk and not what the dialog
// holds in memory.
class ExportsFixture : public ReturnsFixture
{
protected:
    // Read again at each call, so a test that exports twice to one name sees the bytes of the
    // later export.
    QByteArray payrollBytes(const QString &name) const { return testsupport::readFile(open->file(name)); }
    bool exists(const QString &name) const { return QFile::exists(open->file(name)); }

    // The line of the document opened, as the transcript shows it.
    QString opened(const QString &name) const { return QStringLiteral("open ") + open->file(name); }

    void emptyTable(const QString &table) const
    {
        // A table object of its own, separate from the ones in the dialog's data module. The tests
        // call this before they show a dialog, so the dialog opens on the emptied table.
        platform::db::Table t(folder(), table);
        t.open();
        // A filter without a condition matches every row, so the table ends up empty while its
        // structure stays in place for the rows added next.
        t.deleteWhere(platform::db::Filter());
    }

    // A history row of the fields given.
    void post(const Values &values) const { addRow(QStringLiteral("TRSAKSIE.DB"), values); }

    // Builds the three fields that the history rows have in common and puts the others behind
    // them. A field that isn't given stays blank in the stored row, which several tests depend on,
    // such as the row without a date.
    static Values row(int periode, int klok, int rekening, const Values &more)
    {
        Values all{{QStringLiteral("Periode"), periode},
                   {QStringLiteral("Klok"), klok},
                   {QStringLiteral("Rekening"), rekening}};
        all.append(more);
        return all;
    }

    // Ticks the "Periode" box with the value, as the user does.
    static void filterOnPeriod(TTabbedJoernaalDlg &dialog, const QString &period)
    {
        // The text goes in before the click, because the click is what makes the dialog read it
        // and set the filter.
        dialog.Edit6->setText(period);
        // A click on a ticked box would untick it and drop the filter. When the box is already
        // ticked only the text changes here, and the caller has to run the box's handler itself to
        // apply the new period.
        if (!dialog.CheckBox2->isChecked())
            dialog.CheckBox2->click();
    }
};

// --- Pastel.csv and History_Export.csv ------------------------------------------------------

class HistoryExports : public ExportsFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first, since the rows posted below go into the payroll folder that
        // it provides.
        ExportsFixture::SetUp();
        const QString zoe = QStringLiteral("Zoë");
        // An earning, its tax, the employer's levy, a large bonus and a reversal without a date.
        post(row(3, 12, 1,
                 {{QStringLiteral("Datum"), QDate(2023, 3, 31)},
                  {QStringLiteral("Verwysing"), QStringLiteral("Loon")},
                  {QStringLiteral("Hoev"), 160.0},
                  {QStringLiteral("Tarief"), 25.50},
                  {QStringLiteral("Krediet"), 4080.00},
                  {QStringLiteral("Beskrywing"), QStringLiteral("Salaris")},
                  {QStringLiteral("Bygewerk"), zoe},
                  {QStringLiteral("Kode"), QStringLiteral("3601")},
                  {QStringLiteral("Ind"), QStringLiteral("Y")}}));
        // A debit row, where the earning above is a credit row. It leaves the reference, the
        // quantity and the rate blank, so the exports also meet empty fields between filled ones.
        post(row(3, 12, 11,
                 {{QStringLiteral("Datum"), QDate(2023, 3, 31)},
                  {QStringLiteral("Debiet"), 612.35},
                  {QStringLiteral("Beskrywing"), QStringLiteral("Belasting")},
                  {QStringLiteral("Bygewerk"), zoe},
                  {QStringLiteral("Kode"), QStringLiteral("4102")},
                  {QStringLiteral("Ind"), QStringLiteral("N")}}));
        // The first of the two rows of period 4. It has neither a name in Bygewerk nor a value in
        // Ind, unlike the other four rows.
        post(row(4, 12, 21,
                 {{QStringLiteral("Datum"), QDate(2023, 4, 30)},
                  {QStringLiteral("Debiet"), 40.80},
                  {QStringLiteral("Beskrywing"), QStringLiteral("Employer SDL contribution")},
                  {QStringLiteral("Kode"), QStringLiteral("4142")}}));
        // The amount has eight digits before the point, which shows up any grouping of thousands
        // or switch to exponent notation in the written number.
        post(row(4, 14, 2,
                 {{QStringLiteral("Datum"), QDate(2023, 4, 30)},
                  {QStringLiteral("Verwysing"), QStringLiteral("Bonus")},
                  {QStringLiteral("Hoev"), 1.0},
                  {QStringLiteral("Tarief"), 12345678.90},
                  {QStringLiteral("Krediet"), 12345678.90},
                  {QStringLiteral("Beskrywing"), QStringLiteral("Bonus")},
                  {QStringLiteral("Bygewerk"), zoe},
                  {QStringLiteral("Kode"), QStringLiteral("3605")},
                  {QStringLiteral("Ind"), QStringLiteral("Y")}}));
        // The description contains a comma, the character that separates the columns, so it can't
        // be written as plain text without shifting the columns behind it. The rate and the credit
        // are both negative.
        post(row(3, 14, 3,
                 {{QStringLiteral("Hoev"), 1.0},
                  {QStringLiteral("Tarief"), -150.0},
                  {QStringLiteral("Krediet"), -150.0},
                  {QStringLiteral("Beskrywing"), QStringLiteral("Loan, staff")},
                  {QStringLiteral("Bygewerk"), zoe},
                  {QStringLiteral("Kode"), QStringLiteral("3601")},
                  {QStringLiteral("Ind"), QStringLiteral("Y")},
                  {QStringLiteral("Klaringno"), QStringLiteral("IT3-0042")}}));
    }

    // One export command with what it is expected to ask, write and open. The tests loop over
    // these entries, so the two commands are held to the same behaviour, and a further export of
    // the view needs only a further entry.
    struct Command
    {
        const char *name;
        // The text includes the answer, as the transcript shows it, so it fits only the tests that
        // say Yes. The test of No looks at the end of the line instead.
        QString question;
        QString file;
        QString golden;
        // Takes the dialog as an argument because each pass of a loop shows a new one; a stored
        // pointer to a button would outlive its dialog.
        std::function<void(TTabbedJoernaalDlg &)> click;
        std::initializer_list<int> periodFour; // the golden lines of period 4's view
    };

    // The question and the file name are separate literals, compared as they stand: the first
    // question speaks of Pastel.txt while the file written is Pastel.csv.
    const std::vector<Command> commands{
        {"pastel",
         QStringLiteral("warning: Export to Pastel.txt - are you sure? -> Yes"),
         QStringLiteral("Pastel.csv"),
         QStringLiteral("returns/pastel.csv"),
         [](TTabbedJoernaalDlg &d) { d.BitBtn21->click(); },
         {0, 1, 3}},
        {"history",
         QStringLiteral("warning: Export all - are you sure? -> Yes"),
         QStringLiteral("History_Export.csv"),
         QStringLiteral("returns/history-export.csv"),
         [](TTabbedJoernaalDlg &d) { d.BitBtn32->click(); },
         {0, 1, 4, 5}},
    };
};

TEST_F(HistoryExports, TheWholeHistoryAsPublished)
{
    // The separator and the date format must be in force before the click, as the export writes
    // the rows' dates during it. The golden files hold dates of this one format.
    const Regional regional(QLatin1Char('.'), QStringLiteral("dd/MM/yyyy"));
    for (const Command &c : commands) {
        const auto dialog = showDialog();
        // Drops whatever the opening of the dialog put in the transcript, so the lines compared
        // below come from the command alone.
        ui->clearTranscript();
        // The answer is queued before the click. The question is asked while the click is still
        // being handled, so there is no later moment to give it.
        ui->answer(Answer::Yes);
        c.click(*dialog);
        EXPECT_TRUE(testsupport::matchesGolden(payrollBytes(c.file), c.golden)) << c.name;
        // The whole list is compared, which fixes the order as well: the question first, then the
        // opening of the file. A further message would fail the test.
        EXPECT_EQ(ui->lines(), (QStringList{c.question, opened(c.file)})) << c.name;
        EXPECT_EQ(ui->problems(), QStringList{}) << c.name;
    }
}

// A comma as the decimal separator changes none of the numbers.
TEST_F(HistoryExports, NumbersKeepTheirPointOnACommaLocale)
{
    const Regional regional(QLatin1Char(','), QStringLiteral("dd/MM/yyyy"));
    for (const Command &c : commands) {
        const auto dialog = showDialog();
        ui->answer(Answer::Yes);
        c.click(*dialog);
        // The golden files are those of the test with the point, so the bytes have to be
        // identical. With the locale's comma an amount such as 612.35 would become 612,35 and
        // spill into a second column.
        EXPECT_TRUE(testsupport::matchesGolden(payrollBytes(c.file), c.golden)) << c.name;
    }
}

TEST_F(HistoryExports, TheFilteredViewAndTheEmptyView)
{
    const Regional regional(QLatin1Char('.'), QStringLiteral("dd/MM/yyyy"));
    for (const Command &c : commands) {
        const auto dialog = showDialog();
        // Two of the five rows belong to period 4, the levy of employee 12 and the bonus of
        // employee 14.
        filterOnPeriod(*dialog, QStringLiteral("4"));
        ui->answer(Answer::Yes);
        c.click(*dialog);
        EXPECT_TRUE(testsupport::sameBytes(goldenLines(c.golden, c.periodFour), payrollBytes(c.file)))
            << c.name;
        // The filter stays.
        EXPECT_TRUE(dialog->CheckBox2->isChecked()) << c.name;
        // Both the box and the table are checked, because an export could leave the box ticked and
        // still have lifted the filter underneath it.
        EXPECT_TRUE(dm().Table21.filtered()) << c.name;
        EXPECT_EQ(dm().Table21.recordCount(), 2) << c.name;

        // The box is still ticked from period 4, so this call only changes the text to a period
        // without rows.
        filterOnPeriod(*dialog, QStringLiteral("9"));
        // Calling the handler directly applies the new period without toggling the box, which a
        // real click would untick.
        dialog->CheckBox2Click();
        ui->answer(Answer::Yes);
        c.click(*dialog);
        // The file of period 4 is still in the folder at this point. Exactly two lines afterwards
        // mean that it was replaced and not added to.
        EXPECT_TRUE(testsupport::sameBytes(goldenLines(c.golden, {0, 1}), payrollBytes(c.file))) << c.name;
        EXPECT_EQ(ui->problems(), QStringList{}) << c.name;
    }
}

TEST_F(HistoryExports, NoWritesNothing)
{
    // No regional settings are fixed here, since no number or date gets as far as being written.
    for (const Command &c : commands) {
        const auto dialog = showDialog();
        ui->clearTranscript();
        ui->answer(Answer::No);
        c.click(*dialog);
        // This works only while the folder holds no earlier export of that name, so the test must
        // not run an export with Yes first.
        EXPECT_FALSE(exists(c.file)) << c.name;
        // Asserted, not merely expected, because the next check reads the first line and would go
        // out of range on an empty transcript.
        ASSERT_EQ(ui->lines().size(), 1) << c.name;
        EXPECT_TRUE(ui->lines()[0].endsWith(QStringLiteral("-> No"))) << c.name;
    }
}

// The spreadsheet program that cannot open the file: its reason, the file written whole.
TEST_F(HistoryExports, AFailedOpenShowsItsReason)
{
    const Regional regional(QLatin1Char('.'), QStringLiteral("dd/MM/yyyy"));
    // The failure stays set for both passes of the loop. It affects the opening of the document
    // only; writing the file goes on as usual.
    ui->failLaunches(QStringLiteral("No program for CSV files"));
    for (const Command &c : commands) {
        const auto dialog = showDialog();
        ui->clearTranscript();
        ui->answer(Answer::Yes);
        c.click(*dialog);
        // Identical to the export that opens well, so a failed launch must neither remove the file
        // nor cut it short.
        EXPECT_TRUE(testsupport::matchesGolden(payrollBytes(c.file), c.golden)) << c.name;
        EXPECT_EQ(ui->lines(), (QStringList{c.question, opened(c.file) + QStringLiteral(" -> failed"),
                                            QStringLiteral("error: No program for CSV files")}))
            << c.name;
    }
}

// --- One month of the incentive -------------------------------------------------------------

class IncentiveExports : public ExportsFixture
{
protected:
    void SetUp() override
    {
        ExportsFixture::SetUp();
        // The employees are added as 5, 3, 7 so that an export in the order of entry can be told
        // from one in the order of the numbers. The comma in the second name forces quotes around
        // it.
        addEmployee(5, QStringLiteral("Naidoo"));
        addEmployee(3, QStringLiteral("Smit, J"));
        addEmployee(7, QStringLiteral("Botha"));
    }

    // The amount is a QVariant so that a case can pass an empty one, which is stored as a blank
    // field and not as zero.
    void eti(int number, int month, const QVariant &amount) const
    {
        addRow(QStringLiteral("ETIReport.DB"), {{QStringLiteral("No"), number},
                                                {QStringLiteral("Month"), month},
                                                {QStringLiteral("ETI"), amount}});
    }

    // Two March rows, one of February, and one of an employee who is not on the pay sheet.
    void march() const
    {
        // Of these four rows only two count for March: 1000.5 of employee 5 and 250 of employee 3.
        // The 750 belongs to another month, and the 400 of employee 8 is left out of both the
        // lines and the total.
        eti(5, 3, 1000.5);
        eti(3, 2, 750.0);
        eti(3, 3, 250.0);
        eti(8, 3, 400.0);
    }
};

TEST_F(IncentiveExports, MarchAsPublished)
{
    march();
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        // Declared inside the loop, so each pass ends its scope before the next one begins. Both
        // separators are compared with the same golden file, which means 1000.5 keeps its point
        // under the comma too.
        const Regional regional(separator, QStringLiteral("yyyy/MM/dd"));
        const auto dialog = showDialog(5);
        ui->clearTranscript();
        // The array counts from 0, so index 2 is March.
        dialog->ExportMonth1[2]->trigger();
        EXPECT_TRUE(testsupport::matchesGolden(payrollBytes(QStringLiteral("ETIMar.csv")),
                                               QStringLiteral("returns/eti-mar.csv")))
            << "separator " << QString(separator).toStdString();
        // No answer is queued in this test: unlike the two history exports, this one asks nothing
        // before it writes.
        EXPECT_EQ(ui->lines(), (QStringList{opened(QStringLiteral("ETIMar.csv")),
                                            QStringLiteral("message: Filename: ETIMar.csv")}));
    }
}

// The file-name message follows the open; an open that failed then shows its reason.
TEST_F(IncentiveExports, AFailedOpenFollowsTheFileName)
{
    march();
    ui->failLaunches(QStringLiteral("No program for CSV files"));
    const auto dialog = showDialog(5);
    ui->clearTranscript();
    dialog->ExportMonth1[2]->trigger();
    EXPECT_TRUE(testsupport::matchesGolden(payrollBytes(QStringLiteral("ETIMar.csv")),
                                           QStringLiteral("returns/eti-mar.csv")));
    // The message with the name comes between the failed opening and its reason, so the error is
    // kept back until the message has been shown.
    EXPECT_EQ(ui->lines(), (QStringList{opened(QStringLiteral("ETIMar.csv")) + QStringLiteral(" -> failed"),
                                        QStringLiteral("message: Filename: ETIMar.csv"),
                                        QStringLiteral("error: No program for CSV files")}));
}

TEST_F(IncentiveExports, RowsOfTheMonth)
{
    const struct
    {
        const char *name;
        // Adds the rows when the loop reaches the case, not when the array is built. Otherwise the
        // rows of all three cases would be in the table together.
        std::function<void()> rows;
        int month;
        // The complete file, line by line. The January case has three employees on the pay sheet
        // and no line for them, so an employee appears only through a row of that month.
        QStringList expected;
    } cases[] = {
        {"a month without rows",
         [this] { march(); },
         1,
         {"ETI January", "Number,Name,ETI", "Totaal vir Jan: R0"}},
        {"a correction lowers the total, two rows of one employee two lines",
         [this] {
             march();
             // The total is 250 + 1000.5 - 100 = 1150.5. The two rows of employee 5 aren't merged,
             // and the negative one stays a line of its own.
             eti(5, 3, -100.0);
         },
         3,
         {"ETI March", "Number,Name,ETI", "3,\"Smit, J\",250", "5,Naidoo,1000.5", "5,Naidoo,-100",
          "Totaal vir Mar: R1150.5"}},
        {"an empty amount: an empty column",
         [this] {
             // The blank amount leaves the last column empty and adds nothing to the total, which
             // stays 0.25. Employee 7 is entered before employee 3, yet the file lists 3 first.
             eti(7, 12, QVariant());
             eti(3, 12, 0.25);
         },
         12,
         {"ETI December", "Number,Name,ETI", "3,\"Smit, J\",0.25", "7,Botha,", "Totaal vir Dec: R0.25"}},
    };
    for (const auto &c : cases) {
        // The cases share one payroll, so the rows of the case before have to go first, or they
        // would count in this one.
        emptyTable(QStringLiteral("ETIReport.DB"));
        c.rows();
        const auto dialog = showDialog(5);
        dialog->ExportMonth1[c.month - 1]->trigger();
        // The function takes the month from 1 to 12, whereas the array of menu items above starts
        // at 0. Its names are checked against literals in the test of the twelve items.
        const QString file = returns::etiMonthFile(c.month).fileName;
        EXPECT_TRUE(testsupport::sameBytes(crlf(c.expected), payrollBytes(file))) << c.name;
    }
}

TEST_F(IncentiveExports, TheTwelveMenuItems)
{
    // Each text is written out in full and not put together from a list of months, so a slip in a
    // single item can't be repeated in the expectation.
    const struct
    {
        const char *item, *caption, *file, *title, *label;
    } months[] = {
        {"ExportJan1", "Export Jan", "ETIJan.csv", "ETI January", "Totaal vir Jan: R"},
        {"ExportFeb1", "Export Feb", "ETIFeb.csv", "ETI February", "Totaal vir Feb: R"},
        {"ExportMar1", "Export Mar", "ETIMar.csv", "ETI March", "Totaal vir Mar: R"},
        {"ExportApr1", "Export Apr", "ETIApr.csv", "ETI April", "Totaal vir Apr: R"},
        {"ExportMay1", "Export May", "ETIMay.csv", "ETI May", "Totaal vir May: R"},
        {"ExportJun1", "Export Jun", "ETIJun.csv", "ETI June", "Totaal vir Jun: R"},
        {"ExportJul1", "Export Jul", "ETIJul.csv", "ETI July", "Totaal vir Jul: R"},
        {"ExportAug1", "Export Aug", "ETIAug.csv", "ETI August", "Totaal vir Aug: R"},
        {"ExportSep1", "Export Sep", "ETISep.csv", "ETI September", "Totaal vir Sep: R"},
        {"ExportOct1", "Export Oct", "ETIOct.csv", "ETI October", "Totaal vir Oct: R"},
        {"ExportNov1", "Export Nov", "ETINov.csv", "ETI November", "Totaal vir Nov: R"},
        {"ExportDec1", "Export Dec", "ETIDec.csv", "ETI December", "Totaal vir Dec: R"},
    };
    const auto dialog = showDialog(5);
    // Asserted because the loop below takes the items by position and would run past the end of a
    // shorter menu.
    ASSERT_EQ(dialog->PopupMenu6->actions().size(), 12);
    // With this policy Qt shows no menu by itself. The grid emits a signal on a right click, and
    // the dialog has to answer it by opening the menu.
    EXPECT_EQ(dialog->DBGrid8->contextMenuPolicy(), Qt::CustomContextMenu);
    // One dialog serves all twelve items, so an export must leave it fit for the next one. No
    // incentive rows exist here, so each file is its title, the headings and a total of 0.
    for (int m = 0; m < 12; ++m) {
        const auto &month = months[m];
        QAction *item = dialog->PopupMenu6->actions()[m];
        EXPECT_EQ(item->objectName(), QString::fromLatin1(month.item));
        EXPECT_EQ(item->text(), QString::fromLatin1(month.caption));
        // Cleared for each item, or the lines of the months before would still be in the
        // comparison.
        ui->clearTranscript();
        item->trigger();
        EXPECT_TRUE(
            testsupport::sameBytes(crlf({QString::fromLatin1(month.title), QStringLiteral("Number,Name,ETI"),
                                         QString::fromLatin1(month.label) + QStringLiteral("0")}),
                                   payrollBytes(QString::fromLatin1(month.file))))
            << month.item;
        EXPECT_EQ(ui->lines(),
                  (QStringList{opened(QString::fromLatin1(month.file)),
                               QStringLiteral("message: Filename: ") + QLatin1String(month.file)}));
    }
}

// --- The certificate amounts and the totals per employee --------------------------------------

class TaxPerEmployeeExports : public ExportsFixture
{
protected:
    void SetUp() override
    {
        ExportsFixture::SetUp();
        // Added as 7, 3, 5, while the expected files list 3, 5, 7. The history used below concerns
        // 3, 4 and 9, so only employee 3 is in both.
        addEmployee(7, QStringLiteral("Botha"));
        addEmployee(3, QStringLiteral("Smit, J"));
        addEmployee(5, QStringLiteral("Naidoo"));
    }

    // Rows can repeat an employee and a code. The order of the calls matters, because of two PAYE
    // codes for one employee the later row counts.
    void line(int number, const char *code, double amount) const
    {
        addRow(QStringLiteral("TAX.DB"), {{QStringLiteral("Nommer"), number},
                                          {QStringLiteral("Kode"), QString::fromLatin1(code)},
                                          {QStringLiteral("Bedrag"), amount}});
    }

    // PAYE on 11, UIF on 12 and the levy on 21 of employees 3, 4 and 9, over three periods.
    void history() const
    {
        // By account and employee: PAYE 100 + 120 = 220 for 3 and 200 for 4; UIF 10 for 3 and 20.5
        // for 9; the levy 30 for 4. Five of the nine rows are of period 1, three of period 2 and
        // one of period 3.
        post(row(1, 3, 11, {{QStringLiteral("Debiet"), 100.0}}));
        post(row(2, 3, 11, {{QStringLiteral("Debiet"), 120.0}}));
        post(row(1, 3, 12, {{QStringLiteral("Debiet"), 10.0}}));
        post(row(2, 4, 11, {{QStringLiteral("Debiet"), 200.0}}));
        post(row(2, 4, 21, {{QStringLiteral("Debiet"), 30.0}}));
        post(row(1, 9, 11, {{QStringLiteral("Debiet"), 300.0}}));
        post(row(3, 9, 11, {{QStringLiteral("Krediet"), 50.0}})); // a reversal
        post(row(1, 9, 12, {{QStringLiteral("Debiet"), 20.5}}));
        // An earning on account 1, which none of the three exports adds up: employee 9 shows 20.5
        // for UIF and 0 for the levy, without a trace of the 5000.
        post(row(1, 9, 1, {{QStringLiteral("Krediet"), 5000.0}}));
    }
};

TEST_F(TaxPerEmployeeExports, CertificateDataAsPublished)
{
    // An earnings code, which belongs to none of the three columns PAYE, UIF and SDL.
    line(3, "3601", 10000);
    line(3, "4101", 1000);
    line(3, "4102", 1500); // the last PAYE line wins
    line(3, "4141", 100);
    line(3, "4142", 50.5);
    line(5, "4102", 2500);
    line(5, "4141", 177.12);
    line(8, "4102", 999); // not on the pay sheet
    // The comma is in force so that amounts with cents, such as 50.5 and 177.12, show whether the
    // export ignores the locale.
    const Regional regional(QLatin1Char(','), QStringLiteral("yyyy/MM/dd"));
    const auto dialog = showDialog(5);
    ui->clearTranscript();
    EXPECT_EQ(dialog->DBGrid4->contextMenuPolicy(), Qt::CustomContextMenu);
    // The list is compared whole, so the menu must hold this one action and nothing else.
    ASSERT_EQ(dialog->PopupMenu7->actions(), QList<QAction *>{dialog->Export1});
    EXPECT_EQ(dialog->Export1->text(), QStringLiteral("Export"));
    dialog->Export1->trigger();
    EXPECT_TRUE(testsupport::matchesGolden(payrollBytes(QStringLiteral("IRP5CertData.csv")),
                                           QStringLiteral("returns/irp5-cert-data.csv")));
    EXPECT_EQ(ui->lines(), (QStringList{opened(QStringLiteral("IRP5CertData.csv")),
                                        QStringLiteral("message: Filename: IRP5CertData.csv")}));
}

TEST_F(TaxPerEmployeeExports, CertificateDataTotalsAndTheLastLine)
{
    // Unlike the incentive, this export gives each employee of the pay sheet a line, even without
    // any amounts. Missing amounts are empty columns in the lines but zeros in the totals.
    const struct
    {
        const char *name;
        std::function<void()> lines;
        QStringList expected;
    } cases[] = {
        {"PAYE alone",
         [this] {
             // Codes 4102 and 4101 both land in the PAYE column, one for each employee: 1500 +
             // 2500 = 4000. The totals line leaves the name column empty so that its amounts stand
             // under their headings.
             line(3, "4102", 1500);
             line(5, "4101", 2500);
         },
         {"3,\"Smit, J\",1500,,", "5,Naidoo,2500,,", "7,Botha,,,", "Totale: R,,4000,0,0"}},
        {"4102 then 4101: the later wins",
         [this] {
             line(5, "4102", 2500);
             // The later amount replaces the earlier one and isn't added to it. The total follows
             // with 2400.25, not 4900.25.
             line(5, "4101", 2400.25);
         },
         {"3,\"Smit, J\",,,", "5,Naidoo,2400.25,,", "7,Botha,,,", "Totale: R,,2400.25,0,0"}},
        {"no lines", [] {}, {"3,\"Smit, J\",,,", "5,Naidoo,,,", "7,Botha,,,", "Totale: R,,0,0,0"}},
    };
    for (const auto &c : cases) {
        emptyTable(QStringLiteral("TAX.DB"));
        c.lines();
        const auto dialog = showDialog(5);
        dialog->Export1->trigger();
        EXPECT_TRUE(testsupport::sameBytes(
            crlf(QStringList{"IRP5 Certificate Data", "Number,Name,PAYE,UIF,SDL"} + c.expected),
            payrollBytes(QStringLiteral("IRP5CertData.csv"))))
            << c.name;
    }
}

TEST_F(TaxPerEmployeeExports, TheRedLabelBesideTheList)
{
    const auto dialog = showDialog(5);
    EXPECT_EQ(dialog->LabelCertExport->text(),
              QStringLiteral("Right Click on table to the left to Export  Certificate PAYE UIF SDL"));
    // A widget counts as visible only when its parents are as well, so the dialog has to be on the
    // page that holds the label.
    EXPECT_TRUE(dialog->LabelCertExport->isVisible());
    // The label and the grid may have different parents, so both positions are converted to the
    // dialog's coordinates first. The left edge of the label has to be at or beyond the right edge
    // of the grid.
    EXPECT_GE(dialog->LabelCertExport->mapTo(dialog.get(), QPoint()).x(),
              dialog->DBGrid4->mapTo(dialog.get(), QPoint(dialog->DBGrid4->width(), 0)).x());
}

TEST_F(TaxPerEmployeeExports, PayeTotalsAsPublished)
{
    history();
    const Regional regional(QLatin1Char(','), QStringLiteral("yyyy/MM/dd"));
    const auto dialog = showDialog();
    ui->clearTranscript();
    // The trigger below comes from code, so it says nothing about whether a user could choose the
    // item. That is checked here.
    ASSERT_TRUE(dialog->ExportPAYEUIFSDLperemploye1->isEnabled());
    EXPECT_EQ(dialog->ExportPAYEUIFSDLperemploye1->text(), QStringLiteral("Export PAYE per employee"));
    dialog->ExportPAYEUIFSDLperemploye1->trigger();
    EXPECT_TRUE(testsupport::matchesGolden(payrollBytes(QStringLiteral("PAYEPerEmployee.csv")),
                                           QStringLiteral("returns/paye-per-employee.csv")));
    EXPECT_EQ(ui->lines(), (QStringList{opened(QStringLiteral("PAYEPerEmployee.csv")),
                                        QStringLiteral("message: Filename: PAYEPerEmployee.csv")}));
}

TEST_F(TaxPerEmployeeExports, EachAccountOverTheNumbersOfTheView)
{
    // The view only supplies the lowest and the highest number. Each number between them gets a
    // line, with 0 where the account has nothing: 3 to 9 gives seven lines although only 3, 4 and
    // 9 have rows.
    history();
    const struct
    {
        const char *name;
        // Looks the action up in the dialog of the current pass, because the actions are gone with
        // each dialog.
        std::function<QAction *(TTabbedJoernaalDlg &)> item;
        std::optional<QString> period; // the "Periode" box ticked with it
        QString caption, file;
        // In the view of period 2 employee 3 shows 220, not the 120 of that period, since the sums
        // run over the whole history. Employee 9 has no row in period 2 and so is beyond the
        // range.
        QStringList expected;
    } cases[] = {
        {"UIF",
         [](TTabbedJoernaalDlg &d) { return d.ExportUIFperemployee1; },
         std::nullopt,
         QStringLiteral("Export UIF per employee"),
         QStringLiteral("UIFPerEmployee.csv"),
         {"UIF Per Employee", "Number,UIF", "3,10", "4,0", "5,0", "6,0", "7,0", "8,0", "9,20.5",
          "TOTAL = ,30.5"}},
        {"SDL",
         [](TTabbedJoernaalDlg &d) { return d.ExportSDLperemployee1; },
         std::nullopt,
         QStringLiteral("Export SDL per employee"),
         QStringLiteral("SDLPerEmployee.csv"),
         {"SDL Per Employee", "Number,SDL", "3,0", "4,30", "5,0", "6,0", "7,0", "8,0", "9,0", "TOTAL = ,30"}},
        {"PAYE, the view of period 2: its numbers, every period's totals",
         [](TTabbedJoernaalDlg &d) { return d.ExportPAYEUIFSDLperemploye1; },
         QStringLiteral("2"),
         QStringLiteral("Export PAYE per employee"),
         QStringLiteral("PAYEPerEmployee.csv"),
         {"PAYE Per Employee", "Number,PAYE", "3,220", "4,200", "TOTAL = ,420"}},
        {"PAYE, an empty view",
         [](TTabbedJoernaalDlg &d) { return d.ExportPAYEUIFSDLperemploye1; },
         QStringLiteral("8"),
         QStringLiteral("Export PAYE per employee"),
         QStringLiteral("PAYEPerEmployee.csv"),
         {"PAYE Per Employee", "Number,PAYE", "TOTAL = ,0"}},
    };
    for (const auto &c : cases) {
        const auto dialog = showDialog();
        if (c.period)
            filterOnPeriod(*dialog, *c.period);
        QAction *item = c.item(*dialog);
        EXPECT_EQ(item->text(), c.caption) << c.name;
        // Cleared after the filter is set, so that only the export's own lines are compared.
        ui->clearTranscript();
        item->trigger();
        EXPECT_TRUE(testsupport::sameBytes(crlf(c.expected), payrollBytes(c.file))) << c.name;
        EXPECT_EQ(ui->lines(), (QStringList{opened(c.file), QStringLiteral("message: Filename: ") + c.file}))
            << c.name;
        // The page unfiltered afterwards, its boxes as they were.
        EXPECT_FALSE(dm().Table21.filtered()) << c.name;
        EXPECT_EQ(dm().Table21.recordCount(), 9) << c.name;
        EXPECT_EQ(dialog->CheckBox2->isChecked(), c.period.has_value()) << c.name;
    }
}

// The numbers of the view in any order, rows without a number passed over.
TEST_F(TaxPerEmployeeExports, TheNumbersOfTheViewInEitherOrder)
{
    history();
    // This row has no Klok. If the blank were read as 0, the range would begin at 0 and not at 3.
    post({{QStringLiteral("Periode"), 2}, {QStringLiteral("Rekening"), 11}, {QStringLiteral("Debiet"), 1.0}});
    // Under the two indexes the rows come in a different order, so the first and the last row
    // can't be relied on to hold the lowest and the highest number.
    for (const char *index : {"klokrekper", "perklokrek"}) {
        platform::db::Table view(folder(), QStringLiteral("TRSAKSIE.DB"));
        view.setIndexName(QString::fromLatin1(index));
        view.open();
        EXPECT_EQ(returns::viewNumberRange(view), (std::optional<std::pair<int, int>>{{3, 9}})) << index;
        // Period 2 has rows of employees 3 and 4 and the one without a number, which must not
        // widen the range.
        view.setFilter(platform::db::where(QStringLiteral("Periode")) == 2);
        view.setFiltered(true);
        EXPECT_EQ(returns::viewNumberRange(view), (std::optional<std::pair<int, int>>{{3, 4}})) << index;
        // The table is still filtered, so the new condition applies at once. It leaves only the
        // row without a number, and a view without any number has no range, as opposed to a range
        // of zeros.
        view.setFilter(platform::db::where(QStringLiteral("Klok")).isNull());
        EXPECT_EQ(returns::viewNumberRange(view), std::nullopt) << index;
    }
}

// --- Files that cannot be written --------------------------------------------------------------

// A payroll folder that takes no more bytes: each export shows the error, keeps the earlier
// file and opens nothing; the history page keeps its view.
TEST_F(TaxPerEmployeeExports, AFileThatCannotBeWrittenKeepsTheEarlierOne)
{
    history();
    addRow(QStringLiteral("ETIReport.DB"),
           {{QStringLiteral("No"), 3}, {QStringLiteral("Month"), 3}, {QStringLiteral("ETI"), 250.0}});
    const struct
    {
        const char *name;
        QString file;
        // How many questions the command asks. Only the two history exports ask one; the other
        // five write straight away.
        int answers;
        // The handlers are called directly, so it doesn't matter which page of the dialog is
        // showing.
        std::function<void(TTabbedJoernaalDlg &)> command;
    } cases[] = {
        {"pastel", QStringLiteral("Pastel.csv"), 1, [](TTabbedJoernaalDlg &d) { d.BitBtn21Click(); }},
        {"history", QStringLiteral("History_Export.csv"), 1,
         [](TTabbedJoernaalDlg &d) { d.BitBtn32Click(); }},
        {"incentive", QStringLiteral("ETIMar.csv"), 0, [](TTabbedJoernaalDlg &d) { d.ExportMonthClick(3); }},
        {"certificate data", QStringLiteral("IRP5CertData.csv"), 0,
         [](TTabbedJoernaalDlg &d) { d.Export1Click(); }},
        {"PAYE", QStringLiteral("PAYEPerEmployee.csv"), 0,
         [](TTabbedJoernaalDlg &d) { d.ExportPAYEUIFSDLperemploye1Click(); }},
        {"UIF", QStringLiteral("UIFPerEmployee.csv"), 0,
         [](TTabbedJoernaalDlg &d) { d.ExportUIFperemployee1Click(); }},
        {"SDL", QStringLiteral("SDLPerEmployee.csv"), 0,
         [](TTabbedJoernaalDlg &d) { d.ExportSDLperemployee1Click(); }},
    };
    for (const auto &c : cases) {
        // Written before the limit is in force. Its nine bytes stand for the file of an earlier
        // export, which must survive until a new one is complete.
        testsupport::writeFile(open->file(c.file), "earlier\r\n");
        const auto dialog = showDialog();
        filterOnPeriod(*dialog, QStringLiteral("1"));
        ui->clearTranscript();
        for (int i = 0; i < c.answers; ++i)
            ui->answer(Answer::Yes);
        {
            // The limit applies inside this block only, so the checks afterwards and the next
            // case's file are not affected. Each of the exports is longer than 16 bytes, so none
            // can finish.
            const testsupport::FileSizeLimit full(16);
            c.command(*dialog);
        }
        ASSERT_FALSE(ui->lines().isEmpty()) << c.name;
        EXPECT_TRUE(ui->lines().last().startsWith(QStringLiteral("error: "))) << c.name;
        // The count allows for the questions and the error. An opened document or a message with
        // the file name would each add a line.
        EXPECT_EQ(ui->lines().size(), c.answers + 1) << c.name; // nothing opened
        EXPECT_EQ(payrollBytes(c.file), QByteArray("earlier\r\n")) << c.name;
        // A failed export keeps the filter, even for the three totals per employee, which lift it
        // when they succeed. The five rows are those of period 1.
        EXPECT_TRUE(dm().Table21.filtered()) << c.name;
        EXPECT_EQ(dm().Table21.recordCount(), 5) << c.name;
    }
}

} // namespace
