// Outside-envelope batches: entries pulled in from the pay sheet and posted to the ledger and the
// balances of the pay sheet.

#include "PaySheetFixture.h"

#include "paysheet/forms/BuiteBondel.h"
#include "paysheet/logic/OutsideEnvelope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "data/logic/ShellState.h"
#include "platform/db/Table.h"
#include "platform/ui/DbNavigator.h"

using platform::db::Table;

// Three employees whose Bal1 is 250, -40 and 0, so one batch covers a credit, a debit and a zero
// amount. The apostrophe in O'Brien puts the quoting of the work group in a filter to the test;
// employee 2 has no Werkspan.
class OutsideEnvelope : public PaySheetTest
{
protected:
    void SetUp() override
    {
        PaySheetTest::SetUp();
        addEmployee(1, QStringLiteral("Anna"),
                    {{QStringLiteral("Bal1"), 250.0},
                     {QStringLiteral("Bal3"), 70.0},
                     {QStringLiteral("Werkspan"), QStringLiteral("O'Brien")}});
        addEmployee(2, QStringLiteral("Ben"), {{QStringLiteral("Bal1"), -40.0}});
        addEmployee(3, QStringLiteral("Carl"),
                    {{QStringLiteral("Bal1"), 0.0}, {QStringLiteral("Werkspan"), QStringLiteral("Tuin")}});
    }
    // Writes the batch row straight to the table, past the form and addNames. An amount left out
    // is an invalid QVariant and ends as an empty field, which the readers below print as - and
    // not as 0.00.
    void addEntry(int account, int nommer, const QVariant &debit, const QVariant &credit = {})
    {
        addRow(QStringLiteral("BuiteBondel.DB"), {{QStringLiteral("RekeningNo"), account},
                                                  {QStringLiteral("Nommer"), nommer},
                                                  {QStringLiteral("Datum"), QDate(2024, 3, 15)},
                                                  {QStringLiteral("Verw"), QStringLiteral("K1")},
                                                  {QStringLiteral("Beskrywing"), QStringLiteral("Kontant")},
                                                  {QStringLiteral("Debiet"), debit},
                                                  {QStringLiteral("Krediet"), credit}});
    }
    // "Nommer Rekening Debiet Krediet Bygewerk" per ledger row; an empty amount as "-".
    QStringList ledger() const
    {
        Table t(payroll, QStringLiteral("SKULD2.DB"));
        t.open();
        QStringList rows;
        auto amount = [&t](const char *f) {
            const auto &field = t.fieldByName(QString::fromUtf8(f));
            return field.isNull() ? QStringLiteral("-") : QString::number(field.asFloat(), 'f', 2);
        };
        for (t.first(); !t.eof(); t.next())
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(t.fieldByName(QStringLiteral("Klok")).asInteger())
                        .arg(t.fieldByName(QStringLiteral("Rekening")).asInteger())
                        .arg(amount("Debiet"), amount("Krediet"),
                             t.fieldByName(QStringLiteral("Bygewerk")).asString());
        return rows;
    }
    // "Nommer Debiet Krediet" per entry of the account.
    QStringList entries(int account) const
    {
        Table t(payroll, QStringLiteral("BuiteBondel.DB"));
        t.setIndexName(QStringLiteral("RekeningNo"));
        t.open();
        t.setRange({account}, {account});
        QStringList rows;
        auto amount = [&t](const char *f) {
            const auto &field = t.fieldByName(QString::fromUtf8(f));
            return field.isNull() ? QStringLiteral("-") : QString::number(field.asFloat(), 'f', 2);
        };
        for (t.first(); !t.eof(); t.next())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(t.fieldByName(QStringLiteral("Nommer")).asInteger())
                        .arg(amount("Debiet"), amount("Krediet"));
        return rows;
    }
    double balance(int nommer, const char *field) const
    {
        return paySheetField(nommer, QString::fromUtf8(field)).toDouble();
    }
    static std::string text(const QStringList &rows) { return rows.join(QLatin1Char('|')).toStdString(); }
};

TEST_F(OutsideEnvelope, BalanceFieldsOfTheDeductionAccounts)
{
    // From account 13 on, the balance number is the account less 12: 13 gives Bal1, 19 gives Bal7
    // and 20 gives Bal8. Accounts 11 and 12 take Bal9 and Bal10 instead. Account 10 has no balance
    // field and gives an empty name.
    const std::pair<int, const char *> cases[] = {{11, "Bal9"}, {12, "Bal10"}, {13, "Bal1"},
                                                  {19, "Bal7"}, {20, "Bal8"},  {10, ""}};
    for (const auto &[account, field] : cases)
        EXPECT_EQ(paysheet::accountBalanceField(account).toStdString(), field) << account;
}

TEST_F(OutsideEnvelope, WithBalancesCancelsEachBalanceAndPostingClearsIt)
{
    Table &paySheet = dm->Table16;
    paySheet.open();
    Table batch(payroll, QStringLiteral("BuiteBondel.DB"));
    batch.open();
    // With balances, an entry takes the side that brings the balance to zero: 250 becomes a credit
    // of 250, -40 a debit of 40. The zero balance still gets an entry, with a debit of 0.00, hence
    // 3.
    EXPECT_EQ(paysheet::addNames(paySheet, batch, 13, QDate(2024, 3, 15), true), 3);
    EXPECT_EQ(text(entries(13)), "1 - 250.00|2 40.00 -|3 0.00 -");

    // The zero entry is neither posted nor counted, but it leaves the batch like the other two. A
    // debit raises the balance and a credit lowers it: 250 - 250 and -40 + 40 both end at 0. Bal3
    // belongs to account 15 and stays at 70.
    EXPECT_EQ(paysheet::postBatch(payroll, 13, QStringLiteral("Gebruiker5")), 2);
    EXPECT_EQ(text(ledger()), "1 13 - 250.00 Gebruiker5|2 13 40.00 - Gebruiker5");
    EXPECT_EQ(balance(1, "Bal1"), 0.0);
    EXPECT_EQ(balance(2, "Bal1"), 0.0);
    EXPECT_EQ(balance(1, "Bal3"), 70.0);
    EXPECT_TRUE(entries(13).isEmpty());
}

TEST_F(OutsideEnvelope, AddNamesLeavesTheAmountsEmpty)
{
    Table &paySheet = dm->Table16;
    paySheet.open();
    // addNames takes the rows the filter leaves visible, here employee 1 alone, so it returns 1.
    // An apostrophe that broke the condition would show in that count.
    paySheet.setFilter(paysheet::BatchSelection{.werkspan = QStringLiteral("O'Brien")}.filter());
    paySheet.setFiltered(true);
    Table batch(payroll, QStringLiteral("BuiteBondel.DB"));
    batch.open();
    EXPECT_EQ(paysheet::addNames(paySheet, batch, 15, QDate(2024, 3, 15), false), 1);
    EXPECT_EQ(text(entries(15)), "1 - -");
}

TEST_F(OutsideEnvelope, PostingOneAccountLeavesTheOthersAndChangesEveryBalance)
{
    addEntry(13, 1, 10.0);
    addEntry(13, 3, QVariant(), 5.0);
    addEntry(13, 2, 7.0, -7.0); // sums to 0: dropped
    addEntry(13, 99, 30.0);     // no pay sheet: the ledger row alone
    addEntry(15, 1, 100.0);
    // The shared pay sheet filtered to another work group does not hide employee 1 from the posting.
    dm->Table16.open();
    dm->Table16.setFilter(paysheet::BatchSelection{.werkspan = QStringLiteral("Tuin")}.filter());
    dm->Table16.setFiltered(true);

    // Counts the ledger rows of employees 1, 3 and 99. Debit 10 takes 250 to 260, credit 5 takes 0
    // to -5. The dropped entry is gone from the batch as well, while account 15 keeps its entry
    // until its own posting takes Bal3 from 70 to 170.
    EXPECT_EQ(paysheet::postBatch(payroll, 13, QStringLiteral("Piet")), 3);
    EXPECT_EQ(text(ledger()), "1 13 10.00 - Piet|3 13 - 5.00 Piet|99 13 30.00 - Piet");
    EXPECT_EQ(balance(1, "Bal1"), 260.0);
    EXPECT_EQ(balance(3, "Bal1"), -5.0);
    EXPECT_EQ(balance(2, "Bal1"), -40.0);
    EXPECT_EQ(balance(1, "Bal3"), 70.0);
    EXPECT_TRUE(entries(13).isEmpty());
    EXPECT_EQ(text(entries(15)), "1 100.00 -");
    EXPECT_TRUE(paysheet::batchHasEntries(payroll));
    EXPECT_EQ(paysheet::postBatch(payroll, 15, QStringLiteral("Piet")), 1);
    EXPECT_FALSE(paysheet::batchHasEntries(payroll));
    EXPECT_EQ(balance(1, "Bal3"), 170.0);
}

TEST_F(OutsideEnvelope, SelectionsAreTypedConditions)
{
    addEmployee(4, QStringLiteral("Dora"),
                {{QStringLiteral("BetaalGrp"), 2},
                 {QStringLiteral("Betaal"), QStringLiteral("Betaal nie")},
                 {QStringLiteral("Geslag"), QStringLiteral("Vroulik")}});
    using paysheet::BatchSelection;
    // A member left unset adds no condition, and those that are set must hold together. A blank
    // werkspan that is set picks 2 and 4, who have no work group, while the empty selection picks
    // everyone. Betaal matches the whole value, so it does not find employee 4 with Betaal nie.
    const std::pair<BatchSelection, const char *> cases[] = {
        {BatchSelection{.werkspan = QString()}, "2 4"},
        {BatchSelection{.werkspan = QStringLiteral("O'Brien")}, "1"},
        {BatchSelection{.betaalGrp = 2}, "4"},
        {BatchSelection{.geslag = QStringLiteral("Vroulik"), .betaal = QStringLiteral("Betaal nie")}, "4"},
        {BatchSelection{.betaal = QStringLiteral("Betaal")}, "1 2 3"},
        {BatchSelection{}, "1 2 3 4"},
    };
    Table &paySheet = dm->Table16;
    paySheet.open();
    for (const auto &[selection, expected] : cases) {
        paySheet.setFilter(selection.filter());
        // any() switches the filter on or off, so the last case also undoes the filter of the case
        // before it.
        paySheet.setFiltered(selection.any());
        QStringList numbers;
        for (paySheet.first(); !paySheet.eof(); paySheet.next())
            numbers << paySheet.fieldByName(QStringLiteral("Nommer")).asString();
        EXPECT_EQ(numbers.join(QLatin1Char(' ')).toStdString(), expected);
    }
}

class OutsideEnvelopeForm : public OutsideEnvelope
{
protected:
    // The tables have to be open and the date fixed before the form is built. Placing the shared
    // Table1 on account 13 afterwards makes that the current account, which the buttons act on.
    std::unique_ptr<TBuiteBondelForm> open()
    {
        openTables();
        TBuiteBondelForm::today = [] { return QDate(2024, 3, 15); };
        auto form = std::make_unique<TBuiteBondelForm>();
        EXPECT_TRUE(dm->Table1.locate({QStringLiteral("No")}, {13}));
        return form;
    }
    void TearDown() override
    {
        // today is static and would otherwise hand the fixed date to later tests.
        TBuiteBondelForm::today = [] { return QDate::currentDate(); };
        OutsideEnvelope::TearDown();
    }
    std::string messages() const { return ui.lines().join(QLatin1Char('\n')).toStdString(); }
};

TEST_F(OutsideEnvelopeForm, PanelFilterPullsNamesAndPostingReachesEmployeesOutsideIt)
{
    data::shellState.Gebruiker = QStringLiteral("Piet");
    auto form = open();
    form->CheckBox1->setChecked(true);
    // The blank entry of the list selects employees without a work group, which here is employee
    // 2.
    form->ComboBox1->setCurrentIndex(form->ComboBox1->findText(QString()));
    ASSERT_TRUE(form->ApplyFilter());
    // The answer is set before the click because the question is asked and answered inside it.
    ui.answer(platform::ui::Answer::Yes);
    form->Button3Click(); // with balances: employee 2, the one without a work group
    EXPECT_EQ(text(entries(13)), "2 40.00 -");
    // The filter limits which names are pulled in, not which entries are posted: the account's
    // whole batch goes, and 250 - 50 leaves 200 for employee 1.
    addEntry(13, 1, QVariant(), 50.0); // employee 1 is outside the panel's filter
    ui.answer(platform::ui::Answer::Yes);
    form->Button1Click();
    EXPECT_EQ(messages(), "confirmation: Add names to current account with balances ? -> Yes\n"
                          "confirmation: Post entries to current account ? -> Yes");
    EXPECT_EQ(balance(1, "Bal1"), 200.0);
    EXPECT_EQ(balance(2, "Bal1"), 0.0);
    EXPECT_EQ(text(ledger()), "2 13 40.00 - Piet|1 13 - 50.00 Piet");
    // Employee 2 is the row the filter leaves. A value of -40 here would mean that the shared
    // table still shows the balance from before the posting.
    EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Bal1")).asFloat(), 0.0); // the shared table reread
}

TEST_F(OutsideEnvelopeForm, InvalidPayGroupKeepsTheFilter)
{
    auto form = open();
    form->CheckBox5->setChecked(true);
    ASSERT_TRUE(form->ApplyFilter());
    EXPECT_EQ(dm->Table16.recordCount(), 3);
    form->CheckBox2->setChecked(true);
    // 2a is refused as a whole and not cut to 2. ApplyFilter then returns false and leaves the
    // filter of the first call in force, with its three rows.
    form->Edit1->setText(QStringLiteral("2a"));
    EXPECT_FALSE(form->ApplyFilter());
    EXPECT_EQ(messages(), "error: Ongeldige heelgetal");
    EXPECT_EQ(dm->Table16.recordCount(), 3);
    EXPECT_TRUE(dm->Table16.filtered());
}

TEST_F(OutsideEnvelopeForm, EntryWithoutNumberIsDroppedAndDoneAsksWhileEntriesRemain)
{
    auto form = open();
    // An entry without Nommer vanishes on Post without a message, even with an amount in it. The
    // second entry has a number and no amounts and is kept, so the number decides.
    form->BondelTable.append();
    form->BondelTable.fieldByName(QStringLiteral("Debiet")).setAsFloat(5);
    form->DBNavigator2->click(platform::ui::NavButton::Post);
    EXPECT_EQ(messages(), "");
    EXPECT_TRUE(entries(13).isEmpty());
    form->BondelTable.append();
    EXPECT_EQ(form->BondelTable.fieldByName(QStringLiteral("Datum")).asDate(), QDate(2024, 3, 15));
    form->BondelTable.fieldByName(QStringLiteral("Nommer")).setAsInteger(2);
    form->DBNavigator2->click(platform::ui::NavButton::Post);
    EXPECT_EQ(form->BondelTable.fieldByName(QStringLiteral("Naam")).asString().toStdString(), "Ben");
    EXPECT_EQ(text(entries(13)), "2 - -");

    // result() of a dialog starts at Rejected, so after No this shows that the form was not
    // accepted. Yes then ends it with Accepted and leaves the entry in the batch.
    ui.answer(platform::ui::Answer::No);
    form->Button4Click();
    EXPECT_EQ(form->result(), int(QDialog::Rejected));
    EXPECT_EQ(messages(), "confirmation: Daar bestaan nog inskrywings onder 'n rekening - Verlaat ? -> No");
    ui.answer(platform::ui::Answer::Yes);
    form->Button4Click();
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    // Closed: the shared tables as before, the entry kept for next time.
    EXPECT_FALSE(dm->Table16.filtered());
    EXPECT_FALSE(dm->Table1.filtered());
    EXPECT_EQ(text(entries(13)), "2 - -");
}
