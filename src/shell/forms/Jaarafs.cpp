/*
 * Takes the name for the new year's payroll, asks for confirmation in three stages and drives
 * shell::YearEnd. Execute is the way in, BitBtn1Click holds the questions and the closing steps,
 * and runYearEnd does the work between them. The outcome leaves the dialog through
 * data::shellState.JaarAfsluit rather than through the dialog's result. A refusal before the last
 * warning is accepted leaves the dialog open for another try; a failure caught after it still sets
 * the flag, so the caller closes the payroll.
 */
#include "shell/forms/Jaarafs.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"
#include "platform/core/Language.h"
#include "platform/core/Paths.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace platform::ui;

namespace {

// Plain text is set because a label otherwise guesses whether its text is rich text. Wrapping lets
// the long sentences fit the fixed width of the dialog.
QLabel *plainLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Only an explicit Yes counts; another answer is a refusal.
bool yes(const QString &question)
{
    return ask({.kind = MessageKind::Warning, .text = question, .buttons = Buttons::YesNo}) == Answer::Yes;
}

} // namespace

TJaarafsDlg::TJaarafsDlg(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("JaarafsDlg"));
    setWindowTitle(QStringLiteral("Year End Procedure"));

    auto *layout = new QVBoxLayout(this);
    Panel1 = new QLabel(QStringLiteral("WARNING - YEAR END PROCEDURE"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setMinimumHeight(40);
    QFont panelFont = Panel1->font();
    panelFont.setBold(true);
    // Scaled from the system font instead of set outright: 9 points become 12.6.
    panelFont.setPointSizeF(panelFont.pointSizeF() * 1.4);
    Panel1->setFont(panelFont);
    layout->addWidget(Panel1);

    Label1 = plainLabel(
        QStringLiteral(
            "Year End creates a new year.  Do not use any commas, full stops or spaces in the new name."),
        this, "Label1");
    layout->addWidget(Label1);
    layout->addSpacing(6);

    auto *names = new QGridLayout;
    names->setColumnStretch(1, 1);
    Label2 =
        plainLabel(QStringLiteral("Company Name of the current year (Example : Wage2003)"), this, "Label2");
    // For display only. The run takes the old name from shellState, not from this field.
    Edit1 = new QLineEdit(data::shellState.Stelsel, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Label3 =
        plainLabel(QStringLiteral("This set will remain unchanged for future reference"), this, "Label3");
    Label4 = plainLabel(QStringLiteral("Company Name for the new year (Example : Wage2004)"), this, "Label4");
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label5 = plainLabel(QStringLiteral("A company or dataset by this name will be created for the new year"),
                        this, "Label5");
    for (QLineEdit *edit : {Edit1, Edit2})
        edit->setFixedWidth(140);
    names->addWidget(Label2, 0, 0, 1, 2);
    names->addWidget(Edit1, 1, 0);
    names->addWidget(Label3, 1, 1);
    names->addWidget(Label4, 2, 0, 1, 2);
    names->addWidget(Edit2, 3, 0);
    names->addWidget(Label5, 3, 1);
    names->setRowMinimumHeight(2, 32);
    names->setAlignment(Label4, Qt::AlignBottom);
    layout->addLayout(names);
    layout->addSpacing(6);

    Label6 =
        plainLabel(QStringLiteral("Click on the button below to start the year end. - Perform this operation "
                                  "only on the Main computer"),
                   this, "Label6");
    layout->addWidget(Label6);

    BitBtn1 = new QPushButton(QStringLiteral("Proceed with Year End"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Keeps Enter in the name field from starting the year end.
    BitBtn1->setAutoDefault(false);
    QFont buttonFont = BitBtn1->font();
    buttonFont.setBold(true);
    BitBtn1->setFont(buttonFont);
    BitBtn1->setStyleSheet(QStringLiteral("color: red"));
    BitBtn1->setMinimumHeight(32);
    layout->addWidget(BitBtn1);

    Label7 = plainLabel(QStringLiteral("Files not in use"), this, "Label7");
    layout->addWidget(Label7);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::NoSelection);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(ListBox1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each tick swaps the colours, so a full cycle from red to white and back takes 600 ms.
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TJaarafsDlg::Timer1Timer);
    Timer1->start();
    // The first tick comes only after the interval, so the opening colours are set here.
    showPanel();

    connect(BitBtn1, &QPushButton::clicked, this, &TJaarafsDlg::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TJaarafsDlg::BitBtn2Click);

    setFixedSize(620, 460);
    Edit2->setFocus();
}

void TJaarafsDlg::Execute(QWidget *parent, const std::function<void()> &closePayroll)
{
    // The flag is shared state. Left standing from an earlier run, it would make a cancelled
    // dialog look like a completed one and close the payroll.
    data::shellState.JaarAfsluit = false;
    {
        // The inner block destroys the dialog, and its timer with it, before closePayroll runs.
        // The flag outlives it, which is why the result is carried there.
        auto dialog = std::make_unique<TJaarafsDlg>(parent);
        showModal(*dialog);
    }
    if (data::shellState.JaarAfsluit && closePayroll)
        closePayroll();
}

void TJaarafsDlg::Timer1Timer()
{
    panelRed_ = !panelRed_;
    showPanel();
}

void TJaarafsDlg::showPanel()
{
    Panel1->setStyleSheet(panelRed_ ? QStringLiteral("background-color: red; color: white")
                                    : QStringLiteral("background-color: white; color: red"));
}

void TJaarafsDlg::BitBtn2Click()
{
    reject();
}

void TJaarafsDlg::BitBtn1Click()
{
    // Stays false on each early return below, so giving up at any question leaves the payroll
    // open.
    data::shellState.JaarAfsluit = false;
    if (!yes(QStringLiteral("Proceed with year end?")))
        return;

    // The current period's dates go into the company record; the new year starts with them.
    shell::KeptDates kept;
    // When taking the dates fails, dated is false and the second question is not asked, since kept
    // would hold no usable dates.
    const bool dated = handleErrors([&] { kept = shell::takeCurrentPeriodDates(*Formdata); });
    const bool proceed = dated && yes(shell::nextPeriodQuestion(kept));
    // Closed before the answer is looked at, so that a refusal or a failed read does not leave
    // these two tables open.
    Formdata->Tablemagt.close();
    Formdata->Table6.close();
    if (!proceed)
        return;

    const QString newName = Edit2->text();
    // Tested before the last warning and before anything is created. The dialog stays, so the name
    // can be corrected, but the next attempt begins again at the first question.
    if (const auto refusal = shell::yearEndNameRefusal(newName, platform::core::english())) {
        showMessage(*refusal);
        return;
    }
    if (!yes(QStringLiteral("LAST WARNING - Year End procedure will start - are you sure?")))
        return;

    // From here the closing steps run however the run ends.
    const QString oldFolder =
        platform::core::joinPath(platform::core::homeFolder(), data::shellState.Stelsel);
    // The log lies in the old payroll's folder, not in the new one.
    QFile errorLog(platform::core::entryPath(oldFolder, shell::YearEndErrorLog));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    try {
        // Truncating removes the lines of an earlier run, so the list box shows this run's only.
        // If the log cannot be opened, the exception is caught below and runYearEnd is not
        // entered.
        if (!errorLog.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw platform::core::IoError::fromFile(errorLog);
        runYearEnd(errorLog, kept);
    } catch (const std::exception &e) {
        // Only kept here. The message waits until the cursor is back to normal and the log has
        // been listed.
        failure = QString::fromUtf8(e.what());
    }

    QApplication::restoreOverrideCursor();
    // Closing writes out what is still buffered. The file is read back through a second object
    // just below, and lines not yet written would be absent from the list.
    errorLog.close();
    ListBox1->clear();
    QFile logged(errorLog.fileName());
    if (logged.open(QIODevice::ReadOnly))
        ListBox1->addItems(platform::core::decodeLines(logged.readAll()));
    // Set after a failure as well, because runYearEnd may by then have closed all the open
    // payroll's tables.
    data::shellState.JaarAfsluit = true;
    if (!failure.isEmpty())
        error(failure);
    accept();
}

void TJaarafsDlg::runYearEnd(QFile &errorLog, const shell::KeptDates &kept)
{
    const QString oldName = data::shellState.Stelsel;
    const QString newName = Edit2->text();
    shell::YearEnd run(platform::core::homeFolder(), oldName, newName);
    // Returns normally instead of throwing, so failure stays empty in the caller and the user sees
    // this one message. No tables have been closed by this function at that point.
    if (!run.makeFolder()) {
        error(QStringLiteral("The name of the new company is invalid"));
        return;
    }
    // Comes before copyFiles so that the files are copied while Formdata holds none of its tables
    // open. The two tables opened after the copy have to be open before resetNewYear is called.
    Formdata->closeAll();
    run.copyFiles(errorLog);
    Formdata->Tablewagwd.open();
    Formdata->Tabletoegangd.open();
    run.resetNewYear(kept);
    // Reached only when the copy and the reset raised no exception; otherwise this call and both
    // messages are skipped.
    run.finish();
    showMessage(shell::yearEndDoneMessage(newName));
    showMessage(shell::clearBalancesMessage(newName, oldName));
}
