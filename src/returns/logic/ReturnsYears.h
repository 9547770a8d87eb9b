#pragma once

// The years the returns offer, by rule from today's tax year, so that a new year needs no
// change of the program. The tax year is the calendar year in which it ends (March to February).

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace returns {

class ReturnsYears
{
public:
    static constexpr int kFirstTaxYear = 2014;         // the first year of the certificate file's codes
    static constexpr int kFirstBiAnnualTaxYear = 2012; // the first year with an August return

    explicit ReturnsYears(const QDate &today) : today_(today) {}

    // The tax year today lies in.
    int currentTaxYear() const;
    // Every February and August as "YYYYMM", from February of the first tax year to August of
    // the current tax year's calendar year.
    QStringList reconciliationPeriods() const;
    // "2014" to the year after the current tax year.
    QStringList taxYears() const;
    // The months a UIF declaration can cover, as "YYYYMM", from March 2017 to today's month.
    QStringList uifMonths() const;

    // The last day of the August return of a tax year given as its four digits: 31 August of
    // the year before it; nothing for other text or a year before the first with such a return.
    static std::optional<QDate> biAnnualPeriodEnd(const QString &taxYear);

private:
    QDate today_;
};

} // namespace returns
