/*
 * Connects the period posting to the screen. run() puts the user, the access level and the commit
 * hook into the options and hands postPeriod two interfaces: a progress screen and this object as
 * its dialogue. Messages and questions come back through tell and askYesNo, progress through
 * ScreenPostingProgress, whose QPointers turn null when a widget is destroyed, so a missing widget
 * is passed over.
 */
#include "payrun/forms/PeriodPostingCommand.h"

#include "data/logic/ShellState.h"

#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QLabel>

namespace payrun {

namespace {

platform::ui::MessageKind kindOf(PostingMessage kind)
{
    switch (kind) {
    case PostingMessage::Plain:
        return platform::ui::MessageKind::Plain;
    case PostingMessage::Information:
        return platform::ui::MessageKind::Information;
    case PostingMessage::Warning:
        return platform::ui::MessageKind::Warning;
    case PostingMessage::Error:
        // Error shares the return below the switch, so a value outside the listed kinds is shown
        // as an error too.
        break;
    }
    return platform::ui::MessageKind::Error;
}

} // namespace

ScreenPostingProgress::ScreenPostingProgress(platform::ui::ProgressBar *bar, QLabel *status, QWidget *photo)
    : bar_(bar), status_(status), photo_(photo)
{
}

void ScreenPostingProgress::showProgress(int maximum)
{
    if (!bar_)
        return;
    bar_->setRange(0, maximum);
    bar_->setStep(1);
    // qMin keeps the value inside the range: maximum 40 starts the bar at 1, maximum 0 at 0.
    bar_->setValue(qMin(1, maximum));
    bar_->show();
}

void ScreenPostingProgress::stepProgress()
{
    if (bar_)
        bar_->stepIt();
}

void ScreenPostingProgress::hideProgress()
{
    if (bar_)
        bar_->hide();
}

void ScreenPostingProgress::showStatus(const QString &text)
{
    if (status_) {
        status_->setText(text);
        status_->show();
    }
    // Runs without a label as well, so the window can repaint while the posting holds the thread.
    platform::ui::processPendingMessages();
}

void ScreenPostingProgress::hideStatus()
{
    if (status_)
        status_->hide();
}

void ScreenPostingProgress::suspendPhoto()
{
    if (photo_)
        photo_->setUpdatesEnabled(false);
}

void ScreenPostingProgress::restorePhoto()
{
    if (photo_) {
        photo_->setUpdatesEnabled(true);
        photo_->update();
    }
}

PostingResult PeriodPostingCommand::run()
{
    PostingOptions options;
    options.accessLevel = data::shellState.AccessLevel;
    options.user = data::shellState.Gebruiker;
    options.beforeCommit = beforeCommit;
    return postPeriod(dm_, options, screen_, *this);
}

void PeriodPostingCommand::tell(PostingMessage kind, const QString &text)
{
    platform::ui::ask({.kind = kindOf(kind), .text = text, .buttons = platform::ui::Buttons::Ok});
}

bool PeriodPostingCommand::askYesNo(PostingMessage kind, const QString &text)
{
    // An answer other than Yes counts as a refusal.
    return platform::ui::ask({.kind = kindOf(kind), .text = text, .buttons = platform::ui::Buttons::YesNo}) ==
           platform::ui::Answer::Yes;
}

} // namespace payrun
