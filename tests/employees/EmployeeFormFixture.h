#pragma once

// A payroll with the employee master form's tables, opened as the main window's employee
// command or the pay sheet opens them, and the form shown through its openers.

#include "employees/forms/Indiens.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/testing/TestSeam.h"
#include "support/PayrollFixture.h"
#include "support/TestSupport.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>

class EmployeeFormTest : public DataModuleTest
{
protected:
    using Values = QList<std::pair<QString, QVariant>>;

    void SetUp() override;
    void TearDown() override;

    // An AANSTEL record, with more fields when given.
    void addEmployee(int number, const QString &name, const QString &aktief, const Values &more = {});
    // A BSTAAT record of the employee.
    void addPaySheet(int number, const Values &more = {});

    // The main window's command before it calls the opener: FIRMA and its tables open, PaySheetOpen
    // false, AANSTEL without a master on "Numeries".
    void openAsMainWindow();
    // The pay sheet before it calls its opener: FIRMA, BSTAAT and AANSTEL open, AANSTEL following
    // the pay sheet, the pay sheet on the given employee.
    void openAsPaySheet(int current);

    // Shows the form through the main window's opener; the hook acts while it is shown, after
    // which the form is closed as the exit button closes it.
    void showForm(const std::function<void(TFormIndiens &)> &hook);

    // Values of one field of a table's records, read from the file in the table's key order.
    QVariantList column(const QString &table, const QString &field, const QString &index = {});
    // A field of one record of a table, found by a field's value, read from the file.
    QVariant valueOf(const QString &table, const QString &keyField, const QVariant &key,
                     const QString &field);

    // The employee numbers the name list shows, top to bottom.
    static QVariantList listed(TFormIndiens &form);

    testsupport::SavedFolders saved;
    QTemporaryDir home;
    QTemporaryDir program;
    platform::ui::ScriptedUi ui;
};
