#pragma once

// CSV text split into records of text fields, for imports that take each field as written.
//
//   #include "platform/sheet/CsvReader.h"
//
//   for (const platform::sheet::CsvLine &r : platform::sheet::splitCsv(decodeCsv(bytes)))
//       importLine(r.line, r.fields);
//
// The same rules as a CSV workbook (openWorkbook) is read by: fields separated by commas,
// records by LF or CR LF; a field that starts with a quote runs to the closing quote, holding
// commas, line breaks and doubled quotes; a quote inside an unquoted field is a character; text
// after a closing quote is kept as written. A final line end starts no further record; an empty
// line is a record of one empty field.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform::sheet {

struct CsvLine
{
    int line = 0; // the line the record starts on
    QStringList fields;
};

std::vector<CsvLine> splitCsv(const QString &text, int firstLine = 1);

// A CSV file's text: UTF-8 after a byte-order mark, else Windows-1252.
QString decodeCsv(const QByteArray &bytes);

} // namespace platform::sheet
