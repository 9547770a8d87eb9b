#include "reports/logic/AccountTotals.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace reports {

namespace {

// An amount column in whole ten-thousandths: the nearest integer, ties to even, as money takes a
// floating value. An empty amount stays empty, so the sum passes it by.
QString units(const QString &column)
{
    const QString v = QStringLiteral("(%1 * 10000.0)").arg(column);
    return QStringLiteral("CASE WHEN abs(%1 - CAST(%1 AS INTEGER)) = 0.5 AND CAST(%1 AS INTEGER) % 2 = 0 "
                          "THEN CAST(%1 AS INTEGER) ELSE CAST(round(%1) AS INTEGER) END")
        .arg(v);
}

// A sum of whole ten-thousandths, carried as text so that no 64-bit value passes through a
// floating column of the result.
QString unitSum(const QString &column)
{
    return QStringLiteral("CAST(coalesce(sum(%1), 0) AS TEXT)").arg(units(column));
}

Currency currencyOf(platform::db::Field &field)
{
    bool ok = false;
    const qint64 n = field.asString().toLongLong(&ok);
    if (!ok)
        throw platform::db::DbError(
            QStringLiteral("The total %1 is no whole number of ten-thousandths").arg(field.asString()),
            QStringLiteral("TRSAKSIE.DB"), field.name());
    return Currency::fromUnits(n);
}

} // namespace

std::map<int, DebitCredit> transactionTotalsPerAccount(const QString &folder, PeriodRange periods)
{
    platform::db::Query q;
    q.setObjectName(QStringLiteral("AccountTotals"));
    q.setDatabaseName(folder);
    // The table is read whole in its stored order ("+" keeps the index on Periode out of it): the
    // index would fetch the rows of a long range one by one and then sort them into that order.
    q.setSql(QStringLiteral("SELECT Rekening, %1 AS DebitUnits, %2 AS CreditUnits FROM TRSAKSIE "
                            "WHERE +Periode BETWEEN :first AND :last AND Rekening IS NOT NULL "
                            "GROUP BY Rekening")
                 .arg(unitSum(QStringLiteral("Debiet")), unitSum(QStringLiteral("Krediet"))));
    q.setParam(QStringLiteral("first"), periods.first);
    q.setParam(QStringLiteral("last"), periods.last);
    q.open();
    std::map<int, DebitCredit> totals;
    platform::db::Field &account = q.fieldByName(QStringLiteral("Rekening"));
    platform::db::Field &debit = q.fieldByName(QStringLiteral("DebitUnits"));
    platform::db::Field &credit = q.fieldByName(QStringLiteral("CreditUnits"));
    for (q.first(); !q.eof(); q.next())
        totals[account.asInteger()] = {currencyOf(debit), currencyOf(credit)};
    q.close();
    return totals;
}

std::map<int, DebitCredit> transactionTotalsPerEmployee(const QString &folder, int account,
                                                        PeriodRange periods)
{
    platform::db::Query q;
    q.setObjectName(QStringLiteral("EmployeeTotals"));
    q.setDatabaseName(folder);
    q.setSql(
        QStringLiteral("SELECT Klok, %1 AS DebitUnits, %2 AS CreditUnits FROM TRSAKSIE "
                       "WHERE Rekening = :account AND Periode BETWEEN :first AND :last AND Klok IS NOT NULL "
                       "GROUP BY Klok")
            .arg(unitSum(QStringLiteral("Debiet")), unitSum(QStringLiteral("Krediet"))));
    q.setParam(QStringLiteral("account"), account);
    q.setParam(QStringLiteral("first"), periods.first);
    q.setParam(QStringLiteral("last"), periods.last);
    q.open();
    std::map<int, DebitCredit> totals;
    platform::db::Field &employee = q.fieldByName(QStringLiteral("Klok"));
    platform::db::Field &debit = q.fieldByName(QStringLiteral("DebitUnits"));
    platform::db::Field &credit = q.fieldByName(QStringLiteral("CreditUnits"));
    for (q.first(); !q.eof(); q.next())
        totals[employee.asInteger()] = {currencyOf(debit), currencyOf(credit)};
    q.close();
    return totals;
}

DebitCredit storeMainSummary(TFormdata &dm, PeriodRange periods)
{
    const std::map<int, DebitCredit> sums = transactionTotalsPerAccount(dm.payrollFolder(), periods);

    platform::db::Table &accounts = dm.Table1;
    if (!accounts.active())
        accounts.open();
    const platform::db::ControlsDisabled quiet(accounts);
    platform::db::Transaction unit(dm.payrollFolder(), {QStringLiteral("REKENING.DB")});
    platform::db::Field &no = accounts.fieldByName(QStringLiteral("No"));
    platform::db::Field &debiet = accounts.fieldByName(QStringLiteral("Debiet"));
    platform::db::Field &krediet = accounts.fieldByName(QStringLiteral("Krediet"));
    DebitCredit grand;
    try {
        for (accounts.first(); !accounts.eof(); accounts.next()) {
            const auto found = sums.find(no.asInteger());
            const DebitCredit account = found == sums.end() ? DebitCredit{} : found->second;
            accounts.edit();
            debiet.setAsFloat(account.debit.toDouble());
            krediet.setAsFloat(account.credit.toDouble());
            accounts.post();
            grand += account;
        }
        unit.commit();
    } catch (...) {
        if (accounts.isEditing())
            accounts.cancel();
        throw;
    }
    accounts.first();
    return grand;
}

QString totalText(Currency amount)
{
    return platform::core::formatFixed(amount.toDouble(), 2, 12);
}

} // namespace reports
