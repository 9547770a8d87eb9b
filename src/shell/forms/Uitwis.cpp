/*
 * Lists the folders that may be deleted from the home folder and erases the chosen one.
 * DeleteBtnClick runs the steps in order: selection, warning, log-in, a check that everything can
 * be removed, and only then the deletion, so stopping at an earlier step erases nothing. The
 * log-in goes through the replaceable LogIn function. The blinking panel runs on its own timer and
 * takes no part in this.
 */
#include "shell/forms/Uitwis.h"

#include "shell/forms/Password.h"
#include "shell/logic/PayrollFolders.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace platform::ui;

TUitwisDlg::TUitwisDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UitwisDlg"));
    setWindowTitle(QStringLiteral("Select the company to delete"));
    auto *layout = new QVBoxLayout(this);

    Label1 = new QLabel(
        QStringLiteral(
            "WARNING:  After the company is deleted, it can no longer be opened and all data will be lost"),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    layout->addWidget(Label1);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    layout->addWidget(ListBox1);

    auto *buttons = new QHBoxLayout;
    DeleteBtn = new QPushButton(QStringLiteral("Delete"), this);
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(DeleteBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    Panel1 = new QLabel(QStringLiteral("WAARSKUWING"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    QFont large = Panel1->font();
    large.setBold(true);
    large.setPointSize(24);
    Panel1->setFont(large);
    layout->addWidget(Panel1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(400);

    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] { ListBox1Click(); });
    // Qt does not support exceptions that leave a slot, so errors raised during the deletion go
    // through handleErrors.
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { handleErrors([this] { DeleteBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    fitCaption(*this);

    // This is only the default, and a caller may replace it after construction. An empty function
    // refuses every folder except opg.
    LogIn = [this](const QString &folder) { return logInTo(folder); };
    FormCreate();
}

// Must run after the widgets and the timer exist, because it uses them.
void TUitwisDlg::FormCreate()
{
    ListBox1->addItems(shell::deletionCandidates(platform::core::homeFolder()));
    DeleteBtn->setEnabled(false);
    // Paints the first colours at once; otherwise the panel would keep its default look for the
    // first 400 ms.
    Timer1Timer();
    Timer1->start();
}

// Flips first and then paints. blinkRed starts false, so the first call gives red text on white
// and the second white text on red; a full cycle takes 800 ms.
void TUitwisDlg::Timer1Timer()
{
    blinkRed = !blinkRed;
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Window, blinkRed ? Qt::white : Qt::red);
    palette.setColor(QPalette::WindowText, blinkRed ? Qt::red : Qt::white);
    Panel1->setPalette(palette);
}

// Driven by the selection and not by mouse clicks, so keyboard moves count and an emptied
// selection disables the button again.
void TUitwisDlg::ListBox1Click()
{
    DeleteBtn->setEnabled(!ListBox1->selectedItems().isEmpty());
}

// The log-in dialog against the chosen payroll's users.
bool TUitwisDlg::logInTo(const QString &folder)
{
    // TPasswordDlg is given no folder, so pointing the users table at it is what ties the log-in
    // to the chosen payroll. The table is closed before it is moved.
    if (Formdata) {
        Formdata->Tablewagwd.close();
        Formdata->Tablewagwd.setDatabaseName(folder);
    }
    TPasswordDlg dialog(this);
    showModal(dialog);
    // Any other Tag, as after a cancelled dialog, counts as a refusal.
    return dialog.Tag == 1;
}

void TUitwisDlg::DeleteBtnClick()
{
    // Tested again here because the method is public and can be called without the button.
    const QList<QListWidgetItem *> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    const QString name = selected.first()->text();
    const Answer answer = ask({.kind = MessageKind::Warning,
                               .text = QStringLiteral("Delete '") + name + QStringLiteral("' permanently?"),
                               .buttons = Buttons::YesNo});
    if (answer != Answer::Yes)
        return;
    const QString home = platform::core::homeFolder();
    const QString folder = QDir(home).filePath(name);
    // For opg the left side is already false, so LogIn is not called. For another folder a missing
    // or failed log-in ends the deletion here.
    if (!shell::isOpgFolder(name) && !(LogIn && LogIn(folder)))
        return;
    // Nothing is erased unless everything can be, so a payroll is never left half deleted.
    if (const auto problem = shell::findUndeletableEntry(home, name)) {
        const QString english = QStringLiteral("An error accurred while attempting to delete '") +
                                problem->path + QStringLiteral("'");
        // An entry in the opg subfolder is reported in English whatever the interface language;
        // for the rest lang chooses the text.
        error(problem->inOpgSubFolder
                  ? english
                  : lang(english, QStringLiteral("Daar was 'n fout met die uitwis van '") + problem->path +
                                      QStringLiteral("'")));
        return;
    }
    // If this throws, the success message and accept are both skipped and the dialog stays open.
    shell::deletePayrollFolder(home, name);
    information(QStringLiteral("'") + name + QStringLiteral("' was successfully deleted"));
    accept();
}
