#pragma once

// FNB's three salary files in the bank clearing layout, 180 characters a record, in the order
// "02" installation header, "04" user header, one "10" credit per payee, "12" contra, "92" user
// trailer, "94" installation trailer:
//
//   Pacs        offline capture for PACS (also Online Banking or CAMS): every record filled,
//               with counts, totals and the hash of the accounts
//   Enterprise  offline capture for Enterprise: the credits carry the recipient reference,
//               "12", "92" and "94" are zeros
//   Acb         ACB file for Online Banking Enterprise: zero-filled credits, and headers and
//               trailers of zeros but for the creation date and the total
//
//   const FnbPageTexts page{u"4055"_s, u"260105"_s, ...};   // the page "FNB"
//   CreateFnbFile(records, FnbLayout::Pacs, page, ui);      // the page's three buttons
//
// The page's texts are checked before anything is written (fnbPageFault): its initial texts
// would give records that are too short or carry "yymmdd" as a date.

#include "payslips/logic/bank/BankFile.h"
#include "payslips/logic/bank/BankPayees.h"

#include <QString>
#include <QStringList>

namespace payslips::bank {

enum class FnbLayout
{
    Pacs,
    Enterprise,
    Acb,
};

struct FnbPageTexts
{
    QString userCode;           // Edit55, 4 characters
    QString creationDate;       // Edit56, yymmdd
    QString firstActionDate;    // Edit59, yymmdd: the action date of every credit
    QString lastActionDate;     // Edit57, yymmdd
    QString generation;         // Edit58, 0001 to 9999 or TEST
    QString entryClass;         // Edit60: the entry class, 2 characters, or the ACB account type, 1
    QString service;            // ComboBox4's choice, empty when none
    QString ownReference;       // Edit52 (PACS)
    QString recipientReference; // Edit53 (Enterprise, ACB)
    QString fileName;           // Edit54
};

class FnbFile : public BankFormat
{
public:
    static constexpr int RecordLength = 180;
    static constexpr int AccountDigits = 11;
    static constexpr int BranchDigits = 6;

    // The page must have passed fnbPageFault for the layout.
    FnbFile(FnbLayout layout, FnbPageTexts page) : m_layout(layout), m_page(std::move(page)) {}

    DigitFields digitFields() const override
    {
        return {AccountDigits, BranchDigits, AccountDigits, BranchDigits};
    }
    // An amount wider than its field throws TooManyEntries.
    QStringList lines(const BankPayeeList &payees) const override;

private:
    FnbLayout m_layout;
    FnbPageTexts m_page;
};

// The PACS hash total: the 11-digit homing accounts of the credits plus the company's account,
// zero-filled to 18 digits, the last 12 of them.
QString fnbHash(const BankPayeeList &payees);

// The first page text the layout writes that does not fit, as the message naming its caption
// ("Creation date (yymmdd): a date as yymmdd needed"); empty when all fit.
QString fnbPageFault(FnbLayout layout, const FnbPageTexts &page);

// The three buttons of the page "FNB". True when the file was written.
bool CreateFnbFile(PaySheetRecords &records, FnbLayout layout, const FnbPageTexts &page, BankFileUi &ui);

} // namespace payslips::bank
