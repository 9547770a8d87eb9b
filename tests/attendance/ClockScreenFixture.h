#pragma once

// An open payroll whose main window's clock button and pay sheet's "3800P Biometric Clock" open
// the first clock screen as the program installs them, with the answers scripted, today fixed
// (2023-03-15) and the regional settings fixed; helpers for the rows the screen shows.

#include "support/OpenPayrollFixture.h"

#include "attendance/forms/Form3800P.h"
#include "shell/forms/PayrollScreenForms.h"

#include "platform/ui/testing/TestSeam.h"

#include <QDate>
#include <QTime>
#include <QVariant>

#include <functional>

namespace attendance::testing {

inline const QDate kToday(2023, 3, 15);

class ClockScreen
{
public:
    explicit ClockScreen(const fixture::OpenPayrollOptions &options = {});
    ~ClockScreen();
    ClockScreen(const ClockScreen &) = delete;
    ClockScreen &operator=(const ClockScreen &) = delete;

    // Presses the main window's clock button and runs `during` in the screen, which is closed
    // from its title bar afterwards if still open. False when the screen did not show.
    bool run(const std::function<void(TForm3800P &)> &during);

    // A pay-sheet record, a work group, the company's current period (with or without its row
    // in PERIODES), a punch of the home folder's punch table, a punch-detail row.
    void addEmployee(int nommer, const QString &naam, const QString &magneetnr = {},
                     const QString &werkspan = {});
    void addWorkGroup(const QString &name);
    void setPeriod(int period, const QDate &begin, const QDate &end, bool inPeriodTable = true);
    void setCompanyDates(const QDate &begin, const QDate &end);
    void addPunch(const QString &magneetnr, const QDate &day, const QTime &time, const QString &status = {},
                  const QString &naam = {});
    void addDetail(int nommer, const QDate &day, const QTime &time, const QString &status);

    // A field of the company record, read through a table object of its own.
    QVariant company(const QString &field) const;
    // Every row of a table of the payroll's (or the home's) folder, each as "field=value" texts.
    QStringList rows(const QString &folder, const QString &table, const QStringList &fields) const;
    // A key of a settings file of the payroll (or the home) folder; "<none>" when absent.
    QString setting(const QString &folder, const QString &file, const QString &section,
                    const QString &key) const;
    void writeSetting(const QString &folder, const QString &file, const QString &section, const QString &key,
                      const QString &value) const;

    fixture::OpenPayroll open;
    platform::ui::ScriptedUi ui;

private:
    shell::PayrollScreenForms savedForms_;
    std::function<QDate()> savedToday_;
};

// The values of a field of every record a dataset shows, in its order; the cursor is put back.
QVariantList shown(platform::db::Dataset &dataset, const QString &field);

} // namespace attendance::testing
