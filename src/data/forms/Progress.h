#pragma once

#include <QWidget>

class QLabel;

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

namespace data {

// A tool window without a close box, of a fixed client size, centred and shown at once.
void showAsToolWindow(QWidget &window, int width, int height);

// The thin bar without text of the status windows, named "Progress".
platform::ui::ProgressBar *thinBar(QWidget *parent);

} // namespace data
