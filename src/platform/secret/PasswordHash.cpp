/*
 * Turns log-in passwords into salted PBKDF2 hashes and checks passwords against them later.
 * hashPassword() draws a fresh salt and joins method, cost, salt and hash into one string; parse()
 * takes such a string apart, and checkPassword() derives again with the salt and cost found in it.
 * As each string carries its own cost, a new default leaves older strings checkable.
 */
#include "platform/secret/PasswordHash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace platform::secret {

namespace {

// hashPassword() clamps to these bounds and parse() refuses a cost outside them. Narrowing them
// would turn away strings already stored with a cost that no longer fits.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;
constexpr int kSaltSize = 16;
constexpr int kHashSize = 32;
const QString kMethod = QStringLiteral("pbkdf2-sha256");
constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray secret = password.toUtf8();
    QByteArray hash(kHashSize, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), kHashSize,
                          reinterpret_cast<unsigned char *>(hash.data())) != 1)
        throw std::runtime_error("password hashing failed");
    return hash;
}

struct Parsed
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// out is meaningful only when this returns true, as iterations is already written when a later
// test fails.
bool parse(const QString &stored, Parsed &out)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kMethod)
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < kMinIterations || out.iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                     kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                     kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    // The hash must be exactly kHashSize bytes, because checkPassword() compares that many without
    // looking at the length again.
    if (!salt || !hash || salt.decoded.size() < 8 || hash.decoded.size() != kHashSize)
        return false;
    out.salt = salt.decoded;
    out.hash = hash.decoded;
    return true;
}

} // namespace

QString hashPassword(const QString &password, int iterations)
{
    iterations = qBound(kMinIterations, iterations, kMaxIterations);
    QByteArray salt(kSaltSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltSize) != 1)
        throw std::runtime_error("no random bytes for a salt");
    const QByteArray hash = derive(password, salt, iterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kMethod)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64(kBase64)), QString::fromLatin1(hash.toBase64(kBase64)));
}

bool checkPassword(const QString &password, const QString &stored)
{
    Parsed parsed;
    if (!parse(stored, parsed))
        return false;
    const QByteArray hash = derive(password, parsed.salt, parsed.iterations);
    // The comparison takes the same time wherever the first differing byte lies, which memcmp does
    // not promise.
    return CRYPTO_memcmp(hash.constData(), parsed.hash.constData(), kHashSize) == 0;
}

bool isPasswordHash(const QString &stored)
{
    Parsed parsed;
    return parse(stored, parsed);
}

} // namespace platform::secret
