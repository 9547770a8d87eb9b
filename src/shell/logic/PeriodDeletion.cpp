/*
 * Turns pay periods into text entries, reads the number back from an entry, and deletes a period's
 * rows from several tables in one transaction. deletePeriod finds the period and its end date,
 * opens the tables of the chosen parts that can match, and then counts, deletes and commits inside
 * the transaction. It uses the data module's own company, period and pay sheet tables, so it moves
 * their cursors, and ends a completed deletion by seeking the current period again.
 */
#include "shell/logic/PeriodDeletion.h"

#include "data/logic/Unitdata.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

namespace shell {

namespace db = platform::db;
using db::where;

namespace {

const QString kHistory = QStringLiteral("TRSAKSIE.DB");
const QString kLedger = QStringLiteral("SKULD2.DB");
const QString kLeave = QStringLiteral("LEAVE.DB");
const QString kPeriodField = QStringLiteral("Periodenr");

// Opens a dataset for the scope when it was closed, and closes it again afterwards.
class OpenedForWork
{
public:
    explicit OpenedForWork(db::Dataset &dataset) : dataset_(dataset), opened_(!dataset.active())
    {
        if (opened_)
            dataset_.open();
    }
    ~OpenedForWork()
    {
        // Closes only what this object opened; a dataset that was already active stays open for
        // its user.
        if (opened_)
            dataset_.close();
    }
    OpenedForWork(const OpenedForWork &) = delete;
    OpenedForWork &operator=(const OpenedForWork &) = delete;

private:
    db::Dataset &dataset_;
    bool opened_;
};

// Deletes every record the dataset shows, last first (each delete then shortens the view at
// its end), stepping per row.
int deleteShown(db::Dataset &dataset, const PeriodDeletionProgress &progress)
{
    int deleted = 0;
    dataset.last();
    // The range, filter or master link on the dataset decides what goes. Without one this loop
    // would empty the whole table.
    while (!dataset.isEmpty()) {
        dataset.deleteRecord();
        ++deleted;
        if (progress.step)
            progress.step();
    }
    return deleted;
}

} // namespace

QString periodEntryText(const QVariant &number, const QDate &begin, const QDate &end)
{
    // A null number is tested for because toInt() would turn it into 0 and show a period that does
    // not exist.
    const QString nr = number.isNull() ? QString() : QString::number(number.toInt());
    return nr + QStringLiteral(" - ") + platform::core::formatShortDate(begin) + QStringLiteral(" tot ") +
           platform::core::formatShortDate(end);
}

QStringList periodEntries(const QString &payrollFolder)
{
    QStringList entries;
    db::Table periods(payrollFolder, QStringLiteral("PERIODES.DB"));
    periods.open();
    for (periods.first(); !periods.eof(); periods.next())
        entries << periodEntryText(periods.fieldByName(kPeriodField).value(),
                                   periods.fieldByName(QStringLiteral("Begindatum")).asDate(),
                                   periods.fieldByName(QStringLiteral("Einddatum")).asDate());
    periods.close();
    return entries;
}

std::optional<int> periodNumberOfEntry(const QString &entry)
{
    // "2 - 2024/04/01 tot 2024/04/30" has its separator at position 1, which leaves "2". An entry
    // without a number starts with the separator, leaves an empty text and gives nullopt. With no
    // separator the whole text must be a number.
    const int dash = entry.indexOf(QStringLiteral(" - "));
    bool ok = false;
    const int number = entry.left(dash < 0 ? entry.size() : dash).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

PeriodDeletionCount deletePeriod(TFormdata &dm, int period, const PeriodParts &parts,
                                 const PeriodDeletionProgress &progress)
{
    PeriodDeletionCount done;
    if (!parts.any())
        return done;
    const QString folder = dm.payrollFolder();
    db::Table &firma = dm.Tablemagt;
    db::Table &periods = dm.Table6;
    db::Table &sheets = dm.Table3;
    OpenedForWork firmaOpen(firma);
    OpenedForWork periodsOpen(periods);

    firma.first();
    // An empty company table gives 0 as the current period.
    const int current = firma.eof() ? 0 : firma.fieldByName(QStringLiteral("Periode")).asInteger();
    periods.refresh(); // the period may be newer than what the pay sheet read
    // A number without a PERIODES record is not an error: its history rows are still deleted, but
    // with no end date the ledger and leave rows are left alone.
    const bool known = periods.locate({kPeriodField}, {period});
    const QDate end = known ? periods.fieldByName(QStringLiteral("Einddatum")).asDate() : QDate();
    // An empty end date is no date: it matches no row, where a comparison as text would match
    // every row whose date is empty.
    const bool byDate = end.isValid();

    db::Table history(folder, kHistory);
    history.setIndexName(QStringLiteral("perklokrek"));
    db::Table ledger(folder, kLedger);
    ledger.setFilter(where(QStringLiteral("Verw")) == QStringLiteral("GEGENEREER") &&
                     where(QStringLiteral("Datum")) == end);
    ledger.setFiltered(true);
    db::Table leave(folder, kLeave);
    leave.setFilter(where(QStringLiteral("EDatum")) == end);
    leave.setFiltered(true);

    QStringList written;
    const bool doHistory = parts.history;
    const bool doLedger = parts.ledger && byDate;
    const bool doLeave = parts.leave && byDate;
    if (doHistory) {
        history.open();
        history.setRange({period}, {period});
        // The same branch deletes from all three tables, so all three are named for the
        // transaction.
        written << kHistory << sheets.tableName() << periods.tableName();
    }
    if (doLedger) {
        ledger.open();
        written << kLedger;
    }
    if (doLeave) {
        leave.open();
        written << kLeave;
    }
    // Reached, for example, when only the ledger is chosen and the period has no end date. No
    // transaction is started.
    if (written.isEmpty())
        return done;

    // Declared before the transaction so that it is destroyed after it: on an exception the
    // transaction ends while the pay sheets are still open.
    std::optional<OpenedForWork> sheetsOpen;
    db::Transaction unit(folder, written);
    int rows = 0;
    if (doHistory) {
        rows += history.recordCount();
        // The pay sheets shown belong to the record Table6 stands on. If the period was not found,
        // they would be those of another period.
        if (known) {
            sheetsOpen.emplace(sheets); // the posted pay sheets of the period PERIODES stands on
            rows += sheets.recordCount();
        }
    }
    if (doLedger)
        rows += ledger.recordCount();
    if (doLeave)
        rows += leave.recordCount();
    // The PERIODES record is not in this total and causes no step either, so the steps match the
    // number announced.
    if (progress.start)
        progress.start(rows);

    if (doHistory) {
        done.history = deleteShown(history, progress);
        if (known) {
            done.postedSheets = deleteShown(sheets, progress);
            // The record is sought again, so that a cursor moved by the deletions above cannot
            // cost another period its record. The pay sheets go first, as they are reached through
            // this record. With period 5 current, deleting period 5 leaves the record and
            // done.periods stays 0.
            if (period != current && periods.locate({kPeriodField}, {period})) {
                periods.deleteRecord();
                done.periods = 1;
            }
        }
    }
    if (doLedger)
        done.ledger = deleteShown(ledger, progress);
    if (doLeave)
        done.leave = deleteShown(leave, progress);
    unit.commit();
    sheetsOpen.reset();
    periods.locate({kPeriodField}, {current});
    return done;
}

} // namespace shell
