// Deleting a pay period: which rows each tick box takes, what stays, and that a failure midway
// deletes nothing.

#include "TableTools.h"

#include "shell/forms/PeriodeVerwyder.h"
#include "shell/logic/PeriodDeletion.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/Language.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "platform/ui/testing/TestSeam.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"
#include "support/QtPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace tabletools;
using platform::ui::Answer;
using platform::ui::click;
using platform::ui::ScriptedUi;
using platform::ui::setChecked;

namespace {

// What the payroll holds, per table, in a form a case can write down.
struct Census
{
    QMap<int, int> history;      // TRSAKSIE rows per period
    QMap<int, int> postedSheets; // BSTAAT1 rows per period
    QList<int> periods;          // PERIODES numbers
    QStringList ledger;          // SKULD2 "Verw yyyy-MM-dd"
    QStringList leave;           // LEAVE "KlokNr yyyy-MM-dd"

    // Compares every field, and the lists also by order, so a lost, added or moved row makes two
    // censuses differ.
    bool operator==(const Census &) const = default;
};

// Found by gtest through the type's namespace, so it must stay in the same one as Census. Without
// it a failed comparison would print raw bytes.
void PrintTo(const Census &c, std::ostream *out)
{
    // Writes each period and its row count, lowest period first: four rows in period 2 read "2:4".
    auto counts = [](const QMap<int, int> &m) {
        QStringList parts;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            parts << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
        return parts.join(QLatin1Char(' ')).toStdString();
    };
    QStringList periods;
    for (int p : c.periods)
        periods << QString::number(p);
    *out << "history {" << counts(c.history) << "} sheets {" << counts(c.postedSheets) << "} periods {"
         << periods.join(QLatin1Char(' ')).toStdString() << "} ledger {"
         << c.ledger.join(QStringLiteral(", ")).toStdString() << "} leave {"
         << c.leave.join(QStringLiteral(", ")).toStdString() << "}";
}

// The first is period 2's end date and the last period 3's. The middle one lies inside period 3
// but is no end date, so rows carrying it must survive the deletion of either period.
const QDate kEndOfApril(2024, 4, 30);
const QDate kFirstOfMay(2024, 5, 1);
const QDate kEndOfMay(2024, 5, 31);

// Periods 1 to 3 (March, April, May 2024), the company in period 3, history and posted pay sheets
// in every period, ledger and leave rows on period 2's and period 3's end dates and one day after
// period 2's.
class PeriodDeletionTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString payroll;
    // Owned here, while the global Formdata only points to it for the forms to use.
    std::unique_ptr<TFormdata> dm;

    void SetUp() override
    {
        // Clears what an earlier test may have left before tables and forms rely on the shared
        // state.
        data::resetSharedState();
        payroll = dir.path();
        for (const char *table :
             {"FIRMA.DB", "PERIODES.DB", "TRSAKSIE.DB", "BSTAAT1.DB", "SKULD2.DB", "LEAVE.DB"})
            createTable(payroll, QString::fromLatin1(table));
        addRows(payroll, QStringLiteral("FIRMA.DB"),
                {{{"FirmaNaam", QStringLiteral("Plaas Een")}, {"Periode", 3}}});
        QList<Row> periods, sheets, history;
        const QDate starts[] = {QDate(2024, 3, 1), QDate(2024, 4, 1), QDate(2024, 5, 1)};
        // Each end date is one month on and one day back: 1 April gives 1 May, then 30 April.
        // Periods 1 and 2 carry JA, and only the current period 3 carries NEE.
        for (int p = 1; p <= 3; ++p) {
            periods << Row{{"Periodenr", p},
                           {"Begindatum", starts[p - 1]},
                           {"Einddatum", starts[p - 1].addMonths(1).addDays(-1)},
                           {"Opdateer", p < 3 ? QStringLiteral("JA") : QStringLiteral("NEE")}};
            // Two numbers with two accounts each make 4 history rows and 2 sheets per period, the
            // counts kAll states.
            for (int klok = 1; klok <= 2; ++klok) {
                sheets << Row{{"Periode", p}, {"Nommer", klok}};
                for (int account : {1, 11})
                    history << Row{
                        {"Periode", p}, {"Klok", klok}, {"Rekening", account}, {"Debiet", 10.0 * account}};
            }
        }
        addRows(payroll, QStringLiteral("PERIODES.DB"), periods);
        addRows(payroll, QStringLiteral("BSTAAT1.DB"), sheets);
        addRows(payroll, QStringLiteral("TRSAKSIE.DB"), history);
        // The HAND row shares date and number with a GEGENEREER row, so only Verw can tell a row
        // to be deleted from one that stays.
        addRows(payroll, QStringLiteral("SKULD2.DB"),
                {ledger(QStringLiteral("GEGENEREER"), kEndOfApril, 1),
                 ledger(QStringLiteral("GEGENEREER"), kEndOfApril, 2),
                 ledger(QStringLiteral("HAND"), kEndOfApril, 1),
                 ledger(QStringLiteral("GEGENEREER"), kFirstOfMay, 1),
                 ledger(QStringLiteral("GEGENEREER"), kEndOfMay, 1)});
        addRows(payroll, QStringLiteral("LEAVE.DB"),
                {{{"KlokNr", 1}, {"EDatum", kEndOfApril}, {"BV", 1.0}},
                 {{"KlokNr", 2}, {"EDatum", kEndOfApril}, {"SV", 2.0}},
                 {{"KlokNr", 3}, {"EDatum", kFirstOfMay}},
                 {{"KlokNr", 1}, {"EDatum", kEndOfMay}}});
        // Built after the tables are filled and pointed at the payroll before any of its tables is
        // opened.
        dm = std::make_unique<TFormdata>();
        dm->setPayrollFolder(payroll);
        Formdata = dm.get();
        // As the pay sheet leaves them.
        dm->Tablemagt.open();
        dm->Table6.open();
    }

    void TearDown() override
    {
        // Cleared before the module is destroyed, so the global never points at a dead object.
        Formdata = nullptr;
        dm.reset();
        data::resetSharedState();
        // The setting is shared by the whole process, and one test lowers it to 300; later tests
        // need the longer wait again.
        platform::db::Database::setLockWait(10000);
    }

    // The date is a QVariant so that a test can pass an empty one and get a row without a date.
    static Row ledger(const QString &verw, const QVariant &date, int klok)
    {
        return {{"Verw", verw}, {"Datum", date}, {"Klok", klok}, {"Rekening", 13}};
    }

    void addRow(const QString &table, const Row &row) { addRows(payroll, table, {row}); }

    // Reads through tables of its own, so taking a census does not move the records on which dm's
    // tables stand.
    Census census()
    {
        Census c;
        platform::db::Table t(payroll, QStringLiteral("TRSAKSIE.DB"));
        t.open();
        // An entry comes into being with its first row, so a period without rows is absent and not
        // counted as 0. Expected values must therefore remove the key.
        for (t.first(); !t.eof(); t.next())
            ++c.history[t.fieldByName(QStringLiteral("Periode")).asInteger()];
        platform::db::Table s(payroll, QStringLiteral("BSTAAT1.DB"));
        s.open();
        for (s.first(); !s.eof(); s.next())
            ++c.postedSheets[s.fieldByName(QStringLiteral("Periode")).asInteger()];
        platform::db::Table p(payroll, QStringLiteral("PERIODES.DB"));
        p.open();
        for (p.first(); !p.eof(); p.next())
            c.periods << p.fieldByName(QStringLiteral("Periodenr")).asInteger();
        // A row without a date gives an empty text after the blank, for example "GEGENEREER ", and
        // the tests look for exactly that.
        platform::db::Table l(payroll, QStringLiteral("SKULD2.DB"));
        l.open();
        for (l.first(); !l.eof(); l.next())
            c.ledger << l.fieldByName(QStringLiteral("Verw")).asString() + QLatin1Char(' ') +
                            l.fieldByName(QStringLiteral("Datum")).asDate().toString(Qt::ISODate);
        platform::db::Table v(payroll, QStringLiteral("LEAVE.DB"));
        v.open();
        for (v.first(); !v.eof(); v.next())
            c.leave << v.fieldByName(QStringLiteral("KlokNr")).asString() + QLatin1Char(' ') +
                           v.fieldByName(QStringLiteral("EDatum")).asDate().toString(Qt::ISODate);
        return c;
    }

    // Chooses the period, sets the tick boxes and clicks "Aanvaar"; the question is answered.
    int run(TPeriodeVerwyderForm &form, int period, bool history, bool ledgerRows, bool leaveRows)
    {
        // Entries follow the period numbers from 1, so period 2 is index 1. This holds only while
        // each entry has a number; a test that adds one without a number picks its index itself.
        form.PeriodeCombo->setCurrentIndex(period - 1);
        setChecked(form, QStringLiteral("GeskiedenisCheck"), history);
        setChecked(form, QStringLiteral("TransaksiesCheck"), ledgerRows);
        setChecked(form, QStringLiteral("VerlofCheck"), leaveRows);
        // Neither Accepted nor Rejected has this value, so the result afterwards comes from the
        // click and not from an earlier state.
        form.setResult(-1);
        click(form, QStringLiteral("BitBtn1"));
        return form.result();
    }
};

// What census() must return for the untouched fixture. It is both the starting point of every case
// and the base from which the expected results are cut.
const Census kAll = {.history = {{1, 4}, {2, 4}, {3, 4}},
                     .postedSheets = {{1, 2}, {2, 2}, {3, 2}},
                     .periods = {1, 2, 3},
                     .ledger = {"GEGENEREER 2024-04-30", "GEGENEREER 2024-04-30", "HAND 2024-04-30",
                                "GEGENEREER 2024-05-01", "GEGENEREER 2024-05-31"},
                     .leave = {"1 2024-04-30", "2 2024-04-30", "3 2024-05-01", "1 2024-05-31"}};

struct DeletionCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char *name;
    bool history, ledger, leave;
    int period;
    Answer answer;
    // The whole census after the click, so that a row deleted from the wrong table or period shows
    // up too.
    Census expected;
    // Whether the form ends as accepted. Answering No leaves it unaccepted; Yes closes it even
    // with nothing ticked.
    bool closes;
};

// Joins the prepared payroll with gtest's parameter, which TEST_P needs; each case gets a payroll
// of its own.
class PeriodDeletionCases : public PeriodDeletionTest, public ::testing::WithParamInterface<DeletionCase>
{
};

TEST_P(PeriodDeletionCases, DeletesWhatIsTickedForThePeriod)
{
    const DeletionCase &c = GetParam();
    // Stops at once if the payroll was not built as described, before a wrong start is blamed on
    // the deletion.
    ASSERT_EQ(census(), kAll);
    ScriptedUi ui;
    // The answer is laid ready before the click, since the question is asked and answered while
    // the click still runs.
    ui.answer(c.answer);
    TPeriodeVerwyderForm form;
    const int result = run(form, c.period, c.history, c.ledger, c.leave);

    EXPECT_EQ(census(), c.expected);
    // The question comes once in every case, also when no box is ticked.
    EXPECT_EQ(ui.lines(),
              QStringList{QStringLiteral("warning: PERIODE GAAN PERMANENT VERWYDER WORD - GAAN VOORT ? -> ") +
                          (c.answer == Answer::Yes ? QStringLiteral("Yes") : QStringLiteral("No"))});
    EXPECT_EQ(result == QDialog::Accepted, c.closes);
    EXPECT_EQ(form.Progress->value(), 0);
    // Concerns only runs that had something to delete. Table6 must then be open on period 3, the
    // company's period, whichever period was deleted, and Table3 must be closed.
    if (c.closes && (c.history || c.ledger || c.leave)) {
        EXPECT_EQ(dm->Table6.fieldByName(QStringLiteral("Periodenr")).asInteger(), 3);
        EXPECT_TRUE(dm->Table6.active());
        EXPECT_FALSE(dm->Table3.active());
    }
}

// Takes the census by value, so the change works on a copy and kAll stays whole for the next case.
Census without(Census c, const std::function<void(Census &)> &change)
{
    change(c);
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    PeriodDeletionTest, PeriodDeletionCases,
    ::testing::Values(DeletionCase{"AllOfPeriod2", true, true, true, 2, Answer::Yes,
                                   without(kAll,
                                           [](Census &c) {
                                               // Period 2 is not the current one, so its PERIODES
                                               // record goes together with its history and sheets.
                                               c.history.remove(2);
                                               c.postedSheets.remove(2);
                                               c.periods = {1, 3};
                                               // Both GEGENEREER rows of 30 April go. The HAND row
                                               // of that day stays although its date matches, and 1
                                               // May lies one day past the period's end.
                                               c.ledger =
                                                   QStringList{"HAND 2024-04-30", "GEGENEREER 2024-05-01",
                                                               "GEGENEREER 2024-05-31"};
                                               c.leave = QStringList{"3 2024-05-01", "1 2024-05-31"};
                                           }),
                                   true},
                      DeletionCase{"AllOfTheCurrentPeriod", true, true, true, 3, Answer::Yes,
                                   without(kAll,
                                           [](Census &c) {
                                               // The periods list is not touched here: the period
                                               // the company stands in loses its rows but keeps its
                                               // PERIODES record.
                                               c.history.remove(3);
                                               c.postedSheets.remove(3);
                                               // The GEGENEREER row of 1 May stays although that
                                               // day belongs to period 3, because rows are matched
                                               // on the end date and not on the span of the period.
                                               c.ledger.removeAll(QStringLiteral("GEGENEREER 2024-05-31"));
                                               c.leave.removeAll(QStringLiteral("1 2024-05-31"));
                                           }),
                                   true},
                      DeletionCase{"LeaveOnly", false, false, true, 2, Answer::Yes,
                                   without(kAll,
                                           [](Census &c) {
                                               // With leave alone ticked, period 2 keeps its
                                               // history, sheets, ledger rows and PERIODES record.
                                               c.leave = QStringList{"3 2024-05-01", "1 2024-05-31"};
                                           }),
                                   true},
                      DeletionCase{"NothingTicked", false, false, false, 2, Answer::Yes, kAll, true},
                      DeletionCase{"AnsweredNo", true, true, true, 2, Answer::No, kAll, false}),
    [](const ::testing::TestParamInfo<DeletionCase> &param) { return std::string(param.param.name); });

TEST_F(PeriodDeletionTest, EntriesReadInTheShortDateFormatWithTheLastChosen)
{
    const platform::core::RegionalSettings saved = platform::core::RegionalSettings::current();
    platform::core::RegionalSettings settings = saved;
    settings.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    // The changed format is needed only while the form builds its entries. It is put back right
    // after that, before any check runs, so it cannot leak into other tests.
    platform::core::RegionalSettings::setCurrent(settings);
    TPeriodeVerwyderForm form;
    platform::core::RegionalSettings::setCurrent(saved);

    QStringList entries;
    for (int i = 0; i < form.PeriodeCombo->count(); ++i)
        entries << form.PeriodeCombo->itemText(i);
    EXPECT_EQ(entries, (QStringList{"1 - 01/03/2024 tot 31/03/2024", "2 - 01/04/2024 tot 30/04/2024",
                                    "3 - 01/05/2024 tot 31/05/2024"}));
    // Three entries, so index 2 is the last one, period 3.
    EXPECT_EQ(form.PeriodeCombo->currentIndex(), 2);
    EXPECT_FALSE(form.PeriodeCombo->isEditable());
    for (const char *box : {"TransaksiesCheck", "GeskiedenisCheck", "VerlofCheck"})
        EXPECT_TRUE(form.findChild<QCheckBox *>(QLatin1String(box))->isChecked()) << box;
}

TEST_F(PeriodDeletionTest, AFailureMidwayDeletesNothingAndIsShown)
{
    // A short wait, so that the deletion soon gives up on the locked table; TearDown sets the
    // longer one again.
    platform::db::Database::setLockWait(300);
    // Holds LEAVE.DB, one of the tables the deletion needs. All boxes are ticked, so rows of the
    // other tables are up for deletion in the same run.
    tabletools::Workstation other(
        {QStringLiteral("hold"), payroll, QStringLiteral("LEAVE.DB"), QStringLiteral("5000")});
    ASSERT_TRUE(other.ready());
    ScriptedUi ui;
    ui.answer(Answer::Yes);
    TPeriodeVerwyderForm form;
    const int result = run(form, 2, true, true, true);

    // History, sheets, periods and ledger must all be complete: a failure on one table has to undo
    // whatever was already deleted from the others.
    const Census after = census();
    EXPECT_EQ(after.history, kAll.history);
    EXPECT_EQ(after.postedSheets, kAll.postedSheets);
    EXPECT_EQ(after.periods, kAll.periods);
    EXPECT_EQ(after.ledger, kAll.ledger);
    // One line for the question and one for the error. It is an ASSERT because the next check
    // reads the second line by index.
    ASSERT_EQ(ui.lines().size(), 2);
    EXPECT_TRUE(ui.lines()[1].startsWith(QStringLiteral("error: ")) &&
                ui.lines()[1].contains(QStringLiteral("locked by another user")))
        << ui.lines()[1].toStdString();
    EXPECT_NE(result, QDialog::Accepted);
}

TEST_F(PeriodDeletionTest, AnEntryWithoutANumberDeletesNothing)
{
    // The record has dates but no Periodenr. It appears as the first entry, with nothing before
    // the dash.
    addRow(QStringLiteral("PERIODES.DB"),
           {{"Begindatum", QDate(2024, 6, 1)}, {"Einddatum", QDate(2024, 6, 30)}});
    const Census before = census();
    ScriptedUi ui;
    ui.answer(Answer::Yes);
    TPeriodeVerwyderForm form;
    // Must hold before index 0 is chosen; in another order that entry would be a real period, and
    // the click would delete it.
    ASSERT_TRUE(form.PeriodeCombo->itemText(0).startsWith(QStringLiteral(" - ")))
        << form.PeriodeCombo->itemText(0).toStdString();
    form.PeriodeCombo->setCurrentIndex(0);
    click(form, QStringLiteral("BitBtn1"));
    EXPECT_EQ(census(), before);
    // The number is tested only after the question has been answered with Yes, so both lines
    // appear, in this order.
    EXPECT_EQ(ui.lines(), (QStringList{"warning: PERIODE GAAN PERMANENT VERWYDER WORD - GAAN VOORT ? -> Yes",
                                       "error: Periode nommer is ongeldig"}));
}

TEST_F(PeriodDeletionTest, APeriodWithoutAnEndDateMatchesNoRowWithoutADate)
{
    // Period 4 has no Einddatum, and the ledger and leave rows added below have no date. If empty
    // were taken as equal to empty, both rows would be deleted.
    addRow(QStringLiteral("PERIODES.DB"), {{"Periodenr", 4}, {"Begindatum", QDate(2024, 6, 1)}});
    addRow(QStringLiteral("TRSAKSIE.DB"), {{"Periode", 4}, {"Klok", 1}, {"Rekening", 1}});
    addRow(QStringLiteral("SKULD2.DB"), ledger(QStringLiteral("GEGENEREER"), QVariant(), 1));
    addRow(QStringLiteral("LEAVE.DB"), {{"KlokNr", 5}});
    // The empty options take all kinds of rows, as the counts in the next test also show, so the
    // two zeros below come from the dates and not from an option switched off.
    const shell::PeriodDeletionCount done = shell::deletePeriod(*dm, 4, {});
    EXPECT_EQ(done.history, 1);
    // The PERIODES record goes, since period 4 is not the one the company stands in.
    EXPECT_EQ(done.periods, 1);
    EXPECT_EQ(done.ledger, 0);
    EXPECT_EQ(done.leave, 0);
    const Census after = census();
    EXPECT_TRUE(after.ledger.contains(QStringLiteral("GEGENEREER ")));
    EXPECT_TRUE(after.leave.contains(QStringLiteral("5 ")));
}

TEST_F(PeriodDeletionTest, TheBarCountsEveryRowVisited)
{
    int maximum = -1, steps = 0;
    // Calls the deletion without the form, so no question is asked and the progress calls can be
    // counted.
    const shell::PeriodDeletionCount done = shell::deletePeriod(
        *dm, 2, {}, {.start = [&](int rows) { maximum = rows; }, .step = [&] { ++steps; }});
    EXPECT_EQ(done.history, 4);
    EXPECT_EQ(done.postedSheets, 2);
    EXPECT_EQ(done.ledger, 2);
    EXPECT_EQ(done.leave, 2);
    // The sum of the four counts above: 4 + 2 + 2 + 2. start must announce as many rows as step
    // then reports, or the bar would stop short or run over. The HAND row and the PERIODES record
    // are not part of it.
    EXPECT_EQ(maximum, 10);
    EXPECT_EQ(steps, 10);
}

TEST_F(PeriodDeletionTest, WholeAtItsSizeInBothLanguages)
{
    for (const bool english : {false, true}) {
        ScriptedUi ui;
        // Set before the form is built. Title and button text are expected in Afrikaans either
        // way, while the layout is checked under both settings.
        platform::ui::setEnglish(english);
        TPeriodeVerwyderForm form;
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Verwyder 'n periode"));
        EXPECT_EQ(form.BitBtn1->text(), QStringLiteral("Aanvaar"));
        EXPECT_EQ(platform::ui::checkLayout(form).lines(), QStringList());
    }
}

} // namespace
