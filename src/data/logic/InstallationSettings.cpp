#include "data/logic/InstallationSettings.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/secret/PasswordHash.h"
#include "platform/secret/Secret.h"

#include <exception>

namespace data {

platform::textprint::Settings installationPrinters(const QString &programFolder)
{
    return platform::textprint::readSettings(
        platform::core::joinPath(programFolder, InstallationSettingsFile));
}

QString serverPassword(const QString &programFolder, const QString &section)
{
    const QString key = QStringLiteral("Password");
    platform::ini::IniFile ini(platform::core::joinPath(programFolder, InstallationSettingsFile));
    const QString stored = ini.readString(section, key);
    QString password;
    try {
        const platform::secret::SecretBox box(programFolder);
        password = box.unprotect(stored);
        if (!stored.isEmpty() && !platform::secret::isProtected(stored))
            ini.writeString(section, key, box.protect(password));
    } catch (const std::exception &) {
        // A value that does not open under this installation's key, or a file that cannot be
        // written back: the log-in then fails like any refused one, or uses the clear value.
    }
    return password;
}

QString statisticsSite(const QString &programFolder)
{
    const platform::ini::IniFile ini(platform::core::joinPath(programFolder, InstallationSettingsFile));
    return ini.readString(QStringLiteral("Links"), QStringLiteral("StatisticsSite"));
}

namespace {

const QString kPasswordSection = QStringLiteral("WAGWOORD");
const QString kRawTableKey = QStringLiteral("TABELWAGWOORD");
const QString kShippedRawTablePassword = QStringLiteral("KLAWERO");

// One check a click: about 25 ms.
constexpr int kRawTableHashIterations = 100000;

} // namespace

QString rawTablePasswordHash(const QString &programFolder)
{
    platform::ini::IniFile ini(platform::core::joinPath(programFolder, InstallationSettingsFile));
    QString stored = ini.readString(kPasswordSection, kRawTableKey);
    if (platform::secret::isPasswordHash(stored))
        return stored;
    const QString clear = stored.isEmpty() ? kShippedRawTablePassword : stored;
    stored = platform::secret::hashPassword(clear, kRawTableHashIterations);
    try {
        ini.writeString(kPasswordSection, kRawTableKey, stored);
    } catch (const std::exception &) {
        // A read-only installation keeps the setting as it is; the check works all the same.
    }
    return stored;
}

bool checkRawTablePassword(const QString &programFolder, const QString &typed)
{
    return !typed.isEmpty() && platform::secret::checkPassword(typed, rawTablePasswordHash(programFolder));
}

} // namespace data
