/*
 * Builds payroll tables for tests, fills them, reads them back as text and runs raw SQL on their
 * files. createTable makes the empty file from a catalogue layout, and the row helpers then work
 * on it through a Table of their own, so they share no state between calls except what is on disk.
 * rawSql goes past that layer and opens the file with SQLite directly. Workstation ties a second
 * process to the life of an object, and ready() waits for that process to report.
 */
#include "TableTools.h"

#include "data/logic/TableSet.h"

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tabletools {

void createTable(const QString &folder, const QString &table)
{
    // The catalogue is searched without the extension, so "SKULD2.DB" is looked up as "SKULD2".
    // The removal is case-sensitive: a name ending in ".db" keeps its ending.
    const data::TableDef *def = data::findTable(QString(table).remove(QStringLiteral(".DB")));
    ASSERT_NE(def, nullptr) << table.toStdString();
    platform::db::TableFiles::create(folder, def->layout);
}

void addRows(const QString &folder, const QString &table, const QList<Row> &rows)
{
    platform::db::Table t(folder, table);
    t.open();
    for (const Row &row : rows) {
        t.append();
        for (const auto &[field, value] : row)
            t.fieldByName(field).setValue(value);
        t.post();
    }
}

void rawSql(const QString &path, const QStringList &statements)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    for (const QString &sql : statements) {
        char *message = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << sql.toStdString() << ": " << (message ? message : "");
        sqlite3_free(message);
    }
    sqlite3_exec(db, "PRAGMA writable_schema = OFF", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

QStringList dump(const QString &folder, const QString &table)
{
    QStringList lines;
    platform::db::Table t(folder, table);
    t.open();
    for (t.first(); !t.eof(); t.next()) {
        QStringList values;
        // Null fields are left out, so a record with nothing set gives an empty line, not a
        // skipped one.
        for (int i = 0; i < t.fieldCount(); ++i)
            if (!t.field(i).isNull())
                values << t.field(i).name() + QLatin1Char('=') + t.field(i).asString();
        lines << values.join(QStringLiteral(", "));
    }
    return lines;
}

int nextNumber(const QString &folder, const QString &table, const QString &field)
{
    platform::db::Table t(folder, table);
    t.open();
    t.append();
    t.post();
    // Read between post and deleteRecord, while the new record is still the current one.
    const int number = t.fieldByName(field).asInteger();
    t.deleteRecord();
    return number;
}

Workstation::Workstation(const QStringList &arguments)
{
    process_.setProgram(QDir(testsupport::binDir()).filePath(QStringLiteral("platform_db_worker")));
    process_.setArguments(arguments);
    process_.start();
}

Workstation::~Workstation()
{
    process_.kill();
    process_.waitForFinished(10000);
}

bool Workstation::ready()
{
    // A worker that exits early ends the loop too. Complete lines are looked for first, so one
    // written just before the exit still counts.
    while (!process_.canReadLine() && process_.state() != QProcess::NotRunning)
        process_.waitForReadyRead(100);
    const QByteArray line = process_.readLine().trimmed();
    if (line != "ready")
        ADD_FAILURE() << "worker: " << process_.readAllStandardError().toStdString();
    return line == "ready";
}

} // namespace tabletools
