// The reconciliation window's commands: the recompute, the list of names not included, the three
// checks with their message panel, the export and the print.

#include "returns/forms/Rekon.h"

#include "platform/core/Paths.h"
#include "platform/print/Print.h"
#include "platform/report/Engine.h"
#include "platform/report/Report.h"
#include "platform/sheet/Spreadsheet.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Seam.h"

#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>

using namespace platform::ui;

bool TFormRekon::SpeedButton1Click()
{
    return handleErrors([this] {
        if (TableRekon.isEditing())
            TableRekon.post();
        const returns::Reconciliation r = returns::recomputeReconciliation(TableRekon);
        setFigures(r);
    });
}

void TFormRekon::setFigures(const returns::Reconciliation &r)
{
    using returns::reconciliationAmount;
    const returns::ReconciliationMonth &y = r.year;
    const std::pair<int, double> figures[] = {{1, y.rek11},  {2, y.tot4101},  {3, r.certificateTax},
                                              {5, y.rek21},  {6, y.tot4142},  {7, r.certificateSdl},
                                              {8, y.rek12},  {9, y.tot4141},  {10, r.certificateUif},
                                              {11, y.rek24}, {12, y.tot4118}, {13, r.certificateEti}};
    for (const auto &[box, amount] : figures)
        edit(box)->setText(reconciliationAmount(amount));
    edit(4)->setText(QString::number(r.certificates));
    Memo1->setPlainText(r.namesNotIncluded.join(QLatin1Char('\n')));
}

void TFormRekon::Button1Click()
{
    if (Memo1->isHidden()) {
        Memo1->setGeometry(8, 60, 425, 500);
        Memo1->show();
        Memo1->raise();
    } else {
        Memo1->lower();
        Memo1->hide();
    }
}

void TFormRekon::showPanel()
{
    Panel2->setGeometry(278, 77, 425, 500);
    Panel2->show();
    Panel2->raise();
}

void TFormRekon::Button2Click()
{
    handleErrors([this] {
        if (TableRekon.isEditing())
            TableRekon.post();
        if (returns::periodOrderIsCorrect(returns::monthRanges(TableRekon))) {
            showMessage(returns::kPeriodOrderRight);
            return;
        }
        Memo3->appendPlainText(returns::kPeriodOrderWrong);
        showPanel();
    });
}

void TFormRekon::Button4Click()
{
    handleErrors([this] {
        const QStringList employees = returns::employeesWithoutPeriod(TableRekon.databaseName());
        if (employees.isEmpty()) {
            showMessage(returns::kNoMissingPeriods);
            return;
        }
        Memo3->appendPlainText(returns::missingPeriodMessage(employees));
        showPanel();
    });
}

void TFormRekon::Button5Click()
{
    Memo3->clear();
    handleErrors([this] {
        const QStringList rows = returns::uncodedTransactions(TableRekon.databaseName());
        if (rows.isEmpty()) {
            showMessage(returns::kEveryAccountCoded);
            return;
        }
        Memo3->setPlainText(returns::uncodedTransactionsMessage(rows).join(QLatin1Char('\n')));
        showPanel();
    });
}

void TFormRekon::Button3Click()
{
    Memo3->clear();
    Panel2->hide();
}

// A cancelled dialog does nothing, and an existing file is neither overwritten nor opened, so an
// old file is never taken for the new export.
void TFormRekon::BitBtn2Click()
{
    handleErrors([this] {
        if (TableRekon.isEditing())
            TableRekon.post();
        std::array<QString, 13> boxes;
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i] = Edits[i]->text();
        const QStringList lines = returns::reconciliationExportLines(TableRekon, DBLookupBegin->boxText(),
                                                                     DBLookupEnd->boxText(), boxes);
        const std::optional<QString> path =
            saveFileName({.filter = returns::kExportFilter, .fileName = returns::kExportFileName});
        if (!path)
            return;
        if (QFileInfo::exists(*path)) {
            error(returns::kExportFileExists);
            return;
        }
        returns::writeReconciliationExport(*path, lines);
        QString failure;
        platform::sheet::openInSpreadsheet(*path, &failure); // not reported
    });
}

// The window's picture on one landscape page.
void TFormRekon::SpeedButton2Click()
{
    showMessage(QStringLiteral("Please set printer to print this report in LANDSCAPE!"));
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (showModal(dialog) != QDialog::Accepted)
        return;
    namespace report = platform::report;
    report::Report page;
    page.title = windowTitle();
    page.page = report::PageSetup::a4(QPageLayout::Landscape);
    const QRectF content = page.page.contentRect();
    page.reportTitle.height = content.height() - 1;
    page.reportTitle.addPicture(QRectF(0, 0, content.width(), content.height() - 1), grab().toImage());
    QString failure;
    if (!report::print(report::prepare(page, report::Sources()), printer, &failure))
        error(failure);
}
