// Certificate, reconciliation, employment-tax-incentive, UI-19 and Namibian tables.

#include "data/logic/TableSetBuilder.h"

// Field lists are kept packed by hand, several entries a line.
// clang-format off
namespace data::tableset {

// Collects the layouts behind the certificates, the reconciliation, the unemployment-insurance
// schedule, the employment tax incentive and the Namibian values. Most entries are built and
// appended in one chain, while the certificate amounts are built once and copied four times for
// printing. Fields added after a since call belong to that later layout, so they stay behind it.
// KODES, REKON and ETImaand get their starting rows from initialRows, which fills them by the
// field names declared here.
QList<TableDef> returnsTables()
{
    QList<TableDef> list;
    list << Table("SKEPPER.DB", "creator record of the revenue reconciliation file")
                .fields({"Skepper:A70", "LBSnommer:N", "Kontakpersoon:A30", "Telefoon:A16", "Telefoon2:A16",
                         "Adreslyn1:A35", "Adreslyn2:A35", "Adreslyn3:A35", "Adreslyn4:A35", "Poskode:A10",
                         "Generasie:N", "Indikator:A4", "GenerasieRekord:M240", "Datum:D", "FindatumEerste:D",
                         "FindatumLaaste:D"})
                // The postal code as text, so a leading zero stays; codes are four digits.
                .since("2026a")
                .retypedFrom({"Poskode:N"}, 4)
                .tableDef();
    // The same code could stand in two groups, so the key is the pair of group and code. The index
    // reverses the pair for a search that starts from the code alone.
    list << Table("KODES.DB", "revenue-certificate source codes")
                .fields({"Grp:S", "Kode:A5", "Beskrywing:A100", "GrpBeskrywing:A30"})
                .key({"Grp", "Kode"})
                .index("Numeries", {"Kode", "Grp"})
                .alsoInProgramFolder()
                .tableDef();

    // Kept as a Table, not a TableDef, because the four print tables below are copied from it. A
    // field added here therefore reaches all five certificate tables.
    const Table tax = Table("TAX.DB", "certificate amounts per employee and code")
                          .fields({"Nr:+", "Nommer:S", "Grp:S", "Kode:A5", "IndKlaring:A20", "Bedrag:$",
                                   "Beskrywing:A100"})
                          .key({"Nr"})
                          .index("Nommer", {"Nommer"});
    list << tax.tableDef();
    // The four copies divide the code groups 1 to 8 between them without overlap: 1 to 4, then 5,
    // 6, and 7 with 8. A ninth group would need a print table of its own or a place in one of
    // these.
    list << tax.copyAs("TAX1.DB", "certificate print table, groups 1 to 4").tableDef();
    list << tax.copyAs("TAX2.DB", "certificate print table, group 5").tableDef();
    list << tax.copyAs("TAX3.DB", "certificate print table, group 6").tableDef();
    list << tax.copyAs("TAX4.DB", "certificate print table, groups 7 and 8").tableDef();

    // There is no key, so the March to February order rests on the order in which the twelve
    // starting rows are added.
    list << Table("REKON.DB", "monthly reconciliation of certificate-code totals, March to February")
                .fields({"Month:A20", "StartPer:S", "EndPer:S", "Rek11Tot:$", "Tot4101:$", "Rek12Tot:$", "Tot4141:$",
                         "Rek21Tot:$", "Tot4142:$"})
                .since("2014n")
                .fields({"Rek24Tot:$", "Tot4118:$"})
                .tableDef();
    list << Table("UI19_schedule.db", "unemployment-insurance schedule rows")
                .fields({"Nr:+", "KL_Nom:S", "Year:S", "Month:A20", "Renumeration:$", "Hours:N", "Contributor:A3",
                         "ReasonCode:A100"})
                .key({"Nr"})
                .index("numeries", {"KL_Nom", "Year"}, false, true)
                .tableDef();
    // The codes 4472, 4473, 4475 and 4474 come in that same order in the D, N and R fields, with
    // 4475 before 4474. Keep the three runs alike when a code is added.
    list << Table("NamKodes.DB", "Namibian certificate values per employee")
                .fields({"Inc:+", "Empl:I", "C3601:$", "C3606:$", "C3805:$", "C3602:$", "C3603:$", "C3604:$",
                         "C3605:$", "C3816:$", "C3701:$", "C3713:$", "C3607:$", "T3699:$", "D4472:$", "D4473:$",
                         "D4475:$", "D4474:$", "T4497:$", "D4101:$", "N4472:A60", "N4473:A60", "N4475:A60",
                         "N4474:A60", "R4472:A60", "R4473:A60", "R4475:A60", "R4474:A60", "EKSTRA:A60"})
                .key({"Inc"})
                .index("namorder", {"Empl"})
                .origin(TableOrigin::HomeLevel)
                .tableDef();

    list << Table("ETIReport.DB", "employment tax incentive per employee and calendar month")
                .fields({"Nr:+", "No:S", "Month:S", "Gross:$", "Minimum:$", "ETI:$", "StartPer:S", "EndPer:S",
                         "Gross_m:$", "ETI_m:$", "DisQ:L", "Hrs:N", "StartDate:D", "PerEndDate:D", "MNo:N",
                         "FullHrs:N"})
                .key({"Nr"})
                .index("num", {"No", "Month"})
                .tableDef();
    list << Table("ETIReport1.DB", "monthly incentive report lines")
                .fields({"No:S", "Name:A40", "IDNumber:A20", "StartDate:D", "BirthDate:D", "Month:S", "Gross:$",
                         "ETI:$", "HrsWorked:N", "FullHours:N", "Taxnumber:A20"})
                .index("numeries", {"No"})
                .tableDef();
    // Holds a row for each pay period, where ETIReport holds one for each calendar month, so the
    // index pairs Klok with Periode instead of a month.
    list << Table("ETI_split.DB", "employment tax incentive per employee and pay period")
                .fields({"Nr:+", "Klok:S", "Periode:S", "BeginDatum:D", "EindDatum:D", "Werksdae:N", "ETI:$",
                         "Gross:$", "ETINew:$", "HrsWorked:N", "FullHours:N", "FullPay:$", "Age:N", "StartDate:D"})
                .key({"Nr"})
                .index("numeries", {"Klok", "Periode"})
                .tableDef();
    // The starting rows carry only the month number and name, with 1 for January. The period range
    // and the two amounts are left for later.
    list << Table("ETImaand.DB", "employment tax incentive month summary, twelve rows")
                .fields({"Nommer:S", "Maand:A20", "BPer:S", "EPer:S", "ETI_per:$", "ETI_m:$"})
                .key({"Nommer"})
                .index("numeries", {"Nommer"}, true)
                .tableDef();
    return list;
}

} // namespace data::tableset
// clang-format on
