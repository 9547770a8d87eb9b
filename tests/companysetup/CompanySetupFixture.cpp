/*
 * Gives the company setup tests their way to the settings files and the dialog. File helpers
 * resolve names through programFile, so they work in the open payroll's program folder, and the
 * dialog is built on that payroll's main form.
 */
#include "CompanySetupFixture.h"

#include "data/logic/InstallationSettings.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "support/TestSupport.h"

#include "shell/forms/Main.h"

#include <QPushButton>

QString CompanySetupTest::programFile(const QString &name) const
{
    return platform::core::joinPath(program(), name);
}

QByteArray CompanySetupTest::programBytes(const QString &name) const
{
    return testsupport::readFile(programFile(name));
}

void CompanySetupTest::writeProgramFile(const QString &name, const QByteArray &bytes) const
{
    testsupport::writeFile(programFile(name), bytes);
}

void CompanySetupTest::writeInstallationSetting(const QString &section, const QString &key,
                                                const QString &value) const
{
    platform::ini::IniFile(programFile(data::InstallationSettingsFile)).writeString(section, key, value);
}

std::unique_ptr<TTabbedOpstelDlg> CompanySetupTest::openDialog()
{
    return std::make_unique<TTabbedOpstelDlg>(open.main.get());
}

void CompanySetupTest::closeDialog(TTabbedOpstelDlg &dialog)
{
    // Goes through the button, so the dialog's own closing steps run, among them the locking of
    // the raw tables page.
    dialog.OKBtn->click();
}
