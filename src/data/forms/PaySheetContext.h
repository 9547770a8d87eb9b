#pragma once

// What the pay-sheet screen offers the dialogs it opens from other subsystems (the employee
// accounts, termination, leave file and tariff increase of the employee records), so that they
// reach the screen without including it. The pay sheet sets itself as their context before it
// shows one and clears it afterwards.

#include <QString>

class QWidget;

namespace platform::ui {
class ProgressBar;
}

namespace data {

// The payslip options dialog's result when what it closed with could not be stored (a full
// disk): the message has been shown, and the command that showed the dialog stops.
inline constexpr int PayslipOptionsNotStored = 2;

class PaySheetContext
{
public:
    virtual ~PaySheetContext() = default;

    // The pay-sheet window, parent of the dialogs it opens.
    virtual QWidget *window() = 0;
    // The screen's progress bar (ProgressBar1), hidden until a bulk tool shows it.
    virtual platform::ui::ProgressBar *progressBar() = 0;
    // The text of the earning line's description box (EditBeskr4 to EditBeskr10 for lines 4 to
    // 10; lines 1 to 3 likewise); empty for any other line.
    virtual QString earningLineText(int line) const = 0;
    // The payslip options dialog, modal; its result (QDialog::Accepted only after "Accept", or
    // PayslipOptionsNotStored).
    virtual int showPayslipOptions() = 0;
    // Closes the options record that dialog fills (CDS_BSOpsies).
    virtual void closePayslipOptionsData() = 0;

protected:
    PaySheetContext() = default;
    PaySheetContext(const PaySheetContext &) = default;
    PaySheetContext &operator=(const PaySheetContext &) = default;
};

} // namespace data
