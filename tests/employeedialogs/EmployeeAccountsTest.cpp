// The employee-accounts dialog as the pay sheet opens it: the account each caller number shows,
// the running balances, the closing step, the recomputation of every balance and of the pay
// sheet's employee, the advice for long ledgers, its captions and its layout.

#include "PaySheetDialogFixture.h"

#include "employees/forms/SkuldUitwis.h"
#include "employees/forms/TabbedSkuld.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/Language.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <QApplication>
#include <QTest>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <memory>

namespace {

// Compared verbatim with the recorded text, so the blank before the comma and the inner quotes
// have to stay as the dialog writes them.
const QString kAdvice = QStringLiteral("You can reduce , remove or consolidate the transactions - see "
                                       "\"Finance/Consol/Accounts page/Remove or Consolidate button\"");

} // namespace

// Adds to the pay sheet fixture one dialog at a time, plus readers for where the data module's
// tables stand. As a member of the derived class, the dialog is destroyed before the base
// fixture's own members.
class EmployeeAccountsTest : public PaySheetDialogTest
{
protected:
    // Shows the dialog as the pay sheet does, with the caller number; it stays shown.
    TTabbedSkuldDlg &show(int callerCode)
    {
        // The caller number is shared shell state and has to be set before the dialog is shown,
        // because the opening steps choose their account by it.
        data::shellState.CallerCode = callerCode;
        // The new dialog is built before the assignment destroys the old one. Tests that show
        // several in a row therefore reset the pointer first, so that two never exist together.
        dialog = std::make_unique<TTabbedSkuldDlg>();
        dialog->setPaySheet(&paySheet);
        dialog->show();
        QApplication::processEvents();
        return *dialog;
    }
    // Reads the record Table1 currently stands on, so it tells where the opening steps left the
    // cursor and not what the table contains.
    int shownAccount() { return dm->Table1.fieldByName(QStringLiteral("No")).asInteger(); }
    int shownEmployee() { return dm->Table18.fieldByName(QStringLiteral("Klok")).asInteger(); }
    // Looks the pay sheet row up by number in BSTAAT.DB, without moving the cursor of Table16. A
    // null field converts to 0, so an expected 0 does not tell a stored zero from an empty field.
    double paySheetValue(int number, const char *field)
    {
        return valueOf(QStringLiteral("BSTAAT.DB"), QStringLiteral("Nommer"), number,
                       QString::fromUtf8(field))
            .toDouble();
    }
    // Counts exact matches among everything recorded since the transcript was last cleared, so a
    // test has to clear it just before the step it measures.
    int advices() const
    {
        int count = 0;
        for (const platform::ui::Shown &s : ui.shown())
            count += s.text == kAdvice ? 1 : 0;
        return count;
    }

    std::unique_ptr<TTabbedSkuldDlg> dialog;
};

// Both employees have a row on each of the accounts 11 to 20, with 5 entered before 7. An opening
// that found the account but not the pay sheet's employee would therefore show 5 and fail.
TEST_F(EmployeeAccountsTest, EachCallerNumberShowsItsAccountForThePaySheetEmployee)
{
    addEmployee(7, QStringLiteral("Botha JP"));
    addPaySheet(5);
    addPaySheet(7);
    for (int account = 11; account <= 20; ++account) {
        addBalance(5, account);
        addBalance(7, account);
    }
    const struct
    {
        int code;
        int account; // 0: the common steps only, the accounts left on the first
    } cases[] = {{9, 11}, {10, 12}, {1, 13}, {8, 20}, {0, 0}, {12, 0}, {14, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        openPaySheet(7);
        // Puts the accounts back on the first one, since the previous case moved them. Without
        // this the cases with account 0 would have no known place to be left on.
        dm->Table1.first();
        // Every balance row the cases need already exists, so the count taken here must still hold
        // after the dialog is shown: opening may add a row only where one is missing.
        const int rows = int(column(QStringLiteral("SKULD1.DB"), QStringLiteral("Klok")).size());
        TTabbedSkuldDlg &dlg = show(c.code);
        EXPECT_EQ(dlg.PageControl1->currentWidget(), dlg.TabSheet2);
        EXPECT_TRUE(dm->Trek.active());
        if (c.account != 0) {
            EXPECT_EQ(shownAccount(), c.account);
            EXPECT_EQ(shownEmployee(), 7);
            EXPECT_EQ(dm->Trek.fieldByName(QStringLiteral("Van & voorletters")).asString(),
                      QStringLiteral("Botha JP"));
        } else {
            EXPECT_EQ(shownAccount(), 1);
        }
        EXPECT_EQ(column(QStringLiteral("SKULD1.DB"), QStringLiteral("Klok")).size(), rows);
        // Hidden before it is destroyed, so that the next check proves that hiding alone closes
        // Trek.
        dialog->hide();
        EXPECT_FALSE(dm->Trek.active());
        dialog.reset();
    }
}

TEST_F(EmployeeAccountsTest, RunningBalancesFollowTheLedgerAndClosingCopiesTheBalanceLessTheDeduction)
{
    addEmployee(7, QStringLiteral("Botha JP"));
    addPaySheet(7, {{QStringLiteral("Bedrag3"), 100.0}, {QStringLiteral("Bedrag"), 5.0}});
    // 12345 cannot come out of this ledger, so finding it later shows that the row was not
    // written, and finding 650 shows that it was.
    addBalance(7, 13, 12345);
    addLedger(7, 13, QDate(2024, 3, 1), 1000, 0);
    addLedger(7, 13, QDate(2024, 3, 2), 0, 200);
    addLedger(7, 13, QDate(2024, 3, 3), 0, 150);
    // Another employee's row on the account keeps its running balance.
    addLedger(8, 13, QDate(2024, 3, 1), 70, 0);
    openPaySheet(7);

    TTabbedSkuldDlg &dlg = show(1);
    // Debits add and credits subtract in date order: 1000, then 1000 - 200 = 800, then 800 - 150 =
    // 650.
    EXPECT_EQ(ledger(7, 13, QStringLiteral("Balans")), (QVariantList{1000.0, 800.0, 650.0}));
    EXPECT_EQ(ledger(8, 13, QStringLiteral("Balans")), (QVariantList{QVariant()}));
    EXPECT_EQ(balanceOf(7, 13), 12345) << "the balance row waits for the closing";
    EXPECT_EQ(dlg.DBGrid3->datasetModel()->data(dlg.DBGrid3->datasetModel()->index(0, 0), Qt::DisplayRole),
              QStringLiteral("2024/03/01"));

    dlg.BitBtn4->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(balanceOf(7, 13), 650);
    // The last running balance less this period's deduction in Bedrag3: 650 - 100 = 550.
    EXPECT_EQ(paySheetValue(7, "Bal1"), 550);
    EXPECT_EQ(paySheetValue(7, "Bedrag"), 5) << "closing leaves the net amount alone";
}

// Opening for an employee without a row on account 13 has to create that row with balance 0.
// Otherwise the cursor would stay on employee 9 and the closing would work on the wrong person.
TEST_F(EmployeeAccountsTest, AnEmployeeWithoutABalanceRowGetsOneAndAnEmptyLedger)
{
    addEmployee(7, QStringLiteral("Botha JP"));
    addPaySheet(7, {{QStringLiteral("Bedrag3"), 100.0}});
    // The account's last employee, whom the ledger must not show.
    addBalance(9, 13, 40);
    addLedger(9, 13, QDate(2024, 3, 1), 40, 0);
    openPaySheet(7);

    TTabbedSkuldDlg &dlg = show(1);
    EXPECT_EQ(shownEmployee(), 7);
    EXPECT_EQ(balanceOf(7, 13), 0);
    EXPECT_TRUE(dm->Table19.isEmpty());

    dlg.BitBtn2->click();
    EXPECT_EQ(balanceOf(7, 13), 0);
    EXPECT_EQ(balanceOf(9, 13), 40);
    // Nothing is owed, yet the deduction is still taken off: 0 - 100 = -100. The result is not
    // held at zero.
    EXPECT_EQ(paySheetValue(7, "Bal1"), -100);
}

// The closing step writes two places under different conditions. The balance row is written for
// whichever employee is shown, while Bal1 is written only if that employee is also the one on the
// pay sheet.
TEST_F(EmployeeAccountsTest, ClosingOnAnotherEmployeesRowLeavesThePaySheetAlone)
{
    addPaySheet(7, {{QStringLiteral("Bal1"), 11.0}});
    addBalance(3, 13, 0);
    addBalance(7, 13, 0);
    addLedger(3, 13, QDate(2024, 3, 1), 50, 0);
    openPaySheet(7);

    TTabbedSkuldDlg &dlg = show(1);
    // Moves the balances to employee 3 while the pay sheet stays on 7, which is the mismatch under
    // test. If the row were not found, the checks below would say nothing.
    ASSERT_TRUE(dm->Table18.locate({QStringLiteral("Klok")}, {3}));
    // Escape closes as the close buttons do.
    dlg.activateWindow();
    dlg.DBGrid3->setFocus();
    // The key goes to the grid and not to the dialog, so this also proves that the grid lets
    // Escape through.
    QTest::keyClick(dlg.DBGrid3, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(balanceOf(3, 13), 50);
    EXPECT_EQ(paySheetValue(7, "Bal1"), 11);
}

TEST_F(EmployeeAccountsTest, AccountWithoutBalanceRowsClosesWithoutWriting)
{
    addPaySheet(7, {{QStringLiteral("Bal1"), 11.0}});
    openPaySheet(7);
    // Caller number 0 runs only the common steps. Number 1 would create the missing balance row
    // for employee 7, and the account would no longer be without rows.
    TTabbedSkuldDlg &dlg = show(0);
    ASSERT_TRUE(dm->Table1.locate({QStringLiteral("No")}, {13}));
    // Taken after the dialog is shown, so that a difference can only come from the closing.
    const QList<QVariantList> before = contents(QStringLiteral("BSTAAT.DB"));
    dlg.BitBtn2->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(contents(QStringLiteral("BSTAAT.DB")), before);
    EXPECT_TRUE(column(QStringLiteral("SKULD1.DB"), QStringLiteral("Klok")).isEmpty());
}

// Tries both sides of the limit: 75 rows give no advice and 76 give it once. If kAdviceRows
// changes, these two numbers have to move with it to keep both sides covered.
TEST_F(EmployeeAccountsTest, LedgersLongerThan75RowsGiveTheAdviceOnce)
{
    for (const int rows : {75, 76}) {
        SCOPED_TRACE(rows);
        // The row count doubles as the employee number, so the second pass gets a ledger of its
        // own and does not add to the 75 rows of the first.
        const int employee = rows;
        addPaySheet(employee);
        addBalance(employee, 13);
        addLedgerRows(employee, 13, rows);
        openPaySheet(employee);
        ui.clearTranscript();
        show(1);
        EXPECT_EQ(advices(), rows > TTabbedSkuldDlg::kAdviceRows ? 1 : 0);
        dialog.reset();
    }
}

// Account 14 takes its deduction from Bedrag4 and puts its result in Bal2. The employees on the
// account and those on the pay sheet overlap only in part, so the merge has to skip on either side
// without carrying a value over.
TEST_F(EmployeeAccountsTest, RecomputingEveryBalanceMergesWithThePaySheetFromAccount11Up)
{
    addAccount(21, QStringLiteral("Heffing"));
    addPaySheet(1, {{QStringLiteral("Bedrag4"), 30.0},
                    {QStringLiteral("Hoev1"), 10.0},
                    {QStringLiteral("Tarief1"), 20.0}});
    // Pay sheet 4 lies between employee 3, who has none, and 5: nothing of 3 may reach it.
    addPaySheet(4, {{QStringLiteral("Bedrag4"), 10.0}, {QStringLiteral("Bal2"), 44.0}});
    addPaySheet(5, {{QStringLiteral("Bedrag4"), 10.0}});
    // Employee 6 is on account 21 only.
    Values sheet6{{QStringLiteral("Hoev1"), 5.0}, {QStringLiteral("Tarief1"), 20.0}};
    // Gives each of the ten balance fields its own value, 11 to 110, so a write to any of them is
    // noticed.
    for (int line = 1; line <= 10; ++line)
        sheet6 << std::pair{QStringLiteral("Bal%1").arg(line), QVariant(line * 11.0)};
    addPaySheet(6, sheet6);
    // Employee 3 is on the account but not on the pay sheet.
    for (const int employee : {5, 1, 3})
        addBalance(employee, 14, -1);
    addLedger(1, 14, QDate(2024, 3, 1), 500, 100);
    addLedger(3, 14, QDate(2024, 3, 1), 300, 0);
    addLedger(5, 14, QDate(2024, 3, 1), 80, 0);
    addLedger(5, 14, QDate(2024, 3, 2), 0, 20);
    addBalance(6, 21, 0);
    addLedger(6, 21, QDate(2024, 3, 1), 40, 0);
    // A recomputation would turn 999 into 10, so the untouched value shows that account 5 was
    // passed over.
    addBalance(1, 5, 999);
    addLedger(1, 5, QDate(2024, 3, 1), 10, 0);
    openPaySheet(6);
    const QList<QVariantList> before = contents(QStringLiteral("BSTAAT.DB"));

    show(11);
    EXPECT_EQ(balanceOf(1, 14), 400);
    EXPECT_EQ(balanceOf(3, 14), 300);
    EXPECT_EQ(balanceOf(5, 14), 60);
    EXPECT_EQ(balanceOf(6, 21), 40);
    EXPECT_EQ(balanceOf(1, 5), 999) << "accounts 1 to 10 are never recomputed";
    // Ledger 500 - 100 = 400, less the deduction of 30, gives 370. For employee 5 it is 80 - 20 =
    // 60, less 10, which gives 50.
    EXPECT_EQ(paySheetValue(1, "Bal2"), 370);
    EXPECT_EQ(paySheetValue(5, "Bal2"), 50);
    for (const int employee : {1, 5, 6}) {
        // NKleing is read from the current record, so Table16 has to stand on the employee before
        // the stored Bedrag can be compared with it.
        ASSERT_TRUE(dm->Table16.locate({QStringLiteral("Nommer")}, {employee}));
        EXPECT_EQ(paySheetValue(employee, "Bedrag"),
                  dm->Table16.fieldByName(QStringLiteral("NKleing")).asFloat());
    }
    // Hours times rate less the deduction: 10 x 20 - 30 = 170. Employee 6 has no deduction, so 5 x
    // 20 = 100.
    EXPECT_EQ(paySheetValue(1, "Bedrag"), 170);
    EXPECT_EQ(paySheetValue(6, "Bedrag"), 100);
    for (int line = 1; line <= 10; ++line)
        EXPECT_EQ(paySheetValue(6, QStringLiteral("Bal%1").arg(line).toUtf8().constData()), line * 11.0)
            << "account 21 has no balance field";
    const QList<QVariantList> after = contents(QStringLiteral("BSTAAT.DB"));
    ASSERT_EQ(after.size(), 4);
    // The pay sheets are 1, 4, 5 and 6, so index 1 is number 4.
    EXPECT_EQ(after[1], before[1]) << "pay sheet 4 is left alone";
    EXPECT_EQ(ledger(5, 14, QStringLiteral("Balans")), (QVariantList{QVariant(), QVariant()}))
        << "running balances are left alone";
    // The bar of the pay sheet went 0 to 10 once per account and is hidden again.
    EXPECT_EQ(paySheet.bar.maximum(), 10);
    EXPECT_EQ(paySheet.bar.value(), 10);
    EXPECT_FALSE(paySheet.bar.isVisible());
    EXPECT_EQ(dialog->PageControl1->currentWidget(), dialog->TabSheet2);
}

// Account 11 takes its deduction from Bedrag1 and puts its result in Bal9. Employee 1 is
// recomputed only in the second half, which separates the narrow run from the full one.
TEST_F(EmployeeAccountsTest, TheRecomputeButtonAndCallerNumber13AgreeWithTheLedger)
{
    addPaySheet(1, {{QStringLiteral("Bedrag1"), 5.0}});
    addPaySheet(2, {{QStringLiteral("Bedrag1"), 5.0}});
    for (const int employee : {1, 2}) {
        addBalance(employee, 11);
        addLedger(employee, 11, QDate(2024, 3, 1), 100 * employee, 0);
    }
    openPaySheet(2);

    // 13: only the pay sheet's employee, with the bar.
    show(13);
    EXPECT_EQ(balanceOf(2, 11), 200);
    EXPECT_EQ(balanceOf(1, 11), 0);
    // 200 - 5 = 195. Employee 1 has the same deduction and a ledger of 100, so a run over everyone
    // would have left 95 there.
    EXPECT_EQ(paySheetValue(2, "Bal9"), 195);
    EXPECT_EQ(paySheetValue(1, "Bal9"), 0);
    EXPECT_FALSE(paySheet.bar.isVisible());
    EXPECT_GT(paySheet.bar.value(), 0);

    // The button: everyone, without the bar.
    paySheet.bar.setValue(0);
    dialog->BitBtn1->click();
    EXPECT_EQ(balanceOf(1, 11), 100);
    EXPECT_EQ(paySheetValue(1, "Bal9"), 95);
    EXPECT_EQ(paySheet.bar.value(), 0);
    EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 2) << "the pay sheet stays put";
}

TEST_F(EmployeeAccountsTest, ConsolidationButtonRunsTheDialogThenOpensAgainAndRecomputes)
{
    addPaySheet(7);
    addBalance(7, 13);
    addLedger(7, 13, QDate(2024, 1, 31), 1000, 0);
    addLedger(7, 13, QDate(2024, 2, 29), 0, 200);
    openPaySheet(7);
    TTabbedSkuldDlg &dlg = show(1);
    // Leaves the page the opening steps select, so that finding TabSheet2 again afterwards proves
    // they ran a second time.
    dlg.PageControl1->setCurrentWidget(dlg.TabSheet1);
    // Registered before the click, because the form is filled in and accepted while BitBtn3's
    // click is still being handled.
    ui.onForm(QStringLiteral("TSkuldUitwisForm"), [](QDialog &form) {
        auto &f = static_cast<TSkuldUitwisForm &>(form);
        f.RadioButton2->setChecked(true);
        f.ClientDataSet1.edit();
        // Both ends of each range get the same number, which limits the consolidation to employee
        // 7 on account 13.
        for (const char *field : {"VanRekening", "TotRekening"})
            f.ClientDataSet1.fieldByName(QString::fromUtf8(field)).setAsInteger(13);
        for (const char *field : {"VanWerknemer", "TotWerknemer"})
            f.ClientDataSet1.fieldByName(QString::fromUtf8(field)).setAsInteger(7);
        f.BitBtn1->click();
    });
    dlg.BitBtn3->click();
    // Two rows have become one that carries the whole debit. The credit is kept as well, since the
    // balance is 1000 - 200 = 800.
    EXPECT_EQ(ledger(7, 13, QStringLiteral("Debiet")), (QVariantList{1000.0}));
    EXPECT_EQ(balanceOf(7, 13), 800);
    EXPECT_EQ(dlg.PageControl1->currentWidget(), dlg.TabSheet2) << "the opening steps ran again";
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("form TSkuldUitwisForm -> accepted")}));
}

// The expected texts do not depend on the language set: the page tabs and the tooltip are
// Afrikaans in both passes, the rest is English.
TEST_F(EmployeeAccountsTest, CaptionsAreEnglishInBothLanguagesAndThePagesAreWhole)
{
    addEmployee(7, QStringLiteral("Botha JP"));
    addPaySheet(7);
    addBalance(7, 13);
    addLedger(7, 13, QDate(2024, 3, 1), 1000, 0);
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english);
        // Set before the dialog is built, so that captions given in its constructor would also
        // show a dependence on the language.
        platform::ui::setEnglish(english);
        openPaySheet(7);
        TTabbedSkuldDlg &dlg = show(1);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Accounts"));
        EXPECT_FALSE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(dlg.PageControl1->tabText(0), QStringLiteral("Rekeninge"));
        EXPECT_EQ(dlg.PageControl1->tabText(1), QStringLiteral("Transaksies"));
        EXPECT_EQ(dlg.BitBtn3->text(), QStringLiteral("Remove/Consolidate transactions"));
        EXPECT_EQ(dlg.BitBtn1->toolTip(),
                  QStringLiteral("Druk eenkeer om almal se skuldbalanse te herbereken"));
        EXPECT_EQ(dlg.Label1->text(), QStringLiteral("Number/Name"));
        EXPECT_EQ(dlg.Label2->text(), QStringLiteral("Number/Name"));
        const auto titles = [](platform::ui::DbGrid *grid) {
            QStringList out;
            for (int c = 0; c < grid->datasetModel()->columnCount(); ++c)
                out << grid->datasetModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            return out;
        };
        EXPECT_EQ(titles(dlg.DBGrid1), (QStringList{QStringLiteral("No"), QStringLiteral("Description")}));
        EXPECT_EQ(titles(dlg.DBGrid2),
                  (QStringList{QStringLiteral("No"), QStringLiteral("Balance"), QStringLiteral("Account")}));
        EXPECT_EQ(
            titles(dlg.DBGrid3),
            (QStringList{QStringLiteral("Date"), QStringLiteral("Reference"), QStringLiteral("Description"),
                         QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Balance"),
                         QStringLiteral("Entry by"), QStringLiteral("Account"), QStringLiteral("No")}));
        for (QWidget *page : {dlg.TabSheet1, dlg.TabSheet2}) {
            // A tab page gets its final geometry only once it is current and the pending events
            // have run, so each page is brought forward before it is measured.
            dlg.PageControl1->setCurrentWidget(page);
            QApplication::processEvents();
            EXPECT_EQ(platform::ui::checkLayout(dlg).lines(), QStringList{});
        }
        dialog.reset();
    }
}
