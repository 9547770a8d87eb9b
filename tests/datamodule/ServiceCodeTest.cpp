/*
 * Checks how the service code is verified against the settings file of an installation folder. The
 * first check stores a hash, made from the shipped code or from a clear code found in the file,
 * and later checks compare with that hash. Where the file cannot be written, the shipped code
 * still decides.
 */
#include "data/logic/ServiceCode.h"

#include "platform/core/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class ServiceCodeTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Members are initialised in the order of declaration, so dir must come before folder, and
    // folder before ini.
    QString folder = dir.path();
    QString ini = platform::core::joinPath(folder, QStringLiteral("KorvelLone.ini"));
};

TEST_F(ServiceCodeTest, AFreshSettingsFileGetsTheShippedCodeAsAHashOnly)
{
    EXPECT_TRUE(data::checkServiceCode(folder, QStringLiteral("0386")));
    const QByteArray settings = testsupport::readFile(ini);
    EXPECT_TRUE(settings.contains("DIENSKODE=pbkdf2-sha256$"));
    EXPECT_FALSE(settings.contains("0386"));
    // Further checks leave the stored hash as it is.
    for (const QString &typed :
         {QStringLiteral("0387"), QStringLiteral(""), QStringLiteral("386"), QStringLiteral("0386 ")})
        EXPECT_FALSE(data::checkServiceCode(folder, typed)) << typed.toStdString();
    EXPECT_TRUE(data::checkServiceCode(folder, QStringLiteral("0386")));
    // Byte for byte the same after four wrong codes and a right one. The rejected "386" and "0386
    // " show that codes are compared as text, not as numbers.
    EXPECT_EQ(testsupport::readFile(ini), settings);
}

TEST_F(ServiceCodeTest, AHandWrittenClearCodeIsHashedAtTheFirstCheck)
{
    testsupport::writeFile(ini, "[WAGWOORD]\r\nDIENSKODE=7712\r\n");
    // The first check uses a wrong code on purpose: the clear code is hashed even when the check
    // fails, and it replaces the shipped one.
    EXPECT_FALSE(data::checkServiceCode(folder, QStringLiteral("0386")));
    const QByteArray settings = testsupport::readFile(ini);
    EXPECT_TRUE(settings.contains("DIENSKODE=pbkdf2-sha256$"));
    EXPECT_FALSE(settings.contains("7712"));
    EXPECT_TRUE(data::checkServiceCode(folder, QStringLiteral("7712")));
}

TEST_F(ServiceCodeTest, AnUnwritableSettingsFileStillChecksTheShippedCode)
{
    // The parent folders do not exist either, so no settings file can be created here, and the
    // check must not create the folders.
    const QString missing = platform::core::joinPath(folder, QStringLiteral("no/such/folder"));
    EXPECT_TRUE(data::checkServiceCode(missing, QStringLiteral("0386")));
    EXPECT_FALSE(data::checkServiceCode(missing, QStringLiteral("0387")));
    EXPECT_FALSE(QFileInfo::exists(platform::core::joinPath(missing, QStringLiteral("KorvelLone.ini"))));
}

} // namespace
