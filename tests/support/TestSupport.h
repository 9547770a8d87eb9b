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

} // namespace testsupport
