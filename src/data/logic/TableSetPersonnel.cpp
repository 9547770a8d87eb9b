// The employee master, its per-employee detail tables, the classifier tables, evaluation
// records and the installation's black list.

#include "data/logic/TableSetBuilder.h"

// Field lists are kept packed by hand, several entries a line.
// clang-format off
namespace data::tableset {

namespace {

// Builds the employee master in the order its layout grew: the first layout, then one since() mark
// per data version that changed it. The call order is the field order, and each version's changes
// are recorded as positions in it, so a new field goes behind a new mark at the end and not among
// the older ones.
Table aanstel()
{
    Table t("AANSTEL.DB", "employee master");
    // The first layout is written with the types and widths the fields have now, not those they
    // began with. "Belasting nr" is therefore text here, and its earlier number type stands only
    // at the 2026a mark.
    t.fields({"Nommer:S", "Van & voorletters:A120", "Werksure:N", "Uurtarief:$", "Verlofinkrement:N", "Ouderdom:S",
              "Aktief:A8", "LBS:A14", "WVF:A14", "Vakbond:A14", "Betaalmetode:A20", "Posbenaming:A20",
              "Departement:A20", "Gradering:A20", "Toegang:A20", "Taalvoorkeur:A10", "Datum indiens:D",
              "ID nommer:A20", "Belasting nr:A20", "Bankrekeningnr:A20", "Tipe rekening:A20", "Taknommer:A20",
              "Bank:A30", "Volle voorname:A90", "Huistelefoon:A20"});
    // Gives Posadreslyn1 to Posadreslyn4, each A35, with no zero in front of the number.
    t.numbered("Posadreslyn%1", 1, 4, "A35");
    t.fields({"Poskode:A20", "Geslag:A10", "Huwelikstatus:A10", "Rede vir ontslag:M100", "Datum ontslag:D",
              "Foto:G", "FotoKlein:G", "Punt:N", "Benutting:N", "Werkspan:A20", "Verlofbegin:N",
              "Verlofopgehoop:N", "BV:N", "OV:N", "SV:N", "MV:N", "ASV:N", "Skofnr:A1", "KryOortyd:A11",
              "Magneetnr:A20", "IRP5:A8", "AardPersoon:A80", "Handelsnaam:A120", "Voorletters:A5", "Paspoortno:A20",
              "BKnommer:A20", "Ooraftrekking:A3", "Betaalper:N", "Betaalpergewerk:N", "Vastekoers:A3",
              "Aanwysingsnommer:A13", "RedeKode:A60", "Geboortedatum:D", "Bloedgroep:A10", "Allergie:A100",
              "Naasbestaande:A60", "NaasbTel:A20", "HuisDokter:A60", "DokterTel:A20", "Krimrekord:A100",
              "Voordele:M240", "SkillsDev:A14", "Kwalifikasie:A100", "MoederTaal:A20", "Epos:A100",
              "Webadres:A100", "Alfanommer:A30"});
    // The numbering starts at 11, so this gives the ten fields Verw11 to Verw20.
    t.numbered("Verw%1", 11, 20, "A30");
    t.fields({"BBB:$", "BUIF:$", "UIF2:$", "Diensstatus:A30", "UIFRedekode:A80", "Verwysing:A30", "Bedrag:$",
              "Bekwaamheid:S", "Kwaliteit:S", "Werktempo:S", "Netheid:S", "Teenwoordig:S", "Gedrag:S", "Houding:S",
              "Lojaliteit:S", "Fisiek:S", "Geestes:S", "Betroubaar:S", "Skoengrootte:A10", "Oorpakgrootte:A10",
              "BKlere1:L"});
    // Covers 2 to 9 only: number 1 is spelled with a capital K and is listed by hand above, and
    // number 0 comes after 9. A single run from 0 to 9 would change both the order and a name.
    t.numbered("Bklere%1", 2, 9, "L");
    t.fields({"Bklere0:L"});
    // As with the Bklere fields, 0 stands last, so Tool0 is added separately after Tool9.
    t.numbered("Tool%1", 1, 9, "L");
    // The Res address fields already show their widened sizes, such as ResUnitnr at A10, while the
    // Bus fields beside them keep the narrower ones.
    t.fields({"Tool0:L", "Disabled:L", "Designation:A20", "Function:A20", "Category:A100", "Level:A100",
              "Terminated:L", "Promoted:L", "Recruited:L", "Equity:L", "Permanent:L", "Trained:L",
              "Certificate:A6", "PasspCountry:A3", "Werktel:A11", "Fax:A11", "Cell:A11", "BusUnitnr:A5",
              "BusComplex:A25", "BusStreetnr:A5", "BusStreet:A25", "BusSuburb:A34", "BusCity:A23",
              "BusPostal:A9", "ResUnitnr:A10", "ResComplex:A30", "ResStreetnr:A10", "ResStreet:A30",
              "ResSuburb:A35", "ResCity:A25", "ResPostal:A9", "AccountType:S", "Branchname:A50",
              "AccountHolder:A50", "HolderRelation:S"});
    // The mark has to come first, because widenedFrom() files its entries under the last mark.
    // ResUnitnr went from A5 to A10 and ResSuburb from A34 to A35; ResPostal is not listed since
    // it kept its A9. When layoutAt() goes back before 2014, these entries replace the current
    // ones at the same positions.
    t.since("2014").widenedFrom({"ResUnitnr:A5", "ResComplex:A25", "ResStreetnr:A5", "ResStreet:A25",
                                 "ResSuburb:A34", "ResCity:A23"});
    // These thirteen fields close the layout as of 2014, which ends with PostalComplex. Going back
    // before 2014 cuts them off and leaves HolderRelation as the last field.
    t.fields({"ETI:A1", "SIC:A5", "SEZ:A5", "PostalisStreet:A1", "PostalisBox:A1", "PostalisBag:A1",
              "Postal3251:A25", "Postal3280:A10", "POBranch:A25", "PostalisCO:A1", "PostalBoxNo:A10",
              "PostalUnitNo:A10", "PostalComplex:A30"});
    // This version only appended fields, so no earlier definitions are given.
    t.since("2016g");
    t.fields({"Postal3218:A1", "AltID:A1", "AltIDNo:A30", "CountryCode:A2", "CCodeRes:A2", "CareOfPerson:A21",
              "BoxOrBag:A12", "CCodePostal:A2", "CCodeStreet:A2", "PoskodeRes:A10"});
    // The income-tax number, ten digits that may begin with 0, kept as text.
    t.since("2026a").retypedFrom({"Belasting nr:N"}, 10);
    // Nommer, Aktief and "Van & voorletters" all belong to the first layout. The key and the three
    // indexes therefore survive in every older layout that layoutAt() derives; one over a later
    // field would be left out of the layouts before that field.
    t.key({"Nommer"});
    t.index("Numeries", {"Aktief", "Nommer"});                        // inactive employees last
    t.index("Snumeries", {"Nommer"}, true);                           // employee number alone
    t.index("Alfabeties", {"Aktief", "Van & voorletters"}, false, true); // by name, inactive last
    return t;
}

} // namespace

QList<TableDef> personnelTables()
{
    QList<TableDef> list;
    list << aanstel().tableDef();

    // There is no key, and the index is not unique, so an employee can have any number of notes.
    list << Table("AANSTEL1.DB", "free-text notes per employee")
                .fields({"Kloknr:S", "Onderwerp:A40", "Besonderhede:M100"})
                .index("Kloknr", {"Kloknr"})
                .tableDef();
    // Nr is the key and Nommer has only a non-unique index, so the same employee can be terminated
    // more than once.
    list << Table("Ontslag.db", "terminations")
                .fields({"Nr:+", "Nommer:S", "Indiensdatum:D", "Ontslagdatum:D", "RedeVirOntslag:M240",
                         "EquityReason:A100"})
                .key({"Nr"})
                .index("Nommer", {"Nommer"})
                .tableDef();
    list << Table("WAARSKU.DB", "disciplinary warnings per employee")
                .fields({"Datum:D", "Opmerking:A70", "KlokNr:S", "Oortreding:M100", "Dissiplinere stappe:M100"})
                .index("KlokNr", {"KlokNr"})
                .tableDef();
    list << Table("AANPRYS.DB", "commendations per employee")
                .fields({"KlokNr:S", "Datum:D", "Prys:A70", "Aanprysing:M100"})
                .index("KlokNr", {"KlokNr"})
                .tableDef();
    list << Table("PERSOPM.DB", "confidential notes per employee")
                .fields({"KlokNr:S", "Datum:D", "Debiete:M100", "Krediete:M100"})
                .index("KlokNr", {"KlokNr"})
                .tableDef();
    // The index is called Kloksorteer and not after its field, unlike in the three tables above.
    // Code that selects an index by name has to use the name given for that table.
    list << Table("VORDER.DB", "career progress per employee")
                .fields({"Datum:D", "Posnaam:A20", "Gradering:A20", "Departement:A20", "Uurtarief:$", "Opmerking:A70",
                         "KlokNr:S"})
                .index("Kloksorteer", {"KlokNr"})
                .tableDef();
    // The percent sign is a complete field name here. It is no number pattern, as only numbered()
    // fills in %1.
    list << Table("KURSUSSE.DB", "courses per employee")
                .fields({"KlokNr:S", "Kursusbeskrywing:A40", "Datum:D", "Tydperk:A20", "%:N", "Terugwerk:A40"})
                .index("Kloksorteer", {"KlokNr"})
                .tableDef();
    list << Table("PLIGTE.DB", "duties per employee")
                .fields({"KlokNr:S", "Beskrywing:A70", "Roetine:A20", "Aktiwiteit:A20", "Freq:N", "Minute:N"})
                .index("Kloknrsorteer", {"KlokNr"})
                .tableDef();
    // Plig has the same A50 as in PosDet.DB, so a duty listed for a position fits unshortened when
    // it is given to an employee.
    list << Table("PligVer.DB", "duties assigned to an employee")
                .fields({"Nr:+", "No:S", "Plig:A50"})
                .key({"Nr"})
                .index("Numeries", {"No"})
                .tableDef();
    list << Table("Briewe.DB", "letters per employee")
                .fields({"Nr:+", "No:S", "Datum:D", "Verwysing:A10", "Opskrif:A50", "Brief:M240"})
                .key({"Nr"})
                .index("perNo", {"No"})
                .tableDef();
    // The index on No is not unique, so the layout allows several records for one employee, each
    // with its own Nr and Datumtyd.
    list << Table("Fingerprints.DB", "fingerprint templates and images per employee")
                .fields({"Nr:+", "No:S", "Print1:M240", "Print2:M240", "Print3:M240", "Print4:M240", "Image1:G",
                         "Image2:G", "Image3:G", "Image4:G", "Datumtyd:DT"})
                .key({"Nr"})
                .index("numeries", {"No"})
                .tableDef();

    // The one table of this area that is also read from the program folder, so this layout has to
    // describe both copies. The key is the department's name at A20, the same width as Departement
    // in AANSTEL.
    list << Table("DEPT.DB", "departments with manpower-planning figures")
                .fields({"Departement:A20", "BManure:N", "WManure:N", "BPers:N", "Wpers:N", "BLede:S", "WLede:S",
                         "BKoste:$", "WKoste:$", "Hoev:N", "Bedrag:$"})
                .key({"Departement"})
                .alsoInProgramFolder()
                .tableDef();
    // The key matches AANSTEL's Gradering at A20. Widening one without the other would let a
    // grading be stored that the employee record can't hold in full.
    list << Table("GRAD.DB", "gradings").fields({"Gradering:A20", "Omskrywing:A100"}).key({"Gradering"}).tableDef();
    // Bank is A30 here and in AANSTEL, and the two widths need to change together.
    list << Table("BANK.DB", "bank names").fields({"Bank:A30"}).key({"Bank"}).tableDef();
    // Uurtarief is a plain number (N) here, but a money field ($) in AANSTEL and VORDER.DB, so
    // code that moves a rate between them meets two field types.
    list << Table("POSNAAM.DB", "position names with rate and planning figures")
                .fields({"Posbenaming:A20", "Uurtarief:N", "Ure:N", "BManure:N", "WManure:N", "WPers:N", "Bpers:N",
                         "WLede:N", "WKoste:$", "Omskrywing:A100", "Voordele:M240"})
                .key({"Posbenaming"})
                .tableDef();
    // Posnaam is as wide as Posbenaming in POSNAAM.DB, A20, although the field names differ. The
    // index is not unique, as a position has several duties.
    list << Table("PosDet.DB", "duties per position")
                .fields({"Nr:+", "Posnaam:A20", "Plig:A50"})
                .key({"Nr"})
                .index("perPosnaam", {"Posnaam"})
                .tableDef();
    // With neither key nor index, nothing in the layout fixes an order for the lines or keeps out
    // duplicates.
    list << Table("POSBESK.DB", "position description lines").fields({"Posbeskrywings:A100"}).tableDef();
    // Aktiwiteit alone is the key, so an activity name occurs once in the whole table and can't be
    // repeated for another position or department.
    list << Table("AKTIWIT.DB", "activities of manpower planning")
                .fields({"Aktiwiteit:A20", "Pos:A20", "Dept:A20", "Hoev:N", "Tydsduur:N", "Pers:N",
                         "Posbeskrywing:A240"})
                .key({"Aktiwiteit"})
                .tableDef();
    // The last two arguments make the index unique and case-insensitive. It is stricter than a
    // comparison with case: two names that differ only in capitals count as the same entry.
    list << Table("DKTIPES.DB", "contract types")
                .fields({"SoortDK:A15"})
                .key({"SoortDK"})
                .index("alfabeties", {"SoortDK"}, true, true)
                .tableDef();
    // No rule reads a contract's fields beyond its type; Kontrak holds the contract's text.
    list << Table("DKONTR.DB", "contracts, one row per contract of a type")
                .fields({"Nr:+", "SoortDK:A15", "Kontrak:M240"})
                .key({"Nr"})
                .index("alfabeties", {"SoortDK"}, false, true)
                .tableDef();
    // DKTipe is A20 while SoortDK in DKTIPES.DB is A15, so every type name fits. The index runs
    // over type and then language, which keeps the languages of one type together.
    list << Table("DKTaal.DB", "languages of each contract type")
                .fields({"Nr:+", "DKTipe:A20", "Taal:A20"})
                .key({"Nr"})
                .index("perTipe", {"DKTipe", "Taal"})
                .tableDef();
    // No is text (A6) here, unlike the S field of the same name in Briewe.DB and PligVer.DB. The
    // index covers type and language but not No, so it does not put the paragraphs of one contract
    // in order.
    list << Table("DKPara.DB", "contract paragraphs per type and language")
                .fields({"Nr:+", "DKTipe:A20", "Taal:A20", "No:A6", "Afdeling:A75", "Paragraaf:M240"})
                .key({"Nr"})
                .index("perTipeTaal", {"DKTipe", "Taal"})
                .tableDef();
    // The questionnaire's own fields are laid out nowhere: one question per row and position.
    list << Table("VRAELYS.DB", "interview questionnaire per position")
                .fields({"Nr:+", "Pos:A20", "Vraag:A100"})
                .key({"Nr"})
                .index("Pos", {"Pos"})
                .tableDef();

    // Eienskappe is A30, as is Eienskap in EIENSKAP.DB, so a quality from this list fits there in
    // full.
    list << Table("EIENSLYS.DB", "evaluation: quality list")
                .fields({"Eienskappe:A30"})
                .key({"Eienskappe"})
                .index("alfabeties", {"Eienskappe"}, true, true)
                .tableDef();
    // The index leads with Persoon and then Projek, which brings the qualities of one employee
    // together by project. It isn't unique, since a project has several qualities.
    list << Table("EIENSKAP.DB", "evaluation: qualities per employee and project")
                .fields({"Eienskap:A30", "Gewig:N", "Punt:N", "Opmerking:A100", "Persoon:S", "Projek:A20", "Nr:+"})
                .key({"Nr"})
                .index("Persoon", {"Persoon", "Projek"})
                .tableDef();
    // This index shares its name with the one in EIENSKAP.DB but holds only Persoon, so a lookup
    // by person and project together works there and not here.
    list << Table("PROJEKTE.DB", "evaluation: projects per employee")
                .fields({"Projek:A20", "Besonderhede:A50", "Gewig:N", "Calc:S", "Punt:N", "Opmerking:A100",
                         "Persoon:S", "Nr:+"})
                .key({"Nr"})
                .index("Persoon", {"Persoon"})
                .tableDef();
    // Projek is A20 in this list, in PROJEKTE.DB and in EIENSKAP.DB; the three widths have to stay
    // equal for a project name to match across them.
    list << Table("PROJLYS.DB", "evaluation: project list")
                .fields({"Projek:A20"})
                .key({"Projek"})
                .index("alfabeties", {"Projek"}, true, true)
                .tableDef();

    // Folder and origin are both set because the defaults would make this a template that each
    // payroll copies. With Program and Installed there is one list, which inTemplateSet() leaves
    // out of the template set. IDNommer is the key, so a person's number can be listed only once.
    list << Table("Blacklist.db", "black list of the installation")
                .fields({"IDNommer:A15", "Van:A30", "Vollename:A100", "Rede:A100", "Adreslyn1:A30", "Adreslyn2:A30",
                         "Adreslyn3:A30", "Poskode:A10", "DatumGelys:D", "LysMaatskappy:A30", "Kontak:A30",
                         "Telefoon:A15", "Faksimilie:A15", "Selfoon:A15", "Epos:A40"})
                .key({"IDNommer"})
                .index("numeries", {"IDNommer"}, true)
                .folder(TableFolder::Program)
                .origin(TableOrigin::Installed)
                .tableDef();
    // Opened at start-up beside the template company record; no rule reads its rows.
    list << Table("Gebruikers.db", "user names of the home folder")
                .fields({"Gebruiker:A20"})
                .folder(TableFolder::Home)
                .origin(TableOrigin::Installed)
                .tableDef();
    return list;
}

} // namespace data::tableset
// clang-format on
