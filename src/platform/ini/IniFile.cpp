/*
 * Reads and edits INI files while leaving the lines it does not touch as they were. Nothing is
 * cached: each read or write finds the path again and parses the whole file into lines. Reads then
 * go from section to key to value, and an unreadable file simply yields defaults. Changes edit the
 * list of lines and replace the file as a whole, but only when something differs; there an
 * unreadable file throws, since saving over it would lose its content.
 */
#include "platform/ini/IniFile.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace platform::ini {

using platform::core::IoError;

namespace {

enum class Encoding
{
    Windows1252,
    Utf8,
    Utf8WithBom
};

struct Line
{
    // Kept untrimmed, with its indentation and blanks; the lookup helpers trim their own copies.
    QString text;
    QByteArray end; // "\r\n", "\n", or empty for a last line without a line end
};

// The file as lines, with what is needed to write it back the way it was.
struct Document
{
    bool exists = false;
    Encoding encoding = Encoding::Windows1252;
    // Used for added lines only; lines read from the file keep their own end. A new file gets this
    // default.
    QByteArray lineEnd = "\r\n";
    std::vector<Line> lines;
};

const QByteArray utf8Bom("\xEF\xBB\xBF");

bool hasHighBytes(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// The Stateless flag makes a sequence cut off at the end count as an error too. The decoding runs
// when the result is converted to QString, so hasError() has to be asked after that.
std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

Document parse(const QByteArray &raw)
{
    Document doc;
    doc.exists = true;
    QByteArray bytes = raw;
    if (bytes.startsWith(utf8Bom)) {
        doc.encoding = Encoding::Utf8WithBom;
        bytes.remove(0, utf8Bom.size());
    } else if (hasHighBytes(bytes) && strictUtf8(bytes)) {
        // Bytes C3 A9 are valid UTF-8 and select it; a lone E9 is not, so the file stays
        // Windows-1252. Pure ASCII also stays Windows-1252, which decides how a later non-ASCII
        // value is written.
        doc.encoding = Encoding::Utf8;
    }
    // The first line end speaks for the file; without one the default stays.
    const qsizetype firstEnd = bytes.indexOf('\n');
    if (firstEnd >= 0)
        doc.lineEnd = firstEnd > 0 && bytes.at(firstEnd - 1) == '\r' ? QByteArray("\r\n") : QByteArray("\n");

    // "a=1\r\nb" gives "a=1" with "\r\n" and "b" with an empty end. A file ending in a newline
    // gets no extra empty line, so writing back adds nothing.
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        Line line;
        QByteArray content;
        if (newline < 0) {
            content = bytes.mid(start);
            start = bytes.size();
        } else {
            qsizetype stop = newline;
            line.end = "\n";
            // The start check keeps an empty line from looking at bytes before its own beginning.
            // A "\r" not followed by "\n" stays in the text.
            if (stop > start && bytes.at(stop - 1) == '\r') {
                --stop;
                line.end = "\r\n";
            }
            content = bytes.mid(start, stop - start);
            start = newline + 1;
        }
        line.text = doc.encoding == Encoding::Windows1252 ? platform::core::fromWindows1252(content)
                                                          : QString::fromUtf8(content);
        doc.lines.push_back(std::move(line));
    }
    return doc;
}

// Mirrors parse(): the encoding found there is used again and each line brings its own end, so
// mixed line ends survive.
QByteArray serialise(const Document &doc)
{
    QByteArray bytes;
    if (doc.encoding == Encoding::Utf8WithBom)
        bytes += utf8Bom;
    for (const Line &line : doc.lines) {
        bytes += doc.encoding == Encoding::Windows1252 ? platform::core::toWindows1252(line.text)
                                                       : line.text.toUtf8();
        bytes += line.end;
    }
    return bytes;
}

// The section a header line opens, or nothing.
std::optional<QString> headerName(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // Text after the bracket is ignored: "[ Main ] ; x" opens "Main". "[]" is a header with an
    // empty name and still closes the section above it.
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line, or nothing for headers, comments and other lines.
std::optional<QString> keyName(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // The first "=" splits the line, so "a=b=c" has the key "a". With "=" in front there is no
    // key.
    const qsizetype equals = t.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return std::nullopt;
    QString key = t.left(equals).trimmed();
    if (key.isEmpty())
        return std::nullopt;
    return key;
}

// Expects a line that keyName() accepted. One matching outer pair of quotes is removed, which lets
// a value keep its outer blanks; the size check stops a single quote character from counting as a
// pair. A ";" after the value is part of it.
QString valueOf(const QString &text)
{
    QString value = text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section's own lines run from header + 1 up to, not including, end; an empty section has end
// == header + 1.
struct Range
{
    std::size_t header;
    std::size_t end; // one past the section's last line
};

// The first section of that name wins, ignoring case, and it reaches to the next header or the end
// of the file. Lookups therefore do not see keys under a repeated header further down.
std::optional<Range> findSection(const Document &doc, const QString &section, std::size_t from = 0)
{
    for (std::size_t i = from; i < doc.lines.size(); ++i) {
        const auto name = headerName(doc.lines[i].text);
        if (name && sameName(*name, section)) {
            std::size_t end = i + 1;
            while (end < doc.lines.size() && !headerName(doc.lines[end].text))
                ++end;
            return Range{i, end};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const Document &doc, const Range &range, const QString &key)
{
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto name = keyName(doc.lines[i].text);
        if (name && sameName(*name, key))
            return i;
    }
    return std::nullopt;
}

bool isBlankLine(const Line &line)
{
    return line.text.trimmed().isEmpty();
}

// "$1F" and "0x1F" both give 31. The whole text has to be a number: "12abc" or a value too big for
// 64 bits gives nothing, not a partial result.
std::optional<qint64> parseInteger(const QString &text)
{
    bool ok = false;
    qint64 value = 0;
    if (text.startsWith(QLatin1Char('$')))
        value = text.mid(1).toLongLong(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toLongLong(&ok, 16);
    else
        value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// Refuses names that would not read back as written: a line break would split the line, "]" would
// end a section name early, and the key "a=b" would come back as "a".
void checkName(const QString &name, const char *what, bool isSection)
{
    const bool bad = name.trimmed().isEmpty() || name.contains(QLatin1Char('\n')) ||
                     name.contains(QLatin1Char('\r')) ||
                     (isSection ? name.contains(QLatin1Char(']')) : name.contains(QLatin1Char('=')));
    if (bad)
        throw std::invalid_argument(std::string("not a valid INI ") + what + ": " + name.toStdString());
}

} // namespace

IniFile::IniFile(const QString &fileName) : m_fileName(fileName) {}

// The exact name goes first, then one differing in case in the same folder. If neither exists the
// given name is returned, so a write creates the file under it.
QString IniFile::resolvedPath() const
{
    const QFileInfo info(m_fileName);
    if (info.exists())
        return m_fileName;
    const QString found = platform::core::findEntryNoCase(info.path(), info.fileName());
    return found.isEmpty() ? m_fileName : found;
}

namespace {

// For reading: a file that cannot be read counts as empty.
Document readForLookup(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Document();
    return parse(file.readAll());
}

// For changing: only a missing file counts as empty.
Document readForChange(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return Document();
    if (!file.open(QIODevice::ReadOnly))
        throw IoError::fromFile(file);
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got before an error, so without this check a cut-off file would be
    // saved back as the whole.
    if (file.error() != QFileDevice::NoError)
        throw IoError::fromFile(file);
    return parse(bytes);
}

// QSaveFile writes to a temporary file and puts it in place on commit(), so an exception before
// that leaves the old file as it was.
void save(const QString &path, const Document &doc)
{
    // Unbuffered, so that a write the disk takes only in part is seen as the failure it is: a
    // buffered one would commit the part.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw IoError::fromFile(file);
    const QByteArray bytes = serialise(doc);
    for (qint64 written = 0; written < bytes.size();) {
        // Cleared so that an error left by an earlier call is not reported for this write.
        errno = 0;
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            throw errno != 0 ? IoError::fromErrno(errno, path) : IoError::fromFile(file);
        written += n;
    }
    if (!file.commit())
        throw IoError::fromFile(file);
}

// An empty value is not a missing one: for "k=" this returns an empty string, so readString() does
// not fall back to its default and keyExists() is true.
std::optional<QString> lookUp(const Document &doc, const QString &section, const QString &key)
{
    const auto range = findSection(doc, section);
    if (!range)
        return std::nullopt;
    const auto line = findKey(doc, *range, key);
    if (!line)
        return std::nullopt;
    return valueOf(doc.lines[*line].text);
}

} // namespace

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const auto value = lookUp(readForLookup(resolvedPath()), section, key);
    return value ? *value : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const auto text = lookUp(readForLookup(resolvedPath()), section, key);
    if (!text)
        return defaultValue;
    const auto value = parseInteger(*text);
    // Compared as 64 bits before narrowing: 3000000000 gives the default instead of a wrapped
    // number.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return defaultValue;
    return int(*value);
}

double IniFile::readFloat(const QString &section, const QString &key, double defaultValue) const
{
    const auto text = lookUp(readForLookup(resolvedPath()), section, key);
    if (!text)
        return defaultValue;
    return platform::core::parseNumber(*text).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Only numbers count: "-1" is true, while "true" is no integer and gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    checkName(section, "section", true);
    checkName(key, "key", false);
    QString oneLine = value;
    // The pair goes first so that "\r\n" becomes one blank, not two.
    oneLine.replace(QLatin1String("\r\n"), QLatin1String(" "));
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '));
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));

    // Resolved once, so the file read and the file replaced are the same.
    const QString path = resolvedPath();
    Document doc = readForChange(path);
    // Without this, a header appended to a file lacking a final line end would join its last line.
    const auto ensureEnded = [&doc]() {
        if (!doc.lines.empty() && doc.lines.back().end.isEmpty())
            doc.lines.back().end = doc.lineEnd;
    };

    if (const auto range = findSection(doc, section)) {
        if (const auto index = findKey(doc, *range, key)) {
            Line &line = doc.lines[*index];
            // Keep the key and the blanks around "=" as written; replace the value.
            const qsizetype equals = line.text.indexOf(QLatin1Char('='));
            qsizetype valueStart = equals + 1;
            // With "Name =  old" and the value "new", valueStart moves from 6 to 8 and the line
            // becomes "Name =  new". The check for a non-blank rest guarantees that the loop stops
            // before the end of the text. Quotes around the old value are replaced along with it.
            if (!line.text.mid(valueStart).trimmed().isEmpty())
                while (line.text.at(valueStart).isSpace())
                    ++valueStart;
            const QString changed = line.text.left(valueStart) + oneLine;
            // An unchanged line means the file is not rewritten at all.
            if (changed == line.text && doc.exists)
                return;
            line.text = changed;
        } else {
            // The new key goes after the section's last non-blank line, so blank lines before the
            // next header stay there. In an empty section it follows the header.
            std::size_t after = range->header;
            for (std::size_t i = range->header + 1; i < range->end; ++i)
                if (!isBlankLine(doc.lines[i]))
                    after = i;
            Line added{key + QLatin1Char('=') + oneLine, doc.lineEnd};
            if (doc.lines[after].end.isEmpty()) {
                doc.lines[after].end = doc.lineEnd;
                added.end.clear(); // the file keeps ending without a line end
            }
            doc.lines.insert(doc.lines.begin() + std::ptrdiff_t(after + 1), added);
        }
    } else {
        ensureEnded();
        if (!doc.lines.empty() && !isBlankLine(doc.lines.back()))
            doc.lines.push_back(Line{QString(), doc.lineEnd});
        doc.lines.push_back(Line{QLatin1Char('[') + section + QLatin1Char(']'), doc.lineEnd});
        doc.lines.push_back(Line{key + QLatin1Char('=') + oneLine, doc.lineEnd});
    }
    save(path, doc);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeFloat(const QString &section, const QString &key, double value)
{
    writeString(section, key, platform::core::formatGeneral(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::eraseKey(const QString &section, const QString &key)
{
    const QString path = resolvedPath();
    Document doc = readForChange(path);
    const auto range = findSection(doc, section);
    if (!range)
        return;
    bool changed = false;
    // Removes each repeat of the key in the section; otherwise the next one would become the value
    // found. Going backwards keeps the positions still to be visited valid after an erase.
    for (std::size_t i = range->end; i-- > range->header + 1;) {
        const auto name = keyName(doc.lines[i].text);
        if (name && sameName(*name, key)) {
            doc.lines.erase(doc.lines.begin() + std::ptrdiff_t(i));
            changed = true;
        }
    }
    if (changed)
        save(path, doc);
}

void IniFile::eraseSection(const QString &section)
{
    const QString path = resolvedPath();
    Document doc = readForChange(path);
    bool changed = false;
    // Searched afresh each time because erasing shifts the lines. Every pass removes at least a
    // header, so the loop ends; comments up to the next header go too.
    while (const auto range = findSection(doc, section)) {
        doc.lines.erase(doc.lines.begin() + std::ptrdiff_t(range->header),
                        doc.lines.begin() + std::ptrdiff_t(range->end));
        changed = true;
    }
    if (changed)
        save(path, doc);
}

QStringList IniFile::sections() const
{
    const Document doc = readForLookup(resolvedPath());
    QStringList names;
    for (const Line &line : doc.lines) {
        const auto name = headerName(line.text);
        // Repeated headers are listed once, in the spelling that comes first.
        if (name && !names.contains(*name, Qt::CaseInsensitive))
            names.append(*name);
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    const Document doc = readForLookup(resolvedPath());
    QStringList names;
    // As in lookups, only the first section of that name is listed.
    const auto range = findSection(doc, section);
    if (!range)
        return names;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        const auto name = keyName(doc.lines[i].text);
        if (name && !names.contains(*name, Qt::CaseInsensitive))
            names.append(*name);
    }
    return names;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(readForLookup(resolvedPath()), section).has_value();
}

bool IniFile::keyExists(const QString &section, const QString &key) const
{
    return lookUp(readForLookup(resolvedPath()), section, key).has_value();
}

} // namespace platform::ini
