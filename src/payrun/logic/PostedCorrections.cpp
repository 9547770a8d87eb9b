/*
 * Flips the posted mark of a period and writes transaction rows from pay data already on file. The
 * rebuild turns posted pay sheets back into account rows through accountRows(), while the
 * tax-difference posting writes a transaction row and a matching ledger row for a nonzero
 * difference. Both first look for rows under their own cut reference: the rebuild deletes what it
 * finds, the other uses it to skip repeats. Their deletions and additions lie between the start of
 * a transaction and its commit, and the callers' datasets are left where the loops end.
 */
#include "payrun/logic/PostedCorrections.h"

#include "payrun/logic/PeriodPosting.h"

#include "data/logic/Age.h"

#include "platform/db/Filter.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QFileInfo>
#include <QMultiHash>

namespace payrun {

using platform::db::Dataset;
using platform::db::Field;
using platform::db::Table;
using platform::db::where;

namespace {

// Builds the name of a numbered field, padded with zeros up to `width`: ("Tarief", 3) gives
// "Tarief3", while ("Kode", 3, 2) gives "Kode03".
QString numbered(const char *stem, int n, int width = 0)
{
    return QString::fromLatin1(stem) + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// Cuts to ten characters, so "Generated from posted paysheets" becomes "Generated " with its
// trailing space. Writing and searching must both use this cut text, or the rows of an earlier run
// are not found.
QString reference(const char *text)
{
    return QString::fromLatin1(text).left(kReferenceWidth);
}

// Reads the dataset's current row without moving it. The fields count from 1 and the arrays from
// 0, so Tarief1 lands in tarief[0]. The age is not set here; rebuildHistory() adds it from the
// employee's master record.
PostingSource postedSource(Dataset &row)
{
    PostingSource s;
    for (int i = 1; i <= 10; ++i) {
        const auto at = static_cast<size_t>(i - 1);
        s.tarief[at] = row.fieldByName(numbered("Tarief", i)).asFloat();
        s.hoev[at] = row.fieldByName(numbered("Hoev", i)).asFloat();
        s.bedr[at] = row.fieldByName(numbered("Bedr", i)).asFloat();
        s.beskr[at] = row.fieldByName(numbered("Beskr", i)).asString();
        s.ind[at] = row.fieldByName(numbered("Ind", i)).asString();
        s.bedrag[at] = row.fieldByName(numbered("Bedrag", i)).asFloat();
        s.abeskr[at] = row.fieldByName(numbered("ABeskr", i)).asString();
        s.klaring[at] = row.fieldByName(numbered("Klaring", i)).asString();
    }
    for (int i = 1; i <= 20; ++i)
        s.kode[static_cast<size_t>(i - 1)] = row.fieldByName(numbered("Kode", i, 2)).asString();
    s.sdlAmount = row.fieldByName(QStringLiteral("SDLAmount")).asFloat();
    // Posted before the credit granted was kept: none.
    if (const Field *granted = row.findField(QStringLiteral("MedCreditGranted")))
        s.creditGranted = granted->asFloat();
    s.eti = row.fieldByName(QStringLiteral("ETI")).asFloat();
    return s;
}

void ensureOpen(Dataset &d)
{
    if (!d.active())
        d.open();
}

// An amount of a currency field in its four decimals.
qint64 units(double amount)
{
    // Whole numbers compare exactly where two doubles of the same amount might not: 12.5 becomes
    // 125000.
    return qRound64(amount * 10000);
}

QString tableFile(const Table &t)
{
    return QFileInfo(t.tableName()).fileName();
}

} // namespace

// Changes the row on which the dataset stands, so the caller must have opened and positioned it.
void togglePostedMark(Dataset &periods)
{
    periods.edit();
    Field &mark = periods.fieldByName(QStringLiteral("Opdateer"));
    mark.setAsString(mark.asString() == QLatin1String("NEE") ? QStringLiteral("JA") : QStringLiteral("NEE"));
    periods.post();
}

int rebuildHistory(const HistoryRebuild &run)
{
    Dataset &posted = *run.posted;
    Dataset &period = *run.period;
    Dataset &employees = *run.employees;
    Table &out = *run.transactions;
    ensureOpen(posted);
    ensureOpen(employees);

    // The period dataset is not opened here, unlike the others: the caller hands it over open and
    // on the right row.
    const int periodNr = period.fieldByName(QStringLiteral("Periodenr")).asInteger();
    const QDate date = period.fieldByName(QStringLiteral("Einddatum")).asDate();
    const QString verwysing = reference("Generated from posted paysheets");

    // Counted by walking the rows, so the number given to start() matches the calls of step()
    // below, unpaid rows included.
    int rows = 0;
    for (posted.first(); !posted.eof(); posted.next())
        ++rows;
    if (run.start)
        run.start(rows);

    platform::db::Transaction tx(run.folder, {tableFile(out)});
    // The rows of an earlier rebuild of this period go: the period and the rebuild's reference
    // are theirs alone (the posting writes "GEGENEREER", the tax differences their own mark).
    {
        // A second table object on the same file keeps this filter off the caller's table, and the
        // block ends its life before the new rows are added.
        Table earlier(run.folder, tableFile(out));
        earlier.setFilter(where(QStringLiteral("Periode")) == periodNr &&
                          where(QStringLiteral("Verwysing")) == verwysing);
        earlier.setFiltered(true);
        earlier.open();
        // Each deletion shrinks the filtered view, so the loop goes to the last row again until
        // the view is empty instead of stepping on from a deleted row.
        for (earlier.last(); !earlier.isEmpty(); earlier.last())
            earlier.deleteRecord();
    }
    ensureOpen(out);
    int written = 0;
    for (posted.first(); !posted.eof(); posted.next()) {
        if (run.step)
            run.step();
        if (posted.fieldByName(QStringLiteral("Betaal")).asString() != QLatin1String("Betaal"))
            continue;
        const int nommer = posted.fieldByName(QStringLiteral("Nommer")).asInteger();
        PostingSource source = postedSource(posted);
        // An employee without a master record any more counts as one under 65.
        if (employees.locate({QStringLiteral("Nommer")}, {nommer}))
            source.age = data::taxAge(employees.fieldByName(QStringLiteral("Geboortedatum")).asDate(),
                                      data::taxYearOf(date));
        // One posted row can give several transaction rows, which share period, employee,
        // reference and date; only the account, rate, quantity, texts and amounts come from the
        // account row.
        for (const AccountRow &a : accountRows(source)) {
            out.append();
            out.fieldByName(QStringLiteral("Periode")).setAsInteger(periodNr);
            out.fieldByName(QStringLiteral("Klok")).setAsInteger(nommer);
            out.fieldByName(QStringLiteral("Rekening")).setAsInteger(a.account);
            out.fieldByName(QStringLiteral("Verwysing")).setAsString(verwysing);
            out.fieldByName(QStringLiteral("Datum")).setAsDate(date);
            out.fieldByName(QStringLiteral("Bygewerk")).setAsString(run.user);
            out.fieldByName(QStringLiteral("Tarief")).setAsFloat(a.rate);
            out.fieldByName(QStringLiteral("Hoev")).setAsFloat(a.quantity);
            out.fieldByName(QStringLiteral("Beskrywing")).setAsString(a.description);
            out.fieldByName(QStringLiteral("Kode")).setAsString(a.code);
            out.fieldByName(QStringLiteral("Debiet")).setAsFloat(a.debit);
            out.fieldByName(QStringLiteral("Krediet")).setAsFloat(a.credit);
            out.fieldByName(QStringLiteral("Ind")).setAsString(a.ind);
            out.fieldByName(QStringLiteral("Klaringno")).setAsString(a.clearing);
            out.post();
            ++written;
        }
    }
    tx.commit();
    return written;
}

TaxDifferencesPosted postTaxDifferences(const TaxDifferencePosting &run)
{
    Dataset &sheet = *run.paySheet;
    Dataset &company = *run.company;
    Table &out = *run.transactions;
    Table &ledger = *run.ledger;
    ensureOpen(sheet);
    ensureOpen(company);
    // Period and date come from the first FIRMA row, wherever the caller left the table.
    company.first();
    const int periodNr = company.fieldByName(QStringLiteral("Periode")).asInteger();
    const QDate date = company.fieldByName(QStringLiteral("EPerDatum")).asDate();
    const QString verwysing = reference("BELASTING AANGEPAS");

    platform::db::Transaction tx(run.folder, {tableFile(out), tableFile(ledger)});
    // The differences the period holds already, by employee, in cents of a hundred.
    QMultiHash<int, std::pair<qint64, qint64>> earlier;
    {
        Table held(run.folder, tableFile(out));
        held.setFilter(
            where(QStringLiteral("Periode")) == periodNr && where(QStringLiteral("Rekening")) == 11 &&
            where(QStringLiteral("Verwysing")) == verwysing && where(QStringLiteral("Datum")) == date);
        held.setFiltered(true);
        held.open();
        // An employee can hold several differences in one period, so several pairs may stand under
        // one number. The list is filled before the posting loop and thus shows the state before
        // this run.
        for (held.first(); !held.eof(); held.next())
            earlier.insert(held.fieldByName(QStringLiteral("Klok")).asInteger(),
                           {units(held.fieldByName(QStringLiteral("Debiet")).asFloat()),
                            units(held.fieldByName(QStringLiteral("Krediet")).asFloat())});
    }
    ensureOpen(out);
    ensureOpen(ledger);
    TaxDifferencesPosted done;
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        if (sheet.fieldByName(QStringLiteral("Betaal")).asString() != QLatin1String("Betaal"))
            continue;
        const double amount = sheet.fieldByName(QStringLiteral("Bedrag1")).asFloat();
        if (amount == 0)
            continue;
        const int nommer = sheet.fieldByName(QStringLiteral("Nommer")).asInteger();
        // The sign picks the side and both sides stay positive: 150 gives debit 150 and credit 0,
        // -150 gives debit 0 and credit 150.
        const double debit = amount > 0 ? amount : 0;
        const double credit = amount < 0 ? -amount : 0;
        // If the period already holds a debit of 150 for the employee, 150 is counted as posted
        // already, but 200 is written in full as a further row beside it.
        if (earlier.contains(nommer, {units(debit), units(credit)})) {
            ++done.alreadyPosted;
            continue;
        }

        out.append();
        out.fieldByName(QStringLiteral("Periode")).setAsInteger(periodNr);
        out.fieldByName(QStringLiteral("Klok")).setAsInteger(nommer);
        out.fieldByName(QStringLiteral("Rekening")).setAsInteger(11);
        out.fieldByName(QStringLiteral("Verwysing")).setAsString(verwysing);
        out.fieldByName(QStringLiteral("Datum")).setAsDate(date);
        out.fieldByName(QStringLiteral("Bygewerk")).setAsString(run.user);
        // The rate keeps the sign of the difference, with a quantity of 1, while the debit and
        // credit below carry it without sign.
        out.fieldByName(QStringLiteral("Tarief")).setAsFloat(amount);
        out.fieldByName(QStringLiteral("Hoev")).setAsFloat(1);
        out.fieldByName(QStringLiteral("Beskrywing"))
            .setAsString(sheet.fieldByName(QStringLiteral("ABeskr1")).asString());
        out.fieldByName(QStringLiteral("Kode"))
            .setAsString(sheet.fieldByName(QStringLiteral("Kode11")).asString());
        out.fieldByName(QStringLiteral("Debiet")).setAsFloat(debit);
        out.fieldByName(QStringLiteral("Krediet")).setAsFloat(credit);
        out.post();

        // The ledger row mirrors the transaction row with its sides swapped: a transaction debit
        // of 150 becomes a ledger credit of 150. Both are written in the same pass, so a skipped
        // difference leaves neither.
        ledger.append();
        ledger.fieldByName(QStringLiteral("Klok")).setAsInteger(nommer);
        ledger.fieldByName(QStringLiteral("Rekening")).setAsInteger(11);
        ledger.fieldByName(QStringLiteral("Verw")).setAsString(verwysing);
        ledger.fieldByName(QStringLiteral("Datum")).setAsDate(date);
        ledger.fieldByName(QStringLiteral("Besonderhede")).setAsString(QStringLiteral("Betaling/Aftrekking"));
        ledger.fieldByName(QStringLiteral("Bygewerk")).setAsString(run.user);
        ledger.fieldByName(QStringLiteral("Debiet")).setAsFloat(credit);
        ledger.fieldByName(QStringLiteral("Krediet")).setAsFloat(debit);
        ledger.post();
        ++done.posted;
    }
    tx.commit();
    return done;
}

} // namespace payrun
