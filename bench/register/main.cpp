// The weekly hours register's commands over a payroll of N workers made from the installed
// template set in a folder under the current directory (a disk, as a payroll folder is): every
// worker with Monday 12, Tuesday 6, Wednesday to Friday 9 and Saturday 5 hours in weeks 1 to 8,
// written again (untimed) before each timed run that needs it. Without a screen it runs
//     fill: N workers in X.XX s        Monday of week 1 := 8 for every worker
//     reset all: N workers in X.XX s   the 88 register fields blank for every worker
//     daily: N workers in X.XX s       "Overtime daily basis" on the pattern written again
//     full hours: N workers in X.XX s  "Overtime after full hours" over those totals
//     post days: N workers in X.XX s   the totals posted, hours to days by 9 a day
//     post hours: N workers in X.XX s  the same totals posted as hours
//     special: N workers in X.XX s     "Special calculation" of all eight weeks
//     special post: N workers in X.XX s  the daily-rate layout (Tarief1 180, Tarief3 20, 9 a day)
//     add week6: N workers in X.XX s   week 1's split added to its special totals
//     lunch: N workers in X.XX s       30 minutes of lunch off weeks 1 to 5
//     hours-worked fill: N workers in X.XX s  UreGewerk := Hoev1 x 9
// and exits non-zero unless the first and last worker then hold 8 in 1M with blank week-1
// totals, after the reset every register field of every worker is blank, week 1 is 50/42/8/0
// (total/normal/rate 1/rate 2) after the daily totals and 50/45/5/0 after the full hours,
// Hoev1 is 30 after posting days and 270 after posting hours, week 1 is 45/42/3/0 after the
// special calculation, Hoev6 24 and Tarief6 26.6667 after the special post, week 1 95/84/6/0
// after adding week 6, W1N 81 and W2N 39 after the lunch, and UreGewerk 336 after the fill.
// Usage: bench_register [workers]   (default 10000; the target for 10,000 is under 2 s each)

#include "ScratchPayroll.h"

#include "attendance/logic/RegisterPasses.h"

#include "data/logic/RegisterFields.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>

using platform::db::Table;

namespace {

// Yes to the question, the hours typed; nothing shown.
struct Answers : attendance::RegisterDialogue
{
    QString hours;
    void tell(attendance::RegisterMessage, const QString &text) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    bool askYesNo(attendance::RegisterMessage, const QString &) override { return true; }
    std::optional<QString> inputBox(const QString &, const QString &, const QString &) override
    {
        return hours;
    }
    void showProgress(int) override {}
    void stepProgress() override {}
    void hideProgress() override {}
};

const double kPattern[data::RegisterDays] = {12, 6, 9, 9, 9, 5, 0};

void makePayroll(const QString &home, const QString &payroll, int workers)
{
    bench::newPayroll(home, payroll);
    platform::db::Transaction unit(payroll, {QStringLiteral("BSTAAT.DB")});
    Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
    sheet.open();
    for (int n = 1; n <= workers; ++n) {
        sheet.append();
        sheet.fieldByName(QStringLiteral("Nommer")).setAsInteger(n);
        sheet.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Werker %1").arg(n));
        sheet.fieldByName(QStringLiteral("Tarief1")).setAsFloat(180);
        sheet.fieldByName(QStringLiteral("Tarief3")).setAsFloat(20);
        sheet.post();
    }
    unit.commit();
}

// The day pattern into every worker's weeks 1 to 8, their totals blank.
void writePattern(const QString &payroll)
{
    platform::db::Transaction unit(payroll, {QStringLiteral("BSTAAT.DB")});
    Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
    sheet.open();
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        sheet.edit();
        for (int week = 1; week <= data::RegisterWeeks; ++week)
            for (int day = 0; day < data::RegisterDays; ++day)
                if (kPattern[day] != 0)
                    sheet.fieldByName(data::registerDayField(week, day)).setAsFloat(kPattern[day]);
        sheet.post();
    }
    unit.commit();
}

bool filled(Table &sheet, const char *which)
{
    const QStringList totals = data::registerWeekFields(1).mid(data::RegisterDays);
    bool ok = sheet.fieldByName(QStringLiteral("1M")).asFloat() == 8;
    for (const QString &total : totals)
        ok = ok && sheet.fieldByName(total).isNull();
    if (!ok)
        std::fprintf(stderr, "the %s worker was not filled\n", which);
    return ok;
}

bool checkedFill(const QString &payroll)
{
    Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
    sheet.open();
    sheet.first();
    bool ok = filled(sheet, "first");
    sheet.last();
    return filled(sheet, "last") && ok;
}

bool checkedReset(const QString &payroll, int workers)
{
    Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
    sheet.open();
    int records = 0, kept = 0;
    const QStringList fields = data::registerFields();
    for (sheet.first(); !sheet.eof(); sheet.next(), ++records)
        for (const QString &field : fields)
            kept += !sheet.fieldByName(field).isNull();
    if (records != workers || kept != 0)
        std::fprintf(stderr, "%d records (want %d), %d register fields not blank\n", records, workers, kept);
    return records == workers && kept == 0;
}

// The fields of the first and the last worker hold the values.
bool firstAndLastHold(const QString &payroll, const QStringList &fields, const QList<double> &values,
                      const char *after)
{
    Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
    sheet.open();
    bool ok = true;
    for (const bool first : {true, false}) {
        first ? sheet.first() : sheet.last();
        for (qsizetype k = 0; k < fields.size(); ++k) {
            const double got = sheet.fieldByName(fields[k]).asFloat();
            if (std::abs(got - values[k]) > 1e-9) {
                std::fprintf(stderr, "after %s the %s worker's %s is %g (want %g)\n", after,
                             first ? "first" : "last", qPrintable(fields[k]), got, values[k]);
                ok = false;
            }
        }
    }
    return ok;
}

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

bool run(int workers)
{
    QTemporaryDir scratch(QDir::current().filePath(QStringLiteral("bench_register-XXXXXX")));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder under %s\n", qPrintable(QDir::currentPath()));
        return false;
    }
    const QString home = scratch.filePath(QStringLiteral("home"));
    bench::installHome(home);
    const QString payroll = scratch.filePath(QStringLiteral("PAYROLL"));
    QDir().mkpath(payroll);
    makePayroll(home, payroll, workers);

    data::resetSharedState();
    TFormdata dm;
    dm.setPayrollFolder(payroll);
    Answers answers;
    answers.hours = QStringLiteral("8");
    bool ok = true;

    writePattern(payroll);
    dm.Table16.open();
    QElapsedTimer timer;
    timer.start();
    ok = attendance::fillRegisterDay(dm.Table16, 1, data::Monday, answers) && ok;
    std::printf("fill: %d workers in %.2f s\n", workers, seconds(timer));
    std::fflush(stdout);
    ok = checkedFill(payroll) && ok;

    dm.Table16.close();
    writePattern(payroll);
    dm.Table16.open();
    timer.restart();
    ok = attendance::resetRegister(dm.Table16, 0, answers) && ok;
    std::printf("reset all: %d workers in %.2f s\n", workers, seconds(timer));
    std::fflush(stdout);
    dm.Table16.close();
    ok = checkedReset(payroll, workers) && ok;

    writePattern(payroll);
    dm.Table16.open();
    dm.TableBSUre.open();
    // Each on the totals the one before left.
    const QStringList weekOne = data::registerWeekFields(1).mid(data::RegisterDays);
    const QStringList hoev1{QStringLiteral("Hoev1")};
    const struct
    {
        const char *what;
        std::function<bool()> command;
        QStringList fields;
        QList<double> values;
    } steps[] = {
        {"daily",
         [&] {
             return attendance::computeOvertimeTotals(dm.Table16, dm.TableBSUre,
                                                      attendance::OvertimeMethod::Daily, answers);
         },
         weekOne,
         {50, 42, 8, 0}},
        {"full hours",
         [&] {
             return attendance::computeOvertimeTotals(dm.Table16, dm.TableBSUre,
                                                      attendance::OvertimeMethod::FullHours, answers);
         },
         weekOne,
         {50, 45, 5, 0}},
        {"post days",
         [&] { return attendance::postRegisterTotals(dm.Table16, true, QStringLiteral("9"), answers); },
         hoev1,
         {30}},
        {"post hours",
         [&] { return attendance::postRegisterTotals(dm.Table16, false, QStringLiteral("9"), answers); },
         hoev1,
         {270}},
        {"special",
         [&] { return attendance::computeSpecialTotals(dm.Table16, dm.TableBSUre, answers); },
         weekOne,
         {45, 42, 3, 0}},
        {"special post",
         [&] { return attendance::specialPost(dm.Table16, QStringLiteral("9"), answers); },
         {QStringLiteral("Hoev6"), QStringLiteral("Tarief6")},
         {24, 26.6667}},
        {"add week6",
         [&] { return attendance::addWeekOneSpecial(dm.Table16, dm.TableBSUre, answers); },
         weekOne,
         {95, 84, 6, 0}},
        {"lunch",
         [&] {
             answers.hours = QStringLiteral("30");
             return attendance::deductLunch(dm.Table16, answers);
         },
         {QStringLiteral("W1N"), QStringLiteral("W2N")},
         {81, 39}},
        {"hours-worked fill",
         [&] { return attendance::fillHoursWorked(dm.Table16, QStringLiteral("9"), answers); },
         {QStringLiteral("UreGewerk")},
         {336}},
    };
    for (const auto &step : steps) {
        timer.restart();
        ok = step.command() && ok;
        std::printf("%s: %d workers in %.2f s\n", step.what, workers, seconds(timer));
        std::fflush(stdout);
        ok = firstAndLastHold(payroll, step.fields, step.values, step.what) && ok;
    }
    dm.closeAll();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int workers = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    if (workers <= 0) {
        std::fprintf(stderr, "usage: bench_register [workers]\n");
        return 2;
    }
    try {
        return run(workers) ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
