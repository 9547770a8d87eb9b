/*
 * Copies a file block by block, overwriting the destination and forcing it to disk before
 * returning. The three public functions share one copy routine and differ in what they do when the
 * source cannot be opened: throw, write its name to a log, or return quietly. Once the source is
 * open, a read or write failure throws from all three, and a partly written destination is left
 * behind.
 */
#include "data/logic/BlockCopy.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <array>
#include <cerrno>

#include <unistd.h>

namespace data {

using platform::core::IoError;

namespace {

bool openSource(QFile &source)
{
    return source.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

// The same file under two names: truncating the destination would destroy the source, and
// its contents are already in place.
bool isSameFile(const QString &source, const QString &destination)
{
    const QString a = QFileInfo(source).canonicalFilePath();
    // A path that does not exist has an empty canonical form, so a new destination never matches.
    return !a.isEmpty() && a == QFileInfo(destination).canonicalFilePath();
}

void copyOpened(QFile &source, const QString &destination)
{
    // Has to come before the open below, which truncates.
    if (isSameFile(source.fileName(), destination))
        return;
    QFile target(destination);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw IoError::fromFile(target);
    std::array<char, CopyBlockSize> block;
    for (;;) {
        const qint64 read = source.read(block.data(), qint64(block.size()));
        if (read < 0)
            throw IoError::fromFile(source);
        // End of the source; an empty one still leaves an empty destination.
        if (read == 0)
            break;
        const qint64 written = target.write(block.data(), read);
        if (written != read) {
            if (target.error() != QFileDevice::NoError)
                throw IoError::fromFile(target);
            // A short write without a reported error is treated as a full disk.
            throw IoError::fromErrno(ENOSPC, destination);
        }
    }
    source.close();
    // On the disk before the caller renames the folder it lies in into place.
    if (::fsync(target.handle()) != 0)
        throw IoError::fromErrno(errno, destination);
    target.close();
    if (target.error() != QFileDevice::NoError)
        throw IoError::fromFile(target);
}

} // namespace

QString CopyingCaption(const QString &destination, bool eng)
{
    return (eng ? QStringLiteral("Copying ... ") : QStringLiteral("Kopieër ... ")) + destination;
}

void CopyFileBlocks(const CopyStatus &showStatus, const QString &source, const QString &destination, bool eng)
{
    // Shown before the source is opened, so the caption appears even when that open then throws.
    if (showStatus)
        showStatus(CopyingCaption(destination, eng));
    QFile input(source);
    if (!openSource(input))
        throw IoError::fromFile(input);
    copyOpened(input, destination);
}

void CopyFileLogged(const QString &source, const QString &destination, QIODevice &errorLog)
{
    QFile input(source);
    if (!openSource(input)) {
        const QByteArray line = platform::core::encodeLines({source});
        if (errorLog.write(line) != line.size()) {
            // The log can be any device; only a file device carries the details fromFile needs,
            // others give just their error text.
            const auto *file = qobject_cast<QFileDevice *>(&errorLog);
            throw file ? IoError::fromFile(*file) : IoError(errorLog.errorString());
        }
        return;
    }
    copyOpened(input, destination);
}

void CopyFileByBlocks(const QString &source, const QString &destination)
{
    QFile input(source);
    if (!openSource(input))
        return;
    copyOpened(input, destination);
}

} // namespace data
