/*
 * Keeps a list of persons with the ID number as its key: decides whether a person may be placed on
 * it, adds the record, and exchanges the list with others as comma-separated lines. Writing and
 * reading share one field order, so a written file can be read back. An import checks the whole
 * file before it touches the list, then adds only the persons not yet on it.
 */
#include "employees/logic/BlackList.h"

#include "platform/core/Codec.h"
#include "platform/core/RegionalSettings.h"
#include "platform/sheet/CsvWriter.h"

namespace employees::blacklist {

namespace {

// The exchange file's field order.
const QStringList &exchangeFields()
{
    // Two positions matter to the code below: IDNommer comes first because the import looks a
    // person up by the first field, and DatumGelys last because it is handled as a date and the
    // others as text.
    static const QStringList names{
        QStringLiteral("IDNommer"),  QStringLiteral("Van"),       QStringLiteral("Vollename"),
        QStringLiteral("Adreslyn1"), QStringLiteral("Adreslyn2"), QStringLiteral("Adreslyn3"),
        QStringLiteral("Poskode"),   QStringLiteral("Rede"),      QStringLiteral("LysMaatskappy"),
        QStringLiteral("Kontak"),    QStringLiteral("Telefoon"),  QStringLiteral("Faksimilie"),
        QStringLiteral("Selfoon"),   QStringLiteral("Epos"),      QStringLiteral("DatumGelys")};
    return names;
}

// Has to equal the number of names in exchangeFields; the loops to FieldCount - 1 leave out the
// date.
constexpr int FieldCount = 15;

void set(platform::db::Dataset &list, const char *name, const QString &value)
{
    list.fieldByName(QLatin1String(name)).setAsString(value);
}

} // namespace

bool isListed(platform::db::Dataset &list, const QString &idNommer)
{
    return list.locate({QStringLiteral("IDNommer")}, {idNommer});
}

// Gives the message of the first check that fails, or an empty text when the person may be placed.
QString placementRefusal(platform::db::Dataset &list, const Person &person, const Lister &lister)
{
    if (person.idNommer.size() != 13)
        return QStringLiteral("ID nommer se aantal syfers is verkeerd!");
    if (person.van.isEmpty())
        return QStringLiteral("Persoon se van is nie ingevul nie - stel eers reg");
    if (person.vollename.isEmpty())
        return QStringLiteral("Persoon se naam is nie ingevul nie - stel eers reg");
    if (person.rede.isEmpty())
        return QStringLiteral("Rede vir plasing op Swartlys is nie ingevul nie - stel eers reg");
    if (lister.kontak.isEmpty())
        return QStringLiteral("Kontak persoon is nie ingevul nie - stel eers reg");
    if (isListed(list, person.idNommer))
        return QStringLiteral("Die betrokke persoon is reeds gelys");
    return {};
}

// Checks nothing itself, so placementRefusal has to be asked first.
void append(platform::db::Dataset &list, const Person &person, const Lister &lister)
{
    list.append();
    set(list, "IDNommer", person.idNommer);
    set(list, "Van", person.van);
    set(list, "Vollename", person.vollename);
    set(list, "Adreslyn1", person.adreslyn1);
    set(list, "Adreslyn2", person.adreslyn2);
    set(list, "Adreslyn3", person.adreslyn3);
    set(list, "Poskode", person.poskode);
    set(list, "Rede", person.rede);
    set(list, "Kontak", lister.kontak);
    set(list, "Selfoon", lister.selfoon);
    set(list, "LysMaatskappy", lister.firmaNaam);
    set(list, "Telefoon", lister.telefoon);
    set(list, "Faksimilie", lister.faks);
    set(list, "Epos", lister.epos);
    list.fieldByName(QStringLiteral("DatumGelys")).setAsDate(lister.datum);
    list.post();
}

QList<QStringList> exchangeRecords(platform::db::Dataset &list)
{
    QList<QStringList> records;
    for (list.first(); !list.eof(); list.next()) {
        QStringList fields;
        for (int i = 0; i < FieldCount - 1; ++i)
            fields << list.fieldByName(exchangeFields().at(i)).asString();
        // Written in the current short date format, which importExchange also uses to read it, so
        // both sides need the same setting.
        fields << platform::core::formatShortDate(list.fieldByName(QStringLiteral("DatumGelys")).asDate());
        records << fields;
    }
    return records;
}

void writeExchangeFile(platform::db::Dataset &list, const QString &path)
{
    platform::sheet::CsvWriter csv(path);
    for (const QStringList &fields : exchangeRecords(list))
        csv.writeRecord(fields);
    // Reached only after all records are written; an exception on the way skips it.
    csv.commit();
}

bool splitExchangeLine(const QString &line, QStringList &fields)
{
    fields.clear();
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                field += line.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            // A quote opens a quoted field only at its start; after other characters, as in 5", it
            // is kept as text.
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    // Extra commas at the end do no harm, but text beyond the fifteenth field makes the line
    // unreadable.
    for (qsizetype i = FieldCount; i < fields.size(); ++i)
        if (!fields.at(i).isEmpty())
            return false;
    while (fields.size() > FieldCount)
        fields.removeLast();
    // Filling up keeps the date position at the end: a line that is too short gets an empty date,
    // which the import refuses.
    while (fields.size() < FieldCount)
        fields << QString();
    return true;
}

ImportResult importExchange(platform::db::Dataset &list, const QByteArray &bytes)
{
    ImportResult result;
    const QStringList lines = platform::core::decodeLines(bytes);
    QList<QStringList> records;
    QList<QDate> dates;
    const QString format = platform::core::RegionalSettings::current().shortDateFormat;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringList fields;
        const bool read = splitExchangeLine(lines.at(n), fields);
        const QDate date = read ? QDate::fromString(fields.last(), format) : QDate();
        if (!date.isValid()) {
            // Counted from 1. Nothing has been added at this point, since the list is changed only
            // in the second loop.
            result.failedLine = int(n) + 1;
            return result;
        }
        records << fields;
        dates << date;
    }
    for (qsizetype r = 0; r < records.size(); ++r) {
        const QStringList &fields = records.at(r);
        // The list already holds the records added in earlier rounds, so an ID number that occurs
        // twice in the file is added once, with the data of its first line.
        if (isListed(list, fields.first()))
            continue;
        list.append();
        for (int i = 0; i < FieldCount - 1; ++i)
            list.fieldByName(exchangeFields().at(i)).setAsString(fields.at(i));
        list.fieldByName(QStringLiteral("DatumGelys")).setAsDate(dates.at(r));
        list.post();
        ++result.added;
    }
    return result;
}

} // namespace employees::blacklist
