#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::db {

// Field types of a table layout, with the type letters the layouts are written in.
enum class FieldType
{
    Alpha,    // "A" + width: text of at most width characters
    Short,    // "S": 16-bit signed integer
    Integer,  // "I": 32-bit integer
    AutoInc,  // "+": auto-increment number, set on insertion
    Number,   // "N": 8-byte floating point
    Money,    // "$": 8-byte floating point
    Logical,  // "L"
    Date,     // "D"
    Time,     // "T"
    DateTime, // "DT"
    Memo,     // "M" + width: memo (width is the part kept in the record, no limit on length)
    Graphic,  // "G": picture
};

struct FieldDef
{
    QString name; // exactly as the layout writes it: spaces, "&", "%", leading digits kept
    FieldType type = FieldType::Alpha;
    int size = 0; // width for Alpha and Memo, 0 otherwise
};

struct IndexDef
{
    QString name;       // found without regard to case
    QStringList fields; // in key order
    bool unique = false;
    bool caseInsensitive = false;
    bool descending = false;
};

// The stored form of one table: its fields in stored order, its primary key (empty when the
// table has none and keeps insertion order) and its named secondary indexes.
struct TableLayout
{
    QString fileName;       // as the table set spells it, e.g. "BSTAAT.DB"
    QList<FieldDef> fields; // stored order; appended fields never move earlier ones
    QStringList primaryKey; // field names, in key order
    QList<IndexDef> indexes;

    int fieldIndex(const QString &name) const; // -1 when absent; without regard to case
};

// "A20" -> {Alpha, 20}, "S" -> {Short, 0}, "DT" -> {DateTime, 0}, "M240" -> {Memo, 240};
// nullopt for an unknown letter.
std::optional<FieldDef> parseFieldType(const QString &name, const QString &typeLetters);

// The type letters of a field, the inverse of parseFieldType ("A20", "$", "+").
QString typeLetters(const FieldDef &field);

} // namespace platform::db
