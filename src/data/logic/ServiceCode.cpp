/*
 * Keeps the service code as a hash in the installation settings and checks typed codes against it.
 * A check fetches the hash through serviceCodeHash, which converts an unset or clear value on the
 * way, so even a check can write to the settings file.
 */
#include "data/logic/ServiceCode.h"

#include "data/logic/InstallationSettings.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/secret/PasswordHash.h"

#include <exception>

namespace data {

namespace {

const QString kSection = QStringLiteral("WAGWOORD");
const QString kServiceCodeKey = QStringLiteral("DIENSKODE");
const QString kShippedServiceCode = QStringLiteral("0386");

// One check a command: about 25 ms.
constexpr int kServiceCodeHashIterations = 100000;

} // namespace

QString serviceCodeHash(const QString &programFolder)
{
    platform::ini::IniFile ini(platform::core::joinPath(programFolder, InstallationSettingsFile));
    QString stored = ini.readString(kSection, kServiceCodeKey);
    // Already hashed: returned untouched, as hashing it again would make the hash itself the code.
    if (platform::secret::isPasswordHash(stored))
        return stored;
    const QString clear = stored.isEmpty() ? kShippedServiceCode : stored;
    stored = platform::secret::hashPassword(clear, kServiceCodeHashIterations);
    try {
        ini.writeString(kSection, kServiceCodeKey, stored);
    } catch (const std::exception &) {
        // A read-only installation keeps the setting as it is; the check works all the same.
    }
    return stored;
}

bool checkServiceCode(const QString &programFolder, const QString &typed)
{
    // An empty entry is refused first, so it neither costs a hash nor touches the settings.
    return !typed.isEmpty() && platform::secret::checkPassword(typed, serviceCodeHash(programFolder));
}

} // namespace data
