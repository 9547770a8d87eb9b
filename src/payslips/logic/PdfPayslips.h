#pragma once

// The PDF payslips of the pay sheet, made without a window: one FR_A4Payslip1 per paid employee
// in the chosen ranges, each in its own file of the payroll's PDF folder.

#include <QList>
#include <QString>

class TFormdata;

namespace platform::db {
class MemDataset;
}

namespace payslips {

class PayslipDatasets;

// The payroll's PDF folder: program folder / payroll folder / "PDFPayslips".
QString pdfFolder(const QString &payrollFolderName);

// A file name stem from `Van & voorletters`: "/", control characters and characters not allowed
// in file names become "_"; an empty stem or one of dots only becomes the employee number.
QString fileStem(const QString &vanVoorletters, int nommer);

// `stem` + "_" + period + ".pdf" in `folder`, or with "_" n before ".pdf" for the first n = 1,
// 2, ... that is not taken yet.
QString freePdfPath(const QString &folder, const QString &stem, int period);

struct PdfPayslip
{
    int nommer = 0;
    QString naam;
    QString email; // Epos of the employee master, trimmed
    QString path;  // the file written
};

// Writes the payslips of the paid employees within FIRMA's ranges, in employee-number order, into
// `folder` (made when missing). The marks record is filled for the run; afterwards the selection
// is off and the marks record gone, also when an export fails (its error thrown, naming the
// employee).
QList<PdfPayslip> writePdfPayslips(TFormdata &dm, platform::db::MemDataset &options,
                                   platform::db::MemDataset &balances, PayslipDatasets &datasets,
                                   const QString &folder);

} // namespace payslips
