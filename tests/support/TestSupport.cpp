#include "support/TestSupport.h"

#include <QDir>
#include <QtGlobal>

namespace testsupport {

QString sourceDir()
{
    return qEnvironmentVariable("KORVEL_SOURCE_DIR", QStringLiteral(KORVEL_SOURCE_DIR_DEFAULT));
}

QString binDir()
{
    return qEnvironmentVariable("KORVEL_BIN_DIR", QStringLiteral(KORVEL_BIN_DIR_DEFAULT));
}

QString fixturePath(const QString &relative)
{
    return QDir(sourceDir()).filePath(QStringLiteral("tests/fixtures/") + relative);
}

} // namespace testsupport
