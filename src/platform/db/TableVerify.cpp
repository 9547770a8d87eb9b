#include "platform/db/TableFiles.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/detail/Sqlite.h"
#include "platform/db/detail/TableStore.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <sqlite3.h>

namespace platform::db::TableFiles {

using detail::Connection;
using detail::Context;

namespace {

struct StoredIndex
{
    bool unique = false;
    QStringList columns;
    QList<bool> descending;
    QStringList collations;
};

QString joined(const QStringList &names)
{
    return QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The indexes SQLite keeps on the records table, as its schema declares them now.
QHash<QString, StoredIndex> storedIndexes(Connection &c, const Context &ctx)
{
    QHash<QString, StoredIndex> found;
    sqlite3_stmt *list = c.prepare(
        QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list('records') WHERE origin = 'c'"), ctx);
    QList<std::pair<QString, bool>> names;
    while (detail::step(c.handle(), list, ctx))
        names.append({detail::columnText(list, 0), sqlite3_column_int(list, 1) != 0});
    sqlite3_reset(list);
    for (const auto &[name, unique] : names) {
        StoredIndex ix;
        ix.unique = unique;
        sqlite3_stmt *info = c.prepare(
            QStringLiteral(
                "SELECT name, \"desc\", coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"),
            ctx);
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(info, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        while (detail::step(c.handle(), info, ctx)) {
            ix.columns << detail::columnText(info, 0);
            ix.descending << (sqlite3_column_int(info, 1) != 0);
            ix.collations << detail::columnText(info, 2).toUpper();
        }
        sqlite3_reset(info);
        found.insert(name, ix);
    }
    return found;
}

void compareIndex(const QString &what, const QString &sqlName, const QStringList &fields, bool unique,
                  bool nocase, bool desc, QHash<QString, StoredIndex> &stored, QStringList &problems)
{
    const auto it = stored.constFind(sqlName);
    if (it == stored.constEnd()) {
        problems << QStringLiteral("%1 is missing").arg(what);
        return;
    }
    const StoredIndex &ix = *it;
    if (ix.columns != fields)
        problems << QStringLiteral("%1 is kept over %2 instead of %3")
                        .arg(what, joined(ix.columns), joined(fields));
    if (ix.unique != unique)
        problems << (unique ? QStringLiteral("%1 does not refuse duplicates").arg(what)
                            : QStringLiteral("%1 refuses duplicates it should allow").arg(what));
    const QString collation = nocase ? QStringLiteral("NOCASE") : QStringLiteral("BINARY");
    for (int i = 0; i < ix.columns.size(); ++i) {
        if (ix.collations.value(i) != collation || ix.descending.value(i) != desc) {
            problems << QStringLiteral("%1 keeps another order than its layout declares").arg(what);
            break;
        }
    }
    stored.remove(sqlName);
}

} // namespace

QStringList verify(const QString &folder, const QString &fileName)
{
    const QString op = QStringLiteral("verify");
    const QString path = find(folder, fileName);
    if (path.isEmpty())
        throw DbError(QStringLiteral("Table file not found in %1").arg(QDir::toNativeSeparators(folder)),
                      fileName, QString(), op);
    const QString name = QFileInfo(path).fileName();
    const Context ctx{name, op, {}};
    Connection c(path, Connection::Mode::ReadOnly, Database::lockWait(), ctx);
    try {
        detail::checkTableFile(c, QStringLiteral("main"), name, op);
    } catch (const NotOurTable &e) {
        return {e.message()};
    }
    // One read transaction, so both checks see the file at one moment.
    c.exec(QStringLiteral("BEGIN"), ctx);
    QStringList problems;
    try {
        sqlite3_stmt *st = c.prepare(QStringLiteral("PRAGMA integrity_check"), ctx);
        while (detail::step(c.handle(), st, ctx)) {
            const QString line = detail::columnText(st, 0);
            if (line != QLatin1String("ok"))
                problems << line;
        }
        sqlite3_reset(st);

        TableLayout layout;
        try {
            layout = detail::readLayout(c, QStringLiteral("main"), name, ctx);
        } catch (const DbError &e) {
            problems << e.message();
            sqlite3_exec(c.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            return problems;
        }

        QStringList expected = {QStringLiteral("korvel_id"), QStringLiteral("korvel_version")};
        for (const FieldDef &f : layout.fields)
            expected << f.name;
        QStringList columns;
        st = c.prepare(QStringLiteral("SELECT name FROM pragma_table_info('records') ORDER BY cid"), ctx);
        while (detail::step(c.handle(), st, ctx))
            columns << detail::columnText(st, 0);
        sqlite3_reset(st);
        if (columns != expected)
            problems << QStringLiteral("The records are kept in the columns %1, not those of the layout %2")
                            .arg(joined(columns), joined(expected));

        QHash<QString, StoredIndex> stored = storedIndexes(c, ctx);
        if (!layout.primaryKey.isEmpty())
            compareIndex(QStringLiteral("The primary index"), detail::indexSqlName(0), layout.primaryKey,
                         true, false, false, stored, problems);
        for (int i = 0; i < layout.indexes.size(); ++i) {
            const IndexDef &ix = layout.indexes[i];
            compareIndex(QStringLiteral("Index '%1'").arg(ix.name), detail::indexSqlName(i + 1), ix.fields,
                         ix.unique, ix.caseInsensitive, ix.descending, stored, problems);
        }
        QStringList extra = stored.keys();
        extra.sort();
        for (const QString &n : extra)
            problems
                << QStringLiteral("The file holds an index '%1' that the layout does not declare").arg(n);
    } catch (...) {
        sqlite3_exec(c.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    sqlite3_exec(c.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    return problems;
}

} // namespace platform::db::TableFiles
