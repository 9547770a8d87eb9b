#pragma once

#include "taxtables/TaxTable.h"

namespace taxtables {

// Tax by the brackets on an annual income (0 for an income of 0 or less).
double bracketTax(const TaxTable &table, double annualIncome);

// The sum of the rebates that apply at the age.
double rebatesForAge(const TaxTable &table, double age);

// Annual tax: bracket tax less the rebates for the age, never below zero.
double annualTax(const TaxTable &table, double annualIncome, double age);

// The tax of one period: the annual tax on periodAmount x periodsPerYear, divided by
// periodsPerYear again, unrounded. periodsPerYear must be above 0.
double periodTax(const TaxTable &table, double periodAmount, double age, double periodsPerYear);

} // namespace taxtables
