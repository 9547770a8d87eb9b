#pragma once

// The farm program's database Farmdatafiles.db, read for its orchards, products and farm
// activities. It is opened read-only through SQLite (never created, extensions off) and read with
// three fixed statements; columns are found by name, NULL reads as empty, texts are cut to their
// list's field sizes.
//
//   reports::readFarmList(edit1, reports::FarmList::Orchards, [&](const reports::FarmRow &row) {
//       list.append(); ... list.post();                           // each row as it is read
//   });                                                           // FarmDatabaseError on failure

#include <QString>

#include <functional>
#include <stdexcept>

namespace reports {

inline const QString kFarmDatabaseFile = QStringLiteral("Farmdatafiles.db");

enum class FarmList
{
    Orchards,   // "SELECT * FROM Orchards": code Orchard (20), no description
    Products,   // "SELECT * FROM Products": code Product (20), Description (50)
    Activities, // "SELECT * FROM Activities": code FarmActivity (50)
};

struct FarmRow
{
    QString code;
    QString description;
};

// "The farm database cannot be read: PATH: REASON", the reason SQLite's.
class FarmDatabaseError : public std::runtime_error
{
public:
    FarmDatabaseError(const QString &path, const QString &reason);
    QString text() const { return text_; }

private:
    QString text_;
};

// The database of the farm data folder (its name found without regard to case).
QString farmDatabasePath(const QString &folder);

// Hands each row of the list to `add`, in the database's order; the connection is closed
// afterwards, also when reading fails (FarmDatabaseError, after the rows handed so far).
void readFarmList(const QString &folder, FarmList list, const std::function<void(const FarmRow &row)> &add);

} // namespace reports
