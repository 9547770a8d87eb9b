#pragma once

// The errors the incentive runs report.

#include <QString>

#include <exception>
#include <stdexcept>

namespace returns {

// An error of one employee's rows; the run's unit of work is rolled back.
class EtiEmployeeFailure : public std::runtime_error
{
public:
    explicit EtiEmployeeFailure(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// The text of an error that ended a run (a table error's text is its what()).
inline QString etiErrorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace returns
