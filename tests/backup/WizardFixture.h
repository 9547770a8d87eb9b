/*
 * Gives the wizard tests a throwaway installation and the steps to walk the wizard to its working
 * pages. Installation points the process-wide home folder, program folder and drive list at a
 * temporary folder and puts them back when it goes. It must therefore be built before the wizard,
 * and two of them should not overlap. The walking helpers click the same buttons a user would, so
 * they depend on the order of the wizard's pages.
 */
#pragma once

#include "shell/forms/BackupWizard.h"

#include "platform/archive/Archive.h"
#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace wizardtest {

inline QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// A home folder with payrolls, a program folder apart from it and a folder standing in for a
// drive; the wizard's folders and drive list point at them while it lives.
struct Installation
{
    // Must stay the first member: the paths below are built from it in order of declaration. It is
    // also destroyed last, after the destructor body has put the old folders back.
    QTemporaryDir dir;
    QString home = dir.filePath(text("home"));
    QString program = dir.filePath(text("program"));
    // Ends in a slash, unlike home and program, so file names are appended to it directly.
    QString drive = dir.filePath(text("drive")) + QLatin1Char('/');
    // Read before the constructor body sets the new folders; later it would save the temporary
    // one.
    QString oldHome = platform::core::homeFolder();
    QString oldProgram = platform::core::programFolder();

    Installation()
    {
        QDir().mkpath(home);
        QDir().mkpath(program);
        QDir().mkpath(drive);
        platform::core::setHomeFolder(home);
        platform::core::setProgramFolder(program);
        // The path is copied into the lambda, which therefore does not depend on this object's
        // address.
        TBackupForm::DriveLister = [d = drive] { return QStringList{d}; };
    }
    ~Installation()
    {
        TBackupForm::DriveLister = nullptr;
        platform::core::setHomeFolder(oldHome);
        platform::core::setProgramFolder(oldProgram);
    }

    QString folder(const QString &payroll) const { return home + QLatin1Char('/') + payroll; }

    // A payroll folder with its company table, a payslip below it and a hidden file.
    void addPayroll(const QString &name, const QString &company) const
    {
        const QString f = folder(name);
        QDir().mkpath(f);
        platform::db::TableLayout l;
        l.fileName = text("FIRMA.DB");
        l.fields = {*platform::db::parseFieldType(text("FirmaNaam"), text("A60"))};
        platform::db::TableFiles::create(f, l);
        platform::db::Table t(f, text("FIRMA.DB"));
        t.open();
        t.append();
        t.fieldByName(text("FirmaNaam")).setAsString(company);
        t.post();
        testsupport::writeFile(f + text("/PDFPayslips/Maart.pdf"), "%PDF payslip");
        // With the payslip in a subfolder, this gives a backup more to carry than the tables at
        // the top.
        testsupport::writeFile(f + text("/.instellings"), "versteek");
    }

    static QString company(const QString &payrollFolder)
    {
        platform::db::Table t(payrollFolder, text("FIRMA.DB"));
        t.open();
        // An empty text means that the table has no record.
        return t.eof() ? QString() : t.fieldByName(text("FirmaNaam")).asString();
    }

    static void setCompany(const QString &payrollFolder, const QString &name)
    {
        platform::db::Table t(payrollFolder, text("FIRMA.DB"));
        t.open();
        // Changes the record the table stands on after opening, so the payroll must have one
        // already.
        t.edit();
        t.fieldByName(text("FirmaNaam")).setAsString(name);
        t.post();
    }
};

inline QStringList entryNames(const QString &archive)
{
    QStringList names;
    for (const platform::archive::Entry &e : platform::archive::listEntries(archive))
        names << e.name;
    return names;
}

inline void tick(QListWidget &list, const QStringList &names)
{
    // Sets every row, so earlier ticks on other rows are cleared. A name that matches no row is
    // passed over silently.
    for (int row = 0; row < list.count(); ++row)
        list.item(row)->setCheckState(names.contains(list.item(row)->text()) ? Qt::Checked : Qt::Unchecked);
}

inline void tick(QTreeWidget &list, const QStringList &names)
{
    // As for the plain list, with the name and the tick both in column 0.
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        list.topLevelItem(row)->setCheckState(
            0, names.contains(list.topLevelItem(row)->text(0)) ? Qt::Checked : Qt::Unchecked);
}

// Walks the wizard from its start to the page where the backup (or the restore) starts.
inline void toBackupPage(TBackupForm &w, const QStringList &payrolls, bool toDrive)
{
    // The notes beside the clicks name the page each click leads to.
    w.VoortButton->click(); // KeusePage
    w.RugsteunCheck->setChecked(true);
    w.VoortButton->click(); // StelselPage
    tick(*w.StelselList, payrolls);
    w.VoortButton->click(); // WaarPage
    if (toDrive) {
        w.HDD2check->setChecked(true);
        // The fixture's lister returns one drive, so row 0 is that folder.
        w.DiskList->setCurrentRow(0);
    }
    w.VoortButton->click(); // BackupPage
}

// The restore path has no page for choosing payrolls, so it takes one click fewer than the backup
// path. The list is filled on arrival, so files must be in place before this call.
inline void toBackupsPage(TBackupForm &w, bool fromDrive)
{
    w.VoortButton->click(); // KeusePage
    w.HerwinCheck->setChecked(true);
    w.VoortButton->click(); // WaarPage
    if (fromDrive) {
        w.HDD2check->setChecked(true);
        w.DiskList->setCurrentRow(0);
    }
    w.VoortButton->click(); // BackupsPage
}

} // namespace wizardtest
