// The returns dialog's exports and small commands: "Export Pastel" and "Export History" of the
// view on "Payment history", its context menu's "Remove values of Account 11" and totals per
// employee, the incentive months of DBGrid8 and the certificate amounts of DBGrid4 on
// "IRP5 / IT3(a)", and "Redigeer" of the certificate codes. The files are written by
// returns/logic/HistoryExports.h.

#include "returns/forms/Joernl.h"

#include "returns/logic/HistoryExports.h"
#include "returns/logic/PaymentHistory.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/DataSource.h"
#include "platform/sheet/Spreadsheet.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"

#include <QAction>
#include <QMenu>
#include <QPalette>
#include <QPushButton>

using namespace platform::ui;

namespace {

// Only an explicit Yes counts; every other answer is taken as a no, and the callers then return
// before they touch a table or a file.
bool confirmWarning(const QString &question)
{
    return ask({.kind = MessageKind::Warning, .text = question, .buttons = Buttons::YesNo}) == Answer::Yes;
}

// The menu pops up over the grid where it was asked for.
QMenu *contextMenu(DbGrid *grid, const QString &name)
{
    // The grid owns the menu, so the menu goes when the grid does and needs no delete.
    auto *menu = new QMenu(grid);
    menu->setObjectName(name);
    // Qt emits customContextMenuRequested only under this policy; with the default one the menu
    // would never pop up.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the coordinates of the viewport, not of the whole grid, so it is
    // mapped from there; mapping from the grid would shift the menu by the frame and headers. The
    // menu as context object ends the connection with it.
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [grid, menu](const QPoint &at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
    return menu;
}

QAction *menuItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

void setGridColour(DbGrid *grid, const QColor &colour)
{
    // Works on a copy of the palette and changes only the Base role, the background behind the
    // cells, so that the grid's other colours stay as they are.
    QPalette colours = grid->palette();
    colours.setColor(QPalette::Base, colour);
    grid->setPalette(colours);
}

} // namespace

// Meant to run once per dialog, after the pages are built: a second run would connect each handler
// again, so that one click exports twice, and would add twelve more actions to ExportMonth1.
void TTabbedJoernaalDlg::exportCommands()
{
    for (const auto &[button, handler] : {std::pair{BitBtn21, &TTabbedJoernaalDlg::BitBtn21Click},
                                          std::pair{BitBtn32, &TTabbedJoernaalDlg::BitBtn32Click}}) {
        button->setEnabled(true);
        connect(button, &QPushButton::clicked, this, handler);
    }

    // PopupMenu4 of DBGrid2 holds its four items in their order.
    const QList<QAction *> history = PopupMenu4->actions();
    // The items are taken by position, so a change in the order of PopupMenu4 would tie the
    // handlers to the wrong captions. value() gives null past the end and the loop below uses each
    // item unchecked, so the menu must already hold all four.
    RemovevaluesofAccount111 = history.value(0);
    ExportPAYEUIFSDLperemploye1 = history.value(1);
    ExportUIFperemployee1 = history.value(2);
    ExportSDLperemployee1 = history.value(3);
    for (const auto &[item, name, handler] :
         {std::tuple{RemovevaluesofAccount111, "RemovevaluesofAccount111",
                     &TTabbedJoernaalDlg::RemovevaluesofAccount111Click},
          std::tuple{ExportPAYEUIFSDLperemploye1, "ExportPAYEUIFSDLperemploye1",
                     &TTabbedJoernaalDlg::ExportPAYEUIFSDLperemploye1Click},
          std::tuple{ExportUIFperemployee1, "ExportUIFperemployee1",
                     &TTabbedJoernaalDlg::ExportUIFperemployee1Click},
          std::tuple{ExportSDLperemployee1, "ExportSDLperemployee1",
                     &TTabbedJoernaalDlg::ExportSDLperemployee1Click}}) {
        item->setObjectName(QString::fromLatin1(name));
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, handler);
    }

    PopupMenu6 = contextMenu(DBGrid8, QStringLiteral("PopupMenu6"));
    for (int month = 1; month <= 12; ++month) {
        const QString name = returns::etiMonthFile(month).month;
        QAction *item = menuItem(PopupMenu6, QStringLiteral("Export") + name + QLatin1Char('1'),
                                 QStringLiteral("Export ") + name);
        // The month is captured by value, which gives each action its own number after the loop
        // has ended. Actions are appended in month order, so in a list that started empty month 3
        // is at index 2.
        connect(item, &QAction::triggered, this, [this, month] { ExportMonthClick(month); });
        ExportMonth1.append(item);
    }

    PopupMenu7 = contextMenu(DBGrid4, QStringLiteral("PopupMenu7"));
    Export1 = menuItem(PopupMenu7, QStringLiteral("Export1"), QStringLiteral("Export"));
    connect(Export1, &QAction::triggered, this, &TTabbedJoernaalDlg::Export1Click);

    // The codes are read-only and silver until "Redigeer".
    setGridColour(DBGrid3, QColor(192, 192, 192));
    PopupMenu2 = contextMenu(DBGrid3, QStringLiteral("PopupMenu2"));
    Redigeer1 = menuItem(PopupMenu2, QStringLiteral("Redigeer1"), QStringLiteral("Redigeer"));
    connect(Redigeer1, &QAction::triggered, this, &TTabbedJoernaalDlg::Redigeer1Click);
}

// Opens a file of the payroll folder in the spreadsheet program. With named set the user is also
// told the file name, and a failure to open is reported after that, when it is clear which file it
// concerns.
void TTabbedJoernaalDlg::openExport(const QString &fileName, bool named)
{
    QString failure;
    const bool opened =
        platform::sheet::openInSpreadsheet(platform::core::entryPath(payrollFolder_, fileName), &failure);
    if (named)
        showMessage(QStringLiteral("Filename: ") + fileName);
    if (!opened)
        error(failure);
}

void TTabbedJoernaalDlg::BitBtn21Click()
{
    // The question names the file Pastel.txt; the file written is Pastel.csv.
    if (!confirmWarning(QStringLiteral("Export to Pastel.txt - are you sure?")))
        return;
    exportHistoryFile(returns::HistoryFile::Pastel);
}

void TTabbedJoernaalDlg::BitBtn32Click()
{
    if (!confirmWarning(QStringLiteral("Export all - are you sure?")))
        return;
    exportHistoryFile(returns::HistoryFile::History);
}

// Shared by both history exports; the file argument picks the format as well as the name of the
// file opened afterwards.
void TTabbedJoernaalDlg::exportHistoryFile(returns::HistoryFile file)
{
    platform::db::Table &history = Formdata->Table21;
    const bool written = handleErrors([&] {
        // A row still being edited is posted first, so that the export reads it as stored.
        DataSource21->post();
        // Writing walks through the same table the grid shows, so the row number is kept
        // beforehand. Row numbers count from 1: for row 5, first() goes to row 1 and moveBy(4) to
        // row 5. Without a current row the number is not above 0 and no move is made.
        const int at = history.recNo();
        returns::writeHistoryFile(history, file, payrollFolder_);
        // Back on the row the grid showed.
        if (at > 0) {
            history.first();
            history.moveBy(at - 1);
        }
    });
    // Opened only when the whole block ran without an error, so a failed export does not bring up
    // an older file of the same name.
    if (written)
        openExport(returns::historyFileName(file), false);
}

void TTabbedJoernaalDlg::RemovevaluesofAccount111Click()
{
    if (!confirmWarning(QStringLiteral("Remove all values of account 11 - all employees?")))
        return;
    handleErrors([&] {
        // The open edit is posted before removeTaxValues works on the same table, so the two do
        // not meet on an unsaved row.
        DataSource21->post();
        returns::removeTaxValues(Formdata->Table21);
    });
}

void TTabbedJoernaalDlg::ExportMonthClick(int month)
{
    const returns::EtiMonthFile file = returns::etiMonthFile(month);
    if (handleErrors([&] {
            // The rows are collected as an argument, before writeEtiMonth starts; an error while
            // reading them therefore ends the export before the writer is called. Export1Click
            // relies on the same order.
            returns::writeEtiMonth(payrollFolder_, month, returns::etiMonthRows(payrollFolder_, month));
        }))
        openExport(file.fileName, true);
}

void TTabbedJoernaalDlg::Export1Click()
{
    if (handleErrors([&] {
            returns::writeCertificateData(payrollFolder_, returns::certificateDataRows(payrollFolder_));
        }))
        openExport(returns::kCertificateDataFile, true);
}

void TTabbedJoernaalDlg::ExportPAYEUIFSDLperemploye1Click()
{
    // Totals account 11 alone; accounts 12 and 21 have their own menu items below.
    exportAccountTotals(11);
}

void TTabbedJoernaalDlg::ExportUIFperemployee1Click()
{
    exportAccountTotals(12);
}

void TTabbedJoernaalDlg::ExportSDLperemployee1Click()
{
    exportAccountTotals(21);
}

void TTabbedJoernaalDlg::exportAccountTotals(int account)
{
    // An account without a totals file ends the command here without a message, before anything is
    // posted or the filter is touched.
    const std::optional<returns::AccountTotalsFile> file = returns::accountTotalsFile(account);
    if (!file)
        return;
    TFormdata &dm = *Formdata;
    // The numbers of the view, each total over the whole history; the page is left unfiltered.
    if (!handleErrors([&] {
            DataSource21->post();
            // The range has to be read before clearHistoryFilter runs, because it comes from the
            // rows the view shows now. The totals themselves are read by database and table name,
            // not through the filtered view.
            const std::optional<std::pair<int, int>> range = returns::viewNumberRange(dm.Table21);
            returns::writeAccountTotals(payrollFolder_, *file,
                                        returns::accountTotalsPerNumber(dm.Table21.databaseName(),
                                                                        dm.Table21.tableName(), account,
                                                                        range));
            // Comes last, so an error in the steps above leaves the page with the filter it had.
            returns::clearHistoryFilter(dm.Table21);
        }))
        return;
    openExport(file->fileName, true);
}

void TTabbedJoernaalDlg::Redigeer1Click()
{
    // Read-only state and colour are separate settings and are changed together, since the white
    // background is what tells the user that the codes can be edited.
    DBGrid3->setReadOnly(false);
    setGridColour(DBGrid3, Qt::white);
}
