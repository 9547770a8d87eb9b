#include "ScreenCatalogue.h"

#include "data/forms/Progress.h"
#include "data/logic/EngineTableStore.h"
#include "data/logic/Installation.h"
#include "data/logic/SharedState.h"
#include "data/logic/TableSet.h"
#include "data/logic/Unitdata.h"
#include "employees/forms/Indiens.h"
#include "employees/forms/TabbedSkuld.h"
#include "employees/forms/Verjaarsdag.h"
#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/RekOpstel.h"
#include "payrun/forms/WageRun.h"
#include "returns/forms/ETI.h"
#include "shell/forms/BackupProgress.h"
#include "shell/forms/Checker.h"
#include "shell/forms/Jaarafs.h"
#include "shell/forms/Laai.h"
#include "shell/forms/Main.h"
#include "shell/forms/OpenBoxdir.h"
#include "shell/forms/Password.h"
#include "shell/forms/PeriodeVerwyder.h"
#include "shell/forms/Skep.h"
#include "shell/forms/StartUpScreen.h"
#include "shell/forms/TerugVoering.h"
#include "shell/forms/Uitwis.h"
#include "shell/forms/UpgradeStatus.h"
#include "shell/forms/Wagw.h"
#include "shell/logic/PayrollFolders.h"
#include "shell/logic/YearEnd.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/secret/PasswordHash.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFrame>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <stdexcept>

namespace screens {

namespace {

const QString Payroll = QStringLiteral("LONE2026");
const QString Company = QStringLiteral("Plaas Een (Edms) Bpk");

// Answers what a form shows unasked, so that no screen waits for a person.
class Unattended final : public platform::ui::Backend
{
public:
    QStringList shown;
    QString screen;

    platform::ui::Answer message(const platform::ui::Message &m) override
    {
        shown << screen + QStringLiteral(": ") + m.text;
        switch (m.buttons) {
        case platform::ui::Buttons::YesNo:
        case platform::ui::Buttons::YesNoCancel:
            return platform::ui::Answer::Yes;
        default:
            return platform::ui::Answer::Ok;
        }
    }
    std::optional<QString> askText(const platform::ui::TextQuestion &q) override
    {
        shown << screen + QStringLiteral(": ") + q.prompt;
        return std::nullopt;
    }
    std::optional<QString> openFileName(const platform::ui::FileQuestion &q) override
    {
        return path(q.title);
    }
    std::optional<QString> saveFileName(const platform::ui::FileQuestion &q) override
    {
        return path(q.title);
    }
    std::optional<QString> folderName(const QString &title, const QString &) override { return path(title); }
    int showModal(QDialog &form) override
    {
        shown << screen + QStringLiteral(": form ") + form.objectName();
        return QDialog::Rejected;
    }

private:
    std::optional<QString> path(const QString &title)
    {
        shown << screen + QStringLiteral(": ") + title;
        return std::nullopt;
    }
};

// The home folder of the screens, with its payrolls and the data module, and everything it
// changed put back when it goes.
class Stage
{
public:
    Stage()
        : savedHome_(platform::core::homeFolder()), savedProgram_(platform::core::programFolder()),
          savedCurrent_(QDir::currentPath())
    {
        if (!dir_.isValid())
            throw std::runtime_error("cannot make a home folder for the screens");
        home = dir_.path();
        platform::core::setHomeFolder(home);
        platform::core::setProgramFolder(home);
        QDir::setCurrent(home);

        data::EngineTableStore store;
        data::installTableSet(
            store, {home, home, platform::secret::hashPassword(data::defaultInitialPassword(home))});
        if (!shell::createPayroll(home,
                                  {.name = Payroll,
                                   .password = QStringLiteral("Anna1"),
                                   .userName = QStringLiteral("Anna"),
                                   .begin = QDate(2026, 3, 1),
                                   .end = QDate(2026, 3, 31)},
                                  {}, false))
            throw std::runtime_error("cannot make the payroll of the screens");
        payroll = QDir(home).filePath(Payroll);
        platform::db::Table firma(payroll, QStringLiteral("FIRMA.DB"));
        firma.open();
        firma.first();
        firma.edit();
        firma.fieldByName(QStringLiteral("FirmaNaam")).setAsString(Company);
        firma.post();
        firma.close();

        // A payroll as the template set leaves it: its user still has the initial password.
        fresh = QDir(home).filePath(QStringLiteral("NUUT"));
        QDir().mkpath(fresh);
        for (const QString &name : data::templateCopyOrder())
            platform::db::TableFiles::copy(home, name + QStringLiteral(".db"), fresh);

        // The newest hard-disk backup of the payroll, as the open dialog lists it.
        QFile backup(QDir(home).filePath(Payroll + QStringLiteral(".ZIP")));
        if (backup.open(QIODevice::WriteOnly))
            backup.write("PK\x05\x06", 4);

        data::resetSharedState();
        dataModule_ = std::make_unique<TFormdata>();
        Formdata = dataModule_.get();
        Formdata->setPayrollFolder(payroll);
    }

    ~Stage()
    {
        MainForm = nullptr;
        Formdata = nullptr;
        dataModule_.reset();
        data::resetSharedState();
        QDir::setCurrent(savedCurrent_);
        platform::core::setHomeFolder(savedHome_);
        platform::core::setProgramFolder(savedProgram_);
    }

    Stage(const Stage &) = delete;
    Stage &operator=(const Stage &) = delete;

    QString home;
    QString payroll;
    QString fresh;

private:
    QString savedHome_;
    QString savedProgram_;
    QString savedCurrent_;
    QTemporaryDir dir_;
    std::unique_ptr<TFormdata> dataModule_;
};

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class Walk
{
public:
    Walk(bool english, const std::function<void(const Screen &)> &look) : english_(english), look_(look) {}

    QStringList run()
    {
        Stage stage;
        platform::ui::setBackend(&unattended_);
        try {
            walk(stage);
        } catch (...) {
            platform::ui::setBackend(nullptr);
            throw;
        }
        platform::ui::setBackend(nullptr);
        return unattended_.shown;
    }

private:
    QStringList commandLine() const
    {
        return english_ ? QStringList{QStringLiteral("korvel"), QStringLiteral("/ENG")}
                        : QStringList{QStringLiteral("korvel")};
    }

    void shown(const QString &name, QWidget &window, QSize specified = {}, QStringList mayCut = {},
               QList<QPair<QString, QString>> mayOverlap = {})
    {
        unattended_.screen = name;
        if (!window.isVisible())
            window.show();
        settle();
        look_(Screen{name, window, specified, std::move(mayCut), std::move(mayOverlap)});
    }

    // A message box or question of the seam, shown by the real dialogs.
    void box(const QString &name, const std::function<void()> &ask)
    {
        platform::ui::setBackend(nullptr);
        QTimer::singleShot(0, [this, name] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                shown(name, *modal);
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->done(QDialog::Rejected);
            }
        });
        ask();
        platform::ui::setBackend(&unattended_);
    }

    QString lang(const char *english, const char *afrikaans) const
    {
        return QString::fromUtf8(english_ ? english : afrikaans);
    }

    void walk(Stage &stage)
    {
        {
            TLaai splash(commandLine());
            splash.Progress->setRange(0, 100);
            splash.Progress->setValue(40);
            shown(QStringLiteral("Laai"), splash, QSize(789, 147));
        }

        TMainForm main(commandLine());
        MainForm = &main;
        platform::ui::setEnglish(english_);
        main.show();
        shown(QStringLiteral("MainForm-FirstShowing"), main, QSize(1020, 730));

        main.showPayrollScreen(Payroll);
        main.SetGebruiker(QStringLiteral("Anna"));
        main.setWindowTitle(Company);
        main.Memo1->setPlainText(QStringLiteral("Notifications from the maker appear here."));
        shown(QStringLiteral("MainForm-PayrollScreen"), main, QSize(1020, 730));
        main.ClosePayroll1Click();
        shown(QStringLiteral("MainForm-StartScreen"), main, QSize(1020, 405));

        {
            TOpenBoxdir open(&main);
            shown(QStringLiteral("OpenBoxdir-Empty"), open, QSize(0, 370));
            for (int i = 0; i < open.StelList->topLevelItemCount(); ++i)
                if (open.StelList->topLevelItem(i)->text(0) == Payroll)
                    open.StelList->topLevelItem(i)->setSelected(true);
            shown(QStringLiteral("OpenBoxdir"), open, QSize(0, 370));
            open.BitBtn3Click();
            shown(QStringLiteral("OpenBoxdir-Backups"), open, QSize(0, 730));
        }
        {
            TPasswordDlg login(&main);
            shown(QStringLiteral("PasswordDlg"), login);
        }
        {
            Formdata->Tablewagwd.close();
            Formdata->Tablewagwd.setDatabaseName(stage.fresh);
            TPasswordDlg login(&main);
            shown(QStringLiteral("PasswordDlg-InitialPassword"), login);
        }
        Formdata->Tablewagwd.setDatabaseName(stage.payroll);
        {
            TFormwagw users(&main);
            shown(QStringLiteral("Formwagw"), users);
            users.BitBtn2Click();
            shown(QStringLiteral("Formwagw-Help"), users);
        }
        {
            TSkepDlg create(&main);
            for (int page = 1; page <= 7; ++page) {
                shown(QStringLiteral("SkepDlg-%1-%2").arg(page).arg(create.PageControl1->tabText(0)), create);
                create.NextBtnClick();
            }
        }
        {
            TUitwisDlg erase(&main);
            shown(QStringLiteral("UitwisDlg"), erase);
        }
        {
            TMainFormChecker checker(&main);
            shown(QStringLiteral("MainFormChecker"), checker);
            for (int i = 0; i < checker.StelList->topLevelItemCount(); ++i)
                if (checker.StelList->topLevelItem(i)->text(0) == Payroll)
                    checker.StelList->topLevelItem(i)->setSelected(true);
            checker.CheckButtonClick();
            if (checker.Errors->topLevelItemCount() > 0)
                checker.Errors->topLevelItem(0)->setSelected(true);
            shown(QStringLiteral("MainFormChecker-Checked"), checker);
            main.SetStelsel(QString());
        }
        {
            Formdata->Tablemagt.open();
            Formdata->Table6.open();
            TPeriodeVerwyderForm periods(&main);
            shown(QStringLiteral("PeriodeVerwyderForm"), periods, QSize(420, 215));
            Formdata->Table6.close();
            Formdata->Tablemagt.close();
        }
        {
            // Opened from the payroll screen; its list shows the error log once a run has ended.
            main.SetStelsel(Payroll);
            TJaarafsDlg yearEnd(&main);
            yearEnd.Edit2->setText(QStringLiteral("LONE2027"));
            shown(QStringLiteral("JaarafsDlg"), yearEnd);
            yearEnd.Timer1Timer();
            yearEnd.ListBox1->addItem(platform::core::joinPath(stage.payroll, QStringLiteral("REKON.DB")));
            shown(QStringLiteral("JaarafsDlg-FilesNotInUse"), yearEnd);
            main.SetStelsel(QString());
        }
        {
            TFormUpgradeStatus upgrade;
            UpgradeStatusProgress progress(upgrade);
            progress.startPayrolls(2, QDir::toNativeSeparators(stage.payroll));
            progress.stepPayroll();
            progress.startTable(QStringLiteral("Firma"), 4);
            progress.stepRecord();
            shown(QStringLiteral("FormUpgradeStatus"), upgrade);
        }
        {
            TProgressForm status;
            status.Progress->setMaximum(10);
            status.Progress->setValue(4);
            shown(QStringLiteral("ProgressForm"), status, QSize(350, 77));
        }
        {
            TBackupProgressForm restore;
            restore.StelselLabel->setText(Payroll + QStringLiteral(".ZIP"));
            restore.LeerLabel->setText(QStringLiteral("AANSTEL.DB"));
            restore.Progress->setMaximum(10);
            restore.Progress->setValue(6);
            restore.Memo1->setPlainText(QStringLiteral("FIRMA.DB\nWAGWOORD.DB\nAANSTEL.DB"));
            shown(QStringLiteral("BackupProgressForm"), restore, QSize(350, 151));
        }
        {
            TTerugVoeringForm feedback(&main);
            shown(QStringLiteral("TerugVoeringForm"), feedback);
        }
        {
            TFormVerjaarsdag birthdays(&main);
            shown(QStringLiteral("FormVerjaarsdag"), birthdays);
        }
        {
            TTabbedSkuldDlg accounts(&main);
            for (int page = 0; page < accounts.PageControl1->count(); ++page) {
                accounts.PageControl1->setCurrentIndex(page);
                shown(QStringLiteral("TabbedSkuldDlg-%1-%2")
                          .arg(page + 1)
                          .arg(accounts.PageControl1->tabText(page)),
                      accounts);
            }
        }
        paySheet(stage, main);
        employeeMaster(stage, main);
        {
            TFormWageRun wageRun;
            shown(QStringLiteral("FormWageRun"), wageRun);
        }
        {
            TFormETI eti;
            shown(QStringLiteral("FormETI"), eti);
        }

        box(QStringLiteral("Message-AutoBackup"),
            [] { platform::ui::showMessage(QStringLiteral("Auto backup complete")); });
        box(QStringLiteral("Message-InvalidPassword"),
            [this] { platform::ui::error(lang("Invalid password", "Ongeldige wagwoord")); });
        box(QStringLiteral("Message-NoCompanyName"),
            [] { platform::ui::warning(QStringLiteral("Geen firma naam is gespesifiseer nie - stel reg")); });
        box(QStringLiteral("Question-DeletePermanently"), [] {
            platform::ui::ask(
                {.kind = platform::ui::MessageKind::Warning,
                 .text = QStringLiteral("Delete '") + Payroll + QStringLiteral("' permanently?"),
                 .buttons = platform::ui::Buttons::YesNo});
        });
        box(QStringLiteral("Question-YearEndNextPeriod"), [] {
            platform::ui::ask({.kind = platform::ui::MessageKind::Warning,
                               .text = shell::nextPeriodQuestion({QDate(2026, 3, 1), QDate(2026, 3, 31)}),
                               .buttons = platform::ui::Buttons::YesNo});
        });
        box(QStringLiteral("Message-YearEndClearBalances"), [] {
            platform::ui::showMessage(shell::clearBalancesMessage(QStringLiteral("LONE2027"), Payroll));
        });
        box(QStringLiteral("Input-CompanyName"),
            [] { platform::ui::inputQuery(QStringLiteral("Firma naam"), QStringLiteral("Firma naam")); });
    }

    // The employee master form on each of its pages, its tables open as the main window's
    // employee command opens them, with one employee whose identity number and date of birth
    // disagree, so the warning shows.
    void employeeMaster(Stage &stage, TMainForm &main)
    {
        TFormdata &dm = *Formdata;
        {
            platform::db::Table employees(stage.payroll, QStringLiteral("AANSTEL.DB"));
            employees.open();
            employees.append();
            employees.fieldByName(QStringLiteral("Nommer")).setAsInteger(7);
            employees.fieldByName(QStringLiteral("Van & voorletters"))
                .setAsString(QStringLiteral("Botha JP"));
            employees.fieldByName(QStringLiteral("Handelsnaam")).setAsString(QStringLiteral("Botha"));
            employees.fieldByName(QStringLiteral("Voorletters")).setAsString(QStringLiteral("JP"));
            employees.fieldByName(QStringLiteral("Aktief")).setAsString(QStringLiteral("Aktief"));
            employees.fieldByName(QStringLiteral("ID nommer")).setAsString(QStringLiteral("8001015009087"));
            employees.fieldByName(QStringLiteral("Geboortedatum")).setAsDate(QDate(1980, 2, 1));
            employees.fieldByName(QStringLiteral("Werksure")).setAsFloat(160);
            employees.fieldByName(QStringLiteral("Uurtarief")).setAsFloat(45.5);
            employees.post();
        }
        dm.Tablemagt.open();
        for (platform::db::Dataset *t : std::initializer_list<platform::db::Dataset *>{
                 &dm.Table4,  &dm.Table12, &dm.Table45, &dm.Table32, &dm.Table33,
                 &dm.Table36, &dm.Table16, &dm.Table10, &dm.Table17, &dm.Table8,
                 &dm.Table9,  &dm.Table7,  &dm.Table1,  &dm.Query5,  &dm.Table56,
                 &dm.Table58, &dm.Table13, &dm.Table14, &dm.Table15, &dm.TableOntslag})
            t->open();
        dm.Table12.clearMasterLink();
        dm.Table12.setIndexName(QStringLiteral("Numeries"));
        dm.Table12.refresh();
        data::shellState.Stelsel = Payroll;
        data::paySheetState.PaySheetOpen = false;
        TFormIndiens form(&main);
        form.show();
        settle();
        // Maximised: the screen less the window's frame.
        const QSize frame = form.frameGeometry().size() - form.size();
        const QSize size = form.screen()->availableGeometry().size() - frame;
        // Each page, named by its tab without blanks: "FormIndiens-Tab2-PersonalInfo".
        for (int p = 0; p < form.PageControl1->count(); ++p) {
            form.PageControl1->setCurrentIndex(p);
            shown(QStringLiteral("FormIndiens-Tab%1-").arg(p + 1) +
                      form.PageControl1->tabText(p).remove(QLatin1Char(' ')),
                  form, size);
        }
        form.reject();
        data::shellState.Stelsel.clear();
    }

    // The pay-sheet screen with one employee, its tables open as the wage run leaves them: the
    // entry and code views, the code picker, each bottom tab, each tab of the function panel and
    // each setup page. The code picker lies under the pay lines, the function panel over them.
    void paySheet(Stage &stage, TMainForm &main)
    {
        TFormdata &dm = *Formdata;
        dm.Table16.open();
        dm.Table16.refresh();
        if (dm.Table16.isEmpty()) {
            platform::db::Table sheet(stage.payroll, QStringLiteral("BSTAAT.DB"));
            sheet.open();
            sheet.append();
            sheet.fieldByName(QStringLiteral("Nommer")).setAsInteger(7);
            sheet.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Botha JP"));
            sheet.fieldByName(QStringLiteral("Beskr1")).setAsString(QStringLiteral("Basiese loon"));
            sheet.fieldByName(QStringLiteral("Hoev1")).setAsFloat(160);
            sheet.fieldByName(QStringLiteral("Tarief1")).setAsFloat(45.5);
            sheet.fieldByName(QStringLiteral("ABeskr1")).setAsString(QStringLiteral("Belasting"));
            sheet.post();
            dm.Table16.refresh();
        }
        for (platform::db::Table *t :
             {&dm.Tablemagt, &dm.Table6,  &dm.Table27, &dm.Table28, &dm.Table39, &dm.Table41,
              &dm.Table42,   &dm.Table29, &dm.Table12, &dm.Table43, &dm.Table34, &dm.Table38,
              &dm.Table36,   &dm.Table4,  &dm.Table5,  &dm.Table7,  &dm.Table8,  &dm.Table9,
              &dm.Table10,   &dm.Table1,  &dm.Table18, &dm.Table19, &dm.Table57})
            t->open();
        dm.Tablemagt.first();
        dm.Table12.setIndexName(QStringLiteral("SNumeries"));
        // The current period's dates in the company record, as the wage run copies them.
        if (dm.Table6.findKey({dm.Tablemagt.fieldByName(QStringLiteral("Periode")).value()})) {
            dm.Tablemagt.edit();
            dm.Tablemagt.fieldByName(QStringLiteral("BPerDatum"))
                .assign(dm.Table6.fieldByName(QStringLiteral("Begindatum")));
            dm.Tablemagt.fieldByName(QStringLiteral("EPerDatum"))
                .assign(dm.Table6.fieldByName(QStringLiteral("Einddatum")));
            dm.Tablemagt.post();
        }
        data::shellState.Stelsel = Payroll;
        const auto savedNow = TFormbstaat::now;
        TFormbstaat::now = [] { return QDateTime(QDate(2026, 3, 15), QTime(9, 0)); };

        TFormbstaat form(&main);
        form.Edit51->setText(Payroll);
        const QSize size(1025, 690);
        const QList<QPair<QString, QString>> picker{
            {QStringLiteral("Panel4"), QStringLiteral("BetaalPanel")}};
        QList<QPair<QString, QString>> panel = picker;
        for (const char *under : {"BetaalPanel", "Panel4", "PageControl7", "Panel24"})
            panel << QPair{QStringLiteral("Panel1"), QString::fromUtf8(under)};
        // Each page of a page control, named by its tab without blanks: "Formbstaat-Tab4-WorkerSetup".
        const auto pages = [&](QTabWidget *tabs, const char *what,
                               const QList<QPair<QString, QString>> &over) {
            for (int p = 0; p < tabs->count(); ++p) {
                tabs->setCurrentIndex(p);
                shown(QStringLiteral("Formbstaat-%1%2-").arg(QString::fromUtf8(what)).arg(p + 1) +
                          tabs->tabText(p).remove(QLatin1Char(' ')),
                      form, size, {}, over);
            }
        };
        shown(QStringLiteral("Formbstaat"), form, size, {}, picker);
        pages(form.PageControl7, "Tab", picker);
        form.BPButton->click();
        shown(QStringLiteral("Formbstaat-Codes"), form, size, {}, picker);
        form.BPButton->click();
        form.Panel4->raise();
        shown(QStringLiteral("Formbstaat-CodePicker"), form, size, {}, picker);
        form.BetaalPanel->raise();
        form.Panel1->show();
        form.Panel1->raise();
        pages(form.PageControl1, "Panel", panel);
        form.PageControl1->setCurrentWidget(form.TabSheet13);
        // "Leave Setup" with its first box ticked, so the other four show.
        form.LeaveBoxes[0]->setChecked(true);
        form.LeaveHoursPanel->show();
        pages(form.PageControl4, "Setup", panel);
        form.LeaveBoxes[0]->setChecked(false);

        // The pay-line setup: an earning line, the two overtime lines, the tax and UIF lines and a
        // formula line; the help texts and the code look-up over the first.
        for (int line : {1, 2, 3, 11, 12, 13}) {
            data::shellState.CallerCode = line;
            TFRekOpstel setup(&form);
            const QString name = QStringLiteral("FRekOpstel-Line%1").arg(line);
            shown(name, setup, setup.size());
            if (line == 1) {
                for (QToolButton *help : setup.HelpButtons)
                    help->click();
                shown(QStringLiteral("FRekOpstel-Help"), setup, setup.size(), {},
                      {{QStringLiteral("FormulaHelp"), QStringLiteral("FormulaGroup")},
                       {QStringLiteral("UifHelp"), QStringLiteral("UifGroup")},
                       {QStringLiteral("TaxHelp"), QStringLiteral("TaxGroup")}});
                for (QToolButton *help : setup.HelpButtons)
                    help->click();
                setup.ZoemButtonClick();
                shown(QStringLiteral("FRekOpstel-Zoem"), setup, setup.size(), {},
                      {{QStringLiteral("ZoemPanel"), QStringLiteral("NormaalGroup")},
                       {QStringLiteral("ZoemPanel"), QStringLiteral("VerskilGroup")},
                       {QStringLiteral("ZoemPanel"), QStringLiteral("BottomPanel")}});
            }
            setup.BitBtn2Click();
        }
        data::shellState.CallerCode = 0;
        form.close();
        TFormbstaat::now = savedNow;
        data::shellState.Stelsel.clear();
    }

    bool english_;
    const std::function<void(const Screen &)> &look_;
    Unattended unattended_;
};

} // namespace

QStringList showEveryScreen(bool english, const std::function<void(const Screen &)> &look)
{
    return Walk(english, look).run();
}

} // namespace screens
