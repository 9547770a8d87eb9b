#pragma once

// Ages by calendar dates, and the age the income tax is computed by: whole years on the last
// day of the tax year.

#include <QDate>
#include <QString>

namespace data {

// Whole years from birth to day by calendar dates: a birthday counts from its own date on, and
// one on 29 February is reached on 1 March in a common year. 0 when either date is missing or
// the day lies before the birth.
int ageOn(const QDate &birth, const QDate &day);

// The system's tax year (FIRMA.Belastingjaar) that holds the day: it runs from 1 March of the
// year before to the end of February.
int taxYearOf(const QDate &day);

// The last day of tax year taxYear as the tax tables of FIRMA.BelastingTabelle read it: the
// end of February, or for "Swaziland" 30 June, the end of the year of assessment 1 July to
// 30 June that those tables take the tax year as. An invalid date for a year outside the
// calendar.
QDate taxYearEnd(int taxYear, const QString &taxTables = QString());

// The age that decides rebates, thresholds and the certificate codes of the aged: ageOn the
// last day of the tax year. 0 without a birth date, and, as the employee's calculated age has
// it, for an age above 99, which a birth date left at the zero day gives.
int taxAge(const QDate &birth, int taxYear, const QString &taxTables = QString());

} // namespace data
