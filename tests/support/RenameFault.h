#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// While it lives, the next renames through the C library's rename() whose new name ends in
// "/<name>" fail with EACCES, as on a disk that refuses them; other renames pass. A test program
// that uses it links support/RenameFault.cpp, which stands in for the C library's rename.
class RenameFault
{
public:
    explicit RenameFault(const QString &name, int times = 1);
    // The same for the new names ending in any of these, `times` renames in all.
    explicit RenameFault(const QStringList &names, int times);
    ~RenameFault();
    RenameFault(const RenameFault &) = delete;
    RenameFault &operator=(const RenameFault &) = delete;

    int refused() const; // how many renames it refused
};

} // namespace testsupport
