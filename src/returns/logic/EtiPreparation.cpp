/*
 * Fills two working tables of a payroll: one row per employee and pay period with gross, ETI and
 * hours, and one per employee and month that sums them over the month's range of periods. Each
 * command near the end asks for confirmation, then runs a Preparation object inside asOneUnit, so
 * one transaction covers its writes and an exception becomes a Failed result. The order matters:
 * periods and employees are read first, then the history, then rows are reset or extended, then
 * the lookup pass gathers period values in memory for the monthly pass. The new month ranges reach
 * the shared data::etiState only after a commit.
 */
#include "returns/logic/EtiPreparation.h"

#include "returns/logic/EtiErrors.h"
#include "returns/logic/EtiMonths.h"

#include "data/logic/EtiState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Currency.h"
#include "platform/db/Filter.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

namespace returns {

namespace {

using platform::core::Currency;
using platform::db::Field;
using platform::db::Table;
using platform::db::where;

// The day an empty date reads as.
const QDate kZeroDate(1899, 12, 30);
// The first day that counts for earlier employments.
const QDate kFirstIncentiveDay(2013, 10, 1);
// The end of a month whose last period is not in PERIODES.
const QDate kNoMonthEnd(2000, 1, 1);

constexpr int kEtiAccount = 24;
// The range must stay within 1 to 10: readAmounts uses account - 1 as the index into the ten
// EtiAccountFlags.
constexpr int kPaidFirstAccount = 1;
constexpr int kPaidLastAccount = 10;
// Employee numbers bound to one delete.
constexpr qsizetype kDeleteChunk = 500;
// The longest a pass runs without letting messages through.
constexpr qint64 kMessageIntervalMs = 100;

// The employee number goes by three field names: Nommer in the employee master and the pay sheets,
// Klok in the per-period rows and the history, No in the monthly rows.
const QString kNr = QStringLiteral("Nr");
const QString kNommer = QStringLiteral("Nommer");
const QString kKlok = QStringLiteral("Klok");
const QString kPeriode = QStringLiteral("Periode");
const QString kNo = QStringLiteral("No");
const QString kMonth = QStringLiteral("Month");
const QString kStartPer = QStringLiteral("StartPer");
const QString kEndPer = QStringLiteral("EndPer");
const QString kGross = QStringLiteral("Gross");
const QString kEti = QStringLiteral("ETI");

// Gives an empty date a value that can be compared and counted from. It sorts before any real pay
// date, which etiStartDate relies on to pass over employments that are still open.
QDate asRead(const QDate &date)
{
    return date.isValid() ? date : kZeroDate;
}

// Keeps an empty field as an invalid QDate instead of the zero date, so dateValue can write it
// back as empty.
QDate dateOf(const Field &field)
{
    return field.isNull() ? QDate() : field.asDate();
}

// An empty number reads as 0, which the monthly pass takes as "no period".
int intOf(const Field &field)
{
    return field.isNull() ? 0 : field.asInteger();
}

// Packs the employee into the high 32 bits and the period into the low 32, so employee 7 and
// period 3 give 7 * 2^32 + 3 = 30064771075. Going through quint32 keeps a negative period from
// spilling its sign bits into the employee's half.
quint64 keyOf(int employee, int period)
{
    return (quint64(quint32(employee)) << 32) | quint32(period);
}

// Lets the passes skip the edit and post of rows that already hold the right values. Empty is not
// the same as zero here: an empty field differs from a wanted 0, so the 0 is written, while a null
// wanted value matches only an empty field.
bool differs(const Field &field, const QVariant &wanted)
{
    if (wanted.isNull())
        return !field.isNull();
    return field.isNull() || field.value() != wanted;
}

QVariant dateValue(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// A table step out of step with the pay periods; the unit of work is rolled back.
class OutOfStep : public std::runtime_error
{
public:
    // The text is not shown to the user; asOneUnit replaces it with etiTablesOutOfStepText.
    OutOfStep() : std::runtime_error("out of step") {}
};

// A refusal before anything is written.
class Refusal : public std::runtime_error
{
public:
    // The text is stored as UTF-8 by toStdString, so text() has to decode it as UTF-8 to get the
    // same characters back.
    explicit Refusal(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// One pay period as read by readPeriods. The list keeps the table's key order, and extend compares
// an employee's rows with it position by position.
struct PayPeriod
{
    int number = 0;
    QDate begin, end; // null when empty
    QString opdateer;
};

struct Employee
{
    int number = 0;
    QString name;
    double werksure = 0;
    // Index 0 is month 1. The monthly pass copies the month's mark into DisQ.
    std::array<bool, 12> marks{};
    // Read for the January preparation only; in the other commands it stays 0.
    int emonth = 0; // Oorpakgrootte as a whole number
};

// One employee's history totals for one period. An employee and period without history lines gets
// a default one from the hash lookup, which then overwrites older amounts in the row.
struct PeriodAmounts
{
    Currency gross, eti;
};

// Raw sums of Hoev1 and UreGewerk; periodHours decides later which of the two counts.
struct SheetSums
{
    Currency days, hours;
};

// One per-period row's values as the monthly pass sums them.
struct PeriodValues
{
    int period = 0;
    // The hours are the result of periodHours already, taken to four decimals, so the monthly sum
    // adds rounded values.
    Currency gross, eti, hours;
};

// One stage of progress: the caption and bar for its life, the bar stepped once per employee,
// messages let through at most every 100 ms in between.
class Stage
{
public:
    // Stages are opened one after the other, not nested: reset and extend put the first in a block
    // of its own so that it ends before the next begins.
    Stage(EtiPreparationUi &ui, const QString &caption, int employees) : ui_(ui)
    {
        ui_.beginStage(caption, employees);
        timer_.start();
    }
    // Ending the stage in the destructor also closes it when an exception leaves the pass.
    ~Stage() { ui_.endStage(); }
    Stage(const Stage &) = delete;
    Stage &operator=(const Stage &) = delete;

    void step(const QString &label = {})
    {
        ui_.step(label);
        // The clock is looked at only when a step is made, so one long step is not interrupted.
        // With 100 ms between calls a large payroll does not spend its time handling messages.
        if (timer_.elapsed() >= kMessageIntervalMs) {
            ui_.letMessagesThrough();
            timer_.restart();
        }
    }

private:
    EtiPreparationUi &ui_;
    QElapsedTimer timer_;
};

// The paid posted pay sheets' sums per employee and period, each value taken to four decimals; with
// `only`, those of one employee and period.
QHash<quint64, SheetSums> sheetSums(const QString &folder, const QString &table,
                                    std::optional<std::pair<int, int>> only = std::nullopt)
{
    Table sheets(folder, table);
    sheets.setFieldNames({kNr, kPeriode, kNommer, QStringLiteral("Betaal"), QStringLiteral("Hoev1"),
                          QStringLiteral("UreGewerk")});
    // Rows without an employee or period number are filtered out because the loop below reads both
    // without a null check.
    platform::db::Filter paid = where(QStringLiteral("Betaal")) == QStringLiteral("Betaal") &&
                                where(kNommer).isNotNull() && where(kPeriode).isNotNull();
    // Narrowing the filter lets periodHoursWorked share this code without summing the whole table.
    if (only)
        paid = paid && where(kNommer) == only->first && where(kPeriode) == only->second;
    sheets.setFilter(paid);
    sheets.setFiltered(true);
    sheets.open();
    const Field &nommer = sheets.fieldByName(kNommer);
    const Field &periode = sheets.fieldByName(kPeriode);
    const Field &days = sheets.fieldByName(QStringLiteral("Hoev1"));
    const Field &hours = sheets.fieldByName(QStringLiteral("UreGewerk"));
    // Rounding happens per row and not on the total, so the sum is that of the four-decimal
    // values.
    const auto read = [](const Field &f) { return f.isNull() ? Currency() : Currency(f.asFloat()); };
    QHash<quint64, SheetSums> result;
    for (sheets.first(); !sheets.eof(); sheets.next()) {
        // The first row of an employee and period creates the entry; later rows add to the same
        // one.
        SheetSums &sums = result[keyOf(nommer.asInteger(), periode.asInteger())];
        sums.days += read(days);
        sums.hours += read(hours);
    }
    return result;
}

double hoursOf(const SheetSums &sums, double deeltal)
{
    return periodHours(sums.days.toDouble(), sums.hours.toDouble(), deeltal);
}

// The working rows of a payroll and the commands over them.
class Preparation
{
public:
    // Takes just the folder and the table names from the data module. The methods open Table
    // objects of their own, so the module's views are not moved by a pass.
    Preparation(TFormdata &dm, EtiPreparationUi &ui)
        : dm_(dm), ui_(ui), folder_(dm.payrollFolder()), split_(dm.TableEti.tableName()),
          months_(dm.TableETI_pers.tableName()), master_(dm.Table12.tableName())
    {
    }

    // What every command reads: the pay periods, their month ranges and the employees.
    void readTables(EtiPreparationKind kind)
    {
        // Must run before any other step: reset, extend and the passes loop over employees_ and
        // periods_, and readEmployees also makes the list in values_ that each employee's amounts
        // go into.
        readPeriods();
        readEmployees(kind);
    }

    // The history the passes read.
    void readHistory()
    {
        // Needed before reset(true), lookupPass and monthlyPass. The two commands that only set up
        // tables leave it out.
        history_ = employmentHistory(folder_);
        readAmounts();
        readHours();
    }

    // The tables the commands write, handed to the transaction: both working tables and the
    // employee master, whose Bklere9 mark the full monthly pass sets.
    QStringList tables() const { return {split_, months_, master_}; }

    // Callers copy these into the shared state after a successful commit, not earlier, so the
    // state does not run ahead of the tables.
    const data::EtiMonthRangeTable &ranges() const { return ranges_; }

    // The table reset's four stages; with `values` the per-period rows are appended with the
    // amounts and hours of their period, which the history read gives.
    void reset(bool values)
    {
        // Deletes by the numbers in the employee master, so working rows of a number that is no
        // longer there stay.
        deleteEmployeesRows(split_, kKlok, QStringLiteral("Clearing working tables"));
        {
            Stage stage(ui_, QStringLiteral("Creating new working tables"), int(employees_.size()));
            Table rows(folder_, split_);
            rows.open();
            // Looks the eight fields up once for the whole stage instead of once per appended row.
            Fields f(rows);
            for (qsizetype e = 0; e < employees_.size(); ++e) {
                const Employee &employee = employees_.at(e);
                guarded(employee, [&] {
                    // One row per pay period, in the order of periods_, which is the order extend
                    // later expects to find.
                    for (const PayPeriod &period : std::as_const(periods_))
                        appendSplitRow(rows, f, employee, period, values ? &values_[size_t(e)] : nullptr);
                });
                stage.step();
            }
        }
        // Tells lookupPass that the rows and values_ are already filled. Without it the pass would
        // add each period to values_ a second time and the monthly sums would double.
        valuesKnown_ = values;
        deleteEmployeesRows(months_, kNo, QStringLiteral("Reset reconsiliation tables"));
        Stage stage(ui_, QStringLiteral("Creating new reconciliation tables"), int(employees_.size()));
        Table rows(folder_, months_);
        rows.open();
        Field &no = rows.fieldByName(kNo);
        Field &month = rows.fieldByName(kMonth);
        Field &first = rows.fieldByName(kStartPer);
        Field &last = rows.fieldByName(kEndPer);
        for (const Employee &employee : std::as_const(employees_)) {
            guarded(employee, [&] {
                // Twelve rows per employee whatever the periods hold; month m takes the range at
                // index m - 1. Gross, ETI and the rest stay empty until monthlyPass.
                for (int m = 1; m <= 12; ++m) {
                    rows.append();
                    no.setAsInteger(employee.number);
                    month.setAsInteger(m);
                    first.setAsInteger(ranges_[size_t(m - 1)].first);
                    last.setAsInteger(ranges_[size_t(m - 1)].last);
                    rows.post();
                }
            });
            stage.step();
        }
    }

    // The incremental table step; OutOfStep when an employee's rows do not follow PERIODES or
    // an employee has more than twelve monthly rows.
    void extend()
    {
        {
            Stage stage(ui_, QStringLiteral("Creating new working tables"), int(employees_.size()));
            // Per employee, the index of the first period without a row.
            std::vector<qsizetype> firstMissing(size_t(employees_.size()), 0);
            {
                // The check runs through a Table of its own that is closed before anything is
                // appended, so new rows cannot turn up in the walk.
                Table rows(folder_, split_);
                rows.setFieldNames({kNr, kKlok, kPeriode});
                rows.setIndexName(QStringLiteral("numeries"));
                rows.open();
                const Field &periode = rows.fieldByName(kPeriode);
                walkRows(
                    rows, rows.fieldByName(kKlok), stage, false,
                    [&](qsizetype, qsizetype k) {
                        // The k-th row must carry the number of the k-th pay period. With periods
                        // 1, 2, 3 and rows 1, 3 the second row fails here. Rows past the end of
                        // the list are not compared.
                        if (k < periods_.size() && intOf(periode) != periods_.at(k).number)
                            throw OutOfStep();
                    },
                    [&](qsizetype e, qsizetype count) {
                        // The count of matching rows is also the index of the first period to
                        // append: 20 rows against 24 periods append indexes 20 to 23. The limit
                        // covers an employee with more rows than there are periods, who gets none.
                        firstMissing[size_t(e)] = std::min(count, periods_.size());
                    });
            }
            Table rows(folder_, split_);
            rows.open();
            Fields f(rows);
            for (qsizetype e = 0; e < employees_.size(); ++e) {
                const Employee &employee = employees_.at(e);
                // Rows that exist are left alone here; the new ones get no amounts, which
                // lookupPass fills in later.
                guarded(employee, [&] {
                    for (qsizetype k = firstMissing[size_t(e)]; k < periods_.size(); ++k)
                        appendSplitRow(rows, f, employee, periods_.at(k), nullptr);
                });
            }
        }

        Stage stage(ui_, QStringLiteral("Creating new reconsiliation tables"), int(employees_.size()));
        // The new month of each row by its Nr.
        QHash<int, int> renumbered;
        {
            Table rows(folder_, months_);
            rows.setFieldNames({kNr, kNo, kMonth});
            rows.setIndexName(QStringLiteral("num"));
            rows.open();
            const Field &nr = rows.fieldByName(kNr);
            walkRows(rows, rows.fieldByName(kNo), stage, false, [&](qsizetype, qsizetype k) {
                // k counts from 0, so a thirteenth row stops the command.
                if (k >= 12)
                    throw OutOfStep();
                // The month comes from the row's position among the employee's rows, not from its
                // old Month. It is only noted here; the edits follow in a second walk ordered by
                // Nr, because changing Month during this walk could move rows in the index being
                // followed.
                renumbered.insert(nr.asInteger(), int(k + 1));
            });
        }
        Table rows(folder_, months_);
        rows.setFieldNames({kNr, kNo, kMonth, kStartPer, kEndPer});
        rows.open(); // in the order of Nr, which the edits do not change
        const Field &nr = rows.fieldByName(kNr);
        Field &month = rows.fieldByName(kMonth);
        Field &first = rows.fieldByName(kStartPer);
        Field &last = rows.fieldByName(kEndPer);
        for (rows.first(); !rows.eof(); rows.next()) {
            const auto found = renumbered.constFind(nr.asInteger());
            // Rows whose employee is not in the master were not visited by the walk and stay as
            // they are.
            if (found == renumbered.cend())
                continue;
            const data::EtiMonthRange &range = ranges_[size_t(*found - 1)];
            // Skipping unchanged rows makes a repeated run cheap.
            if (!differs(month, *found) && !differs(first, range.first) && !differs(last, range.last))
                continue;
            const int number = rows.fieldByName(kNo).asInteger();
            // Looks the employee up again because this walk goes by Nr, and a failure still has to
            // name the person.
            guarded(employeeNumbered(number), [&] {
                rows.edit();
                month.setAsInteger(*found);
                first.setAsInteger(range.first);
                last.setAsInteger(range.last);
                rows.post();
            });
        }
    }

    // "Lookup Gross and ETI amounts": every employee's per-period rows given the amounts and
    // hours of their period.
    void lookupPass()
    {
        Stage stage(ui_, QStringLiteral("Lookup Gross and ETI amounts"), int(employees_.size()));
        // Just the progress is played through, so the stage looks the same after a reset.
        if (valuesKnown_) { // the reset appended the rows with them
            for (const Employee &employee : std::as_const(employees_))
                stage.step(QString::number(employee.number));
            return;
        }
        Table rows(folder_, split_);
        rows.setFieldNames(
            {kNr, kKlok, kPeriode, kGross, kEti, QStringLiteral("HrsWorked"), QStringLiteral("FullHours")});
        rows.setIndexName(QStringLiteral("numeries"));
        rows.open();
        const Field &periode = rows.fieldByName(kPeriode);
        Field &gross = rows.fieldByName(kGross);
        Field &eti = rows.fieldByName(kEti);
        Field &hours = rows.fieldByName(QStringLiteral("HrsWorked"));
        Field &fullHours = rows.fieldByName(QStringLiteral("FullHours"));
        walkRows(rows, rows.fieldByName(kKlok), stage, true, [&](qsizetype e, qsizetype) {
            const Employee &employee = employees_.at(e);
            const int period = intOf(periode);
            // A key that is not in the hash gives empty amounts, so a period whose history was
            // removed is brought back to 0.
            const PeriodAmounts amounts = amounts_.value(keyOf(employee.number, period));
            const double worked = hoursOf(hours_.value(keyOf(employee.number, period)), deeltal());
            // Werksure of 40 with an EtiDeeltal of 4.5, for example, gives FullHours of 180.
            const double full = employee.werksure * deeltal();
            if (differs(gross, amounts.gross.toDouble()) || differs(eti, amounts.eti.toDouble()) ||
                differs(hours, worked) || differs(fullHours, full)) {
                rows.edit();
                gross.setAsFloat(amounts.gross.toDouble());
                eti.setAsFloat(amounts.eti.toDouble());
                hours.setAsFloat(worked);
                fullHours.setAsFloat(full);
                rows.post();
            }
            // Outside the comparison on purpose: monthlyPass sums from values_ and does not read
            // the rows, so an unchanged row must be recorded too.
            values_[size_t(e)].push_back({period, amounts.gross, amounts.eti, Currency(worked)});
        });
    }

    // "Summarize data per employee": every employee's monthly rows from the per-period rows and
    // the employment records; with the full preparation the employee's "1Oct13" mark.
    void monthlyPass(EtiPreparationKind kind)
    {
        Stage stage(ui_, QStringLiteral("Summarize data per employee"), int(employees_.size()));
        Table rows(folder_, months_);
        rows.setFieldNames({kNr, kNo, kMonth, kStartPer, kEndPer, kGross, kEti, QStringLiteral("DisQ"),
                            QStringLiteral("Hrs"), QStringLiteral("PerEndDate"), QStringLiteral("StartDate"),
                            QStringLiteral("MNo"), QStringLiteral("FullHrs")});
        rows.setIndexName(QStringLiteral("num"));
        rows.open();
        const Field &no = rows.fieldByName(kNo);
        const Field &month = rows.fieldByName(kMonth);
        const Field &startPer = rows.fieldByName(kStartPer);
        const Field &endPer = rows.fieldByName(kEndPer);
        Field &gross = rows.fieldByName(kGross);
        Field &eti = rows.fieldByName(kEti);
        Field &disQ = rows.fieldByName(QStringLiteral("DisQ"));
        Field &hrs = rows.fieldByName(QStringLiteral("Hrs"));
        Field &perEndDate = rows.fieldByName(QStringLiteral("PerEndDate"));
        Field &startDate = rows.fieldByName(QStringLiteral("StartDate"));
        Field &mNo = rows.fieldByName(QStringLiteral("MNo"));
        Field &fullHrs = rows.fieldByName(QStringLiteral("FullHrs"));

        // The master is opened for the full preparation alone. The January one leaves Bklere9
        // untouched, and after() returns at once when this is empty.
        std::optional<Table> master;
        const Field *masterNumber = nullptr;
        Field *mark = nullptr;
        if (kind == EtiPreparationKind::Full) {
            master.emplace(folder_, master_);
            master->setFieldNames({kNommer, QStringLiteral("Bklere9")});
            master->setIndexName(QStringLiteral("Snumeries"));
            master->open();
            masterNumber = &master->fieldByName(kNommer);
            mark = &master->fieldByName(QStringLiteral("Bklere9"));
            master->first();
        }

        const auto row = [&](qsizetype e, qsizetype) {
            const Employee &employee = employees_.at(e);
            const QList<EmploymentPeriod> &records = recordsOf(employee.number);
            const int m = intOf(month);
            const int firstPeriod = intOf(startPer);
            const int lastPeriod = intOf(endPer);
            Currency sumGross, sumEti, sumHours;
            bool disqualified = false;
            // A month outside 1 to 12 would index outside marks. Such a row still gets the other
            // fields, with sums of 0 and no disqualification.
            if (m >= 1 && m <= 12) {
                disqualified = employee.marks[size_t(m - 1)];
                // A month without pay periods has 0 in StartPer and EndPer and keeps sums of 0.
                if (firstPeriod != 0 && lastPeriod != 0)
                    for (const PeriodValues &p : values_[size_t(e)])
                        if (p.period >= firstPeriod && p.period <= lastPeriod) {
                            sumGross += p.gross;
                            sumEti += p.eti;
                            sumHours += p.hours;
                        }
            }
            const PayPeriod *endPeriod = periodNumbered(lastPeriod);
            // A period that exists but has no end date gives an empty monthEnd, not kNoMonthEnd;
            // PerEndDate is then written empty while the counting below uses the zero date.
            const QDate monthEnd = endPeriod ? endPeriod->end : kNoMonthEnd;
            const EtiStartDate start = etiStartDate(records, asRead(monthEnd));
            // The full preparation works out earlier service from the employment records; the
            // January one takes the number entered in Oorpakgrootte instead.
            const int earlier = kind == EtiPreparationKind::Full ? start.earlierMonths : employee.emonth;
            const double months = double(serviceMonths(asRead(start.start), asRead(monthEnd)) + earlier);
            // Goes into FullHrs, which in the monthly rows holds this 1 or 0 and not a number of
            // hours.
            const double dismissed = terminatedWithin(records, firstPeriod, lastPeriod) ? 1 : 0;

            const QList<std::pair<Field *, QVariant>> wanted{{&gross, sumGross.toDouble()},
                                                             {&eti, sumEti.toDouble()},
                                                             {&disQ, disqualified},
                                                             {&hrs, sumHours.toDouble()},
                                                             {&perEndDate, dateValue(monthEnd)},
                                                             {&startDate, dateValue(start.start)},
                                                             {&mNo, months},
                                                             {&fullHrs, dismissed}};
            // One differing field rewrites all eight; when none differs the row is not posted.
            if (std::none_of(wanted.cbegin(), wanted.cend(),
                             [](const auto &w) { return differs(*w.first, w.second); }))
                return;
            rows.edit();
            for (const auto &[field, value] : wanted)
                field->setValue(value);
            rows.post();
        };
        // The employee's "1Oct13" mark, after its rows.
        const auto after = [&](qsizetype e, qsizetype) {
            if (!master)
                return;
            const int number = employees_.at(e).number;
            // Works because the master is opened by the same index that gave employees_ its order,
            // so the cursor only has to move forward.
            skipTo(*master, *masterNumber, number);
            const bool later = startsAfterOctober2013(recordsOf(number));
            // The number is checked again because skipTo may stop at the end or on a higher
            // number.
            if (!master->eof() && masterNumber->asInteger() == number && differs(*mark, later)) {
                master->edit();
                mark->setAsBoolean(later);
                master->post();
            }
        };
        walkRows(rows, no, stage, true, row, after);
    }

private:
    struct Fields
    {
        // Holds references into the table's fields, so it is made after open() and must not
        // outlive the table.
        explicit Fields(Table &t)
            : klok(t.fieldByName(kKlok)), periode(t.fieldByName(kPeriode)),
              begin(t.fieldByName(QStringLiteral("BeginDatum"))),
              end(t.fieldByName(QStringLiteral("EindDatum"))), gross(t.fieldByName(kGross)),
              eti(t.fieldByName(kEti)), hours(t.fieldByName(QStringLiteral("HrsWorked"))),
              fullHours(t.fieldByName(QStringLiteral("FullHours")))
        {
        }
        Field &klok, &periode, &begin, &end, &gross, &eti, &hours, &fullHours;
    };

    // Read from the shared state at each use, not copied when the object is made.
    double deeltal() const { return data::etiState.EtiDeeltal; }

    void readPeriods()
    {
        Table periods(folder_, dm_.Table6.tableName());
        periods.setFieldNames({QStringLiteral("Periodenr"), QStringLiteral("Begindatum"),
                               QStringLiteral("Einddatum"), QStringLiteral("Opdateer")});
        periods.open(); // in key order
        const Field &number = periods.fieldByName(QStringLiteral("Periodenr"));
        const Field &begin = periods.fieldByName(QStringLiteral("Begindatum"));
        const Field &end = periods.fieldByName(QStringLiteral("Einddatum"));
        const Field &posted = periods.fieldByName(QStringLiteral("Opdateer"));
        // The reduced rows monthPeriodRanges takes: number, end date and Opdateer, without the
        // begin date.
        QList<PayPeriodRow> rows;
        for (periods.first(); !periods.eof(); periods.next()) {
            periods_.append({intOf(number), dateOf(begin), dateOf(end), posted.asString()});
            rows.append({periods_.last().number, periods_.last().end, periods_.last().opdateer});
        }
        // Stores positions rather than pointers, so the index does not depend on where the list
        // keeps its elements. If a number occurred twice the later position would win.
        for (qsizetype k = 0; k < periods_.size(); ++k)
            periodIndex_.insert(periods_.at(k).number, k);
        ranges_ = monthPeriodRanges(rows);
    }

    void readEmployees(EtiPreparationKind kind)
    {
        Table master(folder_, master_);
        QStringList fields{kNommer, QStringLiteral("Van & voorletters"), QStringLiteral("Werksure"),
                           QStringLiteral("Oorpakgrootte")};
        for (int m = 1; m <= 12; ++m)
            fields << monthMarkField(m);
        master.setFieldNames(fields);
        // The order of this index becomes the order of employees_, and walkRows needs it ascending
        // by number.
        master.setIndexName(QStringLiteral("Snumeries"));
        master.open();
        const Field &number = master.fieldByName(kNommer);
        const Field &name = master.fieldByName(QStringLiteral("Van & voorletters"));
        const Field &werksure = master.fieldByName(QStringLiteral("Werksure"));
        const Field &emonth = master.fieldByName(QStringLiteral("Oorpakgrootte"));
        std::array<const Field *, 12> marks{};
        for (int m = 1; m <= 12; ++m)
            marks[size_t(m - 1)] = &master.fieldByName(monthMarkField(m));
        for (master.first(); !master.eof(); master.next()) {
            if (number.isNull())
                continue; // a record without a number is never stored
            Employee employee;
            employee.number = number.asInteger();
            employee.name = name.asString();
            employee.werksure = werksure.isNull() ? 0 : werksure.asFloat();
            // An empty mark counts as not set.
            for (size_t m = 0; m < 12; ++m)
                employee.marks[m] = !marks[m]->isNull() && marks[m]->asBoolean();
            // A blank Oorpakgrootte is 0, " 12 " is 12, and "3.5" or "abc" refuses the whole
            // command. This runs before any row is changed. The other commands do not look at the
            // text, so it cannot stop them.
            if (kind == EtiPreparationKind::January) {
                const QString text = emonth.asString();
                if (!text.trimmed().isEmpty()) {
                    bool ok = false;
                    employee.emonth = text.trimmed().toInt(&ok);
                    if (!ok)
                        throw Refusal(QStringLiteral("'%1' is not a valid integer value").arg(text));
                }
            }
            // The size before the append is the position the employee is about to get.
            employeeIndex_.insert(employee.number, employees_.size());
            employees_.append(employee);
        }
        // One empty list per employee, in the same order, because the passes index values_ with
        // the position in employees_.
        values_.assign(size_t(employees_.size()), {});
    }

    // The history's accounts 1 to 10 and 24, walked once in the order of its index klokrekper.
    void readAmounts()
    {
        Table history(folder_, dm_.Table21.tableName());
        history.setFieldNames({kNr, kKlok, QStringLiteral("Rekening"), kPeriode, QStringLiteral("Debiet"),
                               QStringLiteral("Krediet")});
        // The filter is also what keeps the flag index below in range: no accounts but 1 to 10 and
        // 24 come through, and none of the rows has an empty employee or period.
        history.setFilter(where(kKlok).isNotNull() && where(kPeriode).isNotNull() &&
                          (where(QStringLiteral("Rekening")).between(kPaidFirstAccount, kPaidLastAccount) ||
                           where(QStringLiteral("Rekening")) == kEtiAccount));
        history.setFiltered(true);
        history.open();
        const Field &klok = history.fieldByName(kKlok);
        const Field &periode = history.fieldByName(kPeriode);
        const Field &account = history.fieldByName(QStringLiteral("Rekening"));
        const Field &debit = history.fieldByName(QStringLiteral("Debiet"));
        const Field &credit = history.fieldByName(QStringLiteral("Krediet"));
        const std::array<int, 10> &flags = data::etiState.EtiAccountFlags;
        // Each value taken to four decimals, as a money field is read.
        const auto money = [](const Field &f) { return f.isNull() ? Currency() : Currency(f.asFloat()); };
        for (history.first(); !history.eof(); history.next()) {
            PeriodAmounts &amounts = amounts_[keyOf(klok.asInteger(), periode.asInteger())];
            const int line = account.asInteger();
            // ETI counts debit minus credit, the paid accounts credit minus debit times their
            // flag. On account 24 a debit of 1000 and a credit of 200 add 800 of ETI; on account 3
            // a credit of 5000 and a debit of 500 add 4500 of gross with flag 1 and nothing with
            // flag 0.
            if (line == kEtiAccount)
                amounts.eti += money(debit) - money(credit);
            else
                amounts.gross += (money(credit) - money(debit)) * flags[size_t(line - 1)];
        }
    }

    void readHours() { hours_ = sheetSums(folder_, dm_.Table25.tableName()); }

    // Null for an unknown number, 0 included unless a period really has it. The pointer goes into
    // periods_, which must not change while it is in use.
    const PayPeriod *periodNumbered(int number) const
    {
        const auto found = periodIndex_.constFind(number);
        return found == periodIndex_.cend() ? nullptr : &periods_.at(*found);
    }

    // Walks `rows` (in employee-number order) beside the employees, one step of the stage each
    // (`labelled`: the employee's number in the label): `row(e, k)` on the employee's k-th row,
    // then `after(e, count)`; a failure names the employee.
    template <class Row, class After>
    void walkRows(Table &rows, const Field &number, Stage &stage, bool labelled, Row &&row, After &&after)
    {
        rows.first();
        for (qsizetype e = 0; e < employees_.size(); ++e) {
            const Employee &employee = employees_.at(e);
            // Steps once per employee even when there are no rows, so the bar reaches its end.
            stage.step(labelled ? QString::number(employee.number) : QString());
            // Passes over rows whose number is not in the master; they get no callback.
            skipTo(rows, number, employee.number);
            guarded(employee, [&] {
                qsizetype k = 0;
                // Stops on the first row of the next employee and leaves the cursor there, which
                // is what makes one pass over the table enough. The row callback may edit the
                // current row but must not move the cursor or change the employee number.
                for (; !rows.eof() && !number.isNull() && number.asInteger() == employee.number;
                     rows.next(), ++k)
                    row(e, k);
                // Runs also for an employee without rows, with a count of 0; extend needs that to
                // append all periods.
                after(e, k);
            });
        }
    }
    template <class Row>
    void walkRows(Table &rows, const Field &number, Stage &stage, bool labelled, Row &&row)
    {
        walkRows(rows, number, stage, labelled, std::forward<Row>(row), [](qsizetype, qsizetype) {});
    }

    const QList<EmploymentPeriod> &recordsOf(int number) const
    {
        // A static empty list lets the method return a reference for an employee without records.
        static const QList<EmploymentPeriod> none;
        const auto found = history_.find(number);
        return found == history_.end() ? none : found->second;
    }

    // An Ontslagdatum of the records from the start of period `first` to the end of period `last`,
    // both days in; a bound whose period is missing gives no window.
    bool terminatedWithin(const QList<EmploymentPeriod> &records, int first, int last) const
    {
        const PayPeriod *from = periodNumbered(first);
        const PayPeriod *to = periodNumbered(last);
        if (!from || !to)
            return false;
        // An empty begin date opens the window at the zero date; an empty end date closes it
        // there, so no later dismissal matches.
        const QDate begin = asRead(from->begin);
        const QDate end = asRead(to->end);
        return std::any_of(records.cbegin(), records.cend(), [&](const EmploymentPeriod &r) {
            // An open employment has no valid end and does not count as dismissed. With a window
            // of 1 to 31 March, an end on 31 March counts and one on 1 April does not.
            return r.end.isValid() && begin <= r.end && r.end <= end;
        });
    }

    Employee employeeNumbered(int number) const
    {
        const auto found = employeeIndex_.constFind(number);
        // A number that is not in the master still gives a usable record, so that a failure can
        // name at least the number.
        return found == employeeIndex_.cend() ? Employee{number, {}, 0, {}, 0} : employees_.at(*found);
    }

    // The rows of `table` (in number order) up to those of `number`.
    static void skipTo(Table &table, const Field &field, int number)
    {
        // Moves forward only, so numbers must be asked for in ascending order. Rows with an empty
        // number are passed over.
        while (!table.eof() && (field.isNull() || field.asInteger() < number))
            table.next();
    }

    void appendSplitRow(Table &rows, Fields &f, const Employee &employee, const PayPeriod &period,
                        std::vector<PeriodValues> *values)
    {
        rows.append();
        f.klok.setAsInteger(employee.number);
        f.periode.setAsInteger(period.number);
        f.begin.setValue(dateValue(period.begin));
        f.end.setValue(dateValue(period.end));
        // Without values the amounts and hours stay empty, which differs() later tells apart from
        // 0.
        if (values) {
            const PeriodAmounts amounts = amounts_.value(keyOf(employee.number, period.number));
            const double worked = hoursOf(hours_.value(keyOf(employee.number, period.number)), deeltal());
            f.gross.setAsFloat(amounts.gross.toDouble());
            f.eti.setAsFloat(amounts.eti.toDouble());
            f.hours.setAsFloat(worked);
            f.fullHours.setAsFloat(employee.werksure * deeltal());
            // Recorded here because lookupPass returns early after a reset with values.
            values->push_back({period.number, amounts.gross, amounts.eti, Currency(worked)});
        }
        rows.post();
    }

    // Every employee's rows of `table` deleted, a stage of their own.
    void deleteEmployeesRows(const QString &table, const QString &numberField, const QString &caption)
    {
        Stage stage(ui_, caption, int(employees_.size()));
        Table rows(folder_, table);
        rows.setFieldNames({kNr, numberField});
        rows.open();
        // Works in blocks to limit the length of the bound list: 1200 employees give deletes of
        // 500, 500 and 200.
        for (qsizetype from = 0; from < employees_.size(); from += kDeleteChunk) {
            const qsizetype to = std::min(employees_.size(), from + kDeleteChunk);
            QVariantList numbers;
            for (qsizetype e = from; e < to; ++e)
                numbers << employees_.at(e).number;
            // A delete covers a whole block, so a failure names the block's first employee, who
            // need not be the one that caused it.
            guarded(employees_.at(from), [&] { rows.deleteWhere(where(numberField).in(numbers)); });
            for (qsizetype e = from; e < to; ++e)
                stage.step();
        }
    }

    // Runs one employee's writes; a failure is raised naming the employee.
    template <class Work> static void guarded(const Employee &employee, Work &&work)
    {
        try {
            // OutOfStep derives from std::exception, so its handler has to come first; otherwise
            // it would be reworded as one employee's failure and asOneUnit would not show its own
            // text for it.
            work();
        } catch (const OutOfStep &) {
            throw;
        } catch (const std::exception &e) {
            const QString who =
                (QString::number(employee.number) + QLatin1Char(' ') + employee.name).trimmed();
            // The promise that nothing was changed holds because asOneUnit does not commit after
            // an exception.
            throw EtiEmployeeFailure(
                QStringLiteral("The ETI data of employee %1 could not be prepared; nothing was changed: %2")
                    .arg(who, etiErrorText(e)));
        }
    }

    // Neither the data module nor the user interface is owned; both must outlive the command.
    TFormdata &dm_;
    EtiPreparationUi &ui_;
    QString folder_, split_, months_, master_;
    QList<PayPeriod> periods_;
    QHash<int, qsizetype> periodIndex_;
    data::EtiMonthRangeTable ranges_{};
    QList<Employee> employees_;
    QHash<int, qsizetype> employeeIndex_;
    EmploymentHistory history_;
    // Filled once by readHistory and looked up per row, so the history is not queried again for
    // each employee and period.
    QHash<quint64, PeriodAmounts> amounts_;
    QHash<quint64, SheetSums> hours_;
    std::vector<std::vector<PeriodValues>> values_; // per employee, the per-period rows' values
    bool valuesKnown_ = false;
};

// Runs a command's writes as one unit of work; the outcome, or the failure's message.
template <class Work>
EtiPreparationResult asOneUnit(Preparation &preparation, const QString &folder, Work &&work)
{
    // The reading is part of the work as well, so a Refusal or a failed open is reported the same
    // way as a failed write. The specific handlers come before std::exception, which would
    // otherwise catch them and wrap their text.
    try {
        platform::db::Transaction unit(folder, preparation.tables());
        work();
        // Leaving the block by an exception skips this line, and the transaction is given up.
        unit.commit();
    } catch (const OutOfStep &) {
        return {EtiPreparationOutcome::Failed, etiTablesOutOfStepText()};
    } catch (const EtiEmployeeFailure &e) {
        return {EtiPreparationOutcome::Failed, e.text()};
    } catch (const Refusal &e) {
        return {EtiPreparationOutcome::Failed, e.text()};
    } catch (const std::exception &e) {
        return {EtiPreparationOutcome::Failed,
                QStringLiteral("The ETI data could not be prepared; nothing was changed: %1")
                    .arg(etiErrorText(e))};
    }
    return {};
}

const QString kResetQuestion = QStringLiteral("Create new working tables?");
const QString kExtendQuestion = QStringLiteral("Preparing tables for ETI Calculation?");

} // namespace

QString etiTablesOutOfStepText()
{
    return QStringLiteral("Error in preparing ETI data!");
}

// Hours recorded on the sheets win over days: 5 days, 40 hours and a deeltal of 9 give 40, while 5
// days without hours give 5 * 9 = 45. A deeltal of 0 gives 0 even when hours are recorded, so that
// test has to come first.
double periodHours(double sumDays, double sumHours, double deeltal)
{
    if (deeltal == 0)
        return 0;
    if (sumHours != 0)
        return sumHours;
    return sumDays * deeltal;
}

// Answers for a single employee and period straight from the pay sheets, by the same rules as the
// passes. Without a matching paid sheet the sums are empty and the result is 0.
double periodHoursWorked(const QString &payrollFolder, int employee, int period, double deeltal)
{
    const QHash<quint64, SheetSums> sums =
        sheetSums(payrollFolder, QStringLiteral("BSTAAT1.DB"), std::pair{employee, period});
    return hoursOf(sums.value(keyOf(employee, period)), deeltal);
}

// Counts a started month as a whole one. 1 to 31 March is 30 days, 0.99 + 1, so 1; 1 March to 1
// April is 31 days, 1.02 + 1, so 2; 365 days give 12. When `to` lies before `from` the result can
// be 0 or negative, as with -100 days, which give -2.
int serviceMonths(const QDate &from, const QDate &to)
{
    return int(std::trunc(double(from.daysTo(to)) / 365.25 * 12 + 1));
}

// Finds the employment that counts at perEndDate and the months served in those before it. The
// records must be ordered oldest first, since the search runs from the end and the first that had
// started by that date is taken.
EtiStartDate etiStartDate(const QList<EmploymentPeriod> &records, const QDate &perEndDate)
{
    if (records.isEmpty())
        return {};
    for (qsizetype k = records.size() - 1; k >= 0; --k) {
        if (asRead(records.at(k).start) > perEndDate)
            continue;
        EtiStartDate found{records.at(k).start, 0};
        for (qsizetype before = 0; before < k; ++before) {
            const EmploymentPeriod &r = records.at(before);
            const QDate end = asRead(r.end);
            if (end < kFirstIncentiveDay)
                continue; // ended before the incentive, or still open
            // Service before October 2013 is cut off: an employment from 1 January 2012 to 31
            // December 2013 counts from 1 October, 91 days, so 3 months. Each employment is
            // rounded by itself.
            found.earlierMonths += serviceMonths(std::max(asRead(r.start), kFirstIncentiveDay), end);
        }
        return found;
    }
    // Every employment starts after the date, so the first one's start is given; the service
    // months counted from it may then be 0 or less.
    return {records.first().start, 0};
}

bool startsAfterOctober2013(const QList<EmploymentPeriod> &records)
{
    // Looks at the first record alone, so someone re-employed later keeps the earlier start. A
    // start on 1 October 2013 itself is not later, and an empty start reads as the zero date and
    // gives false.
    return !records.isEmpty() && asRead(records.first().start) > kFirstIncentiveDay;
}

EtiPreparationResult resetEtiTables(TFormdata &dm, EtiPreparationUi &ui)
{
    if (!ui.confirm(kResetQuestion))
        return {EtiPreparationOutcome::Declined, {}};
    Preparation preparation(dm, ui);
    const EtiPreparationResult result = asOneUnit(preparation, dm.payrollFolder(), [&] {
        // Full is passed so that Oorpakgrootte is not parsed; a bad text there cannot stop a
        // reset.
        preparation.readTables(EtiPreparationKind::Full);
        // The new per-period rows have no amounts yet; prepareEtiData fills them in.
        preparation.reset(false);
    });
    // After a failure the old ranges stay in force, matching the tables that were rolled back.
    if (result.outcome == EtiPreparationOutcome::Done)
        data::etiState.EtiMonthRanges = preparation.ranges();
    return result;
}

EtiPreparationResult prepareEtiTables(TFormdata &dm, EtiPreparationUi &ui)
{
    if (!ui.confirm(kExtendQuestion))
        return {EtiPreparationOutcome::Declined, {}};
    Preparation preparation(dm, ui);
    const EtiPreparationResult result = asOneUnit(preparation, dm.payrollFolder(), [&] {
        preparation.readTables(EtiPreparationKind::Full);
        // Keeps existing per-period rows and their amounts and adds only what is missing, unlike
        // the reset.
        preparation.extend();
    });
    if (result.outcome == EtiPreparationOutcome::Done)
        data::etiState.EtiMonthRanges = preparation.ranges();
    return result;
}

EtiPreparationResult prepareEtiData(TFormdata &dm, EtiPreparationKind kind, EtiPreparationUi &ui)
{
    const bool full = kind == EtiPreparationKind::Full;
    if (!ui.confirm(full ? QStringLiteral("Prepare ETI data from Period based to Monthly based?")
                         : QStringLiteral("Get ETI data for JANUARY form Periode based to Monthly based?")))
        return {EtiPreparationOutcome::Declined, {}};
    // Answering no here does not stop the command; the passes then work on the rows as they stand.
    // Both questions come before the transaction is opened.
    const bool tables = ui.confirm(full ? kResetQuestion : kExtendQuestion);
    Preparation preparation(dm, ui);
    const EtiPreparationResult result = asOneUnit(preparation, dm.payrollFolder(), [&] {
        preparation.readTables(kind);
        // Has to come before reset(true), which writes the amounts and hours while appending the
        // rows.
        preparation.readHistory();
        if (tables) {
            if (full)
                preparation.reset(true);
            else
                preparation.extend();
        }
        ui.showAccountSetup();
        // Must precede the monthly pass, which reads the values this pass leaves in memory, or
        // that the reset has already put there.
        preparation.lookupPass();
        preparation.monthlyPass(kind);
    });
    // Without the table step StartPer and EndPer were not rewritten, so the shared ranges are left
    // alone too.
    if (tables && result.outcome == EtiPreparationOutcome::Done)
        data::etiState.EtiMonthRanges = preparation.ranges();
    return result;
}

} // namespace returns
