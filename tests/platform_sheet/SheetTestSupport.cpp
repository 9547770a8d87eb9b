/*
 * Runs the helper scripts in a separate Python process, turns their JSON into Qt objects, and
 * flattens a sheet or a folder to strings that a single comparison can check. dumpWorkbook goes
 * through runScript, so a failed run is recorded twice, once for the process and once for the
 * missing JSON. Neither failure ends the test, and the caller goes on with an empty result.
 */
#include "SheetTestSupport.h"

#include "platform/sheet/CellReference.h"
#include "platform/sheet/Workbook.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QProcess>

namespace sheettest {

QByteArray runScript(const QString &script, const QStringList &arguments)
{
    QProcess python;
    python.start(
        QStringLiteral("/usr/bin/python3"),
        QStringList{
            QStringLiteral("-I"),
            QDir(testsupport::sourceDir()).filePath(QStringLiteral("tests/platform_sheet/") + script)} +
            arguments);
    // False when the script could not be started or is still running after 60 seconds. The exit
    // status is tested before the exit code because a crashed process has no meaningful code.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        ADD_FAILURE() << script.toStdString() << " failed: " << python.readAllStandardError().toStdString();
        return QByteArray();
    }
    return python.readAllStandardOutput();
}

QJsonObject dumpWorkbook(const QString &path)
{
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(runScript(QStringLiteral("dump_xlsx.py"), {path}), &error);
    if (!document.isObject())
        ADD_FAILURE() << "no JSON from dump_xlsx.py: " << error.errorString().toStdString();
    return document.object();
}

QString describe(const platform::sheet::Sheet &sheet)
{
    using platform::sheet::Cell;
    QStringList cells;
    for (int row = 1; row <= sheet.rowCount(); ++row) {
        for (int column = 1; column <= sheet.columnCount(); ++column) {
            const Cell cell = sheet.cell(row, column);
            // A kind outside these four gives a null pointer, and the cell is then skipped.
            const char *kind = cell.kind == Cell::Kind::Number    ? "n"
                               : cell.kind == Cell::Kind::Text    ? "t"
                               : cell.kind == Cell::Kind::Boolean ? "b"
                               : cell.kind == Cell::Kind::Error   ? "e"
                                                                  : nullptr;
            if (kind)
                cells << platform::sheet::cellName(row, column) + QLatin1Char(' ') + QLatin1String(kind) +
                             QLatin1Char(' ') + cell.text;
        }
    }
    return cells.join(QStringLiteral(" | "));
}

QStringList entries(const QString &folder)
{
    // Hidden and System bring in dot files and dangling links, so a leftover temporary file shows
    // up in a comparison.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace sheettest
