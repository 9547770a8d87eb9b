/*
 * Checks the table and query objects of the data module once it points at a payroll: what opens,
 * which fields are declared, how details follow a master and which employees the queries select.
 * The fixture supplies the module as dm and the folder as payroll, and rows are put in with addRow
 * before the objects that should see them are opened. Some results land in namespace-level state
 * such as data::paySheetState instead of in the module. The last test uses no fixture and checks
 * that one call puts that state back.
 */
#include "support/PayrollFixture.h"

#include "platform/db/TableFiles.h"

#include <QFile>

#include "support/TestSupport.h"

using platform::db::Dataset;
using platform::db::Table;

TEST_F(DataModuleTest, PointingAtAPayrollOpensNothing)
{
    for (Table *t : dm->tables()) {
        // The object name is streamed into the failure text, as the loop would not otherwise tell
        // which table was wrong.
        EXPECT_EQ(t->databaseName(), payroll) << t->objectName().toStdString();
        EXPECT_FALSE(t->active()) << t->objectName().toStdString();
    }
    for (platform::db::Query *q : dm->queries())
        EXPECT_EQ(q->databaseName(), payroll);
}

TEST_F(DataModuleTest, EveryObjectOfTheTemplateSetOpensWithItsOrderAndLink)
{
    // Tables a screen makes on demand, and those of the home folder, are not in a new payroll.
    int opened = 0;
    for (Table *t : dm->tables()) {
        const std::string name = t->objectName().toStdString();
        // A table without a file is passed over, not failed.
        if (!platform::db::TableFiles::exists(payroll, t->tableName()))
            continue;
        ASSERT_NO_THROW(t->open()) << name;
        ++opened;
        // Closed again at once, so in this pass a table has to open without the others being open.
        t->close();
    }
    // Guards the loop above: if no files were found, it would skip every table and still pass.
    EXPECT_GT(opened, 70);

    // Masters and details open together, each detail following its master.
    for (Table *t : dm->tables()) {
        // The second pass leaves the tables open, so links between them are live while the rest
        // open.
        if (platform::db::TableFiles::exists(payroll, t->tableName())) {
            ASSERT_NO_THROW(t->open()) << t->objectName().toStdString();
        }
    }
    dm->closeAll();
    for (Dataset *d : dm->datasets())
        EXPECT_FALSE(d->active()) << d->objectName().toStdString();
}

TEST_F(DataModuleTest, DeclaredFieldSubsets)
{
    // The lists are compared as a whole, so the order of the fields counts as well as their names.
    const struct
    {
        Table *table;
        QStringList fields;
    } cases[] = {
        {&dm->Table29, {"Nommer", "Naam", "Werkspan", "Betaal", "Betaalmetode", "Taal"}},
        {&dm->Table36, {"Nommer", "Werksure", "Uurtarief", "Van & voorletters"}},
        {&dm->Trek, {"Nommer", "Van & voorletters"}},
        {&dm->Table4, {"Werkspan"}},
        {&dm->Table26, {"Werkspan", "Mans", "Vroue"}},
    };
    for (const auto &c : cases) {
        c.table->open();
        EXPECT_EQ(c.table->fieldNames(), c.fields) << c.table->objectName().toStdString();
        c.table->close();
    }
    // This table is checked by a few names that must be there and a few that must not, instead of
    // by its full list.
    dm->Table24.open();
    const QStringList transactions = dm->Table24.fieldNames();
    EXPECT_TRUE(transactions.contains(QStringLiteral("Periode")));
    EXPECT_TRUE(transactions.contains(QStringLiteral("Bygewerk")));
    for (const char *absent : {"Kode", "Ind", "Klaringno"})
        EXPECT_FALSE(transactions.contains(QString::fromUtf8(absent))) << absent;
}

TEST_F(DataModuleTest, DetailsFollowTheirMaster)
{
    // Employee 2 gets two leave rows and one note, employee 1 one leave row and no note, so the
    // record counts alone tell which master the details follow.
    addRow(QStringLiteral("AANSTEL.DB"), {{"Nommer", 1}, {"Aktief", "Aktief"}});
    addRow(QStringLiteral("AANSTEL.DB"), {{"Nommer", 2}, {"Aktief", "Aktief"}});
    addRow(QStringLiteral("LEAVE.DB"), {{"KlokNr", 1}, {"BV", 8.0}});
    addRow(QStringLiteral("LEAVE.DB"), {{"KlokNr", 2}, {"BV", 4.0}});
    addRow(QStringLiteral("LEAVE.DB"), {{"KlokNr", 2}, {"BV", 2.0}});
    addRow(QStringLiteral("AANSTEL1.DB"), {{"Kloknr", 2}, {"Onderwerp", "Nota"}});
    dm->Table12.open();
    dm->Table34.open();
    dm->Table17.open();
    // The key values go in the order of the index in use, Aktief first and then the number.
    ASSERT_TRUE(dm->Table12.findKey({QStringLiteral("Aktief"), 2}));
    EXPECT_EQ(dm->Table34.recordCount(), 2);
    EXPECT_EQ(dm->Table17.recordCount(), 1);
    // Moving the master is enough to change the details; they are not reopened.
    ASSERT_TRUE(dm->Table12.findKey({QStringLiteral("Aktief"), 1}));
    EXPECT_EQ(dm->Table34.recordCount(), 1);
    EXPECT_EQ(dm->Table17.recordCount(), 0);
}

TEST_F(DataModuleTest, SessionDirectoryFromTheFirstLineOfBdeSession)
{
    QTemporaryDir home;
    // A module of its own, created on an empty home folder, so the first checks see the values
    // used when there is no session file.
    TFormdata module;
    module.FormCreate(home.path());
    EXPECT_EQ(module.NetFileDir, QStringLiteral("C:\\BDESHARE"));
    EXPECT_EQ(module.SessionName, QStringLiteral("Session1_2"));

    testsupport::writeFile(home.filePath(QStringLiteral("bdesession.TXT")),
                           "\\\\server\\share\\net\r\nsecond\r\n");
    // A second call reads the folder again. The expected value ends before the CRLF, and the
    // second line of the file plays no part.
    module.FormCreate(home.path());
    EXPECT_EQ(module.NetFileDir, QStringLiteral("\\\\server\\share\\net"));
}

TEST_F(DataModuleTest, PaidEmployeeQueriesByMethodWithinTheCompanySelection)
{
    // Numbers 2 to 9 and work groups B to O'Brien are selected. The apostrophe matters: pasted
    // unescaped into a quoted query text it would end the string early.
    setCompany({{"BKlok", 2}, {"EKlok", 9}, {"BWspan", "B"}, {"EWspan", "O'Brien"}});
    // A row left out of the results fails one condition at most, so a wrong number in a result
    // points at the condition that was lost. For example, row 4 has a number in range and is paid,
    // but P sorts after O'Brien.
    const struct
    {
        int nommer;
        const char *span, *betaal, *method;
    } rows[] = {
        {1, "C", "Betaal", "Kontantuitbetaling"},       // below the number range
        {2, "B", "Betaal", "Kontantuitbetaling"},       // in, bounds inclusive
        {3, "O'Brien", "Betaal", "Kontantuitbetaling"}, // in
        {4, "P", "Betaal", "Kontantuitbetaling"},       // after the last work group
        {5, "C", "Nie", "Kontantuitbetaling"},          // not paid
        {6, "C", "Betaal", "Bankoorplasing"},
        {7, "C", "Betaal", "Tjekbetaling"},
        {8, "C", "Betaal", "eWallet"},
        {10, "C", "Betaal", "Bankoorplasing"}, // above the number range
    };
    for (const auto &r : rows)
        addRow(QStringLiteral("BSTAAT.DB"), {{"Nommer", r.nommer},
                                             {"Werkspan", QString::fromUtf8(r.span)},
                                             {"Betaal", QString::fromUtf8(r.betaal)},
                                             {"Betaalmetode", QString::fromUtf8(r.method)}});
    // Opens the query afresh on each call, so rows added in between are seen. The numbers are
    // sorted because the order of the query is not what is tested.
    const auto numbers = [](platform::db::Query &q) {
        QList<int> out;
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("Nommer")).asInteger();
        q.close();
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(numbers(dm->Query2), (QList<int>{2, 3}));
    // Row 10 has the same method as row 6 but lies above the upper bound 9.
    EXPECT_EQ(numbers(dm->Query4), (QList<int>{6}));
    EXPECT_EQ(numbers(dm->Query1), (QList<int>{7}));
    EXPECT_EQ(numbers(dm->Query3), (QList<int>{8}));
    dm->Query2.open();
    EXPECT_EQ(dm->Query2.fieldNames(),
              (QStringList{"Nommer", "Naam", "Werkspan", "Hoev1", "Tarief1", "Betaalmetode", "Bedrag"}));
    // The query result is read-only, so even entering edit state raises.
    EXPECT_THROW(dm->Query2.edit(), platform::db::DbError);

    addRow(QStringLiteral("AANSTEL.DB"), {{"Nommer", 1}, {"Aktief", "Aktief"}});
    addRow(QStringLiteral("AANSTEL.DB"), {{"Nommer", 2}, {"Aktief", "Onaktief"}});
    // Employee 1 lies below the company's lower bound 2 and still comes back, while 2 is in range
    // and does not: this query goes by Aktief, not by the number range.
    EXPECT_EQ(numbers(dm->Query5), (QList<int>{1}));
}

TEST_F(DataModuleTest, PayLineFlagsFromTheAccounts)
{
    platform::db::Table rekening(payroll, QStringLiteral("REKENING.DB"));
    rekening.open();
    const struct
    {
        int no, natura;
    } accounts[] = {{1, 1}, {2, 0}, {11, 1}, {12, 2}};
    for (const auto &a : accounts) {
        // The account may already be in the payroll, so it is edited if found and appended
        // otherwise. The number is set on append alone.
        if (rekening.findKey({a.no}))
            rekening.edit();
        else {
            rekening.append();
            rekening.fieldByName(QStringLiteral("No")).setAsInteger(a.no);
        }
        rekening.fieldByName(QStringLiteral("Natura")).setAsInteger(a.natura);
        rekening.fieldByName(QStringLiteral("Beskrywing")).setAsString(QStringLiteral("Rek %1").arg(a.no));
        rekening.post();
    }
    // Account 20 must be absent for the check of a line without an account.
    if (rekening.findKey({20}))
        rekening.deleteRecord();
    rekening.close();

    // Set to 1 beforehand, so the 0 expected below can come only from the load clearing it and not
    // from a starting value.
    data::paySheetState.PayLineFlags[20].money = 1;
    data::loadPayLineFlags(payroll);
    // Natura 1 gives the flag 1, while 0 and 2 both give 0.
    EXPECT_EQ(data::paySheetState.PayLineFlags[1].money, 1);
    EXPECT_EQ(data::paySheetState.PayLineFlags[2].money, 0);
    EXPECT_EQ(data::paySheetState.PayLineFlags[11].money, 1);
    EXPECT_EQ(data::paySheetState.PayLineFlags[12].money, 0); // employer contribution
    EXPECT_EQ(data::paySheetState.PayLineFlags[20].money, 0); // no account
    EXPECT_EQ(data::paySheetState.PayLineTexts[12].description, QStringLiteral("Rek 12"));
    // Access is range checked: 20 is still a valid index and 21 raises.
    EXPECT_THROW(data::paySheetState.PayLineFlags[21], std::out_of_range);
}

// One reset puts back the shared state of every subsystem, the pay run's period summary too.
TEST(SharedState, OneResetPutsBackTheStateOfEverySubsystem)
{
    // Each member gets a value other than the one expected after the reset, otherwise the checks
    // would pass without one.
    data::shellState.Stelsel = QStringLiteral("Payroll");
    data::paySheetState.PaySheetOpen = true;
    data::employeeState.PayFilesToFollow = {7};
    data::periodSummary.NrUif = 3;
    data::periodSummary.PayableUIFText = QStringLiteral("       12.00");
    data::resetSharedState();
    EXPECT_EQ(data::shellState.Stelsel, QString());
    EXPECT_FALSE(data::paySheetState.PaySheetOpen);
    EXPECT_TRUE(data::employeeState.PayFilesToFollow.empty());
    EXPECT_EQ(data::periodSummary.NrUif, 0);
    EXPECT_EQ(data::periodSummary.PayableUIFText, QString());
}
