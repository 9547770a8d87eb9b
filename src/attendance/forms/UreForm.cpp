/*
 * Builds the dialog in which a week's hours per employee are set up, calculated and posted. The
 * constructor creates three pages over two tables of the form's own: one data source feeds both
 * the "Tydwerk" and "Afwesig" grids, the other the "Opstel" grid, and the tables are opened only
 * once all widgets exist. The click handlers pass those tables to the attendance logic, and the
 * posting buttons all go through postWeek, which asks for the hours per day first. However the
 * dialog ends, FormClose closes the two tables once.
 */
#include "attendance/forms/UreForm.h"

#include "attendance/forms/HandFormParts.h"

#include "attendance/logic/ClockError.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>

using platform::ui::GridColumn;
using platform::ui::NavButton;
using namespace attendance::parts;

namespace {

// A logical column drawn as a 13 x 13 check mark centred on the button face; a click or the
// space bar toggles it.
class CheckMarkDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the whole cell itself without calling the base class, so no text of the cell appears
    // beside the mark.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->fillRect(option.rect, option.palette.button());
        QStyleOptionButton box;
        box.rect = markRect(option.rect);
        // Only Qt::Checked draws as on; a cell without a check state reads as 0, which is
        // Qt::Unchecked, and draws as off.
        box.state =
            QStyle::State_Enabled |
            (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        if (option.state & QStyle::State_HasFocus)
            box.state |= QStyle::State_HasFocus;
        // The style option may carry no widget, in which case the application's style draws the
        // mark.
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
    }

    // Returning true tells the view that the event is used up, so it does not go on to open an
    // editor on the cell.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // A cell whose model does not allow checking stays read-only for both mouse and keyboard.
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            return false;
        // The toggle happens on release, not on press, so one click changes the value once.
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A release outside the cell, after dragging away, leaves the value as it was.
            if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
                return false;
        } else if (event->type() == QEvent::KeyPress) {
            if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Space)
                return false;
        } else {
            // Press and double-click are swallowed without a change, as the release that follows
            // does the toggling; other events are left to the view.
            return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        }
        // The new value is derived from the model's current state, not from what was last painted,
        // and the result is whatever setData reports.
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

    static QRect markRect(const QRect &cell)
    {
        // Integer centring: a cell of 80 x 20 at (0, 0) has its centre at (39, 9), so the mark
        // runs from (33, 3) to (45, 15).
        QRect mark(0, 0, 13, 13);
        mark.moveCenter(cell.center());
        return mark;
    }
};

// The empty entries become blank lines between the three sections once the list is joined with
// newlines. Label4 shows the result as it stands.
const QString kProcedure =
    QStringList{
        QStringLiteral("GAAN NA DIE OPSTEL BLADSY"),
        QStringLiteral("Vir een week vul die normale werksure in en merk Sondae en vakansie dae"),
        QString(),
        QStringLiteral("GAAN NA DIE TYWERK BLADSY"),
        QStringLiteral("Kliek op reset."),
        QStringLiteral("Vul dan net die ure in van die werkers wat anders gewerk het."),
        QStringLiteral("Kliek op VERWERK om totale ure, oortyd ure en ASV te bereken"),
        QString(),
        QStringLiteral("GAAN NA DIE AFWESIG BLASY"),
        QStringLiteral("Vul siekverlof en ander verlof in"),
        QStringLiteral("Kliek dan op RESET + POS vir die eerste week van die periode"),
        QStringLiteral("of POS + VOEGBY vir ander weke van die periode."),
    }
        .join(QLatin1Char('\n'));

} // namespace

// The order matters: data sources first, because grids and navigators are given them; then the
// pages and their widgets; then the translation, which finds widgets by object name; and the
// opening of the tables last.
TUreForm::TUreForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UreForm"));
    setWindowTitle(QStringLiteral("Ure"));
    // Every widget below is placed at fixed coordinates, with no layout to move them, so the size
    // is fixed too.
    setFixedSize(860, 600);

    DataSource1 = new platform::db::DataSource(&UreTable, this);
    DataSource2 = new platform::db::DataSource(&OpstelTable, this);

    // accept() ends in done(), which closes the tables, so this button needs no handler of its
    // own.
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("Voltooi"), {752, 6, 100, 28});
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    PageControl1->setGeometry(8, 40, 844, 552);
    // The pages are created without a parent; addTab below hands them to the tab widget, which
    // then owns them.
    TabSheet1 = named(new QWidget, "TabSheet1");
    TabSheet2 = named(new QWidget, "TabSheet2");
    TabSheet3 = named(new QWidget, "TabSheet3");
    PageControl1->addTab(TabSheet1, QStringLiteral("Tydwerk"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Afwesig"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Opstel"));

    // Insert and delete are left out, so the navigators given this list can move, post and cancel
    // but not add or remove rows.
    const auto browse = {NavButton::First, NavButton::Prior, NavButton::Next,
                         NavButton::Last,  NavButton::Post,  NavButton::Cancel};

    // "Tydwerk".
    DBNavigator1 = navigator(TabSheet1, "DBNavigator1", DataSource1, browse, {8, 8, 180, 26});
    SpeedButton1 = button(TabSheet1, "SpeedButton1", QStringLiteral("Reset"), {200, 6, 110, 28});
    SpeedButton2 = button(TabSheet1, "SpeedButton2", QStringLiteral("Verwerk"), {318, 6, 110, 28});
    // Widths add up to 44 + 190 + 7 x 50 + 3 x 60 = 764, inside the grid's 820. A column's name
    // here is also the part after the slash in the translation keys below, so the two must change
    // together.
    QList<GridColumn> week{{QStringLiteral("No"), {}, 44}, {QStringLiteral("Naam"), {}, 190}};
    for (const char *day : {"Ma", "Di", "Wo", "Do", "Vr", "Sa", "So"})
        week.append({QLatin1String(day), {}, 50});
    for (const char *total : {"N", "O1", "O2"})
        week.append({QLatin1String(total), {}, 60});
    DBGrid1 = grid(TabSheet1, "DBGrid1", DataSource1, week, {8, 42, 820, 470});

    // "Afwesig".
    DBNavigator2 = navigator(TabSheet2, "DBNavigator2", DataSource1, browse, {8, 8, 180, 26});
    SpeedButton3 = button(TabSheet2, "SpeedButton3",
                          QStringLiteral("POS net ure en verlof  totale - Reset eers"), {200, 6, 300, 28});
    SpeedButton4 = button(TabSheet2, "SpeedButton4", QStringLiteral("POS net ure en verlof totale - Voeg by"),
                          {508, 6, 300, 28});
    // This grid shares DataSource1 with the one on "Tydwerk", so both pages show the same table
    // and the same current record.
    QList<GridColumn> absent{{QStringLiteral("No"), {}, 44}, {QStringLiteral("Naam"), {}, 190}};
    for (const char *kind : {"ASV", "BV", "OV", "MV", "SV"})
        absent.append({QLatin1String(kind), {}, 60});
    absent.append({QStringLiteral("Rede"), {}, 260});
    DBGrid2 = grid(TabSheet2, "DBGrid2", DataSource1, absent, {8, 42, 820, 290});
    // k counts from 1 because it is also the week number in the caption and in the call, while the
    // array counts from 0: Button3 is WeekButtons[2], at y = 340 + 2 x 34 = 408, and posts week 3.
    for (int k = 1; k <= 5; ++k) {
        const QByteArray name = "Button" + QByteArray::number(k);
        WeekButtons[k - 1] = button(TabSheet2, name.constData(),
                                    QStringLiteral("Pos ure vir elke dag en verlof totale vir week%1").arg(k),
                                    {8, 340 + (k - 1) * 34, 360, 28});
        // k is captured by value, since the loop variable is gone by the time the button is
        // clicked.
        connect(WeekButtons[k - 1], &QPushButton::clicked, this,
                [this, k] { platform::ui::handleErrors([this, k] { WeekButtonClick(k); }); });
    }
    Label1 = label(TabSheet2, "Label1",
                   QStringLiteral("Wanneer u op VERWERK kliek op die TYDWERK bladsy, sal die ASV outomaties "
                                  "bereken word."),
                   {388, 344, 440, 40});
    Label2 = label(
        TabSheet2, "Label2",
        QStringLiteral("Wanneer u op die AFWESIG bladsy POS, word hierdie totale oorgedra na die VERLOF "
                       "DETAIL legger."),
        {388, 396, 440, 40});

    // "Opstel".
    DBGrid3 = grid(TabSheet3, "DBGrid3", DataSource2,
                   {{QStringLiteral("Dag"), {}, 60, true},
                    {QStringLiteral("Vakansie"), {}, 80},
                    {QStringLiteral("Normale"), {}, 80}},
                   {8, 8, 264, 220});
    // Column 1 is "Vakansie" in the list above; reordering those columns means changing this
    // number. The view does not take ownership of a delegate, so the grid is made its parent.
    DBGrid3->setItemDelegateForColumn(1, new CheckMarkDelegate(DBGrid3));
    DBNavigator3 = navigator(TabSheet3, "DBNavigator3", DataSource2, {NavButton::Post, NavButton::Cancel},
                             {8, 236, 60, 26});
    Label3 = label(TabSheet3, "Label3", QStringLiteral("PROSEDURE"), {292, 8, 200, 20});
    // font() gives a copy, so the bold version has to be set back on the label.
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Label4 = label(TabSheet3, "Label4", kProcedure, {292, 32, 536, 260});
    Label5 = label(TabSheet3, "Label5",
                   QStringLiteral("Wanneer hierdie bywoningsmetode gebruik word, word die VERLOF BY SPOED "
                                  "inskrywings afgeskakel tydens die POS funksies op hierdie bladsye."),
                   {8, 300, 820, 44});
    Label5->setStyleSheet(QStringLiteral("color: red;"));

    // Each handler runs inside handleErrors because an exception must not travel out through Qt's
    // event loop.
    connect(SpeedButton1, &QPushButton::clicked, this,
            [this] { platform::ui::handleErrors([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QPushButton::clicked, this,
            [this] { platform::ui::handleErrors([this] { SpeedButton2Click(); }); });
    connect(SpeedButton3, &QPushButton::clicked, this,
            [this] { platform::ui::handleErrors([this] { SpeedButton3Click(); }); });
    connect(SpeedButton4, &QPushButton::clicked, this,
            [this] { platform::ui::handleErrors([this] { SpeedButton4Click(); }); });

    // The set-up page is the last tab but is shown first, since the procedure starts there and its
    // text stands on that page.
    PageControl1->setCurrentWidget(TabSheet3);
    // The empty key stands for the form itself and gives its title; a plain key names a widget,
    // and "grid/field" names a column title. "Reset" needs no entry, being the same in both
    // languages.
    platform::ui::toEnglish(*this, {{QString(), QStringLiteral("Hours")},
                                    {QStringLiteral("BitBtn1"), QStringLiteral("Done")},
                                    {QStringLiteral("TabSheet1"), QStringLiteral("Time work")},
                                    {QStringLiteral("TabSheet2"), QStringLiteral("Absent")},
                                    {QStringLiteral("TabSheet3"), QStringLiteral("Setup")},
                                    {QStringLiteral("SpeedButton2"), QStringLiteral("Process")},
                                    {QStringLiteral("SpeedButton3"), QStringLiteral("Post - Reset")},
                                    {QStringLiteral("SpeedButton4"), QStringLiteral("Post - Add")},
                                    {QStringLiteral("DBGrid1/No"), QStringLiteral("No")},
                                    {QStringLiteral("DBGrid1/Naam"), QStringLiteral("Name")},
                                    {QStringLiteral("DBGrid1/Ma"), QStringLiteral("Mo")},
                                    {QStringLiteral("DBGrid1/Di"), QStringLiteral("Tu")},
                                    {QStringLiteral("DBGrid1/Wo"), QStringLiteral("We")},
                                    {QStringLiteral("DBGrid1/Do"), QStringLiteral("Th")},
                                    {QStringLiteral("DBGrid1/Vr"), QStringLiteral("Fr")},
                                    {QStringLiteral("DBGrid1/Sa"), QStringLiteral("Sa")},
                                    {QStringLiteral("DBGrid1/So"), QStringLiteral("Su")},
                                    {QStringLiteral("DBGrid1/N"), QStringLiteral("N")},
                                    {QStringLiteral("DBGrid1/O1"), QStringLiteral("O1")},
                                    {QStringLiteral("DBGrid1/O2"), QStringLiteral("O2")},
                                    {QStringLiteral("DBGrid2/No"), QStringLiteral("No")},
                                    {QStringLiteral("DBGrid2/Naam"), QStringLiteral("Name")},
                                    {QStringLiteral("DBGrid2/ASV"), QStringLiteral("AWOL")},
                                    {QStringLiteral("DBGrid2/BV"), QStringLiteral("PL")},
                                    {QStringLiteral("DBGrid2/OV"), QStringLiteral("UL")},
                                    {QStringLiteral("DBGrid2/MV"), QStringLiteral("HL")},
                                    {QStringLiteral("DBGrid2/SV"), QStringLiteral("ML")},
                                    {QStringLiteral("DBGrid2/Rede"), QStringLiteral("Reason")},
                                    {QStringLiteral("DBGrid3/Dag"), QStringLiteral("Day")},
                                    {QStringLiteral("DBGrid3/Vakansie"), QStringLiteral("Vacation")},
                                    {QStringLiteral("DBGrid3/Normale"), QStringLiteral("Normal")}});

    // Opening: the form's own two tables on the payroll folder, then the shared ones.
    platform::ui::handleErrors([this] {
        // An error at any step skips the steps after it, so tables further down the list stay as
        // they were.
        TFormdata &dm = *Formdata;
        // Both tables need their folder and file name before open().
        for (platform::db::Table *t : {&UreTable, &OpstelTable})
            t->setDatabaseName(dm.payrollFolder());
        UreTable.setTableName(QStringLiteral("Ure.DB"));
        OpstelTable.setTableName(QStringLiteral("UreOpstel.DB"));
        UreTable.open();
        OpstelTable.open();
        // These belong to the shared data module, which is why FormClose leaves them alone and
        // closes only the form's own two.
        dm.Table16.open();
        dm.Table34.open();
        dm.Tablemagt.open();
        dm.Table16.first();
    });
}

// Covers a form destroyed without passing through done(); after a normal close this call does
// nothing.
TUreForm::~TUreForm()
{
    FormClose();
}

// accept() and reject() both come through here, and so does closing the window, so the tables are
// closed before the dialog reports its result.
void TUreForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TUreForm::FormClose()
{
    if (closed_)
        return;
    // Set before the loop, so a failed close is not tried again from the destructor.
    closed_ = true;
    for (platform::db::Table *t : {&UreTable, &OpstelTable}) {
        // Each table has its own try, so trouble with the first does not keep the second open, and
        // nothing is thrown out of the destructor.
        try {
            t->close();
        } catch (...) { // a table that will not close is closed with the payroll
        }
    }
}

void TUreForm::SpeedButton1Click()
{
    attendance::resetWeek(UreTable, OpstelTable, Formdata->Table16);
}

void TUreForm::SpeedButton2Click()
{
    attendance::processWeek(UreTable, OpstelTable);
}

// The two totals posts pass week 0, as only the daily post works on a numbered week.
void TUreForm::SpeedButton3Click()
{
    postWeek(attendance::WeekPost::TotalsReplace, 0);
}

void TUreForm::SpeedButton4Click()
{
    postWeek(attendance::WeekPost::TotalsAdd, 0);
}

// The week runs from 1 to 5, as bound to the buttons in the constructor.
void TUreForm::WeekButtonClick(int week)
{
    postWeek(attendance::WeekPost::Days, week);
}

// Shared path of all seven posting buttons: ask, check the answer, check the set-up, then post.
// Nothing is written until all three checks have been passed.
void TUreForm::postWeek(attendance::WeekPost post, int week)
{
    const std::optional<QString> answer = platform::ui::inputQuery(
        QStringLiteral("Korvel Lone"), QStringLiteral("Gemiddelde ure per dag"), QStringLiteral("8"));
    // No value means the question was cancelled, which ends the post without a message.
    if (!answer)
        return;
    // The answer comes back either with a refusal text, shown to the user, or with the divisor
    // used for the post.
    const attendance::HoursPerDay perDay = attendance::readHoursPerDay(*answer);
    if (!perDay.refusal.isEmpty()) {
        platform::ui::error(perDay.refusal);
        return;
    }
    // The set-up must hold its seven days before anything is posted.
    attendance::readWeekdaySetup(OpstelTable);
    // The divisor is asked for anew at each post and not kept in the form.
    attendance::postWeek(*Formdata, UreTable, post, perDay.divisor, week);
}

// The form lives on the stack, so every showing starts with new table objects and ends with the
// destructor.
void showUreForm(QWidget *parent)
{
    TUreForm form(parent);
    platform::ui::showModal(form);
}
