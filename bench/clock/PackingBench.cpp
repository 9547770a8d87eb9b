// "Reset and Process" without its screen over a month of punches read from a flash-drive file,
// then "Summarize" on the packed rows. See packingBench.

#include "PackingBench.h"

#include "ScratchPayroll.h"

#include "attendance/logic/ClockReports.h"
#include "attendance/logic/ClockResets.h"
#include "attendance/logic/DayHours.h"
#include "attendance/logic/Packing.h"
#include "attendance/logic/PayPeriodCalendar.h"
#include "attendance/logic/PunchFiles.h"
#include "attendance/logic/PunchStatus.h"

#include "data/logic/SharedState.h"
#include "data/logic/ShellState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/Paths.h"
#include "platform/db/Table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

using platform::db::Table;

const QDate kBegin(2023, 3, 1), kEnd(2023, 3, 31);

// The day's punches: time, status character of layout 1.
QList<std::pair<QTime, char>> dayOf(const QDate &day)
{
    if (day.dayOfWeek() == Qt::Sunday)
        return {};
    if (day.dayOfWeek() == Qt::Saturday)
        return {{QTime(7, 0), '0'}, {QTime(10, 0), '2'}, {QTime(12, 0), '1'}};
    return {{QTime(7, 0), '0'},
            {QTime(10, 0), '2'},
            {QTime(12, 0), '1'},
            {QTime(13, 0), '0'},
            {QTime(17, 0), '1'}};
}

// A layout-1 line: the number in columns 1-5, the date and time from column 7, the status in 29.
QString line(int worker, const QDate &day, const QTime &time, char status)
{
    return QString::number(worker).rightJustified(5) + QLatin1Char('\t') +
           day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("\t1\t") + QLatin1Char(status);
}

// The month's 127 punches a worker, day by day and time by time. Worker w's day is shifted by
// 2 x ((w - 1) mod 1799) seconds (under an hour), so every punch lies on an even second and the
// workers of one moment are few; every hundredth punch is followed by its copy a second later,
// the two written last of their moment, so no other card's punch lies between them.
QStringList monthFile(int workers)
{
    QStringList lines;
    qint64 counted = 0;
    for (QDate day = kBegin; day <= kEnd; day = day.addDays(1))
        for (const auto &[base, status] : dayOf(day))
            for (int offset = 0; offset < 2 * 1799; offset += 2) {
                QStringList doubled;
                for (int worker = offset / 2 + 1; worker <= workers; worker += 1799) {
                    const QTime time = base.addSecs(offset);
                    if (++counted % 100 == 0)
                        doubled << line(worker, day, time, status)
                                << line(worker, day, time.addSecs(1), status);
                    else
                        lines << line(worker, day, time, status);
                }
                lines << doubled;
            }
    return lines;
}

// The passes' progress as the run sets it, timed: before the packing the resets, then the
// packing, the day hours and the clean-up.
class PassTimes final : public attendance::PackingProgress
{
public:
    explicit PassTimes(QElapsedTimer &timer) : timer_(timer) {}
    void start(int) override {}
    void startAt(int, int) override { marks_[size_t(std::min(next_++, 1)) + 1] = timer_.nsecsElapsed(); }
    void step() override {}
    void reset() override
    {
        if (next_ == 2)
            marks_[3] = timer_.nsecsElapsed();
    }
    // Seconds from the start to the packing, of the packing, the day hours and the clean-up.
    std::array<double, 4> seconds(qint64 end) const
    {
        const std::array<qint64, 5> at{0, marks_[1], marks_[2], marks_[3], end};
        std::array<double, 4> out{};
        for (size_t i = 0; i < 4; ++i)
            out[i] = double(at[i + 1] - at[i]) / 1e9;
        return out;
    }

private:
    QElapsedTimer &timer_;
    int next_ = 0;
    std::array<qint64, 4> marks_{};
};

bool expect(bool holds, const char *what)
{
    if (!holds)
        std::fprintf(stderr, "packing: %s\n", what);
    return holds;
}

// Every worker's weekday fields 9, Saturday fields 5 and Hoev5 27.
bool packedAsExpected(const QString &payroll, int workers)
{
    Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
    sheet.open();
    std::vector<std::pair<QString, double>> fields;
    const QDate monday = kBegin.addDays(1 - kBegin.dayOfWeek());
    static const char *const codes[] = {"M", "T", "W", "Th", "F", "S", "Su"};
    for (QDate day = kBegin; day <= kEnd; day = day.addDays(1)) {
        const int weekday = day.dayOfWeek();
        if (weekday == Qt::Sunday)
            continue;
        fields.emplace_back(QString::number(int(monday.daysTo(day) / 7) + 1) +
                                QString::fromLatin1(codes[weekday - 1]),
                            weekday == Qt::Saturday ? 5.0 : 9.0);
    }
    int wrong = 0, seen = 0;
    for (sheet.first(); !sheet.eof(); sheet.next(), ++seen) {
        bool ok = sheet.fieldByName(QStringLiteral("Hoev5")).asFloat() == 27;
        for (const auto &[field, hours] : fields)
            ok = ok && sheet.fieldByName(field).asFloat() == hours;
        wrong += !ok;
    }
    if (wrong)
        std::fprintf(stderr, "packing: %d of %d workers without 9 a weekday, 5 a Saturday and Hoev5 27\n",
                     wrong, seen);
    return wrong == 0 && seen == workers;
}

} // namespace

bool packingBench(int workers)
{
    bench::ScratchHome home("bench_clock_packing");
    if (!home.isValid())
        return false;
    const QString payroll = QDir(home.path()).filePath(QStringLiteral("PAYROLL"));
    bench::newPayroll(home.path(), payroll);
    bench::setFirst(payroll, QStringLiteral("FIRMA.DB"), [](Table &firma) {
        firma.fieldByName(QStringLiteral("Periode")).setAsInteger(1);
        firma.fieldByName(QStringLiteral("BPerDatum")).setAsDate(kBegin);
        firma.fieldByName(QStringLiteral("EPerDatum")).setAsDate(kEnd);
    });
    bench::fill(payroll, QStringLiteral("PERIODES.DB"), 1, [](Table &periods, qint64) {
        periods.fieldByName(QStringLiteral("Periodenr")).setAsInteger(1);
        periods.fieldByName(QStringLiteral("Begindatum")).setAsDate(kBegin);
        periods.fieldByName(QStringLiteral("Einddatum")).setAsDate(kEnd);
    });
    bench::fill(payroll, QStringLiteral("BSTAAT.DB"), workers, [](Table &sheet, qint64 i) {
        sheet.fieldByName(QStringLiteral("Nommer")).setAsInteger(int(i + 1));
        sheet.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Werker %1").arg(i + 1));
        sheet.fieldByName(QStringLiteral("Magneetnr")).setAsString(QString::number(i + 1));
    });
    const QString file = QDir(payroll).filePath(QStringLiteral("ATTLOG.DAT"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(platform::core::encodeLines(monthFile(workers))) < 0)
            return expect(false, "the flash-drive file could not be written");
    }

    Table punches(home.path(), QStringLiteral("Data.db"));
    punches.setIndexName(QStringLiteral("Tydorder"));
    punches.open();
    QElapsedTimer timer;
    timer.start();
    attendance::ReadAttlogFile(punches, file, 1, home.path(), kEnd, 1);
    const double import = double(timer.nsecsElapsed()) / 1e9;
    punches.refresh();

    data::resetSharedState();
    TFormdata dm;
    dm.setPayrollFolder(payroll);
    const data::PeriodDates period = attendance::payPeriodBounds(dm);
    attendance::FillPayPeriodCalendar(dm.TableBSUre, period.begin, attendance::HolidayMode::Sunday);
    for (Table *t : {&dm.Table16, &dm.TableRegister, &dm.Tableklokdetail, &dm.TableBSUre})
        t->open();

    // "Reset and Process": both resets answered Yes, "Qty5" ticked.
    attendance::PackingRun run;
    run.start = period.begin;
    run.period = period;
    run.progressHead = 50;
    run.counts = {true, false, false, false};
    timer.restart();
    PassTimes times(timer);
    run.resetDayGrid = attendance::shownEmployees(dm.Table16);
    run.dayGridRecords = dm.Table16.recordCount();
    attendance::RemoveDoubleClockings(punches, 6, times);
    const int left = punches.recordCount();
    run.resetRegisters = [&] { attendance::resetAllRegistersWithin(dm, period, times); };
    attendance::PackPunches(dm, dm.TableRegister, punches, run, times);
    const std::array<double, 4> passes = times.seconds(timer.nsecsElapsed());

    platform::core::setProgramFolder(home.path());
    data::shellState.Stelsel = QStringLiteral("PAYROLL");
    timer.restart();
    attendance::clockDetailPdf(dm, QStringLiteral("_RAW.pdf"));
    const double report = double(timer.nsecsElapsed()) / 1e9;
    std::printf("workers %d: punches %d, import %.2f s, reset %.2f s, packing %.2f s, day hours %.2f s, "
                "clean-up %.2f s, raw report %.2f s\n",
                workers, left, import, passes[0], passes[1], passes[2], passes[3], report);
    std::fflush(stdout);
    bool ok = expect(left == 127 * workers, "the punches left after the doubles are not 127 a worker");
    ok = packedAsExpected(payroll, workers) && ok;

    attendance::ClockProgress &quiet = times;
    timer.restart();
    attendance::SplitDays(dm, attendance::hoursRule(false, QStringLiteral("60"), QStringLiteral("5"), 30),
                          quiet);
    const double hours = double(timer.nsecsElapsed()) / 1e9;
    timer.restart();
    attendance::PostDayTotals(dm, false, 0, quiet);
    const double totals = double(timer.nsecsElapsed()) / 1e9;
    std::printf("summarize %d: hours %.2f s, day totals %.2f s\n", workers, hours, totals);
    std::fflush(stdout);
    dm.closeAll();
    return ok;
}
