#include "reports/logic/CurrentEtiExport.h"

#include "platform/db/Table.h"

#include <array>
#include <stdexcept>
#include <unordered_map>

namespace reports {

namespace {

using platform::db::Field;
using platform::db::Table;

constexpr int Columns = 11; // A to K

// What a row takes from the employee master by its number.
struct Personal
{
    QString id;        // ID nommer
    QString passport;  // Paspoortno
    QString taxNumber; // Belasting nr, digits kept as text
    QDate birth;       // Geboortedatum
    QDate employed;    // Datum indiens
    QString gender;    // Geslag
    QString equity;    // Designation
};

std::unordered_map<int, Personal> readMaster(const QString &folder)
{
    std::unordered_map<int, Personal> employees;
    Table master(folder, QStringLiteral("AANSTEL.DB"));
    master.setFieldNames({QStringLiteral("Nommer"), QStringLiteral("ID nommer"), QStringLiteral("Paspoortno"),
                          QStringLiteral("Belasting nr"), QStringLiteral("Geboortedatum"),
                          QStringLiteral("Datum indiens"), QStringLiteral("Geslag"),
                          QStringLiteral("Designation")});
    master.open();
    const Field &number = master.field(0);
    const Field &id = master.field(1);
    const Field &passport = master.field(2);
    const Field &tax = master.field(3);
    const Field &birth = master.field(4);
    const Field &employed = master.field(5);
    const Field &gender = master.field(6);
    const Field &equity = master.field(7);
    for (master.first(); !master.eof(); master.next()) {
        if (number.isNull())
            continue;
        employees.try_emplace(number.asInteger(),
                              Personal{id.asString(), passport.asString(), tax.asString(), birth.asDate(),
                                       employed.asDate(), gender.asString(), equity.asString()});
    }
    master.close();
    return employees;
}

// The tax number as a number: 0 when empty.
double taxNumberOf(int employee, const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return 0;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("The tax number of employee %1 is not a number: %2")
                                     .arg(employee)
                                     .arg(text)
                                     .toStdString());
    return value;
}

const std::array<QString, Columns> &headers()
{
    static const std::array<QString, Columns> h = {
        QStringLiteral("Number"),        QStringLiteral("Name"),      QStringLiteral("Job Name"),
        QStringLiteral("Tax Incentive"), QStringLiteral("ID Number"), QStringLiteral("Passport Number"),
        QStringLiteral("Tax Number"),    QStringLiteral("Birthdate"), QStringLiteral("Date Employed"),
        QStringLiteral("Gender"),        QStringLiteral("Equity")};
    return h;
}

} // namespace

QString exportCurrentEti(const QString &folder, ExportProgress &progress)
{
    const std::unordered_map<int, Personal> employees = readMaster(folder);

    Table paySheet(folder, QStringLiteral("BSTAAT.DB"));
    paySheet.setIndexName(QStringLiteral("Numeries"));
    paySheet.setFieldNames({QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("Posnaam"),
                            QStringLiteral("ETI"), QStringLiteral("Betaal")});
    paySheet.open();
    const Field &number = paySheet.field(0);
    const Field &name = paySheet.field(1);
    const Field &job = paySheet.field(2);
    const Field &incentive = paySheet.field(3);
    const Field &paid = paySheet.field(4);
    paySheet.first();
    const int count = paySheet.recordCount();
    progress.start(paySheet.recNo(), count);

    SheetExport book(folder, CurrentEtiSheet);
    std::array<SheetCell, Columns> row;
    for (int c = 0; c < Columns; ++c)
        row[size_t(c)] = SheetCell::ofText(headers()[size_t(c)]);
    book.addRow(row);
    const int widths[Columns] = {10, 40, 30, 20, 30, 30, 40, 20, 20, 20, 20};
    for (int c = 0; c < Columns; ++c) {
        const QString column(QChar(u'A' + c));
        book.setColumnWidth(column, column, widths[c]);
    }

    using Kind = SheetCell::Kind;
    int place = 0;
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        ++place;
        if (paid.asString() != QLatin1String("Betaal")) {
            book.addRow({});
            continue;
        }
        progress.setPosition(place);
        const int employee = number.asInteger();
        row[0] = SheetCell::ofInteger(employee);
        row[1] = SheetCell::fromField(name, Kind::Text);
        row[2] = SheetCell::fromField(job, Kind::Text);
        row[3] = SheetCell::fromField(incentive, Kind::Currency);
        const auto found = employees.find(employee);
        const Personal none;
        const Personal &master = found == employees.end() ? none : found->second;
        row[4] = SheetCell::ofText(master.id);
        row[5] = SheetCell::ofText(master.passport);
        row[6] = SheetCell::ofNumber(taxNumberOf(employee, master.taxNumber));
        row[7] = SheetCell::ofDate(master.birth);
        row[8] = SheetCell::ofDate(master.employed);
        row[9] = SheetCell::ofText(master.gender);
        row[10] = SheetCell::ofText(master.equity);
        book.addRow(row);
    }
    paySheet.close();
    progress.finish();
    book.save();
    return book.path();
}

} // namespace reports
