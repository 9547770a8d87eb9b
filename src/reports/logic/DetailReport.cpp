#include "reports/logic/DetailReport.h"

#include "reports/logic/ReportParts.h"

#include "data/logic/TableSet.h"

#include "platform/db/ControlsDisabled.h"
#include "platform/db/Table.h"
#include "platform/report/RowSource.h"

#include <algorithm>
#include <unordered_map>

namespace reports {

using platform::db::Dataset;
using platform::db::Field;
using platform::db::Table;
using platform::db::where;
using namespace platform::report;
using namespace reports::parts;

namespace {

int bound(Dataset &company, const char *field)
{
    const Field &f = company.fieldByName(QString::fromLatin1(field));
    return f.isNull() ? 0 : f.asInteger();
}

// The transaction fields the window and the report show.
const QStringList kTransactionFields = {
    QStringLiteral("Periode"), QStringLiteral("Klok"),      QStringLiteral("Rekening"),
    QStringLiteral("Datum"),   QStringLiteral("Verwysing"), QStringLiteral("Beskrywing"),
    QStringLiteral("Hoev"),    QStringLiteral("Tarief"),    QStringLiteral("Debiet"),
    QStringLiteral("Krediet"), QStringLiteral("Bygewerk"),
};

Currency money(const Field &f)
{
    return f.isNull() ? Currency() : Currency(f.asFloat());
}

} // namespace

DetailRanges detailRanges(Dataset &company)
{
    if (company.isEmpty())
        return {};
    company.first();
    DetailRanges r;
    r.periods = {bound(company, "BPeriode"), bound(company, "EPeriode")};
    r.firstEmployee = bound(company, "BKlok");
    r.lastEmployee = bound(company, "EKlok");
    r.firstAccount = bound(company, "BRek");
    r.lastAccount = bound(company, "ERek");
    return r;
}

DetailLists detailLists(const QString &folder, const DetailRanges &ranges)
{
    DetailLists lists;
    {
        Table staff(folder, QStringLiteral("AANSTEL.DB"));
        staff.setFieldNames({QStringLiteral("Nommer"), QStringLiteral("Van & voorletters")});
        staff.setIndexName(QStringLiteral("Snumeries"));
        staff.open();
        staff.setRange({ranges.firstEmployee}, {ranges.lastEmployee});
        Field &nommer = staff.fieldByName(QStringLiteral("Nommer"));
        Field &naam = staff.fieldByName(QStringLiteral("Van & voorletters"));
        for (staff.first(); !staff.eof(); staff.next())
            lists.employees.push_back({nommer.asInteger(), naam.asString().left(40)});
    }
    {
        Table accounts(folder, QStringLiteral("REKENING.DB"));
        accounts.setFieldNames({QStringLiteral("No"), QStringLiteral("Beskrywing")});
        accounts.setIndexName(QStringLiteral("numeries"));
        accounts.open();
        accounts.setRange({ranges.firstAccount}, {ranges.lastAccount});
        Field &no = accounts.fieldByName(QStringLiteral("No"));
        Field &beskrywing = accounts.fieldByName(QStringLiteral("Beskrywing"));
        for (accounts.first(); !accounts.eof(); accounts.next())
            lists.accounts.push_back({no.asInteger(), beskrywing.asString().left(40)});
    }
    return lists;
}

WorkList::WorkList(const QString &tableName, QObject *parent) : MemDataset(parent)
{
    setObjectName(tableName);
    const data::TableDef *def = data::findTable(tableName);
    if (!def)
        throw platform::db::DbError(QStringLiteral("No such table in the table set"), tableName);
    setFieldDefs(def->layout.fields);
    for (const platform::db::IndexDef &index : def->layout.indexes)
        addIndex(index);
}

void WorkList::replaceRows(std::vector<std::vector<QVariant>> rows)
{
    if (!active())
        open();
    emptyDataSet();
    for (std::vector<QVariant> &row : rows)
        addRecord(std::move(row));
}

void loadDetailLists(WorkList &employees, WorkList &accounts, const DetailLists &lists)
{
    const auto position = [](WorkList &list, const char *field) {
        int i = 0;
        for (const platform::db::FieldDef &def : list.fieldDefs()) {
            if (def.name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                return i;
            ++i;
        }
        throw platform::db::DbError(QStringLiteral("No such field"), list.objectName(),
                                    QString::fromLatin1(field));
    };
    const int width1 = int(employees.fieldDefs().size());
    const int nommer1 = position(employees, "Nommer"), naam1 = position(employees, "Naam");
    const int width2 = int(accounts.fieldDefs().size());
    const int nr2 = position(accounts, "Nr"), nommer2 = position(accounts, "Nommer"),
              rekening2 = position(accounts, "Rekening"), beskrywing2 = position(accounts, "Beskrywing");

    std::vector<std::vector<QVariant>> accountRows;
    accountRows.reserve(lists.employees.size() * lists.accounts.size());
    std::vector<std::vector<QVariant>> employeeRows;
    employeeRows.reserve(lists.employees.size());
    int nr = 0;
    for (const DetailEmployee &e : lists.employees) {
        std::vector<QVariant> row(static_cast<size_t>(width1));
        row[size_t(nommer1)] = e.nommer;
        row[size_t(naam1)] = e.naam;
        employeeRows.push_back(std::move(row));
        for (const DetailAccount &a : lists.accounts) {
            std::vector<QVariant> account(static_cast<size_t>(width2));
            account[size_t(nr2)] = ++nr;
            account[size_t(nommer2)] = e.nommer;
            account[size_t(rekening2)] = a.rekening;
            account[size_t(beskrywing2)] = a.beskrywing;
            accountRows.push_back(std::move(account));
        }
    }
    accounts.replaceRows(std::move(accountRows));
    employees.replaceRows(std::move(employeeRows));
}

void setUpDetailTransactions(Table &transactions, Dataset &accounts)
{
    transactions.setTableName(QStringLiteral("TRSAKSIE.DB"));
    transactions.setFieldNames(kTransactionFields);
    transactions.setIndexName(QStringLiteral("klokrekper"));
    transactions.setMasterLink(&accounts, {QStringLiteral("Nommer"), QStringLiteral("Rekening")},
                               {QStringLiteral("Klok"), QStringLiteral("Rekening")});
    transactions.setReadOnly(true);
}

void filterDetailPeriods(Table &transactions, PeriodRange periods)
{
    transactions.setFilter(where(QStringLiteral("Periode")).between(periods.first, periods.last));
    transactions.setFiltered(true);
}

DetailTotals detailTotals(Dataset &transactions)
{
    DetailTotals t;
    if (!transactions.active())
        return t;
    const platform::db::ControlsDisabled quiet(transactions);
    const Field &debiet = transactions.fieldByName(QStringLiteral("Debiet"));
    const Field &krediet = transactions.fieldByName(QStringLiteral("Krediet"));
    const Field &hoev = transactions.fieldByName(QStringLiteral("Hoev"));
    for (transactions.first(); !transactions.eof(); transactions.next()) {
        t.debit += money(debiet);
        t.credit += money(krediet);
        t.quantity += hoev.isNull() ? 0 : hoev.asFloat();
    }
    transactions.first();
    return t;
}

std::vector<DetailEmployeeSection> detailReportRows(const QString &folder, const DetailRanges &ranges)
{
    return detailReportRows(folder, ranges, detailLists(folder, ranges));
}

std::vector<DetailEmployeeSection> detailReportRows(const QString &folder, const DetailRanges &ranges,
                                                    const DetailLists &lists)
{
    std::unordered_map<int, const DetailEmployee *> employees;
    for (const DetailEmployee &e : lists.employees)
        employees.emplace(e.nommer, &e);
    std::unordered_map<int, const DetailAccount *> accounts;
    for (const DetailAccount &a : lists.accounts)
        accounts.emplace(a.rekening, &a);

    std::vector<DetailEmployeeSection> sections;
    if (employees.empty() || accounts.empty())
        return sections;

    Table history(folder, QStringLiteral("TRSAKSIE.DB"));
    history.setFieldNames(kTransactionFields);
    history.setIndexName(QStringLiteral("klokrekper"));
    history.open();
    // The employee range alone goes to the index: a condition on the period or the account would
    // let the table engine read the rows by another index and sort them. The rows outside the
    // periods and accounts are passed by here.
    history.setRange({ranges.firstEmployee}, {ranges.lastEmployee});

    const Field &klok = history.fieldByName(QStringLiteral("Klok"));
    const Field &rekening = history.fieldByName(QStringLiteral("Rekening"));
    const Field &periode = history.fieldByName(QStringLiteral("Periode"));
    const Field &datum = history.fieldByName(QStringLiteral("Datum"));
    const Field &verwysing = history.fieldByName(QStringLiteral("Verwysing"));
    const Field &beskrywing = history.fieldByName(QStringLiteral("Beskrywing"));
    const Field &hoev = history.fieldByName(QStringLiteral("Hoev"));
    const Field &tarief = history.fieldByName(QStringLiteral("Tarief"));
    const Field &debiet = history.fieldByName(QStringLiteral("Debiet"));
    const Field &krediet = history.fieldByName(QStringLiteral("Krediet"));
    const Field &bygewerk = history.fieldByName(QStringLiteral("Bygewerk"));

    DetailAccountSection *section = nullptr;
    for (history.first(); !history.eof(); history.next()) {
        if (klok.isNull() || rekening.isNull() || periode.isNull())
            continue;
        const int period = periode.asInteger();
        if (period < ranges.periods.first || period > ranges.periods.last)
            continue;
        const int employee = klok.asInteger();
        const int account = rekening.asInteger();
        const auto e = employees.find(employee);
        const auto a = accounts.find(account);
        if (e == employees.end() || a == accounts.end())
            continue;
        if (sections.empty() || sections.back().nommer != employee) {
            sections.push_back({employee, e->second->naam, {}});
            section = nullptr;
        }
        if (!section || section->rekening != account) {
            sections.back().accounts.push_back({account, a->second->beskrywing, {}, 0, {}, {}});
            section = &sections.back().accounts.back();
        }
        DetailTransaction row;
        row.periode = period;
        row.datum = datum.asDate();
        row.verwysing = verwysing.asString();
        row.beskrywing = beskrywing.asString();
        row.bygewerk = bygewerk.asString();
        row.hoev = hoev.isNull() ? 0 : hoev.asFloat();
        row.tarief = money(tarief);
        row.debiet = money(debiet);
        row.krediet = money(krediet);
        section->hoev += row.hoev;
        section->debiet += row.debiet;
        section->krediet += row.krediet;
        section->rows.push_back(std::move(row));
    }
    return sections;
}

// ---- the layout ----

namespace {

const QString kRows = QStringLiteral("Detail");
const QString kCompany = QStringLiteral("FIRMA");

const Font kText{QStringLiteral("Arial"), 8};
const Font kBold = kText.withBold();
const Font kTitle = Font{QStringLiteral("Arial"), 14}.withBold();

// The columns of a transaction, left to right, with the field each prints.
const Column kColumns[] = {
    {"Period", "Periode", 0, 14, HAlign::Left, ValueFormat::general()},
    {"Date", "Datum", 15, 22, HAlign::Left, ValueFormat::date()},
    {"Reference", "Verwysing", 38, 24, HAlign::Left, ValueFormat::general()},
    {"Amount", "Hoev", 63, 22, HAlign::Right, ValueFormat::number(2)},
    {"Debit", "Debiet", 86, 28, HAlign::Right, ValueFormat::money(2)},
    {"Credit", "Krediet", 115, 28, HAlign::Right, ValueFormat::money(2)},
    {"Tariff", "Tarief", 144, 26, HAlign::Right, ValueFormat::money(2)},
    {"Description", "Beskrywing", 172, 70, HAlign::Left, ValueFormat::general()},
    {"Updated", "Bygewerk", 243, 34, HAlign::Left, ValueFormat::general()},
};

} // namespace

Report detailReportLayout()
{
    Report r;
    r.title = QStringLiteral("DETAILED REPORT OF EARNINGS AND DEDUCTIONS");
    r.page = PageSetup::a4(QPageLayout::Landscape);
    const double w = r.page.contentRect().width();

    r.reportTitle.height = 10;
    put(r.reportTitle, {0, 0, w, 8}, r.title, kTitle, HAlign::Center);

    Band &h = r.pageHeader;
    h.height = 13;
    put(h, {0, 0, w - 60, 5}, QStringLiteral("[FIRMA.FirmaNaam]"), kBold);
    put(h, {w - 60, 0, 60, 5}, QStringLiteral("Page Nr : [Page#]"), kText, HAlign::Right);
    put(h, {0, 6, w - 110, 5},
        QStringLiteral("Date : From : [%1.BeginDate] To : [%1.EndDate]").arg(source::Dates), kText,
        HAlign::Left, ValueFormat::date());
    put(h, {w - 110, 6, 110, 5}, QStringLiteral("[%1.StelselNaam]").arg(source::PayrollName), kText,
        HAlign::Right);

    DataBand &rows = r.addData(kRows, 4.5);
    putFields(rows.band, kColumns, 0, 4.5, kText);

    Group &employee = rows.addGroup(QString());
    employee.keyFn = [](const Values &v) { return v.value(QStringLiteral("Nommer")).toString(); };
    employee.header.height = 8;
    put(employee.header, {0, 1, 15, 5}, QStringLiteral("[Nommer]"), kBold);
    put(employee.header, {16, 1, 150, 5}, QStringLiteral("[Naam]"), kBold);
    employee.header.addLine({0, 6.5}, {w, 6.5}, 0.4);

    Group &account = rows.addGroup(QString());
    account.keyFn = [](const Values &v) {
        return v.value(QStringLiteral("Nommer")).toString() + QLatin1Char('/') +
               v.value(QStringLiteral("Rekening")).toString();
    };
    account.header.height = 12;
    put(account.header, {0, 0.5, 150, 5}, QStringLiteral("Account : [Rekening] [RekBeskrywing]"), kBold);
    putHeadings(account.header, kColumns, 6, 4.5, kBold);
    account.header.addLine({0, 11}, {w, 11});

    account.footer.height = 8;
    put(account.footer, {kColumns[2].x, 1, kColumns[2].width, 5}, QStringLiteral("Total :"), kBold);
    put(account.footer, {kColumns[3].x, 1, kColumns[3].width, 5}, QStringLiteral("[TotHoev]"), kBold,
        HAlign::Right, ValueFormat::number(2));
    put(account.footer, {kColumns[4].x, 1, kColumns[4].width, 5}, QStringLiteral("[TotDebiet]"), kBold,
        HAlign::Right, ValueFormat::money(2));
    put(account.footer, {kColumns[5].x, 1, kColumns[5].width, 5}, QStringLiteral("[TotKrediet]"), kBold,
        HAlign::Right, ValueFormat::money(2));
    account.footer.addLine({0, 6.5}, {w, 6.5});

    r.pageFooter.height = 7;
    r.pageFooter.addLine({0, 1}, {w, 1});
    put(r.pageFooter, {0, 2, w, 5}, QStringLiteral("Printed : [Date], [Time]"), kText);
    return r;
}

Document detailReport(const DetailHeading &heading, const std::vector<DetailEmployeeSection> &rows,
                      const PageSetup &page, const RunOptions &options)
{
    Report r = detailReportLayout();
    r.page = page;

    MemoryRowSource company{{QStringLiteral("FirmaNaam")}};
    company.append({heading.company});
    MemoryRowSource dates{{QStringLiteral("BeginDate"), QStringLiteral("EndDate")}};
    dates.append({heading.dates.begin.isValid() ? QVariant(heading.dates.begin) : QVariant(),
                  heading.dates.end.isValid() ? QVariant(heading.dates.end) : QVariant()});
    MemoryRowSource payroll{{QStringLiteral("StelselNaam")}};
    payroll.append({heading.payroll.left(50)});

    QStringList fields{QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("Rekening"),
                       QStringLiteral("RekBeskrywing")};
    for (const Column &c : kColumns)
        fields << QString::fromLatin1(c.field);
    fields << QStringLiteral("TotHoev") << QStringLiteral("TotDebiet") << QStringLiteral("TotKrediet");
    MemoryRowSource flat(fields);
    for (const DetailEmployeeSection &e : rows)
        for (const DetailAccountSection &a : e.accounts)
            for (const DetailTransaction &t : a.rows)
                flat.append({e.nommer, e.naam, a.rekening, a.beskrywing, t.periode,
                             t.datum.isValid() ? QVariant(t.datum) : QVariant(), t.verwysing, t.hoev,
                             t.debiet.toDouble(), t.krediet.toDouble(), t.tarief.toDouble(), t.beskrywing,
                             t.bygewerk, a.hoev, a.debiet.toDouble(), a.krediet.toDouble()});

    Sources sources;
    sources.add(kRows, flat);
    sources.add(kCompany, company);
    sources.add(source::Dates, dates);
    sources.add(source::PayrollName, payroll);
    return prepare(r, sources, options);
}

} // namespace reports
