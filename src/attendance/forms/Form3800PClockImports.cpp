// The first clock screen's coin-clock commands and its CSV, HX2600 and mobile imports, the
// mobile numbers as second clock numbers, and the CSV format's info box.

#include "attendance/forms/Form3800P.h"

#include "attendance/forms/Form3800PWidgets.h"
#include "attendance/forms/ImportFormatForm3800P.h"

#include "attendance/logic/ClockDriver.h"
#include "attendance/logic/MobileClock.h"
#include "attendance/logic/PunchImports.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace attendance::form3800p;
using platform::ui::handleErrors;
using platform::ui::MessageKind;

void TForm3800P::connectClockImports()
{
    connect(DownloadCoinsystem1, &QAction::triggered, this, [this] { Button2Click(); });
    connect(ReadCoin1, &QAction::triggered, this, [this] { ReadCoin1Click(); });
    connect(ReadCoin2, &QAction::triggered, this, [this] { ReadCoin2Click(); });
    connect(CSVImport1, &QAction::triggered, this, [this] { Button4Click(); });
    connect(ImportHX26001, &QAction::triggered, this, [this] { Button5Click(); });
    connect(ImportHX2600Update1, &QAction::triggered, this, [this] { Button6Click(); });
    connect(MobileDownload1, &QAction::triggered, this, [this] { BitBtn17Click(); });
    connect(MobileImport1, &QAction::triggered, this, [this] { BitBtn18Click(); });
    connect(AutocreateMobilenumberasclocknumber1, &QAction::triggered, this,
            [this] { AutocreateMobilenumberasclocknumber1Click(); });
    connect(ImportCSVFileFormat1, &QAction::triggered, this, [this] { ImportCSVFileFormat1Click(); });
}

void TForm3800P::Button2Click()
{
    const QString program = platform::core::programFolder();
    const QString records = platform::core::joinPath(program, QString::fromLatin1(attendance::kRecordsFile));
    if (!attendance::DownloadClockRecords(attendance::clockDriverPath(program, platform::core::homeFolder()),
                                          records))
        return;
    const bool read = handleErrors([&] { attendance::ImportRecordsFile(Tablekdata, records); });
    refreshPunches();
    if (read)
        FillNamesClick();
}

void TForm3800P::ReadCoinClick(const QString &field)
{
    if (!confirmed(MessageKind::Confirmation, "Read coin and replace coin number?") ||
        !confirmed(MessageKind::Confirmation, "Final warning - Read coin and replace coin number?"))
        return;
    handleErrors([&] {
        const std::optional<QString> coin =
            attendance::KryMagneetNr(platform::core::programFolder(), platform::core::homeFolder());
        if (!coin) {
            platform::ui::showMessage(text("No coin number could be read."));
            return;
        }
        platform::db::Table &sheet = Formdata->Table16;
        sheet.edit();
        try {
            sheet.fieldByName(field).setAsString(*coin);
            sheet.post();
        } catch (...) {
            if (sheet.isEditing())
                sheet.cancel();
            throw;
        }
    });
}

void TForm3800P::ReadCoin1Click()
{
    ReadCoinClick(QStringLiteral("Magneetnr"));
}

void TForm3800P::ReadCoin2Click()
{
    ReadCoinClick(QStringLiteral("Alfanommer"));
}

namespace {

// The question, the file dialog and the whole file stored; true when the punches were stored.
bool importPunchFile(platform::db::Table &punches, const char *filter, attendance::PunchFileKind kind)
{
    if (!confirmed(MessageKind::Confirmation, "Import clock data to Korvel Lone - are you sure?"))
        return false;
    const std::optional<QString> path =
        platform::ui::openFileName({.title = text("Open"), .filter = text(filter)});
    if (!path)
        return false;
    return handleErrors([&] { attendance::ImportPunchFile(punches, *path, kind); });
}

} // namespace

void TForm3800P::Button4Click()
{
    const bool stored = importPunchFile(Tablekdata, "CSVFiles|*.csv", attendance::PunchFileKind::Csv);
    refreshPunches();
    if (!stored)
        return;
    handleErrors([this] {
        if (Tablekdata.active())
            Tablekdata.first();
    });
    FillNamesClick();
    platform::ui::showMessage(text("Done"));
}

void TForm3800P::Button5Click()
{
    const bool stored =
        importPunchFile(Tablekdata, "Text Files|*.txt", attendance::PunchFileKind::Hx2600Export);
    refreshPunches();
    if (stored)
        platform::ui::showMessage(text("Done"));
}

void TForm3800P::Button6Click()
{
    const bool stored =
        importPunchFile(Tablekdata, "Text Files|*.txt", attendance::PunchFileKind::Hx2600Update);
    refreshPunches();
    if (stored)
        platform::ui::showMessage(text("Done"));
}

void TForm3800P::BitBtn17Click()
{
    handleErrors([] {
        const attendance::MobileDownload result =
            attendance::RunKLreg(Formdata->payrollFolder(), platform::core::programFolder());
        platform::ui::showMessage(
            text(result == attendance::MobileDownload::Done ? "Done" : "Connection failed!"));
    });
}

void TForm3800P::BitBtn18Click()
{
    const std::optional<QString> path =
        platform::ui::openFileName({.title = text("Get Mobile ClockData file"),
                                    .filter = text("All Files|*"),
                                    .initialDir = Formdata->payrollFolder()});
    readWithBackup(path, [&](const QString &file) {
        return attendance::ReadMobileFile(Tablekdata, file, platform::core::homeFolder(), today(),
                                          BackupCounter, LatitudeEdit->text(), LongitudeEdit->text());
    });
}

void TForm3800P::readWithBackup(const std::optional<QString> &path,
                                const std::function<int(const QString &)> &read)
{
    if (path) {
        int used = 0;
        const bool stored = handleErrors([&] { used = read(*path); });
        refreshPunches();
        if (!stored)
            return;
        BackupCounter = used;
        CounterEdit->setText(QString::number(BackupCounter));
    }
    FillNamesClick();
}

void TForm3800P::AutocreateMobilenumberasclocknumber1Click()
{
    CheckBox6->setChecked(false);
    handleErrors([] {
        Formdata->Table16.setFilter({});
        Formdata->Table16.setFiltered(false);
    });
    if (!confirmed(MessageKind::Confirmation,
                   "Autocreate a clocknumber from mobile no. Are you sure - current "
                   "second clocknumbers will be replaced?"))
        return;
    NoProgress quiet;
    handleErrors([&] { attendance::AutocreateMobileNumbers(Formdata->Table16, quiet); });
}

void TForm3800P::ImportCSVFileFormat1Click()
{
    platform::ui::runModal<TFormImportFormatForm3800P>(this);
}
