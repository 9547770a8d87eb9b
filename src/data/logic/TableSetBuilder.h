#pragma once

// Helpers for writing the table catalogue as compact data. Used only by the TableSet*.cpp files.

#include "data/logic/TableSet.h"

#include <initializer_list>

namespace data::tableset {

using platform::db::IndexDef;

// Builds one TableDef from field entries written as "Name:Type" ("Nommer:S", "Van & voorletters:A120").
class Table
{
public:
    Table(const char *fileName, const char *role);

    Table &fields(std::initializer_list<const char *> entries);
    // Numbered fields: pattern holds %1 for the number ("Vas%1"), padded to pad digits.
    Table &numbered(const char *pattern, int from, int to, const char *type, int pad = 0);
    // The day-hour fields of one week: "1M", "1T", "1W", "1Th", "1F", "1S", "1Su".
    Table &week(int week);
    Table &key(std::initializer_list<const char *> fieldNames);
    Table &index(const char *name, std::initializer_list<const char *> fieldNames, bool unique = false,
                 bool caseInsensitive = false);

    Table &folder(TableFolder folder);
    Table &origin(TableOrigin origin);
    Table &alsoInProgramFolder();

    // Another table with the same fields, keys and indexes under another file name.
    Table copyAs(const char *fileName, const char *role) const;

    const TableDef &tableDef() const { return m_spec; }

private:
    void add(const QString &name, const QString &type);
    TableDef m_spec;
};

// Records a catalogue entry that could not be read.
void reportError(const QString &message);

// The tables of each area, in catalogue order.
QList<TableDef> sharedTables();     // pay periods, accounts, transactions, users, company, pay sheet
QList<TableDef> personnelTables();  // employee master and personnel, evaluation, black list
QList<TableDef> paySheetTables();   // outside-envelope batches, contributions, coin analysis
QList<TableDef> returnsTables();    // certificates, reconciliation, incentive, UI-19, Namibia
QList<TableDef> attendanceTables(); // clock, register, hours and calendar tables
QList<TableDef> reportTables();     // detail report and labour allocation

} // namespace data::tableset
