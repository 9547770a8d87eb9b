// The returns dialog's page "Payment history": the posted history unlocked for editing after a
// log-in, and its certificate codes set again from the pay-account setup.

#include "returns/forms/Joernl.h"

#include "returns/logic/HistoryRecode.h"

#include "data/logic/ShellState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform::ui;
using platform::db::DataSource;

void TTabbedJoernaalDlg::setHistoryColour(bool white)
{
    QPalette colours = DBGrid2->palette();
    colours.setColor(QPalette::Base, white ? QColor(Qt::white) : QColor(192, 192, 192));
    DBGrid2->setPalette(colours);
}

// Sets everything that depends on the lock in one place: the grid, its colour and the two
// navigators, of which one is shown at a time. FormClose calls it with false to lock the page
// again.
void TTabbedJoernaalDlg::setHistoryEditable(bool editable)
{
    DBGrid2->setReadOnly(!editable);
    DBNavigator2->setVisible(!editable);
    DBNavigator3->setVisible(editable);
    setHistoryColour(editable);
}

bool TTabbedJoernaalDlg::logInToEdit()
{
    // showLogIn is a hook that may be unset; without it nobody can unlock the history. Any result
    // but 1 ends the attempt without a message, whereas a level such as 4 is refused with one.
    if (!showLogIn || showLogIn(this) != 1)
        return false;
    // The dialog is opened at levels 3 and 5 only; a log-in may have changed the user.
    const int level = data::shellState.AccessLevel;
    if (level != 3 && level != 5) {
        error(lang(QStringLiteral("Access level too low"), QStringLiteral("Te lae wagwoord")));
        return false;
    }
    return true;
}

void TTabbedJoernaalDlg::BitBtn2Click()
{
    const bool unlocked = logInToEdit();
    if (unlocked)
        setHistoryEditable(true);
    setHistoryColour(true);
}

void TTabbedJoernaalDlg::SpeedButton1Click()
{
    if (ask({.kind = MessageKind::Warning,
             .text = lang(QStringLiteral("Tax codes is going to be edited - Are you sure ?"),
                          QStringLiteral("Belasting kodes word gewysig.  Is u seker ?")),
             .buttons = Buttons::YesNo}) != Answer::Yes)
        return;
    if (!logInToEdit())
        return;
    TFormdata &dm = *Formdata;
    handleErrors([&] {
        DataSource21->post();
        // The codes are read from the account setup once, before the history is walked, so every
        // row is recoded from the same set.
        const std::map<int, returns::AccountCodes> codes = returns::payLineCodes(dm.Table1);
        const int rows = dm.Table21.recordCount();
        // A maximum of 0 would turn the bar into Qt's endless busy indicator, so an empty history
        // gets a range of 0 to 1.
        ProgressBar1->setRange(0, std::max(rows, 1));
        ProgressBar1->setValue(0);
        returns::recodeHistory(dm.Table21, codes, [&](int done) {
            // QProgressBar ignores a value above its maximum, so the count is capped: with 200
            // rows, a count of 201 shows as 200.
            ProgressBar1->setValue(std::min(done, ProgressBar1->maximum()));
            processPendingMessages();
        });
    });
    // Stands outside handleErrors so that the bar is also emptied after a run that failed halfway.
    ProgressBar1->setValue(0);
}
