#pragma once

// The two small dialogs of the leave file's first page: the leave report options (summarise
// between dates, then the summary report) and the consolidation options (the rows of a date range
// folded into one per employee). Both edit the company record's dates and employee range in
// place; what is typed stays when they close. Created, shown modally and freed by the leave file,
// whose reports they use through FormVerlof.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace platform::db {
class DataSource;
}

namespace platform::ui {
class DbDateEdit;
class DbLookupComboBox;
} // namespace platform::ui

class TFormLeaveOptions : public QDialog
{
    Q_OBJECT

public:
    explicit TFormLeaveOptions(QWidget *parent = nullptr);

    platform::db::DataSource *DataSource1 = nullptr; // Tablemagt, FIRMA
    platform::ui::DbDateEdit *DBDateStart = nullptr, *DBDateEnd = nullptr;
    QComboBox *ComboWorkgroup = nullptr;
    QCheckBox *CheckAllWorkgroups = nullptr; // "Print all Workgroups"
    QCheckBox *CheckAllDates = nullptr;      // "Print for all Dates"
    QPushButton *BitBtnOK = nullptr, *BitBtnCancel = nullptr;

    void OKClick();
};

class TFormConsolidateOptions : public QDialog
{
    Q_OBJECT

public:
    explicit TFormConsolidateOptions(QWidget *parent = nullptr);

    platform::db::DataSource *DataSource1 = nullptr;  // Tablemagt, FIRMA
    platform::db::DataSource *DataSource16 = nullptr; // Table16, the employees listed
    platform::ui::DbDateEdit *DBDateStart = nullptr, *DBDateEnd = nullptr;
    platform::ui::DbLookupComboBox *DBLookupFrom = nullptr, *DBLookupTo = nullptr;
    QPushButton *BitBtnOK = nullptr, *BitBtnCancel = nullptr;

    void OKClick();
};
