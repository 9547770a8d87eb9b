// The pay-run steps on the current pay-sheet record.

#include "payrun/logic/PayRunSteps.h"

#include "data/logic/Age.h"
#include "data/logic/Numeric.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Currency.h"
#include "platform/core/Language.h"

#include <QElapsedTimer>

#include <algorithm>

namespace payrun {

using platform::db::Field;

namespace {

const QString Registered = QStringLiteral("Geregistreer");

// The comparison is exact, so an empty mark or a different spelling counts as not registered.
bool registered(const Field *field)
{
    return field->asString() == Registered;
}

// Reset rule 2: the line is computed by the pay run.
bool computedByRun(const Field *aVas)
{
    return aVas->asInteger() == 2;
}

} // namespace

// Months in one pay period, used to scale a monthly ceiling. The fractions count 52 weeks to the
// year: weekly is 12/52 = 3/13, three-weekly 36/52 = 9/13, and daily 12/364 = 3/91. The text must
// match exactly; an empty or unknown period gives 0.
double uifPeriodFactor(const QString &betaalPeriode)
{
    if (betaalPeriode == QLatin1String("Jaarliks"))
        return 12;
    if (betaalPeriode == QLatin1String("Maandeliks"))
        return 1;
    if (betaalPeriode == QLatin1String("Vier Weekliks"))
        return 12.0 / 13.0;
    if (betaalPeriode == QLatin1String("Drie Weekliks"))
        return 9.0 / 13.0;
    if (betaalPeriode == QLatin1String("Twee Weekliks"))
        return 6.0 / 13.0;
    if (betaalPeriode == QLatin1String("Weekliks"))
        return 3.0 / 13.0;
    if (betaalPeriode == QLatin1String("Daagliks"))
        return 3.0 / 91.0;
    return 0;
}

// Pay periods in a year, by the same texts as uifPeriodFactor and with the same 0 for an unknown
// one. Three-weekly is 52/3 rounded to 17.33 and daily counts 365 days, so these figures are not
// the exact inverse of those factors; keep the two lists separate.
double periodsPerYear(const QString &betaalPeriode)
{
    if (betaalPeriode == QLatin1String("Jaarliks"))
        return 1;
    if (betaalPeriode == QLatin1String("Maandeliks"))
        return 12;
    if (betaalPeriode == QLatin1String("Vier Weekliks"))
        return 13;
    if (betaalPeriode == QLatin1String("Drie Weekliks"))
        return 17.33;
    if (betaalPeriode == QLatin1String("Twee Weekliks"))
        return 26;
    if (betaalPeriode == QLatin1String("Weekliks"))
        return 52;
    if (betaalPeriode == QLatin1String("Daagliks"))
        return 365;
    return 0;
}

void RunContext::set(Field *field, double value)
{
    // The null test comes first so that an empty field given 0 is stored as 0 rather than left
    // empty. The comparison has no tolerance: a difference of any size is written.
    if (field->isNull() || field->asFloat() != value)
        field->setAsFloat(value);
}

void RunContext::setText(Field *field, const QString &value)
{
    if (field->isNull() || field->asString() != value)
        field->setAsString(value);
}

// The options are parsed beforehand, but a bad number fails only here, when a step uses it. An
// unreadable fixed amount, for example, does not stop a run whose bonus works by percentage.
double RunContext::need(const std::optional<double> &number, const QString &text) const
{
    if (!number)
        throw RunError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return *number;
}

void RunContext::readEarnings()
{
    for (size_t i = 0; i < 10; ++i)
        earnings[i] = sheet.bedr[i]->asFloat();
}

void RunContext::addNote(const QString &note)
{
    // Notes are grouped by their exact text, and an employee is listed once under a note even when
    // the step runs again for the same record.
    for (NoteEmployees &n : notes) {
        if (n.text == note) {
            if (!n.employees.contains(employeeNumber))
                n.employees.append(employeeNumber);
            return;
        }
    }
    notes.append({note, {employeeNumber}});
}

void CalcAttendanceBonus(RunContext &run)
{
    BarStep bar(run.progress, RunBar::AttendanceBonus);
    auto &s = run.sheet;
    const RunOptions &o = run.options;
    // Below the minimum and without later payment neither branch runs, so this zero is what
    // removes a bonus quantity left from before.
    RunContext::set(s.hoev[3], 0);
    const double minimum = run.need(run.minimumQuantity, o.minimumQuantity);
    const double hoev1 = s.hoev[0]->asFloat();
    if (hoev1 >= minimum) {
        RunContext::set(s.hoev[3], hoev1);
        if (o.bonusFormula == 0) {
            // When the fixed amount is ignored, the tariff already on the sheet stays and is the
            // one paid.
            if (!o.ignoreFixedAmount)
                RunContext::set(s.tarief[3], run.need(run.fixedAmount, o.fixedAmount));
        } else {
            RunContext::set(s.tarief[3],
                            s.tarief[0]->asFloat() * run.need(run.percentage, o.percentage) / 100);
        }
        if (o.payLater) {
            RunContext::set(s.bedrag[8], s.bedr[3]->asFloat());
            RunContext::setText(s.aBeskr9, QStringLiteral("Bonus Spaar"));
        } else {
            RunContext::set(s.bedrag[8], 0);
        }
    } else if (o.payLater) {
        RunContext::set(s.bedrag[8], 0);
        RunContext::setText(s.aBeskr9, QStringLiteral("Bonus Spaar"));
        RunContext::set(s.hoev[3], 0);
    }
}

// Leave earned is the hours worked divided by the hours needed for one hour of leave: 170 hours at
// 17 give 10 hours, or 1.25 days with 8 hours to a day. Both options must be readable numbers,
// even when no conversion to days is asked for.
void CalcLeaveIncrementByHours(RunContext &run)
{
    BarStep bar(run.progress, RunBar::Leave);
    const RunOptions &o = run.options;
    double perDay = run.need(run.hoursPerDay, o.hoursPerDay);
    // A day length of 0 counts as 1, which avoids the division by zero and leaves the result in
    // hours.
    if (perDay == 0)
        perDay = 1;
    const double factor = run.need(run.hoursPerLeaveHour, o.hoursPerLeaveHour);
    if (factor == 0) {
        throw RunError(
            platform::core::lang(QStringLiteral("the hours worked for one hour of leave may not be 0"),
                                 QStringLiteral("die ure gewerk vir een uur verlof mag nie 0 wees nie")));
    }
    const double hours = run.sheet.leaveHrs->asFloat();
    RunContext::set(run.sheet.verlofink, o.convertToDays ? hours / factor / perDay : hours / factor);
}

void CalcLeaveIncrementFromEmployee(RunContext &run)
{
    BarStep bar(run.progress, RunBar::Leave);
    RunContext::set(run.sheet.verlofink, run.employee.verlofinkrement->asFloat());
}

// Adds up each earning line's percentage shares for unemployment insurance, the union and six
// formula deductions in one pass, then limits and writes them. It needs readEarnings first, and
// comes before CalcPaye, which subtracts the deductions written here.
void CalcUifAndFormulas(RunContext &run)
{
    BarStep bar(run.progress, RunBar::Uif);
    auto &s = run.sheet;
    const bool uifRegistered = registered(s.wvf);

    double u = 0, v = 0;
    std::array<double, 6> f{};
    for (const RunContext::Line &line : run.lines) {
        if (line.no > 10)
            continue;
        // Line numbers start at 1 and the array at 0; a line number below 1 contributes nothing
        // instead of reading outside the array.
        const double a = line.no >= 1 ? run.earnings[size_t(line.no - 1)] : 0.0;
        if (uifRegistered)
            u = u + line.wvf * a / 100;
        v = v + line.vakb * a / 100;
        for (size_t k = 0; k < 6; ++k)
            f[k] = f[k] + line.rek[k] * a / 100;
    }

    if (registered(s.vakbond)) {
        // The union on account 13, then the formula deductions on accounts 14 to 19.
        for (size_t i = 0; i < 7; ++i) {
            const size_t deduction = i + 2; // Bedrag3 to Bedrag9
            double x = data::RoundTo2Decimals(i == 0 ? v : f[i - 1]);
            // A ceiling of 0 switches the line off, and a line without reset rule 2 is not the
            // run's to compute; both keep the amount they have.
            if (run.ceilings[i] == 0 || !computedByRun(s.aVas[deduction]))
                continue;
            // The negated comparisons also catch a value that is not a number, which takes the
            // floor. With floor 50 and ceiling 200, 30 becomes 50 and 350 becomes 200. The ceiling
            // is applied last, so it wins if the floor is higher.
            if (!(x > run.floors[i]))
                x = run.floors[i];
            if (!(x < run.ceilings[i]))
                x = run.ceilings[i];
            RunContext::set(s.bedrag[deduction], x);
        }
    }

    if (uifRegistered) {
        // The contribution on the ceiling at the earning lines' rate: 1% in South Africa, 0.9% in Namibia.
        const double cap = run.ceiling12 * run.uifRate / 100;
        // With a ceiling of 20000 and a rate of 1, the cap is 200: a sum of 250 is cut to 200 and
        // one of 150 stays. The floor is then tested against the uncapped sum.
        double amount = cap > u ? u : cap;
        if (u < run.floor12)
            amount = run.floor12;
        RunContext::set(s.bedrag[1], amount);
    } else if (computedByRun(s.aVas[1])) {
        // For an employee who is not registered only an amount the run computes is cleared; one
        // kept under another reset rule stays.
        RunContext::set(s.bedrag[1], 0);
    }
}

// Taxable pay is the taxable share of the earnings less that of the deductions: 10000 at 100
// percent plus 2000 at 80, less 750 at 100, gives 10850. The deductions are read from the sheet,
// so they must be computed before this step. The tax session must already be open.
void CalcPaye(RunContext &run)
{
    BarStep bar(run.progress, RunBar::Paye);
    auto &s = run.sheet;
    if (!registered(s.lbs)) {
        RunContext::set(s.belasbareBedr, 0);
        if (computedByRun(s.aVas[0]))
            RunContext::set(s.bedrag[0], 0);
        RunContext::set(s.creditGranted, 0);
        return;
    }

    const int age = data::taxAge(run.employee.geboortedatum->asDate(), run.taxYear, run.taxTableCountry);
    double taxable = 0;
    double credit = 0;
    for (const RunContext::Line &line : run.lines) {
        if (line.no >= 1 && line.no <= 10) {
            taxable = taxable + line.bel * run.earnings[size_t(line.no - 1)] / 100;
        } else if (line.no >= 11 && line.no <= 20) {
            const size_t d = size_t(line.no - 11);
            // A medical-scheme contribution earns the credit at every age and stays taxable.
            if (s.kode[d]->asString() == QLatin1String("4005"))
                credit = s.medcapped->asFloat();
            else
                taxable = taxable - line.bel * s.bedrag[d]->asFloat() / 100;
        }
    }

    QElapsedTimer inside;
    inside.start();
    const TaxAnswer answer =
        run.tax->ask({taxable, double(age), run.periodsPerYear, run.taxYear}, run.options.decimalSeparator);
    // Only the exchange itself is timed, and only when the caller asked for timings.
    if (run.timings)
        run.timings->taxExchange += inside.nsecsElapsed();
    if (!answer.answered())
        throw RunError(answer.error);
    if (!answer.note.isEmpty())
        run.addNote(answer.note);

    const double tax = data::RoundTo2Decimals(answer.tax);
    // The tax was asked for even if the line is not the run's to compute, so a failed exchange
    // stops the step in both cases.
    if (computedByRun(s.aVas[0])) {
        // The medical credit is not refundable through the tax: it takes the tax to nil at most.
        const double net = tax - credit;
        // With tax 300 and credit 400 the deduction is 0 and the credit granted 300; with tax 1000
        // they are 600 and 400. The granted amount is thus never more than the tax it reduced.
        RunContext::set(s.bedrag[0], net < 0 ? 0.0 : net);
        RunContext::set(s.creditGranted, data::RoundToCents(net < 0 ? tax : credit));
        RunContext::set(s.belasbareBedr, data::RoundTo2Decimals(taxable));
    } else {
        RunContext::set(s.belasbareBedr, 0);
        RunContext::set(s.creditGranted, 0);
    }
}

// The chosen earnings less the chosen deductions form the leviable amount: the first ten option
// flags are earnings, the next ten deductions.
void CalcSkillsLevy(RunContext &run)
{
    BarStep bar(run.progress, RunBar::SkillsLevy);
    auto &s = run.sheet;
    if (!registered(run.employee.skillsDev) || s.betaal->asString() != QLatin1String("Betaal")) {
        // A skipped employee does not advance the bar, and the two levy fields keep what they
        // hold.
        bar.cancel();
        return;
    }
    using platform::core::Currency;
    Currency leviable;
    for (size_t i = 0; i < 20; ++i) {
        if (!run.options.skillsLines[i])
            continue;
        if (i < 10)
            leviable += Currency(run.earnings[i]);
        else
            leviable -= Currency(s.bedrag[i - 10]->asFloat());
    }
    RunContext::set(s.sdlCalcTot, leviable.toDouble());
    // The rate is a fraction here, not a percentage: 10000 at 0.01 gives 100.
    RunContext::set(s.sdlAmount, Currency(leviable.toDouble() * run.skillsRate).toDouble());
}

void CalcRounding(RunContext &run)
{
    BarStep bar(run.progress, RunBar::Rounding);
    auto &s = run.sheet;
    // The old rounding has to go first, as it is a deduction itself and would lower the net pay
    // read below. A net pay of 1234.56 with a rounded 1230 then gives a deduction of 4.56, and
    // repeating the step gives the same.
    RunContext::set(s.bedrag[9], 0);
    // The calculated net pay and its cash rounding now count every other deduction.
    RunContext::set(s.bedrag[9], s.netto->asFloat() - s.nKleing->asFloat());
}

// Totals the employee's leave rows into the master record and works out the balance shown on the
// pay sheet.
void UpdateLeaveBalances(RunContext &run)
{
    BarStep bar(run.progress, RunBar::LeaveBalances);
    platform::db::Table &rows = run.dm.Table34;
    std::array<double, 6> sums{};
    for (rows.first(); !rows.eof(); rows.next())
        for (size_t k = 0; k < 6; ++k)
            sums[k] += run.leave[k]->asFloat();

    platform::db::Table &employee = run.dm.Table12;
    for (size_t k = 0; k < 6; ++k) {
        Field *total = run.employee.leaveTotals[k];
        if (total->isNull() || total->asFloat() != sums[k]) {
            // The master goes into edit state only when a total differs, and is not posted here;
            // that is left to the caller.
            if (!employee.isEditing())
                employee.edit();
            total->setAsFloat(sums[k]);
        }
    }
    auto &s = run.sheet;
    // The increment of this period is added and the leave taken on this sheet subtracted, as the
    // balance covers both besides the rows: 1.25 + (15 - 6) - 2 gives 8.25.
    RunContext::set(s.verlofbal, s.verlofink->asFloat() + (sums[0] - sums[1]) - s.bv->asFloat());
}

} // namespace payrun
