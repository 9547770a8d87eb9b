/*
 * Provides two small progress windows that show themselves from their constructors and do not
 * block the caller. Both build their labels and a thin bar first and then call showAsToolWindow,
 * which fixes the size, centres the window and shows it. The work runs in the caller, which has to
 * update the public widgets and let messages through for the window to repaint.
 */
#include "shell/forms/Progress.h"

#include "platform/ui/Window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// Starts null, and the constructor of TProgressForm does not set it; code that shares a window
// through it has to assign it.
TProgressForm *ProgressForm = nullptr;

namespace {

// A tool window without a close box, of a fixed client size, centred and shown at once.
void showAsToolWindow(QWidget &window, int width, int height)
{
    // This replaces the whole set of window flags and hides a visible window, so it has to come
    // before the close box is removed and before show.
    window.setWindowFlags(Qt::Tool);
    platform::ui::removeCloseBox(window);
    window.setFixedSize(width, height);
    platform::ui::centreOnScreen(window);
    window.show();
}

// The maximum is left at the bar's own default; a caller that counts something sets the range
// itself.
platform::ui::ProgressBar *thinBar(QWidget *parent)
{
    auto *bar = new platform::ui::ProgressBar(parent);
    bar->setObjectName(QStringLiteral("Progress"));
    bar->setTextVisible(false);
    bar->setFixedHeight(12);
    bar->setMinimum(0);
    bar->setValue(0);
    bar->setStep(1);
    return bar;
}

} // namespace

TProgressForm::TProgressForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("Status"));

    StatusLabel =
        new QLabel(QStringLiteral("Korvel Lone is in the process of processing. Please wait ..."), this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setWordWrap(true);
    // Room for two wrapped lines: a line spacing of 13 gives a height of 30. The fixed height
    // keeps the bar in place when the text changes.
    StatusLabel->setFixedHeight(2 * StatusLabel->fontMetrics().lineSpacing() + 4);
    Progress = thinBar(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StatusLabel);
    layout->addWidget(Progress);
    layout->addStretch();

    // Has to be set before the window is shown, which the next call does; it leaves the focus
    // where the user was working.
    setAttribute(Qt::WA_ShowWithoutActivating);
    showAsToolWindow(*this, 350, 77);
}

TBackupProgressForm::TBackupProgressForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BackupProgressForm"));
    setWindowTitle(QStringLiteral("Wag asseblief..."));

    auto *payroll = new QLabel(QStringLiteral("Payroll :"), this);
    StelselLabel = new QLabel(this);
    StelselLabel->setObjectName(QStringLiteral("StelselLabel"));
    StelselLabel->setTextFormat(Qt::PlainText);
    auto *file = new QLabel(QStringLiteral("Filename :"), this);
    LeerLabel = new QLabel(this);
    LeerLabel->setObjectName(QStringLiteral("LeerLabel"));
    LeerLabel->setTextFormat(Qt::PlainText);
    Progress = thinBar(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *layout = new QGridLayout(this);
    layout->addWidget(payroll, 0, 0);
    layout->addWidget(StelselLabel, 0, 1);
    layout->addWidget(file, 1, 0);
    layout->addWidget(LeerLabel, 1, 1);
    layout->addWidget(Progress, 2, 0, 1, 2);
    layout->addWidget(Memo1, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    showAsToolWindow(*this, 350, 151);
}
