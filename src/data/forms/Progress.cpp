/*
 * Builds a small status window with a message and a progress bar, which shows itself as the last
 * step of its constructor. The two helpers in the data namespace hold the window set-up and the
 * bar's look apart from the class.
 */
#include "data/forms/Progress.h"

#include "platform/ui/Window.h"

#include <QLabel>
#include <QVBoxLayout>

TProgressForm *ProgressForm = nullptr;

namespace data {

// A tool window without a close box, of a fixed client size, centred and shown at once.
void showAsToolWindow(QWidget &window, int width, int height)
{
    // Changing the flags rebuilds the window frame and hides a visible window, so this comes
    // before the close box is removed and the window shown.
    window.setWindowFlags(Qt::Tool);
    platform::ui::removeCloseBox(window);
    window.setFixedSize(width, height);
    platform::ui::centreOnScreen(window);
    window.show();
}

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

} // namespace data

TProgressForm::TProgressForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("Status"));

    StatusLabel =
        new QLabel(QStringLiteral("Korvel Lone is in the process of processing. Please wait ..."), this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setWordWrap(true);
    // Room for two wrapped lines plus 4 pixels.
    StatusLabel->setFixedHeight(2 * StatusLabel->fontMetrics().lineSpacing() + 4);
    Progress = data::thinBar(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StatusLabel);
    layout->addWidget(Progress);
    layout->addStretch();

    // Must be set before the call below shows the window; it keeps the focus where the user is
    // working.
    setAttribute(Qt::WA_ShowWithoutActivating);
    data::showAsToolWindow(*this, 350, 77);
}
