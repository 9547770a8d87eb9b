/*
 * Turns records of three payroll tables into comma-separated lines and writes such lines to a file
 * in the payroll folder. A table reader opens a table object of its own, looks its fields up once,
 * then walks the records and passes their values to the matching line builder, which only formats
 * and touches no database. The lines come back as a list, so reading is finished and the table
 * closed before a caller hands them to the writer, which does not look at their content.
 */
#include "reports/logic/FarmProgramFiles.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/peer/PeerFile.h"

#include <memory>

namespace reports {

namespace {

using platform::db::Table;

// A text field without the separator.
QString field(const QString &text)
{
    QString t = text;
    // One blank replaces one comma, so "A, B" becomes "A  B" with two blanks and the text keeps
    // its length.
    return t.replace(QLatin1Char(','), QLatin1Char(' '));
}

// The table read-only, in that index's order (empty: the primary order).
std::unique_ptr<Table> openOwn(const QString &folder, const QString &table, const QString &index)
{
    auto t = std::make_unique<Table>(folder, table);
    t->setReadOnly(true);
    if (!index.isEmpty())
        t->setIndexName(index);
    t->open();
    return t;
}

} // namespace

QString farmPeriodLine(int number, const QDate &begin, const QDate &end, const QString &posted)
{
    using platform::core::formatShortDate;
    // The test is on the exact text: "JA" gives True, while "ja", "NEE" or an empty text gives
    // False.
    return QString::number(number) + QLatin1Char(',') + formatShortDate(begin) + QLatin1Char(',') +
           formatShortDate(end) + QLatin1Char(',') +
           (posted == QStringLiteral("JA") ? QStringLiteral("True") : QStringLiteral("False"));
}

QString farmWorkerLine(int number, const QString &name, const QString &workGroup, double tariff)
{
    // Only the two texts go through field(). Number 7, name "A,B", group "G1" and tariff 12.5 give
    // "7,A B,G1,12.5".
    return QString::number(number) + QLatin1Char(',') + field(name) + QLatin1Char(',') + field(workGroup) +
           QLatin1Char(',') + platform::core::formatGeneral(tariff, QLatin1Char('.'));
}

QString farmWorkgroupLine(const QString &workGroup)
{
    return field(workGroup);
}

QStringList farmPeriodLines(const QString &payrollFolder)
{
    const auto t = openOwn(payrollFolder, QStringLiteral("PERIODES.DB"), {});
    const auto &number = t->fieldByName(QStringLiteral("Periodenr"));
    const auto &begin = t->fieldByName(QStringLiteral("Begindatum"));
    const auto &end = t->fieldByName(QStringLiteral("Einddatum"));
    const auto &posted = t->fieldByName(QStringLiteral("Opdateer"));
    QStringList lines;
    // The field references taken above are read anew for each record and give that record's
    // values.
    for (t->first(); !t->eof(); t->next())
        lines << farmPeriodLine(number.asInteger(), begin.asDate(), end.asDate(), posted.asString());
    return lines;
}

QStringList farmWorkerLines(const QString &payrollFolder)
{
    const auto t = openOwn(payrollFolder, QStringLiteral("BSTAAT.DB"), QStringLiteral("Numeries"));
    const auto &number = t->fieldByName(QStringLiteral("Nommer"));
    const auto &name = t->fieldByName(QStringLiteral("Naam"));
    const auto &group = t->fieldByName(QStringLiteral("Werkspan"));
    const auto &tariff = t->fieldByName(QStringLiteral("Tarief1"));
    QStringList lines;
    lines.reserve(t->recordCount());
    // A NULL tariff is passed on as 0, so the line still has its fourth column.
    for (t->first(); !t->eof(); t->next())
        lines << farmWorkerLine(number.asInteger(), name.asString(), group.asString(),
                                tariff.isNull() ? 0.0 : tariff.asFloat());
    return lines;
}

QStringList farmWorkgroupLines(const QString &payrollFolder)
{
    const auto t = openOwn(payrollFolder, QStringLiteral("WSPAN.DB"), QStringLiteral("alfabeties"));
    const auto &group = t->fieldByName(QStringLiteral("Werkspan"));
    QStringList lines;
    for (t->first(); !t->eof(); t->next())
        lines << farmWorkgroupLine(group.asString());
    return lines;
}

void writeFarmFile(const QString &payrollFolder, const QString &name, const QStringList &lines)
{
    platform::peer::PeerFile file({.unmappable = platform::peer::Unmappable::Replace});
    // An empty list skips this loop but not the write below, so lines from an earlier export do
    // not linger.
    for (const QString &line : lines)
        file.add(line);
    file.write(platform::core::entryPath(payrollFolder, name));
}

} // namespace reports
