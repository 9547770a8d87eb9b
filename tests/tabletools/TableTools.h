#pragma once

// Shared by the checker and period-deletion tests: tables from the catalogue's layouts, a file
// broken through SQLite itself, and another workstation on a folder.

#include "platform/db/Dataset.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace tabletools {

using Row = QList<std::pair<QString, QVariant>>;

// A table of the payroll table set, made empty in folder (the catalogue's file name).
void createTable(const QString &folder, const QString &table);
void addRows(const QString &folder, const QString &table, const QList<Row> &rows);

// Runs SQL on a table file straight through SQLite, with the schema writable: the way an index
// comes to disagree with its data. Fails the test when a statement fails.
void rawSql(const QString &path, const QStringList &statements);

// Every record of a table as text, one line each in the table's order: field=value, ...
QStringList dump(const QString &folder, const QString &table);

// The number the next appended record of the table gets in its auto-increment field.
int nextNumber(const QString &folder, const QString &table, const QString &field);

// platform_db_worker, another process on the folder (see tests/platform_db/worker/DbWorker.cpp).
class Workstation
{
public:
    explicit Workstation(const QStringList &arguments);
    ~Workstation();
    bool ready(); // it has the table open (and its lock, if any)

private:
    QProcess process_;
};

} // namespace tabletools
