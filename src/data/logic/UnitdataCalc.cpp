// Calculated fields of tables that no single subsystem's rules file guards: the periods' totals
// (PERIODES), manpower planning (POSNAAM, AKTIWIT), duties (PLIGTE), the posted pay history
// (Bstaat1), the codes (Kodes), the attendance register (register) and the incentive reports
// (ETIReport, ETIMaand). The pay sheet's and the employees' own are beside their rules.

#include "data/logic/Unitdata.h"
#include "data/logic/RecordAccess.h"

#include "platform/core/Currency.h"

#include <array>
#include <cmath>

using data::record::num;
using data::record::set;
using platform::core::Currency;
using platform::db::Dataset;
using platform::db::FieldType;

namespace {

double money(Dataset &d, const char *field)
{
    return Currency(num(d, field)).toDouble();
}

// Hours between two times of day; a pair with either time empty counts 0.
double pairHours(Dataset &d, int n)
{
    static const auto names = [] {
        std::array<std::pair<QString, QString>, 10> pairs;
        for (int k = 0; k < 10; ++k)
            pairs[size_t(k)] = {QStringLiteral("In%1").arg(k), QStringLiteral("Out%1").arg(k)};
        return pairs;
    }();
    const auto &in = d.fieldByName(names[size_t(n)].first);
    const auto &out = d.fieldByName(names[size_t(n)].second);
    if (in.isNull() || out.isNull())
        return 0;
    return double(out.asTime().msecsSinceStartOfDay() - in.asTime().msecsSinceStartOfDay()) / 3600000.0;
}

} // namespace

void TFormdata::declareCalcFields()
{
    declarePaySheetCalcFields();
    declareEmployeeCalcFields();

    Table6.addCalcField(QStringLiteral("Total"), FieldType::Money);
    Table6.onCalcFields = [](Dataset &d) {
        const Currency total =
            Currency(num(d, "PayableUIF")) + Currency(num(d, "PayableSDL")) + Currency(num(d, "PAYE"));
        set(d, "Total", total.toDouble());
    };

    Table10.addCalcField(QStringLiteral("BLede"), FieldType::Number);
    Table10.addCalcField(QStringLiteral("BKoste"), FieldType::Money);
    Table10.onCalcFields = [](Dataset &d) {
        const double ure = num(d, "Ure");
        const double u = ure == 0 ? 0.0000001 : ure;
        const double lede = std::nearbyint(num(d, "BManure") / u); // halves to even
        set(d, "BLede", lede);
        set(d, "BKoste", lede * num(d, "Uurtarief") * ure);
    };

    Table11.addCalcField(QStringLiteral("Manuur"), FieldType::Number);
    Table11.onCalcFields = [](Dataset &d) { set(d, "Manuur", num(d, "Hoev") * num(d, "Tydsduur")); };

    Table35.addCalcField(QStringLiteral("Subtot"), FieldType::Number);
    Table35.onCalcFields = [](Dataset &d) { set(d, "Subtot", num(d, "Freq") * num(d, "Minute")); };

    Table3.addCalcField(QStringLiteral("FinalTariff"), FieldType::Number);
    Table3.onCalcFields = [](Dataset &d) {
        const double hours = num(d, "UreGewerk");
        if (hours != 0)
            set(d, "FinalTariff", num(d, "Totverd") / hours);
    };

    Table43.addCalcField(QStringLiteral("BuiteKode"), FieldType::Alpha, 11);
    Table43.onCalcFields = [](Dataset &d) {
        bool ok = false;
        const int code = d.fieldByName(QStringLiteral("Kode")).asString().toInt(&ok);
        if (ok)
            d.fieldByName(QStringLiteral("BuiteKode")).setAsString(QString::number(code + 50));
    };

    TableRegister.addCalcField(QStringLiteral("Ure"), FieldType::Number);
    TableRegister.onCalcFields = [](Dataset &d) {
        double hours = 0;
        for (int n = 0; n <= 9; ++n)
            hours += pairHours(d, n);
        set(d, "Ure", hours);
    };

    TableETI_pers.addCalcField(QStringLiteral("Difference"), FieldType::Money);
    TableETI_pers.onCalcFields = [](Dataset &d) {
        set(d, "Difference", (Currency(money(d, "ETI")) - Currency(money(d, "ETI_m"))).toDouble());
    };
    Table_ETIsummary.addCalcField(QStringLiteral("Difference"), FieldType::Money);
    Table_ETIsummary.onCalcFields = [](Dataset &d) {
        set(d, "Difference", (Currency(money(d, "ETI_per")) - Currency(money(d, "ETI_m"))).toDouble());
    };
}
