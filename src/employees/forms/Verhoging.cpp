/*
 * Builds the dialog in code and runs the increase when BitBtn1 is pressed. The constructor creates
 * the controls with Afrikaans captions, gives them object names and then hands toEnglish the
 * English texts keyed by those names. BitBtn1Click reads the percentage first, so a bad entry
 * stops before any tariff is touched, and then passes Formdata to raiseAllTariffs or raiseTariff,
 * depending on RadioButton2. Only the run over all employees moves the progress bar step by step.
 */
#include "employees/forms/Verhoging.h"

#include "employees/logic/TariffIncrease.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TVerhoging::TVerhoging(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Verhoging"));
    platform::ui::setCaption(*this, QStringLiteral("Tarief Aanpassing"));

    auto *layout = new QVBoxLayout(this);
    auto *percentage = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Persentasie verhoging"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(QStringLiteral("10"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(90);
    percentage->addWidget(Label1);
    percentage->addWidget(Edit1);
    percentage->addStretch();
    layout->addLayout(percentage);

    RadioGroup1 = new QGroupBox(QStringLiteral(" Werknemers "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto *choices = new QVBoxLayout(RadioGroup1);
    RadioButton1 = new QRadioButton(QStringLiteral("Bereken vir huidige werknemer"), RadioGroup1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    // The narrower choice is preset, so a run without a deliberate choice changes one employee,
    // not all. The two buttons exclude each other because they share RadioGroup1 as parent.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Bereken vir almal"), RadioGroup1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    choices->addWidget(RadioButton1);
    choices->addWidget(RadioButton2);
    layout->addWidget(RadioGroup1);

    ProgressBar1 = new platform::ui::ProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    layout->addWidget(ProgressBar1);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Verwerk"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Terug"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    // The keys are the object names set above, and the empty key stands for the dialog's own
    // caption. A renamed control needs its key changed here too, and the call must come after the
    // controls exist.
    platform::ui::toEnglish(
        *this, {{QString(), QStringLiteral("Tariff adjustment")},
                {QStringLiteral("Label1"), QStringLiteral("Increase percentage")},
                {QStringLiteral("RadioGroup1"), QStringLiteral(" Employees ")},
                {QStringLiteral("RadioButton1"), QStringLiteral("Calculate for current employee")},
                {QStringLiteral("RadioButton2"), QStringLiteral("Calculate for all employees")},
                {QStringLiteral("BitBtn1"), QStringLiteral("Process")},
                {QStringLiteral("BitBtn2"), QStringLiteral("Back")}});

    connect(BitBtn1, &QPushButton::clicked, this, &TVerhoging::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    platform::ui::fitCaption(*this);
}

void TVerhoging::BitBtn1Click()
{
    // An entry that cannot be read gives no value; the message quotes it as typed and the dialog
    // stays open for a correction.
    const std::optional<double> percentage = employees::readPercentage(Edit1->text());
    if (!percentage) {
        platform::ui::error(QStringLiteral("'%1' is not a valid floating point value").arg(Edit1->text()));
        return;
    }
    TFormdata &dm = *Formdata;
    platform::ui::handleErrors([&] {
        ProgressBar1->setRange(0, dm.Table16.recordCount());
        ProgressBar1->setStep(1);
        ProgressBar1->setValue(1);
        ProgressBar1->show();
        if (RadioButton2->isChecked())
            employees::raiseAllTariffs(dm, *percentage, [this] {
                // Handling pending messages here lets the bar repaint while the loop is still
                // running.
                ProgressBar1->stepIt();
                platform::ui::processPendingMessages();
            });
        else
            employees::raiseTariff(dm, *percentage);
    });
    // Placed after the handled block, not inside it, so an error that ends the run early does not
    // skip hiding the bar.
    ProgressBar1->hide();
}
