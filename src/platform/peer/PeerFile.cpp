/*
 * Turns lines into the bytes of a peer file and puts them in place with a rename, so a reader of
 * the target sees the old file or the complete new one. PeerFile keeps its lines in memory; its
 * write() checks them all and then feeds them to a PeerFileStream, which owns the temporary file.
 * A stream takes add() for each line and then one commit(); destroyed before that, it removes its
 * temporary file.
 */
#include "platform/peer/PeerFile.h"

#include "platform/core/Codec.h"
#include "platform/core/FileWrite.h"
#include "platform/core/IoError.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace platform::peer {

using core::IoError;

namespace {

// Uses the same byte encoding of names as QFile, so the rename finds the file that Qt created.
std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Character (1-based) of the first character of `line` outside Windows-1252, with the line's
// number, or an empty text.
QString unmappableIn(const QString &line, qint64 lineNumber)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        char32_t code = line.at(i).unicode();
        qsizetype length = 1;
        // A surrogate pair is tested and reported as one character; a lone half goes through as a
        // single unit.
        if (line.at(i).isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(line.at(i), line.at(i + 1));
            length = 2;
        }
        if (!core::isWindows1252(line.mid(i, length)))
            return QStringLiteral("line %1, character %2: \"%3\" (U+%4) has no Windows-1252 code")
                .arg(lineNumber)
                .arg(i + 1)
                .arg(line.mid(i, length))
                .arg(QString::number(quint32(code), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        i += length - 1;
    }
    return QString();
}

QByteArray lineEndBytes(LineEnd lineEnd)
{
    return lineEnd == LineEnd::CrLf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}

QByteArray encodeLine(const QString &line, const PeerFileOptions &options)
{
    return options.encoding == Encoding::Utf8 ? line.toUtf8() : core::toWindows1252(line);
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
    // There is no target here, so an IoError carries an empty path.
    return encode(QString());
}

QByteArray PeerFile::encode(const QString &path) const
{
    if (m_options.encoding == Encoding::Windows1252 && m_options.unmappable == Unmappable::Fail) {
        // All lines are checked before any is encoded, and the error counts lines from 1.
        for (qsizetype l = 0; l < m_lines.size(); ++l) {
            const QString problem = unmappableIn(m_lines.at(l), l + 1);
            if (!problem.isEmpty())
                throw IoError(problem, path);
        }
    }
    const QByteArray lineEnd = lineEndBytes(m_options.lineEnd);
    QByteArray bytes;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        bytes += encodeLine(m_lines.at(i), m_options);
        // Two lines give "A", end, "B" and, with endsWithLineEnd, one more end. No lines give no
        // bytes under either setting.
        if (m_options.endsWithLineEnd || i + 1 < m_lines.size())
            bytes += lineEnd;
    }
    return bytes;
}

void PeerFile::write(const QString &path) const
{
    // Checked whole first, so a bad line makes no temporary file at all.
    encode(path);
    PeerFileStream stream(path, m_options);
    for (const QString &line : m_lines)
        stream.add(line);
    stream.commit();
}

namespace {

// A threshold and not a limit: the line that reaches it is still added whole before the buffer is
// written.
constexpr qsizetype StreamBufferSize = 256 * 1024;

} // namespace

PeerFileStream::PeerFileStream(const QString &path, PeerFileOptions options)
    : m_path(path), m_options(options)
{
    // The temporary file goes into the target's own folder because a rename cannot cross file
    // systems. The leading dot hides it, and Qt replaces the X's to make the name unique.
    const QFileInfo target(path);
    // Removed by its destructor unless commit() has renamed it.
    m_temp = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.") +
                                              target.fileName() + QStringLiteral(".XXXXXX"));
    if (!m_temp->open())
        throw IoError(m_temp->errorString(), path);
}

// Defined here because the header only declares QTemporaryFile, and deleting it through the
// unique_ptr needs the full type.
PeerFileStream::~PeerFileStream() = default;

void PeerFileStream::add(const QString &line)
{
    if (m_committed)
        throw std::logic_error("PeerFileStream::add after commit");
    // Checked before the buffer or the count changes, so a refused line leaves nothing behind and
    // the stream can go on.
    if (m_options.encoding == Encoding::Windows1252 && m_options.unmappable == Unmappable::Fail) {
        const QString problem = unmappableIn(line, m_count + 1);
        if (!problem.isEmpty())
            throw IoError(problem, m_path);
    }
    // The line end is written ahead of every line but the first; whether the last line gets one is
    // settled in commit().
    if (m_count > 0)
        m_buffer += lineEndBytes(m_options.lineEnd);
    m_buffer += encodeLine(line, m_options);
    ++m_count;
    if (m_buffer.size() >= StreamBufferSize)
        flushBuffer();
}

void PeerFileStream::flushBuffer()
{
    if (m_buffer.isEmpty())
        return;
    core::writeAll(*m_temp, m_buffer, m_path);
    m_buffer.clear();
}

void PeerFileStream::commit()
{
    if (m_committed)
        throw std::logic_error("PeerFileStream::commit twice");
    // Adds the end that add() left off the last line; a stream without lines stays empty.
    if (m_options.endsWithLineEnd && m_count > 0)
        m_buffer += lineEndBytes(m_options.lineEnd);
    flushBuffer();

    const QFileInfo target(m_path);
    // QTemporaryFile makes files that only their owner can open. A replaced file passes on its
    // permissions; a new one gets read and write for the owner and read for everyone else.
    const auto permissions = target.isFile() ? target.permissions()
                                             : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                   QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
    // Empties Qt's own buffer first, since fsync covers only what has reached the descriptor.
    core::flushAll(*m_temp, m_path);
    if (!m_temp->setPermissions(permissions))
        throw IoError(m_temp->errorString(), m_path);
    // Must come before the rename: after a crash the target's name could otherwise stand on a file
    // whose content never reached the disk.
    if (::fsync(m_temp->handle()) != 0)
        throw IoError::fromErrno(errno, m_path);
    m_temp->close();

    std::error_code error;
    // Replaces an existing target in one step, which QFile::rename() refuses to do.
    std::filesystem::rename(fsPath(m_temp->fileName()), fsPath(target.absoluteFilePath()), error);
    if (error)
        throw IoError::fromErrno(error.value(), m_path);
    // Only after the rename has succeeded; every earlier throw leaves automatic removal on, and
    // the old target in place.
    m_temp->setAutoRemove(false);
    m_committed = true;
    syncFolder(target.absolutePath());
}

} // namespace platform::peer
