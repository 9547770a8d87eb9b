#pragma once

// Small builders for the bank tab's controls, placed at fixed positions. Every control carries
// its component name as objectName.

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRect>

namespace payslips::bankwidgets {

inline const QColor kReadOnlyGrey(0xD4, 0xD0, 0xC8);

template <class W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// Read-only, grey and outside the tab order.
inline void readOnlyBox(QWidget *box)
{
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->setReadOnly(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, kReadOnlyGrey);
    box->setPalette(p);
    box->setFocusPolicy(Qt::ClickFocus);
}

inline QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &rect)
{
    auto *l = named(new QLabel(text, parent), name);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setGeometry(rect);
    return l;
}

// A note of several lines, wrapped in its room.
inline QLabel *note(QWidget *parent, const QString &name, const QString &text, const QRect &rect)
{
    QLabel *l = label(parent, name, text, rect);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

inline QLineEdit *lineEdit(QWidget *parent, const QString &name, const QRect &rect)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setGeometry(rect);
    return e;
}

inline QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QRect &rect)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setGeometry(rect);
    b->setAutoDefault(false);
    return b;
}

} // namespace payslips::bankwidgets
