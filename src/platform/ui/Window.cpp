#include "platform/ui/Window.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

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
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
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

ProgressBar::ProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
}

void ProgressBar::stepIt()
{
    setValue(qBound(minimum(), value() + step_, maximum()));
}

} // namespace platform::ui
