#pragma once

// Standard Bank's master batch file: one CATS-layout file built from several payrolls under one
// home folder. The first payroll creates it ("SB" and its "SD" records), each further one adds
// its "SD" records, the last adds its own and closes the batch with "SC" and "ST".
//
//   const MasterBatch batch(platform::core::homeFolder());
//   batch.run(MasterStep::Create, records, page, ui);     // "Create Master File"
//   batch.run(MasterStep::Add, records, page, ui);        // "Add Company "
//   batch.run(MasterStep::Finalise, records, page, ui);   // "Add Company + Finalize Batch"
//
// The file is BankTransfer.txt in the home folder; the batch's running count and total are
// AANTAL and TOTAAL of section OORPLASING in the home folder's reset.ini. Each step:
//   - holds BankTransfer.lck in the home folder for itself, waiting as long as a table lock
//     waits, so two workstations never build on the same file at once;
//   - before adding, checks that the file is not finalised and that its own "SD" count and
//     total are the saved ones, so records are never numbered on from a file that differs;
//   - writes the whole new file under a temporary name and renames it, then the counters.
// TOTAAL is written with "." and read with "." or ",".

#include "payslips/logic/bank/StandardBankCats.h"

#include <QString>

#include <optional>

namespace payslips::bank {

enum class MasterStep
{
    Create,
    Add,
    Finalise,
};

class MasterBatch
{
public:
    explicit MasterBatch(QString homeFolder) : m_home(std::move(homeFolder)) {}

    // The file and its lock, found without regard to letter case.
    QString filePath() const;
    QString lockPath() const;

    // One step with the page's texts (Edit21 is required but names no file here). True when
    // the file and the counters were written.
    bool run(MasterStep step, PaySheetRecords &records, const CatsPageTexts &page, BankFileUi &ui) const;

    // TOTAAL as whole cents: "1495.25" or "1495,25"; nothing when it is not a number.
    static std::optional<qint64> totalCents(const QString &saved);
    // Whole cents as TOTAAL holds them: 149525 gives "1495.25", 0 gives "0".
    static QString savedTotal(qint64 cents);

private:
    QString m_home;
};

} // namespace payslips::bank
