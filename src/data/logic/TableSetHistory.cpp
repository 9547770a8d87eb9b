// The data versions and the layouts a table had as of each of them.

#include "data/logic/TableSet.h"
#include "data/logic/TableSetBuilder.h"

#include <cmath>

namespace data {

namespace {

using platform::db::FieldDef;
using platform::db::TableLayout;

// An empty name list gives true, so a table without a primary key passes the test.
bool hasFields(const TableLayout &layout, const QStringList &fieldNames)
{
    for (const QString &name : fieldNames) {
        if (layout.fieldIndex(name) < 0)
            return false;
    }
    return true;
}

// The layout with every change of a version after the one at versionIndex undone; -1 gives the
// first layout.
TableLayout layoutAt(const TableDef &tableDef, qsizetype versionIndex)
{
    TableLayout layout = tableDef.layout;
    // Changes are undone newest first. A field that several versions altered is then overwritten
    // last with its oldest needed definition.
    for (qsizetype i = tableDef.history.size() - 1; i >= 0; --i) {
        const LayoutChange &change = tableDef.history.at(i);
        // The history is in version order, so the first change that must stay ends the loop. For
        // AANSTEL as of "2014" (index 0), 2026a (12) and 2016g (6) are undone and 2014 stays; with
        // -1 it is undone too.
        if (dataVersions().indexOf(change.version) <= versionIndex)
            break;
        // firstField counts into the current layout and stays valid, because the earlier passes
        // only cut fields off behind it.
        layout.fields.resize(change.firstField);
        for (const FieldDef &earlier : change.widened) {
            if (const int at = layout.fieldIndex(earlier.name); at >= 0)
                layout.fields[at] = earlier;
        }
        for (const RetypedField &retyped : change.retyped) {
            if (const int at = layout.fieldIndex(retyped.earlier.name); at >= 0)
                layout.fields[at] = retyped.earlier;
        }
    }
    // Tested only after all fields are cut. A key that misses even one field is dropped whole,
    // never shortened.
    if (!hasFields(layout, layout.primaryKey))
        layout.primaryKey.clear();
    layout.indexes.removeIf(
        [&](const platform::db::IndexDef &index) { return !hasFields(layout, index.fields); });
    return layout;
}

// The layout as of the version offset places from version in the version list.
std::optional<TableLayout> derivedLayout(const QString &tableName, const QString &version, qsizetype offset)
{
    const TableDef *tableDef = findTable(tableName);
    // An unknown version has to be caught before the offset is added, since -1 is a valid argument
    // of layoutAt(): "2014" with offset -1 means the first layout.
    const qsizetype versionIndex = dataVersions().indexOf(version);
    if (!tableDef || versionIndex < 0)
        return std::nullopt;
    return layoutAt(*tableDef, versionIndex + offset);
}

} // namespace

namespace tableset {

TableDef structureTemplate(const TableDef &tableDef, const char *version, const char *fileName,
                           const char *role)
{
    TableDef structure;
    structure.structureOf = tableDef.layout.fileName;
    structure.structureVersion = QString::fromUtf8(version);
    const qsizetype versionIndex = dataVersions().indexOf(structure.structureVersion);
    // The error is only recorded and the build goes on; index -1 then gives the template the
    // table's first layout.
    if (versionIndex < 0)
        reportError(QStringLiteral("%1: unknown data version %2")
                        .arg(QString::fromUtf8(fileName), structure.structureVersion));
    structure.layout = layoutAt(tableDef, versionIndex);
    // Must follow the layout assignment, which brings along the file name of the source table.
    structure.layout.fileName = QString::fromUtf8(fileName);
    structure.folder = TableFolder::Home;
    structure.origin = TableOrigin::HomeLevel;
    structure.role = QString::fromUtf8(role);
    return structure;
}

} // namespace tableset

const QStringList &dataVersions()
{
    // The position in this list is what layoutAt() compares, so a new version belongs at the end,
    // after those applied before it.
    static const QStringList versions{
        QStringLiteral("2014"),  QStringLiteral("2014n"), QStringLiteral("2015h"), QStringLiteral("2015ii"),
        QStringLiteral("2015r"), QStringLiteral("2015u"), QStringLiteral("2016g"), QStringLiteral("2016i"),
        QStringLiteral("2019"),  QStringLiteral("2019d"), QStringLiteral("2021d"), QStringLiteral("2023a"),
        QStringLiteral("2026a")};
    return versions;
}

std::optional<TableLayout> layoutAsOf(const QString &tableName, const QString &version)
{
    return derivedLayout(tableName, version, 0);
}

std::optional<TableLayout> layoutBefore(const QString &tableName, const QString &version)
{
    return derivedLayout(tableName, version, -1);
}

QVariant RetypedField::converted(const QVariant &stored) const
{
    const int type = stored.metaType().id();
    // Text, and a variant that holds no value, leaves here unchanged.
    if (type != QMetaType::Double && type != QMetaType::Int && type != QMetaType::LongLong)
        return stored;
    // With zeroFill 10, 123456789 becomes "0123456789"; digits that are already longer are not
    // cut.
    const double number = stored.toDouble();
    // Below 10^15 a double holds every whole number exactly.
    if (std::isfinite(number) && number >= 0 && number < 1e15 && number == std::floor(number))
        return QString::number(qint64(number)).rightJustified(zeroFill, QLatin1Char('0'));
    // Negative, fractional, very large and non-finite numbers end up here and get no zeros in
    // front: -3 gives "-3" and 12.5 gives "12.5".
    return QString::number(number, 'g', 15);
}

const RetypedField *retypedField(const TableDef &tableDef, const QString &fieldName)
{
    // The pointer returned leads into tableDef's own history, so it is good only while that
    // definition exists unchanged.
    for (qsizetype i = tableDef.history.size() - 1; i >= 0; --i)
        for (const RetypedField &retyped : tableDef.history.at(i).retyped)
            if (retyped.earlier.name.compare(fieldName, Qt::CaseInsensitive) == 0)
                return &retyped;
    return nullptr;
}

const TableDef *structureTemplate(const QString &tableName, const QString &version)
{
    // Resolving the name first lets the caller leave out the extension, while structureOf holds
    // the full file name. The version must match exactly, case included.
    const TableDef *table = findTable(tableName);
    if (!table)
        return nullptr;
    for (const TableDef &tableDef : tableSet()) {
        if (tableDef.structureVersion == version &&
            tableDef.structureOf.compare(table->layout.fileName, Qt::CaseInsensitive) == 0)
            return &tableDef;
    }
    return nullptr;
}

} // namespace data
