/*
 * Finds an unused name for an export and hands files to the desktop to open.
 */
#include "platform/sheet/Spreadsheet.h"

#include "platform/core/Launcher.h"

#include <QDir>

#include <stdexcept>

namespace platform::sheet {

QString freeFileName(const QString &folder, const QString &stem, const QString &extension)
{
    if (stem.isEmpty() || stem.contains(QLatin1Char('/')) || stem.contains(QChar(0)))
        throw std::invalid_argument("freeFileName: the stem is not a file name");
    const QDir dir(folder);
    // Hidden entries and folders are listed too, since they also occupy a name.
    const QStringList taken =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const auto isTaken = [&taken](const QString &name) { return taken.contains(name, Qt::CaseInsensitive); };
    // With "Pay.xlsx" and "pay (2).XLSX" present, the stem "Pay" gives "Pay (3).xlsx".
    QString name = stem + QLatin1Char('.') + extension;
    for (int n = 2; isTaken(name); ++n)
        name = QStringLiteral("%1 (%2).%3").arg(stem).arg(n).arg(extension);
    return dir.filePath(name);
}

bool openInSpreadsheet(const QString &path, QString *error)
{
    return core::launcher().openDocument(path, error);
}

} // namespace platform::sheet
