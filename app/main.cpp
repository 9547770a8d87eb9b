/*
 * Starts the application, builds the long-lived windows behind a splash gauge, runs the event loop
 * and returns its exit code.
 */
#include <QApplication>
#include <QDir>
#include <QProgressBar>

#include <memory>

#include "StartUp.h"
#include "platform/core/FileWrite.h"
#include "platform/core/Paths.h"
#include "shell/forms/Laai.h"
#include "shell/forms/Main.h"
#include "shell/forms/StartUpScreen.h"
#include "shell/logic/Release.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    platform::core::failWritesBeyondTheFileSizeLimit();

    // Must precede CreateLongLivedWindows, which passes this folder to Formdata->FormCreate.
    platform::core::setHomeFolder(QDir::currentPath());

    auto splash = std::make_unique<TLaai>();
    splash->show();
    splash->Progress->setRange(0, 100);
    splash->Progress->setValue(0);
    splash->repaint();

    QApplication::setApplicationName(shell::ApplicationTitle);

    CreateLongLivedWindows(*splash);

    splash->hide();
    splash.reset();

    MainFormStartUp = RunStartUpSequence;
    MainForm->show();
    const int rc = QApplication::exec();
    // Runs while app still exists, because Qt widgets must be destroyed before their QApplication.
    FreeLongLivedWindows();
    return rc;
}
