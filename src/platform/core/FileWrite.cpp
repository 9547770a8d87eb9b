#include "platform/core/FileWrite.h"

#include "platform/core/IoError.h"

#include <QFileDevice>

#include <csignal>

namespace platform::core {

void writeAll(QFileDevice &file, const QByteArray &bytes, const QString &path)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            throw IoError(file.errorString(), path);
        done += written;
    }
}

void flushAll(QFileDevice &file, const QString &path)
{
    // A short write leaves part of the buffer; each further try writes what remains, and one
    // that places nothing carries the system's reason.
    qint64 left = file.bytesToWrite();
    while (!file.flush()) {
        const qint64 now = file.bytesToWrite();
        if (now == 0 || now == left)
            throw IoError(file.errorString(), path);
        left = now;
    }
}

void failWritesBeyondTheFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace platform::core
