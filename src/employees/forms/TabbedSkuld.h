#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace data {
class PaySheetContext;
}

namespace platform::db {
class DataSource;
}

namespace platform::ui {
class DbGrid;
class DbNavigator;
class DbText;
} // namespace platform::ui

// The employee-accounts dialog: created once at start-up and shown by the pay sheet, which sets
// itself as the dialog's pay sheet (setPaySheet) with the caller number in CallerCode and has the
// accounts (Table1), balances (Table18), ledger (Table19) and pay sheet (Table16) open. Each
// showing runs the opening steps; the close buttons and Escape run the closing step.
class TTabbedSkuldDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TTabbedSkuldDlg(QWidget *parent = nullptr);

    // Set by the pay sheet before it shows the dialog, cleared after; nullptr otherwise.
    void setPaySheet(data::PaySheetContext *paySheet) { paySheet_ = paySheet; }
    data::PaySheetContext *paySheet() const { return paySheet_; }

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // "Rekeninge"
    QWidget *TabSheet2 = nullptr; // "Transaksies"

    platform::db::DataSource *DataSource2 = nullptr;  // Table1, REKENING
    platform::db::DataSource *DataSource18 = nullptr; // Table18, SKULD1
    platform::db::DataSource *DataSource19 = nullptr; // Table19, SKULD2
    platform::db::DataSource *dsrek = nullptr;        // Trek, the balance row's employee

    // "Rekeninge".
    platform::ui::DbGrid *DBGrid1 = nullptr;           // accounts
    platform::ui::DbNavigator *DBNavigator1 = nullptr; // first, prior, next, last
    QPushButton *BitBtn1 = nullptr;                    // recompute every balance
    QPushButton *BitBtn3 = nullptr;                    // "Remove/Consolidate transactions"
    QPushButton *BitBtn2 = nullptr;                    // close
    QLabel *Label1 = nullptr;                          // "Number/Name"
    platform::ui::DbText *DBText1 = nullptr;           // Trek.Nommer
    platform::ui::DbText *DBText2 = nullptr;           // Trek."Van & voorletters"
    platform::ui::DbNavigator *DBNavigator2 = nullptr; // insert, delete, post, cancel
    platform::ui::DbGrid *DBGrid2 = nullptr;           // balance rows

    // "Transaksies".
    platform::ui::DbNavigator *DBNavigator3 = nullptr; // insert, delete, post, cancel
    QLabel *Label2 = nullptr;                          // "Number/Name"
    platform::ui::DbText *DBText3 = nullptr;
    platform::ui::DbText *DBText4 = nullptr;
    QPushButton *BitBtn4 = nullptr;          // close
    platform::ui::DbGrid *DBGrid3 = nullptr; // ledger rows

    // The recompute button: every balance from the ledger, copied into the pay sheet.
    void BitBtn1Click();
    // Either close button, and Escape: the closing step, then the dialog closes.
    void CloseClick();
    // "Remove/Consolidate transactions".
    void BitBtn3Click();

    // The advice shown when the ledger has more rows than this.
    static constexpr int kAdviceRows = 75;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void FormShow();
    void startBar();
    void stepBar();
    void hideBar();

    data::PaySheetContext *paySheet_ = nullptr;
};

extern TTabbedSkuldDlg *TabbedSkuldDlg;
