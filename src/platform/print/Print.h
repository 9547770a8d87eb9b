#pragma once

// Printing a prepared report; apart from the report engine so that it links Qt Gui only.

#include "platform/report/Document.h"

#include <QString>

class QPrinter;

namespace platform::report {

// Prints on a printer set up by the caller (printer name, copies, page range from the print
// dialog). The report's paper size and orientation are applied.
bool print(const Document &doc, QPrinter &printer, QString *error = nullptr);

} // namespace platform::report
