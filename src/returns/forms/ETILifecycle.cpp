// The incentive window's creation, showing and closing, its help document and tutorial videos.

#include "returns/forms/ETI.h"

#include "returns/logic/EtiWindow.h"

#include "data/logic/EtiState.h"
#include "data/logic/InstallationSettings.h"
#include "data/logic/ShellState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Launcher.h"
#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QLineEdit>
#include <QTabWidget>

using platform::core::joinPath;

QStringList TFormETI::tutorialKeys()
{
    return {QStringLiteral("InitialSetup"), QStringLiteral("DuringPayRuns"), QStringLiteral("Procedure"),
            QStringLiteral("Corrections")};
}

void TFormETI::FormCreate()
{
    setPageVisible(11, false); // the notice
    // The start-up instance is made before any payroll is open.
    if (!data::shellState.Stelsel.isEmpty() && Formdata)
        payrollFolder_ = Formdata->payrollFolder();
    Edit10->setText(payrollFolder_.isEmpty() ? QStringLiteral("0")
                                             : returns::readMinimumWage(payrollFolder_));
    Summarize = false;
}

void TFormETI::FormShow()
{
    if (!Formdata)
        return;
    TFormdata &dm = *Formdata;
    if (dm.Table1.active())
        data::etiState.EtiAccountFlags = returns::etiAccountFlags(dm.Table1);
    PageControl1->setCurrentWidget(TabSheet3);
    if (!payrollFolder_.isEmpty()) {
        const returns::EtiDeeltalReading hours = returns::readEtiDeeltal(payrollFolder_);
        data::etiState.EtiDeeltal = hours.value;
        if (!hours.error.isEmpty())
            platform::ui::error(hours.error);
        platform::ui::handleErrors([this] { returns::refreshEmploymentDates(payrollFolder_); });
        refreshViews();
    }
    platform::ui::handleErrors([&dm] {
        if (dm.Table12.active())
            dm.Table12.first();
    });
    PageControl1->setCurrentWidget(TabSheet1);
}

void TFormETI::FormClose()
{
    if (payrollFolder_.isEmpty())
        return;
    platform::ui::handleErrors([this] { returns::writeMinimumWage(payrollFolder_, Edit10->text()); });
}

void TFormETI::refreshViews()
{
    if (!Formdata)
        return;
    TFormdata &dm = *Formdata;
    platform::ui::handleErrors([&dm] {
        for (platform::db::Table *view : {&dm.Table12, &dm.TableEti, &dm.TableETI_pers, &dm.Table_ETI})
            if (view->active())
                view->refresh();
    });
}

void TFormETI::BitBtn1Click()
{
    QString failure;
    if (!platform::core::launcher().openDocument(
            joinPath(platform::core::homeFolder(), QStringLiteral("ETIMonthBased.pdf")), &failure))
        platform::ui::error(failure);
}

void TFormETI::openTutorial(int index)
{
    const platform::ini::IniFile ini(
        joinPath(platform::core::programFolder(), data::InstallationSettingsFile));
    const QString address = ini.readString(QStringLiteral("ETIHelp"), tutorialKeys().value(index)).trimmed();
    if (address.isEmpty())
        return;
    QString failure;
    if (!platform::core::launcher().openDocument(address, &failure))
        platform::ui::error(failure);
}

void TFormETI::SpeedButton1Click()
{
    openTutorial(0);
}

void TFormETI::SpeedButton2Click()
{
    openTutorial(1);
}

void TFormETI::SpeedButton3Click()
{
    openTutorial(2);
}

void TFormETI::SpeedButton4Click()
{
    openTutorial(3);
}
