#pragma once

// The rows of the employee master form's "Reports" menu, computed as plain data before a report
// renders them: the profile, the tariff lists, the start and dismissal summary and the employee
// info of the custom report.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform::db {
class Dataset;
}

namespace employees {

// An employee number typed into a report's question: a whole number, or nothing.
std::optional<int> parseEmployeeNumber(const QString &typed);

// Rows of named columns, the first column the employee's number.
struct ReportRows
{
    QStringList columns;
    QList<QVariantList> rows;
};

// The profile's labels ("Number:" ... "Telephone:") and, per employee of the list whose number
// lies in from..to (inclusive), the values beside them as text, in the list's order. "Date
// started:" comes from the employee's last service row of `services` (ONTSLAG, all rows).
QStringList profileLabels();
ReportRows profileRows(platform::db::Dataset &employees, platform::db::Dataset &services, int from, int to);

// The tariff report: No, Name, JobName, Grading, Tariff, ID Number, Start Date, Dismissal Date per
// record of the dataset in its order; a dismissal date before the start date is left empty.
ReportRows tariffRows(platform::db::Dataset &employees);

// The start and dismissal summary: per employee in from..to, Nommer, Naam and the identity line
// (Beskrywing "ID:" with the identity number, else "Passport NR:" with the passport number, else
// both empty); and per service row Nommer, Start Date, Dismissal Date, Equity Reason.
struct SummaryRows
{
    ReportRows employees;
    ReportRows services;
};
SummaryRows summaryRows(platform::db::Dataset &employees, platform::db::Dataset &services, int from, int to);

// The custom report's snapshot "Employee Info": the 17 fields of every record of the list, empty
// numbers and dates read as 0, the zero date and "0". The list goes back to its first record.
ReportRows employeeInfoRows(platform::db::Dataset &employees);

} // namespace employees
