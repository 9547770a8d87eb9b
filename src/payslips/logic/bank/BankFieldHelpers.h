#pragma once

// The field helpers every fixed-width bank record is built from. Widths count characters,
// which are bytes once the line is written in Windows-1252.
//
//   DigitsToWidth(12, u"62 1234-5678"_s)          // "006212345678"
//   RightInField(AmountToCents(0.5), 11, u' ')    // eight blanks and "050"
//   NumberToWidth(3, count)                       // "007"; 1234 throws TooManyEntries
//
//   CentsInField(payee.cents, 11, u'0', BankField::Amount, u"5 SMITH A"_s) // never cut
//
// The text helpers cut silently as each says; NumberToWidth and the ...InField helpers refuse
// a value that does not fit, since a cut amount or number pays another sum.

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <stdexcept>

namespace payslips::bank {

// A count or total with more digits than its field: the file would carry a cut number.
class TooManyEntries : public std::runtime_error
{
public:
    TooManyEntries(qint64 value, int width);
    qint64 value() const { return m_value; }
    int width() const { return m_width; }

private:
    qint64 m_value;
    int m_width;
};

// What a value that does not fit its field is: a payee's amount, or the file's total.
enum class BankField
{
    Amount,
    Total,
};

// An amount with more characters than its field: cut, the file would pay another sum.
class FieldTooWide : public std::runtime_error
{
public:
    FieldTooWide(BankField field, const QString &value, int width, const QString &payee);
    BankField field() const { return m_field; }
    QString value() const { return m_value; }
    int width() const { return m_width; }
    QString payee() const { return m_payee; } // "5 SMITH A"; empty for a total

private:
    BankField m_field;
    QString m_value;
    int m_width;
    QString m_payee;
};

// Whole cents as CentsToDigits writes them, right-aligned in `width` fill characters. More
// characters than `width` throw FieldTooWide with the amount in rands ("1000000000.00"), the
// width and the payee it belongs to ("5 SMITH A"; empty for a total).
QString CentsInField(qint64 cents, int width, QChar fill, BankField field, const QString &payee = {});
// The same for an amount of rands, as AmountToCents writes it.
QString AmountInField(double amount, int width, QChar fill, BankField field, const QString &payee = {});
// The same for the cents as AmountToText writes them ("1234.50").
QString AmountTextInField(qint64 cents, int width, QChar fill, BankField field, const QString &payee = {});

// The text cut to its first `width` characters, or followed by blanks up to `width`.
QString PadToWidth(int width, const QString &text);

// `width` fill characters with the text written over their left end; a longer text keeps its
// first `width` characters.
QString LeftInField(const QString &text, int width, QChar fill);

// `width` fill characters with the text written over their right end; a longer text keeps its
// last `width` characters.
QString RightInField(const QString &text, int width, QChar fill);

// The amount with two decimals, rounded to the cent, "-" in front when negative, with every "."
// and "," removed: 1234.5 gives "123450", 0.5 "050", 12 "1200". An amount that is not finite,
// or of 10^16 rands and more, throws platform::peer::RecordError.
QString AmountToCents(double amount);

// Whole cents as AmountToCents writes their amount: 50 gives "050", -5 "-005".
QString CentsToDigits(qint64 cents);

// The amount with two decimals and "." whatever the locale: 1234.5 gives "1234.50".
QString AmountToText(double amount);

// The decimal digits 0 to 9 of the text in their order, every other character dropped, the
// first `width` of them, with "0"s in front up to `width`: width 6 of "12 34-5" gives "012345".
QString DigitsToWidth(int width, const QString &text);

// How many of the digits 0 to 9 the text holds.
int DigitCount(const QString &text);

// `width` copies of the text (callers pass one character).
QString RepeatToWidth(int width, const QString &text);

// The number in decimal with "0"s in front up to `width`. More digits than `width` throw
// TooManyEntries; a negative number throws platform::peer::RecordError.
QString NumberToWidth(int width, qint64 number);

} // namespace payslips::bank
