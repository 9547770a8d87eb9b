#include <QApplication>

#include "shell/forms/Main.h"
#include "shell/logic/Release.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(shell::ApplicationTitle);

    MainForm = new TMainForm;
    MainForm->show();
    const int rc = QApplication::exec();
    delete MainForm;
    MainForm = nullptr;
    return rc;
}
