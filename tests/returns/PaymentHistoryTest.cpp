// The returns dialog's page "Payment history": the filtered view, renumbering and deleting what it
// holds, merging another payroll's history, the levy and UIF corrections, and the page itself.

#include "InterfaceLanguage.h"
#include "ReturnsFixture.h"

#include "platform/core/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>

#include <functional>
#include <optional>

using platform::ui::Answer;

namespace {

// One row of transaction history as the tests write it down. The defaults let a row stop after its
// last meaningful value, and a default stands for a field left empty, not for a stored zero or an
// empty text.
struct HistoryRow
{
    int periode, klok, rekening;
    double debiet = 0, krediet = 0;
    const char *kode = "";
    const char *beskrywing = "";
};

// Appends rows to a payroll's transaction history through a table object of its own.
void appendHistory(const QString &folder, const QList<HistoryRow> &rows)
{
    // This table object is separate from the one the dialog works with, so a test can write
    // history with or without a page on the screen. The rows are posted inside one transaction and
    // become history together at the commit.
    platform::db::Table t(folder, QStringLiteral("TRSAKSIE.DB"));
    t.open();
    platform::db::Transaction unit(folder, {QStringLiteral("TRSAKSIE.DB")});
    for (const HistoryRow &row : rows) {
        t.append();
        t.fieldByName(QStringLiteral("Periode")).setAsInteger(row.periode);
        t.fieldByName(QStringLiteral("Klok")).setAsInteger(row.klok);
        t.fieldByName(QStringLiteral("Rekening")).setAsInteger(row.rekening);
        // A zero amount is left unset, so rowText shows it as empty. The corrections under test do
        // store a zero, which shows as 0.00; that difference is what tells the two apart in the
        // expected rows.
        if (row.debiet != 0)
            t.fieldByName(QStringLiteral("Debiet")).setAsFloat(row.debiet);
        if (row.krediet != 0)
            t.fieldByName(QStringLiteral("Krediet")).setAsFloat(row.krediet);
        if (*row.kode)
            t.fieldByName(QStringLiteral("Kode")).setAsString(QString::fromLatin1(row.kode));
        if (*row.beskrywing)
            t.fieldByName(QStringLiteral("Beskrywing")).setAsString(QString::fromLatin1(row.beskrywing));
        t.post();
    }
    unit.commit();
}

// Every field of the current row but Nr, empty ones empty, amounts with two decimals.
QString rowText(platform::db::Dataset &t)
{
    // The order of these fourteen names is a contract: sourceText and correction build their
    // expected rows by position in the same order. A field added or moved here has to be added or
    // moved there as well.
    QStringList parts;
    for (const char *name : {"Periode", "Klok", "Rekening", "Datum", "Verwysing", "Hoev", "Tarief", "Debiet",
                             "Krediet", "Beskrywing", "Bygewerk", "Kode", "Ind", "Klaringno"}) {
        platform::db::Field &f = t.fieldByName(QString::fromLatin1(name));
        // Null is tested before the type, otherwise an empty amount would read as 0.00 and look
        // the same as a stored zero.
        if (f.isNull())
            parts << QString();
        else if (f.type() == platform::db::FieldType::Money || f.type() == platform::db::FieldType::Number)
            parts << QString::number(f.asFloat(), 'f', 2);
        else if (f.type() == platform::db::FieldType::Date)
            parts << f.asDate().toString(Qt::ISODate);
        else
            parts << f.asString();
    }
    // The bar joins the fields without quoting, so the texts used in these tests must not contain
    // it.
    return parts.join(QLatin1Char('|'));
}

// Every row of a payroll's history in row-number order: "Nr:" and its fields.
QStringList dumpHistory(const QString &folder)
{
    // Reads through a fresh table object, so the result is what the folder holds and does not
    // depend on the page's filter, order or cursor.
    platform::db::Table t(folder, QStringLiteral("TRSAKSIE.DB"));
    t.open();
    QStringList rows;
    // The number and the colon go in front so that callers can cut them off: new rows get numbers
    // the tests do not predict, while the fields after the colon are known exactly.
    for (t.first(); !t.eof(); t.next())
        rows << t.fieldByName(QStringLiteral("Nr")).asString() + QLatin1Char(':') + rowText(t);
    return rows;
}

// "Periode Klok Rekening" of a row given by hand.
QString key(int periode, int klok, int rekening)
{
    // Both the rows read from a table and the expected rows are turned into this text, so the
    // lists can be compared directly. Amounts and codes are left out of it.
    return QStringLiteral("%1 %2 %3").arg(periode).arg(klok).arg(rekening);
}

// The history of the page's tests: employees 5, 7 and 12, periods 3 to 5, each with earnings on
// accounts 1 and 5, tax on 11, UIF on 12 and the posting's levy on 21.
QList<HistoryRow> postedHistory()
{
    // Three employees, three periods and five accounts give 45 rows, five for each employee and
    // period. Other tests rely on these figures: the merge tests skip the first 45 rows of a dump,
    // and a view of one employee has 15.
    QList<HistoryRow> rows;
    for (int klok : {5, 7, 12})
        for (int periode : {3, 4, 5}) {
            // The employee's number is added to the salary so that the amounts differ: 1005, 1007
            // and 1012.
            rows << HistoryRow{periode, klok, 1, 0, 1000.0 + klok, "3601", "Salaris"};
            rows << HistoryRow{periode, klok, 5, 0, 500.0, "3605", "Bonus"};
            rows << HistoryRow{periode, klok, 11, 150.0, 0, "4102", "Belasting"};
            rows << HistoryRow{periode, klok, 12, 10.0, 0, "4141", "UIF"};
            rows << HistoryRow{periode, klok, 21, 15.0, 0, "4142", "Employer SDL contribution"};
        }
    return rows;
}

// Base of the tests in this file. It gives the open payroll three employees and offers helpers to
// replace its history, to read it back from the folder or through the page's table, and to work
// the four filter boxes. A test sets the history first, then shows the dialog, filters and runs a
// command.
class PaymentHistoryFixture : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        // The base must open the payroll before employees can be added to it. Number 99, which
        // some histories use, is left without a record on purpose.
        ReturnsFixture::SetUp();
        for (int klok : {5, 7, 12})
            addEmployee(klok, QStringLiteral("Werker %1").arg(klok));
    }

    void setHistory(const QList<HistoryRow> &rows) const
    {
        // The empty filter matches every row, so the old history is cleared before the new rows go
        // in. Tests that loop over cases call this at the start of a case, because the case before
        // may have changed or deleted rows.
        platform::db::Table t(folder(), QStringLiteral("TRSAKSIE.DB"));
        t.open();
        t.deleteWhere(platform::db::Filter());
        appendHistory(folder(), rows);
    }

    QStringList dump() const { return dumpHistory(folder()); }

    // The rows the page's table presents, first to last.
    QStringList view() const
    {
        // Walks the data module's own table, so its filter and order apply and the list is what
        // the user would see. The walk leaves the cursor at the end. Use dump for what is stored
        // regardless of the filter.
        platform::db::Table &t = dm().Table21;
        QStringList rows;
        for (t.first(); !t.eof(); t.next())
            rows << key(t.fieldByName(QStringLiteral("Periode")).asInteger(),
                        t.fieldByName(QStringLiteral("Klok")).asInteger(),
                        t.fieldByName(QStringLiteral("Rekening")).asInteger());
        return rows;
    }

    // The rows of the history given, in the table's order (employee, account, period).
    static QStringList inOrder(const QList<HistoryRow> &rows)
    {
        // Sorts a copy by employee, account and period. With periods 3 and 4 of employee 5, the
        // order is 3 5 1, 4 5 1, 3 5 5, 4 5 5: the account counts before the period although key
        // prints the period first.
        QList<HistoryRow> sorted = rows;
        std::stable_sort(sorted.begin(), sorted.end(), [](const HistoryRow &a, const HistoryRow &b) {
            return std::tie(a.klok, a.rekening, a.periode) < std::tie(b.klok, b.rekening, b.periode);
        });
        QStringList keys;
        for (const HistoryRow &row : sorted)
            keys << key(row.periode, row.klok, row.rekening);
        return keys;
    }

    // Picks from postedHistory, not from what is stored, so the result describes the table only
    // while that history is the one in place, or after a change that the predicate expresses.
    static QStringList rowsWhere(const std::function<bool(const HistoryRow &)> &admitted)
    {
        QList<HistoryRow> rows;
        for (const HistoryRow &row : postedHistory())
            if (admitted(row))
                rows << row;
        return inOrder(rows);
    }

    // Ticks the boxes given (Periode, Nommer, Rekening, Kode) with their values, as the user does.
    static void filterOn(TTabbedJoernaalDlg &dialog, const std::array<std::optional<QString>, 4> &values)
    {
        // Both arrays follow the order of the values given: period, number, account, code. The
        // same index must mean the same filter in both, and in ticks as well.
        QCheckBox *boxes[] = {dialog.CheckBox2, dialog.CheckBox3, dialog.CheckBox4, dialog.CheckBox5};
        QLineEdit *edits[] = {dialog.Edit6, dialog.Edit7, dialog.Edit8, dialog.Edit20};
        for (int i = 0; i < 4; ++i) {
            // The text is put in before the box is clicked, because the click is what makes the
            // page read it. A missing value clears the text.
            edits[i]->setText(values[size_t(i)].value_or(QString()));
            // A click toggles, so a box is clicked only when its state differs from the wanted
            // one. It follows that giving a new value for a box that is ticked already changes the
            // text but sends no click. click() is used because setChecked() would not emit the
            // clicked signal.
            if (boxes[i]->isChecked() != values[size_t(i)].has_value())
                boxes[i]->click();
        }
    }

    static std::array<bool, 4> ticks(const TTabbedJoernaalDlg &dialog)
    {
        // Same order as filterOn, so a case can list values and expected ticks side by side. A
        // value the page rejects shows up here as a box that is off again.
        return {dialog.CheckBox2->isChecked(), dialog.CheckBox3->isChecked(), dialog.CheckBox4->isChecked(),
                dialog.CheckBox5->isChecked()};
    }
};

// Starts with postedHistory in place. The second fixture name below shares this set-up, while the
// two after it start from the plain fixture and leave the history to each test.
class PaymentHistoryView : public PaymentHistoryFixture
{
protected:
    void SetUp() override
    {
        PaymentHistoryFixture::SetUp();
        setHistory(postedHistory());
    }
};

using PeriodRenumberDelete = PaymentHistoryView;
using HistoryCorrections = PaymentHistoryFixture;
using PaymentHistoryPage = PaymentHistoryFixture;

// Stands for a box left unticked. It differs from text(""), which ticks the box with nothing typed
// and draws a warning.
const std::optional<QString> none;

QString text(const char *value)
{
    return QString::fromLatin1(value);
}

} // namespace

TEST_F(PaymentHistoryView, TheTickedBoxesSelectTheRowsTogether)
{
    // Each case gives the values typed, the rows then shown, the messages, and the boxes still
    // ticked afterwards. A value that cannot be used costs just its own box: with abc as period
    // and 7 as number, the period box goes off with a warning and employee 7 is still filtered.
    // Spaces around a number are accepted, as in the account case.
    const struct
    {
        const char *name;
        std::array<std::optional<QString>, 4> boxes;
        QStringList rows;
        QStringList lines;
        std::array<bool, 4> ticked;
    } cases[] = {
        {"period and number",
         {text("3"), text("12"), none, none},
         {key(3, 12, 1), key(3, 12, 5), key(3, 12, 11), key(3, 12, 12), key(3, 12, 21)},
         {},
         {true, true, false, false}},
        {"none ticked: the whole history",
         {none, none, none, none},
         rowsWhere([](auto &) { return true; }),
         {},
         {}},
        {"a code in quotes",
         {none, none, none, text("'4141'")},
         rowsWhere([](const HistoryRow &r) { return r.rekening == 12; }),
         {},
         {false, false, false, true}},
        {"a code without quotes",
         {none, none, none, text("4141")},
         rowsWhere([](const HistoryRow &r) { return r.rekening == 12; }),
         {},
         {false, false, false, true}},
        {"a code with a quote in it is a value",
         {none, none, none, text("O'Brien")},
         {},
         {},
         {false, false, false, true}},
        {"account and period",
         {text(" 4 "), none, text("21"), none},
         {key(4, 5, 21), key(4, 7, 21), key(4, 12, 21)},
         {},
         {true, false, true, false}},
        {"a period that is no number: that box off, the others apply",
         {text("abc"), text("7"), none, none},
         rowsWhere([](const HistoryRow &r) { return r.klok == 7; }),
         {QStringLiteral("warning: Filterwaarde is ongeldig: 'abc'")},
         {false, true, false, false}},
        {"an empty number and an empty code",
         {none, text(""), text("5"), text("''")},
         rowsWhere([](const HistoryRow &r) { return r.rekening == 5; }),
         {QStringLiteral("warning: Filterwaarde is ongeldig: ''"),
          QStringLiteral("warning: Filterwaarde is ongeldig: ''''")},
         {false, false, true, false}},
    };
    for (const auto &c : cases) {
        const auto dialog = showDialog();
        // Opening the dialog is not what is tested here, so its messages are dropped and the
        // comparison below sees just those of the filter.
        ui->clearTranscript();
        // Each box clicked rebuilds the view from all four.
        filterOn(*dialog, c.boxes);
        EXPECT_EQ(view(), c.rows) << c.name;
        EXPECT_EQ(ticks(*dialog), c.ticked) << c.name;
        EXPECT_EQ(ui->lines(), c.lines) << c.name;
        // The table must be filtered exactly when at least one box stayed ticked. An array of four
        // false values is the unfiltered case, which here is the one where nothing was typed.
        EXPECT_EQ(dm().Table21.filtered(), (c.ticked != std::array<bool, 4>{})) << c.name;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
}

TEST_F(PaymentHistoryView, UntickingEveryBoxShowsTheWholeHistoryAgain)
{
    // Goes from a narrow view back to the full one in the same dialog, which the cases above do
    // not do, as they open a new dialog each time. The five rows are the five accounts of employee
    // 12 in period 3.
    const auto dialog = showDialog();
    filterOn(*dialog, {text("3"), text("12"), none, none});
    ASSERT_EQ(view().size(), 5);
    filterOn(*dialog, {none, none, none, none});
    EXPECT_EQ(view(), rowsWhere([](auto &) { return true; }));
    EXPECT_FALSE(dm().Table21.filtered());
    // The grid has a model of its own over the table. It is reloaded before counting, so the 45
    // shows that the grid too presents the full history and not just the table behind it.
    dialog->DBGrid2->datasetModel()->reload();
    EXPECT_EQ(dialog->DBGrid2->datasetModel()->rowCount(), 45);
}

TEST_F(PeriodRenumberDelete, RenumberingGivesTheViewTheNewPeriodAndUnticksThePeriodBox)
{
    // Builds the expected history by changing the period in the posted rows and sorting again,
    // since a new period can move a row. A from of 0 matches every period, which serves the case
    // without a filter.
    const auto periodOf = [](int from, int to) {
        QList<HistoryRow> rows = postedHistory();
        for (HistoryRow &row : rows)
            if (from == 0 || row.periode == from)
                row.periode = to;
        return inOrder(rows);
    };
    // The period box goes off after the change, while the others stay. So after 5 to 6 the view is
    // the whole history, and in the last case it is employee 7 with periods 4, 5 and 8: fifteen
    // rows, the renumbered ones behind the others of their account.
    const struct
    {
        const char *name;
        std::array<std::optional<QString>, 4> boxes;
        const char *answer;
        QStringList history;
        QStringList view;
    } cases[] = {
        {"period 5 to 6", {text("5"), none, none, none}, "6", periodOf(5, 6), periodOf(5, 6)},
        {"period 5 to itself", {text("5"), none, none, none}, "5", periodOf(5, 5), periodOf(5, 5)},
        {"no box: the whole history", {none, none, none, none}, "9", periodOf(0, 9), periodOf(0, 9)},
        {"period 3 of employee 7 to 8; the number box stays",
         {text("3"), text("7"), none, none},
         "8",
         [] {
             QList<HistoryRow> rows = postedHistory();
             for (HistoryRow &row : rows)
                 if (row.periode == 3 && row.klok == 7)
                     row.periode = 8;
             return inOrder(rows);
         }(),
         {key(4, 7, 1), key(5, 7, 1), key(8, 7, 1), key(4, 7, 5), key(5, 7, 5), key(8, 7, 5), key(4, 7, 11),
          key(5, 7, 11), key(8, 7, 11), key(4, 7, 12), key(5, 7, 12), key(8, 7, 12), key(4, 7, 21),
          key(5, 7, 21), key(8, 7, 21)}},
    };
    for (const auto &c : cases) {
        // The case before has renumbered the stored rows, so the history is put back before the
        // dialog opens.
        setHistory(postedHistory());
        const auto dialog = showDialog();
        filterOn(*dialog, c.boxes);
        ui->clearTranscript();
        // The answers are queued before the click because the command asks its questions while it
        // runs. Three confirmations come first and then the new number, in the order the
        // transcript below shows.
        ui->answer(Answer::Yes)
            .answer(Answer::Yes)
            .answer(Answer::Yes)
            .answerText(QString::fromLatin1(c.answer));
        dialog->Button5Click();
        EXPECT_EQ(
            ui->lines(),
            (QStringList{
                QStringLiteral("warning: Renumber a period - are you sure? -> Yes"),
                QStringLiteral("warning: You must filter this period  - did you filter the period? -> Yes"),
                QStringLiteral("warning: LAST WARNING - Renumber the filtered period - are you sure? -> Yes"),
                QStringLiteral("input New Period number: Enter the new period number! -> ") +
                    QString::fromLatin1(c.answer)}))
            << c.name;
        EXPECT_FALSE(dialog->CheckBox2->isChecked()) << c.name;
        EXPECT_EQ(view(), c.view) << c.name;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
        // The view alone could hide a row that was changed wrongly or not at all, so the stored
        // rows are read again through a table without a filter. The index gives them the order
        // employee, account, period that inOrder uses; without it the lists would not line up.
        platform::db::Table t(folder(), QStringLiteral("TRSAKSIE.DB"));
        t.setIndexName(QStringLiteral("klokrekper"));
        t.open();
        QStringList stored;
        for (t.first(); !t.eof(); t.next())
            stored << key(t.fieldByName(QStringLiteral("Periode")).asInteger(),
                          t.fieldByName(QStringLiteral("Klok")).asInteger(),
                          t.fieldByName(QStringLiteral("Rekening")).asInteger());
        EXPECT_EQ(stored, c.history) << c.name;
    }
}

TEST_F(PeriodRenumberDelete, RenumberingRefusedOrCancelledChangesNothing)
{
    // Taken once before the loop, since no case may change the history. It includes the row
    // numbers, so a row deleted and written again would be noticed too.
    const QStringList before = dump();
    const QString q1 = QStringLiteral("warning: Renumber a period - are you sure? -> ");
    const QString q2 =
        QStringLiteral("warning: You must filter this period  - did you filter the period? -> ");
    const QString q3 =
        QStringLiteral("warning: LAST WARNING - Renumber the filtered period - are you sure? -> ");
    const QString input = QStringLiteral("input New Period number: Enter the new period number! -> ");
    // Each case stops one step further on: at one of the three questions, at the input, or at the
    // text typed. The number is checked after it is entered, so the two bad numbers still show the
    // input line before the error. 70000 is a valid integer in general but too large for a period,
    // and gets the same message as x.
    const struct
    {
        const char *name;
        QList<Answer> answers;
        std::optional<QString> typed;
        QStringList lines;
    } cases[] = {
        {"No at the first", {Answer::No}, std::nullopt, {q1 + "No"}},
        {"No at the second", {Answer::Yes, Answer::No}, std::nullopt, {q1 + "Yes", q2 + "No"}},
        {"No at the last",
         {Answer::Yes, Answer::Yes, Answer::No},
         std::nullopt,
         {q1 + "Yes", q2 + "Yes", q3 + "No"}},
        {"cancelled",
         {Answer::Yes, Answer::Yes, Answer::Yes},
         std::nullopt,
         {q1 + "Yes", q2 + "Yes", q3 + "Yes", input + "Cancel"}},
        {"not a number",
         {Answer::Yes, Answer::Yes, Answer::Yes},
         QStringLiteral("x"),
         {q1 + "Yes", q2 + "Yes", q3 + "Yes", input + "x",
          QStringLiteral("error: 'x' is not a valid integer value")}},
        {"beyond a period number",
         {Answer::Yes, Answer::Yes, Answer::Yes},
         QStringLiteral("70000"),
         {q1 + "Yes", q2 + "Yes", q3 + "Yes", input + "70000",
          QStringLiteral("error: '70000' is not a valid integer value")}},
    };
    for (const auto &c : cases) {
        const auto dialog = showDialog();
        filterOn(*dialog, {text("5"), none, none, none});
        ui->clearTranscript();
        for (Answer a : c.answers)
            ui->answer(a);
        // A case whose last expected line is the input prompt is the cancelled one. For x and
        // 70000 the last line is the error, so the typed text is queued instead. The refused cases
        // reach neither branch's prompt and queue just their answers.
        if (c.lines.last().startsWith(input))
            ui->cancelText();
        else if (c.typed)
            ui->answerText(*c.typed);
        dialog->Button5Click();
        EXPECT_EQ(ui->lines(), c.lines) << c.name;
        EXPECT_EQ(dump(), before) << c.name;
        // The box goes off only when the renumbering was carried out. Left ticked here, it shows
        // that the view still stands on period 5 and the user can try again.
        EXPECT_TRUE(dialog->CheckBox2->isChecked()) << c.name;
        EXPECT_EQ(ui->problems(), QStringList()) << c.name;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
}

TEST_F(PeriodRenumberDelete, DeletingRemovesTheViewAndUnticksThePeriodBox)
{
    const QStringList lines{
        QStringLiteral("warning: Delete a period - are you sure? -> Yes"),
        QStringLiteral("warning: You must filter this period first - did you filter the period? -> Yes"),
        QStringLiteral("warning: LAST WARNING - Delete the filtered period - are you sure? -> Yes")};
    // The history column is what remains stored, the view column what the page shows straight
    // after. With period 5 and account 21 given, three rows go, one for each employee. The period
    // box is then off and the account box still on, so the six levy rows of periods 3 and 4 come
    // into view.
    const struct
    {
        const char *name;
        std::array<std::optional<QString>, 4> boxes;
        QStringList history, view;
    } cases[] = {
        {"the levy rows of period 5",
         {text("5"), none, text("21"), none},
         rowsWhere([](const HistoryRow &r) { return !(r.periode == 5 && r.rekening == 21); }),
         {key(3, 5, 21), key(4, 5, 21), key(3, 7, 21), key(4, 7, 21), key(3, 12, 21), key(4, 12, 21)}},
        {"no box: the whole history", {none, none, none, none}, {}, {}},
    };
    for (const auto &c : cases) {
        setHistory(postedHistory());
        const auto dialog = showDialog();
        filterOn(*dialog, c.boxes);
        ui->clearTranscript();
        ui->answer(Answer::Yes).answer(Answer::Yes).answer(Answer::Yes);
        dialog->Button8Click();
        EXPECT_EQ(ui->lines(), lines) << c.name;
        EXPECT_FALSE(dialog->CheckBox2->isChecked()) << c.name;
        EXPECT_EQ(view(), c.view) << c.name;
        // The remaining boxes are cleared to compare the whole history, which proves that rows
        // outside the filter were left alone.
        filterOn(*dialog, {none, none, none, none});
        EXPECT_EQ(view(), c.history) << c.name;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
}

TEST_F(PeriodRenumberDelete, DeletingRefusedChangesNothing)
{
    const QStringList before = dump();
    // Answers No at the first, second and third question in turn. With noAt at 2, two Yes answers
    // precede the No and three lines are expected; a further line would mean the command went on
    // after the refusal.
    for (int noAt = 0; noAt < 3; ++noAt) {
        const auto dialog = showDialog();
        filterOn(*dialog, {text("5"), none, none, none});
        ui->clearTranscript();
        for (int i = 0; i < noAt; ++i)
            ui->answer(Answer::Yes);
        ui->answer(Answer::No);
        dialog->Button8Click();
        EXPECT_EQ(ui->lines().size(), noAt + 1) << noAt;
        EXPECT_TRUE(ui->lines().last().endsWith(QStringLiteral("-> No"))) << noAt;
        EXPECT_EQ(dump(), before) << noAt;
        EXPECT_TRUE(dialog->CheckBox2->isChecked()) << noAt;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
}

namespace {

// Adds a second payroll beside the open one as the source of a merge. sourceRow supplies the
// values that are stored, sourceText the same rows as dumpHistory would print them, and sources
// and appended give the expected and the actual new rows in the same sorted form, ready to
// compare.
class HistoryMerge : public PaymentHistoryFixture
{
protected:
    void SetUp() override
    {
        PaymentHistoryFixture::SetUp();
        setHistory(postedHistory());
        other = QDir(open->home()).filePath(QStringLiteral("TWEEDE"));
        QDir().mkpath(other);
        // The table file is taken from the home folder and not from the open payroll that
        // setHistory has just filled. The tests count on the other history holding the 250 rows
        // written below and nothing else.
        platform::db::TableFiles::copy(open->home(), QStringLiteral("TRSAKSIE.DB"), other);
        platform::db::Table t(other, QStringLiteral("TRSAKSIE.DB"));
        t.open();
        platform::db::Transaction unit(other, {QStringLiteral("TRSAKSIE.DB")});
        for (int i = 0; i < 250; ++i) {
            t.append();
            // Binding the pairs by field name lets sourceRow decide which fields are filled and in
            // which order.
            for (const auto &[field, value] : sourceRow(i))
                t.fieldByName(field).setValue(value);
            t.post();
        }
        unit.commit();
    }

    // Row i of the other payroll: employees 1 to 7, periods 1 to 5, every field filled.
    static Values sourceRow(int i)
    {
        // The remainders give each row its place: row 2 is period 3, employee 3, account 11, and
        // so a debit of 102.00. Accounts 1 and 5 carry their amount as credit instead. Row number
        // i goes into the reference, the date and the description, so no two rows of the source
        // have the same values.
        const int accounts[] = {1, 5, 11, 12};
        const int account = accounts[i % 4];
        return {{QStringLiteral("Periode"), 1 + i % 5},
                {QStringLiteral("Klok"), 1 + i % 7},
                {QStringLiteral("Rekening"), account},
                {QStringLiteral("Datum"), QDate(2025, 3, 1).addDays(i)},
                {QStringLiteral("Verwysing"), QStringLiteral("V%1").arg(i)},
                {QStringLiteral("Hoev"), 0.5 * i},
                {QStringLiteral("Tarief"), 10.25},
                {account > 10 ? QStringLiteral("Debiet") : QStringLiteral("Krediet"), 100.0 + i},
                {QStringLiteral("Beskrywing"), QStringLiteral("Ry %1").arg(i)},
                {QStringLiteral("Bygewerk"), QStringLiteral("Piet")},
                {QStringLiteral("Kode"), QStringLiteral("36%1").arg(i % 100, 2, 10, QLatin1Char('0'))},
                {QStringLiteral("Ind"), QStringLiteral("Y")},
                {QStringLiteral("Klaringno"), QStringLiteral("K%1").arg(i)}};
    }

    // The text of source row i as the history shows it, written from the values above.
    static QString sourceText(int i)
    {
        // The values are worked out again here and not taken from sourceRow, so that a value lost
        // or altered on the way through the table shows as a difference. A change to the rule in
        // one method has to be made in the other as well.
        const int accounts[] = {1, 5, 11, 12};
        const int account = accounts[i % 4];
        const QString amount = QString::number(100.0 + i, 'f', 2);
        return QStringList{QString::number(1 + i % 5),
                           QString::number(1 + i % 7),
                           QString::number(account),
                           QDate(2025, 3, 1).addDays(i).toString(Qt::ISODate),
                           QStringLiteral("V%1").arg(i),
                           QString::number(0.5 * i, 'f', 2),
                           QStringLiteral("10.25"),
                           account > 10 ? amount : QString(),
                           account > 10 ? QString() : amount,
                           QStringLiteral("Ry %1").arg(i),
                           QStringLiteral("Piet"),
                           QStringLiteral("36%1").arg(i % 100, 2, 10, QLatin1Char('0')),
                           QStringLiteral("Y"),
                           QStringLiteral("K%1").arg(i)}
            .join(QLatin1Char('|'));
    }

    // The rows after the 45 of the open payroll, without their row numbers, sorted; and their
    // row numbers, which must all be new.
    QStringList appended(QList<int> *numbers = nullptr) const
    {
        // The first 45 rows of the dump are the open payroll's own, so this holds for histories
        // set from postedHistory. The rows are sorted because the tests fix which rows a merge
        // adds, not the order in which it adds them.
        QStringList rows;
        const QStringList all = dump();
        for (const QString &row : all.mid(45)) {
            const qsizetype colon = row.indexOf(QLatin1Char(':'));
            // The numbers are collected in dump order, before the sort, and are optional because
            // most callers compare just the values.
            if (numbers)
                *numbers << row.left(colon).toInt();
            rows << row.mid(colon + 1);
        }
        rows.sort();
        return rows;
    }

    static QStringList sources(const std::function<bool(int)> &chosen, int times = 1)
    {
        // The predicate gets the row's index, not its period or employee. Period 3 is therefore i
        // % 5 == 2, which picks 50 of the 250 rows.
        QStringList rows;
        for (int n = 0; n < times; ++n)
            for (int i = 0; i < 250; ++i)
                if (chosen(i))
                    rows << sourceText(i);
        rows.sort();
        return rows;
    }

    void merge(TTabbedJoernaalDlg &dialog, bool onePeriod) const
    {
        // Both merge commands ask twice. The answers have to be waiting before the click, since
        // the command does not return until it has finished.
        ui->answer(Answer::Yes).answer(Answer::Yes);
        if (onePeriod)
            dialog.SpeedButton8Click();
        else
            dialog.SpeedButton7Click();
    }

    // Folder of the second payroll, set in SetUp. Tests write to it directly to let the source
    // grow between two merges.
    QString other;
};

} // namespace

TEST_F(HistoryMerge, AddAppendsEverySourceRowOnceWithNewNumbers)
{
    // Kept whole, row numbers included, to show that the merge neither changes nor renumbers what
    // was there. Employee 5 of the source is where i % 7 is 4, thus rows 4, 11 and so on to 249:
    // 36 rows, the count expected further down.
    const QStringList before = dump();
    const auto dialog = showDialog();
    dialog->Edit9->setText(QStringLiteral("TWEEDE"));
    ui->clearTranscript();
    merge(*dialog, false);
    EXPECT_EQ(
        ui->lines(),
        (QStringList{QStringLiteral("information: Merge history of two companies? -> Yes"),
                     QStringLiteral("information: FINAL WARNING - Merge history of two companies? -> Yes")}));
    EXPECT_EQ(dump().mid(0, 45), before);
    QList<int> numbers;
    EXPECT_EQ(appended(&numbers), sources([](int) { return true; }));
    ASSERT_EQ(numbers.size(), 250);
    // Row numbers rise in the dump, so the last row of the old history has the highest one. A
    // merged row that brought its number along from the source could fall at or below it.
    const int lastBefore = before.last().section(QLatin1Char(':'), 0, 0).toInt();
    for (int n : numbers)
        EXPECT_GT(n, lastBefore);
    // Employee 5 of the other payroll is merged into this payroll's employee 5 unchanged.
    EXPECT_EQ(appended().filter(QRegularExpression(QStringLiteral("^\\d+\\|5\\|"))).size(), 36);
    // The command must leave the page as it found it: the progress bar back at zero and the table
    // on the source closed.
    EXPECT_EQ(dialog->ProgressBar1->value(), 0);
    EXPECT_FALSE(dialog->Table1.active());

    // Again: every row is there already, none is appended twice, and the user is told.
    ui->clearTranscript();
    // Same source, same dialog. The first run had nothing to skip and showed no count; this one
    // skips all 250 rows and says so.
    merge(*dialog, false);
    EXPECT_EQ(
        ui->lines(),
        (QStringList{QStringLiteral("information: Merge history of two companies? -> Yes"),
                     QStringLiteral("information: FINAL WARNING - Merge history of two companies? -> Yes"),
                     QStringLiteral("message: 0 rye bygevoeg; 250 rye was reeds in die geskiedenis en is nie "
                                    "weer bygevoeg nie")}));
    EXPECT_EQ(appended(), sources([](int) { return true; }));
}

TEST_F(HistoryMerge, ASecondMergeAppendsOnlyWhatTheSourceGainedSince)
{
    const auto dialog = showDialog();
    dialog->Edit9->setText(QStringLiteral("TWEEDE"));
    // Merging one period first leaves the history with part of the source, so the full merge after
    // it has to add some rows and skip others.
    dialog->Edit14->setText(QStringLiteral("3"));
    merge(*dialog, true);
    EXPECT_EQ(appended(), sources([](int i) { return i % 5 == 2; }));
    // "Add" after "Add Period": the other periods' 200 rows.
    ui->clearTranscript();
    merge(*dialog, false);
    EXPECT_EQ(ui->lines().last(),
              QStringLiteral("message: 200 rye bygevoeg; 50 rye was reeds in die geskiedenis en is nie weer "
                             "bygevoeg nie"));
    EXPECT_EQ(appended(), sources([](int) { return true; }));
    // The source gains a second row with the values of its row 0, and a new row: both are merged,
    // each row of the history standing for one source row.
    {
        platform::db::Table t(other, QStringLiteral("TRSAKSIE.DB"));
        t.open();
        // Row 250 is new: period 1, employee 6, account 11. Row 0 is a repeat, so the source now
        // has two rows with those values and the history has one. Matching is by number of rows
        // and not by mere presence, hence one of the two is added: 2 added, 250 skipped.
        for (const Values &row : {sourceRow(0), sourceRow(250)}) {
            t.append();
            for (const auto &[field, value] : row)
                t.fieldByName(field).setValue(value);
            t.post();
        }
    }
    ui->clearTranscript();
    merge(*dialog, false);
    EXPECT_EQ(ui->lines().last(),
              QStringLiteral("message: 2 rye bygevoeg; 250 rye was reeds in die geskiedenis en is nie weer "
                             "bygevoeg nie"));
    // The repeated row must appear twice in the result. The two texts are added at the end, so the
    // list is sorted again to match appended.
    QStringList expected = sources([](int) { return true; }) + QStringList{sourceText(0), sourceText(250)};
    expected.sort();
    EXPECT_EQ(appended(), expected);
}

TEST_F(HistoryMerge, AddPeriodAppendsOnlyThatPeriodAndKeepsTheView)
{
    // A period that the source does not have is no error: the two questions are asked, nothing is
    // added and no message follows.
    const struct
    {
        const char *name;
        const char *period;
        QStringList rows;
    } cases[] = {
        {"period 3", "3", sources([](int i) { return i % 5 == 2; })},
        {"a period the source lacks", "99", {}},
    };
    for (const auto &c : cases) {
        // Without this the second case would find the 50 rows of the first still there, and
        // appended would return them.
        setHistory(postedHistory());
        const auto dialog = showDialog();
        filterOn(*dialog, {none, text("12"), none, none});
        // The folder is typed in small letters although it was created as TWEEDE, so the name must
        // be found whatever its case.
        dialog->Edit9->setText(QStringLiteral("tweede"));
        dialog->Edit14->setText(QString::fromLatin1(c.period));
        ui->clearTranscript();
        merge(*dialog, true);
        EXPECT_EQ(ui->lines(),
                  (QStringList{
                      QStringLiteral("information: Merge the selected period to the current company? -> Yes"),
                      QStringLiteral("information: FINAL WARNING - Merge the selected period to the current "
                                     "company? -> Yes")}))
            << c.name;
        EXPECT_EQ(appended(), c.rows) << c.name;
        EXPECT_TRUE(dm().Table21.filtered()) << c.name;
        // Employee 12 has 15 rows before the merge and the source holds employees 1 to 7, so the
        // view keeps its filter and its size while rows outside it are added.
        EXPECT_EQ(view().size(), 15) << c.name;
        EXPECT_FALSE(dialog->Table1.active()) << c.name;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
}

TEST_F(HistoryMerge, ASourceThatIsNoOtherPayrollIsRefusedBeforeAnyQuestion)
{
    // The message shows the full path, put together from the home folder, the text typed and the
    // file name. The text goes in unchanged: a/b keeps its slash, and an empty text leaves two
    // separators in a row.
    const QString home = QDir::toNativeSeparators(open->home()) + QDir::separator();
    const QString sep = QDir::separator();
    // A source must be a single folder beside the open payroll, and a different one. Two folders
    // in a row and the folder above are reported as not found. The open payroll itself gets its
    // own message, also when its name is typed in other letters.
    const struct
    {
        const char *name;
        QString folder;
        bool onePeriod;
        QStringList lines;
    } cases[] = {
        {"no such payroll",
         QStringLiteral("Nonexistent"),
         false,
         {QStringLiteral("message: File not found"),
          QStringLiteral("message: ") + home + "Nonexistent" + sep + "trsaksie.db"}},
        {"no such payroll, one period",
         QStringLiteral("Nonexistent"),
         true,
         {QStringLiteral("message: File not found"),
          QStringLiteral("message: ") + home + "Nonexistent" + sep + "trsaksie.db"}},
        {"a path of two folders",
         QStringLiteral("a/b"),
         false,
         {QStringLiteral("message: File not found"),
          QStringLiteral("message: ") + home + "a/b" + sep + "trsaksie.db"}},
        {"the folder above",
         QStringLiteral(".."),
         false,
         {QStringLiteral("message: File not found"),
          QStringLiteral("message: ") + home + ".." + sep + "trsaksie.db"}},
        {"empty",
         QString(),
         false,
         {QStringLiteral("message: File not found"),
          QStringLiteral("message: ") + home + sep + "trsaksie.db"}},
        {"the open payroll",
         QStringLiteral("LONE2024"),
         false,
         {QStringLiteral("error: Dit is die oop loonstelsel: kies 'n ander")}},
        {"the open payroll in other letters",
         QStringLiteral("lone2024"),
         true,
         {QStringLiteral("error: Dit is die oop loonstelsel: kies 'n ander")}},
    };
    const QStringList before = dump();
    for (const auto &c : cases) {
        // No answers are queued: the refusal has to come before the first question, and the exact
        // list of lines below would show any question that was asked.
        const auto dialog = showDialog();
        dialog->Edit9->setText(c.folder);
        ui->clearTranscript();
        if (c.onePeriod)
            dialog->SpeedButton8Click();
        else
            dialog->SpeedButton7Click();
        EXPECT_EQ(ui->lines(), c.lines) << c.name;
        EXPECT_EQ(dump(), before) << c.name;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
}

TEST_F(HistoryMerge, NoOrABadPeriodAppendsNothing)
{
    const QStringList before = dump();
    // The last line is compared by its beginning, because for the two unusable sources the wording
    // after the prefix comes from the engine. The folder has a default, so a case names one just
    // when it is not the good source.
    const struct
    {
        const char *name;
        bool onePeriod;
        QList<Answer> answers;
        const char *period;
        QString last; // the last line shown, or its beginning
        const char *folder = "TWEEDE";
    } cases[] = {
        {"No at the first",
         false,
         {Answer::No},
         "3",
         QStringLiteral("information: Merge history of two companies? -> No")},
        {"No at the last",
         false,
         {Answer::Yes, Answer::No},
         "3",
         QStringLiteral("information: FINAL WARNING - Merge history of two companies? -> No")},
        {"No at the period's last",
         true,
         {Answer::Yes, Answer::No},
         "3",
         QStringLiteral(
             "information: FINAL WARNING - Merge the selected period to the current company? -> No")},
        {"a period that is no number",
         true,
         {Answer::Yes, Answer::Yes},
         "drie",
         QStringLiteral("error: 'drie' is not a valid integer value")},
        {"a damaged source", false, {Answer::Yes, Answer::Yes}, "3", QStringLiteral("error: "), "KAPOT"},
        {"a source of another table",
         true,
         {Answer::Yes, Answer::Yes},
         "3",
         QStringLiteral("error: "),
         "ANDER"},
    };
    // A file that is no table, and a table of other fields under the history's name.
    for (const char *name : {"KAPOT", "ANDER"})
        QDir().mkpath(QDir(open->home()).filePath(QString::fromLatin1(name)));
    {
        // The file is closed at the end of this block, so its bytes are on disk before a merge
        // tries to open it. Its name differs in case from the one below, and both must be found: a
        // file not found would end in a message, not in the expected error.
        QFile damaged(QDir(open->home()).filePath(QStringLiteral("KAPOT/Trsaksie.DB")));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
    }
    // This source is a sound table, but of leave records. It gets past opening and must be stopped
    // because it lacks the history's fields.
    platform::db::TableFiles::copy(open->home(), QStringLiteral("LEAVE.DB"),
                                   QDir(open->home()).filePath(QStringLiteral("ANDER")));
    // The copy keeps the table's own name, so it is renamed to the one the merge looks for.
    ASSERT_TRUE(QFile::rename(QDir(open->home()).filePath(QStringLiteral("ANDER/LEAVE.DB")),
                              QDir(open->home()).filePath(QStringLiteral("ANDER/trsaksie.db"))));
    for (const auto &c : cases) {
        const auto dialog = showDialog();
        dialog->Edit9->setText(QString::fromLatin1(c.folder));
        dialog->Edit14->setText(QString::fromLatin1(c.period));
        ui->clearTranscript();
        for (Answer a : c.answers)
            ui->answer(a);
        if (c.onePeriod)
            dialog->SpeedButton8Click();
        else
            dialog->SpeedButton7Click();
        EXPECT_TRUE(ui->lines().last().startsWith(c.last))
            << c.name << ": " << ui->lines().last().toStdString();
        // The damaged and the foreign source fail after both confirmations, when the work has
        // begun. The history must still be as before, with the source closed and the progress bar
        // back at zero.
        EXPECT_EQ(dump(), before) << c.name;
        EXPECT_FALSE(dialog->Table1.active()) << c.name;
        EXPECT_EQ(dialog->ProgressBar1->value(), 0) << c.name;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
}

namespace {

// A correction row as the commands append it: only Periode, Klok, Rekening, Debiet, Beskrywing
// and Kode filled.
QString correction(int periode, int klok, int rekening, const char *debiet)
{
    // The account decides the description and the code: 21 gives SDL contribution with 4142, any
    // other account gives UIF contribution with 4141. The amount is passed as text because it must
    // appear with two decimals, also when it is zero.
    const bool sdl = rekening == 21;
    return QStringList{QString::number(periode),
                       QString::number(klok),
                       QString::number(rekening),
                       {},
                       {},
                       {},
                       {},
                       QString::fromLatin1(debiet),
                       {},
                       sdl ? QStringLiteral("SDL contribution") : QStringLiteral("UIF contribution"),
                       {},
                       sdl ? QStringLiteral("4142") : QStringLiteral("4141"),
                       {},
                       {}}
        .join(QLatin1Char('|'));
}

// The rows after the first `kept`, without their row numbers, in row-number order.
QStringList after(const QStringList &dump, qsizetype kept)
{
    // Unlike appended in the merge tests this keeps the order, since the corrections are expected
    // in a fixed sequence. Everything after the first colon is kept, so a colon inside a
    // description does no harm.
    QStringList rows;
    for (const QString &row : dump.mid(kept))
        rows << row.section(QLatin1Char(':'), 1);
    return rows;
}

} // namespace

TEST_F(HistoryCorrections, TheLevyIsOnePercentOfThePeriodsEarningsPerPaySheetEmployee)
{
    // The question ends the same way in every case because it comes first: even with a From that
    // is no number the user confirms before the error appears.
    const QString levyQuestion = QStringLiteral("warning: Bring SDL afterwards into account - not processed "
                                                "during the tax year - Are you sure ? -> Yes");
    const QString zeroQuestion = QStringLiteral("warning: Create SDL zero amounts -  Are you sure ? -> Yes");
    // Accounts below 11 count as earnings: 1000 and 500 give a levy of 15.00. 1234.50 gives
    // 12.345, written as 12.35. An employee with rows in the period but no earnings gets 0.00, one
    // without rows gets none, and number 99 gets none for want of a pay-sheet record. An employee
    // and period with a levy row already, meaning account 21 and code 4142 together, is skipped.
    const struct
    {
        const char *name;
        bool levy;
        QList<HistoryRow> history;
        const char *from, *to;
        QStringList appended;
        QStringList lines;
    } cases[] = {
        {"earnings of two accounts, tax not counted",
         true,
         {{3, 5, 1, 0, 1000.0}, {3, 5, 5, 0, 500.0}, {3, 5, 11, 150.0, 0}},
         "3",
         "3",
         {correction(3, 5, 21, "15.00")},
         {}},
        {"a third decimal of 5 rounds up",
         true,
         {{3, 5, 1, 0, 1234.50}},
         "3",
         "3",
         {correction(3, 5, 21, "12.35")},
         {}},
        {"a third decimal of 3 rounds down",
         true,
         {{3, 5, 1, 0, 333.33}},
         "3",
         "3",
         {correction(3, 5, 21, "3.33")},
         {}},
        {"no row in the period", true, {{4, 5, 1, 0, 1000.0}}, "3", "3", {}, {}},
        {"rows only from account 11 on",
         true,
         {{3, 5, 11, 100.0, 0}, {3, 5, 12, 10.0, 0}},
         "3",
         "3",
         {correction(3, 5, 21, "0.00")},
         {}},
        {"no pay-sheet record", true, {{3, 99, 1, 0, 1000.0}}, "3", "3", {}, {}},
        {"periods in turn, employees in pay-sheet order",
         true,
         {{4, 5, 1, 0, 200.0}, {3, 12, 1, 0, 300.0}, {3, 5, 1, 0, 100.0}, {5, 7, 1, 0, 700.0}},
         "3",
         "4",
         {correction(3, 5, 21, "1.00"), correction(3, 12, 21, "3.00"), correction(4, 5, 21, "2.00")},
         {}},
        {"zero amounts",
         false,
         {{3, 5, 1, 0, 1000.0}, {4, 7, 11, 10.0, 0}},
         "3",
         "5",
         {correction(3, 5, 21, "0.00"), correction(4, 7, 21, "0.00")},
         {}},
        {"a levy row there already, the posting's or an earlier run's",
         true,
         {{3, 5, 1, 0, 1000.0},
          {3, 5, 21, 10.0, 0, "4142", "Employer SDL contribution"},
          {4, 5, 1, 0, 500.0},
          {4, 12, 1, 0, 800.0},
          {4, 12, 21, 8.0, 0, "4142", "SDL contribution"}},
         "3",
         "4",
         {correction(4, 5, 21, "5.00")},
         {}},
        {"account 21 without the code, or the code on another account, is no levy row",
         true,
         {{3, 5, 1, 0, 1000.0},
          {3, 5, 21, 10.0, 0, "", "Ander"},
          {3, 12, 1, 0, 200.0},
          {3, 12, 30, 5.0, 0, "4142"}},
         "3",
         "3",
         {correction(3, 5, 21, "10.00"), correction(3, 12, 21, "2.00")},
         {}},
        {"zero amounts where a levy row is there already",
         false,
         {{3, 5, 1, 0, 1000.0},
          {3, 5, 21, 10.0, 0, "4142", "Employer SDL contribution"},
          {3, 7, 1, 0, 100.0}},
         "3",
         "3",
         {correction(3, 7, 21, "0.00")},
         {}},
        {"To below From", true, {{3, 5, 1, 0, 1000.0}}, "4", "3", {}, {}},
        {"From that is no number",
         true,
         {{3, 5, 1, 0, 1000.0}},
         "x",
         "3",
         {},
         {QStringLiteral("error: 'x' is not a valid integer value")}},
    };
    for (const auto &c : cases) {
        setHistory(c.history);
        const QStringList before = dump();
        const auto dialog = showDialog();
        // The filter is on employee 7, while the expected corrections are for 5 and 12 in most
        // cases. It shows that the commands work on the whole history and not on the view.
        filterOn(*dialog, {none, text("7"), none, none});
        dialog->Edit10->setText(QString::fromLatin1(c.from));
        dialog->Edit11->setText(QString::fromLatin1(c.to));
        ui->clearTranscript();
        ui->answer(Answer::Yes);
        if (c.levy)
            dialog->BitBtn11Click();
        else
            dialog->BitBtn18Click();
        EXPECT_EQ(ui->lines(), QStringList{c.levy ? levyQuestion : zeroQuestion} + c.lines) << c.name;
        // One dump serves both checks: the old rows must come first and unchanged, and whatever
        // follows them is what the command added.
        const QStringList now = dump();
        EXPECT_EQ(now.mid(0, before.size()), before) << c.name;
        EXPECT_EQ(after(now, before.size()), c.appended) << c.name;
        // The run leaves the history unfiltered, the boxes as they were; a bad range changes nothing.
        EXPECT_EQ(dm().Table21.filtered(), !c.lines.isEmpty()) << c.name;
        EXPECT_TRUE(dialog->CheckBox3->isChecked()) << c.name;
        EXPECT_EQ(dialog->ProgressBar1->value(), 0) << c.name;
        EXPECT_EQ(dialog->ProgressBar2->value(), 0) << c.name;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
}

TEST_F(HistoryCorrections, UifZeroRowsGoToEveryNumberOfTheRangeWithRowsInThePeriod)
{
    // Unlike the levy, this goes by the range of numbers and needs no pay-sheet record, so 99 gets
    // a row. In the second case 12 lies between 7 and 99 but has a UIF row in period 3 and is
    // passed over. Of periods 1 to 12, just those in which the employee has rows get one. A range
    // that runs backwards adds nothing and shows no error.
    const struct
    {
        const char *name;
        const char *from, *to, *fromWorker, *toWorker;
        QStringList appended;
        QStringList lines;
    } cases[] = {
        {"employee 5, periods 1 to 12",
         "1",
         "12",
         "5",
         "5",
         {correction(3, 5, 12, "0.00"), correction(4, 5, 12, "0.00"), correction(5, 5, 12, "0.00")},
         {}},
        {"numbers on the pay sheet or not, none where a UIF row is there already",
         "3",
         "3",
         "7",
         "99",
         {correction(3, 7, 12, "0.00"), correction(3, 99, 12, "0.00")},
         {}},
        {"To worker below From worker", "1", "12", "7", "5", {}, {}},
        {"To Period below From Period", "5", "3", "5", "5", {}, {}},
        {"a worker that is no number",
         "1",
         "12",
         "5",
         "x",
         {},
         {QStringLiteral("error: 'x' is not a valid integer value")}},
    };
    // Employees 5 and 7 pay no UIF; 12 does.
    QList<HistoryRow> history;
    // Takes the UIF rows away from employees 5 and 7, so that there is something to add for them
    // and a row to respect for 12.
    for (const HistoryRow &row : postedHistory())
        if (row.rekening != 12 || row.klok == 12)
            history << row;
    // One row is enough to make number 99 present in period 3.
    history << HistoryRow{3, 99, 1, 0, 50.0};
    for (const auto &c : cases) {
        setHistory(history);
        const QStringList before = dump();
        const auto dialog = showDialog();
        dialog->Edit10->setText(QString::fromLatin1(c.from));
        dialog->Edit11->setText(QString::fromLatin1(c.to));
        dialog->Edit12->setText(QString::fromLatin1(c.fromWorker));
        dialog->Edit13->setText(QString::fromLatin1(c.toWorker));
        ui->clearTranscript();
        ui->answer(Answer::Yes);
        dialog->BitBtn19Click();
        EXPECT_EQ(ui->lines(),
                  QStringList{QStringLiteral(
                      "warning: Create UIF zero amounts for selected employees -  Are you sure ? -> Yes")} +
                      c.lines)
            << c.name;
        const QStringList now = dump();
        EXPECT_EQ(now.mid(0, before.size()), before) << c.name;
        EXPECT_EQ(after(now, before.size()), c.appended) << c.name;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
}

TEST_F(HistoryCorrections, ASecondRunAddsNoRowThatIsThereAlready)
{
    using Command = void (TTabbedJoernaalDlg::*)();
    // Pointers to the three handlers let a case be a plain list of commands to run one after
    // another in the same dialog.
    const Command levy = &TTabbedJoernaalDlg::BitBtn11Click;
    const Command zero = &TTabbedJoernaalDlg::BitBtn18Click;
    const Command uif = &TTabbedJoernaalDlg::BitBtn19Click;
    // The third case matters most: the zero command must respect the levy of the run before. Had
    // it added 0.00 rows next to the 10.00 and 3.00, the period would hold two levy rows for one
    // employee.
    const struct
    {
        const char *name;
        QList<Command> runs;
        QStringList appended;
    } cases[] = {
        {"the levy twice", {levy, levy}, {correction(3, 5, 21, "10.00"), correction(4, 5, 21, "3.00")}},
        {"zero amounts twice", {zero, zero}, {correction(3, 5, 21, "0.00"), correction(4, 5, 21, "0.00")}},
        {"zero amounts after the levy",
         {levy, zero},
         {correction(3, 5, 21, "10.00"), correction(4, 5, 21, "3.00")}},
        {"UIF twice", {uif, uif}, {correction(3, 5, 12, "0.00"), correction(4, 5, 12, "0.00")}},
    };
    for (const auto &c : cases) {
        // Two periods with earnings of 1000 and 300 give a levy of 10.00 and 3.00. The period
        // fields keep their initial 1 to 12, which covers both.
        setHistory({{3, 5, 1, 0, 1000.0}, {4, 5, 1, 0, 300.0}});
        const QStringList before = dump();
        const auto dialog = showDialog();
        // Only the UIF command reads the two worker fields; they are set for every case to keep
        // the loop simple.
        dialog->Edit12->setText(QStringLiteral("5"));
        dialog->Edit13->setText(QStringLiteral("5"));
        for (const Command command : c.runs) {
            // Each run asks one question, so each gets one answer.
            ui->answer(Answer::Yes);
            (dialog.get()->*command)();
        }
        EXPECT_EQ(after(dump(), before.size()), c.appended) << c.name;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
}

// Another workstation commits the correction of period 3 while the command waits for the
// history: the command's check for an earlier correction sees that row, so period 3 gets no second
// one.
TEST_F(HistoryCorrections, ACorrectionCommittedElsewhereWhileTheCommandWaitsIsNotAddedAgain)
{
    using Command = void (TTabbedJoernaalDlg::*)();
    // The row handed to the other process has the same values the command would write for period
    // 3. The expected result therefore holds one such row, whoever wrote it, followed by the
    // command's own row for period 4.
    const struct
    {
        const char *name;
        Command command;
        int rekening;
        const char *kode, *debiet, *beskrywing;
        QStringList appended;
    } cases[] = {
        {"the levy",
         &TTabbedJoernaalDlg::BitBtn11Click,
         21,
         "4142",
         "10.00",
         "SDL contribution",
         {correction(3, 5, 21, "10.00"), correction(4, 5, 21, "3.00")}},
        {"UIF zero amounts",
         &TTabbedJoernaalDlg::BitBtn19Click,
         12,
         "4141",
         "0.00",
         "UIF contribution",
         {correction(3, 5, 12, "0.00"), correction(4, 5, 12, "0.00")}},
    };
    for (const auto &c : cases) {
        setHistory({{3, 5, 1, 0, 1000.0}, {4, 5, 1, 0, 300.0}});
        const QStringList before = dump();
        const auto dialog = showDialog();
        dialog->Edit12->setText(QStringLiteral("5"));
        dialog->Edit13->setText(QStringLiteral("5"));
        // A separate process is used because the wait and the commit have to come from another
        // user of the table files, which a second table object in this process would not be.
        QProcess other;
        other.start(QDir(testsupport::binDir()).filePath(QStringLiteral("returns_history_worker")),
                    {folder(), QStringLiteral("1500"), QStringLiteral("3"), QStringLiteral("5"),
                     QString::number(c.rekening), QString::fromLatin1(c.kode), QString::fromLatin1(c.debiet),
                     QString::fromLatin1(c.beskrywing)});
        // The command may start only once the other process reports that it is ready. Started
        // earlier, it could write its row for period 3 before the other did, and the wait would
        // not be tested.
        ASSERT_TRUE(other.waitForReadyRead(10000)) << c.name;
        ASSERT_EQ(other.readLine().trimmed(), QByteArray("ready")) << c.name;
        ui->answer(Answer::Yes);
        (dialog.get()->*c.command)();
        other.waitForFinished(10000); // false when it has finished already
        // The history is read after the other process has ended. Its exit code is checked first,
        // so a failure on that side is not mistaken for one of the command.
        ASSERT_EQ(other.state(), QProcess::NotRunning) << c.name;
        EXPECT_EQ(other.exitCode(), 0) << c.name << ": " << other.readAllStandardError().toStdString();
        // The command must outlast the wait: giving up with an error would also leave a single row
        // for period 3, but none for period 4.
        EXPECT_FALSE(ui->lines().last().startsWith(QStringLiteral("error: ")))
            << c.name << ": " << ui->lines().last().toStdString();
        EXPECT_EQ(after(dump(), before.size()), c.appended) << c.name;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
}

TEST_F(HistoryCorrections, RemovingTheLevyTakesEveryLevyRowOfTheView)
{
    // The posting wrote the levy of period 5 only; the runs add that of periods 3 and 4.
    QList<HistoryRow> history;
    // Leaves 39 of the 45 rows, the six levy rows of periods 3 and 4 being dropped.
    for (const HistoryRow &row : postedHistory())
        if (row.rekening != 21 || row.periode == 5)
            history << row;
    // Both rows are removed as levy rows although neither is on account 21: one is known by its
    // code, the other by its description. Removing is thus wider than the check before adding,
    // which wants account and code together, so these two do not keep the run from adding the levy
    // for 4 7 and 4 12.
    history << HistoryRow{4, 7, 30, 5.0, 0, "4142", "Ander"}          // coded as levy
            << HistoryRow{4, 12, 22, 5.0, 0, "", "SDL contribution"}; // described as levy
    // The expected rows come from postedHistory, which has neither account 30 nor 22, so the two
    // extra rows are expected gone in both cases. With period 4 filtered, the levy of periods 3
    // and 5 stays.
    const struct
    {
        const char *name;
        std::optional<QString> period;
        QStringList kept;
    } cases[] = {
        // The run's rows of period 3 stand where the posting's were.
        {"no box: the run's rows and the posting's", none,
         rowsWhere([](const HistoryRow &r) { return r.rekening != 21; })},
        {"period 4 only", text("4"),
         rowsWhere([](const HistoryRow &r) { return r.rekening != 21 || r.periode != 4; })},
    };
    for (const auto &c : cases) {
        setHistory(history);
        const auto dialog = showDialog();
        // The first run adds six rows, three employees in two periods, and the second adds none.
        // From 41 rows the history goes to 47; the assertion makes sure the levy is there before
        // its removal is tested.
        for (int run = 0; run < 2; ++run) {
            ui->answer(Answer::Yes);
            dialog->BitBtn11Click();
        }
        ASSERT_EQ(dump().size(), history.size() + 6) << c.name;
        filterOn(*dialog, {c.period, none, none, none});
        ui->clearTranscript();
        ui->answer(Answer::Yes);
        dialog->BitBtn16Click();
        EXPECT_EQ(ui->lines(),
                  QStringList{QStringLiteral("warning: Remove all SDL entries - Are you sure ? -> Yes")})
            << c.name;
        // The filter stays.
        EXPECT_EQ(dm().Table21.filtered(), c.period.has_value()) << c.name;
        EXPECT_EQ(dialog->ProgressBar1->value(), 0) << c.name;
        // The filter is lifted so that the comparison covers the rows the command should not have
        // touched.
        filterOn(*dialog, {none, none, none, none});
        QStringList rows = view();
        QStringList expected = c.kept;
        // Both lists are sorted as text, so just their contents count here.
        rows.sort();
        expected.sort();
        EXPECT_EQ(rows, expected) << c.name;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
}

namespace {

// Period 6 has earnings without levy or UIF rows: each correction has rows to write.
class HistoryLocked : public HistoryMerge
{
protected:
    void SetUp() override
    {
        // The base replaces the history, so the extra rows have to be added after it. Periods 3 to
        // 5 have their levy and UIF rows already, and without period 6 a correction would have
        // nothing to write and could end without an error.
        HistoryMerge::SetUp();
        appendHistory(folder(), {{6, 5, 1, 0, 800.0}, {6, 12, 1, 0, 900.0}});
    }
};

} // namespace

// Another workstation writing TRSAKSIE for longer than the lock wait: each command shows the
// engine's error and the history is as it was.
TEST_F(HistoryLocked, EachCommandOnAHeldHistoryShowsTheErrorAndChangesNothing)
{
    // The lock wait is a static setting and outlives this test, so the old value is kept and put
    // back at the end. It is cut to 100 against the 1000 given to the holder, so the command gives
    // up while the history is still held.
    const int savedWait = platform::db::Database::lockWait();
    platform::db::Database::setLockWait(100);
    // The number of answers is the number of questions a command asks before it writes;
    // renumbering also needs its new period. The last field marks the three corrections that add
    // rows: they drop the filter before they meet the lock, so the view is unfiltered after the
    // error. The other commands leave it as it was.
    const struct
    {
        const char *name;
        int answers;
        std::optional<QString> typed;
        std::function<void(TTabbedJoernaalDlg &)> command;
        bool unfilteredAfter;
    } cases[] = {
        {"renumber", 3, QStringLiteral("6"), [](TTabbedJoernaalDlg &d) { d.Button5Click(); }, false},
        {"delete", 3, std::nullopt, [](TTabbedJoernaalDlg &d) { d.Button8Click(); }, false},
        {"add", 2, std::nullopt, [](TTabbedJoernaalDlg &d) { d.SpeedButton7Click(); }, false},
        {"add period", 2, std::nullopt, [](TTabbedJoernaalDlg &d) { d.SpeedButton8Click(); }, false},
        {"levy", 1, std::nullopt, [](TTabbedJoernaalDlg &d) { d.BitBtn11Click(); }, true},
        {"levy zero", 1, std::nullopt, [](TTabbedJoernaalDlg &d) { d.BitBtn18Click(); }, true},
        {"uif zero", 1, std::nullopt, [](TTabbedJoernaalDlg &d) { d.BitBtn19Click(); }, true},
        {"remove levy", 1, std::nullopt, [](TTabbedJoernaalDlg &d) { d.BitBtn16Click(); }, false},
    };
    const QStringList before = dump();
    for (const auto &c : cases) {
        const auto dialog = showDialog();
        filterOn(*dialog, {text("5"), none, none, none});
        // The fields of all commands are filled in every case, so that each command gets past its
        // own input checks and fails at the lock and nowhere else.
        dialog->Edit9->setText(QStringLiteral("TWEEDE"));
        dialog->Edit14->setText(QStringLiteral("3"));
        dialog->Edit12->setText(QStringLiteral("5"));
        dialog->Edit13->setText(QStringLiteral("12"));
        QProcess holder;
        holder.start(
            QDir(testsupport::binDir()).filePath(QStringLiteral("platform_db_worker")),
            {QStringLiteral("hold"), folder(), QStringLiteral("TRSAKSIE.DB"), QStringLiteral("1000")});
        // Without waiting for this line the command could run before the history is held, and
        // would succeed.
        ASSERT_TRUE(holder.waitForReadyRead(10000)) << c.name;
        ASSERT_EQ(holder.readLine().trimmed(), QByteArray("ready")) << c.name;
        ui->clearTranscript();
        for (int i = 0; i < c.answers; ++i)
            ui->answer(Answer::Yes);
        if (c.typed)
            ui->answerText(*c.typed);
        c.command(*dialog);
        ASSERT_FALSE(ui->lines().isEmpty()) << c.name;
        EXPECT_TRUE(ui->lines().last().startsWith(QStringLiteral("error: ")))
            << c.name << ": " << ui->lines().last().toStdString();
        // The period box stays ticked in every case, also where the table lost its filter.
        EXPECT_EQ(dm().Table21.filtered(), !c.unfilteredAfter) << c.name;
        EXPECT_TRUE(dialog->CheckBox2->isChecked()) << c.name;
        // Waits in short slices and handles events in between, so the dialog stays alive until the
        // holder lets go. The deadline keeps a holder that hangs from blocking the test run.
        QDeadlineTimer deadline(10000);
        while (holder.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            holder.waitForFinished(20);
        }
        ASSERT_EQ(holder.state(), QProcess::NotRunning) << c.name;
        EXPECT_EQ(holder.exitCode(), 0) << holder.readAllStandardError().toStdString();
        // Compared only after the holder has ended, so the read does not run into its lock.
        EXPECT_EQ(dump(), before) << c.name;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
    platform::db::Database::setLockWait(savedWait);
}

TEST_F(PaymentHistoryPage, ThePageCarriesItsCaptionsAndInitialTexts)
{
    // Just two captions follow the interface language, those of BitBtn2 and SpeedButton1. The
    // others are fixed, some in English and some in Afrikaans, and must read the same in both
    // rounds.
    for (const bool english : {false, true}) {
        // The language has to be set before the dialog is built, and this object lives until the
        // end of the round, after the dialog has been closed.
        const InterfaceLanguage language(english);
        const auto dialog = showDialog();
        const struct
        {
            const char *name;
            QString text;
        } captions[] = {
            {"Label72", QStringLiteral("Filters")},
            {"CheckBox2", QStringLiteral("Periode")},
            {"CheckBox3", QStringLiteral("Nommer")},
            {"CheckBox4", QStringLiteral("Rekening")},
            {"CheckBox5", QStringLiteral("Kode")},
            {"Label82", QStringLiteral("Untick all the  filter boxes when finished")},
            {"BitBtn2", english ? QStringLiteral("Edit") : QStringLiteral("Redigeer")},
            {"SpeedButton1", english ? QStringLiteral("Re-enter tax codes from SETUP")
                                     : QStringLiteral("Herkodeer belastingkodes volgens OPSTELLING")},
            {"BitBtn21", QStringLiteral("Export Pastel")},
            {"BitBtn32", QStringLiteral("Export History")},
            {"Edit10", QStringLiteral("1")},
            {"Edit11", QStringLiteral("12")},
            {"Label9", QStringLiteral("From Period")},
            {"Label12", QStringLiteral("To Period")},
            {"Label79", QStringLiteral("Include all the actual pay periods of the company")},
            {"BitBtn16", QStringLiteral("Remove all SDL entries")},
            {"BitBtn11", QStringLiteral("Bring SDL payments into account")},
            {"Label15", QStringLiteral("SDL 1% ")},
            {"BitBtn18", QStringLiteral("SDL --> 0.00")},
            {"Label81", QStringLiteral("SDL 0% ")},
            {"Edit12", QStringLiteral("1")},
            {"Edit13", QStringLiteral("1")},
            {"Label13", QStringLiteral("From worker")},
            {"Label14", QStringLiteral("To worker")},
            {"BitBtn19", QStringLiteral("UIF --> 0.00")},
            {"Label80",
             QStringLiteral("Use only for selected persons  over 65 and not paying UIF.  Complete also the "
                            "pay periods to your left.")},
            {"Button5", QStringLiteral("Renumber a period - filter first")},
            {"Button8", QStringLiteral("Delete a period - filter first")},
            {"Label38", QStringLiteral("Merge company :")},
            {"Label73", QStringLiteral("Konsolideer met :")},
            {"Label75", QDir::toNativeSeparators(open->home()) + QDir::separator()},
            {"Label74", QString(QDir::separator()) + QStringLiteral("trsaksie.db")},
            {"SpeedButton7", QStringLiteral("Add")},
            {"Label87", QStringLiteral("Period nr")},
            {"Edit14", QStringLiteral("99")},
            {"SpeedButton8", QStringLiteral("Add Period")},
        };
        for (const auto &c : captions) {
            // The search starts at the page and not at the dialog, so a widget that exists but
            // sits on another page counts as missing.
            QWidget *w = dialog->TabSheet10->findChild<QWidget *>(QString::fromLatin1(c.name));
            ASSERT_NE(w, nullptr) << c.name;
            QString shown;
            // Labels, buttons and edits keep their text in different classes. Check boxes are
            // covered by the button branch. A widget of some other class leaves the text empty and
            // fails the comparison.
            if (auto *label = qobject_cast<QLabel *>(w))
                shown = label->text();
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                shown = b->text();
            else if (auto *edit = qobject_cast<QLineEdit *>(w))
                shown = edit->text();
            EXPECT_EQ(shown, c.text) << c.name << (english ? " in English" : "");
        }
        EXPECT_EQ(dialog->Button5->toolTip(), QStringLiteral("Filter the period first"));
        EXPECT_EQ(dialog->Button8->toolTip(), QStringLiteral("Filter the period first"));
        // The exports are present and wait for their own commands.
        EXPECT_FALSE(dialog->BitBtn21->isEnabled());
        EXPECT_FALSE(dialog->BitBtn32->isEnabled());
        QStringList items;
        // The menu entries are collected to compare their order as well as their wording, and each
        // one must be disabled for now, like the two export buttons.
        for (QAction *action : dialog->PopupMenu4->actions()) {
            items << action->text();
            EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
        }
        EXPECT_EQ(items, (QStringList{QStringLiteral("Remove values of Account 11"),
                                      QStringLiteral("Export PAYE per employee"),
                                      QStringLiteral("Export UIF per employee"),
                                      QStringLiteral("Export SDL per employee")}));
        for (QCheckBox *box : {dialog->CheckBox2, dialog->CheckBox3, dialog->CheckBox4, dialog->CheckBox5})
            EXPECT_FALSE(box->isChecked());
        // Filtered, the page still lays out whole.
        filterOn(*dialog, {text("3"), text("12"), none, none});
        // Comparing the lines with an empty list prints the complaints of the layout check when it
        // fails. The dialog also has to fit a screen of 1024 by 768.
        EXPECT_EQ(platform::ui::checkLayout(*dialog).lines(), QStringList()) << english;
        EXPECT_LE(dialog->width(), 1024);
        EXPECT_LE(dialog->height(), 768);
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
}
