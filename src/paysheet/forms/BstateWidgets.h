#pragma once

// Small builders for the pay-sheet screen's controls, placed at fixed positions as the screen's
// design has them. Every control carries its component name as objectName.

#include "platform/db/DataSource.h"
#include "platform/ui/DataControls.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QToolButton>

namespace paysheet::widgets {

// The colours of the design: read-only boxes grey, the employee's name aqua.
inline const QColor kReadOnlyGrey(0xD4, 0xD0, 0xC8);
inline const QColor kAqua(0x00, 0xFF, 0xFF);

template <class W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

inline void setBase(QWidget *widget, const QColor &colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, colour);
    widget->setPalette(p);
}

// Read-only, grey and outside the tab order.
inline void greyBox(QWidget *box)
{
    setBase(box, kReadOnlyGrey);
    box->setFocusPolicy(Qt::ClickFocus);
}

inline QFrame *panel(QWidget *parent, const QString &name, const QRect &rect, bool raised = true)
{
    auto *frame = named(new QFrame(parent), name);
    frame->setFrameShape(raised ? QFrame::Panel : QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setGeometry(rect);
    frame->setAutoFillBackground(true); // panels lying over one another hide what is behind
    return frame;
}

inline QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &rect,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = named(new QLabel(text, parent), name);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(alignment);
    l->setGeometry(rect);
    return l;
}

inline platform::ui::DbEdit *dbEdit(QWidget *parent, const QString &name, platform::db::DataSource *source,
                                    const QString &field, const QRect &rect, bool readOnly = false)
{
    auto *e = named(new platform::ui::DbEdit(parent), name);
    e->setDataSource(source);
    e->setDataField(field);
    e->setGeometry(rect);
    if (readOnly) {
        e->setReadOnly(true);
        greyBox(e);
    }
    return e;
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

inline QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text, const QRect &rect)
{
    auto *b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setGeometry(rect);
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

inline QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &text, const QRect &rect)
{
    auto *c = named(new QCheckBox(text, parent), name);
    c->setGeometry(rect);
    return c;
}

// "Name", "Name2" ... "Name10": the design's names of a control per line.
inline QString lineName(const char *stem, int line)
{
    return line == 1 ? QString::fromUtf8(stem) : QString::fromUtf8(stem) + QString::number(line);
}

// The pay sheet's balance field of deduction line 1 to 10: Bal9, Bal10, then Bal1 to Bal8.
inline QString balanceField(int line)
{
    return QStringLiteral("Bal%1").arg(line <= 2 ? line + 8 : line - 2);
}

} // namespace paysheet::widgets
