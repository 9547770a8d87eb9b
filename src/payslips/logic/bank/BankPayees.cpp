/*
 * Turns pay-sheet records into plain BankPayee values, so that formats need no dataset to build
 * their lines. walkPayees() visits each record, tests it with isPayee() and has readRecord() join
 * the pay amount to the employee's bank details and the company. A WalkGuard holds the screen's
 * filter during the walk and puts it back on success and on error alike. readPayee() uses the same
 * reading step for the current record alone.
 */
#include "payslips/logic/bank/BankPayees.h"

#include "data/logic/Numeric.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Cleanup.h"
#include "platform/peer/Cents.h"
#include "platform/peer/RecordError.h"

namespace payslips::bank {

using platform::db::Dataset;

namespace {

QString text(Dataset &d, const char *field)
{
    return d.fieldByName(QString::fromUtf8(field)).asString();
}

// Without a company record all three texts stay empty; a format that carries the company account
// then reports it as empty.
BankCompany readCompany(Dataset &firma)
{
    if (firma.isEmpty())
        return {};
    return {text(firma, "Bankrek"), text(firma, "Banktak"), text(firma, "FirmaNaam")};
}

qint64 roundedCents(double nKleing, int nommer)
{
    // Rounded to two decimals first and then made whole cents, so 1234.5 becomes 123450. A value
    // that has no cents form stops the walk with the employee's number in the error.
    const std::optional<qint64> cents = platform::peer::toCents(data::RoundTo2Decimals(nKleing));
    if (!cents)
        throw platform::peer::RecordError(
            QStringLiteral("NKleing"),
            QStringLiteral("%1 of employee %2 is not an amount a file can hold").arg(nKleing).arg(nommer));
    return *cents;
}

BankPayee readRecord(PaySheetRecords &records, const BankCompany &company)
{
    // Neither dataset is moved here: the employee dataset must already follow the pay sheet to the
    // same person.
    Dataset &sheet = records.paySheet;
    BankPayee p;
    p.nommer = sheet.fieldByName(QStringLiteral("Nommer")).asInteger();
    p.naam = text(sheet, "Naam");
    p.nKleing = sheet.fieldByName(QStringLiteral("NKleing")).asFloat();
    p.cents = roundedCents(p.nKleing, p.nommer);
    Dataset &employee = records.employee;
    // Another employee's account must never stand in for a missing master record.
    if (employee.active() && !employee.isEmpty() && !employee.eof() &&
        employee.fieldByName(QStringLiteral("Nommer")).asInteger() == p.nommer) {
        // If the numbers differ, these fields stay empty, and the digit check then lists the payee
        // for formats that carry an account or branch.
        p.bankrekeningnr = text(employee, "Bankrekeningnr");
        p.taknommer = text(employee, "Taknommer");
        p.tipeRekening = text(employee, "Tipe rekening");
        p.bank = text(employee, "Bank");
        p.vanVoorletters = text(employee, "Van & voorletters");
        p.verw20 = text(employee, "Verw20");
    }
    p.company = company;
    return p;
}

// The screen's filter and position back however the walk ends.
class WalkGuard
{
public:
    explicit WalkGuard(Dataset &sheet) : sheet_(sheet), filtered_(sheet.filtered()) {}
    ~WalkGuard()
    {
        if (restored_)
            return;
        // The walk's own error is the one to report; this one goes to the log.
        platform::db::cleanUp("the pay sheet after a bank walk", [this] { restore(); });
    }
    WalkGuard(const WalkGuard &) = delete;
    WalkGuard &operator=(const WalkGuard &) = delete;

    void restore()
    {
        // Set before the work, so if restoring throws, the destructor does not try a second time.
        restored_ = true;
        // The filter goes back before the move, because it decides which record is the first.
        sheet_.setFiltered(filtered_);
        sheet_.first();
    }

private:
    Dataset &sheet_;
    bool filtered_;
    bool restored_ = false;
};

} // namespace

PaySheetRecords bankRecords(TFormdata &dataModule)
{
    // The three datasets are held by reference, so the data module must outlive the returned
    // value.
    return {dataModule.Table16, dataModule.Table12, dataModule.Tablemagt, dataModule.payrollFolder()};
}

QString payeeLabel(const BankPayee &payee)
{
    return QString::number(payee.nommer) + QLatin1Char(' ') + payee.naam;
}

bool isPayee(const QString &betaalmetode, double nKleing, const QString &betaal, const QString &method)
{
    // The limit applies to the unrounded amount: 0.009 is no payee although it would round to one
    // cent. Zero and negative pay drop out as well.
    return betaalmetode == method && nKleing >= 0.01 && betaal == QLatin1String("Betaal");
}

BankPayee readPayee(PaySheetRecords &records)
{
    return readRecord(records, readCompany(records.firma));
}

BankPayeeList walkPayees(PaySheetRecords &records, const QString &method, const WalkObserver &observer)
{
    Dataset &sheet = records.paySheet;
    // Posted before the guard exists and the filter changes, so a post that fails leaves the walk
    // not yet begun.
    for (Dataset *d : {&records.employee, &sheet})
        if (d->isEditing())
            d->post();

    BankPayeeList list;
    list.company = readCompany(records.firma);
    // Has to be created before the filter is switched off, since it remembers the setting it
    // finds.
    WalkGuard guard(sheet);
    sheet.setFiltered(false);
    if (observer.started)
        observer.started(sheet.recordCount());
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        ++list.recordCount;
        const bool payee =
            isPayee(text(sheet, "Betaalmetode"), sheet.fieldByName(QStringLiteral("NKleing")).asFloat(),
                    text(sheet, "Betaal"), method);
        if (payee) {
            list.payees.push_back(readRecord(records, list.company));
            // Adds the rounded cents, so the total equals the sum of the amounts in the file: two
            // payees of 100.004 give 20000, where rounding their sum would give 20001.
            list.totalCents += list.payees.back().cents;
        }
        // The pointer leads into a vector that is still growing, and a later push_back may move
        // its elements. An observer must copy what it wants to keep beyond the call.
        if (observer.visited)
            observer.visited(payee ? &list.payees.back() : nullptr);
    }
    // Called openly on the normal way out so that an error in restoring reaches the caller; from
    // the destructor it would only be logged.
    guard.restore();
    return list;
}

} // namespace payslips::bank
