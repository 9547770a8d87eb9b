#pragma once

// The small makers of the first clock screen's widgets, shared by the files of its pages.

#include "platform/ui/DbGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace attendance::form3800p {

template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

template <class W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

inline QString text(const char *s)
{
    return QString::fromUtf8(s);
}

inline QLabel *label(QWidget *parent, const char *name, const char *caption, bool wrap = false)
{
    auto *l = named(new QLabel(text(caption), parent), name);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    return l;
}

inline QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    return named(new QPushButton(text(caption), parent), name);
}

// A button of a command still to be built: there, and disabled.
inline QPushButton *placeholder(QWidget *parent, const char *name, const char *caption)
{
    QPushButton *b = button(parent, name, caption);
    b->setEnabled(false);
    return b;
}

inline QCheckBox *check(QWidget *parent, const char *name, const char *caption)
{
    return named(new QCheckBox(text(caption), parent), name);
}

inline QLineEdit *edit(QWidget *parent, const char *name, const char *value = "")
{
    return named(new QLineEdit(text(value), parent), name);
}

inline QAction *item(QMenu *menu, const char *name, const char *caption)
{
    QAction *a = menu->addAction(text(caption));
    a->setObjectName(QString::fromUtf8(name));
    return a;
}

// A menu item of a command still to be built: there, and disabled.
inline QAction *laterItem(QMenu *menu, const char *name, const char *caption)
{
    QAction *a = item(menu, name, caption);
    a->setEnabled(false);
    return a;
}

inline platform::ui::GridColumn column(const char *field, const char *title = "", int width = 0,
                                       bool readOnly = false)
{
    return platform::ui::GridColumn{text(field), text(title), width, readOnly};
}

// Hours with two decimals (or as many as asked) in the regional format ("#0.00"); an empty
// field shows nothing.
platform::ui::GridColumn hoursColumn(const char *field, const char *title = "", int width = 0,
                                     bool readOnly = false, int decimals = 2);

} // namespace attendance::form3800p
