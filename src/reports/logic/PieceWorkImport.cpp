/*
 * Turns comma-separated lines into pay sheet changes and gives them to writePaySheetChanges; the
 * whole list is converted first, so a bad number throws before writing begins. The other functions
 * bring such files from the upload server. readCustomerFolder supplies the remote folder and
 * pieceWorkLogName the log's name, listedFileName takes a file name out of a log line, and
 * fetchFromCustomerFolder downloads a name once payrollFile has placed it in the payroll folder.
 * These report failure as nullopt or false, whereas the import throws.
 */
#include "reports/logic/PieceWorkImport.h"

#include "data/logic/UploadSettings.h"

#include "platform/core/Codec.h"
#include "platform/core/Currency.h"
#include "platform/core/Paths.h"
#include "platform/net/FtpClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <exception>

namespace reports {

namespace {

constexpr int kFields = 5;
constexpr int kSlots = 10;
constexpr int kDescriptionLength = 20;

// Index i holds the name ending in i + 1: "Beskr" gives Beskr1 at index 0 and Beskr10 at index 9,
// so callers index with slot - 1.
std::array<QString, kSlots> numbered(const char *prefix)
{
    std::array<QString, kSlots> names;
    for (int i = 0; i < kSlots; ++i)
        names[size_t(i)] = QString::fromLatin1(prefix) + QString::number(i + 1);
    return names;
}

struct SlotFields
{
    std::array<QString, kSlots> beskr = numbered("Beskr");
    std::array<QString, kSlots> hoev = numbered("Hoev");
    std::array<QString, kSlots> tarief = numbered("Tarief");
};

const SlotFields &slotFields()
{
    // Built on the first call and then kept, so the thirty names are not put together again for
    // each file.
    static const SlotFields fields;
    return fields;
}

// A whole number of line `line`; beyond the range of an int it names no employee and no slot.
qint64 wholeNumber(int line, const QString &text)
{
    // The qualifier is needed: inside this namespace the function's own name hides the
    // one-argument wholeNumber of reports.
    const std::optional<qint64> value = reports::wholeNumber(text);
    if (!value)
        throw notANumber(line, text);
    return *value;
}

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// Only a whole level of "." or ".." is refused; "a..b" passes. "/" is not tested here:
// readCustomerFolder has already split at it, and listedFileName tests for it itself.
bool plainLevel(const QString &level)
{
    return !level.isEmpty() && level != QLatin1String(".") && level != QLatin1String("..") &&
           std::none_of(level.begin(), level.end(),
                        [](QChar c) { return isControl(c) || c == QLatin1Char('\\'); });
}

} // namespace

std::vector<PaySheetChange> readPieceWork(const QStringList &lines)
{
    std::vector<PaySheetChange> changes;
    const SlotFields &names = slotFields();
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNumber = n + 1;
        // The fixed indices 0 to 4 below need at least kFields entries, for a short line too.
        const QStringList fields = splitImportLine(lines[n], kFields);
        bool skipped = false;
        // In field order; an empty field marks the line, the others are still converted.
        const auto whole = [&](const QString &field) -> qint64 {
            if (field.isEmpty()) {
                skipped = true;
                return 0;
            }
            return wholeNumber(lineNumber, field);
        };
        const auto number = [&](const QString &field) -> double {
            if (field.isEmpty()) {
                skipped = true;
                return 0;
            }
            return columnNumber(lineNumber, field);
        };
        // All four conversions run before the skip is decided, so "12,,x,abc,5" still throws for
        // "abc" although its empty slot has already marked the line.
        const qint64 employee = whole(fields[0]);
        const qint64 slot = whole(fields[1]);
        if (fields[2].isEmpty())
            skipped = true;
        const double quantity = number(fields[3]);
        const double tariff = number(fields[4]);
        // Compared as 64-bit values before the cast to int, so a huge number cannot wrap round to
        // another employee's; 32768 is dropped without an error.
        if (skipped || employee < -32768 || employee > 32767)
            continue;
        PaySheetChange change{lineNumber, int(employee), {}};
        // Slot 3 uses index 2 and so sets Beskr3, Hoev3 and Tarief3. Slot 11 leaves the values
        // empty, but the change is still added.
        if (slot >= 1 && slot <= kSlots) {
            const auto i = size_t(slot - 1);
            // The quantity is passed on as read, while the tariff goes through Currency and keeps
            // four decimals: 12.34567 becomes 12.3457.
            change.values = {{names.beskr[i], fields[2].left(kDescriptionLength)},
                             {names.hoev[i], quantity},
                             {names.tarief[i], platform::core::Currency(tariff).toDouble()}};
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

void importPieceWork(TFormdata &dm, const QString &path)
{
    writePaySheetChanges(dm, readPieceWork(readImportFile(path)));
}

std::optional<QString> readCustomerFolder(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got even when reading fails, so the error is checked separately;
    // otherwise a cut-off line could pass as a folder name.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    const QStringList lines = platform::core::decodeLines(bytes);
    if (lines.isEmpty())
        return std::nullopt;
    const QString folder = lines.first();
    // The split keeps empty parts, so "/a", "a/" and "a//b" each yield an empty level, which
    // plainLevel refuses.
    const QStringList levels = folder.split(QLatin1Char('/'));
    if (!std::all_of(levels.begin(), levels.end(), plainLevel))
        return std::nullopt;
    return folder;
}

QString pieceWorkLogName(const QString &payrollFolder, int period)
{
    // The trailing separator must go first, because QFileInfo gives an empty file name for a path
    // that ends in one. "Pay/Demo/" with period 7 gives "Demo_7_BoerLogFile.txt".
    return QFileInfo(platform::core::withoutTrailingSeparator(payrollFolder)).fileName() + QLatin1Char('_') +
           QString::number(period) + QStringLiteral("_BoerLogFile.txt");
}

std::optional<QString> listedFileName(const QString &line)
{
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    // A comma at the very start leaves an empty name, which plainLevel refuses.
    const QString name = line.left(comma);
    if (!plainLevel(name) || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char(':')))
        return std::nullopt;
    return name;
}

std::optional<QString> payrollFile(const QString &payrollFolder, const QString &name)
{
    const QString path = platform::core::entryPath(payrollFolder, name);
    const QFileInfo file(path);
    // The parent folders are compared as cleaned absolute paths, so a relative payroll folder
    // matches too, while a name like "sub/x.txt" has another parent and is refused.
    if (file.fileName().isEmpty() ||
        QDir::cleanPath(file.absolutePath()) != QDir::cleanPath(QFileInfo(payrollFolder).absoluteFilePath()))
        return std::nullopt;
    return path;
}

bool fetchFromCustomerFolder(const data::UploadSettings &server, const QString &customerFolder,
                             const QString &name, const QString &payrollFolder)
{
    const std::optional<QString> local = payrollFile(payrollFolder, name);
    if (!local || server.server.host.isEmpty())
        return false;
    // The client is also constructed inside the try, so an exception while it is set up ends as
    // false, just like a failed download.
    try {
        platform::net::FtpClient client(server.ftp(customerFolder));
        client.download(name, *local);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace reports
