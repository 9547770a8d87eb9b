/*
 * Wraps the system's dlopen calls in an owning handle and turns failures into readable text. A
 * load drops the library held before, checks the path and opens the file; symbols are then looked
 * up through that handle and stay usable only while it is open. Loading, lookup and release share
 * one error text, which a later call may replace.
 */
#include "platform/dynlib/Library.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <utility>

namespace platform::dynlib {

namespace {

// dlerror() hands out its text once and then resets it, so call this a single time per failure and
// keep the result.
QString lastSystemError()
{
    const char *text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QString();
}

} // namespace

Library::~Library()
{
    release();
}

Library::Library(Library &&other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)),
      error_(std::move(other.error_))
{
}

Library &Library::operator=(Library &&other) noexcept
{
    if (this != &other) {
        // Without the self-check above, this would close the very handle about to be moved.
        release();
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool Library::load(const QString &absolutePath)
{
    release();
    error_.clear();
    path_ = absolutePath;
    if (absolutePath.isEmpty()) {
        error_ = QStringLiteral("No library file name given");
        return false;
    }
    if (!QFileInfo(absolutePath).isAbsolute()) {
        error_ = QStringLiteral("Library %1: not an absolute path").arg(absolutePath);
        return false;
    }
    if (!QFileInfo::exists(absolutePath)) {
        error_ = QStringLiteral("Library %1: file not found").arg(QDir::toNativeSeparators(absolutePath));
        return false;
    }
    dlerror();
    // RTLD_NOW makes unresolved function references fail here instead of at a later first call;
    // RTLD_LOCAL keeps the symbols out of the lookup for libraries loaded afterwards.
    handle_ = dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        error_ = QStringLiteral("Library %1 cannot be loaded: %2")
                     .arg(QDir::toNativeSeparators(absolutePath), lastSystemError());
        return false;
    }
    return true;
}

void *Library::resolve(const char *symbol)
{
    error_.clear();
    if (!handle_) {
        error_ = QStringLiteral("Symbol %1: no library loaded").arg(QString::fromLatin1(symbol));
        return nullptr;
    }
    dlerror();
    void *address = dlsym(handle_, symbol);
    const QString systemError = lastSystemError();
    if (!address || !systemError.isEmpty()) {
        error_ = QStringLiteral("Library %1 has no entry point %2")
                     .arg(QDir::toNativeSeparators(path_), QString::fromLatin1(symbol));
        if (!systemError.isEmpty())
            error_ += QStringLiteral(": ") + systemError;
        return nullptr;
    }
    return address;
}

bool Library::release()
{
    if (!handle_)
        return true;
    // The handle is forgotten before dlclose(), so even after a failure the destructor does not
    // close it a second time.
    void *handle = std::exchange(handle_, nullptr);
    dlerror();
    if (dlclose(handle) != 0) {
        error_ = QStringLiteral("Library %1 cannot be released: %2")
                     .arg(QDir::toNativeSeparators(path_), lastSystemError());
        return false;
    }
    return true;
}

QString resolveLibraryPath(const QString &fileName, const QString &folder)
{
    if (fileName.isEmpty())
        return QString();
    if (QFileInfo(fileName).isAbsolute())
        return QDir::cleanPath(fileName);
    // For example "../lib/a.so" in "/opt/app" becomes "/opt/lib/a.so".
    return QDir::cleanPath(QDir(folder).absoluteFilePath(fileName));
}

} // namespace platform::dynlib
