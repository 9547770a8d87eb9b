#pragma once

#include "platform/db/TableLayout.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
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

// A field that a data version gave a new type, at the position it had: a number field that
// became text keeps each stored number as its digits.
struct RetypedField
{
    platform::db::FieldDef earlier; // the field as it was before the version
    int zeroFill = 0;               // a whole number's digits get "0"s in front up to this many

    // A value stored under the earlier type as the field holds it now: a whole number of 0 or
    // more becomes its digits with "0"s in front up to zeroFill (123 gives "0123" for 4), any
    // other number its shortest text. Any other value (a text already) is returned as it is.
    QVariant converted(const QVariant &stored) const;
};

// What one data version did to a table's layout: appended fields at the end, and maybe widened
// text fields it already had or gave fields another type.
struct LayoutChange
{
    QString version;                       // a data version, "2014" ... "2026a"
    qsizetype firstField = 0;              // the first field it appended, an index into the current layout
    QList<platform::db::FieldDef> widened; // fields it widened, as they were before it
    QList<RetypedField> retyped;           // fields it gave another type
};

struct TableDef
{
    platform::db::TableLayout layout; // the current layout
    TableFolder folder = TableFolder::Payroll;
    TableOrigin origin = TableOrigin::Template;
    bool alsoInProgramFolder = false; // a copy in the program folder is read as well
    QString role;
    // The data versions that changed the layout, in version order; the fields before the first
    // change are the table's first layout. Empty for a table no data version changed.
    QList<LayoutChange> history;
    // A structure template of the upgrades holds the layout of the table structureOf as of the
    // data version structureVersion; both are empty for every other table.
    QString structureOf;
    QString structureVersion;

    bool inTemplateSet() const { return origin == TableOrigin::Template; }
};

// Every table layout of the system, in catalogue order.
const QList<TableDef> &tableSet();

// The table with this name, with or without its ".db" extension, compared without case;
// nullptr when there is none.
const TableDef *findTable(const QString &name);

// The tables a new payroll copies from the home folder, in the order they are copied.
QStringList templateCopyOrder();

// The marker file of a data version: "Ver2014n.txt" for "2014n".
QString markerFileName(const QString &version);

// The data-version marker files of the home folder, one per data version in their order (with
// "Ver2015i.txt" before "Ver2015ii.txt"), and those a new payroll copies.
QStringList markerMasters();
QStringList markersCopiedToNewPayroll();

// The data versions in the order they are applied: "2014", "2014n" ... "2023a", "2026a".
const QStringList &dataVersions();

// The table's layout once the data versions up to and including version had been applied: its
// first layout, the fields those versions appended and the widths they had then; keys and
// indexes over fields that were not there yet are left out. nullopt for a table or version
// that is not known.
std::optional<platform::db::TableLayout> layoutAsOf(const QString &tableName, const QString &version);

// The table's layout just before version was applied (its first layout for the first version).
std::optional<platform::db::TableLayout> layoutBefore(const QString &tableName, const QString &version);

// How a data version retyped the field of the table (the newest retyping, where there were
// several); nullptr when none gave it another type.
const RetypedField *retypedField(const TableDef &tableDef, const QString &fieldName);

// The structure template that holds the table's layout as of the data version ("FIRMA2.DB" for
// FIRMA as of 2014); nullptr when the catalogue has none.
const TableDef *structureTemplate(const QString &tableName, const QString &version);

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
