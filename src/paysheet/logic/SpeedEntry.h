#pragma once

// The record passes of the speed-entry screen. Each walks the pay-sheet records shown (the
// dataset in its current order and under its filter) from the first to the last, edits and posts
// each record by itself so that the data module's record rules run per record; step, when given,
// runs once per record. A record that fails to post ends the pass with the error; the records
// before it keep their new values.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform::db {
class Dataset;
}

namespace paysheet {

using SpeedStep = std::function<void()>;

// The position in the account list (from 0): 0 to 9 earning lines 1 to 10, 10 to 19 deduction
// lines 1 to 10; anything else is no line.
struct AccountLine
{
    bool earning = false;
    int line = 0; // 1 to 10; 0 for no line
};
AccountLine accountLine(int position);

// The balance field of deduction line 1 to 10: Bal9, Bal10, then Bal1 to Bal8.
QString balanceField(int deductionLine);

// Carry balances to paysheet: the line's amount 0, posted (so Netto is the net pay without it),
// then the balance, or Netto when Netto is less, posted. The last record stays current.
void carryBalances(platform::db::Dataset &paySheet, int deductionLine, const SpeedStep &step = {});

// Amount for all: the quantity of an earning line (its amount follows by the record rules) or
// the amount of a deduction line; a position that is no line changes no field. The last record
// stays current.
void amountForAll(platform::db::Dataset &paySheet, int position, double value, const SpeedStep &step = {});

// Tariff for all: Tarief of earning line 1 to 10. The last record stays current.
void tariffForAll(platform::db::Dataset &paySheet, int earningLine, double value, const SpeedStep &step = {});

enum class PayStatus
{
    Pay,     // "Betaal"
    DontPay, // "Betaal nie"
    Reverse, // "Betaal nie" for "Betaal", "Betaal" for anything else
};
QString payStatusAfter(PayStatus change, const QString &betaal);
// The pay status of every record shown; the last record stays current.
void setPayStatus(platform::db::Dataset &paySheet, PayStatus change, const SpeedStep &step = {});

// Volgnr 1, 2, 3 ... over the records shown in the current order; back on the first record.
void numberShown(platform::db::Dataset &paySheet, const SpeedStep &step = {});
// F3 (byName false: index "Numeries") and F4 (index "Alfabeties"), then numberShown.
void orderAndNumber(platform::db::Dataset &paySheet, bool byName);
// The closing's numbering: no filter, index "Numeries", then numberShown.
void numberAllByEmployee(platform::db::Dataset &paySheet, const SpeedStep &step = {});

// "Change to a holiday" (true) and "Change to a normal work day" (false) on the current day.
void setHoliday(platform::db::Dataset &calendar, bool holiday);

// The hours-per-day factor into RESET.INI [RESET] DEELTAL of the payroll folder, that key alone.
void writeHoursPerDay(const QString &folder, const QString &factor);

} // namespace paysheet
