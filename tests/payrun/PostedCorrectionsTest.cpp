// Corrections to posted periods: the posted mark, the access code, the unlocked period grid, the
// history rebuilt from posted pay sheets and the tax differences posted on their own.

#include "PayRunFixture.h"

#include "payrun/forms/PostedCorrections.h"
#include "payrun/logic/PostedCorrections.h"

#include "data/forms/PaySheetContext.h"
#include "data/logic/ShellState.h"

#include "platform/core/Language.h"
#include "platform/core/Paths.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/TestSeam.h"

#include "support/TestSupport.h"

#include <QLabel>
#include <QTemporaryDir>

using platform::db::Table;
using platform::ui::Answer;
using platform::ui::ScriptedUi;

namespace {

// The pay-sheet screen as the rebuild sees it: its progress bar.
class ScreenStub : public data::PaySheetContext
{
public:
    // The stub supplies just a window and a progress bar. The other overrides return empty values
    // or do nothing, so a test that relied on them would see no payslip text and no options.
    QWidget *window() override { return &widget; }
    platform::ui::ProgressBar *progressBar() override { return &bar; }
    QString earningLineText(int) const override { return {}; }
    int showPayslipOptions() override { return 0; }
    void closePayslipOptionsData() override {}

    // Declared ahead of bar because bar takes it as parent. Members are destroyed in reverse
    // order, so the bar goes first and the widget never tries to delete a child that is a member
    // object.
    QWidget widget;
    platform::ui::ProgressBar bar{&widget};
};

// One shape for rows of both TRSAKSIE.DB and SKULD2.DB, so the tests can compare the two side by
// side. For a SKULD2.DB row, periode is 0 and kode carries the text of Besonderhede.
struct Posted
{
    int periode, klok, rekening;
    QString verwysing, kode;
    double debiet, krediet;
    QString bygewerk;
    QDate datum;
};

// Common ground for all the tests here: seven posted periods, a company standing on period 7, a
// user at access level 5 and an empty program folder. The helpers below write through the shared
// tables where the current row matters and read back through tables of their own.
class CorrectionsFixture : public PayRunFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the pointer handed to Formdata on the next line
        // comes from dm.
        PayRunFixture::SetUp();
        Formdata = dm.get();
        // A temporary folder for each test keeps settings apart. With no settings file in it, the
        // access code in force is the default one that most tests type.
        platform::core::setProgramFolder(program.path());
        // The shell state is global, so level and user are set afresh for each test; one test
        // lowers the level and need not restore it.
        data::shellState.AccessLevel = 5;
        data::shellState.Gebruiker = QStringLiteral("Anna");
        // Period p runs from day 1 to day 28 of month 2 + p, so period 1 is March and period 7 is
        // September 2024. Day 28 exists in each of these months. The rebuild test counts on this:
        // period 4 ends on 28 June.
        for (int p = 1; p <= 7; ++p)
            addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), p},
                                                   {QStringLiteral("Begindatum"), QDate(2024, 2 + p, 1)},
                                                   {QStringLiteral("Einddatum"), QDate(2024, 2 + p, 28)},
                                                   {QStringLiteral("Opdateer"), QStringLiteral("JA")}});
        // The same dates as period 7 above. The tax differences take their period number and date
        // from this record, not from the selected period.
        setCompany({{QStringLiteral("Periode"), 7},
                    {QStringLiteral("BPerDatum"), QDate(2024, 9, 1)},
                    {QStringLiteral("EPerDatum"), QDate(2024, 9, 28)}});
    }
    void TearDown() override
    {
        // The globals are reset before the base tear-down, so Formdata does not point at an object
        // from a finished test.
        Formdata = nullptr;
        platform::core::setProgramFolder(QString());
        PayRunFixture::TearDown();
    }

    // The data module's periods on period p.
    void selectPeriod(int p)
    {
        // Opened on first use and then left open, so that repeated calls just move the current
        // row.
        if (!dm->Table6.active())
            dm->Table6.open();
        // A failed ASSERT leaves this helper but not the test that called it, and it compiles only
        // because the helper returns void.
        ASSERT_TRUE(dm->Table6.locate({QStringLiteral("Periodenr")}, {p}));
    }
    QString mark(int p) const
    {
        // A second table on the same file shows what was really posted, not what Table6 may still
        // hold in its edit buffer. The text for a missing row keeps that case apart from an empty
        // mark.
        Table t(payroll, QStringLiteral("PERIODES.DB"));
        t.open();
        return t.locate({QStringLiteral("Periodenr")}, {p})
                   ? t.fieldByName(QStringLiteral("Opdateer")).asString()
                   : QStringLiteral("<none>");
    }
    void setMark(int p, const QString &value)
    {
        // Goes through Table6 itself, which leaves period p as the current row afterwards.
        selectPeriod(p);
        dm->Table6.edit();
        dm->Table6.fieldByName(QStringLiteral("Opdateer")).setAsString(value);
        dm->Table6.post();
    }
    // A posted pay-sheet row of period p.
    void posted(int p, int nommer, const Row &values, const QString &betaal = QStringLiteral("Betaal"))
    {
        // Nommer is the employee number that the rebuild writes as Klok. The default "Betaal"
        // makes the row count; a test passes "Betaal nie" for a row that must be passed over.
        addRow(QStringLiteral("BSTAAT1.DB"), Row{{QStringLiteral("Periode"), p},
                                                 {QStringLiteral("Nommer"), nommer},
                                                 {QStringLiteral("Betaal"), betaal}} +
                                                 values);
    }
    // Reads a whole table in its own order, which the tests compare as well as the contents.
    // SKULD2.DB keeps its reference in Verw and its text in Besonderhede, so the table name
    // decides which fields are read.
    QList<Posted> rows(const char *table) const
    {
        Table t(payroll, QString::fromLatin1(table));
        t.open();
        QList<Posted> out;
        const bool ledger = QLatin1String(table) == QLatin1String("SKULD2.DB");
        for (t.first(); !t.eof(); t.next())
            out << Posted{
                ledger ? 0 : t.fieldByName(QStringLiteral("Periode")).asInteger(),
                t.fieldByName(QStringLiteral("Klok")).asInteger(),
                t.fieldByName(QStringLiteral("Rekening")).asInteger(),
                t.fieldByName(ledger ? QStringLiteral("Verw") : QStringLiteral("Verwysing")).asString(),
                ledger ? t.fieldByName(QStringLiteral("Besonderhede")).asString()
                       : t.fieldByName(QStringLiteral("Kode")).asString(),
                t.fieldByName(QStringLiteral("Debiet")).asFloat(),
                t.fieldByName(QStringLiteral("Krediet")).asFloat(),
                t.fieldByName(QStringLiteral("Bygewerk")).asString(),
                t.fieldByName(QStringLiteral("Datum")).asDate()};
        return out;
    }
    static std::optional<Posted> account(const QList<Posted> &rows, int klok, int rekening)
    {
        // Returns the first match, so a second row for the same employee and account would go
        // unnoticed here; tests that care about duplicates compare the full list. Callers check
        // for nullopt before they look inside.
        for (const Posted &r : rows)
            if (r.klok == klok && r.rekening == rekening)
                return r;
        return std::nullopt;
    }

    // Removed with the fixture object, which happens after TearDown has already cleared the
    // program folder setting.
    QTemporaryDir program;
};

// ---------------------------------------------------------------------------------------------

class PostedPeriodCorrections : public CorrectionsFixture
{
};

// The toggle turns "NEE" into "JA" and "JA" into "NEE". An empty or unknown mark becomes "NEE", so
// a damaged value is not taken for "NEE" and switched to posted.
TEST_F(PostedPeriodCorrections, TheMarkTogglesAtLevelFiveOnly)
{
    ScriptedUi ui;
    setMark(3, QStringLiteral("NEE"));
    // Three steps from "NEE" cover both directions and show that the first one can be repeated.
    for (const char *expected : {"JA", "NEE", "JA"}) {
        selectPeriod(3);
        payrun::toggleUpdateStatus();
        EXPECT_EQ(mark(3), QLatin1String(expected));
    }
    for (const QString &other : {QString(), QStringLiteral("X")}) {
        setMark(4, other);
        selectPeriod(4);
        payrun::toggleUpdateStatus();
        EXPECT_EQ(mark(4), QStringLiteral("NEE")) << other.toStdString();
    }
    EXPECT_EQ(mark(5), QStringLiteral("JA")); // only the current row
    // A successful toggle is silent; a message added to it would make this list differ.
    EXPECT_EQ(ui.lines(), QStringList{});
}

TEST_F(PostedPeriodCorrections, BelowLevelFiveTheMarkStaysWithAWarningInEitherLanguage)
{
    data::shellState.AccessLevel = 3;
    // A new ScriptedUi on each pass keeps its lines to that pass, so exactly one warning is
    // expected per language. Period 2 starts as "JA" from the set-up and must still be so after
    // both refusals.
    for (bool english : {false, true}) {
        ScriptedUi ui;
        platform::core::setEnglish(english);
        selectPeriod(2);
        payrun::toggleUpdateStatus();
        EXPECT_EQ(mark(2), QStringLiteral("JA"));
        EXPECT_EQ(ui.lines(), QStringList{english ? QStringLiteral("warning: Access too low")
                                                  : QStringLiteral("warning: Wagwoord te laag")});
    }
}

// The code is compared exactly: a trailing space is refused, and an empty text and Cancel end in
// the same message as a wrong code. A right code lifts the grid's read-only state without any
// message.
TEST_F(PostedPeriodCorrections, TheAccessCodeUnlocksTheGridAndAChangedFigureIsKept)
{
    selectPeriod(1); // open, as the screen finds it
    // Declared before the grid that uses it, so it is destroyed after the grid.
    platform::db::DataSource source(&dm->Table6);
    platform::ui::DbGrid grid;
    grid.setDataSource(&source);
    grid.setColumns({{QStringLiteral("Periodenr")}, {QStringLiteral("PAYE")}});
    grid.setReadOnly(true);

    struct Case
    {
        std::optional<QString> typed; // nullopt: Cancel
        bool accepted;
    };
    // The accepted case has to be last. Nothing locks the grid again between passes, so a refused
    // case placed after it would find the grid already open and fail its read-only check.
    const Case cases[] = {
        {QStringLiteral("0387"), false}, {QStringLiteral("0386 "), false}, {QStringLiteral(""), false},
        {std::nullopt, false},           {QStringLiteral("0386"), true},
    };
    for (const Case &c : cases) {
        ScriptedUi ui;
        // Cancel and an empty text are different answers: optional holding "" counts as typed, so
        // its log line ends in "***" and not in "Cancel".
        if (c.typed)
            ui.answerText(*c.typed);
        else
            ui.cancelText();
        payrun::changePostedFigures(grid);
        const QString what = c.typed.value_or(QStringLiteral("<cancel>"));
        EXPECT_EQ(grid.isReadOnly(), !c.accepted) << what.toStdString();
        // The log shows "***" for typed text, so the expected line is the same for each typed
        // code, and the grid state and the message tell the outcomes apart.
        QStringList expected{QStringLiteral("input Authorization Code to edit values of Period table: Please "
                                            "submit authorization code -> ") +
                             (c.typed ? QStringLiteral("***") : QStringLiteral("Cancel"))};
        if (!c.accepted)
            expected << QStringLiteral("message: Invalid code!");
        EXPECT_EQ(ui.lines(), expected) << what.toStdString();
        EXPECT_EQ(ui.problems(), QStringList{});
    }
    EXPECT_EQ(grid.palette().color(QPalette::Base), QColor(Qt::white));

    // Row 0, column 1: PAYE is the second column set above. The locate on Periodenr 1 further down
    // confirms that the edit reached that period.
    const QModelIndex paye = grid.model()->index(0, 1);
    ASSERT_TRUE(grid.model()->setData(paye, QStringLiteral("1234.5"), Qt::EditRole));
    // The edit made through the grid reaches the file with this post; the separate table below
    // then reads the stored figure.
    dm->Table6.post();
    Table t(payroll, QStringLiteral("PERIODES.DB"));
    t.open();
    ASSERT_TRUE(t.locate({QStringLiteral("Periodenr")}, {1}));
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("PAYE")).asFloat(), 1234.5);
}

// A code in the settings file takes the place of the default: the default is refused first, then
// the configured one is accepted. The grid has no data source here, as locking and unlocking do
// not depend on one.
TEST_F(PostedPeriodCorrections, AChangedSettingIsTheCodeAccepted)
{
    testsupport::writeFile(platform::core::joinPath(program.path(), QStringLiteral("KorvelLone.ini")),
                           "[WAGWOORD]\r\nDIENSKODE=5150\r\n");
    platform::ui::DbGrid grid;
    grid.setReadOnly(true);
    {
        // The inner block ends this ScriptedUi before the next one starts, so each call meets just
        // the answers queued for it.
        ScriptedUi ui;
        ui.answerText(QStringLiteral("0386"));
        payrun::changePostedFigures(grid);
        EXPECT_TRUE(grid.isReadOnly());
    }
    ScriptedUi ui;
    ui.answerText(QStringLiteral("5150"));
    payrun::changePostedFigures(grid);
    EXPECT_FALSE(grid.isReadOnly());
    const QByteArray settings =
        testsupport::readFile(platform::core::joinPath(program.path(), QStringLiteral("KorvelLone.ini")));
    // The file was written with the code in plain text and no longer contains it, so the code
    // check itself changes the file after reading it.
    EXPECT_FALSE(settings.contains("5150"));
}

// ---------------------------------------------------------------------------------------------

class HistoryRebuild : public CorrectionsFixture
{
protected:
    // Runs the command on period p with the code given and the answer to the question.
    QStringList rebuild(int p, const QString &code = QStringLiteral("0386"), Answer proceed = Answer::Yes)
    {
        // The command works on the current row of Table6. Table3 holds the posted pay sheets and
        // Table12 the employees, and both are opened here before the command is called.
        selectPeriod(p);
        dm->Table3.open();
        dm->Table12.open();
        ScriptedUi ui;
        ui.answerText(code);
        // The yes/no question comes after an accepted code, so an answer is queued only for that
        // path.
        if (code == QLatin1String("0386"))
            ui.answer(proceed);
        payrun::rebuildHistoryFromPaysheets(screen, &status);
        EXPECT_EQ(ui.problems(), QStringList{});
        // Checked after refused runs too: whatever the outcome, bar and label must end hidden.
        // isHidden() reads the widget's own flag, whereas isVisible() is false for any child of a
        // window that is not shown and would prove nothing.
        EXPECT_TRUE(screen.bar.isHidden());
        EXPECT_TRUE(status.isHidden());
        return ui.lines();
    }

    void SetUp() override
    {
        CorrectionsFixture::SetUp();
        screen.bar.hide(); // as the screen keeps them until a bulk tool shows them
        status.hide();
    }

    ScreenStub screen;
    QLabel status{&screen.widget};
};

// Traces posted fields to accounts. For employee 2, Bedr1 to Bedr3 give accounts 1 to 3, Bedrag1
// and Bedrag2 give 11 and 12, the "3810" lines give 22, MedCreditGranted gives 23 and ETI gives
// 25. For employee 1, SDLAmount gives 21.
TEST_F(HistoryRebuild, ThePostingsAccountRulesOnTheSelectedPeriodsPostedRows)
{
    // The last argument puts employee 1 under 65 and employee 2 above it. That decides whether an
    // ETI amount gives a row on account 25: the 50 of employee 2 does, the 20 of employee 1 does
    // not.
    addEmployee(1, {}, {}, 40);
    addEmployee(2, {}, {}, 70);
    // Employee 2 is added before employee 1 so that the sorted result below cannot come from the
    // order of entry.
    posted(4, 2,
           {{QStringLiteral("Bedr1"), 5000.0},
            {QStringLiteral("Kode01"), QStringLiteral("3601")},
            {QStringLiteral("Bedr2"), 100.0},
            {QStringLiteral("Kode02"), QStringLiteral("3810")},
            {QStringLiteral("Bedr3"), 200.0},
            {QStringLiteral("Kode03"), QStringLiteral("3810")},
            {QStringLiteral("Bedr4"), 0.0},
            {QStringLiteral("Bedrag1"), -15.0},
            {QStringLiteral("Bedrag2"), 15.0},
            {QStringLiteral("Bedrag3"), 0.0},
            {QStringLiteral("SDLAmount"), 0.0},
            {QStringLiteral("Medcapped"), 300.0}, // the entitlement; account 23 is the part granted
            {QStringLiteral("MedCreditGranted"), 250.0},
            {QStringLiteral("ETI"), 50.0}});
    // Under 65: the additional credit gives no row, as in the posting.
    posted(4, 1,
           {{QStringLiteral("Bedr1"), 300.0},
            {QStringLiteral("SDLAmount"), 30.0},
            {QStringLiteral("ETI"), 20.0}});
    posted(4, 3, {{QStringLiteral("Bedr1"), 999.0}}, QStringLiteral("Betaal nie"));
    posted(5, 1, {{QStringLiteral("Bedr1"), 777.0}}); // another period
    // Employee 9 was never added as an employee. The row must still be rebuilt, and its account 22
    // then gets code 4474 where employee 2 gets 4493.
    posted(4, 9, {{QStringLiteral("Bedr5"), 50.0}, {QStringLiteral("Kode05"), QStringLiteral("3810")}});

    EXPECT_EQ(rebuild(4),
              (QStringList{
                  QStringLiteral("input Authorization Code: Please submit authorization code -> ***"),
                  QStringLiteral("message: Code accepted and updating of this period wil commence"),
                  QStringLiteral("information: The selected period should have been deleted prior "
                                 "this operation to prevent double entries - are you sure to "
                                 "proceed? -> Yes"),
                  QStringLiteral("message: Update complete"),
              }));
    EXPECT_EQ(status.text(), QStringLiteral("Reset betaalstrokies gereed vir 'n nuwe periode"));
    // Four posted rows belong to period 4: employees 1, 2, 3 and 9. The bar counts the "Betaal
    // nie" row of employee 3 although it writes nothing, and leaves out the row of period 5.
    EXPECT_EQ(screen.bar.maximum(), 4);
    EXPECT_EQ(screen.bar.value(), 4);

    const QList<Posted> out = rows("TRSAKSIE.DB");
    QList<std::pair<int, int>> written;
    for (const Posted &r : out) {
        written << std::pair{r.klok, r.rekening};
        EXPECT_EQ(r.periode, 4);
        // The trailing space is part of the reference. Together with the period it is how a later
        // run finds the rows it may replace.
        EXPECT_EQ(r.verwysing, QStringLiteral("Generated "));
        EXPECT_EQ(r.bygewerk, QStringLiteral("Anna"));
        // The end date of the selected period 4, not that of the company's current period 7.
        EXPECT_EQ(r.datum, QDate(2024, 6, 28));
    }
    // Employee order; no row for amounts of 0, "Betaal nie" or another period.
    EXPECT_EQ(written, (QList<std::pair<int, int>>{{1, 1},
                                                   {1, 21},
                                                   {2, 1},
                                                   {2, 2},
                                                   {2, 3},
                                                   {2, 11},
                                                   {2, 12},
                                                   {2, 22},
                                                   {2, 23},
                                                   {2, 25},
                                                   {9, 5},
                                                   {9, 22}}));
    // Guards the dereferences of these two accounts below; a missing row ends the test here.
    ASSERT_TRUE(account(out, 2, 23) && account(out, 2, 25));
    EXPECT_EQ(account(out, 2, 23)->debiet, 250.0);
    EXPECT_EQ(account(out, 2, 23)->kode, QStringLiteral("4116"));
    EXPECT_EQ(account(out, 2, 25)->debiet, 50.0);
    EXPECT_EQ(account(out, 2, 25)->kode, QStringLiteral("4120"));
    // The sign picks the side and the amount is stored positive: Bedrag1 of -15 becomes a credit
    // of 15, Bedrag2 of 15 a debit of 15, and the other side stays 0.
    EXPECT_EQ(account(out, 2, 11)->krediet, 15.0);
    EXPECT_EQ(account(out, 2, 11)->debiet, 0.0);
    EXPECT_EQ(account(out, 2, 12)->debiet, 15.0);
    EXPECT_EQ(account(out, 2, 12)->krediet, 0.0);
    EXPECT_EQ(account(out, 2, 22)->debiet, 200.0); // the later "3810" line
    EXPECT_EQ(account(out, 2, 22)->kode, QStringLiteral("4493"));
    EXPECT_EQ(account(out, 9, 22)->kode, QStringLiteral("4474")); // no master record
    EXPECT_EQ(account(out, 1, 21)->kode, QStringLiteral("4142"));
    // The rebuild writes transactions only; the ledger must stay untouched.
    EXPECT_TRUE(rows("SKULD2.DB").isEmpty());
}

TEST_F(HistoryRebuild, ARunAgainReplacesItsOwnRowsOfThePeriodAndNoOther)
{
    addEmployee(1);
    posted(2, 1, {{QStringLiteral("Bedr1"), 300.0}, {QStringLiteral("Bedrag1"), 40.0}});
    // Rows of others: the posting's and the tax differences' of the period, a typed entry, and
    // an earlier rebuild of another period.
    const auto transaction = [&](int periode, const QString &verwysing, double krediet) {
        // Employee and account match a row that the rebuild itself writes, so only the period and
        // the reference can protect these rows.
        addRow(QStringLiteral("TRSAKSIE.DB"), {{QStringLiteral("Periode"), periode},
                                               {QStringLiteral("Klok"), 1},
                                               {QStringLiteral("Rekening"), 1},
                                               {QStringLiteral("Verwysing"), verwysing},
                                               {QStringLiteral("Krediet"), krediet}});
    };
    transaction(2, QStringLiteral("GEGENEREER"), 300.0);
    transaction(2, QStringLiteral("BELASTING "), 1.0);
    transaction(2, QStringLiteral("Generated"), 2.0);
    transaction(3, QStringLiteral("Generated "), 3.0);
    // Picks out the rebuild's own rows of period 2. Accounts up to 10 are earnings and carry their
    // amount as a credit; the deduction on account 11 carries it as a debit.
    const auto own = [&] {
        QList<std::pair<int, double>> found;
        for (const Posted &r : rows("TRSAKSIE.DB"))
            if (r.periode == 2 && r.verwysing == QLatin1String("Generated "))
                found << std::pair{r.rekening, r.rekening <= 10 ? r.krediet : r.debiet};
        return found;
    };
    rebuild(2);
    EXPECT_EQ(own(), (QList<std::pair<int, double>>{{1, 300.0}, {11, 40.0}}));
    // A second run must still leave two rows. Appending without removing the earlier ones would
    // give four.
    rebuild(2);
    EXPECT_EQ(own(), (QList<std::pair<int, double>>{{1, 300.0}, {11, 40.0}}));

    // A posted figure corrected since: the rebuild's rows follow it.
    Table sheets(payroll, QStringLiteral("BSTAAT1.DB"));
    sheets.open();
    // The table has a single row, so the first one is the sheet posted above.
    sheets.first();
    sheets.edit();
    sheets.fieldByName(QStringLiteral("Bedr1")).setAsFloat(350.0);
    sheets.post();
    sheets.close();
    rebuild(2);
    EXPECT_EQ(own(), (QList<std::pair<int, double>>{{1, 350.0}, {11, 40.0}}));

    QList<std::tuple<int, QString, double>> others;
    for (const Posted &r : rows("TRSAKSIE.DB"))
        if (r.periode != 2 || r.verwysing != QLatin1String("Generated "))
            others << std::tuple{r.periode, r.verwysing, r.krediet};
    // Each of these differs from the rebuild's own rows in one respect. "Generated" without the
    // space shows that the reference is matched exactly, and the row of period 3 that the period
    // is part of the match.
    EXPECT_EQ(others, (QList<std::tuple<int, QString, double>>{{2, QStringLiteral("GEGENEREER"), 300.0},
                                                               {2, QStringLiteral("BELASTING "), 1.0},
                                                               {2, QStringLiteral("Generated"), 2.0},
                                                               {3, QStringLiteral("Generated "), 3.0}}));
}

TEST_F(HistoryRebuild, AWrongCodeOrNoWritesNothing)
{
    addEmployee(1);
    posted(2, 1, {{QStringLiteral("Bedr1"), 300.0}});
    for (const QString &code : {QStringLiteral("0387"), QStringLiteral("0386 ")}) {
        // Exactly two lines: the command stops at the refusal and does not get as far as the
        // question.
        EXPECT_EQ(
            rebuild(2, code),
            (QStringList{QStringLiteral("input Authorization Code: Please submit authorization code -> ***"),
                         QStringLiteral("message: Invalid code!")}));
    }
    {
        // Called directly because the rebuild() helper always queues typed text. The tables it
        // would open are still open from the loop above.
        selectPeriod(2);
        ScriptedUi ui;
        ui.cancelText();
        payrun::rebuildHistoryFromPaysheets(screen, &status);
        EXPECT_EQ(ui.lines().last(), QStringLiteral("message: Invalid code!"));
    }
    const QStringList no = rebuild(2, QStringLiteral("0386"), Answer::No);
    EXPECT_TRUE(no.last().endsWith(QStringLiteral("-> No")));
    // One check at the end covers all four attempts: two wrong codes, Cancel and No.
    EXPECT_TRUE(rows("TRSAKSIE.DB").isEmpty());
}

// The run is all or nothing. If a post fails, the rows already written are taken back and the
// earlier rows it had set out to replace are still there.
TEST_F(HistoryRebuild, ATableErrorPartWayLeavesNoRowOfTheRun)
{
    addEmployee(1);
    addEmployee(2);
    posted(2, 1, {{QStringLiteral("Bedr1"), 300.0}});
    posted(2, 2, {{QStringLiteral("Bedr1"), 400.0}});
    // An earlier rebuild's row, which the run would replace.
    addRow(QStringLiteral("TRSAKSIE.DB"), {{QStringLiteral("Periode"), 2},
                                           {QStringLiteral("Klok"), 1},
                                           {QStringLiteral("Rekening"), 1},
                                           {QStringLiteral("Verwysing"), QStringLiteral("Generated ")},
                                           {QStringLiteral("Krediet"), 250.0}});
    selectPeriod(2);
    // A table of the test's own, so that the failing hook can be attached to it and handed to the
    // run.
    Table transactions(payroll, QStringLiteral("TRSAKSIE.DB"));
    int posts = 0;
    transactions.beforePost = [&posts](platform::db::Dataset &) {
        // Each employee has one amount and so one row: the post for employee 1 succeeds and the
        // one for employee 2 fails, with the run half done.
        if (++posts == 2)
            throw platform::db::DbError(QStringLiteral("Disk full"), QStringLiteral("TRSAKSIE.DB"));
    };
    // Calls the logic below the command, without dialogs, so the exception reaches the test. The
    // empty start and step show that progress reporting is optional.
    EXPECT_THROW(payrun::rebuildHistory({.folder = payroll,
                                         .posted = &dm->Table3,
                                         .period = &dm->Table6,
                                         .employees = &dm->Table12,
                                         .transactions = &transactions,
                                         .user = QStringLiteral("Anna"),
                                         .start = {},
                                         .step = {}}),
                 platform::db::DbError);
    const QList<Posted> left = rows("TRSAKSIE.DB");
    ASSERT_EQ(left.size(), 1);
    // 250 is the earlier row. A figure of 300 would mean that the new row of employee 1 had
    // survived the failure.
    EXPECT_EQ(left[0].krediet, 250.0);
}

// No posted rows is not an error: the command runs through to its normal closing message and
// writes nothing.
TEST_F(HistoryRebuild, APeriodWithoutPostedRowsEndsWithUpdateComplete)
{
    EXPECT_EQ(rebuild(6).last(), QStringLiteral("message: Update complete"));
    EXPECT_TRUE(rows("TRSAKSIE.DB").isEmpty());
}

// ---------------------------------------------------------------------------------------------

class TaxDifferencePosting : public CorrectionsFixture
{
protected:
    void SetUp() override
    {
        CorrectionsFixture::SetUp();
        // Four cases of the tax line: positive, negative, zero, and non-zero but marked "Betaal
        // nie". Employees 1 and 2 alone should lead to postings.
        addEmployee(1, {{QStringLiteral("Bedrag1"), 120.50},
                        {QStringLiteral("ABeskr1"), QStringLiteral("PAYE")},
                        {QStringLiteral("Kode11"), QStringLiteral("4102")}});
        addEmployee(2, {{QStringLiteral("Bedrag1"), -80.0}});
        addEmployee(3, {{QStringLiteral("Bedrag1"), 0.0}});
        addEmployee(
            4, {{QStringLiteral("Bedrag1"), 55.0}, {QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}});
        // Table16 is the current pay sheet, from which the tax differences are read.
        dm->Table16.open();
    }
    QStringList post(Answer first = Answer::Yes, Answer second = Answer::Yes)
    {
        ScriptedUi ui;
        ui.answer(first);
        // The second question appears only after a Yes to the first, so its answer is queued only
        // then.
        if (first == Answer::Yes)
            ui.answer(second);
        payrun::postTaxDifferencesOnly();
        EXPECT_EQ(ui.problems(), QStringList{});
        return ui.lines();
    }
};

TEST_F(TaxDifferencePosting, OneTransactionAndOneLedgerRowPerPaidNonZeroTaxLine)
{
    EXPECT_EQ(post(), (QStringList{
                          QStringLiteral("warning: Pos net BELASTING BEREKEN vir die gemerk BETAAL? -> Yes"),
                          QStringLiteral("warning: Die HUIDIGE betaalperiode moet gestel wees op die laaste "
                                         "periode wat gepos is - Is dit reg? -> Yes"),
                          QStringLiteral("message: Done!"),
                      }));
    const QList<Posted> tx = rows("TRSAKSIE.DB");
    const QList<Posted> ledger = rows("SKULD2.DB");
    ASSERT_EQ(tx.size(), 2);
    ASSERT_EQ(ledger.size(), 2);
    struct Case
    {
        int klok;
        double debit, credit;
    };
    // The ledger row mirrors the transaction. Employee 1 with 120.50 has a debit in TRSAKSIE.DB
    // and a credit in SKULD2.DB; employee 2 with -80 has a credit of 80 and a debit of 80.
    for (const Case c : {Case{1, 120.50, 0}, Case{2, 0, 80.0}}) {
        const auto t = account(tx, c.klok, 11);
        const auto l = account(ledger, c.klok, 11);
        ASSERT_TRUE(t && l) << c.klok;
        EXPECT_EQ(t->debiet, c.debit);
        EXPECT_EQ(t->krediet, c.credit);
        EXPECT_EQ(l->debiet, c.credit);
        EXPECT_EQ(l->krediet, c.debit);
        EXPECT_EQ(t->periode, 7);
        EXPECT_EQ(t->datum, QDate(2024, 9, 28));
        EXPECT_EQ(l->datum, QDate(2024, 9, 28));
        EXPECT_EQ(t->verwysing, QStringLiteral("BELASTING "));
        EXPECT_EQ(l->verwysing, QStringLiteral("BELASTING "));
        // For a ledger row this is the text from Besonderhede, not a code.
        EXPECT_EQ(l->kode, QStringLiteral("Betaling/Aftrekking"));
        EXPECT_EQ(t->bygewerk, QStringLiteral("Anna"));
        EXPECT_EQ(l->bygewerk, QStringLiteral("Anna"));
    }
    // The transaction's code comes from Kode11 of the pay sheet, as its description below comes
    // from ABeskr1.
    EXPECT_EQ(account(tx, 1, 11)->kode, QStringLiteral("4102"));

    Table t(payroll, QStringLiteral("TRSAKSIE.DB"));
    t.open();
    // The first row belongs to employee 1. It is read field by field because Posted does not carry
    // these columns: the amount is stored as a rate of 120.50 times a quantity of 1.
    t.first();
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("Tarief")).asFloat(), 120.50);
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("Hoev")).asFloat(), 1);
    EXPECT_EQ(t.fieldByName(QStringLiteral("Beskrywing")).asString(), QStringLiteral("PAYE"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("Klaringno")).asString(), QString());
}

// A difference counts as posted when the period already has the same amount for that employee
// under the "BELASTING " reference. Equal amounts are skipped and reported, while a changed amount
// is added beside the old one.
TEST_F(TaxDifferencePosting, TheSameDifferenceIsPostedOnceAndALaterOneIsAdded)
{
    // The posting's own income-tax row of the period is no tax difference.
    addRow(QStringLiteral("TRSAKSIE.DB"), {{QStringLiteral("Periode"), 7},
                                           {QStringLiteral("Klok"), 1},
                                           {QStringLiteral("Rekening"), 11},
                                           {QStringLiteral("Verwysing"), QStringLiteral("GEGENEREER")},
                                           {QStringLiteral("Datum"), QDate(2024, 9, 28)},
                                           {QStringLiteral("Debiet"), 120.50}});
    // The row above has the same period, employee, account and debit as employee 1's difference.
    // If the reference were left out of the comparison, employee 1 would be skipped here.
    post();
    const auto differences = [&](const char *table) {
        QList<std::tuple<int, double, double>> found;
        for (const Posted &r : rows(table))
            if (r.verwysing == QLatin1String("BELASTING "))
                found << std::tuple{r.klok, r.debiet, r.krediet};
        return found;
    };
    const QList<std::tuple<int, double, double>> once{{1, 120.50, 0}, {2, 0, 80.0}};
    const QList<std::tuple<int, double, double>> mirrored{{1, 0, 120.50}, {2, 80.0, 0}};
    EXPECT_EQ(differences("TRSAKSIE.DB"), once);
    EXPECT_EQ(differences("SKULD2.DB"), mirrored);

    // Run again on the same pay sheet: nothing new, and the message says why.
    EXPECT_EQ(post().last(), QStringLiteral("message: Done!\nThe same tax difference of 2 employee(s) was "
                                            "posted to this period before and was not posted again."));
    EXPECT_EQ(differences("TRSAKSIE.DB"), once);
    EXPECT_EQ(differences("SKULD2.DB"), mirrored);

    // A later adjustment's difference for employee 1 adds to the first.
    ASSERT_TRUE(dm->Table16.locate({QStringLiteral("Nommer")}, {1}));
    // Employee 1 now differs by -20 while employee 2 still has -80, which is already posted. The
    // run therefore adds a single row, a credit of 20.
    dm->Table16.edit();
    dm->Table16.fieldByName(QStringLiteral("Bedrag1")).setAsFloat(-20.0);
    dm->Table16.post();
    post();
    EXPECT_EQ(differences("TRSAKSIE.DB"),
              (QList<std::tuple<int, double, double>>{{1, 120.50, 0}, {2, 0, 80.0}, {1, 0, 20.0}}));
    EXPECT_EQ(differences("SKULD2.DB"),
              (QList<std::tuple<int, double, double>>{{1, 0, 120.50}, {2, 80.0, 0}, {1, 20.0, 0}}));

    // In another period the same difference is a new one.
    dm->Tablemagt.edit();
    // Just the period number changes; the end date stays. Both employees count as new again, which
    // takes the three transactions to five.
    dm->Tablemagt.fieldByName(QStringLiteral("Periode")).setAsInteger(6);
    dm->Tablemagt.post();
    post();
    EXPECT_EQ(differences("TRSAKSIE.DB").size(), 5);
}

// The posting walks Table16 through whatever filter is set on it, so a user who narrows the pay
// sheet also narrows what is posted. With employee 1 filtered out, the row of employee 2 remains.
TEST_F(TaxDifferencePosting, AFilterOnThePaySheetApplies)
{
    dm->Table16.onFilterRecord = [](platform::db::Dataset &d) {
        return d.fieldByName(QStringLiteral("Nommer")).asInteger() != 1;
    };
    dm->Table16.setFiltered(true);
    post();
    const QList<Posted> tx = rows("TRSAKSIE.DB");
    ASSERT_EQ(tx.size(), 1);
    EXPECT_EQ(tx[0].klok, 2);
}

TEST_F(TaxDifferencePosting, AnythingButYesToEitherQuestionWritesNothing)
{
    // The number of lines shows where the command stopped: one line means the second question was
    // never asked, two mean it was asked and no closing message followed.
    EXPECT_EQ(post(Answer::No).size(), 1);
    EXPECT_EQ(post(Answer::Yes, Answer::No).size(), 2);
    EXPECT_TRUE(rows("TRSAKSIE.DB").isEmpty());
    EXPECT_TRUE(rows("SKULD2.DB").isEmpty());
}

// Transactions and ledger rows succeed or fail together. By the second ledger post employee 1 is
// already complete, yet neither table may keep a row, or the two would no longer mirror each
// other.
TEST_F(TaxDifferencePosting, ATableErrorAtTheSecondLedgerRowLeavesNoRowOfTheRun)
{
    Table transactions(payroll, QStringLiteral("TRSAKSIE.DB"));
    Table ledger(payroll, QStringLiteral("SKULD2.DB"));
    int posts = 0;
    // The hook sits on the ledger and not on the transactions, so the failure comes when rows in
    // both tables have to be taken back.
    ledger.beforePost = [&posts](platform::db::Dataset &) {
        if (++posts == 2)
            throw platform::db::DbError(QStringLiteral("Disk full"), QStringLiteral("SKULD2.DB"));
    };
    EXPECT_THROW(payrun::postTaxDifferences({.folder = payroll,
                                             .paySheet = &dm->Table16,
                                             .company = &dm->Tablemagt,
                                             .transactions = &transactions,
                                             .ledger = &ledger,
                                             .user = QStringLiteral("Anna")}),
                 platform::db::DbError);
    EXPECT_TRUE(rows("TRSAKSIE.DB").isEmpty());
    EXPECT_TRUE(rows("SKULD2.DB").isEmpty());
}

} // namespace
