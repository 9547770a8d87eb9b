/*
 * Converts field values to text and back according to the field's type and the regional settings,
 * copies dataset records into plain rows, and runs actions with their exceptions turned into
 * messages. Text that does not fit a field's type is thrown as a DbError, which handleErrors
 * reports when the conversion runs inside its action. No state is kept here between calls, but the
 * regional formats are looked up each time, so text must be read back under the settings it was
 * written with.
 */
#include "platform/ui/DataAware.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Errors.h"
#include "platform/ui/Seam.h"

#include <cmath>
#include <exception>

namespace platform::ui {

using platform::db::DbError;
using platform::db::Field;
using platform::db::FieldDef;
using platform::db::FieldType;

// True only when the action ran to its end. An Abort is caught first and gives false without a
// message, so a deliberate stop stays silent; the other two handlers report before returning
// false.
bool handleErrors(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const platform::db::Abort &) {
        return false;
    } catch (const DbError &e) {
        error(e.text());
    } catch (const std::exception &e) {
        error(QString::fromUtf8(e.what()));
    }
    return false;
}

std::vector<std::vector<QVariant>> readAllRows(platform::db::Dataset &ds, const std::vector<int> &fields)
{
    std::vector<std::vector<QVariant>> rows;
    // An inactive dataset, or one being edited, gives no rows, so an empty result does not prove
    // that there are no records.
    if (!ds.active() || ds.isEditing())
        return rows;
    const int count = ds.recordCount();
    rows.reserve(size_t(count));
    for (int position = 0; position < count; ++position) {
        const std::vector<QVariant> record = ds.recordAt(position);
        std::vector<QVariant> row;
        row.reserve(fields.size());
        // Values follow the order of `fields`, so {2, 0} puts field 2 first. Each row gets exactly
        // fields.size() entries even when the record is shorter, and callers can index it without
        // a length check.
        for (int f : fields)
            row.push_back(size_t(f) < record.size() ? record[size_t(f)]
                                                    : QVariant()); // a vanished record: empty
        rows.push_back(std::move(row));
    }
    return rows;
}

QString fieldText(const FieldDef &def, const QVariant &value, bool forEditing)
{
    // A null becomes empty text, which setFieldText turns back into a cleared field for types
    // other than Alpha and Memo.
    if (!value.isValid() || value.isNull())
        return {};
    using platform::core::RegionalSettings;
    switch (def.type) {
    case FieldType::Short:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return QString::number(value.toLongLong());
    case FieldType::Number:
        return platform::core::formatGeneral(value.toDouble());
    case FieldType::Money:
        // Editing shows the general form rather than two decimals, because the text may be written
        // back: 12.3456 displayed as 12.35 would otherwise lose its last digits.
        if (forEditing)
            return platform::core::formatGeneral(value.toDouble());
        // QString::number always writes a dot, whatever the locale, so the replacement is enough:
        // 1234.5 gives "1234,50" under a decimal comma, with no grouping.
        return QString::number(value.toDouble(), 'f', 2)
            .replace(QLatin1Char('.'), RegionalSettings::current().decimalSeparator);
    case FieldType::Logical:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
        return platform::core::formatShortDate(value.toDate());
    case FieldType::Time:
        return platform::core::formatLongTime(value.toTime());
    case FieldType::DateTime: {
        const QDateTime dt = value.toDateTime();
        return platform::core::formatShortDate(dt.date()) + QLatin1Char(' ') +
               platform::core::formatLongTime(dt.time());
    }
    case FieldType::Graphic:
        return {};
    case FieldType::Alpha:
    case FieldType::Memo:
        break;
    }
    return value.toString();
}

// Stores text as a value of the field's own type. The value is parsed completely before the field
// is touched, so refused text leaves the field as it was.
void setFieldText(Field &field, const QString &text)
{
    const QString trimmed = text.trimmed();
    auto invalid = [&](const char *what) {
        return DbError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)), {},
                       field.name(), QStringLiteral("edit"));
    };
    const FieldType type = field.type();
    // Text fields are handled before the blank test, so they keep leading and trailing spaces, and
    // an empty string is stored as text instead of clearing the field.
    if (type == FieldType::Alpha || type == FieldType::Memo) {
        field.setAsString(text);
        return;
    }
    if (trimmed.isEmpty()) {
        field.clear();
        return;
    }
    using platform::core::RegionalSettings;
    switch (type) {
    case FieldType::Short:
    case FieldType::Integer:
    case FieldType::AutoInc: {
        bool ok = false;
        // Plain decimal digits with an optional sign are needed; "12.0" is refused, not rounded.
        const qlonglong n = trimmed.toLongLong(&ok);
        if (!ok)
            throw invalid("integer");
        field.setValue(n);
        return;
    }
    case FieldType::Number:
    case FieldType::Money: {
        const std::optional<double> n = platform::core::parseNumber(trimmed);
        // Infinity and NaN are refused even if the parser yields them.
        if (!n || !std::isfinite(*n))
            throw invalid("number");
        field.setAsFloat(*n);
        return;
    }
    case FieldType::Logical: {
        // Upper-casing first lets the "True" and "False" written by fieldText read back.
        const QString t = trimmed.toUpper();
        if (t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("Y") ||
            t == QLatin1String("YES") || t == QLatin1String("1"))
            field.setAsBoolean(true);
        else if (t == QLatin1String("FALSE") || t == QLatin1String("F") || t == QLatin1String("N") ||
                 t == QLatin1String("NO") || t == QLatin1String("0"))
            field.setAsBoolean(false);
        else
            throw invalid("Boolean value");
        return;
    }
    case FieldType::Date: {
        const QDate d = QDate::fromString(trimmed, RegionalSettings::current().shortDateFormat);
        if (!d.isValid())
            throw invalid("date");
        field.setAsDate(d);
        return;
    }
    case FieldType::Time: {
        QTime t = QTime::fromString(trimmed, RegionalSettings::current().longTimeFormat);
        // Accepts hours and minutes alone, so "14:05" is stored as 14:05:00 when the regional
        // format asks for seconds.
        if (!t.isValid())
            t = QTime::fromString(trimmed, QStringLiteral("H:mm"));
        if (!t.isValid())
            throw invalid("time");
        field.setAsTime(t);
        return;
    }
    case FieldType::DateTime: {
        const RegionalSettings &rs = RegionalSettings::current();
        QDateTime dt =
            QDateTime::fromString(trimmed, rs.shortDateFormat + QLatin1Char(' ') + rs.longTimeFormat);
        if (!dt.isValid()) {
            // A date without a time is taken as midnight of that day.
            const QDate d = QDate::fromString(trimmed, rs.shortDateFormat);
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0));
        }
        if (!dt.isValid())
            throw invalid("date and time");
        field.setAsDateTime(dt);
        return;
    }
    case FieldType::Graphic:
        // Reached only with non-blank text; blank text has already cleared the picture above.
        throw invalid("picture");
    case FieldType::Alpha:
    case FieldType::Memo:
        break;
    }
}

} // namespace platform::ui
