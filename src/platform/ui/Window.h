#pragma once

#include <QProgressBar>
#include <QString>

class QWidget;

namespace platform::ui {

// A window "without a close box": the title bar loses its close button and a close request from
// the title bar or the window manager is refused; a dialog no longer closes on Escape. The
// program's own close(), accept(), reject() and done() still close it. Call before the first show.
void removeCloseBox(QWidget &window);

// Centres a top-level window on the screen it is on (the primary screen before it is shown).
void centreOnScreen(QWidget &window);

// Keeps a dialog centred on its owner's window: when it is shown, and again whenever it or its
// owner changes size or moves. Call once, with the owner set as the dialog's parent.
void keepCentredOnOwner(QWidget &dialog);

// Sets a top-level window's caption. An empty caption leaves the title bar blank, where the
// window system would otherwise show the program's name.
void setCaption(QWidget &window, const QString &caption);

// The narrowest window whose title bar shows `caption` whole beside the window system's icon and
// buttons: the caption in the bold application font, with room to spare for a larger title font,
// an icon and three buttons.
int titleBarWidth(const QString &caption);

// Keeps a window that its layout sizes at least as wide as its title bar needs for its caption,
// and as its layout needs. Call once the caption is set.
void fitCaption(QWidget &window);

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

// The hourglass while it lives: the normal cursor returns however the scope is left.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace platform::ui
