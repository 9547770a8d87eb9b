#pragma once

// What the declaration files (the UIF file and the Namibian social-security file) share beside
// their field writers: the texts of their date and amount fields, and the writing of a built
// file with its warnings list and report copy.
//
//   line += returns::declarationDate(birth);                 // "19850305", or "" for none
//   returns::writeDeclarationFiles(company, folder, filePath, copyPath, file, warnings, count);

#include <QDate>
#include <QString>
#include <QStringList>

namespace platform::db {
class Field;
class Table;
} // namespace platform::db

namespace platform::peer {
class PeerFile;
}

namespace returns {

// CCYYMMDD; empty for no date, also for the empty date of the old tables (30 December 1899).
QString declarationDate(const QDate &date);
QString declarationDate(platform::db::Field &field);
// Two decimals, ".", no blanks, a leading "-" when negative; rounded to the cent.
QString declarationAmount(double rands);

// A build's walk over a table: opens it when closed and holds its controls off while it lives;
// the table is back on its first record afterwards, also when the walk failed.
class TableWalk
{
public:
    explicit TableWalk(platform::db::Table &table);
    ~TableWalk();
    TableWalk(const TableWalk &) = delete;
    TableWalk &operator=(const TableWalk &) = delete;

private:
    platform::db::Table &table_;
};

// Writes the declaration file, FOUTE.TXT of the folder with the warnings and the report copy
// (the same bytes), each whole, then posts FIRMA Aantal = count in `company` (open, on its
// record). Throws platform::core::IoError or the table's error; then every one of them is as it
// was before.
void writeDeclarationFiles(platform::db::Table &company, const QString &folder, const QString &filePath,
                           const QString &copyPath, const platform::peer::PeerFile &file,
                           const QStringList &warnings, int count);
// The message of a build that failed with `reason`: the file named, nothing changed.
QString declarationFailedText(const QString &path, const QString &reason);

} // namespace returns
