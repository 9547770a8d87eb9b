// The incentive window's bookings: "Post or Adjust  ETI  for employees and months selected above"
// and the hidden "Post ETI".

#include "returns/forms/ETI.h"
#include "returns/forms/ETIParts.h"

#include "returns/logic/EtiPosting.h"

#include "data/logic/ShellState.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace platform::ui;
using etiforms::askInformation;

namespace {

// The user and date put on a booking. Both booking commands call this inside the guarded call, so
// the values are read after the questions are answered, not when the window opens.
returns::EtiBookingStamp bookingStamp()
{
    return {data::shellState.Gebruiker, TFormETI::today()};
}

} // namespace

// Puts up the refusal itself, so callers just stop on false. Both commands test it last in their
// opening condition, so the message does not appear when there is no folder or data module.
bool TFormETI::bookingAdmitted()
{
    if (returns::etiPostingAdmits(data::shellState.AccessLevel))
        return true;
    error(QStringLiteral("Te lae wagwoord"));
    return false;
}

// Called once the posting has returned without an error being handled; true means it was done.
// Employees left unbooked produce a warning but still count as done, so the caller goes on to its
// closing message.
bool TFormETI::bookingShown(const returns::EtiPostingResult &result)
{
    // The views are reread before the outcome is tested, so the grids follow the tables after a
    // refused posting too.
    refreshViews();
    // A closed view is skipped. The result of this refresh is ignored, so a failure here does not
    // hide the outcome of the posting.
    handleErrors([] {
        for (platform::db::Table *view : {&Formdata->Table21, &Formdata->Table_ETIsummary})
            if (view->active())
                view->refresh();
    });
    if (!result.done) {
        error(result.message);
        return false;
    }
    if (result.summary)
        showSummaryTotals(*result.summary);
    if (!result.unbooked.empty())
        warning(returns::etiUnbookedText(result.unbooked));
    return true;
}

void TFormETI::BitBtn3Click()
{
    if (payrollFolder_.isEmpty() || !Formdata || !bookingAdmitted())
        return;
    // The second question comes up only after a Yes to the first; a No to either leaves everything
    // untouched.
    if (!askInformation(
            QStringLiteral("Adjust ETI to the new calculated or edited ETI values for the selected "
                           "months and selected employees?")) ||
        !askInformation(QStringLiteral(
            "Final Warning - ETI values will be adjusted according to selection. Are you sure?")))
        return;
    QString message;
    const std::optional<returns::EtiPostingRange> range =
        returns::etiPostingRange(Edit3->text(), Edit4->text(), Edit5->text(), Edit6->text(), &message);
    if (!range) {
        error(message);
        return;
    }
    // A value typed into a grid counts.
    if (!postPendingEdits())
        return;
    // Anything but a checked RadioButton2 books as a new month.
    const returns::EtiPostingKind kind =
        RadioButton2->isChecked() ? returns::EtiPostingKind::Correction : returns::EtiPostingKind::NewMonth;
    etiforms::WindowProgress progress(*this);
    returns::EtiPostingResult result;
    if (!handleErrors(
            [&] { result = returns::postEti(*Formdata, *range, kind, bookingStamp(), progress); }) ||
        !bookingShown(result))
        return;
    Button3->setEnabled(true);
    showMessage(QStringLiteral("Done"));
}

void TFormETI::BitBtn14Click()
{
    if (payrollFolder_.isEmpty() || !Formdata || !bookingAdmitted())
        return;
    if (!askInformation(QStringLiteral("Post ETI values for the SELECTED MONTH?")))
        return;
    if (!postPendingEdits())
        return;
    const int month = ComboBoxPostMonth->currentIndex() + 1; // none chosen: 0
    returns::EtiPostingResult result;
    if (!handleErrors([&] { result = returns::postEtiMonth(*Formdata, month, bookingStamp()); }) ||
        !bookingShown(result))
        return;
    showMessage(QStringLiteral("Done"));
}
