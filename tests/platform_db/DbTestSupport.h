#pragma once

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace dbtest {

inline platform::db::FieldDef fd(const QString &name, const QString &type)
{
    return *platform::db::parseFieldType(name, type);
}

// A small LEAVE-like table: no primary key, index on KlokNr.
inline platform::db::TableLayout leaveLayout()
{
    platform::db::TableLayout l;
    l.fileName = QStringLiteral("LEAVE.DB");
    l.fields = {fd("BDatum", "D"), fd("BV", "N"), fd("VerlofRede", "A10"), fd("KlokNr", "S")};
    l.indexes = {{QStringLiteral("Numeries"), {QStringLiteral("KlokNr")}, false, false, false}};
    return l;
}

// Employees keyed on Nommer, with awkward field names and a case-insensitive name index.
inline platform::db::TableLayout staffLayout()
{
    platform::db::TableLayout l;
    l.fileName = QStringLiteral("AANSTEL.DB");
    l.fields = {fd("Nommer", "S"),     fd("Van & voorletters", "A30"),
                fd("Werkspan", "A20"), fd("Uurtarief", "$"),
                fd("1M", "N"),         fd("50c", "I"),
                fd("Aktief", "L"),     fd("Datum indiens", "D")};
    l.primaryKey = {QStringLiteral("Nommer")};
    l.indexes = {{QStringLiteral("Snumeries"), {QStringLiteral("Van & voorletters")}, false, true, false},
                 {QStringLiteral("Span"),
                  {QStringLiteral("Werkspan"), QStringLiteral("Nommer")},
                  false,
                  false,
                  false}};
    return l;
}

struct Folder
{
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    void create(const platform::db::TableLayout &l) const { platform::db::TableFiles::create(dir.path(), l); }
};

inline void addStaff(platform::db::Dataset &t, int nommer, const QString &name, const QString &span,
                     double rate = 0)
{
    t.append();
    t.fieldByName("Nommer").setAsInteger(nommer);
    t.fieldByName("Van & voorletters").setAsString(name);
    t.fieldByName("Werkspan").setAsString(span);
    t.fieldByName("Uurtarief").setAsFloat(rate);
    t.post();
}

inline QList<int> column(platform::db::Dataset &d, const QString &field)
{
    QList<int> values;
    for (d.first(); !d.eof(); d.next())
        values << d.fieldByName(field).asInteger();
    return values;
}

// Another workstation: the worker program (worker/DbWorker.cpp says what it does).
struct Worker
{
    QProcess p;
    // lockWaitMs >= 0 sets the worker's lock wait; a program given runs the worker through it
    // (setpriv, to run it as another user).
    explicit Worker(const QStringList &args, int lockWaitMs = -1, const QStringList &through = {})
    {
        const QString worker = QDir(testsupport::binDir()).filePath("platform_db_worker");
        if (through.isEmpty()) {
            p.setProgram(worker);
            p.setArguments(args);
        } else {
            p.setProgram(through.front());
            p.setArguments(through.mid(1) + QStringList{worker} + args);
        }
        if (lockWaitMs >= 0) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("DB_WORKER_LOCK_WAIT", QString::number(lockWaitMs));
            p.setProcessEnvironment(env);
        }
        p.start();
    }
    ~Worker()
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    }
    // Waits for a line the worker says; false when it ends first.
    bool waitFor(const QByteArray &line)
    {
        while (!p.canReadLine() && p.state() != QProcess::NotRunning)
            p.waitForReadyRead(100);
        return p.canReadLine() && p.readLine().trimmed() == line;
    }
    void waitReady() { ASSERT_TRUE(waitFor("ready")) << p.readAllStandardError().toStdString(); }
    void say(const QByteArray &line)
    {
        p.write(line + '\n');
        p.waitForBytesWritten();
    }
    int finish(int ms = 60000)
    {
        p.waitForFinished(ms); // false too when it has ended already
        if (p.state() != QProcess::NotRunning) {
            ADD_FAILURE() << "the worker did not end within " << ms << " ms";
            p.kill();
            p.waitForFinished();
            return -1;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString errors() { return QString::fromUtf8(p.readAllStandardError()); }
};

// SQL on a table file beside the engine, for files the engine would not write.
inline void rawExec(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in " << sql.toStdString();
    sqlite3_free(err);
    sqlite3_close(db);
}

// SQLite's own check of a file: "ok", or what is wrong.
inline std::string integrity(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    QStringList found;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            found << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    else
        found << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return found.join('\n').toStdString();
}

} // namespace dbtest
