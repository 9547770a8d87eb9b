#pragma once

#include <QString>

namespace data {

// The installation's own settings file in the program folder: the download server, the support
// telephone, the main window's outside links, the technician and initial passwords.
inline const QString InstallationSettingsFile = QStringLiteral("KorvelLone.ini");

// The statistics agency's web site that the industry-code links open: [Links] StatisticsSite of
// the installation settings in programFolder; empty when unset (no link).
QString statisticsSite(const QString &programFolder);

} // namespace data
