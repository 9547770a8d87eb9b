#pragma once

// ABSA's two salary files, one line per payee and nothing else, and the page's three checks.
//
//   Cashfocus, 89 characters: account 16, account holder 30, branch 6, description 20,
//   YYMMDD, amount in cents 11.
//   Business Online Integrator, 102 characters: Verw20 13, account holder 30, amount 11,
//   account 16, branch 6, description 20, YYMMDD.
//
//   const AbsaPageTexts page{.description = edit11, .fileName = leerEdit};
//   CreateCashfocusFile(records, page, systemToday, ui);    // the page's buttons
//   CheckA(records, page.description, systemToday, memo);
//
// The amount is NKleing unrounded, put into cents by AmountToCents. The date is the clock's
// date when the run starts. Errors of the table layer pass out of the checks.

#include "payslips/logic/bank/BankFile.h"
#include "payslips/logic/bank/BankPayees.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace payslips::bank {

// What both ABSA lines take besides the payee.
struct AbsaInputs
{
    QString description; // the page's Edit11; its first 19 characters are used
    QDate today;
};

class AbsaCashfocusFile : public BankFormat
{
public:
    static constexpr int LineLength = 89;
    static constexpr int AccountDigits = 16;
    static constexpr int BranchDigits = 6;

    explicit AbsaCashfocusFile(AbsaInputs inputs) : m_inputs(std::move(inputs)) {}

    static QString line(const BankPayee &payee, const AbsaInputs &inputs);

    DigitFields digitFields() const override { return {AccountDigits, BranchDigits, 0, 0}; }
    QStringList lines(const BankPayeeList &payees) const override;

private:
    AbsaInputs m_inputs;
};

class AbsaIntegratorFile : public BankFormat
{
public:
    static constexpr int LineLength = 102;
    static constexpr int AccountDigits = 16;
    static constexpr int BranchDigits = 6;

    explicit AbsaIntegratorFile(AbsaInputs inputs) : m_inputs(std::move(inputs)) {}

    static QString line(const BankPayee &payee, const AbsaInputs &inputs);

    DigitFields digitFields() const override { return {AccountDigits, BranchDigits, 0, 0}; }
    QStringList lines(const BankPayeeList &payees) const override;

private:
    AbsaInputs m_inputs;
};

// The page "ABSA Bank - Cashfocus": Edit11 and LeerEdit.
struct AbsaPageTexts
{
    QString description;
    QString fileName;
};

// "Create Cashfocus file" and "Business Integrator Online": the common steps of BankFile with
// ABSA's texts in the interface language. True when the file was written.
bool CreateCashfocusFile(PaySheetRecords &records, const AbsaPageTexts &page, const Clock &today,
                         BankFileUi &ui);
bool CreateIntegratorFile(PaySheetRecords &records, const AbsaPageTexts &page, const Clock &today,
                          BankFileUi &ui);

// Where the checks show their work: Memo2, ProgressBar3 and CheckD's marker boxes.
class AbsaCheckOutput
{
public:
    virtual ~AbsaCheckOutput();
    virtual void clearMemo() = 0;
    virtual void appendToMemo(const QString &line) = 0;
    // The bar from 0 to `maximum` in steps of 1, shown at 0 and repainted.
    virtual void startProgress(int maximum) = 0;
    virtual void stepProgress() = 0;
    // A message box with a one-character marker; returns once it is closed.
    virtual void marker(const QString &text) = 0;
};

// CheckC's six lines for a record: account, account holder, branch, date, amount, and the
// record's Cashfocus line.
QStringList checkLines(const BankPayee &payee, const AbsaInputs &inputs);

// "CheckA": no question, no check, no file: the memo cleared, the bar stepped once per pay-sheet
// record, the Cashfocus line of every payee appended; the pay sheet ends on its first record.
void CheckA(PaySheetRecords &records, const QString &description, const Clock &today,
            AbsaCheckOutput &output);
// "CheckC": the current record, payee or not: the memo cleared and its six lines appended.
void CheckC(PaySheetRecords &records, const QString &description, const Clock &today,
            AbsaCheckOutput &output);
// "CheckD": as CheckC, with the markers "1" after clearing, "2" and "3" around line 1, "4"
// and "5" around line 2, up to "a" and "b" around line 5, and "c" after line 6.
void CheckD(PaySheetRecords &records, const QString &description, const Clock &today,
            AbsaCheckOutput &output);

} // namespace payslips::bank
