// Calculated fields of the data module's table objects other than the pay sheet's amounts.

#include "data/logic/Unitdata.h"
#include "platform/core/Language.h"

#include "platform/core/Currency.h"

#include <cmath>

using platform::core::Currency;
using platform::db::Dataset;
using platform::db::FieldType;

namespace {

double num(Dataset &d, const char *field)
{
    return d.fieldByName(QString::fromUtf8(field)).asFloat();
}

void set(Dataset &d, const char *field, double value)
{
    d.fieldByName(QString::fromUtf8(field)).setAsFloat(value);
}

double money(Dataset &d, const char *field)
{
    return Currency(num(d, field)).toDouble();
}

// Hours between two times of day; a pair with either time empty counts 0.
double pairHours(Dataset &d, int n)
{
    const auto &in = d.fieldByName(QStringLiteral("In%1").arg(n));
    const auto &out = d.fieldByName(QStringLiteral("Out%1").arg(n));
    if (in.isNull() || out.isNull())
        return 0;
    return double(out.asTime().msecsSinceStartOfDay() - in.asTime().msecsSinceStartOfDay()) / 3600000.0;
}

} // namespace

void TFormdata::declareCalcFields()
{
    for (int i = 1; i <= 10; ++i)
        Table16.addCalcField(QStringLiteral("Bedr%1").arg(i), FieldType::Money);
    for (const char *f : {"TotVerd", "Kontver", "TotAft", "Netto", "NKleing"})
        Table16.addCalcField(QString::fromUtf8(f), FieldType::Money);
    Table16.addCalcField(QStringLiteral("SickCalc"), FieldType::Number);
    Table16.addCalcField(QStringLiteral("SickBal"), FieldType::Money);
    for (const char *f : {"PersoneelHoev", "ASV", "FinalTariff", "LeaveHrs", "CostingAmount"})
        Table16.addCalcField(QString::fromUtf8(f), FieldType::Number);

    for (const char *f : {"Pers", "Beskikb", "Verlofbal"})
        Table12.addCalcField(QString::fromUtf8(f), FieldType::Number);
    Table12.addCalcField(QStringLiteral("Tot"), FieldType::Money);
    Table12.addCalcField(QStringLiteral("Totaal"), FieldType::Money);
    Table12.addCalcField(QStringLiteral("IDGebore"), FieldType::Alpha, 60);
    Table12.addCalcField(QStringLiteral("Ouderdom1"), FieldType::Number);
    Table12.addCalcField(QStringLiteral("evalpunt"), FieldType::Number);
    Table12.addCalcField(QStringLiteral("ETICandidate"), FieldType::Logical);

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

void TFormdata::Table12CalcFields(Dataset &d)
{
    const double werksure = num(d, "Werksure");
    set(d, "Pers", num(d, "Benutting") / (werksure == 0 ? 0.001 : werksure) * 100);
    const double beskikb = num(d, "Verlofopgehoop") - num(d, "BV");
    set(d, "Beskikb", beskikb);
    set(d, "Verlofbal", beskikb + num(d, "Verlofinkrement"));
    set(d, "Tot", werksure * num(d, "Uurtarief"));
    if (data::paySheetState.PaySheetOpen && Table16.active())
        set(d, "Totaal",
            Table16.fieldByName(QStringLiteral("TotVerd")).asFloat() - werksure * num(d, "Uurtarief"));

    const QDate birth = d.fieldByName(QStringLiteral("Geboortedatum")).asDate();
    QString birthText;
    if (birth.isValid()) {
        const int year = birth.year();
        birthText =
            (year >= 1000 && year <= 9999 ? QString::number(year % 100).rightJustified(2, QLatin1Char('0'))
                                          : QString::number(year)) +
            QStringLiteral("%1%2")
                .arg(birth.month(), 2, 10, QLatin1Char('0'))
                .arg(birth.day(), 2, 10, QLatin1Char('0'));
    }
    const QString idStart = d.fieldByName(QStringLiteral("ID nommer")).asString().left(6);
    d.fieldByName(QStringLiteral("IDGebore"))
        .setAsString(idStart == birthText ? QString()
                     : platform::core::english()
                         ? QStringLiteral("ID number does not correspond with date of birth !")
                         : QStringLiteral("ID korrespondeer nie met die geboortedatum nie !"));

    // Age; an employee counts as 65 for the whole tax year of the 65th birthday.
    const QDate now = today();
    double age = 0;
    if (birth.isValid()) {
        const double a = double(birth.daysTo(now)) / 365.25;
        if (a <= 99) {
            const QDate end(now.month() >= 3 ? now.year() + 1 : now.year(), 2, 28);
            const double b = double(birth.daysTo(end)) / 365.25;
            age = b >= 65 ? b : a;
        }
    }
    set(d, "Ouderdom1", age);

    double scores = 0;
    for (const char *f : {"Bekwaamheid", "Kwaliteit", "Werktempo", "Netheid", "Teenwoordig", "Gedrag",
                          "Houding", "Lojaliteit", "Fisiek", "Geestes", "Betroubaar"})
        scores += num(d, f);
    set(d, "evalpunt", scores / 11);

    const QDate started = d.fieldByName(QStringLiteral("Datum indiens")).asDate();
    d.fieldByName(QStringLiteral("ETICandidate"))
        .setAsBoolean(started.isValid() && started >= QDate(2013, 10, 1));
}
