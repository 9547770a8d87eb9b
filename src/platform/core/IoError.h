#pragma once

#include <QString>

#include <stdexcept>

class QFileDevice;

namespace platform::core {

// A run-time input/output error: the operating system's text for what failed, and the file.
// what() gives both, as an error message box shows them.
class IoError : public std::runtime_error
{
public:
    IoError(const QString &systemText, const QString &path = QString(), int errorCode = 0);

    // From an errno value, with the C library's text for it.
    static IoError fromErrno(int errorCode, const QString &path);
    // From a file whose last operation failed, with Qt's text for it.
    static IoError fromFile(const QFileDevice &file);

    QString systemText() const { return m_systemText; }
    QString path() const { return m_path; }
    int errorCode() const { return m_errorCode; } // errno where known, else 0

private:
    QString m_systemText;
    QString m_path;
    int m_errorCode;
};

} // namespace platform::core
