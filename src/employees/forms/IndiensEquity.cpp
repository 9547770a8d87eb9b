// The employment-equity statistics of the employee master form's "E&quity" menu: each command
// counts the employees that pass its filter (src/employees/logic/Equity.h), fills the two report
// datasets and previews its report, from which it is printed or saved as PDF.

#include "employees/forms/Indiens.h"

#include "data/logic/Unitdata.h"

#include "platform/report/DatasetSource.h"
#include "platform/report/Engine.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using employees::EquityCommand;
using employees::EquityTable;
using platform::report::Font;
using platform::report::HAlign;
using platform::report::Report;
using platform::report::Values;

namespace {

// Gives the preview window its object name. A new EquityTable value needs a case here and in
// reportTitle(); without one the name and the title come out empty.
QString reportName(EquityTable table)
{
    switch (table) {
    case EquityTable::Categories:
        return QStringLiteral("FR_OccupatCat");
    case EquityTable::Levels:
        return QStringLiteral("FR_OccupatLevels");
    case EquityTable::Terminations:
        return QStringLiteral("FR_Termination");
    }
    return {};
}

// Used twice by equityReport(): as the report's title and as the heading printed at the top.
QString reportTitle(EquityTable table)
{
    switch (table) {
    case EquityTable::Categories:
        return QStringLiteral("Occupational  Categories");
    case EquityTable::Levels:
        return QStringLiteral("Occupational Levels");
    case EquityTable::Terminations:
        return QStringLiteral("Terminations");
    }
    return {};
}

// A4 landscape: the row label, the ten columns under "Designated" and "Non-designated", and
// "Total"; one line per row of the table, read from the one record of each dataset.
Report equityReport(EquityTable table, platform::db::MemDataset &totals)
{
    Report report;
    report.title = reportTitle(table);
    report.page = platform::report::PageSetup::a4(QPageLayout::Landscape);
    const Font bold = Font{}.withBold();
    const Font small = Font{}.withSize(8);
    constexpr double labelWidth = 95, cell = 16, line = 6;
    // Left edge of a column, counted from 1: x(1) = 95, x(8) = 95 + 7 * 16 = 207, x(11) = 255.
    // x(12) = 271 is the right edge of "Total", which keeps the table within the heading's width
    // of 277.
    const auto x = [&](int column) { return labelWidth + (column - 1) * cell; };

    platform::report::Band &title = report.reportTitle;
    title.addText({0, 0, 277, 9}, report.title, bold.withSize(14));
    const double top = 12;
    // The spans of both heading lines must cover the same ten columns: 7 + 3 here, and 3 + 4 + 1 +
    // 2 in the line below. Moving a group means changing both lines and the letters in groups.
    title.addText({x(1), top, 7 * cell, 5}, QStringLiteral("Designated"), bold, HAlign::Center);
    title.addText({x(8), top, 3 * cell, 5}, QStringLiteral("Non-designated"), bold, HAlign::Center);
    title.addText({x(1), top + 5, 3 * cell, 5}, QStringLiteral("Male"), small, HAlign::Center);
    title.addText({x(4), top + 5, 4 * cell, 5}, QStringLiteral("Female"), small, HAlign::Center);
    title.addText({x(8), top + 5, cell, 5}, QStringLiteral("White Male"), small, HAlign::Center);
    title.addText({x(9), top + 5, 2 * cell, 5}, QStringLiteral("Foreign Nationals"), small, HAlign::Center);
    // One entry per column in printing order; the loop counts columns from 1, hence the c - 1.
    static const char *const groups[] = {"A", "C", "I", "A", "C", "I", "W", "W", "Male", "Female"};
    for (int c = 1; c <= 10; ++c)
        title.addText({x(c), top + 10, cell, 5}, QString::fromUtf8(groups[c - 1]), small, HAlign::Center);
    title.addText({x(11), top + 10, cell, 5}, QStringLiteral("Total"), bold, HAlign::Center);
    title.addLine({0, top + 16}, {x(12), top + 16});
    // The rule lies at 12 + 16 = 28 and the band ends at 30, which leaves a gap of 2 above the
    // first row.
    title.height = top + 18;

    // The labels decide the number of rows, so they must agree with the fields of the datasets.
    // The band is as high as all rows together: 10 labels would give 10 * 6 = 60.
    const QStringList labels = employees::equityRowLabels(table);
    auto &band = report.addData(QStringLiteral("OccupatCat"), labels.size() * line);
    for (int r = 1; r <= labels.size(); ++r) {
        const double y = (r - 1) * line;
        // A total row is known by its label alone, and the comparison is case-sensitive: "Total"
        // would not be set in bold.
        const bool totalRow = labels[r - 1].contains(QStringLiteral("TOTAL"));
        band.band.addText({0, y, labelWidth - 2, line}, labels[r - 1], totalRow ? bold : Font{}).clip = true;
        for (int c = 1; c <= 10; ++c) {
            // Row number followed by column number: row 3, column 10 reads field "310", and row
            // 10, column 3 reads "103". The names stay distinct because columns run from 1 to 10.
            const QString field = QStringLiteral("%1%2").arg(r).arg(c);
            band.band.addText(
                {x(c), y, cell, line}, [field](const Values &v) { return v.value(field).toString(); }, {},
                HAlign::Center);
        }
        const QString total = QStringLiteral("T%1").arg(r);
        // The totals are not part of the band's values, so they are read straight from the other
        // dataset when the band is printed. It is held by reference and must outlive the report
        // and still have its record then.
        band.band.addText(
            {x(11), y, cell, line},
            [&totals, total](const Values &) { return totals.fieldByName(total).asString(); }, bold,
            HAlign::Center);
    }
    return report;
}

} // namespace

// Counts, fills the datasets, lays out the report and shows it, in that order, as each step reads
// the result of the one before. An error in any step skips the rest.
void TFormIndiens::EquityReport(const EquityCommand &command)
{
    TFormdata &dm = *Formdata;
    platform::ui::handleErrors([&] {
        DataSource12->post();
        // A reference, so the run works on the form's own counts for that table and not on a copy.
        employees::EquityCounts &counts = command.table == EquityTable::Categories ? CategoryCounts
                                          : command.table == EquityTable::Levels   ? LevelCounts
                                                                                   : TerminationCounts;
        dm.Table12.disableControls();
        {
            // Switches the controls back on even if the count fails. The enclosing block ends
            // before the preview opens, so the form is live again by then.
            struct Enable
            {
                platform::db::Table &t;
                ~Enable() { t.enableControls(); }
            } enable{dm.Table12};
            employees::runEquityCommand(command, dm.Table12, &dm.TableOntslag, counts);
        }
        employees::fillEquityDatasets(counts, CDS_OccupatCat, CDS_OccupatCatT);
        // Removes the record from both datasets when the preview closes or an error occurs, so the
        // next command starts with them empty. Declared before the report and the window, it is
        // destroyed after them.
        struct Empty
        {
            platform::db::MemDataset &cells, &totals;
            ~Empty()
            {
                for (platform::db::MemDataset *d : {&cells, &totals})
                    if (d->active() && !d->isEmpty())
                        d->deleteRecord();
            }
        } empty{CDS_OccupatCat, CDS_OccupatCatT};
        const Report report = equityReport(command.table, CDS_OccupatCatT);
        platform::report::DatasetSource cells(CDS_OccupatCat);
        platform::report::Sources sources;
        // Must be the name that equityReport() gives its data band; it is the same for all three
        // tables.
        sources.add(QStringLiteral("OccupatCat"), cells);
        platform::report::RunOptions options;
        options.now = ReportTime;
        platform::report::PreviewWindow window(platform::report::prepare(report, sources, options), this);
        window.setObjectName(reportName(command.table));
        platform::ui::showModal(window);
    });
}

// Pairs each command with a menu entry by exact text, so buildMenus() must have run. A command
// whose submenu or caption is not found is passed over, and its entry stays disabled.
void TFormIndiens::connectEquityCommands()
{
    QMenu *equity = MainMenu1->findChild<QMenu *>(QStringLiteral("Equity1"));
    if (!equity)
        return;
    for (const EquityCommand &command : employees::equityCommands()) {
        QMenu *menu = equity;
        // A command without a menu text belongs directly to the Equity menu; otherwise the submenu
        // with that title is looked for.
        if (*command.menu) {
            menu = nullptr;
            for (QMenu *sub : equity->findChildren<QMenu *>())
                if (sub->title() == QString::fromUtf8(command.menu))
                    menu = sub;
        }
        if (!menu)
            continue;
        for (QAction *a : menu->actions()) {
            // Entries that open a submenu are skipped, so a command cannot be tied to a submenu
            // that shares its caption.
            if (a->menu() || a->text() != QString::fromUtf8(command.caption))
                continue;
            a->setEnabled(true);
            // The closure keeps the address of the list's element, so equityCommands() must return
            // a list that outlives the form's connections.
            const EquityCommand *c = &command;
            connect(a, &QAction::triggered, this,
                    [this, c] { overAllEmployees([this, c] { EquityReport(*c); }); });
        }
    }
}
