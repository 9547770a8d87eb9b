// The pay-sheet record of the data module: its calculated fields and the balance rule
// between the deduction amounts and the balances of the deduction accounts.

#include "shell/logic/Unitdata.h"

#include "shell/logic/PaySheetCalc.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Field;

namespace {

// The balance field of deduction line 1 to 10: Bal9, Bal10, then Bal1 to Bal8.
QString balanceField(int line)
{
    const int n = line <= 2 ? line + 8 : line - 2;
    return QStringLiteral("Bal%1").arg(n);
}

QString numbered(const char *stem, int n)
{
    return QString::fromUtf8(stem) + QString::number(n);
}

// An empty optional clears the field instead of writing 0, so a result that was not calculated
// stays distinct from one that came to zero.
void setOptional(Field &f, const std::optional<double> &v)
{
    if (v)
        f.setAsFloat(*v);
    else
        f.clear();
}

} // namespace

// Gathers the record's fields, the open master and company records and the global options into one
// plain input, lets calculatePaySheet() do the arithmetic, and writes its results back. Values
// from Table12 and Tablemagt come from whichever record each is standing on.
void TFormdata::Table16CalcFields(Dataset &d)
{
    shell::PaySheetInput in;
    // Field names count from 1 and the arrays from 0: Hoev1 goes into hoev[0], Hoev10 into
    // hoev[9].
    for (int i = 1; i <= 10; ++i) {
        in.hoev[size_t(i - 1)] = d.fieldByName(numbered("Hoev", i)).asFloat();
        in.tarief[size_t(i - 1)] = d.fieldByName(numbered("Tarief", i)).asFloat();
        in.bedrag[size_t(i - 1)] = d.fieldByName(numbered("Bedrag", i)).asFloat();
    }
    // PayLineFlags is indexed by the line number itself, so its element 0 is not read here, while
    // in.money starts at 0.
    for (int line = 1; line <= 20; ++line)
        in.money[size_t(line - 1)] = shell::PayLineFlags[line].money;
    in.totHoev1 = d.fieldByName(QStringLiteral("TotHoev1")).asFloat();
    in.bv = d.fieldByName(QStringLiteral("BV")).asFloat();
    in.ov = d.fieldByName(QStringLiteral("OV")).asFloat();
    in.sv = d.fieldByName(QStringLiteral("SV")).asFloat();
    in.mv = d.fieldByName(QStringLiteral("MV")).asFloat();
    in.ureGewerk = d.fieldByName(QStringLiteral("UreGewerk")).asFloat();
    // When the master table is closed, werksure and verlofbegin keep their initial values, and
    // masterOpen tells the calculation so.
    in.masterOpen = Table12.active();
    if (in.masterOpen) {
        in.werksure = Table12.fieldByName(QStringLiteral("Werksure")).asFloat();
        in.verlofbegin = Table12.fieldByName(QStringLiteral("Verlofbegin")).asFloat();
    }
    if (Tablemagt.active()) {
        in.afronding = Tablemagt.fieldByName(QStringLiteral("Afronding")).asString();
        in.afronding1 = Tablemagt.fieldByName(QStringLiteral("Afronding1")).asString();
    }
    in.pieceWorkOptions = shell::PieceWorkOptions;
    in.labourCosting = shell::LabourCosting;
    in.costingLines = shell::LabourCostingLines;

    const shell::PaySheetAmounts out = shell::calculatePaySheet(in);

    d.fieldByName(QStringLiteral("SickCalc")).setAsFloat(out.sickCalc);
    d.fieldByName(QStringLiteral("SickBal")).setAsFloat(out.sickBal);
    setOptional(d.fieldByName(QStringLiteral("PersoneelHoev")), out.personeelHoev);
    setOptional(d.fieldByName(QStringLiteral("ASV")), out.asv);
    for (int i = 1; i <= 10; ++i)
        d.fieldByName(numbered("Bedr", i)).setAsFloat(out.bedr[size_t(i - 1)]);
    d.fieldByName(QStringLiteral("TotVerd")).setAsFloat(out.totVerd);
    d.fieldByName(QStringLiteral("Kontver")).setAsFloat(out.kontver);
    d.fieldByName(QStringLiteral("TotAft")).setAsFloat(out.totAft);
    d.fieldByName(QStringLiteral("Netto")).setAsFloat(out.netto);
    setOptional(d.fieldByName(QStringLiteral("NKleing")), out.nKleing);
    setOptional(d.fieldByName(QStringLiteral("FinalTariff")), out.finalTariff);
    setOptional(d.fieldByName(QStringLiteral("LeaveHrs")), out.leaveHrs);
    setOptional(d.fieldByName(QStringLiteral("CostingAmount")), out.costingAmount);
}

// Keeps the balances and amounts as they stood before the edit; Table16BeforePost() needs both to
// tell what changed. Both arrays use index line - 1.
void TFormdata::Table16BeforeEdit(Dataset &d)
{
    for (int line = 1; line <= 10; ++line) {
        SavedBalances[size_t(line - 1)] = d.fieldByName(balanceField(line)).asFloat();
        SavedAmounts[size_t(line - 1)] = d.fieldByName(numbered("Bedrag", line)).asFloat();
    }
}

void TFormdata::Table16BeforePost(Dataset &d)
{
    // A record without a Nommer is dropped rather than posted; the cancel has to come before the
    // abort.
    if (d.fieldByName(QStringLiteral("Nommer")).asString().isEmpty()) {
        d.cancel();
        platform::db::abortSilently();
    }
    // Only an edit has gone through Table16BeforeEdit(); for a new record the saved arrays could
    // still hold another record's values.
    if (d.state() != DatasetState::Edit)
        return;
    for (int line = 1; line <= 10; ++line) {
        Field &balance = d.fieldByName(balanceField(line));
        // Comparing the two-decimal texts keeps tiny floating-point differences from counting as a
        // change: 100.001 and 100.00 both read "100.00".
        const double saved = SavedBalances[size_t(line - 1)];
        // A balance the user left alone follows the change of the deduction amount.
        if (QString::number(saved, 'f', 2) != QString::number(balance.asFloat(), 'f', 2))
            continue;
        // With a saved balance of 500 and an amount raised from 50 to 80, the balance becomes 500
        // + 50 - 80 = 470.
        const double amount = d.fieldByName(numbered("Bedrag", line)).asFloat();
        balance.setAsFloat(saved + SavedAmounts[size_t(line - 1)] - amount);
    }
}
