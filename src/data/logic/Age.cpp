/*
 * Computes whole-year ages by comparing calendar dates, and the tax age by applying the same count
 * to the last day of the tax year.
 */
#include "data/logic/Age.h"

namespace data {

int ageOn(const QDate &birth, const QDate &day)
{
    if (!birth.isValid() || !day.isValid() || day < birth)
        return 0;
    int years = day.year() - birth.year();
    // The birthday of this year; 29 February in a common year falls on 1 March.
    QDate birthday(day.year(), birth.month(), birth.day());
    // Born 29 February 2004, a person is still 18 on 28 February 2023 and turns 19 the next day.
    if (!birthday.isValid())
        birthday = QDate(day.year(), 3, 1);
    if (day < birthday)
        --years;
    return years;
}

int taxYearOf(const QDate &day)
{
    return day.month() >= 3 ? day.year() + 1 : day.year();
}

QDate taxYearEnd(int taxYear, const QString &taxTables)
{
    if (taxTables == QLatin1String("Swaziland"))
        return QDate(taxYear, 6, 30);
    // Stepping back from 1 March gives 28 or 29 February without a leap year test.
    return QDate(taxYear, 3, 1).addDays(-1);
}

int taxAge(const QDate &birth, int taxYear, const QString &taxTables)
{
    const int age = ageOn(birth, taxYearEnd(taxYear, taxTables));
    return age > 99 ? 0 : age;
}

} // namespace data
