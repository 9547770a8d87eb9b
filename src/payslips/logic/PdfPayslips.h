#pragma once

// The PDF payslips of the pay sheet, made without a window: one FR_A4Payslip1 per paid employee
// in the chosen ranges, each in its own file of the payroll's PDF folder.

#include "platform/net/SmtpClient.h"

#include <QList>
#include <QString>

#include <functional>

class TFormdata;

namespace platform::db {
class MemDataset;
}

namespace payslips {

class PayslipDatasets;

// The payroll's PDF folder: program folder / payroll folder / "PDFPayslips".
QString pdfFolder(const QString &payrollFolderName);

// A file name stem from `Van & voorletters`: "/", control characters and characters not allowed
// in file names become "_"; an empty stem or one of dots only becomes the employee number.
QString fileStem(const QString &vanVoorletters, int nommer);

// `stem` + "_" + period + ".pdf" in `folder`, or with "_" n before ".pdf" for the first n = 1,
// 2, ... that is not taken yet.
QString freePdfPath(const QString &folder, const QString &stem, int period);

struct PdfPayslip
{
    int nommer = 0;
    QString naam;           // Naam of the pay sheet
    QString vanVoorletters; // of the employee master, trimmed
    QString email;          // Epos of the employee master, trimmed
    QString path;           // the file written
};

// Called with each file as soon as it is written, before the next employee's.
using PdfWritten = std::function<void(const PdfPayslip &)>;

// Writes the payslips of the paid employees within FIRMA's ranges, in employee-number order, into
// `folder` (made when missing). The marks record is filled for the run; afterwards the selection
// is off and the marks record gone, also when an export fails (its error thrown, naming the
// employee).
QList<PdfPayslip> writePdfPayslips(TFormdata &dm, platform::db::MemDataset &options,
                                   platform::db::MemDataset &balances, PayslipDatasets &datasets,
                                   const QString &folder, const PdfWritten &written = {});

// The e-mail mode.

inline const QString MailListFile = QStringLiteral("MailList.txt");
inline const QString SummarySubject = QStringLiteral("List of Payslips EMailed");
inline const QString SummaryBody =
    QStringLiteral("See the employees that an EMail was sent to in the file above.");

// One address: an "@", no line break, "," or ";".
bool isOneAddress(const QString &address);

// Sends one message through one account, throwing on any failure; tests put their own in place.
using MailTransport = std::function<void(const platform::net::SmtpSettings &account,
                                         const platform::net::MailMessage &message)>;
// Empty: a new platform::net::SmtpClient for every message.
void setMailTransport(MailTransport transport);

enum class MailSent
{
    Sent,
    NoMethod, // Method.ini reads -1: nothing sent
    Failed,
};

// One message with one attachment through the account that Method.ini names, the settings of the
// program folder read now; `to` empty sends to the account's own address. The reason of a failure
// goes to *reason; it never holds a password.
MailSent sendPayslipMail(const QString &programFolder, const QString &to, const QString &subject,
                         const QString &body, const QString &attachment, QString *reason = nullptr);

// "EmployeeNr, EmployeeName, EmployeeEMail", then number, name and address of each mail; Windows-1252,
// every line ended by CR LF. Throws platform::core::IoError.
void writeMailList(const QString &path, const QList<PdfPayslip> &mailed);

struct MailFailure
{
    PdfPayslip payslip;
    QString reason;
};

struct EmailRun
{
    QList<PdfPayslip> made;      // every file written
    QList<PdfPayslip> delivered; // the mails the server took
    QList<MailFailure> failed;   // the employees whose mail did not go
    MailSent summary = MailSent::Failed;
    QString summaryReason;

    bool anyFailed() const { return !failed.isEmpty() || summary != MailSent::Sent; }
};

// The PDF run with each file mailed to the employee's Epos as soon as it is written (no Epos: the
// file only), then MailList.txt of the delivered mails in `folder`, sent to the account's own
// address and deleted, kept when Method reads -1 at that point. `noMethod` is called for each mail
// not sent because Method reads -1, `done` after each employee. An export error stops the run as
// writePdfPayslips does.
EmailRun emailPdfPayslips(TFormdata &dm, platform::db::MemDataset &options,
                          platform::db::MemDataset &balances, PayslipDatasets &datasets,
                          const QString &folder, const QString &programFolder, const QString &subject,
                          const QString &body, const std::function<void()> &noMethod,
                          const PdfWritten &done = {});

} // namespace payslips
