#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;
class QTabWidget;

// The returns and payment-history dialog. Its pages, in this order: "IRP5 Procedure",
// "Duplicate Payroll", "Payment history", "Tax codes", "Creator info", "IRP5 / IT3(a)",
// "WVF / UIF", "Warnings", "IRP5 / UIF Text files". A caller may hide page tabs, choose the
// active page and set the caption before showing it. Creating it clears ExitPayRoll.
class TTabbedJoernaalDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TTabbedJoernaalDlg(QWidget *parent = nullptr);

    QTabWidget *PageControl3 = nullptr;
    QPushButton *OKBtn = nullptr;
};

extern TTabbedJoernaalDlg *TabbedJoernaalDlg;

// Creates the dialog into TabbedJoernaalDlg, makes `page` current, hides the tabs of
// `hiddenTabs`, sets the caption when one is given, shows it modally and frees it.
void showTabbedJoernaalDlg(QWidget *parent, int page, const QList<int> &hiddenTabs, const QString &caption);
