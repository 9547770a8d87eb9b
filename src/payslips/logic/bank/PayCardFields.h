#pragma once

// The field texts the pay-card provider files share. The files are comma-separated without
// quoting, so a comma inside a field would move every later column.
//
//   csvField(u"5, Main Road"_s)        // "5  Main Road"
//   blankFilledAmount(1234.5)          // five blanks and "1234.50"
//   dayNumberText(QDate(2023, 10, 20)) // " 4.52190000000000E+0004"
//   diallingCode(u"0821234567"_s, u"27"_s) // "2782"; phoneNumber() gives "1234567"

#include <QDate>
#include <QString>

namespace payslips::bank {

// The text in the file's code page with every comma as a blank.
QString csvField(const QString &text);

// The fields joined by commas.
QString csvLine(const QStringList &fields);

// The amount with two decimals right-aligned in 12 blanks; a text of 12 or more written whole.
QString blankFilledAmount(double amount);

// The whole days since 30 December 1899 as a blank, one digit, ".", fourteen digits, "E", the
// exponent's sign and four digits.
QString dayNumberText(const QDate &date);

// The date separator of a short date format in Qt's syntax: its first character outside quotes
// that is not a letter; "/" when it has none.
QChar dateSeparator(const QString &shortDateFormat);

// A birth date in `format`; empty when none is stored.
QString birthDateText(const QDate &date, const QString &format);

// A stored telephone number's dialling code: its first three characters with the first one
// replaced by `first` ("0", or "27" for an international code). Empty for an empty number.
QString diallingCode(const QString &stored, const QString &first);

// The number after the dialling code: the stored number from its fourth character.
QString phoneNumber(const QString &stored);

} // namespace payslips::bank
