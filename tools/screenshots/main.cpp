// Writes Splash.png, StartScreen.png and PayrollScreen.png into the folder given, each window as
// the program draws it. Without a display it draws on Qt's offscreen platform. The home and
// program folders are a temporary folder, so nothing of an installation is read or changed.

#include "shell/forms/Laai.h"
#include "shell/forms/Main.h"

#include "platform/core/Paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool save(QWidget &window, const QString &folder, const QString &name)
{
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(name);
    if (!window.grab().save(file, "PNG")) {
        std::fprintf(stderr, "korvel-screenshots: cannot write %s\n", QFile::encodeName(file).constData());
        return false;
    }
    std::printf("%s\n", QFile::encodeName(file).constData());
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: korvel-screenshots FOLDER\n");
        return 2;
    }
    const QString folder = QDir(arguments.at(1)).absolutePath();
    QTemporaryDir home;
    if (!QDir().mkpath(folder) || !home.isValid()) {
        std::fprintf(stderr, "korvel-screenshots: cannot make %s\n", QFile::encodeName(folder).constData());
        return 1;
    }
    platform::core::setHomeFolder(home.path());
    platform::core::setProgramFolder(home.path());
    QDir::setCurrent(home.path());

    bool ok = true;
    {
        TLaai splash({QStringLiteral("korvel")});
        splash.Progress->setRange(0, 100);
        splash.Progress->setValue(40);
        splash.show();
        ok = save(splash, folder, QStringLiteral("Splash.png")) && ok;
    }
    {
        TMainForm form({QStringLiteral("korvel")});
        form.show();
        form.ClosePayroll1Click(); // the start screen at its own size
        ok = save(form, folder, QStringLiteral("StartScreen.png")) && ok;
    }
    {
        // The payroll screen as an opened payroll leaves it.
        TMainForm form({QStringLiteral("korvel")});
        form.show();
        form.MainPanel->hide();
        form.ButtonPanel->show();
        form.Reports1->menuAction()->setVisible(true);
        form.SetStelsel(QStringLiteral("Plaas1"));
        form.SetGebruiker(QStringLiteral("Annatjie"));
        form.StaticText1->setText(QStringLiteral("Plaas1"));
        form.setWindowTitle(QStringLiteral("Plaas Een (Edms) Bpk"));
        form.setFixedSize(1020, 730);
        form.Memo1->setPlainText(QStringLiteral("Notifications from the maker appear here."));
        ok = save(form, folder, QStringLiteral("PayrollScreen.png")) && ok;
    }
    QDir::setCurrent(QDir::tempPath()); // out of the home folder before it is removed
    return ok ? 0 : 1;
}
