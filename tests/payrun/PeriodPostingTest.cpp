// The account rules of the period posting: which transaction and ledger rows one paid pay-sheet
// record gives.

#include "payrun/logic/PeriodPosting.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using payrun::AccountRow;
using payrun::PostingSource;

namespace {

// Returns a copy of the first row for the account, so the result outlives the vector it came from.
// An account without a row gives nullopt, which lets a test check for absence as easily as for
// values.
std::optional<AccountRow> rowOf(const std::vector<AccountRow> &rows, int account)
{
    for (const AccountRow &row : rows)
        if (row.account == account)
            return row;
    return std::nullopt;
}

} // namespace

// Deduction line n posts to account n + 10: index 0 gives account 11 and index 2 gives account 13.
// The description and clearing text are indexed by deduction line, but the code by account, which
// is why account 13 reads kode[12].
TEST(PeriodPosting, DeductionLinesDebitOrCreditWithALedgerRow)
{
    PostingSource source;
    source.bedrag[2] = 25;  // line 3
    source.bedrag[0] = -40; // line 1
    source.abeskr[2] = QStringLiteral("Loan");
    source.kode[12] = QStringLiteral("4005");
    source.klaring[2] = QStringLiteral("F123");
    const auto rows = payrun::accountRows(source);
    // An ASSERT, because the checks below index both rows and would read past the end of a shorter
    // vector.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].account, 11); // account order
    EXPECT_EQ(rows[0].rate, -40);
    EXPECT_EQ(rows[0].debit, 0);
    EXPECT_EQ(rows[0].credit, 40);
    EXPECT_TRUE(rows[0].ledger);
    const AccountRow &loan = rows[1];
    EXPECT_EQ(loan.account, 13);
    EXPECT_EQ(loan.rate, 25);
    EXPECT_EQ(loan.quantity, 1);
    EXPECT_EQ(loan.debit, 25);
    EXPECT_EQ(loan.credit, 0);
    EXPECT_EQ(loan.description, QStringLiteral("Loan"));
    EXPECT_EQ(loan.code, QStringLiteral("4005"));
    EXPECT_EQ(loan.clearing, QStringLiteral("F123"));
    EXPECT_TRUE(loan.ledger);
}

TEST(PeriodPosting, EarningLinesCreditTheirAmountSignedAsIs)
{
    PostingSource source;
    source.bedr[1] = -12.5;
    source.tarief[1] = 2.5;
    source.hoev[1] = -5;
    source.beskr[1] = QStringLiteral("Overtime");
    source.kode[1] = QStringLiteral("3601");
    source.ind[1] = QStringLiteral("J");
    const auto rows = payrun::accountRows(source);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].account, 2);
    EXPECT_EQ(rows[0].rate, 2.5);
    EXPECT_EQ(rows[0].quantity, -5);
    EXPECT_EQ(rows[0].debit, 0);
    EXPECT_EQ(rows[0].credit, -12.5);
    EXPECT_EQ(rows[0].ind, QStringLiteral("J"));
    EXPECT_FALSE(rows[0].ledger);
}

TEST(PeriodPosting, EmployerAccounts)
{
    struct Case
    {
        const char *name;
        std::function<void(PostingSource &)> set;
        int account;
        std::optional<double> debit; // no row when empty
        const char *code;
    };
    // Takes the 1-based line number and fills both arrays at the same index, since the posting
    // finds the medical amount by looking for code 3810 among the earning lines.
    const auto medical = [](PostingSource &s, int line, double amount) {
        s.kode[static_cast<size_t>(line - 1)] = QStringLiteral("3810");
        s.bedr[static_cast<size_t>(line - 1)] = amount;
    };
    const Case cases[] = {
        {"two 3810 lines: the later one", [&](PostingSource &s) { medical(s, 2, 300), medical(s, 7, 500); },
         22, 500, "4474"},
        {"one 3810 line", [&](PostingSource &s) { medical(s, 2, 300); }, 22, 300, "4474"},
        {"3810 line at 65", [&](PostingSource &s) { medical(s, 2, 300), s.age = 65; }, 22, 300, "4493"},
        {"3810 line at 64", [&](PostingSource &s) { medical(s, 2, 300), s.age = 64; }, 22, 300, "4474"},
        {"no 3810 line", [](PostingSource &s) { s.bedr[1] = 300; }, 22, std::nullopt, ""},
        {"later 3810 line at 0 wins", [&](PostingSource &s) { medical(s, 2, 300), medical(s, 7, 0); }, 22,
         std::nullopt, ""},
        {"skills levy", [](PostingSource &s) { s.sdlAmount = 12.34; }, 21, 12.34, "4142"},
        {"no skills levy", [](PostingSource &s) { s.sdlAmount = 0; }, 21, std::nullopt, ""},
        {"credit granted", [](PostingSource &s) { s.creditGranted = 183.75; }, 23, 183.75, "4116"},
        {"no credit granted", [](PostingSource &s) { s.creditGranted = 0; }, 23, std::nullopt, ""},
        {"additional credit at 65", [](PostingSource &s) { s.eti = 50, s.age = 65; }, 25, 50, "4120"},
        {"additional credit at 64", [](PostingSource &s) { s.eti = 50, s.age = 64; }, 25, std::nullopt, ""},
        {"at 65 without additional credit", [](PostingSource &s) { s.eti = 0, s.age = 70; }, 25, std::nullopt,
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PostingSource source;
        c.set(source);
        const auto rows = payrun::accountRows(source);
        EXPECT_FALSE(rowOf(rows, 24));
        // Looked up by account and not by position, because the medical cases also fill an earning
        // line, which gives a row of its own.
        const auto row = rowOf(rows, c.account);
        ASSERT_EQ(row.has_value(), c.debit.has_value());
        if (!row)
            continue;
        EXPECT_EQ(row->debit, *c.debit);
        EXPECT_EQ(row->credit, 0);
        EXPECT_EQ(row->quantity, 1);
        EXPECT_EQ(row->code, QLatin1String(c.code));
        // Accounts 23 and 25 carry their amount in the debit alone and have rate 0; on 21 and 22
        // the rate repeats the debit.
        EXPECT_EQ(row->rate, c.account == 23 || c.account == 25 ? 0 : *c.debit);
        EXPECT_FALSE(row->ledger);
    }
}

// A rate of 10 and a quantity of 1 give no row while the amount itself is 0, and age 70 adds none
// without an additional credit.
TEST(PeriodPosting, AllAmountsZeroGiveNoRows)
{
    PostingSource source;
    source.tarief.fill(10);
    source.hoev.fill(1);
    source.age = 70;
    EXPECT_TRUE(payrun::accountRows(source).empty());
}
