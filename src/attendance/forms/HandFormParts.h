#pragma once

// The widgets of the hand-register screens, placed at fixed positions and named as the screens'
// members are.

#include "platform/db/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"

#include <QLabel>
#include <QPushButton>

#include <initializer_list>

namespace attendance::parts {

template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

inline QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *b = named(new QPushButton(caption, parent), name);
    b->setGeometry(geometry);
    return b;
}

// A label of wrapped text from the top left, red when asked.
inline QLabel *label(QWidget *parent, const char *name, const QString &caption, const QRect &geometry,
                     bool red = false)
{
    auto *l = named(new QLabel(caption, parent), name);
    l->setGeometry(geometry);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (red)
        l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

inline platform::ui::DbNavigator *navigator(QWidget *parent, const char *name,
                                            platform::db::DataSource *source,
                                            std::initializer_list<platform::ui::NavButton> buttons,
                                            const QRect &geometry)
{
    auto *n = named(new platform::ui::DbNavigator(parent), name);
    n->setDataSource(source);
    n->setVisibleButtons(buttons);
    n->setGeometry(geometry);
    return n;
}

inline platform::ui::DbGrid *grid(QWidget *parent, const char *name, platform::db::DataSource *source,
                                  const QList<platform::ui::GridColumn> &columns, const QRect &geometry)
{
    auto *g = named(new platform::ui::DbGrid(parent), name);
    g->setDataSource(source);
    g->setColumns(columns);
    g->setGeometry(geometry);
    return g;
}

} // namespace attendance::parts
