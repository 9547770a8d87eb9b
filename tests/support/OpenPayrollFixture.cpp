/*
 * Lays out a home folder with one payroll on disk, then builds the data module and the main window
 * on top of it. The order matters: files first, then the shared state and the folders, then the
 * data module, then the window. Formdata and MainForm only borrow the objects this fixture owns,
 * and the current folder belongs to the whole process, so only one OpenPayroll should live at a
 * time.
 */
#include "support/OpenPayrollFixture.h"

#include "support/PayrollFixture.h"

#include "shell/forms/Main.h"
#include "data/logic/SharedState.h"
#include "data/logic/TableSet.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/core/Paths.h"
#include "platform/db/ConsistentCopy.h"
#include "platform/db/TableFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fixture {

using platform::core::joinPath;

namespace {

// The template set lies still (no table of it is open), so its files copy as they are.
void copyFile(const QString &from, const QString &to)
{
    std::error_code error;
    // Without an overwrite option copy_file reports an error when the target exists, so a name
    // copied twice ends in the exception below.
    std::filesystem::copy_file(from.toStdU16String(), to.toStdU16String(), error);
    if (error)
        throw std::runtime_error("cannot copy a file of the template set: " + error.message());
}

} // namespace

OpenPayroll::OpenPayroll(const OpenPayrollOptions &options)
    : name_(options.name), savedEnglish_(platform::core::english())
{
    const QString templates = templateHome();
    const QDir source(templates);
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files)) {
        if (platform::db::isEngineWorkFile(entry.fileName()))
            continue;
        copyFile(entry.absoluteFilePath(), joinPath(home(), entry.fileName()));
    }
    QDir(home()).mkdir(name_);
    for (const QString &table : data::templateCopyOrder())
        copyFile(platform::db::TableFiles::find(templates, table + QStringLiteral(".DB")),
                 joinPath(folder(), table + QStringLiteral(".DB")));
    for (const QString &marker : data::markersCopiedToNewPayroll())
        copyFile(platform::core::entryPath(templates, marker), joinPath(folder(), marker));

    data::resetSharedState();
    platform::core::setHomeFolder(home());
    platform::core::setProgramFolder(home());
    QDir::setCurrent(folder());

    data = std::make_unique<TFormdata>();
    // The global is set before the main window is built, so code run by the window can reach the
    // data module through it.
    Formdata = data.get();
    data->setPayrollFolder(folder());
    QStringList commandLine{QStringLiteral("korvel")};
    if (options.english)
        commandLine << QStringLiteral("/ENG");
    main = std::make_unique<TMainForm>(commandLine);
    MainForm = main.get();
    main->showPayrollScreen(name_);
    main->SetGebruiker(QStringLiteral("Anna"));
    data::shellState.AccessLevel = options.accessLevel;
}

OpenPayroll::~OpenPayroll()
{
    // Takes things down in the reverse order of building, the window before the data module. Each
    // global is cleared before its object goes, so it never points at a deleted one.
    MainForm = nullptr;
    main.reset();
    Formdata = nullptr;
    data.reset();
    data::resetSharedState();
    platform::core::setEnglish(savedEnglish_);
}

QString OpenPayroll::folder() const
{
    return joinPath(home(), name_);
}

QString OpenPayroll::file(const QString &fileName) const
{
    return joinPath(folder(), fileName);
}

bool OpenPayroll::isOpen() const
{
    // isHidden looks at the panel's own state; isVisible would also be false while the main window
    // itself is not shown.
    return main->Stelsel() == name_ && !main->ButtonPanel->isHidden() && main->MainPanel->isHidden();
}

} // namespace fixture
