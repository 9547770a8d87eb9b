#pragma once

// The data module: every shared table object and query of the open payroll, with the record
// rules and calculated fields that apply whichever screen edits the data. It opens no table
// itself; screens open the objects they need.
//
//   Formdata = new TFormdata;            // at start-up, after the main window
//   Formdata->FormCreate(homeFolder);    // reads BDESession.txt
//   Formdata->setPayrollFolder(folder);  // when a payroll is opened; opens nothing
//   Formdata->Table16.open();            // a screen opens what it uses
//   Formdata->closeAll();                // when the payroll is closed

#include "platform/db/MemDataset.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include "data/logic/SharedState.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// Raised by the data module when the access level does not allow an operation.
class ongemagtig : public std::runtime_error
{
public:
    explicit ongemagtig(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

class TFormdata : public QObject
{
    Q_OBJECT

public:
    using Table = platform::db::Table;

    explicit TFormdata(QObject *parent = nullptr);
    ~TFormdata() override;

    // Reads the network control directory from the first line of BDESession.txt in the home
    // folder, when present. Opens no table.
    void FormCreate(const QString &homeFolder);

    // Points every table object and query at the folder, closing those that are open.
    void setPayrollFolder(const QString &folder);
    QString payrollFolder() const { return folder_; }
    // Closes every table object, query and the in-memory dataset.
    void closeAll();

    // Every table object, then every query, then the in-memory dataset.
    std::vector<platform::db::Dataset *> datasets() const;
    std::vector<Table *> tables() const { return tables_; }
    std::vector<platform::db::Query *> queries() const;
    // The object with this component name (objectName), or nullptr.
    platform::db::Dataset *dataset(const QString &componentName) const;

    // Session (kept for its value; the table engine needs no network control directory).
    QString SessionName = QStringLiteral("Session1_2");
    QString NetFileDir = QStringLiteral("C:\\BDESHARE");

    // Today's date for the employee master's calculated fields; tests fix it.
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    // Shows a message of a record rule as plain text; set by the program's screens.
    std::function<void(const QString &)> showMessage;

    // While the pay sheet is open: the employee master (index "Snumeries") is a detail of the pay
    // sheet by Nommer, so it, and through it the leave (Table34) and termination (TableOntslag)
    // objects, follow the current pay-sheet record.
    void linkEmployeeMasterToPaySheet();
    // The employee master on its own again: no master, no master fields, no index field list.
    void detachEmployeeMaster();

    // The pay-sheet calculated fields of the current record (also run by screens directly).
    void Table16CalcFields(platform::db::Dataset &DataSet);

    // Pay-sheet edit snapshot, per deduction line 1 to 10 (balances Bal9, Bal10, Bal1 to Bal8).
    std::array<double, 10> SavedBalances{};
    std::array<double, 10> SavedAmounts{};

    // Table objects.
    Table Tablemagt, Tabletoegangd, Tablewagwd, Table1, Table2, Table4, Table5, Table6, Table7, Table8,
        Table9, Table10, Table11, Table12, Table13, Table14, Table15, Table16, Table17, Table18, Table19,
        Table20, Table21, Table22, Table23, Table24, Table25, Table26, Table29, Table3, Table30, Table31,
        Table32, Table33, Table34, Table35, Table36, Table37, Table38, Table43, Table44, Table45, Table46,
        Table47, Table48, Table49, Table50, Table51, Table52, Table53, Table54, Table55, Table56, Table57,
        Table58, Trek, TableOntslag, TableBSUre, TableFPrints, TableFprint, Table27, Table28, Table39,
        Table41, Table42, TableRegister, Tableklokdetail, TableRegister1, TableKlokdetail1, TableData1,
        KlokDataTable, Table40, KlokOpsTable, KlokDopsTable, VakansieTable, SkofUreTable, BydraeTable,
        Table_ETI, TableETI_pers, TableEti, Table_ETIsummary, Table_etirep1, TableNam, TableExport2,
        TableExportBS1, TableExport3;

    platform::db::Query Query1, Query2, Query3, Query4, Query5;
    platform::db::MemDataset CDS_StelselNaam;

private:
    void declareTables();
    void declareQueries();
    void declareCalcFields();
    void declarePaySheetCalcFields();
    void declareEmployeeCalcFields();
    void bindRules();
    void declare(Table &t, const char *component, const char *tableName);

    // Record rules.
    void Table16NewRecord(platform::db::Dataset &d);
    void Table16AfterEdit(platform::db::Dataset &d);
    void Table16BeforePost(platform::db::Dataset &d);
    void Table16BeforeDelete(platform::db::Dataset &d);
    void Table12NewRecord(platform::db::Dataset &d);
    void Table12AfterEdit(platform::db::Dataset &d);
    void Table12BeforePost(platform::db::Dataset &d);
    void Table12AfterPost(platform::db::Dataset &d);
    void Table12BeforeDelete(platform::db::Dataset &d);
    void Table12CalcFields(platform::db::Dataset &d);
    void Table30AfterPost(platform::db::Dataset &d);
    void Table54BeforeEdit(platform::db::Dataset &d);

    QString folder_;
    std::vector<Table *> tables_;
    // The employee fields the post checks, as the record being edited was read (empty for a new
    // record): a value stored before the check came is refused only once it is changed.
    QStringList employeeChecksAsRead_;

    // Fields the pay-sheet calculation reads and writes, found once per open dataset.
    struct PaySheetFields
    {
        platform::db::Dataset *dataset = nullptr;
        bool valid = false;
        std::array<platform::db::Field *, 10> hoev{}, tarief{}, bedrag{}, bedr{};
        std::array<platform::db::Field *, 10> balance{}; // of deduction lines 1 to 10: Bal9, Bal10, Bal1 ...
        platform::db::Field *nommer = nullptr;
        platform::db::Field *totHoev1 = nullptr, *bv = nullptr, *ov = nullptr, *sv = nullptr, *mv = nullptr,
                            *ureGewerk = nullptr, *sickCalc = nullptr, *sickBal = nullptr,
                            *personeelHoev = nullptr, *asv = nullptr, *totVerd = nullptr, *kontver = nullptr,
                            *totAft = nullptr, *netto = nullptr, *nKleing = nullptr, *finalTariff = nullptr,
                            *leaveHrs = nullptr, *costingAmount = nullptr;
    };
    std::unique_ptr<PaySheetFields> paySheetFields_;
    PaySheetFields &paySheetFields(platform::db::Dataset &d);

    // The employee master's Werksure and Verlofbegin of one employee for the pay-sheet calculation.
    struct MasterHours
    {
        double werksure = 0, verlofbegin = 0;
    };
    MasterHours masterHours(const QVariant &nommer);
    // AANSTEL read by number, for pay-sheet records other than the one the employee master is on
    // (a grid draws its rows without moving to them); opened when first needed.
    std::unique_ptr<Table> employeeHours_;
};

extern TFormdata *Formdata;
