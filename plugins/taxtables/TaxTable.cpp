/*
 * Finds, reads and checks the tax table of a country and year. A folder is listed by file name,
 * the one file whose name covers the year is picked, and its text is parsed line by line and
 * compared with what the name promises. loadTaxTable does all of this at each call, while
 * TaxTableCache::find keeps the listing and the parsed tables and repeats a step only when the
 * time or size of the folder or file has changed. Failures return nothing and put the reason in
 * the caller's error text.
 */
#include "taxtables/TaxTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

#include <sys/stat.h>

namespace taxtables {

QString countryCode(Country country)
{
    switch (country) {
    case Country::RSA:
        return QStringLiteral("RSA");
    case Country::NAM:
        return QStringLiteral("NAM");
    case Country::SWAZ:
        return QStringLiteral("SWAZ");
    }
    // Reached only by a value outside the enumeration; no return inside the switch covers it.
    return QString();
}

namespace {

std::optional<Country> countryFromCode(const QString &code)
{
    for (Country c : {Country::RSA, Country::NAM, Country::SWAZ}) {
        if (code == countryCode(c))
            return c;
    }
    return std::nullopt;
}

bool readNumber(const QString &text, double *value)
{
    bool ok = false;
    *value = text.toDouble(&ok); // QString::toDouble reads the C locale: a point, no grouping
    // The conversion also accepts words such as inf and nan. NaN would slip through the range
    // tests in parseLine, because every comparison with it is false, so it is stopped here.
    return ok && std::isfinite(*value);
}

bool readYear(const QString &text, int *year)
{
    bool ok = false;
    *year = text.toInt(&ok);
    return ok && *year >= 1900 && *year <= 9999;
}

// Always returns false, so that a parser can set the message and leave in one statement. The error
// pointer may be null.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Handles one line that has at least one word. The two flags carry over from line to line, which
// is how a second country or years line is caught. The table may be left half filled on failure;
// the caller then throws it away.
bool parseLine(const QStringList &words, int lineNo, TaxTable &table, bool &haveCountry, bool &haveYears,
               QString *error)
{
    const QString at = QStringLiteral("line %1: ").arg(lineNo);
    const QString &key = words.first();
    if (key == QLatin1String("country")) {
        if (words.size() != 2 || haveCountry)
            return fail(error, at + QStringLiteral("expected one \"country CODE\""));
        const auto country = countryFromCode(words[1]);
        if (!country)
            return fail(error, at + QStringLiteral("unknown country \"%1\"").arg(words[1]));
        table.country = *country;
        haveCountry = true;
        return true;
    }
    if (key == QLatin1String("years")) {
        if (words.size() != 3 || haveYears || !readYear(words[1], &table.firstYear) ||
            !readYear(words[2], &table.lastYear) || table.lastYear < table.firstYear)
            return fail(error, at + QStringLiteral("expected one \"years FIRST LAST\" with FIRST <= LAST"));
        haveYears = true;
        return true;
    }
    if (key == QLatin1String("bracket")) {
        Bracket b;
        if (words.size() != 4 || !readNumber(words[1], &b.lowerLimit) ||
            !readNumber(words[2], &b.baseAmount) || !readNumber(words[3], &b.ratePercent))
            return fail(error, at + QStringLiteral("expected \"bracket LOWER BASE RATE\""));
        if (b.lowerLimit < 0 || b.baseAmount < 0 || b.ratePercent < 0 || b.ratePercent > 100)
            return fail(error,
                        at + QStringLiteral("bracket amounts must not be negative, the rate 0 to 100"));
        // The first bracket must start at exactly 0 and each later one above the one before: 0,
        // 1000, 5000 passes, while 0, 1000, 1000 is refused. The bracket search in bracketTax
        // depends on this order.
        if (table.brackets.isEmpty() ? b.lowerLimit != 0 : b.lowerLimit <= table.brackets.last().lowerLimit)
            return fail(error, at + QStringLiteral("brackets must start at 0 and rise"));
        table.brackets.append(b);
        return true;
    }
    if (key == QLatin1String("rebate")) {
        Rebate r;
        if (words.size() != 3 || !readNumber(words[1], &r.fromAge) || !readNumber(words[2], &r.amount))
            return fail(error, at + QStringLiteral("expected \"rebate AGE AMOUNT\""));
        if (r.fromAge < 0 || r.amount < 0)
            return fail(error, at + QStringLiteral("rebate age and amount must not be negative"));
        // Rebates may come in any order and may share an age, since rebatesForAge adds up all that
        // apply.
        table.rebates.append(r);
        return true;
    }
    return fail(error, at + QStringLiteral("unknown keyword \"%1\"").arg(key));
}

} // namespace

std::optional<TaxTable> parseTaxTable(const QByteArray &text, QString *error)
{
    TaxTable table;
    bool haveCountry = false;
    bool haveYears = false;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Everything from a # on is dropped, so a remark may fill a line or follow its values.
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        // The carriage return of a CR LF file counts as blank space and disappears here.
        const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        // Lines are counted from 1 and include blank ones, so the number in a message matches the
        // one an editor shows.
        if (!parseLine(words, int(i + 1), table, haveCountry, haveYears, error))
            return std::nullopt;
    }
    // Rebates are optional, so a table without them is complete.
    if (!haveCountry || !haveYears || table.brackets.isEmpty()) {
        fail(error, QStringLiteral("a table needs a country, its years and at least one bracket"));
        return std::nullopt;
    }
    return table;
}

namespace {

QList<TaxTableCache::Named> namedFiles(const QDir &dir)
{
    // Matches names like RSA-2025.txt or NAM-2020-2024.txt, in upper or lower case. Other files in
    // the folder are passed over without an error.
    static const QRegularExpression name(QStringLiteral("^([A-Za-z]+)-(\\d{4})(?:-(\\d{4}))?\\.txt$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<TaxTableCache::Named> files;
    for (const QString &file : dir.entryList(QDir::Files, QDir::Name)) {
        const auto match = name.match(file);
        if (!match.hasMatch())
            continue;
        const int first = match.captured(2).toInt();
        // A name with one year covers that year only: RSA-2025.txt gives 2025 to 2025.
        const int last = match.captured(3).isEmpty() ? first : match.captured(3).toInt();
        files.append({file, match.captured(1), first, last});
    }
    return files;
}

// The one file that covers the year, or nullptr with *error set.
const TaxTableCache::Named *coveringFile(const QList<TaxTableCache::Named> &files, Country country,
                                         int taxYear, QString *error)
{
    const QString code = countryCode(country);
    QStringList covering;
    const TaxTableCache::Named *found = nullptr;
    for (const TaxTableCache::Named &named : files) {
        if (named.code.compare(code, Qt::CaseInsensitive) != 0)
            continue;
        // Both ends count: a file named 2020-2024 covers 2020 and 2024 but not 2025. The search
        // goes on after a match so that an overlap with another file is noticed.
        if (named.firstYear <= taxYear && taxYear <= named.lastYear) {
            covering.append(named.file);
            found = &named;
        }
    }
    if (covering.isEmpty()) {
        fail(error, QStringLiteral("no tax table for %1 tax year %2").arg(code).arg(taxYear));
        return nullptr;
    }
    // Two files for the same year are refused instead of one being picked, and the message names
    // them all.
    if (covering.size() > 1) {
        fail(error, QStringLiteral("more than one tax table for %1 tax year %2: %3")
                        .arg(code)
                        .arg(taxYear)
                        .arg(covering.join(QStringLiteral(", "))));
        return nullptr;
    }
    return found;
}

std::optional<TaxTable> readTable(const QDir &dir, const TaxTableCache::Named &named, Country country,
                                  QString *error)
{
    QFile file(dir.filePath(named.file));
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("tax table %1 cannot be read: %2").arg(named.file, file.errorString()));
        return std::nullopt;
    }
    // Kept apart from the caller's error so that the file's name can be put in front of the line
    // number.
    QString parseError;
    auto table = parseTaxTable(file.readAll(), &parseError);
    if (!table) {
        fail(error, QStringLiteral("tax table %1, %2").arg(named.file, parseError));
        return std::nullopt;
    }
    // The file was chosen by its name alone, so its contents must agree with it: RSA-2025.txt has
    // to hold country RSA and years 2025 2025. A table copied to a new name but not edited is
    // caught here.
    if (table->country != country || table->firstYear != named.firstYear ||
        table->lastYear != named.lastYear) {
        fail(error, QStringLiteral("tax table %1 holds %2 %3 to %4, not what its name says")
                        .arg(named.file, countryCode(table->country))
                        .arg(table->firstYear)
                        .arg(table->lastYear));
        return std::nullopt;
    }
    return table;
}

void folderMissing(const QString &folder, QString *error)
{
    fail(error, QStringLiteral("tax-table folder %1 not found").arg(QDir::toNativeSeparators(folder)));
}

// Modification time and size, or nothing when the path cannot be read (or is not a folder,
// when one is asked for).
std::optional<TaxTableCache::Stamp> stampOf(const QString &path, bool folder = false)
{
    // The word struct is needed because stat is also the name of the function called below.
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || (folder && !S_ISDIR(info.st_mode)))
        return std::nullopt;
    // Seconds and nanoseconds are joined into one number, so two changes within the same second
    // can still differ where the file system records it.
    return TaxTableCache::Stamp{qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                                qint64(info.st_size)};
}

} // namespace

std::optional<TaxTable> loadTaxTable(const QString &folder, Country country, int taxYear, QString *error)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        folderMissing(folder, error);
        return std::nullopt;
    }
    const QList<TaxTableCache::Named> files = namedFiles(dir);
    const TaxTableCache::Named *named = coveringFile(files, country, taxYear, error);
    if (!named)
        return std::nullopt;
    return readTable(dir, *named, country, error);
}

// Checks at two levels: the folder's stamp decides whether the listing still holds, the file's
// stamp whether the parsed table does. Each call costs at least the folder check. The pointer
// returned aims into the cache and must not be kept past a later call, which may replace or remove
// the entry.
const TaxTable *TaxTableCache::find(const QString &folder, Country country, int taxYear, QString *error)
{
    const auto folderStamp = stampOf(folder, true);
    if (!folderStamp) {
        // Forgets the folder, so that once it is back it is listed again even if its stamp is
        // unchanged.
        folder_.clear();
        folderMissing(folder, error);
        return nullptr;
    }
    const QDir dir(folder);
    // Adding, removing or renaming a file changes the folder's time, but editing a file in place
    // need not, which is why the file gets its own check below.
    if (folder != folder_ || *folderStamp != folderStamp_) {
        folder_ = folder;
        folderStamp_ = *folderStamp;
        files_ = namedFiles(dir);
        // Tables are stored by bare file name, so entries from another folder or an older listing
        // must not remain.
        tables_.clear();
    }
    const Named *named = coveringFile(files_, country, taxYear, error);
    if (!named)
        return nullptr;
    // Taken before the file is read: if the file changes during the reading, the stored stamp is
    // the older one and the next call reads it again.
    const auto stamp = stampOf(dir.filePath(named->file));
    auto it = tables_.find(named->file);
    if (stamp && it != tables_.end() && it->stamp == *stamp)
        return &it->table;
    auto table = readTable(dir, *named, country, error);
    if (!table) {
        // Drops the earlier table of a file that can no longer be read or parsed, so an outdated
        // one is not used in its place.
        tables_.remove(named->file);
        return nullptr;
    }
    // Creates the entry or reuses the old one for this file; stamp and table are set together so
    // that they describe the same reading.
    Read &read = tables_[named->file];
    read.stamp = stamp.value_or(Stamp{});
    read.table = std::move(*table);
    return &read.table;
}

} // namespace taxtables
