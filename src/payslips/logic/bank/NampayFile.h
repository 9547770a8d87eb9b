#pragma once

// The NAMPAY SSVS file for Namibian employers: the CATS records, each "SD" credit 213 characters
// long with its tail carrying the PISP code, the registered short name, the employee reference
// and the tracking period.
//
//   const NampayPageTexts page{catsPage, u"XX"_s, u"SHORTN"_s, u"01"_s};
//   CreateNampayFile(records, page, ui);   // "Create NAMPAY SSVS"

#include "payslips/logic/bank/StandardBankCats.h"

namespace payslips::bank {

// The CATS page with its three "#" fields, written as they are, blanks when empty.
struct NampayPageTexts
{
    CatsPageTexts cats;
    QString pispCode;       // Edit91
    QString shortName;      // Edit92
    QString trackingPeriod; // Edit93
};

class NampayFile : public BankFormat
{
public:
    static constexpr int DetailLength = 213;

    explicit NampayFile(NampayPageTexts page) : m_page(std::move(page)) {}

    static QString detail(qint64 sequence, const BankPayee &payee, const NampayPageTexts &page);

    DigitFields digitFields() const override
    {
        return {StdBankCatsFile::AccountDigits, StdBankCatsFile::BranchDigits, StdBankCatsFile::AccountDigits,
                StdBankCatsFile::BranchDigits};
    }
    QStringList lines(const BankPayeeList &payees) const override;
    std::optional<ResultBoxes> resultBoxes(const BankPayeeList &payees) const override;

private:
    NampayPageTexts m_page;
};

// "Create NAMPAY SSVS" (BitBtn20). True when the file was written.
bool CreateNampayFile(PaySheetRecords &records, const NampayPageTexts &page, BankFileUi &ui);

} // namespace payslips::bank
