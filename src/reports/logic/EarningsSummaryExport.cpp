/*
 * Totals the paid pay history of a range of periods per employee number and writes the totals
 * twice, as fixed-size binary records and as rows of a workbook. The highest paid number of all
 * periods sizes a vector in which employee n has index n - 1; one pass over the history fills it,
 * and both outputs are made from it. The binary file is written and synced under a temporary name
 * first, then the workbook is built and saved, and only then does the binary file take its place.
 * A failure in that last step removes the saved workbook.
 */
#include "reports/logic/EarningsSummaryExport.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/Durable.h"
#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/db/Filter.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <vector>

#include <unistd.h>

namespace reports {

namespace {

using platform::core::IoError;
using platform::db::Field;
using platform::db::Table;

constexpr int Lines = 10;        // earning lines 1 to 10
constexpr int NameBytes = 50;    // of the name in a record
constexpr int SheetColumns = 25; // A to Y
// The value of Betaal that marks a paid record. The query for the highest number and the pass over
// the history both select on it, so that the vector's size fits the records read.
const QString Paid = QStringLiteral("Betaal");

// The totals of one employee number: a record of PaySummary.dat.
struct Slot
{
    qint32 number = 0;
    std::array<double, Lines> quantities{};
    double hours = 0;
    // Summed as Currency, in whole ten-thousandths, so no binary rounding builds up over the
    // records; the quantities and hours are sums of doubles.
    std::array<Currency, Lines> amounts{};
    QByteArray name; // Windows-1252, at most NameBytes

    // A slot with an empty name gets no sheet row, but still has its record in the binary file.
    bool used() const { return !name.isEmpty(); }
};

// The highest employee number of the paid history records of every period; 0 when none.
int highestPaidNumber(const QString &folder)
{
    platform::db::Query q;
    q.setObjectName(QStringLiteral("HighestPaidNumber"));
    q.setDatabaseName(folder);
    q.setUnorderedTables(true);
    q.setSql(QStringLiteral("SELECT MAX(Nommer) AS Highest FROM BSTAAT1 WHERE Betaal = :paid"));
    q.setParam(QStringLiteral("paid"), Paid);
    q.open();
    const Field &highest = q.fieldByName(QStringLiteral("Highest"));
    // MAX over no matching rows gives one row holding null, so null counts as 0 just as an empty
    // result does. The result sizes a vector, hence the floor of 0 below.
    const int n = q.isEmpty() || highest.isNull() ? 0 : highest.asInteger();
    q.close();
    return std::max(n, 0);
}

// Slots 1 to count, totalled over the paid records of the periods, read once in the history's
// order (period, then employee number), so each slot ends with the name of its latest record.
std::vector<Slot> totalsOf(Table &history, PeriodRange periods, int count)
{
    // Slots start zeroed and nameless, and stay so for a number without a record in the range.
    std::vector<Slot> numbers(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        numbers[size_t(k)].number = k + 1;

    using platform::db::where;
    // Leaving out numbers below 1 is what keeps the index employee - 1 valid in the loop: number 0
    // would give -1.
    const PeriodSelection selection(
        history, periods, where(QStringLiteral("Betaal")) == Paid && where(QStringLiteral("Nommer")) >= 1);
    const Field &number = history.fieldByName(QStringLiteral("Nommer"));
    const Field &name = history.fieldByName(QStringLiteral("Naam"));
    const Field &hours = history.fieldByName(QStringLiteral("UreGewerk"));
    std::array<const Field *, Lines> quantities{}, amounts{};
    for (int k = 0; k < Lines; ++k) {
        quantities[size_t(k)] = &history.fieldByName(QStringLiteral("Hoev%1").arg(k + 1));
        amounts[size_t(k)] = &history.fieldByName(QStringLiteral("Bedr%1").arg(k + 1));
    }
    for (history.first(); !history.eof(); history.next()) {
        const int employee = number.asInteger();
        if (employee > int(numbers.size())) {
            // Posted since the highest number was read: its slot is made as the others were.
            const int from = int(numbers.size());
            // With 40 slots and employee 43, from is 40 and the indexes 40 to 42 become the
            // numbers 41 to 43.
            numbers.resize(size_t(employee));
            for (int k = from; k < employee; ++k)
                numbers[size_t(k)].number = k + 1;
        }
        // Taken after the resize, which may move the slots and leave an earlier reference
        // dangling.
        Slot &slot = numbers[size_t(employee - 1)];
        // Cut after the conversion, so the limit counts the bytes of the record and not UTF-16
        // units.
        slot.name = platform::core::toWindows1252(name.asString()).left(NameBytes);
        for (int k = 0; k < Lines; ++k) {
            // The detour through Currency rounds each quantity before it is added: 7.33333 counts
            // as 7.3333. The hours below are added as they are stored.
            slot.quantities[size_t(k)] += Currency(quantities[size_t(k)]->asFloat()).toDouble();
            slot.amounts[size_t(k)] += Currency(amounts[size_t(k)]->asFloat());
        }
        slot.hours += hours.asFloat();
    }
    return numbers;
}

// Writes the lowest byte first whatever the machine's own byte order: 300 in 4 bytes becomes 2C 01
// 00 00.
void putLittleEndian(char *at, quint64 value, int size)
{
    for (int i = 0; i < size; ++i)
        at[i] = char(value >> (8 * i) & 0xFF);
}

QByteArray recordsOf(const std::vector<Slot> &numbers)
{
    // Zero filled, so the bytes behind a name shorter than 50 stay zero.
    QByteArray bytes(qsizetype(numbers.size()) * PaySummaryRecordSize, '\0');
    char *record = bytes.data();
    for (const Slot &slot : numbers) {
        putLittleEndian(record, quint32(slot.number), 4);
        // The bits of each double are stored unchanged; the tenth quantity starts at 4 + 72 = 76
        // and ends just before the hours at 84.
        for (int k = 0; k < Lines; ++k)
            putLittleEndian(record + 4 + 8 * k, std::bit_cast<quint64>(slot.quantities[size_t(k)]), 8);
        putLittleEndian(record + 84, std::bit_cast<quint64>(slot.hours), 8);
        for (int k = 0; k < Lines; ++k)
            putLittleEndian(record + 92 + 8 * k, quint64(slot.amounts[size_t(k)].units()), 8);
        // The length fits one byte and the name ends by 173 + 50 = 223, the record size, because
        // totalsOf cut it; a longer name would run into the next record.
        record[172] = char(slot.name.size());
        std::copy(slot.name.cbegin(), slot.name.cend(), record + 173);
        record += PaySummaryRecordSize;
    }
    return bytes;
}

// PaySummary.dat written whole under a temporary name in the payroll folder and synced; it
// replaces the earlier file only at commit(), and without it the earlier file stays.
class SummaryFile
{
public:
    SummaryFile(const QString &folder, const QByteArray &bytes)
        : folder_(folder), file_(platform::core::entryPath(folder, PaySummaryFile))
    {
        // Unbuffered, so that the bytes have reached the system when fsync is called on the
        // handle; bytes still in a Qt buffer would be missed.
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw IoError::fromFile(file_);
        // A write may take only part of the bytes, so it is repeated from where it stopped. A
        // result of 0 counts as failure too, or the loop would never end.
        for (qint64 written = 0; written < bytes.size();) {
            // Cleared so that an error left by an earlier call is not reported as this one's.
            errno = 0;
            const qint64 n = file_.write(bytes.constData() + written, bytes.size() - written);
            if (n <= 0)
                throw errno != 0 ? IoError::fromErrno(errno, file_.fileName()) : IoError::fromFile(file_);
            written += n;
        }
        // Synced before the rename, so that the final name does not come to stand for contents not
        // yet on disk.
        if (::fsync(file_.handle()) != 0)
            throw IoError::fromErrno(errno, file_.fileName());
    }

    void commit()
    {
        if (!file_.commit())
            throw IoError::fromFile(file_);
        // The rename changes the folder and not the file's contents, so the folder has its own
        // sync.
        platform::core::syncFolder(folder_);
    }

private:
    QString folder_;
    QSaveFile file_;
};

std::array<SheetCell, SheetColumns> sheetRow(const Slot &slot)
{
    std::array<SheetCell, SheetColumns> row;
    row[0] = SheetCell::ofInteger(slot.number);
    row[1] = SheetCell::ofText(platform::core::fromWindows1252(slot.name));
    Currency gross;
    for (int k = 0; k < Lines; ++k) {
        row[size_t(2 + k)] = SheetCell::ofCurrency(slot.amounts[size_t(k)]);
        row[size_t(12 + k)] = SheetCell::ofNumber(slot.quantities[size_t(k)]);
        gross += slot.amounts[size_t(k)];
    }
    row[22] = SheetCell::ofNumber(slot.hours);
    row[23] = SheetCell::ofNumber(slot.quantities[0] + slot.quantities[1] + slot.quantities[2]);
    row[24] = SheetCell::ofCurrency(gross);
    return row;
}

// The column positions must match those of sheetRow.
std::array<SheetCell, SheetColumns> headerRow()
{
    std::array<SheetCell, SheetColumns> row;
    row[0] = SheetCell::ofText(QStringLiteral("Number"));
    row[1] = SheetCell::ofText(QStringLiteral("Name"));
    for (int k = 0; k < Lines; ++k) {
        row[size_t(2 + k)] = SheetCell::ofText(QStringLiteral("Earning%1").arg(k + 1));
        row[size_t(12 + k)] = SheetCell::ofText(QStringLiteral("Quantity%1").arg(k + 1));
    }
    row[22] = SheetCell::ofText(QStringLiteral("HrsWorked"));
    row[23] = SheetCell::ofText(QStringLiteral("PayslipHrs"));
    row[24] = SheetCell::ofText(QStringLiteral("Gross"));
    return row;
}

} // namespace

QString exportEarningsSummary(TFormdata &dm, PeriodRange periods, const ExportTitle &title,
                              ExportProgress &progress)
{
    const QString folder = dm.payrollFolder();
    const std::vector<Slot> numbers = totalsOf(dm.TableExportBS1, periods, highestPaidNumber(folder));
    // Made before the workbook, so a failed write ends the export with no workbook begun. If a
    // later step throws, the destructor drops the temporary file.
    SummaryFile file(folder, recordsOf(numbers));
    const int count = int(numbers.size());
    progress.start(0, count);

    SheetExport book(folder, EarningsSummarySheet);
    std::array<SheetCell, 5> first;
    std::ranges::copy(titleRow(title), first.begin());
    first[4] =
        SheetCell::ofText(QStringLiteral("Periodno from : %1 to : %2").arg(periods.first).arg(periods.last));
    book.addRow(first);
    book.addRow(headerRow());
    book.setColumnWidth(QStringLiteral("A"), QStringLiteral("A"), 10);
    book.setColumnWidth(QStringLiteral("B"), QStringLiteral("B"), 50);
    book.setColumnWidth(QStringLiteral("C"), QStringLiteral("Y"), 10);

    ExportCaption caption;
    for (const Slot &slot : numbers) {
        if (!slot.used())
            continue;
        // The position is the employee number, not a count of rows, so it jumps over skipped
        // numbers and stays within 0 to count.
        progress.setPosition(slot.number);
        progress.setCaption(caption.text());
        book.addRow(sheetRow(slot));
        caption.step();
    }
    progress.finish();
    book.save();
    try {
        file.commit();
    } catch (...) {
        // Neither file, as before the export.
        QFile::remove(book.path());
        throw;
    }
    return book.path();
}

} // namespace reports
