#include "returns/logic/WarningsList.h"

#include "platform/core/Codec.h"
#include "platform/core/Paths.h"
#include "platform/peer/PeerFile.h"

#include <QFile>

namespace returns {

QString WarningsList::path() const
{
    return platform::core::entryPath(folder_, kWarningsFileName);
}

void WarningsList::write() const
{
    platform::peer::PeerFile file({.unmappable = platform::peer::Unmappable::Replace});
    for (const QString &line : lines_)
        file.add(line);
    file.write(path());
}

QString WarningsList::load(const QString &payrollFolder)
{
    QFile file(platform::core::findEntryNoCase(payrollFolder, kWarningsFileName));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return platform::core::decodeLines(file.readAll()).join(QLatin1Char('\n'));
}

} // namespace returns
