#pragma once

// "Herkodeer": the certificate code, clearance number and indicator of the posted history's
// pay-line rows again from the pay-account setup.

#include <QString>
#include <QVariant>

#include <functional>
#include <map>

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace returns {

struct AccountCodes
{
    QVariant kode, klaringno, indikator; // as REKENING holds them (empty fields stay empty)
};

// Kode, Klaringno and Indikator of each of the pay lines 1 to 20 that the accounts table
// (REKENING) holds, looked up by No; an account it lacks is not in the map.
std::map<int, AccountCodes> payLineCodes(platform::db::Dataset &accounts);

// Gives every row of the history (TRSAKSIE) that the table object presents under its filter,
// and whose Rekening is one of `codes`, that account's Kode, Klaringno and Ind: one statement per
// account, all in one unit of work, so that a failure leaves every row as it was. Rows of other
// accounts keep theirs. `progress` hears the rows done after each account. Returns the rows
// changed.
int recodeHistory(platform::db::Table &history, const std::map<int, AccountCodes> &codes,
                  const std::function<void(int rowsDone)> &progress = {});

} // namespace returns
