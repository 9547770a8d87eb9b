#pragma once

// An open payroll for the hand-register screens: employees 1 "Botha JP" and 2 "Nel A" on the pay
// sheet, the current period 1 of March 2024, and the screens' openers as the program installs
// them, put back when it goes.

#include "StartUp.h"

#include "paysheet/forms/Bstate.h"
#include "shell/forms/Main.h"
#include "shell/forms/PayrollScreenForms.h"

#include "platform/ui/testing/TestSeam.h"

#include "support/OpenPayrollFixture.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QVariant>

#include <functional>

class HandScreenTest : public ::testing::Test
{
protected:
    explicit HandScreenTest(const fixture::OpenPayrollOptions &options = {});
    ~HandScreenTest() override;

    // Appends a row to a table of the payroll through a table object of its own.
    void addRow(const QString &table, const QList<std::pair<QString, QVariant>> &values);
    // A field of a pay-sheet record, read through a table object of its own.
    double sheet(int nommer, const char *field);
    int leaveRows();

    // Runs `open` and `during` in the form of that name when it shows, then closes it; false when
    // it was not shown.
    template <class Form>
    bool shows(const QString &name, const std::function<void()> &opening,
               const std::function<void(Form &)> &during)
    {
        bool shown = false;
        ui.onForm(name, [&](QDialog &form) {
            shown = true;
            during(static_cast<Form &>(form));
            form.accept();
        });
        opening();
        return shown;
    }

    fixture::OpenPayroll open;
    platform::ui::ScriptedUi ui;

private:
    shell::PayrollScreenForms savedForms_;
    TFormbstaat::Command savedHours_, savedRegister_;
};
