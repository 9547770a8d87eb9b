#pragma once

// The employees' identity, tax and bank details exchanged with spreadsheets and with the revenue
// authority's certificate file: the exports TaxNumbers.csv, IRP5data.csv and General_equity.csv
// (Windows-1252, CR LF, a value holding a comma, a quote or a line break quoted), the tax-number
// import and the two imports of IRP5data.csv, and the text of the form's format info box.
//
//   const QString path = employees::TaxNumbersFile::write(Formdata->Table12, folder);
//   employees::importIrp5Data(Formdata->Table12, Formdata->Table16, folder, Irp5Import::AllFields);
//
// The exports read the employee table as the list shows it (order and filter) without moving
// it; the imports find employees on "Snumeries" and leave the table on "Numeries", and write in
// one transaction over the employee master and the pay sheet, whose refresh each post runs.

#include "platform/db/Table.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace employees {

// A refusal of an import, with the text to show; nothing was written.
class CertificateFileError : public std::runtime_error
{
public:
    explicit CertificateFileError(const QString &text) : std::runtime_error(text.toStdString()), text_(text)
    {
    }
    QString text() const { return text_; }

private:
    QString text_;
};

// Each export writes its file in `folder`, replacing one of the same name (letter case aside),
// and gives its path. IoError when it cannot be written; an earlier file then stays as it was.
class TaxNumbersFile
{
public:
    static QString fileName() { return QStringLiteral("TaxNumbers.csv"); }
    static QString write(platform::db::Dataset &employees, const QString &folder);
};

// 19 columns; read back by importIrp5Data.
class Irp5DataFile
{
public:
    static QString fileName() { return QStringLiteral("IRP5data.csv"); }
    static QString write(platform::db::Dataset &employees, const QString &folder);
    // The AANSTEL fields of the columns, in order.
    static const QStringList &fields();
};

class GeneralEquityFile
{
public:
    static QString fileName() { return QStringLiteral("General_equity.csv"); }
    static QString write(platform::db::Dataset &employees, const QString &folder);
};

struct TaxImportResult
{
    int updated = 0; // records posted
    int skipped = 0; // lines that changed no record
};

// The revenue authority's certificate file: in each line the first fields ",3160," (employee
// number), ",3060," (identity number) and ",3100," (tax number) are each followed by their
// value, the field after the code (quotes taken off). An employee found by number whose
// ID nommer equals the file's, both filled, gets Belasting nr when it is one to ten digits,
// with "0"s in front up to ten; any other line is skipped.
TaxImportResult importTaxNumbers(platform::db::Table &employees, platform::db::Table &paySheet,
                                 const QByteArray &file);

enum class Irp5Import
{
    AllFields,    // "Import IRP5 data": every column sets its field
    MatchingName, // "Import IRP5 data2": only where the name column equals Van & voorletters, and
                  // ID nommer, Paspoortno and Belasting nr only where the record's field is empty
};

// IRP5data.csv of `folder` (found without case) after its first two lines, whatever they hold.
// The whole file is checked before anything is written: CertificateFileError for a missing file,
// a first column that is not a whole number, or a value its field cannot take (line and column
// named): a tax number of more than ten digits or not digits alone (fewer are filled with "0"s
// in front to ten, as an earlier export wrote them), an account or branch number that is not
// digits. Lines of unknown employees are skipped. The records imported.
int importIrp5Data(platform::db::Table &employees, platform::db::Table &paySheet, const QString &folder,
                   Irp5Import variant);

// The format info box's text, its example dates in the regional short format.
QString certificateFormatInfo();

} // namespace employees
