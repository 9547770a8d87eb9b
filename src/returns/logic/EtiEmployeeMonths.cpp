#include "returns/logic/EtiEmployeeMonths.h"

#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace returns {

namespace {

using platform::db::Table;

const QString kMaster = QStringLiteral("AANSTEL.DB");
const QString kSplit = QStringLiteral("ETI_split.DB");
const QString kNommer = QStringLiteral("Nommer");
const QString kName = QStringLiteral("Van & voorletters");
const QString kIdNumber = QStringLiteral("ID nommer");
const QString kEMonth = QStringLiteral("Oorpakgrootte");
const QString kKlok = QStringLiteral("Klok");
const QString kStartDate = QStringLiteral("StartDate");

// The first day that counts for the incentive's earlier employments.
const QDate kFirstIncentiveDay(2013, 10, 1);
// The day an empty date reads as.
const QDate kZeroDate(1899, 12, 30);

QDate asRead(const QDate &date)
{
    return date.isValid() ? date : kZeroDate;
}

QDate dateOf(const QVariant &value)
{
    return value.isNull() ? QDate() : value.toDate();
}

QStringList markFields()
{
    QStringList fields;
    for (int month = 1; month <= 12; ++month)
        fields << monthMarkField(month);
    return fields;
}

// The values a record takes: field index and value (null: empty).
using Change = QList<std::pair<int, QVariant>>;

bool differs(const platform::db::Field &field, const QVariant &wanted)
{
    if (wanted.isNull())
        return !field.isNull();
    return field.isNull() || field.value() != wanted;
}

// Adds the assignment when it changes the field.
void assign(Change &change, Table &table, int field, const QVariant &wanted)
{
    if (differs(table.field(field), wanted))
        change.append({field, wanted});
}

// Posts the change each record of the table asks for, in one unit of work over the table; a
// failure rolls every record back and is raised naming the employee in `numberField`.
int postChanges(Table &table, const QString &numberField, const QString &what,
                const std::function<Change(Table &)> &changeOf)
{
    platform::db::Transaction unit(table.databaseName(), {table.tableName()});
    const int number = table.fieldIndex(numberField);
    const int name = table.fieldIndex(kName);
    int posted = 0;
    for (table.first(); !table.eof(); table.next()) {
        if (table.field(number).isNull())
            continue; // a record without a number is never stored
        const Change change = changeOf(table);
        if (change.isEmpty())
            continue;
        try {
            table.edit();
            for (const auto &[field, value] : change)
                table.field(field).setValue(value);
            table.post();
        } catch (const std::exception &e) {
            QString employee = table.field(number).asString();
            if (name >= 0)
                employee += QLatin1Char(' ') + table.field(name).asString();
            if (table.isEditing())
                table.cancel();
            const auto *dbError = dynamic_cast<const platform::db::DbError *>(&e);
            throw EtiEmployeeError(
                QStringLiteral("The %1 of employee %2 could not be stored; nothing was changed: %3")
                    .arg(what, employee.trimmed(), dbError ? dbError->text() : QString::fromUtf8(e.what())));
        }
        ++posted;
    }
    unit.commit();
    return posted;
}

// The employee master with the fields given, as a command of its own opens it.
void openMaster(Table &master, const QStringList &fields)
{
    master.setFieldNames(QStringList{kNommer, kName} + fields);
    master.setIndexName(QStringLiteral("Snumeries"));
    master.open();
}

QList<int> indexesOf(Table &table, const QStringList &fields)
{
    QList<int> indexes;
    for (const QString &field : fields) {
        const int index = table.fieldIndex(field);
        if (index < 0)
            table.fieldByName(field); // raises the engine's error naming the field
        indexes << index;
    }
    return indexes;
}

} // namespace

QString monthMarkField(int month)
{
    static const char *const fields[] = {"Tool1", "Tool2", "Tool3", "Tool4", "Tool5",   "Tool6",
                                         "Tool7", "Tool8", "Tool9", "Tool0", "BKlere1", "Bklere2"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(fields[month - 1]);
}

EmploymentHistory employmentHistory(const QString &payrollFolder)
{
    Table records(payrollFolder, QStringLiteral("Ontslag.db"));
    records.setFieldNames(
        {QStringLiteral("Nr"), kNommer, QStringLiteral("Indiensdatum"), QStringLiteral("Ontslagdatum")});
    records.open(); // in the order of Nr, the order the records were added
    EmploymentHistory history;
    const platform::db::Field &nommer = records.fieldByName(kNommer);
    const platform::db::Field &start = records.fieldByName(QStringLiteral("Indiensdatum"));
    const platform::db::Field &end = records.fieldByName(QStringLiteral("Ontslagdatum"));
    for (records.first(); !records.eof(); records.next())
        if (!nommer.isNull())
            history[nommer.asInteger()].append({dateOf(start.value()), dateOf(end.value())});
    return history;
}

EtiEmployeeError::EtiEmployeeError(const QString &text) : std::runtime_error(text.toStdString()) {}

int resetMonthMarks(Table &master)
{
    const QList<int> marks = indexesOf(master, markFields());
    return postChanges(master, kNommer, QStringLiteral("month marks"), [&marks](Table &t) {
        Change change;
        for (int field : marks)
            assign(change, t, field, QVariant());
        return change;
    });
}

int resetMonthMarks(const QString &payrollFolder)
{
    Table master(payrollFolder, kMaster);
    openMaster(master, markFields());
    return resetMonthMarks(master);
}

bool isFollowingMonth(int from, int to)
{
    return from >= 1 && from <= 12 && to == from % 12 + 1;
}

int copyMonthMark(Table &master, int from, int to)
{
    if (!isFollowingMonth(from, to))
        throw std::invalid_argument("Not a following month");
    const int source = indexesOf(master, {monthMarkField(from)}).first();
    const int target = indexesOf(master, {monthMarkField(to)}).first();
    return postChanges(master, kNommer, QStringLiteral("month marks"), [source, target](Table &t) {
        Change change;
        assign(change, t, target, t.field(source).value());
        return change;
    });
}

int copyMonthMark(const QString &payrollFolder, int from, int to)
{
    if (!isFollowingMonth(from, to))
        throw std::invalid_argument("Not a following month");
    Table master(payrollFolder, kMaster);
    openMaster(master, {monthMarkField(from), monthMarkField(to)});
    return copyMonthMark(master, from, to);
}

int markEmployeesWithoutIdNumber(Table &master)
{
    const QList<int> marks = indexesOf(master, markFields());
    const int id = indexesOf(master, {kIdNumber}).first();
    return postChanges(master, kNommer, QStringLiteral("month marks"), [&marks, id](Table &t) {
        Change change;
        if (!t.field(id).asString().trimmed().isEmpty())
            return change;
        for (int field : marks)
            assign(change, t, field, true);
        return change;
    });
}

int markEmployeesWithoutIdNumber(const QString &payrollFolder)
{
    Table master(payrollFolder, kMaster);
    openMaster(master, markFields() << kIdNumber);
    return markEmployeesWithoutIdNumber(master);
}

int emonthCount(const QList<EmploymentPeriod> &periods)
{
    if (periods.isEmpty())
        return 0;
    const EmploymentPeriod &last = periods.last();
    int count = 0;
    for (const EmploymentPeriod &p : periods) {
        const QDate end = asRead(p.end);
        if (end < kFirstIncentiveDay)
            continue; // ended before the incentive, or still open
        if (p.start == last.start && p.end == last.end)
            continue; // the current or latest employment
        const QDate from = std::max(asRead(p.start), kFirstIncentiveDay);
        const double months = std::trunc(double(from.daysTo(end)) / 365.25 * 12 + 1);
        if (months > 0)
            count += int(months);
    }
    return count;
}

int calculateEMonths(Table &master, const EmploymentHistory &history)
{
    const int emonth = indexesOf(master, {kEMonth}).first();
    const int number = master.fieldIndex(kNommer);
    return postChanges(master, kNommer, QStringLiteral("EMonth"), [&history, emonth, number](Table &t) {
        const auto found = history.find(t.field(number).asInteger());
        const int count = found == history.end() ? 0 : emonthCount(found->second);
        Change change;
        assign(change, t, emonth, QString::number(count));
        return change;
    });
}

int calculateEMonths(const QString &payrollFolder)
{
    const EmploymentHistory history = employmentHistory(payrollFolder);
    Table master(payrollFolder, kMaster);
    openMaster(master, {kEMonth});
    return calculateEMonths(master, history);
}

QDate chosenStartDate(const QList<EmploymentPeriod> &periods, StartDateChoice choice)
{
    if (periods.isEmpty())
        return {};
    switch (choice) {
    case StartDateChoice::FirstEmployment:
        return periods.first().start;
    case StartDateChoice::LastEmployment:
        return periods.last().start;
    case StartDateChoice::FirstFrom1October2013:
        for (const EmploymentPeriod &p : periods)
            if (asRead(p.start) >= kFirstIncentiveDay)
                return p.start;
        return periods.last().start;
    }
    return {};
}

int setStartDates(Table &split, const std::map<int, QDate> &dates)
{
    const int klok = indexesOf(split, {kKlok}).first();
    const int start = indexesOf(split, {kStartDate}).first();
    return postChanges(split, kKlok, QStringLiteral("start date"), [&dates, klok, start](Table &t) {
        Change change;
        const auto found = dates.find(t.field(klok).asInteger());
        if (found != dates.end())
            assign(change, t, start, found->second.isValid() ? QVariant(found->second) : QVariant());
        return change;
    });
}

int setStartDates(const QString &payrollFolder, StartDateChoice choice)
{
    const EmploymentHistory history = employmentHistory(payrollFolder);
    std::map<int, QDate> dates;
    {
        Table master(payrollFolder, kMaster);
        master.setFieldNames({kNommer});
        master.open();
        const platform::db::Field &nommer = master.fieldByName(kNommer);
        for (master.first(); !master.eof(); master.next()) {
            if (nommer.isNull())
                continue;
            const auto found = history.find(nommer.asInteger());
            dates[nommer.asInteger()] =
                found == history.end() ? QDate() : chosenStartDate(found->second, choice);
        }
    }
    Table split(payrollFolder, kSplit);
    split.setFieldNames({QStringLiteral("Nr"), kKlok, QStringLiteral("Periode"), kStartDate});
    split.setIndexName(QStringLiteral("numeries"));
    split.open();
    return setStartDates(split, dates);
}

} // namespace returns
