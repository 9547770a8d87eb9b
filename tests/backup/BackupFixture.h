#pragma once

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <vector>

namespace backuptest {

inline const QStringList kTables{QStringLiteral("UNIT1.DB"), QStringLiteral("UNIT2.DB"),
                                 QStringLiteral("UNIT3.DB")};

// The seed of a test's random choices: KORVEL_TEST_SEED when set, else a fresh one. Tests
// print it with every failure.
inline quint32 testSeed()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("KORVEL_TEST_SEED").toUInt(&ok);
    return ok ? seed : QRandomGenerator::global()->generate();
}

// A home folder with the payroll "Payroll": three tables a unit of work writes together, a
// note and a sub-folder with a payslip; and a program folder for the backups.
struct Payroll
{
    QTemporaryDir dir;
    QString home = dir.filePath(QStringLiteral("home"));
    QString folder = home + QStringLiteral("/Payroll");
    QString program = dir.filePath(QStringLiteral("program"));

    Payroll()
    {
        QDir().mkpath(folder);
        QDir().mkpath(program);
        for (const QString &name : kTables) {
            platform::db::TableLayout l;
            l.fileName = name;
            l.fields = {*platform::db::parseFieldType(QStringLiteral("Teller"), QStringLiteral("I")),
                        *platform::db::parseFieldType(QStringLiteral("Tekst"), QStringLiteral("A240"))};
            l.indexes = {{QStringLiteral("Tellers"), {QStringLiteral("Teller")}, false, false, false}};
            platform::db::TableFiles::create(folder, l);
        }
        testsupport::writeFile(folder + QStringLiteral("/Notas.txt"), "nota");
        testsupport::writeFile(folder + QStringLiteral("/PDFPayslips/Maart.pdf"), "%PDF payslip");
    }
};

// Units of work first..last in this process, each appending two records to every table.
inline void commitUnits(const QString &folder, int first, int last)
{
    std::vector<std::unique_ptr<platform::db::Table>> tables;
    for (const QString &name : kTables) {
        tables.push_back(std::make_unique<platform::db::Table>(folder, name));
        tables.back()->open();
    }
    for (int unit = first; unit <= last; ++unit) {
        platform::db::Transaction tx(folder, kTables);
        for (auto &t : tables)
            for (int r = 0; r < 2; ++r) {
                t->append();
                t->fieldByName(QStringLiteral("Teller")).setAsInteger(unit);
                t->fieldByName(QStringLiteral("Tekst")).setAsString(QString(200, QLatin1Char('a' + char(r))));
                t->post();
            }
        tx.commit();
    }
}

// A table file as SQLite alone reads it, opened for writing as a workstation opens it (so an
// interrupted write beside it is played back first).
struct TableState
{
    QString integrity;  // "ok" when whole
    QList<int> tellers; // sorted
};

inline TableState readTable(const QString &path)
{
    TableState s;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        s.integrity = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return s;
    }
    auto query = [&](const char *sql, const std::function<void(sqlite3_stmt *)> &row) {
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                row(st);
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    };
    QStringList integrity;
    if (!query("PRAGMA integrity_check", [&](sqlite3_stmt *st) {
            integrity << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        }))
        integrity << QString::fromUtf8(sqlite3_errmsg(db));
    s.integrity = integrity.join(QLatin1Char('\n'));
    if (!query("SELECT Teller FROM records ORDER BY Teller",
               [&](sqlite3_stmt *st) { s.tellers << sqlite3_column_int(st, 0); }))
        s.integrity += QStringLiteral("\n") + QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return s;
}

// The engine's files that must never leave the folder they were made in.
inline bool isJournalOrLock(const QString &name)
{
    return name.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive) ||
           name.contains(QStringLiteral("-mj"), Qt::CaseInsensitive) ||
           name.endsWith(QStringLiteral("-lock"), Qt::CaseInsensitive);
}

// Another workstation: tests/backup/worker.
struct Worker
{
    QProcess p;
    explicit Worker(const QStringList &args)
    {
        p.setProgram(QDir(testsupport::binDir()).filePath(QStringLiteral("backup_worker")));
        p.setArguments(args);
        p.start();
    }
    ~Worker()
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(10000);
        }
    }
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    bool waitReady()
    {
        while (!p.canReadLine() && p.state() != QProcess::NotRunning)
            p.waitForReadyRead(100);
        const QByteArray line = p.readLine().trimmed();
        if (line != "ready")
            ADD_FAILURE() << "worker not ready: " << p.readAllStandardError().toStdString();
        return line == "ready";
    }
    bool running()
    {
        p.waitForFinished(1);
        return p.state() != QProcess::NotRunning;
    }
    // Waits for the end; the exit code, or -1 for a crash.
    int finish()
    {
        p.waitForFinished(60000);
        if (p.exitStatus() == QProcess::CrashExit)
            return -1;
        if (p.exitCode() != 0)
            ADD_FAILURE() << p.readAllStandardError().toStdString();
        return p.exitCode();
    }
};

} // namespace backuptest
