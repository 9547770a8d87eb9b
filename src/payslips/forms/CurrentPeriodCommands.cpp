/*
 * Previews the current period's pay sheet reports and writes the two CSV exports, working on the
 * tables of the global Formdata. A preview goes through one chain: an optional options dialog, a
 * filter on Table16, a layout chosen by report, then the previewer. Table16 is shared with the
 * screen, so a ReportState on the stack puts its filter and record back when the command ends. The
 * exports set no filter on it; they hand the company record's dates and ranges to a writer and
 * then open the result.
 */
#include "payslips/forms/CurrentPeriodCommands.h"

#include "payslips/forms/ReportPreview.h"
#include "payslips/forms/BSOpsies.h"
#include "payslips/logic/CurrentPeriodReports.h"
#include "payslips/logic/PayslipOptions.h"

#include "data/forms/PaySheetContext.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/MemDataset.h"
#include "platform/sheet/Spreadsheet.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

namespace payslips {

namespace {

// Undoes what a report command set up, however it ends.
class ReportState
{
public:
    // Notes the employee the pay sheet stands on before a filter or the report moves it. With a
    // closed or empty sheet employee_ stays an invalid QVariant, and the destructor then skips the
    // locate.
    explicit ReportState(CurrentPeriodScreen &screen) : screen_(screen)
    {
        platform::db::Dataset &paySheet = Formdata->Table16;
        if (paySheet.active() && !paySheet.isEmpty())
            employee_ = paySheet.fieldByName(QStringLiteral("Nommer")).value();
    }
    ~ReportState()
    {
        // An exception that leaves a destructor ends the program, so the clean-up runs inside
        // handleErrors.
        platform::ui::handleErrors([this] {
            platform::db::Dataset &paySheet = Formdata->Table16;
            // The filter comes off before the locate: the remembered employee may lie outside the
            // report's selection and could not be found while it is on.
            paySheet.setFiltered(false);
            paySheet.setFilter(platform::db::Filter());
            if (employee_.isValid())
                paySheet.locate({QStringLiteral("Nommer")}, {employee_});
            platform::db::MemDataset &heads = screen_.datasets->CDS_SumEarnings;
            if (heads.active())
                heads.emptyDataSet();
            if (screen_.options)
                screen_.options->close();
        });
    }
    // A copy would run the clean-up a second time, so there is none.
    ReportState(const ReportState &) = delete;
    ReportState &operator=(const ReportState &) = delete;

private:
    CurrentPeriodScreen &screen_;
    QVariant employee_;
};

platform::report::Report layoutOf(CurrentPeriodReport report)
{
    switch (report) {
    case CurrentPeriodReport::SumEarnings:
        return FR_SumEarnings();
    case CurrentPeriodReport::SumDeductions:
        return FR_SumDetuctions();
    case CurrentPeriodReport::Quantities1:
        return FR_Hoev1();
    case CurrentPeriodReport::Quantities6:
        return FR_Hoev2();
    case CurrentPeriodReport::Balances:
        return FR_Balans();
    case CurrentPeriodReport::Account12:
        return FR_Account12();
    case CurrentPeriodReport::Account13:
        return FR_Account13();
    // Leaves the switch for the return at the end, which also gives the function a result for a
    // value outside the enum.
    case CurrentPeriodReport::Reconciliation:
        break;
    }
    return FR_SDLUIF();
}

void preview(CurrentPeriodScreen &screen, const platform::report::Report &report)
{
    TFormdata &dm = *Formdata;
    // Lives until previewReport has returned, as the report reads through it. systemInfo is
    // dereferenced here for each report, so it must be set.
    const CurrentPeriodSources sources(dm, screen.datasets->CDS_SumEarnings, *screen.systemInfo);
    // The screen's controls follow the pay sheet again once the report has walked it.
    previewReport(report, sources.sources(), dm.Table16, screen.window);
}

} // namespace

void previewCurrentPeriodReport(CurrentPeriodScreen &screen, CurrentPeriodReport report)
{
    TFormdata &dm = *Formdata;
    // Made before the first thing that can fail, so the clean-up runs on the early return and on
    // an exception too. The dialog sits in an inner block and is gone before the options record is
    // closed.
    const ReportState state(screen);
    const bool summary =
        report == CurrentPeriodReport::SumEarnings || report == CurrentPeriodReport::SumDeductions;
    if (summary) {
        // The summary follows however the dialog is closed, unless its choices could not be stored.
        TBSOpsies dialog(*screen.options, screen.window);
        if (platform::ui::showModal(dialog) == data::PayslipOptionsNotStored)
            return;
        fillSummaryHeads(screen.datasets->CDS_SumEarnings, payLineDescriptions(),
                         report == CurrentPeriodReport::SumDeductions, readRanges(dm.Tablemagt));
    }
    platform::db::Dataset &paySheet = dm.Table16;
    switch (report) {
    case CurrentPeriodReport::Account12:
        paySheet.setFilter(contributorFilter(12));
        break;
    case CurrentPeriodReport::Account13:
        paySheet.setFilter(contributorFilter(13));
        break;
    case CurrentPeriodReport::Reconciliation:
        break;
    // The summaries, quantities and balances all take the company record's ranges; the accounts
    // filter by their number, 12 or 13, and the reconciliation walks the sheet without a filter.
    default:
        paySheet.setFilter(rangeFilter(readRanges(dm.Tablemagt)));
        break;
    }
    if (report != CurrentPeriodReport::Reconciliation)
        paySheet.setFiltered(true);
    preview(screen, layoutOf(report));
}

namespace {

// The write argument is called with path, first day, last day and ranges. If it throws, the open
// below is not reached, so a file whose writing failed is not shown.
template <class Write> void exportFile(const QString &name, Write write)
{
    TFormdata &dm = *Formdata;
    const QString path = platform::core::joinPath(dm.payrollFolder(), name);
    write(path, dm.Tablemagt.fieldByName(QStringLiteral("BPerDatum")).asDate(),
          dm.Tablemagt.fieldByName(QStringLiteral("EPerDatum")).asDate(), readRanges(dm.Tablemagt));
    QString error;
    if (!platform::sheet::openInSpreadsheet(path, &error))
        platform::ui::error(error);
}

} // namespace

void exportWages(CurrentPeriodScreen &)
{
    exportFile(WagesFileName, [](const QString &path, const QDate &from, const QDate &to, const Ranges &r) {
        writeWagesCsv(path, from, to, payLineDescriptions(), wageRows(*Formdata, r));
    });
}

void exportEtiList(CurrentPeriodScreen &)
{
    exportFile(EtiFileName, [](const QString &path, const QDate &from, const QDate &to, const Ranges &r) {
        writeEtiCsv(path, from, to, etiRows(*Formdata, r));
    });
}

} // namespace payslips
