#pragma once

// "Bywoningsregisters": blank attendance registers printed for filling in by hand, for everyone,
// one work group or one pay group. The caption in both languages; every other text English in
// both. The day-column names and the time texts come from Begindag.ini and go back to it only
// through "Done"; the work group chosen is put back in the company record when the form closes.

#include "attendance/logic/BlankRegisters.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::db {
class DataSource;
} // namespace platform::db

namespace platform::ui {
class DateEdit;
class DbLookupComboBox;
} // namespace platform::ui

class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    // Today for the pickers, and the print date and time of the registers.
    static inline std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    void CheckBox1Click();
    void Button1Click();      // "Save"
    void Button3Click();      // "Done"
    void SpeedButton3Click(); // "Weekly"
    void SpeedButton4Click(); // "Two Weekly"
    void Button2Click();      // "Monthly"
    void SpeedButton5Click(); // "Name list"
    void SpeedButton1Click(); // "Register with Comments"

    attendance::RegisterOption option() const;
    attendance::RegisterChoices choices() const;

    QGroupBox *Opsies = nullptr; // " Options"
    QRadioButton *Everyone = nullptr, *PerWorkgroup = nullptr, *PerGroup = nullptr;
    platform::ui::DbLookupComboBox *WerkspanList = nullptr; // FIRMA.BWspan from WSPAN
    QLineEdit *Edit10 = nullptr;                            // "Group"
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr,
              *Edit6 = nullptr, *Edit7 = nullptr; // "Day 1" ... "Day 7"
    QCheckBox *CheckBox1 = nullptr;               // "Alternative Dates"
    platform::ui::DateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
    QGroupBox *GroupBox1 = nullptr; // "Attendance register"
    QPushButton *SpeedButton3 = nullptr, *SpeedButton4 = nullptr, *Button2 = nullptr;
    QLineEdit *Edit8 = nullptr, *Edit9 = nullptr; // "Time Worked:", "Time off:"
    QGroupBox *GroupBox2 = nullptr;               // "Name list"
    QPushButton *SpeedButton5 = nullptr, *SpeedButton1 = nullptr;
    QPushButton *Button3 = nullptr; // "Done"
    QPushButton *Button1 = nullptr; // "Save", hidden

public slots:
    void done(int result) override;

private:
    void FormCreate();
    void FormClose();
    attendance::RegisterSettings boxTexts() const;
    void showRegister(attendance::RegisterKind kind);
    QLineEdit *dayBox(int index) const;

    platform::db::DataSource *companySource_ = nullptr;
    platform::db::DataSource *workGroupSource_ = nullptr;
    QString workGroupAtStart_;
    bool companyWasEditing_ = false;
    bool closed_ = false;
};

// Creates the form, shows it modally and frees it.
void showAttendanceRegisters(QWidget *parent);
