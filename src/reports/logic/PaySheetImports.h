#pragma once

// The pay sheet's imports of comma-separated text files: "Import Earnings" (the quantities of the
// ten earning lines and the hours worked), "Import Deductions" (the amounts of the ten deduction
// lines) and "Special Import" (the ten tariffs, the amount of deduction line 9 and the
// descriptions of those lines from a title line).
//
//   reports::importIntoPaySheet(*Formdata, reports::ImportFormat::Earnings, path);
//   // or, step by step:
//   const QStringList lines = reports::readImportFile(path);
//   const auto changes = reports::readImport(reports::ImportFormat::Earnings, lines);
//   reports::writePaySheetChanges(*Formdata, changes);
//
// The whole file is read and checked before anything is written: the first line that cannot be
// used throws ImportFailure and nothing is written. The changes are then written in one unit of
// work over BSTAAT.DB through the data module's pay-sheet table (Table16), each line's record
// found by Nommer, edited and posted by itself, so the record rules run per line (a changed
// deduction amount moves its balance). Numbers are read with "." whatever the regional settings.
// Files are Windows-1252, lines ended by CR LF or LF.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

class TFormdata;

namespace reports {

// What ends an import, with the text to show; nothing was written.
class ImportFailure : public std::runtime_error
{
public:
    explicit ImportFailure(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

// `Line N: "TEXT" is not a valid number. Nothing was imported.`
ImportFailure notANumber(int line, const QString &text);

// A whole number: blanks before it, a sign, digits and nothing after them; beyond 2^31 either way
// it is held at that bound. nullopt when the text is none.
std::optional<qint64> wholeNumber(const QString &text);

// An employee number of line `line`: blanks before it, a sign, digits and nothing after them.
// ImportFailure when it is no such number, or one the 16-bit key Nommer cannot hold ("Line N:
// employee number TEXT is above 32767. Nothing was imported.", or below -32768).
int employeeNumber(int line, const QString &text);

// A number of line `line` with "." as the separator whatever the regional settings, blanks
// around it, a sign and an exponent accepted; an empty text is 0. ImportFailure when it is none
// (blanks alone are none).
double columnNumber(int line, const QString &text);

enum class ImportFormat
{
    Earnings,   // employee, quantities 1 to 10
    Deductions, // employee, amounts 1 to 10
    Special,    // a title line, a line ignored, then company, employee and twelve number columns
};

// The fields a line of the format counts: 11, 11 and 14.
int fieldCount(ImportFormat format);

// A line split at every comma, with no quoting or trimming: exactly `count` fields, those beyond
// dropped and the missing ones empty.
QStringList splitImportLine(const QString &line, int count);

// The field check of the earnings and deductions files: not empty, and only "0" to "9" and ".".
bool ImportLinesHelper(const QString &field);

// One pay-sheet record's new values, from one line of the file.
struct PaySheetChange
{
    int line = 0;     // in the file, from 1
    int employee = 0; // Nommer
    std::vector<std::pair<QString, QVariant>> values;

    bool operator==(const PaySheetChange &) const = default;
};

// The lines of the file; ImportFailure "The file PATH cannot be read: REASON" when it cannot be.
QStringList readImportFile(const QString &path);

// The changes that the lines of a file of the format give, in line order; ImportFailure at the
// first line that ends the import. Lines skipped silently (rejected, without employee number)
// give none; employees not on the pay sheet are the writer's to skip.
std::vector<PaySheetChange> readImport(ImportFormat format, const QStringList &lines);
std::vector<PaySheetChange> readEarnings(const QStringList &lines);
std::vector<PaySheetChange> readDeductions(const QStringList &lines);
std::vector<PaySheetChange> readSpecial(const QStringList &lines);

// Writes the changes in one unit of work over BSTAAT.DB through dm.Table16 (opened when closed):
// each employee's record found by Nommer, edited, set and posted; one that the pay sheet does not
// hold is passed by. The table is left on the last employee found. A record that cannot be edited
// or posted, or a unit of work that cannot begin or commit, rolls every line back and throws
// ImportFailure. The controls bound to the table are not repainted while it runs.
void writePaySheetChanges(TFormdata &dm, const std::vector<PaySheetChange> &changes);

// The file read, checked and written.
void importIntoPaySheet(TFormdata &dm, ImportFormat format, const QString &path);

} // namespace reports
