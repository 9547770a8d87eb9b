#pragma once

// The pay sheet made ready for the next period, once the period is posted: every line by its
// reset rule (Vas1..Vas10, A_Vas1..A_Vas10), the pay status and leave increment from the
// employee master, the closed period's leave, remark and run results (taxable amount, skills
// levy, medical credit granted) cleared, and the pay sheet's registration marks copied to the
// master.
//
//   platform::db::Transaction tx(folder, {..., "BSTAAT.DB", "AANSTEL.DB"});
//   ... the posting ...
//   payrun::ResetPaySheetsForNewPeriod(*Formdata, progress, clockCardUsed);
//   tx.commit();
//
// It writes inside its caller's unit of work and opens none itself. The deduction balances are
// left to the data module's balance rule, which runs when each pay-sheet record is posted.

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

class TFormdata;

namespace payrun {

// Reset rules of the pay-line setup.
enum ResetRule
{
    ResetZero = 0,         // "Maak rekening nul"
    ResetKeep = 1,         // "Hou rekening soos vorige periode"
    ResetFormula = 2,      // "Bedrag van rekening word bepaal volgens 'n formule"
    ResetInstalment = 3,   // "Die aftrekking is 'n paaiement en word nul na opbetaling"
    ResetOvertime = 4,     // "Behou tarief en maak hoev nul (Oortyd)"
    ResetKeepQuantity = 5, // "Behou hoev maar maak tarief nul"
    ResetFromMaster = 6,   // "Maak hoev en tarief soos personeel lêer (Basiese loon)"
};

// An earning line's quantity (Hoev) and tariff (Tarief); empty is a field left empty.
struct EarningLine
{
    std::optional<double> quantity;
    std::optional<double> tariff;
    bool operator==(const EarningLine &) const = default;
};

// The employee master's hours (Werksure) and tariff (Uurtarief) that rule 6 takes.
struct MasterPay
{
    double hours = 0;
    double tariff = 0;
};

// Earning line 1 to 10 after the reset. While the clock card is used, the quantities of lines 1
// to 3 stay under rules 0, 4 and 6.
EarningLine resetEarningLine(int line, int rule, const EarningLine &before, const MasterPay &master,
                             bool clockCard);

// A deduction line's amount (Bedrag) after the reset, from its amount and balance before.
std::optional<double> resetDeductionAmount(int rule, const std::optional<double> &amount, double balance);

// The status text of the reset.
QString resetStatusText();

// The progress bar and status text of the pay-sheet screen, supplied by the caller.
class ResetProgress
{
public:
    virtual ~ResetProgress() = default;
    // Bar from 0 to maximum at 0, the status text shown, one repaint.
    virtual void start(int maximum, const QString &status) = 0;
    virtual void step() = 0;
    // Bar and status hidden; also after an error.
    virtual void finish() = 0;
};

// Pay-sheet records whose employee number has no employee master record.
class OrphanPaySheets : public std::runtime_error
{
public:
    explicit OrphanPaySheets(const QList<int> &numbers);
    const QList<int> &numbers() const { return numbers_; }
    QString message() const;

private:
    QList<int> numbers_;
};

// "No employee record for pay sheet(s) 4, 9 - nothing was posted", in the interface language.
QString orphanPaySheetsText(const QList<int> &numbers);

// The employee numbers of the pay sheet, in its order, that AANSTEL does not hold.
QList<int> orphanPaySheets(TFormdata &dm);

// Every record of the pay sheet (Table16), first to last, any filter dropped, with AANSTEL
// (Table12) following it by Nommer. A record without its master record raises OrphanPaySheets
// before that record is touched; any error leaves the record being edited cancelled and
// travels on, for the caller's unit of work to undo.
void ResetPaySheetsForNewPeriod(TFormdata &dm, ResetProgress &progress, bool clockCard);

} // namespace payrun
