// The first clock screen's packing: "Reset and Process" and "Process sel. Data" (the punches
// into the attendance register, the day hours and counts into the pay sheet, the repeated times
// emptied, the raw clock report), "Reset Spoed ure", "Trim" and "Clear attendance from date".

#include "attendance/forms/Form3800P.h"

#include "attendance/forms/ClearAttendance.h"
#include "attendance/forms/Form3800PWidgets.h"

#include "attendance/logic/ClockReports.h"
#include "attendance/logic/ClockResets.h"
#include "attendance/logic/Packing.h"
#include "attendance/logic/PunchStatus.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QScopeGuard>

using attendance::form3800p::BarProgress;
using attendance::form3800p::confirmed;
using platform::ui::handleErrors;
using platform::ui::MessageKind;

namespace {

bool ask(const char *question)
{
    return confirmed(MessageKind::Information, question);
}

} // namespace

void TForm3800P::connectPacking()
{
    connect(ResetandProcess1, &QAction::triggered, this, [this] { ProcessClockData(ProcessMode::Full); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { ProcessClockData(ProcessMode::Full); });
    connect(Processseldate1, &QAction::triggered, this, [this] { ProcessClockData(ProcessMode::FromDate); });
    connect(BitBtn9, &QPushButton::clicked, this, [this] { ProcessClockData(ProcessMode::FromDate); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(BitBtn10, &QPushButton::clicked, this, [this] { TrimClockDataClick(); });
    connect(Resettodate2, &QAction::triggered, this, [this] { TrimClockDataClick(); });
    connect(Clearattendancefromdate1, &QAction::triggered, this, [this] { ClearAttendanceClick(); });
}

void TForm3800P::ProcessClockData(ProcessMode mode)
{
    const bool full = mode == ProcessMode::Full;
    TFormdata &dm = *Formdata;
    if (!ask("Process clock data?"))
        return;
    BarProgress progress(*ProgressBar1);
    attendance::PackingRun run;
    run.period = {PeriodBegin, PeriodEnd};
    run.start = full ? PeriodBegin : DateTimePicker2->date();
    run.week6 = full;
    run.stepCleanUp = full;
    run.progressHead = full ? 50 : 0;
    for (size_t i = 0; i < run.counts.size(); ++i)
        run.counts[i] = PieceWorkChecks[i]->isChecked();
    // The day grid of the records the filter shows now is emptied within the run's unit of work.
    if (full && ask("Reset all weeks of register?") && !handleErrors([&] {
            run.resetDayGrid = attendance::shownEmployees(dm.Table16);
            run.dayGridRecords = dm.Table16.recordCount();
        }))
        return;
    bool removed = false;
    {
        const auto atZero = qScopeGuard([&progress] { progress.reset(); });
        removed = handleErrors([&] {
            attendance::RemoveDoubleClockings(
                Tablekdata, attendance::doubleClockingMinutes(DoubleEdit->text()), progress);
        });
    }
    refreshPunches();
    if (!removed)
        return;
    if (full) {
        CheckBox6->setChecked(false);
        if (!handleErrors([&] {
                dm.Table16.setFilter({});
                dm.Table16.setFiltered(false);
            }))
            return;
        if (ask("Reset the attendance register?"))
            run.resetRegisters = [&dm, &run, &progress] {
                attendance::resetAllRegistersWithin(dm, run.period, progress);
            };
    }
    const bool packed =
        handleErrors([&] { attendance::PackPunches(dm, dm.TableRegister, Tablekdata, run, progress); });
    refreshClockTables();
    if (!packed) {
        progress.reset();
        return;
    }
    if (full)
        progress.reset();
    const bool saved = handleErrors([&] {
        attendance::clockDetailPdf(dm, full ? QStringLiteral("_RAW.pdf") : QStringLiteral("_RAW2.pdf"));
    });
    if (saved)
        platform::ui::showMessage(full ? QStringLiteral("Done") : QStringLiteral("Done!"));
}

void TForm3800P::Button3Click()
{
    if (!ask("Reset all weeks of register?"))
        return;
    BarProgress progress(*ProgressBar1);
    handleErrors([&] { attendance::ResetDayGrid(Formdata->Table16, progress); });
}

void TForm3800P::TrimClockDataClick()
{
    if (!ask("Trim Clock Data to Pay Period dates?"))
        return;
    BarProgress progress(*ProgressBar1);
    const auto atZero = qScopeGuard([&progress] { progress.reset(); });
    const bool trimmed = handleErrors([&] {
        attendance::TrimClockData(Tablekdata, {PeriodBegin, PeriodEnd}, progress);
    });
    refreshPunches();
    if (trimmed)
        platform::ui::showMessage(QStringLiteral("Done"));
}

void TForm3800P::ClearAttendanceClick()
{
    platform::ui::runModal<TFormClearAttendance>(this);
}
