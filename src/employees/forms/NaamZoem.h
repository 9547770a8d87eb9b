#pragma once

// The employee search: the employee master (Table12) in a wide grid, the current employee moved
// by number or by part of the name, and the permanent deletion of the marked employees.
// Table12 is on "Snumeries" while it is open and back on "Numeries" after.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace platform::db {
class DataSource;
}

namespace platform::ui {
class DbGrid;
class DbText;
} // namespace platform::ui

class TNaamZoemForm : public QDialog
{
    Q_OBJECT

public:
    explicit TNaamZoemForm(QWidget *parent = nullptr);
    ~TNaamZoemForm() override;

    QWidget *Panel1 = nullptr;       // the search boxes
    QLineEdit *EditNommer = nullptr; // "Soek nommer"
    QLineEdit *EditNaam = nullptr;   // "Soek naam"
    QLabel *Label3 = nullptr;        // how to mark
    QLabel *Label4 = nullptr;        // what the multi deletion removes
    platform::ui::DbText *DBTextNaam = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QWidget *Panel2 = nullptr;          // the bottom panel
    QPushButton *BitBtnMulti = nullptr; // "Multi Verwyder"
    QLabel *LabelStatus = nullptr;      // the step, during the multi deletion
    QPushButton *BitBtn1 = nullptr;     // "Terug"

    void EditNommerChange();
    void EditNaamChange();
    void BitBtnMultiClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitNameColumn();
    platform::db::DataSource *DataSource1 = nullptr;
};
