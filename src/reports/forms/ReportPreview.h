#pragma once

// The preview of the reports that the report criteria dialog and its windows print: shown
// modally with print, PDF, zoom and page setup. Tests set previewHook to keep the document.
//
//   reports::previewReport(doc, this, [&](const PageSetup &page) { return makeReport(page); });

#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <functional>

class QWidget;

namespace reports {

inline std::function<void(const platform::report::Document &, QWidget *)> previewHook;

void previewReport(
    const platform::report::Document &doc, QWidget *parent,
    const std::function<platform::report::Document(const platform::report::PageSetup &)> &rebuild);

} // namespace reports
