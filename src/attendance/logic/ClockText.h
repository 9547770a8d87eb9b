#pragma once

// Texts of the clock screens: dates made fit for file names, and the working date and time
// joined as the status commands compare them.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace attendance {

// The text without ! " # $ % & ' ( ) * , . / : ; [ ] ^ _ | @, every other character kept in
// order: "2023/03/01" gives "20230301", "2023-03-01" stays.
QString StripSymbols(const QString &text);

// The date's text in the short date format, a blank, the time's text in the long time format,
// read back as one date and time: fractions of a second (and what the formats do not show) are
// dropped. A text that does not read back is its conversion error (ClockError).
QDateTime Datumtyd(const QDate &date, const QTime &time);

} // namespace attendance
