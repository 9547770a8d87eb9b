// Writes the pay-sheet history layout (80 columns) as an xlsx workbook, reads it back through
// openWorkbook with the default limits and compares every cell with what was written (a cell
// that differs ends it with exit status 1), then writes the same rows as CSV, printing the times
// and the peak memory.
// Usage: bench_sheet [rows] [out.xlsx]   (default 100,000 rows in a temporary folder)

#include "platform/core/Currency.h"
#include "platform/core/IoError.h"
#include "platform/sheet/CsvWriter.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxWriter.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

using namespace platform::sheet;
using platform::core::Currency;

namespace {

// Picks the setter a column is written with, the check it is read back with and its CSV form. A
// new kind needs a case in valueAt and in the three switches of main (workbook, read-back and
// CSV), as none of the four has a default.
enum class Kind
{
    Integer,
    Text,
    Currency,
    Number,
    TwoDecimals,
    Marked,
    Date,
};

// The place of a Column in the vector is its 0-based column number. The sheet calls count from 1,
// so they take that number plus 1.
struct Column
{
    QString header;
    Kind kind;
    // Handed to setColumnWidth as it stands; the CSV has no use for it.
    double width;
};

// Builds the layout in sheet order: 5 leading columns, 5 amounts, 4 stems of 10, 5 more amounts, 3
// for hours and leave, 10 balances and 12 closing columns make 80. The order matters beyond the
// headers, because valueAt tests for columns 0 and 2 by number and mixes the column number into
// amounts and dates.
std::vector<Column> columns()
{
    std::vector<Column> c;
    const auto add = [&c](const QString &header, Kind kind, double width) {
        c.push_back({header, kind, width});
    };
    add(QStringLiteral("Period"), Kind::Integer, 10);
    add(QStringLiteral("Number"), Kind::Integer, 10);
    add(QStringLiteral("Name"), Kind::Text, 40);
    add(QStringLiteral("Workgroup"), Kind::Text, 20);
    add(QStringLiteral("Pay Method"), Kind::Text, 20);
    for (const char *name : {"GrossAmount", "CashPortion", "Deductions", "Netto", "Paid Out"})
        add(QString::fromLatin1(name), Kind::Currency, 20);
    // The stem is the outer loop, so the ten Earning columns stand together before Deduction1 and
    // its nine followers.
    for (const char *stem : {"Earning", "Deduction", "Tariff", "Quantity"}) {
        for (int k = 1; k <= 10; ++k)
            add(QString::fromLatin1(stem) + QString::number(k), Kind::Currency, 20);
    }
    for (const char *name :
         {"TaxableAmount", "SDLCalcTot", "SDLContribution", "MedicalCapped", "TaxIncentive"})
        add(QString::fromLatin1(name), Kind::Currency, 20);
    add(QStringLiteral("HoursWorked"), Kind::Number, 20);
    add(QStringLiteral("LeaveInc"), Kind::TwoDecimals, 20);
    add(QStringLiteral("LeaveBalance"), Kind::TwoDecimals, 20);
    for (int k = 1; k <= 10; ++k)
        add(QStringLiteral("Balance%1").arg(k), Kind::Currency, 20);
    add(QStringLiteral("ID Number"), Kind::Marked, 30);
    add(QStringLiteral("PassportNo"), Kind::Marked, 30);
    add(QStringLiteral("Tax number"), Kind::Marked, 20);
    add(QStringLiteral("Birthdate"), Kind::Date, 20);
    add(QStringLiteral("Gender"), Kind::Text, 20);
    add(QStringLiteral("Equity"), Kind::Text, 20);
    add(QStringLiteral("Message"), Kind::Text, 100);
    add(QStringLiteral("Posbenaming"), Kind::Text, 30);
    for (const char *name : {"PerStartDate", "PerEndDate", "Date Employed", "Date Dismissed"})
        add(QString::fromLatin1(name), Kind::Date, 15);
    return c;
}

// The value of one data cell, the same in the workbook and the CSV.
struct Value
{
    // Only the member that belongs to the column's kind is filled, and the others keep their
    // defaults. TwoDecimals and Marked values are kept in text, like Text itself.
    qint64 integer = 0;
    double number = 0;
    Currency money;
    QString text;
    QDate date;
};

// Depends on its arguments alone. The write, the check and the CSV each call it again for the same
// cell and get the same value, so no second copy of the data has to be held, which would also
// raise the peak memory. Any random or running state in here would make the read-back report
// differences. Both record and column count from 0.
Value valueAt(int record, int column, Kind kind)
{
    Value v;
    switch (kind) {
    case Kind::Integer:
        // Column 0 moves up by one every 1,000 records: record 999 gives 1 and record 1000 gives
        // 2. The other integer column is different in every row, starting at 1000.
        v.integer = column == 0 ? 1 + record / 1000 : 1000 + record;
        break;
    case Kind::Text:
        // The name holds a comma, so the CSV writer meets a field that contains the usual
        // separator. The other text columns repeat after 17 groups, so record 20 gives "Group 3"
        // in each of them.
        v.text = column == 2 ? QStringLiteral("Employee %1, Surname").arg(record)
                             : QStringLiteral("Group %1").arg(record % 17);
        break;
    case Kind::Currency:
        // Amounts repeat after 9,973 records, and the column term keeps the amounts of one row
        // apart. Record 2 in column 5 gives 24690 units plus 5 times Scale.
        v.money = Currency::fromUnits(qint64(record % 9973) * 12345 + qint64(column) * Currency::Scale);
        break;
    case Kind::Number:
        // Runs from 173.33 to 179.33. The fraction has no exact binary form, so the check shows
        // whether a double survives the file unchanged.
        v.number = 173.33 + record % 7;
        break;
    case Kind::TwoDecimals:
        // Formatted here and stored as text, with both decimals kept: record 2 gives "2.50" and
        // record 39 gives "48.75".
        v.text = QString::number(1.25 * (record % 40), 'f', 2);
        break;
    case Kind::Marked:
        // Thirteen digits, which needs the 64-bit literal. Kept as text, so the check expects a
        // text cell and not a number.
        v.text = QStringLiteral("%1").arg(8001015000000LL + record);
        break;
    case Kind::Date:
        // Record 0 in column 71 (Birthdate) gives 13 March 1970. The column term makes the dates
        // of one row differ.
        v.date = QDate(1970, 1, 1).addDays(record % 20000 + column);
        break;
    }
    return v;
}

// The highest resident size the process has reached so far, which never falls. The figure printed
// after the read therefore covers the write as well. Linux reports ru_maxrss in kilobytes, hence
// the division by 1024.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and the workbook then holds only its title and
    // header rows.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir temp;
    // The default file lies in the temporary folder, which is deleted with its contents when main
    // returns. A path given as the second argument is kept.
    const QString xlsxPath =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.filePath(QStringLiteral("History.xlsx"));
    // The CSV goes beside the workbook. Only the last suffix is replaced, so "a.b.xlsx" gives
    // "a.b.csv".
    const QString csvPath = QFileInfo(xlsxPath).absolutePath() + QLatin1Char('/') +
                            QFileInfo(xlsxPath).completeBaseName() + QStringLiteral(".csv");
    const std::vector<Column> layout = columns();
    const int width = int(layout.size());

    QElapsedTimer timer;
    timer.start();
    {
        // The writer lives in its own block, so it is destroyed before the file is read back, and
        // its destruction counts towards the write time.
        XlsxWriter book(xlsxPath);
        XlsxSheet &sheet = book.addSheet(QStringLiteral("Paysheet History"));
        sheet.setText(1, 1, QStringLiteral("Payroll:"));
        sheet.setText(1, 2, QStringLiteral("Weekly"));
        sheet.setText(1, 3, QStringLiteral("Company Name:"));
        sheet.setText(1, 4, QStringLiteral("Brandwag BK"));
        // Row 1 holds the title cells and row 2 the headers, so record r goes to row r + 3.
        for (int c = 0; c < width; ++c) {
            sheet.setText(2, c + 1, layout[size_t(c)].header);
            sheet.setColumnWidth(c + 1, c + 1, layout[size_t(c)].width);
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < width; ++c) {
                const Kind kind = layout[size_t(c)].kind;
                const Value v = valueAt(r, c, kind);
                switch (kind) {
                case Kind::Integer:
                    sheet.setInteger(r + 3, c + 1, v.integer);
                    break;
                case Kind::Text:
                case Kind::TwoDecimals:
                    sheet.setText(r + 3, c + 1, v.text);
                    break;
                case Kind::Marked:
                    // The last argument is what sets Marked apart from Text in the workbook; the
                    // read-back compares the text alone.
                    sheet.setText(r + 3, c + 1, v.text, true);
                    break;
                case Kind::Currency:
                    sheet.setCurrency(r + 3, c + 1, v.money);
                    break;
                case Kind::Number:
                    sheet.setNumber(r + 3, c + 1, v.number);
                    break;
                case Kind::Date:
                    sheet.setDate(r + 3, c + 1, v.date);
                    break;
                }
            }
        }
        book.save();
    }
    const double writeSeconds = double(timer.nsecsElapsed()) / 1e9;
    // Four title cells, one header per column and a value in every data cell: 100,000 rows give 4
    // + 80 + 8,000,000 = 8,000,084. The count of non-empty cells after the read must match it.
    const qint64 cells = 4 + qint64(width) + qint64(rows) * width;
    std::printf(
        "xlsx write: %d rows x %d columns, %lld cells in %.2f s (%.0f cells/s), peak memory %.0f MB\n", rows,
        width, static_cast<long long>(cells), writeSeconds, double(cells) / writeSeconds, peakMegabytes());
    // Brings the line out before the read starts, even when the output goes to a pipe or a file.
    std::fflush(stdout);

    // Read back with the default limits, every cell compared with what was written.
    timer.restart();
    Sheet sheet;
    try {
        sheet = openWorkbook(xlsxPath);
    } catch (const platform::core::IoError &error) {
        std::printf("xlsx read: FAILED: %s\n", error.what());
        return 1;
    }
    // Taken before the comparisons, so the time covers openWorkbook alone.
    const double readSeconds = double(timer.nsecsElapsed()) / 1e9;
    qint64 read = 0;
    qint64 wrong = 0;
    const auto differs = [&](int row, int column, const QString &what) {
        // Every difference counts towards the exit status, but only the first five are printed.
        if (++wrong <= 5)
            std::printf("  cell %d,%d differs: %s\n", row, column, qPrintable(what));
    };
    const auto expectText = [&](int row, int column, const QString &text) {
        const Cell cell = sheet.cell(row, column);
        // The kind is tested as well as the text, so a number or an empty cell cannot pass for
        // text.
        if (cell.kind != Cell::Kind::Text || cell.text != text)
            differs(row, column, cell.text + QStringLiteral(" for ") + text);
    };
    const auto expectNumber = [&](int row, int column, double number) {
        const Cell cell = sheet.cell(row, column);
        // Compared exactly, without a tolerance: the file must give back the very same double. The
        // message uses 17 significant digits because fewer could print two different doubles
        // alike.
        if (cell.kind != Cell::Kind::Number || cell.number != number)
            differs(row, column,
                    QString::number(cell.number, 'g', 17) + QStringLiteral(" for ") +
                        QString::number(number, 'g', 17));
    };
    expectText(1, 1, QStringLiteral("Payroll:"));
    expectText(1, 2, QStringLiteral("Weekly"));
    expectText(1, 3, QStringLiteral("Company Name:"));
    expectText(1, 4, QStringLiteral("Brandwag BK"));
    for (int c = 0; c < width; ++c)
        expectText(2, c + 1, layout[size_t(c)].header);
    // Day 0 of spreadsheet date numbers. Dates are expected back as plain day counts: 1 January
    // 1970 is 25569.
    const QDate epoch(1899, 12, 30);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < width; ++c) {
            const Kind kind = layout[size_t(c)].kind;
            const Value v = valueAt(r, c, kind);
            switch (kind) {
            case Kind::Integer:
                expectNumber(r + 3, c + 1, double(v.integer));
                break;
            case Kind::Text:
            case Kind::TwoDecimals:
            case Kind::Marked:
                expectText(r + 3, c + 1, v.text);
                break;
            case Kind::Currency:
                expectNumber(r + 3, c + 1, v.money.toDouble());
                break;
            case Kind::Number:
                expectNumber(r + 3, c + 1, v.number);
                break;
            case Kind::Date:
                expectNumber(r + 3, c + 1, double(epoch.daysTo(v.date)));
                break;
            }
        }
    }
    // Counts the whole sheet, to find cells the checks above never look at, such as one beyond the
    // last column.
    for (int r = 1; r <= sheet.rowCount(); ++r)
        for (int c = 1; c <= sheet.columnCount(); ++c)
            read += sheet.cell(r, c).kind != Cell::Kind::Empty;
    if (read != cells) {
        std::printf("  (read %lld cells of %lld written)\n", static_cast<long long>(read),
                    static_cast<long long>(cells));
        // A wrong count fails the run even if each expected cell matched.
        ++wrong;
    }
    std::printf("xlsx read: %lld cells in %.2f s (%.0f cells/s), %lld differing, peak memory %.0f MB\n",
                static_cast<long long>(read), readSeconds, double(read) / readSeconds,
                static_cast<long long>(wrong), peakMegabytes());
    std::fflush(stdout);
    if (wrong != 0)
        return 1;
    // Lets go of the cells read before the CSV timer starts, so freeing them is not timed.
    sheet = Sheet();

    timer.restart();
    {
        CsvWriter csv(csvPath);
        csv.writeRecord({QStringLiteral("PAYSHEET HISTORY")});
        QStringList fields;
        for (const Column &column : layout)
            fields << column.header;
        csv.writeRecord(fields);
        for (int r = 0; r < rows; ++r) {
            fields.clear();
            for (int c = 0; c < width; ++c) {
                const Kind kind = layout[size_t(c)].kind;
                const Value v = valueAt(r, c, kind);
                switch (kind) {
                case Kind::Integer:
                    fields << csvInteger(v.integer);
                    break;
                case Kind::Text:
                case Kind::TwoDecimals:
                case Kind::Marked:
                    fields << v.text;
                    break;
                case Kind::Currency:
                    // Four decimals, so amounts such as 1.2345 are not rounded to cents.
                    fields << csvFixed(v.money.toDouble(), 4);
                    break;
                case Kind::Number:
                    fields << csvNumber(v.number);
                    break;
                case Kind::Date:
                    fields << csvDate(v.date);
                    break;
                }
            }
            csv.writeRecord(fields);
        }
        csv.commit();
    }
    // Counts the data rows only, not the title and header records. The time includes commit and
    // the closing of the writer.
    std::printf("csv write: %d lines in %.2f s\n", rows, double(timer.nsecsElapsed()) / 1e9);
    return 0;
}
