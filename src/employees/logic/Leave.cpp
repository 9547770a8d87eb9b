/*
 * Sums, stores, merges, deletes, pays out and reports leave per employee. Most operations walk the
 * pay sheet, Table16, and rely on Table12 and Table34 following its current record, so a step
 * reads them without positioning them. The period, number range and work groups come from the
 * company record in Tablemagt. Summaries read the totals kept in Table12, so storeLeaveTotals has
 * to run before them if the leave rows have changed. Scope guards put back the cursor, controls
 * and filter even when a step throws.
 */
#include "employees/logic/Leave.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include "platform/db/Cleanup.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"

#include <utility>

using platform::db::Dataset;
using platform::db::Filter;
using platform::db::where;

namespace employees {

namespace {

const QString kNommer = QStringLiteral("Nommer");

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

double num(Dataset &d, const char *field)
{
    return d.fieldByName(text(field)).asFloat();
}

void setNum(Dataset &d, const char *field, double value)
{
    d.fieldByName(text(field)).setAsFloat(value);
}

bool inside(Dataset &leave, const LeaveDates &dates)
{
    const QDate b = leave.fieldByName(QStringLiteral("BDatum")).asDate();
    const QDate e = leave.fieldByName(QStringLiteral("EDatum")).asDate();
    // A row counts only if it lies wholly within the period, both ends included. For 1 to 31
    // March, leave from 30 March to 2 April is outside, and so is a row lacking either date.
    return b.isValid() && e.isValid() && b >= dates.begin && e <= dates.end;
}

LeaveTotals rowDays(Dataset &leave)
{
    return {num(leave, "Inkrement"), num(leave, "BV"), num(leave, "OV"),
            num(leave, "SV"),        num(leave, "MV"), num(leave, "ASV")};
}

void add(LeaveTotals &sum, const LeaveTotals &row)
{
    sum.inkrement += row.inkrement;
    sum.bv += row.bv;
    sum.ov += row.ov;
    sum.sv += row.sv;
    sum.mv += row.mv;
    sum.asv += row.asv;
}

// `earned` names the field for the increment, which is "Verlofopgehoop" in the employee table and
// "Inkrement" in a leave row; the other five names are the same in both. The dataset must already
// be in edit or append state.
void setDays(Dataset &d, const char *earned, const LeaveTotals &t)
{
    setNum(d, earned, t.inkrement);
    setNum(d, "BV", t.bv);
    setNum(d, "OV", t.ov);
    setNum(d, "SV", t.sv);
    setNum(d, "MV", t.mv);
    setNum(d, "ASV", t.asv);
}

bool hasMaster(TFormdata &dm)
{
    return dm.Table12.active() && !dm.Table12.isEmpty();
}

// Walks every pay-sheet record (as its filter and range show them) with the screen's controls
// quiet, then puts the pay sheet back on the record it was on.
template <typename Step> void forEachPaySheetRecord(TFormdata &dm, Step step)
{
    Dataset &sheet = dm.Table16;
    // The record is remembered by its number, not its position. An empty sheet leaves this
    // invalid, and then the cursor is not moved back.
    const QVariant current = sheet.isEmpty() ? QVariant() : sheet.fieldByName(kNommer).value();
    sheet.disableControls();
    struct Restore
    {
        Dataset &sheet;
        QVariant current;
        ~Restore()
        {
            // If the remembered number can no longer be found, the walk ends on the first record.
            // Controls are enabled only after the move, so the screen does not follow the walk.
            if (current.isValid() && !sheet.locate({kNommer}, {current}))
                sheet.first();
            sheet.enableControls();
        }
    } restore{sheet, current};
    // The walk moves on by next(), so a step must leave the pay sheet on the record it was given.
    for (sheet.first(); !sheet.eof(); sheet.next())
        step();
}

// The pay sheet under a filter for the length of a walk.
template <typename Step> void forEachFiltered(TFormdata &dm, const Filter &which, Step step)
{
    Dataset &sheet = dm.Table16;
    sheet.setFilter(which);
    sheet.setFiltered(true);
    struct Lift
    {
        // Destroyed after the walk has restored its cursor, so the filter is still on while the
        // record is looked up.
        Dataset &sheet;
        ~Lift() { platform::db::liftFilter(sheet); }
    } lift{sheet};
    forEachPaySheetRecord(dm, step);
}

LeaveSummaryRow summaryRow(TFormdata &dm)
{
    LeaveSummaryRow r;
    Dataset &master = dm.Table12;
    r.number = dm.Table16.fieldByName(kNommer).asInteger();
    // Without an employee record the name comes from the pay sheet itself and the totals and
    // available days are not filled in.
    if (!hasMaster(dm)) {
        r.name = dm.Table16.fieldByName(QStringLiteral("Naam")).asString();
        return r;
    }
    r.name = master.fieldByName(QStringLiteral("Van & voorletters")).asString();
    r.totals = {num(master, "Verlofopgehoop"),
                num(master, "BV"),
                num(master, "OV"),
                num(master, "SV"),
                num(master, "MV"),
                num(master, "ASV")};
    r.available = num(master, "Beskikb");
    return r;
}

} // namespace

LeaveDates periodDates(TFormdata &dm)
{
    Dataset &company = dm.Tablemagt;
    // A closed or empty company table gives default dates instead of reading fields of a missing
    // record.
    if (!company.active() || company.isEmpty())
        return {};
    return {company.fieldByName(QStringLiteral("BPerDatum")).asDate(),
            company.fieldByName(QStringLiteral("EPerDatum")).asDate()};
}

void postCompany(TFormdata &dm)
{
    // Writes a pending edit of the company record; a closed table or one not being edited is left
    // alone.
    if (dm.Tablemagt.active() && dm.Tablemagt.isEditing())
        dm.Tablemagt.post();
}

LeaveTotals leaveTotals(TFormdata &dm, const std::optional<LeaveDates> &dates)
{
    LeaveTotals sum;
    Dataset &leave = dm.Table34;
    if (!hasMaster(dm) || !leave.active())
        return sum;
    // Without dates every leave row of the employee counts. The leave table is left at its end.
    for (leave.first(); !leave.eof(); leave.next())
        if (!dates || inside(leave, *dates))
            add(sum, rowDays(leave));
    return sum;
}

void storeLeaveTotals(TFormdata &dm, const std::optional<LeaveDates> &dates)
{
    forEachPaySheetRecord(dm, [&] {
        if (!hasMaster(dm))
            return;
        const LeaveTotals sum = leaveTotals(dm, dates);
        // The totals replace the stored ones, so running this again with the same dates gives the
        // same result. Each employee is posted separately.
        dm.Table12.edit();
        setDays(dm.Table12, "Verlofopgehoop", sum);
        dm.Table12.post();
    });
}

void deleteCurrentLeave(TFormdata &dm)
{
    Dataset &leave = dm.Table34;
    if (!hasMaster(dm) || !leave.active())
        return;
    platform::db::Transaction tx(dm.payrollFolder(), {dm.Table34.tableName()});
    const platform::db::ControlsDisabled quiet(leave);
    // Deletes until nothing is left in the leave table, which at this point shows the current
    // employee's rows only; without an employee record the function has already returned.
    leave.first();
    while (!leave.isEmpty())
        leave.deleteRecord();
    tx.commit();
}

void deleteAllLeave(TFormdata &dm)
{
    platform::db::Table &leave = dm.Table34;
    const bool wasOpen = leave.active();
    // The table is closed before its file is emptied, and the guard below reopens it only if it
    // was open before. This removes the rows of all employees, not just the current one.
    leave.close();
    struct Reopen
    {
        platform::db::Table &t;
        bool open;
        ~Reopen()
        {
            if (open)
                t.open();
        }
    } reopen{leave, wasOpen};
    platform::db::TableFiles::empty(dm.payrollFolder(), leave.tableName());
}

void consolidateLeave(TFormdata &dm, const QString &reason)
{
    Dataset &company = dm.Tablemagt;
    const LeaveDates dates = periodDates(dm);
    const int from = company.fieldByName(QStringLiteral("BKlok")).asInteger();
    const int to = company.fieldByName(QStringLiteral("EKlok")).asInteger();
    Dataset &leave = dm.Table34;
    platform::db::Transaction tx(dm.payrollFolder(), {dm.Table34.tableName()});
    leave.disableControls();
    struct Enable
    {
        Dataset &d;
        ~Enable() { d.enableControls(); }
    } enable{leave};
    forEachPaySheetRecord(dm, [&] {
        const int number = dm.Table16.fieldByName(kNommer).asInteger();
        // Both ends of the number range are included; employees outside it keep their leave rows
        // untouched.
        if (number < from || number > to || !hasMaster(dm))
            return;
        LeaveTotals sum;
        leave.first();
        // After a deletion the next row takes the current place, so next() is called only for rows
        // that are kept; calling it in both cases would skip rows.
        while (!leave.eof()) {
            if (inside(leave, dates)) {
                add(sum, rowDays(leave));
                leave.deleteRecord();
            } else {
                leave.next();
            }
        }
        // One row now stands for the merged ones: two March rows with BV 2 and 1 become a single
        // row with BV 3, while an April row stays. It spans the whole period and so counts as
        // inside it, which means a second run merges it again with the same sums. It is added even
        // if no row was inside.
        leave.append();
        leave.fieldByName(QStringLiteral("BDatum")).setAsDate(dates.begin);
        leave.fieldByName(QStringLiteral("EDatum")).setAsDate(dates.end);
        setDays(leave, "Inkrement", sum);
        leave.fieldByName(QStringLiteral("VerlofRede")).setAsString(reason);
        leave.post();
    });
    // Reached only when all employees are done; an exception in the walk skips it.
    tx.commit();
}

PayGroupRange readPayGroupRange(const QString &folder)
{
    const platform::ini::IniFile ini(platform::core::joinPath(folder, QStringLiteral("VERWERK.INI")));
    const QString section = QStringLiteral("BETAALGROEP");
    // The range in the file applies only when GEBRUIK is on; a missing bound then falls back to
    // -9999 or 9999.
    if (!ini.readBool(section, QStringLiteral("GEBRUIK"), false))
        return {};
    return {ini.readInteger(section, QStringLiteral("BEGIN"), -9999),
            ini.readInteger(section, QStringLiteral("EIND"), 9999)};
}

std::optional<double> readFactor(const QString &text)
{
    // The regional reading wins when it succeeds; the point is tried only after it fails, so where
    // the comma is the separator "1,5" is settled here.
    if (const std::optional<double> regional = platform::core::parseNumber(text))
        return regional;
    return platform::core::parseNumber(text, QLatin1Char('.'));
}

int payOutLeave(TFormdata &dm, int line, double factor, const PayGroupRange &groups)
{
    Dataset &company = dm.Tablemagt;
    Dataset &sheet = dm.Table16;
    const LeaveDates dates = periodDates(dm);
    const QString fromGroup = company.fieldByName(QStringLiteral("BWspan")).asString();
    const QString toGroup = company.fieldByName(QStringLiteral("EWspan")).asString();
    const int from = company.fieldByName(QStringLiteral("BKlok")).asInteger();
    const int to = company.fieldByName(QStringLiteral("EKlok")).asInteger();
    const QString n = QString::number(line);
    int paid = 0;
    // Both tables are in one transaction, since the payment on the sheet and the leave row that
    // uses up the days belong together.
    platform::db::Transaction tx(dm.payrollFolder(), {dm.Table16.tableName(), dm.Table34.tableName()});
    forEachPaySheetRecord(dm, [&] {
        const QString group = sheet.fieldByName(QStringLiteral("Werkspan")).asString();
        const int payGroup = sheet.fieldByName(QStringLiteral("BetaalGrp")).asInteger();
        const int number = sheet.fieldByName(kNommer).asInteger();
        // All conditions must hold, bounds included. Work groups are compared as case-sensitive
        // text, so a range "A" to "C" takes in "C" but not "C1".
        if (QString::compare(group, fromGroup) < 0 || QString::compare(group, toGroup) > 0 ||
            payGroup < groups.begin || payGroup > groups.end || number < from || number > to ||
            sheet.fieldByName(QStringLiteral("Betaal")).asString() != QStringLiteral("Betaal"))
            return;
        const double balance = num(sheet, "Verlofbal");
        sheet.edit();
        if (balance > 0) {
            sheet.fieldByName(QStringLiteral("Hoev") + n).setAsFloat(balance);
            sheet.fieldByName(QStringLiteral("Tarief") + n).setAsFloat(num(sheet, "Tarief1") * factor);
            sheet.fieldByName(QStringLiteral("Beskr") + n).setAsString(QStringLiteral("Verlof/Leave"));
        }
        sheet.post();
        // Employees without a positive balance get no leave row and are not in the returned count.
        if (balance <= 0)
            return;
        Dataset &leave = dm.Table34;
        leave.append();
        leave.fieldByName(QStringLiteral("KlokNr")).setAsInteger(number);
        leave.fieldByName(QStringLiteral("BDatum")).setAsDate(dates.begin);
        leave.fieldByName(QStringLiteral("EDatum")).setAsDate(dates.end);
        setNum(leave, "BV", balance);
        leave.fieldByName(QStringLiteral("VerlofRede"))
            .setAsString(QStringLiteral("Leave has been paid out"));
        leave.post();
        ++paid;
    });
    tx.commit();
    return paid;
}

QList<LeaveSummaryRow> leaveSummary(TFormdata &dm, const Filter &which)
{
    QList<LeaveSummaryRow> rows;
    forEachFiltered(dm, which, [&] { rows << summaryRow(dm); });
    return rows;
}

QList<LeaveDetail> leaveDetail(TFormdata &dm, const Filter &which)
{
    QList<LeaveDetail> out;
    Dataset &leave = dm.Table34;
    forEachFiltered(dm, which, [&] {
        LeaveDetail d{summaryRow(dm), {}};
        if (hasMaster(dm) && leave.active())
            for (leave.first(); !leave.eof(); leave.next())
                d.rows << LeaveRow{leave.fieldByName(QStringLiteral("BDatum")).asDate(),
                                   leave.fieldByName(QStringLiteral("EDatum")).asDate(), rowDays(leave),
                                   leave.fieldByName(QStringLiteral("VerlofRede")).asString()};
        // An employee without leave rows or an employee record is still listed, with an empty row
        // list.
        out << d;
    });
    return out;
}

Filter workGroupFilter(const QString &group)
{
    return where(QStringLiteral("Werkspan")) == group;
}

Filter employeeRangeFilter(TFormdata &dm)
{
    Dataset &company = dm.Tablemagt;
    // The bounds are read when the filter is made; a later change to the company record does not
    // alter it.
    return where(kNommer).between(company.fieldByName(QStringLiteral("BKlok")).asInteger(),
                                  company.fieldByName(QStringLiteral("EKlok")).asInteger());
}

} // namespace employees
