/*
 * Turns the pay sheet's records into one of six CSV files and opens the result in the spreadsheet
 * program. A small builder describes each export as two parallel lists, header cells and field
 * names, and these descriptions are built once and shared. Writing checks the caller's titles
 * against the description, fills them into the empty header cells, then walks the pay sheet and
 * commits the file last. The command wraps this and turns file errors into a dialogue.
 */
#include "paysheet/logic/SpeedExports.h"

#include "paysheet/logic/SpeedFileDialogue.h"

#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/sheet/CsvWriter.h"
#include "platform/sheet/Spreadsheet.h"

#include <QFileInfo>

#include <stdexcept>

namespace paysheet {

using platform::db::Dataset;
using platform::db::Field;
using platform::db::FieldType;

namespace {

// Marks the one column that is read from the master instead of the pay sheet. The writer
// recognises it by this exact text, so it must match the name used in the Tariffs description.
const QString kIdNumber = QStringLiteral("ID nommer");

// Literal header cells with their fields, and fields under a grid title (an empty header).
struct Columns
{
    SpeedExportFormat format;

    // Each call adds one header and one field together, which keeps the two lists the same length
    // and in step. Adding to one alone would shift the columns after it under the wrong header.
    Columns &literal(const char *header, const char *field)
    {
        format.headers << QString::fromUtf8(header);
        format.fields << QString::fromUtf8(field);
        return *this;
    }
    Columns &titled(const QString &field)
    {
        format.headers << QString();
        format.fields << field;
        return *this;
    }
    // Both ends are included: "Bedrag%1" from 3 to 5 adds Bedrag3, Bedrag4 and Bedrag5.
    Columns &titled(const char *pattern, int from, int to)
    {
        for (int k = from; k <= to; ++k)
            titled(QString::fromUtf8(pattern).arg(k));
        return *this;
    }
};

Columns start(const char *fileName, const char *title)
{
    Columns c;
    c.format.fileName = QString::fromUtf8(fileName);
    c.format.title = QString::fromUtf8(title);
    return c;
}

SpeedExportFormat make(SpeedExport which)
{
    switch (which) {
    case SpeedExport::Quantities:
        return start("Hoeveelhede.csv", "PAYSHEET QUANTITIES")
            .literal("Number", "Nommer")
            .literal("Name", "Naam")
            .titled("Hoev%1", 1, 10)
            .titled(QStringLiteral("UreGewerk"))
            .titled(QStringLiteral("UreOpgehoop"))
            .format;
    case SpeedExport::Tariffs:
        return start("Tariffs.csv", "PAYSHEET TARIFFS")
            .literal("Number", "Nommer")
            .literal("Inc", "Volgnr")
            .literal("Name", "Naam")
            .titled("Tarief%1", 1, 10)
            .titled(QStringLiteral("Betaal"))
            .literal("ID number", "ID nommer")
            .format;
    case SpeedExport::Earnings:
        return start("Earnings.csv", "PAYSHEET EARNINGS")
            .literal("Number", "Nommer")
            .literal("Name", "Naam")
            .titled("Bedr%1", 1, 10)
            .titled(QStringLiteral("TotVerd"))
            .titled(QStringLiteral("Kontver"))
            .format;
    case SpeedExport::Deductions:
        return start("Deductions.csv", "PAYSHEET DEDUCTIONS")
            .literal("Number", "Nommer")
            .literal("Name", "Naam")
            .titled("Bedrag%1", 1, 10)
            .literal("Total deduction", "TotAft")
            .format;
    case SpeedExport::Summary:
        return start("Summary.csv", "PAYSHEET SUMMARY")
            .literal("Number", "Nommer")
            .literal("Name", "Naam")
            .literal("NO", "Volgnr")
            .titled(QStringLiteral("Tarief1"))
            .titled(QStringLiteral("Hoev1"))
            .titled("Bedr%1", 1, 3)
            .titled("Bedrag%1", 3, 5)
            .literal("Gross", "TotVerd")
            .literal("Tot deduct", "TotAft")
            .literal("Nett", "NKleing")
            .format;
    case SpeedExport::Leave:
        break;
    }
    // Leave is built after the switch because its fields share no numbered pattern and are added
    // in a loop.
    Columns leave =
        start("Verlof.csv", "LEAVE FOR THIS PERIOD").literal("Number", "Nommer").literal("Name", "Naam");
    for (const char *field : {"Verlofbal", "Verlofink", "Afwesig", "BV", "OV", "SV", "MV", "Opmerking"})
        leave.titled(QString::fromUtf8(field));
    return leave.format;
}

// A field's plain text: whole numbers as digits, other numbers in the general format with ".",
// an empty field as an empty cell, text as stored.
QString cellText(const Field &field)
{
    // Tested before the type, so that an empty number or date gives an empty cell instead of a
    // zero or a date of its own.
    if (field.isNull())
        return {};
    switch (field.type()) {
    case FieldType::Short:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return platform::sheet::csvInteger(field.asInteger());
    case FieldType::Number:
    case FieldType::Money:
        return platform::sheet::csvNumber(field.asFloat());
    case FieldType::Logical:
        return field.asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
        return platform::sheet::csvDate(field.asDate());
    default:
        return field.asString();
    }
}

// The master's ID number when it is on the record of this employee.
QString idNumber(Dataset &paySheet, Dataset *master)
{
    // Without this comparison a pay-sheet record that has no master record could be given the ID
    // number of another employee.
    if (!master || !master->active() || master->isEmpty() ||
        master->fieldByName(QStringLiteral("Nommer")).asInteger() !=
            paySheet.fieldByName(QStringLiteral("Nommer")).asInteger())
        return {};
    return cellText(master->fieldByName(kIdNumber));
}

// A file marked read-only is not replaced, whoever runs the program.
void refuseReadOnly(const QString &path)
{
    const QFileInfo target(path);
    // An account with full rights can find a read-only file writable, so the owner's write
    // permission is looked at as well.
    if (target.exists() && (!target.isWritable() || !target.permission(QFile::WriteOwner)))
        throw platform::core::IoError(QStringLiteral("Permission denied"), path);
}

} // namespace

int SpeedExportFormat::titleCount() const
{
    // Counts the cells left empty by titled(). Summary gives 8: Tarief1, Hoev1, three Bedr and
    // three Bedrag.
    return int(headers.count(QString()));
}

const SpeedExportFormat &speedExportFormat(SpeedExport which)
{
    // The enum value is the index into this array, so the entries must stand in the order of
    // SpeedExport. The array is built on the first call and lives to the end of the program, which
    // keeps the returned references valid.
    static const SpeedExportFormat formats[] = {
        make(SpeedExport::Quantities), make(SpeedExport::Tariffs), make(SpeedExport::Earnings),
        make(SpeedExport::Deductions), make(SpeedExport::Summary), make(SpeedExport::Leave),
    };
    return formats[int(which)];
}

void writeSpeedExport(SpeedExport which, const QString &path, Dataset &paySheet, Dataset *master,
                      const QStringList &titles)
{
    const SpeedExportFormat &format = speedExportFormat(which);
    // Checked before the file is touched. It also keeps nextTitle below within the list, since
    // each empty header takes exactly one title.
    if (titles.size() != format.titleCount())
        throw std::invalid_argument(QStringLiteral("%1 takes %2 column titles, not %3")
                                        .arg(format.fileName)
                                        .arg(format.titleCount())
                                        .arg(titles.size())
                                        .toStdString());
    QStringList header;
    // Titles are used up from left to right. For Tariffs the first three cells are literal, so
    // titles[0] heads Tarief1 and titles[10] heads Betaal.
    qsizetype nextTitle = 0;
    for (const QString &h : format.headers)
        header << (h.isEmpty() ? titles[nextTitle++] : h);
    // The fields are looked up once and give the values of whichever record is current. A null
    // pointer stands for the ID number, which the loop fetches through idNumber().
    std::vector<Field *> fields;
    for (const QString &name : format.fields)
        fields.push_back(name == kIdNumber ? nullptr : &paySheet.fieldByName(name));

    refuseReadOnly(path);
    platform::sheet::CsvWriter csv(path);
    csv.writeRecord({format.title});
    csv.writeRecord(header);
    const platform::db::ControlsDisabled quiet(paySheet);
    // Remembered before the walk moves the cursor. From record 4 the way back is first() and then
    // three steps on; for record 1 or an empty pay sheet first() is enough.
    const int position = paySheet.recNo();
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        QStringList line;
        for (Field *field : fields)
            line << (field ? cellText(*field) : idNumber(paySheet, master));
        csv.writeRecord(line);
    }
    paySheet.first();
    if (position > 1)
        paySheet.moveBy(position - 1);
    // Comes after the last record, so an error during the walk leaves before anything is
    // committed.
    csv.commit();
}

bool runSpeedExport(SpeedExport which, const QString &payrollFolder, Dataset &paySheet, Dataset *master,
                    const QStringList &titles, SpeedFileDialogue &dialogue)
{
    const QString name = speedExportFormat(which).fileName;
    const QString path = platform::core::entryPath(payrollFolder, name);
    // Only file errors are caught. A wrong number of titles is the caller's mistake and passes
    // through, as does a table error.
    try {
        writeSpeedExport(which, path, paySheet, master, titles);
    } catch (const platform::core::IoError &e) {
        dialogue.error(QString::fromUtf8(e.what()));
        return false;
    }
    QString reason;
    if (!platform::sheet::openInSpreadsheet(path, &reason)) {
        dialogue.error(reason);
        // Still true, because the file is already written; only opening it failed.
        return true;
    }
    dialogue.message(QStringLiteral("Filename: ") + QFileInfo(path).fileName());
    return true;
}

} // namespace paysheet
