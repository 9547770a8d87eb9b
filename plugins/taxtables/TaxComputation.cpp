/*
 * Works out a period's tax by scaling the amount to a year, taxing it by bracket, taking off the
 * rebates and dividing back.
 */
#include "taxtables/TaxComputation.h"

#include <algorithm>

namespace taxtables {

double bracketTax(const TaxTable &table, double annualIncome)
{
    if (annualIncome <= 0 || table.brackets.isEmpty())
        return 0;
    // The highest bracket whose lower limit the income exceeds (the first bracket starts at 0).
    const Bracket *bracket = &table.brackets.first();
    // Relies on rising limits: the last match wins, and an income exactly on a limit stays in the
    // bracket below.
    for (const Bracket &b : table.brackets) {
        if (annualIncome > b.lowerLimit)
            bracket = &b;
    }
    // With limit 100000, base 18000 and rate 26, an income of 150000 gives 18000 + 13000 = 31000.
    return bracket->baseAmount + bracket->ratePercent * (annualIncome - bracket->lowerLimit) / 100.0;
}

double rebatesForAge(const TaxTable &table, double age)
{
    double total = 0;
    for (const Rebate &r : table.rebates) {
        if (age >= r.fromAge)
            total += r.amount;
    }
    return total;
}

double annualTax(const TaxTable &table, double annualIncome, double age)
{
    return std::max(0.0, bracketTax(table, annualIncome) - rebatesForAge(table, age));
}

double periodTax(const TaxTable &table, double periodAmount, double age, double periodsPerYear)
{
    if (periodsPerYear <= 0)
        return 0;
    return annualTax(table, periodAmount * periodsPerYear, age) / periodsPerYear;
}

} // namespace taxtables
