#pragma once

#include <QString>

namespace platform::dynlib {

// A shared library loaded at run time by file name, whose symbols are resolved by name.
// The library is released when the object goes out of scope, or earlier by release().
class Library
{
public:
    Library() = default;
    ~Library();

    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;
    Library(Library &&other) noexcept;
    Library &operator=(Library &&other) noexcept;

    // Loads the library at an absolute path; a bare or relative name is refused, so a
    // library is never picked up from a search path or the current folder. A library
    // already held is released first. On failure returns false and sets errorString().
    bool load(const QString &absolutePath);

    bool isLoaded() const { return handle_ != nullptr; }
    QString path() const { return path_; }

    // The address of a named symbol, or nullptr with errorString() set.
    void *resolve(const char *symbol);

    // A named function of the given type, or nullptr with errorString() set.
    template <typename Function> Function resolveFunction(const char *symbol)
    {
        return reinterpret_cast<Function>(resolve(symbol));
    }

    // Releases the library; the symbols resolved from it are no longer valid.
    // Returns false, with errorString() set, when the system refused to release it.
    bool release();

    // The last error, naming the library's file and the symbol where one is concerned.
    QString errorString() const { return error_; }

private:
    void *handle_ = nullptr;
    QString path_;
    QString error_;
};

// The absolute path of a library configured by file name: an absolute name stays as it
// is, a relative one is taken in the given folder (normally the program folder).
QString resolveLibraryPath(const QString &fileName, const QString &folder);

} // namespace platform::dynlib
