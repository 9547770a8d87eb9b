/*
 * Checks the windows that report progress during long work: a general one, one for backups and one
 * for upgrades. The first two appear as soon as they are constructed and refuse to be closed from
 * the title bar, while the upgrade window starts hidden. New texts and bar values are painted once
 * processPendingMessages lets events through, so long work has to call it for the user to see any
 * movement.
 */
#include <gtest/gtest.h>

#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/TestSeam.h"
#include "data/forms/Progress.h"
#include "shell/forms/BackupProgress.h"
#include "shell/forms/UpgradeStatus.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <memory>

using platform::ui::closeFromTitleBar;

TEST(ProgressForm, IsAVisibleToolWindowWithoutACloseBox)
{
    auto form = std::make_unique<TProgressForm>();
    EXPECT_TRUE(form->isVisible()); // shown at creation, without blocking
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Status"));
    EXPECT_EQ(form->size(), QSize(350, 77));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(form->StatusLabel->text(),
              QStringLiteral("Korvel Lone is in the process of processing. Please wait ..."));
    EXPECT_TRUE(form->StatusLabel->wordWrap());
    EXPECT_EQ(form->Progress->minimum(), 0);
    EXPECT_EQ(form->Progress->value(), 0);
    EXPECT_EQ(form->Progress->step(), 1);

    // Leaving out the close box is not enough, since a close request can still arrive from the
    // keyboard or the system; the form must turn it down too.
    EXPECT_FALSE(closeFromTitleBar(*form));
    EXPECT_TRUE(form->isVisible());
}

namespace {

// Counts the paint events of the widget it is installed on. Returning false from the filter hands
// the event on, so the widget still paints normally.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

TEST(ProgressForm, RepaintsItsTextAndBarWhenALongRunLetsMessagesThrough)
{
    auto form = std::make_unique<TProgressForm>();
    // Deals with the paints from the first showing, so that both counters start from a quiet
    // window.
    platform::ui::processPendingMessages();
    PaintCounter label, bar;
    form->StatusLabel->installEventFilter(&label);
    form->Progress->installEventFilter(&bar);

    form->StatusLabel->setText(QStringLiteral("Ken volgnommers toe"));
    // Setting a text only schedules a paint; the count changes once events are processed.
    EXPECT_EQ(label.paints, 0);
    platform::ui::processPendingMessages();
    // At least one, because the platform may split or repeat paints.
    EXPECT_GE(label.paints, 1);

    form->Progress->setMaximum(3);
    // One step of 1 from 0 gives the value 1 checked below.
    form->Progress->stepIt();
    platform::ui::processPendingMessages();
    EXPECT_GE(bar.paints, 1);
    EXPECT_EQ(form->Progress->value(), 1);
}

TEST(BackupProgressForm, ShowsPayrollFileBarAndLog)
{
    QWidget dialog;
    auto *form = new TBackupProgressForm(&dialog); // owned by the restoring dialog
    EXPECT_TRUE(form->isVisible());
    // The form has a parent, which deletes it, yet it must be a window of its own and not sit
    // inside the dialog.
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Wag asseblief..."));
    EXPECT_EQ(form->size(), QSize(350, 151));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(closeFromTitleBar(*form));

    QStringList captions;
    for (QLabel *label : form->findChildren<QLabel *>())
        captions << label->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("Payroll :")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Filename :")));
    // Archive names come from outside: shown as plain text.
    form->StelselLabel->setText(QStringLiteral("<b>DEMO</b>_autobk_1.zip"));
    // Automatic format detection would take the tags as markup and show DEMO in bold without them.
    EXPECT_EQ(form->StelselLabel->textFormat(), Qt::PlainText);
    EXPECT_EQ(form->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(form->Progress->value(), 0);
}

TEST(FormUpgradeStatus, HasTheHeadingAndTwoHiddenLinesWithBars)
{
    TFormUpgradeStatus form;
    EXPECT_FALSE(form.isVisible()); // created at start, shown only while versions are applied
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Upgrade"));
    bool heading = false;
    for (QLabel *label : form.findChildren<QLabel *>())
        heading =
            heading ||
            label->text() ==
                QStringLiteral("UPGRADING FROM KORVEL LONE 2010  OR 2011 OR 2012 OR 2013 OR 2014 TO 2015");
    EXPECT_TRUE(heading);
    // The public pointers and the object names must lead to the same widgets.
    EXPECT_EQ(form.findChild<QLabel *>("Label1"), form.Label1);
    EXPECT_EQ(form.findChild<QLabel *>("Label2"), form.Label2);
    EXPECT_EQ(form.findChild<QProgressBar *>("ProgressBar1"), form.ProgressBar1);
    EXPECT_EQ(form.findChild<QProgressBar *>("ProgressBar2"), form.ProgressBar2);
    // isVisibleTo asks whether the widget would show if the form did. Plain isVisible is false for
    // the children of a hidden form and would prove nothing here.
    EXPECT_FALSE(form.Label1->isVisibleTo(&form));
    EXPECT_FALSE(form.ProgressBar2->isVisibleTo(&form));

    EXPECT_EQ(form.Label1->textFormat(), Qt::PlainText); // folder names from outside
}
