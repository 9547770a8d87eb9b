/*
 * Recalculates the tax of the employees the company record selects over a span of pay periods, and
 * writes what is still to be deducted into the pay sheet. Run::start fixes the order: dates are
 * checked, a record per employee gets its days worked, the journal amounts are added, and then the
 * tax library is asked and the pay sheet edited. These passes share the company's ranges, the run
 * values and the outcome's records, and they move the data module's table cursors. A Stop or a
 * database error ends the run, and runTaxAdjustment turns it into the outcome's error text.
 */
#include "payrun/logic/TaxAdjustment.h"

#include "payrun/logic/AdjustmentReport.h"
#include "payrun/logic/PayRunSteps.h"
#include "payrun/logic/TableGuards.h"

#include "data/logic/Age.h"
#include "data/logic/Unitdata.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Errors.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

namespace payrun {

using platform::db::Field;
using platform::db::Table;

namespace {

const QString Registered = QStringLiteral("Geregistreer");
// Day zero of Delphi and OLE dates, used where a date field is empty. It lies before real pay
// periods, so daysEmployed moves an empty start date up to the beginning of the range.
const QDate ZeroDate(1899, 12, 30);

// Stops the run with a message for the user.
struct Stop
{
    QString message;
};

// Builds the names of numbered fields: "Bedr" and 3 give "Bedr3".
QString numbered(const char *name, int i)
{
    return QString::fromLatin1(name) + QString::number(i);
}

double fieldValue(Table &t, const QString &name)
{
    return t.fieldByName(name).asFloat();
}

QString fieldText(Table &t, const QString &name)
{
    return t.fieldByName(name).asString();
}

// The employee's ONTSLAG rows, ONTSLAG back on the first of them.
QList<EmploymentPeriod> employmentPeriods(Table &ontslag)
{
    QList<EmploymentPeriod> periods;
    // The field references are taken once and read whichever row the cursor is on, so they stay
    // good through the loop.
    Field &start = ontslag.fieldByName(QStringLiteral("Indiensdatum"));
    Field &end = ontslag.fieldByName(QStringLiteral("Ontslagdatum"));
    for (ontslag.first(); !ontslag.eof(); ontslag.next())
        periods.append({start.isNull() ? QDate() : start.asDate(), end.isNull() ? QDate() : end.asDate()});
    ontslag.first();
    return periods;
}

// A copy of the company's choices, taken once so that the passes work with the same ranges. BWspan
// to EWspan are work groups, BKlok to EKlok employee numbers and BPeriode to EPeriode pay periods;
// both ends belong to the range.
struct Company
{
    int bPeriode = 0, ePeriode = 0, bKlok = 0, eKlok = 0, periode = 0, taxYear = 0;
    QString bWspan, eWspan, betaalPeriode, country;
};

Company readCompany(Table &firma)
{
    Company c;
    c.bPeriode = firma.fieldByName(QStringLiteral("BPeriode")).asInteger();
    c.ePeriode = firma.fieldByName(QStringLiteral("EPeriode")).asInteger();
    c.bKlok = firma.fieldByName(QStringLiteral("BKlok")).asInteger();
    c.eKlok = firma.fieldByName(QStringLiteral("EKlok")).asInteger();
    c.periode = firma.fieldByName(QStringLiteral("Periode")).asInteger();
    c.taxYear = int(fieldValue(firma, QStringLiteral("Belastingjaar")));
    c.bWspan = fieldText(firma, QStringLiteral("BWspan"));
    c.eWspan = fieldText(firma, QStringLiteral("EWspan"));
    c.betaalPeriode = fieldText(firma, QStringLiteral("BetaalPeriode"));
    c.country = fieldText(firma, QStringLiteral("BelastingTabelle"));
    return c;
}

// Filled in two steps: readRunValues sets the dates, the day count and periodsPerYear, addJournal
// sets periodsInRange and the percentages. computeEmployee needs both.
struct RunValues
{
    QDate begin = ZeroDate, end = ZeroDate;
    int daysInRange = 0;
    int periodsInRange = 0;
    double periodsPerYear = 1;
    std::array<double, 25> taxable{}; // percentage per account 1 to 24
};

// One run over one outcome, which the caller owns and which must outlive it. The records gather in
// out_, so start is meant to be called once per object.
class Run
{
public:
    Run(TFormdata &dm, AdjustmentYear year, QChar separator, AdjustmentOutcome &out)
        : dm_(dm), year_(year), separator_(separator), out_(out)
    {
    }

    void start(const TaxTableExchange &exchange);

private:
    bool selected();
    void checkEmployment();
    void readRunValues();
    void makeRecords();
    void addJournal();
    void compute(TaxTableSession &session);
    void computeEmployee(TaxTableSession &session, const AdjustmentRecord &record);
    // A report line that cannot be written stops the run, so no employee is adjusted without the
    // lines that explain the figure.
    void line(const QString &text)
    {
        if (!report_.write(text))
            throw Stop{
                QStringLiteral("%1 cannot be written: %2").arg(AdjustmentReport::FileName, report_.error())};
    }

    TFormdata &dm_;
    AdjustmentYear year_;
    QChar separator_;
    AdjustmentOutcome &out_;
    Company company_;
    RunValues values_;
    AdjustmentReport report_;
};

// Judges the pay sheet's current row. Table12 must follow the pay sheet, which EmployeeLink sees
// to, or LBS would be read from another employee.
bool Run::selected()
{
    Table &sheet = dm_.Table16;
    const QString group = fieldText(sheet, QStringLiteral("Werkspan"));
    const int nommer = sheet.fieldByName(QStringLiteral("Nommer")).asInteger();
    // Work groups compare as text, character by character, so "10" comes before "2"; employee
    // numbers below compare as numbers.
    if (group < company_.bWspan || group > company_.eWspan)
        return false;
    if (nommer < company_.bKlok || nommer > company_.eKlok)
        return false;
    if (fieldText(sheet, QStringLiteral("Betaal")) != QLatin1String("Betaal"))
        return false;
    return !dm_.Table12.isEmpty() && fieldText(dm_.Table12, QStringLiteral("LBS")) == Registered;
}

// Walks the whole selection before any record is made, so a missing start date is reported while
// the pay sheet is still untouched. It relies on TableOntslag showing the current employee's rows.
void Run::checkEmployment()
{
    Table &sheet = dm_.Table16;
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        if (!selected())
            continue;
        dm_.TableOntslag.first();
        if (dm_.TableOntslag.eof() || dm_.TableOntslag.fieldByName(QStringLiteral("Indiensdatum")).isNull()) {
            throw Stop{QStringLiteral("Werknemer ") + fieldText(sheet, QStringLiteral("Nommer")) +
                       QStringLiteral(" het nie 'n datum van indiensneming nie.")};
        }
    }
}

void Run::readRunValues()
{
    Table &periods = dm_.Table6;
    Field &no = periods.fieldByName(QStringLiteral("Periodenr"));
    Field &begin = periods.fieldByName(QStringLiteral("Begindatum"));
    Field &end = periods.fieldByName(QStringLiteral("Einddatum"));
    bool beginFound = false, endFound = false;
    for (periods.first(); !periods.eof(); periods.next()) {
        if (no.asInteger() == company_.bPeriode) {
            values_.begin = begin.isNull() ? ZeroDate : begin.asDate();
            beginFound = true;
        }
        // Not an else: with a range of one period the same row gives both the begin and the end
        // date.
        if (no.asInteger() == company_.ePeriode) {
            values_.end = end.isNull() ? ZeroDate : end.asDate();
            endFound = true;
        }
    }
    // Both end days count: 1 March to 31 March is 30 days apart and gives 31. An end before the
    // begin gives zero or less and is refused below, which also keeps periodsWorked from dividing
    // by zero.
    values_.daysInRange = int(values_.begin.daysTo(values_.end) + 1);
    values_.periodsPerYear = adjustmentPeriodsPerYear(company_.betaalPeriode);
    // A range without days gives no periods worked: nothing is computed.
    if (!beginFound || !endFound || values_.daysInRange <= 0) {
        throw Stop{QStringLiteral(
            "Die geselekteerde periodes het geen dae nie - kies die begin- en eindperiode weer.")};
    }
}

void Run::makeRecords()
{
    Table &sheet = dm_.Table16;
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        if (!selected())
            continue;
        AdjustmentRecord record;
        record.Nommer = sheet.fieldByName(QStringLiteral("Nommer")).asInteger();
        const QList<EmploymentPeriod> periods = employmentPeriods(dm_.TableOntslag);
        const DaysEmployed d = daysEmployed(periods, values_.begin, values_.end);
        const QString number = QString::number(record.Nommer);
        // One row without a dismissal date is the current employment and runs to the end of the
        // range; a second one makes the days ambiguous.
        if (d.openRows > 1) {
            throw Stop{QStringLiteral("Nommer ") + number +
                       QStringLiteral(" has more than one incomplete date of dismissal. Please correct.")};
        }
        // The days turn negative when a dismissal lies before its start date within the range.
        // Zero days is accepted: the employee keeps a record, and computeEmployee then leaves the
        // tax at nil.
        if (d.days < 0 || periods.isEmpty() || periods.first().Indiensdatum.isNull()) {
            throw Stop{QStringLiteral("Nommer ") + number +
                       QStringLiteral(" employment/dismissal dates are incorrect. Please fix")};
        }
        record.DaysWorked = int(d.days);
        out_.records.append(record);
    }
}

void Run::addJournal()
{
    // Maps employee number to position in the records, so the journal is read once instead of once
    // per employee.
    QHash<int, qsizetype> at;
    for (qsizetype i = 0; i < out_.records.size(); ++i)
        at.insert(out_.records[i].Nommer, i);
    Table &journal = dm_.Table21;
    Field &periode = journal.fieldByName(QStringLiteral("Periode"));
    Field &klok = journal.fieldByName(QStringLiteral("Klok"));
    Field &rekening = journal.fieldByName(QStringLiteral("Rekening"));
    Field &debiet = journal.fieldByName(QStringLiteral("Debiet"));
    Field &krediet = journal.fieldByName(QStringLiteral("Krediet"));
    for (journal.first(); !journal.eof(); journal.next()) {
        const int p = periode.asInteger();
        if (p < company_.bPeriode || p > company_.ePeriode)
            continue;
        const auto found = at.constFind(klok.asInteger());
        const int r = rekening.asInteger();
        if (found == at.constEnd() || r < 1 || r > 24)
            continue;
        double &amount = out_.records[*found].Amounts[size_t(r)];
        // Accounts 1 to 10 grow with credits, the others with debits. A debit of 500 and a credit
        // of 50 on account 11 add 450 to it.
        if (r <= 10)
            amount = amount + krediet.asFloat() - debiet.asFloat();
        else
            amount = amount + debiet.asFloat() - krediet.asFloat();
    }

    values_.periodsInRange = company_.ePeriode - company_.bPeriode + 1;
    Table &accounts = dm_.Table1;
    Field &no = accounts.fieldByName(QStringLiteral("No"));
    Field &bel = accounts.fieldByName(QStringLiteral("Bel"));
    for (accounts.first(); !accounts.eof(); accounts.next()) {
        // Accounts without a row keep 0 percent and so do not count towards the taxable amount.
        // Index 0 of the array stays unused.
        const int n = no.asInteger();
        if (n >= 1 && n <= 24)
            values_.taxable[size_t(n)] = bel.asFloat();
    }
}

// Walks the pay sheet rather than the records, because computeEmployee reads and edits the current
// row and needs Table12 to follow it. Membership of the records stands for the selection made
// earlier.
void Run::compute(TaxTableSession &session)
{
    QHash<int, qsizetype> at;
    for (qsizetype i = 0; i < out_.records.size(); ++i)
        at.insert(out_.records[i].Nommer, i);
    Table &sheet = dm_.Table16;
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        const auto found = at.constFind(sheet.fieldByName(QStringLiteral("Nommer")).asInteger());
        if (found != at.constEnd())
            computeEmployee(session, out_.records[*found]);
    }
}

// Writes the employee's calculation to the report while working out the taxable amount T, the tax
// X and the credit C, then stores the result in the current pay-sheet row.
void Run::computeEmployee(TaxTableSession &session, const AdjustmentRecord &record)
{
    Table &sheet = dm_.Table16;
    const bool current = year_ == AdjustmentYear::Current;
    const auto &J = record.Amounts;
    const auto &p = values_.taxable;
    const double W = periodsWorked(record.DaysWorked, values_.periodsInRange, values_.daysInRange);

    line(AdjustmentReport::employeeLine(record.Nommer, fieldText(sheet, QStringLiteral("Naam"))));
    line(AdjustmentReport::countsLine(values_.daysInRange, values_.periodsInRange, record.DaysWorked, W));
    line(AdjustmentReport::factorLine());
    std::array<double, 21> a{}; // the current amounts of accounts 1 to 20
    // Bedr1 to Bedr10 become accounts 1 to 10 and Bedrag1 to Bedrag10 accounts 11 to 20, so a[11]
    // is the Bedrag1 that is replaced at the end.
    for (int i = 1; i <= 10; ++i) {
        a[size_t(i)] = fieldValue(sheet, numbered("Bedr", i));
        a[size_t(i + 10)] = fieldValue(sheet, numbered("Bedrag", i));
    }
    for (int i = 1; i <= 20; ++i) {
        const size_t k = size_t(i);
        line(i == 11 || i == 12 ? AdjustmentReport::shortAccountLine(i, J[k], a[k], p[k])
                                : AdjustmentReport::accountLine(i, J[k], a[k], p[k]));
    }

    const int age = data::taxAge(dm_.Table12.fieldByName(QStringLiteral("Geboortedatum")).asDate(),
                                 company_.taxYear, company_.country);
    double T = 0, C = 0;
    for (int i = 1; i <= 20; ++i) {
        const size_t k = size_t(i);
        // Outside the current year the pay sheet's amounts count as nil and T rests on the journal
        // alone.
        const double now = current ? a[k] : 0.0;
        if (i <= 10) {
            // With 10000 in the journal, 2000 on the pay sheet and 80 percent, T rises by 8000 +
            // 1600 = 9600.
            T = T + J[k] * p[k] / 100 + now * p[k] / 100;
        } else if (i <= 12) {
            // Accounts 11 and 12 enter with their journal amounts only; the pay sheet's Bedrag1 is
            // what this method works out.
            T = T - J[k] * p[k] / 100;
        } else if (fieldText(sheet, numbered("Kode", i)) == QLatin1String("4005")) {
            // A medical-scheme contribution earns the credit at every age and stays taxable.
            C = std::round(fieldValue(sheet, QStringLiteral("Medcapped")) * 10000) / 10000;
        } else {
            T = T - J[k] * p[k] / 100 - now * p[k] / 100;
        }
    }
    line(AdjustmentReport::taxableLine(T, company_.taxYear, age, values_.periodsPerYear, company_.country));
    line(AdjustmentReport::annualEquivalentLine());

    double X = 0;
    // Guards the division below. With 12 periods a year and 1.5 worked, the library is given the
    // factor 8; without days worked it is not asked and X stays 0.
    if (W != 0) {
        const TaxAnswer answer =
            session.ask({T, double(age), values_.periodsPerYear / W, company_.taxYear}, separator_);
        if (!answer.answered())
            throw Stop{answer.error};
        X = answer.tax;
    }

    const QString lbs = fieldText(sheet, QStringLiteral("LBS"));
    line(AdjustmentReport::taxLine(lbs, X, J[11]));
    for (const QString &text : AdjustmentReport::explanationLines())
        line(text);
    line(AdjustmentReport::asterisks());

    // This is the pay sheet's own LBS, while selected() reads the one in Table12. For another
    // value the report has its lines but the row stays as it was.
    if (lbs != Registered)
        return;
    // The medical credits take the range's tax to nil at most; the part used is the credit granted.
    const double due = X - J[23];
    // Account 11 holds the tax already in the journal, so the result is the difference and may be
    // negative. With due 1000, C 300 and 500 in the journal, Bedrag1 becomes 200 and 300 is
    // granted; with due 200 it becomes -500 and 200 is granted.
    const double bedrag1 = std::max(0.0, due - C) - J[11];
    const double granted = std::min(C, std::max(0.0, due));
    sheet.edit();
    try {
        Field &tax = sheet.fieldByName(QStringLiteral("Bedrag1"));
        tax.setAsFloat(bedrag1);
        sheet.fieldByName(QStringLiteral("MedCreditGranted")).setAsFloat(granted);
        line(AdjustmentReport::creditLine(J[23], C, tax.asFloat(), separator_)); // as stored
        sheet.post();
    } catch (...) {
        // The row must leave edit mode, also when the report line failed. An error from cancel is
        // swallowed so that the first one reaches the user.
        try {
            sheet.cancel();
        } catch (...) {
        }
        throw;
    }
    ++out_.adjusted;
}

void Run::start(const TaxTableExchange &exchange)
{
    QString error;
    if (!report_.open(dm_.payrollFolder(), &error))
        throw Stop{error};
    Table &firma = dm_.Tablemagt;
    // Pending changes to the company record are written first, then the ranges are read.
    if (firma.state() == platform::db::DatasetState::Edit)
        firma.post();
    company_ = readCompany(firma);

    checkEmployment();
    readRunValues();
    makeRecords();
    addJournal();

    // Without selected employees the library is not loaded and the run still completes.
    if (!out_.records.isEmpty()) {
        // The library is loaded once, before any employee is adjusted.
        TaxTableSession session(exchange, company_.country);
        if (!session.isOpen()) {
            const TaxAnswer &why = session.openFailure();
            throw Stop{why.outcome == TaxAnswer::Outcome::LibraryNotLoaded
                           ? QStringLiteral("Die belastingtabel-biblioteek kan nie gelaai word nie: ") +
                                 why.error
                           : why.error};
        }
        compute(session);
    }
    report_.close();

    // readRunValues left Table6 past its last row; this puts it back on the company's period.
    if (year_ == AdjustmentYear::Current) {
        Table &periods = dm_.Table6;
        periods.locate({QStringLiteral("Periodenr")}, {company_.periode});
    }
    out_.completed = true;
}

} // namespace

// Cuts each employment row to the range and adds its days, both ends included. For a range of 1 to
// 31 March, employment from 10 to 20 March gives 11 days, and a row wholly outside gives none.
DaysEmployed daysEmployed(const QList<EmploymentPeriod> &periods, QDate begin, QDate end)
{
    DaysEmployed d;
    for (const EmploymentPeriod &row : periods) {
        if (row.Ontslagdatum.isNull())
            ++d.openRows;
        QDate s = row.Indiensdatum.isNull() ? ZeroDate : row.Indiensdatum;
        QDate e = row.Ontslagdatum.isNull() ? end : row.Ontslagdatum;
        if (s < begin)
            s = begin;
        if (e > end)
            e = end;
        if (!(e < begin) && !(s > end))
            d.days += s.daysTo(e) + 1;
    }
    return d;
}

double adjustmentPeriodsPerYear(const QString &betaalPeriode)
{
    // The pay run's periods per year; an unknown frequency counts as once a year.
    const double periods = periodsPerYear(betaalPeriode);
    return periods == 0 ? 1 : periods;
}

// The share of the range worked, in periods: 45 of 90 days over 3 periods gives 1.5. The product
// is taken in 64 bits so it cannot overflow an int. daysInRange must not be zero.
double periodsWorked(int daysWorked, int periodsInRange, int daysInRange)
{
    return double(qint64(daysWorked) * periodsInRange) / double(daysInRange);
}

AdjustmentOutcome runTaxAdjustment(TFormdata &dm, AdjustmentYear year, const TaxTableExchange &exchange)
{
    return runTaxAdjustment(dm, year, exchange, platform::core::RegionalSettings::current().decimalSeparator);
}

AdjustmentOutcome runTaxAdjustment(TFormdata &dm, AdjustmentYear year, const TaxTableExchange &exchange,
                                   QChar decimalSeparator)
{
    AdjustmentOutcome out;
    try {
        // Declaration order matters: the guards are undone in reverse, so the report goes first,
        // then the link, and the tables close last, all before a handler below runs.
        OpenTables open{&dm.Tablemagt, &dm.Table16, &dm.Table12, &dm.TableOntslag,
                        &dm.Table6,    &dm.Table1,  &dm.Table21};
        EmployeeLink link(dm);
        Run run(dm, year, decimalSeparator, out);
        run.start(exchange);
    } catch (const Stop &stop) {
        out.error = stop.message;
    } catch (const platform::db::DbError &e) {
        out.error = e.text();
    } catch (const platform::db::Abort &) {
        out.error = QStringLiteral("Die rekord is nie geskryf nie.");
    } catch (const std::exception &e) {
        out.error = QString::fromUtf8(e.what());
    }
    // A failed run returns no records, but adjusted keeps the number of pay-sheet rows posted
    // before the error.
    if (!out.completed)
        out.records.clear();
    return out;
}

} // namespace payrun
