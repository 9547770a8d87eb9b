/*
 * Reads one of three lists from a SQLite file opened read-only and hands each row to a callback as
 * a code and a description. The list chosen decides the table, the columns and the lengths the
 * texts are cut to. The columns are looked up by name once the statement is prepared, and the rows
 * are then stepped through. SQLite errors and absent columns are thrown as FarmDatabaseError; rows
 * handed over before a failing step are not taken back.
 */
#include "reports/logic/FarmDatabase.h"

#include "platform/core/Paths.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <memory>

namespace reports {

namespace {

struct Query
{
    const char *sql;
    const char *code;
    int codeSize;
    const char *description; // nullptr: none
    int descriptionSize;
};

Query queryOf(FarmList list)
{
    switch (list) {
    case FarmList::Orchards:
        return {"SELECT * FROM Orchards", "Orchard", 20, nullptr, 0};
    case FarmList::Products:
        return {"SELECT * FROM Products", "Product", 20, "Description", 50};
    // Leaves the switch for the return below, so the function returns a query on every path.
    case FarmList::Activities:
        break;
    }
    return {"SELECT * FROM Activities", "FarmActivity", 50, nullptr, 0};
}

struct CloseDb
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
struct Finalize
{
    void operator()(sqlite3_stmt *st) const { sqlite3_finalize(st); }
};

// SELECT * leaves the column order to the table, so the position is found by name, ignoring case;
// -1 when there is none.
int columnOf(sqlite3_stmt *st, const char *name)
{
    const QString wanted = QString::fromLatin1(name);
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        if (QString::fromUtf8(sqlite3_column_name(st, i)).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A column of -1, used for a list without descriptions, reads as an empty text, and so does NULL.
// The size counts UTF-16 units after decoding: a code of 25 letters with size 20 keeps its first
// 20.
QString textAt(sqlite3_stmt *st, int column, int size)
{
    if (column < 0 || sqlite3_column_type(st, column) == SQLITE_NULL)
        return {};
    // Fetched before the byte count, since this call may convert the value and so change its
    // length.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(st, column)).left(size);
}

} // namespace

FarmDatabaseError::FarmDatabaseError(const QString &path, const QString &reason)
    : std::runtime_error(
          QStringLiteral("The farm database cannot be read: %1: %2").arg(path, reason).toStdString()),
      text_(QStringLiteral("The farm database cannot be read: %1: %2").arg(path, reason))
{
}

QString farmDatabasePath(const QString &folder)
{
    // Absolute, so SQLite never takes a typed folder for a URI.
    return QFileInfo(platform::core::entryPath(folder, kFarmDatabaseFile)).absoluteFilePath();
}

void readFarmList(const QString &folder, FarmList list, const std::function<void(const FarmRow &row)> &add)
{
    const QString path = farmDatabasePath(folder);
    if (folder.trimmed().isEmpty())
        throw FarmDatabaseError(path, QStringLiteral("no farm data folder is given"));
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the result is checked, because SQLite usually gives a handle even when opening
    // fails, and it must be closed too.
    const std::unique_ptr<sqlite3, CloseDb> db(raw);
    // Always throws, so the code after a call relies on success. Without a handle there is no
    // connection to ask, and the text comes from the code alone.
    const auto fail = [&](int code) {
        const QString reason =
            db ? QString::fromUtf8(sqlite3_errmsg(db.get())) : QString::fromUtf8(sqlite3_errstr(code));
        throw FarmDatabaseError(path, reason);
    };
    if (opened != SQLITE_OK)
        fail(opened);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // A locked database is retried for up to 2000 milliseconds before the read fails as busy.
    sqlite3_busy_timeout(db.get(), 2000);

    const Query q = queryOf(list);
    sqlite3_stmt *rawSt = nullptr;
    if (const int rc = sqlite3_prepare_v2(db.get(), q.sql, -1, &rawSt, nullptr); rc != SQLITE_OK)
        fail(rc);
    // Declared after db and so destroyed first: the statement is finalized before its connection
    // closes, also when the callback throws.
    const std::unique_ptr<sqlite3_stmt, Finalize> st(rawSt);
    const int code = columnOf(st.get(), q.code);
    if (code < 0)
        throw FarmDatabaseError(path, QStringLiteral("no such column: %1").arg(QString::fromLatin1(q.code)));
    const int description = q.description ? columnOf(st.get(), q.description) : -1;
    if (q.description && description < 0)
        throw FarmDatabaseError(path,
                                QStringLiteral("no such column: %1").arg(QString::fromLatin1(q.description)));
    for (;;) {
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail(rc);
        add({textAt(st.get(), code, q.codeSize), textAt(st.get(), description, q.descriptionSize)});
    }
}

} // namespace reports
