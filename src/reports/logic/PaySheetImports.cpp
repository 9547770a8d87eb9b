/*
 * Turns a comma-separated text file into a list of record changes and applies that list to the pay
 * sheet. The parsing half works on decoded lines alone and needs no database; it hands over
 * PaySheetChange values, which pair field names with new contents. Earnings and deductions go
 * through CheckedLine, which tells a line to skip from an error that ends the import, while the
 * special format converts its columns directly. The writing half applies the list inside one
 * transaction and turns database errors into ImportFailure.
 */
#include "reports/logic/PaySheetImports.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/Currency.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <optional>

namespace reports {

using platform::core::Currency;

namespace {

constexpr int kLargestEmployee = 32767; // the 16-bit key Nommer
constexpr int kSmallestEmployee = -32768;

// Index i holds the name for line i + 1, so numbered("Hoev")[8] is "Hoev9".
std::array<QString, 10> numbered(const char *prefix)
{
    std::array<QString, 10> names;
    for (int i = 0; i < 10; ++i)
        names[size_t(i)] = QString::fromLatin1(prefix) + QString::number(i + 1);
    return names;
}

// The pay-sheet fields of the ten lines that the imports write.
struct LineFields
{
    std::array<QString, 10> hoev = numbered("Hoev");
    std::array<QString, 10> bedrag = numbered("Bedrag");
    std::array<QString, 10> tarief = numbered("Tarief");
    std::array<QString, 10> beskr = numbered("Beskr");
};

// The names are built on the first call and live until the program ends, so the readers can keep
// references to the arrays.
const LineFields &lineFields()
{
    static const LineFields fields;
    return fields;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The message shows the text from the file rather than the parsed value, because wholeNumber holds
// large input at its bound: 99999999999 would otherwise be reported as 2147483648.
[[noreturn]] void outOfKeyRange(int line, const QString &text, bool above)
{
    throw ImportFailure(QStringLiteral("Line %1: employee number %2 is %3. Nothing was imported.")
                            .arg(line)
                            .arg(text, above ? QStringLiteral("above %1").arg(kLargestEmployee)
                                             : QStringLiteral("below %1").arg(kSmallestEmployee)));
}

// Accepts the ASCII digits alone, whereas QChar::isDigit also takes digits of other scripts. The
// subtraction of '0' in wholeNumber depends on this.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The fields of an earnings or deductions line, checked and converted in file order: a field
// that fails the check rejects the line and is not converted, the later ones still are, and one
// that passes the check but is no number ends the import.
class CheckedLine
{
public:
    explicit CheckedLine(int line) : line_(line) {}

    bool rejected() const { return rejected_; }

    // There are three outcomes: "12" gives 12, "12a" rejects the line and gives nullopt, and
    // "12.5" passes the character check but throws. A sign or a blank fails the check too, so "-5"
    // skips its line instead of reaching employeeNumber.
    std::optional<int> employee(const QString &field)
    {
        if (!check(field))
            return std::nullopt;
        if (field.contains(QLatin1Char('.')))
            throw notANumber(line_, field);
        return employeeNumber(line_, field);
    }

    // The check admits no sign, so a negative quantity or amount rejects its line here. A nullopt
    // means that the field was rejected; callers must look at rejected() before they use the
    // results.
    std::optional<double> number(const QString &field)
    {
        if (!check(field))
            return std::nullopt;
        const std::optional<double> value = platform::core::parseFixedNumber(field);
        if (!value)
            throw notANumber(line_, field);
        return value;
    }

private:
    bool check(const QString &field)
    {
        if (ImportLinesHelper(field))
            return true;
        // Once set, the flag stays set for the line, whatever the later fields hold.
        rejected_ = true;
        return false;
    }

    int line_;
    bool rejected_ = false;
};

// The description a title gives: its text after its first blank, or the whole title.
QString description(const QString &title)
{
    // "N1 Basic pay" gives "Basic pay", and "Basic" without a blank is kept whole.
    const qsizetype blank = title.indexOf(QLatin1Char(' '));
    return blank < 0 ? title : title.mid(blank + 1);
}

QVariant money(double value)
{
    return Currency(value).toDouble();
}

// A failure's reason as the user is shown it.
QString reason(const std::exception &e)
{
    // A DbError supplies its own text. Any other exception is read as UTF-8, which is also what
    // toStdString writes when an ImportFailure is built.
    if (const auto *db = dynamic_cast<const platform::db::DbError *>(&e))
        return db->text();
    return QString::fromUtf8(e.what());
}

// Used for the beginning and the commit of the transaction, which concern the sheet as a whole and
// so name no employee.
[[noreturn]] void paySheetUnchangeable(const std::exception &e)
{
    throw ImportFailure(
        QStringLiteral("The pay sheet cannot be changed: %1. Nothing was imported.").arg(reason(e)));
}

} // namespace

ImportFailure notANumber(int line, const QString &text)
{
    return ImportFailure(QStringLiteral("Line %1: %2 is not a valid number. Nothing was imported.")
                             .arg(line)
                             .arg(quoted(text)));
}

std::optional<qint64> wholeNumber(const QString &text)
{
    // Holding the value at this bound after each digit keeps value * 10 + 9 far inside 64 bits,
    // however long the text is. The bound lies outside the 16-bit key range on both sides, so a
    // held value still fails the range test in employeeNumber.
    constexpr qint64 kBound = qint64(1) << 31;
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    const qsizetype firstDigit = i;
    qint64 value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        value = std::min(kBound, value * 10 + (text[i].unicode() - '0'));
    // The first test refuses "", "+" and "-", which have no digits; the second refuses anything
    // left over, such as the blank in "12 " or the dot in "12.0".
    if (i == firstDigit || i != text.size())
        return std::nullopt;
    return negative ? -value : value;
}

int employeeNumber(int line, const QString &text)
{
    const std::optional<qint64> number = wholeNumber(text);
    if (!number)
        throw notANumber(line, text);
    // The range is tested on the 64-bit value, before it is narrowed to int for the return.
    const qint64 value = *number;
    if (value > kLargestEmployee)
        outOfKeyRange(line, text, true);
    if (value < kSmallestEmployee)
        outOfKeyRange(line, text, false);
    return int(value);
}

double columnNumber(int line, const QString &text)
{
    if (text.isEmpty())
        return 0;
    const std::optional<double> value = platform::core::parseNumber(text, QLatin1Char('.'));
    if (!value)
        throw notANumber(line, text);
    return *value;
}

int fieldCount(ImportFormat format)
{
    return format == ImportFormat::Special ? 14 : 11;
}

QStringList splitImportLine(const QString &line, int count)
{
    QStringList fields;
    fields.reserve(count);
    qsizetype start = 0;
    // The loop runs one step past the last character so that the end of the line closes the last
    // field. "a,b" with a count of 4 closes "a" at index 1 and "b" at index 3, and the loop below
    // then adds two empty fields. The size test must come first, since line[i] does not exist at
    // that index.
    for (qsizetype i = 0; i <= line.size() && fields.size() < count; ++i) {
        if (i == line.size() || line[i] == QLatin1Char(',')) {
            fields << line.mid(start, i - start);
            start = i + 1;
        }
    }
    while (fields.size() < count)
        fields << QString();
    return fields;
}

bool ImportLinesHelper(const QString &field)
{
    // This is also how a blank line is passed over in earnings and deductions files: its employee
    // field is empty, so the line is rejected without an error.
    if (field.isEmpty())
        return false;
    for (QChar c : field)
        if (!isDigit(c) && c != QLatin1Char('.'))
            return false;
    return true;
}

QStringList readImportFile(const QString &path)
{
    QFile file(path);
    QByteArray bytes;
    bool read = file.open(QIODevice::ReadOnly);
    if (read) {
        bytes = file.readAll();
        // readAll has no failure result of its own, so the error state is what tells an empty file
        // from a read that broke off.
        read = file.error() == QFileDevice::NoError;
    }
    // Path and reason go into one arg call, so a "%2" inside the path is not taken for a
    // placeholder.
    if (!read)
        throw ImportFailure(QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString()));
    return platform::core::decodeLines(bytes);
}

// Quantities 1 to 3 count as 0 when empty, because the hours worked are their sum; an empty
// quantity from 4 to 10 is left out and the record keeps what it has. The line "5,8,,2" gives
// employee 5 the values Hoev1 = 8, Hoev2 = 0, Hoev3 = 2 and UreGewerk = 10.
std::vector<PaySheetChange> readEarnings(const QStringList &lines)
{
    std::vector<PaySheetChange> changes;
    const std::array<QString, 10> &hoev = lineFields().hoev;
    const QString hours = QStringLiteral("UreGewerk");
    for (int n = 0; n < lines.size(); ++n) {
        QStringList fields = splitImportLine(lines[n], fieldCount(ImportFormat::Earnings));
        for (int i = 1; i <= 3; ++i)
            if (fields[i].isEmpty())
                fields[i] = QStringLiteral("0");
        CheckedLine line(n + 1);
        const std::optional<int> employee = line.employee(fields[0]);
        std::array<std::optional<double>, 10> quantities;
        for (int i = 0; i < 10; ++i)
            if (i < 3 || !fields[i + 1].isEmpty())
                quantities[size_t(i)] = line.number(fields[i + 1]);
        // Tested after the last field is converted, so a malformed number further along a rejected
        // line still ends the import. It must also come before the employee is dereferenced, which
        // may be empty on a rejected line.
        if (line.rejected())
            continue;
        PaySheetChange change{n + 1, *employee, {}};
        for (int i = 0; i < 10; ++i)
            if (quantities[size_t(i)])
                change.values.emplace_back(hoev[size_t(i)], *quantities[size_t(i)]);
        // The first three quantities hold values here: their fields were filled with "0" when
        // empty, and a failed check would have skipped the line.
        change.values.emplace_back(hours, *quantities[0] + *quantities[1] + *quantities[2]);
        changes.push_back(std::move(change));
    }
    return changes;
}

// Each empty amount is left out, so "17,,50" changes Bedrag2 alone. A line with just an employee
// number still gives a change, with no values, and the writer edits and posts that record.
std::vector<PaySheetChange> readDeductions(const QStringList &lines)
{
    std::vector<PaySheetChange> changes;
    const std::array<QString, 10> &bedrag = lineFields().bedrag;
    for (int n = 0; n < lines.size(); ++n) {
        const QStringList fields = splitImportLine(lines[n], fieldCount(ImportFormat::Deductions));
        CheckedLine line(n + 1);
        const std::optional<int> employee = line.employee(fields[0]);
        std::array<std::optional<double>, 10> amounts;
        for (int i = 0; i < 10; ++i)
            if (!fields[i + 1].isEmpty())
                amounts[size_t(i)] = line.number(fields[i + 1]);
        if (line.rejected())
            continue;
        PaySheetChange change{n + 1, *employee, {}};
        for (int i = 0; i < 10; ++i)
            if (amounts[size_t(i)])
                change.values.emplace_back(bedrag[size_t(i)], *amounts[size_t(i)]);
        changes.push_back(std::move(change));
    }
    return changes;
}

std::vector<PaySheetChange> readSpecial(const QStringList &lines)
{
    std::vector<PaySheetChange> changes;
    if (lines.isEmpty())
        return changes;
    const int count = fieldCount(ImportFormat::Special);
    const QStringList titles = splitImportLine(lines[0], count);
    QStringList descriptions;
    for (const QString &title : titles)
        descriptions << description(title);
    // The columns (from 1) of the earning lines 1 to 10; line 9 adds column 10 to its column 9.
    constexpr std::array<int, 10> kTariffColumn = {3, 4, 5, 12, 13, 6, 7, 8, 9, 11};
    constexpr int kSecondPartOfLine9 = 10;
    constexpr int kPayout = 14;
    // Lets the code below use column numbers counted from 1, as the tables of columns do.
    const auto column = [](const QStringList &fields, int number) -> const QString & {
        return fields[number - 1];
    };
    // Descriptions and their fields are the same on every line.
    std::vector<std::pair<QString, QVariant>> texts;
    const std::array<QString, 10> &beskr = lineFields().beskr;
    for (int i = 0; i < 10; ++i) {
        QString text = column(descriptions, kTariffColumn[size_t(i)]);
        if (i == 8)
            text += QStringLiteral(" and ") + column(descriptions, kSecondPartOfLine9);
        texts.emplace_back(beskr[size_t(i)], text.left(20));
    }
    texts.emplace_back(QStringLiteral("ABeskr9"), column(descriptions, kPayout).left(20));

    const std::array<QString, 10> &tarief = lineFields().tarief;
    const QString &payoutField = lineFields().bedrag[8];
    // The number columns in the order they are converted: those of lines 1 to 5, then 6 to 10,
    // then the payout.
    constexpr std::array<int, 12> kConversionOrder = {3, 4, 5, 12, 13, 6, 7, 8, 9, 10, 11, 14};
    // Starts at the third line, after the titles and the ignored line; a shorter file gives no
    // changes.
    for (int n = 2; n < lines.size(); ++n) {
        const int lineNumber = n + 1;
        const QStringList fields = splitImportLine(lines[n], count);
        std::optional<int> employee;
        if (!column(fields, 2).isEmpty())
            employee = employeeNumber(lineNumber, column(fields, 2));
        // Fifteen elements let columns 3 to 14 be used as indexes directly.
        std::array<double, 15> value{}; // by column number
        // All the number columns are converted before a line without an employee is skipped, so a
        // bad number there still ends the import. When several are bad, the conversion order
        // decides which one the message names: column 12 comes before column 6.
        for (int c : kConversionOrder)
            value[size_t(c)] = columnNumber(lineNumber, column(fields, c));
        if (!employee)
            continue;
        // Each change starts with a copy of the eleven shared descriptions, followed by ten
        // tariffs and the payout. Empty number columns were read as 0 and are written as such,
        // unlike the empty amounts of a deductions file.
        PaySheetChange change{lineNumber, *employee, texts};
        for (int i = 0; i < 10; ++i) {
            double tariff = value[size_t(kTariffColumn[size_t(i)])];
            if (i == 8)
                tariff += value[kSecondPartOfLine9];
            change.values.emplace_back(tarief[size_t(i)], money(tariff));
        }
        // The sign is turned round: a payout of 150 in column 14 is stored as -150 in Bedrag9.
        change.values.emplace_back(payoutField, money(-value[kPayout]));
        changes.push_back(std::move(change));
    }
    return changes;
}

std::vector<PaySheetChange> readImport(ImportFormat format, const QStringList &lines)
{
    switch (format) {
    case ImportFormat::Earnings:
        return readEarnings(lines);
    case ImportFormat::Deductions:
        return readDeductions(lines);
    case ImportFormat::Special:
        return readSpecial(lines);
    }
    return {};
}

void writePaySheetChanges(TFormdata &dm, const std::vector<PaySheetChange> &changes)
{
    platform::db::Table &sheet = dm.Table16;
    if (!sheet.active())
        sheet.open();
    // Declared before the transaction and so destroyed after it: on a failure the rollback happens
    // while the controls are still disabled.
    const platform::db::ControlsDisabled quiet(sheet);
    // The optional lets the transaction begin inside the try block and yet last until the function
    // ends. Leaving the function without reaching commit rolls it back.
    std::optional<platform::db::Transaction> unit;
    try {
        unit.emplace(dm.payrollFolder(), QStringList{sheet.tableName()});
    } catch (const std::exception &e) {
        paySheetUnchangeable(e);
    }
    const QStringList key{QStringLiteral("Nommer")};
    QHash<QString, platform::db::Field *> fields;
    for (const PaySheetChange &change : changes) {
        try {
            // An employee on two lines of the file is edited twice, in file order, so the later
            // line decides any field that both set.
            if (!sheet.locate(key, {change.employee}))
                continue;
            sheet.edit();
            for (const auto &[name, value] : change.values) {
                // Each field is looked up by name once and then reused for later records; a name
                // not yet seen enters the hash as a null pointer.
                platform::db::Field *&field = fields[name];
                if (!field)
                    field = &sheet.fieldByName(name);
                field->setValue(value);
            }
            sheet.post();
        } catch (const std::exception &e) {
            // Takes the table out of edit mode before the exception leaves and the transaction is
            // rolled back.
            if (sheet.isEditing())
                sheet.cancel();
            throw ImportFailure(QStringLiteral("Employee %1 cannot be changed: %2. Nothing was imported.")
                                    .arg(change.employee)
                                    .arg(reason(e)));
        }
    }
    try {
        unit->commit();
    } catch (const std::exception &e) {
        paySheetUnchangeable(e);
    }
}

void importIntoPaySheet(TFormdata &dm, ImportFormat format, const QString &path)
{
    writePaySheetChanges(dm, readImport(format, readImportFile(path)));
}

} // namespace reports
