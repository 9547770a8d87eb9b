#pragma once

// Building blocks of the employee master form's pages.

#include "platform/db/DataSource.h"

#include <QGridLayout>
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace employees::form {

// A caption beside a field, shown as plain text.
inline QLabel *caption(const QString &text, QWidget *parent, const QString &name = {})
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// A note: plain text that wraps.
inline QLabel *note(const QString &text, QWidget *parent, const QString &name = {})
{
    QLabel *label = caption(text, parent, name);
    label->setWordWrap(true);
    return label;
}

// A data-aware control named name, bound to field of source.
template <class Control>
Control *bound(QWidget *parent, const QString &name, platform::db::DataSource *source, const QString &field)
{
    auto *control = new Control(parent);
    control->setObjectName(name);
    control->setDataSource(source);
    control->setDataField(field);
    return control;
}

// Caption and control in one row of a grid, at the column pair col (0, 1, ...).
inline void addField(QGridLayout *grid, int row, int col, QLabel *label, QWidget *control)
{
    grid->addWidget(label, row, col * 2);
    grid->addWidget(control, row, col * 2 + 1);
    label->setBuddy(control);
}

// Read-only fields are grey (silver), editable ones white.
inline void setGrey(QWidget *control, bool grey)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, grey ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
    control->setPalette(palette);
}

} // namespace employees::form
