/*
 * Converts column numbers, counted from 1, to letters, and cell names to positions and back.
 */
#include "platform/sheet/CellReference.h"

namespace platform::sheet {

QString columnName(int column)
{
    QString name;
    while (column > 0) {
        // The letters have no zero, hence the 1 taken off: 28 gives digit 1, "B", then column 1
        // gives "A", so "AB".
        const int digit = (column - 1) % 26;
        name.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

QString cellName(int row, int column)
{
    return columnName(column) + QString::number(row);
}

std::optional<CellPosition> parseCellName(QStringView name)
{
    qsizetype i = 0;
    qint64 column = 0;
    // Three letters at most are taken; a fourth fails the digit test below.
    while (i < name.size() && name[i] >= u'A' && name[i] <= u'Z' && i < 3) {
        column = column * 26 + (name[i].unicode() - u'A' + 1);
        ++i;
    }
    if (i == 0 || i == name.size() || name[i] == u'0')
        return std::nullopt;
    qint64 row = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < u'0' || name[i] > u'9' || row > MaxRows)
            return std::nullopt;
        row = row * 10 + (name[i].unicode() - u'0');
    }
    if (column > MaxColumns || row < 1 || row > MaxRows)
        return std::nullopt;
    return CellPosition{int(row), int(column)};
}

} // namespace platform::sheet
