/*
 * Builds a maximised window with a row of five buttons above a stretching five-by-five grid. The
 * constructor does all the work and leaves the global pointer alone, which stays null until other
 * code sets it.
 */
#include "payrun/forms/WageRun.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormWageRun *FormWageRun = nullptr;

TFormWageRun::TFormWageRun(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormWageRun"));
    setWindowTitle(QStringLiteral("WAGE RUN - DOWNLOAD CLOCK DATA - LEAVE - ETI - UIF DECLARATION"));
    setWindowState(Qt::WindowMaximized);

    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    static const char *const captions[] = {"WAGE RUN", "DOWNLOAD CLOCK DATA", "LEAVE", "ETI",
                                           "UIF DECLARATION"};
    // Object names follow the order of the captions, BitBtn1 to BitBtn5, so reordering the
    // captions moves the names too.
    int number = 1;
    for (const char *caption : captions) {
        auto *button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QStringLiteral("BitBtn%1").arg(number++));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    StringGrid1 = new QTableWidget(5, 5, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    layout->addWidget(StringGrid1, 1);
}
