// The returns dialog's pages "New UI19 Report" and "Periods" of "WVF / UIF": the UI-19 schedule's
// calculation, the month pick and the month rows' periods.

#include "returns/forms/Joernl.h"
#include "returns/forms/JoernlParts.h"

#include "returns/logic/Ui19Reports.h"
#include "returns/logic/Ui19Schedule.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Filter.h"
#include "platform/db/Table.h"
#include "platform/report/Engine.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::DataSource;
using returnsforms::plainLabel;

namespace {

const QColor kGrey(192, 192, 192);
const QColor kYellow(Qt::yellow);

// The hours of a schedule row with one decimal and the regional separator.
QString oneDecimal(const QVariant &value)
{
    if (value.isNull())
        return {};
    QString text = platform::core::formatFixed(value.toDouble(), 1);
    return text.replace(QLatin1Char('.'), platform::core::RegionalSettings::current().decimalSeparator);
}

QPushButton *pageButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

GridColumn column(const char *field, int width, bool readOnly = false, QColor background = {})
{
    GridColumn c{QString::fromLatin1(field), QString::fromLatin1(field), width};
    c.readOnly = readOnly;
    c.background = background;
    return c;
}

// The employees of the range and the schedule rows (those of `month` only, when given), read
// through tables of their own so that the dialog's grids and records stay where they are.
struct Ui19PrintData
{
    std::vector<returns::Ui19Person> people;
    std::vector<returns::Ui19ScheduleRow> rows;
};
Ui19PrintData readUi19PrintData(const QString &folder, const returns::Ui19Range &range,
                                const std::optional<QString> &month)
{
    using platform::db::FieldRef;
    Ui19PrintData data;
    platform::db::Table employees(folder, QStringLiteral("AANSTEL.DB"));
    employees.open();
    employees.setFilter(FieldRef(QStringLiteral("Nommer")).between(range.from, range.to));
    employees.setFiltered(true);
    data.people = returns::readUi19People(employees);
    platform::db::Table schedule(folder, QStringLiteral("UI19_schedule.db"));
    schedule.open();
    if (month) {
        schedule.setFilter(FieldRef(QStringLiteral("Month")) == *month);
        schedule.setFiltered(true);
    }
    data.rows = returns::readUi19ScheduleRows(schedule);
    return data;
}

} // namespace

QWidget *TTabbedJoernaalDlg::ui19Page()
{
    auto *page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("TabSheet6"));
    DataSource2 = new DataSource(&Table2, this);
    DataSource2->setObjectName(QStringLiteral("DataSource2"));
    DataSourceSchedule = new DataSource(&TableSchedule, this);
    DataSourceSchedule->setObjectName(QStringLiteral("DataSourceSchedule"));
    auto *layout = new QHBoxLayout(page);

    auto *left = new QVBoxLayout;
    DBGrid10 = new DbGrid(page);
    DBGrid10->setObjectName(QStringLiteral("DBGrid10"));
    DBGrid10->setDataSource(DataSource12);
    DBGrid10->setColumns({column("Nommer", 50), column("Van & voorletters", 150)});
    DBGrid10->setReadOnly(true);
    DBGrid10->setMinimumWidth(240);
    PopupMenu5 = new QMenu(DBGrid10);
    PopupMenu5->setObjectName(QStringLiteral("PopupMenu5"));
    Calculate1 = PopupMenu5->addAction(QStringLiteral("Process UIF Data"));
    Calculate1->setObjectName(QStringLiteral("Calculate1"));
    connect(Calculate1, &QAction::triggered, this, [this] { Calculate1Click(); });
    DBGrid10->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid10, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu5->popup(DBGrid10->viewport()->mapToGlobal(at)); });
    left->addWidget(DBGrid10, 1);
    Memo5 = new QPlainTextEdit(page);
    Memo5->setObjectName(QStringLiteral("Memo5"));
    Memo5->setReadOnly(true);
    Memo5->setMaximumHeight(70);
    left->addWidget(Memo5);
    layout->addLayout(left);

    auto *right = new QGridLayout;
    right->setColumnStretch(3, 1);
    int row = 0;
    const auto step = [&](const char *name, const char *text) {
        QLabel *label = plainLabel(QString::fromLatin1(name), QString::fromLatin1(text), page);
        right->addWidget(label, row++, 0, 1, 4);
        return label;
    };
    step(
        "LabelStep1",
        "STEP 1 :  Go to the PERIODS tab. Complete the YELLOW  fields with correct starting/ending periods.");
    step("LabelStep2", "STEP 2 :  PROCESS UIF19 DATA - CLICK ON THE CALC BUTTON");
    BitBtn39 = pageButton(QStringLiteral("BitBtn39"), QStringLiteral("CALC"), page);
    connect(BitBtn39, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn39Click);
    right->addWidget(BitBtn39, row, 0);
    auto *bars = new QVBoxLayout;
    for (ProgressBar **bar : {&ProgressBar3, &ProgressBar4}) {
        *bar = new ProgressBar(page);
        bars->addWidget(*bar);
    }
    ProgressBar3->setObjectName(QStringLiteral("ProgressBar3"));
    ProgressBar4->setObjectName(QStringLiteral("ProgressBar4"));
    right->addLayout(bars, row++, 1, 1, 3);
    step("LabelNote", "For period not tabled yet, the calculation will just terminate..");

    step("LabelStep3", "STEP 3 :  DOUBLE CLICK ON THIS TABLE TO SELECT THE DESIRED MONTH ------->>>>");
    auto *pick = new QHBoxLayout;
    DBGrid13 = new DbGrid(page);
    DBGrid13->setObjectName(QStringLiteral("DBGrid13"));
    DBGrid13->setDataSource(DataSource2);
    DBGrid13->setColumns({column("Month", 100), column("StartPer", 60), column("EndPer", 60)});
    DBGrid13->setReadOnly(true);
    DBGrid13->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid13->setMinimumHeight(130);
    DBGrid13->setMinimumWidth(280);
    connect(DBGrid13, &QAbstractItemView::doubleClicked, this, [this] { DBGrid13DblClick(); });
    pick->addWidget(DBGrid13);
    auto *picked = new QVBoxLayout;
    Label99 = plainLabel(QStringLiteral("Label99"), QStringLiteral("MONTH"), page);
    Label100 = plainLabel(QStringLiteral("Label100"), QStringLiteral("YEAR"), page);
    picked->addWidget(Label99);
    picked->addWidget(Label100);
    picked->addStretch(1);
    pick->addLayout(picked);
    pick->addStretch(1);
    right->addLayout(pick, row++, 0, 1, 4);

    auto *range = new QHBoxLayout;
    range->addWidget(plainLabel(QStringLiteral("LabelStep4"),
                                QStringLiteral("STEP 4 :  COMPLETE THE WORKER SELECTION : From Employee "),
                                page));
    Edit17 = new QLineEdit(QStringLiteral("1"), page);
    Edit17->setObjectName(QStringLiteral("Edit17"));
    Edit17->setMaximumWidth(60);
    range->addWidget(Edit17);
    range->addWidget(plainLabel(QStringLiteral("LabelTo"), QStringLiteral("to"), page));
    Edit18 = new QLineEdit(QStringLiteral("999"), page);
    Edit18->setObjectName(QStringLiteral("Edit18"));
    Edit18->setMaximumWidth(60);
    range->addWidget(Edit18);
    range->addStretch(1);
    right->addLayout(range, row++, 0, 1, 4);

    auto *employer = new QHBoxLayout;
    employer->addWidget(plainLabel(QStringLiteral("LabelEdit19"), QStringLiteral("ID No Employer :"), page));
    Edit19 = new QLineEdit(page);
    Edit19->setObjectName(QStringLiteral("Edit19"));
    Edit19->setMinimumWidth(160);
    employer->addWidget(Edit19);
    employer->addStretch(1);
    right->addLayout(employer, row++, 0, 1, 4);

    auto *print = new QHBoxLayout;
    print->addWidget(
        plainLabel(QStringLiteral("LabelStep5"), QStringLiteral("STEP 5 :  CLICK ON THE PRINT ICON"), page));
    BitBtn40 = pageButton(QStringLiteral("BitBtn40"), QStringLiteral("PRINT UI19"), page);
    BitBtn42 = pageButton(QStringLiteral("BitBtn42"), QStringLiteral("PRINT WORKSCHEDULE"), page);
    connect(BitBtn40, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn40Click);
    connect(BitBtn42, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn42Click);
    print->addWidget(BitBtn40);
    print->addWidget(BitBtn42);
    print->addStretch(1);
    right->addLayout(print, row++, 0, 1, 4);

    DBGrid9 = new DbGrid(page);
    DBGrid9->setObjectName(QStringLiteral("DBGrid9"));
    DBGrid9->setDataSource(DataSourceSchedule);
    GridColumn hours = column("Hours", 60);
    hours.display = oneDecimal;
    DBGrid9->setColumns({column("Year", 45), column("Month", 90), column("Renumeration", 90), hours,
                         column("Contributor", 70), column("ReasonCode", 220)});
    right->addWidget(DBGrid9, row, 0, 1, 4);
    right->setRowStretch(row, 1);
    layout->addLayout(right, 1);
    return page;
}

QWidget *TTabbedJoernaalDlg::periodsPage()
{
    auto *page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("TabSheet7"));
    DataSource6 = new DataSource(&Formdata->Table6, this);
    DataSource6->setObjectName(QStringLiteral("DataSource6"));
    auto *layout = new QHBoxLayout(page);
    DBGrid11 = new DbGrid(page);
    DBGrid11->setObjectName(QStringLiteral("DBGrid11"));
    DBGrid11->setDataSource(DataSource2);
    DBGrid11->setColumns({column("Month", 75, true, kGrey), column("StartPer", 60, false, kYellow),
                          column("EndPer", 60, false, kYellow), column("Rek12Tot", 70, true, kGrey),
                          column("Tot4141", 70, true, kGrey)});
    DBGrid11->setMinimumWidth(360);
    layout->addWidget(DBGrid11);
    DBGrid12 = new DbGrid(page);
    DBGrid12->setObjectName(QStringLiteral("DBGrid12"));
    DBGrid12->setDataSource(DataSource6);
    DBGrid12->setColumns({column("Periodenr", 60), column("Begindatum", 80), column("Einddatum", 80),
                          column("Opdateer", 55), column("NrWkn", 45), column("NrUif", 45),
                          column("PayableUIF", 75), column("LeviableUIF", 75)});
    DBGrid12->setReadOnly(true);
    layout->addWidget(DBGrid12, 1);
    return page;
}

bool TTabbedJoernaalDlg::Calculate1Click()
{
    TFormdata &dm = *Formdata;
    const bool done = handleErrors([&] {
        const returns::Ui19HoursPerDay hours = returns::readUi19HoursPerDay(payrollFolder_);
        if (!hours.error.isEmpty())
            throw platform::db::DbError(hours.error);
        session.HoursPerDay = hours.value;
        // A period being typed on "Periods" counts; the run replaces every schedule row, one being
        // typed into included.
        if (Table2.isEditing())
            Table2.post();
        if (TableSchedule.isEditing())
            TableSchedule.cancel();
        const returns::UifLineSetup setup = returns::readUifLineSetup(dm.Table1);
        returns::Ui19Progress progress;
        progress.month = [&](int row, int rows) {
            ProgressBar3->setMaximum(rows);
            ProgressBar3->setValue(row);
            ProgressBar4->setValue(0);
            Edit2->setText(setup.ceiling ? platform::core::formatGeneral(*setup.ceiling) : QString());
            processPendingMessages();
        };
        progress.employee = [&](int employee, int employees) {
            ProgressBar4->setMaximum(employees);
            ProgressBar4->setValue(employee);
        };
        struct Reread
        {
            TTabbedJoernaalDlg &d;
            ~Reread()
            {
                handleErrors([this] {
                    for (platform::db::Table *t : {&d.Table3, &d.TableSchedule})
                        if (t->active())
                            t->refresh();
                });
            }
        } reread{*this};
        const returns::Ui19RunResult result = returns::runUi19Schedule(
            dm, Table2, Table3, {session.UifMultiMonth, session.HoursPerDay}, progress);
        Memo5->setPlainText(result.memo);
    });
    ProgressBar4->setValue(0);
    ProgressBar3->setValue(0);
    return done;
}

void TTabbedJoernaalDlg::BitBtn39Click()
{
    if (!Calculate1Click())
        return;
    ProgressBar3->setValue(0);
    showMessage(QStringLiteral("Finished Calculation"));
}

void TTabbedJoernaalDlg::DBGrid13DblClick()
{
    handleErrors([this] {
        if (!Table2.active() || Table2.isEmpty())
            return;
        const returns::Ui19MonthRow row = returns::ui19MonthRow(Table2);
        const returns::Ui19MonthPick pick =
            returns::pickUi19Month(returns::readUi19Periods(payrollFolder_), row);
        if (!pick.error.isEmpty()) {
            showMessage(pick.error);
            return;
        }
        Label100->setText(QString::number(pick.year));
        Label99->setText(row.month);
    });
}

void TTabbedJoernaalDlg::BitBtn40Click()
{
    handleErrors([this] {
        QString error;
        const std::optional<returns::Ui19Range> range =
            returns::ui19Range(Edit17->text(), Edit18->text(), &error);
        if (!range) {
            showMessage(error);
            return;
        }
        // Rows typed into the grids count.
        for (platform::db::Dataset *table : {static_cast<platform::db::Dataset *>(&TableSchedule),
                                             static_cast<platform::db::Dataset *>(&Formdata->Table12)})
            if (table->isEditing())
                table->post();
        const QString month = Label99->text();
        const Ui19PrintData read = readUi19PrintData(payrollFolder_, *range, month);
        const returns::Ui19Declaration declaration =
            returns::ui19Declaration(read.people, read.rows, month, Label100->text(), Edit19->text(),
                                     returns::readUi19Employer(*Formdata));
        platform::report::MemoryRowSource lines = returns::ui19DeclarationRows(declaration);
        platform::report::Sources sources;
        sources.add(QString::fromLatin1(returns::kUi19DeclarationSource), lines);
        platform::report::RunOptions options;
        options.now = now();
        platform::report::PreviewWindow window(
            platform::report::prepare(returns::ui19DeclarationReport(declaration), sources, options), this);
        window.setObjectName(QStringLiteral("FR_UI19"));
        showModal(window);
    });
}

void TTabbedJoernaalDlg::BitBtn42Click()
{
    handleErrors([this] {
        QString error;
        const std::optional<returns::Ui19Range> range =
            returns::ui19Range(Edit17->text(), Edit18->text(), &error);
        if (!range) {
            showMessage(error);
            return;
        }
        for (platform::db::Dataset *table : {static_cast<platform::db::Dataset *>(&TableSchedule),
                                             static_cast<platform::db::Dataset *>(&Formdata->Table12)})
            if (table->isEditing())
                table->post();
        const Ui19PrintData read = readUi19PrintData(payrollFolder_, *range, std::nullopt);
        const returns::Ui19Employer employer = returns::readUi19Employer(*Formdata);
        platform::report::RunOptions options;
        options.now = now();
        for (const returns::Ui19WorkSchedule &schedule : returns::ui19WorkSchedules(read.people, read.rows)) {
            platform::report::MemoryRowSource lines = returns::ui19WorkScheduleRows(schedule);
            platform::report::Sources sources;
            sources.add(QString::fromLatin1(returns::kUi19WorkScheduleSource), lines);
            platform::report::PreviewWindow window(
                platform::report::prepare(returns::ui19WorkScheduleReport(schedule, employer), sources,
                                          options),
                this);
            window.setObjectName(QStringLiteral("FR_WorkSched"));
            showModal(window);
        }
    });
}
