#pragma once

// TFormAttendanceOptions: the employee range of the clock times report, "From" and "to", two
// lists over the pay sheet's employees (number and name) that edit the company record's BKlok
// and EKlok. OK, and every other way of closing, posts the company record.

#include "platform/db/DataSource.h"

#include <QDialog>

class QPushButton;

namespace platform::ui {
class DbLookupComboBox;
}

class TFormAttendanceOptions : public QDialog
{
    Q_OBJECT

public:
    explicit TFormAttendanceOptions(QWidget *parent = nullptr);

    platform::ui::DbLookupComboBox *DBLookupComboBox1 = nullptr; // "From": BKlok
    platform::ui::DbLookupComboBox *DBLookupComboBox2 = nullptr; // "to": EKlok
    QPushButton *BitBtn1 = nullptr;                              // "OK"

public slots:
    void done(int result) override;

private:
    platform::db::DataSource companySource_, paySheetSource_;
};
