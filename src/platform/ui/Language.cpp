/*
 * Replaces the captions of a form by finding each component by object name and calling the setter
 * that fits its type. setCaptions() sends window titles, grid columns and other components down
 * separate paths, and collects the names that failed. toEnglish() puts a language check in front
 * of it.
 */
#include "platform/ui/Language.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>
#include <QtDebug>

namespace platform::ui {

namespace {

// A widget that is a page of a tab widget: its caption is the tab's text.
QTabWidget *tabOf(QWidget *page, int *index)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
    // grandparent.
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    if (!stack)
        return nullptr;
    auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
    if (!tabs)
        return nullptr;
    *index = tabs->indexOf(page);
    return *index >= 0 ? tabs : nullptr;
}

QObject *findComponent(QWidget &form, const QString &name)
{
    // The form is compared by hand because findChild() searches only its descendants.
    if (name.isEmpty() || name == form.objectName())
        return &form;
    return form.findChild<QObject *>(name);
}

} // namespace

bool setCaption(QObject &component, const QString &text)
{
    if (auto *button = qobject_cast<QAbstractButton *>(&component)) {
        button->setText(text);
        return true;
    }
    if (auto *label = qobject_cast<QLabel *>(&component)) {
        label->setText(text);
        return true;
    }
    if (auto *group = qobject_cast<QGroupBox *>(&component)) {
        group->setTitle(text);
        return true;
    }
    // Must come before the general widget case: a QMenu is a widget and a window too, and would
    // get a window title there.
    if (auto *menu = qobject_cast<QMenu *>(&component)) {
        menu->setTitle(text);
        return true;
    }
    if (auto *action = qobject_cast<QAction *>(&component)) {
        action->setText(text);
        return true;
    }
    if (auto *widget = qobject_cast<QWidget *>(&component)) {
        int index = -1;
        if (QTabWidget *tabs = tabOf(widget, &index)) {
            tabs->setTabText(index, text);
            return true;
        }
        if (widget->isWindow()) {
            widget->setWindowTitle(text);
            return true;
        }
    }
    return false;
}

QStringList setCaptions(QWidget &form, std::initializer_list<Caption> captions)
{
    QStringList missing;
    for (const Caption &caption : captions) {
        // Stays false when the component is absent or has no invokable setColumnTitle(), so both
        // cases are reported as missing. For "Grid/Field" the slash is at 4: left(4) gives "Grid"
        // and mid(5) gives "Field".
        bool done = false;
        if (caption.name.isEmpty()) {
            form.setWindowTitle(caption.text);
            done = true;
        } else if (const qsizetype slash = caption.name.indexOf(QLatin1Char('/')); slash > 0) {
            // A grid's column: the grid knows how to retitle it.
            if (QObject *grid = form.findChild<QObject *>(caption.name.left(slash)))
                QMetaObject::invokeMethod(grid, "setColumnTitle", Q_RETURN_ARG(bool, done),
                                          Q_ARG(QString, caption.name.mid(slash + 1)),
                                          Q_ARG(QString, caption.text));
        } else if (QObject *component = findComponent(form, caption.name)) {
            done = setCaption(*component, caption.text);
        }
        // A failed name does not stop the loop; the remaining captions are still set.
        if (!done)
            missing << caption.name;
    }
    if (!missing.isEmpty())
        qWarning() << form.objectName() << "has no caption named" << missing;
    return missing;
}

QStringList toEnglish(QWidget &form, std::initializer_list<Caption> captions)
{
    // Returns before any lookup, so a misspelt name is reported only when the interface is in
    // English.
    if (!english())
        return {};
    return setCaptions(form, captions);
}

} // namespace platform::ui
