#pragma once

// The employee master's numbers that peers read digit by digit: the bank account number and
// branch code that the bank files carry, and the income-tax number of the certificate files.
//
//   isDigitGroups(u"62 1234-5678"_s)               // true; "62O12345678" is false
//   employeeFieldFault(u"Belasting nr"_s, u"123"_s) // "Belastingnommer moet tien syfers wees"

#include <QString>
#include <QStringList>

#include <optional>

namespace data {

// Digits alone, or groups of digits with blanks or hyphens between them ("62 1234-5678");
// blanks before and after are passed over. An empty text holds no group and is not.
bool isDigitGroups(const QString &number);

// The income-tax number as kept: ten digits, the first of them may be 0.
bool isTaxNumber(const QString &text);

// A tax number read from a file that wrote it as a number: one to ten digits, with "0"s in
// front up to ten ("123456789" gives "0123456789"); nullopt for anything else.
std::optional<QString> taxNumberOfDigits(const QString &text);

// Why the value cannot be stored in the employee master field, in the interface language;
// empty when it can. Checked: "Bankrekeningnr" and "Taknommer" (digit groups, see above) and
// "Belasting nr" (ten digits). An empty value and every other field pass.
QString employeeFieldFault(const QString &fieldName, const QString &value);

// The fields employeeFieldFault checks.
const QStringList &checkedEmployeeFields();

} // namespace data
