#include "platform/core/ExchangeFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::core {

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

namespace {

// Writes bytes over the file open on fd from its start and cuts it to their length where it was
// longer (size: its length before).
std::optional<QString> writeOver(int fd, const QByteArray &bytes, qint64 size)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return systemText(n < 0 ? errno : EIO);
        done += n;
    }
    if (size > bytes.size() && ::ftruncate(fd, off_t(bytes.size())) != 0)
        return systemText(errno);
    return std::nullopt;
}

std::optional<QString> openAndWrite(const QString &path, const std::function<QByteArray(qint64 size)> &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return systemText(errno);
    struct stat st = {};
    std::optional<QString> error;
    if (::fstat(fd, &st) != 0)
        error = systemText(errno);
    else
        error = writeOver(fd, bytes(qint64(st.st_size)), qint64(st.st_size));
    if (::close(fd) != 0 && errno != EINTR && !error)
        error = systemText(errno);
    return error;
}

} // namespace

std::optional<QString> overwriteFile(const QString &path, const QByteArray &bytes)
{
    return openAndWrite(path, [&](qint64) { return bytes; });
}

std::optional<QString> blankFile(const QString &path)
{
    constexpr qint64 kMostKept = 4096;
    return openAndWrite(path, [](qint64 size) {
        const qint64 length = size >= 2 && size <= kMostKept ? size : 2;
        return QByteArray(length - 2, ' ') + QByteArrayLiteral("\r\n");
    });
}

std::optional<QByteArray> readExchangeFile(const QString &path, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = systemText(errno);
        return std::nullopt;
    }
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = systemText(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(buffer, qsizetype(n));
    }
    ::close(fd);
    return bytes;
}

} // namespace platform::core
