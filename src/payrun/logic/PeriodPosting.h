#pragma once

// The rules of the period posting that need no table: which transaction rows (TRSAKSIE, with a
// ledger row in SKULD2 for the deduction lines) one paid pay-sheet record gives for accounts 1
// to 25.

#include <QString>

#include <array>
#include <vector>

namespace payrun {

// The values of one pay-sheet record (BSTAAT) that the account rules read; age from AANSTEL.
struct PostingSource
{
    std::array<double, 10> tarief{}, hoev{}, bedr{}; // earning lines 1 to 10
    std::array<QString, 10> beskr, ind;
    std::array<double, 10> bedrag{}; // deduction lines 1 to 10
    std::array<QString, 10> abeskr, klaring;
    std::array<QString, 20> kode; // Kode01 to Kode20
    double sdlAmount = 0;
    double creditGranted = 0; // the medical tax credit granted, not the entitlement
    double eti = 0;
    double age = 0; // Ouderdom1
};

struct AccountRow
{
    int account = 0;
    double rate = 0;
    double quantity = 0;
    QString description;
    QString code;
    double debit = 0;
    double credit = 0;
    QString ind;         // earning lines only
    QString clearing;    // deduction lines only
    bool ledger = false; // followed by a ledger row with the sides swapped
};

// The rows of accounts 1 to 25 in account order; account 24 never has one.
std::vector<AccountRow> accountRows(const PostingSource &source);

} // namespace payrun
