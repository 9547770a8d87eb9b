/*
 * Turns a small text file with four numbers into an answer file with the tax of one period. The
 * request is read and parsed, its values are checked, the table for the country and year is
 * fetched, and the tax is computed and written out. Each step that fails ends in an answer of 0
 * with a message, so the caller gets an answer in the same form either way. A message also goes to
 * a log beside the files.
 */
#include "taxtables/TaxRequest.h"

#include "platform/core/Codec.h"
#include "platform/core/ExchangeFile.h"
#include "platform/core/NumberFormat.h"
#include "taxtables/TaxComputation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cmath>

namespace taxtables {

namespace {

// In the order of the request's lines; the index is shared with the values array in parseRequest,
// and the names appear only in error messages.
const char *const lineNames[] = {"taxable amount", "age", "periods per year", "tax year"};

QString entryName(Country country)
{
    return QStringLiteral("Belast") + countryCode(country);
}

} // namespace

std::optional<TaxRequest> parseRequest(const QByteArray &bytes, QChar decimalSeparator, QString *error)
{
    const QStringList lines = platform::core::decodeLines(bytes);
    double values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::fromLatin1(lineNames[i]);
        // Only the first four lines are read; anything after them is ignored.
        if (i >= lines.size()) {
            *error = QStringLiteral("request line %1 (%2) is missing").arg(i + 1).arg(name);
            return std::nullopt;
        }
        const auto value = platform::core::parseNumber(lines[i], decimalSeparator);
        if (!value || !std::isfinite(*value)) {
            *error =
                QStringLiteral("request line %1 (%2) \"%3\" is not a number").arg(i + 1).arg(name, lines[i]);
            return std::nullopt;
        }
        values[i] = *value;
    }
    // The whole-number and range tests come before the cast to int below: 2025.5 is refused here,
    // not cut down to 2025. All four values are finite by now.
    if (values[3] != std::floor(values[3]) || values[3] < 1 || values[3] > 9999) {
        *error = QStringLiteral("request line 4 (tax year) \"%1\" is not a year").arg(lines[3]);
        return std::nullopt;
    }
    return TaxRequest{values[0], values[1], values[2], int(values[3])};
}

TaxAnswer answerRequest(const QByteArray &requestBytes, Country country, const QString &tablesFolder,
                        QChar decimalSeparator, TaxTableCache *cache)
{
    QString error;
    const auto request = parseRequest(requestBytes, decimalSeparator, &error);
    if (!request)
        return {0, error};
    const auto number = [decimalSeparator](double v) {
        return platform::core::formatGeneral(v, decimalSeparator);
    };
    // These checks come before the table is looked up, so a request with a bad value costs no file
    // access. An amount of 0 and an age of 0 are allowed.
    if (request->taxableAmount < 0)
        return {0, QStringLiteral("taxable amount %1 is negative").arg(number(request->taxableAmount))};
    if (request->age < 0)
        return {0, QStringLiteral("age %1 is negative").arg(number(request->age))};
    if (request->periodsPerYear <= 0)
        return {0,
                QStringLiteral("periods per year %1: no tax computed").arg(number(request->periodsPerYear))};
    // Owns the table when there is no cache; otherwise the table belongs to the cache. The pointer
    // below covers both cases and is used only within this call.
    std::optional<TaxTable> loaded;
    const TaxTable *table = nullptr;
    if (cache) {
        table = cache->find(tablesFolder, country, request->taxYear, &error);
    } else {
        loaded = loadTaxTable(tablesFolder, country, request->taxYear, &error);
        table = loaded ? &*loaded : nullptr;
    }
    if (!table)
        return {0, error};
    return {periodTax(*table, request->taxableAmount, request->age, request->periodsPerYear), QString()};
}

QByteArray answerText(const TaxAnswer &answer, QChar decimalSeparator)
{
    QStringList lines{platform::core::formatGeneral(answer.tax, decimalSeparator)};
    if (!answer.message.isEmpty())
        lines.append(answer.message);
    return platform::core::encodeLines(lines);
}

void answerRequestFile(Country country, const QString &workFolder, const QString &tablesFolder,
                       QChar decimalSeparator, TaxTableCache *cache)
{
    const QDir dir(workFolder);
    TaxAnswer answer;
    QString readError;
    if (const auto request = platform::core::readExchangeFile(dir.filePath(RequestFileName), &readError))
        answer = answerRequest(*request, country, tablesFolder, decimalSeparator, cache);
    else
        answer = {0, QStringLiteral("%1 cannot be read: %2").arg(RequestFileName, readError)};

    // Written over in place: an answer file emptied to nothing first would be flushed to the disk
    // at its close, a wait on every question.
    const auto writeError =
        platform::core::overwriteFile(dir.filePath(AnswerFileName), answerText(answer, decimalSeparator));
    // A write failure is noted only when there is no earlier message, so the log keeps the first
    // cause.
    if (writeError && answer.message.isEmpty())
        answer.message = QStringLiteral("%1 cannot be written: %2").arg(AnswerFileName, *writeError);

    // A computed tax that was written leaves no trace in the log.
    if (answer.message.isEmpty())
        return;
    QFile log(dir.filePath(LogFileName));
    // If the log cannot be opened the entry is dropped, since there is nowhere left to report it.
    if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        log.write(platform::core::encodeLines({stamp + QLatin1Char(' ') + entryName(country) +
                                               QStringLiteral(": ") + answer.message +
                                               QStringLiteral("; answered 0")}));
    }
}

} // namespace taxtables
