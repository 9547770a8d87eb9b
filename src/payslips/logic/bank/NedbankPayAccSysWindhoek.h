#pragma once

// Three bank-transfer files of one line per payee:
//
//   Nedbank CSV, nine comma-separated fields: company account, company name, company statement
//   text, account, " ", branch, account holder, employee statement text, amount.
//   PayAccSys CSV, six fields: number, account holder, amount, account, branch, reference.
//   Bank Windhoek EPAC (bureau version 3), 150 characters: "HDR", one "PAY" per payee, "ZZZ".
//
//   CreateNedbankFile(records, {.fileName = u"Nedbank.csv"_s, .employeeDescription = u"Salary"_s}, ui);
//
// Amounts are NKleing rounded to the cent. A comma inside a text field of the CSV files is
// written as a blank, since the importers split on every comma.

#include "payslips/logic/bank/BankFile.h"
#include "payslips/logic/bank/BankPayees.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace payslips::bank {

// A CSV text field: in the code page, commas as blanks, cut or padded to `width`.
QString csvText(int width, const QString &text);

// The page "Nedbank CSV".
struct NedbankPageTexts
{
    QString fileName;            // Edit79
    QString companyDescription;  // Edit80; empty: the payee's account holder
    QString employeeDescription; // Edit81; empty: the company name
};

class NedbankCsvFile : public BankFormat
{
public:
    static constexpr int CompanyAccountDigits = 11;
    static constexpr int AccountDigits = 16;
    static constexpr int BranchDigits = 6;

    explicit NedbankCsvFile(NedbankPageTexts page) : m_page(std::move(page)) {}

    static QString line(const BankPayee &payee, const NedbankPageTexts &page);

    DigitFields digitFields() const override
    {
        return {AccountDigits, BranchDigits, CompanyAccountDigits, 0};
    }
    QStringList lines(const BankPayeeList &payees) const override;

private:
    NedbankPageTexts m_page;
};

// "Create Nedbank CSV file". True when the file was written.
bool CreateNedbankFile(PaySheetRecords &records, const NedbankPageTexts &page, BankFileUi &ui);

// The page "PayAccSys"; the action date is not written.
struct PayAccSysPageTexts
{
    QString batchDescription;  // Edit50, required, not written
    QString employeeReference; // Edit61; a payee's Verw20 goes first
    QString companyReference;  // Edit62, required, not written
    QString fileName;          // Edit63
};

class PayAccSysFile : public BankFormat
{
public:
    static constexpr int NumberDigits = 3;
    static constexpr int AccountDigits = 13;
    static constexpr int BranchDigits = 6;

    explicit PayAccSysFile(PayAccSysPageTexts page) : m_page(std::move(page)) {}

    static QString line(const BankPayee &payee, const QString &employeeReference);

    DigitFields digitFields() const override { return {AccountDigits, BranchDigits, 0, 0}; }
    // Employee numbers of more than three digits, which the file cannot tell apart.
    QStringList otherMisfits(const BankPayeeList &payees) const override;
    QStringList lines(const BankPayeeList &payees) const override;
    std::optional<ResultBoxes> resultBoxes(const BankPayeeList &payees) const override;

private:
    PayAccSysPageTexts m_page;
};

// "Create PayAccSys File"; the result boxes are the page's Edit64 and Edit65.
bool CreatePayAccSysFile(PaySheetRecords &records, const PayAccSysPageTexts &page, BankFileUi &ui);

// The page "Bank Windhoek".
struct WindhoekPageTexts
{
    QString userCode; // Edit66, a whole number of at most four digits
    QDate creationDate;
    QDate paymentDate;
    QString reference; // Edit67
    QString fileName;  // Edit90, as typed
};

class WindhoekEpacFile : public BankFormat
{
public:
    static constexpr int LineLength = 150;
    static constexpr int CompanyAccountDigits = 10;
    static constexpr int AccountDigits = 19;
    static constexpr int BranchDigits = 6;

    // `userCode` already checked by userCodeFits().
    explicit WindhoekEpacFile(WindhoekPageTexts page) : m_page(std::move(page)) {}

    static QString header(int userCode, const QString &firmaNaam, const QDate &creationDate);
    static QString payment(qint64 sequence, const BankPayee &payee, const QDate &paymentDate,
                           const QString &reference);
    static QString trailer(qint64 count, qint64 totalCents);

    DigitFields digitFields() const override
    {
        return {AccountDigits, BranchDigits, CompanyAccountDigits, 0};
    }
    QStringList lines(const BankPayeeList &payees) const override;
    std::optional<ResultBoxes> resultBoxes(const BankPayeeList &payees) const override;

private:
    WindhoekPageTexts m_page;
};

// Whether the user code is a whole number of one to four digits.
bool userCodeFits(const QString &userCode);

// "Create EPAC import file"; the result boxes are the CATS page's Edit20 and Edit22.
bool CreateWindhoekFile(PaySheetRecords &records, const WindhoekPageTexts &page, BankFileUi &ui);

} // namespace payslips::bank
