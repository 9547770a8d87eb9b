#pragma once

// The copy of a whole payroll folder into a new folder, for the duplicate payrolls of the
// reconciliations.

#include <QString>

#include <functional>

namespace returns {

struct FolderCopyResult
{
    bool copied = false;
    QString reason; // why not, when not
};

// Before each file: its path below the source folder, the files done and the files in all.
using FolderCopyProgress = std::function<void(const QString &file, int done, int total)>;

// Copies the contents of the source folder ("FOLDER" or "FOLDER/*" alike), sub-folders
// included, into destination, which must not exist yet or be an empty folder. The tables of
// each folder are copied through the table engine as they stood at one moment; the engine's
// journals and lock files stay behind. The copy is made in a hidden work folder beside the
// destination (".NAME.copy-XXXXXX") and renamed onto it only when whole, so a failure anywhere
// leaves the destination as it was and gives the reason; the work folder of a copy that was
// killed is removed by the next copy to the same destination.
FolderCopyResult copyPayrollFolder(const QString &source, const QString &destination,
                                   const FolderCopyProgress &progress = {});

} // namespace returns
