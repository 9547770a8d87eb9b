#pragma once

// The small builders and helpers the incentive window's files share.

#include "returns/logic/EtiSummary.h"

#include "platform/ui/Seam.h"

#include <QPushButton>
#include <QString>

class TFormETI;

namespace etiforms {

// The window's progress caption and bar (ProgressLabel, ProgressBar1) for a long command.
class WindowProgress : public returns::EtiProgress
{
public:
    explicit WindowProgress(TFormETI &window) : window_(window) {}
    void begin(const QString &caption) override;
    void end() override;

private:
    TFormETI &window_;
};

// A Yes/No question of its kind; true for Yes.
inline bool askYesNoAs(platform::ui::MessageKind kind, const QString &text)
{
    using platform::ui::Answer;
    return platform::ui::ask({.kind = kind, .text = text, .buttons = platform::ui::Buttons::YesNo}) ==
           Answer::Yes;
}

inline bool askInformation(const QString &text)
{
    return askYesNoAs(platform::ui::MessageKind::Information, text);
}

inline QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace etiforms
