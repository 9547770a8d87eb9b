/*
 * Records the row changes that SQLite connections in this process make to database files, then
 * repeats them with plain SQLite statements and times that. Hooks set on each connection opened
 * while a log is registered feed one shared log: rows become events, their values go to a side
 * array and text or blob bytes to a pool, and a commit closes a unit. The log has to exist before
 * the connections to be recorded are opened. Replay ends the recording and runs each unit as one
 * transaction, in a folder whose files must be in their state from before the recorded writes, or
 * inserts meet rowids already taken.
 */
#include "RawSqlite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace bench {

// Only the presence of the variable counts, so BENCH_NO_RAW=0 or an empty value turns the raw run
// off too.
bool rawWanted()
{
    return !qEnvironmentVariableIsSet("BENCH_NO_RAW");
}

// Copies the files directly inside the folder, hidden ones included, but no subfolders. Files
// already in the target under other names stay there. A failed copy ends the process, since a run
// on half a folder would give meaningless figures.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString target = QDir(to).filePath(f.fileName());
        // QFile::copy refuses to overwrite, so an older copy has to go first.
        QFile::remove(target);
        if (!QFile::copy(f.absoluteFilePath(), target)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(f.absoluteFilePath()));
            std::exit(1);
        }
    }
}

namespace {

enum Op : unsigned char
{
    Insert,
    Update,
    Delete,
    Empty, // every row of the table, by one statement
    Commit,
};

// One column value of a row. The type says which union member is valid; for NULL none is.
struct Value
{
    short column;
    unsigned char type; // SQLITE_INTEGER ...
    unsigned length;    // of a text or blob in the pool
    union {
        sqlite3_int64 i;
        double d;
        // An offset and not a pointer, because the pool moves in memory as it grows.
        size_t offset;
    };
};

// One recorded step. Commit has file and table -1, so its op must be tested before either is used
// as an index. Empty and Commit have rowid 0 and no values.
struct Event
{
    Op op;
    int file, table;
    sqlite3_int64 rowid;
    size_t first; // values[first .. first + count)
    unsigned count;
};

} // namespace

struct WriteLog::Data
{
    bool recording = true;
    std::vector<QString> files; // file names as found, in the order first written
    QHash<QString, int> fileIndex;
    std::vector<std::string> tables;
    std::vector<Event> events;
    std::vector<Value> values;
    std::string pool;
    QSet<sqlite3 *> dirty;            // connections with rows written since their last commit
    sqlite3_stmt *emptying = nullptr; // a DELETE without WHERE running
    // The table whose Empty event the running DELETE has already logged. -1 matches no index, so
    // the first deleted row logs one.
    int emptiedFile = -1, emptiedTable = -1;
    WriteLog::Counts counts;

    // Gives the index of a file, adding it when new. The folder is dropped so that replay() can
    // find the file elsewhere; the lookup ignores case, while the list keeps the name as first
    // seen.
    int fileOf(const char *path)
    {
        const QString name = QFileInfo(QString::fromUtf8(path)).fileName();
        const auto it = fileIndex.constFind(name.toLower());
        if (it != fileIndex.constEnd())
            return *it;
        files.push_back(name);
        fileIndex.insert(name.toLower(), int(files.size()) - 1);
        return int(files.size()) - 1;
    }
    // Table names are shared between files, so a table is identified only by its file and table
    // index together.
    int tableOf(const char *name)
    {
        for (size_t i = 0; i < tables.size(); ++i)
            if (tables[i] == name)
                return int(i);
        tables.emplace_back(name);
        return int(tables.size()) - 1;
    }
    // Copies the value, since SQLite's own is valid only during the callback. With 10 bytes in the
    // pool, the text "abc" gets offset 10 and length 3, and the pool grows to 13.
    void keep(int column, sqlite3_value *v)
    {
        Value x{};
        x.column = short(column);
        x.type = (unsigned char)sqlite3_value_type(v);
        switch (x.type) {
        case SQLITE_INTEGER:
            x.i = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            x.d = sqlite3_value_double(v);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void *p = x.type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(v))
                                                  : sqlite3_value_blob(v);
            // Asked after the text call, so the length is that of the UTF-8 form being copied.
            x.length = unsigned(sqlite3_value_bytes(v));
            x.offset = pool.size();
            pool.append(static_cast<const char *>(p), x.length);
            break;
        }
        default:
            break;
        }
        values.push_back(x);
    }
};

namespace {

// The hooks reach the log through this pointer, so one log at a time can record. It is null when
// there is none.
WriteLog::Data *gLog = nullptr;

// Tells whether an update left a column unchanged. The storage class has to match as well: integer
// 1 and real 1.0 count as different, so a change of type alone is replayed.
bool same(sqlite3_value *a, sqlite3_value *b)
{
    const int t = sqlite3_value_type(a);
    if (t != sqlite3_value_type(b))
        return false;
    switch (t) {
    case SQLITE_NULL:
        return true;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    case SQLITE_FLOAT:
        return sqlite3_value_double(a) == sqlite3_value_double(b);
    default: {
        const int n = sqlite3_value_bytes(a);
        const void *pa =
            t == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
        const void *pb =
            t == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
        return n == sqlite3_value_bytes(b) && std::memcmp(pa, pb, size_t(n)) == 0;
    }
    }
}

// Called by SQLite before each row change. key1 is the rowid before the change and key2 the one
// after it, so an insert takes key2, while updates and deletes take key1 to find the old row.
void onPreupdate(void *, sqlite3 *db, int op, const char *schema, const char *table, sqlite3_int64 key1,
                 sqlite3_int64 key2)
{
    WriteLog::Data *d = gLog;
    if (!d || !d->recording || std::strcmp(schema, "temp") == 0)
        return;
    const char *path = sqlite3_db_filename(db, schema);
    // In-memory databases have no file name and are not recorded.
    if (!path || !*path)
        return;
    const int file = d->fileOf(path);
    const int t = d->tableOf(table);
    d->dirty.insert(db);
    // A DELETE without WHERE is reported here row by row. Only the first row adds an event:
    // emptying a table of 500 rows gives one Empty event and raises the count by one, and a table
    // already empty gives none.
    if (op == SQLITE_DELETE && d->emptying) {
        if (d->emptiedFile != file || d->emptiedTable != t) {
            d->events.push_back({Empty, file, t, 0, d->values.size(), 0});
            d->emptiedFile = file;
            d->emptiedTable = t;
            ++d->counts.emptied;
        }
        return;
    }
    Event e{Insert, file, t, key1, d->values.size(), 0};
    const int n = sqlite3_preupdate_count(db);
    if (op == SQLITE_INSERT) {
        e.rowid = key2;
        for (int i = 0; i < n; ++i) {
            sqlite3_value *v = nullptr;
            sqlite3_preupdate_new(db, i, &v);
            d->keep(i, v);
        }
        ++d->counts.inserts;
    } else if (op == SQLITE_UPDATE) {
        e.op = Update;
        for (int i = 0; i < n; ++i) {
            sqlite3_value *before = nullptr, *after = nullptr;
            sqlite3_preupdate_old(db, i, &before);
            sqlite3_preupdate_new(db, i, &after);
            // Only changed columns are kept, so the replayed UPDATE sets just those. If nothing
            // changed, the event has count 0.
            if (!same(before, after))
                d->keep(i, after);
        }
        ++d->counts.updates;
    } else {
        e.op = Delete;
        ++d->counts.deletes;
    }
    // The values just kept lie in one run at the end of the array, so its growth is the count; a
    // delete keeps none.
    e.count = unsigned(d->values.size() - e.first);
    d->events.push_back(e);
}

// Logs a commit only if the connection wrote recorded rows since its last one, so transactions
// that only read or touched temp tables leave no empty units.
int onCommit(void *db)
{
    WriteLog::Data *d = gLog;
    if (d && d->recording && d->dirty.remove(static_cast<sqlite3 *>(db))) {
        d->events.push_back({Commit, -1, -1, 0, d->values.size(), 0});
        ++d->counts.commits;
    }
    // Any other result would make SQLite turn the commit into a rollback.
    return 0;
}

// Marks the span in which a DELETE without WHERE runs: the statement event opens it and the
// profile event of the same statement closes it. The match is on exact upper-case text; a DELETE
// written otherwise is logged as single row deletes.
int onTrace(unsigned type, void *, void *p, void *x)
{
    WriteLog::Data *d = gLog;
    if (!d)
        return 0;
    auto *st = static_cast<sqlite3_stmt *>(p);
    if (type == SQLITE_TRACE_STMT) {
        const char *sql = static_cast<const char *>(x);
        if (std::strncmp(sql, "DELETE FROM ", 12) == 0 && !std::strstr(sql, " WHERE ")) {
            d->emptying = st;
            d->emptiedFile = d->emptiedTable = -1;
        }
    } else if (type == SQLITE_TRACE_PROFILE && st == d->emptying) {
        d->emptying = nullptr;
    }
    return 0;
}

// SQLite calls this for each connection opened while it is registered.
int onOpen(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    sqlite3_preupdate_hook(db, onPreupdate, nullptr);
    // The commit hook is handed nothing but this argument, so the connection is passed to let
    // onCommit() look it up among the dirty ones.
    sqlite3_commit_hook(db, onCommit, db);
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, onTrace, nullptr);
    return SQLITE_OK;
}

using Entry = void (*)();

// Ends the process on any result but the three that mean success. The message comes from the
// connection if there is one, otherwise from the code alone.
void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "raw SQLite, %s: %s\n", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        std::exit(1);
    }
}

// One connection over a set of table files: the first as main, the others attached.
struct Connection
{
    sqlite3 *db = nullptr;
    std::map<int, std::string> schema; // file -> schema name
    std::map<std::string, sqlite3_stmt *> statements;
    bool open = false; // within a transaction

    ~Connection()
    {
        for (auto &[text, st] : statements)
            sqlite3_finalize(st);
        sqlite3_close_v2(db);
    }
    // Prepares each SQL text once per connection and hands out the same statement afterwards. The
    // caller must reset it after stepping, or the next binding fails.
    sqlite3_stmt *prepare(const std::string &sql)
    {
        auto it = statements.find(sql);
        if (it != statements.end())
            return it->second;
        sqlite3_stmt *st = nullptr;
        check(sqlite3_prepare_v3(db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr),
              db, sql.c_str());
        statements.emplace(sql, st);
        return st;
    }
    void exec(const char *sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql); }
};

struct Columns
{
    std::vector<std::string> names; // by position, quoted
    int rowidAlias = -1;            // the INTEGER PRIMARY KEY column
};

// Makes an SQL identifier: a quote inside the name is doubled, so a"b becomes "a""b".
std::string quoted(const char *name)
{
    std::string q = "\"";
    for (const char *c = name; *c; ++c) {
        if (*c == '"')
            q += '"';
        q += *c;
    }
    return q + "\"";
}

} // namespace

WriteLog::WriteLog() : data_(std::make_unique<Data>())
{
    gLog = data_.get();
    sqlite3_auto_extension(reinterpret_cast<Entry>(onOpen));
}

// Connections may outlive the log and keep their hooks; with the pointer null those return at
// once.
WriteLog::~WriteLog()
{
    stop();
    gLog = nullptr;
}

// New connections get no hooks from here on. Those already open keep theirs, which is why the
// recording flag is needed as well. Copying the counts afresh also drops the skipped rows of an
// earlier replay.
void WriteLog::stop()
{
    sqlite3_cancel_auto_extension(reinterpret_cast<Entry>(onOpen));
    data_->recording = false;
    counts_ = data_->counts;
}

// Forgets the events but keeps the file and table lists, whose indexes stay valid. Clearing the
// dirty set means that rows written before this call cause no Commit event later.
void WriteLog::restart()
{
    Data &d = *data_;
    d.events.clear();
    d.values.clear();
    d.pool.clear();
    d.dirty.clear();
    d.counts = {};
    d.recording = true;
}

// Returns the seconds taken, including opening the files, reading table layouts and preparing
// statements, but not closing the connections. Events of files absent from the folder are only
// counted as skipped.
double WriteLog::replay(const QString &folder)
{
    // Cancels the hooks first, so that the connections opened below do not record their own
    // writes.
    stop();
    const Data &d = *data_;
    std::vector<bool> present(d.files.size());
    for (size_t f = 0; f < d.files.size(); ++f)
        present[f] = QFileInfo::exists(QDir(folder).filePath(d.files[f]));
    const auto pathOf = [&](int file) {
        return QDir(folder).filePath(d.files[size_t(file)]).toUtf8().toStdString();
    };

    std::map<std::vector<int>, std::unique_ptr<Connection>> connections;
    std::map<std::pair<int, int>, Columns> columns; // (file, table)
    QElapsedTimer timer;
    timer.start();
    size_t unitStart = 0;
    while (unitStart < d.events.size()) {
        size_t unitEnd = unitStart;
        std::vector<int> files;
        // A unit runs up to the next Commit or the end of the log. This pass gathers the files it
        // touches, each once.
        while (unitEnd < d.events.size() && d.events[unitEnd].op != Commit) {
            const int f = d.events[unitEnd].file;
            if (present[size_t(f)] && std::find(files.begin(), files.end(), f) == files.end())
                files.push_back(f);
            ++unitEnd;
        }
        // Sorting makes the set a stable key: units that touch files 2, 0 and 0, 2 both use the
        // connection for {0, 2}, with file 0 as main.
        std::sort(files.begin(), files.end());
        if (!files.empty()) {
            auto &slot = connections[files];
            if (!slot) {
                slot = std::make_unique<Connection>();
                check(
                    sqlite3_open_v2(pathOf(files.front()).c_str(), &slot->db, SQLITE_OPEN_READWRITE, "unix"),
                    slot->db, "open");
                slot->schema[files.front()] = "main";
                for (size_t i = 1; i < files.size(); ++i) {
                    const std::string name = "f" + std::to_string(i);
                    sqlite3_stmt *st = slot->prepare("ATTACH ?1 AS " + name);
                    const std::string path = pathOf(files[i]);
                    // SQLite takes its own copy here, because the path string ends with this pass
                    // of the loop while the statement stays cached.
                    sqlite3_bind_text(st, 1, path.c_str(), int(path.size()), SQLITE_TRANSIENT);
                    check(sqlite3_step(st), slot->db, "attach");
                    sqlite3_reset(st);
                    slot->schema[files[i]] = name;
                }
                // The page cache of the engine's transactions, for each file.
                for (const auto &[file, name] : slot->schema)
                    slot->exec(("PRAGMA " + name + ".cache_size = -65536").c_str());
            }
            Connection &c = *slot;
            c.exec("BEGIN");
            for (size_t i = unitStart; i < unitEnd; ++i) {
                const Event &e = d.events[i];
                // A unit may mix present and absent files; only the events of the absent ones are
                // passed over.
                if (!present[size_t(e.file)]) {
                    ++counts_.skipped;
                    continue;
                }
                const std::string &schema = c.schema[e.file];
                const std::string table = schema + "." + quoted(d.tables[size_t(e.table)].c_str());
                Columns &cols = columns[{e.file, e.table}];
                // Layouts are read once per file and table, and serve every connection that has
                // the file.
                if (cols.names.empty()) {
                    sqlite3_stmt *info = nullptr;
                    const std::string q =
                        "PRAGMA " + schema + ".table_info(" + quoted(d.tables[size_t(e.table)].c_str()) + ")";
                    check(sqlite3_prepare_v2(c.db, q.c_str(), -1, &info, nullptr), c.db, q.c_str());
                    int pkCount = 0, pkColumn = -1;
                    bool pkInteger = false;
                    while (sqlite3_step(info) == SQLITE_ROW) {
                        cols.names.push_back(
                            quoted(reinterpret_cast<const char *>(sqlite3_column_text(info, 1))));
                        // Field 5 of table_info is the column's place in the primary key, 0 if it
                        // has none. Only a single key column typed INTEGER is the rowid itself;
                        // PRIMARY KEY(a, b) counts 2 and gives no alias.
                        if (sqlite3_column_int(info, 5) > 0) {
                            ++pkCount;
                            pkColumn = int(cols.names.size()) - 1;
                            pkInteger =
                                sqlite3_stricmp(reinterpret_cast<const char *>(sqlite3_column_text(info, 2)),
                                                "INTEGER") == 0;
                        }
                    }
                    sqlite3_finalize(info);
                    if (pkCount == 1 && pkInteger)
                        cols.rowidAlias = pkColumn;
                }
                std::string sql;
                switch (e.op) {
                case Insert: {
                    // The rowid is set explicitly so that later updates and deletes find the same
                    // row. With id as its alias, columns id, a, b give (rowid, "a", "b") and three
                    // marks; naming id too would set one column twice.
                    sql = "INSERT INTO " + table + "(rowid";
                    std::string marks = "?";
                    for (unsigned v = 0; v < e.count; ++v) {
                        const int col = d.values[e.first + v].column;
                        if (col == cols.rowidAlias)
                            continue;
                        sql += ", " + cols.names[size_t(col)];
                        marks += ", ?";
                    }
                    sql += ") VALUES(" + marks + ")";
                    break;
                }
                case Update:
                    sql = "UPDATE " + table + " SET ";
                    for (unsigned v = 0; v < e.count; ++v)
                        sql += (v ? ", " : "") + cols.names[size_t(d.values[e.first + v].column)] + " = ?";
                    sql += " WHERE rowid = ?";
                    // Nothing to set, and the text would not be valid SQL; this goes on to the
                    // next event.
                    if (e.count == 0)
                        continue;
                    break;
                case Delete:
                    sql = "DELETE FROM " + table + " WHERE rowid = ?";
                    break;
                case Empty:
                    sql = "DELETE FROM " + table;
                    break;
                case Commit:
                    break;
                }
                sqlite3_stmt *st = c.prepare(sql);
                int param = 1;
                if (e.op == Insert)
                    sqlite3_bind_int64(st, param++, e.rowid);
                for (unsigned v = 0; v < e.count; ++v) {
                    const Value &x = d.values[e.first + v];
                    // Must skip the same column as the SQL text above, or the later values would
                    // shift by one parameter.
                    if (e.op == Insert && x.column == cols.rowidAlias)
                        continue;
                    switch (x.type) {
                    case SQLITE_INTEGER:
                        sqlite3_bind_int64(st, param, x.i);
                        break;
                    case SQLITE_FLOAT:
                        sqlite3_bind_double(st, param, x.d);
                        break;
                    case SQLITE_TEXT:
                        // The pool does not change during replay, so SQLite can read the bytes in
                        // place without a copy.
                        sqlite3_bind_text(st, param, d.pool.data() + x.offset, int(x.length), SQLITE_STATIC);
                        break;
                    case SQLITE_BLOB:
                        sqlite3_bind_blob(st, param, d.pool.data() + x.offset, int(x.length), SQLITE_STATIC);
                        break;
                    default:
                        sqlite3_bind_null(st, param);
                        break;
                    }
                    ++param;
                }
                // The rowid mark comes last: an update of two columns binds them to 1 and 2 and
                // the rowid to 3, a delete binds it to 1.
                if (e.op == Update || e.op == Delete)
                    sqlite3_bind_int64(st, param, e.rowid);
                check(sqlite3_step(st), c.db, sql.c_str());
                sqlite3_reset(st);
            }
            c.exec("COMMIT");
        } else {
            for (size_t i = unitStart; i < unitEnd; ++i)
                ++counts_.skipped;
        }
        // Steps over the Commit event; after a last unit without one, this passes the end and
        // stops the loop.
        unitStart = unitEnd + 1;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    connections.clear();
    return seconds;
}

// The skipped count is filled in by replay(), so call this afterwards. The ratio is raw time over
// the other: 2 s against 4 s prints 0.50. A time of zero prints 0.00 instead of dividing by it.
void printRaw(const char *what, const WriteLog &log, double raw, double ours)
{
    const WriteLog::Counts c = log.counts();
    std::printf("%s: raw SQLite, the same writes (%lld inserts, %lld updates, %lld deletes, %lld emptied, "
                "%lld commits): %.2f s; raw/ours %.2f\n",
                what, c.inserts, c.updates, c.deletes, c.emptied, c.commits, raw,
                ours > 0 ? raw / ours : 0.0);
    if (c.skipped > 0)
        std::printf("%s: %lld rows of tables the work made itself are not in the raw figure\n", what,
                    c.skipped);
}

} // namespace bench
