#pragma once

// Writing an open file so that a write the system stops says why.
//
//   writeAll(temp, bytes, path); // IoError "File too large: /payroll/Cats.txt"
//   flushAll(temp, path);
//
// A file that reaches the process's file-size limit or a full disk first takes part of a
// block; Qt then reports the short write as "Unknown error". Going on with the rest meets the
// system's own error ("File too large", "No space left on device"), which is the one reported.

#include <QByteArray>
#include <QString>

class QFileDevice;

namespace platform::core {

// Writes every byte through the file, going on after a short write; IoError naming path, with
// the system's text, when the rest cannot be written.
void writeAll(QFileDevice &file, const QByteArray &bytes, const QString &path);

// Writes out what the file holds in its buffer in the same way.
void flushAll(QFileDevice &file, const QString &path);

// A write beyond the process's file-size limit fails with "File too large" instead of ending
// the program by the signal SIGXFSZ. Called once when a program starts.
void failWritesBeyondTheFileSizeLimit();

} // namespace platform::core
