// The bottom tabs of the pay-sheet screen: day hours and leave of the period, hours worked per
// week, the leave of this period and the worker set-up.

#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/BstateWidgets.h"

#include "platform/ui/DataAware.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace paysheet::widgets;
using platform::ui::DbComboBox;
using platform::ui::DbLookupComboBox;

namespace {

// These texts are both column captions and the second half of the field names, so changing one
// changes the field that its column is bound to.
const char *const kDays[7] = {"M", "T", "W", "Th", "F", "S", "Su"};

// The day-hour boxes "1M" ... "<weeks>Su" of a week grid, from the top left corner.
void dayHourGrid(QWidget *page, platform::db::DataSource *source, int weeks, int left, int top, int step)
{
    // Each box is 4 pixels narrower than the step, which leaves the gap between columns. With left
    // 66 and step 50 the last column starts at 366 and ends at 412.
    for (int d = 0; d < 7; ++d)
        label(page, QStringLiteral("DayLabel%1_%2").arg(page->objectName()).arg(d),
              QString::fromUtf8(kDays[d]), {left + d * step, top, step - 4, 18}, Qt::AlignCenter);
    for (int w = 1; w <= weeks; ++w) {
        // The first 20 pixels hold the captions and each week takes 24. With top 8, week 1 lies at
        // 28 and week 6 at 148.
        const int y = top + 20 + (w - 1) * 24;
        // The week label fills the margin from 8 to 4 pixels before the first column, so left must
        // be well above 12. At 66 the label is 54 wide.
        label(page, QStringLiteral("WeekLabel%1_%2").arg(page->objectName()).arg(w),
              QStringLiteral("Week %1").arg(w), {8, y + 2, left - 12, 18});
        for (int d = 0; d < 7; ++d) {
            // The week number comes first, then the day: week 3 with d = 3 gives the field "3Th".
            const QString field = QString::number(w) + QString::fromUtf8(kDays[d]);
            dbEdit(page, QStringLiteral("Edit%1_").arg(page->objectName()) + field, source, field,
                   {left + d * step, y, step - 4, 22});
        }
    }
}

QPlainTextEdit *helpMemo(QWidget *page, const QString &name, const QStringList &lines, const QRect &rect)
{
    auto *memo = named(new QPlainTextEdit(page), name);
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    memo->setReadOnly(true);
    memo->setGeometry(rect);
    // An explicit hide keeps the memo closed when its page is later shown. The Help button beside
    // it opens it.
    memo->hide();
    return memo;
}

// Makes a box with a fixed list of texts bound to one field. The items are added before the data
// source is set, so the list is complete by the time a field value arrives.
DbComboBox *choice(QWidget *page, const QString &name, platform::db::DataSource *source, const QString &field,
                   const QStringList &items, const QRect &rect)
{
    auto *box = named(new DbComboBox(page), name);
    box->addItems(items);
    box->setDataSource(source);
    box->setDataField(field);
    box->setGeometry(rect);
    return box;
}

} // namespace

// Builds the four pages in the order in which their tabs appear. Several fields occur on more than
// one page through separate controls on the same data source, so the pages are different views of
// the same records.
void TFormbstaat::buildBottomTabs()
{
    PageControl7 = named(new QTabWidget(this), QStringLiteral("PageControl7"));
    PageControl7->setGeometry(4, 324, 690, 324);

    // "Hours + Leave": six weeks of day hours, the leave of the period beside them.
    HoursLeaveSheet = named(new QWidget, QStringLiteral("HoursLeaveSheet"));
    // The page is created without a parent; addTab hands it to the tab widget, which then owns it.
    // The other pages follow the same pattern.
    PageControl7->addTab(HoursLeaveSheet, QStringLiteral("Hours + Leave"));
    // Seven columns of 50 from 66 end at 416, which leaves the space from 426 onwards for the
    // leave boxes.
    dayHourGrid(HoursLeaveSheet, DataSource16, 6, 66, 8, 50);
    struct LeaveBox
    {
        // One row of the table describes a caption and its edit box: the two widget names, the
        // shown text and the bound field. The same struct serves the "Leave This Period" page
        // further down.
        const char *label, *text, *edit, *field;
        // master selects DataSource12 instead of DataSource16 as the place where the field lives.
        // readOnly is passed on to the edit box, for figures that are shown but not typed here.
        bool master, readOnly;
    };
    static constexpr LeaveBox leave[] = {
        {"Label14", "Normal Leave Increment", "HoursLeaveVerlofink", "Verlofink", false, false},
        {"HoursLeaveHrsLabel", "Leave Hours worked", "HoursLeaveLeaveHrs", "LeaveHrs", false, true},
        {"HoursLeaveIncrementLabel", "Leave Increment (employee file)", "HoursLeaveVerlofinkrement",
         "Verlofinkrement", true, false},
        {"HoursLeaveBalanceLabel", "Leave balance this period included", "HoursLeaveVerlofbal", "Verlofbal",
         true, true},
    };
    // Here the caption stands above its box, so each pair takes 48 pixels. The four captions lie
    // at 28, 76, 124 and 172, and the last box ends at 214.
    int top = 28;
    for (const LeaveBox &b : leave) {
        label(HoursLeaveSheet, QString::fromUtf8(b.label), QString::fromUtf8(b.text), {426, top, 250, 18});
        dbEdit(HoursLeaveSheet, QString::fromUtf8(b.edit), b.master ? DataSource12 : DataSource16,
               QString::fromUtf8(b.field), {426, top + 20, 90, 22}, b.readOnly);
        top += 48;
    }

    // "Hours Worked": the day hours of six weeks with each week's totals.
    HoursWorkedSheet = named(new QWidget, QStringLiteral("HoursWorkedSheet"));
    PageControl7->addTab(HoursWorkedSheet, QStringLiteral("Hours Worked"));
    dayHourGrid(HoursWorkedSheet, DataSource16, 6, 66, 8, 50);
    // Each pair holds the field suffix first and the column caption second.
    const char *const totals[4][2] = {{"tot", "Total"}, {"N", "Normal"}, {"O1", "OT1"}, {"O2", "OT2"}};
    for (int c = 0; c < 4; ++c) {
        // The totals start 8 pixels after the seven day columns: 66 + 350 + 8 = 424. With 62 per
        // column the fourth starts at 610 and ends at 668. The 66 and 50 must match the grid call
        // above.
        const int x = 66 + 7 * 50 + 8 + c * 62;
        label(HoursWorkedSheet, QStringLiteral("WeekTotalLabel%1").arg(c), QString::fromUtf8(totals[c][1]),
              {x, 8, 58, 18}, Qt::AlignCenter);
        for (int w = 1; w <= 6; ++w) {
            // Week 3 with the suffix "O1" gives the field "W3O1".
            const QString field = QStringLiteral("W%1").arg(w) + QString::fromUtf8(totals[c][0]);
            // The row formula repeats that of dayHourGrid for top 8, so each week's totals stand
            // level with its day hours. Moving the grid means changing the 28 here as well.
            dbEdit(HoursWorkedSheet, QStringLiteral("EditHoursWorked_") + field, DataSource16, field,
                   {x, 28 + (w - 1) * 24, 58, 22});
        }
    }
    // The sixth week's row ends at 170, so the button and the memo beside it start just below the
    // grid.
    auto *hoursHelp =
        button(HoursWorkedSheet, QStringLiteral("HoursHelpButton"), QStringLiteral("Help"), {8, 178, 80, 24});
    hoursHelp->setToolTip(QStringLiteral("More information on daily worked hours"));
    HoursHelpMemo = helpMemo(
        HoursWorkedSheet, QStringLiteral("HoursHelpMemo"),
        {QStringLiteral("Click on the \"Help\" to close the info block"), QString(),
         QStringLiteral("Hours can be entered HERE or in the SPEED mode (if not using a clocking systems)."),
         QStringLiteral("To calc totals and overtime hours - use right hand menu in the SPEED mode"),
         QStringLiteral(
             "An option also exist to book overtime only after the full 45 hrs per week has been worked"),
         QStringLiteral(
             "You can print payslips showing the daily worked hours using the  \"A5 Teksure Koevert\" "
             "payslip"),
         QStringLiteral("Hours worked in previous periods will also be available when browsing back to "),
         QStringLiteral("previous periods.")},
        {96, 178, 584, 86});
    // The button toggles the memo. isVisible is also false on a hidden page, but the button can
    // only be clicked while its page is showing, so the test gives the memo's own state.
    connect(hoursHelp, &QPushButton::clicked, this,
            [this] { HoursHelpMemo->setVisible(!HoursHelpMemo->isVisible()); });

    // "Leave This Period".
    LeaveThisPeriodSheet = named(new QWidget, QStringLiteral("LeaveThisPeriodSheet"));
    PageControl7->addTab(LeaveThisPeriodSheet, QStringLiteral("Leave This Period"));
    // The same four fields as on the first page, in another order and under other widget names, so
    // that each control can still be found by its own name.
    static constexpr LeaveBox period[] = {
        {"LeaveHrsLabel", "Leave Hours worked", "LeaveLeaveHrs", "LeaveHrs", false, true},
        {"VerlofinkLabel", "Normal Leave Increment", "LeaveVerlofink", "Verlofink", false, false},
        {"VerlofinkrementLabel", "Leave Increment (employee file)", "LeaveVerlofinkrement", "Verlofinkrement",
         true, false},
        {"VerlofbalLabel", "Leave balance this period included", "LeaveVerlofbal", "Verlofbal", true, true},
    };
    top = 10;
    // Here caption and box share a line, so 30 pixels a row are enough. The boxes lie at 10, 40,
    // 70 and 100, and the last one ends at 122, above the help memo at 134.
    for (const LeaveBox &b : period) {
        label(LeaveThisPeriodSheet, QString::fromUtf8(b.label), QString::fromUtf8(b.text),
              {8, top + 2, 250, 18});
        dbEdit(LeaveThisPeriodSheet, QString::fromUtf8(b.edit), b.master ? DataSource12 : DataSource16,
               QString::fromUtf8(b.field), {262, top, 90, 22}, b.readOnly);
        top += 30;
    }
    button(LeaveThisPeriodSheet, QStringLiteral("EnterLeaveButton"), QStringLiteral("Enter Leave Taken"),
           {420, 10, 180, 26});
    QPushButton *leaveFile = button(LeaveThisPeriodSheet, QStringLiteral("LeaveFileButton"),
                                    QStringLiteral("Go to the Leave File"), {420, 42, 180, 26});
    // The leave file opens on this screen's current employee.
    connect(leaveFile, &QPushButton::clicked, this, [this] {
        platform::ui::handleErrors([this] {
            // The employee number is put in the member before the dialog opens, so that it is
            // there while the call runs.
            LeaveFileNommer = DataSource16->dataSet()->fieldByName(QStringLiteral("Nommer")).asString();
            openEmployeeDialog(showFormVerlof);
        });
        // Cleared outside the guarded block, so that the number does not linger after an error
        // either and a later opening does not pick up this employee.
        LeaveFileNommer.clear();
    });
    auto *leaveHelp = button(LeaveThisPeriodSheet, QStringLiteral("LeaveHelpButton"), QStringLiteral("Help"),
                             {420, 74, 180, 26});
    leaveHelp->setToolTip(QStringLiteral("More information on LEAVE"));
    LeaveHelpMemo = helpMemo(
        LeaveThisPeriodSheet, QStringLiteral("LeaveHelpMemo"),
        {QStringLiteral("Click on  the \"Help\" button to close the info block"), QString(),
         QStringLiteral(
             "The LEAVE INCREMENT for every person must be completed. The LEAVE INCREMENT equal number "
             "of leave days per "),
         QStringLiteral("period."),
         QStringLiteral(
             "Leave granted can be calculated on the basis of 1 hour leave for every 17 hours worked."),
         QStringLiteral(
             "Leave hours can only be calculated after the \"HOURS WORKED\" field has been completed."),
         QStringLiteral("Leave granted will be calculated during PROCESS/VERWERK")},
        {8, 134, 672, 128});
    // Works like the Help button on the hours page, with this page's own memo.
    connect(leaveHelp, &QPushButton::clicked, this,
            [this] { LeaveHelpMemo->setVisible(!LeaveHelpMemo->isVisible()); });

    // "Worker Setup".
    WorkerSetupSheet = named(new QWidget, QStringLiteral("WorkerSetupSheet"));
    PageControl7->addTab(WorkerSetupSheet, QStringLiteral("Worker Setup"));
    // The four registration boxes share these two texts, so they offer the same spelling.
    // Verwerk1Click copies LBS, WVF and Vakbond from the sheet to the master as they stand.
    const QStringList registered{QStringLiteral("Geregistreer"), QStringLiteral("Ongeregistreer")};
    // Both columns of this page take their height from this function, which keeps them level: row
    // 0 is at 10, row 3 at 106 and row 5 at 170. Labels sit 2 pixels lower to line up with the
    // text in the boxes.
    auto row = [](int r) { return 10 + r * 32; };
    label(WorkerSetupSheet, QStringLiteral("WerkspanLabel"), QStringLiteral("Werkspan"),
          {8, row(0) + 2, 110, 18});
    auto *werkspan = named(new DbLookupComboBox(WorkerSetupSheet), QStringLiteral("DBLookupComboBox1"));
    // The list comes from DataSource4 and the choice goes to the pay sheet. Key and shown field
    // are both Werkspan, so the name itself is what the record refers to. Verwerk1Click later
    // passes it on to the master.
    werkspan->setDataSource(DataSource16);
    werkspan->setDataField(QStringLiteral("Werkspan"));
    werkspan->setListSource(DataSource4);
    werkspan->setKeyField(QStringLiteral("Werkspan"));
    werkspan->setListFields({QStringLiteral("Werkspan")});
    werkspan->setGeometry(122, row(0), 200, 24);
    label(WorkerSetupSheet, QStringLiteral("BetaalLabel"), QStringLiteral("Betaal"),
          {8, row(1) + 2, 110, 18});
    // Verwerk1Click compares this field with the exact text "Betaal" when it looks for negative
    // payments. Changing the first item here without changing that test would let such rows
    // through.
    choice(WorkerSetupSheet, QStringLiteral("DBComboBoxBetaal"), DataSource16, QStringLiteral("Betaal"),
           {QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}, {122, row(1), 200, 24});
    label(WorkerSetupSheet, QStringLiteral("Label3"), QStringLiteral("Boodskap"), {8, row(2) + 2, 110, 18});
    auto *message = named(new DbLookupComboBox(WorkerSetupSheet), QStringLiteral("DBLookupComboBox2"));
    message->setDataSource(DataSource16);
    // The field names differ on the two sides: the Boodskap of the chosen row is the value for
    // Koevert_boodskap. As the key is the message text itself, the record holds the wording and
    // not a number.
    message->setDataField(QStringLiteral("Koevert_boodskap"));
    message->setListSource(DataSource5);
    message->setKeyField(QStringLiteral("Boodskap"));
    message->setListFields({QStringLiteral("Boodskap")});
    // This row has nothing in the right column, so the box can run to 678, the right edge of the
    // name box in row 1.
    message->setGeometry(122, row(2), 556, 24);
    label(WorkerSetupSheet, QStringLiteral("Label27"), QStringLiteral("PAYE"), {8, row(3) + 2, 110, 18});
    choice(WorkerSetupSheet, QStringLiteral("DBComboBoxLBS"), DataSource16, QStringLiteral("LBS"), registered,
           {122, row(3), 200, 24});
    label(WorkerSetupSheet, QStringLiteral("Label29"), QStringLiteral("WVF/UIF"), {8, row(4) + 2, 110, 18});
    choice(WorkerSetupSheet, QStringLiteral("DBComboBoxWVF"), DataSource16, QStringLiteral("WVF"), registered,
           {122, row(4), 200, 24});
    label(WorkerSetupSheet, QStringLiteral("VakbondLabel"), QStringLiteral("Auto Deduct"),
          {8, row(5) + 2, 110, 18});
    choice(WorkerSetupSheet, QStringLiteral("DBComboBoxVakbond"), DataSource16, QStringLiteral("Vakbond"),
           registered, {122, row(5), 200, 24});

    label(WorkerSetupSheet, QStringLiteral("Label188"), QStringLiteral("SDL"), {352, row(3) + 2, 120, 18});
    // Unlike the other three registrations, this one is bound to DataSource12 directly, so it does
    // not need the copy made by Verwerk1Click.
    choice(WorkerSetupSheet, QStringLiteral("DBComboBoxSkillsDev"), DataSource12, QStringLiteral("SkillsDev"),
           registered, {476, row(3), 200, 24});
    label(WorkerSetupSheet, QStringLiteral("PayMethodLabel"), QStringLiteral("Pay Method"),
          {352, row(4) + 2, 120, 18});
    choice(WorkerSetupSheet, QStringLiteral("DBComboBoxBetaalmetode"), DataSource16,
           QStringLiteral("Betaalmetode"),
           {QStringLiteral("Bankoorplasing"), QStringLiteral("eWallet"), QStringLiteral("Kontantuitbetaling"),
            QStringLiteral("ProCard"), QStringLiteral("Smart Card"), QStringLiteral("Tjekbetaling")},
           {476, row(4), 200, 24});
    label(WorkerSetupSheet, QStringLiteral("Label8"), QStringLiteral("Nommer"), {352, row(0) + 2, 120, 18});
    // The number and name are read from DataSource12 and cannot be typed over. They show which
    // employee record the boxes bound to that source will change.
    dbEdit(WorkerSetupSheet, QStringLiteral("DBEditMasterNommer"), DataSource12, QStringLiteral("Nommer"),
           {476, row(0), 70, 22}, true);
    label(WorkerSetupSheet, QStringLiteral("MasterNameLabel"), QStringLiteral("Van & voorletters"),
          {352, row(1) + 2, 120, 18});
    dbEdit(WorkerSetupSheet, QStringLiteral("DBEditMasterNaam"), DataSource12,
           QStringLiteral("Van & voorletters"), {476, row(1), 202, 22}, true);
}
