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
    const std::optional<QString> path = openFileName({});
    if (!path)
        return;
    TFormdata &dm = *Formdata;
    if (dm.Table16.isEditing())
        dm.Table16.post();
    try {
        importIntoPaySheet(dm, format, *path);
    } catch (const ImportFailure &failure) {
        error(failure.text());
        return;
    }
    if (asks)
        showMessage(QStringLiteral("Successfully transferred"));
}

} // namespace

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
