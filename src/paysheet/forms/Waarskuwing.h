#pragma once

// The last window before a pay period is posted: the period about to be posted, what posting
// means, the employees marked "Betaal nie" (left out of the posting) and a blinking warning.
// "Gaan Voort" runs the pay sheet's posting; PostConfirmed tells the posting command whether it
// went ahead.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace platform::db {
class DataSource;
}
namespace platform::ui {
class DbEdit;
}

class TWaarskuwingForm : public QDialog
{
    Q_OBJECT

public:
    // The pay sheet's tables open: FIRMA, PERIODES and BSTAAT of the data module.
    explicit TWaarskuwingForm(QWidget *parent = nullptr);

    QLabel *Panel1 = nullptr;                // "WAARSKUWING", blinking
    QLabel *Label1 = nullptr;                // text 1
    QLabel *Label2 = nullptr;                // text 2
    QLabel *Label3 = nullptr;                // "Periode wat gepos word :"
    platform::ui::DbEdit *DBEdit1 = nullptr; // FIRMA.Periode
    QLineEdit *Edit1 = nullptr;              // the period's begin date
    QLineEdit *Edit2 = nullptr;              // its end date
    QLabel *Label7 = nullptr;                // the heading of the list
    QPlainTextEdit *Memo1 = nullptr;         // "Nommer Naam" of every "Betaal nie"
    QPushButton *BitBtn2 = nullptr;          // "Kanselleer"
    QPushButton *BitBtn1 = nullptr;          // "Gaan Voort"
    QTimer *Timer1 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();
    void Timer1Timer();

private:
    void FormCreate();

    platform::db::DataSource *DataSource1 = nullptr;
};
