#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace platform::ui {
class ProgressBar;
}

// The status window of long runs: a text and a bar, shown without blocking. Visible from its
// creation; the caller sets the text and the bar, steps it and lets messages through, then frees
// the window.
class TProgressForm : public QWidget
{
    Q_OBJECT

public:
    explicit TProgressForm(QWidget *parent = nullptr);

    QLabel *StatusLabel;
    platform::ui::ProgressBar *Progress;
};

extern TProgressForm *ProgressForm;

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
