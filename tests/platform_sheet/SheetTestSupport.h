#pragma once

#include "support/FileSizeLimit.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace platform::sheet {
class Sheet;
}

namespace sheettest {

// The sheet's values, row by row: "A1 n 1 | B1 t a,b | A2 b TRUE" (n number, t text, b boolean,
// e error), empty cells left out.
QString describe(const platform::sheet::Sheet &sheet);

// Runs one of this folder's scripts with Debian's Python (isolated mode) and gives its standard
// output; a failing run fails the test that asked (ADD_FAILURE) and gives an empty result.
QByteArray runScript(const QString &script, const QStringList &arguments);

// The workbook as openpyxl reads it (dump_xlsx.py).
QJsonObject dumpWorkbook(const QString &path);

// Every entry of a folder, hidden ones included, by name.
QStringList entries(const QString &folder);

} // namespace sheettest
