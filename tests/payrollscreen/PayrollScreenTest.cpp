/*
 * Clicks the controls of the payroll screen by name and checks who may use them, what they show
 * and what they leave open. PayrollScreen opens a payroll with known company dates, ScriptedUi
 * keeps a transcript of messages and forms, and RecordingOpeners swaps the global
 * shell::payrollScreenForms for openers that store a Call. A click thus runs the real command up
 * to its opener, where the state of the data module is captured, and the test then looks at what
 * the command closed or restored. Formdata and the data:: state objects are shared globals, so a
 * test that clicks twice may have to close tables and clear the transcript in between.
 */
#include <gtest/gtest.h>

#include "support/OpenPayrollFixture.h"

#include "returns/forms/ETI.h"
#include "returns/forms/Joernl.h"
#include "shell/forms/Main.h"
#include "shell/forms/PayrollScreenForms.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/ui/testing/TestSeam.h"

#include <QApplication>
#include <QDate>
#include <QTabWidget>

#include <algorithm>
#include <stdexcept>

using platform::db::Table;
using platform::ui::ScriptedUi;

namespace {

// What an opener saw when the command reached it.
struct Call
{
    QString opener;
    QString payrollName;
    QStringList active; // the data module's open objects, sorted
    QString employeeIndex;
    // True when Table12 has no master, so that its rows are not tied to the current record of
    // another table.
    bool employeeDetached = false;
    QString kodesFolder;
    bool paySheetOpen = false;
    int reportChoice = 0;
    bool waitCursor = false;
    // Filled in by the returnsDialog opener alone; for other openers it keeps its default value.
    shell::ReturnsDialogSetup returns;
};

// Sorting makes the result independent of the order in which Formdata lists its datasets, so tests
// can compare whole lists.
QStringList activeObjects()
{
    QStringList names;
    for (platform::db::Dataset *d : Formdata->datasets())
        if (d->active())
            names << d->objectName();
    names.sort();
    return names;
}

// Openers that note what they see; each can also run a step of the test's own.
class RecordingOpeners
{
public:
    RecordingOpeners()
    {
        shell::PayrollScreenForms &f = shell::payrollScreenForms;
        // The copy must be taken before the first opener is replaced, because the destructor puts
        // it back.
        saved_ = f;
        f.employeeMaster = [this](QWidget *) { note(QStringLiteral("employeeMaster")); };
        f.paySheet = [this](QWidget *, const QString &name) { note(QStringLiteral("paySheet"), name); };
        f.clockData = [this](QWidget *, const QString &name) { note(QStringLiteral("clockData"), name); };
        f.returnsDialog = [this](QWidget *, const shell::ReturnsDialogSetup &setup) {
            // The setup is stored after note() has returned. If during throws, the call is still
            // recorded but its returns keep their defaults.
            note(QStringLiteral("returnsDialog")).returns = setup;
        };
        f.monthlyEti = [this](QWidget *) { note(QStringLiteral("monthlyEti")); };
        f.excelExport = [this](QWidget *) { note(QStringLiteral("excelExport")); };
        f.reportCriteria = [this](QWidget *) { note(QStringLiteral("reportCriteria")); };
        f.attendanceRegisters = [this](QWidget *) { note(QStringLiteral("attendanceRegisters")); };
    }
    // The recording lambdas hold this, so they must not stay in the global once the object is
    // gone. Restoring the whole struct also undoes an opener that a test replaced itself.
    ~RecordingOpeners() { shell::payrollScreenForms = saved_; }

    std::vector<Call> calls;
    std::function<void()> during; // run inside every opener

private:
    // Takes the snapshot and stores it before running during, so the Call shows what the command
    // prepared, not what the test's step changed, and it survives a throw from that step. The
    // reference points into calls and holds until the vector next grows.
    Call &note(const QString &opener, const QString &payrollName = {})
    {
        Call c;
        c.opener = opener;
        c.payrollName = payrollName;
        c.active = activeObjects();
        c.employeeIndex = Formdata->Table12.indexName();
        c.employeeDetached = Formdata->Table12.master() == nullptr;
        c.kodesFolder = Formdata->Table43.databaseName();
        c.paySheetOpen = data::paySheetState.PaySheetOpen;
        c.reportChoice = data::shellState.ReportChoice;
        // Qt returns null when no override cursor is set, so any override counts as the wait
        // cursor here.
        c.waitCursor = QApplication::overrideCursor() != nullptr;
        calls.push_back(c);
        if (during)
            during();
        return calls.back();
    }

    shell::PayrollScreenForms saved_;
};

// Sets just the fields given and leaves the others of the new row as append() made them.
void addRow(const QString &folder, const QString &table, const QList<std::pair<QString, QVariant>> &values)
{
    Table t(folder, table);
    t.open();
    t.append();
    for (const auto &[field, value] : values)
        t.fieldByName(field).setValue(value);
    t.post();
}

// Edits the existing company row if there is one and appends otherwise, so repeated calls do not
// pile up rows. Fields not named keep their values.
void setCompany(const QString &folder, const QList<std::pair<QString, QVariant>> &values)
{
    Table t(folder, QStringLiteral("FIRMA.DB"));
    t.open();
    if (t.isEmpty())
        t.append();
    else
        t.edit();
    for (const auto &[field, value] : values)
        t.fieldByName(field).setValue(value);
    t.post();
}

void clearTable(const QString &folder, const QString &table)
{
    Table t(folder, table);
    t.open();
    // Going back to the first row before each deletion means the loop does not depend on where the
    // cursor lands after deleteRecord(). An empty table is left as it is.
    while (!t.isEmpty()) {
        t.first();
        t.deleteRecord();
    }
}

// An open payroll with one pay sheet and the company's period of March 2024.
class PayrollScreen : public ::testing::Test
{
protected:
    // The body runs after open, ui and openers have been built. It leaves no periods at all, with
    // the company pointing at period 1, so each test chooses whether that period exists.
    explicit PayrollScreen(int level = 5) : open({.accessLevel = level})
    {
        const QString folder = open.folder();
        clearTable(folder, QStringLiteral("PERIODES.DB"));
        setCompany(folder, {{QStringLiteral("BPerDatum"), QDate(2024, 3, 1)},
                            {QStringLiteral("EPerDatum"), QDate(2024, 3, 31)},
                            {QStringLiteral("Periode"), 1}});
        // One pay sheet row is enough to get past the commands' check for an empty pay sheet;
        // tests of that check clear the table again.
        addRow(folder, QStringLiteral("BSTAAT.DB"),
               {{QStringLiteral("Nommer"), 7}, {QStringLiteral("Naam"), QStringLiteral("Dlamini T")}});
    }

    // Adds a period not yet updated, marked "NEE". It does not touch the company row, so the two
    // can be made to disagree.
    void period(int number, QDate begin, QDate end)
    {
        addRow(open.folder(), QStringLiteral("PERIODES.DB"),
               {{QStringLiteral("Periodenr"), number},
                {QStringLiteral("Begindatum"), begin},
                {QStringLiteral("Einddatum"), end},
                {QStringLiteral("Opdateer"), QStringLiteral("NEE")}});
    }

    // Tells whether the click was carried out, not whether the command was admitted: a refused
    // command also gives true.
    bool press(const QString &name) { return platform::ui::click(*open.main, name); }

    // The order of these members matters. They are destroyed in reverse, so the saved openers are
    // put back first, while the main window and its payroll still exist.
    fixture::OpenPayroll open;
    ScriptedUi ui;
    RecordingOpeners openers;
};

// ---- gates ----

struct GateCase
{
    const char *control;
    int level;
    const char *refusal; // transcript line of the refusal, or "" when the command runs
    const char *reached; // the opener or form the command reaches when admitted ("" for none)
};

class PayrollScreenGateTest : public PayrollScreen, public ::testing::WithParamInterface<GateCase>
{
protected:
    // GetParam() is static in GoogleTest, so it can be used before the parameter base has been
    // constructed. The added period matches the company dates, which spares the wage run from
    // making one.
    PayrollScreenGateTest() : PayrollScreen(GetParam().level) { period(1, {2024, 3, 1}, {2024, 3, 31}); }
};

TEST_P(PayrollScreenGateTest, RefusesOrReachesItsTarget)
{
    const GateCase c = GetParam();
    // The transcript's problems are printed when the click itself fails, for instance for a
    // control that cannot be clicked.
    ASSERT_TRUE(press(QString::fromUtf8(c.control))) << ui.problems().join(QLatin1Char('\n')).toStdString();
    const QStringList lines = ui.lines();
    const QString refusal = QString::fromUtf8(c.refusal);
    const QString reached = QString::fromUtf8(c.reached);
    QStringList openersCalled;
    for (const Call &call : openers.calls)
        openersCalled << call.opener;
    // A refused command shows its one message and nothing more, and it must not get as far as an
    // opener.
    if (!refusal.isEmpty()) {
        EXPECT_EQ(lines, QStringList{refusal});
        EXPECT_TRUE(openersCalled.isEmpty());
        return;
    }
    // An admitted command may show other messages, such as the period notice of the wage run, so
    // the lines are searched for the wording of a refusal instead of being required to be empty.
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("wagwoord")) || line.contains(QStringLiteral("too low")) ||
                     line.contains(QStringLiteral("te laag")))
            << line.toStdString();
    // A name starting with T is a real form, looked for in the transcript as "form TFormwagw -> "
    // and its result. An empty name means a silent refusal, with neither a message nor an opener.
    // Anything else is a recorded opener, and it must be the only one called.
    if (reached.startsWith(QLatin1Char('T')))
        EXPECT_FALSE(lines.filter(QStringLiteral("form ") + reached + QStringLiteral(" -> ")).isEmpty())
            << lines.join(QLatin1Char('\n')).toStdString();
    else if (reached.isEmpty())
        EXPECT_TRUE(openersCalled.isEmpty() && lines.isEmpty())
            << lines.join(QLatin1Char('\n')).toStdString();
    else
        EXPECT_EQ(openersCalled, QStringList{reached});
}

// Expands 13 commands over five levels into 65 cases. ByvoegButton at level 1 becomes a case with
// the refusal "error: Te lae wagwoord" and no target; at level 2 the refusal is empty and the
// target is "employeeMaster".
std::vector<GateCase> gateCases()
{
    struct Command
    {
        const char *control;
        // Indexed by level minus one. Admission need not rise with the level: LoneButton is open
        // to levels 1, 3 and 5 but not to 2 and 4.
        std::array<bool, 5> admitted;
        // Empty where a refusal shows no message, as for OpstelButton at levels 1 and 2, or where
        // no level is refused, as for SpeedButton7.
        const char *refusal;
        const char *reached;
    };
    static const Command commands[] = {
        {"ByvoegButton", {false, true, true, true, true}, "error: Te lae wagwoord", "employeeMaster"},
        {"SpeedButton9", {true, false, true, false, true}, "error: Password too low", "clockData"},
        {"LoneButton", {true, false, true, false, true}, "error: Password too low", "paySheet"},
        {"IRP5Button", {false, false, true, false, true}, "error: Te lae wagwoord", "returnsDialog"},
        {"SpeedButton10", {false, false, true, false, true}, "error: Te lae wagwoord", "returnsDialog"},
        {"SpeedButton7", {true, true, true, true, true}, "", "monthlyEti"},
        {"SpeedButton6", {true, true, true, true, true}, "", "excelExport"},
        {"JaarafsluitButton",
         {false, false, false, false, true},
         "information: Te lae wagwoord",
         "TJaarafsDlg"},
        {"WagwoordButton", {false, false, false, false, true}, "error: Toegangsvlak te laag", "TFormwagw"},
        {"OpstelButton", {false, false, true, true, true}, "", "TTabbedOpstelDlg"},
        {"MainSummary1", {true, false, true, true, true}, "", "reportCriteria"},
        {"Determin1", {true, false, true, true, true}, "", "reportCriteria"},
        {"PrintingofAttendanceRegisters1", {true, true, true, true, true}, "", "attendanceRegisters"},
    };
    std::vector<GateCase> cases;
    for (const Command &c : commands)
        for (int level = 1; level <= 5; ++level)
            cases.push_back({c.control, level, c.admitted[size_t(level - 1)] ? "" : c.refusal,
                             c.admitted[size_t(level - 1)] ? c.reached : ""});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryCommandAtEveryLevel, PayrollScreenGateTest, ::testing::ValuesIn(gateCases()),
                         [](const ::testing::TestParamInfo<GateCase> &param) {
                             // GoogleTest needs unique names of letters, digits and underscores.
                             // Control and level together give that, as in LoneButton_level3.
                             return std::string(param.param.control) + "_level" +
                                    std::to_string(param.param.level);
                         });

// Level 4 is the highest level refused here. Payroll and transcript are made afresh for each
// language, so the second turn sees just its own message.
TEST(PayrollScreenGates, ChangePasswordsRefusalFollowsTheLanguage)
{
    for (const bool english : {false, true}) {
        fixture::OpenPayroll open({.accessLevel = 4, .english = english});
        ScriptedUi ui;
        ASSERT_TRUE(platform::ui::click(*open.main, QStringLiteral("WagwoordButton")));
        EXPECT_EQ(ui.lines(), QStringList{english ? QStringLiteral("error: Access level too low")
                                                  : QStringLiteral("error: Toegangsvlak te laag")});
    }
}

// ---- the wage run ----

class WageRunCommandTest : public PayrollScreen
{
protected:
    // Reads through a separate Table, so the result is what was stored and not the state of the
    // data module's own objects. Values come in the order number, update mark, begin, end.
    QList<QVariantList> periods()
    {
        Table t(open.folder(), QStringLiteral("PERIODES.DB"));
        t.open();
        QList<QVariantList> rows;
        for (t.first(); !t.eof(); t.next())
            rows << QVariantList{t.fieldByName(QStringLiteral("Periodenr")).asInteger(),
                                 t.fieldByName(QStringLiteral("Opdateer")).asString(),
                                 t.fieldByName(QStringLiteral("Begindatum")).asDate(),
                                 t.fieldByName(QStringLiteral("Einddatum")).asDate()};
        return rows;
    }
    // Gives the raw value of the first company row; callers convert it to the type they expect.
    QVariant company(const char *field)
    {
        Table t(open.folder(), QStringLiteral("FIRMA.DB"));
        t.open();
        t.first();
        return t.fieldByName(QString::fromUtf8(field)).value();
    }
    // Builds the expected line in full. The dates are passed as text in the form 2024/03/31, so
    // the command's date format is checked as well.
    static QString notice(const char *begin, const char *end)
    {
        return QStringLiteral("information: The current period is: ") + QString::fromUtf8(begin) +
               QStringLiteral(" to ") + QString::fromUtf8(end) +
               QStringLiteral(".  If this period has been completed, please update it first. Start and End "
                              "dates can be changed on the Setup page.");
    }
    const QString february =
        QStringLiteral("message: After updating FEBRUARY, a YEAR END procedure is required.");
    // The space at the end is part of the message, and the lines are compared exactly.
    const QString march1 =
        QStringLiteral("message: Please make sure that a YEAR END has been done for the period ending FEB. ");
    const QString march2 = QStringLiteral(
        "message: New taxtables should be used, when PROCESS, make sure the latest is selected");
};

// PERIODES.DB starts empty here, so the command has to add period 1 with the company's dates,
// marked "NEE". The notice comes first, then the two March reminders, and the pay sheet opens
// afterwards all the same.
TEST_F(WageRunCommandTest, WithoutPeriodsMakesPeriodOneFromTheCompanyDates)
{
    ASSERT_TRUE(press(QStringLiteral("LoneButton")));
    EXPECT_EQ(periods(),
              (QList<QVariantList>{{1, QStringLiteral("NEE"), QDate(2024, 3, 1), QDate(2024, 3, 31)}}));
    EXPECT_EQ(company("Periode").toInt(), 1);
    EXPECT_EQ(ui.lines(), (QStringList{notice("2024/03/01", "2024/03/31"), march1, march2}));
    ASSERT_EQ(openers.calls.size(), 1u);
    EXPECT_EQ(openers.calls[0].payrollName, open.name());
}

TEST_F(WageRunCommandTest, RemindersFollowThePeriodsMonths)
{
    struct Case
    {
        QDate begin, end;
        QStringList expected;
    };
    // The first period begins in February and the second ends in it, and both bring the year end
    // reminder. The first also ends on 14 March yet gets neither March message, so an end date in
    // March is not enough for those. April brings the notice alone.
    const Case cases[] = {
        {{2025, 2, 15}, {2025, 3, 14}, {notice("2025/02/15", "2025/03/14"), february}},
        {{2025, 1, 25}, {2025, 2, 24}, {notice("2025/01/25", "2025/02/24"), february}},
        {{2025, 4, 1}, {2025, 4, 30}, {notice("2025/04/01", "2025/04/30")}},
    };
    for (const Case &c : cases) {
        Formdata->closeAll(); // as closing the payroll between two runs does
        clearTable(open.folder(), QStringLiteral("PERIODES.DB"));
        // Number 1 is used in each round because the company row keeps pointing at period 1.
        period(1, c.begin, c.end);
        ui.clearTranscript();
        ASSERT_TRUE(press(QStringLiteral("LoneButton")));
        EXPECT_EQ(ui.lines(), c.expected) << c.begin.toString(Qt::ISODate).toStdString();
        // The company row takes over the period's dates. It held March 2024 before the first
        // round, so 2025-02-15 can only have come from the period.
        EXPECT_EQ(company("BPerDatum").toDate(), c.begin);
        EXPECT_EQ(company("EPerDatum").toDate(), c.end);
    }
}

// The company points at period 1 but the table holds just period 2. The notice is left out and the
// company dates stay as they were, yet the pay sheet still opens.
TEST_F(WageRunCommandTest, CurrentPeriodMissingFromThePeriodsShowsNothingAndKeepsTheDates)
{
    period(2, {2024, 4, 1}, {2024, 4, 30});
    ASSERT_TRUE(press(QStringLiteral("LoneButton")));
    EXPECT_EQ(ui.lines(), QStringList{});
    ASSERT_EQ(openers.calls.size(), 1u);
    EXPECT_EQ(company("BPerDatum").toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(company("EPerDatum").toDate(), QDate(2024, 3, 31));
}

// Without pay sheet rows the command stops at its message. No period notice appears, no opener is
// called, and the wait cursor must be gone on this early way out too.
TEST_F(WageRunCommandTest, EmptyPaySheetEndsWithItsMessage)
{
    clearTable(open.folder(), QStringLiteral("BSTAAT.DB"));
    ASSERT_TRUE(press(QStringLiteral("LoneButton")));
    EXPECT_EQ(ui.lines(),
              QStringList{QStringLiteral("message: No paysheets available - please enrol employees")});
    EXPECT_TRUE(openers.calls.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WageRunCommandTest, PaySheetSeesTheTablesOfItsStepsAndTheyCloseAfter)
{
    period(1, {2024, 3, 1}, {2024, 3, 31});
    ASSERT_TRUE(press(QStringLiteral("LoneButton")));
    ASSERT_EQ(openers.calls.size(), 1u);
    const Call &call = openers.calls[0];
    // The full list of tables open in the pay sheet: one left closed fails the comparison, and so
    // does one opened needlessly. The names are sorted below to match activeObjects().
    QStringList expected{QStringLiteral("Tablemagt"), QStringLiteral("Table6"),  QStringLiteral("Table16"),
                         QStringLiteral("Table27"),   QStringLiteral("Table28"), QStringLiteral("Table39"),
                         QStringLiteral("Table41"),   QStringLiteral("Table42"), QStringLiteral("Table29"),
                         QStringLiteral("Table12"),   QStringLiteral("Table43"), QStringLiteral("Table34"),
                         QStringLiteral("Table38"),   QStringLiteral("Table36"), QStringLiteral("Query2"),
                         QStringLiteral("Query3"),    QStringLiteral("Query4"),  QStringLiteral("Table4"),
                         QStringLiteral("Table5"),    QStringLiteral("Table7"),  QStringLiteral("Table8"),
                         QStringLiteral("Table9"),    QStringLiteral("Table10"), QStringLiteral("Table1"),
                         QStringLiteral("Table18"),   QStringLiteral("Table19"), QStringLiteral("Table57")};
    expected.sort();
    EXPECT_EQ(call.active, expected);
    // Table43 must point at the program folder, not at the folder of the open payroll.
    EXPECT_EQ(call.kodesFolder, platform::core::programFolder());
    // Compared in lower case, so the spelling of the index name does not matter here.
    EXPECT_EQ(call.employeeIndex.toLower(), QStringLiteral("snumeries"));
    EXPECT_TRUE(call.waitCursor);
    // The casts give the list a single element type, as Query and Table objects are mixed. Closing
    // is checked for these four objects; the test says nothing about the others.
    for (platform::db::Dataset *d : {static_cast<platform::db::Dataset *>(&Formdata->Query2),
                                     static_cast<platform::db::Dataset *>(&Formdata->Query3),
                                     static_cast<platform::db::Dataset *>(&Formdata->Query4),
                                     static_cast<platform::db::Dataset *>(&Formdata->Tablemagt)})
        EXPECT_FALSE(d->active()) << d->objectName().toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WageRunCommandTest, AnErrorInThePaySheetStillClosesAndRestoresTheCursor)
{
    period(1, {2024, 3, 1}, {2024, 3, 31});
    // The exception leaves the opener after the call was recorded, so it passes through the
    // command just as a failure in the real pay sheet would.
    openers.during = [] { throw std::runtime_error("the pay sheet failed"); };
    ASSERT_TRUE(press(QStringLiteral("LoneButton")));
    // The period notice and reminders were shown earlier, so the error is looked for as the last
    // line. It carries the exception's own text.
    EXPECT_EQ(ui.lines().last(), QStringLiteral("error: the pay sheet failed"));
    EXPECT_FALSE(Formdata->Query2.active());
    EXPECT_FALSE(Formdata->Tablemagt.active());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WageRunCommandTest, ClockDataHasItsOwnMessageAndNoNotice)
{
    period(1, {2024, 3, 1}, {2024, 3, 31});
    // The same March period makes the wage run show a notice and two reminders; clock data must
    // show nothing.
    ASSERT_TRUE(press(QStringLiteral("SpeedButton9")));
    EXPECT_EQ(ui.lines(), QStringList{});
    ASSERT_EQ(openers.calls.size(), 1u);
    EXPECT_EQ(openers.calls[0].opener, QStringLiteral("clockData"));
    EXPECT_EQ(openers.calls[0].payrollName, open.name());

    // The first click may have left tables open. They are closed before the rows are removed, so
    // the second click starts from closed tables.
    Formdata->closeAll();
    clearTable(open.folder(), QStringLiteral("BSTAAT.DB"));
    openers.calls.clear();
    ui.clearTranscript();
    ASSERT_TRUE(press(QStringLiteral("SpeedButton9")));
    EXPECT_EQ(ui.lines(),
              QStringList{QStringLiteral("message: No available employees - please enrol employees")});
    EXPECT_TRUE(openers.calls.empty());
}

// ---- the other commands ----

class PayrollScreenFormsTest : public PayrollScreen
{
};

// Table12 is first linked to the pay sheet and PaySheetOpen set, as if a pay sheet had been used
// before. By the time the opener runs, the command must have undone both and put Table12 on the
// index Numeries.
TEST_F(PayrollScreenFormsTest, EnrolmentDetachesTheEmployeesAndClosesWhatItOpened)
{
    Formdata->Table16.open();
    Formdata->linkEmployeeMasterToPaySheet();
    Formdata->Table16.close();
    data::paySheetState.PaySheetOpen = true;
    // Gives the command a callback to clear. It is set while the form is up, so it must be emptied
    // after the opener returns and not just beforehand.
    openers.during = [] { data::employeeState.FormIndiens = [] {}; };
    ASSERT_TRUE(press(QStringLiteral("ByvoegButton")));
    ASSERT_EQ(openers.calls.size(), 1u);
    const Call &call = openers.calls[0];
    EXPECT_TRUE(call.employeeDetached);
    EXPECT_EQ(call.employeeIndex, QStringLiteral("Numeries"));
    EXPECT_FALSE(call.paySheetOpen);
    EXPECT_TRUE(call.active.contains(QStringLiteral("Query5")));
    EXPECT_TRUE(call.active.contains(QStringLiteral("Table45")));
    EXPECT_FALSE(data::employeeState.FormIndiens);
    // Nothing may stay open, Query5 and Table45 included, which were open during the call.
    EXPECT_EQ(activeObjects(), QStringList{});
}

// The control names mislead: IRP5Button opens the UIF declaration and SpeedButton10 the IRP5
// pages.
TEST_F(PayrollScreenFormsTest, ReturnsDialogPagesForUifAndIrp5)
{
    ASSERT_TRUE(press(QStringLiteral("IRP5Button")));
    ASSERT_TRUE(press(QStringLiteral("SpeedButton10")));
    ASSERT_EQ(openers.calls.size(), 2u);
    EXPECT_EQ(openers.calls[0].returns.page, 6);
    // The dialog has tabs 0 to 8. Here every tab but page 6 is hidden, while the other command
    // hides that one and shows the remaining eight.
    EXPECT_EQ(openers.calls[0].returns.hiddenTabs, (QList<int>{0, 1, 2, 3, 4, 5, 7, 8}));
    EXPECT_EQ(openers.calls[0].returns.caption, QStringLiteral("UIF Declaration"));
    EXPECT_EQ(openers.calls[1].returns.page, 5);
    EXPECT_EQ(openers.calls[1].returns.hiddenTabs, QList<int>{6});
    EXPECT_TRUE(open.isOpen());
}

TEST_F(PayrollScreenFormsTest, Irp5ClosesThePayrollWhenTheDialogAsksForIt)
{
    // The same request to leave is made during both clicks, so the difference in outcome comes
    // from the commands.
    openers.during = [] { data::shellState.ExitPayRoll = true; };
    ASSERT_TRUE(press(QStringLiteral("IRP5Button"))); // the declaration does not look at it
    EXPECT_TRUE(open.isOpen());
    ASSERT_TRUE(press(QStringLiteral("SpeedButton10")));
    EXPECT_FALSE(open.isOpen());
}

TEST_F(PayrollScreenFormsTest, LeastReturnsDialogShowsTheChosenPage)
{
    // Puts the real dialog in place of the recording opener for this test; the destructor of
    // openers undoes it.
    shell::payrollScreenForms.returnsDialog = [](QWidget *parent, const shell::ReturnsDialogSetup &s) {
        showTabbedJoernaalDlg(parent, s.page, s.hiddenTabs, s.caption);
    };
    // A request left over from earlier. The handler expects it to be cleared by the time the
    // dialog is up, otherwise the IRP5 command would close the payroll afterwards.
    data::shellState.ExitPayRoll = true;
    QStringList seen;
    ui.onForm(QStringLiteral("TTabbedJoernaalDlg"), [&](QDialog &d) {
        auto *pages = d.findChild<QTabWidget *>(QStringLiteral("PageControl3"));
        // A failed assertion here leaves just this handler. The test then fails further down,
        // because seen lacks an entry.
        ASSERT_NE(pages, nullptr);
        ASSERT_EQ(pages->count(), 9);
        QStringList visible;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->isTabVisible(i))
                visible << pages->tabText(i);
        // Packs title, current tab and visible tabs into one string, so each dialog gives one
        // entry to compare. The first reads "UIF Declaration | WVF / UIF | WVF / UIF".
        seen << d.windowTitle() + QStringLiteral(" | ") + pages->tabText(pages->currentIndex()) +
                    QStringLiteral(" | ") + visible.join(QLatin1Char(','));
        EXPECT_FALSE(data::shellState.ExitPayRoll);
        // Closing from the title bar must count as a rejection, which the transcript confirms
        // below.
        EXPECT_TRUE(platform::ui::closeFromTitleBar(d));
    });
    ASSERT_TRUE(press(QStringLiteral("IRP5Button")));
    ASSERT_TRUE(press(QStringLiteral("SpeedButton10")));
    EXPECT_EQ(seen, (QStringList{
                        QStringLiteral("UIF Declaration | WVF / UIF | WVF / UIF"),
                        QStringLiteral("Joernale, Besigtig en Redigering van Geskiedenis | IRP5 / IT3(a) | "
                                       "IRP5 Procedure,Duplicate Payroll,Payment history,Tax codes,"
                                       "Creator info,IRP5 / IT3(a),Warnings,IRP5 / UIF Text files")}));
    EXPECT_TRUE(ui.lines().contains(QStringLiteral("form TTabbedJoernaalDlg -> rejected")));
    // The global pointer to the dialog has to be null again once both dialogs have closed.
    EXPECT_EQ(TabbedJoernaalDlg, nullptr);
    EXPECT_TRUE(open.isOpen());
}

TEST_F(PayrollScreenFormsTest, MonthlyEtiShowsItsOwnWindowAndKeepsTheCompanyOpen)
{
    TFormETI startUp;
    // A stand-alone window takes the place of the one in the global. The command must show another
    // and then point FormETI back at this one.
    FormETI = &startUp;
    shell::payrollScreenForms.monthlyEti = [](QWidget *parent) { showMonthlyEti(parent); };
    TFormETI *during = nullptr;
    QStringList activeDuring;
    ui.onForm(QStringLiteral("TFormETI"), [&](QDialog &) {
        // The pointer is kept for comparison alone and is not followed later, since the window it
        // points to may be gone by then.
        during = FormETI;
        activeDuring = activeObjects();
    });
    ASSERT_TRUE(press(QStringLiteral("SpeedButton7")));
    EXPECT_NE(during, nullptr);
    EXPECT_NE(during, &startUp);
    EXPECT_EQ(FormETI, &startUp);
    // The command's tables; Rekon, which the window never reads, has no object of the data module.
    EXPECT_EQ(activeDuring,
              (QStringList{QStringLiteral("Table1"), QStringLiteral("Table12"), QStringLiteral("Table16"),
                           QStringLiteral("Table21"), QStringLiteral("Table25"), QStringLiteral("Table6"),
                           QStringLiteral("TableETI_pers"), QStringLiteral("TableEti"),
                           QStringLiteral("TableOntslag"), QStringLiteral("Table_ETI"),
                           QStringLiteral("Table_ETIsummary"), QStringLiteral("Table_etirep1"),
                           QStringLiteral("Tablemagt")}));
    // Tablemagt alone stays open after the command; the twelve other tables seen during the window
    // are closed.
    EXPECT_EQ(activeObjects(), QStringList{QStringLiteral("Tablemagt")});
    EXPECT_EQ(Formdata->Table12.indexName(), QStringLiteral("Numeries"));
    // startUp is about to go out of scope, so the global must not keep its address.
    FormETI = nullptr;
}

TEST_F(PayrollScreenFormsTest, ReportsSetTheirChoiceAndCloseTheirTables)
{
    // The order is part of the test: the expected choice is the position in this list, from 1 for
    // MainSummary1 to 6 for Determin1.
    static const char *const items[] = {
        "MainSummary1",       "SummaryperEmployee1", "DetailedEmployeereport1",
        "SummaryperAccount1", "Daysandhoursworked1", "Determin1"};
    int choice = 0;
    for (const char *item : items) {
        openers.calls.clear();
        ASSERT_TRUE(press(QString::fromUtf8(item)));
        ++choice;
        ASSERT_EQ(openers.calls.size(), 1u) << item;
        EXPECT_EQ(openers.calls[0].reportChoice, choice);
        // Seven tables are expected for each report, whichever it is; just the number is checked,
        // not the names.
        EXPECT_EQ(openers.calls[0].active.size(), 7);
        EXPECT_TRUE(openers.calls[0].employeeDetached);
        // Unlike the pay sheet, the report criteria must open without a wait cursor.
        EXPECT_FALSE(openers.calls[0].waitCursor);
        EXPECT_EQ(activeObjects(), QStringList{});
    }
}

TEST_F(PayrollScreenFormsTest, AttendanceRegistersCloseThePaySheetAndWorkGroups)
{
    // The opener itself opens both tables, so the command has to close them even though it was not
    // the one that opened them.
    openers.during = [] {
        Formdata->Table16.open();
        Formdata->Table4.open();
    };
    ASSERT_TRUE(press(QStringLiteral("PrintingofAttendanceRegisters1")));
    EXPECT_FALSE(Formdata->Table16.active());
    EXPECT_FALSE(Formdata->Table4.active());
}

TEST_F(PayrollScreenFormsTest, YearEndThatPassedItsWarningClosesThePayroll)
{
    // The flag is raised while the dialog is up, and the command reads it after the dialog has
    // closed to decide whether to close the payroll.
    ui.onForm(QStringLiteral("TJaarafsDlg"), [](QDialog &) { data::shellState.JaarAfsluit = true; });
    ASSERT_TRUE(press(QStringLiteral("JaarafsluitButton")));
    EXPECT_FALSE(open.isOpen());
}

TEST(PayrollScreenYearEnd, RefusedBelowLevelFiveAndThePayrollStaysOpen)
{
    fixture::OpenPayroll open({.accessLevel = 4});
    ScriptedUi ui;
    // A flag left set from before must not count: the refused command clears it, and the payroll
    // stays open. The other year end test shows that the same flag, set in the dialog, closes it.
    data::shellState.JaarAfsluit = true;
    ASSERT_TRUE(platform::ui::click(*open.main, QStringLiteral("JaarafsluitButton")));
    EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("information: Te lae wagwoord")});
    EXPECT_FALSE(data::shellState.JaarAfsluit);
    EXPECT_TRUE(open.isOpen());
}

} // namespace
