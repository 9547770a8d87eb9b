/*
 * Lists the payrolls of the current folder and opens the chosen one, or replaces it from a backup.
 * Opening completes unfinished table changes, makes an automatic backup, moves the process and the
 * data module to the payroll's folder, asks for the log-in and insists on a company name. That
 * order matters, because the backup must come before the log-in, and only a move that has happened
 * needs undoing. The chosen name is kept in stelsel_, which the backup, the list of archives and
 * the restore share. The outcome reaches the main form through the dialog's result and
 * shellState.GeenFirma.
 */
#include "shell/forms/OpenBoxdir.h"
#include "platform/core/Language.h"

#include "shell/forms/Main.h"
#include "shell/forms/Password.h"
#include "shell/forms/BackupProgress.h"
#include "shell/logic/Backup.h"
#include "shell/logic/OpenPayroll.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/db/WideChange.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <memory>

using platform::core::joinPath;

namespace {

// The dialog has two fixed heights: the short one without the backup panel, the tall one with it.
constexpr int kShortHeight = 370;
constexpr int kTallHeight = 730;
constexpr int kWidth = 460;

// Changes the current folder of the whole process, so relative paths everywhere follow it. The
// name is passed as UTF-16 to keep accented letters, and a failure is turned into an IoError that
// carries the folder.
void makeCurrent(const QString &folder)
{
    std::error_code error;
    std::filesystem::current_path(std::filesystem::path(folder.toStdU16String()), error);
    if (error)
        throw platform::core::IoError(QString::fromStdString(error.message()), folder, error.value());
}

} // namespace

TOpenBoxdir::TOpenBoxdir(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OpenBoxdir"));
    setWindowTitle(QStringLiteral("Kies 'n stelsel om oop te maak"));
    auto *layout = new QVBoxLayout(this);

    StelList = new QTreeWidget(this);
    StelList->setObjectName(QStringLiteral("StelList"));
    StelList->setHeaderLabels({QStringLiteral("Naam"), QStringLiteral("Firmanaam")});
    StelList->setRootIsDecorated(false);
    StelList->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(StelList);

    Label1 = new QLabel(QStringLiteral("Selected payroll"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    StaticText1 = new QLabel(QStringLiteral("Select a payroll"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setTextFormat(Qt::PlainText);
    layout->addWidget(Label1);
    layout->addWidget(StaticText1);

    auto *buttons = new QHBoxLayout;
    OKButton = new QPushButton(QStringLiteral("Open"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    // Stays disabled until a row is selected; StelListChange switches it together with BitBtn3.
    OKButton->setEnabled(false);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    BitBtn3 = new QPushButton(QStringLiteral("Show backups"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setEnabled(false);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(BitBtn3);
    layout->addLayout(buttons);

    Progress1 = new QProgressBar(this);
    Progress1->setObjectName(QStringLiteral("Progress1"));
    Progress1->setMaximumHeight(8);
    Progress1->setTextVisible(false);
    layout->addWidget(Progress1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QVBoxLayout(Panel1);
    panel->addWidget(new QLabel(QStringLiteral("Available list of backups for this payroll"), Panel1));
    StelselList1 = new QTreeWidget(Panel1);
    StelselList1->setObjectName(QStringLiteral("StelselList1"));
    StelselList1->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("DateTime")});
    StelselList1->setRootIsDecorated(false);
    panel->addWidget(StelselList1);
    BitBtn2 = new QPushButton(QStringLiteral("&Restore and Replace"), Panel1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setEnabled(false);
    panel->addWidget(BitBtn2);
    layout->addWidget(Panel1);

    connect(StelList, &QTreeWidget::itemSelectionChanged, this, &TOpenBoxdir::StelListChange);
    // Clicking the chosen row again, after "Show backups", is a change too.
    connect(StelList, &QTreeWidget::itemClicked, this, &TOpenBoxdir::StelListChange);
    connect(OKButton, &QPushButton::clicked, this, &TOpenBoxdir::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TOpenBoxdir::CancelButtonClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TOpenBoxdir::BitBtn3Click);
    connect(StelselList1, &QTreeWidget::itemClicked, this, &TOpenBoxdir::StelselList1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TOpenBoxdir::BitBtn2Click);

    // Comes last because it fills the lists and sizes the panel created above.
    FormCreate();
}

void TOpenBoxdir::FormCreate()
{
    // Reads the current folder, so the dialog must be created while that is the folder holding the
    // payrolls; after a payroll has been opened it is the payroll's own folder.
    for (const shell::PayrollEntry &p : shell::listPayrolls(QDir::currentPath())) {
        auto *item = new QTreeWidgetItem(StelList, {p.name, p.companyName});
        item->setData(0, Qt::UserRole, p.name);
    }
    StelList->resizeColumnToContents(0);
    // The translation comes before the sizing, because the width depends on the window title.
    if (platform::core::english())
        ToEng();
    setPanelShown(false);
}

void TOpenBoxdir::ToEng()
{
    setWindowTitle(QStringLiteral("Select company to open"));
    OKButton->setText(QStringLiteral("Open"));
    CancelButton->setText(QStringLiteral("Cancel"));
}

void TOpenBoxdir::setPanelShown(bool shown)
{
    Panel1->setVisible(shown);
    // The width is at least 460 and grows for a longer title: a title bar that needs 500 gives 500
    // by 370 with the panel hidden and 500 by 730 with it shown.
    setFixedSize(std::max(kWidth, platform::ui::titleBarWidth(windowTitle())),
                 shown ? kTallHeight : kShortHeight);
}

// Choosing a payroll hides the backup panel, whose list belongs to the payroll it was filled for.
// When nothing is selected the buttons go off, but stelsel_ and the text keep the last choice.
void TOpenBoxdir::StelListChange()
{
    setPanelShown(false);
    const QList<QTreeWidgetItem *> selected = StelList->selectedItems();
    const bool any = !selected.isEmpty();
    if (any) {
        stelsel_ = selected.first()->text(0).left(shell::kPayrollNameLength);
        StaticText1->setText(stelsel_);
    }
    OKButton->setEnabled(any);
    BitBtn3->setEnabled(any);
}

void TOpenBoxdir::CancelButtonClick()
{
    reject();
}

// Called by openChosen as a step of the opening. A backup that reports failure only shows its
// error and the opening goes on; an exception would stop it.
void TOpenBoxdir::BitBtn1Click()
{
    const shell::AutoBackupResult r =
        shell::runAutoBackup(platform::core::homeFolder(), platform::core::programFolder(), stelsel_);
    if (r.written)
        platform::ui::showMessage(QStringLiteral("Auto backup complete"));
    else
        platform::ui::showMessage(QStringLiteral("Exception: ") + r.error);
}

void TOpenBoxdir::OKButtonClick()
{
    if (StelList->selectedItems().isEmpty())
        return;
    // Reset for each attempt, so that a failure now is not judged by how far an earlier attempt
    // got.
    repointed_ = false;
    try {
        if (openChosen())
            accept();
    } catch (const std::exception &e) {
        // If the failure came before the folder was changed, the message is enough; only after
        // that is there an open payroll to close.
        platform::ui::error(QString::fromUtf8(e.what()));
        // A payroll left half open is closed again; the dialog stays for another choice.
        if (repointed_ && MainForm)
            MainForm->ClosePayroll1Click();
        Progress1->reset();
    }
}

// Expects a selected row, which OKButtonClick has checked. Returns false only for a failed log-in;
// other failures leave as exceptions. A cancelled company name still returns true, with GeenFirma
// set for the caller.
bool TOpenBoxdir::openChosen()
{
    const QString name = StelList->selectedItems().first()->text(0);
    const QString home = platform::core::homeFolder();
    // A change across many tables left unfinished (by any workstation) is completed first, so
    // that the automatic backup holds it whole; one that another workstation is making stops
    // the opening after one lock wait, with FolderBusy, before anything is chosen or copied.
    const QString folder = joinPath(QDir::currentPath(), name);
    const QStringList completed = platform::db::resumeWideChanges(folder);
    if (MainForm)
        MainForm->SetStelsel(name);
    shell::writeAutoBackupChoice(home, name);
    // Only this copy is cut to the length limit; the folder path and the main form use the full
    // name.
    stelsel_ = name.left(shell::kPayrollNameLength);
    for (const QString &message : completed)
        platform::ui::showMessage(message);
    // Made before the log-in, so a backup attempt takes place even when the log-in is then
    // cancelled.
    BitBtn1Click();

    makeCurrent(folder);
    // Set only once makeCurrent has succeeded, because it tells OKButtonClick that there is
    // something to undo.
    repointed_ = true;

    if (Formdata) {
        const auto datasets = Formdata->datasets();
        // The bar starts one below its minimum, so three datasets step it through 1, 2 and 3 and
        // it ends full.
        Progress1->setRange(1, int(datasets.size()));
        Progress1->setValue(0);
        for (platform::db::Dataset *d : datasets) {
            // A dataset still open at this point is reported but not closed. CDS_StelselNaam is
            // left out because this method itself fills it and leaves it open after an earlier
            // opening.
            if (d->active() && d != &Formdata->CDS_StelselNaam)
                platform::ui::showMessage(d->objectName() + QStringLiteral(" - is active"));
            Progress1->setValue(Progress1->value() + 1);
        }
        Formdata->setPayrollFolder(folder);
    }

    int tag = 0;
    {
        TPasswordDlg dlg(this);
        platform::ui::showModal(dlg);
        // The result is copied out before the dialog is destroyed at the end of the block; only 1
        // counts as logged in.
        tag = dlg.Tag;
    }
    Progress1->reset();
    if (tag != 1) {
        // Without a main form there is nobody to close the payroll, so at least the current folder
        // is put back to the home folder.
        if (MainForm)
            MainForm->ClosePayroll1Click();
        else
            makeCurrent(home);
        return false;
    }

    // Comes after the log-in check, so the payroll screen does not appear for a user who was
    // refused.
    if (MainForm)
        MainForm->showPayrollScreen(name);

    // Built from the home folder, because the current folder is by now the payroll itself and
    // joining the name to it would point one level too deep.
    const QString payroll = joinPath(home, name);
    shell::normaliseFirma(payroll);
    bool geenFirma = false;
    QString company;
    {
        platform::db::Table firma(payroll, QStringLiteral("FIRMA.DB"));
        firma.open();
        firma.first();
        // Goes back to the first record on each call and gives an empty string both for a table
        // without records and for a blank name, so the loop below handles the two alike.
        const auto current = [&] {
            firma.first();
            return firma.eof() ? QString() : firma.fieldByName(QStringLiteral("FirmaNaam")).asString();
        };
        // Asks until the first record has a name or the user cancels. With an empty table and the
        // answer "Abc", eof holds, a record is appended and posted, current() then gives "Abc" and
        // the loop ends. An answer of spaces only is asked for again.
        while (current().isEmpty()) {
            platform::ui::warning(QStringLiteral("Geen firma naam is gespesifiseer nie - stel reg"));
            const std::optional<QString> answer =
                platform::ui::inputQuery(QStringLiteral("Firma naam"), QStringLiteral("Firma naam"));
            if (!answer) {
                // Cancelling does not throw: the flag travels through shellState to the main form,
                // which closes the payroll after the dialog.
                geenFirma = true;
                break;
            }
            if (answer->trimmed().isEmpty())
                continue;
            if (firma.eof())
                firma.append();
            else
                firma.edit();
            firma.fieldByName(QStringLiteral("FirmaNaam")).setAsString(*answer);
            firma.post();
            if (MainForm)
                MainForm->setWindowTitle(*answer);
        }
        company = current();
        // Closed before the block ends and before the birthdays window can appear, so this private
        // handle on FIRMA is not held while a window waits for the user.
        firma.close();
    }
    data::shellState.GeenFirma = geenFirma;
    if (MainForm)
        MainForm->setWindowTitle(company);
    if (!geenFirma && showBirthdays)
        showBirthdays(this);

    // Leaves exactly one record, the name of the open payroll. Emptying first removes the name
    // from an earlier opening.
    if (Formdata) {
        platform::db::MemDataset &names = Formdata->CDS_StelselNaam;
        names.close();
        names.open();
        names.emptyDataSet();
        names.append();
        names.fieldByName(QStringLiteral("StelselNaam")).setAsString(name);
        names.post();
    }
    return true;
}

void TOpenBoxdir::BitBtn3Click()
{
    // While the backups are shown the payroll cannot be opened; clicking its row again runs
    // StelListChange, which hides the panel and enables the button.
    OKButton->setEnabled(false);
    setPanelShown(true);
    StelselList1->clear();
    try {
        for (const shell::BackupFile &b :
             shell::listPayrollBackups(platform::core::programFolder(), stelsel_)) {
            auto *item = new QTreeWidgetItem(
                StelselList1, {b.name, platform::core::formatShortDate(b.modified.date()) + QLatin1Char(' ') +
                                           platform::core::formatLongTime(b.modified.time())});
            // The tick, not the selection, decides what BitBtn2Click restores, so each row starts
            // unticked.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
        StelselList1->resizeColumnToContents(0); // the archive's name whole
    } catch (const std::exception &) {
        platform::ui::error(QStringLiteral(
            "Daar was 'n fout met die lees van die backup gids.  Kliek 'Gaan Terug' en probeer weer"));
    }
}

void TOpenBoxdir::StelselList1Click()
{
    // A click on a row is enough to enable the button, ticked or not; BitBtn2Click checks the
    // ticks itself.
    BitBtn2->setEnabled(true);
}

// Restores the ticked archives over the payroll in stelsel_, after a check that something is
// ticked and two confirmations.
void TOpenBoxdir::BitBtn2Click()
{
    using namespace platform::ui;
    const auto yes = [](const QString &text) {
        return ask({.kind = MessageKind::Warning, .text = text, .buttons = Buttons::YesNo}) == Answer::Yes;
    };
    bool any = false;
    for (int i = 0; i < StelselList1->topLevelItemCount(); ++i)
        any = any || StelselList1->topLevelItem(i)->checkState(0) == Qt::Checked;
    if (!any) {
        error(shell::nothingRestoredText());
        return;
    }
    // The second question is asked only after a yes to the first. A no to either disables the
    // button until a backup row is clicked again.
    if (!yes(QStringLiteral("Restore selected company - are you sure?")) ||
        !yes(
            QStringLiteral("Final warning : The existing company or payroll will be replaced by the selected "
                           "backup - are you sure?"))) {
        BitBtn2->setEnabled(false);
        return;
    }
    // Works from top to bottom and stops at the first failure, so archives above the failed row
    // have already been restored and the closing message is not shown.
    for (int i = 0; i < StelselList1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = StelselList1->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked)
            continue;
        const QString file = row->text(0);
        auto progress = std::make_unique<TBackupProgressForm>();
        progress->StelselLabel->setText(file);
        // Disabled during the restore so that the messages processed below cannot start a second
        // one from this dialog; both ways out of the loop body enable it again.
        setEnabled(false);
        progress->show();
        // Lets the progress window paint itself before the restore keeps this thread busy.
        processPendingMessages();
        try {
            // The payroll the list was shown for; its files are named after it.
            shell::restorePayrollBackup(joinPath(platform::core::programFolder(), file),
                                        platform::core::homeFolder(), stelsel_);
        } catch (const std::exception &e) {
            error(QString::fromUtf8(e.what()));
            progress.reset();
            setEnabled(true);
            return;
        }
        progress.reset();
        setEnabled(true);
    }
    information(QStringLiteral("Restoring of selected payroll complete"));
}
