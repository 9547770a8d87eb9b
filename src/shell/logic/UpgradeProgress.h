#pragma once

#include <QString>

#include <functional>

namespace shell {

// What the data upgrades show while they run: the upgrade-status window implements it.
// The payroll pair belongs to the start-up sequence, the table pair to the restructuring.
class UpgradeProgress
{
public:
    virtual ~UpgradeProgress() = default;

    virtual void showWindow() {}
    virtual void hideWindow() {}

    // Payroll bar from 0 to count, position 0, shown; the line shown with its text.
    virtual void startPayrolls(int count, const QString &line) { (void)count, (void)line; }
    virtual void setPayrollLine(const QString &line) { (void)line; }
    virtual void stepPayroll() {}
    // Bar hidden, line emptied and hidden.
    virtual void endPayrolls() {}

    // Record bar from 0 to records, position 0, shown; the table line shown with its text.
    virtual void startTable(const QString &line, int records) { (void)line, (void)records; }
    virtual void stepRecord() {}
    virtual void endTable() {}

    // Lets pending window messages through (repaints, no user input).
    virtual void processMessages() {}
};

// Error boxes of the file copier, and the support number it names.
struct CopyMessages
{
    std::function<void(const QString &text)> error; // an error box with OK; nothing when unset
    QString supportTelephone;
};

} // namespace shell
