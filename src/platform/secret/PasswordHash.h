#pragma once

#include <QString>

// One-way storage of users' log-in passwords.
namespace platform::secret {

// The default cost: about a quarter of a second per hash or check on a current desktop.
inline constexpr int kPasswordHashIterations = 600000;

// Salted PBKDF2-HMAC-SHA256; the stored form names its method and cost:
// "pbkdf2-sha256$<iterations>$<salt>$<hash>", salt and hash in base64 without padding
// (87 characters at the default cost). iterations below 1000 are raised to 1000.
QString hashPassword(const QString &password, int iterations = kPasswordHashIterations);

// True when password matches a stored form made by hashPassword() at any cost; false for
// anything else.
bool checkPassword(const QString &password, const QString &stored);

// True when stored is in the form of hashPassword(), so a value that is not is a clear
// password of an earlier version.
bool isPasswordHash(const QString &stored);

} // namespace platform::secret
