#pragma once

// The card and wallet holders of a pay-card provider: the payees of its pay method with the
// personal details the holder files carry, read from the employee master as the walk stands on
// each of them.
//
//   const std::vector<PayCardHolder> holders = walkHolders(records, ProCard);
//   writeHolderFile(records, {question, fileName, {}, QString(), done}, ProCard, ui, linesOf);

#include "payslips/logic/bank/BankFile.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace payslips::bank {

// One payee's AANSTEL details, as stored; empty when the employee has no master record.
struct PayCardHolder
{
    int nommer = 0;
    QString volleVoorname; // Volle voorname
    QString voorletters;
    QString handelsnaam; // the surname
    QString bankrekeningnr;
    QString posadreslyn1, posadreslyn2;
    QString resCity;
    QString poskode;
    QString epos;
    QString werktel, cell;
    QDate geboortedatum; // null when not stored
    QString idNommer;    // ID nommer
    QString paspoortno;
    QString passpCountry;
    QString geslag;
    QString designation;
    QString postalBoxNo, poBranch;
    QString busStreetnr, busStreet, busSuburb;
};

// The payees of `method` in pay-sheet order, as walkPayees() takes them.
std::vector<PayCardHolder> walkHolders(PaySheetRecords &records, const QString &method);

using HolderLines = std::function<QStringList(const std::vector<PayCardHolder> &)>;

// A holder file: the question and the required texts of `texts` (an empty missingMessage
// checks no name), the walk, the lines written as BankFile writes them, the completion
// message. True when the file was written.
bool writeHolderFile(PaySheetRecords &records, const BankFileTexts &texts, const QString &method,
                     BankFileUi &ui, const HolderLines &lines);

} // namespace payslips::bank
