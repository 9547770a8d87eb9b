/*
 * Shows a finished report document in a modal preview window, or hands it to a hook instead.
 */
#include "reports/forms/ReportPreview.h"

#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/Seam.h"

namespace reports {

void previewReport(
    const platform::report::Document &doc, QWidget *parent,
    const std::function<platform::report::Document(const platform::report::PageSetup &)> &rebuild)
{
    // A set hook replaces the window entirely, and rebuild is then not used.
    if (previewHook) {
        previewHook(doc, parent);
        return;
    }
    platform::report::PreviewWindow window(doc, parent);
    window.setObjectName(QStringLiteral("PreviewWindow"));
    window.setRebuild(rebuild);
    platform::ui::showModal(window);
}

} // namespace reports
