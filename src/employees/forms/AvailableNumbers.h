#pragma once

#include "platform/db/MemDataset.h"

#include <QDateTime>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Available Employee Numbers": lists the lowest employee numbers not in use, as many as asked
// for, in a report previewed for printing. The employee list is on "SNumeries" while it is open.
class TFormAvailableNumbers : public QDialog
{
    Q_OBJECT

public:
    explicit TFormAvailableNumbers(QWidget *parent = nullptr);
    ~TFormAvailableNumbers() override;

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Print"
    QPushButton *BitBtn2 = nullptr; // Cancel
    platform::db::MemDataset CDS_AvailNr;
    QDateTime ReportTime; // the preview's time; now when invalid

    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
};
