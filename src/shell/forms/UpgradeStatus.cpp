/*
 * Builds the upgrade window: a fixed heading above two pairs of a text line and a progress bar. It
 * holds no upgrade logic; outside code drives the public labels and bars. The pairs start hidden,
 * and hidden widgets take no room in a layout, so the minimum size and the closing stretch keep
 * the window steady as they come and go.
 */
#include "shell/forms/UpgradeStatus.h"

#include "platform/ui/Window.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

// The constructor does not set this, so the code that creates the window must assign it; the
// start-up code tests it for null.
TFormUpgradeStatus *FormUpgradeStatus = nullptr;

namespace {

QLabel *line(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // Keeps markup characters in a name from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}

// Sets no maximum, because the number of steps is known only when a payroll run or table starts.
platform::ui::ProgressBar *bar(const QString &name, QWidget *parent)
{
    auto *progress = new platform::ui::ProgressBar(parent);
    progress->setObjectName(name);
    progress->setMinimum(0);
    progress->setValue(0);
    progress->hide();
    return progress;
}

} // namespace

TFormUpgradeStatus::TFormUpgradeStatus(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormUpgradeStatus"));
    setWindowTitle(QStringLiteral("Upgrade"));

    auto *heading = new QLabel(
        QStringLiteral("UPGRADING FROM KORVEL LONE 2010  OR 2011 OR 2012 OR 2013 OR 2014 TO 2015"), this);
    heading->setObjectName(QStringLiteral("Label3"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    Label1 = line(QStringLiteral("Label1"), this);
    ProgressBar1 = bar(QStringLiteral("ProgressBar1"), this);
    Label2 = line(QStringLiteral("Label2"), this);
    ProgressBar2 = bar(QStringLiteral("ProgressBar2"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addSpacing(8);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->addSpacing(8);
    layout->addWidget(Label2);
    layout->addWidget(ProgressBar2);
    layout->addStretch();
    // The fixed line is shown whole.
    setMinimumSize(std::max(560, layout->totalMinimumSize().width()), 170);
    platform::ui::centreOnScreen(*this);
}
