#pragma once

// The processing wizard's run reports, as its page "Verslae" ticks them. The coin-analysis
// window belongs to the pay sheet; the opener gives the way to create it.
//
//   TVerwerkWizForm::printRunReports = [](TVerwerkWizForm &wizard) {
//       payrun::printWizardReports(wizard, [] { ... show a TKleingeldform ... });
//   };

#include <functional>
#include <memory>

class TVerwerkWizForm;

namespace platform::report {
struct Document;
}

namespace payrun {

// Shows a report and returns when it is closed; tests give their own.
inline std::function<void(const platform::report::Document &, TVerwerkWizForm &)> previewRunReport;

// Raises the error that stopped the reports.
void printWizardReports(TVerwerkWizForm &wizard, const std::function<std::shared_ptr<void>()> &coinWindow);

} // namespace payrun
