/*
 * Turns the active sheet of an xlsx archive into a Sheet, keeping the sheet's XML out of memory by
 * parsing it as it inflates. read() takes the sheet's name and relationship id from
 * xl/workbook.xml, resolves the id to a part, loads the shared strings and then walks the sheet
 * cell by cell. The strings must come before the sheet, because readCell looks them up by index in
 * m_strings. Parts pass through openPart, which checks the stated size, and a PartDevice, which
 * holds the inflated bytes to it. After a part's loop, finish() turns a device or XML failure into
 * an IoError.
 */
#include "platform/archive/Archive.h"
#include "platform/core/IoError.h"
#include "platform/sheet/CellReference.h"
#include "platform/sheet/WorkbookReaders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QUrl>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace platform::sheet::detail {

namespace {

struct ZipCloser
{
    // zip_discard frees the handle without trying to write; zip_close can fail and then leaves the
    // archive open.
    void operator()(zip_t *za) const { zip_discard(za); }
};
struct ZipFileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// One part of the archive, read as it is inflated; never more than its entry states.
class PartDevice : public QIODevice
{
public:
    // Takes ownership of `file`. Unbuffered, because the XML reader keeps a buffer of its own and
    // a second one would only add a copy.
    PartDevice(zip_file_t *file, qint64 statedSize) : m_file(file), m_statedSize(statedSize)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    // Sequential, as an inflating stream cannot seek: the reader learns of the end from a read,
    // not from size().
    bool isSequential() const override { return true; }
    // Why reading stopped early, as said of the part ("is unlike its stated size"), or empty.
    QString failure() const { return m_failure; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // A failure sticks: after it no more bytes reach the XML reader, and failure() keeps the
        // first reason.
        if (!m_failure.isEmpty())
            return -1;
        const zip_int64_t got = zip_fread(m_file.get(), data, zip_uint64_t(maxSize));
        if (got < 0) {
            m_failure =
                QStringLiteral("cannot be inflated: ") + QString::fromUtf8(zip_file_strerror(m_file.get()));
            return -1;
        }
        m_read += got;
        // With 100 bytes stated, a read that brings m_read to 101 fails at once and its bytes are
        // dropped, and an end after 90 fails too. A request for 0 bytes also gets 0, so it must
        // not count as the end.
        if (m_read > m_statedSize || (got == 0 && maxSize > 0 && m_read != m_statedSize)) {
            m_failure = QStringLiteral("is unlike its stated size");
            return -1;
        }
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::unique_ptr<zip_file_t, ZipFileCloser> m_file;
    // From the archive's entry, already checked against the limit by openPart.
    qint64 m_statedSize;
    qint64 m_read = 0;
    QString m_failure;
};

struct Relationship
{
    // A URI; read() compares just its last segment.
    QString type;
    QString target; // the part's name in the archive
};

// The part a relationship of `source` names: "worksheets/sheet1.xml" beside "xl/workbook.xml" is
// "xl/worksheets/sheet1.xml", "/xl/worksheets/sheet1.xml" is itself.
QString resolveTarget(const QString &source, const QString &target)
{
    // Targets are URIs, so "my%20sheet.xml" names the part "my sheet.xml". cleanPath then folds
    // "..": "../data/a.xml" beside "xl/workbook.xml" is "data/a.xml".
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    if (decoded.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(decoded.mid(1));
    // Without a slash the index is -1 and left(0) is empty, so the target is taken from the
    // archive's root.
    const qsizetype slash = source.lastIndexOf(QLatin1Char('/'));
    return QDir::cleanPath(source.left(slash + 1) + decoded);
}

// "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
QString relsPartOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

bool isHex(QChar c)
{
    // ASCII digits only; QChar's own digit test would let digits of other scripts through.
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// "_x000D_" in a text is the character it names, as a spreadsheet program reads it.
QString decodeEscapes(const QString &text)
{
    // Most texts hold no escape and are returned as they are, sharing their data.
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString decoded;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape is seven characters, so the last one looked at is i + 6. After a match the
        // index moves past the closing underscore and the result is not scanned again:
        // "_x005F_x0041_" becomes "_x0041_", not "A".
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && isHex(text[i + 2]) &&
            isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5]) && text[i + 6] == u'_') {
            decoded += QChar(text.mid(i + 2, 4).toUShort(nullptr, 16));
            i += 6;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The number in a <v>, read the same under any locale. Gives nothing for an empty text, one of 64
// characters or more, a character outside ASCII, or a text that is not a finite number from end to
// end.
std::optional<double> parseStoredNumber(QStringView text)
{
    char buffer[64];
    if (text.isEmpty() || text.size() >= qsizetype(sizeof buffer))
        return std::nullopt;
    qsizetype n = 0;
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
        buffer[n++] = char(c.unicode());
    }
    const char *first = buffer;
    // std::from_chars takes a minus sign but not a plus sign.
    if (*first == '+')
        ++first;
    double value = 0;
    const auto parsed = std::from_chars(first, buffer + n, value);
    // "12abc" stops short of the end, "1e999" is out of range, and "inf" parses but is not finite;
    // each is refused.
    if (parsed.ec != std::errc() || parsed.ptr != buffer + n || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The state of one read: the open archive, the shared strings and the buffers of the current cell.
// Strings are appended and not cleared, so an object serves a single read().
class XlsxReader
{
public:
    XlsxReader(const QString &path, qint64 maxPartSize)
        : m_path(path), m_maxPartSize(maxPartSize),
          m_maxStreamedSize(archive::kMaxExpansion * QFileInfo(path).size() + maxPartSize)
    {
    }

    Sheet read()
    {
        int code = 0;
        // ZIP_CHECKCONS makes libzip compare the archive's directory with its entries on opening,
        // so an inconsistent archive fails here rather than halfway through a sheet.
        m_zip.reset(zip_open(QFile::encodeName(m_path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
        if (!m_zip) {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            const QString text = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            // Failing to open or read the file is reported as the system's problem; any other code
            // means that the content is at fault.
            if (code == ZIP_ER_OPEN || code == ZIP_ER_READ)
                throw core::IoError(text, m_path);
            damaged(text);
        }

        const QString workbookPart = QStringLiteral("xl/workbook.xml");
        if (!hasPart(workbookPart))
            damaged(QStringLiteral("no xl/workbook.xml"));
        const auto [sheetName, relationshipId] = activeSheet(workbookPart);
        const QHash<QString, Relationship> relationships = readRelationships(workbookPart);
        // External relationships were left out of the map, so a sheet that points outside the
        // archive ends here as well.
        const auto sheetRel = relationships.constFind(relationshipId);
        if (sheetRel == relationships.cend())
            damaged(QStringLiteral("the sheet \"%1\" has no part").arg(sheetName));

        QString stringsPart;
        for (const Relationship &rel : relationships) {
            // Just the end of the type is compared, because the transitional and strict forms of
            // the format put different namespaces before it.
            if (rel.type.endsWith(QLatin1String("/sharedStrings")))
                stringsPart = rel.target;
        }
        // Falls back to the customary name when no relationship gives the part. With neither,
        // m_strings stays empty and a cell that refers to a shared string is reported as out of
        // range.
        if (stringsPart.isEmpty() && hasPart(QStringLiteral("xl/sharedStrings.xml")))
            stringsPart = QStringLiteral("xl/sharedStrings.xml");
        if (!stringsPart.isEmpty())
            readSharedStrings(stringsPart);

        Sheet sheet;
        sheet.setName(sheetName);
        readSheet(sheetRel->target, sheet);
        return sheet;
    }

private:
    [[noreturn]] void damaged(const QString &reason) const { throwDamaged(m_path, reason); }

    bool hasPart(const QString &name) const
    {
        // Part names in an Office package are compared without regard to case, and openPart looks
        // them up the same way.
        return zip_name_locate(m_zip.get(), name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }

    // A part read whole into memory (the workbook, relationships, shared strings) may hold up to
    // the part limit; the sheet, taken cell by cell as it inflates, as much as a real archive
    // inflates to: the archive layer's ratio times the workbook's size, plus the part limit.
    enum class Reading
    {
        Whole,
        Streamed,
    };

    // Finds the part, checks its size before a byte is inflated, and hands the open entry to a
    // PartDevice. The entry belongs to m_zip, so a device must be gone before the archive closes;
    // the callers keep theirs in a local variable.
    std::unique_ptr<PartDevice> openPart(const QString &name, Reading reading = Reading::Whole) const
    {
        const zip_int64_t index = zip_name_locate(m_zip.get(), name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0)
            damaged(QStringLiteral("no %1").arg(name));
        zip_stat_t st;
        zip_stat_init(&st);
        // libzip flags the fields it could fill in; without ZIP_STAT_SIZE the size field means
        // nothing.
        if (zip_stat_index(m_zip.get(), zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            damaged(QStringLiteral("%1 has no size").arg(name));
        const qint64 limit = reading == Reading::Streamed ? m_maxStreamedSize : m_maxPartSize;
        // This tests what the entry claims. PartDevice then refuses bytes beyond the claim, so the
        // two together bound what a part can inflate to.
        if (st.size > zip_uint64_t(limit))
            damaged(QStringLiteral("%1 is over %2 MiB uncompressed").arg(name).arg(limit / (1024 * 1024)));
        zip_file_t *file = zip_fopen_index(m_zip.get(), zip_uint64_t(index), 0);
        if (!file)
            damaged(QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_strerror(m_zip.get()))));
        return std::make_unique<PartDevice>(file, qint64(st.size));
    }

    // Reads the next token, refusing a document type declaration.
    QXmlStreamReader::TokenType next(QXmlStreamReader &xml, const QString &part) const
    {
        const auto token = xml.readNext();
        // Entities are declared in a DOCTYPE and can expand to far more text than the part holds,
        // past the size limit, so the declaration itself is refused.
        if (token == QXmlStreamReader::DTD)
            damaged(QStringLiteral("%1 holds a document type declaration").arg(part));
        return token;
    }

    // After a part's loop: a reading or XML failure names the part.
    void finish(QXmlStreamReader &xml, const PartDevice &device, const QString &part) const
    {
        // The device comes first: when it stops, the XML reader sees a document cut short, and its
        // message would hide the real cause.
        if (!device.failure().isEmpty())
            damaged(part + QLatin1Char(' ') + device.failure());
        if (xml.hasError())
            damaged(QStringLiteral("%1, line %2: %3").arg(part).arg(xml.lineNumber()).arg(xml.errorString()));
    }

    // The text of the element the reader is on: "t" children joined, phonetic runs left out.
    QString richText(QXmlStreamReader &xml, const QString &part) const
    {
        // Starts on the container's start tag and ends on its end tag. `depth` counts open
        // elements: <si><r><t>a</t></r><r><t>b</t></r></si> goes 1, 2, 3 and back to 0 and gives
        // "ab"; an empty <si/> gives an empty text.
        QString text;
        int depth = 1;
        while (depth > 0 && !xml.atEnd()) {
            const auto token = next(xml, part);
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                if (xml.name() == u"rPh") {
                    // skipCurrentElement, like readElementText below, consumes the end tag too, so
                    // the loop never sees it and the depth is taken back by hand.
                    xml.skipCurrentElement();
                    --depth;
                } else if (xml.name() == u"t") {
                    text += decodeEscapes(xml.readElementText());
                    --depth;
                }
            } else if (token == QXmlStreamReader::EndElement) {
                --depth;
            }
        }
        return text;
    }

    // The name and relationship id of the sheet that was active when the workbook was saved.
    std::pair<QString, QString> activeSheet(const QString &part) const
    {
        const auto device = openPart(part);
        QXmlStreamReader xml(device.get());
        // -1 until a workbookView has been seen; of several views the first decides.
        int activeTab = -1;
        std::vector<std::pair<QString, QString>> sheets;
        while (!xml.atEnd()) {
            if (next(xml, part) != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"workbookView" && activeTab < 0) {
                const auto value = xml.attributes().value(QLatin1StringView("activeTab"));
                // The attribute counts from 0, and a view without it means the first sheet.
                activeTab = value.isEmpty() ? 0 : value.toInt();
            } else if (xml.name() == u"sheet") {
                QString id;
                for (const auto &attribute : xml.attributes()) {
                    // The relationship id is the "id" attribute that has a namespace. Its prefix
                    // is free and its URI differs between forms of the format, so neither is
                    // compared.
                    if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                        id = attribute.value().toString();
                }
                sheets.emplace_back(xml.attributes().value(QLatin1StringView("name")).toString(), id);
            }
        }
        finish(xml, *device, part);
        if (sheets.empty())
            damaged(QStringLiteral("the workbook has no sheet"));
        if (activeTab < 0)
            activeTab = 0;
        // With three sheets an activeTab of 3 is refused; the message counts from 1 and speaks of
        // sheet 4.
        if (activeTab >= int(sheets.size()))
            damaged(QStringLiteral("the active sheet %1 is not in the workbook").arg(activeTab + 1));
        return sheets[size_t(activeTab)];
    }

    // The internal relationships of `source` by id. A missing relationships part gives an empty
    // map, which read() then reports as a sheet without a part.
    QHash<QString, Relationship> readRelationships(const QString &source) const
    {
        const QString part = relsPartOf(source);
        QHash<QString, Relationship> relationships;
        if (!hasPart(part))
            return relationships;
        const auto device = openPart(part);
        QXmlStreamReader xml(device.get());
        while (!xml.atEnd()) {
            if (next(xml, part) != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
                continue;
            const auto attributes = xml.attributes();
            // An external target is an address outside the archive, not a part name to resolve.
            if (attributes.value(QLatin1StringView("TargetMode")) == u"External")
                continue;
            relationships.insert(
                attributes.value(QLatin1StringView("Id")).toString(),
                Relationship{
                    attributes.value(QLatin1StringView("Type")).toString(),
                    resolveTarget(source, attributes.value(QLatin1StringView("Target")).toString())});
        }
        finish(xml, *device, part);
        return relationships;
    }

    // A cell names a shared string by its position, so each <si> adds one entry, even an empty
    // one; skipping it would shift the strings after it.
    void readSharedStrings(const QString &part)
    {
        const auto device = openPart(part);
        QXmlStreamReader xml(device.get());
        while (!xml.atEnd()) {
            if (next(xml, part) == QXmlStreamReader::StartElement && xml.name() == u"si")
                m_strings.push_back(richText(xml, part));
        }
        finish(xml, *device, part);
    }

    void readSheet(const QString &part, Sheet &sheet)
    {
        const auto device = openPart(part, Reading::Streamed);
        QXmlStreamReader xml(device.get());
        // The place of the last cell read, shared with readCell by reference so that cells and
        // rows without a reference can follow on from it.
        int row = 0;
        int column = 0;
        while (!xml.atEnd()) {
            if (next(xml, part) != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = xml.name();
            if (name == u"row") {
                const auto r = xml.attributes().value(QLatin1StringView("r"));
                if (r.isEmpty()) {
                    // A row without a number follows the one before it; the first such row is 1.
                    ++row;
                } else {
                    bool ok = false;
                    row = r.toInt(&ok);
                    if (!ok || row < 1 || row > MaxRows)
                        damaged(QStringLiteral("%1: row %2 is beyond XFD1048576").arg(part, r.toString()));
                }
                // Back to 0, so a first cell without a reference lands in column 1.
                column = 0;
            } else if (name == u"c") {
                readCell(xml, part, sheet, row, column);
            }
        }
        finish(xml, *device, part);
    }

    // One <c>: its place (its reference, or the one after the cell before it), type and value.
    enum class CellType
    {
        Number,
        Shared,
        FormulaText,
        Inline,
        Boolean,
        Error,
        Date,
    };

    // Starts on <c> and normally returns on its end tag. Moves `row` and `column` to the cell's
    // place and stores at most one value there.
    void readCell(QXmlStreamReader &xml, const QString &part, Sheet &sheet, int &row, int &column)
    {
        // A cell without a type attribute holds a number, the same as type "n".
        CellType type = CellType::Number;
        bool hasReference = false;
        for (const QXmlStreamAttribute &attribute : xml.attributes()) {
            const QStringView name = attribute.name();
            if (name == u"r") {
                const auto position = parseCellName(attribute.value());
                if (!position)
                    damaged(QStringLiteral("%1: the cell reference %2 is beyond XFD1048576")
                                .arg(part, attribute.value().toString()));
                // The reference wins over the counted place and moves it: after "D5" a cell
                // without one is E5.
                row = position->row;
                column = position->column;
                hasReference = true;
            } else if (name == u"t") {
                const QStringView t = attribute.value();
                if (t == u"s")
                    type = CellType::Shared;
                else if (t == u"str")
                    type = CellType::FormulaText;
                else if (t == u"inlineStr")
                    type = CellType::Inline;
                else if (t == u"b")
                    type = CellType::Boolean;
                else if (t == u"e")
                    type = CellType::Error;
                else if (t == u"d")
                    type = CellType::Date;
                else if (t != u"n")
                    damaged(QStringLiteral("%1: the cell type \"%2\"").arg(part, t.toString()));
            }
        }
        if (!hasReference) {
            // A cell met before any row still has row 0, while a Sheet counts from 1.
            row = std::max(row, 1);
            if (++column > MaxColumns)
                damaged(QStringLiteral("%1: a cell beyond XFD1048576").arg(part));
        }

        // The children: <v> the stored value, <f> the formula, <is> an inline text.
        bool hasValue = false;
        bool hasFormula = false;
        // Where characters go: the value, the formula, or nowhere, which drops the white space
        // between the children.
        QString *collecting = nullptr;
        // Truncating keeps the allocated buffers, so a large sheet does not allocate afresh for
        // each cell.
        m_value.truncate(0);
        m_formula.truncate(0);
        QString inlineText;
        while (!xml.atEnd()) {
            // Read without next(), since a document type declaration inside the root element is an
            // XML error anyway.
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::Characters) {
                // Appended, because one text may arrive as several tokens.
                if (collecting)
                    collecting->append(xml.text());
            } else if (token == QXmlStreamReader::StartElement) {
                const QStringView name = xml.name();
                if (name == u"v") {
                    collecting = &m_value;
                    hasValue = true;
                } else if (name == u"f") {
                    collecting = &m_formula;
                    hasFormula = true;
                } else if (name == u"is") {
                    // richText consumes the end tag of <is> as well, so the branch below does not
                    // see it.
                    inlineText = richText(xml, part);
                } else {
                    xml.skipCurrentElement();
                }
            } else if (token == QXmlStreamReader::EndElement) {
                // Tags inside <c> were skipped or handled above, so this one ends the cell.
                if (xml.name() == u"c")
                    break;
                collecting = nullptr;
            }
        }
        // The value may be cut short, "12" of "1234", so nothing is stored; readSheet's loop then
        // ends and finish() reports the failure.
        if (xml.hasError())
            return;

        if (type == CellType::Inline) {
            sheet.setText(row, column, inlineText);
            return;
        }
        // A formula without a stored result is shown as its text.
        if (hasFormula && (!hasValue || (m_value.isEmpty() && type != CellType::FormulaText))) {
            // A text formula with an empty <v> is excepted: its result really is an empty text.
            // The stored formula has no "=", so A1*2 without a result becomes "=A1*2".
            sheet.setText(row, column, QLatin1Char('=') + m_formula);
            return;
        }
        // A cell that has just a style sets nothing and so does not extend the sheet's row and
        // column counts.
        if (!hasValue)
            return;
        switch (type) {
        case CellType::Shared: {
            bool ok = false;
            const qulonglong index = m_value.toULongLong(&ok);
            // With 10 strings the valid indexes are 0 to 9; a sign or a fraction fails the
            // conversion.
            if (!ok || index >= m_strings.size())
                damaged(QStringLiteral("%1: the shared string %2 of cell %3 is out of range")
                            .arg(part, m_value, cellName(row, column)));
            sheet.setText(row, column, m_strings[size_t(index)]);
            break;
        }
        case CellType::FormulaText:
            // Shared and inline texts were decoded in richText; a formula's text arrives raw and
            // is decoded here.
            sheet.setText(row, column, decodeEscapes(m_value));
            break;
        case CellType::Date:
            // An ISO 8601 date stays as the text it is stored as.
            sheet.setText(row, column, m_value);
            break;
        case CellType::Boolean:
            sheet.setBoolean(row, column, m_value.trimmed() != u"0");
            break;
        case CellType::Error:
            sheet.setError(row, column, m_value);
            break;
        case CellType::Number:
            // An empty <v/> leaves the cell empty instead of counting as damage.
            if (!m_value.isEmpty()) {
                const auto number = parseStoredNumber(m_value);
                if (!number)
                    damaged(QStringLiteral("%1: the number \"%2\" of cell %3")
                                .arg(part, m_value, cellName(row, column)));
                sheet.setNumber(row, column, *number);
            }
            break;
        // Returned above; listed so that the switch covers each type.
        case CellType::Inline:
            break;
        }
    }

    QString m_path;
    qint64 m_maxPartSize;
    qint64 m_maxStreamedSize;
    std::unique_ptr<zip_t, ZipCloser> m_zip;
    // By shared-string index.
    std::vector<QString> m_strings;
    QString m_value; // the cell being read
    QString m_formula;
};

} // namespace

Sheet readXlsx(const QString &path, qint64 maxPartSize)
{
    // The temporary reader closes the archive at the end of this statement; the Sheet holds its
    // own values.
    return XlsxReader(path, maxPartSize).read();
}

} // namespace platform::sheet::detail
