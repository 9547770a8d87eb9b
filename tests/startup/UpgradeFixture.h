#pragma once

// Home folders with the upgrade templates and payroll folders of older structures, made with
// the table engine from the table set's layouts.

#include "shell/logic/UpgradeProgress.h"

#include "platform/db/TableLayout.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace upgradetest {

using Row = QList<std::pair<QString, QVariant>>;

// The table set's current layout of a table, and its layout from before the first data version.
platform::db::TableLayout layoutOf(const QString &table);
platform::db::TableLayout firstLayoutOf(const QString &table);

void createTable(const QString &folder, const platform::db::TableLayout &layout, const QList<Row> &rows = {});
void addRows(const QString &folder, const QString &table, const QList<Row> &rows);
int recordCount(const QString &folder, const QString &table);
// Values of one field over the records in stored order.
QVariantList column(const QString &folder, const QString &table, const QString &field);
QStringList fieldNames(const QString &folder, const QString &table);

// The templates the upgrades copy from and the marker masters; the company record holds
// "Sjabloon".
void makeHome(const QString &home);

// A payroll in the structures from before the first data version, holding the markers given.
// Its company record is named companyName; two employees, two pay sheets, one period.
void makeOldPayroll(const QString &home, const QString &name, const QString &companyName,
                    const QStringList &markers = {});

// A payroll made from the current templates with the markers a new payroll gets.
void makeCurrentPayroll(const QString &home, const QString &name, const QString &companyName);

QStringList markersIn(const QString &folder);

// Records what the upgrades show, in order: "window shown", "payrolls 2: <line>", "payroll
// <line>", "table Firma 1", "records 1" (the record bar's final count) ...
class RecordingProgress : public shell::UpgradeProgress
{
public:
    void showWindow() override { log << QStringLiteral("window shown"); }
    void hideWindow() override { log << QStringLiteral("window hidden"); }
    void startPayrolls(int count, const QString &line) override;
    void setPayrollLine(const QString &line) override { log << QStringLiteral("payroll ") + line; }
    void stepPayroll() override { ++payrollSteps; }
    void endPayrolls() override { log << QStringLiteral("payrolls done"); }
    void startTable(const QString &line, int records) override;
    void stepRecord() override { ++recordSteps; }
    void endTable() override;

    QStringList log;
    int payrollSteps = 0;
    int recordSteps = 0;
    bool inTable = false;
};

} // namespace upgradetest
