/*
 * Exercises the two bulk operations of a table, updateWhere and deleteWhere, against real table
 * files in a scratch folder. The pattern is to fill a folder with six employees, shape what a
 * Table presents through a filter, range or master link, run the operation with a further
 * narrowing, and check both the returned count and the records left. The results are mostly read
 * back through a second Table on the same file, so a change held only in the first object would
 * not pass. Other tests cover rollback inside a Transaction and the states in which the operations
 * must throw and leave the data alone.
 */
#include "DbTestSupport.h"

#include "platform/db/Transaction.h"

using namespace platform::db;
using dbtest::addStaff;
using dbtest::column;

namespace {

// Employees 1 to 6 in groups A (1, 2, 5) and B (3, 4, 6), all at rate 10.
void fill(const dbtest::Folder &folder)
{
    folder.create(dbtest::staffLayout());
    // The leave table stays empty here; the master link test adds the records it needs.
    folder.create(dbtest::leaveLayout());
    Table t(folder.path(), QStringLiteral("AANSTEL.DB"));
    t.open();
    for (const auto &[number, group] : {std::pair{1, "A"}, std::pair{2, "A"}, std::pair{3, "B"},
                                        std::pair{4, "B"}, std::pair{5, "A"}, std::pair{6, "B"}})
        addStaff(t, number, QStringLiteral("W%1").arg(number), QString::fromLatin1(group), 10);
}

// The rate of every employee, in number order, read by a table object of its own.
QList<int> rates(const dbtest::Folder &folder)
{
    Table t(folder.path(), QStringLiteral("AANSTEL.DB"));
    t.open();
    // The values come back as integers, so a rate that is null shows up as 0 in this list.
    return column(t, QStringLiteral("Uurtarief"));
}

// The employee numbers left, in number order, read by a table object of its own.
QList<int> numbers(const dbtest::Folder &folder)
{
    Table t(folder.path(), QStringLiteral("AANSTEL.DB"));
    t.open();
    return column(t, QStringLiteral("Nommer"));
}

class UpdateWhere : public ::testing::Test
{
protected:
    // Runs before each test on a new fixture object, so a test starts from six records at rate 10
    // whatever the others did.
    void SetUp() override { fill(folder); }
    // The leading :: is needed because this member hides the free function of the same name.
    QList<int> rates() const { return ::rates(folder); }

    dbtest::Folder folder;
};

} // namespace

TEST_F(UpdateWhere, ChangesTheRecordsTheTablePresentsThatTheNarrowingSelects)
{
    const struct
    {
        const char *name;
        // Prepares what the table presents before the update; the narrowing is then applied on top
        // of it, and only records that pass both may change.
        std::function<void(Table &)> view;
        Filter narrowing;
        int changed;
        // Expected rates of employees 1 to 6 in that order, untouched ones included, so a change
        // to a wrong record fails even when the count is right.
        QList<int> rates;
    } cases[] = {
        {"every record", [](Table &) {}, Filter(), 6, {20, 20, 20, 20, 20, 20}},
        {"narrowed",
         [](Table &) {},
         where(QStringLiteral("Werkspan")) == QStringLiteral("B"),
         3,
         {10, 10, 20, 20, 10, 20}},
        {"filtered and narrowed",
         [](Table &t) {
             // The filter leaves 3, 4, 5 and 6, and of these only 5 is in group A, so one record
             // changes.
             t.setFilter(where(QStringLiteral("Nommer")) >= 3);
             t.setFiltered(true);
         },
         where(QStringLiteral("Werkspan")) == QStringLiteral("A"),
         1,
         {10, 10, 10, 10, 20, 10}},
        {"a filter switched off counts for nothing",
         [](Table &t) {
             // The filter is set but not active, so group A selects 1, 2 and 5 and the count is 3,
             // not 1.
             t.setFilter(where(QStringLiteral("Nommer")) >= 3);
             t.setFiltered(false);
         },
         where(QStringLiteral("Werkspan")) == QStringLiteral("A"),
         3,
         {20, 20, 10, 10, 20, 10}},
        {"within a range",
         [](Table &t) {
             t.setIndexName(QString());
             // Both ends of the range belong to it: 2, 3 and 4 change, while 1 and 5 just outside
             // keep their 10.
             t.setRange({2}, {4});
         },
         Filter(),
         3,
         {10, 20, 20, 20, 10, 10}},
        {"nothing selected",
         [](Table &) {},
         where(QStringLiteral("Werkspan")) == QStringLiteral("O'Brien"),
         0,
         {10, 10, 10, 10, 10, 10}},
    };
    for (const auto &c : cases) {
        dbtest::Folder own; // a folder of its own for each case
        fill(own);
        Table t(own.path(), QStringLiteral("AANSTEL.DB"));
        t.open();
        c.view(t);
        EXPECT_EQ(t.updateWhere(c.narrowing, {{QStringLiteral("Uurtarief"), 20.0}}), c.changed) << c.name;
        EXPECT_EQ(::rates(own), c.rates) << c.name;
    }
}

TEST_F(UpdateWhere, FollowsTheMasterLink)
{
    Table master(folder.path(), QStringLiteral("AANSTEL.DB"));
    master.open();
    Table leave(folder.path(), QStringLiteral("LEAVE.DB"));
    leave.open();
    // Number 2 occurs twice, so the link has to cover more than one detail record, with 1 and 3 as
    // neighbours that must stay as they are.
    for (int klok : {1, 2, 2, 3}) {
        leave.append();
        leave.fieldByName(QStringLiteral("KlokNr")).setAsInteger(klok);
        leave.fieldByName(QStringLiteral("VerlofRede")).setAsString(QStringLiteral("oud"));
        leave.post();
    }
    leave.setIndexName(QStringLiteral("Numeries"));
    leave.setMasterLink(&master, {QStringLiteral("Nommer")}, {QStringLiteral("KlokNr")});
    ASSERT_TRUE(master.findKey({2}));
    // The narrowing is empty, so the link to master record 2 is all that limits the update to two
    // records.
    EXPECT_EQ(leave.updateWhere(Filter(), {{QStringLiteral("VerlofRede"), QStringLiteral("nuut")}}), 2);
    // What the detail shows is read again.
    leave.first();
    EXPECT_EQ(leave.fieldByName(QStringLiteral("VerlofRede")).asString(), QStringLiteral("nuut"));
    // Without the link the loop walks all four leave records, which shows that those of employees
    // 1 and 3 still hold the old text.
    leave.clearMasterLink();
    QStringList all;
    for (leave.first(); !leave.eof(); leave.next())
        all << leave.fieldByName(QStringLiteral("VerlofRede")).asString();
    EXPECT_EQ(all, (QStringList{QStringLiteral("oud"), QStringLiteral("nuut"), QStringLiteral("nuut"),
                                QStringLiteral("oud")}));
}

TEST_F(UpdateWhere, OtherTableObjectsOnTheFileSeeTheChange)
{
    Table reader(folder.path(), QStringLiteral("AANSTEL.DB"));
    reader.open();
    ASSERT_TRUE(reader.findKey({3}));
    // Reading the old value first means the reader has already loaded the record, so the 30
    // expected later cannot come from a first read made after the write.
    ASSERT_DOUBLE_EQ(reader.fieldByName(QStringLiteral("Uurtarief")).asFloat(), 10);
    Table writer(folder.path(), QStringLiteral("AANSTEL.DB"));
    writer.open();
    ASSERT_EQ(writer.updateWhere(where(QStringLiteral("Nommer")) == 3, {{QStringLiteral("Uurtarief"), 30.0}}),
              1);
    // The reader has not been moved or reopened since; it must notice the other object's change on
    // its own.
    EXPECT_DOUBLE_EQ(reader.fieldByName(QStringLiteral("Uurtarief")).asFloat(), 30);
}

TEST_F(UpdateWhere, InsideAUnitOfWorkARollbackUndoesIt)
{
    Table t(folder.path(), QStringLiteral("AANSTEL.DB"));
    t.open();
    {
        // Lives in an inner block so that its destructor runs before the checks below; leaving the
        // block without a commit is what rolls back.
        Transaction tx(folder.path(), {QStringLiteral("AANSTEL.DB")});
        EXPECT_EQ(t.updateWhere(where(QStringLiteral("Werkspan")) == QStringLiteral("A"),
                                {{QStringLiteral("Uurtarief"), 40.0}}),
                  3);
        // Together the two updates touch all six records, so the rollback has more than one
        // operation to undo.
        EXPECT_EQ(t.updateWhere(where(QStringLiteral("Werkspan")) == QStringLiteral("B"),
                                {{QStringLiteral("Uurtarief"), 50.0}}),
                  3);
        // Left uncommitted.
    }
    EXPECT_EQ(rates(), (QList<int>{10, 10, 10, 10, 10, 10}));
    t.first();
    // The table object that made the updates must drop its changed values too, not just the file.
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("Uurtarief")).asFloat(), 10);
}

TEST_F(UpdateWhere, ValuesAreFittedToTheirFieldsAsAPostFitsThem)
{
    Table t(folder.path(), QStringLiteral("AANSTEL.DB"));
    t.open();
    // The 24 characters are cut to the 20 the field holds, and an invalid QVariant clears the rate
    // to null instead of failing.
    ASSERT_EQ(t.updateWhere(where(QStringLiteral("Nommer")) == 1,
                            {{QStringLiteral("Werkspan"), QStringLiteral("123456789012345678901234")},
                             {QStringLiteral("Uurtarief"), QVariant()}}),
              1);
    ASSERT_TRUE(t.findKey({1}));
    EXPECT_EQ(t.fieldByName(QStringLiteral("Werkspan")).asString(), QStringLiteral("12345678901234567890"));
    EXPECT_TRUE(t.fieldByName(QStringLiteral("Uurtarief")).isNull());
    // Text that is no number throws. The empty narrowing selects all six records, so the check
    // below also shows that none was altered before the throw.
    EXPECT_THROW(t.updateWhere(Filter(), {{QStringLiteral("Uurtarief"), QStringLiteral("tien")}}), BadValue);
    // The 0 is employee 1, whose rate was set to null above.
    EXPECT_EQ(rates(), (QList<int>{0, 10, 10, 10, 10, 10}));
}

TEST_F(UpdateWhere, RefusesWhatWouldSkipARuleOrBreakAKey)
{
    const struct
    {
        const char *name;
        // Puts the table in the state that must make the update throw.
        std::function<void(Table &)> setUp;
        QString field;
    } cases[] = {
        {"a key field", [](Table &) {}, QStringLiteral("Nommer")},
        {"a field it does not have", [](Table &) {}, QStringLiteral("Geen")},
        {"a rule on post", [](Table &t) { t.beforePost = [](Dataset &) {}; }, QStringLiteral("Uurtarief")},
        {"a rule after post", [](Table &t) { t.afterPost = [](Dataset &) {}; }, QStringLiteral("Uurtarief")},
        {"a filter in code",
         [](Table &t) {
             // Accepts every record, so the refusal comes from the filter being code and not from
             // what it selects.
             t.onFilterRecord = [](Dataset &) { return true; };
             t.setFiltered(true);
         },
         QStringLiteral("Uurtarief")},
        {"a record being edited",
         [](Table &t) {
             t.first();
             t.edit();
         },
         QStringLiteral("Uurtarief")},
        {"a read-only table", [](Table &t) { t.setReadOnly(true); }, QStringLiteral("Uurtarief")},
    };
    // The cases can share one folder because none may change anything; the rates are compared once
    // after the loop.
    for (const auto &c : cases) {
        Table t(folder.path(), QStringLiteral("AANSTEL.DB"));
        t.open();
        c.setUp(t);
        // The value 7 differs from the filled rate of 10, so a rate written in spite of the throw
        // would show.
        EXPECT_THROW(t.updateWhere(Filter(), {{c.field, 7}}), DbError) << c.name;
        // The refusal leaves the edit open, so it is cancelled before the table goes out of scope.
        if (t.isEditing())
            t.cancel();
    }
    EXPECT_EQ(rates(), (QList<int>{10, 10, 10, 10, 10, 10}));
    // Never opened, which must also end in a DbError.
    Table closed(folder.path(), QStringLiteral("AANSTEL.DB"));
    EXPECT_THROW(closed.updateWhere(Filter(), {{QStringLiteral("Uurtarief"), 7}}), DbError);
}

TEST(DeleteWhere, DeletesTheRecordsTheTablePresentsThatTheNarrowingSelects)
{
    const struct
    {
        const char *name;
        std::function<void(Table &)> view;
        Filter narrowing;
        int deleted;
        // Numbers of the employees that must remain, in number order.
        QList<int> left;
    } cases[] = {
        {"every record", [](Table &) {}, Filter(), 6, {}},
        {"narrowed", [](Table &) {}, where(QStringLiteral("Werkspan")) == QStringLiteral("B"), 3, {1, 2, 5}},
        {"filtered",
         [](Table &t) {
             // Selects 3, 4, 5 and 6; with no narrowing all four go and 1 and 2 remain.
             t.setFilter(where(QStringLiteral("Nommer")) >= 3);
             t.setFiltered(true);
         },
         Filter(),
         4,
         {1, 2}},
        {"filtered and narrowed",
         [](Table &t) {
             t.setFilter(where(QStringLiteral("Nommer")) >= 3);
             t.setFiltered(true);
         },
         where(QStringLiteral("Werkspan")) == QStringLiteral("A"),
         1,
         {1, 2, 3, 4, 6}},
        {"a filter switched off counts for nothing",
         [](Table &t) {
             t.setFilter(where(QStringLiteral("Nommer")) >= 3);
             t.setFiltered(false);
         },
         where(QStringLiteral("Werkspan")) == QStringLiteral("A"),
         3,
         {3, 4, 6}},
        {"within a range",
         [](Table &t) {
             t.setIndexName(QString());
             // Deletes 2, 3 and 4, both ends included.
             t.setRange({2}, {4});
         },
         Filter(),
         3,
         {1, 5, 6}},
        {"nothing selected",
         [](Table &) {},
         where(QStringLiteral("Werkspan")) == QStringLiteral("O'Brien"),
         0,
         {1, 2, 3, 4, 5, 6}},
    };
    for (const auto &c : cases) {
        dbtest::Folder own;
        fill(own);
        Table t(own.path(), QStringLiteral("AANSTEL.DB"));
        t.open();
        c.view(t);
        EXPECT_EQ(t.deleteWhere(c.narrowing), c.deleted) << c.name;
        EXPECT_EQ(numbers(own), c.left) << c.name;
        // The table object presents what is left.
        t.setFiltered(false);
        // Filter and range are lifted before counting, because the view would hide the survivors:
        // in the filtered case 1 and 2 remain, yet neither passes the filter.
        t.cancelRange();
        EXPECT_EQ(t.recordCount(), c.left.size()) << c.name;
    }
}

TEST(DeleteWhere, InsideAUnitOfWorkARollbackUndoesIt)
{
    dbtest::Folder folder;
    fill(folder);
    Table t(folder.path(), QStringLiteral("AANSTEL.DB"));
    t.open();
    {
        Transaction tx(folder.path(), {QStringLiteral("AANSTEL.DB")});
        EXPECT_EQ(t.deleteWhere(where(QStringLiteral("Werkspan")) == QStringLiteral("A")), 3);
        // An empty narrowing would match six records, but the first delete already took the three
        // of group A, so the table must see its own uncommitted deletes and report 3.
        EXPECT_EQ(t.deleteWhere(Filter()), 3);
        // Left uncommitted.
    }
    EXPECT_EQ(numbers(folder), (QList<int>{1, 2, 3, 4, 5, 6}));
    // The count comes from the object that did the deleting, so it must have taken its records
    // back as well.
    EXPECT_EQ(t.recordCount(), 6);
}

TEST(DeleteWhere, RefusesWhatWouldSkipARule)
{
    dbtest::Folder folder;
    fill(folder);
    const struct
    {
        const char *name;
        std::function<void(Table &)> setUp;
    } cases[] = {
        {"a rule before delete", [](Table &t) { t.beforeDelete = [](Dataset &) {}; }},
        {"a rule after delete", [](Table &t) { t.afterDelete = [](Dataset &) {}; }},
        {"a filter in code",
         [](Table &t) {
             t.onFilterRecord = [](Dataset &) { return true; };
             t.setFiltered(true);
         }},
        {"a record being edited",
         [](Table &t) {
             t.first();
             t.edit();
         }},
        {"a read-only table", [](Table &t) { t.setReadOnly(true); }},
    };
    for (const auto &c : cases) {
        Table t(folder.path(), QStringLiteral("AANSTEL.DB"));
        t.open();
        c.setUp(t);
        EXPECT_THROW(t.deleteWhere(Filter()), DbError) << c.name;
        if (t.isEditing())
            t.cancel();
    }
    // All the refused deletes ran against this one folder, so a single surviving deletion would
    // show here.
    EXPECT_EQ(numbers(folder), (QList<int>{1, 2, 3, 4, 5, 6}));
    Table closed(folder.path(), QStringLiteral("AANSTEL.DB"));
    EXPECT_THROW(closed.deleteWhere(Filter()), DbError);
}
