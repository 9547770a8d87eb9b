/*
 * Changes tariff 1 in bulk from the speed-entry screen and carries it into the employee master.
 * The commands that write ask first, then walk the pay sheet under the index Numeries, so the
 * filter in force decides which employees are touched. Posting to the master works in two passes,
 * hourly rate first and overtime tariffs second. The outcome it returns tells how far it got, and
 * what the first pass wrote stays when the second does not run.
 */
#include "paysheet/logic/SpeedEntryTariffs.h"

#include "paysheet/logic/OvertimeTariffs.h"

#include "data/logic/EmployeeState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/Dataset.h"

#include <QScopeGuard>

namespace paysheet {

namespace {

using platform::db::Dataset;

const QString kNumeries = QStringLiteral("Numeries");

} // namespace

bool addToTariff1(Dataset &paySheet, SpeedEntryDialogue &dialogue)
{
    if (!dialogue.askYesNo(
            SpeedMessage::Warning,
            QStringLiteral("Verhoog die huidige tarief1 vir die geselekteerde persone. Haal alle "
                           "filters af om dit vir almal te doen.")))
        return false;
    const QString typed =
        dialogue.inputBox(QStringLiteral("TARIEF VERHOGING"), QStringLiteral("Bedrag wat bygetel moet word"),
                          QStringLiteral("0"));
    const std::optional<double> amount = platform::core::parseNumber(typed);
    // The text is judged before the progress bar, the index or a record is touched, so a refusal
    // leaves the pay sheet as it was.
    if (!amount) {
        dialogue.tell(SpeedMessage::Error,
                      QStringLiteral("'%1' is not a valid floating point value").arg(typed));
        return false;
    }
    dialogue.showProgress(paySheet.recordCount());
    const auto hide = qScopeGuard([&dialogue] { dialogue.hideProgress(); });
    paySheet.setIndexName(kNumeries);
    // The field is looked up once and then stands for the current record of the walk: with 2.5
    // typed, a tariff of 50 becomes 52.5.
    platform::db::Field &tarief1 = paySheet.fieldByName(QStringLiteral("Tarief1"));
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        dialogue.stepProgress();
        paySheet.edit();
        tarief1.setAsFloat(tarief1.asFloat() + *amount);
        paySheet.post();
    }
    return true;
}

void prepareTariffPercentage(Dataset &paySheet)
{
    paySheet.setIndexName(kNumeries);
    data::employeeState.IncreaseOnPaySheet = true;
}

// The cut to ten characters comes before the trim, so leading spaces use up part of the ten.
// "173.333333333" is read as 173.333333.
std::optional<double> speedOvertimeDivisor(const QString &deeltal)
{
    const std::optional<double> d = platform::core::parseFixedNumber(deeltal.left(10).trimmed());
    if (!d || *d == 0)
        return std::nullopt;
    return d;
}

TariffPostOutcome postTariffsAndOvertime(TFormdata &dm, const QString &deeltal, SpeedEntryDialogue &dialogue)
{
    if (!dialogue.askYesNo(
            SpeedMessage::Warning,
            QStringLiteral("Dra huidige tarief1 oor na die personeell\u00EAers vir die geselekteerde "
                           "persone. Haal alle filters af om dit vir almal te doen.")))
        return TariffPostOutcome::Declined;

    Dataset &paySheet = dm.Table16;
    Dataset &master = dm.Table12;
    // Covers the early returns and a table error in either pass, as well as the normal end.
    const auto hide = qScopeGuard([&dialogue] { dialogue.hideProgress(); });
    dialogue.showProgress(paySheet.recordCount());
    paySheet.setIndexName(kNumeries);
    const QString nommer = QStringLiteral("Nommer");
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        dialogue.stepProgress();
        // The loop does not move the master itself but relies on it following the pay sheet.
        // Comparing the numbers keeps a tariff from landing on another employee's record.
        if (!master.active() || master.isEmpty() ||
            master.fieldByName(nommer).value() != paySheet.fieldByName(nommer).value())
            continue;
        master.edit();
        master.fieldByName(QStringLiteral("Uurtarief"))
            .setAsFloat(paySheet.fieldByName(QStringLiteral("Tarief1")).asFloat());
        master.post();
    }
    // The second pass counts the same records again, so the bar is restarted before the question
    // is asked.
    dialogue.hideProgress();
    dialogue.showProgress(paySheet.recordCount());

    if (!dialogue.askYesNo(
            SpeedMessage::Warning,
            QStringLiteral("Bereken nuwe oortyd tariewe ?. Tarief2 en Tarief3 sal moontlik verander. "
                           "Sien die TARIEWE bladsy by Finansies/Lone.")))
        return TariffPostOutcome::MasterOnly;
    const std::optional<double> divisor = speedOvertimeDivisor(deeltal);
    if (!divisor) {
        dialogue.tell(SpeedMessage::Error, overtimeDivisorError());
        return TariffPostOutcome::DivisorRefused;
    }
    if (!dm.Tablemagt.active())
        dm.Tablemagt.open();
    // Both factors come from the first company record and are read once, so the whole pass uses
    // the same pair.
    dm.Tablemagt.first();
    const double normal = dm.Tablemagt.fieldByName(QStringLiteral("Oortydtarief1")).asFloat();
    const double sunday = dm.Tablemagt.fieldByName(QStringLiteral("Oortydtarief2")).asFloat();
    recalculateOvertimeTariffs(paySheet, normal, sunday, *divisor, [&dialogue] { dialogue.stepProgress(); });
    return TariffPostOutcome::MasterAndOvertime;
}

} // namespace paysheet
