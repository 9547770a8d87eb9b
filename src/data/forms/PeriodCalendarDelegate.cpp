/*
 * Draws calendar cells in two passes: the standard painting first, then, for rows the period test
 * accepts, a fresh background with the text in bold on top. An empty optional from boldText or
 * boldCell means the standard drawing stays as it is.
 */
#include "data/forms/PeriodCalendarDelegate.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QPainter>

namespace data {

PeriodCalendarDelegate::PeriodCalendarDelegate(InPeriod inPeriod, QObject *parent)
    : QStyledItemDelegate(parent), inPeriod_(std::move(inPeriod))
{
}

std::optional<QString> PeriodCalendarDelegate::boldText(const QString &field, const QVariant &value)
{
    if (field == QLatin1String("Day"))
        return value.toString();
    // A null date returns an empty string rather than no value, so the cell still counts as bold
    // and is painted blank.
    if (field == QLatin1String("Date"))
        return value.isNull() ? QString() : platform::core::formatShortDate(value.toDate());
    if (field == QLatin1String("Nhrs")) {
        QString text = platform::core::formatFixed(value.toDouble(), 2, 6);
        // The separator is swapped after padding, so "  9.00" becomes "  9,00" where a comma is
        // set.
        text.replace(QLatin1Char('.'), platform::core::RegionalSettings::current().decimalSeparator);
        return text;
    }
    if (field == QLatin1String("Holiday"))
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return std::nullopt;
}

std::optional<QString> PeriodCalendarDelegate::boldCell(const QModelIndex &index) const
{
    const auto *model = qobject_cast<const platform::ui::DatasetModel *>(index.model());
    // Another kind of model, a column outside the list or an unset period test all leave the cell
    // to the standard drawing.
    if (!model || index.column() >= model->columns().size() || !inPeriod_ || !inPeriod_(index.row()))
        return std::nullopt;
    return boldText(model->columns()[index.column()].field, model->valueAt(index.row(), index.column()));
}

void PeriodCalendarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const std::optional<QString> text = boldCell(index);
    if (!text)
        return;
    QStyleOptionViewItem opt = option;
    // Brings in the font and background the model sets for this cell, which the option passed in
    // does not yet hold.
    initStyleOption(&opt, index);
    const bool selected = opt.state & QStyle::State_Selected;
    // The brush the standard drawing left: the highlight of a selected cell, else the cell's own.
    const QBrush brush =
        selected ? opt.palette.brush(QPalette::Highlight)
                 : (opt.backgroundBrush.style() != Qt::NoBrush ? opt.backgroundBrush
                                                               : opt.palette.brush(QPalette::Base));
    QFont bold = opt.font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    painter->save();
    painter->fillRect(opt.rect, brush);
    painter->setFont(bold);
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText));
    // drawText takes the baseline, hence the ascent added below. In a cell 20 high with a font
    // height of 14 and ascent of 11, the text starts 3 down and its baseline lies at 14.
    const int top = opt.rect.top() + opt.rect.height() / 2 - metrics.height() / 2;
    painter->drawText(QPoint(opt.rect.left() + 2, top + metrics.ascent()), *text);
    painter->restore();
}

} // namespace data
