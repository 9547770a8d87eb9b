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
#include <zip.h>

#include <functional>
#include <memory>
#include <utility>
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

// An archive written entry by entry, with whatever names it is given (a name ending in '/' is a
// folder). Then every occurrence of renamed.first in its bytes becomes renamed.second (of the
// same length): the way to a name twice, which the archiver itself refuses to write.
inline void craftArchive(const QString &path, const std::vector<std::pair<const char *, QByteArray>> &entries,
                         const std::pair<QByteArray, QByteArray> &renamed = {})
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    for (const auto &[name, data] : entries) {
        if (QByteArray(name).endsWith('/')) {
            ASSERT_GE(zip_dir_add(za, name, ZIP_FL_ENC_RAW), 0) << name;
            continue;
        }
        zip_source_t *source = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_GE(zip_file_add(za, name, source, ZIP_FL_ENC_RAW), 0) << name;
    }
    ASSERT_EQ(zip_close(za), 0);
    if (renamed.first.isEmpty())
        return;
    ASSERT_EQ(renamed.first.size(), renamed.second.size());
    QByteArray bytes = testsupport::readFile(path);
    bytes.replace(renamed.first, renamed.second);
    testsupport::writeFile(path, bytes);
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
