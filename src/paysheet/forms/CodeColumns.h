#pragma once

// The certificate-code grids of the pay sheet and the pay-line setup: the column whose code will
// be taken has the information colour, the other code column the window colour.

#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QPalette>
#include <QStyledItemDelegate>

namespace paysheet::widgets {

// Paints the cells of one column on a background of their own.
class ColumnShade : public QStyledItemDelegate
{
public:
    ColumnShade(const QColor &background, QObject *parent) : QStyledItemDelegate(parent), colour(background)
    {
    }
    QColor colour;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = colour;
    }
};

// Colours the Kode column as the one taken (foreign false) or the BuiteKode column (foreign true).
inline void shadeTakenCode(platform::ui::DbGrid &grid, bool foreign)
{
    const QPalette palette = QApplication::palette();
    const QColor info = palette.color(QPalette::ToolTipBase), window = palette.color(QPalette::Base);
    const std::pair<const char *, bool> columns[] = {{"Kode", !foreign}, {"BuiteKode", foreign}};
    for (const auto &[field, taken] : columns) {
        const int column = grid.datasetModel()->columnOf(QString::fromUtf8(field));
        if (column < 0)
            continue;
        auto *shade = dynamic_cast<ColumnShade *>(grid.itemDelegateForColumn(column));
        if (!shade) {
            shade = new ColumnShade(window, &grid);
            grid.setItemDelegateForColumn(column, shade);
        }
        shade->colour = taken ? info : window;
    }
    grid.viewport()->update();
}

// The colour the column of the field is painted with; invalid when it has none of its own.
inline QColor codeColumnColour(platform::ui::DbGrid &grid, const QString &field)
{
    const int column = grid.datasetModel()->columnOf(field);
    const auto *shade =
        column < 0 ? nullptr : dynamic_cast<const ColumnShade *>(grid.itemDelegateForColumn(column));
    return shade ? shade->colour : QColor();
}

} // namespace paysheet::widgets
