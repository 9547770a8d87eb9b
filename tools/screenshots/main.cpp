// Writes a PNG of every screen of the catalogue into the folder given, each window as the program
// draws it at its own size: NAME.png, or NAME-ENG.png with /ENG. Without a display it draws on
// Qt's offscreen platform. The screens run in a home folder of their own, so nothing of an
// installation is read or changed.

#include "ScreenCatalogue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvel Lone"));
    const QStringList arguments = QApplication::arguments();
    const bool english = arguments.size() == 3 && arguments.at(2).toUpper() == QLatin1String("/ENG");
    if (arguments.size() != 2 && !english) {
        std::fprintf(stderr, "usage: korvel-screenshots FOLDER [/ENG]\n");
        return 2;
    }
    const QString folder = QDir(arguments.at(1)).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "korvel-screenshots: cannot make %s\n", QFile::encodeName(folder).constData());
        return 1;
    }

    bool ok = true;
    try {
        const QStringList unasked = screens::showEveryScreen(english, [&](const screens::Screen &screen) {
            const QString file = QDir(folder).filePath(
                screen.name + (english ? QStringLiteral("-ENG.png") : QStringLiteral(".png")));
            if (!screen.window.grab().save(file, "PNG")) {
                std::fprintf(stderr, "korvel-screenshots: cannot write %s\n",
                             QFile::encodeName(file).constData());
                ok = false;
                return;
            }
            std::printf("%s\n", QFile::encodeName(file).constData());
        });
        for (const QString &message : unasked)
            std::fprintf(stderr, "korvel-screenshots: shown unasked: %s\n", message.toUtf8().constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "korvel-screenshots: %s\n", e.what());
        return 1;
    }
    return ok ? 0 : 1;
}
