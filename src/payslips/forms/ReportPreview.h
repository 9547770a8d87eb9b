#pragma once

// The modal report preview of the pay-sheet screen's commands.

#include "platform/report/Engine.h"
#include "platform/report/Report.h"

class QWidget;

namespace platform::db {
class Dataset;
}

namespace payslips {

// Prepares `report` over `sources` while the controls bound to `walked` stand still, and shows
// the preview ("PreviewWindow") modally; another paper chosen in it prepares the report again
// the same way.
void previewReport(const platform::report::Report &report, const platform::report::Sources &sources,
                   platform::db::Dataset &walked, QWidget *parent);

} // namespace payslips
