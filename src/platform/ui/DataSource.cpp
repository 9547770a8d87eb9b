/*
 * Connects data-aware widgets to a dataset and turns field values into text and back. Dataset
 * signals are passed on under the source's own signals, so a widget can stay connected while the
 * dataset behind it is replaced. In the other direction edit, post and moveTo run the dataset's
 * operations through handleErrors, which turns known exceptions into a message and a false result.
 * readAllRows walks the real cursor, so it holds the after-scroll event, counts its nesting in a
 * shared depth and puts the cursor back before it announces the end.
 */
#include "platform/ui/DataSource.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Errors.h"
#include "platform/ui/Seam.h"

#include <cmath>
#include <exception>

namespace platform::ui {

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::DbError;
using platform::db::Field;
using platform::db::FieldDef;
using platform::db::FieldType;

namespace {

// Counts nested readAllRows calls, so an inner read that ends does not announce the end of the
// outer one. Nothing locks it: reads belong on one thread.
int readDepth = 0;

// The dataset's after-scroll event is held back while the cursor moves for the widgets.
class HeldScroll
{
public:
    explicit HeldScroll(Dataset &ds)
        : ds_(ds)
        , saved_(std::move(ds.afterScroll))
    {
        // Cleared explicitly, because a moved-from handler is not guaranteed to be empty.
        ds_.afterScroll = nullptr;
    }
    // Restoring in the destructor also covers a move that throws. A handler installed in the
    // meantime is overwritten.
    ~HeldScroll() { ds_.afterScroll = std::move(saved_); }
    HeldScroll(const HeldScroll &) = delete;
    HeldScroll &operator=(const HeldScroll &) = delete;

private:
    Dataset &ds_;
    Dataset::Event saved_;
};

} // namespace

// Handlers are tried in order, so Abort stands first and leaves without a message. An exception of
// a type not caught here passes on to the caller.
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

DataSource::DataSource(QObject *parent)
    : QObject(parent)
{
}

void DataSource::setDataSet(Dataset *ds)
{
    // Without this, setting the same dataset twice would forward each of its signals twice.
    for (const QMetaObject::Connection &c : connections_)
        disconnect(c);
    connections_.clear();
    dataSet_ = ds;
    if (ds) {
        connections_.push_back(connect(ds, &Dataset::activeChanged, this, [this] { emit activeChanged(); }));
        connections_.push_back(connect(ds, &Dataset::stateChanged, this, [this] { emit stateChanged(); }));
        connections_.push_back(connect(ds, &Dataset::dataChanged, this, [this] { emit dataChanged(); }));
        connections_.push_back(connect(ds, &Dataset::currentChanged, this, [this] { emit currentChanged(); }));
        connections_.push_back(connect(ds, &Dataset::fieldChanged, this, [this](int f) { emit fieldChanged(f); }));
        // By the time destroyed is emitted the QPointer is already null, so listeners find
        // active() false.
        connections_.push_back(connect(ds, &QObject::destroyed, this, [this] { emit dataSetChanged(); }));
    }
    emit dataSetChanged();
}

bool DataSource::edit()
{
    if (!active())
        return false;
    // Tested before autoEdit_: with automatic editing off, a dataset that is already being edited
    // still takes the change.
    if (dataSet_->isEditing())
        return true;
    if (!autoEdit_)
        return false;
    // The dataset's own handlers may run during the call, so the pointer and the state are looked
    // at again afterwards instead of taking a call without an exception as success.
    return handleErrors([this] {
        if (dataSet_->isEmpty())
            dataSet_->append();
        else
            dataSet_->edit();
    }) && dataSet_ && dataSet_->isEditing();
}

void DataSource::updateRecord()
{
    if (active() && dataSet_->isEditing())
        emit updateRecordRequested();
}

bool DataSource::post()
{
    if (!active() || !dataSet_->isEditing())
        return true;
    // Pending text has to reach the fields before the post, or the record would be saved without
    // it.
    updateRecord();
    return handleErrors([this] { dataSet_->post(); });
}

bool DataSource::moveTo(int recNo)
{
    if (!active())
        return false;
    if (dataSet_->isEditing() && !post())
        return false;
    return handleErrors([this, recNo] {
        Dataset &ds = *dataSet_;
        // Measured after the post above, which may itself have changed the current position. From
        // record 2 to 5 delta is 3: two steps run with the event held, the last one with it. From
        // 5 to 2 the steps are -2 and -1.
        const int delta = recNo - ds.recNo();
        if (delta == 0)
            return;
        const int sign = delta > 0 ? 1 : -1;
        {
            HeldScroll held(ds);
            ds.moveBy(delta - sign);
        }
        ds.moveBy(sign);
    });
}

std::vector<std::vector<QVariant>> readAllRows(Dataset &ds, const std::vector<int> &fields)
{
    std::vector<std::vector<QVariant>> rows;
    if (!ds.active() || ds.isEditing())
        return rows;
    // Raised before the cursor first moves, so readingRows is true for every signal the walk
    // causes.
    ++readDepth;
    try {
        HeldScroll held(ds);
        const int saved = ds.recNo();
        for (ds.first(); !ds.eof(); ds.next()) {
            std::vector<QVariant> row;
            row.reserve(fields.size());
            for (int f : fields)
                row.push_back(ds.field(f).value());
            rows.push_back(std::move(row));
        }
        const int count = int(rows.size());
        if (saved >= 1 && saved <= count) {
            // Goes back from the nearer end. With 10 records, record 3 is reached by first and 2
            // steps forward, record 9 by last and 1 step back. A position outside 1 to count ends
            // on the first record.
            if (saved - 1 <= count - saved) {
                ds.first();
                ds.moveBy(saved - 1);
            } else {
                ds.last();
                ds.moveBy(saved - count);
            }
        } else {
            ds.first();
        }
    } catch (...) {
        // The held event is already back in place here, since unwinding destroys it before the
        // handler runs. The depth must drop on this path too, or readingRows would stay true.
        if (--readDepth == 0)
            emit RowReadNotifier::instance().finished();
        throw;
    }
    if (--readDepth == 0)
        emit RowReadNotifier::instance().finished();
    return rows;
}

bool readingRows()
{
    return readDepth > 0;
}

RowReadNotifier &RowReadNotifier::instance()
{
    static RowReadNotifier notifier;
    return notifier;
}

// Null and invalid values give an empty text, which setFieldText turns back into a cleared field
// for the types other than Alpha and Memo.
QString fieldText(const FieldDef &def, const QVariant &value, bool forEditing)
{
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
        if (forEditing)
            return platform::core::formatGeneral(value.toDouble());
        // QString::number writes a point whatever the locale, hence the replacement: 12.5 becomes
        // 12,50 where the separator is a comma.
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
        // Date, one space, time: the same layout setFieldText expects when it parses the text.
        return platform::core::formatShortDate(dt.date()) + QLatin1Char(' ')
               + platform::core::formatLongTime(dt.time());
    }
    case FieldType::Graphic:
        return {};
    case FieldType::Alpha:
    case FieldType::Memo:
        break;
    }
    return value.toString();
}

void setFieldText(Field &field, const QString &text)
{
    const QString trimmed = text.trimmed();
    // Quotes the text as typed, before trimming, and names the field in the error.
    auto invalid = [&](const char *what) {
        return DbError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)), {}, field.name(),
                       QStringLiteral("edit"));
    };
    const FieldType type = field.type();
    if (type == FieldType::Alpha || type == FieldType::Memo) {
        // Text keeps its leading and trailing spaces, and returns before the empty check below, so
        // an empty text goes through setAsString and not clear.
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
        // Fails on 12.5 as well as on a number too large for 64 bits. A narrower range, as for
        // Short, is not checked here.
        const qlonglong n = trimmed.toLongLong(&ok);
        if (!ok)
            throw invalid("integer");
        field.setValue(n);
        return;
    }
    case FieldType::Number:
    case FieldType::Money: {
        const std::optional<double> n = platform::core::parseNumber(trimmed);
        // An infinity or a NaN is refused even if the parser accepts it.
        if (!n || !std::isfinite(*n))
            throw invalid("number");
        field.setAsFloat(*n);
        return;
    }
    case FieldType::Logical: {
        const QString t = trimmed.toUpper();
        if (t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("Y")
            || t == QLatin1String("YES") || t == QLatin1String("1"))
            field.setAsBoolean(true);
        else if (t == QLatin1String("FALSE") || t == QLatin1String("F") || t == QLatin1String("N")
                 || t == QLatin1String("NO") || t == QLatin1String("0"))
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
        // Seconds may be left out: 9:30 is taken as 9:30:00 when the long format does not match.
        if (!t.isValid())
            t = QTime::fromString(trimmed, QStringLiteral("H:mm"));
        if (!t.isValid())
            throw invalid("time");
        field.setAsTime(t);
        return;
    }
    case FieldType::DateTime: {
        const RegionalSettings &rs = RegionalSettings::current();
        QDateTime dt = QDateTime::fromString(trimmed, rs.shortDateFormat + QLatin1Char(' ') + rs.longTimeFormat);
        if (!dt.isValid()) {
            // A date alone stands for midnight of that day.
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
        throw invalid("picture");
    case FieldType::Alpha:
    case FieldType::Memo:
        break;
    }
}

} // namespace platform::ui
