// The consolidation dialog over a ledger of three rows on account 13: removing or consolidating
// the rows up to a date, rows that add up to nothing, bounds given the wrong way round, and a box
// left empty.

#include "PaySheetDialogFixture.h"

#include "employees/forms/SkuldUitwis.h"

#include "platform/db/Table.h"
#include "platform/ui/DataControls.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

// Gives each test employee 7 with a pay sheet and a balance of 600 on account 13. The ledger rows
// are left to the tests.
class AccountConsolidationTest : public PaySheetDialogTest
{
protected:
    void SetUp() override
    {
        PaySheetDialogTest::SetUp();
        // A summary made without an end date is dated today, so today is fixed here. The function
        // is static and outlives the form, which is why TearDown puts the real date back.
        TSkuldUitwisForm::today = [] { return QDate(2024, 6, 30); };
        addPaySheet(7, {{QStringLiteral("Naam"), QStringLiteral("Botha JP")}});
        addBalance(7, 13, 600);
    }
    void TearDown() override
    {
        TSkuldUitwisForm::today = [] { return QDate::currentDate(); };
        PaySheetDialogTest::TearDown();
    }

    struct Choice
    {
        bool consolidate;
        // Without a value the check box stays off and the rows are taken whatever their date.
        std::optional<QDate> upTo;
        // The first number is the lower bound and the second the upper. The defaults select just
        // account 13 and employee 7.
        int accounts[2] = {13, 13};
        int employees[2] = {7, 7};
    };

    // Runs the dialog with the choice, on the data module's tables as the accounts dialog has them.
    void run(const Choice &c)
    {
        // The form is local, so it is destroyed on return and whatever it does on closing is
        // finished before the ledger is read.
        TSkuldUitwisForm form;
        (c.consolidate ? form.RadioButton2 : form.RadioButton1)->setChecked(true);
        // The bounds are typed into the form's own dataset and left unposted, as they would be
        // when the user presses the button straight after typing.
        form.ClientDataSet1.edit();
        const char *fields[] = {"VanRekening", "TotRekening", "VanWerknemer", "TotWerknemer"};
        const int values[] = {c.accounts[0], c.accounts[1], c.employees[0], c.employees[1]};
        for (int i = 0; i < 4; ++i)
            form.ClientDataSet1.fieldByName(QString::fromUtf8(fields[i])).setAsInteger(values[i]);
        form.CheckBox1->setChecked(c.upTo.has_value());
        if (c.upTo)
            form.DateTimePicker1->setDate(*c.upTo);
        form.BitBtn1->click();
    }

    QVariantList rows(const char *field) { return ledger(7, 13, QString::fromUtf8(field)); }
};

TEST_F(AccountConsolidationTest, RemovesOrConsolidatesTheRowsInTheBounds)
{
    const QDate january(2024, 1, 31), february(2024, 2, 29), march(2024, 3, 1);
    // The expected lists run in parallel, one entry for each remaining row, with a summary last.
    // Up to 29 February, January's debit of 1000 and February's credit of 200 become one row of
    // 1000 and 200 dated 29 February, and March stays. Without a date the credits add up to 400
    // and the row is dated 30 June. Swapped bounds, such as 14 to 13, select nothing and are not
    // turned round.
    const struct
    {
        const char *name;
        Choice choice;
        QVariantList dates, debits, credits, details;
    } cases[] = {
        {"consolidate up to a date",
         {true, february},
         {march, february},
         {0.0, 1000.0},
         {200.0, 200.0},
         {QVariant(), QStringLiteral("Transaksies gekonsolideer")}},
        {"remove up to a date", {false, february}, {march}, {0.0}, {200.0}, {QVariant()}},
        {"consolidate all",
         {true, std::nullopt},
         {QDate(2024, 6, 30)},
         {1000.0},
         {400.0},
         {QStringLiteral("Transaksies gekonsolideer")}},
        {"swapped account bounds",
         {true, std::nullopt, {14, 13}},
         {january, february, march},
         {1000.0, 0.0, 0.0},
         {0.0, 200.0, 200.0},
         {QVariant(), QVariant(), QVariant()}},
        {"swapped employee bounds",
         {false, std::nullopt, {13, 13}, {8, 6}},
         {january, february, march},
         {1000.0, 0.0, 0.0},
         {0.0, 200.0, 200.0},
         {QVariant(), QVariant(), QVariant()}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        addLedger(7, 13, january, 1000, 0);
        addLedger(7, 13, february, 0, 200);
        addLedger(7, 13, march, 0, 200);
        // Outside the bounds.
        addLedger(8, 13, january, 5, 0);
        addLedger(7, 14, january, 5, 0);
        openPaySheet(7);
        run(c.choice);
        EXPECT_EQ(rows("Datum"), c.dates);
        EXPECT_EQ(rows("Debiet"), c.debits);
        EXPECT_EQ(rows("Krediet"), c.credits);
        EXPECT_EQ(rows("Besonderhede"), c.details);
        EXPECT_EQ(ledger(8, 13, QStringLiteral("Debiet")), QVariantList{5.0});
        EXPECT_EQ(ledger(7, 14, QStringLiteral("Debiet")), QVariantList{5.0});
        EXPECT_EQ(balanceOf(7, 13), 600) << "balances are the accounts dialog's work";
        // A case with swapped bounds also asks for consolidation but yields no summary, so the
        // expected details decide whether there is one to check. Its balance is debits less
        // credits: 1000 - 200 = 800 in the first case, 1000 - 400 = 600 in the third.
        if (c.choice.consolidate && c.details.contains(QStringLiteral("Transaksies gekonsolideer"))) {
            EXPECT_EQ(rows("Balans").last(), c.debits.last().toDouble() - c.credits.last().toDouble());
            EXPECT_EQ(rows("Bygewerk").last(), QStringLiteral("Anna"));
        }
        // The module's tables are closed before the ledger is emptied through a separate table, so
        // that the next case starts from its own five rows.
        dm->closeAll();
        platform::db::Table ledgerRows(payroll, QStringLiteral("SKULD2.DB"));
        ledgerRows.open();
        while (!ledgerRows.isEmpty()) {
            ledgerRows.first();
            ledgerRows.deleteRecord();
        }
    }
}

// Both totals are 0, so a summary would say nothing: the rows go and none takes their place.
TEST_F(AccountConsolidationTest, RowsThatAddUpToNothingAreDeletedWithoutASummary)
{
    addLedger(7, 13, QDate(2024, 1, 31), 0, 0);
    addLedger(7, 13, QDate(2024, 2, 29), 0, 0);
    openPaySheet(7);
    run({true, std::nullopt});
    EXPECT_EQ(rows("Debiet"), QVariantList{});
}

TEST_F(AccountConsolidationTest, AnEmptyBoxIsRefusedBeforeAnyChange)
{
    addLedger(7, 13, QDate(2024, 1, 31), 1000, 0);
    openPaySheet(7);
    // Closed on purpose, so that the form has to open the table itself and close it again when it
    // is destroyed.
    dm->Table16.close();
    {
        TSkuldUitwisForm form;
        EXPECT_TRUE(dm->Table16.active()) << "the employee lists come from the pay sheet";
        EXPECT_TRUE(form.RadioButton1->isChecked());
        EXPECT_FALSE(form.DateTimePicker1->isEnabled());
        EXPECT_EQ(form.DateTimePicker1->date(), QDate(2024, 6, 30));
        form.CheckBox1->setChecked(true);
        EXPECT_TRUE(form.DateTimePicker1->isEnabled());
        form.ClientDataSet1.edit();
        // Fills one of the four boxes. The next empty one is reported as an invalid integer when
        // the button is pressed.
        form.ClientDataSet1.fieldByName(QStringLiteral("VanRekening")).setAsInteger(13);
        form.BitBtn1->click();
        EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("error: '' is not a valid integer value")});
        // The list holds the one employee who has a pay sheet.
        EXPECT_EQ(form.DBLookupComboBox3->count(), 1);
    }
    EXPECT_FALSE(dm->Table16.active()) << "closed again as it was found";
    // Removing is the choice selected at the start, so the surviving row shows that the bounds are
    // checked before anything is deleted.
    EXPECT_EQ(rows("Debiet"), QVariantList{1000.0});
}
