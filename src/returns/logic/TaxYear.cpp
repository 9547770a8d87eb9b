/*
 * Turns a tax year's text into its dates and ini keys, and makes that year the current one.
 * taxYearRow builds the row from the table or, for later years, by rule; taxYearValues reads the
 * row's keys from VERWERK.INI; changeTaxYear stores the dates in the creator record and copies the
 * values read into the current-year keys. What is copied is the value, not the key's name, so a
 * later edit of a per-year key reaches the current-year keys when changeTaxYear runs again.
 */
#include "returns/logic/TaxYear.h"

#include "platform/core/Paths.h"
#include "platform/db/Dataset.h"
#include "platform/ini/IniFile.h"

#include <array>

namespace returns {

namespace {

const QString kIrp5 = QStringLiteral("IRP5");

// Plain pointers to literals let the table be constexpr; taxYearRow turns them into QStrings for
// the row it returns.
struct KnownYear
{
    int year;
    const char *maxKey, *maxDefault, *max65Key, *max65Default, *fileKey, *fileDefault;
};

// Keys and defaults as payrolls of these years hold them, the odd ones included (the "F" of
// the 65-and-older keys of 2019 and 2020, LEGGER17A for 2018, LEGGER21A for 2021).
constexpr std::array<KnownYear, 23> kKnownYears{{
    {2023, "SIBWM2023", "0", "SIBWM2023A", "0", "LEGGER23A", "IRP5.23A"},
    {2022, "SIBWM2022", "0", "SIBWM2022A", "0", "LEGGER22F", "IRP5.22F"},
    {2021, "SIBWM2021", "0", "SIBWM2021A", "0", "LEGGER21A", "IRP5.21F"},
    {2020, "SIBWM2020", "0", "SIBWM2020F", "0", "LEGGER20F", "IRP5.20F"},
    {2019, "SIBWM2019", "0", "SIBWM2019F", "0", "LEGGER19F", "IRP5.19F"},
    {2018, "SIBWM2018", "0", "SIBWM2018A", "0", "LEGGER17A", "IRP5.18F"},
    {2017, "SIBWM2017", "0", "SIBWM2017A", "0", "LEGGER17F", "IRP5.17F"},
    {2016, "SIBWM2016", "0", "SIBWM2016A", "0", "LEGGER16F", "IRP5.16F"},
    {2015, "SIBWM2015", "0", "SIBWM2015A", "0", "LEGGER15F", "IRP5.15F"},
    {2014, "SIBWM2014", "0", "SIBWM2014A", "0", "LEGGER14", "IRP5.14"},
    {2013, "SIBWM2013", "0", "SIBWM2013A", "0", "LEGGER13", "IRP5.13"},
    {2012, "SIBWM2012", "45", "SIBWM2012A", "0", "LEGGER12", "IRP5.12"},
    {2011, "SIBWM2011", "540", "SIBWM2011A", "0", "LEGGER11", "IRP5.11"},
    {2010, "SIBWM2010", "1044", "SIBWM2010A", "0", "LEGGER10", "IRP5.10"},
    {2009, "SIBWM2009", "2520", "SIBWM2009A", "0", "LEGGER09", "IRP5.09"},
    {2008, "SIBWM2008", "3060", "SIBWM2008A", "0", "LEGGER08", "IRP5.08"},
    {2007, "SIBWM2007", "3600", "SIBWM2007A", "0", "LEGGER07", "IRP5.07"},
    {2006, "SIBWM2006", "4500", "SIBWM2006A", "0", "LEGGER06", "IRP5.06"},
    {2005, "SIBWM2005", "5000", "SIBWM2005A", "1800", "LEGGER05", "IRP5.05"},
    {2004, "SIBWM2004", "5400", "SIBWM2004A", "2300", "LEGGER04", "IRP5.04"},
    {2003, "SIBWM2003", "7340", "SIBWM2003A", "4340", "LEGGER03", "IRP5.03"},
    {2002, "SIBWM2002", "8720", "SIBWM2002A", "5720", "LEGGER02", "IRP5.02"},
    {2001, "SIBWM2001", "9900", "SIBWM2001A", "7000", "LEGGER01", "IRP5.01"},
}};

// Must equal the newest year in the table. Years above it never reach the table, so a row added
// for 2024 has no effect until this is raised as well.
constexpr int kLastKnownYear = 2023;

// The day before 1 March, which settles leap years without a test: 2024 gives 29 February, 2023
// gives 28 February.
QDate endOfFebruary(int year)
{
    return QDate(year, 3, 1).addDays(-1);
}

} // namespace

std::optional<TaxYearRow> taxYearRow(const QString &taxYear)
{
    if (taxYear.size() != 4)
        return std::nullopt;
    for (const QChar c : taxYear)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int year = taxYear.toInt();
    const QDate first(year - 1, 3, 1);
    // For "2026" this gives the keys SIBWM2026, SIBWM2026A and LEGGER26F, with the defaults "0",
    // "0" and "IRP5.26F".
    if (year > kLastKnownYear) {
        const QString yy = taxYear.right(2);
        return TaxYearRow{first,
                          endOfFebruary(year),
                          QStringLiteral("SIBWM") + taxYear,
                          QStringLiteral("0"),
                          QStringLiteral("SIBWM") + taxYear + QStringLiteral("A"),
                          QStringLiteral("0"),
                          QStringLiteral("LEGGER") + yy + QStringLiteral("F"),
                          QStringLiteral("IRP5.") + yy + QStringLiteral("F")};
    }
    // Keys must come from the table here, as the rule for later years would miss the odd ones:
    // 2018 reads LEGGER17A. A year the table does not have, such as 1999, falls through to the
    // empty result.
    for (const KnownYear &k : kKnownYears)
        if (k.year == year)
            return TaxYearRow{first,
                              endOfFebruary(year),
                              QString::fromLatin1(k.maxKey),
                              QString::fromLatin1(k.maxDefault),
                              QString::fromLatin1(k.max65Key),
                              QString::fromLatin1(k.max65Default),
                              QString::fromLatin1(k.fileKey),
                              QString::fromLatin1(k.fileDefault)};
    return std::nullopt;
}

// A key the file lacks takes the row's default: for 2012 without SIBWM2012, max is "45".
TaxYearValues taxYearValues(const TaxYearRow &row, const QString &payrollFolder)
{
    const platform::ini::IniFile ini(platform::core::joinPath(payrollFolder, QStringLiteral("VERWERK.INI")));
    return {ini.readString(kIrp5, row.maxKey, row.maxDefault),
            ini.readString(kIrp5, row.max65Key, row.max65Default),
            ini.readString(kIrp5, row.fileKey, row.fileDefault)};
}

void changeTaxYear(platform::db::Dataset &creator, const QString &payrollFolder, const TaxYearRow &row)
{
    // An existing record is edited where the dataset stands; the position is not moved first.
    if (creator.isEmpty())
        creator.append();
    else
        creator.edit();
    creator.fieldByName(QStringLiteral("FindatumEerste")).setAsDate(row.first);
    creator.fieldByName(QStringLiteral("FindatumLaaste")).setAsDate(row.last);
    creator.post();

    // The record is already posted at this point, so an exception from the post leaves the ini
    // file as it was.
    const TaxYearValues values = taxYearValues(row, payrollFolder);
    platform::ini::IniFile ini(platform::core::joinPath(payrollFolder, QStringLiteral("VERWERK.INI")));
    ini.writeString(kIrp5, QStringLiteral("SIBWMAKS"), values.max);
    ini.writeString(kIrp5, QStringLiteral("SIBWMAKS65"), values.max65);
    ini.writeString(kIrp5, QStringLiteral("LEGGER"), values.file);
}

} // namespace returns
