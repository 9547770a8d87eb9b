#pragma once

// A payroll of the template set with a home folder of its own (the punch table Data.db), the
// regional settings fixed, and helpers for employees, the pay period and punches.

#include "support/PayrollFixture.h"

#include "platform/db/Table.h"

#include <QDate>
#include <QTime>

#include <memory>

class ClockTest : public DataModuleTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A pay-sheet record.
    void addEmployee(int nommer, const QString &naam, const QString &magneetnr,
                     const QString &alfanommer = {}, const QString &werkspan = {});
    // Fields of an employee's pay-sheet record, written through a table object of its own.
    void setSheet(int nommer, const QList<std::pair<QString, QVariant>> &values) const;
    // The company's current period 1 and its dates, with or without its row in PERIODES.
    void setPeriod(const QDate &begin, const QDate &end, bool inPeriodTable = true);
    // A punch of the home folder's punch table.
    void addPunch(const QString &magneetnr, const QDate &day, const QTime &time, const QString &status = {},
                  const QString &naam = {});

    QString home;
    std::unique_ptr<platform::db::Table> punches; // the clock screen's own punch table object
};

// A punch appended to the punch table Data.db of a home folder.
void appendPunch(const QString &home, const QString &magneetnr, const QDate &day, const QTime &time,
                 const QString &status = {}, const QString &naam = {});

// The March 2023 period: Wednesday 1 to Friday 31.
inline const QDate kMarchBegin(2023, 3, 1);
inline const QDate kMarchEnd(2023, 3, 31);
