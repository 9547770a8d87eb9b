#pragma once

// The text pay statements for line printers: the A5 statement, the A5 hours envelope, the A6
// statement and the fixed-width payslip ("URB Formaat").
//
//   const StatementValues v = readStatementValues(firma, paySheet, employee);
//   const QStringList lines = textStatementA5Lines(v, {.english = true, .balances = true});
//
// The layouts are pure: one statement's values and options in, its lines out. The writers read
// the current records and the settings, and append the lines in Windows-1252 with CR LF after
// every line and no form feed. Fixed texts follow the interface language passed in, never the
// employee's.

#include "platform/db/Dataset.h"

#include <QDate>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class TFormdata;

namespace payslips {

// Earning line i and deduction line i of the pay sheet, side by side.
struct StatementPayLine
{
    QString description;          // Beskr
    double tariff = 0;            // Tarief
    double quantity = 0;          // Hoev
    double amount = 0;            // Bedr
    QString deductionDescription; // ABeskr
    double deduction = 0;         // Bedrag
    double balance = 0;           // Bal9, Bal10, Bal1 .. Bal8 for deduction lines 1 to 10
};

// One statement's values, gathered from the company record, the pay sheet's current record and
// the employee master record that follows it. Empty numeric fields are 0, empty texts empty.
struct StatementValues
{
    // FIRMA
    QString firmaNaam;
    QDate bPerDatum, ePerDatum;
    QString wvfNommer, vraesteller, telefoon;
    QString adreslyn1, adreslyn2, poskode;
    int ryhoogte = 0;

    // BSTAAT
    int nommer = 0;
    QString naam, werkspan;
    std::array<StatementPayLine, 10> lines{};
    double totVerd = 0, totAft = 0, kontver = 0, netto = 0, nKleing = 0;
    double verlofbal = 0;
    std::optional<double> ureGewerk; // empty field: nothing is printed
    QString koevertBoodskap;
    // Day hours of weeks 1 to 5, Monday to Sunday (1M .. 5Su).
    std::array<std::array<double, 7>, 5> dayHours{};

    // AANSTEL
    QString posbenaming, idNommer;
};

struct StatementOptions
{
    bool english = false;    // the interface language
    bool balances = false;   // VERWERK.INI [TEKSSTAAT] BALANSE: A5 statement and hours envelope
    QString dayTariffFirm{}; // company name that gets the day-tariff net line; empty: none
    int statementOnPage = 1; // A6: position 1 to 4 on its page
};

// The layouts. Dates use the current short date format, the hours worked the general number
// format of the current regional settings.
QStringList textStatementA5Lines(const StatementValues &values, const StatementOptions &options);
QStringList hoursEnvelopeA5Lines(const StatementValues &values, const StatementOptions &options);
QStringList textStatementA6Lines(const StatementValues &values, const StatementOptions &options);
QStringList textPayslipLines(const StatementValues &values); // the same in both languages

// Fixed-point "w.d" text of the statements: formatFixed, except that a negative value that
// rounds to zero keeps its sign ("-0.00").
QString statementNumber(double value, int decimals, int width);
// A number of the fixed-width payslip in at most `width` characters: two decimals, else one,
// else none, whichever first fits; when none fits, two decimals whole.
QString fittedNumber(double value, int width);

// The values of the current records: the company record, the pay sheet's current record and the
// employee master record (no record there gives empty texts). The datasets must be open.
StatementValues readStatementValues(platform::db::Dataset &firma, platform::db::Dataset &paySheet,
                                    platform::db::Dataset &employee);

// Where the writers read: the current records and the payroll folder of VERWERK.INI.
struct StatementRecords
{
    platform::db::Dataset &firma;
    platform::db::Dataset &paySheet;
    platform::db::Dataset &employee;
    QString payrollFolder;
};

// The data module's company record, pay sheet and employee master, and its payroll folder.
StatementRecords dataModuleRecords(TFormdata &dataModule);

// VERWERK.INI [TEKSSTAAT] BALANSE of the payroll folder, read afresh; false when missing.
bool readBalancesOption(const QString &payrollFolder);
// KorvelLone.ini [TEKSSTAAT] DAGTARIEFFIRMA of the program folder; empty when unset.
QString readDayTariffFirm(const QString &programFolder);

// Each appends the statement of the current records to the open print target. BALANSE is read
// from the payroll folder on every call, the day-tariff firm from the program folder. A failed
// write throws platform::core::IoError; what was written stays.
void WriteTextStatementA5(QIODevice &target, const StatementRecords &records, bool english);
void WriteHoursEnvelopeA5(QIODevice &target, const StatementRecords &records, bool english);
void WriteTextStatementA6(QIODevice &target, const StatementRecords &records, bool english,
                          int statementOnPage);

// Opens the existing target for appending, writes the payslip of the current records and closes
// it. A target that cannot be opened, or a failed write, throws platform::core::IoError.
void WriteTextPayslip(const QString &targetName, const StatementRecords &records);

} // namespace payslips
