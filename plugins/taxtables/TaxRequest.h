#pragma once

#include "taxtables/TaxTable.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>

namespace taxtables {

// The request file's name, and the answer and log files the library writes beside it.
inline const QString RequestFileName = QStringLiteral("Vraag.txt");
inline const QString AnswerFileName = QStringLiteral("Antwoord.txt");
inline const QString LogFileName = QStringLiteral("Taxtables.log");

// The four request lines: the taxable amount of one period, the age in years, the periods
// per year and the tax year.
struct TaxRequest
{
    double taxableAmount = 0;
    double age = 0;
    double periodsPerYear = 0;
    int taxYear = 0;
};

// Reads the request text (Windows-1252, lines ended by CR LF or LF) with the regional decimal
// separator. Returns nothing, with *error set, when a line is missing or not a number or the
// tax year is not a whole number.
std::optional<TaxRequest> parseRequest(const QByteArray &bytes, QChar decimalSeparator, QString *error);

// What the library answers: the tax of the period, or 0 with the reason.
struct TaxAnswer
{
    double tax = 0;
    QString message; // empty when the tax was computed
};

// The answer to a request text, from the tables in tablesFolder (through the cache when one is
// given). Never throws: a request that cannot be computed (missing or non-numeric line,
// negative amount or age, no periods per year, a tax year without a table) gets 0 with a
// message.
TaxAnswer answerRequest(const QByteArray &requestBytes, Country country, const QString &tablesFolder,
                        QChar decimalSeparator, TaxTableCache *cache = nullptr);

// The answer file's text: the tax in the general number format with the decimal separator,
// then the message on a second line when there is one; CR LF line ends, Windows-1252.
QByteArray answerText(const TaxAnswer &answer, QChar decimalSeparator);

// One call of an entry point: reads the request file in workFolder, writes the answer file
// there and, when the tax could not be computed, appends the reason to the log file there.
void answerRequestFile(Country country, const QString &workFolder, const QString &tablesFolder,
                       QChar decimalSeparator, TaxTableCache *cache = nullptr);

} // namespace taxtables
