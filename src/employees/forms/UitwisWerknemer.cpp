/*
 * Confirms and carries out the permanent removal of the employee on whom Table12 stands. The
 * constructor shows the name and number, a locked list of the file groups and a warning that a
 * timer keeps flashing. BitBtn1Click asks for confirmation, hands the number to purgeEmployees and
 * passes each table's step name to status, which shows it while the purge is running. The dialog
 * accepts only when the purge ended without an error. The ticks in the list are for display and
 * are not passed to the purge.
 */
#include "employees/forms/UitwisWerknemer.h"

#include "employees/logic/Purge.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using platform::core::lang;

namespace {

QLabel *wrapped(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

TUitwisForm::TUitwisForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UitwisForm"));
    platform::ui::setCaption(*this,
                             lang(QStringLiteral("Remove employees"), QStringLiteral("Werknemer uitwis")));
    auto *layout = new QVBoxLayout(this);

    PanelWarning = new QLabel(lang(QStringLiteral("WARNING"), QStringLiteral("WAARSKUWING")), this);
    PanelWarning->setObjectName(QStringLiteral("PanelWarning"));
    PanelWarning->setAlignment(Qt::AlignCenter);
    // Needed for the flashing: a label does not paint its palette's Window colour by itself, so
    // without this only the text would change colour.
    PanelWarning->setAutoFillBackground(true);
    QFont bold = PanelWarning->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    PanelWarning->setFont(bold);
    PanelWarning->setMinimumHeight(36);
    layout->addWidget(PanelWarning);

    Label1 =
        wrapped(this, "Label1",
                lang(QStringLiteral("Do not use this option to dismiss an employee. See DISMISSAL PAGE."),
                     QStringLiteral("Moenie hierdie opsie gebruik om 'n persoon te ontslaan nie.")));
    Label2 = wrapped(
        this, "Label2",
        lang(QStringLiteral("Remove employees after year end on the new year set for those who are "
                            "not in service."),
             QStringLiteral("Hierdie opsie verwyder alle info van die betrokke persoon en behoort net "
                            "gebruik te word na jaarafsluiting op die nuwe jaar se loonstelsel SLEGS "
                            "indien die persoon nie meer indiens is nie.")));
    Label3 =
        wrapped(this, "Label3",
                lang(QStringLiteral("Before removal , make sure the person's records is available on the "
                                    "previous year set."),
                     QStringLiteral("Die persoon se info moet dus nog beskikbaar wees op die vorige jaar se "
                                    "loonstelsel.")));
    for (QLabel *l : {Label1, Label2, Label3})
        layout->addWidget(l);

    auto *employee = new QGroupBox(lang(QStringLiteral("Employee"), QStringLiteral("Werknemer")), this);
    employee->setObjectName(QStringLiteral("GroupBox1"));
    auto *row = new QHBoxLayout(employee);
    EditNaam = new QLineEdit(employee);
    EditNaam->setObjectName(QStringLiteral("EditNaam"));
    EditNommer = new QLineEdit(employee);
    EditNommer->setObjectName(QStringLiteral("EditNommer"));
    EditNommer->setMaximumWidth(80);
    for (QLineEdit *e : {EditNaam, EditNommer})
        e->setReadOnly(true);
    row->addWidget(EditNaam, 1);
    row->addWidget(EditNommer);
    layout->addWidget(employee);
    // Copied once for display. With no current row both boxes stay blank, and BitBtn1Click reads
    // the number from Table12 again instead of using this text.
    if (Formdata && Formdata->Table12.active() && !Formdata->Table12.isEmpty()) {
        EditNaam->setText(Formdata->Table12.fieldByName(QStringLiteral("Van & voorletters")).asString());
        EditNommer->setText(Formdata->Table12.fieldByName(QStringLiteral("Nommer")).asString());
    }

    LabelFiles = new QLabel(lang(QStringLiteral("Files"), QStringLiteral("Leêrs")), this);
    LabelFiles->setObjectName(QStringLiteral("LabelFiles"));
    layout->addWidget(LabelFiles);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    for (const char *entry :
         {"Personeellêer / Personal file", "Betaallêer / Paysheets", "Verlof & Briewe / Leave & Letters",
          "Rekeningleêr / Accounts", "Waarskuwings  &  Aanprysings / Warnings & Commendations",
          "Evaluerings / Evaluations", "Betaalgeskiedenis / Pay history", "Ontslag lêer"}) {
        auto *item = new QListWidgetItem(QString::fromUtf8(entry), CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state. The change handler is
        // connected after this loop, so filling the list does not call it.
        item->setCheckState(Qt::Unchecked);
    }
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TUitwisForm::CheckListBox1ClickCheck);
    // Runs from item 7 down to item 0, so the first entry is ticked last and is never ticked while
    // another is still clear, the rule CheckListBox1ClickCheck keeps.
    for (int i = CheckListBox1->count() - 1; i >= 0; --i)
        CheckListBox1->item(i)->setCheckState(Qt::Checked);
    // Disabling stops the user from changing the ticks; code can still set them.
    CheckListBox1->setEnabled(false);
    // Makes room for all eight entries without scrolling, so the 8 must follow the list above.
    // With rows of 17 pixels and a frame of 1 the height is 8 * 17 + 2 + 4 = 142. The row height
    // can be asked for only once the list has items.
    CheckListBox1->setFixedHeight(8 * CheckListBox1->sizeHintForRow(0) + 2 * CheckListBox1->frameWidth() + 4);
    layout->addWidget(CheckListBox1);

    Label4 = wrapped(this, "Label4",
                     QStringLiteral("Register en klokdetail nie hierbo ingesluit nie aangesien die leggers "
                                    "outomaties gereset word tydens download"));
    layout->addWidget(Label4);
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setVisible(false);
    layout->addWidget(LabelStatus);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(lang(QStringLiteral("Remove"), QStringLiteral("Verwyder")), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(lang(QStringLiteral("Cancel"), QStringLiteral("Kanselleer")), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(400);
    connect(Timer1, &QTimer::timeout, this, &TUitwisForm::Timer1Timer);
    // Called once by hand so that the warning has its colours from the start instead of after the
    // first 400 ms.
    Timer1Timer();
    Timer1->start();
    resize(520, sizeHint().height());
    platform::ui::fitCaption(*this);
}

// The timer is a child object and is deleted only after this body, by the base class, so it is
// stopped here first.
TUitwisForm::~TUitwisForm()
{
    Timer1->stop();
}

// Swaps the two colours on each tick, white on red and then red on white, so the text stays
// readable in both states. A full cycle takes two ticks, 800 ms.
void TUitwisForm::Timer1Timer()
{
    red_ = !red_;
    QPalette colours = PanelWarning->palette();
    colours.setColor(QPalette::Window, red_ ? Qt::red : Qt::white);
    colours.setColor(QPalette::WindowText, red_ ? Qt::white : Qt::red);
    PanelWarning->setPalette(colours);
}

// Clearing entry 3 while entry 0 is ticked clears entry 0 too; ticking entry 3 again does not
// bring it back. Changing entry 0 here raises the same signal once more, and the test against the
// first item ends that second call.
void TUitwisForm::CheckListBox1ClickCheck(QListWidgetItem *item)
{
    // The master record goes only when everything else goes.
    QListWidgetItem *first = CheckListBox1->item(0);
    if (item != first && item->checkState() == Qt::Unchecked && first->checkState() == Qt::Checked)
        first->setCheckState(Qt::Unchecked);
}

// The purge runs on the interface thread, so events are processed here to let the new text appear
// before the next table is handled. showStep is optional and gives the same text to a listener
// outside the dialog.
void TUitwisForm::status(const QString &text)
{
    LabelStatus->setText(text);
    if (showStep)
        showStep(text);
    QCoreApplication::processEvents();
}

// Returns true only when the purge ran through without an error; a refused question or an empty
// Table12 gives false and leaves the dialog open. During a multi-delete run the question is
// skipped, so a caller setting that flag must have its own consent.
bool TUitwisForm::BitBtn1Click()
{
    if (!data::employeeState.MultiDeleteRun &&
        !platform::ui::askYesNo(QStringLiteral("Verwyder persoon permanent - is u seker? ")))
        return false;
    TFormdata &dm = *Formdata;
    if (!dm.Table12.active() || dm.Table12.isEmpty())
        return false;
    const int number = dm.Table12.fieldByName(QStringLiteral("Nommer")).asInteger();
    LabelStatus->setVisible(true);
    // The messages are shown one after another once the purge has returned. They do not count as
    // failure: only an error caught by handleErrors makes done false.
    const bool done = platform::ui::handleErrors([&] {
        const QStringList messages = employees::purgeEmployees(
            dm.payrollFolder(), {number},
            [this](const employees::EmployeeTable &table, int) { status(employees::stepName(table)); });
        for (const QString &message : messages)
            platform::ui::showMessage(message);
    });
    LabelStatus->setVisible(false);
    // An empty text tells the listener that the run is over. It is sent after a failure as well,
    // because handleErrors has already dealt with the error.
    if (showStep)
        showStep({});
    if (done)
        accept();
    return done;
}
