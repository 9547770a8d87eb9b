#pragma once

#include "paysheet/forms/Bstate.h"

#include "platform/ui/testing/TestSeam.h"
#include "support/PayrollFixture.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

#include <functional>
#include <memory>

// An open payroll "Payroll" below a home folder of its own, with one pay period (March 2024) and
// the data module as the program holds it; the clock stands inside the period and the user is at
// level 3. Messages and modal forms go through a ScriptedUi.
class PaySheetTest : public DataModuleTest
{
protected:
    using Values = QList<std::pair<QString, QVariant>>;

    void SetUp() override;
    void TearDown() override;

    // A pay-sheet record, and the employee's master record unless withMaster is false.
    void addEmployee(int nommer, const QString &name, const Values &paySheet = {}, bool withMaster = true,
                     const Values &master = {});

    // The data-module tables open as the wage-run command leaves them for the screen.
    void openTables();
    // The screen as the wage-run command creates it: tables open, created, the payroll's name set.
    std::unique_ptr<TFormbstaat> create();
    // Created, shown modally with during run inside its modal loop, closed with "CLOSE", freed.
    void run(const std::function<void(TFormbstaat &)> &during = {});

    QString payrollFile(const QString &name) const;
    // One field of a pay-sheet or master record, read through a table object of its own.
    QVariant paySheetField(int nommer, const QString &field) const;
    QVariant masterField(int nommer, const QString &field) const;

    static inline const QDate periodBegin{2024, 3, 1};
    static inline const QDate periodEnd{2024, 3, 31};

    testsupport::SavedFolders saved;
    platform::ui::ScriptedUi ui;
};
