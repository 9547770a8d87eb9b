#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// The employees whose birthday falls within the current pay period.
class TFormVerjaarsdag : public QDialog
{
    Q_OBJECT

public:
    explicit TFormVerjaarsdag(QWidget *parent = nullptr);
    ~TFormVerjaarsdag() override;

    QListWidget *ListBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // close
    QPushButton *BitBtn2 = nullptr; // save to Verjaarsdae.txt

    void BitBtn2Click();
};
