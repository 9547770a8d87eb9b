#pragma once

// "Skep SARS lêer" of the certificate page: the employer reconciliation and certificate file of
// the revenue authority (the employer record, a record per selected pay-sheet employee and the
// trailer of control totals) and its warnings list FOUTE.TXT. Both are built in memory and
// written whole (temporary file, then rename); the creator record's Datum, the employees'
// certificate numbers (AANSTEL.IRP5) and the print tables Tax1.DB to Tax4.DB change in one unit
// of work that is committed only after both files are written. A failure leaves the old files
// and the tables as they were.
//
//   returns::CertificateFileUi ui{.confirm = askYesNo, .biAnnualReturn = [&] { Button7Click(); },
//                                 .minimumWage = Edit15->text()};
//   const auto result = returns::writeCertificateFile(*Formdata, "202602", "IRP5.23F", today, ui);
//   if (result.outcome == returns::CertificateFileOutcome::Done) memo->setPlainText(result.fileText);

#include "returns/logic/CodeFieldWriters.h"
#include "returns/logic/WarningsList.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TFormdata;

namespace platform::db {
class Dataset;
}
namespace platform::peer {
class PeerFile;
}

namespace returns {

struct CertificateFileUi
{
    std::function<bool(const QString &question)> confirm; // Yes/No; Yes goes on
    // For an August period, before anything else: the creator record's last day becomes
    // 31 August before the tax year.
    std::function<void()> biAnnualReturn;
    // The text of the "Minimum Wage pm" box, for the incentive lines; checked before anything
    // is written.
    QString minimumWage = QStringLiteral("2000.00");
};

enum class CertificateFileOutcome
{
    Declined, // the question answered No: nothing done
    Refused,  // message: nothing written or changed
    Failed,   // message naming the file: the old files and the tables as they were
    Done,
};

struct CertificateFileResult
{
    CertificateFileOutcome outcome = CertificateFileOutcome::Done;
    QString message;
    QString fileText;     // the file as written, lines joined by "\n"
    QString warningsText; // the warnings list as written
};

// The run over the data module's tables of the open payroll for the reconciliation period
// ("YYYYMM"); the file is `fileName` in the payroll folder.
CertificateFileResult writeCertificateFile(TFormdata &dm, const QString &reconciliationPeriod,
                                           const QString &fileName, const QDate &today,
                                           const CertificateFileUi &ui);

// The contact person's first names (2025) and surname (2036): the surname of the company's
// Surname field, the contact's text without it as the first names; without a Surname, the
// contact's last word is the surname and the words before it the first names (a single word
// is both).
struct ContactNames
{
    QString firstNames, surname;
};
ContactNames contactNames(const QString &contact, const QString &surname);

// The running part of a certificate start number ("01000001" gives 1) when the numbers of
// `certificates` certificates all fit the eight characters of AANSTEL.IRP5: six digits after
// the two-character prefix, not all zeros, the last at most 999999. Nothing otherwise.
std::optional<int> certificateRunningNumber(const QString &startNumber, int certificates);
// The pay sheet in its order, each row selected when its work group lies between the company
// record's BWspan and EWspan (compared as text, letter case counting) and its number between
// BKlok and EKlok.
struct CertificateSheetRow
{
    int number;
    QString name; // Naam
    bool selected;
};
std::vector<CertificateSheetRow> certificateSheet(TFormdata &dm, platform::db::Dataset &company);

// The refusal of a start number that certificateRunningNumber does not take.
QString startNumberRefusal();

// A file name the returns write into the payroll folder: not blank, without a folder
// separator, not "." or "..". The refusal of one that is not names the setting it was read
// from, when it was read from one ("VERWERK.INI [IRP5] LEGGER15F").
bool plainFileName(const QString &name);
QString fileNameRefusal(const QString &name, const QString &setting = {});

// The trailer record: 6010 the records written, 6020 the code total, 6030 the amounts in
// cents, 9999.
QString certificateTrailer(CodeFieldWriters &w, int recordCount, qint64 codeTotal, qint64 amountCents);

// What a run stores beside its files, in one unit of work with them.
struct CertificateNumber
{
    QString certificate; // AANSTEL.IRP5
    double periods = 0;  // AANSTEL.Betaalper
};
struct CertificateRunChanges
{
    QDate creatorDate;                       // SKEPPER.Datum
    QHash<int, CertificateNumber> employees; // by Nommer
    // Tax1.DB to Tax4.DB are emptied, then refilled by group from the certificate lines of
    // these pay-sheet employees, in this order.
    std::vector<int> printLinesOf;
};

// The message of a run that failed writing `filePath`: nothing was changed.
QString notWrittenMessage(const QString &filePath, const QString &reason);

// Writes the file and the warnings list, each whole, then the changes in one unit of work;
// any failure puts both old files back and throws, the tables as they were.
void commitCertificateRun(TFormdata &dm, const QString &filePath, const platform::peer::PeerFile &file,
                          const WarningsList &warnings, const CertificateRunChanges &changes);

} // namespace returns
