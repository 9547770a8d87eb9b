/*
 * Gives tests their paths, whole-file reading and writing, repeatable bytes and a guard for the
 * process-wide folders. The two root folders come from environment variables, with defaults
 * compiled in. writeFile throws on failure, while readFile gives the same empty array for an
 * unreadable file as for an empty one.
 */
#include "support/TestSupport.h"

#include "platform/core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtGlobal>

#include <stdexcept>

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

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Without flush() a write error could go unnoticed until the file object closes.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Two calls with the same size give equal bytes; data that must differ needs different sizes.
    QRandomGenerator generator{quint32(size)};
    for (char &b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

SavedFolders::SavedFolders()
    : home_(platform::core::homeFolder()), program_(platform::core::programFolderSetting()),
      current_(QDir::currentPath())
{
}

SavedFolders::~SavedFolders()
{
    QDir::setCurrent(current_);
    platform::core::setProgramFolder(program_);
    platform::core::setHomeFolder(home_);
}

} // namespace testsupport
