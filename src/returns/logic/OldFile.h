#pragma once

// A file's bytes before a run that writes several files, to be put back when a later step
// fails, so the run leaves all of its files as they were or all of them new.
//
//   const returns::OldFile old = returns::OldFile::of(path);   // throws IoError when unreadable
//   try { ... write path, then the rest ... } catch (...) { old.restore(); throw; }

#include "platform/core/IoError.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <optional>

namespace returns {

struct OldFile
{
    QString path;
    std::optional<QByteArray> bytes; // none: there was no file

    static OldFile of(const QString &path)
    {
        QFile file(path);
        if (!file.exists())
            return {path, std::nullopt};
        if (!file.open(QIODevice::ReadOnly))
            throw platform::core::IoError::fromFile(file);
        return {path, file.readAll()};
    }

    // The file as it was: removed when there was none.
    void restore() const noexcept
    {
        if (!bytes) {
            QFile::remove(path);
            return;
        }
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size())
            file.commit();
    }
};

} // namespace returns
