#pragma once

#include <QString>

// One-way storage of users' log-in passwords.
namespace platform::secret {

// Salted PBKDF2-HMAC-SHA256; the stored form names its method and cost:
// "pbkdf2-sha256$<iterations>$<salt>$<hash>", salt and hash in base64 without padding.
QString hashPassword(const QString &password);

// True when password matches a stored form made by hashPassword(); false for anything else.
bool checkPassword(const QString &password, const QString &stored);

// True when stored is in the form of hashPassword(), so a value that is not is a clear
// password of an earlier version.
bool isPasswordHash(const QString &stored);

} // namespace platform::secret
