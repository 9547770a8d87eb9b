#pragma once

// Files for peers: bank files, revenue-authority files, exports.
//
//   #include "platform/peer/PeerFile.h"
//   using namespace platform::peer;
//
//   PeerFile file;                                  // Windows-1252, CR LF, last line ended
//   file.add(FixedRecord()
//                .text(u"Record type"_s, u"D"_s, 1)
//                .digits(u"Branch"_s, branch, 6)           // "051001"; too long or not digits throws
//                .digits(u"Account"_s, account, 11)
//                .amount(u"Amount"_s, net, 11)             // rands as cents: 1234.56 -> "00000123456"
//                .text(u"Name"_s, name, 20)                // cut to 20, blank padded
//                .toString(80));                           // blank padded to the record length
//   file.add(CsvRecord().text(name).amount(net).number(hours, 2).toString());
//   file.write(folder.filePath(u"ACB.TXT"_s));     // temporary file, fsync, rename over the target
//
//   PeerFile csv({.encoding = Encoding::Utf8, .lineEnd = LineEnd::Lf, .endsWithLineEnd = false});
//
//   PeerFileStream big(path);                      // a file too large to hold: line by line
//   big.add(line);                                 // ... to a temporary file beside path
//   big.commit();                                  // fsync, rename; without it path stays as it was
//
// RecordError (a value a field cannot hold) comes from the records; write() throws
// platform::core::IoError naming the target, and then the target is as it was and no
// temporary file is left. One small class per peer format builds its lines from these.

#include "platform/peer/CsvRecord.h"
#include "platform/peer/FixedRecord.h"
#include "platform/peer/RecordError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryFile;

namespace platform::peer {

enum class Encoding
{
    Windows1252,
    Utf8,
};

enum class LineEnd
{
    CrLf,
    Lf,
};

// What to do with a character Windows-1252 cannot hold. Fail is the default: a "?" in a name
// or reference on a bank or tax file is a silent change the peer may reject or, worse,
// accept; failing names the line and character so the record can be put right. Replace
// writes "?" and is for free text whose format allows it.
enum class Unmappable
{
    Fail,
    Replace,
};

struct PeerFileOptions
{
    Encoding encoding = Encoding::Windows1252;
    LineEnd lineEnd = LineEnd::CrLf;
    bool endsWithLineEnd = true; // a line end after the last line too
    Unmappable unmappable = Unmappable::Fail;
};

// The lines of one peer file, written whole or not at all.
class PeerFile
{
public:
    explicit PeerFile(PeerFileOptions options = {}) : m_options(options) {}

    PeerFile &add(const QString &line);

    const QStringList &lines() const { return m_lines; }
    PeerFileOptions options() const { return m_options; }

    // The file's bytes; an unmappable character with Unmappable::Fail throws IoError.
    QByteArray toBytes() const;

    // Writes the bytes to a hidden temporary file beside `path`, flushes it to disk and
    // renames it over `path`. A replaced file keeps its permissions. Any failure throws
    // IoError naming `path`; the temporary file is removed and `path` is untouched.
    void write(const QString &path) const;

private:
    QByteArray encode(const QString &path) const;

    PeerFileOptions m_options;
    QStringList m_lines;
};

// The lines of one peer file written as they come, each encoded on add() into a hidden
// temporary file beside `path`; commit() flushes it to disk and renames it over `path` (a
// replaced file keeps its permissions). Every failure, an unmappable character with
// Unmappable::Fail included, throws IoError naming `path`. Until commit() the target is as it
// was, and the temporary file is removed when the stream goes without a commit.
class PeerFileStream
{
public:
    explicit PeerFileStream(const QString &path, PeerFileOptions options = {});
    ~PeerFileStream();
    PeerFileStream(const PeerFileStream &) = delete;
    PeerFileStream &operator=(const PeerFileStream &) = delete;

    void add(const QString &line);
    void commit(); // once; adding after it throws std::logic_error

    QString path() const { return m_path; }
    qint64 lineCount() const { return m_count; }

private:
    void flushBuffer();

    QString m_path;
    PeerFileOptions m_options;
    std::unique_ptr<QTemporaryFile> m_temp;
    QByteArray m_buffer;
    qint64 m_count = 0;
    bool m_committed = false;
};

} // namespace platform::peer
