/*
 * Derives the lists of periods, years and months from the one date given to the constructor, so
 * they agree with each other however long the object lives. The static biAnnualPeriodEnd does not
 * use that date.
 */
#include "returns/logic/ReturnsYears.h"

#include "data/logic/Age.h"

namespace returns {

int ReturnsYears::currentTaxYear() const
{
    return data::taxYearOf(today_);
}

QStringList ReturnsYears::reconciliationPeriods() const
{
    QStringList periods;
    // Both periods of the last year are listed even when still to come: in May 2025 the tax year
    // is 2026 and the list ends with 202602 and 202608.
    for (int year = kFirstTaxYear; year <= currentTaxYear(); ++year)
        periods << QString::number(year) + QStringLiteral("02")
                << QString::number(year) + QStringLiteral("08");
    return periods;
}

QStringList ReturnsYears::taxYears() const
{
    QStringList years;
    for (int year = kFirstTaxYear; year <= currentTaxYear() + 1; ++year)
        years << QString::number(year);
    return years;
}

QStringList ReturnsYears::uifMonths() const
{
    QStringList months;
    const QDate last(today_.year(), today_.month(), 1);
    for (QDate month(2017, 3, 1); month <= last; month = month.addMonths(1))
        months << month.toString(QStringLiteral("yyyyMM"));
    return months;
}

std::optional<QDate> ReturnsYears::biAnnualPeriodEnd(const QString &taxYear)
{
    if (taxYear.size() != 4)
        return std::nullopt;
    for (const QChar c : taxYear)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int year = taxYear.toInt();
    if (year < kFirstBiAnnualTaxYear)
        return std::nullopt;
    // "2014" gives 31 August 2013.
    return QDate(year - 1, 8, 31);
}

} // namespace returns
