/*
 * Asks once for confirmation, then walks a fixed list of steps, each pairing a file name with a
 * data module table and the function that reads its lines. A step that fails is reported and the
 * next one still runs, so one file does not hold back the others.
 */
#include "reports/forms/FarmProgramCommands.h"

#include "reports/logic/FarmProgramFiles.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/Seam.h"

#include <QStringList>

#include <exception>

namespace reports {

namespace {

using platform::db::Table;

// One file's step: its lines read and written; the data module's table then on its last record.
bool exportOne(const QString &folder, const QString &name, Table &shared,
               QStringList (*lines)(const QString &))
{
    // The order matters: the post comes before the lines are read, and if it or the writing
    // throws, the table is not moved to its last record.
    try {
        if (shared.isEditing())
            shared.post();
        writeFarmFile(folder, name, lines(folder));
        if (shared.active())
            shared.last();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

void exportFarmProgramFiles()
{
    using namespace platform::ui;
    if (ask({.kind = MessageKind::Confirmation,
             .text = QStringLiteral("Are you sure you want to export files for Korvel Boer?"),
             .buttons = Buttons::OkCancel}) != Answer::Ok)
        return;
    TFormdata &dm = *Formdata;
    const QString folder = dm.payrollFolder();
    const struct
    {
        const QString &name;
        Table &shared;
        QStringList (*lines)(const QString &);
    } steps[] = {{kFarmPeriodsFile, dm.Table6, farmPeriodLines},
                 {kFarmWorkersFile, dm.Table16, farmWorkerLines},
                 {kFarmWorkgroupsFile, dm.Table4, farmWorkgroupLines}};
    for (const auto &step : steps)
        showMessage(exportOne(folder, step.name, step.shared, step.lines)
                        ? QStringLiteral("Exported ") + step.name
                        : QStringLiteral("Error while exporting ") + step.name);
    showMessage(QStringLiteral("Done"));
}

} // namespace reports
