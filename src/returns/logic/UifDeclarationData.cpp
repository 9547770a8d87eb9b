#include "returns/logic/UifDeclarationData.h"

#include "data/logic/Numeric.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/report/Formats.h"

#include <algorithm>
#include <unordered_map>

namespace returns {

using data::RoundTo2Decimals;
using platform::db::where;

namespace {

constexpr int kContributionLine = 12;

struct HistorySums
{
    std::array<double, 11> line{}; // earning lines 1 to 10
    double contribution = 0;       // line 12
};

struct Spell
{
    QDate start, end;
};

// Every employee's sums over the periods, in the history's index order.
std::unordered_map<int, HistorySums> sumHistory(const QString &folder, const QString &table, int first,
                                                int last)
{
    platform::db::Table history(folder, table);
    history.setIndexName(QStringLiteral("klokrekper"));
    QVariantList accounts;
    for (int line = 1; line <= 10; ++line)
        accounts << line;
    accounts << kContributionLine;
    history.setFilter(where(QStringLiteral("Periode")).between(first, last) &&
                      where(QStringLiteral("Rekening")).in(accounts));
    history.setFiltered(true);
    history.open();
    std::unordered_map<int, HistorySums> sums;
    auto &klok = history.fieldByName(QStringLiteral("Klok"));
    auto &account = history.fieldByName(QStringLiteral("Rekening"));
    auto &debit = history.fieldByName(QStringLiteral("Debiet"));
    auto &credit = history.fieldByName(QStringLiteral("Krediet"));
    for (history.first(); !history.eof(); history.next()) {
        HistorySums &s = sums[klok.asInteger()];
        const int r = account.asInteger();
        if (r >= 1 && r <= 10)
            s.line[r] = RoundTo2Decimals(s.line[r] + credit.asFloat() - debit.asFloat());
        else if (r == kContributionLine)
            s.contribution = RoundTo2Decimals(s.contribution + debit.asFloat() - credit.asFloat());
    }
    return sums;
}

// The last employment spell of each employee, in the order the rows were added.
std::unordered_map<int, Spell> lastSpells(const QString &folder, const QString &table)
{
    platform::db::Table spells(folder, table);
    spells.open();
    std::unordered_map<int, Spell> last;
    auto &nommer = spells.fieldByName(QStringLiteral("Nommer"));
    auto &start = spells.fieldByName(QStringLiteral("Indiensdatum"));
    auto &end = spells.fieldByName(QStringLiteral("Ontslagdatum"));
    for (spells.first(); !spells.eof(); spells.next())
        last[nommer.asInteger()] = {start.asDate(), end.asDate()};
    return last;
}

} // namespace

bool uifDateGiven(const QDate &date)
{
    return date.isValid() && date > kUifEmptyDateBound;
}

void setUifDate(platform::db::Field &field, const QDate &date)
{
    if (date.isValid())
        field.setAsDate(date);
    else
        field.clear();
}

void setUifText(platform::db::Field &field, const QString &text)
{
    field.setAsString(field.size() > 0 ? text.left(field.size()) : text);
}

double UifLineSetup::rate() const
{
    return *std::max_element(percent.begin() + 1, percent.end());
}

UifLineSetup readUifLineSetup(platform::db::Dataset &accounts)
{
    UifLineSetup setup;
    for (accounts.first(); !accounts.eof(); accounts.next()) {
        const int line = accounts.fieldByName(QStringLiteral("No")).asInteger();
        if (line >= 1 && line <= 10)
            setup.percent[line] = accounts.fieldByName(QStringLiteral("WVF")).asFloat();
        else if (line == kContributionLine)
            setup.ceiling = accounts.fieldByName(QStringLiteral("Plafon")).asFloat();
    }
    accounts.first();
    return setup;
}

UifTotals processUifDeclaration(TFormdata &dm, bool multiMonth, const QDateTime &now)
{
    const QString folder = dm.payrollFolder();
    const UifLineSetup setup = readUifLineSetup(dm.Table1);
    const double rate = setup.rate();
    platform::db::Table &employees = dm.Table12;
    platform::db::Table &company = dm.Tablemagt;
    company.first();
    const int first = company.fieldByName(QStringLiteral("BPeriode")).asInteger();
    const int last = company.fieldByName(QStringLiteral("EPeriode")).asInteger();
    const auto sums = sumHistory(folder, dm.Table21.tableName(), first, last);
    const auto spells = lastSpells(folder, dm.TableOntslag.tableName());

    UifTotals totals;
    platform::db::Transaction unit(folder, {employees.tableName(), company.tableName()});
    employees.disableControls();
    // On an error the records being edited are dropped with the unit's rollback.
    struct Restore
    {
        platform::db::Dataset &employees, &company;
        ~Restore()
        {
            for (platform::db::Dataset *d : {&employees, &company})
                if (d->isEditing())
                    d->cancel();
            employees.enableControls();
        }
    } restore{employees, company};
    auto &nommer = employees.fieldByName(QStringLiteral("Nommer"));
    auto &registration = employees.fieldByName(QStringLiteral("WVF"));
    for (employees.first(); !employees.eof(); employees.next()) {
        if (!multiMonth && registration.asString() != QLatin1String("Geregistreer"))
            continue;
        const int number = nommer.asInteger();
        const auto found = sums.find(number);
        const HistorySums s = found == sums.end() ? HistorySums{} : found->second;
        double bbb = 0, buif = 0;
        for (int line = 1; line <= 10; ++line) {
            bbb += s.line[line];
            if (setup.percent[line] >= 0.01)
                buif += s.line[line];
        }
        bbb = RoundTo2Decimals(bbb);
        buif = RoundTo2Decimals(buif);
        if (setup.ceiling && buif > *setup.ceiling)
            buif = *setup.ceiling;
        const double u = RoundTo2Decimals(s.contribution);
        // Over several months one month's ceiling means nothing; the contributions were charged
        // at the rate on each month's capped remuneration.
        if (multiMonth)
            buif = rate > 0 ? u * 100 / rate : u * 100;

        employees.edit();
        const auto spell = spells.find(number);
        if (spell == spells.end()) {
            employees.fieldByName(QStringLiteral("Datum indiens")).clear();
            employees.fieldByName(QStringLiteral("Datum ontslag")).clear();
        } else {
            const auto &[start, end] = spell->second;
            setUifDate(employees.fieldByName(QStringLiteral("Datum indiens")),
                       uifDateGiven(start) ? start : QDate());
            // An end that lies further ahead than the declaration reaches is not declared yet.
            const bool declared =
                uifDateGiven(end) && now.msecsTo(end.startOfDay()) <= qint64(kUifEndDaysAhead) * 86400000;
            setUifDate(employees.fieldByName(QStringLiteral("Datum ontslag")), declared ? end : QDate());
        }
        employees.fieldByName(QStringLiteral("BBB")).setAsFloat(bbb);
        employees.fieldByName(QStringLiteral("BUIF")).setAsFloat(buif);
        employees.fieldByName(QStringLiteral("UIF2")).setAsFloat(2 * u);
        if (u >= 0.01)
            setUifText(employees.fieldByName(QStringLiteral("UIFRedekode")), QStringLiteral("00 = Bydraer"));
        if (employees.fieldByName(QStringLiteral("Aktief")).asString() == QLatin1String("Aktief"))
            setUifText(employees.fieldByName(QStringLiteral("Diensstatus")), QStringLiteral("01 = Aktief"));
        employees.post();

        totals.buif = RoundTo2Decimals(totals.buif + buif);
        totals.bbb = RoundTo2Decimals(totals.bbb + bbb);
        totals.uif2 = RoundTo2Decimals(totals.uif2 + u + u);
    }
    company.first();
    company.edit();
    company.fieldByName(QStringLiteral("TBBB")).setAsFloat(totals.bbb);
    company.fieldByName(QStringLiteral("TBUIF")).setAsFloat(totals.buif);
    company.fieldByName(QStringLiteral("TUIF2")).setAsFloat(totals.uif2);
    company.post();
    unit.commit();
    employees.first();
    return totals;
}

const std::array<UifMenuItem, 19> kServiceStatuses{{
    {"N01Aktief1", "01 = Aktief", "01 = Aktief"},
    {"N02Deceased1", "02 = Deceased", "02 = Deceased"},
    {"N03Retired1", "03 = Retired", "03 = Retired"},
    {"N04Dismissed1", "04 = Dismissed ", "04 = Dismissed"},
    {"N05Contractexpired1", "05 = Contract expired ", "05 = Contract expired"},
    {"N06Resigned1", "06 = Resigned", "06 = Resigned"},
    {"N07Constructivedismissal1", "07 = Constructive dismissal", "07 = Constructive dismissal"},
    {"N08InsolvencyLiquidation1", "08 = Insolvency/Liquidation ", "08 = Insolvency/Liquidation"},
    {"N09MaternityAdoption1", "09 = Maternity/Adoption ", "09 = Maternity/Adoption"},
    {"N10IllnessMedicalboarded1", "10 = Illness/Medical boarded", "10 = Illness/Medical boarded "},
    {"N11RetrenchedStaffreduction1", "11 = Retrenched/Staff reduction", "11 = Retrenched/Staff reduction"},
    {"N12TransfertoanotherBranch1", "12 = Transfer to another Branch ", "12 = Transfer to another Branch"},
    {"N13Absconded1", "13 = Absconded ", "13 = Absconded"},
    {"N14Businessclosed1", "14 = Business closed", "14 = Business closed"},
    {"N15DeathofDomesticEmployer1", "15 = Death of Domestic Employer", "15 = Death of Domestic Employer"},
    {"N16Voluntaryseverancepackage1", "16 = Voluntary severance package", "16 = Voluntary severance package"},
    {"N17ReducedWorkTime1", "17 = Reduced Work Time", "17 = Reduced Work Time"},
    {"N18CommissioningParental1", "18 = Commissioning Parental", "18 = Commissioning Parental"},
    {"N19ParentalLeave1", "19 = Parental Leave", "19 = Parental Leave"},
}};

const std::array<UifMenuItem, 11> kReasonCodes{{
    {"N00Bydraer1", "00 = Bydraer", "00 = Bydraer"},
    {"N01Tydelikewerknemer1", "01 = Tydelike werknemer (minder as 24 uur pm)",
     "01 = Tydelike werknemer (minder as 24 uur per maand)"},
    {"N02Leerders1", "02 = Leerders ingevolge SDL wet / Namibia 65 years or older",
     "02 = Leerders in gevolge die SDL wet"},
    {"N03Regering1", "03 = Werknemer in die Regering sfeer", "03 = Werknemer in regeringssfeer"},
    {"N04Eindevandienskontrak1", "04 = Einde van dienskontrak",
     "04 = Teruggestuur aan die einde van dienskontrak"},
    {"N05Kommissie1", "05 = Werknemer verdien slegs kommissie", "05 = Werknemer verdien slegs kommissie"},
    {"N06Geeninkomste1", "06 = Geen inkomste betaal vir die tydperk",
     "06 = Geen inkomste betaal vir die tydperk"},
    {"N07Seisoenwerker1", "07 = Seisoenwerker  / Namibia First Month of Employment", "07 = Seisoenwerker"},
    {"N08Pensioen1", "08 = Werknemer wat slegs pensioen betaling ontvang",
     "08 = Ontvang slegs pensioen betaling"},
    {"N09NamibiaMaternityLeave1", "09 = Namibia Maternity Leave", "09 = Namibia Maternity Leave"},
    {"N10NamibiaSickLeave1", "10 = Namibia Sick Leave", "10 = Namibia Sick Leave"},
}};

int setFieldOfMarked(platform::db::Table &employees, const QString &field, const QString &text,
                     const QVariantList &markedNumbers)
{
    const QString number = QStringLiteral("Nommer");
    const QVariant current = employees.fieldByName(number).value();
    const QVariantList targets = markedNumbers.isEmpty() ? QVariantList{current} : markedNumbers;
    if (employees.isEmpty())
        return 0;
    int changed = 0;
    {
        platform::db::Transaction unit(employees.databaseName(), {employees.tableName()});
        struct Cancel
        {
            platform::db::Dataset &d;
            ~Cancel()
            {
                if (d.isEditing())
                    d.cancel();
            }
        } cancel{employees};
        for (const QVariant &target : targets) {
            if (!employees.locate({number}, {target}))
                continue;
            employees.edit();
            setUifText(employees.fieldByName(field), text);
            employees.post();
            ++changed;
        }
        unit.commit();
    }
    employees.locate({number}, {current});
    return changed;
}

platform::db::Filter notActiveFilter()
{
    const QString status = QStringLiteral("Diensstatus");
    return where(status) != QStringLiteral("01 = Aktief") || where(status).isNull() ||
           where(status) == QString();
}

namespace {

const QStringList kReportFields{QStringLiteral("Nommer"),         QStringLiteral("Handelsnaam"),
                                QStringLiteral("Volle voorname"), QStringLiteral("ID nommer"),
                                QStringLiteral("Datum indiens"),  QStringLiteral("Datum ontslag"),
                                QStringLiteral("Diensstatus"),    QStringLiteral("BBB"),
                                QStringLiteral("BUIF"),           QStringLiteral("UIF2")};

} // namespace

platform::report::MemoryRowSource uifReportRows(platform::db::Dataset &employees)
{
    platform::report::MemoryRowSource rows(kReportFields);
    for (employees.first(); !employees.eof(); employees.next()) {
        QVariantList row;
        for (const QString &field : kReportFields)
            row << employees.fieldByName(field).value();
        rows.append(row);
    }
    employees.first();
    return rows;
}

platform::report::Report uifReport()
{
    using platform::report::Font;
    using platform::report::HAlign;
    using platform::report::ValueFormat;
    platform::report::Report r;
    r.title = QStringLiteral("FR_WVFverslag");
    r.page = platform::report::PageSetup::a4(QPageLayout::Landscape, 10);
    const double width = r.page.contentRect().width();
    const Font small = Font().withSize(8);
    const auto text = [](platform::report::Band &band, double x, double w, const QString &content,
                         const Font &font, HAlign align = HAlign::Left) -> platform::report::TextObject & {
        auto &t = band.addText(QRectF(x, 0, w, band.height), content, font, align);
        t.clip = true;
        return t;
    };
    r.reportTitle.height = 10;
    text(r.reportTitle, 0, width, QStringLiteral("UIF Report"), Font().withSize(14).withBold());

    struct Column
    {
        const char *title, *field;
        double width;
        bool money, date;
    };
    const Column columns[] = {{"Nr", "Nommer", 12, false, false},
                              {"Van", "Handelsnaam", 40, false, false},
                              {"Name", "Volle voorname", 40, false, false},
                              {"ID Number", "ID nommer", 30, false, false},
                              {"Submission Date", "Datum indiens", 25, false, true},
                              {"Dismissal", "Datum ontslag", 22, false, true},
                              {"Service Status", "Diensstatus", 40, false, false},
                              {"BBB", "BBB", 19, true, false},
                              {"BUIF", "BUIF", 19, true, false},
                              {"UIF2", "UIF2", 19, true, false}};
    r.pageHeader.height = 7;
    auto &data = r.addData(QString::fromLatin1(kUifReportSource), 5);
    double x = 0;
    for (const Column &c : columns) {
        const HAlign align = c.money ? HAlign::Right : HAlign::Left;
        text(r.pageHeader, x, c.width, QString::fromLatin1(c.title), small.withBold(), align);
        auto &cell = text(data.band, x, c.width, QStringLiteral("[%1]").arg(QString::fromLatin1(c.field)),
                          small, align);
        if (c.money)
            cell.format = ValueFormat::money(2);
        else if (c.date)
            cell.format = ValueFormat::date();
        x += c.width + 1;
    }
    r.pageHeader.addLine(QPointF(0, 6.5), QPointF(width, 6.5));

    r.pageFooter.height = 6;
    r.pageFooter.addLine(QPointF(0, 0.5), QPointF(width, 0.5));
    r.pageFooter.addText(QRectF(0, 1, 90, 4.5), QStringLiteral("Printed : [date], [time]"), small);
    r.pageFooter.addText(QRectF(width - 40, 1, 40, 4.5), QStringLiteral("Page : [page#]"), small,
                         HAlign::Right);
    return r;
}

} // namespace returns
