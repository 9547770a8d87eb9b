// What the speed-entry screen offers the weekly hours register's commands (data::SpeedEntryContext).

#include "paysheet/forms/Spoed.h"

#include "platform/ui/DbGrid.h"

#include <QLineEdit>
#include <QMenu>

// Looks up the register's export menu and the hours menu by object name, yielding null when no
// child matches, and supplies the hours text and a reload of the grids.
QMenu *TSpoedForm::registerExportMenu()
{
    return RegisterMenu->findChild<QMenu *>(QStringLiteral("RegisterExport"));
}

QMenu *TSpoedForm::etiHoursMenu()
{
    return QuantitiesMenu->findChild<QMenu *>(QStringLiteral("ETIHrscolumn1"));
}

QString TSpoedForm::hoursPerDayText() const
{
    return DeeltalEdit->text();
}

void TSpoedForm::reloadPaySheetGrids()
{
    // The register grids reload first, then the seven named here.
    for (DbGrid *g : RegisterGrids)
        g->datasetModel()->reload();
    for (DbGrid *g :
         {QuantitiesGrid, TariffsGrid, EarningsGrid, DeductionsGrid, SummaryGrid, LeaveGrid, PayGroupsGrid})
        g->datasetModel()->reload();
}
