#include "attendance/forms/ClearAttendance.h"

#include "attendance/forms/Form3800P.h"

#include "attendance/logic/Packing.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TFormClearAttendance::TFormClearAttendance(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormClearAttendance"));
    setWindowTitle(QStringLiteral("Clear Attendance"));
    auto *grid = new QGridLayout(this);
    const auto picker = [this](const char *name) {
        auto *edit = new platform::ui::DateEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setDate(TForm3800P::today());
        edit->setMinimumWidth(200);
        return edit;
    };
    grid->addWidget(new QLabel(QStringLiteral("From Date :"), this), 0, 0);
    DateTimePicker1 = picker("DateTimePicker1");
    grid->addWidget(DateTimePicker1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To Date :"), this), 1, 0);
    DateTimePicker2 = picker("DateTimePicker2");
    grid->addWidget(DateTimePicker2, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    buttons->addWidget(BitBtn1);
    BitBtn2 = new QPushButton(QStringLiteral("Clear"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    platform::ui::centreOnScreen(*this);
}

void TFormClearAttendance::BitBtn2Click()
{
    const bool cleared = platform::ui::handleErrors(
        [this] { attendance::ClearAttendance(*Formdata, DateTimePicker1->date(), DateTimePicker2->date()); });
    platform::ui::handleErrors([] {
        if (Formdata->TableRegister.active())
            Formdata->TableRegister.refresh();
    });
    if (!cleared)
        return;
    platform::ui::showMessage(QStringLiteral("Done"));
    accept();
}
