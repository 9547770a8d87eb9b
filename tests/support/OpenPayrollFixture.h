#pragma once

#include "support/TestSupport.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class TFormdata;
class TMainForm;

namespace fixture {

struct OpenPayrollOptions
{
    QString name = QStringLiteral("LONE2024");
    int accessLevel = 5;
    bool english = false; // the main window started with /ENG
};

// A payroll open as a run leaves it after the open dialog and the log-in: a home folder (also
// the program folder) holding the installed template set and the payroll, a copy of the
// template set with the markers a new payroll gets; the data module (Formdata) pointed at it;
// the main window (MainForm) showing its payroll screen; the payroll folder current; the user
// "Anna" logged in at the access level. Everything is put back when it goes, the interface
// language too.
//
//     fixture::OpenPayroll open;                  // LONE2024 at level 5
//     ... open.file("Verwerk.ini"), *open.data, *open.main ...
//     EXPECT_FALSE(open.isOpen());                // after the main window closed it
class OpenPayroll
{
public:
    explicit OpenPayroll(const OpenPayrollOptions &options = {});
    ~OpenPayroll();
    OpenPayroll(const OpenPayroll &) = delete;
    OpenPayroll &operator=(const OpenPayroll &) = delete;

    QString home() const { return home_.path(); }
    QString name() const { return name_; }
    QString folder() const;                      // the payroll's folder
    QString file(const QString &fileName) const; // a file of the payroll's folder, as spelt

    // The main window shows this payroll's screen and names it as the open payroll.
    bool isOpen() const;

    std::unique_ptr<TFormdata> data;
    std::unique_ptr<TMainForm> main;

private:
    testsupport::SavedFolders saved_;
    QTemporaryDir home_;
    QString name_;
    bool savedEnglish_ = false;
};

} // namespace fixture
