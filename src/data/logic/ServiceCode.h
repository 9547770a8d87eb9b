#pragma once

#include <QString>

namespace data {

// The service access code that guards the employee-number moves: [WAGWOORD] DIENSKODE of the
// installation settings in programFolder, kept as a salted hash only. serviceCodeHash() gives the
// stored hash; when the key is unset (the shipped value then counts) or holds a clear value put
// there by hand, it is hashed and written back first.
QString serviceCodeHash(const QString &programFolder);
// True when typed is the service code, letter for letter.
bool checkServiceCode(const QString &programFolder, const QString &typed);

} // namespace data
