#pragma once

#include "platform/db/TableLayout.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace data {

// Where the program reaches a table at run time.
enum class TableFolder
{
    Payroll, // one copy per payroll folder; its template lies in the home folder
    Home,    // the home folder's own table, shared by all payrolls
    Program, // the program folder's own table
};

// How a table of the set comes into being.
enum class TableOrigin
{
    Template,  // a home-folder template that every new payroll copies
    HomeLevel, // a home-folder template used by the upgrades only (structure templates)
    Installed, // a home- or program-folder table made by the installation step
    OnDemand,  // made in the payroll folder by the screen that uses it
};

struct TableDef
{
    platform::db::TableLayout layout;
    TableFolder folder = TableFolder::Payroll;
    TableOrigin origin = TableOrigin::Template;
    bool alsoInProgramFolder = false; // a copy in the program folder is read as well
    QString role;

    bool inTemplateSet() const { return origin == TableOrigin::Template; }
};

// Every table layout of the system, in catalogue order.
const QList<TableDef> &tableSet();

// The table with this name, with or without its ".db" extension, compared without case;
// nullptr when there is none.
const TableDef *findTable(const QString &name);

// The tables a new payroll copies from the home folder, in the order they are copied.
QStringList templateCopyOrder();

// The data-version marker files of the home folder, and those a new payroll copies.
QStringList markerMasters();
QStringList markersCopiedToNewPayroll();

// Layout entries that could not be read (a wrong type letter); empty in a sound catalogue.
QStringList tableSetErrors();

// One initial row: field name and value, in any order.
using TableRow = QList<std::pair<QString, QVariant>>;

// The rows a freshly installed table starts with (empty for most tables).
// The default user's password is not among them: installation adds it in protected form.
QList<TableRow> initialRows(const QString &tableName);

// The default initial user of a payroll's users table.
inline const QString DefaultUserName = QStringLiteral("Gebruiker5");
inline constexpr int DefaultUserLevel = 5;

// The field appended to WAGWOORD that holds the one-way protected form of a password.
inline const QString PasswordHashField = QStringLiteral("WagwoordHash");

} // namespace data
