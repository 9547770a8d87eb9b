#pragma once

#include "platform/report/Document.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TFormdata;

namespace paysheet {

// One line of the account summary: a pay-sheet employee with this period's amount on the account.
struct AccountSummaryRow
{
    int nommer = 0;
    QString naam;
    QString verwysing; // the employee's reference for deduction accounts 11 to 20 (Verw11 ...)
    double bedrag = 0;
};

// The pay-sheet rows inside the company's selection (work groups BWspan to EWspan, employees BKlok
// to EKlok, paid only), in number order: Bedr N for an earning account 1 to 10, Bedrag N-10 and the
// reference Verw N for a deduction account 11 to 20; none for another account.
QList<AccountSummaryRow> accountSummaryRows(TFormdata &dm, int account);

// The A4 " Account Report" of those rows for the account's description.
platform::report::Document accountSummaryReport(const QList<AccountSummaryRow> &rows, const QString &account,
                                                const QDate &begin, const QDate &end, const QDateTime &now);

} // namespace paysheet
