/*
 * Prepares a report with the walked dataset's controls switched off and shows it in a modal
 * window, which can call the same preparation again for another page setup.
 */
#include "payslips/forms/ReportPreview.h"

#include "platform/db/Dataset.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/Seam.h"

namespace payslips {

void previewReport(const platform::report::Report &report, const platform::report::Sources &sources,
                   platform::db::Dataset &walked, QWidget *parent)
{
    // Captures by reference, so report, sources and walked must live until showModal returns.
    const auto prepareOn = [&](const platform::report::PageSetup &page) {
        platform::report::Report changed = report;
        changed.page = page;
        walked.disableControls();
        platform::report::Document doc;
        try {
            doc = platform::report::prepare(changed, sources);
        } catch (...) {
            // Switched on again before rethrowing, or the screen would stay frozen.
            walked.enableControls();
            throw;
        }
        walked.enableControls();
        return doc;
    };
    platform::report::PreviewWindow window(prepareOn(report.page), parent);
    window.setObjectName(QStringLiteral("PreviewWindow"));
    window.setRebuild(prepareOn);
    platform::ui::showModal(window);
}

} // namespace payslips
