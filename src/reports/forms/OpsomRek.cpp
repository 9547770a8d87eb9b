/*
 * Shows the rows of Table12 in a read-only grid under the range limits of the company record, and
 * prints the same rows through the report preview. The constructor reads the limits once, so the
 * labels are a snapshot, while the print button reads the company record again. Edit1, Label6,
 * Rekopskrif and Dates are left blank here for the caller to fill before the window is shown.
 * Formdata must exist before construction, because the grid's source takes the address of its
 * Table12.
 */
#include "reports/forms/OpsomRek.h"

#include "reports/forms/ReportPreview.h"

#include "reports/logic/AccountSummary.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

using platform::ui::handleErrors;

namespace {

constexpr int kWidth = 700;
constexpr int kHeight = 500;

// Returns the pointer it was given with its own type, so a control can be made, named and assigned
// in one expression.
template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &at)
{
    auto *l = named(new QLabel(text, parent), name);
    l->setGeometry(at);
    return l;
}

} // namespace

TFormOpsomRek::TFormOpsomRek(QWidget *parent) : QDialog(parent), employeesSource_(&Formdata->Table12)
{
    setObjectName(QStringLiteral("FormOpsomRek"));
    setWindowTitle(QStringLiteral("Opsomming per rekening"));
    setFixedSize(kWidth, kHeight);

    platform::db::Table &company = Formdata->Tablemagt;
    // A closed table, a table without records and a null field all give empty text. The label then
    // stays blank instead of showing 0, and no field is read without a record.
    const auto range = [&](const char *field) {
        if (!company.active() || company.isEmpty())
            return QString();
        const platform::db::Field &f = company.fieldByName(QString::fromLatin1(field));
        return f.isNull() ? QString() : QString::number(f.asInteger());
    };

    Label1 = label(this, "Label1", QStringLiteral("Periode vanaf :"), QRect(12, 12, 130, 20));
    BeginPeriodText = label(this, "BeginPeriodText", range("BPeriode"), QRect(146, 12, 50, 20));
    Label2 = label(this, "Label2", QStringLiteral("tot"), QRect(200, 12, 30, 20));
    EndPeriodText = label(this, "EndPeriodText", range("EPeriode"), QRect(234, 12, 50, 20));
    Label3 = label(this, "Label3", QStringLiteral("Vanaf werknemer :"), QRect(12, 38, 130, 20));
    BeginEmployeeText = label(this, "BeginEmployeeText", range("BKlok"), QRect(146, 38, 50, 20));
    Label4 = label(this, "Label4", QStringLiteral("tot"), QRect(200, 38, 30, 20));
    EndEmployeeText = label(this, "EndEmployeeText", range("EKlok"), QRect(234, 38, 50, 20));
    AccountText = label(this, "AccountText", range("BRek"), QRect(12, 68, 80, 20));
    Label6 = label(this, "Label6", QString(), QRect(12, 92, 400, 20));
    Label5 = label(this, "Label5", QStringLiteral("Totaal :"), QRect(430, 92, 70, 20));
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setGeometry(504, 90, 130, 24);
    Edit1->setReadOnly(true);
    Edit1->setAlignment(Qt::AlignRight);

    SpeedButton1 = named(new QToolButton(this), "SpeedButton1");
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SpeedButton1->setGeometry(kWidth - 52, 12, 40, 40);

    DBGrid1 = named(new platform::ui::DbGrid(this), "DBGrid1");
    // Works out as 676 by 320, so the grid ends at 124 + 320 = 444 and leaves 12 pixels above the
    // exit button, which starts at 500 - 44 = 456.
    DBGrid1->setGeometry(12, 124, kWidth - 24, kHeight - 180);
    DBGrid1->setDataSource(&employeesSource_);
    DBGrid1->setColumns({{QStringLiteral("Nommer"), {}, 64},
                         {QStringLiteral("Van & voorletters"), {}, 200},
                         {QStringLiteral("ID nommer"), {}, 120},
                         {QStringLiteral("Verwysing"), {}, 150},
                         {QStringLiteral("Bedrag"), {}, 100}});
    DBGrid1->setReadOnly(true);

    BitBtn1 = named(new QPushButton(QStringLiteral("&Uitgang"), this), "BitBtn1");
    BitBtn1->setGeometry(kWidth - 120, kHeight - 44, 108, 32);

    // Has to come before the first click, since SpeedButton1Click builds its payroll name record
    // on this same dataset.
    reports::definePayrollName(CDS_StelselInfo);
    // Qt does not support exceptions passing out of a slot, so the click runs inside handleErrors.
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { handleErrors([this] { SpeedButton1Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    platform::ui::centreOnScreen(*this);
}

void TFormOpsomRek::SpeedButton1Click()
{
    TFormdata &dm = *Formdata;
    // A named local, so that it lives until the modal preview has returned; a temporary would be
    // gone at the end of this statement.
    const reports::PayrollNameRecord payrollName(CDS_StelselInfo, data::shellState.Stelsel);

    reports::AccountSummaryHeading heading;
    heading.rekopskrif = Rekopskrif;
    platform::db::Table &company = dm.Tablemagt;
    // Without a company record the report is still made, with the heading's company and periods
    // left at their defaults.
    if (company.active() && !company.isEmpty()) {
        heading.company = company.fieldByName(QStringLiteral("FirmaNaam")).asString();
        heading.periods = {company.fieldByName(QStringLiteral("BPeriode")).asInteger(),
                           company.fieldByName(QStringLiteral("EPeriode")).asInteger()};
    }
    heading.payroll = payrollName.name();
    heading.dates = Dates;
    const std::vector<reports::AccountSummaryRow> rows = reports::accountSummaryRows(dm.Table12);
    const platform::report::Document doc = reports::accountSummaryReport(heading, rows);
    // The rebuild reuses the heading and rows gathered above, so a new page setup changes the
    // layout without reading Table12 again. Capturing by reference works because the preview is
    // modal and these locals outlive it.
    reports::previewReport(doc, this, [&](const platform::report::PageSetup &page) {
        return reports::accountSummaryReport(heading, rows, page);
    });
}
