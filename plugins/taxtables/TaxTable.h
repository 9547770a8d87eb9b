#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace taxtables {

// The three tax-table countries, one per entry point of the library.
enum class Country
{
    RSA,
    NAM,
    SWAZ,
};

// "RSA", "NAM" or "SWAZ": the code in the table files' names and "country" lines.
QString countryCode(Country country);

// Tax = baseAmount + ratePercent of the excess over lowerLimit, for income above lowerLimit.
struct Bracket
{
    double lowerLimit = 0;
    double baseAmount = 0;
    double ratePercent = 0;
};

// A yearly rebate that applies from the given age on.
struct Rebate
{
    double fromAge = 0;
    double amount = 0;
};

// One country's brackets and rebates for a run of tax years.
struct TaxTable
{
    Country country = Country::RSA;
    int firstYear = 0;
    int lastYear = 0;
    QList<Bracket> brackets; // ascending lower limits, the first at 0
    QList<Rebate> rebates;
};

// Reads a table file's text: "country CODE", "years FIRST LAST", "bracket LOWER BASE RATE"
// lines and "rebate AGE AMOUNT" lines, with "#" comments and blank lines. Numbers use a point.
// Returns nothing, with *error set, for a text that is not a sound table.
std::optional<TaxTable> parseTaxTable(const QByteArray &text, QString *error);

// Finds and reads the table of a country for a tax year in a folder. A table file is named
// CODE-FIRST.txt or CODE-FIRST-LAST.txt after the years it covers; exactly one must cover
// the year, and its content must agree with its name.
std::optional<TaxTable> loadTaxTable(const QString &folder, Country country, int taxYear, QString *error);

// The tables of a folder kept between calls, as loadTaxTable finds and reads them. The folder is
// listed again only when its modification time changes (a file added, removed or renamed), and
// a table is read again only when its file's modification time or size changes.
class TaxTableCache
{
public:
    // The table, or nullptr with *error set as loadTaxTable sets it. Valid until the next call.
    const TaxTable *find(const QString &folder, Country country, int taxYear, QString *error);

    struct Stamp
    {
        qint64 modified = -1; // nanoseconds
        qint64 size = -1;
        bool operator==(const Stamp &) const = default;
    };
    struct Named // a file named CODE-FIRST.txt or CODE-FIRST-LAST.txt
    {
        QString file;
        QString code;
        int firstYear = 0;
        int lastYear = 0;
    };

private:
    struct Read
    {
        Stamp stamp;
        TaxTable table;
    };
    QString folder_;
    Stamp folderStamp_;
    QList<Named> files_;
    QHash<QString, Read> tables_; // by file name
};

} // namespace taxtables
