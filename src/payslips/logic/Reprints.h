#pragma once

// The reprints of the text statements: the dated backup copies "*.bbs" of the payroll folder
// (MakeBackupFileName), and temp.bbs, the part of a copy chosen for a partial reprint.
//
//   const QStringList copies = payslips::reprintCopies(folder);
//   const QString text = payslips::readReprintCopy(folder, copies.first());
//   platform::textprint::printFile(payslips::writeSelectionFile(folder, selected), port, printers);

#include <QString>
#include <QStringList>

namespace payslips {

// The payroll folder's files whose names end in ".bbs" in any case, names only, sorted by name
// without regard to case.
QStringList reprintCopies(const QString &payrollFolder);

// The text of a copy of the folder, Windows-1252, its lines joined by "\n". A copy that cannot
// be read throws platform::core::IoError.
QString readReprintCopy(const QString &payrollFolder, const QString &name);

// The lines of text selected in a view (line breaks "\n", "\r\n" or U+2029); a break at the end
// starts no further line, and nothing selected is one empty line.
QStringList selectionLines(const QString &selection);

// temp.bbs of the payroll folder: the selection's lines, each ended by CR LF, in Windows-1252,
// written whole or not at all. Gives its path; a failure throws platform::core::IoError.
QString writeSelectionFile(const QString &payrollFolder, const QString &selection);

} // namespace payslips
