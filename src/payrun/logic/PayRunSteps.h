#pragma once

// The steps of the pay run, each on the current pay-sheet record of the run (in edit state),
// and the run's state they share. The driver (PayRun.cpp) calls them in this order.

#include "payrun/logic/PayRun.h"

#include "platform/db/Field.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <stdexcept>

namespace payrun {

// A failure of a step that is not the table engine's: a number that cannot be read, a value
// that cannot be used, an exchange that failed.
class RunError : public std::runtime_error
{
public:
    explicit RunError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The state of one run: the options as read, the company's and pay lines' figures, the fields
// of the current records and the open tax exchange.
class RunContext
{
public:
    RunContext(TFormdata &dm, const RunOptions &options, RunProgress &progress, RunTimings *timings);

    TFormdata &dm;
    const RunOptions &options;
    RunProgress &progress;
    RunTimings *timings;
    TaxTableSession *tax = nullptr; // open while PAYE is computed

    // Numbers of the options, empty when the text is not a number.
    std::optional<double> minimumQuantity, fixedAmount, percentage, hoursPerDay, hoursPerLeaveHour;
    double skillsRate = 0; // 0 when the percentage is not a number

    // The company record.
    QString taxTableCountry; // BelastingTabelle
    double uifFactor = 0;    // of the monthly unemployment-insurance ceiling
    double periodsPerYear = 0;
    int taxYear = 0;

    // The pay lines, REKENING in line order.
    struct Line
    {
        int no = 0;
        double wvf = 0, bel = 0, vakb = 0;
        std::array<double, 6> rek{}; // Rek14 to Rek19
    };
    QList<Line> lines;
    double floor12 = 0, ceiling12 = 0;          // unemployment insurance, the ceiling for the period
    double uifRate = 0;                         // the earning lines' highest WVF: the cap's share of it
    std::array<double, 7> floors{}, ceilings{}; // accounts 13 to 19

    // The current pay-sheet record (Table16).
    struct Sheet
    {
        platform::db::Field *nommer, *betaal, *lbs, *wvf, *vakbond, *medcapped, *belasbareBedr,
            *creditGranted, *sdlCalcTot, *sdlAmount, *verlofink, *bv, *verlofbal, *leaveHrs, *netto, *nKleing,
            *aBeskr9;
        std::array<platform::db::Field *, 10> hoev, tarief, bedr, bedrag, aVas,
            kode; // kode: Kode11 to Kode20
    } sheet{};
    // The earning amounts Bedr1 to Bedr10 as the bonus step left them; no later step changes a
    // quantity or tariff.
    std::array<double, 10> earnings{};
    void readEarnings();

    // The employee of the current record (Table12).
    struct Employee
    {
        platform::db::Field *geboortedatum, *verlofinkrement, *skillsDev;
        std::array<platform::db::Field *, 6> leaveTotals; // Verlofopgehoop, BV, OV, SV, MV, ASV
    } employee{};
    // The employee's leave rows (Table34): Inkrement, BV, OV, SV, MV, ASV.
    std::array<platform::db::Field *, 6> leave{};

    // A value written only where it differs, so an unchanged field is not recomputed or stored.
    static void set(platform::db::Field *field, double value);
    static void setText(platform::db::Field *field, const QString &value);
    // A number of the options that a step needs; a conversion error when it is not one.
    double need(const std::optional<double> &number, const QString &text) const;

    struct NoteEmployees
    {
        QString text;
        QList<int> employees;
    };
    QList<NoteEmployees> notes; // in the order first seen
    int employeeNumber = 0;     // Nommer of the current record
    void addNote(const QString &note);
};

// Advances a bar when the step ends, also when it fails.
class BarStep
{
public:
    BarStep(RunProgress &progress, RunBar bar) : progress_(progress), bar_(bar) {}
    ~BarStep()
    {
        if (active_)
            progress_.step(bar_);
    }
    void cancel() { active_ = false; }
    BarStep(const BarStep &) = delete;
    BarStep &operator=(const BarStep &) = delete;

private:
    RunProgress &progress_;
    RunBar bar_;
    bool active_ = true;
};

double uifPeriodFactor(const QString &betaalPeriode);
double periodsPerYear(const QString &betaalPeriode);

void CalcAttendanceBonus(RunContext &run);
void CalcLeaveIncrementByHours(RunContext &run);
void CalcLeaveIncrementFromEmployee(RunContext &run);
void CalcUifAndFormulas(RunContext &run);
void CalcPaye(RunContext &run);
void CalcSkillsLevy(RunContext &run);
void CalcRounding(RunContext &run);
void UpdateLeaveBalances(RunContext &run);

} // namespace payrun
