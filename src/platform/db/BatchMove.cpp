/*
 * Copies records from one dataset to another, matching fields by position. appendRecords works on
 * two datasets its caller supplies and opens no transaction itself; append and copy go through
 * run, which opens both tables and wraps the work in a transaction on the destination. The commit
 * comes last, so an exception anywhere earlier skips it.
 */
#include "platform/db/BatchMove.h"

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"
#include "platform/db/detail/TableStore.h"

#include <sqlite3.h>

namespace platform::db::BatchMove {

int appendRecords(Dataset &source, Dataset &destination, const Options &options)
{
    // Calculated fields are not counted. The pairs below take positions 0 to storedSrc - 1, which
    // relies on stored fields coming before calculated ones in both datasets.
    int storedSrc = 0;
    for (int i = 0; i < source.fieldCount(); ++i)
        storedSrc += source.field(i).isCalculated() ? 0 : 1;
    if (options.fields > storedSrc)
        throw DbError(QStringLiteral("%1 fields asked for, but %2 has only %3")
                          .arg(options.fields)
                          .arg(source.displayName())
                          .arg(storedSrc),
                      destination.displayName(), QString(), QStringLiteral("batch move"));
    if (options.fields >= 0)
        storedSrc = options.fields;
    int storedDst = 0;
    for (int i = 0; i < destination.fieldCount(); ++i)
        storedDst += destination.field(i).isCalculated() ? 0 : 1;
    // With 12 stored source fields and 10 in the destination this throws before any record is
    // appended, unless options.fields is 10 or less.
    if (storedSrc > storedDst)
        throw DbError(QStringLiteral("The destination has %1 fields, fewer than the %2 of %3")
                          .arg(storedDst)
                          .arg(storedSrc)
                          .arg(source.displayName()),
                      destination.displayName(), QString(), QStringLiteral("batch move"));
    // The fields by position, found once.
    std::vector<std::pair<const Field *, Field *>> pairs;
    pairs.reserve(size_t(storedSrc));
    for (int i = 0; i < storedSrc; ++i)
        pairs.emplace_back(&source.field(i), &destination.field(i));
    int count = 0;
    // Both calls are undone on the normal path and in the catch block; a new way out must do the
    // same.
    destination.disableControls();
    source.disableControls();
    try {
        for (source.first(); !source.eof() && (options.records < 0 || count < options.records);
             source.next()) {
            destination.append();
            for (const auto &[fromField, toField] : pairs) {
                const Field &from = *fromField;
                Field &to = *toField;
                try {
                    if (options.convert)
                        to.setValue(options.convert(from.index(), from.value()));
                    else
                        to.assign(from);
                } catch (const DbError &e) {
                    // count holds only posted records, so a failure in the fourth finds it at 3
                    // and reports record 4.
                    throw DbError(QStringLiteral("%1 (from field %2 of %3, record %4)")
                                      .arg(e.message(), from.name(), source.displayName())
                                      .arg(count + 1),
                                  destination.displayName(), to.name(), QStringLiteral("batch move"));
                }
            }
            destination.post();
            ++count;
            if (options.progress)
                options.progress(count);
        }
    } catch (...) {
        // Drops the half-filled record; those already posted stay, unless a transaction around the
        // call takes them back.
        if (destination.isEditing())
            destination.cancel();
        destination.enableControls();
        source.enableControls();
        throw;
    }
    destination.enableControls();
    source.enableControls();
    return count;
}

namespace {

int run(const QString &srcFolder, const QString &srcTable, const QString &dstFolder, const QString &dstTable,
        bool replace, const Progress &progress)
{
    Table from(srcFolder, srcTable);
    from.open();
    Table to(dstFolder, dstTable);
    to.open();
    Transaction tx(dstFolder, {dstTable});
    // The deletion lies inside the transaction because appendRecords can still refuse the field
    // counts or fail at a record after it; the old records must then come back.
    if (replace) {
        auto store = Database::forFolder(dstFolder)->store(dstTable);
        store->write(QStringLiteral("batch copy"), [&] {
            store->connection().exec(QStringLiteral("DELETE FROM %1").arg(store->records()),
                                     {store->name(), QStringLiteral("batch copy"), {}});
        });
        // The table was opened before the deletion, which went past it straight to the store.
        to.refresh();
    }
    const int n = appendRecords(from, to, {.progress = progress});
    tx.commit();
    return n;
}

} // namespace

int append(const QString &srcFolder, const QString &srcTable, const QString &dstFolder,
           const QString &dstTable, const Progress &progress)
{
    return run(srcFolder, srcTable, dstFolder, dstTable, false, progress);
}

int copy(const QString &srcFolder, const QString &srcTable, const QString &dstFolder, const QString &dstTable,
         const Progress &progress)
{
    return run(srcFolder, srcTable, dstFolder, dstTable, true, progress);
}

} // namespace platform::db::BatchMove
