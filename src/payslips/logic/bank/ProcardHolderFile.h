#pragma once

// The Procard card holder file: the 26 column names, then one line of 26 fields for each
// "ProCard" payee, with the holder's names, address, phones, birth date and identity.
//
//   CreateProcardHolderFile(records, {description, u"WagesJul14.csv"_s}, ui);

#include "payslips/logic/bank/PayCardHolders.h"
#include "payslips/logic/bank/ProcardPayrollFile.h"

namespace payslips::bank {

// The file's lines; the birth date's separator is that of `shortDateFormat`.
QStringList procardHolderLines(const std::vector<PayCardHolder> &holders, const QString &shortDateFormat);

// "Create Procard Holder File" (Button11): the page's file name, the short date format in
// force. True when the file was written.
bool CreateProcardHolderFile(PaySheetRecords &records, const ProcardPageTexts &page, BankFileUi &ui);

} // namespace payslips::bank
