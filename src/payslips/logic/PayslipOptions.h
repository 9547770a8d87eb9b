#pragma once

// What the payslip options dialog keeps and what the report payslips select by: the VERWERK.INI
// keys, the options record CDS_BSOpsies, the selection of the pay sheet and the pay-line marks.

#include "platform/db/Filter.h"
#include "platform/db/MemDataset.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace platform::db {
class Dataset;
}

namespace payslips {

// VERWERK.INI of the payroll folder: the keys the dialog loads, with their defaults.
struct VerwerkOptions
{
    bool metode = false;                     // [TEKSSTAAT] METODE: DirekCheck
    bool balanse = false;                    // [TEKSSTAAT] BALANSE: CheckBox1
    bool delnetto = true;                    // [TEKSSTAAT] DELNETTO: CheckBox4
    bool jtd = false;                        // [TEKSSTAAT] JTD: CheckBox5
    QString tweeOpA4 = QStringLiteral("22"); // [TEKSSTAAT] 2OPA4: Edit3, as typed
    bool signature = false;                  // [A4STAAT] SIGNATURE: CheckBox3
};

// [BETAALGROEP], written by the dialog only: GEBRUIK and the edits' texts as they stand.
struct PayGroupKeys
{
    bool gebruik = false;
    QString begin;
    QString eind;
};

VerwerkOptions readVerwerkOptions(const QString &folder);
// Rewrites all nine keys, booleans as "1" or "0".
void writeVerwerkOptions(const QString &folder, const VerwerkOptions &options, const PayGroupKeys &groups);

// A bound typed in a pay-group edit: a whole number, blanks around it allowed; nothing else.
std::optional<int> wholeNumber(const QString &text);
// "'x' is not a valid integer value".
QString notAnIntegerMessage(const QString &text);

// The value of BeginBetaalGroep that means no pay-group range.
constexpr int kNoPayGroups = -9999;

// The options record's fields: Een, Twee, Drie, BeginBetaalGroep, EindBetaalGroep, Fier.
void defineOptionsRecord(platform::db::MemDataset &record);

// The pay-sheet records a payslip command prints, from the company record's ranges and the
// options record's pay-group bounds.
struct Selection
{
    QString fromWorkGroup, toWorkGroup;   // BWspan, EWspan, trimmed
    int fromEmployee = 0, toEmployee = 0; // BKlok, EKlok
    int fromPayGroup = 0, toPayGroup = 0; // BeginBetaalGroep, EindBetaalGroep
};

// From FIRMA's current record and the options record (bounds 0 when it has no record).
Selection readSelection(platform::db::Dataset &firma, platform::db::Dataset &options);

// Paid employees within the ranges, bounds included; work groups compare as text by character
// codes (an empty work group counts as the empty text), the pay group only when its range is on.
platform::db::Filter selectionFilter(const Selection &selection);

// The marks of earning lines 1 to 10 by the k-th REKENING record's Natura: a blank for 1 (paid in
// money), "#" otherwise, empty for lines without a record. REKENING is walked from its first record.
std::array<QString, 10> payLineMarks(platform::db::Dataset &rekening);

// The payslips' in-memory datasets of the pay-sheet screen, alive as long as the screen.
class PayslipDatasets : public QObject
{
    Q_OBJECT

public:
    explicit PayslipDatasets(QObject *parent = nullptr);

    // The one belonging to the screen, made on first use as its child.
    static PayslipDatasets &of(QObject &screen);

    platform::db::MemDataset CDS_PayrolNature; // N1 to N10, text 2: "FRDS_A4PayrollNatura"
    platform::db::MemDataset CDS_PrevPayslip;  // Label18 to Label27, text 20: "FRDS_PrevPayslip"
    platform::db::MemDataset CDS_SumEarnings;  // text 25 each: "FRDS_SumErnings"

    // One record of marks in CDS_PayrolNature (N1 ... N10); the dataset opened when closed.
    void appendMarks(const std::array<QString, 10> &marks);
    // The same marks as the one record of CDS_PrevPayslip (Label18 ... Label27).
    void appendPreviousMarks(const std::array<QString, 10> &marks);
};

} // namespace payslips
