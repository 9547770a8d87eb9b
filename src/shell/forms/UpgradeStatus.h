#pragma once

#include <QWidget>

class QLabel;

namespace platform::ui {
class ProgressBar;
}

// Shown without blocking while data versions are applied: the start-up sequence fills the
// payroll line and bar, the table restructuring the table line and record bar.
class TFormUpgradeStatus : public QWidget
{
    Q_OBJECT

public:
    explicit TFormUpgradeStatus(QWidget *parent = nullptr);

    QLabel *Label1;                          // payroll line
    platform::ui::ProgressBar *ProgressBar1; // payroll bar
    QLabel *Label2;                          // table line
    platform::ui::ProgressBar *ProgressBar2; // record bar
};

extern TFormUpgradeStatus *FormUpgradeStatus;
