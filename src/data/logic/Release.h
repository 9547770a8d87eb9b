#pragma once

#include <QString>

namespace data {

// The release name shown in the title panel, ending the pay sheet's caption and compared with
// the downloaded version note.
inline const QString Release = QStringLiteral("2023f");

// The program's name as the window system shows it.
inline const QString ApplicationTitle = QStringLiteral("Korvel Lone");

} // namespace data
