// The first clock screen's reports and exports: the weekly hours of a week ("Print"), the clock
// times of a range of employees ("Detail"), the clock detail PDF ("Save Clock Edits", "Save Clock
// Data"), the clock-history export, and the pay-period days drawn bold in the day calendar.

#include "attendance/forms/AttendanceOptions.h"
#include "attendance/forms/Form3800P.h"

#include "attendance/forms/Form3800PWidgets.h"

#include "attendance/logic/ClockReports.h"

#include "data/logic/DayCalendar.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/Filter.h"
#include "platform/db/MemDataset.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/sheet/Spreadsheet.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>

using attendance::form3800p::confirmed;
using platform::ui::handleErrors;
using platform::ui::MessageKind;

namespace {

// The report previewed modally over its sources, prepared while `walked` stands still.
void preview(const platform::report::Report &report, const platform::report::Sources &sources,
             platform::db::Dataset &walked, QWidget *parent)
{
    walked.disableControls();
    const auto again = qScopeGuard([&walked] { walked.enableControls(); });
    platform::report::PreviewWindow window(platform::report::prepare(report, sources), parent);
    window.setObjectName(QStringLiteral("PreviewWindow"));
    platform::ui::showModal(window);
}

void clearFilter(platform::db::Dataset &table)
{
    table.setFilter({});
    table.setFiltered(false);
}

} // namespace

void TForm3800P::connectReports()
{
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintClick(); });
    connect(BitBtn12, &QPushButton::clicked, this, [this] { BitBtn12Click(); });
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connect(PDFDetail1, &QAction::triggered, this, [this] { PDFDetail1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ExporttoExcel1, &QAction::triggered, this, [this] { Button1Click(); });
}

bool TForm3800P::inPeriod(int calendarRow) const
{
    const platform::ui::DatasetModel *model = DBGrid5->datasetModel();
    const QVariant date = model->valueAt(calendarRow, model->columnOf(QStringLiteral("Date")));
    return data::withinPeriod(date.toDate(), PeriodBegin, PeriodEnd);
}

void TForm3800P::PrintClick()
{
    handleErrors([this] {
        TFormdata &dm = *Formdata;
        const int week = WeekToPrintBox->currentIndex() + 1;
        const attendance::WeeklyHeading heading = attendance::fillWeeklyList(
            dm, week, PeriodBegin, CheckBox6->isChecked() ? WorkgroupBox->currentText() : QString());
        auto *cds = findChild<platform::db::MemDataset *>(QStringLiteral("CDS_KlokReport"),
                                                          Qt::FindDirectChildrenOnly);
        if (!cds) {
            cds = new platform::db::MemDataset(this);
            cds->setObjectName(QStringLiteral("CDS_KlokReport"));
            attendance::defineWeeklyHeading(*cds);
            cds->open();
        }
        attendance::putWeeklyHeading(*cds, heading);
        // The heading record lasts as long as the preview.
        const auto gone = qScopeGuard([cds] { cds->emptyDataSet(); });
        platform::report::DatasetSource list(dm.Table27), head(*cds), firma(dm.Tablemagt);
        platform::report::Sources sources;
        sources.add(QStringLiteral("Name"), list)
            .add(QStringLiteral("KlokReport"), head)
            .add(QStringLiteral("Firma"), firma);
        preview(attendance::FR_KlokReport(), sources, dm.Table27, this);
    });
}

void TForm3800P::BitBtn12Click()
{
    platform::ui::runModal<TFormAttendanceOptions>(this);
    handleErrors([this] {
        TFormdata &dm = *Formdata;
        platform::db::Table &sheet = dm.Table16;
        // The range replaces the work-group filter, whose box is unticked with it afterwards.
        const auto unfiltered = qScopeGuard([this, &sheet] {
            handleErrors([&sheet] { clearFilter(sheet); });
            CheckBox6->setChecked(false);
        });
        dm.Tablemagt.first();
        const int from = dm.Tablemagt.fieldByName(QStringLiteral("BKlok")).asInteger();
        const int to = dm.Tablemagt.fieldByName(QStringLiteral("EKlok")).asInteger();
        sheet.setFilter(platform::db::where(QStringLiteral("Nommer")).between(from, to));
        sheet.setFiltered(true);
        const std::vector<attendance::ClockEmployee> rows = attendance::clockTimesRows(dm);
        const attendance::ClockTimesSources sources(rows);
        preview(attendance::FR_KlokReport2(), sources.sources(), sheet, this);
    });
}

void TForm3800P::saveClockDetail()
{
    if (handleErrors([] { attendance::clockDetailPdf(*Formdata, QStringLiteral(".pdf")); }))
        platform::ui::showMessage(QStringLiteral("Done"));
}

void TForm3800P::Button7Click()
{
    if (confirmed(MessageKind::Confirmation, "Save Clock Detail?"))
        saveClockDetail();
}

void TForm3800P::PDFDetail1Click()
{
    saveClockDetail();
}

void TForm3800P::Button1Click()
{
    const QString path =
        platform::core::joinPath(Formdata->payrollFolder(), attendance::ClockHistoryFileName);
    if (!handleErrors([this, &path] { attendance::writeClockHistory(path, Tablekdata); }))
        return;
    QString error;
    if (!platform::sheet::openInSpreadsheet(path, &error)) {
        platform::ui::error(QStringLiteral("The file was written but could not be opened: ") + error);
        return;
    }
    // Both boxes write the one punch filter.
    CheckBox5->setChecked(false);
    CheckBox7->setChecked(false);
    handleErrors([this] { clearFilter(Tablekdata); });
}
