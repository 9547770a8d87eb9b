#pragma once

#include <QMainWindow>

// The program's main window.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
};

// The main window, reachable from every screen.
extern TMainForm *MainForm;
