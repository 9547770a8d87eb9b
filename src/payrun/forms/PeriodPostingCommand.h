#pragma once

// The period posting run from the pay sheet: its questions and messages shown through the
// user-interface seam, its progress on the screen's bar and status label.
//
//   payrun::ScreenPostingProgress screen(ProgressBar1, Label97);
//   payrun::PeriodPostingCommand(*Formdata, screen).run();
//
// The user and access level are those of data::shellState; data::shellState.PostConfirmed
// tells the caller whether the period was posted.

#include "payrun/logic/PeriodPosting.h"

#include <QPointer>

#include <functional>

class QLabel;
class TFormdata;
class QWidget;

namespace platform::ui {
class ProgressBar;
}

namespace payrun {

// The posting's progress on a bar and a label; the photo, when there is one, is not redrawn
// while the posting runs.
class ScreenPostingProgress : public PostingScreen
{
public:
    ScreenPostingProgress(platform::ui::ProgressBar *bar, QLabel *status, QWidget *photo = nullptr);

    void showProgress(int maximum) override;
    void stepProgress() override;
    void hideProgress() override;
    void showStatus(const QString &text) override;
    void hideStatus() override;
    void suspendPhoto() override;
    void restorePhoto() override;

private:
    QPointer<platform::ui::ProgressBar> bar_;
    QPointer<QLabel> status_;
    QPointer<QWidget> photo_;
};

class PeriodPostingCommand : public PostingDialogue
{
public:
    PeriodPostingCommand(TFormdata &dm, PostingScreen &screen) : dm_(dm), screen_(screen) {}

    // Runs inside the unit of work after the posted pay sheets are written, before the commit.
    std::function<void()> beforeCommit;

    PostingResult run();

    void tell(PostingMessage kind, const QString &text) override;
    bool askYesNo(PostingMessage kind, const QString &text) override;

private:
    TFormdata &dm_;
    PostingScreen &screen_;
};

} // namespace payrun
