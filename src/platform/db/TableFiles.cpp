#include "platform/db/TableFiles.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/detail/FileLock.h"
#include "platform/db/detail/Sqlite.h"
#include "platform/db/detail/TableStore.h"
#include "platform/db/detail/Value.h"

#include "platform/core/Paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <filesystem>
#include <optional>

namespace platform::db::TableFiles {

using detail::Connection;
using detail::Context;
using detail::quoteIdent;

namespace {

const QStringList kLegacyExtensions = {QStringLiteral("PX"),  QStringLiteral("MB"),  QStringLiteral("VAL"),
                                       QStringLiteral("XG0"), QStringLiteral("XG1"), QStringLiteral("XG2"),
                                       QStringLiteral("XG3"), QStringLiteral("XG4"), QStringLiteral("YG0"),
                                       QStringLiteral("YG1"), QStringLiteral("YG2"), QStringLiteral("YG3"),
                                       QStringLiteral("YG4"), QStringLiteral("TV"),  QStringLiteral("FAM")};

QString baseName(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

void validate(const TableLayout &layout)
{
    const QString t = layout.fileName;
    if (t.isEmpty())
        throw DbError(QStringLiteral("The layout has no file name"), t, QString(), QStringLiteral("create"));
    QSet<QString> names;
    for (const FieldDef &f : layout.fields) {
        if (f.name.isEmpty())
            throw DbError(QStringLiteral("A field has no name"), t, QString(), QStringLiteral("create"));
        if (names.contains(f.name.toLower()))
            throw DbError(QStringLiteral("Field name used twice"), t, f.name, QStringLiteral("create"));
        if ((f.type == FieldType::Alpha) && f.size <= 0)
            throw DbError(QStringLiteral("A text field needs a width"), t, f.name, QStringLiteral("create"));
        names.insert(f.name.toLower());
    }
    auto checkFields = [&](const QStringList &fields, const QString &what) {
        if (fields.isEmpty())
            throw DbError(QStringLiteral("%1 has no fields").arg(what), t, QString(),
                          QStringLiteral("create"));
        for (const QString &f : fields)
            if (layout.fieldIndex(f) < 0)
                throw DbError(QStringLiteral("%1 names a field the layout lacks").arg(what), t, f,
                              QStringLiteral("create"));
    };
    if (!layout.primaryKey.isEmpty())
        checkFields(layout.primaryKey, QStringLiteral("The primary key"));
    QSet<QString> indexNames;
    for (const IndexDef &ix : layout.indexes) {
        if (ix.name.isEmpty() || indexNames.contains(ix.name.toLower()))
            throw DbError(QStringLiteral("Index '%1' has no name or is named twice").arg(ix.name), t,
                          QString(), QStringLiteral("create"));
        indexNames.insert(ix.name.toLower());
        checkFields(ix.fields, QStringLiteral("Index '%1'").arg(ix.name));
    }
}

QString indexColumns(const QStringList &fields, bool nocase, bool desc)
{
    QStringList cols;
    for (const QString &f : fields)
        cols << quoteIdent(f) + (nocase ? QStringLiteral(" COLLATE NOCASE") : QString()) +
                    (desc ? QStringLiteral(" DESC") : QString());
    return cols.join(QStringLiteral(", "));
}

void writeSchema(Connection &c, const TableLayout &layout)
{
    const Context ctx{layout.fileName, QStringLiteral("create"), {}};
    c.exec(QStringLiteral("PRAGMA journal_mode=DELETE"), ctx);
    c.exec(QStringLiteral("BEGIN"), ctx);
    c.exec(QStringLiteral("CREATE TABLE meta(key TEXT PRIMARY KEY, value)"), ctx);
    c.exec(QStringLiteral("INSERT INTO meta VALUES('format', '%1'), ('version', %2)")
               .arg(QLatin1String(detail::kFormat))
               .arg(detail::kFormatVersion),
           ctx);
    c.exec(QStringLiteral(
               "CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT NULL)"),
           ctx);
    c.exec(QStringLiteral(
               "CREATE TABLE indexes(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, fields TEXT NOT NULL, "
               "is_unique INTEGER NOT NULL, nocase INTEGER NOT NULL, descending INTEGER NOT NULL)"),
           ctx);
    sqlite3_stmt *st = c.prepare(QStringLiteral("INSERT INTO fields VALUES(?, ?, ?)"), ctx);
    QStringList cols;
    for (int i = 0; i < layout.fields.size(); ++i) {
        const FieldDef &f = layout.fields[i];
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, i);
        detail::bindValue(st, 2, FieldType::Memo, f.name);
        detail::bindValue(st, 3, FieldType::Memo, typeLetters(f));
        detail::step(c.handle(), st, ctx);
        cols << quoteIdent(f.name);
    }
    sqlite3_reset(st);
    c.exec(QStringLiteral("CREATE TABLE records(korvel_id INTEGER PRIMARY KEY, "
                          "korvel_version INTEGER NOT NULL DEFAULT 1%1%2)")
               .arg(cols.isEmpty() ? QString() : QStringLiteral(", "), cols.join(QStringLiteral(", "))),
           ctx);
    st = c.prepare(QStringLiteral("INSERT INTO indexes VALUES(?, ?, ?, ?, ?, ?)"), ctx);
    auto addIndex = [&](int pos, const QString &name, const QStringList &fields, bool unique, bool nocase,
                        bool desc) {
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, pos);
        detail::bindValue(st, 2, FieldType::Memo, name);
        detail::bindValue(st, 3, FieldType::Memo, fields.join(QLatin1Char('\n')));
        sqlite3_bind_int(st, 4, unique);
        sqlite3_bind_int(st, 5, nocase);
        sqlite3_bind_int(st, 6, desc);
        detail::step(c.handle(), st, ctx);
        sqlite3_reset(st);
        c.exec(QStringLiteral("CREATE %1INDEX %2 ON records(%3)")
                   .arg(unique ? QStringLiteral("UNIQUE ") : QString(), detail::indexSqlName(pos),
                        indexColumns(fields, nocase, desc)),
               ctx);
    };
    if (!layout.primaryKey.isEmpty())
        addIndex(0, QString(), layout.primaryKey, true, false, false);
    for (int i = 0; i < layout.indexes.size(); ++i) {
        const IndexDef &ix = layout.indexes[i];
        addIndex(i + 1, ix.name, ix.fields, ix.unique, ix.caseInsensitive, ix.descending);
    }
    c.exec(QStringLiteral("COMMIT"), ctx);
}

// Open read-write where the file and its folder allow it.
bool writable(const QString &path)
{
    const QFileInfo info(path);
    return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

void requireClosedHere(const QString &folder, const QString &fileName, const QString &operation)
{
    if (Database::forFolder(folder)->openStore(fileName))
        throw DbError(QStringLiteral("The table is open in this program; close it first"), fileName,
                      QString(), operation);
}

QString requirePath(const QString &folder, const QString &fileName, const QString &operation)
{
    const QString path = find(folder, fileName);
    if (path.isEmpty())
        throw DbError(QStringLiteral("Table file not found in %1").arg(QDir::toNativeSeparators(folder)),
                      fileName, QString(), operation);
    return path;
}

void removeEach(const QStringList &files, const QString &name, const QString &operation)
{
    for (const QString &f : files)
        if (QFileInfo::exists(f) && !QFile::remove(f))
            throw DbError(QStringLiteral("Cannot delete %1").arg(QDir::toNativeSeparators(f)), name,
                          QString(), operation);
}

void removeFiles(const QString &path, const QString &name, const QString &operation)
{
    QStringList files = companions(path);
    files.prepend(path);
    removeEach(files, name, operation);
}

// Puts `from` in the place of `to` in one step: until then `to` stays as it was, so a crash
// leaves the old table or the new one, never neither. False across file systems.
bool replaceFile(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), error);
    return !error;
}

} // namespace

QString find(const QString &folder, const QString &fileName)
{
    return platform::core::findEntryNoCase(folder, fileName);
}

bool exists(const QString &folder, const QString &fileName)
{
    return !find(folder, fileName).isEmpty();
}

QStringList companions(const QString &tablePath)
{
    const QFileInfo info(tablePath);
    const QString base = baseName(info.fileName());
    QStringList found;
    const QStringList entries = info.dir().entryList(QDir::Files | QDir::Hidden);
    for (const QString &e : entries) {
        if (e.compare(info.fileName() + QStringLiteral("-journal"), Qt::CaseInsensitive) == 0) {
            found << info.dir().filePath(e);
            continue;
        }
        const int dot = e.lastIndexOf(QLatin1Char('.'));
        if (dot <= 0 || e.left(dot).compare(base, Qt::CaseInsensitive) != 0)
            continue;
        const QString ext = e.mid(dot + 1);
        for (const QString &x : kLegacyExtensions)
            if (ext.compare(x, Qt::CaseInsensitive) == 0)
                found << info.dir().filePath(e);
    }
    return found;
}

void create(const QString &folder, const TableLayout &layout, bool replace)
{
    validate(layout);
    const QString existing = find(folder, layout.fileName);
    if (!existing.isEmpty() && !replace)
        throw DbError(QStringLiteral("The table file exists already"), layout.fileName, QString(),
                      QStringLiteral("create"));
    const QString target = existing.isEmpty() ? QDir(folder).filePath(layout.fileName) : existing;
    const QString temp = QDir(folder).filePath(QStringLiteral(".%1.creating").arg(layout.fileName));
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));
    try {
        Connection c(temp, Connection::Mode::Create, Database::lockWait(),
                     {layout.fileName, QStringLiteral("create"), {}});
        writeSchema(c, layout);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    if (!existing.isEmpty()) {
        requireClosedHere(folder, layout.fileName, QStringLiteral("create"));
        detail::ExclusiveUse use(existing, layout.fileName, QStringLiteral("create"));
        removeFiles(existing, layout.fileName, QStringLiteral("create"));
    }
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        throw DbError(QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(target)),
                      layout.fileName, QString(), QStringLiteral("create"));
    }
}

void check(const QString &folder, const QString &fileName)
{
    readLayout(folder, fileName);
}

TableLayout readLayout(const QString &folder, const QString &fileName)
{
    const QString op = QStringLiteral("read layout");
    // A table open here has the layout it was opened with: no one changes it while it is open.
    if (const auto store = Database::forFolder(folder)->openStore(fileName))
        return store->layout();
    const QString path = requirePath(folder, fileName, op);
    const QString name = QFileInfo(path).fileName();
    detail::requireRegularFile(path, name, op);
    const Context ctx{name, op, {}};
    // Read-write where allowed, so the journal of an interrupted write is rolled back.
    Connection c(path, writable(path) ? Connection::Mode::ReadWrite : Connection::Mode::ReadOnly,
                 Database::lockWait(), ctx);
    detail::checkTableFile(c, QStringLiteral("main"), name, op);
    return detail::readLayout(c, QStringLiteral("main"), name, ctx);
}

void copy(const QString &srcFolder, const QString &srcName, const QString &dstFolder, const QString &dstName)
{
    const QString op = QStringLiteral("copy");
    const QString src = requirePath(srcFolder, srcName, op);
    const QString name = QFileInfo(src).fileName();
    detail::requireRegularFile(src, name, op);
    const QString wanted = dstName.isEmpty() ? name : dstName;
    const QString existing = find(dstFolder, wanted);
    const QString target = existing.isEmpty() ? QDir(dstFolder).filePath(wanted) : existing;
    if (QFileInfo(src).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return;
    const QString temp = QDir(dstFolder).filePath(QStringLiteral(".%1.copying").arg(wanted));
    QFile::remove(temp);
    try {
        const Context ctx{name, op, {}};
        // The source is in use for the copy: no other process empties, moves or deletes it meanwhile.
        detail::FileLock::acquireShared(src, Database::lockWait(), name);
        struct Release
        {
            QString path;
            ~Release() { detail::FileLock::releaseShared(path); }
        } release{src};
        // Read-write where allowed, so an interrupted write of another process (a hot
        // journal) is rolled back before the copy instead of being copied half done.
        Connection from(src, writable(src) ? Connection::Mode::ReadWrite : Connection::Mode::ReadOnly,
                        Database::lockWait(), ctx);
        detail::checkTableFile(from, QStringLiteral("main"), name, op);
        detail::readLayout(from, QStringLiteral("main"), name, ctx);
        Connection to(temp, Connection::Mode::Create, Database::lockWait(), ctx);
        // SQLite's online backup copies every page under one read lock of the source; a
        // writer elsewhere holds it up for at most the lock wait.
        sqlite3_backup *b = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
        if (!b)
            detail::raise(to.handle(), sqlite3_errcode(to.handle()), ctx);
        QElapsedTimer waited;
        waited.start();
        int rc = SQLITE_OK;
        do {
            rc = sqlite3_backup_step(b, -1);
            if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited.elapsed() < Database::lockWait())
                sqlite3_sleep(20);
            else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                break;
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            detail::raise(from.handle(), rc, ctx);
        to.exec(QStringLiteral("PRAGMA journal_mode=DELETE"), ctx);
    } catch (...) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        throw;
    }
    {
        std::optional<detail::ExclusiveUse> use;
        if (!existing.isEmpty()) {
            requireClosedHere(dstFolder, wanted, op);
            use.emplace(existing, wanted, op);
            removeEach(companions(existing), wanted, op);
        }
        if (!replaceFile(temp, target)) {
            QFile::remove(temp);
            throw DbError(QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(target)), wanted,
                          QString(), op);
        }
    }
    // Leftover companions of the original engine travel with the table.
    for (const QString &c : companions(src)) {
        if (c.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive))
            continue;
        const QString ext = c.mid(c.lastIndexOf(QLatin1Char('.')));
        const QString to = QDir(dstFolder).filePath(baseName(QFileInfo(target).fileName()) + ext);
        QFile::remove(to);
        QFile::copy(c, to);
    }
}

void move(const QString &srcFolder, const QString &srcName, const QString &dstFolder, const QString &dstName)
{
    const QString op = QStringLiteral("move");
    const QString src = requirePath(srcFolder, srcName, op);
    const QString name = QFileInfo(src).fileName();
    const QString wanted = dstName.isEmpty() ? name : dstName;
    requireClosedHere(srcFolder, name, op);
    detail::ExclusiveUse use(src, name, op);
    const QString existing = find(dstFolder, wanted);
    const QString target = existing.isEmpty() ? QDir(dstFolder).filePath(wanted) : existing;
    std::optional<detail::ExclusiveUse> useTarget;
    if (!existing.isEmpty() &&
        QFileInfo(existing).canonicalFilePath() != QFileInfo(src).canonicalFilePath()) {
        requireClosedHere(dstFolder, wanted, op);
        useTarget.emplace(existing, wanted, op);
        removeEach(companions(existing), wanted, op);
    }
    const QStringList comps = companions(src);
    if (!replaceFile(src, target)) {
        // Another file system: the copy replaces the target in one step, then the source goes.
        useTarget.reset();
        copy(srcFolder, name, dstFolder, wanted);
        removeFiles(src, name, op);
        return;
    }
    useTarget.reset();
    const QString newBase = baseName(QFileInfo(target).fileName());
    for (const QString &c : comps) {
        QString to;
        if (c.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive))
            to = target + QStringLiteral("-journal");
        else
            to = QDir(dstFolder).filePath(newBase + c.mid(c.lastIndexOf(QLatin1Char('.'))));
        QFile::remove(to);
        if (!QFile::rename(c, to)) {
            QFile::copy(c, to);
            QFile::remove(c);
        }
    }
    QFile::remove(detail::FileLock::lockPath(src));
}

void rename(const QString &folder, const QString &oldName, const QString &newName)
{
    move(folder, oldName, folder, newName);
}

void remove(const QString &folder, const QString &fileName)
{
    const QString op = QStringLiteral("delete");
    const QString path = find(folder, fileName);
    if (path.isEmpty())
        return;
    requireClosedHere(folder, fileName, op);
    {
        detail::ExclusiveUse use(path, fileName, op);
        removeFiles(path, fileName, op);
    }
    QFile::remove(detail::FileLock::lockPath(path));
}

void empty(const QString &folder, const QString &fileName)
{
    const QString op = QStringLiteral("empty");
    const QString path = requirePath(folder, fileName, op);
    auto store = Database::forFolder(folder)->store(fileName);
    detail::ExclusiveUse use(path, store->name(), op);
    store->write(op, [&] {
        const Context ctx{store->name(), op, {}};
        store->connection().exec(QStringLiteral("DELETE FROM %1").arg(store->records()), ctx);
        store->connection().exec(QStringLiteral("DELETE FROM %1 WHERE key LIKE 'autoinc:%'")
                                     .arg(store->qualified(QStringLiteral("meta"))),
                                 ctx);
    });
    store->tablesChanged();
}

void deleteRecords(const QString &folder, const QString &fileName)
{
    const QString op = QStringLiteral("delete records");
    requirePath(folder, fileName, op);
    auto store = Database::forFolder(folder)->store(fileName);
    store->write(op, [&] {
        store->connection().exec(QStringLiteral("DELETE FROM %1").arg(store->records()),
                                 {store->name(), op, {}});
    });
    store->tablesChanged();
}

void keepCounters(const QString &srcFolder, const QString &srcName, const QString &dstFolder,
                  const QString &dstName)
{
    const QString op = QStringLiteral("keep counters");
    const QString src = requirePath(srcFolder, srcName, op);
    const QString name = QFileInfo(src).fileName();
    detail::requireRegularFile(src, name, op);
    QHash<QByteArray, qint64> counters;
    {
        const Context ctx{name, op, {}};
        Connection from(src, writable(src) ? Connection::Mode::ReadWrite : Connection::Mode::ReadOnly,
                        Database::lockWait(), ctx);
        detail::checkTableFile(from, QStringLiteral("main"), name, op);
        detail::readLayout(from, QStringLiteral("main"), name, ctx);
        sqlite3_stmt *st = from.prepare(
            QStringLiteral("SELECT key, value FROM meta WHERE key = 'lastid' OR key LIKE 'autoinc:%'"), ctx);
        while (detail::step(from.handle(), st, ctx))
            counters.insert(detail::columnText(st, 0).toUtf8(), sqlite3_column_int64(st, 1));
        sqlite3_reset(st);
    }
    auto store = Database::forFolder(dstFolder)->store(dstName);
    QList<QByteArray> keys{QByteArrayLiteral("lastid")};
    for (const FieldDef &f : store->layout().fields)
        if (f.type == FieldType::AutoInc)
            keys << QByteArrayLiteral("autoinc:") + f.name.toUtf8();
    store->write(op, [&] {
        const Context ctx{store->name(), op, {}};
        sqlite3_stmt *st = store->prepare(
            QStringLiteral("INSERT OR REPLACE INTO %1(key, value) VALUES(?1, max(?2, coalesce((SELECT value "
                           "FROM %1 WHERE key = ?1), 0)))")
                .arg(store->qualified(QStringLiteral("meta"))),
            ctx);
        for (const QByteArray &key : std::as_const(keys)) {
            const auto it = counters.constFind(key);
            if (it == counters.cend())
                continue;
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 2, *it);
            detail::step(store->db(), st, ctx);
        }
        sqlite3_reset(st);
    });
}

bool isInUseByAnother(const QString &folder, const QString &fileName)
{
    const QString path = find(folder, fileName);
    return !path.isEmpty() && detail::FileLock::inUseByAnother(path);
}

void upgradeLayout(const QString &folder, const QString &fileName, const TableLayout &newLayout)
{
    const QString op = QStringLiteral("upgrade layout");
    const QString path = requirePath(folder, fileName, op);
    const QString name = QFileInfo(path).fileName();
    requireClosedHere(folder, name, op);
    detail::ExclusiveUse use(path, name, op);
    const TableLayout old = readLayout(folder, name);
    if (newLayout.fields.size() < old.fields.size())
        throw DbError(QStringLiteral("The new layout drops fields"), name, QString(), op);
    for (int i = 0; i < old.fields.size(); ++i) {
        const FieldDef &a = old.fields[i];
        const FieldDef &b = newLayout.fields[i];
        const bool widened =
            a.type == b.type && (a.type == FieldType::Alpha || a.type == FieldType::Memo) && b.size >= a.size;
        if (a.name != b.name || a.type != b.type || (!widened && a.size != b.size))
            throw DbError(
                QStringLiteral("Field %1 of the new layout does not continue the old one").arg(i + 1), name,
                b.name, op);
    }
    TableLayout check = newLayout;
    check.fileName = name;
    validate(check);
    const Context ctx{name, op, {}};
    Connection c(path, Connection::Mode::ReadWrite, Database::lockWait(), ctx);
    int format = 0;
    detail::readLayout(c, QStringLiteral("main"), name, ctx, &format);
    detail::requireWritableFormat(format, name, op);
    detail::TableStore::endAllReads();
    c.exec(QStringLiteral("BEGIN IMMEDIATE"), ctx);
    try {
        for (int i = 0; i < newLayout.fields.size(); ++i) {
            const FieldDef &f = newLayout.fields[i];
            if (i >= old.fields.size())
                c.exec(QStringLiteral("ALTER TABLE records ADD COLUMN %1").arg(quoteIdent(f.name)), ctx);
            sqlite3_stmt *st =
                c.prepare(QStringLiteral("INSERT OR REPLACE INTO fields VALUES(?, ?, ?)"), ctx);
            sqlite3_bind_int(st, 1, i);
            detail::bindValue(st, 2, FieldType::Memo, f.name);
            detail::bindValue(st, 3, FieldType::Memo, typeLetters(f));
            detail::step(c.handle(), st, ctx);
            sqlite3_reset(st);
        }
        c.exec(QStringLiteral("COMMIT"), ctx);
    } catch (...) {
        sqlite3_exec(c.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace platform::db::TableFiles
