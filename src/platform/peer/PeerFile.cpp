#include "platform/peer/PeerFile.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace platform::peer {

using core::IoError;

namespace {

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Line and character (1-based) of the first character outside Windows-1252.
QString firstUnmappable(const QStringList &lines)
{
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QString &line = lines.at(l);
        for (qsizetype i = 0; i < line.size(); ++i) {
            char32_t code = line.at(i).unicode();
            qsizetype length = 1;
            if (line.at(i).isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()) {
                code = QChar::surrogateToUcs4(line.at(i), line.at(i + 1));
                length = 2;
            }
            if (!core::isWindows1252(line.mid(i, length)))
                return QStringLiteral("line %1, character %2: \"%3\" (U+%4) has no Windows-1252 code")
                    .arg(l + 1)
                    .arg(i + 1)
                    .arg(line.mid(i, length))
                    .arg(QString::number(quint32(code), 16).toUpper().rightJustified(4, QLatin1Char('0')));
            i += length - 1;
        }
    }
    return QString();
}

// Makes a rename durable; a folder that cannot be synced still holds the renamed file.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

PeerFile &PeerFile::add(const QString &line)
{
    m_lines.append(line);
    return *this;
}

QByteArray PeerFile::toBytes() const
{
    return encode(QString());
}

QByteArray PeerFile::encode(const QString &path) const
{
    if (m_options.encoding == Encoding::Windows1252 && m_options.unmappable == Unmappable::Fail) {
        const QString problem = firstUnmappable(m_lines);
        if (!problem.isEmpty())
            throw IoError(problem, path);
    }
    const QByteArray lineEnd =
        m_options.lineEnd == LineEnd::CrLf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    QByteArray bytes;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        bytes += m_options.encoding == Encoding::Utf8 ? m_lines.at(i).toUtf8()
                                                      : core::toWindows1252(m_lines.at(i));
        if (m_options.endsWithLineEnd || i + 1 < m_lines.size())
            bytes += lineEnd;
    }
    return bytes;
}

void PeerFile::write(const QString &path) const
{
    const QByteArray bytes = encode(path);
    const QFileInfo target(path);

    // Removed by its destructor unless the rename below has taken it.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw IoError(temp.errorString(), path);
    const auto permissions = target.isFile() ? target.permissions()
                                             : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                   QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
    if (!temp.setPermissions(permissions) || temp.write(bytes) != bytes.size() || !temp.flush())
        throw IoError(temp.errorString(), path);
    if (::fsync(temp.handle()) != 0)
        throw IoError::fromErrno(errno, path);
    temp.close();

    std::error_code error;
    std::filesystem::rename(fsPath(temp.fileName()), fsPath(target.absoluteFilePath()), error);
    if (error)
        throw IoError::fromErrno(error.value(), path);
    temp.setAutoRemove(false);
    syncFolder(target.absolutePath());
}

} // namespace platform::peer
