/*
 * Checks how passwords are hashed, recognised and compared, all through one stored text whose
 * parts stand between dollar signs: method, cost, salt and hash. The first test goes from password
 * to stored text and back to a check; the second takes a stored text apart and builds broken ones
 * from its parts.
 */
#include <gtest/gtest.h>

#include "platform/secret/PasswordHash.h"

#include <QStringList>

using namespace platform::secret;

namespace {

TEST(PasswordHash, MatchesOnlyTheSamePasswordAndSaltsEveryHash)
{
    const QString stored = hashPassword(QStringLiteral("Geheim1"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$600000$"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("Geheim1")));
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_TRUE(checkPassword(QStringLiteral("Geheim1"), stored));
    // Case, a missing character and a trailing blank all count, so the password is neither trimmed
    // nor folded before hashing.
    for (const QString &wrong :
         {QStringLiteral("geheim1"), QStringLiteral("Geheim"), QStringLiteral("Geheim1 "), QString()})
        EXPECT_FALSE(checkPassword(wrong, stored)) << wrong.toStdString();
    // The salt makes two hashes of one password differ, so a stored value can be checked only
    // through checkPassword, not by hashing again and comparing.
    EXPECT_NE(hashPassword(QStringLiteral("Geheim1")), stored);

    // A stored cost other than the default is honoured.
    const QString cheaper = hashPassword(QStringLiteral("Geheim1"), 20000);
    EXPECT_TRUE(cheaper.startsWith(QStringLiteral("pbkdf2-sha256$20000$"))) << cheaper.toStdString();
    EXPECT_TRUE(checkPassword(QStringLiteral("Geheim1"), cheaper));
    EXPECT_FALSE(checkPassword(QStringLiteral("Geheim2"), cheaper));

    const QString unicode = hashPassword(QStringLiteral("Wägwoord"));
    EXPECT_TRUE(checkPassword(QStringLiteral("Wägwoord"), unicode));
    EXPECT_FALSE(checkPassword(QStringLiteral("Wagwoord"), unicode));
}

TEST(PasswordHash, ClearAndMalformedValuesAreNoHash)
{
    const QString stored = hashPassword(QStringLiteral("pw"));
    const QStringList parts = stored.split(QLatin1Char('$'));
    QString otherHash = parts[3];
    // An A becomes B and anything else becomes A, so the character is sure to change while the
    // length stays.
    otherHash[0] = otherHash[0] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const QString cases[] = {
        QStringLiteral("pw"), // clear value of an earlier version
        QString(),
        QStringLiteral("pbkdf2-sha256$600000$") + parts[2],                // hash missing
        QStringLiteral("pbkdf2-sha1$600000$") + parts[2] + '$' + parts[3], // unknown method
        QStringLiteral("pbkdf2-sha256$1$") + parts[2] + '$' + parts[3],    // cost too low to trust
        QStringLiteral("pbkdf2-sha256$600000$") + parts[2] + '$' + parts[3].left(20),
    };
    for (const QString &value : cases) {
        EXPECT_FALSE(isPasswordHash(value)) << value.toStdString();
        // The first case is the password itself in clear, and even that equal text is not
        // accepted.
        EXPECT_FALSE(checkPassword(QStringLiteral("pw"), value)) << value.toStdString();
    }
    const QString tampered = parts[0] + '$' + parts[1] + '$' + parts[2] + '$' + otherHash;
    // isPasswordHash judges the form alone; only checkPassword finds that the hash does not belong
    // to the password.
    EXPECT_TRUE(isPasswordHash(tampered));
    EXPECT_FALSE(checkPassword(QStringLiteral("pw"), tampered));
}

} // namespace
