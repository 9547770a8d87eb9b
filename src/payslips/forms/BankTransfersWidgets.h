#pragma once

// Small builders for the bank tab's controls, placed at fixed positions. Every control carries
// its component name as objectName.

#include "platform/ui/DataControls.h"

#include <QColor>
#include <QComboBox>
#include <QDate>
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

// A caption and its box in one row: the label at x, the box at boxX.
inline QLineEdit *field(QWidget *page, const QString &name, const QString &caption, int x, int boxX, int y,
                        int width, const QString &text)
{
    label(page, name + QStringLiteral("Label"), caption, {x, y + 2, boxX - x - 4, 18});
    QLineEdit *edit = lineEdit(page, name, {boxX, y, width, 22});
    edit->setText(text);
    return edit;
}

// The same with the label at 12.
inline QLineEdit *field(QWidget *page, const QString &name, const QString &caption, int boxX, int y,
                        int width, const QString &text)
{
    return field(page, name, caption, 12, boxX, y, width, text);
}

inline platform::ui::DateEdit *datePicker(QWidget *page, const QString &name, const QRect &rect,
                                          const QDate &day)
{
    auto *picker = named(new platform::ui::DateEdit(page), name);
    picker->setGeometry(rect);
    picker->setDate(day);
    return picker;
}

// A list with nothing chosen; typable lets the user type a value of his own.
inline QComboBox *choice(QWidget *page, const QString &name, const QStringList &items, bool typable,
                         const QRect &rect)
{
    auto *box = named(new QComboBox(page), name);
    box->setEditable(typable);
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setGeometry(rect);
    return box;
}

} // namespace payslips::bankwidgets
