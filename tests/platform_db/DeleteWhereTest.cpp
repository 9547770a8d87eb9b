/*
 * Checks that Table::deleteWhere removes the records that the table presents through its filter or
 * range and that a further Filter selects, and returns how many went. The cases fill a table in a
 * temporary folder, put a table object in some state, delete, and then read the file through a
 * second object, so that the result does not rest on the view of the object that deleted. The
 * other tests cover undoing by rollback and the states in which the call must throw and delete
 * nothing.
 */
#include "DbTestSupport.h"

#include "platform/db/Transaction.h"

using namespace platform::db;
using dbtest::addStaff;
using dbtest::column;

namespace {

// Employees 1 to 6 in groups A (1, 2, 5) and B (3, 4, 6).
void fill(const dbtest::Folder &folder)
{
    folder.create(dbtest::staffLayout());
    Table t(folder.path(), QStringLiteral("AANSTEL.DB"));
    t.open();
    for (const auto &[number, group] : {std::pair{1, "A"}, std::pair{2, "A"}, std::pair{3, "B"},
                                        std::pair{4, "B"}, std::pair{5, "A"}, std::pair{6, "B"}})
        addStaff(t, number, QStringLiteral("W%1").arg(number), QString::fromLatin1(group), 10);
}

// The employee numbers left, in number order, read by a table object of its own.
QList<int> numbers(const dbtest::Folder &folder)
{
    Table t(folder.path(), QStringLiteral("AANSTEL.DB"));
    t.open();
    return column(t, QStringLiteral("Nommer"));
}

} // namespace

TEST(DeleteWhere, DeletesTheRecordsTheTablePresentsThatTheNarrowingSelects)
{
    const struct
    {
        const char *name;
        // Puts the open table into the state from which it deletes.
        std::function<void(Table &)> view;
        // An empty Filter narrows nothing: all the records presented go.
        Filter narrowing;
        int deleted;
        QList<int> left;
    } cases[] = {
        {"every record", [](Table &) {}, Filter(), 6, {}},
        {"narrowed", [](Table &) {}, where(QStringLiteral("Werkspan")) == QStringLiteral("B"), 3, {1, 2, 5}},
        {"filtered",
         [](Table &t) {
             t.setFilter(where(QStringLiteral("Nommer")) >= 3);
             t.setFiltered(true);
         },
         Filter(),
         4,
         {1, 2}},
        {"filtered and narrowed",
         [](Table &t) {
             // The filter presents 3 to 6 and the narrowing wants group A (1, 2, 5), so only 5
             // meets both.
             t.setFilter(where(QStringLiteral("Nommer")) >= 3);
             t.setFiltered(true);
         },
         where(QStringLiteral("Werkspan")) == QStringLiteral("A"),
         1,
         {1, 2, 3, 4, 6}},
        {"a filter switched off counts for nothing",
         [](Table &t) {
             // Set but not switched on, so employees 1 and 2 are deleted along with 5.
             t.setFilter(where(QStringLiteral("Nommer")) >= 3);
             t.setFiltered(false);
         },
         where(QStringLiteral("Werkspan")) == QStringLiteral("A"),
         3,
         {3, 4, 6}},
        {"within a range",
         [](Table &t) {
             t.setIndexName(QString());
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
        // Each case deletes for real and therefore needs a freshly filled folder.
        dbtest::Folder own;
        fill(own);
        Table t(own.path(), QStringLiteral("AANSTEL.DB"));
        t.open();
        c.view(t);
        EXPECT_EQ(t.deleteWhere(c.narrowing), c.deleted) << c.name;
        EXPECT_EQ(numbers(own), c.left) << c.name;
        // The table object presents what is left.
        t.setFiltered(false);
        // Filter and range must go before counting: within the range 2 to 4 the table would show 0
        // records instead of the 3 left.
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
        // Lives in a scope of its own, because its destructor at the closing brace does the
        // rollback.
        Transaction tx(folder.path(), {QStringLiteral("AANSTEL.DB")});
        EXPECT_EQ(t.deleteWhere(where(QStringLiteral("Werkspan")) == QStringLiteral("A")), 3);
        // Three, not six: the second call already sees the deletions of the first within the same
        // transaction.
        EXPECT_EQ(t.deleteWhere(Filter()), 3);
        // Left uncommitted.
    }
    EXPECT_EQ(numbers(folder), (QList<int>{1, 2, 3, 4, 5, 6}));
    // The object that did the deleting shows all six again without being reopened.
    EXPECT_EQ(t.recordCount(), 6);
}

TEST(DeleteWhere, RefusesWhatWouldSkipARule)
{
    dbtest::Folder folder;
    fill(folder);
    // Setting a handler is enough for a refusal, even one that does nothing or a filter callback
    // that accepts all records.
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
        // A new object per case keeps handlers from carrying over. The folder can be shared, since
        // no case may delete anything.
        Table t(folder.path(), QStringLiteral("AANSTEL.DB"));
        t.open();
        c.setUp(t);
        EXPECT_THROW(t.deleteWhere(Filter()), DbError) << c.name;
        // Ends the pending edit before the table object is destroyed.
        if (t.isEditing())
            t.cancel();
    }
    EXPECT_EQ(numbers(folder), (QList<int>{1, 2, 3, 4, 5, 6}));
    // Never opened, so it presents no records; the call must throw rather than return 0.
    Table closed(folder.path(), QStringLiteral("AANSTEL.DB"));
    EXPECT_THROW(closed.deleteWhere(Filter()), DbError);
}
