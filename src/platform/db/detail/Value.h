#pragma once

#include "platform/db/TableLayout.h"

#include <QVariant>

#include <cmath>
#include <cstring>

struct sqlite3_stmt;

namespace platform::db::detail {

// The one form a value of each field type takes in a record buffer: QString for A and M,
// int for S, I and +, double for N and $, bool for L, QDate/QTime/QDateTime for D/T/DT,
// QByteArray for G. A null QVariant is an empty field.
// Throws DbError (without table context) for a value that does not fit the type.
QVariant canonical(const FieldDef &field, const QVariant &in);

// The hot paths ask what a value holds without a call into Qt: by its type interface.
template <typename T> inline bool holds(const QVariant &v)
{
    return v.data_ptr().typeInterface() == QMetaType::fromType<T>().iface() && !v.data_ptr().is_null;
}

inline bool isEmptyValue(const QVariant &v)
{
    return v.data_ptr().typeInterface() == nullptr;
}

template <typename T> inline const T &valueAs(const QVariant &v) // v holds a T
{
    return *static_cast<const T *>(v.constData());
}

// A value kept in the variant itself with nothing to destroy: copied and dropped as plain bits.
inline bool isPlainValue(const QVariant &v)
{
    return !v.data_ptr().is_shared && (holds<double>(v) || holds<int>(v) || holds<bool>(v));
}

// True when v is in the canonical form of the field already (canonical() returns it as it is).
inline bool isCanonical(const FieldDef &field, const QVariant &v)
{
    switch (field.type) {
    case FieldType::Number:
    case FieldType::Money:
        return holds<double>(v) && std::isfinite(valueAs<double>(v));
    case FieldType::Short:
        return holds<int>(v) && valueAs<int>(v) >= -32768 && valueAs<int>(v) <= 32767;
    case FieldType::Integer:
    case FieldType::AutoInc:
        return holds<int>(v);
    case FieldType::Alpha:
        return holds<QString>(v) && valueAs<QString>(v).size() <= field.size;
    case FieldType::Memo:
        return holds<QString>(v);
    case FieldType::Logical:
        return holds<bool>(v);
    default:
        return false;
    }
}

// True when two canonical values are the same value, stored alike (numbers bit for bit, texts
// letter for letter, an empty field only as another).
inline bool sameValue(const QVariant &a, const QVariant &b)
{
    if (isEmptyValue(a) || isEmptyValue(b))
        return isEmptyValue(a) && isEmptyValue(b);
    if (holds<double>(a))
        return holds<double>(b) && std::memcmp(a.constData(), b.constData(), sizeof(double)) == 0;
    if (holds<int>(a))
        return holds<int>(b) && valueAs<int>(a) == valueAs<int>(b);
    if (holds<bool>(a))
        return holds<bool>(b) && valueAs<bool>(a) == valueAs<bool>(b);
    if (holds<QString>(a))
        return holds<QString>(b) && valueAs<QString>(a) == valueAs<QString>(b);
    return a.metaType() == b.metaType() && a == b;
}

// A variant holding a plain value, made without a call into Qt.
template <typename T> inline QVariant plainValue(T x)
{
    QVariant v;
    v.data_ptr() = QVariant::DataPtr(QMetaType::fromType<T>());
    static_assert(sizeof(T) <= sizeof(v.data_ptr().data.data));
    *reinterpret_cast<T *>(&v.data_ptr().data.data) = x;
    return v;
}

// to = from, plain values without a call into Qt.
inline void assignValue(QVariant &to, const QVariant &from)
{
    if ((isEmptyValue(to) || isPlainValue(to)) && isPlainValue(from))
        to.data_ptr() = from.data_ptr();
    else
        to = from;
}

// to = QVariant(), likewise.
inline void clearValue(QVariant &v)
{
    if (isEmptyValue(v))
        return;
    if (isPlainValue(v))
        v.data_ptr() = QVariant::DataPtr();
    else
        v.clear();
}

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
