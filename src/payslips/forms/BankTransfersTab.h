#pragma once

// The pay-sheet screen's tab "Oorplasings": one page per bank or card provider and the two pages
// of bank master data. The screen builds it into its TabSheet12 through the hook app/StartUp.cpp
// installs:
//
//   TFormbstaat::buildBankTransfers = payslips::buildBankTransfersTab;
//
// The tab holds the screen's settings edits LeerEdit and Edit11 (ABSA page) and Edit55 (FNB page),
// which the screen finds by name, loads from RESET.INI and saves. Every other field starts from
// its initial text. The writers report through fileUi(), which also sets the CATS page's result
// boxes Edit20 and Edit22.
//
// Members are split by page group: BankTransfersTab.cpp (the pages, the result boxes, the other
// banks' settings), BankTransfersStdBank.cpp (CATS, master batch, NAMPAY, Domestic),
// BankTransfersAbsa.cpp, BankTransfersFnbCapitec.cpp, BankTransfersMasterData.cpp (banking
// details, banks), BankTransfersNedbankSmartCard.cpp (Nedbank CSV, PayAccSys, Bank Windhoek,
// Smart Card), BankTransfersPayCards.cpp (Procard, eWallet).

#include "payslips/logic/bank/BankFile.h"

#include <QTabWidget>
#include <QTime>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform::db {
class DataSource;
}

namespace platform::ui {
class DbComboBox;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
class ProgressBar;
} // namespace platform::ui

namespace payslips {

class BankTransfersTab : public QTabWidget
{
    Q_OBJECT

public:
    using DataSource = platform::db::DataSource;

    // Over the screen's pay sheet (BSTAAT, Table16) and the employee master following it
    // (AANSTEL, Table12); the bank list BANK (Table7) is opened when it is not.
    BankTransfersTab(DataSource *paySheet, DataSource *employee, QWidget *parent = nullptr);
    ~BankTransfersTab() override;

    // The date in the ABSA lines; tests fix it.
    static inline bank::Clock today = bank::systemToday;

    // The questions, messages and result boxes of the writers on these pages.
    bank::BankFileUi &fileUi();

    // The pages, in order.
    QWidget *CatsSheet = nullptr, *DomesticSheet = nullptr, *AbsaSheet = nullptr, *NedbankSheet = nullptr,
            *SmartCardSheet = nullptr, *CapitecSheet = nullptr, *FnbSheet = nullptr, *EWalletSheet = nullptr,
            *ProcardSheet = nullptr, *PayAccSysSheet = nullptr, *WindhoekSheet = nullptr,
            *BankDetailsSheet = nullptr, *BanksSheet = nullptr;

    // "Std Bank - CATS / NAMPAY": the result boxes, read-only, empty at opening.
    QLineEdit *Edit20 = nullptr; // "Number of transactions"
    QLineEdit *Edit22 = nullptr; // "Amount in cent"

    // "Std Bank - CATS / NAMPAY": the page's texts, the CATS and master-batch buttons, and the
    // NAMPAY fields with their button.
    QDateEdit *DateTimePicker1 = nullptr; // "Action date", set to today whenever the screen shows
    QLineEdit *Edit16 = nullptr, *Edit18 = nullptr, *Edit19 = nullptr, *Edit21 = nullptr;
    QPushButton *CatsButton = nullptr, *MasterCreateButton = nullptr, *MasterAddButton = nullptr,
                *MasterFinaliseButton = nullptr;
    QLineEdit *Edit91 = nullptr, *Edit92 = nullptr, *Edit93 = nullptr;
    QPushButton *BitBtn20 = nullptr; // "Create NAMPAY SSVS"

    // "Standard BankDomestic".
    QDateEdit *DateTimePicker10 = nullptr;
    QLineEdit *Edit68 = nullptr, *Edit69 = nullptr, *Edit70 = nullptr, *Edit71 = nullptr, *Edit74 = nullptr,
              *Edit75 = nullptr, *Edit76 = nullptr, *Edit77 = nullptr, *Edit78 = nullptr;
    QComboBox *ComboBox1 = nullptr; // TEST / LIVE
    QComboBox *ComboBox5 = nullptr; // RTGS indicator
    QPushButton *DomesticButton = nullptr;

    // The Standard Bank pages' buttons.
    void CatsClick();
    void MasterCreateClick();
    void MasterAddClick();
    void MasterFinaliseClick();
    void BitBtn20Click();
    void DomesticClick();

    // "ABSA Bank - Cashfocus".
    QLineEdit *Edit11 = nullptr;   // the description on the bank statement
    QLineEdit *LeerEdit = nullptr; // the file of both writers
    QPlainTextEdit *Memo2 = nullptr;
    platform::ui::ProgressBar *ProgressBar3 = nullptr;
    QPushButton *CashfocusButton = nullptr;  // "Create Cashfocus file"
    QPushButton *IntegratorButton = nullptr; // "Business Integrator Online"
    QPushButton *CheckA = nullptr, *CheckC = nullptr, *CheckD = nullptr;

    // "Capitec Bank" and "FNB" (BankTransfersFnbCapitec.cpp).
    // The time of day in the Capitec header; tests fix it.
    static inline std::function<QTime()> timeOfDay = [] { return QTime::currentTime(); };
    QDateEdit *DateTimePicker4 = nullptr; // "File send date :", today when the tab is made
    QDateEdit *DateTimePicker5 = nullptr; // "Action date :", today when the tab is made
    QLineEdit *Edit45 = nullptr, *Edit46 = nullptr, *Edit48 = nullptr, *Edit49 = nullptr;
    QPushButton *SpeedButton55 = nullptr; // "Create Capitec Import file"
    QLineEdit *Edit55 = nullptr;          // the client's user code
    QLineEdit *Edit56 = nullptr, *Edit59 = nullptr, *Edit57 = nullptr, *Edit58 = nullptr, *Edit60 = nullptr;
    QComboBox *ComboBox4 = nullptr; // type of service
    QLineEdit *Edit52 = nullptr, *Edit53 = nullptr, *Edit54 = nullptr;
    QPushButton *FnbPacsButton = nullptr, *FnbEnterpriseButton = nullptr, *FnbAcbButton = nullptr;
    void SpeedButton55Click();
    void FnbPacsClick();
    void FnbEnterpriseClick();
    void FnbAcbClick();

    // "Bank besonderhede": the current pay-sheet employee.
    DataSource *DataSource7 = nullptr; // BANK
    platform::ui::DbEdit *NommerEdit = nullptr, *NaamEdit = nullptr;
    platform::ui::DbComboBox *BetaalmetodeBox = nullptr;
    platform::ui::DbLookupComboBox *BankBox = nullptr;
    platform::ui::DbComboBox *TipeRekeningBox = nullptr;
    platform::ui::DbEdit *RekeningEdit = nullptr, *TakEdit = nullptr, *Verw20Edit = nullptr;
    platform::ui::DbNavigator *PaySheetNavigator = nullptr; // previous and next record
    platform::ui::DbNavigator *EmployeeNavigator = nullptr; // save and cancel

    // "Banke".
    platform::ui::DbGrid *BankGrid = nullptr;
    platform::ui::DbNavigator *BankNavigator = nullptr;

    // The ABSA page's buttons.
    void CashfocusClick();
    void IntegratorClick();
    void CheckAClick();
    void CheckCClick();
    void CheckDClick();

    // "Nedbank CSV".
    QLineEdit *Edit79 = nullptr;     // "File name"
    QLineEdit *Edit80 = nullptr;     // "Company bank statement description"; empty: the payee's name
    QLineEdit *Edit81 = nullptr;     // "Employee bank statement description"; empty: the company name
    QPushButton *BitBtn28 = nullptr; // "Create Nedbank CSV file"

    // "PayAccSys"; the action date is not written, the page has its own result boxes.
    QDateEdit *DateTimePicker7 = nullptr;
    QLineEdit *Edit50 = nullptr, *Edit61 = nullptr, *Edit62 = nullptr, *Edit63 = nullptr;
    platform::ui::DbEdit *PayAccSysNommerEdit = nullptr, *PayAccSysNaamEdit = nullptr;
    platform::ui::DbEdit *PayAccSysVerw20Edit = nullptr; // "Zimbabwe reference account"
    QLineEdit *Edit64 = nullptr;                         // "Number of transactions"
    QLineEdit *Edit65 = nullptr;                         // "Amount in cent"
    QPushButton *BitBtn17 = nullptr;                     // "Create PayAccSys File"

    // "Bank Windhoek"; both dates start at today.
    QLineEdit *Edit66 = nullptr; // "User Code"
    QDateEdit *DateTimePicker8 = nullptr, *DateTimePicker9 = nullptr;
    QLineEdit *Edit67 = nullptr, *Edit90 = nullptr;
    QPushButton *BitBtn18 = nullptr; // "Create EPAC import file"

    // "Smart Card": "Wallet setup" and "Export".
    QTabWidget *SmartCardPages = nullptr;
    QWidget *WalletSetupSheet = nullptr, *SmartCardExportSheet = nullptr;
    platform::ui::DbEdit *WalletNommerEdit = nullptr, *WalletVoornameEdit = nullptr,
                         *WalletHandelsnaamEdit = nullptr;
    std::array<platform::ui::DbComboBox *, 10> WalletBoxes{}; // "Deduction 1" to 10: Verw11 to Verw20
    platform::ui::DbNavigator *WalletNavigator = nullptr;     // previous and next record
    QPushButton *BitBtn26 = nullptr;                          // "Transfer current setup to all employees"
    QLineEdit *Edit17 = nullptr;                              // "Filename", without its extension
    QLineEdit *SmartCardExtensionEdit = nullptr;
    QPushButton *BitBtn27 = nullptr; // "Create Smart Card export file"

    // Their buttons.
    void BitBtn28Click();
    void BitBtn17Click();
    void BitBtn18Click();
    void BitBtn26Click();
    void BitBtn27Click();

    // "Procard": the statement description and file name of both Procard files.
    QLineEdit *Edit82 = nullptr, *Edit83 = nullptr;
    QPushButton *Button10 = nullptr; // "Create Procard Payroll File"
    QPushButton *Button11 = nullptr; // "Create Procard Holder File"
    // "eWallet": the Pro file's inputs, then the payment file's.
    QComboBox *ComboBox6 = nullptr; // "Pay to Cellphone": Y or N, none chosen at the start
    QLineEdit *Edit85 = nullptr, *Edit84 = nullptr;
    QLineEdit *Edit86 = nullptr, *Edit87 = nullptr, *Edit88 = nullptr;
    QPushButton *Button12 = nullptr; // "eWallet Create Pro File"
    QPushButton *Button13 = nullptr; // "Payment File"

    // The Procard and eWallet pages' buttons.
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();

private:
    QWidget *page(const QString &name, const QString &caption);
    void buildCats();
    void buildStandardBank();
    void buildDomestic();
    void buildAbsa();
    void buildCapitec();
    void buildFnb();
    void buildBankDetails();
    void buildBanks();
    void buildNedbankSmartCard();
    void buildProcard();
    void buildEwallet();

    DataSource *paySheet_;
    DataSource *employee_;
    class FileUi;
    std::unique_ptr<FileUi> fileUi_;
};

// The hook's body: the tab filling the screen's sheet.
void buildBankTransfersTab(QWidget *sheet, platform::db::DataSource *paySheet,
                           platform::db::DataSource *employee);

} // namespace payslips
