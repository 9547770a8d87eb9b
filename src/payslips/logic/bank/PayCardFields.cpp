/*
 * Turns single values into the column texts of pay-card provider files and joins finished columns
 * into a line. The functions keep no state. csvLine() joins its fields as they come, so free text
 * has to pass through csvField() first.
 */
#include "payslips/logic/bank/PayCardFields.h"

#include "payslips/logic/bank/BankFieldHelpers.h"
#include "payslips/logic/bank/BankFile.h"

#include <QStringList>

namespace payslips::bank {

QString csvField(const QString &text)
{
    return inCodePage(text).replace(QLatin1Char(','), QLatin1Char(' '));
}

QString csvLine(const QStringList &fields)
{
    return fields.join(QLatin1Char(','));
}

QString blankFilledAmount(double amount)
{
    const QString text = AmountToText(amount);
    return text.size() >= 12 ? text : RightInField(text, 12, QLatin1Char(' '));
}

QString dayNumberText(const QDate &date)
{
    // QDate::daysTo() gives 0 for an invalid date, so such a date is written like 30 December 1899
    // itself.
    const qint64 day = QDate(1899, 12, 30).daysTo(date);
    // Qt writes the exponent with at least two digits: "4.52190000000000E+04".
    const QString qt = QString::number(double(day), 'E', 14);
    const qsizetype e = qt.indexOf(QLatin1Char('E'));
    const QString exponent = qt.mid(e + 2);
    // For day 45219 the exponent is "04", so two zeros go between "E+" and it: "E+0004".
    return QLatin1Char(' ') + qt.left(e + 2) + QString(4 - exponent.size(), QLatin1Char('0')) + exponent;
}

QChar dateSeparator(const QString &shortDateFormat)
{
    // Quoted words are skipped, so "d 'de' MMMM" gives the blank after the "d".
    bool quoted = false;
    for (const QChar c : shortDateFormat) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && !c.isLetter())
            return c;
    }
    return QLatin1Char('/');
}

QString birthDateText(const QDate &date, const QString &format)
{
    return date.isValid() ? date.toString(format) : QString();
}

QString diallingCode(const QString &stored, const QString &first)
{
    // "0821234567" with `first` "0" gives "082".
    return stored.isEmpty() ? QString() : first + stored.mid(1, 2);
}

QString phoneNumber(const QString &stored)
{
    return stored.mid(3);
}

} // namespace payslips::bank
