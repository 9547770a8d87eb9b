// The returns dialog's own small commands: the reconciliation form, the August return's date,
// the UIF file's suffix and the copy of the payroll folder.

#include "returns/forms/Joernl.h"

#include "returns/forms/Rekon.h"
#include "returns/logic/PayrollFolderCopy.h"
#include "returns/logic/ReturnsSettings.h"
#include "returns/logic/ReturnsYears.h"

#include "data/forms/Progress.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include <memory>

using namespace platform::ui;

void TTabbedJoernaalDlg::SpeedButton5Click()
{
    const auto form = std::make_unique<TFormRekon>(this);
    FormRekon = form.get();
    struct Clear
    {
        ~Clear() { FormRekon = nullptr; }
    } clear;
    showModal(*form);
}

// 31 August before the tax year in the tax-year box becomes the creator record's last day.
void TTabbedJoernaalDlg::Button7Click()
{
    platform::db::Field *year = DBComboBox2->link().field();
    if (!year)
        return;
    const std::optional<QDate> end =
        returns::ReturnsYears::biAnnualPeriodEnd(fieldText(year->def(), year->value()));
    if (!end)
        return;
    handleErrors([&] {
        if (!DataSource45->edit())
            return;
        Formdata->Table45.fieldByName(QStringLiteral("FindatumLaaste")).setAsDate(*end);
        DataSource45->post();
    });
}

QString TTabbedJoernaalDlg::uifFilePath() const
{
    TFormdata &dm = *Formdata;
    const QString wvfNumber =
        dm.Tablemagt.active() ? dm.Tablemagt.fieldByName(QStringLiteral("WVFNommer")).asString() : QString();
    return QDir::toNativeSeparators(
        platform::core::joinPath(payrollFolder_, returns::uifFileName(wvfNumber, ComboBox2->currentText())));
}

// The UIF file's path for the suffix chosen or typed, and the suffix kept for the next time.
void TTabbedJoernaalDlg::ComboBox2Change()
{
    Edit1->setText(uifFilePath());
    returns::ReturnsSettings(payrollFolder_).setUifSuffix(ComboBox2->currentText());
}

bool TTabbedJoernaalDlg::CopyPayrollFolder(const QString &source, const QString &destination)
{
    auto status = std::make_unique<TProgressForm>(this);
    status->StatusLabel->setText(lang(QStringLiteral("Copying ... "), QStringLiteral("Kopieër ... ")) +
                                 QDir::toNativeSeparators(destination));
    const returns::FolderCopyResult result =
        returns::copyPayrollFolder(source, destination, [&](const QString &file, int done, int total) {
            status->StatusLabel->setText(
                lang(QStringLiteral("Copying ... "), QStringLiteral("Kopieër ... ")) +
                QDir::toNativeSeparators(file));
            status->Progress->setMaximum(total);
            status->Progress->setValue(done);
            processPendingMessages();
        });
    status.reset();
    if (!result.copied)
        error(result.reason);
    return result.copied;
}
