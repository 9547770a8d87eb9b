#pragma once

// The termination dialog: ends the employment of the pay sheet's current employee (the employee
// master follows the pay sheet), records the date, status and equity reason, marks the employee
// inactive and removes the pay-sheet record. Created, shown modally and freed by the pay sheet.

#include <QDateTime>
#include <QDialog>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace platform::db {
class DataSource;
}

namespace platform::ui {
class DbEdit;
class DbImage;
class DbText;
} // namespace platform::ui

class TFormOntslag : public QDialog
{
    Q_OBJECT

public:
    explicit TFormOntslag(QWidget *parent = nullptr);

    // The clock of the date picker; tests fix it.
    static inline std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // The employment statuses of the declaration and the equity reasons, as listed.
    static QStringList statusTexts();
    static QStringList equityReasons();

    platform::db::DataSource *DataSource12 = nullptr; // Table12, AANSTEL
    platform::ui::DbText *DBText1 = nullptr;          // Nommer
    platform::ui::DbText *DBText2 = nullptr;          // Van & voorletters
    platform::ui::DbImage *DBImage1 = nullptr;        // FotoKlein
    platform::ui::DbEdit *DBEdit1 = nullptr;          // Diensstatus, read-only
    QComboBox *ComboBox1 = nullptr;                   // the new status
    QDateEdit *DateTimePicker1 = nullptr;             // Ontslag datum
    QComboBox *ComboBox2 = nullptr;                   // the equity reason
    QLabel *Label5 = nullptr;                         // the note
    QPushButton *BitBtn1 = nullptr;                   // "&Ontslaan"
    QPushButton *BitBtn2 = nullptr;                   // "Uitgang sonder ontslag"

    void BitBtn1Click();
};
