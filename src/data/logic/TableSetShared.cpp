// Pay periods, pay accounts, transactions, employee accounts, leave, users, work groups,
// the company record and the pay sheet with its history.

#include "data/logic/TableSetBuilder.h"

// Field lists are kept packed by hand, several entries a line.
// clang-format off
namespace data::tableset {

namespace {

// Defines the layouts of the tables used throughout the payroll, from the company record to the
// payslip messages. The three widest, the company record, the pay sheet and its history, have
// functions of their own; sharedTables() calls these and adds the smaller tables in place. The pay
// sheet and its history share one block of fields through paySheetLines(). Calls add fields in
// stored order, and what follows a since call belongs to that later layout, so neither the calls
// nor the lists can be rearranged freely.
Table firma()
{
    Table t("FIRMA.DB", "company record, one record");
    // Ongebruik1 to Ongebruik3 stand where the stored layout keeps three fields no rule uses.
    t.fields({"FirmaNaam:A70", "Ongebruik1:A65", "BetaalPeriode:A15", "Afronding:A10", "Afronding1:A10",
              "Rugsteunaandrywer:A10", "Periode:S", "BWspan:A20", "EWspan:A20", "BKlok:S", "EKlok:S",
              "Kleingeld_grootste:A4", "Reelbegin:S", "Reels:S", "Verslagdatum:D", "Ryhoogte:S", "Koevert:A15",
              "BPeriode:S", "EPeriode:S", "BRek:S", "ERek:S", "BPerDatum:D", "EPerDatum:D"});
    // One amount for each note and coin, from the largest down to the smallest.
    t.fields({"R200:$", "R100:$", "R50:$", "R20:$", "R10:$", "R5:$", "R2:$", "R1:$", "50c:$", "20c:$", "10c:$",
              "5c:$", "2c:$", "1c:$"});
    t.fields({"Bankier:A30", "Bankadres1:A20", "Bankadres2:A20", "BankTel:A20", "Bankfax:A20", "Bankrek:A20",
              "Banktak:A20", "Telefoon:A20", "Adreslyn1:A35", "Adreslyn2:A35", "Adreslyn3:A35", "Adreslyn4:A35",
              "Faks:A20", "Poskode:A10", "Kleingeldtotaal:$", "Net:$", "Knt:$", "FBoodsk:A40", "Tjek:$",
              "Bankoorp:$", "Gnote:$", "Aansoeker:A30", "Vraesteller:A30", "AansoekerPunt:N", "Aansoekeropm:M240",
              "Oortydtarief1:N", "Oortydtarief2:N", "LBSnommer:N", "Diplomatiek:A3", "Belastingjaar:N",
              "IRP5NO:A8", "FirmaLogo:G", "MaatskappyNo:A20", "BelastingTabelle:A20", "Datumvoorbeeld:D",
              "WVFNommer:A30", "Epos:A100", "Webadres:A100", "TBBB:$", "TBUIF:$", "TUIF2:$", "Aantal:S",
              "Ongebruik2:A10", "Ongebruik3:A10", "SDLRefNo:A10", "UIFRefNo:A10", "TradeClass:S", "ComplexNo:A5",
              "Complex:A30"});
    // Complex is listed above with its present width of 30, and the former width of 25 is given
    // here. SIC and SEZ are new fields of the same step.
    t.since("2014").widenedFrom({"Complex:A25"}).fields({"SIC:A5", "SEZ:A5"});
    // Diplomatic is a separate one-letter field and does not replace the older Diplomatiek of
    // three letters. The starting company row fills Diplomatic.
    t.since("2019d").fields({"Surname:A30", "Position:A50", "Fax:A15", "Package:A70", "Diplomatic:A1"});
    return t;
}

// The pay-sheet fields from Nommer to Klaring10, shared by the pay sheet and its history.
void paySheetLines(Table &t)
{
    t.fields({"Nommer:S", "Naam:A30", "Werkspan:A20", "Betaal:A10", "Betaalmetode:A20", "Taal:A10"});
    // Each call adds a whole numbered run before the next begins, so the layout goes Vas1 to Vas10
    // and then Hoev1 to Hoev10, not line by line. A new run placed between these would shift the
    // later fields in both the pay sheet and its history.
    t.numbered("Vas%1", 1, 10, "S");
    t.numbered("Hoev%1", 1, 10, "N");
    t.numbered("Tarief%1", 1, 10, "$");
    t.numbered("Beskr%1", 1, 10, "A20");
    t.numbered("A_Vas%1", 1, 10, "S");
    t.numbered("Bedrag%1", 1, 10, "$");
    t.numbered("ABeskr%1", 1, 10, "A20");
    t.fields({"Koevert_boodskap:A100", "Verlofink:N", "LBS:A14", "WVF:A14", "Vakbond:A14"});
    t.numbered("Bal%1", 1, 10, "$");
    t.fields({"Verlofbal:N", "Bedrag:$", "Skofnr:A1", "KryOortyd:A11", "Magneetnr:A20"});
    // Runs to 20 where the other runs stop at 10, one code for each of the twenty pay-sheet
    // accounts.
    t.numbered("Kode%1", 1, 20, "A5", 2);
    t.fields({"BV:N", "OV:N", "SV:N", "MV:N", "Opmerking:A50"});
    t.numbered("Ind%1", 1, 10, "A1");
    t.numbered("Klaring%1", 1, 10, "A11");
}

// Starts with the shared block, adds the fields of the current period, then the later layouts in
// the order they came. The result is also the source of the BSTAAT2 template.
Table bstaat()
{
    Table t("BSTAAT.DB", "current pay sheet, one record per employee");
    paySheetLines(t);
    t.fields({"Periode:S", "Opstelling:L", "Volgnr:S", "BetaalGrp:S", "Posnaam:A20", "Geslag:A10", "Alfanommer:A30",
              "BelasbareBedr:$", "UreGewerk:N", "Afwesig:N", "UreOpgehoop:N"});
    // Only weeks 1 to 5 belong to the first layout. Weeks 6 to 8 follow the 2015u step below, so
    // the loops cannot be joined into one from 1 to 8 without moving stored fields.
    for (int w = 1; w <= 5; ++w)
        t.week(w);
    t.numbered("W%1tot", 1, 5, "N");
    t.numbered("W%1N", 1, 5, "N");
    t.numbered("W%1O1", 1, 5, "N");
    t.numbered("W%1O2", 1, 5, "N");
    t.fields({"SDLAmount:$", "SDLCalcTot:$", "Medcapped:$"});
    t.numbered("TotHoev%1", 1, 3, "N");
    t.fields({"TotUreGewerk:N"});
    t.since("2014").fields({"ETI:$"});
    t.since("2015u");
    t.week(6);
    t.week(7);
    // Week 8 is written out instead of using week(), because its Friday is missing from this run
    // and is added last, behind the week totals.
    t.fields({"8M:N", "8T:N", "8W:N", "8Th:N", "8S:N", "8Su:N"});
    t.numbered("W%1tot", 6, 8, "N");
    t.numbered("W%1N", 6, 8, "N");
    t.numbered("W%1O1", 6, 8, "N");
    t.numbered("W%1O2", 6, 8, "N");
    t.fields({"8F:N"}); // stored after W8O2
    t.since("2023a").fields({"MedCreditGranted:$"}); // the part of Medcapped the period's tax used
    t.key({"Nommer"});
    t.index("Numeries", {"Nommer"}, true);
    // The number comes second so that employees with the same name still have a fixed order. The
    // Werkspan index does the same within a work group.
    t.index("Alfabeties", {"Naam", "Nommer"}, false, true);
    t.index("Werkspan", {"Werkspan", "Nommer"}, false, true);
    return t;
}

// Repeats the shared block for each posted period, with the amounts and totals of that posting
// behind it. Its own field lists are separate from those of bstaat(), so a field added there does
// not appear here by itself.
Table bstaat1()
{
    Table t("BSTAAT1.DB", "posted pay sheets, one record per period and employee");
    // These two come before the shared block, while the pay sheet has Periode after it. An
    // employee returns every period, so the key is Nr and not Nommer.
    t.fields({"Nr:+", "Periode:S"});
    paySheetLines(t);
    // Bedr1 to Bedr10 are additional to the Bedrag1 to Bedrag10 of the shared block; the similar
    // names are separate fields.
    t.numbered("Bedr%1", 1, 10, "$");
    t.fields({"Totverd:$", "Kontver:$", "Totaft:$", "Netto:$", "Nkleing:$", "Opstelling:L", "Volgnr:S",
              "Alfanommer:A30", "BelasbareBedr:$", "UreGewerk:N"});
    // Builds a pattern such as "%1Th", which gives 1Th to 5Th. The history thus runs day by day,
    // all five Mondays before the first Tuesday, and holds five weeks where the pay sheet holds
    // eight.
    for (const char *day : {"M", "T", "W", "Th", "F", "S", "Su"})
        t.numbered((QStringLiteral("%1") + QString::fromUtf8(day)).toUtf8().constData(), 1, 5, "N");
    // The order here is tot, O1, O2, N, while the pay sheet has N directly after tot. Fields must
    // be matched between the two tables by name, not by position.
    t.numbered("W%1tot", 1, 5, "N");
    t.numbered("W%1O1", 1, 5, "N");
    t.numbered("W%1O2", 1, 5, "N");
    t.numbered("W%1N", 1, 5, "N");
    t.fields({"SDLAmount:$", "SDLCalcTot:$", "Medcapped:$"});
    t.since("2014").fields({"ETI:$"});
    t.since("2023a").fields({"MedCreditGranted:$"}); // the pay sheet's credit granted, posted
    t.key({"Nr"});
    t.index("PerNumeries", {"Periode", "Nommer"});
    return t;
}

} // namespace

QList<TableDef> sharedTables()
{
    QList<TableDef> list;

    // Kept in a variable because the two templates are made from this same definition.
    const TableDef company = firma().tableDef();
    list << company;
    list << structureTemplate(company, "2014", "FIRMA2.DB", "structure template of the company record (2014)");
    list << structureTemplate(company, "2019d", "FIRMA3.DB", "structure template of the company record (2019d)");

    list << Table("PERIODES.DB", "pay periods of the tax year")
                .fields({"Periodenr:S", "Begindatum:D", "Einddatum:D", "Opdateer:A3", "NrWkn:S", "NrUif:S",
                         "NrSdl:S", "PayableUIF:$", "PayableSDL:$", "LeviableUIF:$", "LeviableSDL:$", "PAYE:$"})
                .since("2014")
                .fields({"NrETI:S", "ETI:$"})
                .key({"Periodenr"})
                .tableDef();

    list << Table("REKENING.DB", "pay-account definitions; accounts 1 to 20 are the pay-sheet lines")
                .fields({"No:S", "Beskrywing:A20", "Soort:A10", "Natura:S", "Vaste:S", "WVF:N", "Bel:N", "Vakb:N",
                         "Rek14:N", "Rek15:N", "Rek16:N", "Rek17:N", "Rek18:N", "Rek19:N", "Eenh:A10", "Debiet:$",
                         "Krediet:$", "Vloer:$", "Plafon:$", "Kode:A5", "KodeBeskrywing:A100", "Indikator:A1",
                         "Klaringno:A11"})
                .since("2014")
                .fields({"ETI:S"})
                .key({"No"})
                .index("numeries", {"No"}, true)
                .tableDef();

    // Nr is appended after the listed fields: posting writes many rows per employee, account and period.
    list << Table("TRSAKSIE.DB", "transaction history written by posting")
                .fields({"Periode:S", "Klok:S", "Rekening:S", "Datum:D", "Verwysing:A10", "Beskrywing:A50", "Hoev:N",
                         "Tarief:$", "Debiet:$", "Krediet:$", "Bygewerk:A20", "Kode:A5", "Ind:A1", "Klaringno:A11",
                         "Nr:+"})
                .key({"Nr"})
                .index("klokrekper", {"Klok", "Rekening", "Periode"})
                .index("perklokrek", {"Periode", "Klok", "Rekening"})
                .tableDef();

    list << Table("JOERNAAL.DB", "journal of manual transactions")
                .fields({"Periode:S", "Klok:S", "Rekening:S", "Verwysing:A10", "Beskrywing:A50", "Hoev:N",
                         "Tarief:$", "Debiet:$", "Krediet:$", "Bygewerk:A20", "Kode:A5", "Datum:D"})
                .tableDef();

    // The key allows one balance for each employee and account. The index turns the pair round, to
    // go through all employees of one account.
    list << Table("SKULD1.DB", "employee-account balances")
                .fields({"Klok:S", "Balans:$", "Rekening:S"})
                .key({"Klok", "Rekening"})
                .index("Rekening", {"Rekening", "Klok"})
                .tableDef();

    // The date is the third index field, so the entries of one employee on one account follow each
    // other by date.
    list << Table("SKULD2.DB", "employee-account ledger")
                .fields({"Datum:D", "Verw:A10", "Besonderhede:A60", "Debiet:$", "Krediet:$", "Balans:$",
                         "Bygewerk:A20", "Rekening:S", "Klok:S", "Nr:+"})
                .key({"Nr"})
                .index("RekeningKlok", {"Rekening", "Klok", "Datum"})
                .tableDef();

    list << Table("LEAVE.DB", "leave records per employee and pay period")
                .fields({"BDatum:D", "EDatum:D", "Inkrement:N", "BV:N", "OV:N", "SV:N", "MV:N", "ASV:N",
                         "VerlofRede:A50", "KlokNr:S", "Nr:+"})
                .key({"Nr"})
                .index("Numeries", {"KlokNr"})
                .tableDef();

    list << Table("WAGWOORD.DB", "users with password and access level")
                .fields({"Gebruiker:A20", "Wagwoord:A10", "Toegang:S", "WagwoordHash:A255"})
                .tableDef();

    // Filled with five rows by initialRows. The longest name, Personeelbestuurder, has 19 letters,
    // so the width of 20 leaves little room for a longer one.
    list << Table("TOEGANG.DB", "the five access levels and their names")
                .fields({"Toegangsvlak:S", "Beskrywing:A20"})
                .tableDef();

    list << Table("WSPAN.DB", "work groups")
                .fields({"Werkspan:A20", "Mans:S", "Vroue:S"})
                .key({"Werkspan"})
                .index("alfabeties", {"Werkspan"}, true, true)
                .tableDef();

    // As with the company record, the definition is built once and serves both the table and its
    // template. The 2023a name must match the last step in bstaat().
    const TableDef paySheet = bstaat().tableDef();
    list << paySheet;
    list << structureTemplate(paySheet, "2023a", "BSTAAT2.DB", "structure template of the pay sheet (2023a)");
    list << bstaat1().tableDef();

    list << Table("KOEVERT.DB", "text-payslip and envelope layout items")
                .fields({"Beskrywing:A40", "Taal1:A40", "Taal2:A40", "Taal3:A40", "Left:S", "Top:S", "Visible:L"})
                .tableDef();

    list << Table("BOODSK.DB", "payslip message lines").fields({"Boodskap:A100"}).tableDef();

    return list;
}

} // namespace data::tableset
// clang-format on
