#pragma once

// The failures of the clock commands that are not the table engine's own: a setting or number
// that does not convert, and a command's error with the employee or punch it stopped at.

#include <QString>

#include <stdexcept>

namespace attendance {

class ClockError : public std::runtime_error
{
public:
    explicit ClockError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The conversion errors, worded as the platform words them.
ClockError notATime(const QString &text);   // "'25:00:00' is not a valid time"
ClockError notANumber(const QString &text); // "'x' is not a valid floating point value"

} // namespace attendance
