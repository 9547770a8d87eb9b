#pragma once

// An open payroll whose main window's report items reach the report criteria dialog as the
// program installs it, with the period summary window replaced by a recorder unless a test asks
// for the real one.

#include "support/OpenPayrollFixture.h"

#include "reports/forms/Krit.h"
#include "shell/forms/PayrollScreenForms.h"

#include "platform/report/Document.h"
#include "platform/ui/testing/TestSeam.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QVariant>

#include <functional>
#include <vector>

namespace reports::testing {

// A report exported with exportPdf and read back: the lines of text of every page with their
// blanks run together, empty lines left out. Fails the test when the export fails.
QStringList pdfLines(const platform::report::Document &doc);

// The main window's report items, in the order of ReportChoice 1 to 6.
inline const char *const kReportItems[] = {
    "MainSummary1",       "SummaryperEmployee1", "DetailedEmployeereport1",
    "SummaryperAccount1", "Daysandhoursworked1", "Determin1"};

// What the dialog handed the period summary window, with CallerCode as it was then.
struct Handed
{
    int callerCode = -1;
    TFormkrit::PeriodSummary summary;
};

class ReportsFixture
{
public:
    explicit ReportsFixture(const fixture::OpenPayrollOptions &options = {});
    ~ReportsFixture();
    ReportsFixture(const ReportsFixture &) = delete;
    ReportsFixture &operator=(const ReportsFixture &) = delete;

    // The period summary window as the program shows it, instead of the recorder.
    void useRealPeriodSummary();

    // Presses the report item of ReportChoice 1 to 6 and runs `during` in the dialog, which is
    // rejected afterwards if still open. False when the item was not found.
    bool runReport(int choice, const std::function<void(TFormkrit &)> &during);

    // Rows and the company record, written through table objects of their own.
    void addRow(const QString &table, const QList<std::pair<QString, QVariant>> &values);
    void setCompany(const QList<std::pair<QString, QVariant>> &values);
    void addPeriod(int number, QDate begin, QDate end);
    void addEmployee(int number, const QString &name, const QString &status = QStringLiteral("Aktief"));
    void addTransaction(int period, int employee, int account, double debit, double credit);
    // A field of the company record, read through a second table object on FIRMA.DB.
    QVariant company(const QString &field) const;
    // Debiet and Krediet of each REKENING account, read through a table object of its own.
    std::map<int, std::pair<double, double>> accountTotals() const;

    fixture::OpenPayroll open;
    platform::ui::ScriptedUi ui;
    std::vector<Handed> handed;

private:
    shell::PayrollScreenForms savedForms_;
    std::function<void(QWidget *, const TFormkrit::PeriodSummary &)> savedSummary_;
};

} // namespace reports::testing
