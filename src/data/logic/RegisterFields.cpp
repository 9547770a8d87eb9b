/*
 * Composes the register's field names from a week number and a suffix, singly or as ordered lists.
 * The lists go through registerDayField and registerTotalField, so each spelling is held once, in
 * the suffix tables.
 */
#include "data/logic/RegisterFields.h"

namespace data {

namespace {

// Indexed by RegisterDay and RegisterTotal: the entries must stay in the order of those
// enumerators.
const char *const kDaySuffix[RegisterDays] = {"M", "T", "W", "Th", "F", "S", "Su"};
const char *const kTotalSuffix[4] = {"tot", "N", "O1", "O2"};

QStringList weekTotals(int week)
{
    QStringList fields;
    for (const RegisterTotal kind :
         {RegisterTotal::All, RegisterTotal::Normal, RegisterTotal::Overtime1, RegisterTotal::Overtime2})
        fields << registerTotalField(week, kind);
    return fields;
}

QStringList weekDays(int week)
{
    QStringList fields;
    for (int day = 0; day < RegisterDays; ++day)
        fields << registerDayField(week, day);
    return fields;
}

} // namespace

// Neither argument is checked; a day outside 0 to 6 reads past kDaySuffix.
QString registerDayField(int week, int day)
{
    return QString::number(week) + QLatin1String(kDaySuffix[day]);
}

QString registerTotalField(int week, RegisterTotal kind)
{
    return QLatin1Char('W') + QString::number(week) + QLatin1String(kTotalSuffix[int(kind)]);
}

QStringList registerWeekFields(int week)
{
    return weekDays(week) + weekTotals(week);
}

QStringList registerFields()
{
    // Weeks 1 to 5 give 35 days and then 20 totals; weeks 6 to 8 add 11 fields each, 88 in all.
    QStringList fields;
    for (int week = 1; week <= 5; ++week)
        fields << weekDays(week);
    for (int week = 1; week <= 5; ++week)
        fields << weekTotals(week);
    for (int week = 6; week <= RegisterWeeks; ++week)
        fields << registerWeekFields(week);
    return fields;
}

} // namespace data
