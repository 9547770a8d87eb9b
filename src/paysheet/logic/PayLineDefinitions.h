#pragma once

// The pay sheet's reading of its twenty lines from the pay-account table.

namespace platform::db {
class Dataset;
}

namespace paysheet {

// Fills PayLineFlags and PayLineTexts of data::paySheetState for lines 1 to 20 from the records
// of REKENING, starting at its current record and stepping forward after each line but the
// 20th: line i takes the i-th record, and once the table ends the later lines repeat the last
// record. Texts are cut to 20 characters.
void readPayLines(platform::db::Dataset &rekening);

} // namespace paysheet
