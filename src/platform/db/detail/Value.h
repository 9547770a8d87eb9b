#pragma once

#include "platform/db/TableLayout.h"

#include <QVariant>

struct sqlite3_stmt;

namespace platform::db::detail {

// The one form a value of each field type takes in a record buffer: QString for A and M,
// int for S, I and +, double for N and $, bool for L, QDate/QTime/QDateTime for D/T/DT,
// QByteArray for G. A null QVariant is an empty field.
// Throws DbError (without table context) for a value that does not fit the type.
QVariant canonical(const FieldDef &field, const QVariant &in);

// Text of a stored date/time value, as it is kept in the file.
QString storedText(FieldType type, const QVariant &canonicalValue);

void bindValue(sqlite3_stmt *stmt, int index, FieldType type, const QVariant &canonicalValue);

// A stored value that does not fit its field; the reader adds table, field and record.
struct Misfit
{
    QString reason;
};
// The canonical form of a stored value. Throws Misfit for a value of another kind than the
// field's type, or outside its width or range (text in a number field, 70000 in an S field).
QVariant readValue(sqlite3_stmt *stmt, int column, const FieldDef &field);

// Order used by in-memory ordering, ranges and key comparisons: empty lowest, then by value.
int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive);

// Delphi-style day numbers (days since 1899-12-30, time as a fraction of a day).
double toDayNumber(const QVariant &v, FieldType type);
QVariant fromDayNumber(double d, FieldType type);

QString quoteIdent(const QString &name);

} // namespace platform::db::detail
