/*
 * Controls how top-level windows close, where they sit and how wide they must be for their
 * caption, and adds a stepping progress bar and a scoped wait cursor. Close refusal and centring
 * work through event filters parented to the window they serve, so each filter lives as long as
 * its window and needs no separate removal.
 */
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

class CloseBoxGuard final : public QObject
{
public:
    explicit CloseBoxGuard(QWidget *window) : QObject(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent())
            return false;
        // A close from the window system is spontaneous; the program's own close() sends an event
        // that is not, and that one passes.
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        // QDialog turns Escape into reject(), so the key is swallowed before the dialog sees it.
        // Escape with a modifier passes on.
        if (event->type() == QEvent::KeyPress && qobject_cast<QDialog *>(watched)) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                key->accept();
                return true;
            }
        }
        return false;
    }
};

// Moves the dialog back over the centre of its owner's window whenever either changes.
class OwnerCentring final : public QObject
{
public:
    explicit OwnerCentring(QWidget *dialog) : QObject(dialog), dialog_(dialog)
    {
        dialog->installEventFilter(this);
        // The filter goes on the owner found now; a parent set later would not be watched.
        if (QWidget *owner = ownerWindow())
            owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::Move:
            if (watched == dialog_ && event->type() == QEvent::Move)
                break; // its own move is ours
            centre();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *ownerWindow() const
    {
        QWidget *parent = dialog_ ? dialog_->parentWidget() : nullptr;
        return parent ? parent->window() : nullptr;
    }

    void centre()
    {
        QWidget *owner = ownerWindow();
        if (!dialog_ || !owner || !dialog_->isVisible() || centring_)
            return;
        // move() can deliver a Move event before it returns, so the flag keeps centre() from
        // re-entering itself.
        centring_ = true;
        QRect frame = dialog_->frameGeometry();
        // Frame geometry includes the title bar, as move() expects: an 800x600 owner at (100,100)
        // and a 300x200 dialog give (350,300).
        frame.moveCenter(owner->frameGeometry().center());
        dialog_->move(frame.topLeft());
        centring_ = false;
    }

    QPointer<QWidget> dialog_;
    bool centring_ = false;
};

} // namespace

void removeCloseBox(QWidget &window)
{
    Qt::WindowFlags flags = window.windowFlags();
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags &= ~Qt::WindowCloseButtonHint;
    window.setWindowFlags(flags);
    window.installEventFilter(new CloseBoxGuard(&window));
}

void centreOnScreen(QWidget &window)
{
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void keepCentredOnOwner(QWidget &dialog)
{
    new OwnerCentring(&dialog);
}

void setCaption(QWidget &window, const QString &caption)
{
    window.setWindowTitle(caption);
    if (!caption.isEmpty())
        return;
    // The window system replaces an empty title by the program's name; a blank one it shows.
    window.winId();
    // winId() forces the native window into being, as the handle may be null before that. Only the
    // handle gets the blank, so windowTitle() stays empty.
    if (QWindow *handle = window.windowHandle())
        handle->setTitle(QStringLiteral(" "));
}

int titleBarWidth(const QString &caption)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(caption);
    constexpr int IconAndButtons = 4 * 32 + 24;
    // A caption 200 pixels wide gives 230 + 152 = 382.
    return int(std::ceil(text * 1.15)) + IconAndButtons;
}

void fitCaption(QWidget &window)
{
    // An explicit minimum width replaces the layout's, so it takes both.
    const int layoutNeeds = window.layout() ? window.layout()->totalMinimumSize().width() : 0;
    // The present minimum takes part too, so a call can raise it but not lower it.
    window.setMinimumWidth(
        std::max({window.minimumWidth(), layoutNeeds, titleBarWidth(window.windowTitle())}));
}

ProgressBar::ProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, 100);
    // A new QProgressBar stands at -1, its reset state; from 0 the first stepIt() lands on 1.
    setValue(0);
}

void ProgressBar::stepIt()
{
    setValue(qBound(minimum(), value() + step_, maximum()));
}

WaitCursor::WaitCursor()
{
    // Override cursors form a stack, so nested WaitCursors each undo just their own.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace platform::ui
