// The data module's table objects: tables, orders, master links and declared fields.

#include "data/logic/Unitdata.h"

#include "data/logic/TableSet.h"

#include "platform/core/Codec.h"
#include "platform/core/Paths.h"

#include <QFile>

using platform::db::Dataset;
using platform::db::FieldType;

// The destructor clears this pointer only when it still points at the module being destroyed. It
// can be null, so the available-numbers dialog tests it before touching Table12 when it is shown
// or destroyed.
TFormdata *Formdata = nullptr;

// toStdString encodes as UTF-8, so a handler that shows what() must decode it as UTF-8 to keep
// accented letters.
ongemagtig::ongemagtig(const QString &message) : std::runtime_error(message.toStdString()) {}

namespace {

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromUtf8(n);
    return out;
}

// The leading fields of a table's index, as many as the master link has.
QStringList leadingIndexFields(const QString &tableName, const QString &indexName, int count)
{
    // Index names are compared without regard to case, because the declarations below spell them
    // both "numeries" and "Numeries". An index with fewer than count fields gives a shorter list.
    if (const data::TableDef *tableDef = data::findTable(tableName)) {
        for (const auto &index : tableDef->layout.indexes)
            if (index.name.compare(indexName, Qt::CaseInsensitive) == 0)
                return index.fields.mid(0, count);
    }
    // An unknown table or index gives an empty list, which linkIndex recognises by its length.
    return {};
}

void byIndex(platform::db::Table &t, const char *index)
{
    // Call this before linkIndex, which reads the index name back from the table to find the
    // detail fields.
    t.setIndexName(QString::fromUtf8(index));
}

// A detail ordered by fields, linked by those fields.
void linkFields(platform::db::Table &detail, Dataset &master,
                std::initializer_list<const char *> masterFields,
                std::initializer_list<const char *> detailFields)
{
    // The same list serves as order and as link, and master and detail fields pair by position, so
    // both lists need the same length and sequence.
    detail.setIndexFieldNames(names(detailFields));
    detail.setMasterLink(&master, names(masterFields), names(detailFields));
}

// A detail ordered by an index: the link's detail fields lead that index. A table without a
// layout of its own (older clock tables, kept as present) is linked by the master's names.
void linkIndex(platform::db::Table &detail, Dataset &master, std::initializer_list<const char *> masterFields)
{
    const QStringList mf = names(masterFields);
    QStringList df = leadingIndexFields(detail.tableName(), detail.indexName(), int(mf.size()));
    // A partial match is not used: unless there is one detail field for each master field, the
    // whole list falls back to the master's names. Linking Table18 by "No" needs one leading field
    // from index "Rekening"; if none is found, the detail field is taken to be "No" as well.
    if (df.size() != mf.size())
        df = mf;
    detail.setMasterLink(&master, mf, df);
}

} // namespace

// Tables are declared before the rules are bound because bindRules copies the table names of
// Table12 and Table17 into the beforeDeleteWrites lists. Bound earlier, those lists would hold
// names that had not been set yet.
TFormdata::TFormdata(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Formdata"));
    declareTables();
    declareQueries();
    declareCalcFields();
    bindRules();
}

TFormdata::~TFormdata()
{
    // Cuts every connection from the pay-sheet dataset to this object first, so the teardown below
    // cannot call back into a half-destroyed module.
    if (paySheetFields_ && paySheetFields_->dataset)
        disconnect(paySheetFields_->dataset, nullptr, this, nullptr);
    // Details go before their masters.
    for (auto it = tables_.rbegin(); it != tables_.rend(); ++it)
        (*it)->clearMasterLink();
    // If the global already points at another module, it is left alone.
    if (Formdata == this)
        Formdata = nullptr;
}

// Registers a table in tables_, which stores its address and does not copy it. The sequence of
// calls matters: closeAll and the destructor walk tables_ backwards, so a master has to be
// declared before its details. A table left out here would get no folder from setPayrollFolder and
// would not be closed by closeAll.
void TFormdata::declare(Table &t, const char *component, const char *tableName)
{
    // This is the name that dataset() searches for; the table name plays no part in that lookup.
    t.setObjectName(QString::fromUtf8(component));
    t.setTableName(QString::fromUtf8(tableName));
    tables_.push_back(&t);
}

// For each table the sequence is declare, then byIndex, then linkIndex, since linkIndex looks up
// the layout by the table name and index name already set. Several objects may open one table with
// different orders, fields or masters, as Table12, Table36, Trek and TableExport3 do with AANSTEL,
// so a change to one does not carry over to the others.
void TFormdata::declareTables()
{
    declare(Tablemagt, "Tablemagt", "FIRMA.DB");
    declare(Tabletoegangd, "Tabletoegangd", "TOEGANG.DB");
    declare(Tablewagwd, "Tablewagwd", "WAGWOORD.DB");
    declare(Table1, "Table1", "REKENING.DB");
    byIndex(Table1, "numeries");
    declare(Table2, "Table2", "KLEING.DB");
    declare(Table4, "Table4", "WSPAN.DB");
    byIndex(Table4, "alfabeties");
    Table4.setFieldNames(names({"Werkspan"}));
    declare(Table5, "Table5", "BOODSK.DB");
    declare(Table6, "Table6", "PERIODES.DB");
    declare(Table7, "Table7", "BANK.DB");
    declare(Table8, "Table8", "GRAD.DB");
    declare(Table9, "Table9", "DEPT.DB");
    declare(Table10, "Table10", "POSNAAM.DB");
    declare(Table11, "Table11", "AKTIWIT.DB");
    declare(Table12, "Table12", "AANSTEL.DB");
    byIndex(Table12, "Numeries");

    declare(Table13, "Table13", "WAARSKU.DB");
    declare(Table14, "Table14", "AANPRYS.DB");
    declare(Table15, "Table15", "PERSOPM.DB");
    // These three follow the current employee of Table12: its Nommer is matched with their KlokNr.
    for (Table *t : {&Table13, &Table14, &Table15}) {
        linkFields(*t, Table12, {"Nommer"}, {"KlokNr"});
    }

    declare(Table16, "Table16", "BSTAAT.DB");
    byIndex(Table16, "Numeries");
    declare(Table17, "Table17", "AANSTEL1.DB");
    linkFields(Table17, Table12, {"Nommer"}, {"Kloknr"});
    declare(Table18, "Table18", "SKULD1.DB");
    // The account's balance rows in employee-number order.
    byIndex(Table18, "Rekening");
    linkIndex(Table18, Table1, {"No"});
    declare(Table19, "Table19", "SKULD2.DB");
    // Both fields are needed, as an account has balance rows for many employees. The chain runs
    // from Table1 to Table18 by account, then to Table19 by account and employee.
    linkFields(Table19, Table18, {"Rekening", "Klok"}, {"Rekening", "Klok"});
    declare(Table20, "Table20", "JOERNAAL.DB");
    declare(Table21, "Table21", "Trsaksie.DB");
    byIndex(Table21, "klokrekper");
    declare(Table22, "Table22", "Repdet1.db");
    byIndex(Table22, "numeries");
    declare(Table23, "Table23", "Repdet2.db");
    linkFields(Table23, Table22, {"Nommer"}, {"Nommer"});
    declare(Table24, "Table24", "Trsaksie.db");
    // The names differ on the two sides: Nommer pairs with Klok, and Rekening with Rekening. With
    // Table23 on Nommer 12 and Rekening 300, Table24 is limited to transactions with Klok 12 and
    // Rekening 300, and the period filter set in bindRules narrows them further.
    linkFields(Table24, Table23, {"Nommer", "Rekening"}, {"Klok", "Rekening"});
    // The field list is built from the layout, so a field added there appears here too, except for
    // the three named. These names are compared with case. Without a layout no field list is set.
    if (const data::TableDef *tableDef = data::findTable(QStringLiteral("TRSAKSIE"))) {
        QStringList fields;
        for (const auto &f : tableDef->layout.fields)
            if (f.name != QLatin1String("Kode") && f.name != QLatin1String("Ind") &&
                f.name != QLatin1String("Klaringno"))
                fields << f.name;
        Table24.setFieldNames(fields);
    }
    declare(Table25, "Table25", "Bstaat1.DB");
    declare(Table26, "Table26", "Wspan.DB");
    declare(Table29, "Table29", "Bstaat.DB");
    byIndex(Table29, "Numeries");
    // A second view of the pay sheet with six fields and no master link, so it can be positioned
    // independently of Table16.
    Table29.setFieldNames(names({"Nommer", "Naam", "Werkspan", "Betaal", "Betaalmetode", "Taal"}));
    declare(Table3, "Table3", "Bstaat1.DB");
    byIndex(Table3, "PerNumeries");
    // Follows the period selected in Table6. Table25 and TableExportBS1 open the same table
    // without a master.
    linkIndex(Table3, Table6, {"Periodenr"});
    declare(Table30, "Table30", "DKTipes.db");
    byIndex(Table30, "alfabeties");
    declare(Table31, "Table31", "Dkontr.db");
    byIndex(Table31, "alfabeties");
    linkIndex(Table31, Table30, {"SoortDK"});
    declare(Table32, "Table32", "VORDER.DB");
    declare(Table33, "Table33", "KURSUSSE.DB");
    for (Table *t : {&Table32, &Table33}) {
        byIndex(*t, "Kloksorteer");
        linkIndex(*t, Table12, {"Nommer"});
    }
    declare(Table34, "Table34", "LEAVE.DB");
    byIndex(Table34, "Numeries");
    linkIndex(Table34, Table12, {"Nommer"});
    declare(Table35, "Table35", "PLIGTE.DB");
    byIndex(Table35, "Kloknrsorteer");
    linkIndex(Table35, Table12, {"Nommer"});
    declare(Table36, "Table36", "Aanstel.DB");
    byIndex(Table36, "Snumeries");
    Table36.setFieldNames(names({"Nommer", "Werksure", "Uurtarief", "Van & voorletters"}));
    declare(Table37, "Table37", "Posbesk.db");
    declare(Table38, "Table38", "Koevert.db");
    declare(Table43, "Table43", "Kodes.db");
    byIndex(Table43, "Numeries");
    declare(Table44, "Table44", "Tax.db");
    declare(Table46, "Table46", "Tax1.DB");
    declare(Table47, "Table47", "Tax2.DB");
    declare(Table48, "Table48", "Tax3.DB");
    declare(Table49, "Table49", "Tax4.DB");
    // The tax tables follow the current pay-sheet record of Table16, not the employee record of
    // Table12.
    for (Table *t : {&Table44, &Table46, &Table47, &Table48, &Table49}) {
        linkFields(*t, Table16, {"Nommer"}, {"Nommer"});
    }
    declare(Table45, "Table45", "Skepper.db");
    declare(Table50, "Table50", "ATProjek.DB");
    declare(Table51, "Table51", "ATAktiw.DB");
    declare(Table52, "Table52", "MToedeel.DB");
    declare(Table53, "Table53", "ToeDet.DB");
    byIndex(Table53, "Numeries");
    linkIndex(Table53, Table16, {"Nommer"});
    declare(Table54, "Table54", "DKTAAL.DB");
    byIndex(Table54, "perTipe");
    linkIndex(Table54, Table30, {"SoortDK"});
    declare(Table55, "Table55", "DKPara.DB");
    // Third level of a chain: Table30 selects the type, Table54 its rows by language, and Table55
    // the rows for that type and language.
    linkFields(Table55, Table54, {"DKTipe", "Taal"}, {"DKTipe", "Taal"});
    declare(Table56, "Table56", "PligVer.DB");
    byIndex(Table56, "Numeries");
    linkIndex(Table56, Table12, {"Nommer"});
    declare(Table57, "Table57", "Briewe.DB");
    byIndex(Table57, "perNo");
    linkIndex(Table57, Table12, {"Nommer"});
    declare(Table58, "Table58", "PosDet.DB");
    byIndex(Table58, "perPosnaam");
    linkIndex(Table58, Table10, {"Posbenaming"});
    declare(Trek, "Trek", "Aanstel.DB");
    byIndex(Trek, "Snumeries");
    Trek.setFieldNames(names({"Nommer", "Van & voorletters"}));
    // The master is the balance row of Table18, so Trek supplies the number and name of the
    // employee whose Klok stands there.
    linkIndex(Trek, Table18, {"Klok"});
    declare(TableOntslag, "TableOntslag", "Ontslag.db");
    linkFields(TableOntslag, Table12, {"Nommer"}, {"Nommer"});
    declare(TableBSUre, "TableBSUre", "BSure.db");
    declare(TableFPrints, "TableFPrints", "fingerprints.db");
    byIndex(TableFPrints, "numeries");
    linkIndex(TableFPrints, Table12, {"Nommer"});
    declare(TableFprint, "TableFprint", "fingerprint.DB");
    declare(Table27, "Table27", "Name.DB");
    declare(Table28, "Table28", "Name1.DB");
    declare(Table39, "Table39", "Name2.DB");
    declare(Table41, "Table41", "Name3.DB");
    declare(Table42, "Table42", "Name4.DB");
    for (Table *t : {&Table27, &Table28, &Table39, &Table41, &Table42})
        byIndex(*t, "numeries");
    declare(TableRegister, "TableRegister", "register.db");
    byIndex(TableRegister, "datumorde");
    linkIndex(TableRegister, Table16, {"Nommer"});
    declare(Tableklokdetail, "Tableklokdetail", "Klokdetail.db");
    byIndex(Tableklokdetail, "tydorde");
    linkIndex(Tableklokdetail, Table16, {"Nommer"});
    // Unlike TableRegister and Tableklokdetail, this table and TableKlokdetail1 have an order but
    // no master, so moving through Table16 does not restrict them.
    declare(TableRegister1, "TableRegister1", "register1.DB");
    byIndex(TableRegister1, "datumorde");
    declare(TableKlokdetail1, "TableKlokdetail1", "Klokdetail1.db");
    byIndex(TableKlokdetail1, "tydorde");
    declare(TableData1, "TableData1", "Data1.db");
    byIndex(TableData1, "Tydorder");
    declare(KlokDataTable, "KlokDataTable", "Klokdata.db");
    declare(Table40, "Table40", "Klokstel.db");
    declare(KlokOpsTable, "KlokOpsTable", "Klokops.db");
    byIndex(KlokOpsTable, "Numeries");
    linkIndex(KlokOpsTable, Table16, {"Nommer"});
    declare(KlokDopsTable, "KlokDopsTable", "Klokdops.db");
    linkFields(KlokDopsTable, Table16, {"Nommer"}, {"Nommer"});
    declare(VakansieTable, "VakansieTable", "Vakansie.DB");
    declare(SkofUreTable, "SkofUreTable", "SkofUre.DB");
    declare(BydraeTable, "BydraeTable", "bydraes.db");
    declare(Table_ETI, "Table_ETI", "ETIReport.db");
    byIndex(Table_ETI, "num");
    linkIndex(Table_ETI, Table16, {"Nommer"});
    // The same table as Table_ETI, but following the employee in Table12 instead of the pay-sheet
    // record in Table16.
    declare(TableETI_pers, "TableETI_pers", "ETIReport.DB");
    byIndex(TableETI_pers, "num");
    linkIndex(TableETI_pers, Table12, {"Nommer"});
    declare(TableEti, "TableEti", "ETI_split.db");
    byIndex(TableEti, "numeries");
    linkIndex(TableEti, Table12, {"Nommer"});
    declare(Table_ETIsummary, "Table_ETIsummary", "ETIMaand.db");
    byIndex(Table_ETIsummary, "numeries");
    declare(Table_etirep1, "Table_etirep1", "ETIReport1.db");
    byIndex(Table_etirep1, "numeries");
    declare(TableNam, "TableNam", "NamKodes.db");
    byIndex(TableNam, "namorder");
    linkIndex(TableNam, Table16, {"Nommer"});
    declare(TableExport2, "TableExport2", "Bstaat.DB");
    byIndex(TableExport2, "Numeries");
    declare(TableExportBS1, "TableExportBS1", "Bstaat1.DB");
    byIndex(TableExportBS1, "PerNumeries");
    declare(TableExport3, "TableExport3", "Aanstel.DB");
    byIndex(TableExport3, "Snumeries");
    // The export pair has its own link, so stepping through TableExport2 brings up the matching
    // employee without moving Table16 or Table12.
    linkIndex(TableExport3, TableExport2, {"Nommer"});

    // This in-memory dataset is not in tables_, so it gets no folder, and closeAll and datasets()
    // have to name it separately.
    CDS_StelselNaam.setObjectName(QStringLiteral("CDS_StelselNaam"));
    CDS_StelselNaam.addField(QStringLiteral("StelselNaam"), FieldType::Alpha, 50);
}

// Takes NetFileDir from the first line of BDESession.txt, whose name is matched without regard to
// case. If the file is missing or cannot be opened, NetFileDir keeps its value.
void TFormdata::FormCreate(const QString &homeFolder)
{
    const QString path = platform::core::findEntryNoCase(homeFolder, QStringLiteral("BDESession.txt"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Only line endings are removed, in a loop because a line may end in both CR and LF; blanks at
    // the end stay part of the path.
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    NetFileDir = platform::core::fromWindows1252(line);
}

void TFormdata::setPayrollFolder(const QString &folder)
{
    // Everything is closed before the folder changes, so no open dataset is switched underneath
    // its user. Nothing is reopened here; that is left to the caller.
    closeAll();
    // Released only after closeAll, which still closes it through this pointer.
    employeeHours_.reset();
    folder_ = folder;
    for (Table *t : tables_)
        t->setDatabaseName(folder);
    for (platform::db::Query *q : queries())
        q->setDatabaseName(folder);
}

void TFormdata::closeAll()
{
    // Details first, so no master change reaches a closing detail.
    for (auto it = tables_.rbegin(); it != tables_.rend(); ++it)
        (*it)->close();
    for (platform::db::Query *q : queries())
        q->close();
    CDS_StelselNaam.close();
    if (employeeHours_)
        employeeHours_->close();
}

// The one list of queries, used for folder changes, closing and lookup, so a new query has to be
// added here. The const_cast lets const callers such as datasets() hand out modifiable queries.
std::vector<platform::db::Query *> TFormdata::queries() const
{
    auto *self = const_cast<TFormdata *>(this);
    return {&self->Query1, &self->Query2, &self->Query3, &self->Query4, &self->Query5};
}

// Tables come first in declaration order, then the queries, then the in-memory dataset.
// employeeHours_ is not included, so dataset() cannot find it.
std::vector<Dataset *> TFormdata::datasets() const
{
    std::vector<Dataset *> all(tables_.begin(), tables_.end());
    for (platform::db::Query *q : queries())
        all.push_back(q);
    all.push_back(const_cast<platform::db::MemDataset *>(&CDS_StelselNaam));
    return all;
}

Dataset *TFormdata::dataset(const QString &componentName) const
{
    // The comparison is exact, including case, which matters with names as close as TableFPrints
    // and TableFprint. An unknown name gives null.
    for (Dataset *d : datasets())
        if (d->objectName() == componentName)
            return d;
    return nullptr;
}
