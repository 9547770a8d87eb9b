// The speed entry's leave posting into the leave file and the reset of its leave page.

#include "SpeedEntryFixture.h"

#include "paysheet/logic/SpeedEntryLeave.h"

#include "platform/db/Table.h"

using paysheet::LeavePosting;
using paysheet::SpeedFilterBoxes;
using platform::ui::Answer;

namespace {

// One LEAVE row as text, in the order of its fields.
struct LeaveRow
{
    // Rows are built by position, both in leaveRows() and in the expected tables. A field moved
    // here has to move there as well, and the doubles would swap without a compile error.
    int klokNr;
    QDate begin, end;
    double inkrement, bv, ov, sv, mv, asv;
    QString rede;
    // The doubles are compared exactly. That works because the values used, such as 1.25 and 0.5,
    // have exact binary forms.
    bool operator==(const LeaveRow &) const = default;
};

// GoogleTest prints rows with this when a comparison fails. It stands in the same namespace as
// LeaveRow so that argument-dependent lookup finds it.
std::ostream &operator<<(std::ostream &os, const LeaveRow &r)
{
    return os << r.klokNr << " " << r.begin.toString(Qt::ISODate).toStdString() << "-"
              << r.end.toString(Qt::ISODate).toStdString() << " inc " << r.inkrement << " " << r.bv << "/"
              << r.ov << "/" << r.sv << "/" << r.mv << "/" << r.asv << " '" << r.rede.toStdString() << "'";
}

} // namespace

// The tests add staff, open the screen's tables, type leave through the open pay sheet, post it
// and read the leave file back. The helpers depend on that order: typeLeave() needs the open
// tables and the records it looks up.
class SpeedLeave : public SpeedEntryTest
{
protected:
    // 1 paid with leave typed, 2 unpaid with leave typed, 3 paid with nothing typed, 4 paid without
    // an employee master record.
    void addLeaveStaff()
    {
        // The balance of 14.0 is given to everyone so that the clearing tests can show that it is
        // left alone.
        const Values group{{QStringLiteral("Werkspan"), QStringLiteral("A")},
                           {QStringLiteral("Verlofbal"), 14.0}};
        addEmployee(1, QStringLiteral("Een"), group);
        addEmployee(2, QStringLiteral("Twee"),
                    group + Values{{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}});
        addEmployee(3, QStringLiteral("Drie"), group);
        addEmployee(4, QStringLiteral("Vier"), group, false);
    }

    // The same leave typed on records 1, 2 and 4 through the open pay sheet.
    void typeLeave()
    {
        platform::db::Dataset &sheet = dm->Table16;
        for (const int n : {1, 2, 4}) {
            // A failed assertion here returns from typeLeave() only; the calling test runs on.
            ASSERT_TRUE(sheet.locate({QStringLiteral("Nommer")}, {n}));
            sheet.edit();
            for (const auto &[field, value] : Values{{QStringLiteral("Afwesig"), 1.0},
                                                     {QStringLiteral("BV"), 2.0},
                                                     {QStringLiteral("OV"), 1.5},
                                                     {QStringLiteral("SV"), 3.0},
                                                     {QStringLiteral("MV"), 0.5},
                                                     {QStringLiteral("Opmerking"), QStringLiteral("Griep")},
                                                     {QStringLiteral("Verlofink"), 1.25}})
                sheet.fieldByName(field).setValue(value);
            sheet.post();
        }
        // The loop ends on record 4, so the cursor is put back to the start before the test goes
        // on.
        sheet.first();
    }

    // The leave file is read through a table of its own, in table order, so the rows come from the
    // stored file and not from the data module under test.
    QList<LeaveRow> leaveRows() const
    {
        platform::db::Table t(payroll, QStringLiteral("LEAVE.DB"));
        t.open();
        QList<LeaveRow> rows;
        for (t.first(); !t.eof(); t.next()) {
            const auto f = [&t](const char *name) {
                return t.fieldByName(QString::fromUtf8(name)).asFloat();
            };
            rows << LeaveRow{t.fieldByName(QStringLiteral("KlokNr")).asInteger(),
                             t.fieldByName(QStringLiteral("BDatum")).asDate(),
                             t.fieldByName(QStringLiteral("EDatum")).asDate(),
                             f("Inkrement"),
                             f("BV"),
                             f("OV"),
                             f("SV"),
                             f("MV"),
                             f("ASV"),
                             t.fieldByName(QStringLiteral("VerlofRede")).asString()};
        }
        return rows;
    }

    // The answer has to be queued before the call, because the question is asked inside it. The
    // result is the number of rows written, or nullopt when the answer is No.
    std::optional<int> post(const LeavePosting &mode, Answer answer = Answer::Yes)
    {
        ui.answer(answer);
        return paysheet::postLeave(*dm, mode, boxes, dialogue);
    }

    // Handed to postLeave(), which can change it: posting opening balances unticks the paid box. A
    // test that filters before posting should therefore set this member and not a copy.
    SpeedFilterBoxes boxes;
};

// No filter is set, so every record is shown and the paid mark alone leaves out record 2. Record 3
// gets a row though nothing was typed on it, and record 4 gets one without having a master.
TEST_F(SpeedLeave, TheFourModesWriteOneRowPerPaidRecordShown)
{
    // These dates are given in all four modes. The two modes without customDates must ignore them
    // and use the period's dates.
    const QDate b{2024, 2, 20}, e{2024, 2, 25};
    // Opening balances take only Verlofink, 1.25, into Inkrement and write a fixed reason. The
    // other modes leave Inkrement at 0 and carry the typed leave and remark: BV 2, OV 1.5, SV 3,
    // MV 0.5, and Afwesig 1 into ASV.
    const struct
    {
        LeavePosting mode;
        QString question;
        QList<LeaveRow> rows;
    } cases[] = {
        {{.openingBalances = true, .customDates = true, .begin = b, .end = e},
         QStringLiteral("Post opening balances with coustom dates?"),
         {{1, b, e, 1.25, 0, 0, 0, 0, 0, QStringLiteral("Opening Balance")},
          {3, b, e, 0, 0, 0, 0, 0, 0, QStringLiteral("Opening Balance")},
          {4, b, e, 1.25, 0, 0, 0, 0, 0, QStringLiteral("Opening Balance")}}},
        {{.openingBalances = true, .begin = b, .end = e},
         QStringLiteral("Post opening balances with Pay Period dates?"),
         {{1, periodBegin, periodEnd, 1.25, 0, 0, 0, 0, 0, QStringLiteral("Opening Balance")},
          {3, periodBegin, periodEnd, 0, 0, 0, 0, 0, 0, QStringLiteral("Opening Balance")},
          {4, periodBegin, periodEnd, 1.25, 0, 0, 0, 0, 0, QStringLiteral("Opening Balance")}}},
        {{.customDates = true, .begin = b, .end = e},
         QStringLiteral("Post values to Leave File with coustom dates?"),
         {{1, b, e, 0, 2, 1.5, 3, 0.5, 1, QStringLiteral("Griep")},
          {3, b, e, 0, 0, 0, 0, 0, 0, QString()},
          {4, b, e, 0, 2, 1.5, 3, 0.5, 1, QStringLiteral("Griep")}}},
        {{.begin = b, .end = e},
         QStringLiteral("Post values to Leave File with Pay Period dates?"),
         {{1, periodBegin, periodEnd, 0, 2, 1.5, 3, 0.5, 1, QStringLiteral("Griep")},
          {3, periodBegin, periodEnd, 0, 0, 0, 0, 0, 0, QString()},
          {4, periodBegin, periodEnd, 0, 2, 1.5, 3, 0.5, 1, QStringLiteral("Griep")}}},
    };
    addLeaveStaff();
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.question.toStdString());
        typeLeave(); // again: opening balances clear what was typed
        ui.clearTranscript();
        // Rows pile up from case to case, so only those behind the old count belong to this
        // posting.
        const qsizetype before = leaveRows().size();
        EXPECT_EQ(post(c.mode), 3);
        EXPECT_EQ(leaveRows().mid(before), c.rows);
        EXPECT_EQ(ui.lines(),
                  (QStringList{QStringLiteral("confirmation: ") + c.question + QStringLiteral(" -> Yes"),
                               QStringLiteral("message: Done")}));
    }
}

TEST_F(SpeedLeave, NoWritesNothingAndEachPressAppendsAgain)
{
    addLeaveStaff();
    open();
    typeLeave();
    // An empty posting means both options off: typed values with the period's dates, as the
    // question confirms.
    EXPECT_EQ(post({}, Answer::No), std::nullopt);
    EXPECT_EQ(leaveRows().size(), 0);
    EXPECT_EQ(ui.lines(), QStringList{QStringLiteral(
                              "confirmation: Post values to Leave File with Pay Period dates? -> No")});

    // Nothing guards against posting twice. Each call adds three rows, so rows 0 and 3 are the
    // same row for record 1.
    EXPECT_EQ(post({}), 3);
    EXPECT_EQ(post({}), 3);
    const QList<LeaveRow> rows = leaveRows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.at(0), rows.at(3));
    // Leave taken leaves the pay sheet as it was.
    EXPECT_EQ(paySheetField(1, QStringLiteral("BV")), 2.0);
    EXPECT_EQ(paySheetField(1, QStringLiteral("Opmerking")), QStringLiteral("Griep"));
}

TEST_F(SpeedLeave, OpeningBalancesClearThePaidRecordsAndUntickBetaal)
{
    addLeaveStaff();
    // This record is paid and has an increment typed, so only the work group keeps it from being
    // posted and cleared.
    addEmployee(5, QStringLiteral("Vyf"),
                {{QStringLiteral("Verlofink"), 3.0}, {QStringLiteral("Werkspan"), QStringLiteral("B")}});
    open();
    typeLeave();
    boxes = {.workgroupOn = true,
             .workgroup = QStringLiteral("A"),
             .betaalOn = true,
             .betaal = QStringLiteral("Betaal")};
    ASSERT_TRUE(filter(boxes));
    ASSERT_EQ(shown(), (QList<int>{1, 3, 4}));

    // The filter in force decides who is posted: 1, 3 and 4. Their typed leave is then cleared,
    // the paid box is unticked and the filter applied again, which brings unpaid record 2 back
    // into view and renumbers the four shown. Work group A still holds, so 5 stays hidden.
    EXPECT_EQ(post({.openingBalances = true}), 3);
    for (const char *f : {"Afwesig", "BV", "OV", "SV", "MV", "Opmerking", "Verlofink"}) {
        EXPECT_TRUE(paySheetField(1, QString::fromUtf8(f)).isNull()) << f;
        // Typed on an unpaid record: neither posted nor cleared.
        EXPECT_FALSE(paySheetField(2, QString::fromUtf8(f)).isNull()) << f;
    }
    EXPECT_EQ(paySheetField(1, QStringLiteral("Verlofbal")), 14.0);
    EXPECT_EQ(paySheetField(5, QStringLiteral("Verlofink")), 3.0); // another work group, not shown
    EXPECT_FALSE(boxes.betaalOn);
    EXPECT_TRUE(boxes.workgroupOn);
    EXPECT_EQ(shown(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(shownVolgnr(), (QList<int>{1, 2, 3, 4}));
}

// Unlike the posting, the reset does not look at the paid mark: unpaid record 2 is emptied as well
// because it is shown. Record 5 is hidden by the work group and keeps its leave.
TEST_F(SpeedLeave, ResetPageEmptiesTheLeaveColumnsOfTheRecordsShown)
{
    addLeaveStaff();
    addEmployee(5, QStringLiteral("Vyf"),
                {{QStringLiteral("BV"), 4.0},
                 {QStringLiteral("Opmerking"), QStringLiteral("Vakansie")},
                 {QStringLiteral("Werkspan"), QStringLiteral("B")}});
    open();
    typeLeave();
    ASSERT_TRUE(filter({.workgroupOn = true, .workgroup = QStringLiteral("A")}));

    ui.answer(Answer::No);
    EXPECT_FALSE(paysheet::resetLeavePage(dm->Table16, dialogue));
    // After No the typed value must still be there, which also proves that the nulls checked
    // further down come from the confirmed reset.
    EXPECT_EQ(paySheetField(1, QStringLiteral("BV")), 2.0);

    ui.answer(Answer::Yes);
    EXPECT_TRUE(paysheet::resetLeavePage(dm->Table16, dialogue));
    for (const int n : {1, 2, 3})
        for (const char *f : {"Afwesig", "BV", "OV", "SV", "MV", "Opmerking", "Verlofink"})
            EXPECT_TRUE(paySheetField(n, QString::fromUtf8(f)).isNull()) << n << " " << f;
    EXPECT_EQ(paySheetField(1, QStringLiteral("Verlofbal")), 14.0);
    EXPECT_EQ(paySheetField(5, QStringLiteral("BV")), 4.0);
    EXPECT_EQ(paySheetField(5, QStringLiteral("Opmerking")), QStringLiteral("Vakansie"));
    EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("confirmation: Reset leave ? -> No"),
                                       QStringLiteral("confirmation: Reset leave ? -> Yes")}));
    // The pass over the records ends with the cursor back on the first one shown.
    EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 1);
}
