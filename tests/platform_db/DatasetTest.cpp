// Behaviour shared by table datasets and in-memory datasets: every case runs on both.
#include "DbTestSupport.h"

#include "platform/db/Cleanup.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemDataset.h"

using namespace platform::db;
using namespace dbtest;

namespace {

// Parameter of the suite: GoogleTest runs every TEST_P below once per value, so an expectation has
// to hold for both implementations.
enum class Kind
{
    Table,
    Memory
};

// Supplies the datasets of one test and owns the temporary directory that holds their files.
// Datasets made here must be gone before this object is; locals of a test body are, because the
// fixture outlives them.
struct Source
{
    Folder folder;
    Kind kind;

    // Returns a dataset that is not open yet, so a test can still add calculated fields before
    // open(). With Table, a second call for the same layout opens the same file with the rows
    // already in it; with Memory each call gives a new, separate dataset.
    std::unique_ptr<Dataset> make(const TableLayout &layout) const
    {
        if (kind == Kind::Table) {
            // Creates the file only when it is missing, so asking again for a layout does not try
            // to create it over existing rows.
            if (!TableFiles::exists(folder.path(), layout.fileName))
                folder.create(layout);
            return std::make_unique<Table>(folder.path(), layout.fileName);
        }
        auto m = std::make_unique<MemDataset>();
        m->setFieldDefs(layout.fields);
        for (const IndexDef &ix : layout.indexes)
            m->addIndex(ix);
        // The primary key is passed on as the current order. That lets setRange({2}, {4}) and
        // findKey({3}) address Nommer in memory just as they do on the table. A layout without a
        // key, such as the leave one, skips this.
        if (!layout.primaryKey.isEmpty())
            m->setIndexFieldNames(layout.primaryKey);
        return m;
    }
};

class DatasetTest : public ::testing::TestWithParam<Kind>
{
protected:
    // The empty braces build a new temporary folder. GoogleTest constructs the fixture anew for
    // each test, so no rows carry over from one to the next.
    Source src{{}, GetParam()};

    // Six employees whose rate is ten times their number, chosen for their edge cases: names 1 and
    // 5 differ only in case, 3 has an apostrophe in its span, 6 has an empty but non-null span.
    // Aktief is not set, so it stays null. Many expected lists below depend on these values.
    std::unique_ptr<Dataset> staff()
    {
        auto d = src.make(staffLayout());
        d->open();
        const struct
        {
            int n;
            const char *name, *span;
            double rate;
        } rows[] = {{1, "O'Brien", "Span A", 10}, {2, "van Wyk", "Span B", 20}, {3, "Botha", "O'Brien's", 30},
                    {4, "Dlamini", "Span A", 40}, {5, "o'brien", "Span B", 50}, {6, "Nel", "", 60}};
        for (const auto &r : rows) {
            d->append();
            d->fieldByName("Nommer").setAsInteger(r.n);
            d->fieldByName("Van & voorletters").setAsString(r.name);
            d->fieldByName("Werkspan").setAsString(r.span);
            d->fieldByName("Uurtarief").setAsFloat(r.rate);
            d->post();
        }
        // Appending leaves the cursor at the last row, while the tests count on starting at
        // employee 1.
        d->first();
        return d;
    }

    // LEAVE-like detail rows: (KlokNr, BV) pairs.
    std::unique_ptr<Dataset> leave(QList<std::pair<int, double>> rows)
    {
        // The layout has no primary key, so several rows may share one KlokNr. Unlike staff(),
        // this does not go back to the first row; the tests position the detail through its
        // master.
        auto d = src.make(leaveLayout());
        d->open();
        for (const auto &[n, bv] : rows) {
            d->append();
            d->fieldByName("KlokNr").setAsInteger(n);
            d->fieldByName("BV").setAsFloat(bv);
            d->post();
        }
        return d;
    }
};

} // namespace

TEST_P(DatasetTest, RangesAreInclusiveOnTheCurrentIndex)
{
    auto d = staff();
    // Both bounds belong to the range: 2 to 4 gives three records, and equal bounds, as in the
    // next call, give the single record with that key.
    d->setRange({2}, {4});
    EXPECT_EQ(column(*d, "Nommer"), QList<int>({2, 3, 4}));
    EXPECT_EQ(d->recordCount(), 3);
    d->setRange({4}, {4});
    EXPECT_EQ(column(*d, "Nommer"), QList<int>({4}));
    d->cancelRange();
    EXPECT_EQ(d->recordCount(), 6);

    // Two-field index: the range compares the key as a whole; a shorter bound covers a prefix.
    d->setIndexName("Span");
    // The bound names Werkspan alone, so it covers both Span A keys, (Span A, 1) and (Span A, 4).
    d->setRange({"Span A"}, {"Span A"});
    EXPECT_EQ(column(*d, "Nommer"), QList<int>({1, 4}));
    // In index order the keys run (Span A, 1), (Span A, 4), (Span B, 2), (Span B, 5), so the range
    // holds 4 and then 2. Compared field by field, Nommer from 4 to 2 would match nothing.
    d->setRange({"Span A", 4}, {"Span B", 2});
    EXPECT_EQ(column(*d, "Nommer"), QList<int>({4, 2}));
    d->setRange({"O'Brien's"}, {"Span A"});
    EXPECT_EQ(column(*d, "Nommer"), QList<int>({3, 1, 4}));
    // Case-insensitive index: the range ignores case too.
    d->setIndexName("Snumeries");
    // The bounds differ only in case and are equal on this index, so they select both spellings,
    // records 1 and 5.
    d->setRange({"o'brien"}, {"O'BRIEN"});
    EXPECT_EQ(column(*d, "Nommer"), QList<int>({1, 5}));
}

TEST_P(DatasetTest, FiltersTakeAwkwardValuesAsValues)
{
    auto d = staff();
    // The label is printed when a case fails, since all cases share one expectation in the loop.
    struct Case
    {
        const char *what;
        Filter filter;
        QList<int> expected;
    };
    // Worked example for "and/or": the spans select 1, 2, 4 and 5, then a rate above 15 drops 1,
    // whose rate is 10. In "in", the 9 matches no record and does no harm. In "no case" the field
    // name is also written in another case than the layout has it.
    const Case cases[] = {
        {"quote in value", where("Van & voorletters") == QStringLiteral("O'Brien"), {1}},
        {"no case", where("van & voorletters").noCase() == QStringLiteral("O'BRIEN"), {1, 5}},
        {"quote in group", where("Werkspan") == QStringLiteral("O'Brien's"), {3}},
        {"injection text is a value", where("Werkspan") == QStringLiteral("x' OR '1'='1"), {}},
        {"and/or",
         (where("Werkspan") == "Span A" || where("Werkspan") == "Span B") && where("Uurtarief") > 15,
         {2, 4, 5}},
        {"not", !(where("Werkspan") == "Span A"), {2, 3, 5, 6}},
        {"empty text is not null", where("Werkspan") == QString(""), {6}},
        {"null", where("Aktief").isNull(), {1, 2, 3, 4, 5, 6}},
        {"between", where("Nommer").between(2, 3), {2, 3}},
        {"in", where("Nommer").in({1, 6, 9}), {1, 6}},
        {"starts with", where("Van & voorletters").noCase().startsWith("O'"), {1, 5}},
        {"number as text", where("Nommer") >= QStringLiteral("5"), {5, 6}},
    };
    // Filtering is switched on once and stays on, so every setFilter in the loop has to replace
    // the previous filter with immediate effect.
    d->setFiltered(true);
    for (const Case &c : cases) {
        d->setFilter(c.filter);
        EXPECT_EQ(column(*d, "Nommer"), c.expected) << c.what;
    }
    d->setFiltered(false);
    EXPECT_EQ(d->recordCount(), 6);
}

TEST_P(DatasetTest, FilterRecordCallbackHidesRecords)
{
    auto d = staff();
    // The callback captures these by reference, so the test can change its answer later without
    // assigning a new callback.
    int lo = 2, hi = 4;
    d->onFilterRecord = [&](Dataset &ds) {
        const int n = ds.fieldByName("Nommer").asInteger();
        return n >= lo && n <= hi;
    };
    EXPECT_EQ(d->recordCount(), 6); // not in force until filtered
    d->setFiltered(true);
    EXPECT_EQ(column(*d, "Nommer"), QList<int>({2, 3, 4}));
    lo = 5;
    hi = 6;
    // The dataset cannot notice that captured variables changed; refresh() makes it ask the
    // callback again.
    d->refresh();
    EXPECT_EQ(column(*d, "Nommer"), QList<int>({5, 6}));
    EXPECT_FALSE(d->locate({"Nommer"}, {2})); // hidden records are not found
}

TEST_P(DatasetTest, LocateAndFindKeyMoveToTheRecord)
{
    auto d = staff();
    // Matching is case-sensitive by default, so this passes over O'Brien of record 1 and lands on
    // 5.
    EXPECT_TRUE(d->locate({"Van & voorletters"}, {"o'brien"}));
    EXPECT_EQ(d->fieldByName("Nommer").asInteger(), 5);
    // Now 1 and 5 both match. The search lands on 1 although the cursor stood on 5, so it does not
    // simply accept the current record or search onward from it.
    EXPECT_TRUE(d->locate({"Van & voorletters"}, {"O'BRIEN"}, {.caseInsensitive = true}));
    EXPECT_EQ(d->fieldByName("Nommer").asInteger(), 1);
    // All the named fields must match: Span B alone fits 2 and 5, and the rate of 50 leaves 5.
    EXPECT_TRUE(d->locate({"Werkspan", "Uurtarief"}, {"Span B", 50}));
    EXPECT_EQ(d->fieldByName("Nommer").asInteger(), 5);
    // With partialKey a leading part of the text is enough: "Dla" finds Dlamini.
    EXPECT_TRUE(d->locate({"Van & voorletters"}, {"Dla"}, {.partialKey = true}));
    EXPECT_EQ(d->fieldByName("Nommer").asInteger(), 4);
    EXPECT_FALSE(d->locate({"Van & voorletters"}, {"Nobody"}));
    EXPECT_EQ(d->fieldByName("Nommer").asInteger(), 4); // stays where it was
    // findKey takes values for the current order, here still the primary key Nommer.
    EXPECT_TRUE(d->findKey({3}));
    EXPECT_EQ(d->fieldByName("Van & voorletters").asString(), "Botha");
    EXPECT_FALSE(d->findKey({99}));
    d->setIndexName("Snumeries");
    // No name equals "M", so the cursor goes to the first one after it in index order: Botha,
    // Dlamini, Nel.
    d->findNearest({"M"});
    EXPECT_EQ(d->fieldByName("Van & voorletters").asString(), "Nel");
}

TEST_P(DatasetTest, DetailFollowsMasterAndAppendFillsLinkFields)
{
    auto master = staff();
    // Employee 1 gets two rows, 2 and 4 get one each, and 3 gets none, which covers the full,
    // single and empty detail.
    auto detail = leave({{1, 1.0}, {2, 2.0}, {1, 3.0}, {4, 4.0}});
    detail->setIndexFieldNames({"KlokNr"});
    detail->setMasterLink(master.get(), {"Nommer"}, {"KlokNr"});
    master->first();
    EXPECT_EQ(detail->recordCount(), 2);
    master->next();
    EXPECT_EQ(detail->recordCount(), 1);
    EXPECT_DOUBLE_EQ(detail->fieldByName("BV").asFloat(), 2.0);
    master->next(); // employee 3 has none
    EXPECT_TRUE(detail->isEmpty());
    // The detail is empty here, so the 3 in KlokNr can only come from the master's current record,
    // not from a neighbouring row.
    detail->append();
    EXPECT_EQ(detail->fieldByName("KlokNr").asInteger(), 3);
    detail->fieldByName("BV").setAsFloat(9);
    detail->post();
    EXPECT_EQ(detail->recordCount(), 1);
    master->first();
    EXPECT_EQ(detail->recordCount(), 2);

    // Deleting every detail row of the master's record, as a before-delete rule does.
    while (!detail->isEmpty())
        detail->deleteRecord();
    // Employee 2 still has its row: emptying the view of employee 1 must not reach rows the link
    // hides.
    master->next();
    EXPECT_EQ(detail->recordCount(), 1);

    detail->clearMasterLink();
    // Without the link all rows show: four at the start, one appended for employee 3, two deleted
    // for employee 1.
    EXPECT_EQ(detail->recordCount(), 3);
}

TEST_P(DatasetTest, MasterDetailChainsOverTwoFields)
{
    // accounts -> balances by account -> ledger by account and employee
    TableLayout accounts;
    accounts.fileName = "REKENING.DB";
    accounts.fields = {fd("No", "S")};
    accounts.primaryKey = {"No"};
    TableLayout balances;
    balances.fileName = "SKULD1.DB";
    balances.fields = {fd("Klok", "S"), fd("Balans", "$"), fd("Rekening", "S")};
    balances.primaryKey = {"Klok", "Rekening"};
    TableLayout ledger;
    ledger.fileName = "SKULD2.DB";
    ledger.fields = {fd("Debiet", "$"), fd("Rekening", "S"), fd("Klok", "S")};
    // The index starts with both link fields of the ledger in the order in which the link names
    // them.
    ledger.indexes = {{"RekKlok", {"Rekening", "Klok"}, false, false, false}};

    auto a = src.make(accounts);
    auto b = src.make(balances);
    auto l = src.make(ledger);
    a->open();
    b->open();
    l->open();
    for (int no : {11, 12}) {
        a->append();
        a->fieldByName("No").setAsInteger(no);
        a->post();
    }
    // Employee 1 has a balance on both accounts, so a ledger row found by employee alone would
    // wrongly show under account 12 as well.
    for (auto [klok, rek] : {std::pair{1, 11}, {2, 11}, {1, 12}}) {
        b->append();
        b->fieldByName("Klok").setAsInteger(klok);
        b->fieldByName("Rekening").setAsInteger(rek);
        b->post();
    }
    // The primary key starts with Klok, so the order needed for linking by account is asked for by
    // field name.
    b->setIndexFieldNames({"Rekening"});
    b->setMasterLink(a.get(), {"No"}, {"Rekening"});
    l->setIndexFieldNames({"Rekening", "Klok"});
    // The ledger's master is the balances dataset, not the accounts. A move in accounts therefore
    // has to move the balances, and that in turn the ledger.
    l->setMasterLink(b.get(), {"Rekening", "Klok"}, {"Rekening", "Klok"});

    a->first(); // account 11 -> balances of 1 and 2
    b->first(); // employee 1
    l->append();
    EXPECT_EQ(l->fieldByName("Rekening").asInteger(), 11);
    EXPECT_EQ(l->fieldByName("Klok").asInteger(), 1);
    l->fieldByName("Debiet").setAsFloat(100);
    l->post();
    b->next(); // employee 2 on account 11
    EXPECT_TRUE(l->isEmpty());
    a->next(); // account 12: the chain follows down to the ledger
    EXPECT_EQ(b->recordCount(), 1);
    // The one ledger row belongs to account 11 and employee 1. The master now stands on account 12
    // and employee 1, so one of two equal link fields is not enough.
    EXPECT_TRUE(l->isEmpty());
    a->first();
    b->first();
    EXPECT_EQ(l->recordCount(), 1);
    EXPECT_DOUBLE_EQ(l->fieldByName("Debiet").asFloat(), 100);
}

TEST_P(DatasetTest, EventsRunInOrderAndSilentAbortStopsTheOperation)
{
    auto d = staff();
    QStringList log;
    // The handlers are set after staff() has filled the dataset, so its own appends and posts do
    // not reach the log.
    d->onNewRecord = [&](Dataset &ds) {
        log << "new";
        ds.fieldByName("Werkspan").setAsString("Default");
    };
    d->beforeEdit = [&](Dataset &) { log << "beforeEdit"; };
    d->afterEdit = [&](Dataset &ds) {
        // Logged only if the state is already Edit when the handler runs, so the expected log also
        // proves that the state changes before afterEdit.
        if (ds.state() == DatasetState::Edit)
            log << "afterEdit";
    };
    d->beforePost = [&](Dataset &ds) {
        log << "beforePost";
        if (ds.fieldByName("Nommer").asString().isEmpty()) { // a record without its key is dropped
            // The handler ends the append itself, then aborts so that post() does not go on to
            // write. The Abort still leaves post(), and the dataset is back in Browse.
            ds.cancel();
            abortSilently();
        }
    };
    d->afterPost = [&](Dataset &) { log << "afterPost"; };
    d->beforeDelete = [&](Dataset &ds) {
        log << "beforeDelete";
        if (ds.fieldByName("Nommer").asInteger() == 1)
            abortSilently();
    };
    d->afterScroll = [&](Dataset &) { log << "scroll"; };

    d->append();
    EXPECT_EQ(d->fieldByName("Werkspan").asString(), "Default");
    EXPECT_THROW(d->post(), Abort);
    EXPECT_EQ(d->state(), DatasetState::Browse);
    EXPECT_EQ(d->recordCount(), 6); // nothing written
    // Compared as a whole: the dropped record produces neither an afterPost nor a scroll entry.
    EXPECT_EQ(log, QStringList({"new", "beforePost"}));

    log.clear();
    d->first();
    d->edit();
    d->fieldByName("Uurtarief").setAsFloat(11);
    d->post();
    // The single scroll comes from first(); editing and posting in place add none.
    EXPECT_EQ(log, QStringList({"scroll", "beforeEdit", "afterEdit", "beforePost", "afterPost"}));

    EXPECT_THROW(d->deleteRecord(), Abort); // employee 1 may not be deleted
    EXPECT_EQ(d->recordCount(), 6);

    // An abort while the new record is being set up has to undo the append as well, leaving Browse
    // state and the same six records.
    d->onNewRecord = [](Dataset &) { abortSilently(); }; // e.g. while the pay-sheet screen is open
    EXPECT_THROW(d->append(), Abort);
    EXPECT_EQ(d->state(), DatasetState::Browse);
    EXPECT_EQ(d->recordCount(), 6);

    d->beforeEdit = [](Dataset &) { abortSilently(); };
    EXPECT_THROW(d->edit(), Abort);
    EXPECT_EQ(d->state(), DatasetState::Browse);
}

TEST_P(DatasetTest, CalculatedFieldsFollowEveryFetchAndChange)
{
    auto d = src.make(staffLayout());
    // Calculated fields are declared before open(). They come on top of the eight fields of the
    // layout, hence the field count of 10 below.
    d->addCalcField("Tot", FieldType::Money);
    d->addCalcField("Note", FieldType::Alpha, 20);
    int runs = 0;
    d->onCalcFields = [&](Dataset &ds) {
        ++runs;
        ds.fieldByName("Tot").setAsFloat(ds.fieldByName("Uurtarief").asFloat() * 8);
        // Note is assigned on one branch only, so the null expected after cancel() shows that a
        // "high" from an earlier run does not linger.
        if (ds.fieldByName("Uurtarief").asFloat() > 100)
            ds.fieldByName("Note").setAsString("high");
        // otherwise Note stays empty
    };
    d->open();
    EXPECT_EQ(d->fieldCount(), 10);
    EXPECT_TRUE(d->fieldByName("Tot").isCalculated());
    addStaff(*d, 1, "A", "X", 10); // Table and MemDataset share append/post
    EXPECT_DOUBLE_EQ(d->fieldByName("Tot").asFloat(), 80);
    d->edit();
    d->fieldByName("Uurtarief").setAsFloat(200);
    EXPECT_DOUBLE_EQ(d->fieldByName("Tot").asFloat(), 1600); // recomputed on the change
    EXPECT_EQ(d->fieldByName("Note").asString(), "high");
    // Cancelling brings the rate back to 10, and the calculated fields must follow: 10 * 8 = 80.
    d->cancel();
    EXPECT_DOUBLE_EQ(d->fieldByName("Tot").asFloat(), 80);
    EXPECT_TRUE(d->fieldByName("Note").isNull());
    const int before = runs;
    d->first();
    // Only an increase is checked, since the number of runs per fetch is not part of what is
    // promised.
    EXPECT_GT(runs, before);
}

TEST_P(DatasetTest, PostingEachRecordOfAWalkKeepsTheViewUnlessAFieldItSelectsByChanged)
{
    auto d = staff();
    // Selects 1, 2, 4 and 5: the span of 3 is O'Brien's and that of 6 is empty.
    d->setFilter(where("Werkspan").startsWith("Span"));
    d->setFiltered(true);
    QList<int> seen;
    // The rate is read neither by the filter nor by the current order, so posting it must not move
    // the cursor. Otherwise next() could skip a record or visit one twice.
    for (d->first(); !d->eof(); d->next()) {
        seen << d->fieldByName("Nommer").asInteger();
        d->edit();
        d->fieldByName("Uurtarief").setAsFloat(d->fieldByName("Uurtarief").asFloat() + 1);
        d->post();
    }
    EXPECT_EQ(seen, (QList<int>{1, 2, 4, 5}));
    d->first();
    EXPECT_DOUBLE_EQ(d->fieldByName("Uurtarief").asFloat(), 11);
    // A field the filter reads: the record leaves the view when it is posted.
    d->edit();
    d->fieldByName("Werkspan").setAsString("Weg");
    d->post();
    // "Weg" does not start with "Span", so employee 1 drops out and 2, 4 and 5 remain.
    EXPECT_EQ(d->recordCount(), 3);
    // A field of the order: the records are ordered again.
    d->setIndexFieldNames({"Uurtarief"});
    // The walk raised the rates to 21, 41 and 51, so the last record is employee 5. Its new rate
    // of 1 must bring it to the front.
    d->last();
    d->edit();
    d->fieldByName("Uurtarief").setAsFloat(1);
    d->post();
    d->first();
    EXPECT_EQ(d->fieldByName("Nommer").asInteger(), 5);
}

TEST_P(DatasetTest, ControlsSeeChangesUnlessDisabled)
{
    auto d = staff();
    int current = 0;
    // Counts the signal that tells attached controls about the current record.
    QObject::connect(d.get(), &Dataset::currentChanged, [&] { ++current; });
    d->next();
    EXPECT_GE(current, 1);
    current = 0;
    d->disableControls();
    // The body is empty because only the movement matters: a whole walk must stay silent while
    // controls are disabled.
    for (d->first(); !d->eof(); d->next()) {
    }
    EXPECT_EQ(current, 0);
    d->enableControls();
    // However many moves were held back, enabling sends exactly one signal, so controls catch up
    // once.
    EXPECT_EQ(current, 1);
}

TEST_P(DatasetTest, MovingWhileEditingPostsFirst)
{
    auto d = staff();
    d->edit();
    d->fieldByName("Uurtarief").setAsFloat(99);
    // Leaving the record posts the pending edit. Had it been dropped, coming back would show the
    // old rate of 10.
    d->next();
    d->first();
    EXPECT_DOUBLE_EQ(d->fieldByName("Uurtarief").asFloat(), 99);
}

TEST_P(DatasetTest, RecordAtReadsAnotherRecordWithoutMovingOrDisturbingAnEdit)
{
    auto d = src.make(staffLayout());
    d->addCalcField("Dubbel", FieldType::Money);
    d->onCalcFields = [](Dataset &ds) {
        ds.fieldByName("Dubbel").setAsFloat(2 * ds.fieldByName("Uurtarief").asFloat());
    };
    d->open();
    for (int n : {1, 2, 3})
        addStaff(*d, n, QStringLiteral("N%1").arg(n), "A", 10.0 * n);
    d->last(); // written twice more, so its record differs from the first one's as read
    // The rate is already 30, so both posts write an unchanged value.
    for (double rate : {30.0, 30.0}) {
        d->edit();
        d->fieldByName("Uurtarief").setAsFloat(rate);
        d->post();
    }
    int scrolls = 0;
    d->afterScroll = [&](Dataset &) { ++scrolls; };
    d->first();
    // first() above may itself scroll; counting starts after it.
    scrolls = 0;
    d->edit();
    d->fieldByName("Uurtarief").setAsFloat(99);
    // Positions count from zero, so 2 is the third record. The values come back in field order,
    // which puts Nommer at 0 and Uurtarief at 3.
    const auto third = d->recordAt(2);
    // Fatal on purpose, because the lines below index into the result.
    ASSERT_EQ(third.size(), size_t(d->fieldCount()));
    EXPECT_EQ(third[0].toInt(), 3);
    // The calculated value is worked out for the record read, 2 * 30, not taken from the one being
    // edited.
    EXPECT_DOUBLE_EQ(third[size_t(d->fieldByName("Dubbel").index())].toDouble(), 60.0);
    EXPECT_TRUE(d->recordAt(3).empty());
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(d->state(), DatasetState::Edit);
    EXPECT_DOUBLE_EQ(d->fieldByName("Uurtarief").asFloat(), 99);
    // Calculating for the third record must not leave its 60 behind: the edited record still shows
    // 2 * 99.
    EXPECT_DOUBLE_EQ(d->fieldByName("Dubbel").asFloat(), 198);
    d->post(); // the edit still posts: no false "changed by another user"
    EXPECT_EQ(d->fieldByName("Nommer").asInteger(), 1);
    EXPECT_DOUBLE_EQ(d->recordAt(0)[3].toDouble(), 99);
}

TEST_P(DatasetTest, DataSourceForwardsChangesAndStartsEditing)
{
    auto d = staff();
    DataSource source(d.get());
    int current = 0, states = 0;
    QObject::connect(&source, &DataSource::currentChanged, [&] { ++current; });
    QObject::connect(&source, &DataSource::stateChanged, [&] { ++states; });
    d->next();
    EXPECT_GE(current, 1);
    EXPECT_TRUE(source.edit());
    EXPECT_EQ(d->state(), DatasetState::Edit);
    EXPECT_GE(states, 1);
    d->cancel();
    // A disabled source passes on no signals and refuses to edit, while the dataset itself still
    // moves.
    source.setEnabled(false);
    current = 0;
    d->next();
    EXPECT_EQ(current, 0);
    EXPECT_FALSE(source.edit());
    source.setEnabled(true);
    // With autoEdit off, edit() answers false and leaves the dataset in Browse even though the
    // source is enabled.
    source.setAutoEdit(false);
    EXPECT_FALSE(source.edit());
    EXPECT_EQ(d->state(), DatasetState::Browse);

    auto detail = leave({{1, 5.0}, {2, 6.0}});
    // The link goes through the source instead of naming the dataset, which is why the source was
    // enabled again above. The detail is declared last and so is destroyed before its master.
    detail->setMasterSource(&source, {"Nommer"}, {"KlokNr"});
    d->first();
    EXPECT_EQ(detail->recordCount(), 1);
    EXPECT_DOUBLE_EQ(detail->fieldByName("BV").asFloat(), 5.0);
}

// GoogleTest combines cases and values when the program starts, so the TEST_P further down runs
// for both kinds too.
INSTANTIATE_TEST_SUITE_P(TableAndMemory, DatasetTest, ::testing::Values(Kind::Table, Kind::Memory),
                         [](const auto &param) { return param.param == Kind::Table ? "Table" : "Memory"; });

// A destructor's cleanup lifts a filter while an edit that cannot be posted is pending: the
// table error goes to the log and leaves the cleanup, the filter is off and empty all the same,
// and a silent abort is no error to log.
TEST_P(DatasetTest, LiftingAFilterAsACleanupLogsATableErrorInsteadOfThrowingIt)
{
    // A Qt message handler is a plain function pointer, so the lambda cannot capture and the list
    // has to be static. It is cleared because the test runs twice, once per kind.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { logged << message; });
    auto d = staff();
    d->setFilter(where("Werkspan") == "Span A");
    d->setFiltered(true);
    // Thrown from beforePost, so the edit pending when the filter is lifted cannot be posted.
    d->beforePost = [](Dataset &) { throw LockTimeout("held by another workstation", "STAFF.DB"); };
    d->edit();
    d->fieldByName("Uurtarief").setAsFloat(11);
    liftFilter(*d);
    EXPECT_FALSE(d->filtered());
    d->beforePost = [](Dataset &) { abortSilently(); };
    cleanUp("a silent step", [&d] { d->post(); });
    // Restored before the ASSERT below, which returns from the test on failure and would otherwise
    // leave the handler installed for later tests.
    qInstallMessageHandler(before);
    // Exactly one message: the lock error was logged, the silent abort was not.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().contains("held by another workstation")) << logged.first().toStdString();
    // The edit is still pending after the failed posts; with the throwing rule removed it can be
    // cancelled.
    d->beforePost = nullptr;
    d->cancel();
    d->setFiltered(true); // the filter was emptied: every record shows
    EXPECT_EQ(d->recordCount(), 6);
}

TEST(MemDatasetTest, HoldsRecordsUntilClosed)
{
    MemDataset cds;
    cds.addField("StelselNaam", FieldType::Alpha, 50);
    cds.open();
    cds.append();
    cds.fieldByName("StelselNaam").setAsString("DEMO");
    cds.post();
    EXPECT_EQ(cds.recordCount(), 1);
    // Field names are looked up without regard to case.
    EXPECT_EQ(cds.fieldByName("stelselnaam").asString(), "DEMO");
    // Removes the records but leaves the dataset open, so the append below needs no new open().
    cds.emptyDataSet();
    EXPECT_TRUE(cds.isEmpty());
    // Gives close() a record to lose; without it the check after reopening would pass trivially.
    cds.append();
    cds.post();
    cds.close();
    cds.open();
    EXPECT_TRUE(cds.isEmpty());
    // Takes effect on a dataset that is already open.
    cds.setReadOnly(true);
    EXPECT_THROW(cds.append(), DbError);
}
