#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform::ui {
class DbEdit;
class DbGrid;
class DbNavigator;
} // namespace platform::ui

// The installation's black list: placing a person, the list itself, the look-up by identity
// number and the exchange file Afkeur.lys. Its texts are Afrikaans in both languages.
class TFormSwartlys : public QDialog
{
    Q_OBJECT

public:
    // Opens Blacklist.db of `programFolder` and the template company record of `homeFolder`.
    TFormSwartlys(const QString &programFolder, const QString &homeFolder, QWidget *parent = nullptr);
    // The program and home folders of the run.
    explicit TFormSwartlys(QWidget *parent = nullptr);
    ~TFormSwartlys() override;

    platform::db::Table Table1; // Blacklist.db
    platform::db::Table Table2; // FIRMA of the home folder
    platform::db::DataSource *DataSource1 = nullptr;
    platform::db::DataSource *DataSource2 = nullptr;

    QTabWidget *PageControl1 = nullptr;

    // "Invoer en Uitvoer": the person panel.
    QLineEdit *EditID = nullptr;
    QLineEdit *EditVan = nullptr;
    QLineEdit *EditNaam = nullptr;
    QLineEdit *EditAdres1 = nullptr;
    QLineEdit *EditAdres2 = nullptr;
    QLineEdit *EditAdres3 = nullptr;
    QLineEdit *EditPoskode = nullptr;
    QLineEdit *EditRede = nullptr;
    // The employer panel.
    QDateEdit *DateTimePicker1 = nullptr;
    platform::ui::DbEdit *DBEditFirma = nullptr;
    platform::ui::DbEdit *DBEditTelefoon = nullptr;
    platform::ui::DbEdit *DBEditFaks = nullptr;
    platform::ui::DbEdit *DBEditEpos = nullptr;
    QLineEdit *EditKontak = nullptr;
    QLineEdit *EditSelfoon = nullptr;
    QPushButton *ButtonPlaas = nullptr;   // "Plaas op lys"
    QPushButton *ButtonInvoer = nullptr;  // "Invoer"
    QPushButton *ButtonUitvoer = nullptr; // "Bou uitvoer lêer om per epos te versend"
    QPushButton *ButtonExcel = nullptr;   // "Uitvoer na EXCEL"
    QPushButton *ButtonUitgang = nullptr; // "&Uitgang"

    // "Lys".
    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::ui::DbNavigator *DBNavigator1 = nullptr;

    // "Toets of ID op lys verskyn".
    QLineEdit *EditToets = nullptr;
    QPushButton *ButtonCheck = nullptr;
    QLineEdit *EditUitslag = nullptr;

    void ButtonPlaasClick();
    void ButtonInvoerClick();
    void ButtonUitvoerClick();
    void ButtonExcelClick();
    void ButtonUitgangClick();
    void ButtonCheckClick();

protected:
    void done(int result) override;

private:
    void buildEntryPage(QWidget &page);
    void buildListPage(QWidget &page);
    void buildCheckPage(QWidget &page);
    void closeTables();

    QString programFolder_;
};
