// Work tables of the detail report and the labour-allocation tables.

#include "data/logic/TableSetBuilder.h"

// Field lists are kept packed by hand, several entries a line.
// clang-format off
namespace data::tableset {

// Collects the layouts of the detail report's two work tables and the four labour-allocation
// tables into one list. Each entry is built as a Table, given its fields, key and indexes, and
// turned into a TableDef before it is appended. No records are read or written here.
QList<TableDef> reportTables()
{
    QList<TableDef> list;
    list << Table("REPDET1.DB", "employee list of the detail report")
                .fields({"Nommer:S", "Naam:A40"})
                .key({"Nommer"})
                .index("numeries", {"Nommer"}, true)
                .tableDef();
    // Employee numbers repeat in this table, one row for each account, so the key is the running
    // Nr and the index orders by employee and then account.
    list << Table("REPDET2.DB", "employee-account list of the detail report")
                .fields({"Nr:+", "Nommer:S", "Rekening:S", "Beskrywing:A40"})
                .key({"Nr"})
                .index("numeries", {"Nommer", "Rekening"}, false, true)
                .tableDef();
    list << Table("ATProjek.DB", "labour allocation: projects")
                .fields({"Nr:S", "Projek:A40", "Hoev:N", "Bedrag:$"})
                .key({"Nr"})
                .tableDef();
    list << Table("ATAktiw.DB", "labour allocation: activities")
                .fields({"Nr:S", "Aktiwiteit:A40", "Hoev:N", "Bedrag:$"})
                .key({"Nr"})
                .tableDef();
    list << Table("MToedeel.DB", "labour allocation history")
                .fields({"Nr:+", "Per:N", "Dept:A50", "Site:A40", "Akt:A40", "Hoev:N", "Bedrag:$"})
                .key({"Nr"})
                .tableDef();
    // An employee may have several projects and activities, so Persoon is indexed but is not the
    // key.
    list << Table("ToeDet.DB", "current labour allocation rows per employee")
                .fields({"Nr:+", "Persoon:S", "Projek:A40", "Aktiwiteit:A40", "Hoev:N", "Toegedeel:$"})
                .key({"Nr"})
                .index("Numeries", {"Persoon"})
                .tableDef();
    return list;
}

} // namespace data::tableset
// clang-format on
