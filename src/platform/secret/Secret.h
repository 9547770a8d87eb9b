#pragma once

#include <QString>

#include <stdexcept>

// Reversible protection of stored secrets (mail, download and lock passwords) under a
// per-installation key.
namespace platform::secret {

class SecretError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The key file's name inside its folder.
inline constexpr const char *kKeyFileName = "Secret.key";

// AES-256-GCM under the key in folder/Secret.key. The key file is made on the first protect(),
// readable and writable by its owner only; looser permissions are tightened when it is read.
class SecretBox
{
public:
    explicit SecretBox(const QString &folder);

    // The stored form: "$aesgcm$1$" and base64 of nonce, cipher text and tag. An empty secret
    // stays empty.
    QString protect(const QString &clearText) const;

    // The secret behind a stored value. A value not in the protected form is clear text written
    // by an earlier version and comes back as it is. A protected value that does not open with
    // this installation's key (tampered, or another key), and a value that looks protected but
    // is not in the form (see looksProtected), raise SecretError.
    QString unprotect(const QString &stored) const;

    QString keyFilePath() const { return keyFile_; }

private:
    QString keyFile_;
};

// True when stored is in the protected form (a clear value is to be protected at the next save).
bool isProtected(const QString &stored);

// True when stored is in the protected form or close to it: "aesgcm" (any case) within its
// first characters, or a "$name$version$" head. Such a value is never clear text.
bool looksProtected(const QString &stored);

// The folder of the key file used by protect() and unprotect() below; the program folder
// unless set.
void setKeyFolder(const QString &folder);
QString keyFolder();

QString protect(const QString &clearText);
QString unprotect(const QString &stored);

} // namespace platform::secret
