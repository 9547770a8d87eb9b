#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A small file that two programs exchange many times a second (a request and its answer), read
// and written with one system call each where it can be.
namespace platform::core {

// Replaces the file's bytes, making it when missing: written over the old ones from the start,
// then cut to their length where it was longer. (A file emptied to nothing first, as a
// truncating open does, is flushed to the disk at its next close by file systems such as ext4:
// a wait per exchange; a change of its length costs a journal entry.) Returns nothing, or why it
// failed in the system's words.
std::optional<QString> overwriteFile(const QString &path, const QByteArray &bytes);

// Makes the file's first line empty, keeping its length where that is small: its bytes become
// blanks ended by CR LF (a file not there becomes one CR LF). Returns as overwriteFile.
std::optional<QString> blankFile(const QString &path);

// The file's bytes; nothing, with *error set to why in the system's words.
std::optional<QByteArray> readExchangeFile(const QString &path, QString *error);

} // namespace platform::core
