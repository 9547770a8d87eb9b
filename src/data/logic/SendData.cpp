/*
 * Replaces the uploader's instruction file through a QSaveFile, which takes the place of the old
 * file only at commit.
 */
#include "data/logic/SendData.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"
#include "platform/core/Paths.h"

#include <QDir>
#include <QSaveFile>

namespace data {

void writeSendData(const QString &folder, const QString &kind, const QString &path)
{
    QSaveFile file(platform::core::entryPath(folder, SendDataFile));
    if (!file.open(QIODevice::WriteOnly))
        throw platform::core::IoError(file.errorString(), file.fileName());
    file.write(platform::core::toWindows1252(kind + QDir::toNativeSeparators(path) + QStringLiteral("\r\n")));
    // A failed write above is reported here too, since commit then refuses to replace the file.
    if (!file.commit())
        throw platform::core::IoError(file.errorString(), file.fileName());
}

} // namespace data
