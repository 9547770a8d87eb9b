#pragma once

#include "platform/db/Table.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// The users dialog: the users of the open payroll with their access levels. Passwords are shown
// masked; one typed into the grid becomes the user's new password, stored in its protected form.
class TFormwagw : public QDialog
{
    Q_OBJECT

public:
    explicit TFormwagw(QWidget *parent = nullptr);
    ~TFormwagw() override;

    QTableWidget *DBGrid1 = nullptr;        // "User", "Password", "Access"
    QWidget *DBNavigator1 = nullptr;        // first, prior, next, last, insert, delete, post, cancel
    QComboBox *DBLookupComboBox1 = nullptr; // "Zoom to access levels"
    QLabel *Label1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr; // help text, shown over the grid
    QPushButton *BitBtn2 = nullptr;  // help
    QPushButton *BitBtn1 = nullptr;  // "OK"

    void BitBtn1Click();
    void BitBtn2Click();

    // Navigator buttons, by name: "First", "Prior", "Next", "Last", "Insert", "Delete", "Post", "Cancel".
    void navigate(const QString &button);

private:
    void refreshGrid();
    void cellEdited(int row, int column);
    void rowChosen(int row);
    bool postPending();
    void lookupChosen(int index);

    platform::db::Table others_; // the same users table, read by the password rule
    bool syncing_ = false;
};
