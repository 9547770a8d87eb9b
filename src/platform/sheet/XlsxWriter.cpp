/*
 * Writes an xlsx workbook row by row through libxlsxwriter into a temporary file beside the
 * target, which save() renames over it. A sheet holds the values of one open row; a value for a
 * lower row writes out the open one, and written rows cannot change. Borders and fills therefore
 * have to be set before the rows they cover are written, while column widths can wait until
 * save(). The sheets share one XlsxBook with the library's workbook and a cache of formats. save()
 * runs once: it finishes the sheets, closes the workbook, patches in quote prefixes and then
 * replaces the target.
 */
#include "platform/sheet/XlsxWriter.h"

#include "platform/core/IoError.h"
#include "platform/core/RegionalSettings.h"
#include "platform/sheet/CellReference.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace platform::sheet {

using core::IoError;

namespace {

// In UTF-16 units, which is also what QString::size() counts.
constexpr int MaxTextLength = 32767;
// This and CurrencyFormat are positions in XlsxBook::numberFormats, whose first two entries must
// stay in this order.
constexpr int GeneralFormat = 0;
constexpr int CurrencyFormat = 1;

// What a cell looks like; each distinct one is one libxlsxwriter format.
struct Style
{
    int numberFormat = GeneralFormat; // index into XlsxBook::numberFormats
    bool quotePrefix = false;
    bool border = false;
    bool hasFill = false;
    QRgb fill = 0;

    // Packs the style into one number: the number format in bits 0 to 19, the three flags in 20 to
    // 22, the fill from 24 on without its alpha. Currency with a border is 1 + 2097152 = 2097153.
    // The plain style is 0, which format() relies on, and hasFill keeps a black fill apart from
    // none.
    quint64 key() const
    {
        return quint64(numberFormat) | quint64(quotePrefix) << 20 | quint64(border) << 21 |
               quint64(hasFill) << 22 | quint64(fill & 0xFFFFFF) << 24;
    }
};

bool isHex(QChar c)
{
    // Lower case counts too: a reader takes "_x00e9_" for an escape just as it takes "_x00E9_".
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// A spreadsheet program reads "_x0041_" in a text as "A"; a text that holds such a run keeps it
// by escaping its underscore ("_x005F_x0041_"). libxlsxwriter escapes control characters so.
QString escapeUnderscores(const QString &value)
{
    if (!value.contains(QLatin1String("_x")))
        return value;
    QString escaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // Just the opening underscore is replaced and the scan goes on one character later, as the
        // closing underscore may open the next run: in "_x0041_x0042_" the first two underscores
        // are escaped.
        if (value[i] == u'_' && i + 6 < value.size() && value[i + 1] == u'x' && isHex(value[i + 2]) &&
            isHex(value[i + 3]) && isHex(value[i + 4]) && isHex(value[i + 5]) && value[i + 6] == u'_')
            escaped += QLatin1String("_x005F_");
        else
            escaped += value[i];
    }
    return escaped;
}

std::string text(const QString &message)
{
    // The standard exceptions take a std::string; this gives them UTF-8.
    return message.toStdString();
}

void checkCell(int row, int column)
{
    // A place outside the sheet is the caller's mistake and throws a standard exception; IoError
    // is kept for failures of the file and the libraries.
    if (row < 1 || row > MaxRows || column < 1 || column > MaxColumns)
        throw std::out_of_range(
            text(QStringLiteral("row %1, column %2 is outside XFD1048576").arg(row).arg(column)));
}

void checkRange(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    checkCell(firstRow, firstColumn);
    checkCell(lastRow, lastColumn);
    // A single cell is a range, since equal corners pass.
    if (firstRow > lastRow || firstColumn > lastColumn)
        throw std::invalid_argument(
            text(QStringLiteral("%1:%2 is not a range from top left to bottom right")
                     .arg(cellName(firstRow, firstColumn), cellName(lastRow, lastColumn))));
}

std::filesystem::path fsPath(const QString &path)
{
    // The same encoded bytes that Qt and the C libraries get, so all of them name the same file.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

void syncPath(const QString &path, int flags)
{
    // Done where possible: a path that cannot be opened is passed over. A read-only descriptor is
    // enough for fsync, and a directory cannot be opened for writing.
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString zipText(zip_t *za)
{
    return QString::fromUtf8(zip_strerror(za));
}

// libxlsxwriter 1.1 has no quote-prefix style, so its cellXfs entries get the attribute once the
// file is written: xl/styles.xml is rewritten in place, the other parts copied as they are.
void addQuotePrefixes(const QString &file, std::vector<int> xfIndexes, const QString &target)
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(file).constData(), 0, &code);
    // Errors name `target`, the path the caller asked for, rather than the temporary file.
    if (!za)
        throw IoError(QStringLiteral("cannot reopen the written workbook (libzip error %1)").arg(code),
                      target);
    const auto fail = [&](const QString &what) {
        // The text is taken before zip_discard, which frees the archive the error belongs to.
        const QString reason = what + QStringLiteral(": ") + zipText(za);
        zip_discard(za);
        throw IoError(reason, target);
    };
    const zip_int64_t index = zip_name_locate(za, "xl/styles.xml", 0);
    if (index < 0)
        fail(QStringLiteral("no xl/styles.xml"));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, zip_uint64_t(index), 0, &st) != 0)
        fail(QStringLiteral("xl/styles.xml"));
    QByteArray styles(qsizetype(st.size), Qt::Uninitialized);
    zip_file_t *part = zip_fopen_index(za, zip_uint64_t(index), 0);
    if (!part)
        fail(QStringLiteral("xl/styles.xml"));
    const zip_int64_t got = zip_fread(part, styles.data(), st.size);
    zip_fclose(part);
    // The part was asked for in one read of its full size, so a shorter one is a failure.
    if (got != zip_int64_t(st.size))
        fail(QStringLiteral("xl/styles.xml"));

    // The search is limited to <cellXfs>: <cellStyleXfs> also holds <xf> entries, and counting
    // those would shift the indexes. If either tag is missing, `xfs` stays empty and the lookup
    // below throws.
    const qsizetype begin = styles.indexOf("<cellXfs");
    const qsizetype end = styles.indexOf("</cellXfs>", begin);
    std::vector<qsizetype> xfs;
    for (qsizetype at = styles.indexOf("<xf ", begin); begin >= 0 && at >= 0 && at < end;
         at = styles.indexOf("<xf ", at + 1))
        xfs.push_back(at);
    // From the last entry to the first, because an insertion moves what follows it. With entries
    // at 100 and 150, inserting at 153 first leaves 100 valid.
    std::sort(xfIndexes.begin(), xfIndexes.end(), std::greater<>());
    for (const int xf : xfIndexes) {
        if (xf < 0 || size_t(xf) >= xfs.size()) {
            zip_discard(za);
            throw IoError(QStringLiteral("xl/styles.xml has no cell format %1").arg(xf), target);
        }
        // 3 is the length of "<xf", so the attribute lands before the space that follows and the
        // others stay behind it.
        styles.insert(xfs[size_t(xf)] + 3, " quotePrefix=\"1\"");
    }

    // The final 0 leaves the buffer with us: libzip reads it during zip_close, so `styles` must
    // live unchanged until then.
    zip_source_t *source = zip_source_buffer(za, styles.constData(), zip_uint64_t(styles.size()), 0);
    if (!source)
        fail(QStringLiteral("xl/styles.xml"));
    if (zip_file_replace(za, zip_uint64_t(index), source, 0) != 0) {
        // zip_file_replace takes the source over only when it succeeds; after a failure it is
        // still ours to free.
        zip_source_free(source);
        fail(QStringLiteral("xl/styles.xml"));
    }
    // The new archive is written here. When that fails the archive stays open, so `fail` can still
    // read its error and discard it.
    if (zip_close(za) != 0)
        fail(QStringLiteral("xl/styles.xml"));
}

} // namespace

namespace detail {

// What the writer and its sheets share. The sheets point to it, and the workbook in it owns the
// worksheets and formats they use.
struct XlsxBook
{
    // The target, and the name errors are reported under.
    QString path;
    QByteArray tempDir;
    std::unique_ptr<QTemporaryFile> temp;
    // Null once workbook_close has freed it.
    lxw_workbook *workbook = nullptr;
    // By Style::key(); the workbook owns the formats.
    QHash<quint64, lxw_format *> formats;
    // Entries are only appended, so an index held by a style or a pending cell stays valid.
    QStringList numberFormats{QStringLiteral("General"), QStringLiteral("#,##0.00")};
    // The cellXfs indexes that addQuotePrefixes patches after the workbook is closed.
    std::vector<int> quotePrefixXfs;
    QString dateQtFormat; // the regional format last turned into dateFormat
    int dateFormat = -1;
    QStringList sheetNames;
    bool saved = false;

    ~XlsxBook()
    {
        // Reached when the workbook was never closed; it is freed without being written.
        if (workbook)
            lxw_workbook_free(workbook);
    }

    void checkOpen() const
    {
        // save() sets the flag before it does its work, so a workbook whose save failed is refused
        // as well: its worksheets may already be freed.
        if (saved || !workbook)
            throw std::logic_error("the workbook is saved");
    }

    // The code's place in numberFormats, added at the end if new. Equal codes share an index and
    // with it a format.
    int numberFormatIndex(const QString &code)
    {
        qsizetype index = numberFormats.indexOf(code);
        if (index < 0) {
            numberFormats.append(code);
            index = numberFormats.size() - 1;
        }
        return int(index);
    }

    int regionalDateFormat()
    {
        const QString &regional = core::RegionalSettings::current().shortDateFormat;
        // Converted again only when the regional format has changed. Dates set before a change
        // keep the index, and so the look, they were given.
        if (dateFormat < 0 || regional != dateQtFormat) {
            dateQtFormat = regional;
            dateFormat = numberFormatIndex(spreadsheetDateFormat(regional));
        }
        return dateFormat;
    }

    lxw_format *format(const Style &style)
    {
        const quint64 key = style.key();
        // libxlsxwriter takes null as no format. writeRow also relies on it to tell an empty cell
        // without style from one that needs a blank.
        if (key == 0)
            return nullptr;
        if (const auto it = formats.constFind(key); it != formats.cend())
            return *it;
        lxw_format *format = workbook_add_format(workbook);
        if (!format)
            throw IoError(QStringLiteral("out of memory for a cell format"), path);
        if (style.numberFormat != GeneralFormat)
            format_set_num_format(format, numberFormats.at(style.numberFormat).toUtf8().constData());
        if (style.border)
            format_set_border(format, LXW_BORDER_THIN);
        if (style.hasFill) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            const QRgb rgb = style.fill & 0xFFFFFF;
            // To libxlsxwriter a colour of 0 means none set, so black has a constant of its own.
            format_set_bg_color(format, rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb));
        }
        if (style.quotePrefix) {
            // A field no XML depends on keeps this format apart from the same one without the
            // prefix; its cellXfs index gets the attribute after the file is written.
            format->merge_range = LXW_TRUE;
            // The cache returns this format from now on, so its index is recorded once and the
            // attribute is not inserted twice.
            quotePrefixXfs.push_back(lxw_format_get_xf_index(format));
        }
        formats.insert(key, format);
        return format;
    }
};

// One sheet on its way to the file: the open row's values, and the ranges, merges and widths still
// to be written.
struct XlsxSheetState
{
    enum class Kind : quint8
    {
        None,
        Text,
        Number,
        Formula,
    };
    struct Pending
    {
        // None marks a free slot. The slots are reused from row to row, so the other fields may
        // then be left over from an earlier one.
        Kind kind = Kind::None;
        bool quotePrefix = false;
        int numberFormat = GeneralFormat;
        // The number itself, or a formula's stored result.
        double number = 0;
        QByteArray utf8; // text or formula
    };
    // Where ranges overlap, their borders add up and the fill set last wins.
    struct Range
    {
        int firstRow, firstColumn, lastRow, lastColumn;
        bool border;
        bool hasFill;
        QRgb fill;
    };
    struct Merge
    {
        int row, firstColumn, lastColumn;
    };
    // The latest number set in a column, kept after its row is written so that a sum below can
    // take its format. Row 0 stands for none and lies in no valid range.
    struct LastNumber
    {
        int row = 0;
        int numberFormat = GeneralFormat;
    };

    XlsxBook *book = nullptr;
    lxw_worksheet *worksheet = nullptr;
    QString name;
    // 0 before the first value, MaxRows + 1 after finish().
    int openRow = 0; // the row taking values; those above it are written
    // Column n is at n - 1. Grows to the widest row and keeps that size.
    std::vector<Pending> cells;
    int lastColumn = 0; // the open row's last column with a value
    std::vector<Range> ranges;
    std::vector<Merge> merges;
    // Ordered by column, which lets finish() join neighbours.
    std::map<int, double> widths;
    std::vector<LastNumber> lastNumbers; // by column

    void check(lxw_error error) const
    {
        if (error != LXW_NO_ERROR)
            throw IoError(QString::fromUtf8(lxw_strerror(error)), book->path);
    }

    void checkNotFinished(int row) const
    {
        book->checkOpen();
        // The open row itself still takes values: with row 7 open, 7 passes and 6 throws.
        if (row < openRow)
            throw std::logic_error(
                text(QStringLiteral("sheet \"%1\": row %2 is written already; the rows from %3 on "
                                    "take values")
                         .arg(name)
                         .arg(row)
                         .arg(openRow)));
    }

    // The slot for a value, opening its row first if it lies below the open one. The slot's old
    // format is reset, and the caller sets kind and content. The reference holds until the next
    // call, which may grow the vector.
    Pending &at(int row, int column)
    {
        checkCell(row, column);
        checkNotFinished(row);
        if (row > openRow)
            advanceTo(row);
        if (size_t(column) > cells.size())
            cells.resize(size_t(column));
        lastColumn = std::max(lastColumn, column);
        Pending &cell = cells[size_t(column - 1)];
        cell.quotePrefix = false;
        cell.numberFormat = GeneralFormat;
        return cell;
    }

    void setNumberCell(int row, int column, double value, int numberFormat)
    {
        // Refuses NaN and infinity before at() is called, so a rejected value does not close the
        // open row.
        if (!std::isfinite(value))
            throw std::invalid_argument(text(QStringLiteral("%1: %2 is not a number a sheet can hold")
                                                 .arg(cellName(row, column))
                                                 .arg(value)));
        Pending &cell = at(row, column);
        cell.kind = Kind::Number;
        cell.number = value;
        cell.numberFormat = numberFormat;
        if (size_t(column) > lastNumbers.size())
            lastNumbers.resize(size_t(column));
        lastNumbers[size_t(column - 1)] = LastNumber{row, numberFormat};
    }

    // Finishes the open row and any rows above `row` that only ranges style.
    void advanceTo(int row)
    {
        if (openRow > 0)
            writeRow(openRow);
        // With row 3 open and row 7 wanted, row 3 is written first and then those of rows 4 to 6
        // that a range covers.
        writeStyledRows(openRow + 1, row - 1);
        openRow = row;
        // Ranges that end above the new row have been written out in full; dropping them keeps the
        // scans in writeRow short.
        std::erase_if(ranges, [row](const Range &range) { return range.lastRow < row; });
    }

    void writeStyledRows(int from, int to)
    {
        // Ranges may overlap and come in any order, while the library's constant-memory mode needs
        // rows in rising order, each once. Ranges over rows 2 to 4 and 3 to 5, clipped to 2 to 4,
        // give 2, 3, 4, 3, 4, which sorts down to 2, 3, 4.
        std::vector<int> rows;
        for (const Range &range : ranges) {
            for (int r = std::max(from, range.firstRow); r <= std::min(to, range.lastRow); ++r)
                rows.push_back(r);
        }
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (const int r : rows)
            writeRow(r);
    }

    void writeRow(int row)
    {
        // Rows and columns count from 1 here and from 0 in libxlsxwriter.
        const lxw_row_t r = lxw_row_t(row - 1);
        for (const Merge &merge : merges) {
            // Given an empty text and no format: the merged cells get their value and style from
            // the loop below.
            if (merge.row == row)
                check(worksheet_merge_range(worksheet, r, lxw_col_t(merge.firstColumn - 1), r,
                                            lxw_col_t(merge.lastColumn - 1), "", nullptr));
        }
        std::vector<const Range *> covering;
        // The row is written as far as its last value or the furthest range over it, whichever is
        // further right.
        int last = row == openRow ? lastColumn : 0;
        for (const Range &range : ranges) {
            if (range.firstRow <= row && row <= range.lastRow) {
                covering.push_back(&range);
                last = std::max(last, range.lastColumn);
            }
        }
        // The pending cells belong to the open row; a row that only ranges style must not pick
        // them up.
        const bool hasCells = row == openRow;
        for (int column = 1; column <= last; ++column) {
            Pending *cell = hasCells && size_t(column) <= cells.size() ? &cells[size_t(column - 1)] : nullptr;
            Style style;
            // A free slot's format is ignored, or a number format from an earlier row would reach
            // a blank cell here.
            if (cell && cell->kind != Kind::None) {
                style.numberFormat = cell->numberFormat;
                style.quotePrefix = cell->quotePrefix;
            }
            for (const Range *range : covering) {
                if (range->firstColumn <= column && column <= range->lastColumn) {
                    style.border = style.border || range->border;
                    if (range->hasFill) {
                        style.hasFill = true;
                        // `covering` keeps the order in which the ranges were added, so a later
                        // fill overwrites an earlier one.
                        style.fill = range->fill;
                    }
                }
            }
            lxw_format *format = book->format(style);
            const lxw_col_t c = lxw_col_t(column - 1);
            switch (cell ? cell->kind : Kind::None) {
            case Kind::Text:
                check(worksheet_write_string(worksheet, r, c, cell->utf8.constData(), format));
                break;
            case Kind::Number:
                check(worksheet_write_number(worksheet, r, c, cell->number, format));
                break;
            case Kind::Formula:
                // The stored total is written with the formula, so a program that does not
                // calculate still shows it.
                check(worksheet_write_formula_num(worksheet, r, c, cell->utf8.constData(), format,
                                                  cell->number));
                break;
            case Kind::None:
                // A blank cell is written just to carry a style; without one the file holds
                // nothing for it.
                if (format)
                    check(worksheet_write_blank(worksheet, r, c, format));
                break;
            }
            if (cell)
                cell->kind = Kind::None;
        }
        if (hasCells)
            lastColumn = 0;
        // A written row takes no further merge, so none can overlap these.
        std::erase_if(merges, [row](const Merge &merge) { return merge.row <= row; });
    }

    // Writes what is held: the open row and the rows below it that only ranges style.
    void finish()
    {
        int lastStyled = 0;
        for (const Range &range : ranges)
            lastStyled = std::max(lastStyled, range.lastRow);
        if (openRow > 0)
            writeRow(openRow);
        // With no value set, openRow is 0 and the styled rows are written from row 1.
        writeStyledRows(openRow + 1, lastStyled);
        // Past the last valid row, so checkNotFinished refuses whatever row comes after this.
        openRow = MaxRows + 1;
        ranges.clear();

        // Runs of columns with one width, left to right, so no two ranges overlap.
        for (auto it = widths.begin(); it != widths.end();) {
            // Widths of 10, 10, 12 and 12 for columns 1, 2, 3 and 5 become the runs 1 to 2, 3, and
            // 5: a gap ends a run as a new width does.
            auto end = std::next(it);
            int lastInRun = it->first;
            while (end != widths.end() && end->first == lastInRun + 1 && end->second == it->second) {
                lastInRun = end->first;
                ++end;
            }
            check(worksheet_set_column(worksheet, lxw_col_t(it->first - 1), lxw_col_t(lastInRun - 1),
                                       it->second, nullptr));
            it = end;
        }
    }

    // Held until the rows are written. A range that starts above the open row is refused, since
    // its first rows could no longer be styled; one that starts on the open row still applies in
    // full. A null `fill` means none.
    void addRange(int top, int left, int bottom, int right, bool border, const QColor *fill)
    {
        checkRange(top, left, bottom, right);
        checkNotFinished(top);
        ranges.push_back(
            Range{top, left, bottom, right, border, fill != nullptr, fill ? fill->rgb() : QRgb(0)});
    }
};

} // namespace detail

using detail::XlsxSheetState;

XlsxSheet::XlsxSheet(std::unique_ptr<detail::XlsxSheetState> state) : m_state(std::move(state)) {}

// Defined here, where XlsxSheetState is complete, as std::unique_ptr needs in order to delete it.
XlsxSheet::~XlsxSheet() = default;

QString XlsxSheet::name() const
{
    return m_state->name;
}

void XlsxSheet::setText(int row, int column, const QString &value, bool quotePrefix)
{
    // Counts the text before escaping, because an added "_x005F_" reads back as a single
    // underscore. The test comes before at(), so a text that is too long leaves the open row as it
    // was.
    if (value.size() > MaxTextLength)
        throw std::invalid_argument(
            text(QStringLiteral("%1: a text of %2 characters is over the %3 a cell holds")
                     .arg(cellName(row, column))
                     .arg(value.size())
                     .arg(MaxTextLength)));
    auto &cell = m_state->at(row, column);
    cell.kind = XlsxSheetState::Kind::Text;
    cell.utf8 = escapeUnderscores(value).toUtf8();
    cell.quotePrefix = quotePrefix;
}

void XlsxSheet::setInteger(int row, int column, qint64 value)
{
    // A sheet holds doubles, which are exact for integers up to 2^53: 9007199254740993 is stored
    // as 9007199254740992.
    m_state->setNumberCell(row, column, double(value), GeneralFormat);
}

void XlsxSheet::setNumber(int row, int column, double value)
{
    m_state->setNumberCell(row, column, value, GeneralFormat);
}

void XlsxSheet::setCurrency(int row, int column, core::Currency value)
{
    m_state->setNumberCell(row, column, value.toDouble(), CurrencyFormat);
}

void XlsxSheet::setDate(int row, int column, const QDate &date)
{
    // Dates are days counted from 30 December 1899, so 1 January 2000 is 36526. An invalid date is
    // written as 0, still in the date format.
    const double serial = date.isValid() ? double(QDate(1899, 12, 30).daysTo(date)) : 0.0;
    m_state->setNumberCell(row, column, serial, m_state->book->regionalDateFormat());
}

void XlsxSheet::setColumnSum(int row, int column, int firstRow, int lastRow, double storedTotal)
{
    checkRange(firstRow, column, lastRow, column);
    // The sum may stand above or below its rows, but not among them, where it would refer to
    // itself.
    if (firstRow <= row && row <= lastRow)
        throw std::invalid_argument(
            text(QStringLiteral("%1: a sum over %2:%3 would include itself")
                     .arg(cellName(row, column), cellName(firstRow, column), cellName(lastRow, column))));
    if (!std::isfinite(storedTotal))
        throw std::invalid_argument(text(
            QStringLiteral("%1: the total %2 is not a number").arg(cellName(row, column)).arg(storedTotal)));
    int numberFormat = GeneralFormat;
    // The sum looks like its column: the latest number's format is taken if that number lies in
    // the summed rows. With currency down to row 9, a sum over 2 to 9 is currency; a sum over 2 to
    // 5 falls back to the general format.
    if (size_t(column) <= m_state->lastNumbers.size()) {
        const auto &last = m_state->lastNumbers[size_t(column - 1)];
        if (firstRow <= last.row && last.row <= lastRow)
            numberFormat = last.numberFormat;
    }
    auto &cell = m_state->at(row, column);
    cell.kind = XlsxSheetState::Kind::Formula;
    // "SUM(C2:C9)" for column 3 and rows 2 to 9.
    cell.utf8 = (QStringLiteral("SUM(") + cellName(firstRow, column) + QLatin1Char(':') +
                 cellName(lastRow, column) + QLatin1Char(')'))
                    .toUtf8();
    cell.number = storedTotal;
    cell.numberFormat = numberFormat;
}

void XlsxSheet::merge(int row, int firstColumn, int lastColumn, const QString &value)
{
    checkRange(row, firstColumn, row, lastColumn);
    if (firstColumn == lastColumn)
        throw std::invalid_argument(
            text(QStringLiteral("%1: a merge needs two cells or more").arg(cellName(row, firstColumn))));
    for (const auto &earlier : m_state->merges) {
        // Two spans overlap when each starts no later than the other ends: columns 2 to 4 and 4 to
        // 6 share column 4. The merges of written rows are gone from the list, but those rows take
        // no new ones.
        if (earlier.row == row && firstColumn <= earlier.lastColumn && earlier.firstColumn <= lastColumn)
            throw std::invalid_argument(
                text(QStringLiteral("%1:%2 overlaps the merged %3:%4")
                         .arg(cellName(row, firstColumn), cellName(row, lastColumn),
                              cellName(row, earlier.firstColumn), cellName(row, earlier.lastColumn))));
    }
    // Comes first because it checks the text and the row; if it throws, no merge is recorded. It
    // may also write out the previous row, which the new merge must not be part of.
    setText(row, firstColumn, value);
    m_state->merges.push_back({row, firstColumn, lastColumn});
}

void XlsxSheet::setBorders(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    m_state->addRange(firstRow, firstColumn, lastRow, lastColumn, true, nullptr);
}

void XlsxSheet::setFill(int firstRow, int firstColumn, int lastRow, int lastColumn, const QColor &color)
{
    if (!color.isValid())
        throw std::invalid_argument("setFill: the colour is not valid");
    // The pointer is used during the call only; addRange copies the colour.
    m_state->addRange(firstRow, firstColumn, lastRow, lastColumn, false, &color);
}

void XlsxSheet::setColumnWidth(int firstColumn, int lastColumn, double characters)
{
    // Widths are written by finish(), so they can be set after rows are written, until save(). A
    // later width for a column replaces the earlier one.
    m_state->book->checkOpen();
    checkRange(1, firstColumn, 1, lastColumn);
    // Phrased as a negation so that NaN, for which both comparisons are false, is refused too.
    if (!(characters >= 0 && characters <= 255))
        throw std::invalid_argument(
            text(QStringLiteral("a column width of %1 is outside 0 to 255").arg(characters)));
    for (int column = firstColumn; column <= lastColumn; ++column)
        m_state->widths[column] = characters;
}

XlsxWriter::XlsxWriter(const QString &path) : m_book(std::make_unique<detail::XlsxBook>())
{
    detail::XlsxBook &book = *m_book;
    book.path = path;
    // The temporary file goes into the target's own directory, because a rename can replace a file
    // in one step only within a file system.
    const QFileInfo target(path);
    // Removed by its destructor unless save() has renamed it.
    book.temp = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.") +
                                                 target.fileName() + QStringLiteral(".XXXXXX"));
    if (!book.temp->open())
        throw IoError(book.temp->errorString(), path);
    // Closed but kept: libxlsxwriter opens the file again by its name.
    book.temp->close();
    book.tempDir = QFile::encodeName(target.absolutePath());
    lxw_workbook_options options{};
    // Keeps just the current row in memory, at the price that rows must come in rising order,
    // which advanceTo sees to.
    options.constant_memory = LXW_TRUE;
    // The library's scratch files go to the target's directory as well, not to the system's
    // temporary one.
    options.tmpdir = book.tempDir.data();
    book.workbook = workbook_new_opt(QFile::encodeName(book.temp->fileName()).constData(), &options);
    if (!book.workbook)
        throw IoError(QStringLiteral("the workbook cannot be started"), path);
}

// Without a successful save() this frees the workbook and removes the temporary file, and the
// target stays as it was.
XlsxWriter::~XlsxWriter() = default;

QString XlsxWriter::path() const
{
    return m_book->path;
}

XlsxSheet &XlsxWriter::addSheet(const QString &name)
{
    m_book->checkOpen();
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    const bool badCharacter =
        std::any_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); });
    // The naming rules spreadsheet programs apply, checked here so that the error tells the caller
    // what is wrong.
    if (name.isEmpty() || name.size() > 31 || badCharacter || name.startsWith(QLatin1Char('\'')) ||
        name.endsWith(QLatin1Char('\'')))
        throw std::invalid_argument(
            text(QStringLiteral("\"%1\" is not a sheet name: 1 to 31 characters, none of "
                                "[]:*?/\\, not starting or ending with '")
                     .arg(name)));
    for (const QString &earlier : m_book->sheetNames) {
        // "Data" and "data" are the same name to a spreadsheet program.
        if (earlier.compare(name, Qt::CaseInsensitive) == 0)
            throw std::invalid_argument(
                text(QStringLiteral("the workbook has a sheet \"%1\" already").arg(earlier)));
    }
    lxw_worksheet *worksheet = workbook_add_worksheet(m_book->workbook, name.toUtf8().constData());
    if (!worksheet)
        throw IoError(QStringLiteral("the sheet \"%1\" cannot be added").arg(name), m_book->path);
    auto state = std::make_unique<XlsxSheetState>();
    state->book = m_book.get();
    state->worksheet = worksheet;
    state->name = name;
    m_book->sheetNames.append(name);
    // Held by pointer, so the reference returned stays valid when later sheets make the vector
    // grow.
    m_sheets.push_back(std::unique_ptr<XlsxSheet>(new XlsxSheet(std::move(state))));
    return *m_sheets.back();
}

void XlsxWriter::save()
{
    detail::XlsxBook &book = *m_book;
    book.checkOpen();
    if (m_sheets.empty())
        throw std::logic_error("a workbook needs a sheet");
    book.saved = true; // once, whatever happens below
    // Writes the last open rows, the styled rows below them and the widths; it needs the
    // worksheets, which workbook_close frees.
    for (const auto &sheet : m_sheets)
        sheet->m_state->finish();

    const lxw_error error = workbook_close(book.workbook); // frees the workbook whatever it returns
    // Cleared before the error is thrown, or the destructor would free the workbook a second time.
    book.workbook = nullptr;
    if (error != LXW_NO_ERROR)
        throw IoError(QString::fromUtf8(lxw_strerror(error)), book.path);
    const QString written = book.temp->fileName();
    // Only now does the file exist as an archive that can be patched.
    if (!book.quotePrefixXfs.empty())
        addQuotePrefixes(written, book.quotePrefixXfs, book.path);

    const QFileInfo target(book.path);
    // A temporary file is private to its owner. The result takes the permissions of the file it
    // replaces; a new one is writable by its owner and readable by everyone.
    const auto permissions = target.isFile() ? target.permissions()
                                             : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                   QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
    if (!QFile::setPermissions(written, permissions))
        throw IoError(QStringLiteral("cannot set the permissions of the written workbook"), book.path);
    // The content goes to disk before the rename, so that a crash does not leave the target's name
    // on a file whose data was not yet written.
    syncPath(written, O_RDONLY);
    std::error_code renameError;
    // Replaces the target in one step. Up to here it is untouched, and a failure leaves it so.
    std::filesystem::rename(fsPath(written), fsPath(target.absoluteFilePath()), renameError);
    if (renameError)
        throw IoError::fromErrno(renameError.value(), book.path);
    // The temporary name is gone after the rename, so nothing is left to remove. After a failed
    // rename removal stays on and clears the file away.
    book.temp->setAutoRemove(false);
    // The rename is a change to the directory, and syncing the directory makes it last.
    syncPath(target.absolutePath(), O_RDONLY | O_DIRECTORY);
}

QString spreadsheetDateFormat(const QString &qtFormat)
{
    // Translates runs of d, M and y and passes the rest on as literal text: "dd.MM.yyyy" becomes
    // "dd.mm.yyyy", and "d 'de' MMMM" becomes "d \d\e mmmm".
    QString codes;
    const auto literal = [&codes](QChar c) {
        // These separators stand for themselves in a number format; another character gets a
        // backslash so that it is not read as a code.
        if (c == u'/' || c == u'-' || c == u'.' || c == u' ' || c == u':')
            codes += c;
        else
            codes += QLatin1Char('\\') + c;
    };
    const qsizetype size = qtFormat.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = qtFormat[i];
        if (c == u'\'') {
            // Quoted text; '' is a quote.
            if (i + 1 < size && qtFormat[i + 1] == u'\'') {
                literal(c);
                i += 2;
                continue;
            }
            // A quote that is never closed makes the rest of the format literal.
            for (++i; i < size; ++i) {
                if (qtFormat[i] == u'\'') {
                    if (i + 1 < size && qtFormat[i + 1] == u'\'') {
                        // Steps over the first quote of the pair, and the loop's own step takes
                        // the second.
                        literal(qtFormat[i++]);
                        continue;
                    }
                    ++i;
                    break;
                }
                literal(qtFormat[i]);
            }
            continue;
        }
        qsizetype run = 1;
        while (i + run < size && qtFormat[i + run] == c)
            ++run;
        if (c == u'd' || c == u'M') {
            // Four letters are the longest day or month field, so a longer run is split: "ddddd"
            // gives "dddd" and "d". Qt's capital M becomes the small m of number formats.
            for (qsizetype left = run; left > 0; left -= 4)
                codes += QString(std::min<qsizetype>(left, 4), c == u'd' ? u'd' : u'm');
        } else if (c == u'y') {
            // Qt knows years of four and two digits, and a single y is plain text to it: "yyy"
            // gives "yy" and a literal y, "yyyyy" gives "yyyy" and a literal y.
            qsizetype left = run;
            for (; left >= 4; left -= 4)
                codes += QStringLiteral("yyyy");
            if (left >= 2) {
                codes += QStringLiteral("yy");
                left -= 2;
            }
            if (left == 1)
                literal(c);
        } else {
            for (qsizetype k = 0; k < run; ++k)
                literal(c);
        }
        i += run;
    }
    return codes;
}

} // namespace platform::sheet
