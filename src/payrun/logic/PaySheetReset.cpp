// The pay-sheet reset for the next period.

#include "payrun/logic/PaySheetReset.h"

#include "payrun/logic/TableGuards.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/db/Table.h"

#include <QSet>

#include <array>

namespace payrun {

using platform::db::Field;
using platform::db::Table;

// Works on plain values and touches no table. Rules 1, 2 and 3, and any unknown number, fall
// through to the default and return the line as it was, including empty fields.
EarningLine resetEarningLine(int line, int rule, const EarningLine &before, const MasterPay &master,
                             bool clockCard)
{
    const bool keepQuantity = clockCard && line >= 1 && line <= 3;
    EarningLine after = before;
    switch (rule) {
    case ResetZero:
        if (!keepQuantity)
            after.quantity = 0.0;
        after.tariff = 0.0;
        break;
    case ResetOvertime:
        if (!keepQuantity)
            after.quantity = 0.0;
        break;
    case ResetKeepQuantity:
        after.tariff = 0.0;
        break;
    case ResetFromMaster:
        if (!keepQuantity)
            after.quantity = master.hours;
        after.tariff = master.tariff;
        break;
    default:
        break;
    }
    return after;
}

// Rules 0, 5 and 6 all end in zero, since a deduction line has no separate quantity or tariff to
// keep. Rules 1, 2 and 4 and unknown numbers leave the amount alone.
std::optional<double> resetDeductionAmount(int rule, const std::optional<double> &amount, double balance)
{
    switch (rule) {
    case ResetZero:
    case ResetKeepQuantity:
    case ResetFromMaster:
        return 0.0;
    case ResetInstalment: {
        // The balance passed in already has the next instalment taken off, so a negative one shows
        // how far that instalment goes too far. With 200 owed and an instalment of 500 the balance
        // is -300 and the result 200; with nothing owed it is -500 and the result 0.
        if (!amount && balance >= 0)
            return amount; // an empty line stays empty
        // The last instalment takes only what is still owed; a debt paid off deducts nothing.
        const double a = amount.value_or(0.0) + (balance < 0 ? balance : 0.0);
        return a < 0 ? 0.0 : a;
    }
    default:
        return amount;
    }
}

QString resetStatusText()
{
    return QStringLiteral("Reset betaalstrokies gereed vir 'n nuwe periode");
}

QString orphanPaySheetsText(const QList<int> &numbers)
{
    QStringList list;
    for (int n : numbers)
        list << QString::number(n);
    const QString joined = list.join(QStringLiteral(", "));
    return platform::core::lang(
               QStringLiteral("No employee record for pay sheet(s) %1 - nothing was posted"),
               QStringLiteral("Geen werknemerrekord vir betaalstaat(e) %1 nie - niks is gepos nie"))
        .arg(joined);
}

OrphanPaySheets::OrphanPaySheets(const QList<int> &numbers)
    : std::runtime_error(orphanPaySheetsText(numbers).toStdString()), numbers_(numbers)
{
}

QString OrphanPaySheets::message() const
{
    return QString::fromStdString(what());
}

// Collects the master's numbers in a set, then checks each pay sheet against it. It uses table
// objects of its own, so the data module's cursors stay where they are.
QList<int> orphanPaySheets(TFormdata &dm)
{
    const QString folder = dm.payrollFolder();
    Table master(folder, dm.Table12.tableName());
    master.open();
    QSet<int> known;
    Field &masterNo = master.fieldByName(QStringLiteral("Nommer"));
    for (master.first(); !master.eof(); master.next())
        if (!masterNo.isNull())
            known.insert(masterNo.asInteger());

    Table sheet(folder, dm.Table16.tableName());
    // The same index as the data module's pay sheet, so the numbers are reported in the order the
    // user sees.
    sheet.setIndexName(dm.Table16.indexName());
    sheet.open();
    QList<int> orphans;
    Field &sheetNo = sheet.fieldByName(QStringLiteral("Nommer"));
    // A pay sheet without a number belongs to no employee and counts as an orphan too.
    for (sheet.first(); !sheet.eof(); sheet.next())
        if (sheetNo.isNull() || !known.contains(sheetNo.asInteger()))
            orphans << sheetNo.asInteger();
    return orphans;
}

namespace {

QString numbered(const char *stem, int n)
{
    return QString::fromLatin1(stem) + QString::number(n);
}

// Keeps an empty field apart from one holding 0, a difference the reset rules and store depend on.
std::optional<double> optionalValue(const Field &f)
{
    if (f.isNull())
        return std::nullopt;
    return f.asFloat();
}

// Writes the value only when it differs, so a field the rule leaves keeps even its emptiness.
void store(Field &f, const std::optional<double> &before, const std::optional<double> &after)
{
    // Two empty values are equal, while empty and 0 are not: a rule that zeroes an empty line
    // writes a 0, and one that leaves it writes nothing.
    if (after == before)
        return;
    if (after)
        f.setAsFloat(*after);
    else
        f.clear();
}

// Ends the progress display on every way out of the reset.
class ProgressFinish
{
public:
    explicit ProgressFinish(ResetProgress &p) : progress_(p) {}
    ~ProgressFinish()
    {
        // An exception leaving a destructor would end the program, so a failing display is ignored
        // here.
        try {
            progress_.finish();
        } catch (...) {
        }
    }
    ProgressFinish(const ProgressFinish &) = delete;
    ProgressFinish &operator=(const ProgressFinish &) = delete;

private:
    ResetProgress &progress_;
};

// Runs while another error is being handled; a failure to cancel must not replace the error that
// is about to be thrown on.
void cancelQuietly(Table &t)
{
    try {
        if (t.isEditing())
            t.cancel();
    } catch (...) {
    }
}

// The line, its rule and its balance fields, found once.
struct SheetFields
{
    explicit SheetFields(Table &s)
    {
        // The pointers are reused for every record, so the table has to stay open as long as this
        // object is in use.
        const auto f = [&s](const QString &name) { return &s.fieldByName(name); };
        for (int n = 1; n <= 10; ++n) {
            const auto i = size_t(n - 1);
            vas[i] = f(numbered("Vas", n));
            hoev[i] = f(numbered("Hoev", n));
            tarief[i] = f(numbered("Tarief", n));
            aVas[i] = f(numbered("A_Vas", n));
            bedrag[i] = f(numbered("Bedrag", n));
            // Deduction lines 1 and 2 keep their balances in Bal9 and Bal10, lines 3 to 10 in Bal1 to Bal8.
            balance[i] = f(numbered("Bal", n <= 2 ? n + 8 : n - 2));
        }
        for (const char *name : {"WVF", "LBS", "Vakbond"})
            marks.push_back(f(QString::fromLatin1(name)));
        for (const char *name : {"BV", "OV", "SV", "MV", "Afwesig"})
            leave.push_back(f(QString::fromLatin1(name)));
        // What only the pay run writes and belongs to the closed period; the medical credit the
        // employee is entitled to (Medcapped) is kept, as the run reads it.
        for (const char *name : {"BelasbareBedr", "SDLAmount", "SDLCalcTot", "MedCreditGranted"})
            if (Field *field = s.findField(QString::fromLatin1(name)))
                runResults.push_back(field);
        nommer = f(QStringLiteral("Nommer"));
        verlofink = f(QStringLiteral("Verlofink"));
        betaal = f(QStringLiteral("Betaal"));
        opmerking = f(QStringLiteral("Opmerking"));
    }
    std::array<Field *, 10> vas{}, hoev{}, tarief{}, aVas{}, bedrag{}, balance{};
    std::vector<Field *> marks, leave, runResults;
    Field *nommer, *verlofink, *betaal, *opmerking;
};

} // namespace

// Values flow both ways: registration marks go from the sheet to the master, and pay status, leave
// increment and rule 6's pay come from the master. The two records are posted one after the other,
// so an error halfway leaves earlier records changed until the caller rolls back.
void ResetPaySheetsForNewPeriod(TFormdata &dm, ResetProgress &progress, bool clockCard)
{
    Table &sheet = dm.Table16;
    Table &employee = dm.Table12;
    const OpenTables open{&employee, &sheet};
    const EmployeeLink link(dm);
    // The filter is dropped before the count, so the bar's maximum and the loop both cover every
    // record.
    if (sheet.filtered())
        sheet.setFiltered(false);

    progress.start(sheet.recordCount(), resetStatusText());
    // Declared after the table guards and therefore destroyed before them, so the display is gone
    // by the time they are undone.
    const ProgressFinish finish(progress);

    const SheetFields s(sheet);
    Field &masterIncrement = employee.fieldByName(QStringLiteral("Verlofinkrement"));
    Field &masterActive = employee.fieldByName(QStringLiteral("Aktief"));
    Field &masterHours = employee.fieldByName(QStringLiteral("Werksure"));
    Field &masterTariff = employee.fieldByName(QStringLiteral("Uurtarief"));
    std::vector<Field *> masterMarks;
    for (const char *name : {"WVF", "LBS", "Vakbond"})
        masterMarks.push_back(&employee.fieldByName(QString::fromLatin1(name)));

    try {
        for (sheet.first(); !sheet.eof(); sheet.next()) {
            progress.step();
            // The link narrows the master to the current sheet's employee, so an empty master
            // means that there is none.
            if (employee.isEmpty())
                throw OrphanPaySheets({s.nommer->asInteger()});

            employee.edit();
            for (size_t i = 0; i < masterMarks.size(); ++i)
                masterMarks[i]->assign(*s.marks[i]);
            employee.post();

            // Read after the master is posted and before the sheet is edited; rule 6 takes these
            // figures for all ten lines.
            const MasterPay pay{masterHours.asFloat(), masterTariff.asFloat()};
            const bool active = masterActive.asString() == QLatin1String("Aktief");

            sheet.edit();
            s.verlofink->assign(masterIncrement);
            s.betaal->setAsString(active ? QStringLiteral("Betaal") : QStringLiteral("Betaal nie"));
            for (int n = 1; n <= 10; ++n) {
                const auto i = size_t(n - 1);
                const EarningLine before{optionalValue(*s.hoev[i]), optionalValue(*s.tarief[i])};
                const EarningLine after = resetEarningLine(n, s.vas[i]->asInteger(), before, pay, clockCard);
                store(*s.hoev[i], before.quantity, after.quantity);
                store(*s.tarief[i], before.tariff, after.tariff);

                const std::optional<double> amount = optionalValue(*s.bedrag[i]);
                // The balance field still holds its value from before the reset, because the
                // balance rule runs only when the record is posted. Posting line by line would
                // change what the later lines read.
                store(*s.bedrag[i], amount,
                      resetDeductionAmount(s.aVas[i]->asInteger(), amount, s.balance[i]->asFloat()));
            }
            // Cleared to empty, not set to 0.
            for (Field *f : s.leave)
                f->clear();
            for (Field *f : s.runResults)
                f->clear();
            s.opmerking->setAsString(QString());
            sheet.post(); // the balance rule adds back what the line no longer deducts
        }
    } catch (...) {
        // Both tables are taken out of edit state before the error travels on, so that the caller
        // does not roll back under an open edit.
        cancelQuietly(employee);
        cancelQuietly(sheet);
        throw;
    }
    sheet.first();
}

} // namespace payrun
