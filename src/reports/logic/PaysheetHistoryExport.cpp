/*
 * Exports the pay history of a range of periods to a spreadsheet, one row per history record.
 * Employees, their services and the periods are first loaded into maps, so each row is completed
 * by lookup instead of by further table reads. One column list drives the headers and the cells of
 * the history's own fields, and the Tail indexes place the joined columns after them.
 * HistoryRowFiller reads whichever record the dataset stands on, so the export loop moves the
 * dataset and then calls fill.
 */
#include "reports/logic/PaysheetHistoryExport.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"

namespace reports {

namespace {

using platform::db::Field;
using platform::db::Table;
using Kind = SheetCell::Kind;

// How a column of the history record is written.
enum class Form : quint8
{
    Integer,
    Text,
    Currency, // money fields, and the floating quantities rounded to four decimals
    Number,
    TwoDecimals, // "%.2f" with the regional separator, as text
};

// The position in the list is the position in the sheet, so moving an entry moves its header and
// its values together.
struct OwnColumn
{
    QString header;
    QString field; // of BSTAAT1
    Form form;
};

// Columns A to BP: the history record's own fields.
const std::vector<OwnColumn> &ownColumns()
{
    static const std::vector<OwnColumn> columns = [] {
        std::vector<OwnColumn> c;
        const auto add = [&c](const QString &header, const QString &field, Form form) {
            c.push_back({header, field, form});
        };
        const auto s = [](const char *text) { return QString::fromLatin1(text); };
        add(s("Period"), s("Periode"), Form::Integer);
        add(s("Number"), s("Nommer"), Form::Integer);
        add(s("Name"), s("Naam"), Form::Text);
        add(s("Workgroup"), s("Werkspan"), Form::Text);
        add(s("Pay Method"), s("Betaalmetode"), Form::Text);
        add(s("GrossAmount"), s("Totverd"), Form::Currency);
        add(s("CashPortion"), s("Kontver"), Form::Currency);
        add(s("Deductions"), s("Totaft"), Form::Currency);
        add(s("Netto"), s("Netto"), Form::Currency);
        add(s("Paid Out"), s("Nkleing"), Form::Currency);
        const struct
        {
            const char *header, *field;
        } lines[] = {
            {"Earning", "Bedr"}, {"Deduction", "Bedrag"}, {"Tariff", "Tarief"}, {"Quantity", "Hoev"}};
        // The groups follow one another, each with its ten numbers together: Earning1 to Earning10
        // fill K to T, the deductions U to AD, the tariffs AE to AN and the quantities AO to AX.
        for (const auto &line : lines) {
            for (int k = 1; k <= 10; ++k)
                add(s(line.header) + QString::number(k), s(line.field) + QString::number(k), Form::Currency);
        }
        add(s("TaxableAmount"), s("BelasbareBedr"), Form::Currency);
        add(s("SDLCalcTot"), s("SDLCalcTot"), Form::Currency);
        add(s("SDLContribution"), s("SDLAmount"), Form::Currency);
        add(s("MedicalCapped"), s("Medcapped"), Form::Currency);
        add(s("TaxIncentive"), s("ETI"), Form::Currency);
        add(s("HoursWorked"), s("UreGewerk"), Form::Number);
        add(s("LeaveInc"), s("Verlofink"), Form::TwoDecimals);
        add(s("LeaveBalance"), s("Verlofbal"), Form::TwoDecimals);
        // The balance of deduction line N: lines 1 and 2 in Bal9 and Bal10, 3 to 10 in Bal1 to Bal8.
        add(s("Balance1"), s("Bal9"), Form::Currency);
        add(s("Balance2"), s("Bal10"), Form::Currency);
        for (int k = 3; k <= 10; ++k)
            add(s("Balance") + QString::number(k), s("Bal") + QString::number(k - 2), Form::Currency);
        return c;
    }();
    return columns;
}

// Columns BQ to CB: from the employee master, the message, the period and ONTSLAG.
enum Tail
{
    // Follows the 68 own columns at indexes 0 to 67: 10 general, 40 numbered, 8 totals and leave,
    // 10 balances. A column added to ownColumns must move this start and HistoryColumns along with
    // it, and the column letters of the widths as well.
    IdNumber = 68, // BQ
    Passport,
    TaxNumber,
    Birthdate,
    Gender,
    Equity,
    Message,
    Position,
    PeriodStart,
    PeriodEnd,
    DateEmployed,
    DateDismissed, // CB
};
// Ties the end of the tail to the width of the row, so a new tail column does not compile until
// HistoryColumns is raised.
static_assert(DateDismissed == HistoryColumns - 1);

// "%.2f" in the regional settings: 1.5 gives "1.50" (or "1,50"), an empty field "0.00".
QString twoDecimals(const Field &field)
{
    const double value = field.isNull() ? 0.0 : field.asFloat();
    return platform::core::formatFixed(value, 2).replace(
        QLatin1Char('.'), platform::core::RegionalSettings::current().decimalSeparator);
}

SheetCell ownCell(const Field &field, Form form)
{
    switch (form) {
    case Form::Integer:
        return SheetCell::fromField(field, Kind::Integer);
    case Form::Text:
        return SheetCell::fromField(field, Kind::Text);
    case Form::Currency:
        return SheetCell::fromField(field, Kind::Currency);
    case Form::Number:
        return SheetCell::fromField(field, Kind::Number);
    case Form::TwoDecimals:
        // Written as text, so that a value such as 1.50 keeps its closing zero.
        return SheetCell::ofText(twoDecimals(field));
    }
    return {};
}

// Days since 30 December 1899, an empty date 0.
qint64 dayNumber(const QDate &date)
{
    // Counted from this date, 1 January 1900 is day 2. An empty date shares the number 0 with the
    // starting day itself, so a caller that must tell them apart has to test isValid.
    static const qint64 zero = QDate(1899, 12, 30).toJulianDay();
    return date.isValid() ? date.toJulianDay() - zero : 0;
}

} // namespace

const std::array<QString, HistoryColumns> &historyHeaders()
{
    static const std::array<QString, HistoryColumns> headers = [] {
        std::array<QString, HistoryColumns> h;
        const std::vector<OwnColumn> &own = ownColumns();
        for (size_t i = 0; i < own.size(); ++i)
            h[i] = own[i].header;
        // The order must match the enumerators of Tail, since entry i goes to column IdNumber + i:
        // "Message" is entry 6 and lands on index 74, column BW.
        const char *const tail[] = {"ID Number",    "PassportNo", "Tax number",    "Birthdate",
                                    "Gender",       "Equity",     "Message",       "Posbenaming",
                                    "PerStartDate", "PerEndDate", "Date Employed", "Date Dismissed"};
        for (int i = 0; i < 12; ++i)
            h[size_t(IdNumber + i)] = QString::fromLatin1(tail[i]);
        return h;
    }();
    return headers;
}

// The employees must be loaded before the services, because each service is attached to an
// employee already in the map.
HistoryLookups readHistoryLookups(const QString &folder)
{
    HistoryLookups lookups;
    const auto s = [](const char *text) { return QString::fromLatin1(text); };

    Table master(folder, s("AANSTEL.DB"));
    // The order of these names fixes the numbers passed to master.field below, so a name put in
    // the middle shifts those after it.
    master.setFieldNames({s("Nommer"), s("ID nommer"), s("Paspoortno"), s("Belasting nr"), s("Geboortedatum"),
                          s("Geslag"), s("Designation"), s("Posbenaming")});
    master.open();
    {
        // The inner block ends the life of the field references before the table is closed; the
        // two tables below follow the same pattern.
        Field &number = master.field(0);
        Field &id = master.field(1);
        Field &passport = master.field(2);
        Field &tax = master.field(3);
        Field &birth = master.field(4);
        Field &gender = master.field(5);
        Field &equity = master.field(6);
        Field &position = master.field(7);
        for (master.first(); !master.eof(); master.next()) {
            if (number.isNull())
                continue;
            // try_emplace keeps the first record of a number and ignores later ones. The empty
            // braces at the end are the service list, filled from the next table.
            lookups.employees.try_emplace(number.asInteger(), MasterDetails{id.asString(),
                                                                            passport.asString(),
                                                                            tax.asString(),
                                                                            birth.asDate(),
                                                                            gender.asString(),
                                                                            equity.asString(),
                                                                            position.asString(),
                                                                            {}});
        }
    }
    master.close();

    // In the order the employee's records show through the master: by Nommer, then as stored.
    Table services(folder, s("Ontslag.db"));
    services.setFieldNames({s("Nommer"), s("Indiensdatum"), s("Ontslagdatum")});
    services.setIndexFieldNames({s("Nommer")});
    services.open();
    {
        Field &number = services.field(0);
        Field &engaged = services.field(1);
        Field &terminated = services.field(2);
        for (services.first(); !services.eof(); services.next()) {
            if (number.isNull())
                continue;
            // A service whose number is not in the master is dropped. The order of appending
            // matters, because employmentDates starts from the first service and lets later ones
            // override it.
            const auto employee = lookups.employees.find(number.asInteger());
            if (employee != lookups.employees.end())
                employee->second.services.push_back({engaged.asDate(), terminated.asDate()});
        }
    }
    services.close();

    Table periods(folder, s("PERIODES.DB"));
    periods.setFieldNames({s("Periodenr"), s("Begindatum"), s("Einddatum")});
    periods.open();
    {
        Field &number = periods.field(0);
        Field &begin = periods.field(1);
        Field &end = periods.field(2);
        for (periods.first(); !periods.eof(); periods.next()) {
            // As with the employees, the first record of a period number wins and one without a
            // number is passed over.
            if (!number.isNull())
                lookups.periods.try_emplace(number.asInteger(), Period{begin.asDate(), end.asDate()});
        }
    }
    periods.close();
    return lookups;
}

// Starts from the first service and then prefers services that begin or end within the period. For
// the period March, with one service from January to 15 March and another from 20 March, the first
// pass gives employed January and dismissed 15 March; the second changes employed to 20 March and
// leaves the dismissal. Without a period the first engagement is returned with no dismissal, and
// without services both dates stay empty.
EmploymentDates employmentDates(const std::vector<Service> &services, const Period *period)
{
    EmploymentDates dates;
    if (services.empty())
        return dates;
    dates.employed = services.front().engaged;
    if (!period)
        return dates;
    const qint64 begin = dayNumber(period->begin);
    const qint64 end = dayNumber(period->end);
    const auto within = [&](const QDate &date) {
        // Both ends of the period count as inside. The isValid test is needed because an empty
        // date has day number 0, which would match a period whose begin date is empty too.
        return date.isValid() && begin <= dayNumber(date) && dayNumber(date) <= end;
    };
    for (const Service &service : services) {
        if (within(service.terminated)) {
            dates.employed = service.engaged;
            dates.dismissed = service.terminated;
        }
        // Tested after the termination, so an engagement within the period decides the employed
        // date.
        if (within(service.engaged))
            dates.employed = service.engaged;
    }
    return dates;
}

HistoryRowFiller::HistoryRowFiller(platform::db::Dataset &history)
{
    // The fields are looked up once, in the order of ownColumns, so that fill can pair own_[i]
    // with columns[i]. The pointers belong to the dataset, which must outlive the filler.
    for (const OwnColumn &column : ownColumns())
        own_.push_back(&history.fieldByName(column.field));
    number_ = &history.fieldByName(QStringLiteral("Nommer"));
    period_ = &history.fieldByName(QStringLiteral("Periode"));
    message_ = &history.fieldByName(QStringLiteral("Koevert_boodskap"));
}

// Reads the current record and does not move the dataset. Every column is set on each call, since
// the caller passes the same row again and old contents would otherwise carry over.
void HistoryRowFiller::fill(const HistoryLookups &lookups, HistoryRow &row) const
{
    const std::vector<OwnColumn> &columns = ownColumns();
    for (size_t i = 0; i < columns.size(); ++i)
        row[i] = ownCell(*own_[i], columns[i].form);
    row[Message] = SheetCell::fromField(*message_, Kind::Text);

    const auto employee =
        number_->isNull() ? lookups.employees.end() : lookups.employees.find(number_->asInteger());
    const MasterDetails *master = employee == lookups.employees.end() ? nullptr : &employee->second;
    const auto found = period_->isNull() ? lookups.periods.end() : lookups.periods.find(period_->asInteger());
    const Period *period = found == lookups.periods.end() ? nullptr : &found->second;

    if (master) {
        row[IdNumber] = SheetCell::ofMarkedText(master->id);
        row[Passport] = SheetCell::ofMarkedText(master->passport);
        row[TaxNumber] = SheetCell::ofMarkedText(master->taxNumber);
        row[Birthdate] = SheetCell::ofDate(master->birth);
        row[Gender] = SheetCell::ofText(master->gender);
        row[Equity] = SheetCell::ofText(master->equity);
        row[Position] = SheetCell::ofText(master->position);
        // The period may be null here, in which case the dates come from the first service alone.
        const EmploymentDates dates = employmentDates(master->services, period);
        row[DateEmployed] = SheetCell::ofDate(dates.employed);
        row[DateDismissed] = SheetCell::ofDate(dates.dismissed);
    } else {
        // These are the nine columns set in the branch above; without the blanks, an employee
        // missing from the master would show the details of the row before.
        for (const int c : {IdNumber, Passport, TaxNumber, Birthdate, Gender, Equity, Position, DateEmployed,
                            DateDismissed})
            row[size_t(c)] = SheetCell{};
    }
    row[PeriodStart] = period ? SheetCell::ofDate(period->begin) : SheetCell{};
    row[PeriodEnd] = period ? SheetCell::ofDate(period->end) : SheetCell{};
}

QString exportPaysheetHistory(TFormdata &dm, PeriodRange periods, const ExportTitle &title,
                              ExportProgress &progress)
{
    const QString folder = dm.payrollFolder();
    const HistoryLookups lookups = readHistoryLookups(folder);

    Table &history = dm.TableExportBS1;
    // The selection is a named local so that it lasts until the function returns: the count and
    // the loop below both run while it is in place.
    const PeriodSelection selection(history, periods);
    const int count = history.recordCount();
    // The 2 stands for the title and header rows that precede the records. The check comes before
    // the workbook is created.
    checkPeriodRowsFit(count, 2);

    SheetExport book(folder, PaysheetHistorySheet);
    book.addRow(titleRow(title));
    std::array<SheetCell, HistoryColumns> headers;
    for (int c = 0; c < HistoryColumns; ++c)
        headers[size_t(c)] = SheetCell::ofText(historyHeaders()[size_t(c)]);
    book.addRow(headers);
    // The ranges cover A to CB without a gap, and the widest, BW, is the message column. The
    // letters are fixed text and do not follow the column indexes.
    const struct
    {
        const char *first, *last;
        int width;
    } widths[] = {{"A", "B", 10},   {"C", "C", 40},    {"D", "BP", 20},  {"BQ", "BR", 30},
                  {"BS", "BV", 20}, {"BW", "BW", 100}, {"BX", "BX", 30}, {"BY", "CB", 15}};
    for (const auto &w : widths)
        book.setColumnWidth(QString::fromLatin1(w.first), QString::fromLatin1(w.last), w.width);

    progress.start(0, count);
    ExportCaption caption;
    const HistoryRowFiller filler(history);
    HistoryRow row;
    int begun = 0;
    for (history.first(); !history.eof(); history.next()) {
        progress.setCaption(caption.text());
        // Raised before it is shown, so the first record reports 1 and the last one reaches the
        // count given to start.
        progress.setPosition(++begun);
        filler.fill(lookups, row);
        book.addRow(row);
        caption.step();
    }
    progress.finish();
    // Saving comes after the last row, and the path is returned only once save has come back; an
    // exception on the way leaves the function before that.
    book.save();
    return book.path();
}

} // namespace reports
