/*
 * Fills a list box once, at construction, with the lines that birthdayLines makes from three
 * tables of Formdata, and saves those lines to a text file on request. The tables stay open for as
 * long as the dialog exists and are closed by its destructor.
 */
#include "employees/forms/Verjaarsdag.h"

#include "employees/logic/Birthdays.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"
#include "platform/ui/Seam.h"

#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

TFormVerjaarsdag::TFormVerjaarsdag(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormVerjaarsdag"));
    setWindowTitle(QStringLiteral("Birthdays this period for the following people"));
    auto *layout = new QVBoxLayout(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    layout->addWidget(ListBox1);
    auto *buttons = new QHBoxLayout;
    BitBtn2 = new QPushButton(
        QStringLiteral("Save - File name Verjaarsdae.txt - Can open the file with Notepad"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormVerjaarsdag::BitBtn2Click);

    // All three tables must be open before birthdayLines reads them.
    Formdata->Tablemagt.open();
    Formdata->Table12.open();
    Formdata->Table6.open();
    ListBox1->addItems(employees::birthdayLines(Formdata->Tablemagt, Formdata->Table12, Formdata->Table6));
}

TFormVerjaarsdag::~TFormVerjaarsdag()
{
    Formdata->Tablemagt.close();
    Formdata->Table12.close();
    Formdata->Table6.close();
}

void TFormVerjaarsdag::BitBtn2Click()
{
    // The lines come from the list box, not from the tables, so the file holds exactly what is on
    // screen.
    QStringList lines;
    for (int i = 0; i < ListBox1->count(); ++i)
        lines << ListBox1->item(i)->text();
    // QSaveFile replaces an existing file only at commit, so a failed write leaves the earlier one
    // intact. The path is taken from the current directory at the moment of saving.
    QSaveFile file(QDir::current().filePath(QStringLiteral("Verjaarsdae.txt")));
    if (!file.open(QIODevice::WriteOnly) || file.write(platform::core::encodeLines(lines)) < 0 ||
        !file.commit())
        platform::ui::error(file.errorString());
}
