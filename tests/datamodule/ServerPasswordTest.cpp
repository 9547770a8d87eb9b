// The passwords of the installation's server sections, [Download] and [Upload], read through one
// function: a clear one of an earlier file protected as it is read.

#include "data/logic/InstallationSettings.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/secret/Secret.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Reading a clear password also rewrites it in protected form, so the caller gets the plain text
// while the file stops holding it. The loop runs the same steps for both sections, because one
// function serves them.
TEST(ServerPassword, AClearPasswordIsGivenAndStoredProtectedInEitherSection)
{
    for (const QString &section : {QStringLiteral("Download"), QStringLiteral("Upload")}) {
        SCOPED_TRACE(section.toStdString());
        QTemporaryDir dir;
        const QString folder = dir.path();
        platform::ini::IniFile ini(platform::core::joinPath(folder, QStringLiteral("KorvelLone.ini")));
        const QString other =
            section == QLatin1String("Download") ? QStringLiteral("Upload") : QStringLiteral("Download");
        ini.writeString(section, QStringLiteral("Password"), QStringLiteral("Vyf-5!"));
        // Clear as well, so a read that converted the whole file instead of the requested section
        // would be noticed.
        ini.writeString(other, QStringLiteral("Password"), QStringLiteral("ander"));

        EXPECT_EQ(data::serverPassword(folder, section), QStringLiteral("Vyf-5!"));
        const QString stored = ini.readString(section, QStringLiteral("Password"));
        EXPECT_TRUE(platform::secret::isProtected(stored));
        // Opened with a SecretBox made for the same folder, which shows that the stored value is
        // the original password and not merely something that looks protected.
        EXPECT_EQ(platform::secret::SecretBox(folder).unprotect(stored), QStringLiteral("Vyf-5!"));
        // Read again from its protected form; the other section is left as it was.
        EXPECT_EQ(data::serverPassword(folder, section), QStringLiteral("Vyf-5!"));
        // The second read must not protect the value again, so the stored text stays the same.
        EXPECT_EQ(ini.readString(section, QStringLiteral("Password")), stored);
        EXPECT_EQ(ini.readString(other, QStringLiteral("Password")), QStringLiteral("ander"));
    }
}

// A protected value that cannot be opened gives an empty password. It must stay in the file
// untouched and not be taken for clear text and protected once more.
TEST(ServerPassword, AValueThatDoesNotOpenGivesNoPasswordAndStays)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    QTemporaryDir elsewhere;
    // Protected for another folder, so the box of this folder cannot open it.
    const QString foreign = platform::secret::SecretBox(elsewhere.path()).protect(QStringLiteral("geheim"));
    platform::ini::IniFile ini(platform::core::joinPath(folder, QStringLiteral("KorvelLone.ini")));
    ini.writeString(QStringLiteral("Upload"), QStringLiteral("Password"), foreign);
    EXPECT_EQ(data::serverPassword(folder, QStringLiteral("Upload")), QString());
    EXPECT_EQ(ini.readString(QStringLiteral("Upload"), QStringLiteral("Password")), foreign);
    EXPECT_EQ(data::serverPassword(folder, QStringLiteral("Download")), QString());
    // Reading a missing password must not create an empty key.
    EXPECT_FALSE(ini.keyExists(QStringLiteral("Download"), QStringLiteral("Password")));
}

} // namespace
