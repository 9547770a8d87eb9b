// The employee master form's bulk corrections of "Grou&p" (copies, fixed values, clean-ups), the
// exact "Search ID" of "Name List" and the "Scale" menu.

#include "employees/forms/Indiens.h"

#include "employees/logic/BulkCorrections.h"
#include "employees/logic/EmployeeMaster.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QAction>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

#include <cmath>

using platform::ui::handleErrors;

namespace {

// Connects the bulk corrections, the exact ID search and the two scale commands to the form's
// menus. connectBulkCommands takes each command from employees::bulkCommands(), finds its menu
// entry by caption and hands it to BulkCorrectionClick, which asks the command's question before
// it runs. Captions are matched as exact text, so the command list and the menus must agree to the
// letter. Scaling is separate: it works from the present sizes and keeps no base size.
QMenu *submenu(QMenu *menu, const QString &title)
{
    for (QAction *a : menu->actions())
        if (a->menu() && a->text() == title)
            return a->menu();
    return nullptr;
}

QAction *entry(QMenu *menu, const QString &caption)
{
    for (QAction *a : menu->actions())
        if (!a->menu() && !a->isSeparator() && a->text() == caption)
            return a;
    return nullptr;
}

// Multiplies as double before dividing, so the product cannot overflow int, and rounds halves away
// from zero: 25 by 110/100 is 27.5 and gives 28.
int scaled(int value, int m, int d)
{
    return int(std::lround(double(value) * m / d));
}

QSize scaled(const QSize &size, int m, int d)
{
    // QWIDGETSIZE_MAX is Qt's "no limit" and is judged per direction: a maximum of 200 by no limit
    // becomes 220 by no limit.
    const auto one = [m, d](int v) { return v >= QWIDGETSIZE_MAX ? v : scaled(v, m, d); };
    return {one(size.width()), one(size.height())};
}

void scaleLayout(QLayout *layout, int m, int d)
{
    // Items that hold a widget or a spacer give null here, which ends the recursion. A child
    // widget's own layout is scaled when scaleBy comes to that widget.
    if (!layout)
        return;
    const QMargins g = layout->contentsMargins();
    layout->setContentsMargins(scaled(g.left(), m, d), scaled(g.top(), m, d), scaled(g.right(), m, d),
                               scaled(g.bottom(), m, d));
    if (layout->spacing() > 0)
        layout->setSpacing(scaled(layout->spacing(), m, d));
    for (int i = 0; i < layout->count(); ++i)
        scaleLayout(layout->itemAt(i)->layout(), m, d);
}

// The form, its controls and their fonts by m/d, from their present sizes: fonts, fixed and
// limiting sizes, layout margins and spacing, grid columns, and the form's own size when it is
// not maximised.
void scaleBy(QWidget &form, int m, int d)
{
    QList<QWidget *> widgets = form.findChildren<QWidget *>();
    widgets.prepend(&form);
    // Every font is read before any is set, so an inherited one is not scaled twice.
    QList<QFont> fonts;
    for (QWidget *w : std::as_const(widgets)) {
        QFont f = w->font();
        // Qt reports a point size of -1 for a font set in pixels, so such a font is scaled by its
        // pixel size.
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * m / d);
        else
            f.setPixelSize(scaled(f.pixelSize(), m, d));
        fonts << f;
    }
    for (qsizetype i = 0; i < widgets.size(); ++i) {
        QWidget *w = widgets.at(i);
        w->setFont(fonts.at(i));
        // The form's own limits stay as they are; only its size changes, in the last step.
        if (w != &form) {
            if (w->minimumSize() != QSize(0, 0))
                w->setMinimumSize(scaled(w->minimumSize(), m, d));
            if (w->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
                w->setMaximumSize(scaled(w->maximumSize(), m, d));
        }
        scaleLayout(w->layout(), m, d);
        if (auto *grid = qobject_cast<QTableView *>(w)) {
            for (int c = 0; c < grid->horizontalHeader()->count(); ++c)
                grid->setColumnWidth(c, scaled(grid->columnWidth(c), m, d));
            QHeaderView *rows = grid->verticalHeader();
            rows->setDefaultSectionSize(scaled(rows->defaultSectionSize(), m, d));
        }
    }
    // The size of a maximised or full-screen window follows the screen, so it is left alone.
    if (!(form.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        form.resize(scaled(form.size(), m, d));
}

} // namespace

void TFormIndiens::connectBulkCommands()
{
    QMenu *group = action(QStringLiteral("Group1"))->menu();
    for (const employees::BulkCommand &command : employees::bulkCommands()) {
        QMenu *menu = group;
        if (command.menu == employees::BulkMenu::CopyAddresses)
            menu = submenu(group, QStringLiteral("Copy addresses"));
        else if (command.menu == employees::BulkMenu::CopyBankingDetails)
            menu = submenu(group, QStringLiteral("Copy Banking Details"));
        // Searches one menu level only, so the right submenu must be chosen first.
        QAction *a = entry(menu, command.caption);
        a->setEnabled(true);
        // The handler keeps a reference to the command, so the list must live as long as the
        // connection.
        connect(a, &QAction::triggered, this,
                [this, &command] { overAllEmployees([this, &command] { BulkCorrectionClick(command); }); });
    }
    EditSearchID1->setEnabled(true);
    // Runs on every change of the text, so also on half-typed numbers.
    connect(EditSearchID1, &QLineEdit::textChanged, this, &TFormIndiens::EditSearchID1Change);
    for (const char *name : {"Increase1", "Decrease1"})
        action(QString::fromUtf8(name))->setEnabled(true);
    connect(action(QStringLiteral("Increase1")), &QAction::triggered, this, &TFormIndiens::Increase1Click);
    connect(action(QStringLiteral("Decrease1")), &QAction::triggered, this, &TFormIndiens::Decrease1Click);
}

void TFormIndiens::BulkCorrectionClick(const employees::BulkCommand &command)
{
    if (!platform::ui::askYesNo(command.question))
        return;
    TFormdata &dm = *Formdata;
    handleErrors([&] { employees::runBulkCommand(command, dm.Table12, dm.Table16.tableName(), dm.today()); });
}

void TFormIndiens::EditSearchID1Change()
{
    const QString text = EditSearchID1->text();
    handleErrors([&] { employees::findExactIdNumber(Formdata->Table12, text); });
}

void TFormIndiens::Increase1Click()
{
    scaleBy(*this, 110, 100);
}

void TFormIndiens::Decrease1Click()
{
    // Does not exactly undo an increase: 100 becomes 110, then 99.
    scaleBy(*this, 90, 100);
}
