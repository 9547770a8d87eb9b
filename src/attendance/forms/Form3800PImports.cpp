// The first clock screen's imports of flash-drive files and backups, the clock numbers made
// from employee numbers, the status commands of the punch grid and the double clockings.

#include "attendance/forms/Form3800P.h"

#include "attendance/forms/Form3800PWidgets.h"

#include "attendance/logic/PunchFiles.h"
#include "attendance/logic/PunchStatus.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"

#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

using namespace attendance::form3800p;
using platform::ui::handleErrors;
using platform::ui::MessageKind;

void TForm3800P::buildImportMenus()
{
    ImportMenu = named(new QMenu(this), "ImportMenu");
    const char *const downloads[4][2] = {
        {"N3800PDownloadfromflashdrive1", "3800P : Download from flashdrive"},
        {"N3800PDownload21", "3800P : Download 2"},
        {"N3800PDownload31", "3800P : Download 3"},
        {"N3800PDownload41", "3800P : Download 4"}};
    for (size_t i = 0; i < DownloadItems.size(); ++i)
        DownloadItems[i] = item(ImportMenu, downloads[i][0], downloads[i][1]);
    ImportMenu->addSeparator();
    MobileDownload1 = item(ImportMenu, "MobileDownload1", "Mobile Download");
    MobileImport1 = item(ImportMenu, "MobileImport1", "Mobile Import");
    ImportMenu->addSeparator();
    Loadclockdatafromharddisk1 =
        item(ImportMenu, "Loadclockdatafromharddisk1",
             "Load clockdata from harddisk, that is any data previously downloaded from flashdrive");
    CSVImport1 = item(ImportMenu, "CSVImport1", "CSV Import");
    ImportHX26001 = item(ImportMenu, "ImportHX26001", "Import HX2600");
    ImportHX2600Update1 = item(ImportMenu, "ImportHX2600Update1", "Import HX2600 Update");
    DownloadCoinsystem1 = item(ImportMenu, "DownloadCoinsystem1", "Download Coin system");

    PunchMenu = named(new QMenu(PunchGrid), "PunchMenu");
    StatusvolgensWINDOWopstelling1 =
        item(PunchMenu, "StatusvolgensWINDOWopstelling1", "Status according Time Slots setup");
    Enterstatuschronologically1 =
        item(PunchMenu, "Enterstatuschronologically1", "Enter status chronologically");
    Changecurrentstatus1 = item(PunchMenu, "Changecurrentstatus1", "Change current status");
    Changeallfollowingstatuses1 =
        item(PunchMenu, "Changeallfollowingstatuses1", "Change all following statuses");
    PunchGrid->setContextMenuPolicy(Qt::CustomContextMenu);

    PaySheetMenu = named(new QMenu(PaySheetGrid), "PaySheetMenu");
    PaySheetAutocreate1 = item(PaySheetMenu, "Autocreateclocknumber2", "Autocreate clock number");
    Calcworkinghours2 = item(PaySheetMenu, "Calcworkinghours2",
                             "Determine working and overtime hours and deduct lunch hours");
    Determineworkingandovertimehoursanddeductlunchhoursforsingleperson1 =
        item(PaySheetMenu, "Determineworkingandovertimehoursanddeductlunchhoursforsingleperson1",
             "Determine working and overtime hours and deduct lunch hours for single person");
    Determineovertimeafterworkingthefulltime2 =
        item(PaySheetMenu, "Determineovertimeafterworkingthefulltime2",
             "Determine overtime after working the full time");
    Recalchavethenormaltimenotexceededfulltime1 =
        item(PaySheetMenu, "Recalchavethenormaltimenotexceededfulltime1",
             "Recalc having the normal time not exceeded the fulltime");
    Recalchavethenormaltimenotexceededfulltime1->setVisible(false);
    Recalchavethenormaltimenotexceededfulltime1->setEnabled(false);
    PaySheetGrid->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TForm3800P::connectImports()
{
    connect(BitBtn19, &QPushButton::clicked, this, [this] { ImportClockDataClick(); });
    for (size_t i = 0; i < DownloadItems.size(); ++i)
        connect(DownloadItems[i], &QAction::triggered, this, [this, i] { ReadAttlogFileClick(int(i) + 1); });
    connect(Downloadfromflashdrive1, &QAction::triggered, this, [this] { ReadAttlogFileClick(1); });
    connect(Loadclockdatafromharddisk1, &QAction::triggered, this, [this] { LoadBackupFileClick(); });
    connect(Loadfromclockdataharddisk1, &QAction::triggered, this, [this] { LoadBackupFileClick(); });
    connect(Button9, &QPushButton::clicked, this, [this] { AutocreateClockNumbersClick(true); });
    connect(Autocreateclocknumber1, &QAction::triggered, this,
            [this] { AutocreateClockNumbersClick(false); });
    connect(PaySheetAutocreate1, &QAction::triggered, this, [this] { AutocreateClockNumbersClick(false); });
    connect(Button8, &QPushButton::clicked, this, [this] { StatusByTimeSlotsClick(true); });
    connect(StatusvolgensWINDOWopstelling1, &QAction::triggered, this,
            [this] { StatusByTimeSlotsClick(false); });
    connect(Enterstatuschronologically1, &QAction::triggered, this,
            [this] { EnterStatusChronologicallyClick(); });
    connect(Changecurrentstatus1, &QAction::triggered, this, [this] { ChangeCurrentStatusClick(); });
    connect(Changeallfollowingstatuses1, &QAction::triggered, this,
            [this] { ChangeAllFollowingStatusesClick(); });
    connect(Removedoubleclockings1, &QAction::triggered, this, [this] { RemoveDoubleClockingsClick(); });
    connect(BitBtn13, &QPushButton::clicked, this, [this] { RemoveDoubleClockingsClick(); });
    connect(RemoveDubbleClockings1, &QAction::triggered, this, [this] { RemoveRegisterDoublesClick(); });
    connect(PunchGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PunchMenu->popup(PunchGrid->viewport()->mapToGlobal(at)); });
    connect(PaySheetGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PaySheetMenu->popup(PaySheetGrid->viewport()->mapToGlobal(at)); });
    connectClockImports();
}

void TForm3800P::refreshPunches()
{
    handleErrors([this] {
        if (Tablekdata.active())
            Tablekdata.refresh();
    });
}

void TForm3800P::ImportClockDataClick()
{
    ImportMenu->popup(QCursor::pos());
}

void TForm3800P::ReadAttlogFileClick(int layout)
{
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    const std::optional<QString> path =
        platform::ui::openFileName({.title = text("Get 3800P Datafile"),
                                    .filter = text("*attlog.dat|*attlog.dat"),
                                    .defaultExtension = text("dat"),
                                    .initialDir = attendance::flashDriveFolder(QDir::homePath(), user)});
    readWithBackup(path, [&](const QString &file) {
        return attendance::ReadAttlogFile(Tablekdata, file, layout, platform::core::homeFolder(), today(),
                                          BackupCounter);
    });
}

void TForm3800P::LoadBackupFileClick()
{
    const std::optional<QString> path =
        platform::ui::openFileName({.title = text("Get Backup Datafile"),
                                    .filter = text("*.dat|*.dat"),
                                    .defaultExtension = text("dat"),
                                    .initialDir = platform::core::homeFolder()});
    if (path) {
        const bool read = handleErrors([&] { attendance::LoadBackupFile(Tablekdata, *path); });
        refreshPunches();
        if (!read)
            return;
    }
    FillNamesClick();
}

void TForm3800P::AutocreateClockNumbersClick(bool allocate)
{
    CheckBox6->setChecked(false);
    handleErrors([] {
        Formdata->Table16.setFilter({});
        Formdata->Table16.setFiltered(false);
    });
    if (!confirmed(MessageKind::Confirmation,
                   allocate ? "Make the ClockNo The same as the EmployeNo for all?"
                            : "Autocreate a clocknumber from employeenr. Are you sure - current clocknumbers "
                              "will be replaced?"))
        return;
    BarProgress bar(*ProgressBar1);
    NoProgress quiet;
    attendance::ClockProgress &progress = allocate ? static_cast<attendance::ClockProgress &>(bar) : quiet;
    const auto atZero = qScopeGuard([&progress] { progress.reset(); });
    const bool done = handleErrors([&] { attendance::AutocreateClockNumbers(Formdata->Table16, progress); });
    if (done && allocate)
        platform::ui::showMessage(text("Done"));
}

attendance::TimeSlots TForm3800P::shownTimeSlots() const
{
    return {TimeSlotPickers[0]->time(), TimeSlotPickers[1]->time(), TimeSlotPickers[2]->time(),
            TimeSlotPickers[3]->time(), TimeSlotPickers[4]->time(), TimeSlotPickers[5]->time(),
            TimeSlotPickers[6]->time(), TimeSlotPickers[7]->time()};
}

void TForm3800P::StatusByTimeSlotsClick(bool fromButton)
{
    if (!confirmed(MessageKind::Confirmation, fromButton ? "Change STATUS according to WINDOW setup?"
                                                         : "Change STATUS according to TIME SLOTS setup?"))
        return;
    BarProgress bar(*ProgressBar1);
    NoProgress quiet;
    attendance::ClockProgress &progress = fromButton ? static_cast<attendance::ClockProgress &>(bar) : quiet;
    const auto atZero = qScopeGuard([&progress] { progress.reset(); });
    const bool done =
        handleErrors([&] { attendance::SetStatusByTimeSlots(Tablekdata, shownTimeSlots(), progress); });
    refreshPunches();
    if (done && fromButton)
        platform::ui::showMessage(text("Done"));
}

void TForm3800P::EnterStatusChronologicallyClick()
{
    handleErrors([this] { attendance::EnterStatusChronologically(Tablekdata, Formdata->Table16); });
    refreshPunches();
}

void TForm3800P::ChangeCurrentStatusClick()
{
    handleErrors([this] { attendance::ChangeCurrentStatus(Tablekdata); });
}

void TForm3800P::ChangeAllFollowingStatusesClick()
{
    handleErrors([this] { attendance::ChangeFollowingStatuses(Tablekdata); });
}

void TForm3800P::RemoveDoubleClockingsClick()
{
    BarProgress progress(*ProgressBar1);
    const auto atZero = qScopeGuard([&progress] { progress.reset(); });
    handleErrors([&] {
        attendance::RemoveDoubleClockings(Tablekdata, attendance::doubleClockingMinutes(DoubleEdit->text()),
                                          progress);
    });
    refreshPunches();
}

void TForm3800P::RemoveRegisterDoublesClick()
{
    if (!confirmed(MessageKind::Confirmation, "Remove double clockings?"))
        return;
    handleErrors([] { attendance::RemoveRegisterDoubles(*Formdata); });
    handleErrors([] {
        if (Formdata->TableRegister.active())
            Formdata->TableRegister.refresh();
    });
}
