#pragma once

// The small builders the returns dialog's page files share.

#include "platform/ui/DataControls.h"

#include <QLabel>
#include <QPushButton>
#include <QString>

namespace returnsforms {

// A caption that shows its text as plain text.
inline QLabel *plainLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

inline QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// An edit over one field of a data source.
inline platform::ui::DbEdit *fieldEdit(const QString &name, platform::db::DataSource *source,
                                       const QString &field, QWidget *parent)
{
    auto *edit = new platform::ui::DbEdit(parent);
    edit->setObjectName(name);
    edit->setDataSource(source);
    edit->setDataField(field);
    return edit;
}

} // namespace returnsforms
