#pragma once

// The uploader's instruction file SendData.inf: one line, the kind tag of what is to be sent
// ("ZIP" a backup archive, "UIF" a UIF declaration, "SS" a Namibian social-security file)
// followed directly by that file's full path, CR LF, in Windows-1252.
//
//   data::writeSendData(programFolder, data::SendDataBackup, archivePath);

#include <QString>

namespace data {

inline const QString SendDataFile = QStringLiteral("SendData.inf");
inline const QString SendDataBackup = QStringLiteral("ZIP");
inline const QString SendDataUif = QStringLiteral("UIF");
inline const QString SendDataSocialSecurity = QStringLiteral("SS");

// Rewrites folder/SendData.inf (the existing entry in any letter case) whole. Throws
// platform::core::IoError naming the file, which then stays as it was.
void writeSendData(const QString &folder, const QString &kind, const QString &path);

} // namespace data
