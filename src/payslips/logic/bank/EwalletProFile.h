#pragma once

// The eWallet Pro file, which registers the wallet holders: "Pay Wallet Import File", "Ver 1.0"
// and 31 column names, then one line of 31 fields for each "eWallet" payee, numbered from 1.
//
//   CreateEwalletProFile(records, {u"ProFile.csv"_s, u"Y"_s, u"12345"_s}, ui);

#include "payslips/logic/bank/EwalletPaymentFile.h"
#include "payslips/logic/bank/PayCardHolders.h"

namespace payslips::bank {

// The "eWallet" page's inputs of the Pro file.
struct EwalletProTexts
{
    QString fileName;       // Edit84
    QString payToCellphone; // ComboBox6 as shown: "Y", "N" or empty
    QString pinMailer;      // Edit85
};

QStringList ewalletProLines(const std::vector<PayCardHolder> &holders, const EwalletProTexts &page);

// "eWallet Create Pro File" (Button12). Yes/No first; the file name is not checked, so an empty
// one fails as the file cannot be written. True when the file was written.
bool CreateEwalletProFile(PaySheetRecords &records, const EwalletProTexts &page, BankFileUi &ui);

} // namespace payslips::bank
