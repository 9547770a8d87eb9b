/*
 * Runs the three pay-sheet imports, which differ only in the format they hand to runImport. That
 * asks first where the format calls for it, lets importChosenFile pick and read the file, and
 * reports success only when it returned true.
 */
#include "reports/forms/PaySheetImportCommands.h"

#include "reports/forms/ImportFormats.h"
#include "reports/logic/PaySheetImports.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/Seam.h"

namespace reports {

namespace {

void runImport(ImportFormat format)
{
    using namespace platform::ui;
    const bool asks = format != ImportFormat::Special;
    if (asks && ask({.kind = MessageKind::Warning,
                     .text = QStringLiteral("Import clock data to Korvel Lone - are you sure?"),
                     .buttons = Buttons::YesNo}) != Answer::Yes)
        return;
    const bool written = importChosenFile(
        [format](TFormdata &dm, const QString &path) { importIntoPaySheet(dm, format, path); });
    if (written && asks)
        showMessage(QStringLiteral("Successfully transferred"));
}

} // namespace

bool importChosenFile(const std::function<void(TFormdata &dm, const QString &path)> &import)
{
    const std::optional<QString> path = platform::ui::openFileName({});
    if (!path)
        return false;
    TFormdata &dm = *Formdata;
    // Comes after the file dialog, so a cancel leaves the entry unposted. A post that throws goes
    // to the caller before the import has started.
    if (dm.Table16.isEditing())
        dm.Table16.post();
    // Only ImportFailure is turned into a message and false; other exceptions pass on to the
    // caller.
    try {
        import(dm, *path);
    } catch (const ImportFailure &failure) {
        platform::ui::error(failure.text());
        return false;
    }
    return true;
}

void showImportFormats(QWidget *parent)
{
    platform::ui::runModal<TFormImportFormat>(parent);
}

void importEarnings()
{
    runImport(ImportFormat::Earnings);
}

void importDeductions()
{
    runImport(ImportFormat::Deductions);
}

void specialImport()
{
    runImport(ImportFormat::Special);
}

} // namespace reports
