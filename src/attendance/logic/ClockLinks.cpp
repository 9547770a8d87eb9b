#include "attendance/logic/ClockLinks.h"

#include "data/logic/InstallationSettings.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"

#include <QFileInfo>

namespace attendance {

ClockVideo videoOfStep(int step)
{
    if (step <= 1)
        return ClockVideo::Step1;
    if (step <= 6)
        return ClockVideo::Steps2to6;
    if (step <= 8)
        return ClockVideo::Steps7and8;
    return ClockVideo::Step9;
}

QString clockVideoKey(ClockVideo video)
{
    switch (video) {
    case ClockVideo::Step1:
        return QStringLiteral("Step1");
    case ClockVideo::Steps2to6:
        return QStringLiteral("Steps2to6");
    case ClockVideo::Steps7and8:
        return QStringLiteral("Steps7and8");
    case ClockVideo::Step9:
        return QStringLiteral("Step9");
    case ClockVideo::ClockData:
        break;
    }
    return QStringLiteral("ClockData");
}

std::optional<QUrl> clockVideo(const QString &programFolder, ClockVideo video)
{
    const platform::ini::IniFile ini(platform::core::joinPath(programFolder, data::InstallationSettingsFile));
    const QString text = ini.readString(QStringLiteral("ClockVideos"), clockVideoKey(video)).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme(); // in small letters
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString clockManualFile(ClockManual manual)
{
    switch (manual) {
    case ClockManual::MountedScanner:
        return QStringLiteral("3800P_MountedScanner.pdf");
    case ClockManual::PortableScanner:
        return QStringLiteral("3800P_PortableScanner.pdf");
    case ClockManual::FacialScanner:
        break;
    }
    return QStringLiteral("HX2600_FacialScanner.pdf");
}

QString clockManual(const QString &homeFolder, ClockManual manual)
{
    const QString path = platform::core::findEntryNoCase(homeFolder, clockManualFile(manual));
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

} // namespace attendance
