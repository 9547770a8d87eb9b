#pragma once

// The returns dialog's comma-separated exports without their widgets: the payment-history view
// as Pastel.csv and History_Export.csv, one calendar month of the incentive (ETIJan.csv ...),
// the certificate amounts of the pay sheet's employees (IRP5CertData.csv) and one pay account's
// totals per employee number (PAYEPerEmployee.csv, UIFPerEmployee.csv, SDLPerEmployee.csv).
//
// Every file is Windows-1252 with CR LF, written whole under a temporary name and renamed over
// the earlier one; a field holding a comma, a quote or a line break is quoted, numbers are
// written with "." whatever the regional separator. A file that cannot be written raises
// platform::core::IoError and leaves the earlier file as it was.
//
//   returns::writeHistoryFile(dm.Table21, returns::HistoryFile::Pastel, folder);
//   const auto rows = returns::etiMonthRows(folder, 3);
//   returns::writeEtiMonth(folder, 3, rows);

#include "platform/core/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace platform::db {
class Dataset;
} // namespace platform::db

namespace returns {

using platform::core::Currency;

// --- The payment-history view -----------------------------------------------------------------

// One row of TRSAKSIE as the two history files read it; empty fields stay empty.
struct HistoryExportRow
{
    std::optional<int> periode, klok, rekening;
    QDate datum;
    QString verwysing, beskrywing, bygewerk, kode, ind, klaringno;
    std::optional<double> hoev, tarief, debiet, krediet;
};

enum class HistoryFile
{
    Pastel,  // "Pastel.csv": the rows with an amount in Krediet
    History, // "History_Export.csv": every row
};

QString historyFileName(HistoryFile file);

// The row's line, or nothing for a row the file leaves out (Pastel: Krediet empty or zero). An
// empty amount is written as 0, an empty whole number or date as an empty column.
std::optional<QString> historyFileLine(HistoryFile file, const HistoryExportRow &row);

// Writes the file into the folder from the rows the view presents, first to last, and returns
// the rows written. The view is left on its last row.
qint64 writeHistoryFile(platform::db::Dataset &view, HistoryFile file, const QString &folder);

// --- One calendar month of the incentive --------------------------------------------------------

struct EtiMonthFile
{
    QString month;      // "Jan"
    QString fileName;   // "ETIJan.csv"
    QString title;      // "ETI January"
    QString totalLabel; // "Totaal vir Jan: R"
};

// Month 1 to 12.
EtiMonthFile etiMonthFile(int month);

struct EtiExportRow
{
    int number = 0;
    QString name;
    std::optional<Currency> eti; // empty when the row's ETI is
};

// For each pay-sheet record in number order, every ETIReport.db row of the month of that
// employee, in the table's order. No range, group or pay status narrows the employees.
std::vector<EtiExportRow> etiMonthRows(const QString &folder, int month);

// Writes the month's file into the folder: title, header, the rows and the total line.
void writeEtiMonth(const QString &folder, int month, const std::vector<EtiExportRow> &rows);

// --- The certificate amounts of the pay sheet's employees -------------------------------------

inline const QString kCertificateDataFile = QStringLiteral("IRP5CertData.csv");

struct CertificateDataRow
{
    int number = 0;
    QString name;
    // The last certificate line of the employee coded "4101" or "4102", "4141", "4142".
    std::optional<Currency> paye, uif, sdl;
};

// One row per pay-sheet record in number order, from its Tax.db lines in the table's order.
std::vector<CertificateDataRow> certificateDataRows(const QString &folder);

void writeCertificateData(const QString &folder, const std::vector<CertificateDataRow> &rows);

// --- One pay account's totals per employee number -------------------------------------------

struct AccountTotalsFile
{
    int account = 0;
    QString fileName; // "PAYEPerEmployee.csv"
    QString title;    // "PAYE Per Employee"
    QString header;   // "Number,PAYE"
};

// Account 11, 12 or 21; nothing for another.
std::optional<AccountTotalsFile> accountTotalsFile(int account);

// The smallest and the largest Klok among the rows the view presents; nothing when it presents
// none with a number. The view is left on its last row.
std::optional<std::pair<int, int>> viewNumberRange(platform::db::Dataset &view);

struct NumberTotal
{
    int number = 0;
    Currency total; // Debiet less Krediet of the account, every period
};

// Each number of the range in turn with its total over the whole history file of the folder,
// 0 for a number without rows; one grouped query.
std::vector<NumberTotal> accountTotalsPerNumber(const QString &folder, const QString &historyFile,
                                                int account, std::optional<std::pair<int, int>> range);

void writeAccountTotals(const QString &folder, const AccountTotalsFile &file,
                        const std::vector<NumberTotal> &rows);

} // namespace returns
