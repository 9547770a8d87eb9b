#pragma once

// The small builders and helpers the incentive window's files share.

#include "returns/logic/EtiSummary.h"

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

inline QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace etiforms
