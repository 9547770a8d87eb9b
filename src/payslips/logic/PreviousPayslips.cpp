/*
 * Prepares a printout of previous payslips: it picks the layout for a chosen type, works out the
 * marks of the earnings lines, finds the dates of the period and limits the posted records to a
 * range of employees. PreviousPrintout does this in order for as long as it lives, and its
 * destructor takes the filter and the marks away again. Without valid dates it changes neither,
 * and dates_ stays empty as the sign of that.
 */
#include "payslips/logic/PreviousPayslips.h"

#include "platform/db/Cleanup.h"
#include "platform/db/Dataset.h"
#include "platform/db/MemDataset.h"

namespace payslips {

using platform::db::Dataset;
using platform::db::Filter;
using platform::db::where;

QStringList previousPayslipTypes()
{
    return {QStringLiteral("A5 Loonkoevert"), QStringLiteral("A4 Loonkoevert"),
            QStringLiteral("A4 Loonstaat"), QStringLiteral("A4 Betaalstaat"),
            QStringLiteral("2Koeverte op A4")};
}

// "A5 Loonkoevert" has no test of its own: it reaches the last line, as does any unknown or empty
// type.
PreviousPayslipType previousPayslipType(const QString &koevert)
{
    const QString money = QStringLiteral("C");
    if (koevert == QLatin1String("A4 Betaalstaat"))
        return {QStringLiteral("FR_PrevPayslip"), false, money};
    if (koevert == QLatin1String("A4 Loonstaat"))
        return {QStringLiteral("FR_PrevPayslip1"), false, money};
    if (koevert == QLatin1String("A4 Loonkoevert"))
        return {QStringLiteral("FR_PrevPayslip2"), false, money};
    if (koevert == QLatin1String("2Koeverte op A4"))
        return {QStringLiteral("FR_PrevPayslip3"), true, QStringLiteral("N")};
    return {QStringLiteral("FR_PrevPayslip4"), false, money};
}

// With markInKind false a line whose Natura is 1 gets "#" and the others a space; with true it is
// the reverse. Lines beyond the last record keep an empty string. The cursor of rekening is moved
// and not put back.
std::array<QString, 10> previousPayslipMarks(Dataset &rekening, const PreviousPayslipType &type)
{
    std::array<QString, 10> marks;
    rekening.first();
    for (std::size_t k = 0; k < marks.size() && !rekening.eof(); ++k, rekening.next()) {
        const bool inMoney = rekening.fieldByName(QStringLiteral("Natura")).asInteger() == 1;
        marks[k] = inMoney != type.markInKind ? QStringLiteral("#") : QStringLiteral(" ");
    }
    return marks;
}

QString invalidPeriodMessage()
{
    return QStringLiteral("Period number and dates are invalid.");
}

std::optional<PeriodDates> periodDates(Dataset &periodes, int period)
{
    const int number = periodes.fieldIndex(QStringLiteral("Periodenr"));
    const int begin = periodes.fieldIndex(QStringLiteral("Begindatum"));
    const int end = periodes.fieldIndex(QStringLiteral("Einddatum"));
    if (number < 0 || begin < 0 || end < 0)
        return std::nullopt;
    for (int pos = 0;; ++pos) {
        const std::vector<QVariant> row = periodes.recordAt(pos);
        if (row.empty())
            return std::nullopt;
        // A null number is skipped because toInt() would make it 0 and so match period 0. If a
        // number occurs twice, the first record wins.
        if (!row[std::size_t(number)].isNull() && row[std::size_t(number)].toInt() == period)
            return PeriodDates{row[std::size_t(begin)].toDate(), row[std::size_t(end)].toDate()};
    }
}

Filter employeeRangeFilter(int fromEmployee, int toEmployee)
{
    return where(QStringLiteral("Nommer")).between(fromEmployee, toEmployee);
}

QList<PostedEmployee> postedEmployees(Dataset &posted)
{
    QList<PostedEmployee> list;
    const int nommer = posted.fieldIndex(QStringLiteral("Nommer"));
    const int naam = posted.fieldIndex(QStringLiteral("Naam"));
    for (int pos = 0;; ++pos) {
        const std::vector<QVariant> row = posted.recordAt(pos);
        if (row.empty())
            return list;
        list.append({row[std::size_t(nommer)].toInt(), row[std::size_t(naam)].toString()});
    }
}

PreviousPrintout::PreviousPrintout(Dataset &posted, Dataset &periodes, Dataset &rekening,
                                   platform::db::MemDataset &marks, const QString &koevert, int fromEmployee,
                                   int toEmployee)
    : posted_(posted), marks_(marks), type_(previousPayslipType(koevert))
{
    // The period comes from the current record of posted, so it has to be read before the filter
    // below moves the cursor.
    const QVariant period = posted.fieldByName(QStringLiteral("Periode")).value();
    if (period.isNull())
        return;
    dates_ = periodDates(periodes, period.toInt());
    if (!dates_)
        return;
    const std::array<QString, 10> labels = previousPayslipMarks(rekening, type_);
    if (!marks_.active())
        marks_.open();
    // One record holds all ten marks: k = 0 goes to Label18 and k = 9 to Label27, the names that
    // the layouts' mark() asks for.
    marks_.append();
    for (std::size_t k = 0; k < labels.size(); ++k)
        marks_.fieldByName(QStringLiteral("Label%1").arg(18 + int(k))).setAsString(labels[k]);
    marks_.post();
    posted_.setFilter(employeeRangeFilter(fromEmployee, toEmployee));
    posted_.setFiltered(true);
    posted_.first();
}

PreviousPrintout::~PreviousPrintout()
{
    // Without dates the constructor stopped before it touched the filter or the marks, so whatever
    // they hold belongs to someone else and must stay.
    if (!dates_)
        return;
    platform::db::liftFilter(posted_);
    platform::db::cleanUp("the previous payslips' marks", [this] {
        if (marks_.active())
            marks_.emptyDataSet();
    });
}

} // namespace payslips
