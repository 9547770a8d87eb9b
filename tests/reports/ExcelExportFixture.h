#pragma once

// An open payroll whose payroll screen's "Export to Excel" opens the Excel export window as the
// program installs it, over a small history: periods 1 (March 2023) and 2 (April 2023); employees
// 101 and 103 on the pay sheet and 102, a leaver, only in the master; posted pay sheets (1, 101),
// (1, 102) not paid, (2, 101) and (3, 103), whose period is not in PERIODES.

#include "ReportsFixture.h"

#include "reports/forms/ExportExcel.h"

#include "platform/core/RegionalSettings.h"

#include <QJsonObject>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform::ui {
class DbLookupComboBox;
}

namespace reports::testing {

class ExcelExportFixture
{
public:
    // The regional settings "." and yyyy/MM/dd until it goes.
    explicit ExcelExportFixture(const fixture::OpenPayrollOptions &options = {});
    ~ExcelExportFixture();
    ExcelExportFixture(const ExcelExportFixture &) = delete;
    ExcelExportFixture &operator=(const ExcelExportFixture &) = delete;

    // Presses "Export to Excel" and runs `during` in the window, which is closed afterwards if
    // still open. False when the button was not found.
    bool runWindow(const std::function<void(TFormExcelExport &)> &during);
    // Chooses the period in a look-up as the user picks it from its list.
    static void choose(platform::ui::DbLookupComboBox &box, int period);
    // "Export Paysheet HIstory", the periods (0: none chosen), "Okay".
    static void exportHistory(TFormExcelExport &form, int first, int last);
    // "Summary of Earnings", the periods (0: none chosen), "Okay".
    static void exportSummary(TFormExcelExport &form, int first, int last);

    // A posted pay sheet with the fields given, the rest empty.
    void addHistory(int period, int employee, const QList<std::pair<QString, QVariant>> &values = {});
    // Every record of a table of the payroll folder gone.
    void clearTable(const QString &table);
    // The workbooks in the payroll folder, by name.
    QStringList workbooks() const;
    QString workbook(const QString &name) const;

    ReportsFixture f;

private:
    static void exportPeriods(TFormExcelExport &form, const QString &button, int first, int last);

    platform::core::RegionalSettings savedRegional_;
};

// What the progress panel showed each time its label was painted.
struct Painted
{
    QString label;
    int position = 0, maximum = 0;
    bool progressShown = false, periodsShown = false;
};

class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(TFormExcelExport &form);
    std::vector<Painted> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TFormExcelExport &form_;
};

// The differences between a workbook's dump (sheettest::dumpWorkbook) and a hand-written description of the
// sheet (tests/fixtures/reports/*.json: its sheets, column widths in characters, and every cell that is not
// empty by row and column, a range of columns such as "F:J" giving each its value; {"currency": x} and
// {"number": x} also name the number format, "#,##0.00" or "General"); empty when they agree.
QStringList differencesFromDescription(const QJsonObject &dump, const QJsonObject &description);

} // namespace reports::testing
