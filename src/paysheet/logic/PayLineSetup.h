#pragma once

// The pay-line setup's work on the tables: the reserved values of the tax and unemployment-
// insurance lines, and the copy of one line's definition into the pay sheet.

#include <QString>

#include <functional>

namespace platform::db {
class Dataset;
}

namespace paysheet {

// The carry-over rules in the order of the setup's list; the position is the code.
QStringList carryOverEntries();
// The payment kinds in the order of the list, and the Natura value of each.
QStringList paymentKindEntries();
int naturaOfPaymentKind(int position);
int paymentKindOfNatura(int natura); // -1 for another value

// The bold note of the line's reserved use; empty for the other lines.
QString reservedUse(int line);

// What one account of REKENING gives the pay-sheet rows that follow the common set-up.
struct PayLineDefinition
{
    int line = 0; // 1 to 10 earning lines, 11 to 20 deduction lines
    QString description;
    int fixed = 0;
    QString code;
    QString indicator; // earning lines only
    QString unit;
    int natura = 1;
};

// The definition on the current record of REKENING, as line `line`.
PayLineDefinition definitionOf(platform::db::Dataset &rekening, int line);

// Line 11: Kode "4101" and Bel 0; line 12: Bel 0; each posted at once. Other lines: nothing.
void forceReservedValues(platform::db::Dataset &rekening, int line);

// The pay sheet's field names of the line's description, carry-over rule and code.
QString descriptionField(int line);
QString fixedField(int line);
QString codeField(int line);

// Every pay-sheet row from the first, each put in edit state and, unless its Opstelling is set,
// given the line's description, carry-over rule and code (and indicator on an earning line);
// moving on stores it. step runs once per row before it is edited; written counts the rows given
// the line. An error ends the pass, with the row that raised it still in edit; the rows stored
// until then keep their values.
void writePayLine(platform::db::Dataset &sheet, const PayLineDefinition &definition, int &written,
                  const std::function<void()> &step);

} // namespace paysheet
