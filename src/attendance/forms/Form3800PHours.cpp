// The first clock screen's hours: the days of the register split into normal, overtime, double
// time and holiday hours, the day totals carried into the pay sheet, the overtime after the full
// hours, and the allowance example and the two help texts of the work procedures.

#include "attendance/forms/Form3800P.h"

#include "attendance/forms/Form3800PWidgets.h"

#include "attendance/logic/DayHours.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <vector>

using attendance::form3800p::confirmed;
using platform::ui::handleErrors;
using platform::ui::MessageKind;

namespace {

// The "Attendance" page's progress bar, at its first step once started.
class AttendanceProgress final : public attendance::ClockProgress
{
public:
    explicit AttendanceProgress(platform::ui::ProgressBar &bar) : bar_(bar) {}
    void start(int maximum) override
    {
        bar_.setRange(0, std::max(maximum, 0));
        bar_.setStep(1);
        bar_.setValue(std::min(1, std::max(maximum, 0)));
    }
    void step() override { bar_.stepIt(); }
    void reset() override { bar_.setValue(0); }

private:
    platform::ui::ProgressBar &bar_;
};

// Shown when the first is hidden, else hidden, all together.
void toggle(const std::vector<QWidget *> &widgets)
{
    const bool show = widgets.front()->isHidden();
    for (QWidget *w : widgets)
        w->setVisible(show);
}

} // namespace

void TForm3800P::connectHours()
{
    using attendance::Employees;
    for (QAction *all : {Calcworkinghours1, Calcworkinghours2})
        connect(all, &QAction::triggered, this, [this] { Calcworkinghours1Click(); });
    connect(BitBtn20, &QPushButton::clicked, this, [this] { Calcworkinghours1Click(); });
    connect(Determineworkingandovertimehoursanddeductlunchhoursforsingleperson1, &QAction::triggered, this,
            [this] { Determineworkingandovertimehoursanddeductlunchhoursforsingleperson1Click(); });
    for (QAction *recalc :
         {Determineovertimeafterworkingthefulltime1, Determineovertimeafterworkingthefulltime2})
        connect(recalc, &QAction::triggered, this, [this] { BitBtn21Click(); });
    connect(BitBtn21, &QPushButton::clicked, this, [this] { BitBtn21Click(); });
    connect(Recalchavethenormaltimenotexceededfulltime1, &QAction::triggered, this,
            [this] { Recalchavethenormaltimenotexceededfulltime1Click(); });
    connect(BitBtn23, &QPushButton::clicked, this, [this] { BitBtn23Click(); });
    connect(BitBtn22, &QPushButton::clicked, this, [this] { BitBtn22Click(); });
    connect(WorkProceduresButton, &QPushButton::clicked, this, [this] { WorkProceduresClick(); });
    connect(Step9HelpButton, &QPushButton::clicked, this, [this] { Step9HelpClick(); });
}

void TForm3800P::Calcworkinghours1Click()
{
    hoursCommand(attendance::Employees::Shown);
}

void TForm3800P::Determineworkingandovertimehoursanddeductlunchhoursforsingleperson1Click()
{
    hoursCommand(attendance::Employees::Current);
}

void TForm3800P::hoursCommand(attendance::Employees employees)
{
    // The allowance is asked for again until it is a number or the answer is No.
    std::optional<double> allowance;
    while (!allowance) {
        if (!confirmed(MessageKind::Warning,
                       "Bring into account - unpaid lunch hours + holidays + allowance? "))
            return;
        allowance = attendance::allowanceNumber(AllowanceEdit->text());
        if (!allowance)
            platform::ui::error(attendance::notAnIntegerValue(AllowanceEdit->text()));
    }
    AttendanceProgress progress(*ProgressBar2);
    const auto atZero = qScopeGuard([&progress] { progress.reset(); });
    handleErrors([&] {
        // Every setting converted before a row is written.
        const attendance::HoursRule rule = attendance::hoursRule(
            ClockLunchBox->currentIndex() == 1, LunchEdit->text(), LunchThresholdEdit->text(), *allowance);
        attendance::SplitDays(*Formdata, rule, progress, employees);
        progress.start(Formdata->Table16.recordCount());
        const std::optional<int> account = holidayAccountForTotals();
        if (!account)
            return;
        attendance::PostDayTotals(*Formdata, CheckBox9->isChecked(), *account, progress, employees);
    });
}

std::optional<int> TForm3800P::holidayAccountForTotals()
{
    if (!CheckBox9->isChecked())
        return 0;
    const int line = attendance::holidayAccountLine(HolidayAccountBox->currentIndex());
    if (line == 0) {
        platform::ui::showMessage(QStringLiteral("Please choose a holiday account and try again."));
        ProgressBar2->setValue(0);
        return std::nullopt;
    }
    return line;
}

void TForm3800P::BitBtn23Click()
{
    if (!confirmed(MessageKind::Warning, "Summarize day total only?"))
        return;
    AttendanceProgress progress(*ProgressBar2);
    const auto atZero = qScopeGuard([&progress] { progress.reset(); });
    handleErrors([&] {
        progress.start(Formdata->Table16.recordCount());
        const std::optional<int> account = holidayAccountForTotals();
        if (!account)
            return;
        attendance::PostDayTotals(*Formdata, CheckBox9->isChecked(), *account, progress);
    });
}

void TForm3800P::BitBtn21Click()
{
    recalcOvertime("Recalc overtime?");
}

void TForm3800P::Recalchavethenormaltimenotexceededfulltime1Click()
{
    recalcOvertime("Recalc overtime - normal time not exceeding full normal hours? ");
}

void TForm3800P::recalcOvertime(const char *question)
{
    std::optional<double> fullHours;
    // The full hours converted before the question.
    if (!handleErrors([&] { fullHours = attendance::settingNumber(FullHoursEdit->text()); }))
        return;
    if (!confirmed(MessageKind::Warning, question))
        return;
    handleErrors([&] { attendance::RecalcOvertime(Formdata->Table16, *fullHours); });
}

void TForm3800P::BitBtn22Click()
{
    toggle({AllowanceExampleLabel, AllowanceExampleText});
}

void TForm3800P::WorkProceduresClick()
{
    toggle(std::vector<QWidget *>(ProcedureHelpLabels.begin(), ProcedureHelpLabels.end()));
}

void TForm3800P::Step9HelpClick()
{
    toggle({Step9Memo});
}
