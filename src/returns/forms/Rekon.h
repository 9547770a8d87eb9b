#pragma once

#include <QDialog>

class QPushButton;

// The certificate reconciliation form ("IRP5 Rekonsiliasie"), opened from the returns dialog;
// one set of captions in both languages. "&Uitgang" closes it.
class TFormRekon : public QDialog
{
    Q_OBJECT

public:
    explicit TFormRekon(QWidget *parent = nullptr);

    QPushButton *BitBtn1 = nullptr; // "&Uitgang"
};

extern TFormRekon *FormRekon;
