#pragma once

// The debit and credit totals of the posted transactions (TRSAKSIE) per pay account over a range
// of periods, and the main summary that stores them in REKENING.
//
//   const reports::DebitCredit grand = reports::storeMainSummary(*Formdata, {first, last});
//   box->setText(reports::totalText(grand.debit)); // "     1234.50"
//
// Amounts are money of four decimals: each stored amount is taken to whole ten-thousandths
// (ties to even) and the sums are exact.

#include "reports/logic/ReportCriteria.h"

#include "platform/core/Currency.h"

#include <QString>

#include <map>

class TFormdata;

namespace reports {

using platform::core::Currency;

struct DebitCredit
{
    Currency debit;
    Currency credit;

    DebitCredit &operator+=(const DebitCredit &other)
    {
        debit += other.debit;
        credit += other.credit;
        return *this;
    }
    bool operator==(const DebitCredit &) const = default;
};

// The sums of Debiet and Krediet of TRSAKSIE per account (Rekening) over the periods, every
// employee counted: one grouped query over the payroll folder. Accounts without a row in the
// range are absent.
std::map<int, DebitCredit> transactionTotalsPerAccount(const QString &folder, PeriodRange periods);

// The sums of Debiet and Krediet of TRSAKSIE on one account per employee (Klok) over the periods:
// one grouped query over the payroll folder. Employees without a row in the range are absent.
std::map<int, DebitCredit> transactionTotalsPerEmployee(const QString &folder, int account,
                                                        PeriodRange periods);

// The main summary: every REKENING account's Debiet and Krediet set to its sums over the periods
// (0 for an account without transactions), in one unit of work through the data module's REKENING
// object (Table1, opened when closed, left on its first record); the grand totals over those
// accounts. Transactions of accounts that REKENING does not hold count nowhere. An error leaves
// every account as it was. The controls bound to REKENING are not repainted while it runs.
DebitCredit storeMainSummary(TFormdata &dm, PeriodRange periods);

// A total as the summary windows show it: two decimals, "." whatever the locale, no thousands
// separator, leading blanks to 12 characters.
QString totalText(Currency amount);

} // namespace reports
