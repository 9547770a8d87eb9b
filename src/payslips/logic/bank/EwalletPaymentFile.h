#pragma once

// The eWallet payment file: "BinSol - U ver 1.00", today's day number, the company account and
// 38 column names, then 25 fields for each "eWallet" payee (the provider's layout).
//
//   CreateEwalletPaymentFile(records, {u"WagesJul14.csv"_s, ownRef, recipientRef}, ui, systemToday);

#include "payslips/logic/bank/BankFile.h"

namespace payslips::bank {

inline const QString EWallet = QStringLiteral("eWallet");

// The "eWallet" page's inputs of the payment file.
struct EwalletPaymentTexts
{
    QString fileName;           // Edit86
    QString companyReference;   // Edit87
    QString recipientReference; // Edit88
};

class EwalletPaymentFile : public BankFormat
{
public:
    EwalletPaymentFile(EwalletPaymentTexts page, QDate today) : m_page(std::move(page)), m_today(today) {}

    QString payMethod() const override { return EWallet; }
    DigitFields digitFields() const override { return {}; }
    QStringList lines(const BankPayeeList &payees) const override;

private:
    EwalletPaymentTexts m_page;
    QDate m_today;
};

// Yes/No first; the file name is not checked, so an empty one fails as the file cannot be
// written. True when the file was written.
bool CreateEwalletPaymentFile(PaySheetRecords &records, const EwalletPaymentTexts &page, BankFileUi &ui,
                              const Clock &today = systemToday);

} // namespace payslips::bank
