#pragma once

// The pay sheet's "KorvelBoer PieceWork Import": piece work of the sibling farm program read into
// the earning lines of the pay sheet, from a file the user picks or from a file the farm program
// uploaded to the installation's upload server.
//
//   reports::importPieceWork(*Formdata, path);
//   // from the upload server:
//   const std::optional<QString> customer = reports::readCustomerFolder(
//       platform::core::findEntryNoCase(platform::core::programFolder(), reports::UploadFolderFile));
//   const QString log = reports::pieceWorkLogName(dm.payrollFolder(), period);
//   reports::fetchFromCustomerFolder(data::readUploadSettings(programFolder), *customer, log,
//                                    dm.payrollFolder());
//
// A piece-work file has no header; each line holds employee number, slot (1 to 10), description,
// quantity and tariff, split at every comma with nothing trimmed; text after the fifth comma is
// ignored. A line with an empty field is skipped, but its number fields are still checked. The
// whole file is checked before anything is written and then written in one unit of work, as the
// other imports of the pay sheet are (PaySheetImports.h).

#include "reports/logic/PaySheetImports.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TFormdata;

namespace data {
struct UploadSettings;
}

namespace reports {

// The changes a piece-work file gives, in line order: for a slot from 1 to 10 its Beskr (the
// first 20 characters), Hoev and Tarief (money, ten-thousandths, ties to even); for any other
// slot none, so the record is only edited and posted. An employee number that the 16-bit key
// cannot hold names nobody and gives no change. ImportFailure at the first number field that is
// no number ("." the separator whatever the regional settings), and nothing is written.
std::vector<PaySheetChange> readPieceWork(const QStringList &lines);

// The file read, checked and written through dm.Table16 (writePaySheetChanges).
void importPieceWork(TFormdata &dm, const QString &path);

// The file in the program folder whose first line names the customer's folder on the server.
inline const QString UploadFolderFile = QStringLiteral("UploadFolder.txt");

// The first line of the file at path (Windows-1252, a trailing CR cut, nothing trimmed); nullopt
// when it cannot be read or is no folder that stays inside the upload area: empty, a control
// character, a backslash, or an empty, "." or ".." level between its "/".
std::optional<QString> readCustomerFolder(const QString &path);

// "<payroll folder's name>_<period>_BoerLogFile.txt".
QString pieceWorkLogName(const QString &payrollFolder, int period);

// The file a line of the upload log names: its text before its first comma. nullopt when the
// line has no comma, or the name is empty, ".", "..", holds "/", "\", a drive (":") or a control
// character.
std::optional<QString> listedFileName(const QString &line);

// The local copy of name in payrollFolder (an existing entry found without regard to case);
// nullopt when that would not lie in the folder itself.
std::optional<QString> payrollFile(const QString &payrollFolder, const QString &name);

// Fetches name from the customer's folder on the server into payrollFolder under that name. The
// local file is replaced only once the whole file has arrived: on any failure it stays as it was
// and false is returned (without the failure's text, which may name the account).
bool fetchFromCustomerFolder(const data::UploadSettings &server, const QString &customerFolder,
                             const QString &name, const QString &payrollFolder);

} // namespace reports
