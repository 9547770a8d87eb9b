// The speed-entry screen's filter, its search keys, the pay-group reset and its files: the name
// list and the pay-group notes.

#include "SpeedEntryFixture.h"

#include "paysheet/logic/NameList.h"
#include "paysheet/logic/SpeedEntryFills.h"
#include "paysheet/logic/SpeedEntryTariffs.h"

#include "support/GoldenFile.h"

#include <QDir>
#include <QFile>

using paysheet::SpeedFilterBoxes;
using platform::ui::Answer;

using SpeedFilters = SpeedEntryTest;

// Each case filters twice, first with the master following the pay sheet and then with the master
// detached, because the same boxes act on different tables in the two states.
TEST_F(SpeedFilters, TickedBoxesShowTheirRecordsNumberedOneToN)
{
    addStaff();
    // Record 6 is added to the pay-sheet table alone and has no master, so it can turn up in the
    // pay-sheet lists but not in the master lists. Its Volgnr of 99 must be replaced whenever it
    // is shown.
    addRow(QStringLiteral("BSTAAT.DB"), {{QStringLiteral("Nommer"), 6},
                                         {QStringLiteral("Naam"), QStringLiteral("Fanie")},
                                         {QStringLiteral("Werkspan"), QStringLiteral("B")},
                                         {QStringLiteral("Betaal"), QStringLiteral("Betaal")},
                                         {QStringLiteral("BetaalGrp"), 7},
                                         {QStringLiteral("Posnaam"), QStringLiteral("Klerk")},
                                         {QStringLiteral("Volgnr"), 99}});
    // The two lists differ because only work group and gender narrow the masters. In the first
    // case "Betaal nie" cuts the pay sheet to 2 and 4, while the masters keep all of group A: 1, 2
    // and 4. Pay group, job title and paid alone leave all five masters. A ticked box with no
    // value selects nothing in either table.
    const struct
    {
        const char *name;
        SpeedFilterBoxes boxes;
        QList<int> paySheet, master;
    } cases[] = {
        {"work group A, not paid",
         {.workgroupOn = true,
          .workgroup = QStringLiteral("A"),
          .betaalOn = true,
          .betaal = QStringLiteral("Betaal nie")},
         {2, 4},
         {1, 2, 4}},
        {"a work group with an apostrophe",
         {.workgroupOn = true, .workgroup = QStringLiteral("O'Brien")},
         {5},
         {5}},
        {"gender", {.genderOn = true, .gender = QStringLiteral("Vroulik")}, {1}, {1}},
        {"work group and gender",
         {.workgroupOn = true,
          .workgroup = QStringLiteral("A"),
          .genderOn = true,
          .gender = QStringLiteral("Manlik")},
         {2, 4},
         {2, 4}},
        {"pay group", {.payGroupOn = true, .payGroup = QStringLiteral("7")}, {6}, {1, 2, 3, 4, 5}},
        {"job title", {.posnaamOn = true, .posnaam = QStringLiteral("Klerk")}, {6}, {1, 2, 3, 4, 5}},
        {"paid", {.betaalOn = true, .betaal = QStringLiteral("Betaal")}, {1, 3, 5, 6}, {1, 2, 3, 4, 5}},
        {"a box without its value still counts", {.workgroupOn = true}, {}, {}},
    };
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the master detached, so the link has to be restored before the
        // first filter call.
        dm->linkEmployeeMasterToPaySheet();
        EXPECT_TRUE(filter(c.boxes));
        EXPECT_EQ(shown(), c.paySheet);
        // The numbers expected are 1 to the count of records shown, whatever their Nommer: records
        // 2 and 4 become 1 and 2.
        QList<int> oneToN;
        for (int i = 1; i <= c.paySheet.size(); ++i)
            oneToN << i;
        EXPECT_EQ(shownVolgnr(), oneToN);
        // Following the pay sheet the master is not filtered; on its own (the piece-work page) it is.
        EXPECT_FALSE(dm->Table12.filtered());
        dm->detachEmployeeMaster();
        EXPECT_TRUE(filter(c.boxes));
        EXPECT_EQ(masterShown(), c.master);
    }
    EXPECT_EQ(ui.lines(), QStringList{});
}

// "Workgroup" and "Gender" select pay-sheet records: a record shown whose employee master has
// another work group and gender (changed since the pay sheet was made) is still one the passes
// reach, its tariff carried to the master and its piece-work hours counted.
TEST_F(SpeedFilters, WorkGroupAndGenderSelectPaySheetRecordsOnly)
{
    // The pay sheet says A and Manlik, the master C and Vroulik. If the filter also reached the
    // masters, the passes below would miss this one.
    addEmployee(1, QStringLiteral("Een"),
                {{QStringLiteral("Werkspan"), QStringLiteral("A")},
                 {QStringLiteral("Geslag"), QStringLiteral("Manlik")},
                 {QStringLiteral("Tarief1"), 60.0},
                 {QStringLiteral("Hoev1"), 2.0}},
                true,
                {{QStringLiteral("Werkspan"), QStringLiteral("C")},
                 {QStringLiteral("Geslag"), QStringLiteral("Vroulik")},
                 {QStringLiteral("Verlofbegin"), 6.0}});
    // The opposite trap: the master is in group A but the pay-sheet record is in B, so neither
    // table of this employee may be touched.
    addEmployee(2, QStringLiteral("Twee"),
                {{QStringLiteral("Werkspan"), QStringLiteral("B")},
                 {QStringLiteral("Geslag"), QStringLiteral("Manlik")},
                 {QStringLiteral("Tarief1"), 70.0}},
                true, {{QStringLiteral("Werkspan"), QStringLiteral("A")}});
    open();
    ASSERT_TRUE(filter({.workgroupOn = true,
                        .workgroup = QStringLiteral("A"),
                        .genderOn = true,
                        .gender = QStringLiteral("Manlik")}));
    EXPECT_EQ(shown(), QList<int>{1});

    // The posting asks two questions. Yes then No gives MasterOnly, the outcome in which the
    // tariff reaches the master.
    ui.answer(Answer::Yes).answer(Answer::No);
    EXPECT_EQ(paysheet::postTariffsAndOvertime(*dm, QStringLiteral("8"), dialogue),
              paysheet::TariffPostOutcome::MasterOnly);
    EXPECT_EQ(masterField(1, QStringLiteral("Uurtarief")).toDouble(), 60.0);
    EXPECT_TRUE(masterField(2, QStringLiteral("Uurtarief")).isNull()); // not shown

    paysheet::AccountHoursChoice choice;
    choice.lines[0] = true;
    choice.pieceWork = true;
    ui.answer(Answer::Yes);
    ASSERT_TRUE(
        paysheet::combineAccountHours(dm->Table16, dm->Table12, QStringLiteral("1"), choice, dialogue));
    // The factor 1 gives 2.0 for the first line, and 6.0 comes from the master in group C, which
    // makes 8.0.
    EXPECT_EQ(paySheetField(1, QStringLiteral("UreGewerk")).toDouble(), 2.0 + 6.0);
}

// Renumbering touches only the records shown, so those hidden by the filter keep the 99 they were
// added with. They get a number again once everything is shown.
TEST_F(SpeedFilters, RecordsNotShownKeepTheirNumbersUntilTheLastBoxIsUnticked)
{
    addStaff();
    open();
    dm->Table16.setIndexName(QStringLiteral("Alfabeties"));
    SpeedFilterBoxes boxes{.workgroupOn = true, .workgroup = QStringLiteral("A")};
    ASSERT_TRUE(filter(boxes));
    EXPECT_EQ(paySheetField(3, QStringLiteral("Volgnr")), 99);
    EXPECT_EQ(paySheetField(5, QStringLiteral("Volgnr")), 99);
    // Record 4 is the third of the shown records 1, 2 and 4, hence 3.
    EXPECT_EQ(paySheetField(4, QStringLiteral("Volgnr")), 3);

    // The text "A" stays in the boxes. The tick alone decides whether a box counts, and with none
    // ticked both tables lose their filter.
    boxes.workgroupOn = false;
    ASSERT_TRUE(filter(boxes));
    EXPECT_FALSE(dm->Table16.filtered());
    EXPECT_FALSE(dm->Table12.filtered());
    EXPECT_EQ(shown(), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(shownVolgnr(), (QList<int>{1, 2, 3, 4, 5}));
}

// The pay group is checked before anything is applied. Each try also asks for work group B, which
// is valid by itself, yet the records of group A must still be the ones shown: a refused entry
// changes no part of the filter.
TEST_F(SpeedFilters, APayGroupThatIsNoWholeNumberLeavesTheFilterAsItWas)
{
    addStaff();
    open();
    ASSERT_TRUE(filter({.workgroupOn = true, .workgroup = QStringLiteral("A")}));
    // Letters, nothing at all, a fraction and digits with a letter behind them are all refused
    // with the same message.
    for (const char *typed : {"x", "", "1.5", "7a"}) {
        SCOPED_TRACE(typed);
        ui.clearTranscript();
        EXPECT_FALSE(filter({.workgroupOn = true,
                             .workgroup = QStringLiteral("B"),
                             .payGroupOn = true,
                             .payGroup = QString::fromUtf8(typed)}));
        EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("message: Ongeldige heelgetal")});
        EXPECT_EQ(shown(), (QList<int>{1, 2, 4}));
    }
    // The key check accepts digits only. Even backspace and minus are no digits to it, so a caller
    // that wants to let editing keys through must do that itself.
    for (const QChar key : {QChar(u'a'), QChar(u'\b'), QChar(u'-'), QChar(u' ')})
        EXPECT_FALSE(paysheet::isPayGroupDigit(key)) << int(key.unicode());
    for (const QChar key : {QChar(u'0'), QChar(u'9')})
        EXPECT_TRUE(paysheet::isPayGroupDigit(key));
}

// Ordering also rewrites Volgnr to match the new order. By name the records run Adam, Mia, Zelda,
// which is 2, 3, 1, so record 1 gets number 3; ordering by number sets it back to 1.
TEST_F(SpeedFilters, OrderKeysRenumberAndPageKeysWrap)
{
    addEmployee(1, QStringLiteral("Zelda"));
    addEmployee(2, QStringLiteral("Adam"));
    addEmployee(3, QStringLiteral("Mia"));
    open();
    paysheet::orderAndRenumber(dm->Table16, paysheet::SpeedOrder::ByName);
    EXPECT_EQ(shown(), (QList<int>{2, 3, 1}));
    EXPECT_EQ(paySheetField(1, QStringLiteral("Volgnr")), 3);
    paysheet::orderAndRenumber(dm->Table16, paysheet::SpeedOrder::ByNumber);
    EXPECT_EQ(shownVolgnr(), (QList<int>{1, 2, 3}));

    // With 13 pages the indexes run from 0 to 12. Forward from 12 wraps to 0 and back from 0 wraps
    // to 12; elsewhere the step is one page.
    const struct
    {
        int page;
        bool forward;
        int expected;
    } keys[] = {{12, true, 0}, {0, false, 12}, {5, true, 6}, {5, false, 4}};
    for (const auto &k : keys)
        EXPECT_EQ(paysheet::neighbourPage(k.page, 13, k.forward), k.expected) << k.page << " " << k.forward;
}

TEST_F(SpeedFilters, SearchByNumberAmongTheRecordsShown)
{
    addStaff();
    open();
    // The table starts in name order so that the index check at the end proves the search itself
    // switched to number order.
    dm->Table16.setIndexName(QStringLiteral("Alfabeties"));
    ASSERT_TRUE(filter({.betaalOn = true, .betaal = QStringLiteral("Betaal")})); // 1, 3, 5
    // The cases build on one another through the current record. After "3" the cursor is on 3; "x"
    // gives a message, lands on record 1 and still returns true; "5" moves to 5. Record 2 exists
    // but is filtered out, so that search returns false and the cursor stays on 5.
    const struct
    {
        const char *typed;
        bool found;
        int current;
        QStringList lines;
    } cases[] = {
        {"3", true, 3, {QStringLiteral("input SOEK VOLGENS NOMMER: Verlangde no -> 3")}},
        {"x",
         true,
         1,
         {QStringLiteral("input SOEK VOLGENS NOMMER: Verlangde no -> x"),
          QStringLiteral("message: Ongeldige nommer")}},
        {"5", true, 5, {QStringLiteral("input SOEK VOLGENS NOMMER: Verlangde no -> 5")}},
        {"2", false, 5, {QStringLiteral("input SOEK VOLGENS NOMMER: Verlangde no -> 2")}}, // not shown
    };
    // Kept for the last check: the search may change the index but must not renumber, unlike the
    // order keys.
    const QList<int> numbersBefore = shownVolgnr();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ui.clearTranscript();
        ui.answerText(QString::fromUtf8(c.typed));
        EXPECT_EQ(paysheet::searchShownByNumber(dm->Table16, dialogue), c.found);
        EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), c.current);
        EXPECT_EQ(ui.lines(), c.lines);
    }
    EXPECT_EQ(dm->Table16.indexName(), QStringLiteral("Numeries"));
    EXPECT_EQ(shownVolgnr(), numbersBefore);
}

// A refused number and a declined question both give nullopt, which keeps them apart from a count
// of records. Only a confirmed reset returns a count, and it works on the whole table, not just on
// the records shown.
TEST_F(SpeedFilters, ResettingAPayGroupClearsItEverywhereAndShowsAll)
{
    addEmployee(1, QStringLiteral("Een"),
                {{QStringLiteral("BetaalGrp"), 0}, {QStringLiteral("Werkspan"), QStringLiteral("A")}});
    addEmployee(2, QStringLiteral("Twee"), {{QStringLiteral("Werkspan"), QStringLiteral("B")}}); // empty
    addEmployee(3, QStringLiteral("Drie"),
                {{QStringLiteral("BetaalGrp"), 3}, {QStringLiteral("Werkspan"), QStringLiteral("A")}});
    addEmployee(4, QStringLiteral("Vier"),
                {{QStringLiteral("BetaalGrp"), 0}, {QStringLiteral("Werkspan"), QStringLiteral("B")}});
    open();
    ASSERT_TRUE(filter({.workgroupOn = true, .workgroup = QStringLiteral("A")}));

    // No answer is queued, since "x" is refused before the warning appears.
    ui.answerText(QStringLiteral("x"));
    EXPECT_EQ(paysheet::resetPayGroup(dm->Table16, dialogue), std::nullopt);
    ui.answerText(QStringLiteral("0")).answer(Answer::No);
    EXPECT_EQ(paysheet::resetPayGroup(dm->Table16, dialogue), std::nullopt);
    EXPECT_EQ(paySheetField(1, QStringLiteral("BetaalGrp")), 0);
    EXPECT_TRUE(dm->Table16.filtered());

    ui.cancelText().answer(Answer::Yes); // Cancel gives the initial "0"
    // The three are records 1, 2 and 4. Record 2 has an empty pay group, which counts as 0, and 2
    // and 4 are in work group B, outside the filter that was set. Record 3 has another pay group
    // and keeps it.
    EXPECT_EQ(paysheet::resetPayGroup(dm->Table16, dialogue), 3);
    for (int n : {1, 2, 4})
        EXPECT_TRUE(paySheetField(n, QStringLiteral("BetaalGrp")).isNull()) << n;
    EXPECT_EQ(paySheetField(3, QStringLiteral("BetaalGrp")), 3);
    // The filter is dropped by the reset, so all four records are shown afterwards.
    EXPECT_FALSE(dm->Table16.filtered());
    EXPECT_EQ(shown(), (QList<int>{1, 2, 3, 4}));
    const QString warning = QStringLiteral("warning: Verwyder die betaalgroep nommer by alle persone wat die "
                                           "nommer het - ongeselekteerdes ook?");
    EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("input Betaalgroep te reset: Nommer -> x"),
                                       QStringLiteral("message: Ongeldige nommer"),
                                       QStringLiteral("input Betaalgroep te reset: Nommer -> 0"),
                                       warning + QStringLiteral(" -> No"),
                                       QStringLiteral("input Betaalgroep te reset: Nommer -> Cancel"),
                                       warning + QStringLiteral(" -> Yes")}));
}

TEST_F(SpeedFilters, TheNameListHoldsTheRecordsShownAsTheyStand)
{
    // The names and work groups bring in what is awkward in a CSV file: a comma inside a name, an
    // apostrophe, a letter outside ASCII and a name starting in lower case. The added numbers are
    // out of order too, and record 5 is there to be filtered out.
    addEmployee(7, QStringLiteral("du Preez, A"), {{QStringLiteral("Werkspan"), QStringLiteral("O'Brien")}});
    addEmployee(3, QString::fromUtf8("K\xC3\xAArel J"),
                {{QStringLiteral("Werkspan"), QStringLiteral("Boord")}});
    addEmployee(12, QStringLiteral("Smit P"), {{QStringLiteral("Werkspan"), QStringLiteral("Boord")}});
    addEmployee(5, QStringLiteral("Betaal Nie"), {{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}});
    open();
    dm->Table16.setIndexName(QStringLiteral("Alfabeties"));
    ASSERT_TRUE(filter({.betaalOn = true, .betaal = QStringLiteral("Betaal")}));

    ASSERT_TRUE(paysheet::exportNameList(payroll, QStringLiteral("TEST"), dm->Table16, dialogue));
    const QString path = paysheet::nameListPath(payroll);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Payroll_NameList.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are compared as a whole, so a change of separator, quoting, encoding or row order
    // shows up here.
    EXPECT_TRUE(testsupport::matchesGolden(file.readAll(), QStringLiteral("paysheet/TEST_NameList.csv")));
    // After writing, the list is opened through the dialogue, and that is the only thing the user
    // sees.
    EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("open ") + path});
}

TEST_F(SpeedFilters, ANameListThatCannotBeWrittenSaysSo)
{
    addEmployee(1, QStringLiteral("Een"));
    open();
    // A directory with the list's own name blocks the file from being opened for writing, without
    // depending on access rights.
    ASSERT_TRUE(QDir(payroll).mkdir(QStringLiteral("Payroll_NameList.csv")));
    EXPECT_FALSE(paysheet::exportNameList(payroll, QStringLiteral("TEST"), dm->Table16, dialogue));
    ASSERT_EQ(ui.lines().size(), 1);
    // Only the kind of message and the file name are checked; the rest of the wording is left
    // open.
    EXPECT_TRUE(ui.lines().at(0).startsWith(QStringLiteral("error: "))) << ui.lines().at(0).toStdString();
    EXPECT_TRUE(ui.lines().at(0).contains(QStringLiteral("Payroll_NameList.csv")));
}

TEST_F(SpeedFilters, PayGroupNotesRoundTripThroughBGroep)
{
    // Before the first save there are no notes to read, and loading gives an empty list, not an
    // error.
    EXPECT_EQ(paysheet::loadPayGroupNotes(payroll), QStringList{});
    const QStringList notes{QStringLiteral("1 = Boord"), QString::fromUtf8("2 = Pakstoor (s\xC3\xAA)"),
                            QString(), QStringLiteral("3 = Los werkers")};
    // The first version is longer than the second. Saving must replace the whole file, or its tail
    // would be left behind the new notes.
    paysheet::savePayGroupNotes(payroll,
                                {QStringLiteral("a longer first version"), QStringLiteral("that goes"),
                                 QStringLiteral("away"), QStringLiteral("entirely"), QStringLiteral("!")});
    paysheet::savePayGroupNotes(payroll, notes);
    QFile file(payrollFile(QStringLiteral("BGroep.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds one byte per character: \xC3\xAA in UTF-8 becomes \xEA. Each line ends in CR
    // LF, the last one too, and the empty note stays as a blank line.
    EXPECT_TRUE(testsupport::sameBytes(
        QByteArray("1 = Boord\r\n2 = Pakstoor (s\xEA)\r\n\r\n3 = Los werkers\r\n"), file.readAll()));
    EXPECT_EQ(paysheet::loadPayGroupNotes(payroll), notes);
}
