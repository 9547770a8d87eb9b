#pragma once

// The Procard payroll file: "keyfield,net,description", then the employee number, the amount
// zero-filled in 16 and the statement description in 30, one line per "ProCard" payee.
//
//   CreateProcardPayrollFile(records, {description, u"WagesJul14.csv"_s}, ui);

#include "payslips/logic/bank/BankFile.h"

namespace payslips::bank {

inline const QString ProCard = QStringLiteral("ProCard");

// The "Procard" page's inputs.
struct ProcardPageTexts
{
    QString description; // Edit82
    QString fileName;    // Edit83
};

class ProcardPayrollFile : public BankFormat
{
public:
    explicit ProcardPayrollFile(QString description) : m_description(std::move(description)) {}

    QString payMethod() const override { return ProCard; }
    DigitFields digitFields() const override { return {}; }
    QStringList lines(const BankPayeeList &payees) const override;

private:
    QString m_description;
};

// The page's message for an empty file name.
QString procardMissingMessage();

// "Create Procard Payroll File" (Button10). True when the file was written.
bool CreateProcardPayrollFile(PaySheetRecords &records, const ProcardPageTexts &page, BankFileUi &ui);

} // namespace payslips::bank
