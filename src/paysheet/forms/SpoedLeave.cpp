// The speed-entry screen's leave page ("Post to Leave File", "Don't use pay period Dates", "Reset
// page"), the column fills of the Quantities and PieceWork Hours pages and the multi dismissal of
// the pay-groups page.

#include "paysheet/forms/Spoed.h"

#include "paysheet/logic/SpeedEntryDismissal.h"
#include "paysheet/logic/SpeedEntryFills.h"
#include "paysheet/logic/SpeedEntryLeave.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using platform::ui::handleErrors;

void TSpoedForm::PostLeaveClick()
{
    handleErrors([this] {
        // A changeable copy, because postLeave may switch betaalOn off in it; the check box is set
        // from the copy afterwards.
        paysheet::SpeedFilterBoxes boxes = filterBoxes();
        // The two dates are passed along even when customDates is false and their boxes are
        // hidden, so the flag decides whether they mean anything.
        const paysheet::LeavePosting mode{.openingBalances = OpeningBalancesCheck->isChecked(),
                                          .customDates = NoPeriodDatesCheck->isChecked(),
                                          .begin = LeaveBeginDate->date(),
                                          .end = LeaveEndDate->date()};
        paysheet::postLeave(*Formdata, mode, boxes, dialogue());
        // The pass has rebuilt the filter already when it unticked "Betaal".
        const QSignalBlocker quiet(BetaalCheck);
        BetaalCheck->setChecked(boxes.betaalOn);
    });
}

// Ticking the box sets both dates to today, dropping what was typed there earlier, and shows them.
// Unticking hides them and leaves their values alone.
void TSpoedForm::NoPeriodDatesClick()
{
    const bool custom = NoPeriodDatesCheck->isChecked();
    if (custom) {
        LeaveBeginDate->setDate(today());
        LeaveEndDate->setDate(today());
    }
    for (QWidget *w : {static_cast<QWidget *>(LeaveBeginLabel), static_cast<QWidget *>(LeaveEndLabel),
                       static_cast<QWidget *>(LeaveBeginDate), static_cast<QWidget *>(LeaveEndDate)})
        w->setVisible(custom);
}

void TSpoedForm::ResetLeavePageClick()
{
    handleErrors([this] { paysheet::resetLeavePage(Formdata->Table16, dialogue()); });
}

void TSpoedForm::FillHoursWorkedClick()
{
    handleErrors([this] { paysheet::fillHoursWorked(Formdata->Table16, dialogue()); });
}

// Works on Table12, the employee master that the piece-work page lists, whereas
// FillHoursWorkedClick works on Table16.
void TSpoedForm::FillPieceWorkHoursClick()
{
    handleErrors([this] { paysheet::fillPieceWorkHours(Formdata->Table12, dialogue()); });
}

void TSpoedForm::FillAccountHoursClick()
{
    handleErrors([this] {
        // The chooser is a hook that may be unset; wireLeave then leaves the menu item disabled.
        if (!chooseAccountHours)
            return;
        platform::db::Dataset &paySheet = Formdata->Table16;
        QStringList captions;
        // The chooser gets ten captions in line order, Beskr1 to Beskr10 of the current record.
        // With the sheet closed or empty they are ten empty texts, so the positions still match
        // the lines.
        for (int line = 1; line <= 10; ++line)
            captions << (paySheet.active() && !paySheet.isEmpty()
                             ? paySheet.fieldByName(QStringLiteral("Beskr%1").arg(line)).asString()
                             : QString());
        const std::optional<paysheet::AccountHoursChoice> choice = chooseAccountHours(this, captions);
        // No choice made: the command ends before either table is touched.
        if (!choice)
            return;
        paysheet::combineAccountHours(paySheet, Formdata->Table12, DeeltalEdit->text(), *choice, dialogue());
    });
}

// The marked rows are turned into a plain list of employee numbers before the pass starts, so the
// pass does not depend on the grid's marks. With nothing marked it receives an empty list.
void TSpoedForm::MultiDismissalClick()
{
    handleErrors([this] {
        QList<int> marked;
        for (const QVariant &nommer : PayGroupsGrid->markedValues(QStringLiteral("Nommer")))
            marked << nommer.toInt();
        // Both lists start without a selection, so a status or reason that was not chosen arrives
        // as an empty text.
        const paysheet::DismissalChoice choice{.date = DismissalDate->date(),
                                               .status = ServiceStatusBox->currentText(),
                                               .equityReason = EquityReasonBox->currentText()};
        paysheet::dismissMarked(*Formdata, marked, choice, dialogue());
    });
}

void TSpoedForm::wireLeave()
{
    connect(PostLeaveButton, &QPushButton::clicked, this, [this] { PostLeaveClick(); });
    connect(NoPeriodDatesCheck, &QCheckBox::clicked, this, [this] { NoPeriodDatesClick(); });
    connect(MultiDismissalButton, &QPushButton::clicked, this, [this] { MultiDismissalClick(); });
    for (QWidget *w : {static_cast<QWidget *>(PostLeaveButton), static_cast<QWidget *>(NoPeriodDatesCheck),
                       static_cast<QWidget *>(MultiDismissalButton)})
        w->setEnabled(true);

    wireCommand("Resetpage1", &TSpoedForm::ResetLeavePageClick);
    wireCommand("Fillcolumnwithanumber1", &TSpoedForm::FillHoursWorkedClick);
    wireCommand("FillPieceWHrswithanumber1", &TSpoedForm::FillPieceWorkHoursClick);
    // Tested once, while the form is built: a chooser set after that does not enable the item for
    // this form.
    if (chooseAccountHours)
        wireCommand("Fillcolumnwithspecificaccounthours1", &TSpoedForm::FillAccountHoursClick);
}
