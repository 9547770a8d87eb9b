#pragma once

// Which pay-sheet records a bank or pay-card file pays, read into plain records.
//
//   PaySheetRecords records = bankRecords(*Formdata);   // Table16, Table12 following it, Tablemagt
//   const BankPayeeList list = walkPayees(records, BankTransfer);
//   for (const BankPayee &p : list.payees) ... p.cents ...
//
// The walk visits the whole pay sheet in its order, whatever filter the screen has on, and
// leaves it on its first record with that filter back.

#include "platform/db/Dataset.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

class TFormdata;

namespace payslips::bank {

// The pay method of the bank files; the pay-card files pass theirs.
inline const QString BankTransfer = QStringLiteral("Bankoorplasing");

// Where a writer reads: the pay sheet, the employee master standing on the pay sheet's
// employee, and the company record; bare file names land in the payroll folder.
struct PaySheetRecords
{
    platform::db::Dataset &paySheet;
    platform::db::Dataset &employee;
    platform::db::Dataset &firma;
    QString payrollFolder;
};

// The data module's Table16, Table12 and Tablemagt, and its payroll folder.
PaySheetRecords bankRecords(TFormdata &dataModule);

// FIRMA: the account debited.
struct BankCompany
{
    QString bankrek;   // Bankrek
    QString banktak;   // Banktak
    QString firmaNaam; // FirmaNaam
};

// One pay-sheet record with its employee's bank details. Texts are as stored.
struct BankPayee
{
    // BSTAAT
    int nommer = 0;
    QString naam;
    double nKleing = 0; // as calculated, unrounded
    qint64 cents = 0;   // NKleing rounded by RoundTo2Decimals, in whole cents
    // AANSTEL; empty when the employee has no master record
    QString bankrekeningnr;
    QString taknommer;
    QString tipeRekening;
    QString bank;
    QString vanVoorletters; // Van & voorletters, the account holder
    QString verw20;
    // FIRMA
    BankCompany company;
};

// How the messages name a payee: "5 SMITH A".
QString payeeLabel(const BankPayee &payee);

struct BankPayeeList
{
    BankCompany company;
    std::vector<BankPayee> payees; // in pay-sheet order
    qint64 totalCents = 0;         // sum of the payees' cents
    int recordCount = 0;           // pay-sheet records visited

    int count() const { return int(payees.size()); }
};

// The payee test, in this order and exactly (case-sensitive, nothing trimmed): the pay method
// is `method`, NKleing is at least 0.01, Betaal is "Betaal".
bool isPayee(const QString &betaalmetode, double nKleing, const QString &betaal, const QString &method);

// The current pay-sheet record as a payee record, without the test. The employee fields stay
// empty unless the employee dataset stands on a record of the same number.
BankPayee readPayee(PaySheetRecords &records);

// Told of the walk as it goes: the number of records first, then each record after its visit,
// with its payee record or nullptr when it is not a payee.
struct WalkObserver
{
    std::function<void(int recordCount)> started;
    std::function<void(const BankPayee *payee)> visited;
};

// Every pay-sheet record from the first to the last, the payees of `method` kept. A pay-sheet or
// employee record being edited is posted first, as moving off it would. The filter is off for
// the walk and back afterwards, and the pay sheet ends on its first record, also on an error.
BankPayeeList walkPayees(PaySheetRecords &records, const QString &method, const WalkObserver &observer = {});

} // namespace payslips::bank
