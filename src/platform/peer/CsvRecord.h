#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

namespace platform::peer {

// One line of a CSV file. Fields are joined by the separator; a field is quoted only when it
// holds the separator, a quote or a line break (quotes inside doubled), so every other field
// stays exactly as given. Numbers use "." whatever the regional settings, so a comma locale
// cannot split a column.
class CsvRecord
{
public:
    explicit CsvRecord(QChar separator = QLatin1Char(','));

    CsvRecord &text(const QString &value);
    CsvRecord &integer(qint64 value);
    // The general number format (formatGeneral) with ".": 1.5, 3, 1E15.
    CsvRecord &number(double value);
    // Fixed decimals (formatFixed): number(2.5, 2) gives 2.50.
    CsvRecord &number(double value, int decimals);
    // Rands with two decimals, rounded to the cent as FixedRecord::amount rounds them; an
    // amount that is not finite throws RecordError.
    CsvRecord &amount(double rands);

    int count() const { return m_count; }
    QString toString() const { return m_line; }

private:
    void append(const QString &field);

    QChar m_separator;
    QString m_line;
    int m_count = 0;
};

} // namespace platform::peer
