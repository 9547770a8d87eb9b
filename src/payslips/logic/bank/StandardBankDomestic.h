#pragma once

// Standard Bank's Business Online Domestic Banking file, 96 characters a record: a header, one
// detail per payee and a trailer with the total and the count.
//
//   DomesticPageTexts page = ...;           // the page "Standard BankDomestic"
//   CreateDomesticFile(records, page, ui);  // "Create Domestic file"
//
// The page's fixed-width texts (company code, entry class, batch number, payment method,
// account type, TEST/LIVE, RTGS) are checked before anything is written, since a short one
// would shift every later field of the record.

#include "payslips/logic/bank/BankFile.h"
#include "payslips/logic/bank/BankPayees.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace payslips::bank {

struct DomesticPageTexts
{
    QDate actionDate;          // DateTimePicker10
    QString batchDescription;  // Edit68, required, not written
    QString employeeReference; // Edit69
    QString companyReference;  // Edit70
    QString fileName;          // Edit71
    QString companyCode;       // Edit74, 4 characters
    QString entryClass;        // Edit75, 2 digits
    QString batchNumber;       // Edit76, 2 characters
    QString testLive;          // ComboBox1, "TEST" or "LIVE"
    QString paymentMethod;     // Edit77, 1 character
    QString rtgs;              // ComboBox5, " " or "Y"
    QString accountType;       // Edit78, 1 character
};

class StdBankDomesticFile : public BankFormat
{
public:
    static constexpr int LineLength = 96;
    static constexpr int AccountDigits = 19;
    static constexpr int BranchDigits = 6;

    // The page must have passed domesticPageFault.
    explicit StdBankDomesticFile(DomesticPageTexts page) : m_page(std::move(page)) {}

    static QString header(const BankCompany &company, const DomesticPageTexts &page);
    static QString detail(const BankPayee &payee, const DomesticPageTexts &page);
    static QString trailer(qint64 count, qint64 totalCents, const DomesticPageTexts &page);

    DigitFields digitFields() const override { return {AccountDigits, BranchDigits, 0, 0}; }
    QStringList lines(const BankPayeeList &payees) const override;
    std::optional<ResultBoxes> resultBoxes(const BankPayeeList &payees) const override;

private:
    DomesticPageTexts m_page;
};

// The first fixed-width page text that does not fit its field, as the message naming its
// caption ("Company Code: 4 characters needed"); empty when all fit.
QString domesticPageFault(const DomesticPageTexts &page);

// "Create Domestic file". True when the file was written.
bool CreateDomesticFile(PaySheetRecords &records, const DomesticPageTexts &page, BankFileUi &ui);

} // namespace payslips::bank
