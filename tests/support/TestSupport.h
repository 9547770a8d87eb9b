#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// The source tree's root, for fixtures under tests/fixtures.
QString sourceDir();

// The folder that holds the built program, plugins and tools.
QString binDir();

// A fixture file: tests/fixtures/<relative>.
QString fixturePath(const QString &relative);

// Writes a file whole, making its folder; throws std::runtime_error when it cannot.
void writeFile(const QString &path, const QByteArray &data);

// A file's bytes, or empty when it cannot be read.
QByteArray readFile(const QString &path);

// Bytes from a generator seeded with the size, so a failing test repeats.
QByteArray randomBytes(int size);

// Keeps the home folder, the program folder setting and the current directory as they were
// when it was made, and puts all three back when it goes, however the test ends:
//     testsupport::SavedFolders saved; // a fixture member, or a local before the change
//     platform::core::setHomeFolder(home.path());
class SavedFolders
{
public:
    SavedFolders();
    ~SavedFolders();
    SavedFolders(const SavedFolders &) = delete;
    SavedFolders &operator=(const SavedFolders &) = delete;

private:
    QString home_;
    QString program_;
    QString current_;
};

} // namespace testsupport
