// The speed entry's multi dismissal: per marked employee the termination row, the inactive master
// and the removed pay-sheet record, as one unit of work each.

#include "SpeedEntryFixture.h"

#include "paysheet/logic/SpeedEntryDismissal.h"

#include "data/logic/SharedState.h"

#include "platform/db/Table.h"

using paysheet::DismissalChoice;
using paysheet::DismissalOutcome;
using platform::ui::Answer;

namespace {

// Both texts are matched to the letter, with their odd spacing. The part before the colon is the
// kind of message as the transcript writes it, and the tests add the answer given.
const QString FirstWarning = QStringLiteral(
    "warning: Gemerkte persone word ontslaan - is u seker? . Die persone se betaall\u00EAers word verwyder "
    "en op "
    "onaktief gestel. Die ontslagdatum sal geag word as vandag se datum maar kan geredigeer word.");
const QString LastWarning =
    QStringLiteral("warning: LAASTE WAARSKUWING : Gemerkte persone word ontslaan - is u seker? . ");

} // namespace

class SpeedDismissal : public SpeedEntryTest
{
protected:
    // 1 active with two termination rows, 2 active without one, 3 already inactive, 4 without a
    // master record, 5 active and not marked.
    void addDismissalStaff()
    {
        addEmployee(1, QStringLiteral("Een"));
        addEmployee(2, QStringLiteral("Twee"));
        addEmployee(3, QStringLiteral("Drie"), {}, true,
                    {{QStringLiteral("Aktief"), QStringLiteral("Onaktief")},
                     {QStringLiteral("Diensstatus"), QStringLiteral("06 = Bedank")}});
        addEmployee(4, QStringLiteral("Vier"), {}, false);
        addEmployee(5, QStringLiteral("Vyf"));
        // This row already has its dismissal date, so it is history that a new dismissal must
        // leave as it is.
        addRow(QStringLiteral("Ontslag.db"),
               {{QStringLiteral("Nommer"), 1},
                {QStringLiteral("Indiensdatum"), QDate(2010, 1, 4)},
                {QStringLiteral("Ontslagdatum"), QDate(2015, 6, 30)},
                {QStringLiteral("RedeVirOntslag"), QStringLiteral("06 = Bedank")}});
        // The row without Ontslagdatum is the open one; it is the row that the dismissal of
        // employee 1 fills in.
        addRow(QStringLiteral("Ontslag.db"),
               {{QStringLiteral("Nommer"), 1}, {QStringLiteral("Indiensdatum"), QDate(2018, 2, 1)}});
    }

    // Each termination row as "Nommer Indiensdatum Ontslagdatum RedeVirOntslag|EquityReason".
    QStringList terminationRows() const
    {
        platform::db::Table t(payroll, QStringLiteral("Ontslag.db"));
        t.open();
        QStringList rows;
        // A date that was never entered prints as empty text. A row without Indiensdatum therefore
        // shows two spaces after the number, as in "2  2024-03-15".
        for (t.first(); !t.eof(); t.next())
            rows << QStringLiteral("%1 %2 %3 %4|%5")
                        .arg(t.fieldByName(QStringLiteral("Nommer")).asInteger())
                        .arg(t.fieldByName(QStringLiteral("Indiensdatum")).asDate().toString(Qt::ISODate),
                             t.fieldByName(QStringLiteral("Ontslagdatum")).asDate().toString(Qt::ISODate),
                             t.fieldByName(QStringLiteral("RedeVirOntslag")).asString(),
                             t.fieldByName(QStringLiteral("EquityReason")).asString());
        return rows;
    }

    // The two fields are joined by one space even when the second is empty, so an active employee
    // without a status reads "Aktief " with the space at the end.
    QString master(int n) const
    {
        return masterField(n, QStringLiteral("Aktief")).toString() + QLatin1Char(' ') +
               masterField(n, QStringLiteral("Diensstatus")).toString();
    }
    // Counts on the lookup giving something other than n once the record is gone, so the
    // comparison doubles as a test for existence.
    bool onPaySheet(int n) const { return paySheetField(n, QStringLiteral("Nommer")) == n; }

    // Runs the pass itself on the fixture's module and dialogue; answers must be queued on ui
    // before the call, since the pass asks while it runs.
    DismissalOutcome dismiss(const QList<int> &marked, const DismissalChoice &given)
    {
        return paysheet::dismissMarked(*dm, marked, given, dialogue);
    }

    // Three values that can be told apart afterwards: the date goes to Ontslagdatum, the second
    // text to both RedeVirOntslag and the master's Diensstatus, and the third to EquityReason.
    const DismissalChoice choice{QDate(2024, 3, 15), QStringLiteral("04 = Ontslaan"),
                                 QStringLiteral("Misconduct")};
};

TEST_F(SpeedDismissal, MarkedEmployeesAreTerminatedAndLeaveThePaySheet)
{
    addDismissalStaff();
    open();
    // One answer for each of the two warnings, in the order in which they are asked.
    ui.answer(Answer::Yes).answer(Answer::Yes);
    // The marks are out of order on purpose of coverage: 3 is already inactive and 4 has no
    // master, yet both must leave the pay sheet along with 1 and 2.
    EXPECT_EQ(dismiss({3, 1, 4, 2}, choice), DismissalOutcome::Dismissed);

    // Employee 1 keeps the closed row and has the open one completed. Employee 2 had no row and
    // gets a new one, with no Indiensdatum. Employees 3 and 4 get none.
    EXPECT_EQ(terminationRows(),
              (QStringList{QStringLiteral("1 2010-01-04 2015-06-30 06 = Bedank|"),
                           QStringLiteral("1 2018-02-01 2024-03-15 04 = Ontslaan|Misconduct"),
                           QStringLiteral("2  2024-03-15 04 = Ontslaan|Misconduct")}));
    EXPECT_EQ(master(1), QStringLiteral("Onaktief 04 = Ontslaan"));
    EXPECT_EQ(master(2), QStringLiteral("Onaktief 04 = Ontslaan"));
    EXPECT_EQ(master(3), QStringLiteral("Onaktief 06 = Bedank")); // loses only its pay sheet
    EXPECT_EQ(master(5), QStringLiteral("Aktief "));
    for (const int n : {1, 2, 3, 4})
        EXPECT_FALSE(onPaySheet(n)) << n;
    EXPECT_TRUE(onPaySheet(5));
    EXPECT_EQ(ui.lines(), (QStringList{FirstWarning + QStringLiteral(" -> Yes"),
                                       LastWarning + QStringLiteral(" -> Yes")}));
}

TEST_F(SpeedDismissal, NoChoiceWritesEmptyTexts)
{
    // The master begins with a status, so the empty one expected below proves that the pass
    // overwrote it and did not just skip the field.
    addEmployee(2, QStringLiteral("Twee"), {}, true,
                {{QStringLiteral("Diensstatus"), QStringLiteral("01 = Werk")}});
    open();
    ui.answer(Answer::Yes).answer(Answer::Yes);
    // Only the date is named; the other members keep their defaults, which arrive in the row and
    // the master as empty texts.
    EXPECT_EQ(dismiss({2}, {.date = QDate(2024, 3, 20)}), DismissalOutcome::Dismissed);
    EXPECT_EQ(terminationRows(), QStringList{QStringLiteral("2  2024-03-20 |")});
    EXPECT_EQ(master(2), QStringLiteral("Onaktief "));
}

TEST_F(SpeedDismissal, AnswersAndMarksThatEndTheCommandChangeNothing)
{
    addDismissalStaff();
    open();
    // The line counts show how far each case gets: a first No stops after one warning, a second No
    // after two, and an empty list of marks is reported only after both have been answered Yes.
    const struct
    {
        QList<Answer> answers;
        QList<int> marked;
        DismissalOutcome outcome;
        int lines;
    } cases[] = {{{Answer::No}, {1}, DismissalOutcome::Declined, 1},
                 {{Answer::Yes, Answer::No}, {1}, DismissalOutcome::Declined, 2},
                 {{Answer::Yes, Answer::Yes}, {}, DismissalOutcome::NothingMarked, 2}};
    const QStringList rowsBefore = terminationRows();
    for (const auto &c : cases) {
        // Without this the counts of earlier cases would add up in the next one.
        ui.clearTranscript();
        for (const Answer a : c.answers)
            ui.answer(a);
        EXPECT_EQ(dismiss(c.marked, choice), c.outcome);
        EXPECT_EQ(ui.lines().size(), c.lines);
    }
    EXPECT_EQ(terminationRows(), rowsBefore);
    EXPECT_EQ(master(1), QStringLiteral("Aktief "));
    EXPECT_TRUE(onPaySheet(1));
}

TEST_F(SpeedDismissal, LevelsThatMayNotDeleteAreRefusedBeforeAnythingIsWritten)
{
    addDismissalStaff();
    open();
    const QStringList rowsBefore = terminationRows();
    // No answers are queued here: a refusal must come before the first warning, which the single
    // error line in the transcript confirms.
    for (const int level : {1, 2, 4}) {
        SCOPED_TRACE(level);
        data::shellState.AccessLevel = level;
        ui.clearTranscript();
        EXPECT_EQ(dismiss({1, 2}, choice), DismissalOutcome::Refused);
        EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("error: Ongemagtigde operasie - te lae wagwoord")});
    }
    EXPECT_EQ(terminationRows(), rowsBefore);
    EXPECT_EQ(master(1), QStringLiteral("Aktief "));
    EXPECT_EQ(master(2), QStringLiteral("Aktief "));
    EXPECT_TRUE(onPaySheet(1));
    EXPECT_TRUE(onPaySheet(2));

    // The same staff and the same choice now go through, so the access level alone made the
    // difference.
    data::shellState.AccessLevel = 5;
    ui.answer(Answer::Yes).answer(Answer::Yes);
    EXPECT_EQ(dismiss({2}, choice), DismissalOutcome::Dismissed);
    EXPECT_FALSE(onPaySheet(2));
}

TEST_F(SpeedDismissal, AFailedDeleteLeavesThatEmployeeAsBefore)
{
    addDismissalStaff();
    open();
    // The handler already in place is copied and called first, so the module's own rule for
    // deletions still runs. The copy is needed because the next statement replaces the member it
    // came from.
    const auto rule = dm->Table16.beforeDelete;
    dm->Table16.beforeDelete = [rule](platform::db::Dataset &d) {
        rule(d);
        if (d.fieldByName(QStringLiteral("Nommer")).asInteger() == 2)
            throw platform::db::DbError(QStringLiteral("disk full"), QStringLiteral("BSTAAT.DB"));
    };
    ui.answer(Answer::Yes).answer(Answer::Yes);
    // Employee 1 is finished before 2 fails, and 5 comes after the failure. The error leaves the
    // pass instead of turning into an outcome.
    EXPECT_THROW(dismiss({1, 2, 5}, choice), platform::db::DbError);

    EXPECT_EQ(master(1), QStringLiteral("Onaktief 04 = Ontslaan"));
    EXPECT_FALSE(onPaySheet(1));
    // The failure strikes in the pay-sheet deletion, yet the master is still active: none of the
    // three changes for employee 2 may remain on its own.
    EXPECT_EQ(master(2), QStringLiteral("Aktief "));
    EXPECT_TRUE(onPaySheet(2));
    // Both rows belong to employee 1, whose open row was completed in place; a row left behind for
    // 2 would make it three.
    EXPECT_EQ(terminationRows().size(), 2); // no row for employee 2
    EXPECT_TRUE(onPaySheet(5));             // the pass stopped
    EXPECT_EQ(master(5), QStringLiteral("Aktief "));
}
