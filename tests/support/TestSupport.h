#pragma once

#include <QString>

namespace testsupport {

// The source tree's root, for fixtures under tests/fixtures.
QString sourceDir();

// The folder that holds the built program, plugins and tools.
QString binDir();

// A fixture file: tests/fixtures/<relative>.
QString fixturePath(const QString &relative);

} // namespace testsupport
