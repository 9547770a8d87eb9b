#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

namespace platform::peer {

// How a number fills the rest of its field.
enum class Pad
{
    Zeros,
    Blanks,
};

// How a number shows its sign. None: the field holds no sign and a negative value is an
// error. LeadingMinus: "-" before the first digit (before the zeros), inside the width.
enum class Sign
{
    None,
    LeadingMinus,
};

// One line of a fixed-width file, built field by field from the left. Widths count
// characters, which are bytes in Windows-1252. Text is cut to its width; a number, digit
// string or amount that does not fit throws RecordError naming the field, since a cut
// account number or amount pays the wrong person.
class FixedRecord
{
public:
    // Left-aligned, padded with blanks, cut to `width`. A line break throws.
    FixedRecord &text(const QString &field, const QString &value, int width);
    // Right-aligned.
    FixedRecord &number(const QString &field, qint64 value, int width, Pad pad = Pad::Zeros,
                        Sign sign = Sign::None);
    // A digit string such as an account or branch number, surrounding blanks dropped,
    // right-aligned; anything but digits throws. An empty one is all padding.
    FixedRecord &digits(const QString &field, const QString &value, int width, Pad pad = Pad::Zeros);
    // Rands written as whole cents (toCents), right-aligned: 1234.56 gives "123456".
    FixedRecord &amount(const QString &field, double rands, int width, Pad pad = Pad::Zeros,
                        Sign sign = Sign::None);
    // `width` characters of `fill`.
    FixedRecord &filler(int width, QChar fill = QLatin1Char(' '));

    int length() const { return int(m_line.size()); }
    QString toString() const { return m_line; }
    // The record padded with blanks to `recordLength`; throws RecordError when it is longer.
    QString toString(int recordLength) const;

private:
    FixedRecord &place(const QString &field, bool negative, quint64 magnitude, const QString &shown,
                       int width, Pad pad, Sign sign);

    QString m_line;
};

} // namespace platform::peer
