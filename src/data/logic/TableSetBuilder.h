#pragma once

// Helpers for writing the table catalogue as compact data. Used only by the TableSet*.cpp files.

#include "data/logic/TableSet.h"

#include <initializer_list>

namespace data::tableset {

using platform::db::IndexDef;

// Builds one TableDef from field entries written as "Name:Type" ("Nommer:S", "Van & voorletters:A120").
// The fields a data version appended follow its mark, oldest version first:
//   t.fields({...});                                              // the first layout
//   t.since("2014").widenedFrom({"Complex:A25"}).fields({"SIC:A5", "SEZ:A5"});
//   t.since("2026a").retypedFrom({"Poskode:N"}, 4);               // a number field made text
class Table
{
public:
    Table(const char *fileName, const char *role);

    Table &fields(std::initializer_list<const char *> entries);
    // The fields added from here on were appended by this data version.
    Table &since(const char *version);
    // Fields of an earlier layout that the version of the last mark widened, each as it was
    // before ("Complex:A25").
    Table &widenedFrom(std::initializer_list<const char *> earlierEntries);
    // Fields of an earlier layout that the version of the last mark gave the type they have now,
    // each as it was before ("Poskode:N"); a stored whole number becomes its digits with "0"s in
    // front up to zeroFill.
    Table &retypedFrom(std::initializer_list<const char *> earlierEntries, int zeroFill);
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
    std::optional<platform::db::FieldDef> parse(const QString &name, const QString &type) const;
    std::optional<platform::db::FieldDef> parseEntry(const char *entry) const;
    // The earlier layout's entries for the last mark's version, each a field the layout held
    // before the mark (of another type, where otherType); misfits are reported.
    QList<platform::db::FieldDef> earlierFields(std::initializer_list<const char *> earlierEntries,
                                                const char *what, bool otherType) const;
    void add(const QString &name, const QString &type);
    TableDef m_spec;
};

// A structure template of the upgrades: tableDef's layout as of the data version, as a
// home-folder table of its own file name.
TableDef structureTemplate(const TableDef &tableDef, const char *version, const char *fileName,
                           const char *role);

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
