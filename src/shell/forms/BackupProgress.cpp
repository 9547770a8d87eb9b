#include "shell/forms/BackupProgress.h"

#include "data/forms/Progress.h"

#include "platform/ui/Window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

TBackupProgressForm::TBackupProgressForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BackupProgressForm"));
    setWindowTitle(QStringLiteral("Wag asseblief..."));

    auto *payroll = new QLabel(QStringLiteral("Payroll :"), this);
    StelselLabel = new QLabel(this);
    StelselLabel->setObjectName(QStringLiteral("StelselLabel"));
    StelselLabel->setTextFormat(Qt::PlainText);
    auto *file = new QLabel(QStringLiteral("Filename :"), this);
    LeerLabel = new QLabel(this);
    LeerLabel->setObjectName(QStringLiteral("LeerLabel"));
    LeerLabel->setTextFormat(Qt::PlainText);
    Progress = data::thinBar(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *layout = new QGridLayout(this);
    layout->addWidget(payroll, 0, 0);
    layout->addWidget(StelselLabel, 0, 1);
    layout->addWidget(file, 1, 0);
    layout->addWidget(LeerLabel, 1, 1);
    layout->addWidget(Progress, 2, 0, 1, 2);
    layout->addWidget(Memo1, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    data::showAsToolWindow(*this, 350, 151);
}
