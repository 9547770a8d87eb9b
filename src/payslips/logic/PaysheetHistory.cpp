#include "payslips/logic/PaysheetHistory.h"

#include "payslips/logic/PayslipOptions.h"

#include "platform/core/Paths.h"
#include "platform/db/Dataset.h"
#include "platform/sheet/CsvWriter.h"

namespace payslips {

using platform::db::Dataset;
using platform::db::Filter;
using platform::db::where;

std::optional<Filter> historyFilter(const HistoryChoice &choice, QString *error)
{
    Filter f;
    const auto join = [&f](const Filter &condition) { f = f.isAll() ? condition : f && condition; };
    if (choice.period)
        join(where(QStringLiteral("Periode")) == choice.periode);
    if (choice.employee) {
        const std::optional<int> nommer = wholeNumber(choice.employeeText);
        if (!nommer) {
            if (error)
                *error = notAnIntegerMessage(choice.employeeText);
            return std::nullopt;
        }
        join(where(QStringLiteral("Nommer")) == *nommer);
    }
    if (choice.workGroup)
        join(where(QStringLiteral("Werkspan")) == choice.workGroupText.trimmed());
    return f;
}

namespace {

QVariant valueAt(Dataset &d, int position, const char *field)
{
    const std::vector<QVariant> row = d.recordAt(position);
    const QStringList names = d.fieldNames();
    for (int i = 0; i < names.size() && std::size_t(i) < row.size(); ++i)
        if (names[i].compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            return row[std::size_t(i)];
    return {};
}

} // namespace

PeriodDates allPeriodDates(Dataset &periodes)
{
    const int count = periodes.recordCount();
    if (count == 0)
        return {};
    return {valueAt(periodes, 0, "Begindatum").toDate(), valueAt(periodes, count - 1, "Einddatum").toDate()};
}

QString paysheetExportPath(const QString &payrollFolder)
{
    return platform::core::joinPath(payrollFolder, QStringLiteral("Paysheet_Export.csv"));
}

void writePaysheetExport(Dataset &posted, const QString &path)
{
    using platform::sheet::csvFixed;
    platform::sheet::CsvWriter csv(path);
    csv.writeRawLine(QStringLiteral("EXPORT DATA FROM KORVEL LONE"));
    csv.writeRawLine(QStringLiteral("Period,Number,Name,Surname,Gross,UIF,PAYE,SDL"));
    const auto number = [&posted](const char *field) {
        return csvFixed(posted.fieldByName(QLatin1String(field)).asFloat(), 2, 10);
    };
    for (posted.first(); !posted.eof(); posted.next()) {
        const QString naam = posted.fieldByName(QStringLiteral("Naam")).asString();
        csv.writeRecord({QString::number(posted.fieldByName(QStringLiteral("Periode")).asInteger()),
                         QString::number(posted.fieldByName(QStringLiteral("Nommer")).asInteger()), naam,
                         naam, number("Totverd"), number("Bedrag2"), number("Bedrag1"), number("SDLAmount")});
    }
    csv.commit();
}

} // namespace payslips
