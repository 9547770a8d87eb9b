/*
 * Exports employee data as comma-separated files and reads tax numbers and IRP5 data back into the
 * employee master. The three exports differ only in heading and column list and share writeFile().
 * Both imports switch the table to the number index through ByNumber, look employees up with
 * findEmployee() and write inside inOneTransaction(). The tax number import decides line by line
 * while it writes, skipping what does not match; the IRP5 import converts the whole file first and
 * writes only when no line failed. irp5Columns() ties the IRP5 export and import together by
 * position.
 */
#include "employees/logic/CertificateFiles.h"

#include "data/logic/EmployeeFields.h"

#include "platform/core/Codec.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Transaction.h"
#include "platform/sheet/CsvReader.h"
#include "platform/sheet/CsvWriter.h"

#include <QFile>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

using platform::db::Dataset;
using platform::db::FieldType;
using platform::db::Table;
using platform::sheet::CsvLine;
using platform::sheet::CsvWriter;

namespace employees {

namespace {

const QString kIndexByNumber = QStringLiteral("Snumeries");
const QString kIndexShown = QStringLiteral("Numeries");

// How a column is written.
enum class As
{
    Text,
    // Rounded to the nearest whole number, because the value goes through a double.
    Whole,
    Date,
    DateNotZero, // the zero date (30 December 1899) as an empty column
    Logical,
};

// Keeps only a pointer to the name, so `field` has to be text that outlives the column, such as a
// literal.
struct Column
{
    const char *field;
    As as;
};

// A null value of whatever kind becomes an empty column, so a missing number is not written as 0
// nor a missing logical as False.
QString columnText(const QVariant &v, As as)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (as) {
    case As::Text:
        return v.toString();
    case As::Whole:
        return platform::sheet::csvInteger(qint64(std::llround(v.toDouble())));
    case As::Date:
        return platform::sheet::csvDate(v.toDate());
    case As::DateNotZero:
        // The zero date is a real, valid date to QDate, so it passes the null test above and has
        // to be picked out by value.
        return v.toDate() == QDate(1899, 12, 30) ? QString() : platform::sheet::csvDate(v.toDate());
    case As::Logical:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

// The file with its title and header, then one line per record of the list as shown, read
// without moving the cursor.
QString writeFile(Dataset &employees, const QString &folder, const QString &fileName,
                  const std::function<void(CsvWriter &)> &heading, const std::vector<Column> &columns)
{
    // Each name is looked up once and kept as an index into the record, instead of once per record
    // and column.
    std::vector<std::pair<int, As>> at;
    at.reserve(columns.size());
    for (const Column &c : columns)
        at.emplace_back(employees.fieldByName(QString::fromUtf8(c.field)).index(), c.as);
    CsvWriter csv(platform::core::entryPath(folder, fileName));
    heading(csv);
    const int count = employees.recordCount();
    for (int position = 0; position < count; ++position) {
        const std::vector<QVariant> record = employees.recordAt(position);
        QStringList line;
        line.reserve(qsizetype(at.size()));
        // An index beyond the end of the record gives an empty column, so the line keeps its full
        // number of columns.
        for (const auto &[index, as] : at)
            line << columnText(size_t(index) < record.size() ? record[size_t(index)] : QVariant(), as);
        csv.writeRecord(line);
    }
    csv.commit();
    return csv.path();
}

// The order is the file's column order and is relied on in three places: the export, the fixed
// header text in Irp5DataFile::write() and the import, which matches by position and not by
// header. Moving or adding a column here means changing that header too, and files written earlier
// would then be read into the wrong fields.
const std::vector<Column> &irp5Columns()
{
    static const std::vector<Column> columns{
        {"Nommer", As::Whole},
        {"Van & voorletters", As::Text},
        {"Handelsnaam", As::Text},
        {"Volle voorname", As::Text},
        {"Voorletters", As::Text},
        {"Huwelikstatus", As::Text},
        {"Geslag", As::Text},
        {"Geboortedatum", As::Date},
        {"ID nommer", As::Text},
        {"Paspoortno", As::Text},
        {"AardPersoon", As::Text},
        {"Belasting nr", As::Text},
        {"Bank", As::Text},
        {"Taknommer", As::Text},
        {"Bankrekeningnr", As::Text},
        {"AccountType", As::Whole},
        {"AccountHolder", As::Text},
        {"Branchname", As::Text},
        {"HolderRelation", As::Whole},
    };
    return columns;
}

// Spaces around the number are accepted, anything else is not: " 12 " gives 12, while "12.0" and
// empty text give nullopt.
std::optional<qlonglong> wholeNumber(const QString &text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

// The table on "Snumeries" while an import runs, and on "Numeries" however it ends.
class ByNumber
{
public:
    explicit ByNumber(Table &employees) : employees_(employees) { employees_.setIndexName(kIndexByNumber); }
    ~ByNumber()
    {
        // A destructor may run while an import's exception is on its way out; letting a second one
        // escape would end the program.
        try {
            employees_.setIndexName(kIndexShown);
        } catch (...) {
            // The import's own error is the one to show.
        }
    }
    // A copy would switch the index back when it ended, while the import was still running.
    ByNumber(const ByNumber &) = delete;
    ByNumber &operator=(const ByNumber &) = delete;

private:
    Table &employees_;
};

// On success the table stands on the employee found, and callers go on to read or edit that
// record.
bool findEmployee(Table &employees, qlonglong number)
{
    // Numbers outside -32768 to 32767 count as not found without a search; the check also keeps
    // the narrowing to int below exact, so 4294967297 cannot turn into employee 1.
    if (number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max())
        return false;
    return employees.locate({QStringLiteral("Nommer")}, {int(number)});
}

// Writes in one transaction over the employee master and the pay sheet; an edit left open by a
// failure is cancelled before the rollback.
void inOneTransaction(Table &employees, Table &paySheet, const std::function<void()> &work)
{
    platform::db::Transaction tx(employees.databaseName(), {employees.tableName(), paySheet.tableName()});
    try {
        work();
    } catch (...) {
        if (employees.isEditing())
            employees.cancel();
        throw;
    }
    // Reached only when `work` returned normally; after an exception the transaction ends without
    // a commit.
    tx.commit();
}

// A column's text as the value of its field, or the conversion message.
QVariant fieldValue(const platform::db::Field &field, const QString &text, int line, int column)
{
    // Builds the exception and leaves the throwing to the caller, so each place names just what it
    // expected.
    const auto invalid = [&](const char *what) {
        return CertificateFileError(QStringLiteral("'%1' is not a valid %2 (line %3, column %4)")
                                        .arg(text, QLatin1String(what))
                                        .arg(line)
                                        .arg(column));
    };
    const FieldType type = field.type();
    // Comes before the general field check, so a number lacking its zero is completed first and
    // not judged as it stands. A blank tax number takes the ordinary path below.
    if (field.name() == QLatin1String("Belasting nr") && !text.trimmed().isEmpty()) {
        // An earlier export wrote the tax number as a number, without its leading zero.
        const std::optional<QString> tax = data::taxNumberOfDigits(text.trimmed());
        if (!tax)
            throw invalid("tax number");
        return *tax;
    }
    // Checks the text exactly as it is in the file, before any trimming or conversion.
    if (const QString fault = data::employeeFieldFault(field.name(), text); !fault.isEmpty())
        throw CertificateFileError(
            QStringLiteral("%1 (line %2, column %3)").arg(fault).arg(line).arg(column));
    // Text keeps its spaces; only truly empty text becomes a null value. The types below are
    // trimmed first, so for them a column of spaces is empty as well.
    if (type == FieldType::Alpha || type == FieldType::Memo)
        return text.isEmpty() ? QVariant() : QVariant(text);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    switch (type) {
    // Held to the 16-bit range: 32767 is taken and 32768 is refused with its line and column.
    case FieldType::Short: {
        const std::optional<qlonglong> n = wholeNumber(trimmed);
        if (!n || *n < std::numeric_limits<qint16>::min() || *n > std::numeric_limits<qint16>::max())
            throw invalid("integer");
        return int(*n);
    }
    // Whole numbers only, although the field is handed a double: "15" is taken, "15.5" is refused.
    case FieldType::Number: {
        const std::optional<qlonglong> n = wholeNumber(trimmed);
        if (!n)
            throw invalid("whole number");
        return double(*n);
    }
    case FieldType::Date: {
        // Uses the short date format in force at the time of the import. Under yyyy/MM/dd,
        // "1985/04/12" reads as 12 April 1985 and "12-04-1985" stops the import.
        const QDate d =
            QDate::fromString(trimmed, platform::core::RegionalSettings::current().shortDateFormat);
        if (!d.isValid())
            throw invalid("date");
        return d;
    }
    // A filled column for a field of another type is refused; an empty one has already returned
    // null above.
    default:
        throw invalid("value");
    }
}

} // namespace

QString TaxNumbersFile::write(Dataset &employees, const QString &folder)
{
    return writeFile(employees, folder, fileName(),
                     [](CsvWriter &csv) {
                         csv.writeRecord({QStringLiteral("TAX NUMBERS EXPORTED FROM KORVEL LONE")});
                         csv.writeRecord({QStringLiteral("Number"), QStringLiteral("Name"),
                                          QStringLiteral("ID number"), QStringLiteral("Tax Number")});
                     },
                     {{"Nommer", As::Whole},
                      {"Van & voorletters", As::Text},
                      {"ID nommer", As::Text},
                      {"Belasting nr", As::Text}});
}

// The import uses these names by position to find the field for each column, so they are derived
// from irp5Columns() and not listed again.
const QStringList &Irp5DataFile::fields()
{
    static const QStringList names = [] {
        QStringList n;
        for (const Column &c : irp5Columns())
            n << QString::fromUtf8(c.field);
        return n;
    }();
    return names;
}

QString Irp5DataFile::write(Dataset &employees, const QString &folder)
{
    return writeFile(
        employees, folder, fileName(),
        [](CsvWriter &csv) {
            // Title and header make exactly two lines, the number importIrp5Data() passes over; a
            // third heading line would be read as an employee.
            csv.writeRecord({QStringLiteral("IRP5 DATA")});
            csv.writeRawLine(
                QStringLiteral("Number,Name,Surname,First Two Names,Initials,MaritalStatus,Gender,DOB,IDnr,"
                               "PassportNr,NatureOfPerson,TaxNumber,BankName,BranchCode,AccountNumber,"
                               "AccountType,AccountHolder,BranchName,AccountRelation"));
        },
        irp5Columns());
}

QString GeneralEquityFile::write(Dataset &employees, const QString &folder)
{
    return writeFile(employees, folder, fileName(),
                     [](CsvWriter &csv) {
                         csv.writeRecord({QStringLiteral("GENERAL EQUITY")});
                         // Written as a ready-made line because it carries its own quotes around
                         // IDNo.
                         csv.writeRawLine(QStringLiteral(
                             "Number,Name,Surname,\"IDNo\",DOB,Job description,Date in Service,"
                             "Dismissed,Appointment,Sex,Race,Disability"));
                     },
                     {{"Nommer", As::Whole},
                      {"Volle voorname", As::Text},
                      {"Handelsnaam", As::Text},
                      {"ID nommer", As::Text},
                      {"Geboortedatum", As::Date},
                      {"Posbenaming", As::Text},
                      {"Datum indiens", As::Date},
                      {"Datum ontslag", As::DateNotZero},
                      {"Permanent", As::Logical},
                      {"Geslag", As::Text},
                      {"Designation", As::Text},
                      {"Disabled", As::Logical}});
}

TaxImportResult importTaxNumbers(Table &employees, Table &paySheet, const QByteArray &file)
{
    TaxImportResult result;
    // Declared outside the transaction, so the index is switched back only after the commit or
    // rollback is over.
    ByNumber byNumber(employees);
    const QStringList lines = platform::core::decodeLines(file);
    inOneTransaction(employees, paySheet, [&] {
        for (const QString &text : lines) {
            // Each line is split on its own, so a quoted field cannot run on into the next line.
            // An empty line has no fields and is counted as skipped.
            const std::vector<CsvLine> parsed = platform::sheet::splitCsv(text);
            const QStringList fields = parsed.empty() ? QStringList() : parsed.front().fields;
            // The field after the first code field that has a comma on both sides.
            const auto valueOf = [&fields](const char *code) -> std::optional<QString> {
                // The bounds leave out the first and the last field as codes. In
                // "x,3160,12,3060,8504125009086" the code 3160 at index 1 gives "12" and 3060 at
                // index 3 gives the last field.
                for (qsizetype i = 1; i + 1 < fields.size(); ++i)
                    if (fields[i] == QLatin1String(code))
                        return fields[i + 1];
                return std::nullopt;
            };
            const std::optional<QString> number = valueOf("3160"), id = valueOf("3060"),
                                         tax = valueOf("3100");
            const std::optional<qlonglong> nommer = number ? wholeNumber(*number) : std::nullopt;
            const std::optional<QString> belasting = tax ? data::taxNumberOfDigits(*tax) : std::nullopt;
            // The look-up stands last, so it runs only when all three values are there, and it
            // leaves the table on the employee that the lines below read and edit.
            if (!nommer || !id || !belasting || !findEmployee(employees, *nommer)) {
                ++result.skipped;
                continue;
            }
            // The number alone is not enough: the identity number must agree exactly, so a tax
            // number does not land on someone else who now has that employee number. An employee
            // without an identity number is skipped too.
            const QString own = employees.fieldByName(QStringLiteral("ID nommer")).asString();
            if (own.isEmpty() || own != *id) {
                ++result.skipped;
                continue;
            }
            employees.edit();
            employees.fieldByName(QStringLiteral("Belasting nr")).setValue(*belasting);
            employees.post();
            ++result.updated;
        }
    });
    return result;
}

int importIrp5Data(Table &employees, Table &paySheet, const QString &folder, Irp5Import variant)
{
    ByNumber byNumber(employees);
    // The name is matched without regard to case. An empty result means there is no such file, and
    // it gives the same message as one that cannot be opened.
    const QString path = platform::core::findEntryNoCase(folder, Irp5DataFile::fileName());
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw CertificateFileError(QStringLiteral("Import File not found!"));
    const QString text = platform::sheet::decodeCsv(file.readAll());
    file.close();

    // The first two lines are passed over, whatever they hold.
    qsizetype start = 0;
    for (int skip = 0; skip < 2 && start < text.size(); ++skip) {
        const qsizetype end = text.indexOf(u'\n', start);
        // Without a further line end, `start` goes to the end of the text, so a file with fewer
        // than two full lines leaves no records and the import returns 0.
        start = end < 0 ? text.size() : end + 1;
    }
    // Numbering starts at 3 to make up for the two lines passed over, so messages give the line as
    // it is in the file.
    const std::vector<CsvLine> records = platform::sheet::splitCsv(text.mid(start), 3);

    const QStringList &names = Irp5DataFile::fields();
    const auto &columns = irp5Columns();
    // One employee's converted values, held back until the whole file has been read. The number is
    // not among them, so `values[0]` is column 2.
    struct Change
    {
        int nommer;
        QVariantList values; // columns 2 to 19
    };
    std::vector<Change> changes;
    for (const CsvLine &r : records) {
        // An unreadable number ends the import, whereas a readable one that belongs to no employee
        // is just passed over.
        const std::optional<qlonglong> nommer = wholeNumber(r.fields.front());
        if (!nommer)
            throw CertificateFileError(
                QStringLiteral("Ongeldige werknemer nommer, prosedure eindig!\n%1").arg(r.line));
        if (!findEmployee(employees, *nommer))
            continue;
        const QString name = r.fields.value(1);
        // Compared exactly, case and spaces included, with the name stored before this import has
        // written anything.
        if (variant == Irp5Import::MatchingName &&
            employees.fieldByName(QStringLiteral("Van & voorletters")).asString() != name)
            continue;
        Change change{int(*nommer), {}};
        // A line that ends early gives empty text for the columns it lacks, and these are checked
        // and converted like empty ones. Columns are counted from 1 in messages, hence `c + 1`.
        for (size_t c = 1; c < columns.size(); ++c)
            change.values << fieldValue(employees.fieldByName(names[qsizetype(c)]),
                                        r.fields.value(qsizetype(c)), r.line, int(c) + 1);
        changes.push_back(std::move(change));
    }

    // Kept where the record has a value, in the second variant.
    const QStringList keptWhenFilled{QStringLiteral("ID nommer"), QStringLiteral("Paspoortno"),
                                     QStringLiteral("Belasting nr")};
    // Nothing has been written up to here, so a bad value on the last line still leaves all
    // employees as they were.
    inOneTransaction(employees, paySheet, [&] {
        for (const Change &change : changes) {
            // Looked up again because the reading pass has since moved the table on to other
            // employees.
            if (!findEmployee(employees, change.nommer))
                continue;
            employees.edit();
            // Starts at 1, so the employee number itself is never written.
            for (qsizetype c = 1; c < names.size(); ++c) {
                platform::db::Field &field = employees.fieldByName(names[c]);
                // Only these three are protected, and only in this variant. Other fields take the
                // file's value, and a null from an empty column replaces what was stored.
                if (variant == Irp5Import::MatchingName && keptWhenFilled.contains(names[c]) &&
                    !field.isNull() && !field.asString().isEmpty())
                    continue;
                // `values` lacks the number column, so it runs one behind `names`: names[8], the
                // identity number, takes values[7].
                field.setValue(change.values[c - 1]);
            }
            employees.post();
        }
    });
    // Counts lines accepted, not different employees: two lines for the same number count as 2 and
    // are applied in file order.
    return int(changes.size());
}

QString certificateFormatInfo()
{
    // The sample date goes through the regional format, so the example shows dates the way this
    // computer writes them. It is the date in the sample identity number, 850412.
    const QString dob = platform::core::formatShortDate(QDate(1985, 4, 12));
    const QString dashes(70, u'-');
    const QStringList lines{
        QStringLiteral(
            "This is an info box that shows you what information will be exported and imported when "
            "you select one of the export or import options in the group menu."),
        QString(),
        QStringLiteral("The File must be plain text"),
        QStringLiteral("Each text line represents one record"),
        QStringLiteral("Each field in a record must be separated by a comma"),
        QStringLiteral("Thie Fields itself must not contain a comma"),
        QStringLiteral("The last field should not be followed by a comma"),
        QStringLiteral("Do not put spaces between lines"),
        dashes,
        QStringLiteral("Menu option : Export Tax Numbers"),
        QStringLiteral("Example File:"),
        QStringLiteral("1,Tavo Mokoena,8504125009086,1234567890"),
        QStringLiteral("2,Lindiwe Dube,9011230123085,9876543210"),
        QStringLiteral(
            "Exports the Employee's Number, Name, ID Number and Tax Number. ( Must be separated by a "
            "comma )"),
        dashes,
        QStringLiteral("Menu option : Export IRP5 Data"),
        QStringLiteral("Example : 1,Mokoena T,Mokoena,Tavo Sipho,TS,Getroud,Manlik,%1,8504125009086,,A = "
                       "Individual with an identity or passport number,1234567890,Kopano Bank,632005,"
                       "4051234567,1,T Mokoena,Paarl,1 ( If a field is empty it wil still place a comma to "
                       "separate the fields )")
            .arg(dob),
        QStringLiteral(
            "Exports the Employee's Number, Name, Surname, First two names, Initials, Martial status, "
            "Gender, Date of birth, ID number, Passport number, Nature of person, Tax number, "),
        QStringLiteral(
            "Bank name, Branch code, Account number, Account type, Account holder, Branch name and "
            "Account holder."),
        dashes,
        QStringLiteral("Menu option : Import IRP5 Tax Numbers"),
        QStringLiteral("Imports the Employee's ID number and Tax number."),
        dashes,
        QStringLiteral("Menu option : Import IRP5 Data"),
        QStringLiteral(
            "Imports the Employee's Full name, Surname, First two names, Initials, Martial status, "
            "Gender, Date of birth, ID number, Passport number, Nature of person, Tax number, Bank "),
        QStringLiteral("name, Branch number, Account number, Account type, Account holder, Branch name and "
                       "Account relation."),
        dashes,
        QStringLiteral("Menu option : Import IRP5 Data 2 "),
        QStringLiteral("Imports the information as IRP5 Data but will not overwrite existing employees "
                       "information"),
    };
    return lines.join(u'\n');
}

} // namespace employees
