/*
 * Lets the user choose period, employee and account ranges and runs the report picked by the
 * shared ReportChoice. The lookup boxes are bound to the company record in the data module, so the
 * ranges live in that record and each run reads them back from there. Generating posts the record,
 * fills CDS_Dates and then branches to one run method. The run methods read CDS_Dates and so
 * depend on that order. Small scope guards undo table filters, the progress bar and the dates
 * dataset however a run ends. Formdata must exist and ReportChoice must be set before the dialog
 * is constructed.
 */
#include "reports/forms/Krit.h"
#include "reports/forms/Placed.h"

#include "reports/forms/Detail.h"
#include "reports/forms/OpsomRek.h"
#include "reports/forms/ReportPreview.h"

#include "reports/logic/AccountSummary.h"
#include "reports/logic/AccountTotals.h"
#include "reports/logic/HoursReports.h"
#include "reports/logic/ReportCriteria.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/Filter.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Set by the constructor and cleared by the destructor, so it is null while no dialog exists.
TFormkrit *Formkrit = nullptr;

using platform::db::Table;
using platform::ui::DbLookupComboBox;
using platform::ui::handleErrors;

namespace {

using reports::forms::label;
using reports::forms::named;

constexpr int kWidth = 384;
constexpr int kHeight = 392;
const QColor kSilver(192, 192, 192);

// A box that can be used in the palette's tool-tip colour, one that cannot in silver.
void paint(QWidget *box)
{
    // isEnabled() is also false when a parent group is disabled, so a box in a disabled group
    // turns silver without being disabled itself.
    const QColor colour = box->isEnabled() ? QApplication::palette().color(QPalette::ToolTipBase) : kSilver;
    QPalette p = box->palette();
    // Both roles are set because line edits draw their background from Base, while a combo box may
    // be drawn like a button, depending on the style.
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    box->setPalette(p);
}

// Runs an action when the focus leaves the box for another control of its window: not for its own
// list, another window or the window closing.
class LeaveBox : public QObject
{
public:
    // The box becomes the parent of this object and deletes it, so callers create it with new and
    // keep no pointer.
    LeaveBox(QWidget *box, std::function<void()> action) : QObject(box), box_(box), action_(std::move(action))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A popup taking the focus, such as the box's own drop-down list, does not count as
        // leaving, since the user is still choosing.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            // Qt has already switched to the new focus widget when it delivers FocusOut, so this
            // is the control being entered. It is null when the whole application loses the focus,
            // and then nothing runs.
            QWidget *to = QApplication::focusWidget();
            if (to && to != box_ && box_->window()->isAncestorOf(to))
                handleErrors(action_);
        }
        // The base filter returns false, so the box still gets its own FocusOut. Swallowing the
        // event would leave the box drawn and behaving as if it were focused.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *box_;
    std::function<void()> action_;
};

// Which boxes each report uses; the others as designed (the periods only).
struct Use
{
    // Covers the employee lookup boxes and both search edits together. The two account boxes have
    // flags of their own because a report can need a start account without an end account.
    bool employees = false;
    bool accounts = false;
    bool startAccount = false;
    bool endAccount = false;
};

// An empty result means "leave the boxes as constructed", which has the same effect as the
// all-false Use of choice 1. Choice 6 takes that path. Choice 4 differs from 3 only in the end
// account, because it summarises a single account taken from BRek.
std::optional<Use> useOf(int reportChoice)
{
    switch (reportChoice) {
    case 1:
        return Use{};
    case 2:
    case 5:
        return Use{.employees = true};
    case 3:
        return Use{.employees = true, .accounts = true, .startAccount = true, .endAccount = true};
    case 4:
        return Use{.employees = true, .accounts = true, .startAccount = true};
    default:
        return std::nullopt;
    }
}

} // namespace

// The data sources take the addresses of the data module's tables, so Formdata is dereferenced
// before the body runs. DSKrit can point at ClientDataSet1 because that member is declared before
// it. FormCreate comes last because it works on the widgets built here.
TFormkrit::TFormkrit(QWidget *parent)
    : QDialog(parent), DSKrit(&ClientDataSet1), companySource_(&Formdata->Tablemagt),
      periodsSource_(&Formdata->Table6), employeesSource_(&Formdata->Table12),
      accountsSource_(&Formdata->Table1)
{
    Formkrit = this;
    setObjectName(QStringLiteral("Formkrit"));
    setFixedSize(kWidth, kHeight);

    // 384 - 16 = 368, which leaves a margin of 8 on each side of the groups.
    const int groupWidth = kWidth - 16;
    const struct
    {
        // A reference to the member pointer, so the loop below can create the widget and store it
        // in the member through this table, even though the table is const.
        DbLookupComboBox *&box;
        const char *name;
        const char *field;
        platform::db::DataSource *list;
        QString key;
        QStringList shown;
        // Number of list rows shown when dropped down. 0 keeps the widget's default row count and
        // list width.
        int rows;
    } boxes[] = {
        {DBLookupComboBox1,
         "DBLookupComboBox1",
         "BPeriode",
         &periodsSource_,
         QStringLiteral("Periodenr"),
         {QStringLiteral("Periodenr"), QStringLiteral("Begindatum"), QStringLiteral("Einddatum")},
         15},
        {DBLookupComboBox2,
         "DBLookupComboBox2",
         "EPeriode",
         &periodsSource_,
         QStringLiteral("Periodenr"),
         {QStringLiteral("Periodenr"), QStringLiteral("Begindatum"), QStringLiteral("Einddatum")},
         15},
        {DBLookupComboBox3,
         "DBLookupComboBox3",
         "BKlok",
         &employeesSource_,
         QStringLiteral("Nommer"),
         {QStringLiteral("Nommer"), QStringLiteral("Van & voorletters")},
         10},
        {DBLookupComboBox4,
         "DBLookupComboBox4",
         "EKlok",
         &employeesSource_,
         QStringLiteral("Nommer"),
         {QStringLiteral("Nommer"), QStringLiteral("Van & voorletters")},
         10},
        {DBLookupComboBox5,
         "DBLookupComboBox5",
         "BRek",
         &accountsSource_,
         QStringLiteral("No"),
         {QStringLiteral("No"), QStringLiteral("Beskrywing")},
         0},
        {DBLookupComboBox6,
         "DBLookupComboBox6",
         "ERek",
         &accountsSource_,
         QStringLiteral("No"),
         {QStringLiteral("No"), QStringLiteral("Beskrywing")},
         0},
    };

    GroupBox1 = named(new QGroupBox(QStringLiteral(" Periods"), this), "GroupBox1");
    GroupBox1->setGeometry(8, 8, groupWidth, 84);
    Label1 = label(GroupBox1, "Label1", QStringLiteral("Start"), QRect(12, 26, 40, 20));
    Label2 = label(GroupBox1, "Label2", QStringLiteral("End"), QRect(12, 54, 40, 20));

    GroupBox2 = named(new QGroupBox(QStringLiteral(" Employees"), this), "GroupBox2");
    GroupBox2->setGeometry(8, 100, groupWidth, 100);
    GroupBox2->setEnabled(false);
    Label3 = label(GroupBox2, "Label3", QStringLiteral("Start"), QRect(12, 42, 40, 20));
    Label4 = label(GroupBox2, "Label4", QStringLiteral("End"), QRect(12, 70, 40, 20));
    Label5 = label(GroupBox2, "Label5", QStringLiteral("Search"), QRect(190, 18, 80, 18));

    GroupBox3 = named(new QGroupBox(QStringLiteral(" Accounts"), this), "GroupBox3");
    GroupBox3->setGeometry(8, 208, groupWidth, 112);
    GroupBox3->setEnabled(false);
    Label6 = label(GroupBox3, "Label6", QStringLiteral("Start"), QRect(12, 26, 40, 20));
    Label7 = label(GroupBox3, "Label7", QStringLiteral("End"), QRect(12, 54, 40, 20));

    // groupOf and yOf run parallel to boxes, so a box added or moved must change in all three. The
    // y values are relative to the group: index 3 is DBLookupComboBox4, placed at y 66 in
    // GroupBox2 beside Label4.
    QWidget *const groupOf[] = {GroupBox1, GroupBox1, GroupBox2, GroupBox2, GroupBox3, GroupBox3};
    const int yOf[] = {22, 50, 38, 66, 22, 50};
    for (int i = 0; i < 6; ++i) {
        const auto &b = boxes[i];
        b.box = named(new DbLookupComboBox(groupOf[i]), b.name);
        b.box->setGeometry(56, yOf[i], 120, 24);
        // Each box has two sources: the list source supplies the rows to choose from, and the data
        // source set below is the company record whose field holds the chosen key. Start and end
        // boxes share a list source but write different fields.
        b.box->setListSource(b.list);
        b.box->setKeyField(b.key);
        b.box->setListFields(b.shown);
        b.box->setDataSource(&companySource_);
        b.box->setDataField(QString::fromLatin1(b.field));
        if (b.rows > 0) {
            b.box->setMaxVisibleItems(b.rows);
            b.box->view()->setMinimumWidth(300);
        }
        // Only the two period boxes start enabled. FormCreate opens the others when the report
        // uses them.
        if (i >= 2)
            b.box->setEnabled(false);
    }

    Edit1 = named(new QLineEdit(GroupBox2), "Edit1");
    Edit1->setGeometry(190, 38, 80, 24);
    Edit2 = named(new QLineEdit(GroupBox2), "Edit2");
    Edit2->setGeometry(190, 66, 80, 24);

    CheckBox1 = named(new QCheckBox(QStringLiteral("Use other"), GroupBox3), "CheckBox1");
    CheckBox1->setGeometry(12, 80, 90, 24);
    ComboBox1 = named(new QComboBox(GroupBox3), "ComboBox1");
    ComboBox1->setGeometry(104, 80, 252, 24);
    // runAccountSummary hands the chosen text itself, not its index, to reports::summaryAccount,
    // so check that function before changing any wording here.
    ComboBox1->addItems({QStringLiteral("21 - Employer SDL Contribution"),
                         QStringLiteral("22 -  Employer Med Contribution"),
                         QStringLiteral("23 - Medical Tax Credit"), QStringLiteral("24 - Tax Incentive")});
    // No entry is chosen at first. runAccountSummary turns index -1 into an empty text.
    ComboBox1->setCurrentIndex(-1);

    ProgressBar1 = named(new platform::ui::ProgressBar(this), "ProgressBar1");
    ProgressBar1->setGeometry(8, 330, groupWidth, 12);
    ProgressBar1->setTextVisible(false);
    // Hidden until a report's progress callback shows it, and hidden again by HiddenAfter.
    ProgressBar1->hide();

    BitBtn1 = named(new QPushButton(QStringLiteral("&Generate report"), this), "BitBtn1");
    // The buttons start at 384 - 232 = 152 and 384 - 116 = 268. Each is 108 wide, so the gap
    // between them and the right margin are both 8.
    BitBtn1->setGeometry(kWidth - 232, 350, 108, 32);
    QPalette red = BitBtn1->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    BitBtn1->setPalette(red);
    BitBtn2 = named(new QPushButton(QStringLiteral("Close"), this), "BitBtn2");
    BitBtn2->setGeometry(kWidth - 116, 350, 108, 32);
    // Enter pressed in a search edit therefore closes the dialog and does not start a report.
    BitBtn2->setDefault(true);

    // The fields must be defined before the datasets are opened in the run methods, which read
    // them by name.
    reports::defineReportDates(CDS_Dates);
    reports::defineAccountHeading(ClientDataSet1);
    reports::definePayrollName(CDS_StelselInfo);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { handleErrors([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &TFormkrit::BitBtn2Click);
    // textChanged fires for every keystroke, so a search runs while the user is still typing.
    connect(Edit1, &QLineEdit::textChanged, this,
            [this](const QString &text) { handleErrors([&] { Edit1Change(text); }); });
    connect(Edit2, &QLineEdit::textChanged, this,
            [this](const QString &text) { handleErrors([&] { Edit2Change(text); }); });
    // Only the period boxes need this: leaving one copies the date of the chosen period into the
    // company record.
    new LeaveBox(DBLookupComboBox1, [this] { DBLookupComboBox1Exit(); });
    new LeaveBox(DBLookupComboBox2, [this] { DBLookupComboBox2Exit(); });

    FormCreate();
}

TFormkrit::~TFormkrit()
{
    // A dialog created later may have taken over the global pointer. Only the one it still points
    // to may clear it.
    if (Formkrit == this)
        Formkrit = nullptr;
}

// Reads ReportChoice once, during construction, so changing it later does not change which boxes
// are open. For choice 4 the employee boxes, both search edits and DBLookupComboBox5 open, while
// DBLookupComboBox6 stays closed.
void TFormkrit::FormCreate()
{
    if (const std::optional<Use> use = useOf(data::shellState.ReportChoice)) {
        GroupBox2->setEnabled(use->employees);
        for (QWidget *w :
             std::initializer_list<QWidget *>{DBLookupComboBox3, DBLookupComboBox4, Edit1, Edit2})
            w->setEnabled(use->employees);
        GroupBox3->setEnabled(use->accounts);
        DBLookupComboBox5->setEnabled(use->startAccount);
        DBLookupComboBox6->setEnabled(use->endAccount);
    }
    // Must follow the enabling above, because paint picks the colour from the enabled state at
    // this moment and nothing repaints the boxes later.
    for (QWidget *box : std::initializer_list<QWidget *>{DBLookupComboBox1, DBLookupComboBox2,
                                                         DBLookupComboBox3, DBLookupComboBox4, Edit1, Edit2,
                                                         DBLookupComboBox5, DBLookupComboBox6})
        paint(box);

    // Widgets are matched by the object names given in the constructor, so renaming one there
    // loses its caption here. These texts replace the ones set at construction; Label5 is not
    // listed and keeps "Search".
    platform::ui::setCaptions(*this, {{QString(), QStringLiteral("Report options")},
                                      {QStringLiteral("BitBtn1"), QStringLiteral("Generate")},
                                      {QStringLiteral("BitBtn2"), QStringLiteral("Done")},
                                      {QStringLiteral("GroupBox1"), QStringLiteral(" Periods ")},
                                      {QStringLiteral("GroupBox2"), QStringLiteral(" Employees ")},
                                      {QStringLiteral("GroupBox3"), QStringLiteral(" Accounts ")},
                                      {QStringLiteral("Label1"), QStringLiteral("From")},
                                      {QStringLiteral("Label2"), QStringLiteral("To")},
                                      {QStringLiteral("Label3"), QStringLiteral("From")},
                                      {QStringLiteral("Label4"), QStringLiteral("To")},
                                      {QStringLiteral("Label6"), QStringLiteral("From")},
                                      {QStringLiteral("Label7"), QStringLiteral("To")}});
}

void TFormkrit::BitBtn1Click()
{
    TFormdata &dm = *Formdata;
    // A range still being edited has to reach the company record first, since the period range
    // below and the run methods read it from there.
    companySource_.post();
    Table &company = dm.Tablemagt;
    const reports::PeriodRange periods{company.fieldByName(QStringLiteral("BPeriode")).asInteger(),
                                       company.fieldByName(QStringLiteral("EPeriode")).asInteger()};

    // Closes the dates dataset on every way out, including an exception, so that the next run can
    // open and fill it afresh. It takes effect only after the run method has returned.
    struct CloseAfter
    {
        platform::db::MemDataset &dates;
        ~CloseAfter() { dates.close(); }
    } closeDates{CDS_Dates};
    CDS_Dates.open();
    // Filled before the switch because the run methods copy BeginDate and EndDate into their
    // windows and headings.
    reports::fillReportDates(CDS_Dates, reports::reportDates(dm.payrollFolder(), periods));

    switch (data::shellState.ReportChoice) {
    case 1:
        runMainSummary();
        break;
    case 2:
        runEmployeeSummary();
        break;
    case 3:
        runDetailReport();
        break;
    case 4:
        runAccountSummary();
        break;
    case 5:
        runHoursWorked();
        break;
    case 6:
        runSickLeave();
        break;
    default:
        break;
    }
}

void TFormkrit::BitBtn2Click()
{
    accept();
}

void TFormkrit::runMainSummary()
{
    TFormdata &dm = *Formdata;
    Table &company = dm.Tablemagt;
    // The call stores the summary and also returns the grand totals, which are passed on as ready
    // text for the window.
    const reports::DebitCredit grand =
        reports::storeMainSummary(dm, {company.fieldByName(QStringLiteral("BPeriode")).asInteger(),
                                       company.fieldByName(QStringLiteral("EPeriode")).asInteger()});
    PeriodSummary summary;
    summary.printMainShown = true;
    summary.debitTotal = reports::totalText(grand.debit);
    summary.creditTotal = reports::totalText(grand.credit);
    summary.beginDate = CDS_Dates.fieldByName(QStringLiteral("BeginDate")).asDate();
    summary.endDate = CDS_Dates.fieldByName(QStringLiteral("EndDate")).asDate();
    data::shellState.CallerCode = 0;
    // The hook is filled elsewhere, and calling an empty std::function throws. Without it the
    // stored summary remains but no window appears.
    if (showPeriodSummary)
        showPeriodSummary(this, summary);
}

void TFormkrit::runEmployeeSummary()
{
    // Tells the shared window which use this is, so it must be set before the window is shown. The
    // totals are left unset here, unlike in runMainSummary.
    data::shellState.CallerCode = 1;
    PeriodSummary summary;
    summary.printEmployeeShown = true;
    summary.beginDate = CDS_Dates.fieldByName(QStringLiteral("BeginDate")).asDate();
    summary.endDate = CDS_Dates.fieldByName(QStringLiteral("EndDate")).asDate();
    if (showPeriodSummary)
        showPeriodSummary(this, summary);
}

void TFormkrit::runDetailReport()
{
    // The window can live on the stack because showModal is used to run it to its end here. Its
    // dates are set before it is shown.
    TFormdetail detail(this);
    detail.Dates = {CDS_Dates.fieldByName(QStringLiteral("BeginDate")).asDate(),
                    CDS_Dates.fieldByName(QStringLiteral("EndDate")).asDate()};
    detail.suspendDisplay();
    platform::ui::showModal(detail);
}

namespace {

// A data-module table filtered to a number range while it lives; the filter is off and cleared
// when it ends, however the run ended.
class RangeFilter
{
public:
    // The table belongs to the data module and is shared. Table12 also feeds this dialog's
    // employee lookup boxes, so a filter left on would hide employees there.
    RangeFilter(Table &table, int first, int last) : table_(table)
    {
        table_.setFilter(platform::db::where(QStringLiteral("Nommer")).between(first, last));
        table_.setFiltered(true);
    }
    ~RangeFilter()
    {
        // Filtering is switched off before the condition is replaced, the reverse of the order in
        // the constructor.
        table_.setFiltered(false);
        table_.setFilter(platform::db::Filter());
    }
    // A copy would clear the filter when it died, while the original still relied on it.
    RangeFilter(const RangeFilter &) = delete;
    RangeFilter &operator=(const RangeFilter &) = delete;

private:
    Table &table_;
};

// Hides a widget (the progress bar) when the scope is left, however it is left.
struct HiddenAfter
{
    explicit HiddenAfter(QWidget *widget) : widget_(widget) {}
    ~HiddenAfter() { widget_->hide(); }
    HiddenAfter(const HiddenAfter &) = delete;
    HiddenAfter &operator=(const HiddenAfter &) = delete;
    QWidget *widget_;
};

// An empty range field counts as 0. With BKlok empty and EKlok 250, the employee filter runs from
// 0 to 250; with both empty it runs from 0 to 0.
int rangeValue(Table &company, const char *field)
{
    const platform::db::Field &f = company.fieldByName(QString::fromLatin1(field));
    return f.isNull() ? 0 : f.asInteger();
}

QString accountDescription(const QString &folder, int account)
{
    // A separate table object is opened, so the search does not move the data module's accounts
    // table, which the account boxes use as their list.
    Table accounts(folder, QStringLiteral("REKENING.DB"));
    accounts.setFieldNames({QStringLiteral("No"), QStringLiteral("Beskrywing")});
    // findKey searches on the active index, so the index by number must be chosen for the account
    // number to be a valid key.
    accounts.setIndexName(QStringLiteral("numeries"));
    accounts.open();
    return accounts.findKey({account}) ? accounts.fieldByName(QStringLiteral("Beskrywing")).asString()
                                       : QString();
}

} // namespace

// Returns two callbacks: the first receives the number of steps and shows the bar at 0, the second
// advances it by one. With a count of 40, 40 steps fill the bar. Both capture this dialog, so they
// must not outlive it, and hiding the bar is left to the caller.
reports::SummaryProgress TFormkrit::showProgress()
{
    return {[this](int count) {
                ProgressBar1->setRange(0, count);
                ProgressBar1->setValue(0);
                ProgressBar1->setStep(1);
                ProgressBar1->show();
            },
            [this] { ProgressBar1->stepIt(); }};
}

// Needs CDS_Dates open and filled, so it may be called only within a run started by BitBtn1Click.
reports::HoursHeading TFormkrit::hoursHeading(const QString &payroll)
{
    Table &company = Formdata->Tablemagt;
    reports::HoursHeading heading;
    heading.company = company.fieldByName(QStringLiteral("FirmaNaam")).asString();
    heading.payroll = payroll;
    heading.periods = {rangeValue(company, "BPeriode"), rangeValue(company, "EPeriode")};
    heading.dates = {CDS_Dates.fieldByName(QStringLiteral("BeginDate")).asDate(),
                     CDS_Dates.fieldByName(QStringLiteral("EndDate")).asDate()};
    return heading;
}

void TFormkrit::runAccountSummary()
{
    TFormdata &dm = *Formdata;
    Table &company = dm.Tablemagt;
    const int startAccount = rangeValue(company, "BRek");
    const bool useOther = CheckBox1->isChecked();
    // Two ways to name the account. With "Use other" ticked, the text of ComboBox1 decides and no
    // description is looked up. Otherwise the number in BRek decides, so 4100 is passed with its
    // description from the accounts table. No result ends the run before any filter is set or
    // summary stored.
    const std::optional<reports::SummaryAccount> account = reports::summaryAccount(
        useOther, ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString(), startAccount,
        useOther ? QString() : accountDescription(dm.payrollFolder(), startAccount));
    if (!account) {
        platform::ui::error(reports::noAccountChosenText());
        return;
    }
    const reports::PeriodRange periods{rangeValue(company, "BPeriode"), rangeValue(company, "EPeriode")};

    // The employee range is not an argument of storeAccountSummary; it reaches the summary only
    // through this filter on Table12. The guard lives to the end of the method, so the filter also
    // stays on while the result window is open.
    RangeFilter range(dm.Table12, rangeValue(company, "BKlok"), rangeValue(company, "EKlok"));
    reports::Currency total;
    {
        // The inner block ends before the window is built, so the bar is already hidden when the
        // result appears.
        const HiddenAfter hide(ProgressBar1);
        total = reports::storeAccountSummary(dm, *account, periods, showProgress());
    }

    TFormOpsomRek window(this);
    window.Edit1->setText(platform::core::formatFixed(total.toDouble(), 2, 13));
    window.Label6->setText(account->heading);
    // This dataset stays open between runs and holds one record: the first run appends it and
    // later runs overwrite it. Appending each time would pile up headings.
    if (!ClientDataSet1.active())
        ClientDataSet1.open();
    if (ClientDataSet1.isEmpty())
        ClientDataSet1.append();
    else
        ClientDataSet1.edit();
    ClientDataSet1.fieldByName(QStringLiteral("Rekopskrif")).setAsString(account->heading);
    ClientDataSet1.post();
    window.Rekopskrif = ClientDataSet1.fieldByName(QStringLiteral("Rekopskrif")).asString();
    window.Dates = {CDS_Dates.fieldByName(QStringLiteral("BeginDate")).asDate(),
                    CDS_Dates.fieldByName(QStringLiteral("EndDate")).asDate()};
    platform::ui::showModal(window);
}

void TFormkrit::runHoursWorked()
{
    TFormdata &dm = *Formdata;
    Table &company = dm.Tablemagt;
    // The rows are collected once. A change of page setup in the preview only lays the same rows
    // out again.
    const std::vector<reports::HoursRow> rows =
        reports::hoursWorked(dm.payrollFolder(), rangeValue(company, "BKlok"), rangeValue(company, "EKlok"),
                             {rangeValue(company, "BPeriode"), rangeValue(company, "EPeriode")});
    const reports::PayrollNameRecord payrollName(CDS_StelselInfo, data::shellState.Stelsel);
    const reports::HoursHeading heading = hoursHeading(payrollName.name());
    // The callback captures heading and rows by reference. It is valid only until this method
    // returns, so the preview must not keep it longer.
    reports::previewReport(reports::hoursWorkedReport(heading, rows), this,
                           [&](const platform::report::PageSetup &page) {
                               return reports::hoursWorkedReport(heading, rows, page);
                           });
}

void TFormkrit::runSickLeave()
{
    TFormdata &dm = *Formdata;
    Table &company = dm.Tablemagt;
    // Set before the days are stored and kept until the rows are read, because neither call
    // receives the employee range as an argument. Both work on Table16 as filtered here.
    RangeFilter range(dm.Table16, rangeValue(company, "BKlok"), rangeValue(company, "EKlok"));
    const HiddenAfter hide(ProgressBar1);
    reports::storeSickLeaveDays(dm, {rangeValue(company, "BPeriode"), rangeValue(company, "EPeriode")},
                                showProgress());
    // Read only after storeSickLeaveDays has finished, as the rows come from the same table.
    const std::vector<reports::SickLeaveRow> rows = reports::sickLeaveRows(dm.Table16);
    const reports::PayrollNameRecord payrollName(CDS_StelselInfo, data::shellState.Stelsel);
    const reports::HoursHeading heading = hoursHeading(payrollName.name());
    reports::previewReport(reports::sickLeaveReport(heading, rows), this,
                           [&](const platform::report::PageSetup &page) {
                               return reports::sickLeaveReport(heading, rows, page);
                           });
}

void TFormkrit::Edit1Change(const QString &text)
{
    searchEmployee(text, QStringLiteral("BKlok"));
}

void TFormkrit::Edit2Change(const QString &text)
{
    searchEmployee(text, QStringLiteral("EKlok"));
}

// Text that gives no employee number leaves the record alone. Typing 123 can run this three times,
// with 1, 12 and 123, and each number is posted at once, so the record ends with the last one.
void TFormkrit::searchEmployee(const QString &text, const QString &rangeField)
{
    const std::optional<int> number = reports::searchedEmployee(text);
    if (!number)
        return;
    TFormdata &dm = *Formdata;
    // Moves the data module's employee table to the number typed. This needs the table to be in
    // employee number order.
    dm.Table12.findKey({*number});
    Table &company = dm.Tablemagt;
    company.edit();
    company.fieldByName(rangeField).setAsInteger(*number);
    company.post();
}

void TFormkrit::DBLookupComboBox1Exit()
{
    storePeriodDate(QStringLiteral("BPeriode"), QStringLiteral("BPerDatum"), true);
}

void TFormkrit::DBLookupComboBox2Exit()
{
    storePeriodDate(QStringLiteral("EPeriode"), QStringLiteral("EPerDatum"), false);
}

// Keeps the stored date in step with the chosen period. If BPeriode is 3, the begin date of period
// 3 goes into BPerDatum; if EPeriode is 5, the end date of period 5 goes into EPerDatum. An empty
// or unknown period leaves the old date in place.
void TFormkrit::storePeriodDate(const QString &periodField, const QString &dateField, bool begin)
{
    TFormdata &dm = *Formdata;
    Table &company = dm.Tablemagt;
    const platform::db::Field &period = company.fieldByName(periodField);
    if (period.isNull())
        return;
    const std::optional<reports::Period> found = reports::findPeriod(dm.payrollFolder(), period.asInteger());
    if (!found)
        return;
    // The record must be in edit mode before a field is set. It is posted straight away, so no
    // half-finished edit is left behind when the focus moves on.
    company.edit();
    company.fieldByName(dateField).setAsDate(begin ? found->begin : found->end);
    company.post();
}
