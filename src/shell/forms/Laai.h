#pragma once

#include <QStringList>
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

// The splash window shown while the long-lived windows are created.
class TLaai : public QWidget
{
    Q_OBJECT

public:
    // Reads the command line of the running application.
    explicit TLaai(QWidget *parent = nullptr);
    // `commandLine` as QCoreApplication::arguments() gives it, the program first.
    explicit TLaai(const QStringList &commandLine, QWidget *parent = nullptr);

    // Advances the gauge by 20 in single steps, repainting after each: no event loop runs yet.
    void StepSplashProgress();

    QFrame *P1 = nullptr;
    QLabel *Panel1 = nullptr; // the title area
    QLabel *Label3 = nullptr;
    QFrame *P2 = nullptr;
    QFrame *Panel3 = nullptr;
    QProgressBar *Progress = nullptr;

private:
    void FormCreate(const QStringList &commandLine);
};
