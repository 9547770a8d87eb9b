/*
 * Shows the debit and credit totals of a period, for the whole pay sheet or one employee at a
 * time, and prints either form. Shared shell state steers it: ReportChoice is read in the
 * constructor and CallerCode on the first show, so both must be set before then. The sums come
 * from payrun functions; the window puts them in two read-only boxes, shows Table1 in its grid and
 * takes the report lines from numberedLines. In the per-employee form a private cursor walks the
 * employees, and stepping outside the company's number range closes the window.
 */
#include "payrun/forms/Opsom.h"

#include "payrun/logic/RunReports.h"

#include "data/forms/Progress.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

using platform::core::lang;
using platform::db::Table;
using platform::ui::handleErrors;

namespace {

// The layout is computed from these: the grid is 560 - 20 = 540 wide, leaving 10 on each side, and
// the Done button starts at 460 and ends at 550.
constexpr int kWidth = 560;
constexpr int kHeight = 480;

// Object names do not always match the members: DatesLabel is "Label1", DebitTotal "Edit1" and
// CreditTotal "Edit2". A lookup by object name has to use the string.
template <class W> W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &rect)
{
    auto *l = named(new QLabel(text, parent), name);
    l->setGeometry(rect);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QRect &rect)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setGeometry(rect);
    return b;
}

// Read-only because the text comes from showTotals; right-aligned so that the amounts line up at
// their last digit.
QLineEdit *totalBox(QWidget *parent, const QString &name, const QRect &rect)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setGeometry(rect);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

namespace payrun {

// Defined here rather than in the header because the unique_ptr member needs the complete
// TProgressForm type, which the header only declares.
SummaryProgressWindow::SummaryProgressWindow() = default;

// Releasing here clears the global pointer even when a summary ends with an exception and never
// calls release itself.
SummaryProgressWindow::~SummaryProgressWindow()
{
    release();
}

// Creates the window and publishes it through the global ProgressForm, while window_ keeps the
// ownership. maximum is the number at which the bar is full.
void SummaryProgressWindow::open(int maximum)
{
    window_ = std::make_unique<TProgressForm>();
    ProgressForm = window_.get();
    window_->StatusLabel->setText(lang(QStringLiteral("Summary of period"), QStringLiteral("Opsomming")));
    window_->Progress->setMaximum(maximum);
    // The summary runs on this same thread, so waiting events are handled now to let the window
    // appear before the work begins.
    platform::ui::processPendingMessages();
}

// Needs a preceding open, as window_ is used without a null check. repaint draws at once, without
// waiting for the event loop that the running summary holds up.
void SummaryProgressWindow::step()
{
    window_->Progress->stepIt();
    window_->repaint();
}

// The global is cleared before the window is destroyed, so it never dangles, and only when it
// still points to this window, so one published by another owner survives. A second call, such as
// the destructor's after an explicit release, changes nothing.
void SummaryProgressWindow::release()
{
    if (ProgressForm == window_.get())
        ProgressForm = nullptr;
    window_.reset();
}

} // namespace payrun

TFormOpsom::TFormOpsom(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormOpsom"));
    setWindowTitle(QStringLiteral("Summary of period"));
    setFixedSize(kWidth, kHeight);
    platform::ui::removeCloseBox(*this);
    // Copied once, at most 50 characters, and printed on both reports; a later change of Stelsel
    // does not reach this window.
    payrollName_ = data::shellState.Stelsel.left(50);

    DatesLabel = label(this, QStringLiteral("Label1"), QStringLiteral("DATES"), QRect(10, 10, 60, 20));
    DateLine = label(this, QStringLiteral("DateLine"), QString(), QRect(75, 10, 300, 20));
    NameLabel = label(this, QStringLiteral("NameLabel"), QString(), QRect(10, 34, 300, 20));
    NumberLabel = label(this, QStringLiteral("NumberLabel"), QString(), QRect(320, 34, 80, 20));

    // Set on the data module's shared table, not on a private one, and nothing in this class sets
    // it back when the window closes.
    Formdata->Table1.setIndexName(QStringLiteral("numeries"));
    RekSource = named(new platform::db::DataSource(this), QStringLiteral("RekSource"));
    RekSource->setDataSet(&Formdata->Table1);
    DBGrid1 = named(new platform::ui::DbGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(RekSource);
    DBGrid1->setColumns({{QStringLiteral("No"), QStringLiteral("No"), 40},
                         {QStringLiteral("Beskrywing"), QStringLiteral("Description"), 220},
                         {QStringLiteral("Debiet"), QStringLiteral("Debit"), 110},
                         {QStringLiteral("Krediet"), QStringLiteral("Credit"), 110}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setGeometry(10, 60, kWidth - 20, 330);

    TotalsLabel = label(this, QStringLiteral("Label2"), QStringLiteral("TOTALS"), QRect(200, 400, 80, 22));
    DebitTotal = totalBox(this, QStringLiteral("Edit1"), QRect(290, 400, 110, 22));
    CreditTotal = totalBox(this, QStringLiteral("Edit2"), QRect(410, 400, 110, 22));

    DBNavigator1 = named(new platform::ui::DbNavigator(this), QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(RekSource);
    using platform::ui::NavButton;
    DBNavigator1->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last});
    DBNavigator1->setGeometry(10, 400, 120, 24);

    SpeedButton1 = named(new QToolButton(this), QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("="));
    SpeedButton1->setGeometry(140, 400, 40, 24);
    PreviousButton =
        button(this, QStringLiteral("PreviousButton"), QStringLiteral("Previous"), QRect(10, 440, 90, 28));
    NextButton = button(this, QStringLiteral("NextButton"), QStringLiteral("Next"), QRect(110, 440, 90, 28));
    // The two print buttons occupy the same rectangle, so only one may be visible at a time.
    PrintMainButton = button(this, QStringLiteral("PrintMainButton"),
                             lang(QStringLiteral("Print"), QStringLiteral("Druk")), QRect(220, 440, 90, 28));
    PrintEmployeeButton =
        button(this, QStringLiteral("PrintEmployeeButton"),
               lang(QStringLiteral("Print"), QStringLiteral("Druk")), QRect(220, 440, 90, 28));
    OKButton =
        button(this, QStringLiteral("OKButton"), QStringLiteral("Done"), QRect(kWidth - 100, 440, 90, 28));

    // Handlers that work on data go through handleErrors, since an exception must not escape into
    // Qt's event loop. The Done button merely accepts and is connected directly.
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { handleErrors([this] { SpeedButton1Click(); }); });
    connect(NextButton, &QPushButton::clicked, this, [this] { handleErrors([this] { NextButtonClick(); }); });
    connect(PreviousButton, &QPushButton::clicked, this,
            [this] { handleErrors([this] { PreviousButtonClick(); }); });
    connect(PrintMainButton, &QPushButton::clicked, this,
            [this] { handleErrors([this] { PrintMainClick(); }); });
    connect(PrintEmployeeButton, &QPushButton::clicked, this,
            [this] { handleErrors([this] { PrintEmployeeClick(); }); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // The main summary unless told otherwise.
    PreviousButton->hide();
    NextButton->hide();
    NameLabel->hide();
    NumberLabel->hide();
    // A first choice only: startEmployeeSummary later shows the per-employee button whatever
    // ReportChoice says.
    const bool main = data::shellState.ReportChoice == 1;
    PrintMainButton->setVisible(main);
    PrintEmployeeButton->setVisible(!main);
}

TFormOpsom::~TFormOpsom() = default;

// A dialog can receive several show events, but the summary must start once. The flag is set
// before FormActivate, so neither a failure nor a show event delivered while progress messages are
// processed starts it again.
void TFormOpsom::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    handleErrors([this] { FormActivate(); });
}

// With any other code, such as 0, nothing is computed: the grid shows the table as it stands and
// the total boxes stay empty.
void TFormOpsom::FormActivate()
{
    if (data::shellState.CallerCode == 2)
        SpeedButton1Click();
    else if (data::shellState.CallerCode == 1)
        startEmployeeSummary();
}

void TFormOpsom::showTotals(const payrun::SummaryTotals &totals)
{
    DebitTotal->setText(payrun::fixedText(totals.debit, 12, 2));
    CreditTotal->setText(payrun::fixedText(totals.credit, 12, 2));
}

// The commit is reached only if the computation returns normally, and the totals are shown after
// it, so an exception leaves the boxes as they were. tx is declared after progress and therefore
// ends first, before the progress window is released.
void TFormOpsom::SpeedButton1Click()
{
    TFormdata &dm = *Formdata;
    payrun::SummaryProgressWindow progress;
    platform::db::Transaction tx(
        dm.payrollFolder(),
        {QStringLiteral("BSTAAT.DB"), QStringLiteral("REKENING.DB"), QStringLiteral("FIRMA.DB")});
    const payrun::SummaryTotals totals = payrun::computePeriodSummary(dm, progress);
    tx.commit();
    showTotals(totals);
}

// Turns the window into its per-employee form: looks up the dates of the period range, swaps the
// visible controls, opens the employee cursor near BKlok and summarises the employee found there.
void TFormOpsom::startEmployeeSummary()
{
    TFormdata &dm = *Formdata;
    Table &company = dm.Tablemagt;
    if (!company.active())
        company.open();
    company.first();
    const int firstPeriod = company.fieldByName(QStringLiteral("BPeriode")).asInteger();
    const int lastPeriod = company.fieldByName(QStringLiteral("EPeriode")).asInteger();
    // Blanks stand in for a date whose period number is not found.
    QString begin = QStringLiteral("  "), end = QStringLiteral("  ");
    {
        // A local cursor that ends with this block, so the walk moves no table of the data module.
        Table periods(dm.payrollFolder(), QStringLiteral("PERIODES.DB"));
        periods.open();
        for (periods.first(); !periods.eof(); periods.next()) {
            const int nr = periods.fieldByName(QStringLiteral("Periodenr")).asInteger();
            // Two separate tests, so a range of one period gets both dates from the same row. For
            // 3 to 5, row 3 gives the begin date and row 5 the end date, and the walk stops there;
            // the first period must therefore come no later than the last in table order.
            if (nr == firstPeriod)
                begin = platform::core::formatShortDate(
                    periods.fieldByName(QStringLiteral("Begindatum")).asDate());
            if (nr == lastPeriod) {
                end = platform::core::formatShortDate(
                    periods.fieldByName(QStringLiteral("Einddatum")).asDate());
                break;
            }
        }
    }
    DateLine->setText(lang(QStringLiteral("From "), QStringLiteral("Vanaf ")) + begin +
                      lang(QStringLiteral(" to "), QStringLiteral(" tot ")) + end);
    setWindowTitle(lang(QStringLiteral("EMPLOYEE SUMMARY"), QStringLiteral("WERKNEMER OPSOMMING")));
    SpeedButton1->hide();
    PrintMainButton->hide();
    DBNavigator1->hide();
    DateLine->show();
    NameLabel->show();
    NumberLabel->show();
    NextButton->show();
    PreviousButton->show();
    PrintEmployeeButton->show();

    // A cursor of its own, so the steps of Next and Previous do not move the data module's
    // employee table. The index gives the number order that the range checks rely on.
    employees_ = std::make_unique<Table>(dm.payrollFolder(), QStringLiteral("AANSTEL.DB"));
    employees_->setIndexName(QStringLiteral("Snumeries"));
    employees_->open();
    employees_->findNearest({company.fieldByName(QStringLiteral("BKlok")).asInteger()});
    // When the search for BKlok runs past the last employee, the cursor goes back to a real record
    // for the summary to read.
    if (employees_->eof())
        employees_->last();
    summariseEmployee();
}

// Without an employee the labels and totals stay unchanged. The payrun function of the same name
// does the sums and must be called with its namespace, as the member hides it.
void TFormOpsom::summariseEmployee()
{
    if (!employees_ || employees_->isEmpty())
        return;
    TFormdata &dm = *Formdata;
    const int nommer = employees_->fieldByName(QStringLiteral("Nommer")).asInteger();
    NameLabel->setText(employees_->fieldByName(QStringLiteral("Van & voorletters")).asString());
    // Also serves as data: PrintEmployeeClick converts this text back to the number, so it must
    // stay a plain integer.
    NumberLabel->setText(QString::number(nommer));
    Table &company = dm.Tablemagt;
    company.first();
    showTotals(payrun::summariseEmployee(dm, nommer,
                                         company.fieldByName(QStringLiteral("BPeriode")).asInteger(),
                                         company.fieldByName(QStringLiteral("EPeriode")).asInteger()));
}

// Moves first, then checks. With EKlok 20 and employees 10, 20 and 25, the step from 10 shows 20,
// and the next one lands on 25 and closes the window.
void TFormOpsom::NextButtonClick()
{
    if (!employees_)
        return;
    employees_->next();
    // The end test comes first, so no field is compared once the cursor has passed the last
    // record. EKlok is read from the company record that summariseEmployee positioned.
    if (!employees_->eof() && employees_->fieldByName(QStringLiteral("Nommer")).asInteger() <=
                                  Formdata->Tablemagt.fieldByName(QStringLiteral("EKlok")).asInteger()) {
        summariseEmployee();
        return;
    }
    accept();
}

// Mirror of NextButtonClick with BKlok as the lower limit: stepping back before the first employee
// in range also closes the window.
void TFormOpsom::PreviousButtonClick()
{
    if (!employees_)
        return;
    employees_->prior();
    if (!employees_->bof() && employees_->fieldByName(QStringLiteral("Nommer")).asInteger() >=
                                  Formdata->Tablemagt.fieldByName(QStringLiteral("BKlok")).asInteger()) {
        summariseEmployee();
        return;
    }
    accept();
}

// preview is static, so once set it serves every instance and replaces the built-in window.
// Otherwise the preview is modal and this returns when it is closed.
void TFormOpsom::showReport(const platform::report::Document &doc)
{
    if (preview) {
        preview(doc, this);
        return;
    }
    platform::report::PreviewWindow window(doc, this);
    window.exec();
}

void TFormOpsom::PrintMainClick()
{
    // Clears the shared code for whatever reads it next; this window has already acted on it in
    // its first show.
    data::shellState.CallerCode = 0;
    TFormdata &dm = *Formdata;
    const payrun::reports::Company company = payrun::reports::readCompany(dm);
    showReport(payrun::reports::mainSummaryReport(payrollName_, company.name, BeginDate, EndDate,
                                                  payrun::reports::numberedLines(dm)));
}

// Number and name come from the labels, not from employees_, so the report names the employee last
// summarised. With no summary made, the empty label converts to 0.
void TFormOpsom::PrintEmployeeClick()
{
    data::shellState.CallerCode = 0;
    TFormdata &dm = *Formdata;
    const payrun::reports::Company company = payrun::reports::readCompany(dm);
    showReport(payrun::reports::employeeSummaryReport(payrollName_, company.name, BeginDate, EndDate,
                                                      NumberLabel->text().toInt(), NameLabel->text(),
                                                      payrun::reports::numberedLines(dm)));
}
