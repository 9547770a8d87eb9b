/*
 * Joins the system's text and the file's path into what() once, at construction, while systemText,
 * path and errorCode stay available separately.
 */
#include "platform/core/IoError.h"

#include <QDir>
#include <QFileDevice>

#include <system_error>

namespace platform::core {

namespace {

std::string describe(const QString &systemText, const QString &path)
{
    // Without a path the text stands alone, with no colon dangling after it.
    if (path.isEmpty())
        return systemText.toStdString();
    return (systemText + QStringLiteral(": ") + QDir::toNativeSeparators(path)).toStdString();
}

} // namespace

IoError::IoError(const QString &systemText, const QString &path, int errorCode)
    : std::runtime_error(describe(systemText, path)), m_systemText(systemText), m_path(path),
      m_errorCode(errorCode)
{
}

IoError IoError::fromErrno(int errorCode, const QString &path)
{
    return IoError(QString::fromStdString(std::generic_category().message(errorCode)), path, errorCode);
}

IoError IoError::fromFile(const QFileDevice &file)
{
    QString text = file.errorString();
    // A file with no error text still yields a message that says something before the path.
    if (text.isEmpty())
        text = QStringLiteral("Unknown error");
    return IoError(text, file.fileName());
}

} // namespace platform::core
