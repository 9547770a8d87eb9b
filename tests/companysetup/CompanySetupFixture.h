#pragma once

// An open payroll with the company setup dialog opened on it as the payroll screen opens it.

#include <gtest/gtest.h>

#include "shell/forms/Opstel.h"

#include "platform/ui/testing/TestSeam.h"
#include "support/OpenPayrollFixture.h"

#include <QByteArray>
#include <QString>

#include <memory>

class CompanySetupTest : public ::testing::Test
{
protected:
    explicit CompanySetupTest(const fixture::OpenPayrollOptions &options = {}) : open(options) {}

    // The program folder, where the settings files lie.
    QString program() const { return open.home(); }
    QString programFile(const QString &name) const;
    QByteArray programBytes(const QString &name) const;
    void writeProgramFile(const QString &name, const QByteArray &bytes) const;
    void writeInstallationSetting(const QString &section, const QString &key, const QString &value) const;

    std::unique_ptr<TTabbedOpstelDlg> openDialog();
    // As the header panel's close button closes it.
    static void closeDialog(TTabbedOpstelDlg &dialog);

    fixture::OpenPayroll open;
    platform::ui::ScriptedUi ui;
};

inline QString text(const char *s)
{
    return QString::fromUtf8(s);
}
