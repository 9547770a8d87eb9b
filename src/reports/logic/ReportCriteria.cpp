/*
 * Looks up periods in PERIODES, reads an employee number from typed text, and defines and fills
 * the small in-memory datasets that reports print from. The define functions only add fields and
 * must run before the dataset is opened; fillReportDates then appends to a dataset that is already
 * open. PayrollNameRecord opens and closes its dataset itself.
 */
#include "reports/logic/ReportCriteria.h"

#include "platform/db/MemDataset.h"
#include "platform/db/Query.h"

#include <QRegularExpression>

namespace reports {

using platform::db::FieldType;

std::optional<Period> findPeriod(const QString &folder, int number)
{
    platform::db::Query q;
    q.setObjectName(QStringLiteral("Period"));
    q.setDatabaseName(folder);
    q.setSql(QStringLiteral("SELECT Begindatum, Einddatum FROM PERIODES WHERE Periodenr = :number"));
    q.setParam(QStringLiteral("number"), number);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    return Period{q.fieldByName(QStringLiteral("Begindatum")).asDate(),
                  q.fieldByName(QStringLiteral("Einddatum")).asDate()};
}

// The two lookups are independent: for periods 5 to 99 with only 5 in the table, begin is set and
// end stays empty.
ReportDates reportDates(const QString &folder, PeriodRange periods)
{
    ReportDates dates;
    if (const std::optional<Period> first = findPeriod(folder, periods.first))
        dates.begin = first->begin;
    if (const std::optional<Period> last = findPeriod(folder, periods.last))
        dates.end = last->end;
    return dates;
}

std::optional<int> searchedEmployee(const QString &text)
{
    // toShort alone would accept spaces around the digits; the pattern turns "12 " away.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The conversion also checks the range: 32767 passes, while 32768 clears ok and gives nothing.
    const short number = text.toShort(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

void defineReportDates(platform::db::MemDataset &dates)
{
    dates.addField(QStringLiteral("BeginDate"), FieldType::Date);
    dates.addField(QStringLiteral("EndDate"), FieldType::Date);
}

void fillReportDates(platform::db::MemDataset &dates, const ReportDates &values)
{
    dates.append();
    // An invalid date is not assigned at all, so the field keeps the state append gave it.
    if (values.begin.isValid())
        dates.fieldByName(QStringLiteral("BeginDate")).setAsDate(values.begin);
    if (values.end.isValid())
        dates.fieldByName(QStringLiteral("EndDate")).setAsDate(values.end);
    dates.post();
}

void defineAccountHeading(platform::db::MemDataset &heading)
{
    heading.addField(QStringLiteral("Rekopskrif"), FieldType::Alpha, 20);
}

void definePayrollName(platform::db::MemDataset &payrollName)
{
    payrollName.addField(QStringLiteral("StelselNaam"), FieldType::Alpha, 50);
}

PayrollNameRecord::PayrollNameRecord(platform::db::MemDataset &payrollName, const QString &name)
    : dataset_(payrollName)
{
    // Closed first, so a dataset still open from earlier use is reopened rather than appended to
    // as it stands.
    dataset_.close();
    dataset_.open();
    dataset_.append();
    dataset_.fieldByName(QStringLiteral("StelselNaam")).setAsString(name);
    dataset_.post();
}

PayrollNameRecord::~PayrollNameRecord()
{
    dataset_.close();
}

QString PayrollNameRecord::name() const
{
    // Reads the dataset's current record, so it depends on the dataset staying open and on that
    // record while the object lives.
    return dataset_.fieldByName(QStringLiteral("StelselNaam")).asString();
}

} // namespace reports
