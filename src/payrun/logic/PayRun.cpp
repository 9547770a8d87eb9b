// The pay-run driver: the selected pay-sheet records, the steps in their order and the one
// unit of work.

#include "payrun/logic/PayRun.h"

#include "payrun/logic/PayRunSteps.h"

#include "data/logic/Numeric.h"
#include "payrun/logic/TableGuards.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace payrun {

using platform::core::lang;
using platform::db::Field;
using platform::db::Table;
using platform::db::where;

RunOptions::RunOptions() : decimalSeparator(platform::core::RegionalSettings::current().decimalSeparator)
{
    for (size_t i = 0; i < 10; ++i)
        skillsLines[i] = true; // the earning lines, as the wizard ticks them by default
}

// Both ranges include their ends. Groups compare as text, so with "Z" as the last group a group
// "ZA" falls outside.
platform::db::Filter paySheetSelection(int firstEmployee, int lastEmployee, const QString &firstGroup,
                                       const QString &lastGroup)
{
    return where(QStringLiteral("Betaal")) == QStringLiteral("Betaal") &&
           where(QStringLiteral("Nommer")) >= firstEmployee &&
           where(QStringLiteral("Nommer")) <= lastEmployee &&
           where(QStringLiteral("Werkspan")) >= firstGroup && where(QStringLiteral("Werkspan")) <= lastGroup;
}

namespace {

QString numbered(const char *stem, int n)
{
    return QString::fromLatin1(stem) + QString::number(n);
}

// Gives back no value for text that is not a number, so the code using it decides what that means.
std::optional<double> number(const QString &text, QChar separator)
{
    return platform::core::parseNumber(text, separator);
}

// The run's day, taken once: the employees' ages are those of the day the run started, and the
// clock is not read again for every employee record.
class RunDay
{
public:
    // Replaces the module's clock with a function that returns the one day read here. The
    // destructor puts the old function back on whichever path the run returns, so the object must
    // live as long as the calculation.
    explicit RunDay(TFormdata &dm) : dm_(dm), saved_(dm.today)
    {
        const QDate day = dm.today();
        dm_.today = [day] { return day; };
    }
    ~RunDay() { dm_.today = saved_; }
    RunDay(const RunDay &) = delete;
    RunDay &operator=(const RunDay &) = delete;

private:
    TFormdata &dm_;
    std::function<QDate()> saved_;
};

// Runs while a failure is being handled: an exception from cancel() would leave RunCalculations
// before its rollback and hide the first error, so it is swallowed.
void cancelQuietly(Table &t)
{
    try {
        t.cancel();
    } catch (...) {
    }
}

// Builds the heading and then one line for each note, such as "text (employees 3, 17)".
QString noteWarning(const QList<RunResult::Note> &notes)
{
    QString text =
        lang(QStringLiteral("The tax-table library added a note to its answer; the tax stands as it "
                            "answered:"),
             QStringLiteral("Die belastingtabel-biblioteek het 'n nota by sy antwoord gevoeg; die "
                            "belasting staan soos dit geantwoord het:"));
    for (const RunResult::Note &note : notes) {
        QStringList numbers;
        for (int n : note.employees)
            numbers << QString::number(n);
        text += QLatin1Char('\n') + note.text + QStringLiteral(" (") +
                lang(QStringLiteral("employees "), QStringLiteral("werknemers ")) +
                numbers.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return text;
}

void roundDeductionsToCents(RunContext &run)
{
    for (Field *amount : run.sheet.bedrag)
        RunContext::set(amount, data::RoundToCents(amount->asFloat()));
}

} // namespace

void applySelectionDefaults(TFormdata &dm, RunOptions &options)
{
    const OpenTables open{&dm.Tablemagt, &dm.Table16};
    const QString registered = QStringLiteral("Geregistreer");
    // The fields are looked up once; the references then give the values of whichever record the
    // loop stands on.
    Field &wvf = dm.Table16.fieldByName(QStringLiteral("WVF"));
    Field &vakbond = dm.Table16.fieldByName(QStringLiteral("Vakbond"));
    Field &lbs = dm.Table16.fieldByName(QStringLiteral("LBS"));
    // The loop can only switch these on, so both are cleared first; otherwise ticks from an
    // earlier selection would remain.
    options.uifAndFormulas = false;
    options.paye = false;
    for (dm.Table16.first(); !dm.Table16.eof(); dm.Table16.next()) {
        if (wvf.asString() == registered || vakbond.asString() == registered)
            options.uifAndFormulas = true;
        if (lbs.asString() == registered)
            options.paye = true;
    }
    dm.Table16.first();
    dm.Tablemagt.first();
    options.roundingDifference =
        dm.Tablemagt.fieldByName(QStringLiteral("Afronding1")).asString() == QLatin1String("Na Onder");
}

// Gathers what stays the same for all employees: the typed numbers, the company record, the pay
// lines, and pointers to the fields the steps use. The tables must be open already. Field pointers
// follow the current record, so the steps need no lookup by name for each employee, and a missing
// field shows up before any record is edited.
RunContext::RunContext(TFormdata &module, const RunOptions &runOptions, RunProgress &bars, RunTimings *times)
    : dm(module), options(runOptions), progress(bars), timings(times)
{
    const QChar sep = options.decimalSeparator;
    minimumQuantity = number(options.minimumQuantity, sep);
    fixedAmount = number(options.fixedAmount, sep);
    percentage = number(options.percentage, sep);
    hoursPerDay = number(options.hoursPerDay, sep);
    hoursPerLeaveHour = number(options.hoursPerLeaveHour, sep);
    // The typed percentage becomes a fraction, so "1" gives 0.01; unreadable text counts as 0,
    // while the numbers above stay without a value.
    skillsRate = number(options.skillsPercentage, sep).value_or(0) / 100;

    Table &firma = dm.Tablemagt;
    firma.first();
    const QString frequency = firma.fieldByName(QStringLiteral("BetaalPeriode")).asString();
    uifFactor = uifPeriodFactor(frequency);
    periodsPerYear = payrun::periodsPerYear(frequency);
    taxYear = int(std::lround(firma.fieldByName(QStringLiteral("Belastingjaar")).asFloat()));
    taxTableCountry = firma.fieldByName(QStringLiteral("BelastingTabelle")).asString();

    // The pay lines do not change during the run: read once, in line order.
    Table rekening(dm.payrollFolder(), dm.Table1.tableName());
    // A separate Table object on the same file as Table1, so this loop does not move the data
    // module's own cursor.
    rekening.setIndexName(QStringLiteral("numeries"));
    rekening.open();
    const auto field = [&rekening](const QString &name) { return &rekening.fieldByName(name); };
    Field *no = field(QStringLiteral("No"));
    Field *wvf = field(QStringLiteral("WVF"));
    Field *bel = field(QStringLiteral("Bel"));
    Field *vakb = field(QStringLiteral("Vakb"));
    Field *vloer = field(QStringLiteral("Vloer"));
    Field *plafon = field(QStringLiteral("Plafon"));
    std::array<Field *, 6> rek{};
    // Rek14 to Rek19 go to indexes 0 to 5, and line.rek keeps the same order.
    for (int k = 14; k <= 19; ++k)
        rek[size_t(k - 14)] = field(numbered("Rek", k));
    for (rekening.first(); !rekening.eof(); rekening.next()) {
        Line line;
        line.no = no->asInteger();
        line.wvf = wvf->asFloat();
        line.bel = bel->asFloat();
        line.vakb = vakb->asFloat();
        for (size_t k = 0; k < 6; ++k)
            line.rek[k] = rek[k]->asFloat();
        lines.append(line);
        if (line.no >= 1 && line.no <= 10)
            uifRate = std::max(uifRate, line.wvf);
        if (line.no == 12) {
            floor12 = vloer->asFloat();
            ceiling12 = data::RoundTo2Decimals(plafon->asFloat() * uifFactor);
        } else if (line.no >= 13 && line.no <= 19) {
            floors[size_t(line.no - 13)] = vloer->asFloat();
            ceilings[size_t(line.no - 13)] = plafon->asFloat();
        }
    }

    Table &p = dm.Table16;
    const auto sheetField = [&p](const QString &name) { return &p.fieldByName(name); };
    sheet.nommer = sheetField(QStringLiteral("Nommer"));
    sheet.betaal = sheetField(QStringLiteral("Betaal"));
    sheet.lbs = sheetField(QStringLiteral("LBS"));
    sheet.wvf = sheetField(QStringLiteral("WVF"));
    sheet.vakbond = sheetField(QStringLiteral("Vakbond"));
    sheet.medcapped = sheetField(QStringLiteral("Medcapped"));
    sheet.belasbareBedr = sheetField(QStringLiteral("BelasbareBedr"));
    sheet.creditGranted = sheetField(QStringLiteral("MedCreditGranted"));
    sheet.sdlCalcTot = sheetField(QStringLiteral("SDLCalcTot"));
    sheet.sdlAmount = sheetField(QStringLiteral("SDLAmount"));
    sheet.verlofink = sheetField(QStringLiteral("Verlofink"));
    sheet.bv = sheetField(QStringLiteral("BV"));
    sheet.verlofbal = sheetField(QStringLiteral("Verlofbal"));
    sheet.leaveHrs = sheetField(QStringLiteral("LeaveHrs"));
    sheet.netto = sheetField(QStringLiteral("Netto"));
    sheet.nKleing = sheetField(QStringLiteral("NKleing"));
    sheet.aBeskr9 = sheetField(QStringLiteral("ABeskr9"));
    // Numbered fields count from 1 and the arrays from 0. The codes are shifted by ten: index 0
    // holds Kode11 and index 9 holds Kode20.
    for (int i = 1; i <= 10; ++i) {
        const size_t at = size_t(i - 1);
        sheet.hoev[at] = sheetField(numbered("Hoev", i));
        sheet.tarief[at] = sheetField(numbered("Tarief", i));
        sheet.bedr[at] = sheetField(numbered("Bedr", i));
        sheet.bedrag[at] = sheetField(numbered("Bedrag", i));
        sheet.aVas[at] = sheetField(numbered("A_Vas", i));
        sheet.kode[at] = sheetField(numbered("Kode", i + 10));
    }

    Table &e = dm.Table12;
    employee.geboortedatum = &e.fieldByName(QStringLiteral("Geboortedatum"));
    employee.verlofinkrement = &e.fieldByName(QStringLiteral("Verlofinkrement"));
    employee.skillsDev = &e.fieldByName(QStringLiteral("SkillsDev"));
    const char *kinds[] = {"BV", "OV", "SV", "MV", "ASV"};
    // leaveTotals and leave share their index: slot 0 pairs Verlofopgehoop with Inkrement, and
    // slots 1 to 5 pair the fields of the same name in both tables. A new kind must be added to
    // both at the same position.
    employee.leaveTotals[0] = &e.fieldByName(QStringLiteral("Verlofopgehoop"));
    leave[0] = &dm.Table34.fieldByName(QStringLiteral("Inkrement"));
    for (size_t k = 0; k < 5; ++k) {
        employee.leaveTotals[k + 1] = &e.fieldByName(QString::fromLatin1(kinds[k]));
        leave[k + 1] = &dm.Table34.fieldByName(QString::fromLatin1(kinds[k]));
    }
}

// Works in three stages: everything that can fail beforehand is opened or loaded, then the
// employees are computed and posted inside one transaction, then the result is filled in.
// Exceptions derived from std::exception, and the database layer's own, become result.error in the
// guarded stages.
RunResult RunCalculations(TFormdata &dm, const RunOptions &options, RunProgress &progress,
                          const TaxTableExchange &exchange, RunTimings *timings)
{
    QElapsedTimer total;
    total.start();
    RunResult result;
    const RunDay day(dm);
    const auto cannotStart = [&result](const QString &why) {
        result.error = lang(QStringLiteral("The calculation cannot start: %1"),
                            QStringLiteral("Die berekening kan nie begin nie: %1"))
                           .arg(why);
        return result;
    };
    // Declared outside the try block so that it lasts until the function returns. Locals are
    // destroyed in reverse order, so the link, the context, the tax session and the transaction
    // all end before it.
    std::optional<OpenTables> open;
    int selected = 0;
    try {
        open.emplace(std::initializer_list<Table *>{&dm.Tablemagt, &dm.Table16, &dm.Table12, &dm.Table34});
        dm.Table16.first();
        selected = dm.Table16.recordCount();
    } catch (const std::exception &e) {
        return cannotStart(QString::fromUtf8(e.what()));
    }
    progress.start(selected);
    progress.letMessagesThrough();
    // An empty selection counts as a completed run with no employees, and the tax library is not
    // needed for it.
    if (selected == 0) {
        result.completed = true;
        return result;
    }
    std::optional<EmployeeLink> link;
    std::optional<RunContext> context;
    try {
        link.emplace(dm);
        context.emplace(dm, options, progress, timings);
    } catch (const std::exception &e) {
        return cannotStart(QString::fromUtf8(e.what()));
    }
    RunContext &run = *context;

    // Comes before the transaction, so a library that will not load ends the run with no edit to
    // undo.
    std::optional<TaxTableSession> session;
    if (options.paye) {
        session.emplace(exchange, run.taxTableCountry);
        if (!session->isOpen()) {
            const TaxAnswer &why = session->openFailure();
            // A library that did not load gets an introductory sentence; other failures show their
            // own text unchanged.
            result.error =
                why.outcome == TaxAnswer::Outcome::LibraryNotLoaded
                    ? lang(QStringLiteral("The tax-table library cannot be loaded: "),
                           QStringLiteral("Die belastingtabel-biblioteek kan nie gelaai word nie: ")) +
                          why.error
                    : why.error;
            return result;
        }
        run.tax = &*session;
    }

    QElapsedTimer writing;
    const auto written = [&] {
        if (timings)
            timings->writing += writing.nsecsElapsed();
    };
    std::optional<platform::db::Transaction> unit;
    try {
        unit.emplace(dm.payrollFolder(), QStringList{dm.Table16.tableName(), dm.Table12.tableName()});
    } catch (const std::exception &e) {
        return cannotStart(QString::fromUtf8(e.what()));
    }
    QString failure;
    // Tells the handling below whether the failure belongs to one employee or to the commit of
    // them all.
    bool committing = false;
    try {
        for (dm.Table16.first(); !dm.Table16.eof(); dm.Table16.next()) {
            run.employeeNumber = run.sheet.nommer->asInteger();
            // Table12 follows the pay sheet by number, so an empty table here means that this
            // employee has no record; throwing stops the whole run rather than skipping one
            // person.
            if (dm.Table12.isEmpty()) {
                throw RunError(lang(QStringLiteral("there is no employee record with this number"),
                                    QStringLiteral("daar is geen werknemerrekord met hierdie nommer nie")));
            }
            dm.Table16.edit();
            if (options.bonus)
                CalcAttendanceBonus(run);
            if (options.leaveByHours)
                CalcLeaveIncrementByHours(run);
            if (options.leaveFromEmployee)
                CalcLeaveIncrementFromEmployee(run);
            // Comes after the bonus and leave steps and before the deductions, so the earnings
            // reflect what those steps left in the record.
            run.readEarnings();
            if (options.uifAndFormulas)
                CalcUifAndFormulas(run);
            if (options.paye)
                CalcPaye(run);
            // The levy step has no switch of its own, unlike its neighbours, and runs for each
            // employee.
            CalcSkillsLevy(run);
            if (options.roundingDifference)
                CalcRounding(run);
            if (options.leaveBalances)
                UpdateLeaveBalances(run);
            // Follows the last step, so that no later calculation works with rounded deductions or
            // brings fractions back before posting.
            roundDeductionsToCents(run);

            // The employee's master record first: posting the pay sheet moves its details.
            writing.start();
            dm.Table12.post();
            dm.Table16.post();
            written();
            ++result.employees;
        }
        writing.start();
        // Set before the commit: if commit() throws, the message must speak of writing and not
        // blame the last employee.
        committing = true;
        unit->commit();
        written();
    } catch (const RunError &e) {
        failure = e.message();
    } catch (const platform::db::DbError &e) {
        failure = e.text();
    } catch (const platform::db::Abort &) {
        failure = lang(QStringLiteral("the record was not written"),
                       QStringLiteral("die rekord is nie geskryf nie"));
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        // Pending edits are dropped before the rollback, so neither table is left in edit mode
        // with half-computed values.
        cancelQuietly(dm.Table12);
        cancelQuietly(dm.Table16);
        try {
            // A failed commit may already have ended the transaction, so rollback is tried only
            // while it is active; its own error is appended to the first one.
            if (unit->active())
                unit->rollback();
        } catch (const std::exception &e) {
            failure += QStringLiteral("; ") + QString::fromUtf8(e.what());
        }
        // The count included posts that are now undone, so it returns to zero.
        result.employees = 0;
        if (committing) {
            result.error =
                lang(QStringLiteral("The calculation cannot be written: %1. No record was changed."),
                     QStringLiteral("Die berekening kan nie geskryf word nie: %1. Geen rekord is "
                                    "verander nie."))
                    .arg(failure);
        } else {
            result.failedEmployee = run.employeeNumber;
            result.error =
                lang(QStringLiteral("The calculation stopped at employee %1: %2. No record was changed."),
                     QStringLiteral("Die berekening het by werknemer %1 gestop: %2. Geen rekord is verander "
                                    "nie."))
                    .arg(QString::number(run.employeeNumber), failure);
        }
        // Adds to the total instead of replacing it, so one RunTimings can gather several runs.
        if (timings)
            timings->total += total.nsecsElapsed();
        return result;
    }

    result.completed = true;
    // Notes do not make the run fail: the results are committed by now, and the warning text is
    // built only when there is a note.
    for (const RunContext::NoteEmployees &note : run.notes)
        result.notes.append({note.text, note.employees});
    if (!result.notes.isEmpty())
        result.warning = noteWarning(result.notes);
    if (timings)
        timings->total += total.nsecsElapsed();
    return result;
}

} // namespace payrun
