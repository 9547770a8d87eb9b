/*
 * Builds the export window by hand and runs the workbook exports from it. A choice button records
 * a mode and uncovers the period panel; "Okay" then reads the two bounds from an in-memory record
 * and passes them, with the payroll and company names, to the export of that mode. The exports
 * meet in runExport, which gives them a progress object drawing straight on this window and then
 * opens the finished workbook. The constructor ends by opening the data module's tables and done()
 * closes them, so the exports have to run between the two.
 */
#include "reports/forms/ExportExcel.h"
#include "reports/forms/Placed.h"

#include "reports/logic/CurrentEtiExport.h"
#include "reports/logic/EarningsSummaryExport.h"
#include "reports/logic/PaysheetHistoryExport.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/sheet/Spreadsheet.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using platform::db::Table;
using platform::ui::DbLookupComboBox;
using platform::ui::handleErrors;

namespace {

using reports::forms::button;
using reports::forms::label;
using reports::forms::named;

// Two buttons of 300 with margins of 8 and a gap of 16 make the width: 8 + 300 + 16 + 300 + 8 =
// 632.
constexpr int kWidth = 632;
constexpr int kHeight = 142;

// The data module's tables the window opens, in the order it closes them.
std::vector<Table *> windowTables(TFormdata &dm)
{
    // FormCreate and FormClose both walk this list, so a table added here is opened and closed
    // without further change.
    return {&dm.Table6,       &dm.TableExportBS1, &dm.TableExport2,
            &dm.TableExport3, &dm.Table12,        &dm.TableOntslag};
}

} // namespace

// The progress panel: the bar and the label repaint at once after each change, as no pending
// message is let through while an export runs.
class TFormExcelExport::PanelProgress final : public reports::ExportProgress
{
public:
    // Runs in the window's initialiser list, while Label1, Panel1 and ProgressBar1 are still null,
    // so it may only keep the reference.
    explicit PanelProgress(TFormExcelExport &form) : form_(form) {}

    void start(int minimum, int maximum) override
    {
        // The range goes first: QProgressBar ignores a value outside its current range.
        form_.ProgressBar1->setRange(minimum, maximum);
        form_.ProgressBar1->setValue(minimum);
        form_.ProgressBar1->repaint();
    }
    void setPosition(int position) override
    {
        form_.ProgressBar1->setValue(position);
        form_.ProgressBar1->repaint();
    }
    void setCaption(const QString &caption) override
    {
        form_.Label1->setText(caption);
        form_.Label1->repaint();
    }
    void finish() override { form_.Panel1->hide(); }

private:
    TFormExcelExport &form_;
};

// Formdata has to exist before the window and outlive it, as periodsSource_ points into it.
// CDS_Datum is declared before DS_Datums, so it is built before the source that refers to it.
TFormExcelExport::TFormExcelExport(QWidget *parent)
    : QDialog(parent), DS_Datums(&CDS_Datum), progress_(std::make_unique<PanelProgress>(*this)),
      periodsSource_(&Formdata->Table6)
{
    setObjectName(QStringLiteral("FormExcelExport"));
    setWindowTitle(QStringLiteral("Export To Excel"));
    setFixedSize(kWidth, kHeight);

    Button1 = button(this, "Button1", QStringLiteral("Export Paysheet HIstory"), QRect(8, 8, 300, 40));
    Button3 = button(this, "Button3", QStringLiteral("Summary of Earnings"), QRect(324, 8, 300, 40));
    Button2 = button(this, "Button2", QStringLiteral("Export Current ETI"), QRect(324, 8, 300, 40));
    // Button2 has the same rectangle as Button3; hidden, it leaves that place to "Summary of
    // Earnings".
    Button2->hide();

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(0, 56, kWidth, kHeight - 56);
    Label1 = label(Panel1, "Label1", QStringLiteral("Exporting..."), QRect(8, 4, kWidth - 16, 40));
    QFont big = Label1->font();
    big.setPixelSize(27);
    Label1->setFont(big);
    ProgressBar1 = named(new platform::ui::ProgressBar(Panel1), "ProgressBar1");
    ProgressBar1->setGeometry(8, 52, kWidth - 16, 24);
    ProgressBar1->setTextVisible(false);
    Panel1->hide();

    Panel2 = named(new QFrame(this), "Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // A child frame is transparent by default; filled, it hides the buttons it lies over.
    Panel2->setAutoFillBackground(true);
    Panel2->setGeometry(0, 0, kWidth, kHeight);
    Label2 = label(Panel2, "Label2", QStringLiteral("From Period:"), QRect(16, 26, 96, 24));
    Label3 = label(Panel2, "Label3", QStringLiteral("To Period:"), QRect(328, 26, 84, 24));
    const struct
    {
        // A reference to the member pointer, so the assignment in the loop sets DBLookupComboBox1
        // and DBLookupComboBox2 themselves.
        DbLookupComboBox *&box;
        const char *name;
        const char *field;
        int x;
    } boxes[] = {{DBLookupComboBox1, "DBLookupComboBox1", "BeginPer", 112},
                 {DBLookupComboBox2, "DBLookupComboBox2", "EindPer", 416}};
    for (const auto &b : boxes) {
        b.box = named(new DbLookupComboBox(Panel2), b.name);
        b.box->setGeometry(b.x, 24, 192, 28);
        // Two sources per box: the list comes from the periods table, the chosen key goes to
        // CDS_Datum. Picking period 3 in the first box puts 3 into BeginPer.
        b.box->setListSource(&periodsSource_);
        b.box->setKeyField(QStringLiteral("Periodenr"));
        b.box->setListFields(
            {QStringLiteral("Periodenr"), QStringLiteral("Begindatum"), QStringLiteral("Einddatum")});
        b.box->setDataSource(&DS_Datums);
        b.box->setDataField(QString::fromLatin1(b.field));
        // The drop-down shows three columns, which need more room than the 192 of the box.
        b.box->view()->setMinimumWidth(300);
    }
    Button5 = button(Panel2, "Button5", QStringLiteral("Cancel"), QRect(416, 92, 96, 34));
    Button4 = button(Panel2, "Button4", QStringLiteral("Okay"), QRect(520, 92, 96, 34));
    Panel2->hide();

    CDS_Datum.setObjectName(QStringLiteral("CDS_Datum"));
    CDS_Datum.addField(QStringLiteral("BeginPer"), platform::db::FieldType::Integer);
    CDS_Datum.addField(QStringLiteral("EindPer"), platform::db::FieldType::Integer);

    connect(Button1, &QPushButton::clicked, this, &TFormExcelExport::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormExcelExport::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormExcelExport::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormExcelExport::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFormExcelExport::Button5Click);

    platform::ui::centreOnScreen(*this);
    // Comes last because it opens CDS_Datum, whose fields must be defined by then. What it throws
    // leaves the constructor.
    FormCreate();
}

TFormExcelExport::~TFormExcelExport() = default;

void TFormExcelExport::FormCreate()
{
    TFormdata &dm = *Formdata;
    Table &company = dm.Tablemagt;
    // The company table is closed again only if it was opened here, so a caller already using it
    // keeps it open.
    const bool openedCompany = !company.active();
    company.open();
    CompanyName = company.fieldByName(QStringLiteral("FirmaNaam")).asString();
    if (openedCompany)
        company.close();
    PayrollName = data::shellState.Stelsel;
    CDS_Datum.open();
    // done() does not run for a window whose constructor throws, hence the explicit FormClose.
    try {
        for (Table *table : windowTables(dm))
            table->open();
    } catch (...) {
        // The window does not open; none of its tables stays open behind it.
        FormClose();
        throw;
    }
    ExportMode = 0;
}

// After a failed FormCreate this also calls close() on tables that had not been opened yet.
void TFormExcelExport::FormClose()
{
    for (Table *table : windowTables(*Formdata))
        table->close();
    CDS_Datum.close();
}

// QDialog's accept() and reject() both end here. The tables are already closed when the base class
// reports the window finished.
void TFormExcelExport::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// CDS_Datum is not cleared, so the bounds picked for an earlier export in this window still stand.
void TFormExcelExport::Button1Click()
{
    Panel2->raise();
    Panel2->show();
    ExportMode = 1;
}

void TFormExcelExport::Button3Click()
{
    Panel2->raise();
    Panel2->show();
    ExportMode = 2;
}

// ExportMode keeps its value; either choice button sets it anew before "Okay" can be reached
// again.
void TFormExcelExport::Button5Click()
{
    Panel2->hide();
}

void TFormExcelExport::Button4Click()
{
    // Shown while Panel2 still covers it, so the choice buttons are not uncovered in full between
    // the two panels.
    Panel1->show();
    Panel2->hide();
    switch (ExportMode) {
    case 1:
        ExportPaysheetHistory();
        break;
    case 2:
        ExportEarningsSummary();
        break;
    default:
        break;
    }
}

// A closed or empty record and an unset field all count as 0. With "From" at 3 and "To" left open,
// the export receives the range {3, 0} unchanged.
int TFormExcelExport::chosenPeriod(const QString &field)
{
    if (!CDS_Datum.active() || CDS_Datum.isEmpty())
        return 0;
    const platform::db::Field &bound = CDS_Datum.fieldByName(field);
    return bound.isNull() ? 0 : bound.asInteger();
}

int TFormExcelExport::beginPeriod()
{
    return chosenPeriod(QStringLiteral("BeginPer"));
}

int TFormExcelExport::endPeriod()
{
    return chosenPeriod(QStringLiteral("EindPer"));
}

void TFormExcelExport::runExport(const std::function<QString(reports::ExportProgress &)> &write)
{
    QString path;
    // The lambda fills path by reference; path is used only when handleErrors reports that write
    // ran through.
    const bool written = handleErrors([&] { path = write(*progress_); });
    // Also covers an export that failed before it called finish(); after a normal one the panel is
    // hidden already.
    Panel1->hide();
    if (!written)
        return;
    QString reason;
    // The workbook is written by now, so a failure here costs only the opening and shows its
    // reason.
    if (!platform::sheet::openInSpreadsheet(path, &reason))
        platform::ui::error(reason);
}

void TFormExcelExport::ExportPaysheetHistory()
{
    const reports::PeriodRange periods{beginPeriod(), endPeriod()};
    const reports::ExportTitle title{PayrollName, CompanyName};
    // Capturing the locals by reference holds because runExport calls the lambda before it
    // returns.
    runExport([&](reports::ExportProgress &progress) {
        return reports::exportPaysheetHistory(*Formdata, periods, title, progress);
    });
}

void TFormExcelExport::ExportEarningsSummary()
{
    const reports::PeriodRange periods{beginPeriod(), endPeriod()};
    const reports::ExportTitle title{PayrollName, CompanyName};
    runExport([&](reports::ExportProgress &progress) {
        return reports::exportEarningsSummary(*Formdata, periods, title, progress);
    });
}

// The window's tables stay open for the period exports after it.
void TFormExcelExport::Button2Click()
{
    // There is no period panel to leave here: this export takes neither bounds nor titles, just
    // the payroll folder.
    Panel1->show();
    runExport([](reports::ExportProgress &progress) {
        return reports::exportCurrentEti(Formdata->payrollFolder(), progress);
    });
}
