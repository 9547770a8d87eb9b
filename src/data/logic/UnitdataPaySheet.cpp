// Record rules and calculated fields of the pay sheet (BSTAAT): the defaults of a new record,
// the calculated amounts, the balance rule between the deduction amounts and the balances of
// the deduction accounts, and the delete right with the clock-card number's return to the
// employee record.

#include "data/logic/Unitdata.h"

#include "data/logic/PaySheetCalc.h"

#include <bit>

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Field;
using platform::db::FieldType;
using platform::db::Table;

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

void setOptional(Field &f, const std::optional<double> &v)
{
    if (v)
        f.setAsFloat(*v);
    else
        f.clear();
}

} // namespace

void TFormdata::declarePaySheetCalcFields()
{
    for (int i = 1; i <= 10; ++i)
        Table16.addCalcField(QStringLiteral("Bedr%1").arg(i), FieldType::Money);
    for (const char *f : {"TotVerd", "Kontver", "TotAft", "Netto", "NKleing"})
        Table16.addCalcField(QString::fromUtf8(f), FieldType::Money);
    Table16.addCalcField(QStringLiteral("SickCalc"), FieldType::Number);
    Table16.addCalcField(QStringLiteral("SickBal"), FieldType::Money);
    for (const char *f : {"PersoneelHoev", "ASV", "FinalTariff", "LeaveHrs", "CostingAmount"})
        Table16.addCalcField(QString::fromUtf8(f), FieldType::Number);
}

TFormdata::PaySheetFields &TFormdata::paySheetFields(Dataset &d)
{
    if (!paySheetFields_)
        paySheetFields_ = std::make_unique<PaySheetFields>();
    PaySheetFields &c = *paySheetFields_;
    if (c.valid && c.dataset == &d)
        return c;
    if (c.dataset != &d) {
        if (c.dataset)
            disconnect(c.dataset, nullptr, this, nullptr);
        // Field references last while the dataset stays open.
        connect(&d, &Dataset::activeChanged, this, [this] { paySheetFields_->valid = false; });
        connect(&d, &QObject::destroyed, this, [this] {
            paySheetFields_->dataset = nullptr;
            paySheetFields_->valid = false;
        });
    }
    c.dataset = &d;
    const auto f = [&d](const QString &name) { return &d.fieldByName(name); };
    for (int i = 1; i <= 10; ++i) {
        c.hoev[size_t(i - 1)] = f(numbered("Hoev", i));
        c.tarief[size_t(i - 1)] = f(numbered("Tarief", i));
        c.bedrag[size_t(i - 1)] = f(numbered("Bedrag", i));
        c.bedr[size_t(i - 1)] = f(numbered("Bedr", i));
        c.balance[size_t(i - 1)] = f(balanceField(i));
    }
    c.nommer = f(QStringLiteral("Nommer"));
    c.totHoev1 = f(QStringLiteral("TotHoev1"));
    c.bv = f(QStringLiteral("BV"));
    c.ov = f(QStringLiteral("OV"));
    c.sv = f(QStringLiteral("SV"));
    c.mv = f(QStringLiteral("MV"));
    c.ureGewerk = f(QStringLiteral("UreGewerk"));
    c.sickCalc = f(QStringLiteral("SickCalc"));
    c.sickBal = f(QStringLiteral("SickBal"));
    c.personeelHoev = f(QStringLiteral("PersoneelHoev"));
    c.asv = f(QStringLiteral("ASV"));
    c.totVerd = f(QStringLiteral("TotVerd"));
    c.kontver = f(QStringLiteral("Kontver"));
    c.totAft = f(QStringLiteral("TotAft"));
    c.netto = f(QStringLiteral("Netto"));
    c.nKleing = f(QStringLiteral("NKleing"));
    c.finalTariff = f(QStringLiteral("FinalTariff"));
    c.leaveHrs = f(QStringLiteral("LeaveHrs"));
    c.costingAmount = f(QStringLiteral("CostingAmount"));
    c.valid = true;
    return c;
}

void TFormdata::Table16CalcFields(Dataset &d)
{
    const PaySheetFields &c = paySheetFields(d);
    data::PaySheetInput in;
    for (size_t i = 0; i < 10; ++i) {
        in.hoev[i] = c.hoev[i]->asFloat();
        in.tarief[i] = c.tarief[i]->asFloat();
        in.bedrag[i] = c.bedrag[i]->asFloat();
    }
    for (int line = 1; line <= 20; ++line)
        in.money[size_t(line - 1)] = data::paySheetState.PayLineFlags[line].money;
    in.totHoev1 = c.totHoev1->asFloat();
    in.bv = c.bv->asFloat();
    in.ov = c.ov->asFloat();
    in.sv = c.sv->asFloat();
    in.mv = c.mv->asFloat();
    in.ureGewerk = c.ureGewerk->asFloat();
    in.masterOpen = Table12.active();
    if (in.masterOpen) {
        const MasterHours hours = masterHours(c.nommer->value());
        in.werksure = hours.werksure;
        in.verlofbegin = hours.verlofbegin;
    }
    if (Tablemagt.active()) {
        in.afronding = Tablemagt.fieldByName(QStringLiteral("Afronding")).asString();
        in.afronding1 = Tablemagt.fieldByName(QStringLiteral("Afronding1")).asString();
    }
    in.pieceWorkOptions = data::paySheetState.PieceWorkOptions;
    in.labourCosting = data::paySheetState.LabourCosting;
    in.costingLines = data::paySheetState.LabourCostingLines;

    const data::PaySheetAmounts out = data::calculatePaySheet(in);

    c.sickCalc->setAsFloat(out.sickCalc);
    c.sickBal->setAsFloat(out.sickBal);
    setOptional(*c.personeelHoev, out.personeelHoev);
    setOptional(*c.asv, out.asv);
    for (size_t i = 0; i < 10; ++i)
        c.bedr[i]->setAsFloat(out.bedr[i]);
    c.totVerd->setAsFloat(out.totVerd);
    c.kontver->setAsFloat(out.kontver);
    c.totAft->setAsFloat(out.totAft);
    c.netto->setAsFloat(out.netto);
    setOptional(*c.nKleing, out.nKleing);
    setOptional(*c.finalTariff, out.finalTariff);
    setOptional(*c.leaveHrs, out.leaveHrs);
    setOptional(*c.costingAmount, out.costingAmount);
}

// The record's own employee: the employee master's current record when it is on that employee (it
// follows the pay sheet, and holds what is being typed there), otherwise read from AANSTEL by
// number. An employee that is not there has no hours.
TFormdata::MasterHours TFormdata::masterHours(const QVariant &nommer)
{
    const QString werksure = QStringLiteral("Werksure"), verlofbegin = QStringLiteral("Verlofbegin");
    if (nommer.isNull() || Table12.fieldByName(QStringLiteral("Nommer")).value() == nommer)
        return {Table12.fieldByName(werksure).asFloat(), Table12.fieldByName(verlofbegin).asFloat()};
    if (!employeeHours_) {
        employeeHours_ = std::make_unique<Table>(folder_, Table12.tableName());
        employeeHours_->setIndexName(QStringLiteral("SNumeries"));
        employeeHours_->setFieldNames({QStringLiteral("Nommer"), werksure, verlofbegin});
    }
    Table &byNumber = *employeeHours_;
    if (!byNumber.active())
        byNumber.open();
    if (!byNumber.findKey({nommer}))
        return {};
    return {byNumber.fieldByName(werksure).asFloat(), byNumber.fieldByName(verlofbegin).asFloat()};
}

// Taken once the record is read again for editing, so a balance another workstation
// changed meanwhile counts as the balance the user started from.
void TFormdata::Table16AfterEdit(Dataset &d)
{
    const PaySheetFields &c = paySheetFields(d);
    for (size_t i = 0; i < 10; ++i) {
        SavedBalances[i] = c.balance[i]->asFloat();
        SavedAmounts[i] = c.bedrag[i]->asFloat();
    }
}

void TFormdata::Table16BeforePost(Dataset &d)
{
    const PaySheetFields &c = paySheetFields(d);
    if (c.nommer->asString().isEmpty()) {
        d.cancel();
        platform::db::abortSilently();
    }
    if (d.state() != DatasetState::Edit)
        return;
    for (size_t i = 0; i < 10; ++i) {
        Field &balance = *c.balance[i];
        const double saved = SavedBalances[i];
        const double now = balance.asFloat();
        // A balance the user left alone follows the change of the deduction amount (the same bits
        // show the same text).
        if (std::bit_cast<quint64>(now) != std::bit_cast<quint64>(saved) &&
            QString::number(saved, 'f', 2) != QString::number(now, 'f', 2))
            continue;
        balance.setAsFloat(saved + SavedAmounts[i] - c.bedrag[i]->asFloat());
    }
}

void TFormdata::Table16NewRecord(Dataset &d)
{
    if (data::paySheetState.PaySheetOpen)
        platform::db::abortSilently(); // the engine cancels the insertion
    d.fieldByName(QStringLiteral("Opstelling")).setAsBoolean(false);
    d.fieldByName(QStringLiteral("Betaal")).setAsString(QStringLiteral("Betaal"));
}

void TFormdata::Table16BeforeDelete(Dataset &d)
{
    const int level = data::shellState.AccessLevel;
    if (level == 1 || level == 2 || level == 4)
        throw ongemagtig(QStringLiteral("Ongemagtigde operasie - te lae wagwoord"));

    // The clock-card number goes back to the employee's own master record, found by number,
    // in one transaction with the delete (the table is among Table16.beforeDeleteWrites).
    const QVariant nommer = d.fieldByName(QStringLiteral("Nommer")).value();
    const QVariant magneetnr = d.fieldByName(QStringLiteral("Magneetnr")).value();
    if (nommer.isNull())
        return;
    if (Table12.active() && Table12.isEditing() &&
        Table12.fieldByName(QStringLiteral("Nommer")).value() == nommer) {
        Table12.fieldByName(QStringLiteral("Magneetnr")).setValue(magneetnr);
        Table12.post();
        return;
    }
    Table master(folder_, Table12.tableName());
    master.open();
    if (master.findKey({nommer})) {
        master.edit();
        master.fieldByName(QStringLiteral("Magneetnr")).setValue(magneetnr);
        master.post();
        if (Table12.active() && !Table12.isEditing())
            Table12.refresh();
    }
}
