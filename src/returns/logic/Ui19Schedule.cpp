#include "returns/logic/Ui19Schedule.h"

#include "returns/logic/OldUi19.h"

#include "data/logic/Numeric.h"
#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"

#include <QRegularExpression>

#include <array>

namespace returns {

using data::RoundTo2Decimals;

namespace {

constexpr int kUifAccount = 12;
// 31 December lies more than this many days after the first period's begin: the old year.
constexpr int kOldYearDays = 16;

const QString kRegistered = QStringLiteral("Geregistreer");
const QString kContributorReason = QStringLiteral("00 = Bydraer");
const QString kActiveStatus = QStringLiteral("01 = Aktief");

std::optional<int> optionalInteger(platform::db::Field &field)
{
    if (field.isNull())
        return std::nullopt;
    return field.asInteger();
}

void openQuery(platform::db::Query &q, const QString &folder, const QString &name, const QString &sql,
               const QVariantList &params = {})
{
    q.setObjectName(name);
    q.setDatabaseName(folder);
    q.setSql(sql);
    q.setParams(params);
    q.open();
}

// An employee's running sums of one month row, each rounded to cents after every addition.
struct MonthSums
{
    std::array<double, 11> line{}; // earning lines 1 to 10
    double uif = 0;                // line 12, deducted
};

// The history rows of the periods in the history's index order (employee, account, period).
std::unordered_map<int, MonthSums> sumHistory(const QString &folder, int first, int last)
{
    platform::db::Query q;
    openQuery(q, folder, QStringLiteral("Ui19History"),
              QStringLiteral("SELECT Klok, Rekening, Debiet, Krediet FROM TRSAKSIE "
                             "WHERE Periode BETWEEN ? AND ? AND (Rekening BETWEEN ? AND ? OR Rekening = ?) "
                             "ORDER BY Klok, Rekening, Periode, Nr"),
              {first, last, 1, 10, kUifAccount});
    std::unordered_map<int, MonthSums> sums;
    platform::db::Field &klok = q.fieldByName(QStringLiteral("Klok"));
    platform::db::Field &account = q.fieldByName(QStringLiteral("Rekening"));
    platform::db::Field &debit = q.fieldByName(QStringLiteral("Debiet"));
    platform::db::Field &credit = q.fieldByName(QStringLiteral("Krediet"));
    for (q.first(); !q.eof(); q.next()) {
        MonthSums &s = sums[klok.asInteger()];
        const int r = account.asInteger();
        if (r == kUifAccount)
            s.uif = RoundTo2Decimals(s.uif + debit.asFloat() - credit.asFloat());
        else
            s.line[size_t(r)] = RoundTo2Decimals(s.line[size_t(r)] + credit.asFloat() - debit.asFloat());
    }
    return sums;
}

struct PostedHours
{
    double days = 0, hours = 0;
};

// The posted pay sheets' days (Hoev1) and hours worked (UreGewerk) of the periods, per employee.
std::unordered_map<int, PostedHours> postedHours(const QString &folder, int first, int last)
{
    platform::db::Query q;
    openQuery(q, folder, QStringLiteral("Ui19Hours"),
              QStringLiteral("SELECT Nommer, total(Hoev1) AS Days, total(UreGewerk) AS Hours FROM BSTAAT1 "
                             "WHERE Periode BETWEEN ? AND ? GROUP BY Nommer"),
              {first, last});
    std::unordered_map<int, PostedHours> out;
    platform::db::Field &number = q.fieldByName(QStringLiteral("Nommer"));
    platform::db::Field &days = q.fieldByName(QStringLiteral("Days"));
    platform::db::Field &hours = q.fieldByName(QStringLiteral("Hours"));
    for (q.first(); !q.eof(); q.next())
        out[number.asInteger()] = {days.asFloat(), hours.asFloat()};
    return out;
}

} // namespace

Ui19Periods readUi19Periods(const QString &folder)
{
    platform::db::Query q;
    openQuery(
        q, folder, QStringLiteral("Ui19Periods"),
        QStringLiteral("SELECT Periodenr, Begindatum, Einddatum FROM PERIODES WHERE Periodenr IS NOT NULL"));
    Ui19Periods periods;
    platform::db::Field &number = q.fieldByName(QStringLiteral("Periodenr"));
    platform::db::Field &begin = q.fieldByName(QStringLiteral("Begindatum"));
    platform::db::Field &end = q.fieldByName(QStringLiteral("Einddatum"));
    for (q.first(); !q.eof(); q.next())
        periods.emplace(number.asInteger(), Ui19Period{begin.asDate(), end.asDate()});
    return periods;
}

int ui19Year(const QDate &startBegin, const QDate &endEnd)
{
    const int first = startBegin.year();
    const int second = endEnd.year();
    if (first == second)
        return first;
    return startBegin.daysTo(QDate(first, 12, 31)) > kOldYearDays ? first : second;
}

Ui19MonthRow ui19MonthRow(platform::db::Dataset &months)
{
    return {months.fieldByName(QStringLiteral("Month")).asString(),
            optionalInteger(months.fieldByName(QStringLiteral("StartPer"))),
            optionalInteger(months.fieldByName(QStringLiteral("EndPer")))};
}

std::vector<Ui19MonthRow> ui19MonthRows(platform::db::Dataset &months)
{
    std::vector<Ui19MonthRow> rows;
    for (months.first(); !months.eof(); months.next())
        rows.push_back(ui19MonthRow(months));
    months.first();
    return rows;
}

Ui19MonthPick pickUi19Month(const Ui19Periods &periods, const Ui19MonthRow &row)
{
    const auto start = row.start ? periods.find(*row.start) : periods.end();
    if (start == periods.end())
        return {kInvalidStartPeriod};
    const auto end = row.end ? periods.find(*row.end) : periods.end();
    if (end == periods.end())
        return {kInvalidEndPeriod};
    return {{}, ui19Year(start->second.begin, end->second.end)};
}

Ui19HoursPerDay readUi19HoursPerDay(const QString &payrollFolder)
{
    const QString text =
        platform::ini::IniFile(platform::core::joinPath(payrollFolder, QStringLiteral("RESET.INI")))
            .readString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), QStringLiteral("9"))
            .left(5);
    const std::optional<double> number = platform::core::parseNumber(text);
    if (!number)
        return {0, QStringLiteral("'%1' is not a valid floating point value").arg(text)};
    return {*number, {}};
}

Ui19Spells readUi19Spells(const QString &folder, const QString &table)
{
    platform::db::Table spells(folder, table);
    spells.open();
    Ui19Spells out;
    platform::db::Field &number = spells.fieldByName(QStringLiteral("Nommer"));
    platform::db::Field &start = spells.fieldByName(QStringLiteral("Indiensdatum"));
    platform::db::Field &end = spells.fieldByName(QStringLiteral("Ontslagdatum"));
    platform::db::Field &reasons = spells.fieldByName(QStringLiteral("RedeVirOntslag"));
    for (spells.first(); !spells.eof(); spells.next())
        out[number.asInteger()].push_back({start.asDate(), end.asDate(), reasons.asString()});
    return out;
}

const Ui19Spell *ui19SpellAt(const std::vector<Ui19Spell> &spells, const QDate &reference)
{
    for (const Ui19Spell &spell : spells) {
        const QDate last = spell.end.isValid() ? spell.end : reference.addDays(1);
        // An empty start is the earliest day.
        if ((!spell.start.isValid() || spell.start <= reference) && reference <= last)
            return &spell;
    }
    return spells.empty() ? nullptr : &spells.back();
}

std::optional<Ui19Month> computeUi19Month(const QString &folder, const Ui19Inputs &inputs,
                                          const Ui19MonthRow &row)
{
    const auto start = row.start ? inputs.periods.find(*row.start) : inputs.periods.end();
    const auto end = row.end ? inputs.periods.find(*row.end) : inputs.periods.end();
    if (start == inputs.periods.end() || end == inputs.periods.end())
        return std::nullopt;
    Ui19Month month;
    month.year = ui19Year(start->second.begin, end->second.end);
    month.month = row.month;
    const QDate reference = start->second.end;
    const auto sums = sumHistory(folder, *row.start, *row.end);
    const auto hours = postedHours(folder, *row.start, *row.end);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));

    month.employees.reserve(inputs.employees.size());
    for (const Ui19Employee &employee : inputs.employees) {
        Ui19EmployeeMonth e;
        e.number = employee.number;
        e.active = employee.active;
        const auto found = sums.find(employee.number);
        const MonthSums s = found == sums.end() ? MonthSums{} : found->second;
        for (int line = 1; line <= 10; ++line) {
            e.gross += s.line[size_t(line)];
            if (inputs.setup.percent[size_t(line)] >= 0.01)
                e.remuneration += s.line[size_t(line)];
        }
        e.gross = RoundTo2Decimals(e.gross);
        e.remuneration = RoundTo2Decimals(e.remuneration);
        if (inputs.setup.ceiling && e.remuneration > *inputs.setup.ceiling)
            e.remuneration = *inputs.setup.ceiling;
        e.uif = RoundTo2Decimals(s.uif);
        if (inputs.multiMonth)
            e.remuneration = e.uif * 100;
        e.contributor = e.uif >= 0.01;

        // An employee without employment records has no dates and no reasons of his own.
        QString first, second;
        const auto records = inputs.spells.find(employee.number);
        if (const Ui19Spell *spell =
                records == inputs.spells.end() ? nullptr : ui19SpellAt(records->second, reference)) {
            e.employed = uifDateGiven(spell->start) ? spell->start : QDate();
            e.dismissed = spell->end;
            e.memo = spell->reasons;
            const QStringList lines = spell->reasons.split(lineBreak);
            first = lines.value(0);
            second = lines.value(1);
        }
        e.reasonCode = first + QLatin1Char('#') + (e.contributor ? QString() : second);
        const auto posted = hours.find(employee.number);
        const PostedHours h = posted == hours.end() ? PostedHours{} : posted->second;
        e.hours = postedHoursWorked(h.days, h.hours, inputs.hoursPerDay);

        month.totals.buif = RoundTo2Decimals(month.totals.buif + e.remuneration);
        month.totals.bbb = RoundTo2Decimals(month.totals.bbb + e.gross);
        month.totals.uif2 = RoundTo2Decimals(month.totals.uif2 + e.uif + e.uif);
        month.employees.push_back(std::move(e));
    }
    return month;
}

namespace {

// Every registered employee the employee master presents, in its order; it ends on its first.
std::vector<Ui19Employee> registeredEmployees(platform::db::Dataset &employees)
{
    std::vector<Ui19Employee> out;
    platform::db::Field &number = employees.fieldByName(QStringLiteral("Nommer"));
    platform::db::Field &registration = employees.fieldByName(QStringLiteral("WVF"));
    platform::db::Field &active = employees.fieldByName(QStringLiteral("Aktief"));
    for (employees.first(); !employees.eof(); employees.next())
        if (registration.asString() == kRegistered)
            out.push_back({number.asInteger(), active.asString() == QLatin1String("Aktief")});
    employees.first();
    return out;
}

// The last month's figures of an employee, and whether any month had a contribution.
struct Stored
{
    const Ui19EmployeeMonth *last = nullptr;
    bool contributed = false;
};

void writeEmployee(platform::db::Dataset &employees, const Stored &stored)
{
    const Ui19EmployeeMonth &e = *stored.last;
    employees.edit();
    employees.fieldByName(QStringLiteral("BBB")).setAsFloat(e.gross);
    employees.fieldByName(QStringLiteral("BUIF")).setAsFloat(e.remuneration);
    employees.fieldByName(QStringLiteral("UIF2")).setAsFloat(2 * e.uif);
    setUifDate(employees.fieldByName(QStringLiteral("Datum indiens")), e.employed);
    setUifDate(employees.fieldByName(QStringLiteral("Datum ontslag")), e.dismissed);
    if (stored.contributed)
        setUifText(employees.fieldByName(QStringLiteral("UIFRedekode")), kContributorReason);
    if (e.active)
        setUifText(employees.fieldByName(QStringLiteral("Diensstatus")), kActiveStatus);
    employees.post();
}

} // namespace

Ui19RunResult runUi19Schedule(TFormdata &dm, platform::db::Dataset &months, platform::db::Table &schedule,
                              const Ui19RunOptions &options, const Ui19Progress &progress)
{
    const QString folder = dm.payrollFolder();
    platform::db::Table &employees = dm.Table12;
    platform::db::Table &company = dm.Tablemagt;
    Ui19Inputs inputs;
    inputs.setup = readUifLineSetup(dm.Table1);
    inputs.multiMonth = options.multiMonth;
    inputs.hoursPerDay = options.hoursPerDay;
    inputs.periods = readUi19Periods(folder);
    inputs.spells = readUi19Spells(folder, dm.TableOntslag.tableName());
    inputs.employees = registeredEmployees(employees);
    const std::vector<Ui19MonthRow> rows = ui19MonthRows(months);

    Ui19RunResult result;
    result.ceiling = inputs.setup.ceiling;
    std::vector<Ui19Month> done;
    for (const Ui19MonthRow &row : rows) {
        if (progress.month)
            progress.month(int(done.size()) + 1, int(rows.size()));
        std::optional<Ui19Month> month = computeUi19Month(folder, inputs, row);
        if (!month) {
            result.stopped = true;
            break;
        }
        if (progress.employee)
            progress.employee(int(inputs.employees.size()), int(inputs.employees.size()));
        if (!month->employees.empty())
            result.memo = month->employees.back().memo;
        done.push_back(std::move(*month));
    }
    result.months = int(done.size());

    std::unordered_map<int, Stored> stored;
    for (const Ui19Month &month : done)
        for (const Ui19EmployeeMonth &e : month.employees) {
            Stored &s = stored[e.number];
            s.last = &e;
            s.contributed = s.contributed || e.contributor;
        }

    platform::db::Transaction unit(folder,
                                   {schedule.tableName(), employees.tableName(), company.tableName()});
    employees.disableControls();
    // On an error the records being edited are dropped with the unit's rollback.
    struct Restore
    {
        platform::db::Dataset &schedule, &employees, &company;
        ~Restore()
        {
            for (platform::db::Dataset *d : {&schedule, &employees, &company})
                if (d->isEditing())
                    d->cancel();
            employees.enableControls();
        }
    } restore{schedule, employees, company};

    schedule.deleteWhere(platform::db::Filter());
    platform::db::Field &number = schedule.fieldByName(QStringLiteral("KL_Nom"));
    platform::db::Field &year = schedule.fieldByName(QStringLiteral("Year"));
    platform::db::Field &monthText = schedule.fieldByName(QStringLiteral("Month"));
    platform::db::Field &remuneration = schedule.fieldByName(QStringLiteral("Renumeration"));
    platform::db::Field &hours = schedule.fieldByName(QStringLiteral("Hours"));
    platform::db::Field &contributor = schedule.fieldByName(QStringLiteral("Contributor"));
    platform::db::Field &reasonCode = schedule.fieldByName(QStringLiteral("ReasonCode"));
    for (const Ui19Month &month : done)
        for (const Ui19EmployeeMonth &e : month.employees) {
            schedule.append();
            number.setAsInteger(e.number);
            year.setAsInteger(month.year);
            setUifText(monthText, month.month);
            remuneration.setAsFloat(e.remuneration);
            hours.setAsFloat(e.hours);
            contributor.setAsString(e.contributor ? QStringLiteral("YES") : QStringLiteral("NO"));
            setUifText(reasonCode, e.reasonCode);
            schedule.post();
            ++result.rows;
        }

    if (!done.empty()) {
        platform::db::Field &nommer = employees.fieldByName(QStringLiteral("Nommer"));
        for (employees.first(); !employees.eof(); employees.next()) {
            const auto found = stored.find(nommer.asInteger());
            if (found != stored.end())
                writeEmployee(employees, found->second);
        }
        const UifTotals &totals = done.back().totals;
        company.first();
        company.edit();
        company.fieldByName(QStringLiteral("TBBB")).setAsFloat(totals.bbb);
        company.fieldByName(QStringLiteral("TBUIF")).setAsFloat(totals.buif);
        company.fieldByName(QStringLiteral("TUIF2")).setAsFloat(totals.uif2);
        company.post();
    }
    unit.commit();
    employees.first();
    schedule.first();
    return result;
}

} // namespace returns
