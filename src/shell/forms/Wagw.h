#pragma once

#include "platform/db/Table.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace platform::db {
class DataSource;
} // namespace platform::db

namespace platform::ui {
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
} // namespace platform::ui

// The users dialog: the users of the open payroll with their access levels. Passwords are shown
// masked; one typed into the grid becomes the user's new password, stored in its protected form.
class TFormwagw : public QDialog
{
    Q_OBJECT

public:
    explicit TFormwagw(QWidget *parent = nullptr);
    ~TFormwagw() override;

    platform::db::DataSource *DataSourceWagwd = nullptr;
    platform::db::DataSource *DataSourceToegangd = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr; // "User", "Password", "Access"
    platform::ui::DbNavigator *DBNavigator1 = nullptr;
    platform::ui::DbLookupComboBox *DBLookupComboBox1 = nullptr; // "Zoom to access levels"
    QLabel *Label1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr; // help text, shown over the grid
    QPushButton *BitBtn2 = nullptr;  // help
    QPushButton *BitBtn1 = nullptr;  // "OK"

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void reject() override; // Escape leaves through "OK" as well

private:
    platform::db::Table others_; // the same users table, read by the password rule
};
