#pragma once

// The income-tax registration files of the certificate page, in the revenue authority's code
// format: "Bundle Registration" writes the bundle file named by VERWERK.INI [IRP5] LEGGER15F
// (default "IRP5.15F"), the hidden "Bundle Old" the older ITReg.txt. Each is one employer
// record, one record per selected pay-sheet employee and the trailer of the certificate file,
// with the warnings list FOUTE.TXT. The records are written from the field tables below; the
// older file's tables are the bundle's with its differences applied.
//
//   returns::RegistrationFileUi ui{.confirm = askYesNo, .biAnnualReturn = [&] { Button7Click(); }};
//   const auto result = returns::writeRegistrationFile(*Formdata, ComboBox3->currentText(), ui);
//   if (result.outcome == returns::CertificateFileOutcome::Done) Memo2->setPlainText(result.fileText);
//
// Both files are built in memory and written whole (temporary file, then rename); the creator
// record's Datum, the employees' certificate numbers and pay periods (AANSTEL.IRP5, Betaalper)
// and the print tables Tax1.DB to Tax4.DB change in one unit of work committed with them. A
// failure leaves the old files and the tables as they were.

#include "returns/logic/CertificateFile.h"
#include "returns/logic/CertificateRecord.h"
#include "returns/logic/CodeFieldWriters.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class TFormdata;

namespace returns {

struct RegistrationFileUi
{
    std::function<bool(const QString &question)> confirm; // Yes/No; Yes goes on
    // For an August period, once the checks passed: the creator record's last day becomes
    // 31 August before the tax year.
    std::function<void()> biAnnualReturn;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// The company and creator fields of the employer record.
struct RegistrationEmployer
{
    QString name;       // FirmaNaam
    QString indicator;  // SKEPPER.Indikator
    QString reference;  // LBSnommer as a whole number
    QString sdl, uif;   // SDLRefNo, UIFRefNo
    QString contact;    // SKEPPER.Kontakpersoon
    QString telephone;  // SKEPPER.Telefoon
    QString email;      // Epos
    QString sic;        // SIC
    QString tradeClass; // TradeClass as a whole number, empty when unset
    QString complexNo, complex;
    std::array<QString, 4> addressLine; // Adreslyn1 to Adreslyn4
    QString postalCode;                 // Poskode
};

// The fields of one employee record: the employee master's, the three postal marks the
// certificate record does not use, and the run's figures.
struct RegistrationEmployee
{
    CertificateEmployee master;
    QString postalIsStreet, postalIsBox, postalIsBag; // PostalisStreet, PostalisBox, PostalisBag
    QDate first, last;                                // the tax period of SKEPPER
    double periodsPerYear = 0;                        // 3200, kept in Betaalper
};

enum class FieldWriter
{
    Text,        // VA
    Number,      // VN
    ExactNumber, // VNPresies
    Plain,       // code, comma, value: no check
};

// One row of a record's field table. Every row is tested by its writer, with the mandatory rule
// as it holds for the record, whether or not it is written; `lineBefore` and `lineAfter` are the
// run's own lines at the row's place; after a row whose `endsRecord` holds, the record ends.
template <typename Source> struct RegistrationField
{
    using Value = QString (*)(const Source &);
    using Rule = bool (*)(const Source &);
    using Written = bool (*)(const Source &, const QString &value, bool mandatory);
    using Line = void (*)(CodeFieldWriters &, const Source &);

    QString code;
    FieldWriter writer;
    int maximum;
    Value value;
    Rule mandatory;
    Written written;
    Line lineBefore = nullptr;
    Line lineAfter = nullptr;
    Rule endsRecord = nullptr;
};

using EmployerField = RegistrationField<RegistrationEmployer>;
using EmployeeField = RegistrationField<RegistrationEmployee>;

// The bundle file's tables, in the order written (9999 is the record's end, not a row).
const std::vector<EmployerField> &bundleEmployerFields();
const std::vector<EmployeeField> &bundleEmployeeFields();
// ITReg.txt's tables: the bundle's with its differences applied.
const std::vector<EmployerField> &oldEmployerFields();
const std::vector<EmployeeField> &oldEmployeeFields();

// Writes the rows of `fields` into `line`, each written code counted.
void writeRegistrationRecord(RecordLine &line, CodeFieldWriters &w, const std::vector<EmployerField> &fields,
                             const RegistrationEmployer &source);
void writeRegistrationRecord(RecordLine &line, CodeFieldWriters &w, const std::vector<EmployeeField> &fields,
                             const RegistrationEmployee &source);

// "Bundle Registration" for the reconciliation period ("YYYYMM") chosen.
CertificateFileResult writeRegistrationFile(TFormdata &dm, const QString &reconciliationPeriod,
                                            const RegistrationFileUi &ui);
// "Bundle Old": ITReg.txt; no period, no certificate numbers, no employee changed, the print
// tables only emptied.
CertificateFileResult writeOldRegistrationFile(TFormdata &dm, const RegistrationFileUi &ui);

} // namespace returns
