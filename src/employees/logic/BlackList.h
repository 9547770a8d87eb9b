#pragma once

// The black list of the installation (Blacklist.db): placing a person, the look-up by identity
// number, and the exchange file Afkeur.lys shared with other installations.

#include "platform/db/Dataset.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace employees::blacklist {

// The person panel's eight edits.
struct Person
{
    QString idNommer, van, vollename, adreslyn1, adreslyn2, adreslyn3, poskode, rede;
};

// The employer panel: the date and contact as typed, the rest from the company record.
struct Lister
{
    QDate datum;
    QString kontak, selfoon;
    QString firmaNaam, telefoon, faks, epos;
};

// True when a record has exactly this identity number.
bool isListed(platform::db::Dataset &list, const QString &idNommer);

// The first refusal for placing `person`, or "" when it may be placed.
QString placementRefusal(platform::db::Dataset &list, const Person &person, const Lister &lister);

// Appends and posts the record; texts are cut to their fields. Call after placementRefusal().
void append(platform::db::Dataset &list, const Person &person, const Lister &lister);

// The exchange file's lines, one per record in the list's order (the table's index "numeries"):
// 15 fields, the date in the regional short format; a value holding a comma or a quote is quoted,
// inner quotes doubled.
QList<QStringList> exchangeRecords(platform::db::Dataset &list);

// Writes exchangeRecords() to `path` (Windows-1252, CR LF, no header) through a temporary file
// renamed over it. IoError naming the file when it cannot be written.
void writeExchangeFile(platform::db::Dataset &list, const QString &path);

// One exchange line split into its 15 fields, quotes honoured; false when a field after the
// fifteenth holds anything.
bool splitExchangeLine(const QString &line, QStringList &fields);

struct ImportResult
{
    int failedLine = 0; // 1-based line that does not read; 0 when the file was imported
    int added = 0;
};

// Imports the exchange file's bytes (Windows-1252). Every line is checked before anything is
// stored: a bad line leaves the list unchanged. A listed person keeps the record it has.
ImportResult importExchange(platform::db::Dataset &list, const QByteArray &bytes);

} // namespace employees::blacklist
