#include "platform/db/detail/Value.h"

#include "platform/db/Errors.h"

#include <QDateTime>

#include <cmath>
#include <optional>
#include <sqlite3.h>

namespace platform::db::detail {

namespace {

const QDate kDayZero(1899, 12, 30);

QDate parseDate(const QString &s)
{
    // "yyyy-MM-dd" as stored; "yyyy/MM/dd" as shown.
    if (s.size() >= 10 && (s[4] == QLatin1Char('-') || s[4] == QLatin1Char('/'))) {
        const int y = QStringView(s).mid(0, 4).toInt();
        const int m = QStringView(s).mid(5, 2).toInt();
        const int d = QStringView(s).mid(8, 2).toInt();
        return QDate(y, m, d);
    }
    return QDate::fromString(s, Qt::ISODate);
}

// "HH:mm:ss" and "HH:mm:ss.zzz" as stored, read without Qt's format parser; anything else, and
// a time out of range, goes through it.
std::optional<QTime> storedTime(const QString &s)
{
    const qsizetype n = s.size();
    if ((n != 8 && n != 12) || s[2] != QLatin1Char(':') || s[5] != QLatin1Char(':') ||
        (n == 12 && s[8] != QLatin1Char('.')))
        return std::nullopt;
    const auto number = [&s](qsizetype from, qsizetype count) {
        int v = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            v = v * 10 + (c - u'0');
        }
        return v;
    };
    const int h = number(0, 2), m = number(3, 2), sec = number(6, 2), ms = n == 12 ? number(9, 3) : 0;
    if (h < 0 || m < 0 || sec < 0 || ms < 0 || !QTime::isValid(h, m, sec, ms))
        return std::nullopt;
    return QTime(h, m, sec, ms);
}

QTime parseTime(const QString &s)
{
    if (const std::optional<QTime> stored = storedTime(s))
        return *stored;
    QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss.zzz"));
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("HH:mm"));
    return t;
}

QDateTime parseDateTime(const QString &s)
{
    const int sep =
        s.indexOf(QLatin1Char('T')) >= 0 ? s.indexOf(QLatin1Char('T')) : s.indexOf(QLatin1Char(' '));
    if (sep < 0) {
        const QDate d = parseDate(s);
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    const QDate d = parseDate(s.left(sep));
    const QTime t = parseTime(s.mid(sep + 1));
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

[[noreturn]] void badValue(const FieldDef &field, const QVariant &in, const char *what)
{
    throw DbError(QStringLiteral("'%1' is not a valid %2").arg(in.toString(), QLatin1String(what)), QString(),
                  field.name);
}

} // namespace

QString quoteIdent(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QVariant canonical(const FieldDef &field, const QVariant &in)
{
    // Values that have the form already (the usual case) pass as they are.
    if (isCanonical(field, in))
        return in;
    if (!in.isValid() || in.isNull())
        return {};
    const int typeId = in.metaType().id();
    const bool isText = typeId == QMetaType::QString;
    switch (field.type) {
    case FieldType::Alpha: {
        QString s = in.toString();
        if (field.size > 0 && s.size() > field.size)
            s.truncate(field.size);
        return s;
    }
    case FieldType::Memo:
        return in.toString();
    case FieldType::Short:
    case FieldType::Integer:
    case FieldType::AutoInc: {
        qint64 v = 0;
        if (isText) {
            const QString s = in.toString().trimmed();
            if (s.isEmpty())
                return {};
            bool ok = false;
            v = s.toLongLong(&ok);
            if (!ok) {
                const double d = s.toDouble(&ok);
                if (!ok || d != std::floor(d))
                    badValue(field, in, "integer");
                v = qint64(d);
            }
        } else if (typeId == QMetaType::Double || typeId == QMetaType::Float) {
            const double d = in.toDouble();
            if (!std::isfinite(d) || std::abs(d) > 1e15)
                badValue(field, in, "integer");
            v = std::llrint(d);
        } else if (typeId == QMetaType::Bool) {
            v = in.toBool() ? 1 : 0;
        } else {
            bool ok = false;
            v = in.toLongLong(&ok);
            if (!ok)
                badValue(field, in, "integer");
        }
        const qint64 lo = field.type == FieldType::Short ? -32768 : -2147483648LL;
        const qint64 hi = field.type == FieldType::Short ? 32767 : 2147483647LL;
        if (v < lo || v > hi)
            throw DbError(QStringLiteral("%1 is out of range for a %2 field")
                              .arg(v)
                              .arg(field.type == FieldType::Short ? QStringLiteral("16-bit")
                                                                  : QStringLiteral("32-bit")),
                          QString(), field.name);
        return int(v);
    }
    case FieldType::Number:
    case FieldType::Money: {
        if (isText) {
            const QString s = in.toString().trimmed();
            if (s.isEmpty())
                return {};
            bool ok = false;
            const double d = s.toDouble(&ok);
            if (!ok || !std::isfinite(d))
                badValue(field, in, "number");
            return d;
        }
        if (typeId == QMetaType::QDate || typeId == QMetaType::QDateTime)
            return toDayNumber(in, typeId == QMetaType::QDate ? FieldType::Date : FieldType::DateTime);
        bool ok = false;
        const double d = in.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            badValue(field, in, "number");
        return d;
    }
    case FieldType::Logical: {
        if (isText) {
            const QString s = in.toString().trimmed();
            if (s.isEmpty())
                return {};
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1"))
                return true;
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0"))
                return false;
            badValue(field, in, "logical value");
        }
        return in.toBool();
    }
    case FieldType::Date: {
        QDate d;
        if (typeId == QMetaType::QDate)
            d = in.toDate();
        else if (typeId == QMetaType::QDateTime)
            d = in.toDateTime().date();
        else if (isText) {
            if (in.toString().trimmed().isEmpty())
                return {};
            d = parseDate(in.toString().trimmed());
        } else if (typeId == QMetaType::Double || typeId == QMetaType::Int || typeId == QMetaType::LongLong)
            return fromDayNumber(in.toDouble(), FieldType::Date);
        if (!d.isValid())
            badValue(field, in, "date");
        return d;
    }
    case FieldType::Time: {
        QTime t;
        if (typeId == QMetaType::QTime)
            t = in.toTime();
        else if (typeId == QMetaType::QDateTime)
            t = in.toDateTime().time();
        else if (isText) {
            if (in.toString().trimmed().isEmpty())
                return {};
            t = parseTime(in.toString().trimmed());
        } else if (typeId == QMetaType::Double)
            return fromDayNumber(in.toDouble(), FieldType::Time);
        if (!t.isValid())
            badValue(field, in, "time");
        return t;
    }
    case FieldType::DateTime: {
        QDateTime dt;
        if (typeId == QMetaType::QDateTime)
            dt = QDateTime(in.toDateTime().date(), in.toDateTime().time());
        else if (typeId == QMetaType::QDate)
            dt = QDateTime(in.toDate(), QTime(0, 0));
        else if (isText) {
            if (in.toString().trimmed().isEmpty())
                return {};
            dt = parseDateTime(in.toString().trimmed());
        } else if (typeId == QMetaType::Double)
            return fromDayNumber(in.toDouble(), FieldType::DateTime);
        if (!dt.isValid())
            badValue(field, in, "date and time");
        return dt;
    }
    case FieldType::Graphic:
        if (typeId == QMetaType::QByteArray)
            return in.toByteArray();
        return in.toString().toUtf8();
    }
    return {};
}

namespace {

// "yyyy-MM-dd" of a date of the years 1000 to 9999 into out (10 characters), as
// QDate::toString writes it; false for other dates.
bool dateText(const QVariant &v, char *out)
{
    const QDate d = holds<QDate>(v) ? valueAs<QDate>(v) : v.toDate();
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (!d.isValid() || y < 1000 || y > 9999)
        return false;
    const auto put = [&out](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[at + i] = char('0' + value % 10);
    };
    put(0, y, 4);
    out[4] = '-';
    put(5, m, 2);
    out[7] = '-';
    put(8, day, 2);
    return true;
}

} // namespace

QString storedText(FieldType type, const QVariant &v)
{
    switch (type) {
    case FieldType::Date: {
        char text[10];
        if (dateText(v, text))
            return QString::fromLatin1(text, 10);
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    }
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    default:
        return v.toString();
    }
}

void bindValue(sqlite3_stmt *stmt, int index, FieldType type, const QVariant &v)
{
    // The canonical forms first, without a call into Qt.
    switch (type) {
    case FieldType::Number:
    case FieldType::Money:
        if (holds<double>(v)) {
            sqlite3_bind_double(stmt, index, valueAs<double>(v));
            return;
        }
        break;
    case FieldType::Short:
    case FieldType::Integer:
    case FieldType::AutoInc:
        if (holds<int>(v)) {
            sqlite3_bind_int64(stmt, index, valueAs<int>(v));
            return;
        }
        break;
    default:
        break;
    }
    if (isEmptyValue(v) || v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    const int id = v.metaType().id();
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo: {
        const QByteArray s = (id == QMetaType::QString ? valueAs<QString>(v) : v.toString()).toUtf8();
        sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        return;
    }
    case FieldType::Short:
    case FieldType::Integer:
    case FieldType::AutoInc:
        sqlite3_bind_int64(stmt, index,
                           id == QMetaType::Int ? *static_cast<const int *>(v.constData()) : v.toLongLong());
        return;
    case FieldType::Logical:
        sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
        return;
    case FieldType::Number:
    case FieldType::Money:
        sqlite3_bind_double(stmt, index,
                            id == QMetaType::Double ? *static_cast<const double *>(v.constData())
                                                    : v.toDouble());
        return;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        char text[10];
        if (type == FieldType::Date && dateText(v, text)) {
            sqlite3_bind_text(stmt, index, text, 10, SQLITE_TRANSIENT);
            return;
        }
        const QByteArray s = storedText(type, v).toLatin1();
        sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        return;
    }
    case FieldType::Graphic: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

namespace {

// The stored value as an error text shows it.
QString storedForm(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(stmt, column), 'g', 17);
    case SQLITE_TEXT: {
        QString t = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                      sqlite3_column_bytes(stmt, column));
        if (t.size() > 40)
            t = t.left(40) + QStringLiteral("...");
        return QLatin1Char('\'') + t + QLatin1Char('\'');
    }
    case SQLITE_BLOB:
        return QStringLiteral("a binary value of %1 bytes").arg(sqlite3_column_bytes(stmt, column));
    default:
        return QStringLiteral("nothing");
    }
}

[[noreturn]] void misfit(sqlite3_stmt *stmt, int column, const char *belongs)
{
    throw Misfit{QStringLiteral("%1 is stored where %2 belongs")
                     .arg(storedForm(stmt, column), QLatin1String(belongs))};
}

} // namespace

QVariant readValue(sqlite3_stmt *stmt, int column, const FieldDef &field)
{
    const int kind = sqlite3_column_type(stmt, column);
    if (kind == SQLITE_NULL)
        return {};
    switch (field.type) {
    case FieldType::Alpha:
    case FieldType::Memo: {
        if (kind != SQLITE_TEXT)
            misfit(stmt, column, "text");
        // As stored, UTF-8: SQLite need not convert it.
        QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                         sqlite3_column_bytes(stmt, column));
        if (field.type == FieldType::Alpha && text.size() > field.size)
            throw Misfit{QStringLiteral("%1 characters are stored where at most %2 fit")
                             .arg(text.size())
                             .arg(field.size)};
        return text;
    }
    case FieldType::Short:
    case FieldType::Integer:
    case FieldType::AutoInc: {
        qint64 v = 0;
        if (kind == SQLITE_INTEGER) {
            v = sqlite3_column_int64(stmt, column);
        } else if (kind == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(stmt, column);
            if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > 1e15)
                misfit(stmt, column, "an integer");
            v = qint64(d);
        } else {
            misfit(stmt, column, "an integer");
        }
        const bool isShort = field.type == FieldType::Short;
        if (v < (isShort ? -32768 : -2147483648LL) || v > (isShort ? 32767 : 2147483647LL))
            throw Misfit{QStringLiteral("%1 is stored, out of range for a %2 field")
                             .arg(v)
                             .arg(isShort ? QStringLiteral("16-bit") : QStringLiteral("32-bit"))};
        return plainValue(int(v));
    }
    case FieldType::Logical: {
        const qint64 v = sqlite3_column_int64(stmt, column);
        if (kind != SQLITE_INTEGER || (v != 0 && v != 1))
            misfit(stmt, column, "a logical value");
        return plainValue(v != 0);
    }
    case FieldType::Number:
    case FieldType::Money:
        if (kind != SQLITE_FLOAT && kind != SQLITE_INTEGER)
            misfit(stmt, column, "a number");
        return plainValue(sqlite3_column_double(stmt, column));
    case FieldType::Date: {
        if (kind != SQLITE_TEXT)
            misfit(stmt, column, "a date");
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        const int n = sqlite3_column_bytes(stmt, column);
        const auto digits = [t](int from, int count) {
            int v = 0;
            for (int i = from; i < from + count; ++i) {
                if (t[i] < '0' || t[i] > '9')
                    return -1;
                v = v * 10 + (t[i] - '0');
            }
            return v;
        };
        if (n == 10 && t[4] == '-' && t[7] == '-') {
            const QDate d(digits(0, 4), digits(5, 2), digits(8, 2));
            if (d.isValid())
                return d;
        }
        misfit(stmt, column, "a date");
    }
    case FieldType::Time: {
        const QTime t = kind == SQLITE_TEXT ? parseTime(QString::fromLatin1(reinterpret_cast<const char *>(
                                                  sqlite3_column_text(stmt, column))))
                                            : QTime();
        if (!t.isValid())
            misfit(stmt, column, "a time");
        return t;
    }
    case FieldType::DateTime: {
        const QDateTime dt = kind == SQLITE_TEXT
                                 ? parseDateTime(QString::fromLatin1(
                                       reinterpret_cast<const char *>(sqlite3_column_text(stmt, column))))
                                 : QDateTime();
        if (!dt.isValid())
            misfit(stmt, column, "a date and time");
        return dt;
    }
    case FieldType::Graphic: {
        if (kind != SQLITE_BLOB)
            misfit(stmt, column, "a picture");
        const void *data = sqlite3_column_blob(stmt, column);
        const int n = sqlite3_column_bytes(stmt, column);
        return QByteArray(static_cast<const char *>(data), n);
    }
    }
    return {};
}

int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const int ta = a.metaType().id();
    const int tb = b.metaType().id();
    if (ta == QMetaType::QString || tb == QMetaType::QString) {
        const int c =
            a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (ta == QMetaType::QDate && tb == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
    if (ta == QMetaType::QTime && tb == QMetaType::QTime)
        return a.toTime() < b.toTime() ? -1 : (b.toTime() < a.toTime() ? 1 : 0);
    if (ta == QMetaType::QDateTime && tb == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : (b.toDateTime() < a.toDateTime() ? 1 : 0);
    if (ta == QMetaType::QByteArray && tb == QMetaType::QByteArray) {
        const int c = a.toByteArray().compare(b.toByteArray());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

double toDayNumber(const QVariant &v, FieldType type)
{
    if (!v.isValid() || v.isNull())
        return 0;
    switch (type) {
    case FieldType::Date:
        return double(kDayZero.daysTo(v.toDate()));
    case FieldType::Time:
        return v.toTime().msecsSinceStartOfDay() / 86400000.0;
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        return double(kDayZero.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    default:
        return v.toDouble();
    }
}

QVariant fromDayNumber(double d, FieldType type)
{
    const double whole = std::floor(d);
    const int ms = int(std::llround((d - whole) * 86400000.0));
    const QDate date = kDayZero.addDays(qint64(whole));
    const QTime time = QTime::fromMSecsSinceStartOfDay(qMin(ms, 86399999));
    switch (type) {
    case FieldType::Date:
        return date;
    case FieldType::Time:
        return time;
    case FieldType::DateTime:
        return QDateTime(date, time);
    default:
        return d;
    }
}

} // namespace platform::db::detail
