#pragma once

// Standard Bank's CATS file, 143 characters a record: one "SB" batch header, one "SD" credit
// per payee, one "SC" contra debiting the company and one "ST" trailer with the count and the
// total twice. The master batch file and the NAMPAY file are built from the same records.
//
//   const CatsPageTexts page{today, u"January transfers"_s, u"Salary / Wage"_s, ref, u"Cats.txt"_s};
//   CreateCatsFile(records, page, ui);   // "Create Cats file"
//
// Amounts are NKleing rounded to the cent; the result boxes get the count and the total in cents.

#include "payslips/logic/bank/BankFile.h"
#include "payslips/logic/bank/BankPayees.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace payslips::bank {

// The page "Std Bank - CATS / NAMPAY", without its NAMPAY fields.
struct CatsPageTexts
{
    QDate actionDate;          // DateTimePicker1
    QString batchDescription;  // Edit16
    QString employeeReference; // Edit18
    QString companyReference;  // Edit19
    QString fileName;          // Edit21
};

class StdBankCatsFile : public BankFormat
{
public:
    static constexpr int LineLength = 143;
    static constexpr int AccountDigits = 13;
    static constexpr int BranchDigits = 6;
    // Where an "SD" record's reference starts; the NAMPAY credit keeps the part before it.
    static constexpr int DetailFrontLength = 96;

    explicit StdBankCatsFile(CatsPageTexts page) : m_page(std::move(page)) {}

    static QString batchHeader(const QDate &actionDate, const QString &description);
    // "SD" up to its amount: record type, sequence, branch, account, holder, amount.
    static QString detailFront(qint64 sequence, const BankPayee &payee);
    static QString detail(qint64 sequence, const BankPayee &payee, const QString &reference);
    static QString contra(const BankCompany &company, const QString &reference);
    static QString trailer(qint64 count, qint64 totalCents);

    DigitFields digitFields() const override
    {
        return {AccountDigits, BranchDigits, AccountDigits, BranchDigits};
    }
    QStringList lines(const BankPayeeList &payees) const override;
    std::optional<ResultBoxes> resultBoxes(const BankPayeeList &payees) const override;

private:
    CatsPageTexts m_page;
};

// The count and total in cents as the result boxes show them: "3", "149525"; "0", "000".
ResultBoxes catsResultBoxes(qint64 count, qint64 totalCents);

// The page's common steps with CATS texts: `question` asked, Edit16, Edit18, Edit19 and Edit21
// required, "Lêer suksesvol geskep" at the end.
BankFileTexts catsTexts(const QString &question, const CatsPageTexts &page);

// The sentence every question of the page ends with, in the interface language.
QString catsPaidRule();

// "Create Cats file". True when the file was written.
bool CreateCatsFile(PaySheetRecords &records, const CatsPageTexts &page, BankFileUi &ui);

} // namespace payslips::bank
