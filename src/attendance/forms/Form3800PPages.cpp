// The first clock screen's pages "Procedure", "Clock Data" and "Pay Period".

#include "attendance/forms/Form3800P.h"

#include "attendance/forms/Form3800PWidgets.h"

#include "data/forms/PeriodCalendarDelegate.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace attendance::form3800p;

namespace attendance::form3800p {

platform::ui::GridColumn hoursColumn(const char *field, const char *title, int width, bool readOnly,
                                     int decimals)
{
    platform::ui::GridColumn c = column(field, title, width, readOnly);
    c.display = [decimals](const QVariant &value) {
        if (!value.isValid() || value.isNull())
            return QString();
        return platform::core::formatFixed(value.toDouble(), decimals)
            .replace(QLatin1Char('.'), platform::core::RegionalSettings::current().decimalSeparator);
    };
    return c;
}

} // namespace attendance::form3800p

namespace {

QWidget *page(QTabWidget *pages, const char *name, const char *caption)
{
    auto *sheet = named(new QWidget(pages), name);
    pages->addTab(sheet, text(caption));
    return sheet;
}

} // namespace

void TForm3800P::buildProcedurePage()
{
    QWidget *sheet = Sheets[ProcedurePage] = page(PageControl1, "TabSheet1", "Procedure");
    auto *grid = new QGridLayout(sheet);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);

    for (int i = 0; i < 9; ++i) {
        VideoButtons[size_t(i)] =
            named(new QPushButton(text("Video"), sheet), QStringLiteral("VideoButton%1").arg(i + 1));
        VideoButtons[size_t(i)]->setToolTip(text("Tutorial video"));
        StepLabels[size_t(i)] = named(new QLabel(QStringLiteral("Step %1 :").arg(i + 1), sheet),
                                      QStringLiteral("StepLabel%1").arg(i + 1));
        grid->addWidget(VideoButtons[size_t(i)], i, 0);
        grid->addWidget(StepLabels[size_t(i)], i, 1);
    }
    // Each step: its buttons in column 2, its text in column 3.
    const auto text3 = [&](int row, const char *name, const char *caption) {
        grid->addWidget(label(sheet, name, caption), row, 3);
    };
    text3(0, "Step1Text", "Check General, Time Slots and Pay Period Setup.");
    Button9 = button(sheet, "Button9", "Allocate Clock Numbers");
    grid->addWidget(Button9, 1, 2);
    text3(1, "Step2Text", "Make the ClockNo The same as the EmployeNo for all");
    ResetClockDataButton = button(sheet, "ResetClockDataButton", "Reset all data");
    grid->addWidget(ResetClockDataButton, 2, 2);
    text3(2, "Step3Text", "This option clears the clock data table on the Clock Data Tab.");
    BitBtn19 = button(sheet, "BitBtn19", "Import Clock Data");
    grid->addWidget(BitBtn19, 3, 2);
    BitBtn10 = button(sheet, "BitBtn10", "Trim");
    grid->addWidget(BitBtn10, 4, 2);
    text3(4, "Step5Text", "Trim Clock Data to Pay Period dates only.");
    Button8 = button(sheet, "Button8", "Set IN / OUT status according to the Time Slots Setup ");
    grid->addWidget(Button8, 5, 2, 1, 2, Qt::AlignLeft);
    BitBtn3 = button(sheet, "BitBtn3", "Reset and Process");
    grid->addWidget(BitBtn3, 6, 2);
    text3(6, "Step7Text", "Reset and populate the attendance register.");
    DateTimePicker2 = named(new platform::ui::DateEdit(sheet), "DateTimePicker2");
    grid->addWidget(DateTimePicker2, 7, 2);
    {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        BitBtn9 = button(sheet, "BitBtn9", "Process sel. Data");
        row->addWidget(BitBtn9);
        row->addWidget(label(sheet, "Step8Text", "Process data from selected date"));
        row->addStretch();
        grid->addLayout(row, 7, 3);
    }
    WorkProceduresButton = button(sheet, "WorkProceduresButton", "?");
    WorkProceduresButton->setToolTip(text("The two work procedures"));
    WorkProceduresButton->setFixedWidth(40);
    grid->addWidget(WorkProceduresButton, 8, 2, Qt::AlignLeft);
    text3(8, "Step9Text", "To be done on the ATTENDANCE page above.");
    // The name fill of older versions, kept hidden.
    FillNamesButton = button(sheet, "FillNamesButton", "Fill Names - optional");
    FillNamesButton->hide();
    BitBtn13 = button(sheet, "BitBtn13", "Remove double clockings");
    BitBtn13->hide();
    Button3 = button(sheet, "Button3", "Reset Spoed ure");
    Button3->hide();

    // The two work procedures of step 9, shown by its button.
    {
        const char *const steps[10] = {"A) 1. Press the Summarize button. ",
                                       "2. If necessary edit the clock IN and OUT times.",
                                       "3. Press the Summarize button to update totals.",
                                       "4. Press the Recalc Overtime button.",
                                       "5. Press the Save Clock Edits button.",
                                       "B) 1. Press the Summarize button.",
                                       "2. If necessary edit the day totals.",
                                       "3. Press the Day Totals button.",
                                       "4. Press the Recalc Overtime button.",
                                       "5. Press the Save Clock Edits button"};
        auto *help = new QGridLayout;
        help->setHorizontalSpacing(40);
        for (int i = 0; i < 10; ++i) {
            QLabel *step = ProcedureHelpLabels[size_t(i)] =
                named(new QLabel(text(steps[i]), sheet), QStringLiteral("ProcedureHelpLabel%1").arg(i + 1));
            step->setTextFormat(Qt::PlainText);
            step->hide();
            help->addWidget(step, i % 5, i / 5);
        }
        help->setColumnStretch(2, 1);
        grid->addLayout(help, 9, 2, 1, 2);
    }

    ProgressBar1 = named(new platform::ui::ProgressBar(sheet), "ProgressBar1");
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    grid->addWidget(ProgressBar1, 11, 0, 1, 4);
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(3, 1);
}

void TForm3800P::buildClockDataPage()
{
    QWidget *sheet = Sheets[ClockDataPage] = page(PageControl1, "TabSheet2", "Clock Data");
    auto *row = new QHBoxLayout(sheet);

    PunchGrid = named(new DbGrid(sheet), "PunchGrid");
    PunchGrid->setDataSource(DataSourcekdata);
    PunchGrid->setColumns({column("Datum", "Date", 80), column("Tyd", "Time", 66),
                           column("Magneetnr", "ClockNo", 80), column("Naam", "Name", 150),
                           column("Status", "", 48), column("Distance", "", 60), column("Lat", "", 64),
                           column("Lon", "", 64)});
    row->addWidget(PunchGrid, 1);

    auto *side = new QVBoxLayout;
    side->setSpacing(6);
    {
        auto *range = new QHBoxLayout;
        range->addWidget(label(sheet, "FromClockLabel", "From Clock num :"));
        FromClockEdit = edit(sheet, "FromClockEdit", "1");
        FromClockEdit->setMaximumWidth(70);
        range->addWidget(FromClockEdit);
        range->addWidget(label(sheet, "ToClockLabel", "to"));
        ToClockEdit = edit(sheet, "ToClockEdit", "9999");
        ToClockEdit->setMaximumWidth(70);
        range->addWidget(ToClockEdit);
        range->addStretch();
        side->addLayout(range);
        CheckBox5 = check(sheet, "CheckBox5", "Filter the clock data table");
        side->addWidget(CheckBox5);
        auto *day = new QHBoxLayout;
        FilterDateEdit = named(new platform::ui::DateEdit(sheet), "FilterDateEdit");
        day->addWidget(FilterDateEdit);
        CheckBox7 = check(sheet, "CheckBox7", "Filter Date");
        day->addWidget(CheckBox7);
        day->addStretch();
        side->addLayout(day);
    }
    Button1 = button(sheet, "Button1", "Export clock history of selected workers to Excel");
    side->addWidget(Button1);
    {
        auto *counter = new QHBoxLayout;
        counter->addWidget(label(sheet, "CounterLabel", "Counter"));
        CounterEdit = edit(sheet, "CounterEdit");
        CounterEdit->setReadOnly(true);
        CounterEdit->setMaximumWidth(70);
        CounterEdit->setContextMenuPolicy(Qt::CustomContextMenu);
        counter->addWidget(CounterEdit);
        ResetCounterButton = button(sheet, "ResetCounterButton", "Reset Counter");
        ResetCounterButton->setToolTip(text("Reset only once a year"));
        ResetCounterButton->hide();
        counter->addWidget(ResetCounterButton);
        counter->addStretch();
        side->addLayout(counter);
        CounterMenu = named(new QMenu(CounterEdit), "CounterMenu");
        item(CounterMenu, "Resetthecounter1", "Reset the counter");
        side->addWidget(
            label(sheet, "CounterNote",
                  "The counter is an integer value used in the backup file to distinguish between "
                  "backups. The date is part of the backup file.",
                  true));
    }
    {
        TimeSlotsPanel = named(new QGroupBox(text("TIME SLOTS"), sheet), "TimeSlotsPanel");
        auto *slotGrid = new QGridLayout(TimeSlotsPanel);
        const char *const names[8] = {"TimeIn1From",  "TimeIn1To",  "TimeIn2From",  "TimeIn2To",
                                      "TimeOut1From", "TimeOut1To", "TimeOut2From", "TimeOut2To"};
        for (int pair = 0; pair < 4; ++pair) {
            slotGrid->addWidget(new QLabel(text(pair < 2 ? "IN" : "OUT"), TimeSlotsPanel), pair, 0);
            for (int side2 = 0; side2 < 2; ++side2) {
                auto *picker = named(new ClockTimeEdit(TimeSlotsPanel), names[pair * 2 + side2]);
                TimeSlotPickers[size_t(pair * 2 + side2)] = picker;
                slotGrid->addWidget(picker, pair, 1 + side2);
            }
        }
        DefaultTimeSlotsButton = button(TimeSlotsPanel, "DefaultTimeSlotsButton", "Default Time Slots");
        slotGrid->addWidget(DefaultTimeSlotsButton, 4, 0, 1, 2);
        slotGrid->addWidget(
            label(TimeSlotsPanel, "DefaultTimeSlotsText", "Reset Time Slots to default times", true), 4, 2);
        side->addWidget(TimeSlotsPanel);
    }
    {
        auto *video = new QHBoxLayout;
        ClockDataVideoButton = button(sheet, "ClockDataVideoButton", "Video");
        ClockDataVideoButton->setToolTip(text("Tutorial video"));
        video->addWidget(ClockDataVideoButton);
        video->addWidget(label(sheet, "BackupHistoryText",
                               "If required download history clockdata from backup files", true),
                         1);
        side->addLayout(video);
    }
    side->addStretch();
    auto *panel = new QWidget(sheet);
    panel->setObjectName(QStringLiteral("ClockDataPanel"));
    panel->setLayout(side);
    panel->setFixedWidth(330);
    side->setContentsMargins(0, 0, 0, 0);
    row->addWidget(panel);
}

void TForm3800P::buildPayPeriodPage()
{
    QWidget *sheet = Sheets[PayPeriodPage] = page(PageControl1, "TabSheet3", "Pay Period");
    auto *row = new QHBoxLayout(sheet);

    DBGrid5 = named(new DbGrid(sheet), "DBGrid5");
    DBGrid5->setDataSource(DSUre);
    DBGrid5->setColumns({column("Day", "", 46, true), column("Date", "", 90, true),
                         hoursColumn("Nhrs", "", 60), column("Holiday", "", 64)});
    DBGrid5->setItemDelegate(
        new data::PeriodCalendarDelegate([this](int r) { return inPeriod(r); }, DBGrid5));
    DBGrid5->setFixedWidth(300);
    row->addWidget(DBGrid5);

    auto *side = new QVBoxLayout;
    auto *buttons = new QHBoxLayout;
    FridaysButton = button(sheet, "FridaysButton", "Change Fridays to double time");
    FillNormalHoursButton = button(sheet, "FillNormalHoursButton", "Fill Normal Hours");
    buttons->addWidget(FridaysButton);
    buttons->addWidget(FillNormalHoursButton);
    buttons->addStretch();
    side->addLayout(buttons);

    auto *form = new QGridLayout;
    form->addWidget(label(sheet, "LunchLabel", "Unpaid lunch and teabreaks - time in minutes"), 0, 0);
    LunchEdit = edit(sheet, "LunchEdit");
    LunchEdit->setMaximumWidth(80);
    form->addWidget(LunchEdit, 0, 1);
    form->addWidget(label(sheet, "StartingTimeLabel", "Normal Starting Time"), 1, 0);
    StartingTimePicker = named(new ClockTimeEdit(sheet), "StartingTimePicker");
    form->addWidget(StartingTimePicker, 1, 1);
    form->addWidget(label(sheet, "ClosingTimeLabel", "Normal Closing Time"), 2, 0);
    ClosingTimePicker = named(new ClockTimeEdit(sheet), "ClosingTimePicker");
    form->addWidget(ClosingTimePicker, 2, 1);
    form->addWidget(label(sheet, "ClockLunchLabel", "Does the employee clock out for lunch?"), 3, 0);
    ClockLunchBox = named(new QComboBox(sheet), "ClockLunchBox");
    ClockLunchBox->addItems({text("No"), text("Yes")});
    form->addWidget(ClockLunchBox, 3, 1);
    form->addWidget(label(sheet, "LunchThresholdLabel", "Deduct lunch only if a working day exceeds"), 4, 0);
    LunchThresholdEdit = edit(sheet, "LunchThresholdEdit");
    LunchThresholdEdit->setMaximumWidth(80);
    form->addWidget(LunchThresholdEdit, 4, 1);
    form->addWidget(label(sheet, "LunchThresholdUnit", "hours"), 4, 2);
    form->setColumnStretch(3, 1);
    side->addLayout(form);

    for (const auto &[name, guidance] :
         {std::pair{
              "HolidayGuidance",
              "The Holiday column must be True for each Sunday and each public holiday (double pay time), "
              "and False for a Sunday that is not paid as double time."},
          std::pair{"HolidayHoursGuidance", "A holiday row keeps its normal hours (Nhrs)."},
          std::pair{"SaturdayGuidance",
                    "When all work on a Saturday is overtime, the normal hours of the Saturdays are 0."}})
        side->addWidget(label(sheet, name, guidance, true));
    side->addStretch();
    row->addLayout(side, 1);
}
