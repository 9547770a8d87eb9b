#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace platform::sheet {

// The largest sheet a workbook holds: XFD1048576.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// "A" for 1, "AA" for 27, "XFD" for 16384.
QString columnName(int column);
// "N10" for row 10, column 14.
QString cellName(int row, int column);

struct CellPosition
{
    int row = 0;
    int column = 0;
};

// "AB12" as row 12, column 28; nothing for a malformed reference or one beyond XFD1048576.
std::optional<CellPosition> parseCellName(QStringView name);

} // namespace platform::sheet
