// The clock work of a payroll of N workers made from the installed template set in a folder under
// the current directory (a disk, as a payroll folder is): clock number = employee number, every
// fifth worker with a second clock number that its punches carry; the period 1 to 31 March 2023;
// 127 punches a worker through the engine (weekdays IN 07:00, OUT 12:00, IN 13:00, OUT 17:00,
// Saturdays IN 07:00, OUT 12:00, and "BO5" at 10:00 each of those days). Without a screen it runs
//     reset all: N workers in X.XX s     the attendance register of every worker
//     fill names: N workers in X.XX s    every punch named after its worker
//     chronological: N workers in X.XX s IN, OUT, IN ... per name over the month
//     time slots: N workers in X.XX s    the statuses by the default time slots
//     read flashdrive: N workers in X.XX s  the month's punches again, from a layout-1 file
//     doubles: N workers in X.XX s       the double clockings of 6 minutes looked for
//     autocreate: N workers in X.XX s    every clock number made the employee number again
//     csv import: N workers in X.XX s    the month's punches again, from a CSV clock file
//     mobile import: N workers in X.XX s the month's punches again, from a mobile clocking file
//     autocreate mobile: N workers in X.XX s  every second clock number made from the mobile number
//     summarize N: hours H s, day totals T s   the hours of every register day and the day totals
//     recalc overtime: N workers in X.XX s     the overtime after 45 full hours
//     weekly list: N workers in X.XX s   "Print" of week 1 without its preview
//     detail pdf: N workers in X.XX s    "Save Clock Data", 31 register rows a worker
//     history export: N workers in X.XX s  Klok_geskiedenis.csv of every punch
// and exits non-zero unless the register holds 31 rows a worker, every punch its worker's name,
// each later step leaves what it should, and the first and last worker hold Hoev1 184 and Hoev2
// 20 after the day totals (23 weekdays of 8 normal hours, 4 Saturdays of 5 overtime). The hours
// run on register rows given the punches' pairs directly, weekdays of 9 normal hours (lunch in)
// and weekends of none. The flash-drive and CSV files carry the employee number as every punch's
// clock number (the second clock numbers do not fit the flash drive's five columns), the mobile
// file the worker's mobile number. Each file's punches lie some seconds after the month's, so that
// each adds the month's punches once more (a punch already stored is not stored again); the CSV
// and mobile files are read into copies of the punch table as it held the month, each in a home
// folder of its own.
// Usage: bench_clock [sizes]   (default 1000 10000; the targets for 10,000: the register reset and
// the name fill under 20 s each, the later steps under 30 s each, hours and day totals together
// under 15 s, recalc overtime under 5 s, weekly list under 5 s, detail pdf under 30 s, history
// export under 10 s). It also exits non-zero unless the PDF names every worker (read back with
// pdftotext) and the export holds two heading lines and one a punch.

#include "ScratchPayroll.h"

#include "attendance/logic/ClockReports.h"
#include "attendance/logic/ClockResets.h"
#include "attendance/logic/ClockWork.h"
#include "attendance/logic/MobileClock.h"
#include "attendance/logic/DayHours.h"
#include "attendance/logic/PayPeriodCalendar.h"
#include "attendance/logic/PunchFiles.h"
#include "attendance/logic/PunchImports.h"
#include "attendance/logic/PunchStatus.h"
#include "attendance/logic/Punches.h"

#include "data/logic/SharedState.h"
#include "data/logic/ShellState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/Paths.h"

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using platform::db::Table;

namespace {

const QDate kBegin(2023, 3, 1), kEnd(2023, 3, 31);

struct Quiet : attendance::ClockProgress
{
    void start(int) override {}
    void step() override {}
    void reset() override {}
};

QString clockNumberOf(int worker)
{
    return worker % 5 == 0 ? QStringLiteral("M%1").arg(worker) : QString::number(worker);
}

QString nameOf(int worker)
{
    return QStringLiteral("Werker %1").arg(worker);
}

void set(Table &t, const char *field, const QVariant &value)
{
    t.fieldByName(QString::fromLatin1(field)).setValue(value);
}

void makePayroll(const QString &home, const QString &payroll, int workers)
{
    bench::newPayroll(home, payroll);
    {
        platform::db::Transaction unit(payroll, {QStringLiteral("FIRMA.DB"), QStringLiteral("PERIODES.DB"),
                                                 QStringLiteral("BSTAAT.DB")});
        Table firma(payroll, QStringLiteral("FIRMA.DB"));
        firma.open();
        firma.first();
        firma.isEmpty() ? firma.append() : firma.edit();
        set(firma, "Periode", 1);
        set(firma, "BPerDatum", kBegin);
        set(firma, "EPerDatum", kEnd);
        firma.post();
        Table periods(payroll, QStringLiteral("PERIODES.DB"));
        periods.open();
        periods.append();
        set(periods, "Periodenr", 1);
        set(periods, "Begindatum", kBegin);
        set(periods, "Einddatum", kEnd);
        periods.post();
        Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
        sheet.open();
        for (int n = 1; n <= workers; ++n) {
            sheet.append();
            set(sheet, "Nommer", n);
            set(sheet, "Naam", nameOf(n));
            set(sheet, "Magneetnr", QString::number(n));
            if (n % 5 == 0)
                set(sheet, "Alfanommer", clockNumberOf(n));
            set(sheet, "1M", 8.0);
            set(sheet, "W1tot", 40.0);
            sheet.post();
        }
        unit.commit();
    }

    // The month's punches as a clock gives them: day by day, worker by worker.
    platform::db::Transaction unit(home, {QStringLiteral("Data.db")});
    Table punches(home, QStringLiteral("Data.db"));
    punches.open();
    const QList<std::pair<QTime, QString>> weekday{{QTime(7, 0), QStringLiteral("IN")},
                                                   {QTime(10, 0), QStringLiteral("BO5")},
                                                   {QTime(12, 0), QStringLiteral("OUT")},
                                                   {QTime(13, 0), QStringLiteral("IN")},
                                                   {QTime(17, 0), QStringLiteral("OUT")}};
    const QList<std::pair<QTime, QString>> saturday{{QTime(7, 0), QStringLiteral("IN")},
                                                    {QTime(10, 0), QStringLiteral("BO5")},
                                                    {QTime(12, 0), QStringLiteral("OUT")}};
    for (QDate day = kBegin; day <= kEnd; day = day.addDays(1)) {
        if (day.dayOfWeek() == Qt::Sunday)
            continue;
        const auto &times = day.dayOfWeek() == Qt::Saturday ? saturday : weekday;
        for (const auto &[time, status] : times)
            for (int n = 1; n <= workers; ++n) {
                punches.append();
                set(punches, "Datum", day);
                set(punches, "Tyd", time);
                set(punches, "Magneetnr", clockNumberOf(n));
                set(punches, "Status", status);
                punches.post();
            }
    }
    unit.commit();
}

// Every register row counted, and every punch named after the worker of its number.
bool checked(const QString &home, const QString &payroll, int workers)
{
    Table reg(payroll, QStringLiteral("register.db"));
    reg.open();
    const int rows = reg.recordCount();
    Table punches(home, QStringLiteral("Data.db"));
    punches.open();
    int wrong = 0, total = 0;
    QHash<QString, QString> names;
    for (int n = 1; n <= workers; ++n)
        names.insert(clockNumberOf(n), nameOf(n));
    for (punches.first(); !punches.eof(); punches.next(), ++total)
        wrong += punches.fieldByName(QStringLiteral("Naam")).asString() !=
                 names.value(punches.fieldByName(QStringLiteral("Magneetnr")).asString());
    const bool ok = rows == 31 * workers && total == 127 * workers && wrong == 0;
    if (!ok)
        std::fprintf(stderr, "register rows %d (want %d), punches %d (want %d), %d without their name\n",
                     rows, 31 * workers, total, 127 * workers, wrong);
    return ok;
}

void report(const char *step, int workers, const QElapsedTimer &timer)
{
    std::printf("%s: %d workers in %.2f s\n", step, workers, double(timer.nsecsElapsed()) / 1e9);
    std::fflush(stdout);
}

// The statuses of the punches at a time of day (every punch for an invalid time), counted.
QHash<QString, int> statusesAt(Table &punches, const QTime &time)
{
    QHash<QString, int> counts;
    for (punches.first(); !punches.eof(); punches.next())
        if (!time.isValid() || punches.fieldByName(QStringLiteral("Tyd")).asTime() == time)
            ++counts[punches.fieldByName(QStringLiteral("Status")).asString()];
    return counts;
}

bool expect(bool holds, const char *what)
{
    if (!holds)
        std::fprintf(stderr, "%s\n", what);
    return holds;
}

QString mobileOf(int worker)
{
    return QStringLiteral("08%1").arg(worker, 8, 10, QLatin1Char('0'));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// The CSV and mobile imports of the month's punches and the second clock numbers from the mobile
// numbers, each timed.
bool importSteps(TFormdata &dm, const QString &monthHome, const QString &payroll, int workers)
{
    Quiet progress;
    bool ok = true;
    QList<std::pair<QDate, QTime>> stamps; // the month's punch times of one worker
    for (QDate day = kBegin; day <= kEnd; day = day.addDays(1)) {
        if (day.dayOfWeek() == Qt::Sunday)
            continue;
        for (const QTime &time : {QTime(7, 0), QTime(10, 0), QTime(12, 0), QTime(13, 0), QTime(17, 0)})
            if (day.dayOfWeek() != Qt::Saturday || time <= QTime(12, 0))
                stamps << std::pair{day, time};
    }
    const int month = int(stamps.size()) * workers;
    // Each import goes into a home folder of its own whose punch table holds the month.
    const auto homeWithTheMonth = [&](const char *name) {
        const QString folder = QDir(payroll).filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        platform::db::TableFiles::copy(monthHome, QStringLiteral("Data.db"), folder);
        return folder;
    };
    const QString csvHome = homeWithTheMonth("csv-home");
    Table punches(csvHome, QStringLiteral("Data.db"));
    punches.setIndexName(QStringLiteral("Tydorder"));
    punches.open();
    const int before = punches.recordCount();
    ok = expect(before == month, "the month's punches are not in the copy") && ok;

    QByteArray csv = "Date,Time,Terminal Id,User Id,Employee Name,Employee ID,Class\r\n";
    for (const auto &[day, time] : stamps)
        for (int n = 1; n <= workers; ++n)
            csv += (day.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(',') +
                    time.addSecs(2).toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(",1,%1,").arg(n) +
                    nameOf(n) + QStringLiteral(",%1,User\r\n").arg(n))
                       .toLatin1();
    const QString csvFile = QDir(payroll).filePath(QStringLiteral("clock.csv"));
    if (!writeFile(csvFile, csv))
        return expect(false, "the CSV file could not be written");
    QElapsedTimer timer;
    timer.start();
    attendance::ImportPunchFile(punches, csvFile, attendance::PunchFileKind::Csv);
    report("csv import", workers, timer);
    punches.refresh();
    ok =
        expect(punches.recordCount() == before + month, "the CSV file did not add the month's punches") && ok;

    QByteArray mobile;
    for (const auto &[day, time] : stamps)
        for (int n = 1; n <= workers; ++n)
            mobile += (attendance::mobileClockNumber(mobileOf(n)) + QLatin1Char(',') +
                       QDateTime(day, time.addSecs(3)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                       QStringLiteral(",IN,-26.001,28.002\r\n"))
                          .toLatin1();
    const QString mobileFile = QDir(payroll).filePath(QStringLiteral("sss.txt"));
    if (!writeFile(mobileFile, mobile))
        return expect(false, "the mobile file could not be written");
    punches.close();
    const QString mobileHome = homeWithTheMonth("mobile-home");
    Table mobilePunches(mobileHome, QStringLiteral("Data.db"));
    mobilePunches.setIndexName(QStringLiteral("Tydorder"));
    mobilePunches.open();
    timer.restart();
    const int counter = attendance::ReadMobileFile(mobilePunches, mobileFile, mobileHome, kEnd, 1,
                                                   QStringLiteral("-26.000"), QStringLiteral("28.000"));
    report("mobile import", workers, timer);
    mobilePunches.refresh();
    ok = expect(mobilePunches.recordCount() == before + month,
                "the mobile file did not add the month's punches") &&
         ok;
    ok = expect(QFile::exists(QDir(mobileHome).filePath(attendance::mobileBackupFileName(kEnd, counter))),
                "the mobile file left no backup") &&
         ok;
    mobilePunches.close();

    {
        platform::db::Transaction unit(payroll, {QStringLiteral("AANSTEL.DB")});
        Table employees(payroll, QStringLiteral("AANSTEL.DB"));
        employees.open();
        for (int n = 1; n <= workers; ++n) {
            employees.append();
            set(employees, "Nommer", n);
            set(employees, "Cell", mobileOf(n));
            employees.post();
        }
        unit.commit();
    }
    timer.restart();
    attendance::AutocreateMobileNumbers(dm.Table16, progress);
    report("autocreate mobile", workers, timer);
    int numbered = 0;
    for (dm.Table16.first(); !dm.Table16.eof(); dm.Table16.next())
        numbered += dm.Table16.fieldByName(QStringLiteral("Alfanommer")).asString() ==
                    attendance::mobileClockNumber(
                        mobileOf(dm.Table16.fieldByName(QStringLiteral("Nommer")).asInteger()));
    ok = expect(numbered == workers, "not every second clock number is the mobile number") && ok;
    return ok;
}

// The status commands, a flash-drive file of the month's punches, the double clockings and the
// clock numbers, each timed.
bool laterSteps(TFormdata &dm, const QString &home, const QString &payroll, int workers)
{
    Quiet progress;
    // The punch table as it holds the month, for the imports at the end.
    const QString monthHome = QDir(payroll).filePath(QStringLiteral("month-home"));
    QDir().mkpath(monthHome);
    platform::db::TableFiles::copy(home, QStringLiteral("Data.db"), monthHome);
    Table punches(home, QStringLiteral("Data.db"));
    punches.setIndexName(QStringLiteral("Tydorder"));
    punches.open();
    const int month = punches.recordCount();
    bool ok = true;

    QElapsedTimer timer;
    timer.start();
    attendance::EnterStatusChronologically(punches, dm.Table16);
    report("chronological", workers, timer);
    // Each worker's 127 punches alternate from IN: 64 of them IN.
    ok = expect(statusesAt(punches, {}).value(QStringLiteral("IN")) == 64 * workers,
                "the punches do not alternate IN and OUT per worker") &&
         ok;

    timer.restart();
    attendance::SetStatusByTimeSlots(punches, attendance::ClockSettings().timeSlots, progress);
    report("time slots", workers, timer);
    ok = expect(statusesAt(punches, QTime(17, 0)).value(QStringLiteral("OUT")) == 23 * workers,
                "the 17:00 punches are not OUT after the time slots") &&
         ok;

    // The month's punches as a layout-1 file: the number in columns 1-5, the status in 29.
    QStringList lines;
    for (punches.first(); !punches.eof(); punches.next()) {
        const QString number =
            punches.fieldByName(QStringLiteral("Naam")).asString().section(QLatin1Char(' '), 1);
        const QString status = punches.fieldByName(QStringLiteral("Status")).asString();
        lines << number.rightJustified(5) + QLatin1Char('\t') +
                     punches.fieldByName(QStringLiteral("Datum"))
                         .asDate()
                         .toString(QStringLiteral("yyyy-MM-dd")) +
                     QLatin1Char(' ') +
                     punches.fieldByName(QStringLiteral("Tyd"))
                         .asTime()
                         .addSecs(1)
                         .toString(QStringLiteral("HH:mm:ss")) +
                     QStringLiteral("\t1\t") +
                     (status == QLatin1String("IN")    ? QStringLiteral("0")
                      : status == QLatin1String("OUT") ? QStringLiteral("1")
                                                       : QStringLiteral("2"));
    }
    const QString file = QDir(payroll).filePath(QStringLiteral("ATTLOG.DAT"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(platform::core::encodeLines(lines)) < 0)
            return expect(false, "the flash-drive file could not be written");
    }
    timer.restart();
    const int counter = attendance::ReadAttlogFile(punches, file, 1, home, kEnd, 1);
    report("read flashdrive", workers, timer);
    punches.refresh();
    ok = expect(punches.recordCount() == 2 * month, "the flash-drive file did not add the month's punches") &&
         ok;
    ok = expect(QFile::exists(QDir(home).filePath(attendance::backupFileName(kEnd, counter))),
                "the flash-drive file left no backup") &&
         ok;

    timer.restart();
    const int removed = attendance::RemoveDoubleClockings(punches, 6, progress);
    report("doubles", workers, timer);
    // Another worker's punch lies between a punch and its copy: none is a double in the table's order.
    ok = expect(removed == 0 && punches.recordCount() == 2 * month, "double clockings were removed") && ok;
    punches.close();

    {
        platform::db::Transaction unit(payroll, {QStringLiteral("BSTAAT.DB")});
        Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
        sheet.open();
        for (sheet.first(); !sheet.eof(); sheet.next()) {
            sheet.edit();
            set(sheet, "Magneetnr",
                QStringLiteral("C") + sheet.fieldByName(QStringLiteral("Nommer")).asString());
            sheet.post();
        }
        unit.commit();
    }
    dm.Table16.refresh();
    timer.restart();
    attendance::AutocreateClockNumbers(dm.Table16, progress);
    report("autocreate", workers, timer);
    int numbered = 0;
    for (dm.Table16.first(); !dm.Table16.eof(); dm.Table16.next())
        numbered += dm.Table16.fieldByName(QStringLiteral("Magneetnr")).asString() ==
                    dm.Table16.fieldByName(QStringLiteral("Nommer")).asString();
    ok = expect(numbered == workers, "not every clock number is the employee number") && ok;
    return importSteps(dm, monthHome, payroll, workers) && ok;
}

// The calendar's normal hours: 9 on Monday to Friday, none on Saturday and Sunday.
void setNormalHours(Table &calendar)
{
    platform::db::Transaction unit(calendar.databaseName(), {calendar.tableName()});
    for (calendar.first(); !calendar.eof(); calendar.next()) {
        const int day = calendar.fieldByName(QStringLiteral("Date")).asDate().dayOfWeek();
        calendar.edit();
        set(calendar, "Nhrs", day >= Qt::Monday && day <= Qt::Friday ? 9.0 : 0.0);
        calendar.post();
    }
    unit.commit();
    calendar.first();
}

// Every register row given the pairs of its day's punches: weekdays 07:00-12:00 and 13:00-17:00,
// Saturdays 07:00-12:00.
void givePairs(const QString &payroll)
{
    platform::db::Transaction unit(payroll, {QStringLiteral("register.db")});
    Table reg(payroll, QStringLiteral("register.db"));
    reg.open();
    for (reg.first(); !reg.eof(); reg.next()) {
        const int day = reg.fieldByName(QStringLiteral("Date")).asDate().dayOfWeek();
        if (day == Qt::Sunday)
            continue;
        reg.edit();
        set(reg, "In0", QTime(7, 0));
        set(reg, "Out0", QTime(12, 0));
        if (day != Qt::Saturday) {
            set(reg, "In1", QTime(13, 0));
            set(reg, "Out1", QTime(17, 0));
        }
        reg.post();
    }
    unit.commit();
}

// Hoev1 and Hoev2 of a worker, read through a table object of its own.
std::pair<double, double> quantitiesOf(const QString &payroll, int worker)
{
    Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
    sheet.open();
    if (!sheet.locate({QStringLiteral("Nommer")}, {worker}))
        return {-1, -1};
    return {sheet.fieldByName(QStringLiteral("Hoev1")).asFloat(),
            sheet.fieldByName(QStringLiteral("Hoev2")).asFloat()};
}

// The hours command and the day totals without the screen, then the overtime after 45 hours.
bool hoursSteps(TFormdata &dm, const QString &payroll, int workers)
{
    givePairs(payroll);
    dm.TableRegister.refresh();
    Quiet progress;
    QElapsedTimer timer;
    timer.start();
    attendance::SplitDays(dm, attendance::hoursRule(false, QStringLiteral("60"), QStringLiteral("5"), 30),
                          progress);
    const double hours = double(timer.nsecsElapsed()) / 1e9;
    timer.restart();
    attendance::PostDayTotals(dm, false, 0, progress);
    const double totals = double(timer.nsecsElapsed()) / 1e9;
    std::printf("summarize %d: hours %.2f s, day totals %.2f s\n", workers, hours, totals);
    std::fflush(stdout);
    bool ok = true;
    for (int worker : {1, workers}) {
        const auto [hoev1, hoev2] = quantitiesOf(payroll, worker);
        if (hoev1 != 184 || hoev2 != 20) {
            std::fprintf(stderr, "worker %d holds Hoev1 %g and Hoev2 %g (want 184 and 20)\n", worker, hoev1,
                         hoev2);
            ok = false;
        }
    }

    timer.restart();
    attendance::RecalcOvertime(dm.Table16, 45);
    report("recalc overtime", workers, timer);
    for (int worker : {1, workers})
        ok = expect(quantitiesOf(payroll, worker) == std::pair<double, double>{45, 159},
                    "the overtime after 45 hours is not 159") &&
             ok;
    return ok;
}

// The reports and exports over the hours just worked out.
bool reportSteps(TFormdata &dm, const QString &scratch, const QString &home, const QString &payroll,
                 int workers)
{
    QElapsedTimer timer;
    timer.start();
    attendance::fillWeeklyList(dm, 1, kBegin, {});
    report("weekly list", workers, timer);
    Table list(payroll, QStringLiteral("Name.DB"));
    list.open();
    bool ok = expect(list.recordCount() == workers, "the weekly list does not hold every worker");
    list.close();

    platform::core::setProgramFolder(scratch);
    data::shellState.Stelsel = QStringLiteral("PAYROLL");
    timer.restart();
    const QString pdf = attendance::clockDetailPdf(dm, QStringLiteral(".pdf"));
    report("detail pdf", workers, timer);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    text.waitForFinished(-1);
    const QString all = QString::fromUtf8(text.readAllStandardOutput());
    QSet<int> named;
    const QRegularExpression name(QStringLiteral("\\bWerker (\\d+)\\b"));
    for (auto m = name.globalMatch(all); m.hasNext();)
        named.insert(m.next().captured(1).toInt());
    ok = expect(named.size() == workers && named.contains(1) && named.contains(workers),
                "the detail PDF does not name every worker") &&
         ok;

    Table punches(home, QStringLiteral("Data.db"));
    punches.setIndexName(QStringLiteral("Tydorder"));
    punches.open();
    const QString csv = QDir(payroll).filePath(attendance::ClockHistoryFileName);
    timer.restart();
    attendance::writeClockHistory(csv, punches);
    report("history export", workers, timer);
    QFile in(csv);
    in.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = in.readAll().split('\n');
    ok = expect(lines.size() == 2 + punches.recordCount() + 1 && lines[0] == "Clock Data History\r" &&
                    lines[1] == "Date,Time,ClockNr,Name,Status\r",
                "the history export does not hold its two heading lines and one a punch") &&
         ok;
    return ok;
}

bool run(int workers)
{
    QTemporaryDir scratch(QDir::current().filePath(QStringLiteral("bench_clock-XXXXXX")));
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
    const data::PeriodDates period = attendance::payPeriodBounds(dm);
    attendance::FillPayPeriodCalendar(dm.TableBSUre, period.begin, attendance::HolidayMode::Sunday);
    dm.Table16.open();
    dm.TableRegister.open();
    dm.Tableklokdetail.open();
    dm.TableBSUre.open();
    setNormalHours(dm.TableBSUre);

    Quiet progress;
    QElapsedTimer timer;
    timer.start();
    attendance::ResetAllRegisters(dm, period, progress);
    std::printf("reset all: %d workers in %.2f s\n", workers, double(timer.nsecsElapsed()) / 1e9);
    std::fflush(stdout);

    Table punches(home, QStringLiteral("Data.db"));
    punches.setIndexName(QStringLiteral("Tydorder"));
    punches.open();
    timer.restart();
    attendance::FillNames(dm, punches);
    std::printf("fill names: %d workers in %.2f s\n", workers, double(timer.nsecsElapsed()) / 1e9);
    std::fflush(stdout);
    punches.close();
    bool ok = checked(home, payroll, workers);
    ok = hoursSteps(dm, payroll, workers) && ok;
    ok = laterSteps(dm, home, payroll, workers) && ok;
    ok = reportSteps(dm, scratch.path(), home, payroll, workers) && ok;
    dm.closeAll();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // The report engine measures its fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {1000, 10000};
    bool ok = true;
    for (int workers : sizes) {
        try {
            ok = run(workers) && ok;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
