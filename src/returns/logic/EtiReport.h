#pragma once

// The incentive's monthly report without a widget: per employee the month's working rows summed
// into one line of ETIReport1.db (employees with booked incentive only), the note of those whose
// remuneration at 160 hours is under the wage test, the printed report FR_ETIRep and ETICSV.csv.
// The lines are worked out first as plain data, then written, rendered or exported:
//
//     const returns::EtiReportList list = returns::generateEtiReport(*Formdata, month);
//     Memo3->appendPlainText(list.underWageTest.join('\n'));
//     const auto lines = returns::readEtiReportLines(folder);
//     platform::report::MemoryRowSource rows = returns::etiReportRows(lines);
//     prepare(returns::etiReport(), {kEtiReportSource: rows, kEtiReportTitleSource: title});

#include "platform/core/Currency.h"
#include "platform/report/Report.h"
#include "platform/report/RowSource.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class TFormdata;

namespace returns {

// A line of ETIReport1.db.
struct EtiReportLine
{
    int number = 0;   // No
    QString name;     // Van & voorletters, at most 40 characters
    QString idNumber; // ID nommer
    QDate startDate;  // of the month's last working row; null: empty
    QDate birthDate;  // Geboortedatum
    int month = 0;    // the chosen month
    platform::core::Currency gross, eti;
    double hours = 0;     // HrsWorked: the sum of Hrs
    double fullHours = 0; // FullHours, printed as "Dismissed": the sum of FullHrs (1 for a leaver)
    QString taxNumber;    // the digits of Belasting nr; empty when it is empty

    friend bool operator==(const EtiReportLine &, const EtiReportLine &) = default;
};

struct EtiReportList
{
    std::vector<EtiReportLine> lines; // in number order
    // "<Van & voorletters> gross is less than R<wage test>", in number order: listed employees
    // without hours or whose gross / hours x 160 is under the wage test in force at the month's end.
    QStringList underWageTest;
};

// The list of a month (1 to 12; any other gives none) from the employee master and the working
// rows, by one query: employees whose month's ETI sum is above 0.
EtiReportList etiReportList(const QString &payrollFolder, int month);

// "Generate Report": ETIReport1.db emptied and filled with the month's list, one unit of work (an
// error leaves the earlier list); the data module's view is read again.
EtiReportList generateEtiReport(TFormdata &dm, int month);

// The lines of ETIReport1.db of the payroll folder in its numeries order.
std::vector<EtiReportLine> readEtiReportLines(const QString &payrollFolder);

// "JANUARY" ... "DECEMBER"; "not select" for any other number.
QString etiMonthName(int month);

// The period of the print title: the month's name, a blank and the year of the end of the
// month's last pay period (ETIMaand.db EPer, PERIODES Einddatum), "MARCH 2023"; the name alone
// when the month has no summary row or its period is not found.
QString etiReportPeriod(const QString &payrollFolder, int month);

// The report FR_ETIRep: A4 landscape, its rows from kEtiReportSource and its title's period from
// the field Label14 of kEtiReportTitleSource.
inline constexpr const char *kEtiReportSource = "ETIReport1";
inline constexpr const char *kEtiReportTitleSource = "CDS_ETIRep";
platform::report::Report etiReport();
platform::report::MemoryRowSource etiReportRows(const std::vector<EtiReportLine> &lines);

// ETICSV.csv: "ETI CSV FILE", the heading line and per line its No, Name, IDNumber, StartDate,
// BirthDate, Month, Gross, ETI and HrsWorked; by the house rule for CSV files, written whole
// (an earlier file stays as it was when the writing fails).
inline constexpr const char *kEtiCsvFileName = "ETICSV.csv";
void writeEtiCsv(const QString &path, const std::vector<EtiReportLine> &lines);

} // namespace returns
