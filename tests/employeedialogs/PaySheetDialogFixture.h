#pragma once

// A payroll whose pay sheet is "open" as the pay-sheet screen leaves it for the employee dialogs
// it opens: its tables open, the employee master following the pay sheet, PaySheetOpen set, and a
// stub of the screen as the dialogs' pay-sheet context.

#include "data/forms/PaySheetContext.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/Window.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/PayrollFixture.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>

// The pay-sheet screen as the employee dialogs see it.
class StubPaySheet final : public data::PaySheetContext
{
public:
    StubPaySheet() : bar(&widget) { bar.hide(); }
    QWidget *window() override { return &widget; }
    platform::ui::ProgressBar *progressBar() override { return &bar; }
    QString earningLineText(int line) const override
    {
        return line >= 4 && line <= 10 ? QStringLiteral("Verdienste %1").arg(line) : QString();
    }
    int showPayslipOptions() override { return 0; }
    void closePayslipOptionsData() override {}

    QWidget widget;
    platform::ui::ProgressBar bar;
};

class PaySheetDialogTest : public DataModuleTest
{
protected:
    using Values = QList<std::pair<QString, QVariant>>;

    void SetUp() override;
    void TearDown() override;

    void addEmployee(int number, const QString &name, const QString &aktief = QStringLiteral("Aktief"),
                     const Values &more = {});
    void addPaySheet(int number, const Values &more = {});
    void addAccount(int number, const QString &description);
    void addBalance(int employee, int account, double balance = 0);
    void addLedger(int employee, int account, const QDate &date, double debit, double credit);
    // Rows of one day after another from 2024/03/01, each a debit of 1.
    void addLedgerRows(int employee, int account, int rows);

    // The pay-sheet screen's tables open, the employee master following the pay sheet, the pay
    // sheet on the employee given.
    void openPaySheet(int current);

    // Read from the files.
    QVariantList column(const QString &table, const QString &field, const QString &index = {});
    QVariant valueOf(const QString &table, const QString &keyField, const QVariant &key,
                     const QString &field);
    // Every field of every record of a table, for "nothing changed".
    QList<QVariantList> contents(const QString &table);
    double balanceOf(int employee, int account);
    // A field of the employee's ledger rows on the account, in the ledger's order.
    QVariantList ledger(int employee, int account, const QString &field);

    testsupport::SavedFolders saved;
    QTemporaryDir home;
    QTemporaryDir program;
    platform::ui::ScriptedUi ui;
    StubPaySheet paySheet;
};
