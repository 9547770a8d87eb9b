#pragma once

// The day calendar's grid (BSURE: Day, Date, Nhrs, Holiday) with the rows of the pay period drawn
// bold over the standard drawing.
//
//   grid->setItemDelegate(new data::PeriodCalendarDelegate(
//       [grid](int row) { return /* the row's Date within the period */; }, grid));

#include <QStyledItemDelegate>

#include <functional>
#include <optional>

namespace data {

class PeriodCalendarDelegate : public QStyledItemDelegate
{
public:
    // Whether the grid's row lies in the period.
    using InPeriod = std::function<bool(int row)>;

    PeriodCalendarDelegate(InPeriod inPeriod, QObject *parent);

    // The text a bold cell of that field shows: Day the code, Date in the regional short date
    // format, Nhrs with two decimals right-aligned in six characters at least ("  9.00"),
    // Holiday "True" or "False"; nothing for any other field, which keeps its standard drawing.
    static std::optional<QString> boldText(const QString &field, const QVariant &value);

    // Whether the cell of that index is drawn bold, and its text then.
    std::optional<QString> boldCell(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    InPeriod inPeriod_;
};

} // namespace data
