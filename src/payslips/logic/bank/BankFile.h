#pragma once

// The steps every bank and pay-card writer takes, in this order:
//
//   - the Yes/No question; No ends it
//   - the required page texts, the file name among them; an empty one shows the format's message
//   - the walk over the whole pay sheet, which ends on its first record
//   - the payees' account and branch numbers (and the company's, where the file carries them)
//     checked against their fields: any that is empty, holds anything but digits (blanks and
//     hyphens between groups of digits aside) or has too many digits is listed with the payee,
//     and nothing is written
//   - the lines: header, one line per payee, trailer; an amount or total too wide for its
//     field names the payee and the field, a count too wide shows "Te veel inskrywings", and
//     nothing is written
//   - the file written whole under a temporary name and renamed over the target, so a failure
//     leaves an earlier file as it was and shows the error
//   - the result boxes, when the format sets them, and the completion message
//
//   const AbsaCashfocusFile format({description, today});
//   BankFile(format, {question, fileName, {description}, missing, done}).write(records, ui);
//
// The page implements BankFileUi; the logic never touches a widget.

#include "payslips/logic/bank/BankPayees.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace payslips::bank {

// Today's date, fixed by tests.
using Clock = std::function<QDate()>;
QDate systemToday();

enum class BankMessage
{
    Plain,
    Information,
    Warning,
    Error,
};

// What a writer needs of its page and the user.
class BankFileUi
{
public:
    virtual ~BankFileUi();
    // Yes/No question; true on Yes.
    virtual bool askYesNo(const QString &question) = 0;
    virtual void message(BankMessage kind, const QString &text) = 0;
    // The CATS page's "Number of transactions" (Edit20) and "Amount in cent" (Edit22).
    virtual void setResultBoxes(const QString &count, const QString &amountInCents) = 0;
};

// How many digits a file's account and branch fields hold; 0 where the file does not carry it.
struct DigitFields
{
    int account = 0;
    int branch = 0;
    int companyAccount = 0;
    int companyBranch = 0;
};

struct ResultBoxes
{
    QString count;
    QString amountInCents;
};

// One file layout: the payees in, its lines out.
class BankFormat
{
public:
    virtual ~BankFormat();
    virtual QString payMethod() const { return BankTransfer; }
    virtual DigitFields digitFields() const = 0;
    // Header, payee and trailer lines. NumberToWidth's TooManyEntries passes through.
    virtual QStringList lines(const BankPayeeList &payees) const = 0;
    // The result boxes' texts, for the writers that set them.
    virtual std::optional<ResultBoxes> resultBoxes(const BankPayeeList &payees) const;
    // Entries as misfits() gives them of payees the format cannot write besides the digit
    // fields' misfits.
    virtual QStringList otherMisfits(const BankPayeeList &payees) const;
    // Told of the walk, for formats that read more of each record than a BankPayee holds.
    virtual WalkObserver observer() const;
};

// The page's texts for one run, in the interface language.
struct BankFileTexts
{
    QString question;
    QString fileName;          // as typed: a bare name lands in the payroll folder
    QStringList otherRequired; // page texts that may not be empty, besides the file name
    QString missingMessage;    // shown when one of them, or the file name, is empty
    QString completion;        // empty: none shown, the caller reports
};

// Texts built from the code page the file is written in: every character the way Windows-1252
// holds it ("?" for one it cannot, composed first so "U" and a diaeresis make one "Ü"), control
// characters as blanks, so that a width in characters is a width in bytes.
QString inCodePage(const QString &text);

// Entries "5 SMITH A: account number may contain digits only" of the payees, and the company,
// whose numbers do not fit their fields, in the interface language.
QStringList misfits(const BankPayeeList &payees, const DigitFields &fields);

// The refusal shown for those entries.
QString misfitMessage(const QStringList &entries);

// The refusal shown for an amount or total that does not fit its field.
class FieldTooWide;
QString tooWideMessage(const FieldTooWide &error);

// The file a typed name names: a name without a folder in the payroll folder; an existing file
// of the same name in another letter case is the one replaced.
QString targetPath(const QString &payrollFolder, const QString &fileName);

// One run of a writer.
class BankFile
{
public:
    BankFile(const BankFormat &format, BankFileTexts texts) : m_format(format), m_texts(std::move(texts)) {}

    // True when the file was written: confirm(), then writeConfirmed().
    bool write(PaySheetRecords &records, BankFileUi &ui) const;

    // The question and the required texts; true when the run goes on.
    bool confirm(BankFileUi &ui) const;
    // From the walk on, without asking.
    bool writeConfirmed(PaySheetRecords &records, BankFileUi &ui) const;

    // Runs work, showing what it throws as a writer shows it: tooWideMessage() for an amount
    // too wide, "Te veel inskrywings" for a count too wide, nothing for a record rule's abort,
    // the text of any other error. False when it threw.
    static bool guarded(BankFileUi &ui, const std::function<bool()> &work);

private:
    const BankFormat &m_format;
    BankFileTexts m_texts;
};

} // namespace payslips::bank
