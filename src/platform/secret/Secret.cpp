/*
 * Encrypts secrets with AES-256-GCM under a key kept in a file, and decrypts them again. protect()
 * makes the key file if there is none, reads the key from it and returns the prefix followed by
 * base64 of nonce, cipher text and tag; unprotect() takes that apart in the same order. The free
 * functions at the end do the same with a SecretBox on the shared key folder, which a mutex
 * guards. Failures come out as SecretError through fail().
 */
#include "platform/secret/Secret.h"

#include "platform/core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

namespace platform::secret {

namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
// Besides marking the stored form, these bytes are authenticated with each secret. With another
// prefix, values already stored would no longer be recognised or opened.
const QByteArray kPrefix = QByteArrayLiteral("$aesgcm$1$");

// Key bytes wiped when they go out of scope.
class Key
{
public:
    Key() : bytes_(kKeySize, '\0') {}
    ~Key() { OPENSSL_cleanse(bytes_.data(), size_t(bytes_.size())); }
    // Copying is barred so that the one wipe in the destructor covers the key bytes.
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    unsigned char *data() { return reinterpret_cast<unsigned char *>(bytes_.data()); }
    // Work through the reference: a copy of the array would end up with bytes the destructor does
    // not wipe.
    QByteArray &bytes() { return bytes_; }

private:
    QByteArray bytes_;
};

struct CipherFree
{
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

[[noreturn]] void fail(const QString &what)
{
    throw SecretError(what.toStdString());
}

void readKey(const QString &path, Key &key)
{
    QFile file(path);
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Permissions are tightened before the key is read, and a key that stays open to group or
    // others is refused.
    if ((file.permissions() & others) != 0 && !file.setPermissions(ownerOnly))
        fail(QStringLiteral("key file %1 is readable by others and cannot be restricted").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read key file %1: %2").arg(path, file.errorString()));
    // The size is compared as well because read() alone would accept a longer file by its first 32
    // bytes.
    if (file.size() != kKeySize || file.read(key.bytes().data(), kKeySize) != kKeySize)
        fail(QStringLiteral("key file %1 is damaged").arg(path));
}

// Makes the key file once; when another thread or process wins the race its key is used.
void createKey(const QString &path)
{
    Key key;
    if (RAND_bytes(key.data(), kKeySize) != 1)
        fail(QStringLiteral("no random bytes for a new key"));
    QTemporaryFile file(path + QStringLiteral(".XXXXXX")); // made readable by its owner only
    if (!file.open())
        fail(QStringLiteral("cannot create key file %1: %2").arg(path, file.errorString()));
    // flush() hands the buffered bytes to the system and fsync() puts them on disk. Both come
    // before the link below, so that the final name does not appear after a crash with a key that
    // was never written out.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(key.bytes()) != kKeySize || !file.flush() || ::fsync(file.handle()) != 0)
        fail(QStringLiteral("cannot write key file %1: %2").arg(path, file.errorString()));
    // A hard link publishes the complete file and never replaces one that exists.
    std::error_code error;
    std::filesystem::create_hard_link(QFile::encodeName(file.fileName()).toStdString(),
                                      QFile::encodeName(path).toStdString(), error);
    // An existing file is no failure: the key made here is dropped, and protect() goes on to read
    // the one that was published.
    if (error && error != std::errc::file_exists)
        fail(QStringLiteral("cannot create key file %1: %2")
                 .arg(path, QString::fromStdString(error.message())));
}

QMutex &keyFolderMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &keyFolderSetting()
{
    static QString folder;
    return folder;
}

} // namespace

SecretBox::SecretBox(const QString &folder)
    : keyFile_(QDir(folder).filePath(QString::fromLatin1(kKeyFileName)))
{
}

QString SecretBox::protect(const QString &clearText) const
{
    // An empty secret returns before the key file is looked for, so it does not cause one to be
    // made.
    if (clearText.isEmpty())
        return {};
    if (!QFileInfo::exists(keyFile_))
        createKey(keyFile_);
    // The key is read back from the file even when createKey() has just run, since another process
    // may have published a different one.
    Key key;
    readKey(keyFile_, key);

    const QByteArray plain = clearText.toUtf8();
    // GCM cipher text is as long as the plain text, so a secret of 5 bytes takes 12 + 5 + 16 = 33
    // bytes, which become 44 base64 characters after the prefix.
    QByteArray out(kNonceSize + plain.size() + kTagSize, '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    auto *cipherText = nonce + kNonceSize;
    // Each call needs a new nonce, because GCM loses its protection when one is repeated under the
    // same key. It also makes the same secret come out differently each time.
    if (RAND_bytes(nonce, kNonceSize) != 1)
        fail(QStringLiteral("no random bytes for a nonce"));

    Cipher ctx(EVP_CIPHER_CTX_new());
    int length = 0;
    int total = 0;
    // The first update has no output buffer, which passes the prefix as authenticated but
    // unencrypted data. The second one overwrites length with the number of cipher text bytes.
    bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &length,
                          reinterpret_cast<const unsigned char *>(kPrefix.constData()),
                          int(kPrefix.size())) == 1 &&
        EVP_EncryptUpdate(ctx.get(), cipherText, &length,
                          reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size())) == 1;
    total = length;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), cipherText + total, &length) == 1;
    total += length;
    // The tag goes directly behind the cipher text, into the last kTagSize bytes of out; it can be
    // fetched only after the final step.
    ok = ok && total == plain.size() &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipherText + total) == 1;
    if (!ok)
        fail(QStringLiteral("encryption failed"));
    return QString::fromLatin1(kPrefix + out.toBase64());
}

QString SecretBox::unprotect(const QString &stored) const
{
    if (!isProtected(stored)) {
        // Taken as clear text, a damaged protected value would be protected anew over the
        // original and the secret lost for good.
        if (looksProtected(stored))
            fail(QStringLiteral("stored secret is damaged"));
        return stored;
    }
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // At least 12 + 16 = 28 bytes are required, which keeps cipherSize below from going negative.
    if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize)
        fail(QStringLiteral("stored secret is damaged"));
    // No key is made here, unlike in protect(): a new key could not open a value stored under the
    // lost one.
    if (!QFileInfo::exists(keyFile_))
        fail(QStringLiteral("key file %1 is missing, stored secrets cannot be read").arg(keyFile_));
    Key key;
    readKey(keyFile_, key);

    const QByteArray &data = decoded.decoded;
    const auto *nonce = reinterpret_cast<const unsigned char *>(data.constData());
    const auto *cipherText = nonce + kNonceSize;
    const int cipherSize = int(data.size()) - kNonceSize - kTagSize;
    QByteArray tag = data.right(kTagSize);
    QByteArray plain(cipherSize, '\0');
    auto *plainData = reinterpret_cast<unsigned char *>(plain.data());

    Cipher ctx(EVP_CIPHER_CTX_new());
    int length = 0;
    // The prefix has to be fed in exactly as protect() did, and the expected tag set before the
    // final step, or the tag check fails.
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &length,
                                reinterpret_cast<const unsigned char *>(kPrefix.constData()),
                                int(kPrefix.size())) == 1 &&
              EVP_DecryptUpdate(ctx.get(), plainData, &length, cipherText, cipherSize) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1;
    int total = length;
    // This is the step that checks the tag. Until it succeeds the bytes in plain are unverified,
    // so on failure they are wiped and not returned.
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), plainData + total, &length) == 1;
    if (!ok) {
        OPENSSL_cleanse(plain.data(), size_t(plain.size()));
        fail(QStringLiteral("stored secret does not open with the key in %1").arg(keyFile_));
    }
    total += length;
    const QString clear = QString::fromUtf8(plain.constData(), total);
    OPENSSL_cleanse(plain.data(), size_t(plain.size()));
    return clear;
}

bool isProtected(const QString &stored)
{
    return stored.startsWith(QLatin1String(kPrefix));
}

bool looksProtected(const QString &stored)
{
    // The scheme's name near the start in any case or spelling of the marks around it, or
    // any "$name$version$" head.
    static const QRegularExpression scheme(QStringLiteral("^\\s*\\$[A-Za-z0-9_-]+\\$[0-9]+\\$"));
    // The prefix has 10 characters, so the name must lie within the first 14. " $AESGCM$1$" is
    // caught here although isProtected(), which wants the exact prefix, says no.
    return stored.left(int(kPrefix.size()) + 4).contains(QLatin1String("aesgcm"), Qt::CaseInsensitive) ||
           scheme.match(stored).hasMatch();
}

void setKeyFolder(const QString &folder)
{
    QMutexLocker lock(&keyFolderMutex());
    keyFolderSetting() = folder;
}

QString keyFolder()
{
    // The lock is held until the return value has been copied, so a setKeyFolder() in another
    // thread cannot change the string meanwhile.
    QMutexLocker lock(&keyFolderMutex());
    if (!keyFolderSetting().isEmpty())
        return keyFolderSetting();
    return platform::core::programFolder();
}

QString protect(const QString &clearText)
{
    // The folder is looked up on each call, so a change by setKeyFolder() counts from the next
    // call; values protected before it still need the key in the earlier folder.
    return SecretBox(keyFolder()).protect(clearText);
}

QString unprotect(const QString &stored)
{
    return SecretBox(keyFolder()).unprotect(stored);
}

} // namespace platform::secret
