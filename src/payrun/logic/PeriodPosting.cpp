#include "payrun/logic/PeriodPosting.h"

namespace payrun {

namespace {

constexpr double seniorAge = 65.0;

AccountRow employerRow(int account, double rate, const char *description, const char *code, double debit)
{
    AccountRow row;
    row.account = account;
    row.rate = rate;
    row.quantity = 1;
    row.description = QLatin1String(description);
    row.code = QLatin1String(code);
    row.debit = debit;
    return row;
}

} // namespace

std::vector<AccountRow> accountRows(const PostingSource &source)
{
    std::vector<AccountRow> rows;
    double medical = 0;
    for (int i = 0; i < 10; ++i) {
        const double amount = source.bedr[static_cast<size_t>(i)];
        const QString &code = source.kode[static_cast<size_t>(i)];
        if (code == QLatin1String("3810"))
            medical = amount; // the last such line wins
        if (amount == 0)
            continue;
        AccountRow row;
        row.account = i + 1;
        row.rate = source.tarief[static_cast<size_t>(i)];
        row.quantity = source.hoev[static_cast<size_t>(i)];
        row.description = source.beskr[static_cast<size_t>(i)];
        row.code = code;
        row.credit = amount;
        row.ind = source.ind[static_cast<size_t>(i)];
        rows.push_back(row);
    }
    for (int j = 0; j < 10; ++j) {
        const double amount = source.bedrag[static_cast<size_t>(j)];
        if (amount == 0)
            continue;
        AccountRow row;
        row.account = j + 11;
        row.rate = amount;
        row.quantity = 1;
        row.description = source.abeskr[static_cast<size_t>(j)];
        row.code = source.kode[static_cast<size_t>(j + 10)];
        row.debit = amount >= 0 ? amount : 0;
        row.credit = amount < 0 ? -amount : 0;
        row.clearing = source.klaring[static_cast<size_t>(j)];
        row.ledger = true;
        rows.push_back(row);
    }
    const bool senior = source.age >= seniorAge;
    if (source.sdlAmount > 0)
        rows.push_back(
            employerRow(21, source.sdlAmount, "Employer SDL contribution", "4142", source.sdlAmount));
    if (medical > 0)
        rows.push_back(
            employerRow(22, medical, "Employer med contribution", senior ? "4493" : "4474", medical));
    if (source.creditGranted > 0)
        rows.push_back(employerRow(23, 0, "Medical Tax Credit", "4116", source.creditGranted));
    if (source.eti > 0 && senior)
        rows.push_back(employerRow(25, 0, "Additional Med Tax Credit", "4120", source.eti));
    return rows;
}

} // namespace payrun
