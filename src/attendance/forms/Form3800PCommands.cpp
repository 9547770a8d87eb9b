// The first clock screen's commands: the calendar, the time slots, the three resets, the name
// fill, the backup counter, the holiday account display, the manuals and the tutorial videos.

#include "attendance/forms/Form3800P.h"

#include "attendance/forms/Form3800PWidgets.h"

#include "attendance/logic/ClockResets.h"
#include "attendance/logic/ClockWork.h"
#include "attendance/logic/Punches.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Launcher.h"
#include "platform/core/Paths.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

using attendance::form3800p::BarProgress;
using attendance::form3800p::confirmed;
using platform::ui::handleErrors;
using platform::ui::MessageKind;

namespace {

void openOutside(const QString &pathOrUrl)
{
    QString failure;
    if (!platform::core::launcher().openDocument(pathOrUrl, &failure))
        platform::ui::error(failure);
}

} // namespace

void TForm3800P::connectCommands()
{
    connect(FridaysButton, &QPushButton::clicked, this, [this] { FridaysClick(); });
    connect(FillNormalHoursButton, &QPushButton::clicked, this, [this] { FillNormalHoursClick(); });
    connect(DefaultTimeSlotsButton, &QPushButton::clicked, this, [this] { DefaultTimeSlotsClick(); });
    connect(Resetattendanceregisterofall1, &QAction::triggered, this, [this] { ResetAllRegistersClick(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { ResetAllRegistersClick(); });
    connect(Resetattendanceregisterofcurrentperson1, &QAction::triggered, this,
            [this] { ResetWorkerRegisterClick(); });
    connect(ResetWorkerButton, &QPushButton::clicked, this, [this] { ResetWorkerRegisterClick(); });
    connect(ResetClockDataButton, &QPushButton::clicked, this, [this] { ResetClockDataClick(); });
    connect(Resetalldata1, &QAction::triggered, this, [this] { ResetClockDataClick(); });
    connect(Fillnames1, &QAction::triggered, this, [this] { FillNamesClick(); });
    connect(FillNamesButton, &QPushButton::clicked, this, [this] { FillNamesClick(); });
    connect(CounterEdit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { CounterMenu->popup(CounterEdit->mapToGlobal(at)); });
    connect(CounterMenu->actions().constFirst(), &QAction::triggered, this,
            [this] { ResettheCounterClick(); });
    connect(ResetCounterButton, &QPushButton::clicked, this, [this] { ResetCounterClick(); });
    connect(ResetCounter1, &QAction::triggered, this, [this] { ResetCounterClick(); });
    connect(CheckBox9, &QCheckBox::clicked, this, [this] { CheckBox9Click(); });
    connect(HolidayAccountBox, &QComboBox::activated, this, [this] { HolidayAccountChange(); });

    using attendance::ClockManual;
    connect(MountedScannerButton, &QPushButton::clicked, this,
            [this] { ManualClick(ClockManual::MountedScanner); });
    connect(PortableScannerButton, &QPushButton::clicked, this,
            [this] { ManualClick(ClockManual::PortableScanner); });
    connect(FacialScannerButton, &QPushButton::clicked, this,
            [this] { ManualClick(ClockManual::FacialScanner); });
    for (int step = 1; step <= 9; ++step)
        connect(VideoButtons[size_t(step - 1)], &QPushButton::clicked, this,
                [this, step] { VideoClick(attendance::videoOfStep(step)); });
    connect(ClockDataVideoButton, &QPushButton::clicked, this,
            [this] { VideoClick(attendance::ClockVideo::ClockData); });
}

void TForm3800P::FridaysClick()
{
    handleErrors([this] { fillPayPeriodCalendar(attendance::HolidayMode::Friday); });
    DateTimePicker2->setDate(today());
    WeekToPrintBox->setCurrentIndex(0);
    readClockDriver();
}

void TForm3800P::FillNormalHoursClick()
{
    if (!confirmed(MessageKind::Confirmation, "Fill normal hours?"))
        return;
    handleErrors([this] {
        attendance::fillNormalHours(Formdata->TableBSUre, StartingTimePicker->time(),
                                    ClosingTimePicker->time(), ClockLunchBox->currentIndex() == 1,
                                    LunchEdit->text());
    });
}

void TForm3800P::DefaultTimeSlotsClick()
{
    if (!confirmed(MessageKind::Confirmation, "Reset current Time Slots to default times?"))
        return;
    const attendance::TimeSlots t = attendance::defaultTimeSlots();
    const std::array<QTime, 8> times{t.in1From,  t.in1To,  t.in2From,  t.in2To,
                                     t.out1From, t.out1To, t.out2From, t.out2To};
    for (size_t i = 0; i < times.size(); ++i)
        TimeSlotPickers[i]->setTime(times[i]);
}

void TForm3800P::ResetAllRegistersClick()
{
    if (!confirmed(MessageKind::Information, "Reset the attendance register?"))
        return;
    BarProgress progress(*ProgressBar1);
    const auto atZero = qScopeGuard([&progress] { progress.reset(); });
    handleErrors([&] { attendance::ResetAllRegisters(*Formdata, {PeriodBegin, PeriodEnd}, progress); });
}

void TForm3800P::ResetWorkerRegisterClick()
{
    handleErrors([this] { attendance::ResetWorkerRegister(*Formdata, {PeriodBegin, PeriodEnd}); });
}

void TForm3800P::ResetClockDataClick()
{
    if (!confirmed(MessageKind::Information, "Reset clock data?"))
        return;
    BarProgress progress(*ProgressBar1);
    const auto atZero = qScopeGuard([&progress] { progress.reset(); });
    const bool done =
        handleErrors([&] { attendance::ResetClockData(*Formdata, platform::core::homeFolder(), progress); });
    refreshClockTables();
    if (done)
        platform::ui::showMessage(QStringLiteral("Done"));
}

void TForm3800P::refreshClockTables()
{
    TFormdata &dm = *Formdata;
    for (platform::db::Dataset *table : {static_cast<platform::db::Dataset *>(&Tablekdata),
                                         static_cast<platform::db::Dataset *>(&dm.Tableklokdetail),
                                         static_cast<platform::db::Dataset *>(&dm.TableRegister)})
        handleErrors([table] {
            if (table->active())
                table->refresh();
        });
}

void TForm3800P::FillNamesClick()
{
    CheckBox6->setChecked(false);
    handleErrors([] {
        Formdata->Table16.setFilter({});
        Formdata->Table16.setFiltered(false);
    });
    if (!confirmed(MessageKind::Information, "Fill in the names?"))
        return;
    handleErrors([this] { attendance::FillNames(*Formdata, Tablekdata); });
    handleErrors([this] {
        if (Tablekdata.active())
            Tablekdata.refresh();
    });
}

void TForm3800P::ResettheCounterClick()
{
    ResetCounterButton->show();
}

void TForm3800P::ResetCounterClick()
{
    if (!confirmed(MessageKind::Information, "Reset the backup counter?"))
        return;
    BackupCounter = 1;
    CounterEdit->setText(QString::number(BackupCounter));
}

void TForm3800P::CheckBox9Click()
{
    const bool separate = CheckBox9->isChecked();
    HolidayAccountLabel->setVisible(separate);
    HolidayAccountBox->setVisible(separate);
    showHolidayAccount();
}

void TForm3800P::HolidayAccountChange()
{
    if (HolidayAccountBox->currentText() == QLatin1String("3"))
        platform::ui::showMessage(
            QStringLiteral("There must be no Sunday hours worked when choosing account 3."));
    CheckBox9Click();
}

void TForm3800P::showHolidayAccount()
{
    const int shown =
        CheckBox9->isChecked() ? attendance::holidayAccountLine(HolidayAccountBox->currentIndex()) : 0;
    for (int line = 4; line <= 10; ++line) {
        const int column = PaySheetGrid->datasetModel()->columnOf(QStringLiteral("Hoev%1").arg(line));
        if (column >= 0)
            PaySheetGrid->setColumnHidden(column, line != shown);
    }
}

void TForm3800P::ManualClick(attendance::ClockManual manual)
{
    const QString path = attendance::clockManual(platform::core::homeFolder(), manual);
    if (!path.isEmpty())
        openOutside(path);
}

void TForm3800P::VideoClick(attendance::ClockVideo video)
{
    if (const std::optional<QUrl> address = attendance::clockVideo(platform::core::programFolder(), video))
        openOutside(address->toString());
}
