// The incentive window's "Report" page: "Generate Report", "PRINT REPORT", "Export to CSV" and the
// hidden "GENERATE REPORT".

#include "returns/forms/ETI.h"

#include "returns/logic/EtiReport.h"
#include "returns/logic/Ui19Reports.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Engine.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/sheet/Spreadsheet.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace platform::ui;

// Pending grid edits are posted first so that the report counts them. BitBtn9Click also calls this
// directly, after a preparation.
void TFormETI::Button3Click()
{
    if (payrollFolder_.isEmpty() || !Formdata || !postPendingEdits())
        return;
    const int month = ComboBoxReportMonth->currentIndex() + 1; // none chosen: 0, which no row has
    handleErrors([this, month] {
        const returns::EtiReportList list = returns::generateEtiReport(*Formdata, month);
        // Lines are added below what the memo already holds, so a second run without clearing
        // shows both lists.
        for (const QString &line : list.underWageTest)
            Memo3->appendPlainText(line);
    });
}

void TFormETI::BitBtn8Click()
{
    if (payrollFolder_.isEmpty() || !Formdata)
        return;
    QString message;
    // The month is read from the combo's text, not from its index as in Button3Click, so a text
    // that is not a whole number ends here with the message.
    const std::optional<int> month = returns::wholeNumber(ComboBoxReportMonth->currentText(), &message);
    if (!month) {
        error(message);
        return;
    }
    handleErrors([this, &month] {
        const QString period = returns::etiReportPeriod(payrollFolder_, *month);
        const std::vector<returns::EtiReportLine> lines = returns::readEtiReportLines(payrollFolder_);
        // The title row goes when the preview closes, however it closes.
        struct TitleRow
        {
            platform::db::MemDataset &title;
            ~TitleRow() { title.emptyDataSet(); }
        } titleRow{CDS_ETIRep};
        // Emptied first, so that the title source holds exactly one row.
        CDS_ETIRep.emptyDataSet();
        CDS_ETIRep.append();
        CDS_ETIRep.fieldByName(QStringLiteral("Label14")).setAsString(period);
        CDS_ETIRep.post();
        platform::report::MemoryRowSource rows = returns::etiReportRows(lines);
        platform::report::DatasetSource title(CDS_ETIRep);
        platform::report::Sources sources;
        sources.add(QString::fromLatin1(returns::kEtiReportSource), rows);
        sources.add(QString::fromLatin1(returns::kEtiReportTitleSource), title);
        platform::report::PreviewWindow window(platform::report::prepare(returns::etiReport(), sources),
                                               this);
        window.setObjectName(QStringLiteral("FR_ETIRep"));
        // The sources and the window are locals of this block, so the preview has to be modal:
        // they end when this call returns.
        showModal(window);
    });
}

void TFormETI::Button5Click()
{
    if (payrollFolder_.isEmpty() || !Formdata)
        return;
    showMessage(QStringLiteral("Data will be exported to file ETICSV.csv"));
    const QString path =
        platform::core::entryPath(payrollFolder_, QString::fromLatin1(returns::kEtiCsvFileName));
    // A failed write ends the command here, so the spreadsheet is not opened on a file that was
    // not written.
    if (!handleErrors(
            [this, &path] { returns::writeEtiCsv(path, returns::readEtiReportLines(payrollFolder_)); }))
        return;
    QString reason;
    if (!platform::sheet::openInSpreadsheet(path, &reason)) {
        error(reason);
        return;
    }
    showMessage(QStringLiteral("Filename: ETISCV.csv"));
}

// The memo is cleared before anything else, so it stays empty if the preparation fails. After a
// successful one, the report is generated for the month chosen in the combo and its page is
// brought forward.
void TFormETI::BitBtn9Click()
{
    Memo3->clear();
    if (!prepareData())
        return;
    Button3Click();
    PageControl1->setCurrentWidget(TabSheet10);
}
