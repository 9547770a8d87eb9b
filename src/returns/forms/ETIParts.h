#pragma once

// The small builders the incentive window's files share.

#include <QPushButton>
#include <QString>

namespace etiforms {

inline QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace etiforms
