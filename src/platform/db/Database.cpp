#include "platform/db/Database.h"

#include "platform/db/Errors.h"
#include "platform/db/detail/TableStore.h"

#include "platform/core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include <sqlite3.h>

#include <cstring>

namespace platform::db {

namespace {

int gLockWait = 10000;

// The super-journal a rollback journal names (its file name; empty when none). SQLite writes
// the name at the journal's end, followed by its length, a checksum and the journal magic.
QString superJournalNamedBy(const QString &journal)
{
    static const char kMagic[8] = {char(0xd9), char(0xd5), char(0x05), char(0xf9),
                                   char(0x20), char(0xa1), char(0x63), char(0xd7)};
    QFile f(journal); // a journal is not a table file: SQLite holds no lock on it
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = f.size();
    if (size < 16 || !f.seek(size - 16))
        return {};
    const QByteArray tail = f.read(16);
    if (tail.size() != 16 || std::memcmp(tail.constData() + 8, kMagic, 8) != 0)
        return {};
    const quint32 length = qFromBigEndian<quint32>(tail.constData());
    if (length == 0 || length > 65536 || qint64(length) + 20 > size || !f.seek(size - 16 - length))
        return {};
    return QFileInfo(QFile::decodeName(f.read(length))).fileName();
}

// True while a connection anywhere holds a write lock on a table file, asked through SQLite's
// own handle of it (any other handle closed here would drop this process's locks on it).
bool writeLocked(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    sqlite3 *db = nullptr;
    bool locked = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_file *file = nullptr;
        int reserved = 0;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
            file->pMethods && file->pMethods->xCheckReservedLock(file, &reserved) == SQLITE_OK)
            locked = reserved != 0;
    }
    sqlite3_close_v2(db);
    return locked;
}

// A transaction over several tables writes a super-journal ("<table>-mj<random>") that its
// tables' journals name until the commit is through. One that no journal names, and whose
// tables no one is writing, is left over from a crash: it goes.
void removeOrphanSuperJournals(const QString &folder)
{
    // SQLite names a super-journal "<main file>-mj" and nine hex digits, the seventh a 9.
    static const QRegularExpression superName(QStringLiteral("^(.+)-mj[0-9A-F]{6}9[0-9A-F]{2}$"));
    const QDir dir(folder);
    QStringList supers;
    for (const QString &name : dir.entryList({QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden))
        if (superName.match(name).hasMatch())
            supers << name;
    if (supers.isEmpty())
        return;
    QSet<QString> named;
    for (const QString &j : dir.entryList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden))
        named.insert(superJournalNamedBy(dir.filePath(j)));
    for (const QString &name : supers) {
        if (named.contains(name))
            continue;
        const QString path = dir.filePath(name);
        // The tables of the transaction: the one it is named after and those it lists.
        QStringList tables{dir.filePath(superName.match(name).captured(1))};
        QFile f(path);
        if (f.size() < 65536 && f.open(QIODevice::ReadOnly)) {
            for (const QByteArray &journal : f.readAll().split('\0')) {
                const QString j = QFile::decodeName(journal);
                if (!j.endsWith(QStringLiteral("-journal")))
                    continue;
                if (superJournalNamedBy(j) == name)
                    named.insert(name);
                tables << j.chopped(8);
            }
            f.close();
        }
        bool busy = named.contains(name);
        for (const QString &t : std::as_const(tables))
            busy = busy || writeLocked(t);
        if (!busy)
            QFile::remove(path);
    }
}

} // namespace

void Database::tidyJournals(const QString &folder)
{
    const QDir dir(folder);
    const QStringList journals = dir.entryList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden);
    for (const QString &journal : journals) {
        const QString table = dir.filePath(journal.chopped(8));
        if (!QFileInfo(table).isFile() || QFileInfo(table).isSymLink())
            continue;
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(table).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
                SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
            // Taking the table's write lock played back a journal that was hot. No one else can
            // be writing this table now: a journal still here is not one SQLite would ever play.
            QFile::remove(dir.filePath(journal));
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close_v2(db);
    }
    // A commit killed after its tables' journals went leaves its super-journal alone.
    removeOrphanSuperJournals(folder);
}

std::shared_ptr<Database> Database::forFolder(const QString &folder)
{
    static QHash<QString, std::weak_ptr<Database>> registry;
    QFileInfo info(folder.isEmpty() ? QDir::currentPath() : folder);
    QString key = info.canonicalFilePath();
    if (key.isEmpty())
        key = info.absoluteFilePath();
    if (auto db = registry.value(key).lock())
        return db;
    auto db = std::make_shared<Database>(key);
    registry.insert(key, db);
    return db;
}

Database::Database(QString folder) : folder_(std::move(folder))
{
    removeOrphanSuperJournals(folder_);
}

QString Database::pathOf(const QString &fileName) const
{
    return platform::core::entryPath(folder_, fileName);
}

bool Database::exists(const QString &fileName) const
{
    return !platform::core::findEntryNoCase(folder_, fileName).isEmpty();
}

void Database::setLockWait(int ms)
{
    gLockWait = ms;
}

int Database::lockWait()
{
    return gLockWait;
}

std::shared_ptr<detail::TableStore> Database::openStore(const QString &fileName) const
{
    return stores_.value(fileName.toLower()).lock();
}

std::shared_ptr<detail::TableStore> Database::store(const QString &fileName)
{
    if (auto s = openStore(fileName))
        return s;
    const QString path = platform::core::findEntryNoCase(folder_, fileName);
    if (path.isEmpty())
        throw DbError(QStringLiteral("Table file not found in %1").arg(QDir::toNativeSeparators(folder_)),
                      fileName, QString(), QStringLiteral("open"));
    auto s = std::make_shared<detail::TableStore>(path, QFileInfo(path).fileName(), gLockWait);
    stores_.insert(fileName.toLower(), s);
    return s;
}

} // namespace platform::db
