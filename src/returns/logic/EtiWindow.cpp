#include "returns/logic/EtiWindow.h"

#include "returns/logic/EtiEmployeeMonths.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"

namespace returns {

namespace {

const QString kEtiIni = QStringLiteral("ETIini.ini");
const QString kDatumIndiens = QStringLiteral("Datum indiens");
const QString kDatumOntslag = QStringLiteral("Datum ontslag");

// The zero date of the day numbers, which an empty date of the original tables reads as.
const QDate kZeroDate(1899, 12, 30);

bool isSet(const QDate &date)
{
    return date.isValid() && date != kZeroDate;
}

QDate dateOf(const QVariant &value)
{
    return value.isNull() ? QDate() : value.toDate();
}

void setDate(platform::db::Field &field, const QDate &date)
{
    if (date.isValid())
        field.setAsDate(date);
    else
        field.clear();
}

} // namespace

QString readMinimumWage(const QString &payrollFolder)
{
    return platform::ini::IniFile(platform::core::joinPath(payrollFolder, kEtiIni))
        .readString(QStringLiteral("ETI"), QStringLiteral("MinWage"), QStringLiteral("0"));
}

void writeMinimumWage(const QString &payrollFolder, const QString &text)
{
    platform::ini::IniFile(platform::core::joinPath(payrollFolder, kEtiIni))
        .writeString(QStringLiteral("ETI"), QStringLiteral("MinWage"), text);
}

EtiDeeltalReading readEtiDeeltal(const QString &payrollFolder)
{
    const QString text =
        platform::ini::IniFile(platform::core::joinPath(payrollFolder, QStringLiteral("RESET.INI")))
            .readString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), QStringLiteral("9"))
            .left(5);
    std::optional<double> number = platform::core::parseNumber(text);
    if (!number)
        number = platform::core::parseNumber(text, QLatin1Char('.'));
    if (!number)
        return {9, QStringLiteral("'%1' is not a valid floating point value").arg(text)};
    return {*number, {}};
}

std::array<int, 10> etiAccountFlags(platform::db::Dataset &payLines)
{
    std::array<int, 10> flags{};
    const int no = payLines.fieldIndex(QStringLiteral("No"));
    const int eti = payLines.fieldIndex(QStringLiteral("ETI"));
    for (int position = 0;; ++position) {
        const std::vector<QVariant> row = payLines.recordAt(position);
        if (row.empty())
            break;
        if (row[size_t(no)].isNull())
            continue;
        const int line = row[size_t(no)].toInt();
        if (line >= 1 && line <= 10)
            flags[size_t(line - 1)] = row[size_t(eti)].toInt();
    }
    return flags;
}

std::map<int, LastEmployment> lastEmployments(const QString &payrollFolder)
{
    std::map<int, LastEmployment> last;
    for (const auto &[number, periods] : employmentHistory(payrollFolder))
        last[number] = {periods.last().start, periods.last().end};
    return last;
}

EmploymentDates refreshedEmploymentDates(const LastEmployment *last, const EmploymentDates &stored)
{
    if (!last)
        return {stored.start, QDate()};
    return {isSet(last->start) ? last->start : stored.start, isSet(last->end) ? last->end : QDate()};
}

EmploymentDatesError::EmploymentDatesError(const QString &text) : std::runtime_error(text.toStdString()) {}

int refreshEmploymentDates(const QString &payrollFolder)
{
    const std::map<int, LastEmployment> last = lastEmployments(payrollFolder);
    platform::db::Table master(payrollFolder, QStringLiteral("AANSTEL.DB"));
    master.setFieldNames(
        {QStringLiteral("Nommer"), QStringLiteral("Van & voorletters"), kDatumIndiens, kDatumOntslag});
    master.open();
    return refreshEmploymentDates(master, last);
}

int refreshEmploymentDates(platform::db::Table &master, const std::map<int, LastEmployment> &last)
{
    platform::db::Transaction unit(master.databaseName(), {master.tableName()});
    int changed = 0;
    for (master.first(); !master.eof(); master.next()) {
        const platform::db::Field &nommer = master.fieldByName(QStringLiteral("Nommer"));
        if (nommer.isNull())
            continue; // a record without a number is never stored
        platform::db::Field &start = master.fieldByName(kDatumIndiens);
        platform::db::Field &end = master.fieldByName(kDatumOntslag);
        const EmploymentDates stored{dateOf(start.value()), dateOf(end.value())};
        const auto found = last.find(nommer.asInteger());
        const EmploymentDates dates =
            refreshedEmploymentDates(found == last.end() ? nullptr : &found->second, stored);
        if (dates == stored) // a stored zero date differs from the empty end it becomes
            continue;
        try {
            master.edit();
            setDate(start, dates.start);
            setDate(end, dates.end);
            master.post();
        } catch (const std::exception &e) {
            const QString number = master.fieldByName(QStringLiteral("Nommer")).asString();
            const QString name = master.fieldByName(QStringLiteral("Van & voorletters")).asString();
            if (master.isEditing())
                master.cancel();
            throw EmploymentDatesError(
                QStringLiteral("The employment dates of employee %1 %2 could not be stored; no employee's "
                               "dates were changed: %3")
                    .arg(number, name, QString::fromUtf8(e.what())));
        }
        ++changed;
    }
    unit.commit();
    return changed;
}

} // namespace returns
