#pragma once

#include "platform/textprint/TextPrint.h"

#include <QString>

namespace data {

// The installation's own settings file in the program folder: the download server, the support
// telephone, the main window's outside links, the technician and initial passwords.
inline const QString InstallationSettingsFile = QStringLiteral("KorvelLone.ini");

// The statistics agency's web site that the industry-code links open: [Links] StatisticsSite of
// the installation settings in programFolder; empty when unset (no link).
QString statisticsSite(const QString &programFolder);

// The raw-table password that unlocks the company setup's "Tables" page: [WAGWOORD]
// TABELWAGWOORD, kept as a salted hash only. rawTablePasswordHash() gives the stored hash; when
// the key is unset (the shipped value then counts) or holds a clear value of an earlier file, it
// is hashed and written back first.
QString rawTablePasswordHash(const QString &programFolder);
// True when typed is the raw-table password, letter for letter.
bool checkRawTablePassword(const QString &programFolder, const QString &typed);

// The text printouts' printers: [Printers] of the installation settings in programFolder, read
// by the print layer.
platform::textprint::Settings installationPrinters(const QString &programFolder);

// The password of a server section of the installation settings ([Download], [Upload]), stored
// protected under the key of programFolder. A clear value of an earlier file is given and
// protected in the file as it is read (kept as it was when the file cannot be written); a value
// that does not open under this installation's key gives an empty password and stays as it is.
QString serverPassword(const QString &programFolder, const QString &section);

} // namespace data
