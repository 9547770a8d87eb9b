#include "shell/forms/Main.h"

#include "shell/logic/Release.h"

TMainForm *MainForm = nullptr;

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(shell::ApplicationTitle);
    resize(1020, 730);
}
