#pragma once

#include <QProgressBar>

class QWidget;

namespace platform::ui {

// A window "without a close box": the title bar loses its close button and a close request from
// the title bar or the window manager is refused; a dialog no longer closes on Escape. The
// program's own close(), accept(), reject() and done() still close it. Call before the first show.
void removeCloseBox(QWidget &window);

// Centres a top-level window on the screen it is on (the primary screen before it is shown).
void centreOnScreen(QWidget &window);

// A progress bar with a step: stepIt() advances the position by step() and stops at maximum().
class ProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit ProgressBar(QWidget *parent = nullptr);

    int step() const { return step_; }
    void setStep(int step) { step_ = step; }
    void stepIt();

private:
    int step_ = 1;
};

} // namespace platform::ui
