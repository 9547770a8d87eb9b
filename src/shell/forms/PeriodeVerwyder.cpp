/*
 * Lets the user pick a pay period and the kinds of data to remove, then has shell::deletePeriod do
 * the removal. FormCreate fills the list from the payroll folder when the dialog is built.
 * BitBtn1Click asks for confirmation, turns the chosen entry back into a period number and passes
 * the three tick boxes on, with two callbacks that drive the progress bar. The dialog closes as
 * accepted after a completed run and stays open after a refusal or an error.
 */
#include "shell/forms/PeriodeVerwyder.h"

#include "shell/logic/PeriodDeletion.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform::ui;

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 215;

} // namespace

TPeriodeVerwyderForm::TPeriodeVerwyderForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PeriodeVerwyderForm"));
    setWindowTitle(QStringLiteral("Verwyder 'n periode"));
    auto *layout = new QVBoxLayout(this);

    Label1 = new QLabel(QStringLiteral("Selekteer die periode wat verwyder moet word"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    PeriodeCombo = new QComboBox(this);
    PeriodeCombo->setObjectName(QStringLiteral("PeriodeCombo"));
    PeriodeCombo->setEditable(false);
    Label1->setBuddy(PeriodeCombo);
    layout->addWidget(PeriodeCombo);

    GroupBox1 = new QGroupBox(QStringLiteral(" Verwyder: "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *ticks = new QHBoxLayout(GroupBox1);
    // Makes one tick box in the group, ticked from the start, so that the user unticks what has to
    // be kept.
    auto tick = [&](const char *name, const QString &caption) {
        auto *box = new QCheckBox(caption, GroupBox1);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(true);
        ticks->addWidget(box);
        return box;
    };
    TransaksiesCheck = tick("TransaksiesCheck", QStringLiteral("Transaksies"));
    GeskiedenisCheck = tick("GeskiedenisCheck", QStringLiteral("Betaalgeskiedenis"));
    VerlofCheck = tick("VerlofCheck", QStringLiteral("Verlof "));
    layout->addWidget(GroupBox1);

    Progress = new ProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    Progress->setRange(0, 100);
    layout->addWidget(Progress);
    layout->addStretch();

    auto *buttons = new QHBoxLayout;
    BitBtn2 = new QPushButton(QStringLiteral("Kanselleer"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    BitBtn1 = new QPushButton(QStringLiteral("Aanvaar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // With neither button a default, Enter does not start the deletion by accident.
    BitBtn1->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);

    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // BitBtn1Click rethrows errors from the deletion; handleErrors takes them here, before they
    // can reach Qt's event loop.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { handleErrors([this] { BitBtn1Click(); }); });

    FormCreate();
    // The width grows past 420 when the title needs more: a title bar of 450 gives 450, one of 300
    // gives 420.
    setFixedSize(std::max(kWidth, titleBarWidth(windowTitle())), kHeight);
    if (parent)
        keepCentredOnOwner(*this);
    else
        centreOnScreen(*this);
}

void TPeriodeVerwyderForm::FormCreate()
{
    if (Formdata)
        PeriodeCombo->addItems(shell::periodEntries(Formdata->payrollFolder()));
    // Preselects the last entry. An empty list gives index -1, which is no selection, and
    // currentText is then empty.
    PeriodeCombo->setCurrentIndex(PeriodeCombo->count() - 1);
}

void TPeriodeVerwyderForm::BitBtn1Click()
{
    if (ask({.kind = MessageKind::Warning,
             .text = QStringLiteral("PERIODE GAAN PERMANENT VERWYDER WORD - GAAN VOORT ?"),
             .buttons = Buttons::YesNo}) != Answer::Yes)
        return;
    // The entry is text for the user, so its number has to be recovered from it; when that fails
    // nothing is deleted and the dialog stays open.
    const std::optional<int> period = shell::periodNumberOfEntry(PeriodeCombo->currentText());
    if (!period) {
        error(QStringLiteral("Periode nommer is ongeldig"));
        return;
    }
    if (Formdata) {
        Progress->setValue(0);
        try {
            shell::deletePeriod(*Formdata, *period,
                                {.history = GeskiedenisCheck->isChecked(),
                                 .ledger = TransaksiesCheck->isChecked(),
                                 .leave = VerlofCheck->isChecked()},
                                {.start =
                                     [this](int rows) {
                                         // A range of 0 to 0 would show a busy bar instead.
                                         Progress->setRange(0, std::max(rows, 1));
                                         Progress->setValue(0);
                                     },
                                 .step =
                                     [this] {
                                         Progress->stepIt();
                                         // Repainted at each hundredth, not at each of many thousand rows.
                                         const int every = std::max(Progress->maximum() / 100, 1);
                                         // With 5000 rows this lets messages through at every 50th
                                         // row; with 40 rows the division gives 0, which is raised
                                         // to 1, so each row does it. The minimum also keeps the
                                         // remainder from dividing by zero.
                                         if (Progress->value() % every == 0)
                                             processPendingMessages();
                                     }});
        } catch (...) {
            // Empties the bar for another try; the rethrow skips accept, so the dialog stays open.
            Progress->setValue(0);
            throw;
        }
    }
    Progress->setValue(0);
    accept();
}
