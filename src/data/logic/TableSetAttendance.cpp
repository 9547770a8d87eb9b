// Clock punches, attendance registers, the day calendar and the hours tables.

#include "data/logic/TableSetBuilder.h"

// Field lists are kept packed by hand, several entries a line.
// clang-format off
namespace data::tableset {

namespace {

// Appends twenty fields, In0, Out0, In1, Out1 up to Out9, all of the given type. The table comes
// in by value, so the caller's own object stays unchanged and the result has to be assigned back
// or used.
Table timePairs(Table t, const char *type)
{
    for (int k = 0; k <= 9; ++k) {
        // The two byte arrays own the text that constData() points into, so they are named locals
        // that outlive the fields() call. For k = 3 and type "T" the entries read "In3:T" and
        // "Out3:T".
        const QByteArray in = "In" + QByteArray::number(k) + ':' + type;
        const QByteArray out = "Out" + QByteArray::number(k) + ':' + type;
        t.fields({in.constData(), out.constData()});
    }
    return t;
}

// Puts the seven day fields, Monday first, after whatever the table already holds. As it returns a
// copy, a caller can go on chaining fields() to place more fields behind the days.
Table weekDays(Table t)
{
    return t.fields({"Ma:N", "Di:N", "Wo:N", "Do:N", "Vr:N", "Sa:N", "So:N"});
}

} // namespace

QList<TableDef> attendanceTables()
{
    QList<TableDef> list;

    // Kept as a named builder rather than added straight to the list, because copyAs() below takes
    // its fields, key and index from it. A field added here reaches data1.db too.
    const Table punches = Table("Data.db", "clock punches of every payroll of the installation")
                              .fields({"Nr:+", "Datum:D", "Tyd:T", "Magneetnr:A20", "Naam:A40", "Status:A5",
                                       "Lat:N", "Lon:N", "Distance:N"})
                              .key({"Nr"})
                              .index("Tydorder", {"Datum", "Tyd"})
                              .folder(TableFolder::Home)
                              .origin(TableOrigin::Installed);
    list << punches.tableDef();
    list << punches.copyAs("data1.db", "empty template of the punch table").tableDef();

    Table reg("register.db", "attendance register, one row per employee per day");
    reg.fields({"Nr:+", "No:S", "Name:A40", "Date:D"});
    // The time pairs belong between Date and Dagno, so the chain is broken here. Without the
    // assignment the twenty fields would be lost.
    reg = timePairs(reg, "T");
    reg.fields({"Dagno:A5", "DOW:A10", "WHrs:N", "OT1:N", "OT2:N", "NHrs:N", "HHrs:N", "Holiday:L"})
        .key({"Nr"})
        .index("datumorde", {"No", "Date"});
    list << reg.tableDef();
    list << reg.copyAs("Register1.db", "empty template of the attendance register").tableDef();

    const Table detail = Table("Klokdetail.db", "clock punches per employee")
                             .fields({"Nr:+", "No:S", "Datum:D", "Tyd:T", "Clockno:A20", "Status:A5"})
                             .key({"Nr"})
                             .index("tydorde", {"No", "Datum", "Tyd"});
    list << detail.tableDef();
    list << detail.copyAs("Klokdetail1.db", "empty template of the punch detail").tableDef();

    Table reg2("Register2.db", "attendance register of the second clock screen");
    // Unlike register.db, this table has the day's totals before the time pairs, and its pairs are
    // of type DT instead of T. The two layouts therefore can't be made from each other with
    // copyAs().
    reg2.fields({"Nr:+", "No:S", "Name:A40", "Date:D", "DOW:A10", "Dagno:A5", "NHrs:N", "WHrs:N", "OT1:N", "OT2:N",
                 "Holiday:L", "HHrs:N"});
    reg2 = timePairs(reg2, "DT");
    // OnDemand makes inTemplateSet() false for Register2.db.
    reg2.key({"Nr"}).index("No", {"No"}).origin(TableOrigin::OnDemand);
    list << reg2.tableDef();
    list << reg2.copyAs("Register3.db", "empty template of the second clock screen's register").tableDef();

    list << Table("BSUre.db", "day calendar of the pay period")
                .fields({"Day:A4", "Date:D", "Nhrs:N", "Holiday:L"})
                .tableDef();

    // Week 1 also carries the name, the Magneetnr and the NUre, Otr1 and Otr2 fields. The tables
    // of the later weeks lack them, so they start from a builder of their own.
    list << weekDays(Table("Name.DB", "weekly hours per employee, week 1").fields({"No:S"}))
                .fields({"Naam:A50", "Magneetnr:A20", "NUre:N", "Otr1:N", "Otr2:N"})
                .key({"No"})
                .index("numeries", {"No"}, true)
                .tableDef();
    // One builder serves weeks 2 to 5, so a change to it alters four tables at once. The file
    // number runs one behind the week: Name1.DB is week 2 and Name4.DB is week 5.
    const Table laterWeek = weekDays(Table("Name1.DB", "weekly hours per employee, week 2").fields({"No:S"}))
                                .key({"No"})
                                .index("numeries", {"No"}, true);
    list << laterWeek.tableDef();
    list << laterWeek.copyAs("Name2.DB", "weekly hours per employee, week 3").tableDef();
    list << laterWeek.copyAs("Name3.DB", "weekly hours per employee, week 4").tableDef();
    list << laterWeek.copyAs("Name4.DB", "weekly hours per employee, week 5").tableDef();

    list << weekDays(Table("Ure.DB", "hours register per employee for one week").fields({"No:S", "Naam:A50"}))
                .fields({"N:N", "O1:N", "O2:N", "ASV:N", "BV:N", "OV:N", "MV:N", "SV:N", "Rede:A100"})
                .key({"No"})
                .tableDef();
    list << Table("UreOpstel.DB", "weekday set-up of the hours register, Monday to Sunday")
                .fields({"Dag:A3", "Vakansie:L", "Normale:N"})
                .tableDef();

    // Three Begin/Eind pairs fit in a day here, against two in RegPeriode.db and RegWeek.db. A
    // field name may hold a space, as in "Normale Ure", and must be spelled that way in lookups.
    list << Table("RegInlees.db", "hand-kept attendance register, one row per employee per day")
                .fields({"Nr:+", "No:S", "Datum:D", "Begin1:T", "Eind1:T", "Begin2:T", "Eind2:T", "Begin3:T",
                         "Eind3:T", "Normale Ure:N", "BV:N", "OV:N", "SV:N", "MV:N", "Opmerking:A50"})
                .key({"Nr"})
                .index("No", {"No"})
                .tableDef();
    // Datum is the key, so the calendar holds at most one row per date.
    list << Table("RegPeriode.db", "period calendar of the hand-kept register")
                .fields({"Datum:D", "Dag:A15", "Normale Ure:N", "Begin1:T", "Eind1:T", "Begin2:T", "Eind2:T"})
                .key({"Datum"})
                .tableDef();
    list << Table("RegWeek.db", "week template of the hand-kept register")
                .fields({"Dag:A15", "Begin1:T", "Eind1:T", "Begin2:T", "Eind2:T"})
                .tableDef();

    // The four Print and four Image fields have the same names and types as those of
    // Fingerprints.DB, which adds Nr, No and Datumtyd.
    list << Table("fingerprint.DB", "single fingerprint record left by the enrolment program")
                .fields({"Print1:M240", "Print2:M240", "Print3:M240", "Print4:M240", "Image1:G", "Image2:G",
                         "Image3:G", "Image4:G"})
                .folder(TableFolder::Home)
                .origin(TableOrigin::Installed)
                .tableDef();
    return list;
}

} // namespace data::tableset
// clang-format on
