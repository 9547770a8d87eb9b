#pragma once

// The windows of this folder are laid out by hand: each control made with its component name
// and put at its place.
//
//   auto *box = reports::forms::named(new QLineEdit(group), "Edit1");
//   reports::forms::label(group, "Label1", QStringLiteral("From"), QRect(12, 26, 40, 20));

#include <QLabel>
#include <QRect>
#include <QString>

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

} // namespace reports::forms
