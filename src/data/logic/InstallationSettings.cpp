#include "data/logic/InstallationSettings.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"

namespace data {

QString statisticsSite(const QString &programFolder)
{
    const platform::ini::IniFile ini(platform::core::joinPath(programFolder, InstallationSettingsFile));
    return ini.readString(QStringLiteral("Links"), QStringLiteral("StatisticsSite"));
}

} // namespace data
