/*
 * Judges numbers held as text, character by character, and does not convert them to integers, so
 * leading zeros survive. employeeFieldFault picks the test by field name and turns a failure into
 * a message; isDigitGroups is the loose test, isTaxNumber the strict one.
 */
#include "data/logic/EmployeeFields.h"

#include "platform/core/Language.h"

namespace data {

using platform::core::lang;

namespace {

// ASCII digits only; QChar::isDigit would also accept digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (!isDigit(c))
            return false;
    return !text.isEmpty();
}

} // namespace

bool isDigitGroups(const QString &number)
{
    const QString text = number.trimmed();
    // With a digit required at both ends, "-123" and "12-" fail, while repeated separators inside,
    // as in "12--34", pass.
    if (text.isEmpty() || !isDigit(text.front()) || !isDigit(text.back()))
        return false;
    for (const QChar c : text)
        if (!isDigit(c) && c != QLatin1Char(' ') && c != QLatin1Char('-'))
            return false;
    return true;
}

bool isTaxNumber(const QString &text)
{
    return text.size() == 10 && allDigits(text);
}

std::optional<QString> taxNumberOfDigits(const QString &text)
{
    // rightJustified would leave a longer text as it is, so the length is checked first; an empty
    // text fails in allDigits.
    if (text.size() > 10 || !allDigits(text))
        return std::nullopt;
    return text.rightJustified(10, QLatin1Char('0'));
}

const QStringList &checkedEmployeeFields()
{
    // Keep these names in step with the comparisons in employeeFieldFault, which match them
    // exactly.
    static const QStringList fields{QStringLiteral("Bankrekeningnr"), QStringLiteral("Taknommer"),
                                    QStringLiteral("Belasting nr")};
    return fields;
}

QString employeeFieldFault(const QString &fieldName, const QString &value)
{
    if (value.isEmpty())
        return {};
    if (fieldName == QLatin1String("Bankrekeningnr") && !isDigitGroups(value))
        return lang(QStringLiteral("Account number may contain digits only"),
                    QStringLiteral("Rekeningnommer mag slegs syfers bevat"));
    if (fieldName == QLatin1String("Taknommer") && !isDigitGroups(value))
        return lang(QStringLiteral("Branch code may contain digits only"),
                    QStringLiteral("Taknommer mag slegs syfers bevat"));
    if (fieldName == QLatin1String("Belasting nr") && !isTaxNumber(value))
        return lang(QStringLiteral("Tax number must be ten digits"),
                    QStringLiteral("Belastingnommer moet tien syfers wees"));
    return {};
}

} // namespace data
