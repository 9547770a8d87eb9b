#pragma once

// The field names of the weekly hours register in the pay-sheet record (BSTAAT): per week 1 to 8
// seven day fields ("1M", "1T", "1W", "1Th", "1F", "1S", "1Su" ... "8Su") and four totals
// ("W1tot", "W1N", "W1O1", "W1O2" ... "W8O2"). Every subsystem spells them through here.
//
//   sheet.fieldByName(data::registerDayField(2, data::Wednesday));                  // "2W"
//   sheet.fieldByName(data::registerTotalField(2, data::RegisterTotal::Normal));   // "W2N"

#include <QString>
#include <QStringList>

namespace data {

inline constexpr int RegisterWeeks = 8;
inline constexpr int RegisterDays = 7;
inline constexpr int RegisterFieldCount = RegisterWeeks * (RegisterDays + 4); // 88

// The days of a register week, in field order.
enum RegisterDay
{
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday,
    Sunday
};

// The four totals of a week, in field order.
enum class RegisterTotal
{
    All,       // W1tot
    Normal,    // W1N
    Overtime1, // W1O1
    Overtime2, // W1O2 (Sundays and holidays)
};

// The day field (and day code) of week 1 to 8, day Monday to Sunday.
QString registerDayField(int week, int day);
// The total field of week 1 to 8.
QString registerTotalField(int week, RegisterTotal kind);
// The 11 fields of a week: its seven days, then its four totals.
QStringList registerWeekFields(int week);
// All 88: the days of weeks 1 to 5, the totals of weeks 1 to 5, then the days and totals of
// week 6, of week 7 and of week 8.
QStringList registerFields();

} // namespace data
