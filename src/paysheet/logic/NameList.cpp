/*
 * Writes the pay sheet's records to a CSV file and opens it in the spreadsheet program, and loads
 * and saves the pay-group notes as lines of text. Both outputs are collected in a writer object,
 * whose final commit or write call replaces the earlier file.
 */
#include "paysheet/logic/NameList.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/db/Dataset.h"
#include "platform/peer/PeerFile.h"
#include "platform/sheet/CsvWriter.h"
#include "platform/sheet/Spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace paysheet {

namespace {

const QString kNotesFile = QStringLiteral("BGroep.txt");

} // namespace

QString nameListPath(const QString &payrollFolder)
{
    // A trailing separator would make fileName() empty; with it removed, a folder path ending in
    // "Weekly/" gives "Weekly_NameList.csv".
    const QString folder = platform::core::withoutTrailingSeparator(payrollFolder);
    return platform::core::entryPath(folder, QFileInfo(folder).fileName() + QStringLiteral("_NameList.csv"));
}

void writeNameList(const QString &path, const QString &payrollName, platform::db::Dataset &paySheet)
{
    platform::sheet::CsvWriter csv(path);
    csv.writeRawLine(QStringLiteral("NameList,") + payrollName);
    csv.writeRawLine(QStringLiteral("Number,Name,Workgroup"));
    // The three fields are fetched once and follow the cursor, so each pass of the loop reads the
    // current record through them.
    platform::db::Field &nommer = paySheet.fieldByName(QStringLiteral("Nommer"));
    platform::db::Field &naam = paySheet.fieldByName(QStringLiteral("Naam"));
    platform::db::Field &werkspan = paySheet.fieldByName(QStringLiteral("Werkspan"));
    for (paySheet.first(); !paySheet.eof(); paySheet.next())
        csv.writeRawLine(nommer.asString() + QLatin1Char(',') + naam.asString() + QLatin1Char(',') +
                         werkspan.asString());
    // Comes before the commit, so the pay sheet is back on its first record even when the commit
    // throws.
    paySheet.first();
    csv.commit();
}

bool exportNameList(const QString &payrollFolder, const QString &payrollName, platform::db::Dataset &paySheet,
                    SpeedEntryDialogue &dialogue)
{
    const QString path = nameListPath(payrollFolder);
    try {
        writeNameList(path, payrollName, paySheet);
    } catch (const platform::core::IoError &e) {
        // Only file errors become a message here; other exceptions pass to the caller.
        dialogue.tell(SpeedMessage::Error, QString::fromUtf8(e.what()));
        return false;
    }
    QString error;
    // The written list stays in the folder even when it cannot be opened.
    if (!platform::sheet::openInSpreadsheet(path, &error)) {
        dialogue.tell(SpeedMessage::Error, error);
        return false;
    }
    return true;
}

// A missing file and an unreadable one both give an empty list, so the caller cannot tell either
// from a file without lines.
QStringList loadPayGroupNotes(const QString &payrollFolder)
{
    const QString path = platform::core::findEntryNoCase(payrollFolder, kNotesFile);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return platform::core::decodeLines(file.readAll());
}

void savePayGroupNotes(const QString &payrollFolder, const QStringList &lines)
{
    platform::peer::PeerFile file({.unmappable = platform::peer::Unmappable::Replace});
    for (const QString &line : lines)
        file.add(line);
    file.write(platform::core::entryPath(payrollFolder, kNotesFile));
}

} // namespace paysheet
