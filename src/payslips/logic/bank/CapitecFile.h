#pragma once

// The Capitec ACB file: header, one "10" transaction per payee, the "50" contra debiting the
// company and the "99" trailer, each record 231 characters, starting "ACB   " and ending "0".
//
//   const CapitecPageTexts page{sendDate, sendTime, actionDate, u"1"_s, u"SALARY"_s, ...};
//   CreateCapitecFile(records, page, ui);   // "Create Capitec Import file"

#include "payslips/logic/bank/BankFile.h"

#include <QDate>
#include <QTime>

namespace payslips::bank {

struct CapitecPageTexts
{
    QDate sendDate;            // DateTimePicker4
    QTime sendTime;            // the time of day the file is made
    QDate actionDate;          // DateTimePicker5
    QString cycle;             // Edit45, a whole number of at most 6 digits
    QString description;       // Edit46
    QString employerReference; // Edit48
    QString fileName;          // Edit49
};

class CapitecFile : public BankFormat
{
public:
    static constexpr int RecordLength = 231;
    static constexpr int AccountDigits = 13;
    static constexpr int BranchDigits = 6;
    static constexpr int CompanyAccountDigits = 11;

    explicit CapitecFile(CapitecPageTexts page) : m_page(std::move(page)) {}

    // Account type code from the first character of `Tipe rekening`: "L" or "C" 1, "T" 3, else 2.
    static QChar typeCode(const QString &tipeRekening);

    DigitFields digitFields() const override
    {
        return {AccountDigits, BranchDigits, CompanyAccountDigits, 0};
    }
    QStringList lines(const BankPayeeList &payees) const override;
    std::optional<ResultBoxes> resultBoxes(const BankPayeeList &payees) const override;

private:
    CapitecPageTexts m_page;
};

// The cycle number typed, or nullopt when it is not a whole number of 1 to 6 digits.
std::optional<qint64> capitecCycle(const QString &text);

// "Create Capitec Import file" (SpeedButton55). True when the file was written.
bool CreateCapitecFile(PaySheetRecords &records, const CapitecPageTexts &page, BankFileUi &ui);

} // namespace payslips::bank
