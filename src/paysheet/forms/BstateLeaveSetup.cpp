// "Leave Setup": the five boxes that choose the leave-hour columns, kept in PieceWorkSetup.ini
// and published as PieceWorkOptions.

#include "paysheet/forms/Bstate.h"

#include "paysheet/logic/LeaveSetup.h"
#include "paysheet/logic/ScreenSettings.h"

#include "data/logic/PaySheetState.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"

#include <QCheckBox>
#include <QFrame>

void TFormbstaat::loadLeaveSetup()
{
    const QString folder = paysheet::payrollFolder();
    const paysheet::LeaveSetup setup = paysheet::readLeaveSetup(folder);
    // Setting a box sends no click, so loading writes nothing.
    for (size_t i = 0; i < setup.boxes.size(); ++i)
        LeaveBoxes[i]->setChecked(setup.boxes[i]);
    LeaveHoursPanel->setVisible(setup.boxes[0]);
    data::paySheetState.PieceWorkOptions = paysheet::computeLeaveFlags(folder);
}

void TFormbstaat::LeaveSetupClick(QCheckBox *box)
{
    if (box == LeaveBoxes[0])
        LeaveHoursPanel->setVisible(box->isChecked());
    saveLeaveSetup();
}

void TFormbstaat::writeLeaveBoxes()
{
    paysheet::LeaveSetup setup;
    for (size_t i = 0; i < setup.boxes.size(); ++i)
        setup.boxes[i] = LeaveBoxes[i]->isChecked();
    paysheet::writeLeaveSetup(paysheet::payrollFolder(), setup);
}

void TFormbstaat::saveLeaveSetup()
{
    platform::ui::handleErrors([this] {
        writeLeaveBoxes();
        data::paySheetState.PieceWorkOptions = paysheet::computeLeaveFlags(paysheet::payrollFolder());
        // Every record's leave hours again, with the new flags.
        if (Formdata->Table16.active())
            Formdata->Table16.refresh();
    });
}
