#pragma once

#include <QDialog>

class QTabWidget;
class QWidget;

// The employee-accounts dialog: created once at start-up and shown by its openers with the
// caller number in CallerCode.
class TTabbedSkuldDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TTabbedSkuldDlg(QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // "Rekeninge"
    QWidget *TabSheet2 = nullptr; // "Transaksies"
};

extern TTabbedSkuldDlg *TabbedSkuldDlg;
