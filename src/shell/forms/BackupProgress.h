#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace platform::ui {
class ProgressBar;
}

// The progress window of an archive restore.
class TBackupProgressForm : public QWidget
{
    Q_OBJECT

public:
    explicit TBackupProgressForm(QWidget *parent = nullptr);

    QLabel *StelselLabel;
    QLabel *LeerLabel;
    platform::ui::ProgressBar *Progress;
    QPlainTextEdit *Memo1;
};
