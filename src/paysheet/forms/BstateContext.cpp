// What the pay-sheet screen offers the dialogs of other subsystems, and the openers through which
// the main window shows it.

#include "paysheet/forms/Bstate.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/Seam.h"

#include <QLineEdit>

#include <memory>

QString TFormbstaat::earningLineText(int line) const
{
    if (line < 1 || line > 10)
        return {};
    return EditBeskr[size_t(line - 1)]->text();
}

int TFormbstaat::showPayslipOptions()
{
    return showBSOpsies ? showBSOpsies(this) : QDialog::Rejected;
}

void TFormbstaat::closePayslipOptionsData()
{
    CDS_BSOpsies.close();
}

int TFormbstaat::openEmployeeDialog(const EmployeeDialog &hook)
{
    return hook ? hook(*this) : QDialog::Rejected;
}

namespace paysheet {

namespace {

// TFormbstaat::afterClosing once the screen is gone, however it went.
struct AfterClosing
{
    ~AfterClosing()
    {
        if (TFormbstaat::afterClosing)
            TFormbstaat::afterClosing();
    }
};

} // namespace

void showPaySheet(QWidget *parent, const QString &payrollName)
{
    const AfterClosing after{};
    const auto form = std::make_unique<TFormbstaat>(parent);
    form->Edit51->setText(payrollName);
    platform::ui::showModal(*form);
}

void withHiddenPaySheet(QWidget *parent, const QString &payrollName, const std::function<void()> &run)
{
    const AfterClosing after{};
    const auto form = std::make_unique<TFormbstaat>(parent);
    form->Edit51->setText(payrollName);
    if (run)
        run();
}

} // namespace paysheet
