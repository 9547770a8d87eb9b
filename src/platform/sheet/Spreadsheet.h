#pragma once

// Files handed to the user's spreadsheet program.

#include <QString>

namespace platform::sheet {

// "<stem>.<ext>" in `folder` when no file has that name (letter case aside), else
// "<stem> (2).<ext>", "<stem> (3).<ext>"...: each export keeps the earlier ones.
QString freeFileName(const QString &folder, const QString &stem,
                     const QString &extension = QStringLiteral("xlsx"));

// Opens the file in the desktop's program for it (platform::core::launcher().openDocument).
// False with the reason in *error; the caller shows its own message.
bool openInSpreadsheet(const QString &path, QString *error);

} // namespace platform::sheet
