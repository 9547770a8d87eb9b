#pragma once

// TFormClearAttendance ("Clear Attendance"): the clock times of the register rows dated from
// "From Date :" to "To Date :" emptied for every employee the pay sheet's filter lets through.
// "Clear" asks nothing, clears, shows "Done" and closes; "Cancel" closes without change.

#include <QDialog>

class QDateEdit;
class QPushButton;

class TFormClearAttendance : public QDialog
{
    Q_OBJECT

public:
    explicit TFormClearAttendance(QWidget *parent = nullptr);

    QDateEdit *DateTimePicker1 = nullptr; // "From Date :", today when it opens
    QDateEdit *DateTimePicker2 = nullptr; // "To Date :", today when it opens
    QPushButton *BitBtn1 = nullptr;       // "Cancel"
    QPushButton *BitBtn2 = nullptr;       // "Clear"

    void BitBtn2Click();
};
