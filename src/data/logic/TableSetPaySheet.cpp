// Tables of the pay-sheet screen's dialogs: outside-envelope batches, contribution pairs, coin analysis.

#include "data/logic/TableSetBuilder.h"

// Field lists are kept packed by hand, several entries a line.
// clang-format off
namespace data::tableset {

QList<TableDef> paySheetTables()
{
    QList<TableDef> list;
    list << Table("BuiteBondel.DB", "outside-envelope batch lines")
                .fields({"Nr:+", "RekeningNo:S", "Nommer:S", "Verw:A10", "Beskrywing:A50", "Datum:D", "Debiet:$",
                         "Krediet:$"})
                .key({"Nr"})
                .index("RekeningNo", {"RekeningNo"})
                .tableDef();
    list << Table("Bydraes.db", "contribution pairs")
                .fields({"Beskrywing:A30", "Werkgewer Rekening:S", "Werknemer Rekening:S"})
                .key({"Beskrywing"})
                .tableDef();
    list << Table("KLEING.DB", "coin analysis, one row per cash payee")
                .fields({"Bedrag:$", "R200:N", "R100:N", "R50:N", "R20:N", "R10:N", "R5:N", "R2:N", "R1:N", "C50:N",
                         "C20:N", "C10:N", "C5:N", "C2:N", "C1:N"})
                .tableDef();
    return list;
}

} // namespace data::tableset
// clang-format on
