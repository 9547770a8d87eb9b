/*
 * Drives the platform::ui window helpers against live Qt widgets and checks what a user would see:
 * visibility, dialog result, title, repaint and position. Widgets need a running QApplication, so
 * these tests can't run without one. Each test builds its own widgets on the stack and mostly
 * checks state straight after a call, without an event loop turning in between.
 */
#include <gtest/gtest.h>

#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/TestSeam.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QWindow>

using namespace platform::ui;

TEST(CloseBox, TitleBarCloseIsRefusedButTheProgramMayClose)
{
    QWidget window;
    removeCloseBox(window);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    window.show();
    EXPECT_FALSE(closeFromTitleBar(window));
    EXPECT_TRUE(window.isVisible());

    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST(CloseBox, DialogIgnoresEscapeButClosesThroughItsButtons)
{
    QDialog dialog;
    removeCloseBox(dialog);
    dialog.show();
    EXPECT_FALSE(closeFromTitleBar(dialog));
    // QDialog normally rejects itself on Escape. sendEvent delivers the key synchronously, so the
    // visibility check below already sees the outcome.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_TRUE(dialog.isVisible());

    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(CloseBox, AnOrdinaryWindowStillClosesFromTheTitleBar)
{
    QDialog dialog;
    dialog.show();
    EXPECT_TRUE(closeFromTitleBar(dialog));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(ProgressBar, StepsByItsStepAndStopsAtTheMaximum)
{
    ProgressBar bar;
    bar.setMaximum(3);
    EXPECT_EQ(bar.value(), 0);
    bar.stepIt();
    bar.stepIt();
    EXPECT_EQ(bar.value(), 2);
    bar.stepIt();
    bar.stepIt();
    EXPECT_EQ(bar.value(), 3);
    bar.setStep(2);
    // Back to 0 first: from 3, the maximum, a step of 2 would show no movement.
    bar.setValue(0);
    bar.stepIt();
    EXPECT_EQ(bar.value(), 2);
}

namespace {

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the label still paints itself while being counted.
        return false;
    }
};

} // namespace

TEST(PendingMessages, RepaintAWindowChangedDuringALongRun)
{
    QLabel label("start");
    label.show();
    // Lets the paints caused by show() through before the counter is installed, so the count
    // starts from a settled window.
    processPendingMessages();
    PaintCounter counter;
    label.installEventFilter(&counter);

    label.setText("record 1");
    EXPECT_EQ(counter.paints, 0); // nothing repaints until messages are let through
    processPendingMessages();
    EXPECT_GE(counter.paints, 1);
}

TEST(Caption, AnEmptyCaptionLeavesTheTitleBarBlankNotTheProgramsName)
{
    QWidget window;
    // windowHandle() is null until the native window exists; show() creates it.
    window.show();
    setCaption(window, "Plaas Een Bk");
    EXPECT_EQ(window.windowTitle(), "Plaas Een Bk");
    EXPECT_EQ(window.windowHandle()->title(), "Plaas Een Bk");

    // The window system shows the program's name for an empty title, so it gets a blank one.
    setCaption(window, QString());
    EXPECT_EQ(window.windowTitle(), QString());
    const QString shown = window.windowHandle()->title();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.trimmed().isEmpty());

    setCaption(window, "Twee");
    EXPECT_EQ(window.windowHandle()->title(), "Twee");

    // Here the caption is set before there is a native window, so the blank title has to survive
    // until show() creates one.
    QWidget notShown;
    setCaption(notShown, QString());
    notShown.show();
    EXPECT_FALSE(notShown.windowHandle()->title().isEmpty());
}

TEST(Centring, ADialogStaysCentredOnItsOwnerWhenEitherChangesSize)
{
    QWidget owner;
    owner.setFixedSize(1020, 730);
    owner.move(40, 20);
    owner.show();
    // Declared after its owner and so destroyed first; otherwise the owner would delete a child
    // that lives on the stack.
    QDialog dialog(&owner);
    keepCentredOnOwner(dialog);
    dialog.setFixedSize(400, 300);
    dialog.show();
    // Measured afresh on each call. One pixel of slack is needed because centres are whole pixels:
    // 300 in 405 leaves 52.5 on either side.
    const auto centred = [&] { return dialog.frameGeometry().center() - owner.frameGeometry().center(); };
    EXPECT_LE(centred().manhattanLength(), 1);

    owner.setFixedSize(1020, 405); // the start screen after a payroll is closed
    EXPECT_LE(centred().manhattanLength(), 1);
    dialog.setFixedSize(400, 500);
    EXPECT_LE(centred().manhattanLength(), 1);
    owner.move(200, 100);
    EXPECT_LE(centred().manhattanLength(), 1);
}
