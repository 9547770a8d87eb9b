// The speed-entry screen's file and cloud commands: "Import from File" (the day hours of a CSV
// file into the records shown), the six right-click exports to the spreadsheet program, and
// "Upload To Cloud" (the name list to the upload area). The work is the logic's
// (paysheet/logic/DayHourImport, SpeedExports, NameListUpload); the screen asks and shows through
// the user-interface seam. "Import from Cloud" stays disabled until the attendance subsystem
// brings TFormImport.

#include "paysheet/forms/Spoed.h"

#include "paysheet/logic/DayHourImport.h"
#include "paysheet/logic/NameListUpload.h"
#include "paysheet/logic/SpeedExports.h"
#include "paysheet/logic/SpeedFileDialogue.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

#include <array>
#include <algorithm>

using paysheet::SpeedExport;
using platform::ui::handleErrors;

namespace {

// The file commands' questions and messages through the seam.
class SpoedFileDialogue final : public paysheet::SpeedFileDialogue
{
public:
    std::optional<QString> openFileName(const QString &filter) override
    {
        return platform::ui::openFileName({.filter = filter});
    }
    void message(const QString &text) override { platform::ui::showMessage(text); }
    void error(const QString &text) override { platform::ui::error(text); }
};

// Each export's menu and its item there (by objectName).
struct ExportItem
{
    SpeedExport which;
    QMenu *TSpoedForm::*menu;
    const char *item;
};

constexpr std::array<ExportItem, 6> kExportItems{{
    {SpeedExport::Quantities, &TSpoedForm::QuantitiesMenu, "ExportpaysheetqtystoExcel1"},
    {SpeedExport::Tariffs, &TSpoedForm::TariffsMenu, "ExporttariffstoExcel1"},
    {SpeedExport::Earnings, &TSpoedForm::EarningsMenu, "ExportearningstoExcel1"},
    {SpeedExport::Deductions, &TSpoedForm::DeductionsMenu, "ExportdeductionstoExcel1"},
    {SpeedExport::Summary, &TSpoedForm::SummaryMenu, "ExportsummarytoExcel1"},
    {SpeedExport::Leave, &TSpoedForm::LeaveMenu, "ExporttoExcel1"},
}};

} // namespace

void TSpoedForm::connectFileCommands()
{
    ImportFromFileButton->setEnabled(true);
    UploadToCloudButton->setEnabled(true);
    ImportFromCloudButton->setEnabled(false); // no cloud import screen yet
    connect(ImportFromFileButton, &QPushButton::clicked, this, [this] { ImportFromFileClick(); });
    connect(UploadToCloudButton, &QPushButton::clicked, this, [this] { UploadToCloudClick(); });

    for (const ExportItem &e : kExportItems) {
        auto *action =
            (this->*e.menu)->findChild<QAction *>(QString::fromUtf8(e.item), Qt::FindDirectChildrenOnly);
        if (!action)
            continue;
        action->setEnabled(true);
        const SpeedExport which = e.which;
        connect(action, &QAction::triggered, this, [this, which] { ExportClick(which); });
    }
}

void TSpoedForm::ImportFromFileClick()
{
    TFormdata &dm = *Formdata;
    SpoedFileDialogue dialogue;
    handleErrors([&] {
        ProgressBar1->setValue(0);
        ProgressBar1->setMaximum(std::max(1, dm.Table16.recordCount()));
        ProgressBar1->show();
        const auto reset = qScopeGuard([this] {
            ProgressBar1->setValue(0);
            ProgressBar1->hide();
        });
        paysheet::runDayHourImport(dm.Table16, dialogue, [this] {
            ProgressBar1->stepIt();
            platform::ui::processPendingMessages();
        });
        // The pay sheet is on its first record; every grid over it reads its rows again.
        for (DbGrid *g : findChildren<DbGrid *>())
            if (g->dataSource() == DataSource16)
                g->datasetModel()->reload();
    });
}

QStringList TSpoedForm::exportTitles(SpeedExport which) const
{
    DbGrid *grid = nullptr;
    switch (which) {
    case SpeedExport::Quantities:
        grid = QuantitiesGrid;
        break;
    case SpeedExport::Tariffs:
        grid = TariffsGrid;
        break;
    case SpeedExport::Earnings:
        grid = EarningsGrid;
        break;
    case SpeedExport::Deductions:
        grid = DeductionsGrid;
        break;
    case SpeedExport::Summary:
        grid = SummaryGrid;
        break;
    case SpeedExport::Leave:
        grid = LeaveGrid;
        break;
    }
    // The header cells that the format leaves empty take the grid's title of that column's field,
    // as the header shows it (the field's name when the grid has no such column).
    const paysheet::SpeedExportFormat &format = paysheet::speedExportFormat(which);
    QStringList titles;
    for (qsizetype i = 0; i < format.fields.size(); ++i) {
        if (i < format.headers.size() && !format.headers[i].isEmpty())
            continue;
        const QString &field = format.fields[i];
        const int column = grid ? grid->datasetModel()->columnOf(field) : -1;
        titles << (column >= 0 ? grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                               : field);
    }
    return titles;
}

void TSpoedForm::ExportClick(SpeedExport which)
{
    TFormdata &dm = *Formdata;
    SpoedFileDialogue dialogue;
    handleErrors([&] {
        paysheet::runSpeedExport(which, dm.payrollFolder(), dm.Table16, &dm.Table12, exportTitles(which),
                                 dialogue);
    });
}

void TSpoedForm::UploadToCloudClick()
{
    TFormdata &dm = *Formdata;
    SpoedFileDialogue dialogue;
    handleErrors([&] {
        paysheet::uploadNameList({.programFolder = platform::core::programFolder(),
                                  .homeFolder = platform::core::homeFolder(),
                                  .payrollFolder = dm.payrollFolder()},
                                 dialogue);
    });
}
