// The first clock screen's pages "Attendance" and "Detail".

#include "attendance/forms/Form3800P.h"

#include "attendance/forms/Form3800PWidgets.h"

#include "attendance/logic/ClockWork.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace attendance::form3800p;

namespace {

const char *const kDays[7] = {"M", "T", "W", "Th", "F", "S", "Su"};
const char *const kDayTitles[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

QWidget *page(QTabWidget *pages, const char *name, const char *caption)
{
    auto *sheet = named(new QWidget(pages), name);
    pages->addTab(sheet, text(caption));
    return sheet;
}

} // namespace

void TForm3800P::buildAttendancePage()
{
    QWidget *sheet = Sheets[AttendancePage] = page(PageControl1, "TabSheet4", "Attendance");
    auto *layout = new QVBoxLayout(sheet);

    // The register of the current employee.
    RegisterGrid = named(new DbGrid(sheet), "RegisterGrid");
    RegisterGrid->setDataSource(DSRegister);
    QList<platform::ui::GridColumn> days{
        column("No", "", 40, true),    column("Date", "", 76, true), column("DOW", "", 84, true),
        column("Dagno", "", 44, true), column("Holiday", "", 52),    hoursColumn("Ure", "Hrs", 44, true),
        hoursColumn("NHrs", "", 44),   hoursColumn("WHrs", "", 44),  hoursColumn("OT1", "", 44),
        hoursColumn("OT2", "", 44),    hoursColumn("HHrs", "", 44)};
    for (int k = 0; k <= 9; ++k)
        for (const char *side : {"In", "Out"})
            days << platform::ui::GridColumn{QString::fromLatin1(side) + QString::number(k), {}, 62};
    RegisterGrid->setColumns(days);
    layout->addWidget(RegisterGrid, 1);

    auto *lower = new QHBoxLayout;
    // The pay sheet: number, name, the two clock numbers and the quantities of lines 1 to 10.
    PaySheetGrid = named(new DbGrid(sheet), "PaySheetGrid");
    PaySheetGrid->setDataSource(DataSource16);
    QList<platform::ui::GridColumn> sheetColumns{
        column("Nommer", "Number", 52, true), column("Naam", "Name", 140, true),
        column("Magneetnr", "Clocknr", 64),   column("Alfanommer", "SecondClocknr", 90),
        hoursColumn("Hoev1", "Normal", 52),   hoursColumn("Hoev2", "Overtime", 58),
        hoursColumn("Hoev3", "DoubleOT", 62)};
    for (int line = 4; line <= 10; ++line) {
        platform::ui::GridColumn c = hoursColumn("", "", 50);
        c.field = QStringLiteral("Hoev%1").arg(line);
        c.title = QStringLiteral("Acc%1").arg(line);
        sheetColumns << c;
    }
    PaySheetGrid->setColumns(sheetColumns);
    connect(PaySheetGrid->datasetModel(), &QAbstractItemModel::modelReset, this,
            [this] { showHolidayAccount(); });
    lower->addWidget(PaySheetGrid, 1);
    // The two work procedures, shown by "Step 9 Help".
    Step9Memo = named(new QPlainTextEdit(sheet), "Step9Memo");
    Step9Memo->setReadOnly(true);
    Step9Memo->setPlainText(QStringList{
        text("Step 9"), text("Method 1 "), text("1. Press the 'Summarize' button."),
        text("2. If necessary edit the clock IN and OUT times."),
        text("3. Press the 'Summarize' button to update the new totals."),
        text("4. Press the 'Recalc Overtime' button."), text("5. Press the 'Save Clock Edits' button."),
        text("Method 2"), text("1. Press the 'Summarize' button."),
        text("2. If necessary edit the day totals (Values in the Yellow Fields)."),
        text("3. Press the 'Day Totals' button to update the new totals."),
        text("4. Press the 'Recalc Overtime' button."), text("5. Press the 'Save Clock Edits' button.")}
                                .join(QLatin1Char('\n')));
    Step9Memo->setFixedWidth(300);
    Step9Memo->hide();
    lower->addWidget(Step9Memo);

    auto *right = new QVBoxLayout;
    // The day values of the pay sheet, week by week.
    auto *dayGrid = new QGridLayout;
    dayGrid->setSpacing(2);
    for (int d = 0; d < 7; ++d) {
        auto *title = new QLabel(text(kDayTitles[d]), sheet);
        title->setAlignment(Qt::AlignCenter);
        dayGrid->addWidget(title, 0, d + 1);
    }
    for (int week = 1; week <= 5; ++week) {
        dayGrid->addWidget(new QLabel(QStringLiteral("Week%1").arg(week), sheet), week, 0);
        for (int d = 0; d < 7; ++d) {
            const QString field = QString::number(week) + QString::fromLatin1(kDays[d]);
            auto *box = named(new DbEdit(sheet), QStringLiteral("DBEdit") + field);
            box->setDataSource(DataSource16);
            box->setDataField(field);
            box->setFixedWidth(44);
            box->setStyleSheet(QStringLiteral("QLineEdit { background-color: #ffff80; }"));
            DayEdits[size_t((week - 1) * 7 + d)] = box;
            dayGrid->addWidget(box, week, d + 1);
        }
    }
    right->addLayout(dayGrid);

    auto *controls = new QGridLayout;
    controls->addWidget(label(sheet, "WorkgroupLabel", "WORKGROUP"), 0, 0);
    WorkgroupBox = named(new QComboBox(sheet), "WorkgroupBox");
    WorkgroupBox->setMinimumWidth(130);
    controls->addWidget(WorkgroupBox, 0, 1);
    CheckBox6 = check(sheet, "CheckBox6", "Filter workgroup");
    controls->addWidget(CheckBox6, 0, 2);
    controls->addWidget(label(sheet, "WeekToPrintLabel", "Weeknr to print"), 1, 0);
    WeekToPrintBox = named(new QComboBox(sheet), "WeekToPrintBox");
    WeekToPrintBox->addItems({text("1"), text("2"), text("3"), text("4"), text("5")});
    controls->addWidget(WeekToPrintBox, 1, 1);
    PrintButton = button(sheet, "PrintButton", "Print");
    controls->addWidget(PrintButton, 1, 2);
    controls->addWidget(label(sheet, "SearchNoLabel", "Search no :"), 2, 0);
    SearchNoEdit = edit(sheet, "SearchNoEdit");
    controls->addWidget(SearchNoEdit, 2, 1);
    right->addLayout(controls);

    auto *buttons = new QGridLayout;
    BitBtn20 = button(sheet, "BitBtn20", "Summarize");
    BitBtn21 = button(sheet, "BitBtn21", "Recalc Overtime");
    BitBtn23 = button(sheet, "BitBtn23", "Day Totals");
    BitBtn12 = button(sheet, "BitBtn12", "Detail");
    Button7 = button(sheet, "Button7", "Save Clock Edits");
    Step9HelpButton = button(sheet, "Step9HelpButton", "?");
    Step9HelpButton->setToolTip(text("Step 9 Help"));
    buttons->addWidget(BitBtn20, 0, 0);
    buttons->addWidget(BitBtn21, 0, 1);
    buttons->addWidget(BitBtn23, 0, 2);
    buttons->addWidget(BitBtn12, 1, 0);
    buttons->addWidget(Button7, 1, 1);
    buttons->addWidget(Step9HelpButton, 1, 2, Qt::AlignLeft);
    right->addLayout(buttons);
    right->addStretch();
    ProgressBar2 = named(new platform::ui::ProgressBar(sheet), "ProgressBar2");
    ProgressBar2->setValue(0);
    ProgressBar2->setTextVisible(false);
    right->addWidget(ProgressBar2);
    // The resets of older versions, kept hidden.
    BitBtn5 = button(sheet, "BitBtn5", "Reset all");
    BitBtn5->hide();
    ResetWorkerButton = button(sheet, "ResetWorkerButton", "Reset current worker without warning");
    ResetWorkerButton->hide();
    lower->addLayout(right);
    layout->addLayout(lower, 1);

    // The work groups of the payroll, as the list offers them.
    platform::ui::handleErrors([this] {
        platform::db::Table &groups = Formdata->Table4;
        const attendance::OpenWhile open(groups);
        const std::vector<std::vector<QVariant>> rows =
            platform::ui::readAllRows(groups, {int(groups.fieldNames().indexOf(QStringLiteral("Werkspan")))});
        for (const std::vector<QVariant> &row : rows)
            WorkgroupBox->addItem(row.front().toString());
    });
}

void TForm3800P::buildDetailPage()
{
    QWidget *sheet = Sheets[DetailPage] = page(PageControl1, "TabSheet5", "Detail");
    auto *row = new QHBoxLayout(sheet);

    DetailGrid = named(new DbGrid(sheet), "DetailGrid");
    DetailGrid->setDataSource(SKlokdetail);
    DetailGrid->setColumns({column("No", "", 40), column("Datum", "", 80), column("Tyd", "", 66),
                            column("Clockno", "", 80), column("Status", "", 48)});
    DetailGrid->setReadOnly(true);
    DetailGrid->setFixedWidth(340);
    row->addWidget(DetailGrid);

    auto *right = new QVBoxLayout;
    auto *controls = new QGridLayout;
    NumberEdit = named(new DbEdit(sheet), "NumberEdit");
    NumberEdit->setDataSource(DataSource16);
    NumberEdit->setDataField(QStringLiteral("Nommer"));
    NumberEdit->setReadOnly(true);
    NumberEdit->setMaximumWidth(70);
    NameEdit = named(new DbEdit(sheet), "NameEdit");
    NameEdit->setDataSource(DataSource16);
    NameEdit->setDataField(QStringLiteral("Naam"));
    NameEdit->setReadOnly(true);
    DetailNavigator = named(new platform::ui::DbNavigator(sheet), "DetailNavigator");
    DetailNavigator->setDataSource(DataSource16);
    DetailNavigator->setVisibleButtons({platform::ui::NavButton::First, platform::ui::NavButton::Prior,
                                        platform::ui::NavButton::Next, platform::ui::NavButton::Last});
    controls->addWidget(NumberEdit, 0, 0);
    controls->addWidget(NameEdit, 0, 1, 1, 2);
    controls->addWidget(DetailNavigator, 0, 3, Qt::AlignLeft);
    controls->addWidget(label(sheet, "SearchNumberLabel", "Search Number"), 1, 0);
    SearchNumberEdit = edit(sheet, "SearchNumberEdit");
    controls->addWidget(SearchNumberEdit, 1, 1);
    controls->addWidget(label(sheet, "SearchNameLabel", "Search Name"), 2, 0);
    SearchNameEdit = edit(sheet, "SearchNameEdit");
    controls->addWidget(SearchNameEdit, 2, 1);
    controls->addWidget(label(sheet, "StatusFilterLabel", "Filter"), 3, 0);
    StatusFilterBox = named(new QComboBox(sheet), "StatusFilterBox");
    // The codes punches carry.
    StatusFilterBox->addItems(
        {QString(), text("IN"), text("OUT"), text("BO5"), text("BI6"), text("OI7"), text("OO8")});
    controls->addWidget(StatusFilterBox, 3, 1);
    CheckBox8 = check(sheet, "CheckBox8", "Filtered");
    controls->addWidget(CheckBox8, 3, 2);
    controls->addWidget(label(sheet, "FilteredWarning", "UNTICK \"FILTERED\" WHEN FINISHED"), 4, 0, 1, 4);
    controls->setColumnStretch(4, 1);
    right->addLayout(controls);

    // The weekly hours list of the report.
    WeeklyHoursGrid = named(new DbGrid(sheet), "WeeklyHoursGrid");
    WeeklyHoursGrid->setDataSource(DataSource59);
    QList<platform::ui::GridColumn> weekly{column("No", "", 40), column("Naam", "", 116),
                                           column("Magneetnr", "", 70)};
    for (const char *day : {"Ma", "Di", "Wo", "Do", "Vr", "Sa", "So"})
        weekly << hoursColumn(day, "", 34, true, 1);
    weekly << hoursColumn("NUre", "", 50) << hoursColumn("Otr1", "", 50) << hoursColumn("Otr2", "", 50);
    WeeklyHoursGrid->setColumns(weekly);
    WeeklyHoursGrid->setReadOnly(true);
    right->addWidget(WeeklyHoursGrid, 1);
    row->addLayout(right, 1);
}
