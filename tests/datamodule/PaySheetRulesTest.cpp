/*
 * Checks the rules that run when pay sheet records in Table16 are added, changed, deleted or read,
 * and their effect on the employee records in Table12. The tests act through the module's own
 * table objects, so its event handlers run, and often open a second Table on the same file to see
 * what was really stored. AccessLevel, PaySheetOpen, PieceWorkOptions and the pay line flags are
 * shared state that the rules read, so a test sets them before the step they govern. Several tests
 * keep the two tables on different employees or one of them in the middle of an edit, because that
 * is where the rules interact.
 */
#include "support/PayrollFixture.h"

using platform::db::Abort;
using platform::db::DatasetState;

namespace {

// Adds the record through Table16 itself, so the module's rules run as they would for a screen.
// The table must be open. The number is set first, since a post without it is aborted, and after
// the post the new record is the current one, which callers rely on when they edit straight away.
void putPaySheet(TFormdata &dm, int nommer, const QList<std::pair<QString, QVariant>> &values)
{
    dm.Table16.append();
    dm.Table16.fieldByName(QStringLiteral("Nommer")).setAsInteger(nommer);
    for (const auto &[field, value] : values)
        dm.Table16.fieldByName(field).setValue(value);
    dm.Table16.post();
}

} // namespace

TEST_F(DataModuleTest, NewPaySheetRecordDefaultsAndRefusalWhileThePaySheetIsOpen)
{
    dm->Table16.open();
    dm->Table16.append();
    EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Betaal")).asString(), QStringLiteral("Betaal"));
    // Null is ruled out first, so the false on the next line is a default that was set and not an
    // empty field.
    EXPECT_FALSE(dm->Table16.fieldByName(QStringLiteral("Opstelling")).isNull());
    EXPECT_FALSE(dm->Table16.fieldByName(QStringLiteral("Opstelling")).asBoolean());

    // Without an employee number the record goes silently.
    EXPECT_THROW(dm->Table16.post(), Abort);
    // The abort also drops the new record: the table is back in browse state and nothing was
    // added.
    EXPECT_EQ(dm->Table16.state(), DatasetState::Browse);
    EXPECT_EQ(dm->Table16.recordCount(), 0);

    data::paySheetState.PaySheetOpen = true;
    // With the pay sheet open the refusal comes at the append, before there is anything to post.
    EXPECT_THROW(dm->Table16.append(), Abort);
    EXPECT_EQ(dm->Table16.state(), DatasetState::Browse);
    EXPECT_EQ(dm->Table16.recordCount(), 0);
}

TEST_F(DataModuleTest, BalanceFollowsTheDeductionUnlessTheUserChangedIt)
{
    dm->Table16.open();
    // The deductions are entered together with their balances, and the balances stay as typed: the
    // rule acts on a change to a stored record, not on a new one.
    putPaySheet(*dm, 1, {{"Bedrag3", 200.0}, {"Bal1", 1000.0}, {"Bedrag1", 50.0}, {"Bal9", 400.0}});
    EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(QStringLiteral("Bal1")).asFloat(), 1000); // not on insert

    dm->Table16.edit();
    // Bal1 moves against the change in Bedrag3: 200 to 300 takes 100 off, so 1000 becomes 900.
    dm->Table16.fieldByName(QStringLiteral("Bedrag3")).setAsFloat(300);
    // The deduction falls by 30, so Bal9 rises by 30, from 400 to 430.
    dm->Table16.fieldByName(QStringLiteral("Bedrag1")).setAsFloat(20);
    dm->Table16.post();
    EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(QStringLiteral("Bal1")).asFloat(), 900);
    EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(QStringLiteral("Bal9")).asFloat(), 430); // line 1 keeps Bal9

    dm->Table16.edit();
    dm->Table16.fieldByName(QStringLiteral("Bedrag3")).setAsFloat(400);
    // The raised deduction alone would have brought the balance from 900 to 800. A balance typed
    // in the same edit wins, so 950 stays.
    dm->Table16.fieldByName(QStringLiteral("Bal1")).setAsFloat(950);
    dm->Table16.post();
    EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(QStringLiteral("Bal1")).asFloat(), 950);

    // The stored values, not only the buffer.
    platform::db::Table check(payroll, QStringLiteral("BSTAAT.DB"));
    // A separate table object reads the file, so a value held only in Table16 would be found out
    // here.
    check.open();
    ASSERT_TRUE(check.findKey({1}));
    EXPECT_DOUBLE_EQ(check.fieldByName(QStringLiteral("Bal1")).asFloat(), 950);
    EXPECT_DOUBLE_EQ(check.fieldByName(QStringLiteral("Bal9")).asFloat(), 430);
}

TEST_F(DataModuleTest, BalanceFollowsTheRecordAsItEntersEditingNotAnOlderFetch)
{
    dm->Table16.open();
    putPaySheet(*dm, 1, {{"Bedrag3", 200.0}, {"Bal1", 1000.0}});
    // Another workstation moves the balance after this one fetched the record.
    platform::db::Table other(payroll, QStringLiteral("BSTAAT.DB"));
    other.open();
    ASSERT_TRUE(other.findKey({1}));
    other.edit();
    other.fieldByName(QStringLiteral("Bal1")).setAsFloat(800);
    other.post();
    other.close();

    // Entering edit state fetches the record again, so Bal1 shows 800 and no longer the 1000 of
    // the earlier fetch.
    dm->Table16.edit();
    EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(QStringLiteral("Bal1")).asFloat(), 800);
    dm->Table16.fieldByName(QStringLiteral("Bedrag3")).setAsFloat(300);
    dm->Table16.post();
    // Worked from the fresh balance: 800 - (300 - 200) = 700. The older fetch would have given 900
    // and lost the other change.
    EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(QStringLiteral("Bal1")).asFloat(), 700);
}

TEST_F(DataModuleTest, PaySheetDeleteRightByAccessLevel)
{
    addRow(QStringLiteral("AANSTEL.DB"), {{"Nommer", 1}, {"Aktief", "Aktief"}, {"Magneetnr", "A-1"}});
    addRow(QStringLiteral("AANSTEL.DB"), {{"Nommer", 2}, {"Aktief", "Aktief"}, {"Magneetnr", "B-2"}});
    // Opens the employee table anew on each call, so it gives the stored card number and not one
    // held by Table12. A missing employee gives "?", which matches no expected card.
    const auto magneetnr = [this](int nommer) {
        platform::db::Table t(payroll, QStringLiteral("AANSTEL.DB"));
        t.open();
        return t.findKey({nommer}) ? t.fieldByName(QStringLiteral("Magneetnr")).asString()
                                   : QStringLiteral("?");
    };
    for (int level = 1; level <= 5; ++level) {
        // The right does not simply rise with the level: 3 and 5 may delete, 4 may not.
        const bool allowed = level == 3 || level == 5;
        dm->Table16.open();
        // The card carries the level, so a card written in an earlier round cannot pass for this
        // one.
        putPaySheet(*dm, 2, {{"Magneetnr", QStringLiteral("CARD-%1").arg(level)}});
        dm->Table12.open();
        // Table12 stands on employee 1 while the pay sheet is for employee 2. The card has to
        // reach the record of the pay sheet's employee, not the one Table12 happens to show.
        ASSERT_TRUE(dm->Table12.findKey({QStringLiteral("Aktief"), 1})); // on another employee
        ASSERT_TRUE(dm->Table16.findKey({2}));
        data::shellState.AccessLevel = level;
        if (allowed) {
            dm->Table16.deleteRecord();
            EXPECT_EQ(dm->Table16.recordCount(), 0) << level;
            EXPECT_EQ(magneetnr(2), QStringLiteral("CARD-%1").arg(level)) << level;
            EXPECT_EQ(dm->Table12.fieldByName(QStringLiteral("Magneetnr")).asString(), QStringLiteral("A-1"));
        } else {
            try {
                dm->Table16.deleteRecord();
                // Reached only if the delete was wrongly let through; without it the test would
                // pass when nothing is raised.
                ADD_FAILURE() << "deleted at level " << level;
            } catch (const ongemagtig &e) {
                EXPECT_EQ(e.message(), QStringLiteral("Ongemagtigde operasie - te lae wagwoord"));
            }
            EXPECT_EQ(dm->Table16.recordCount(), 1) << level;
            // A refused delete must not have written the card either.
            EXPECT_NE(magneetnr(2), QStringLiteral("CARD-%1").arg(level)) << level;
            dm->Table16.first();
            // Cleans up with a level that may delete, so the next round starts without pay sheets
            // and its record counts hold. This delete does write the card to employee 2.
            data::shellState.AccessLevel = 5;
            dm->Table16.deleteRecord();
        }
        EXPECT_EQ(magneetnr(1), QStringLiteral("A-1"));
        dm->closeAll();
    }
}

TEST_F(DataModuleTest, CalculatedAmountsOfTheTableObject)
{
    data::paySheetState.PayLineFlags[1].money = 1;
    data::paySheetState.PayLineFlags[11].money = 1;
    setCompany({{"Afronding", "R5"}, {"Afronding1", "Na Bo"}});
    dm->Tablemagt.open();
    dm->Table16.open();
    putPaySheet(*dm, 1,
                {{"Hoev1", 2.5}, {"Tarief1", 50.01}, {"Hoev2", 1.0}, {"Tarief2", 99.0}, {"Bedrag1", 2.0}});
    dm->Table16.close();
    dm->Table16.open(); // a fresh fetch computes them again
    EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(QStringLiteral("Bedr1")).asFloat(),
                     125.02); // 125.025, halves to even
    // 125.02 + 99.00. The cash figure leaves out the 99, the net takes off the deduction of 2.00
    // to reach 123.02, and rounding up to R5 gives 125.
    EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(QStringLiteral("TotVerd")).asFloat(), 224.02);
    EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(QStringLiteral("Kontver")).asFloat(), 125.02);
    EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(QStringLiteral("Netto")).asFloat(), 123.02);
    EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(QStringLiteral("NKleing")).asFloat(), 125);
    EXPECT_TRUE(dm->Table16.fieldByName(QStringLiteral("PersoneelHoev")).isNull()); // master closed

    dm->Table16.edit();
    dm->Table16.fieldByName(QStringLiteral("Hoev1")).setAsFloat(3);
    // The amount follows the typed hours at once, before a post: 3 x 50.01 = 150.03.
    EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(QStringLiteral("Bedr1")).asFloat(), 150.03);
    dm->Table16.cancel();
}

TEST_F(DataModuleTest, PaySheetDeleteWritesTheCardIntoTheMasterRecordBeingEdited)
{
    dm->Table12.open();
    dm->Table12.append();
    dm->Table12.fieldByName(QStringLiteral("Nommer")).setAsInteger(2);
    dm->Table12.post();
    dm->Table16.open();
    putPaySheet(*dm, 2, {{"Magneetnr", "CARD-9"}});
    // The employee is in the middle of an edit with unsaved hours when the pay sheet is deleted.
    dm->Table12.edit();
    dm->Table12.fieldByName(QStringLiteral("Werksure")).setAsFloat(45);
    data::shellState.AccessLevel = 3;
    dm->Table16.deleteRecord();
    // The delete has posted that edit. The file must then hold both the card it wrote and the 45
    // that was typed, so neither may overwrite the other.
    EXPECT_EQ(dm->Table12.state(), DatasetState::Browse);
    platform::db::Table check(payroll, QStringLiteral("AANSTEL.DB"));
    check.open();
    ASSERT_TRUE(check.findKey({2}));
    EXPECT_EQ(check.fieldByName(QStringLiteral("Magneetnr")).asString(), QStringLiteral("CARD-9"));
    EXPECT_DOUBLE_EQ(check.fieldByName(QStringLiteral("Werksure")).asFloat(), 45);
    EXPECT_EQ(dm->Table16.recordCount(), 0);
}

TEST_F(DataModuleTest, PaySheetDeleteAndTheCardItWritesBackAreOneUnit)
{
    // Reads one stored field through a table of its own. The index is set to the number so that
    // the key is the number alone, and a missing record gives an invalid QVariant, which the last
    // checks use to see that a pay sheet is gone.
    const auto stored = [this](const char *table, int nommer, const char *field) {
        platform::db::Table t(payroll, QString::fromLatin1(table));
        t.open();
        t.setIndexFieldNames({QStringLiteral("Nommer")});
        return t.findKey({nommer}) ? t.fieldByName(QString::fromLatin1(field)).value() : QVariant();
    };
    const auto employeeShown = [this](const char *field) {
        return dm->Table12.fieldByName(QString::fromLatin1(field)).value();
    };
    // Kept so that a case can wrap the real rule and put it back afterwards.
    const platform::db::Dataset::Event rule = dm->Table16.beforeDelete;
    struct Case
    {
        // One way for the delete to fail: whether the employee is being edited, the access level,
        // where the failure strikes and the text the exception must carry.
        const char *name;
        bool employeeBeingEdited;
        int level;
        enum
        {
            EmployeePostRaises,
            RuleRaisesAfterWriting,
            Refused,
        } failure;
        const char *raises;
    };
    const Case cases[] = {
        {"the employee's own post raises after writing", true, 5, Case::EmployeePostRaises, "after the post"},
        {"the rule raises after writing the employee record", false, 5, Case::RuleRaisesAfterWriting,
         "after the write"},
        {"refused before any write, with the employee in the middle of an edit", true, 1, Case::Refused,
         "Ongemagtigde operasie - te lae wagwoord"},
    };
    int nommer = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new employee for each case, because the delete that succeeds at the end of a round
        // changes the card for good.
        ++nommer;
        const QString card = QStringLiteral("CARD-%1").arg(nommer);
        const QString old = QStringLiteral("OLD-%1").arg(nommer);
        addRow(QStringLiteral("AANSTEL.DB"),
               {{"Nommer", nommer}, {"Aktief", "Aktief"}, {"Magneetnr", old}, {"Werksure", 40.0}});
        dm->Table16.open();
        putPaySheet(*dm, nommer, {{"Magneetnr", card}});
        dm->Table12.open();
        // The row was added by addRow and not through Table12, so the table is told to fetch again
        // before the search.
        dm->Table12.refresh();
        ASSERT_TRUE(dm->Table12.findKey({QStringLiteral("Aktief"), nommer}));
        if (c.employeeBeingEdited) {
            dm->Table12.edit();
            dm->Table12.fieldByName(QStringLiteral("Werksure")).setAsFloat(45);
        }
        if (c.failure == Case::EmployeePostRaises)
            dm->Table12.afterPost = [](platform::db::Dataset &) {
                throw std::runtime_error("after the post");
            };
        if (c.failure == Case::RuleRaisesAfterWriting)
            dm->Table16.beforeDelete = [rule](platform::db::Dataset &d) {
                rule(d);
                throw std::runtime_error("after the write");
            };
        ASSERT_TRUE(dm->Table16.findKey({nommer}));
        data::shellState.AccessLevel = c.level;
        try {
            dm->Table16.deleteRecord();
            ADD_FAILURE() << "the delete went through";
        } catch (const std::runtime_error &e) {
            // The text tells the planned failure from any other error that might stop the delete.
            EXPECT_STREQ(e.what(), c.raises);
        }
        // Both hooks go back before the checks, as the posts and the delete further down must run
        // without the planned failure.
        dm->Table12.afterPost = nullptr;
        dm->Table16.beforeDelete = rule;

        // Both records as they were, in the files and in the table objects.
        EXPECT_EQ(stored("BSTAAT.DB", nommer, "Magneetnr").toString(), card);
        EXPECT_EQ(stored("AANSTEL.DB", nommer, "Magneetnr").toString(), old);
        EXPECT_DOUBLE_EQ(stored("AANSTEL.DB", nommer, "Werksure").toDouble(), 40);
        // The table object has to stand on the same pay sheet still, not on a neighbour or on
        // nothing.
        EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), nommer);
        EXPECT_EQ(employeeShown("Magneetnr").toString(), old);
        if (c.failure == Case::Refused) {
            // Nothing was written, so the edit in progress keeps what was typed.
            ASSERT_EQ(dm->Table12.state(), DatasetState::Edit);
            EXPECT_DOUBLE_EQ(employeeShown("Werksure").toDouble(), 45);
            // Posting now stores the 45, which shows the edit was really alive and not just
            // displayed.
            dm->Table12.post();
            EXPECT_DOUBLE_EQ(stored("AANSTEL.DB", nommer, "Werksure").toDouble(), 45);
        } else {
            // Where something had been written, undoing it ends the edit as well: the typed 45 is
            // dropped and the file keeps 40.
            EXPECT_EQ(dm->Table12.state(), DatasetState::Browse);
        }

        // Without the failure the same delete goes through whole.
        data::shellState.AccessLevel = 5;
        ASSERT_TRUE(dm->Table16.findKey({nommer}));
        dm->Table16.deleteRecord();
        // An invalid value means no record was found, so the pay sheet is gone from the file.
        EXPECT_FALSE(stored("BSTAAT.DB", nommer, "Nommer").isValid());
        EXPECT_EQ(stored("AANSTEL.DB", nommer, "Magneetnr").toString(), card);
        EXPECT_EQ(employeeShown("Magneetnr").toString(), card);
        dm->closeAll();
    }
}

// The employee's hours shown on the pay sheet are those of the employee the record is for,
// moving either way, although the employee table follows the pay sheet only after the move.
TEST_F(DataModuleTest, CalculatedFieldsReadTheEmployeeOfTheRecordMovedTo)
{
    dm->Table12.open();
    for (int n : {1, 2, 3}) {
        dm->Table12.append();
        dm->Table12.fieldByName(QStringLiteral("Nommer")).setAsInteger(n);
        // Hours of 41, 42 and 43 make it visible whose record a calculated field was read from.
        dm->Table12.fieldByName(QStringLiteral("Werksure")).setAsFloat(40 + n);
        dm->Table12.post();
    }
    dm->Table16.open();
    for (int n : {1, 2, 3})
        putPaySheet(*dm, n, {{"Hoev1", 1.0}});
    // Here the employee table is the detail and the pay sheet the master, so a move in Table16
    // pulls Table12 along.
    dm->Table12.setMasterLink(&dm->Table16, {QStringLiteral("Nommer")}, {QStringLiteral("Nommer")});
    platform::db::Table &sheet = dm->Table16;
    std::vector<std::pair<int, double>> seen;
    int shown = 0; // what a control bound to the field reads when told the record changed
    // The field is read inside the notification, the moment when Table12 may still stand on the
    // previous employee. Reading it after the move has finished would hide a stale value.
    QObject::connect(&sheet, &platform::db::Dataset::currentChanged, &sheet,
                     [&] { shown = int(sheet.fieldByName(QStringLiteral("PersoneelHoev")).asFloat()); });
    for (sheet.first(); !sheet.eof(); sheet.next())
        seen.emplace_back(sheet.fieldByName(QStringLiteral("Nommer")).asInteger(), shown);
    // The way back is walked too, because the record left behind is then the other neighbour.
    for (sheet.last(); !sheet.bof(); sheet.prior())
        seen.emplace_back(sheet.fieldByName(QStringLiteral("Nommer")).asInteger(), shown);
    for (const auto &[nommer, hours] : seen)
        EXPECT_EQ(hours, 40 + nommer) << nommer;
    // Three records each way. Without this the loop above would pass on an empty list.
    EXPECT_EQ(seen.size(), 6u);
}

// A grid draws the rows it does not stand on without moving to them, while the employee table
// stays on the current employee: each row's hours and leave base are still its own employee's,
// an employee the table does not show (a filter, or none at all) included.
TEST_F(DataModuleTest, RowsReadWithoutMovingCarryTheirOwnEmployeesHours)
{
    dm->Table12.open();
    for (int n : {1, 2, 3}) {
        dm->Table12.append();
        dm->Table12.fieldByName(QStringLiteral("Nommer")).setAsInteger(n);
        dm->Table12.fieldByName(QStringLiteral("Werksure")).setAsFloat(40 + n);
        // Leave bases of 10, 20 and 30 are unlike the hours, so a mix-up of fields shows as well
        // as one of employees.
        dm->Table12.fieldByName(QStringLiteral("Verlofbegin")).setAsFloat(10 * n);
        dm->Table12.post();
    }
    dm->Table16.open();
    for (int n : {1, 2, 3, 4}) // 4 has no employee record
        putPaySheet(*dm, n, {{QStringLiteral("Hoev1"), 1.0}});
    dm->Table12.setMasterLink(&dm->Table16, {QStringLiteral("Nommer")}, {QStringLiteral("Nommer")});
    data::paySheetState.PieceWorkOptions = 8; // leave earned on the master's piece-work hours
    platform::db::Table &sheet = dm->Table16;
    const int nommer = sheet.fieldIndex(QStringLiteral("Nommer"));
    const int hours = sheet.fieldIndex(QStringLiteral("PersoneelHoev"));
    const int leave = sheet.fieldIndex(QStringLiteral("LeaveHrs"));
    // A row read by position is a plain vector. A field that is not found would give a negative
    // index, which the cast to size_t turns into a huge one.
    ASSERT_GE(hours, 0);
    ASSERT_GE(leave, 0);
    // Reads every row by position without moving the table. The hours are checked on the spot,
    // with 0 for employee 4, and the number and leave are returned for the caller to compare.
    const auto rows = [&] {
        std::vector<std::pair<int, double>> seen;
        for (int position = 0; position < sheet.recordCount(); ++position) {
            const std::vector<QVariant> row = sheet.recordAt(position);
            seen.emplace_back(row[size_t(nommer)].toInt(), row[size_t(leave)].toDouble());
            const double expected = row[size_t(nommer)].toInt() == 4 ? 0 : 40 + row[size_t(nommer)].toInt();
            EXPECT_EQ(row[size_t(hours)].toDouble(), expected) << row[size_t(nommer)].toInt();
        }
        return seen;
    };
    const std::vector<std::pair<int, double>> own{{1, 10}, {2, 20}, {3, 30}, {4, 0}};
    // On 2 the linked employee table shows an employee, on 4 it shows none. The rows must come out
    // the same both times.
    for (const int current : {2, 4}) {
        SCOPED_TRACE(current);
        ASSERT_TRUE(sheet.locate({QStringLiteral("Nommer")}, {current}));
        EXPECT_EQ(rows(), own);
    }
    // The employee table on its own, filtered to another employee.
    dm->Table12.clearMasterLink();
    // Table12 now shows employee 3 alone, so the values for rows 1 and 2 cannot come from the
    // records it shows.
    dm->Table12.setFilter(platform::db::where(QStringLiteral("Nommer")) == 3);
    dm->Table12.setFiltered(true);
    EXPECT_EQ(rows(), own);
    // What is being typed into the current employee counts for that employee's row.
    dm->Table12.first();
    // Under the filter the first record is employee 3. The 35 is typed but not posted, so row 3
    // changes from 30 to 35 while the other rows keep their stored values.
    dm->Table12.edit();
    dm->Table12.fieldByName(QStringLiteral("Verlofbegin")).setAsFloat(35);
    EXPECT_EQ(rows(), (std::vector<std::pair<int, double>>{{1, 10}, {2, 20}, {3, 35}, {4, 0}}));
    dm->Table12.cancel();
}
