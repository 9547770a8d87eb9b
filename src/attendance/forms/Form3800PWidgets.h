#pragma once

// The small makers of the first clock screen's widgets, shared by the files of its pages.

#include "attendance/logic/ClockWork.h"
#include "attendance/logic/Packing.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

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

inline platform::ui::GridColumn column(const char *field, const char *title = "", int width = 0,
                                       bool readOnly = false)
{
    return platform::ui::GridColumn{text(field), text(title), width, readOnly};
}

// Hours with two decimals (or as many as asked) in the regional format ("#0.00"); an empty
// field shows nothing.
platform::ui::GridColumn hoursColumn(const char *field, const char *title = "", int width = 0,
                                     bool readOnly = false, int decimals = 2);

// The "Procedure" page's progress bar as a command steps it (from 0, or from where a pass sets it).
class BarProgress final : public attendance::PackingProgress
{
public:
    explicit BarProgress(platform::ui::ProgressBar &bar) : bar_(bar) {}
    void start(int maximum) override { startAt(maximum, 0); }
    void startAt(int maximum, int position) override
    {
        bar_.setRange(0, std::max(maximum, 0));
        bar_.setStep(1);
        bar_.setValue(position);
    }
    void step() override { bar_.stepIt(); }
    void reset() override { bar_.setValue(0); }

private:
    platform::ui::ProgressBar &bar_;
};

// No progress shown: the quiet form of a command.
class NoProgress final : public attendance::ClockProgress
{
public:
    void start(int) override {}
    void step() override {}
    void reset() override {}
};

// Yes and No; true on Yes.
inline bool confirmed(platform::ui::MessageKind icon, const char *question)
{
    return platform::ui::ask({.kind = icon,
                              .text = QString::fromUtf8(question),
                              .buttons = platform::ui::Buttons::YesNo}) == platform::ui::Answer::Yes;
}

} // namespace attendance::form3800p
