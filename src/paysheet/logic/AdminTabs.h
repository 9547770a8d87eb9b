#pragma once

// The personnel admin tabs of the pay sheet: the letter picture's hot squares, the head count per
// work group and the costs per department, the evaluation export, and the installation settings
// of the clocking program and the help index.

#include "platform/report/Report.h"

#include <QDate>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform::db {
class Dataset;
}

namespace paysheet {

// The two 25 by 25 squares of the letter picture (x from 0 and from 710, y from 335; left and top
// edges inside, right and bottom edges outside).
enum class LetterSquare
{
    None,
    Previous,
    Next,
};
LetterSquare letterSquareAt(QPoint picturePoint);

// "Manlik" and "Male", letter for letter, are men; every other gender, empty too, is a woman.
bool countsAsMan(const QString &gender);

struct HeadCount
{
    int men = 0;
    int women = 0;
};

// Over every pay-sheet record, with master standing on that record's employee (the data module's
// link; an employee without a master record has an empty gender and no department):
// - each work-group row gets the men and women of its pay-sheet records in Mans and Vroue;
// - each department row gets WLede (members), BKoste (Werksure x Uurtarief), WKoste (NKleing)
//   and Hoev (UreGewerk) of the employees whose Departement is its name.
// The totals are the sums over the work groups. The pay sheet is left on its first record.
HeadCount computeStatistics(platform::db::Dataset &paySheet, platform::db::Dataset &master,
                            platform::db::Dataset &workGroups, platform::db::Dataset &departments,
                            const std::function<void()> &step = {});

// The selection of the evaluation export: FIRMA's BWspan to EWspan and BKlok to EKlok.
struct EvaluationRange
{
    QString beginGroup, endGroup;
    int beginNumber = 0, endNumber = 0;
};

// Evaluasie.csv: the header line, then for each pay-sheet record in the range (work group in plain
// character order, both ends included; pay status plays no part) Nommer, Naam and the eleven
// scores of its master record, Bekwaamheid third. Written whole through a temporary file, in the
// house CSV form. The pay sheet is left on its first record.
void writeEvaluationCsv(const QString &path, platform::db::Dataset &paySheet, platform::db::Dataset &master,
                        const EvaluationRange &range);
inline const QString EvaluationFile = QStringLiteral("Evaluasie.csv");

// One letter to an employee, with the company's letterhead.
struct Letter
{
    QString company;
    QString reference;   // Verwysing
    QStringList address; // the company's address lines 1 to 4
    QString telephone, fax;
    QDate date;
    QString employee; // surname and initials
    QString subject;  // Opskrif
    QString text;     // Brief
};
// The letter report: the company in the page header; "Ref No:", the address, "Tel No:", "Fax No:",
// the date (regional short form), "Mr / Me" with the employee, the subject and the text; "Sincerely"
// with the signature lines in the page footer.
platform::report::Report letterReport(const Letter &letter);

// [Fingerprint] ClockProgram of the installation settings in programFolder: the clocking program
// for proof of receipt, an absolute path or a bare name looked up in PATH; "WendroC.exe" when unset.
QString clockProgram(const QString &programFolder);
// [Links] HelpIndex: the maker's online help index page; empty when unset (the link does nothing).
QString helpIndexPage(const QString &programFolder);

} // namespace paysheet
