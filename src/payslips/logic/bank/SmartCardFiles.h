#pragma once

// Smart Card wallets: each of the ten deduction lines of an employee paid by "Smart Card" can be
// paid into a wallet of the card, named in AANSTEL's Verw11 (deduction 1) to Verw20 (deduction
// 10). The export file has one line per assigned deduction, then the net pay on wallet 0:
//
//   number,amount,first names,surname,card number,wallet
//   12,200.5,Jan Piet,Botha,6001234,4
//   12,1500,Jan Piet,Botha,6001234,0
//
//   CreateSmartCardFile(records, u"SmartCard"_s, ui);   // SmartCard.csv in the payroll folder
//   transferWalletSetup(records);                       // the current choices to the others
//
// Amounts are rounded to the cent and written with "." whatever the locale; a comma inside a
// text is written as a blank.

#include "payslips/logic/bank/BankFile.h"
#include "payslips/logic/bank/BankPayees.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace payslips::bank {

inline const QString SmartCard = QStringLiteral("Smart Card");

constexpr int DeductionLines = 10;

// The nine wallets in the order of their numbers, 0 to 8.
const QStringList &walletNames();

// A choice that ends with "Wallet", letter case counting.
bool isWallet(const QString &choice);

// The wallet's number as text: "Primary Wallet" "0" up to "Pension Wallet" "8"; any other text "0".
QString KryWalletnr(const QString &wallet);

// Cents in the shortest decimal form, "." as the point: 150000 gives "1500", 20050 "200.5",
// 75 "0.75", -5 "-0.05".
QString shortestAmount(qint64 cents);

// What the export file needs of one payee besides its BankPayee record.
struct SmartCardPayee
{
    int nommer = 0;
    qint64 netCents = 0;
    QString volleVoorname;                               // AANSTEL Volle voorname
    QString handelsnaam;                                 // AANSTEL Handelsnaam, the surname
    QString card;                                        // AANSTEL Bankrekeningnr, as stored
    std::array<QString, DeductionLines> wallets{};       // Verw11 to Verw20
    std::array<qint64, DeductionLines> deductionCents{}; // BSTAAT Bedrag1 to Bedrag10, rounded
};

// The payee's lines: its assigned deductions in line order, then its net pay.
QStringList smartCardLines(const SmartCardPayee &payee);

class SmartCardExportFile : public BankFormat
{
public:
    // Reads the names, wallets and deduction amounts of each payee from `records` as the walk
    // stands on it.
    explicit SmartCardExportFile(PaySheetRecords &records) : m_records(records) {}

    QString payMethod() const override { return SmartCard; }
    DigitFields digitFields() const override { return {}; }
    WalkObserver observer() const override;
    QStringList lines(const BankPayeeList &payees) const override;

private:
    PaySheetRecords &m_records;
    mutable std::vector<SmartCardPayee> m_read;
};

// "Create Smart Card export file": `fileName` followed by ".csv". True when the file was written.
bool CreateSmartCardFile(PaySheetRecords &records, const QString &fileName, BankFileUi &ui);

// "Transfer current setup to all employees": the current employee's choices that are wallets,
// written into the same fields of every other employee paid by "Smart Card" (Verw20 is also
// the bank files' reference, so bank payees keep theirs). A record being edited is saved first;
// the pay sheet ends on its first record with the screen's filter back. Returns how many
// employee records were changed.
int transferWalletSetup(PaySheetRecords &records);

} // namespace payslips::bank
