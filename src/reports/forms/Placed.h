#pragma once

// The windows of this folder are laid out by hand: each control made with its component name
// and put at its place.
//
//   auto *box = reports::forms::named(new QLineEdit(group), "Edit1");
//   reports::forms::label(group, "Label1", QStringLiteral("From"), QRect(12, 26, 40, 20));

#include "platform/db/DataSource.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>

#include <initializer_list>

namespace reports::forms {

template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

inline QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &at)
{
    auto *l = named(new QLabel(text, parent), name);
    l->setGeometry(at);
    return l;
}

inline QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &at)
{
    auto *b = named(new QPushButton(caption, parent), name);
    b->setGeometry(at);
    return b;
}

inline platform::ui::DbNavigator *navigator(QWidget *parent, const char *name,
                                            platform::db::DataSource *source,
                                            std::initializer_list<platform::ui::NavButton> buttons,
                                            const QRect &at)
{
    auto *n = named(new platform::ui::DbNavigator(parent), name);
    n->setDataSource(source);
    n->setVisibleButtons(buttons);
    n->setGeometry(at);
    return n;
}

inline platform::ui::DbGrid *grid(QWidget *parent, const char *name, platform::db::DataSource *source,
                                  const QList<platform::ui::GridColumn> &columns, const QRect &at)
{
    auto *g = named(new platform::ui::DbGrid(parent), name);
    g->setDataSource(source);
    g->setColumns(columns);
    g->setGeometry(at);
    return g;
}

// A navigator's buttons for a table edited by hand.
inline const std::initializer_list<platform::ui::NavButton> kEditingButtons = {
    platform::ui::NavButton::First, platform::ui::NavButton::Prior,  platform::ui::NavButton::Next,
    platform::ui::NavButton::Last,  platform::ui::NavButton::Insert, platform::ui::NavButton::Delete,
    platform::ui::NavButton::Post,  platform::ui::NavButton::Cancel};

// A look-up box over a list by its key field.
inline platform::ui::DbLookupComboBox *
lookup(QWidget *parent, const char *name, platform::db::DataSource *list, const QString &key, const QRect &at)
{
    auto *box = named(new platform::ui::DbLookupComboBox(parent), name);
    box->setListSource(list);
    box->setKeyField(key);
    box->setGeometry(at);
    return box;
}

} // namespace reports::forms
