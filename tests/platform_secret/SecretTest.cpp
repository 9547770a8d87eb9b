/*
 * Checks the encryption of stored secrets with a key kept in a file named Secret.key. SecretBox
 * works on the folder it is given, and the free functions protect and unprotect do the same for a
 * current key folder. The key file comes into being with the first protect, after which boxes on
 * the same folder can read each other's values. The tests cover round trips, clear values,
 * simultaneous first use, and values or key files that must be refused.
 */
#include <gtest/gtest.h>

#include "platform/secret/Secret.h"

#include "platform/core/Paths.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <thread>
#include <vector>

using namespace platform::secret;

namespace {

class SecretTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
};

TEST_F(SecretTest, ProtectedValuesRoundTripAndHideTheSecret)
{
    const SecretBox box(folder.path());
    for (const QString &secret :
         {QStringLiteral("app-password 1234"), QStringLiteral("Wägwoord €5 \"quoted\" =;[]"),
          QStringLiteral("x"), QString(200, QLatin1Char('z'))}) {
        SCOPED_TRACE(secret.toStdString());
        const QString stored = box.protect(secret);
        EXPECT_TRUE(isProtected(stored));
        // A single character such as "x" may turn up in the encoded text by chance, so only longer
        // secrets are searched for.
        if (secret.size() > 3) {
            EXPECT_FALSE(stored.contains(secret));
        }
        // The stored value has to stay on one line, also for the secret of 200 characters.
        EXPECT_FALSE(stored.contains(QLatin1Char('\n')));
        EXPECT_NE(stored, box.protect(secret)); // a fresh nonce every time
        EXPECT_EQ(box.unprotect(stored), secret);
        // Another instance on the same folder reads it with the same key file.
        EXPECT_EQ(SecretBox(folder.path()).unprotect(stored), secret);
    }
    // Empty text passes through unchanged both ways instead of becoming an encrypted empty value.
    EXPECT_EQ(box.protect(QString()), QString());
    EXPECT_EQ(box.unprotect(QString()), QString());
}

TEST_F(SecretTest, ClearValuesOfEarlierVersionsAreReadAsTheyStand)
{
    const SecretBox box(folder.path());
    for (const QString &legacy :
         {QStringLiteral("KLAWERO"), QStringLiteral("my gmail pw"), QStringLiteral("$aes")}) {
        // Even "$aes", which begins like the prefix of a protected value, counts as clear text.
        EXPECT_FALSE(isProtected(legacy));
        EXPECT_EQ(box.unprotect(legacy), legacy);
    }
    // Reading clear values needs no key, so none is made.
    EXPECT_FALSE(QFileInfo::exists(box.keyFilePath()));
}

TEST_F(SecretTest, KeyFileIsMadeOnceAndOnlyItsOwnerMayReadIt)
{
    const SecretBox box(folder.path());
    const QString stored = box.protect(QStringLiteral("secret"));
    const QString keyFile = QDir(folder.path()).filePath(QStringLiteral("Secret.key"));
    ASSERT_EQ(box.keyFilePath(), keyFile);
    EXPECT_EQ(QFileInfo(keyFile).size(), 32);
    // Qt reports the rights of the current user beside those of the owner, and here they are the
    // same person, so both pairs of flags are expected.
    EXPECT_EQ(QFile::permissions(keyFile), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadUser | QFileDevice::WriteUser);
    QFile file(keyFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray key = file.readAll();
    file.close();

    // A second protect must reuse the key, since a new one would make every value stored earlier
    // unreadable.
    box.protect(QStringLiteral("another"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), key);
    file.close();

    // A key file left readable by others is restricted when next read.
    QFile::setPermissions(keyFile,
                          QFile::permissions(keyFile) | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_EQ(box.unprotect(stored), QStringLiteral("secret"));
    EXPECT_FALSE(QFile::permissions(keyFile) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Hidden files are listed too, so a leftover temporary file would show up.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Secret.key"});
}

TEST_F(SecretTest, ConcurrentFirstUsesAgreeOnOneKey)
{
    // Each thread writes only its own element of stored, so the array needs no lock; it is read
    // after all threads have been joined.
    constexpr int kThreads = 8;
    QString stored[kThreads];
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // An exception that leaves a thread function ends the whole program. The message takes
            // the value's place instead and makes the check below fail.
            try {
                // Every thread makes its own box, so the threads share nothing but the folder and
                // have to agree on the key through the file.
                stored[i] = SecretBox(folder.path()).protect(QStringLiteral("pw %1").arg(i));
            } catch (const SecretError &e) {
                stored[i] = QString::fromStdString(e.what());
            }
        });
    for (std::thread &t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(SecretBox(folder.path()).unprotect(stored[i]), QStringLiteral("pw %1").arg(i));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Secret.key"});
}

TEST_F(SecretTest, AValueWhosePrefixWasAlteredIsRefusedNotTakenAsClearText)
{
    const SecretBox box(folder.path());
    const QString stored = box.protect(QStringLiteral("secret"));
    // Cuts off the prefix of 10 characters, leaving the encrypted part to be put behind each
    // altered prefix.
    const QString body = stored.mid(QStringLiteral("$aesgcm$1$").size());
    for (const QString &altered : {QStringLiteral("$aesgcm$2$") + body, QStringLiteral("$AESGCM$1$") + body,
                                   QStringLiteral("aesgcm$1$") + body, QStringLiteral("$aesgcm1$") + body,
                                   QStringLiteral(" $aesgcm$1$") + body, QStringLiteral("$aesgcn$1$") + body,
                                   QStringLiteral("$aesgcm$$") + body}) {
        SCOPED_TRACE(altered.toStdString());
        EXPECT_FALSE(isProtected(altered));
        // The two functions disagree on purpose: isProtected wants the exact prefix, while
        // looksProtected also knows a damaged one. That lets unprotect throw instead of handing
        // back the encrypted text as if it were the secret.
        EXPECT_TRUE(looksProtected(altered));
        EXPECT_THROW(box.unprotect(altered), SecretError);
    }
    // Clear values that merely hold a dollar sign are still clear.
    for (const QString &clear :
         {QStringLiteral("$ecret"), QStringLiteral("pa$$word"), QStringLiteral("$5$")}) {
        EXPECT_FALSE(looksProtected(clear)) << clear.toStdString();
        EXPECT_EQ(box.unprotect(clear), clear);
    }
}

TEST_F(SecretTest, TamperedOrForeignValuesAreRefused)
{
    const SecretBox box(folder.path());
    const QString stored = box.protect(QStringLiteral("secret"));

    QString tampered = stored;
    const qsizetype at = tampered.size() - 10;
    // Swaps one character for another of the same alphabet, so the length and prefix stay right
    // and only the content is wrong.
    tampered[at] = tampered[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_THROW(box.unprotect(tampered), SecretError);
    EXPECT_THROW(box.unprotect(stored.left(stored.size() - 8)), SecretError);
    EXPECT_THROW(box.unprotect(QStringLiteral("$aesgcm$1$not base64!")), SecretError);

    // Another installation's key does not open it.
    QTemporaryDir other;
    // This call creates the other folder's key file. Without it the next line would throw because
    // of a missing key and prove nothing about a different one.
    SecretBox(other.path()).protect(QStringLiteral("makes the other key"));
    EXPECT_THROW(SecretBox(other.path()).unprotect(stored), SecretError);

    // A lost key file is an error, never a silent new key.
    QFile::remove(box.keyFilePath());
    EXPECT_THROW(box.unprotect(stored), SecretError);
    EXPECT_FALSE(QFileInfo::exists(box.keyFilePath()));

    // Five bytes stand where a key has 32. Here protect must throw too, rather than encrypt with a
    // damaged key.
    QFile damaged(box.keyFilePath());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("short");
    damaged.close();
    EXPECT_THROW(box.protect(QStringLiteral("secret")), SecretError);
}

TEST_F(SecretTest, FreeFunctionsUseTheProgramFolderUnlessAnotherKeyFolderIsSet)
{
    {
        QTemporaryDir programFolder;
        // Declared after programFolder, so it is destroyed first, while that folder still exists.
        testsupport::SavedFolders saved;
        platform::core::setProgramFolder(programFolder.path());
        // Compares as QDir, so two spellings of the same path count as equal.
        EXPECT_EQ(QDir(keyFolder()), QDir(programFolder.path()));
        EXPECT_EQ(unprotect(protect(QStringLiteral("lock"))), QStringLiteral("lock"));
        EXPECT_TRUE(QFileInfo::exists(QDir(programFolder.path()).filePath(QStringLiteral("Secret.key"))));
    }

    setKeyFolder(folder.path());
    const QString stored = protect(QStringLiteral("download account"));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("Secret.key"))));
    // A box on the folder opens what the free function wrote, which shows that both use the same
    // key file and format.
    EXPECT_EQ(SecretBox(folder.path()).unprotect(stored), QStringLiteral("download account"));
    EXPECT_EQ(unprotect(stored), QStringLiteral("download account"));
    EXPECT_EQ(keyFolder(), folder.path());
    // The key folder is a setting that outlives this test, so it is cleared before the temporary
    // folder goes away.
    setKeyFolder(QString());
}

} // namespace
