#pragma once

// The pay-sheet screen's "Import" items of "Clock data processing", on the data module's pay-sheet
// table (Table16, open on its key while the screen is shown). English whatever the interface
// language; no access check beyond the screen's.
//
//   TFormbstaat::importEarnings = [](TFormbstaat &screen) { reports::importEarnings(); };

#include <QString>

#include <functional>

class QWidget;
class TFormdata;

namespace reports {

// What every import of the pay sheet does once it may go on: the file dialog (no filter, title or
// start folder; a cancel ends it), the screen's pending entry posted, then `import` on the chosen
// file, whose ImportFailure is shown. True when the import ran through.
bool importChosenFile(const std::function<void(TFormdata &dm, const QString &path)> &import);

// "Format of Imports": the box TFormImportFormat, shown modally.
void showImportFormats(QWidget *parent);

// "Import Earnings" and "Import Deductions": asks "Import clock data to Korvel Lone - are you
// sure?", then the file; a pending edit of the pay sheet is posted before the file is read. The
// file is checked whole and written in one unit of work, then "Successfully transferred"; a
// failure is shown and nothing is written.
void importEarnings();
void importDeductions();

// "Special Import": the file without a question and, when it is written, without a message.
void specialImport();

} // namespace reports
