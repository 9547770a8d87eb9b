/*
 * Sets up a temporary home folder with a sample payroll, opens the program's forms over it one
 * after another, and hands each state to a callback for a picture. showEveryScreen creates a Walk;
 * its run builds a Stage, installs the Unattended backend and calls walk, which goes through the
 * sequences in a fixed order. The sequences share the global Formdata, its tables and
 * data::shellState, so they open and link what their forms read and put back settings later forms
 * would trip over. Pictures go through Walk::shown, and the returned list holds messages,
 * questions and modal forms that came up without being announced.
 */
#include "ScreenCatalogue.h"

#include "attendance/forms/RegisterForm.h"
#include "attendance/forms/UreForm.h"
#include "attendance/logic/AttendanceRegister.h"

#include "data/forms/Progress.h"
#include "data/logic/EngineTableStore.h"
#include "data/logic/Installation.h"
#include "data/logic/SharedState.h"
#include "data/logic/TableSet.h"
#include "data/logic/Unitdata.h"
#include "employees/forms/Indiens.h"
#include "employees/forms/Ontslag.h"
#include "employees/forms/SkuldUitwis.h"
#include "employees/forms/AvailableNumbers.h"
#include "employees/forms/NaamZoem.h"
#include "employees/forms/UitwisWerknemer.h"
#include "employees/forms/ByvoegWiz.h"
#include "employees/forms/TabbedSkuld.h"
#include "employees/forms/Verhoging.h"
#include "employees/forms/Verlof.h"
#include "employees/forms/LeaveOptions.h"
#include "employees/logic/Leave.h"
#include "data/forms/PaySheetContext.h"
#include "employees/forms/Verjaarsdag.h"
#include "employees/forms/Swartlys.h"
#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/RekOpstel.h"
#include "paysheet/forms/Waarskuwing.h"
#include "paysheet/forms/BuiteBondel.h"
#include "payrun/forms/WageRun.h"
#include "payslips/forms/BankTransfersTab.h"
#include "payslips/forms/BSOpsies.h"
#include "payslips/forms/EMailPayslipsUnit.h"
#include "payslips/logic/PayslipOptions.h"
#include "payslips/forms/ReportPayslipCommands.h"
// The previous-period payslips and the pay-sheet history browser.
#include "payslips/forms/PreviousPayslipCommand.h"
#include "payslips/forms/UnitPaysheet.h"
#include "payrun/forms/VerwerkWizF.h"
#include "payrun/forms/Opsom.h"
#include "payrun/forms/PostedCorrections.h"
// Tax adjustment screen.
#include "payrun/forms/Herstel.h"
#include "payrun/logic/AdjustmentReport.h"
#include "payrun/forms/SkillsForm.h"
#include "paysheet/forms/Kleingeld.h"
// The reprints of the text statements.
#include "payslips/forms/HerdrukF.h"
#include "payslips/logic/TextStatements.h"
#include "platform/core/Codec.h"
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
// Annual bonus and contribution pairs.
#include "paysheet/forms/BonusBerekening.h"
#include "paysheet/forms/Bydrae.h"
#include "paysheet/forms/Spoed.h"
#include "attendance/forms/HoursWorkedChoice.h"
#include "attendance/forms/AttendanceOptions.h"
#include "attendance/forms/Form3800P.h"
#include "attendance/forms/ImportFormatForm3800P.h"
#include "attendance/forms/RegisterCommands.h"
#include "reports/forms/Detail.h"
#include "reports/forms/ExportExcel.h"
#include "reports/forms/ImportFormats.h"
#include "reports/forms/OpsomRek.h"
#include "reports/logic/AccountSummary.h"
#include "reports/forms/KorvelBoerPieceWorkImport.h"
#include "reports/forms/Krit.h"
#include "reports/forms/ToedeelForm.h"
#include "reports/logic/AllocationHistory.h"
#include "reports/logic/LabourAllocation.h"
#include "reports/logic/PieceWorkImport.h"
#include "returns/forms/ETI.h"
#include "returns/forms/Joernl.h"
#include "returns/forms/Rekon.h"
#include "returns/logic/EtiCalculation.h"
#include "returns/logic/EtiPreparation.h"
#include "returns/logic/EtiReport.h"
#include "returns/logic/EtiSummary.h"
#include "returns/logic/NamibianCertificate.h"
#include "returns/logic/Ui19Reports.h"
#include "returns/logic/UifDeclarationData.h"
#include "shell/forms/BackupProgress.h"
#include "shell/forms/BackupWizard.h"
#include "shell/logic/Backup.h"
#include "shell/forms/Checker.h"
#include "shell/forms/Jaarafs.h"
#include "shell/forms/Laai.h"
#include "shell/forms/Main.h"
#include "shell/forms/OpenBoxdir.h"
#include "shell/forms/Opstel.h"
#include "shell/forms/Password1.h"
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

#include "platform/core/NumberFormat.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Engine.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/core/Paths.h"
#include "platform/db/Filter.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/secret/PasswordHash.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"
#include "platform/ui/DbGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QItemSelectionModel>
#include <QTreeWidget>

#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace screens {

namespace {

// Used as the payroll's name, as its folder under the home folder, as the stem of its backup file
// and as the text by which rows of the open dialog and the checker are picked. Those rows are
// compared for equality, so the lists must show exactly this text for one to be selected.
const QString Payroll = QStringLiteral("LONE2026");
const QString Company = QStringLiteral("Plaas Een (Edms) Bpk");

// Answers what a form shows unasked, so that no screen waits for a person.
class Unattended final : public platform::ui::Backend
{
public:
    // Collects lines such as "FormKoev: some text", in the order in which they came up. Walk::run
    // returns the list at the end, so an empty list means that nothing came up beyond the
    // announced messages.
    QStringList shown;
    // Set by Walk::shown just before a window is shown. A message raised between two pictures is
    // therefore filed under the picture before it, and under an empty name when no picture has
    // been taken yet.
    QString screen;
    QStringList expected; // messages a screen shows by design, each taken once

    // Yes lets a form carry on with whatever it asked, so commands that need a confirmation run to
    // their end. The buttons alone decide the answer; the text only matters for the expected list,
    // which is looked at first.
    platform::ui::Answer message(const platform::ui::Message &m) override
    {
        // The whole text must match, and removeOne takes a single entry. With "Done" announced
        // once, a first "Done" passes silently and a second one is recorded as unexpected. An
        // announced message gets Ok whatever its buttons are.
        if (expected.removeOne(m.text))
            return platform::ui::Answer::Ok;
        shown << screen + QStringLiteral(": ") + m.text;
        switch (m.buttons) {
        case platform::ui::Buttons::YesNo:
        case platform::ui::Buttons::YesNoCancel:
            return platform::ui::Answer::Yes;
        default:
            return platform::ui::Answer::Ok;
        }
    }
    // Gives no text at all, which is different from an empty text: the caller has no value to go
    // on with. The prompt is recorded, so a form that asks for input while it is being pictured
    // turns up in the result.
    std::optional<QString> askText(const platform::ui::TextQuestion &q) override
    {
        shown << screen + QStringLiteral(": ") + q.prompt;
        return std::nullopt;
    }
    // The three file and folder questions share path, which records the title and chooses nothing.
    // No form gets a file name this way, so none reads or writes a file that such a question would
    // have named.
    std::optional<QString> openFileName(const platform::ui::FileQuestion &q) override
    {
        return path(q.title);
    }
    std::optional<QString> saveFileName(const platform::ui::FileQuestion &q) override
    {
        return path(q.title);
    }
    std::optional<QString> folderName(const QString &title, const QString &) override { return path(title); }
    // Does not run the form: it notes the object name and reports a rejection at once. A nested
    // dialog thus never blocks the walk, and one that should be pictured has to be constructed
    // directly, as the sequences do.
    int showModal(QDialog &form) override
    {
        shown << screen + QStringLiteral(": form ") + form.objectName();
        return QDialog::Rejected;
    }

private:
    // Shared by openFileName, saveFileName and folderName. The title is the only part of the
    // question that is kept, so two questions with the same title on one screen give two equal
    // lines.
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
    // The three saved values are read in the initializer list, before the body points the process
    // at the temporary folder. Reading them any later would save the temporary paths, and the
    // destructor would then put those back.
    Stage()
        : savedHome_(platform::core::homeFolder()), savedProgram_(platform::core::programFolder()),
          savedCurrent_(QDir::currentPath())
    {
        if (!dir_.isValid())
            throw std::runtime_error("cannot make a home folder for the screens");
        // Home and program folder are the same directory here, so the tables of both roles lie
        // side by side. The process's current directory is moved there as well, which keeps
        // relative paths inside the temporary folder.
        home = dir_.path();
        platform::core::setHomeFolder(home);
        platform::core::setProgramFolder(home);
        QDir::setCurrent(home);

        // The folder is new, so the user table cannot exist yet and the hash of the initial
        // password is supplied without checking for the table first. The payroll made next, and
        // the NUUT folder further down, build on this template set.
        data::EngineTableStore store;
        data::installTableSet(
            store, {home, home, platform::secret::hashPassword(data::defaultInitialPassword(home))});
        // A payroll for March 2026 with one user. A false result stops the walk with an exception,
        // because nearly every later step opens tables in this folder.
        if (!shell::createPayroll(home,
                                  {.name = Payroll,
                                   .password = QStringLiteral("Anna1"),
                                   .userName = QStringLiteral("Anna"),
                                   .begin = QDate(2026, 3, 1),
                                   .end = QDate(2026, 3, 31)},
                                  {}, false))
            throw std::runtime_error("cannot make the payroll of the screens");
        // Gives home/LONE2026, the folder that createPayroll has just filled. It is kept as a path
        // because many sequences open their own tables in it beside those of the data module.
        payroll = QDir(home).filePath(Payroll);
        platform::db::Table firma(payroll, QStringLiteral("FIRMA.DB"));
        firma.open();
        firma.first();
        firma.edit();
        firma.fieldByName(QStringLiteral("FirmaNaam")).setAsString(Company);
        // The selection ranges over every sample employee and work group.
        firma.fieldByName(QStringLiteral("BWspan")).setAsString(QStringLiteral("Boord"));
        firma.fieldByName(QStringLiteral("EWspan")).setAsString(QStringLiteral("Pakstoor"));
        // The sample employees have the numbers 7 and 12, and both lie inside 1 to 9999. A sample
        // employee outside the range, or in a work group sorted outside Boord to Pakstoor, would
        // drop out of screens that go by this selection.
        firma.fieldByName(QStringLiteral("BKlok")).setAsInteger(1);
        firma.fieldByName(QStringLiteral("EKlok")).setAsInteger(9999);
        firma.post();
        firma.close();
        addSampleRows();

        // A payroll as the template set leaves it: its user still has the initial password.
        fresh = QDir(home).filePath(QStringLiteral("NUUT"));
        // The folder must exist before the copies are made into it. It gets the template tables
        // alone: no sample rows, and no user beyond what the templates hold.
        QDir().mkpath(fresh);
        for (const QString &name : data::templateCopyOrder())
            platform::db::TableFiles::copy(home, name + QStringLiteral(".db"), fresh);

        // The newest hard-disk backup of the payroll, as the open dialog lists it.
        QFile backup(QDir(home).filePath(Payroll + QStringLiteral(".ZIP")));
        if (backup.open(QIODevice::WriteOnly))
            backup.write("PK\x05\x06", 4);

        // Clears what an earlier walk in the same process may have left in the shared state. It
        // comes before the data module is made, and the module is given its payroll folder last,
        // when the tables of that folder are already in place.
        data::resetSharedState();
        dataModule_ = std::make_unique<TFormdata>();
        // Formdata is a plain global pointer through which the sequences reach the data module;
        // ownership stays with dataModule_. It must be set before the first form is built and
        // cleared before the module is deleted.
        Formdata = dataModule_.get();
        Formdata->setPayrollFolder(payroll);
    }

    ~Stage()
    {
        // The main window is a local of Walk::walk and is already gone when this runs, so its
        // global pointer is cleared first. Formdata is cleared before the module is deleted, so at
        // no moment does a global point at a dead object.
        MainForm = nullptr;
        Formdata = nullptr;
        dataModule_.reset();
        data::resetSharedState();
        // The current directory leaves the temporary folder before the members are destroyed, as
        // dir_ removes the folder in its own destructor and some systems refuse to remove a
        // current directory.
        QDir::setCurrent(savedCurrent_);
        platform::core::setHomeFolder(savedHome_);
        platform::core::setProgramFolder(savedProgram_);
    }

    // A copy would restore the saved folders a second time and the globals would be cleared while
    // the first object still needs them, so there is exactly one Stage per run.
    Stage(const Stage &) = delete;
    Stage &operator=(const Stage &) = delete;

    QString home;
    QString payroll;
    QString fresh;

private:
    // Rows of a payroll in use, so that the grids and lists of the screens show text as a clerk
    // sees it: two employees on the pay sheet with the pay lines' descriptions, work groups,
    // departments, gradings, payslip messages and employment dates.
    void addSampleRows()
    {
        using Values = QList<std::pair<const char *, QVariant>>;
        // Opens a table of its own for every record and lets it close at the end of the call, so
        // the row is on disk when add returns. A data-module table that is already open needs a
        // refresh to see such a row; here none is open yet.
        const auto add = [this](const char *table, const Values &values) {
            platform::db::Table t(payroll, QString::fromUtf8(table));
            t.open();
            t.append();
            for (const auto &[field, value] : values)
                t.fieldByName(QString::fromUtf8(field)).setValue(value);
            t.post();
        };
        for (const char *group : {"Boord", "Pakstoor"})
            add("WSPAN.DB", {{"Werkspan", QString::fromUtf8(group)}});
        for (const char *department : {"Produksie", "Administrasie"})
            add("DEPT.DB", {{"Departement", QString::fromUtf8(department)}});
        add("GRAD.DB", {{"Gradering", QStringLiteral("Geskoold")},
                        {"Omskrywing", QStringLiteral("Vakmanne en voormanne")}});
        add("GRAD.DB", {{"Gradering", QStringLiteral("Halfgeskoold")},
                        {"Omskrywing", QStringLiteral("Trekkerbestuurders en operateurs")}});
        for (const char *message : {"Dankie vir die werk.", "Gelukkige verjaarsdag!"})
            add("BOODSK.DB", {{"Boodskap", QString::fromUtf8(message)}});
        // The employee master: the first employee's identity number and date of birth disagree,
        // so the employee form's warning shows.
        add("AANSTEL.DB", {{"Nommer", 7},
                           {"Van & voorletters", QStringLiteral("Botha JP")},
                           {"Handelsnaam", QStringLiteral("Botha")},
                           {"Voorletters", QStringLiteral("JP")},
                           {"Aktief", QStringLiteral("Aktief")},
                           {"ID nommer", QStringLiteral("8001015009087")},
                           {"Geboortedatum", QDate(1980, 1, 1)},
                           {"Werksure", 160.0},
                           {"Uurtarief", 45.5},
                           {"Verlofbegin", 12.5},
                           {"Werkspan", QStringLiteral("Boord")}});
        add("Ontslag.db",
            {{"Nommer", 7}, {"Indiensdatum", QDate(2019, 2, 1)}, {"Ontslagdatum", QDate(2023, 11, 30)}});
        // The second employment has no Ontslagdatum and so stays open, whereas the first ran from
        // 1 February 2019 to 30 November 2023. Screens of employment dates thus have both a closed
        // and an open row to show.
        add("Ontslag.db", {{"Nommer", 7}, {"Indiensdatum", QDate(2024, 3, 1)}});

        // The descriptions the pay-line setup gives every record.
        QStringList lines;
        {
            platform::db::Table accounts(payroll, QStringLiteral("REKENING.DB"));
            accounts.setIndexName(QStringLiteral("numeries"));
            accounts.open();
            // Stops after 20 descriptions, ten for the earning side and ten for the deduction
            // side. With fewer records the list is simply shorter, and the loops that use it check
            // its length.
            for (accounts.first(); !accounts.eof() && lines.size() < 20; accounts.next())
                lines << accounts.fieldByName(QStringLiteral("Beskrywing")).asString();
        }
        Values first = {{"Nommer", 7},
                        {"Naam", QStringLiteral("Botha JP")},
                        {"Werkspan", QStringLiteral("Boord")},
                        {"Betaal", QStringLiteral("Betaal")},
                        {"Hoev1", 160.0},
                        {"Tarief1", 45.5},
                        {"Hoev2", 6.0},
                        {"Tarief2", 68.25}};
        // Pay group 3 is what the speed entry's filter is set to later on, so this employee is the
        // one that matches it. Employee 7 is given no group here.
        Values second = {{"Nommer", 12},
                         {"Naam", QStringLiteral("Van der Merwe JH")},
                         {"Werkspan", QStringLiteral("Pakstoor")},
                         {"Betaal", QStringLiteral("Betaal")},
                         {"Betaalmetode", QStringLiteral("Bankoorplasing")},
                         {"Geslag", QStringLiteral("Manlik")},
                         {"BetaalGrp", 3},
                         {"Hoev1", 21.0},
                         {"Tarief1", 410.0}};
        for (Values *record : {&first, &second}) {
            platform::db::Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
            sheet.open();
            sheet.append();
            for (const auto &[field, value] : *record)
                sheet.fieldByName(QString::fromUtf8(field)).setValue(value);
            // Field numbers start at 1 and the list at 0, so Beskr1 takes lines[0] and Beskr10
            // takes lines[9]. The second condition stops the loop when the payroll has fewer than
            // ten descriptions.
            for (int k = 1; k <= 10 && k <= lines.size(); ++k)
                sheet.fieldByName(QStringLiteral("Beskr%1").arg(k)).setAsString(lines[k - 1]);
            // Deductions take the second half of the list: k = 1 reads lines[10] and k = 10 reads
            // lines[19]. With 15 descriptions only k = 1 to 5 pass the check. The eighth field is
            // asked for under its own spelling, Abeskr8.
            for (int k = 1; k <= 10 && k + 10 <= lines.size(); ++k)
                sheet.fieldByName(k == 8 ? QStringLiteral("Abeskr8") : QStringLiteral("ABeskr%1").arg(k))
                    .setAsString(lines[k + 9]);
            sheet.post();
        }
    }

    QString savedHome_;
    QString savedProgram_;
    QString savedCurrent_;
    // Declared before dataModule_, so by the language's rules it is destroyed after it: the folder
    // outlives the tables that are open in it. The temporary directory is removed together with
    // this object.
    QTemporaryDir dir_;
    std::unique_ptr<TFormdata> dataModule_;
};

void settle()
{
    // Handling one round of events can post new ones, such as a layout change followed by a
    // repaint, so a single round could leave a window half laid out. Nothing is waited for: a
    // timer that is not yet due may still fire later.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class Walk
{
public:
    // The callback is kept by reference, not copied, so it has to live as long as the Walk. In
    // showEveryScreen both last for the one call.
    Walk(bool english, const std::function<void(const Screen &)> &look) : english_(english), look_(look) {}

    QStringList run()
    {
        // The Stage is made before the backend is installed and destroyed after it is removed,
        // because it is declared first. If making it throws, no backend has been set and nothing
        // needs undoing there.
        Stage stage;
        platform::ui::setBackend(&unattended_);
        try {
            walk(stage);
        } catch (...) {
            // The backend is a member of this object, so the global registration has to be
            // withdrawn on every way out, or it would point at a destroyed Walk. The exception
            // itself goes on to the caller.
            platform::ui::setBackend(nullptr);
            throw;
        }
        platform::ui::setBackend(nullptr);
        return unattended_.shown;
    }

private:
    QStringList commandLine() const
    {
        // The first entry takes the place of the program name, as in any argument list. English is
        // asked for with a switch, while Afrikaans is what the program gets without one.
        return english_ ? QStringList{QStringLiteral("korvel"), QStringLiteral("/ENG")}
                        : QStringList{QStringLiteral("korvel")};
    }

    void shown(const QString &name, QWidget &window, QSize specified = {}, QStringList mayCut = {},
               QList<QPair<QString, QString>> mayOverlap = {})
    {
        // Set before show(), because a form may raise a message while it is being shown. Size,
        // mayCut and mayOverlap are not applied here: they travel to the callback, which learns
        // what size is specified, which widgets may be cut off and which pairs may lie across each
        // other.
        unattended_.screen = name;
        // A form that is already up is not shown again, so a sequence can call shown for every
        // page of one form without its show handling running more than once.
        if (!window.isVisible())
            window.show();
        settle();
        // The windows are locals of the sequences and many are gone a few lines later, so the
        // callback has to finish its work on one before it returns.
        look_(Screen{name, window, specified, std::move(mayCut), std::move(mayOverlap)});
    }

    // A message box or question of the seam, shown by the real dialogs.
    void box(const QString &name, const std::function<void()> &ask)
    {
        // With no backend the seam falls back to its real dialogs, which is what is wanted for
        // this one picture. Everywhere else in the walk a real dialog would wait for a person.
        platform::ui::setBackend(nullptr);
        // Queued before ask() is called, since ask() does not return until its dialog is closed.
        // The timer fires inside the dialog's own event loop, where the dialog is the active modal
        // widget: it is pictured there and then closed as rejected, which lets ask() return.
        QTimer::singleShot(0, [this, name] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                shown(name, *modal);
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->done(QDialog::Rejected);
            }
        });
        ask();
        // From here on, questions are answered unattended again. The call stands after ask()
        // because the dialog must still be the real one while it is open.
        platform::ui::setBackend(&unattended_);
    }

    QString lang(const char *english, const char *afrikaans) const
    {
        return QString::fromUtf8(english_ ? english : afrikaans);
    }

    // The incentive window as "Monthly ETI" opens it, maximised, on each of its twelve pages (the
    // hidden tabs shown for their picture).
    void incentiveWindow(TMainForm &main)
    {
        TFormdata &dm = *Formdata;
        dm.detachEmployeeMaster();
        // This order lasts for the incentive window only; the last statement of the method sets
        // the index to Numeries. The employee master is detached first, so that its records are
        // not limited by a link to another table.
        dm.Table12.setIndexName(QStringLiteral("SNumeries"));
        // Opened once the history has been written, refreshed after each calculation and closed
        // before the saved files are copied back. A table that the window needs has to be in this
        // list to go through all of those steps.
        const QList<platform::db::Table *> tables{&dm.Table6,    &dm.Table12,       &dm.TableEti,
                                                  &dm.Table16,   &dm.Table21,       &dm.Table1,
                                                  &dm.Table_ETI, &dm.TableETI_pers, &dm.Table_ETIsummary,
                                                  &dm.Tablemagt, &dm.TableOntslag,  &dm.Table_etirep1};
        // Five posted weeks of the sample employee, prepared by "Prepare ETI data" for the pages
        // of the monthly rows and their summary; the tables are put back afterwards.
        const QString folder = dm.payrollFolder();
        // The files that the sample history and the calculations write to. They are copied aside
        // now and copied back at the end, so a further table written by the preparation has to be
        // added here or its rows stay for the later screens.
        const QStringList written{QStringLiteral("PERIODES.DB"),  QStringLiteral("TRSAKSIE.DB"),
                                  QStringLiteral("BSTAAT1.DB"),   QStringLiteral("REKENING.DB"),
                                  QStringLiteral("ETI_split.DB"), QStringLiteral("ETIReport.DB"),
                                  QStringLiteral("ETImaand.DB"),  QStringLiteral("ETIReport1.DB")};
        // The employee master stays open in the data module: its "1Oct13" mark is put back by hand.
        const auto firstOctober = [&folder](const std::optional<QVariant> &value) {
            // Works on the first employee record through a handle of its own. Called with nullopt
            // it only reads the mark; called with a value it writes that value. Either way the
            // value found beforehand is returned.
            platform::db::Table staff(folder, QStringLiteral("AANSTEL.DB"));
            staff.open();
            staff.first();
            platform::db::Field &mark = staff.fieldByName(QStringLiteral("Bklere9"));
            // Copied before the edit below. The Field reference follows the record, so reading it
            // after setValue would give back the new value instead of the old one.
            const QVariant was = mark.value();
            if (value) {
                staff.edit();
                mark.setValue(*value);
                staff.post();
            }
            return was;
        };
        const QVariant mark = firstOctober(std::nullopt);
        QTemporaryDir saved;
        for (const QString &name : written)
            platform::db::TableFiles::copy(folder, name, saved.path());
        // Has to come after the copies: it empties PERIODES.DB and appends to other saved tables.
        // The tables of the data module are opened after it, so they start out with the new rows.
        addIncentiveHistory(folder);
        for (platform::db::Table *t : tables)
            t->open();
        // Names the open payroll for code that goes by the shared state. It is cleared again at
        // the end of the method, as the sequence leaves no payroll open.
        data::shellState.Stelsel = Payroll;
        {
            // The block ends the form's life before the tables are closed and their files
            // replaced, so no grid is still bound to them at that point.
            TFormETI eti(&main);
            eti.show();
            settle();
            // The preparation as "Prepare ETI data" runs it, both questions answered Yes.
            struct Yes final : returns::EtiPreparationUi
            {
                bool confirm(const QString &) override { return true; }
                void beginStage(const QString &, int) override {}
                void step(const QString &) override {}
                void endStage() override {}
                void letMessagesThrough() override {}
                void showAccountSetup() override {}
            } yes;
            // Calls the preparation directly with an interface that agrees to everything and
            // ignores progress, so neither a question nor a progress window comes up. The form's
            // own handler is not used for this step.
            returns::prepareEtiData(dm, returns::EtiPreparationKind::Full, yes);
            // The open tables may still hold what they read before the preparation wrote its rows;
            // the refresh brings those rows into the grids that are about to be pictured.
            for (platform::db::Table *t : tables)
                t->refresh();
            // Announced before the click that raises it. Added afterwards it would come too late:
            // the message would already have been recorded as unexpected, and the unused entry
            // would silence a later "Done".
            unattended_.expected << QStringLiteral("Done");
            eti.Summarize = true;
            eti.BitBtn5Click();
            eti.Summarize = false;
            const char *const pages[] = {"1-Procedure",   "2-Accounts", "3-Periods",    "4-Employees",
                                         "5-PerPeriod",   "6-Personal", "7-Paysheet",   "8-Summary",
                                         "9-Corrections", "10-Report",  "11-Tutorials", "12-Notice"};
            // The names stand in page order, so pages[0] belongs to page 0 and pages[11] to page
            // 11. A page inserted in the form shifts every name after it and would need an entry
            // in the list.
            for (int page = 0; page < 12; ++page) {
                // Read before the page is made visible, because afterwards every page would count
                // as visible. Only pages that were hidden are hidden again, so the form ends with
                // the tabs it opened with.
                const bool hidden = !eti.PageControl1->isTabVisible(page);
                eti.setPageVisible(page, true);
                eti.PageControl1->setCurrentIndex(page);
                shown(QStringLiteral("FormETI-") + QLatin1String(pages[page]), eti);
                if (hidden)
                    eti.setPageVisible(page, false);
            }
            // The summary's totals, with the progress caption and bar as a long command shows them.
            eti.PageControl1->setCurrentIndex(7);
            // The totals are given by hand, as are the caption and the progress bar, so this state
            // can be pictured without running the long command. Page index 7 is the one named
            // "8-Summary".
            eti.showSummaryTotals({platform::core::Currency(1234.5), platform::core::Currency(1244.0)});
            eti.ProgressLabel->setText(QStringLiteral("Summarize all employees"));
            eti.ProgressLabel->show();
            eti.ProgressBar1->show();
            shown(QStringLiteral("FormETI-8-Summary-Totals"), eti);
            // The current schedule's pass with a minimum wage of 99999, which lists the employee,
            // and "CALC2".
            eti.ProgressLabel->hide();
            eti.ProgressBar1->hide();
            eti.Edit10->setText(QStringLiteral("99999"));
            // The wage in the edit box and the one passed here are both 99999 and have to stay
            // equal, or the picture would show a limit other than the one used for the list in
            // Memo3.
            const returns::EtiPassResult processed =
                returns::processEti(dm, returns::EtiMember::Current, platform::core::Currency(99999));
            eti.Memo3->setPlainText(processed.underMinimumWage.join(QLatin1Char('\n')));
            for (platform::db::Table *t : tables)
                t->refresh();
            // Runs on the refreshed tables, so it works from the rows that the pass above has just
            // written rather than from those read earlier.
            eti.Button1Click();
            shown(QStringLiteral("FormETI-8-Summary-Processed"), eti);
            // "Generate Report" for March, which lists the incentive booked, and its print.
            eti.ComboBoxReportMonth->setCurrentIndex(2);
            eti.Button3->setEnabled(true);
            eti.Button3Click();
            eti.PageControl1->setCurrentWidget(eti.TabSheet10);
            shown(QStringLiteral("FormETI-10-Report-Listed"), eti);
            {
                eti.CDS_ETIRep.append();
                // The report's title takes its period from this record. The combo box counts
                // months from 0, so March is index 2 there, while etiReportPeriod is given the
                // month number 3.
                eti.CDS_ETIRep.fieldByName(QStringLiteral("Label14"))
                    .setAsString(returns::etiReportPeriod(folder, 3));
                eti.CDS_ETIRep.post();
                platform::report::MemoryRowSource rows =
                    returns::etiReportRows(returns::readEtiReportLines(folder));
                platform::report::DatasetSource title(eti.CDS_ETIRep);
                // The row source and the title source are declared before this object, so they are
                // destroyed after it. Keep that order: the report is prepared from the sources
                // through it.
                platform::report::Sources sources;
                sources.add(QString::fromLatin1(returns::kEtiReportSource), rows);
                sources.add(QString::fromLatin1(returns::kEtiReportTitleSource), title);
                platform::report::PreviewWindow preview(
                    platform::report::prepare(returns::etiReport(), sources), &eti);
                preview.setObjectName(QStringLiteral("FR_ETIRep"));
                preview.resize(1020, 730);
                shown(QStringLiteral("FormETI-ReportPreview"), preview);
                // Takes the title record out again once the picture is made, so the form is left
                // with an empty title dataset.
                eti.CDS_ETIRep.emptyDataSet();
            }
            eti.reject();
        }
        data::shellState.Stelsel.clear();
        for (platform::db::Table *t : tables)
            t->close();
        // The tables have been closed just before. Copying over files that are still open could
        // leave a table with cached rows that no longer match its file, or fail outright on some
        // systems.
        for (const QString &name : written)
            platform::db::TableFiles::copy(saved.path(), name, folder);
        // The employee master is not among the copied files, so its one changed field is written
        // back from the value read at the start.
        firstOctober(mark);
        dm.Table12.setIndexName(QStringLiteral("Numeries"));
    }

    // "New UI19 Report" after a calculation of twelve months with a month picked, and "Periods"
    // beside it; the payroll is put back afterwards.
    void ui19Screens(Stage &stage, TTabbedJoernaalDlg &returns)
    {
        TFormdata &dm = *Formdata;
        const QString folder = stage.payroll;
        // Holds only the periods that were missing and had to be added. The clean-up deletes these
        // and no others, so periods that the payroll already had survive.
        QList<int> addedPeriods;
        for (int p = 1; p <= 12; ++p)
            if (!dm.Table6.findKey({p})) {
                // Period 1 is March 2025 and period 12 is February 2026. The end is the first of
                // the next month less one day, which gets month lengths right: for period 12, 1
                // March 2026 less a day is 28 February.
                const QDate begin = QDate(2025, 3, 1).addMonths(p - 1);
                dm.Table6.append();
                dm.Table6.fieldByName(QStringLiteral("Periodenr")).setAsInteger(p);
                dm.Table6.fieldByName(QStringLiteral("Begindatum")).setAsDate(begin);
                dm.Table6.fieldByName(QStringLiteral("Einddatum")).setAsDate(begin.addMonths(1).addDays(-1));
                dm.Table6.post();
                addedPeriods << p;
            }
        int period = 0;
        // Each row of the table is given a single period of its own: row 1 starts and ends with
        // period 1, row 2 with period 2, and so on down to the last row.
        for (returns.Table2.first(); !returns.Table2.eof(); returns.Table2.next()) {
            ++period;
            returns.Table2.edit();
            returns.Table2.fieldByName(QStringLiteral("StartPer")).setAsInteger(period);
            returns.Table2.fieldByName(QStringLiteral("EndPer")).setAsInteger(period);
            returns.Table2.post();
        }
        // Employee fields that are read before the calculation and written back after it. Anything
        // else the calculation changes in the employee's record has to be added here to be undone.
        const QStringList employeeFields{QStringLiteral("WVF"),           QStringLiteral("BBB"),
                                         QStringLiteral("BUIF"),          QStringLiteral("UIF2"),
                                         QStringLiteral("Datum indiens"), QStringLiteral("Datum ontslag"),
                                         QStringLiteral("UIFRedekode"),   QStringLiteral("Diensstatus")};
        const QStringList companyFields{QStringLiteral("TBBB"), QStringLiteral("TBUIF"),
                                        QStringLiteral("TUIF2")};
        const auto values = [](platform::db::Dataset &d, const QStringList &fields) {
            QVariantList out;
            for (const QString &f : fields)
                out << d.fieldByName(f).value();
            return out;
        };
        // The values must be in the same order as the field names, as values() returns them: v[i]
        // goes to fields[i]. It writes to whichever record is current, so the caller first has to
        // move to the right one.
        const auto restore = [](platform::db::Dataset &d, const QStringList &fields, const QVariantList &v) {
            d.edit();
            for (int i = 0; i < fields.size(); ++i)
                d.fieldByName(fields[i]).setValue(v[i]);
            d.post();
        };
        dm.Table12.locate({QStringLiteral("Nommer")}, {7});
        // Taken before WVF is changed two statements further on; otherwise the value set for the
        // picture would be saved and put back as if it had been there from the start.
        const QVariantList employee = values(dm.Table12, employeeFields);
        dm.Table12.edit();
        dm.Table12.fieldByName(QStringLiteral("WVF")).setAsString(QStringLiteral("Geregistreer"));
        dm.Table12.post();
        dm.Tablemagt.first();
        const QVariantList company = values(dm.Tablemagt, companyFields);
        {
            platform::db::Table history(folder, QStringLiteral("TRSAKSIE.DB"));
            history.open();
            // Two rows per period, 24 in all. Account 1 is credited 7280 + 40p, so 7320 in period
            // 1 and 7760 in period 12. Account 12 is debited 72.80 except in period 6, which gives
            // the schedule one month that has wages but no deduction.
            for (int p = 1; p <= 12; ++p)
                for (const auto &[account, debit, credit] :
                     {std::tuple{1, 0.0, 7280.0 + 40 * p}, std::tuple{12, p == 6 ? 0.0 : 72.8, 0.0}}) {
                    history.append();
                    history.fieldByName(QStringLiteral("Klok")).setAsInteger(7);
                    history.fieldByName(QStringLiteral("Periode")).setAsInteger(p);
                    history.fieldByName(QStringLiteral("Rekening")).setAsInteger(account);
                    history.fieldByName(QStringLiteral("Debiet")).setAsFloat(debit);
                    history.fieldByName(QStringLiteral("Krediet")).setAsFloat(credit);
                    // Marks the rows so that the clean-up can delete precisely these by their
                    // reference, whatever else the history holds by then.
                    history.fieldByName(QStringLiteral("Verwysing"))
                        .setAsString(QStringLiteral("UI19SCREEN"));
                    history.post();
                }
        }

        // The text of the box as the form opened. It is set again at the end of the method, since
        // the same form goes on to be pictured on its other pages.
        const QString ceiling = returns.Edit2->text();
        returns.PageControl1->setCurrentWidget(returns.TabSheet6);
        // The calculation ends with this message, so it is announced before the button's handler
        // is called.
        unattended_.expected << QStringLiteral("Finished Calculation");
        returns.BitBtn39Click();
        dm.Table12.locate({QStringLiteral("Nommer")}, {7});
        // Moves to the second row, the one that was given period 2, and double-clicks it. That
        // picks the month for which the declaration below is built.
        returns.Table2.first();
        returns.Table2.next();
        returns.DBGrid13DblClick();
        shown(QStringLiteral("TabbedJoernaalDlg-6-UI19"), returns);
        {
            platform::db::Table employees(folder, QStringLiteral("AANSTEL.DB"));
            employees.open();
            platform::db::Table schedule(folder, QStringLiteral("UI19_schedule.db"));
            schedule.open();
            // Read once from the files, so the declaration and the work schedules are built from
            // the same people and rows.
            const auto people = returns::readUi19People(employees);
            const auto rows = returns::readUi19ScheduleRows(schedule);
            const returns::Ui19Employer employer = returns::readUi19Employer(dm);
            // Month and year are taken from the labels of the form, not from constants, so the
            // printed declaration agrees with the month that was double-clicked.
            const returns::Ui19Declaration declaration =
                returns::ui19Declaration(people, rows, returns.Label99->text(), returns.Label100->text(),
                                         returns.Edit19->text(), employer);
            platform::report::MemoryRowSource lines = returns::ui19DeclarationRows(declaration);
            platform::report::Sources sources;
            sources.add(QString::fromLatin1(returns::kUi19DeclarationSource), lines);
            platform::report::PreviewWindow declarationPreview(
                platform::report::prepare(returns::ui19DeclarationReport(declaration), sources), &returns);
            declarationPreview.setObjectName(QStringLiteral("FR_UI19"));
            declarationPreview.resize(1020, 730);
            shown(QStringLiteral("UI19-Declaration"), declarationPreview);
            for (const returns::Ui19WorkSchedule &work : returns::ui19WorkSchedules(people, rows)) {
                // Every person gets a work schedule, but one picture is enough. The test on the
                // number skips the preview for anyone but employee 7, whose history was filled
                // above.
                if (work.person.number != 7)
                    continue;
                platform::report::MemoryRowSource workLines = returns::ui19WorkScheduleRows(work);
                platform::report::Sources workSources;
                workSources.add(QString::fromLatin1(returns::kUi19WorkScheduleSource), workLines);
                platform::report::PreviewWindow workPreview(
                    platform::report::prepare(returns::ui19WorkScheduleReport(work, employer), workSources),
                    &returns);
                workPreview.setObjectName(QStringLiteral("FR_WorkSched"));
                workPreview.resize(1020, 730);
                shown(QStringLiteral("UI19-WorkSchedule"), workPreview);
            }
        }
        returns.PageControl1->setCurrentWidget(returns.TabSheet7);
        shown(QStringLiteral("TabbedJoernaalDlg-6-Periods"), returns);

        {
            platform::db::Table history(folder, QStringLiteral("TRSAKSIE.DB"));
            history.open();
            // Deletes by the marker through a separate handle. Rows of other sequences carry other
            // references and stay.
            history.deleteWhere(platform::db::where(QStringLiteral("Verwysing")) ==
                                QStringLiteral("UI19SCREEN"));
        }
        returns.Table3.deleteWhere(platform::db::Filter());
        returns.TableSchedule.refresh();
        // The lookup is repeated because the cursor may have moved since. Without a match nothing
        // is written, as restore would otherwise put employee 7's values into some other record.
        if (dm.Table12.locate({QStringLiteral("Nommer")}, {7}))
            restore(dm.Table12, employeeFields, employee);
        dm.Table12.first();
        dm.Tablemagt.first();
        restore(dm.Tablemagt, companyFields, company);
        for (returns.Table2.first(); !returns.Table2.eof(); returns.Table2.next()) {
            returns.Table2.edit();
            returns.Table2.fieldByName(QStringLiteral("StartPer")).clear();
            returns.Table2.fieldByName(QStringLiteral("EndPer")).clear();
            returns.Table2.post();
        }
        returns.Table2.first();
        // Looks each added period up by its key before deleting, so a period that is no longer
        // there is passed over and the current record is not deleted in its place.
        for (int p : addedPeriods)
            if (dm.Table6.findKey({p}))
                dm.Table6.deleteRecord();
        dm.Table6.first();
        returns.Memo5->clear();
        returns.Label99->setText(QStringLiteral("MONTH"));
        returns.Label100->setText(QStringLiteral("YEAR"));
        returns.Edit2->setText(ceiling);
    }

    // "Namibia" of "IRP5 / IT3(a)" after "NAM Verwerk" over a year of employee 7's history, with the
    // names of his funds typed. The history rows, the financial year and the employee's certificate
    // fields are put back afterwards, so that later pictures show them as before.
    void namibianValuesShot(Stage &stage, TTabbedJoernaalDlg &returns)
    {
        TFormdata &dm = *Formdata;
        // The reference of the history rows added here, by which they are found and deleted again
        // at the end.
        const QString marker = QStringLiteral("NAMVOORB");
        const QStringList certificateFields{QStringLiteral("RedeKode"), QStringLiteral("Certificate"),
                                            QStringLiteral("Datum indiens"), QStringLiteral("Datum ontslag")};
        QVariantList employee;
        {
            platform::db::Table master(stage.payroll, QStringLiteral("AANSTEL.DB"));
            master.open();
            master.locate({QStringLiteral("Nommer")}, {7});
            // Appended in the order of certificateFields; the loop at the end writes employee[i]
            // back to certificateFields[i] and relies on that order.
            for (const QString &field : certificateFields)
                employee << master.fieldByName(field).value();
        }
        {
            platform::db::Table history(stage.payroll, QStringLiteral("TRSAKSIE.DB"));
            history.open();
            // Each entry has either a debit or a credit and is written once per period, so the
            // year has 72 rows. Account 1 adds up to 12 × 8500 = 102000 in credit, and account 14
            // to 12 × 425 = 5100 in debit.
            const struct
            {
                int account;
                const char *code;
                double debit, credit;
            } rows[] = {{1, "3601", 0, 8500.00}, {2, "3605", 0, 350.00},  {11, "4101", 1234.55, 0},
                        {12, "4141", 88.50, 0},  {14, "4472", 425.00, 0}, {15, "4474", 150.00, 0}};
            for (int period = 1; period <= 12; ++period)
                for (const auto &r : rows) {
                    history.append();
                    history.fieldByName(QStringLiteral("Periode")).setAsInteger(period);
                    history.fieldByName(QStringLiteral("Klok")).setAsInteger(7);
                    history.fieldByName(QStringLiteral("Rekening")).setAsInteger(r.account);
                    history.fieldByName(QStringLiteral("Verwysing")).setAsString(marker);
                    history.fieldByName(QStringLiteral("Kode")).setAsString(QString::fromLatin1(r.code));
                    history.fieldByName(QStringLiteral("Debiet")).setAsFloat(r.debit);
                    history.fieldByName(QStringLiteral("Krediet")).setAsFloat(r.credit);
                    history.post();
                }
        }
        platform::db::Table &creator = dm.Table45;
        // The table belongs to the data module and may already be in use. It is closed at the end
        // only when it was opened here.
        const bool creatorWasOpen = creator.active();
        if (!creatorWasOpen)
            creator.open();
        creator.first();
        // Must be noted before setYear runs, because setYear appends a record to an empty table.
        // Later it decides between deleting that record and writing the old dates back.
        const bool noCreator = creator.isEmpty();
        const QVariant firstDay = creator.fieldByName(QStringLiteral("FindatumEerste")).value();
        const QVariant lastDay = creator.fieldByName(QStringLiteral("FindatumLaaste")).value();
        // Handles both cases: an empty table gets a new record, otherwise the current one is
        // changed. It is used to set the year for the calculation and again to restore the earlier
        // dates.
        const auto setYear = [&creator](const QVariant &first, const QVariant &last) {
            if (creator.isEmpty())
                creator.append();
            else
                creator.edit();
            creator.fieldByName(QStringLiteral("FindatumEerste")).setValue(first);
            creator.fieldByName(QStringLiteral("FindatumLaaste")).setValue(last);
            creator.post();
        };
        setYear(QDate(2025, 3, 1), QDate(2026, 2, 28));

        // Runs the calculation with empty warning and progress callbacks, so it goes through
        // without reporting to a window. The financial year has to be set beforehand and the
        // history rows have to be on disk.
        returns::computeNamibianCertificates(dm, {.warning = {}, .progress = {}});
        // Comes after the calculation, so the typed names go into the record that the calculation
        // has left as the current one.
        dm.TableNam.edit();
        for (const auto &[field, text] :
             {std::pair{"N4472", "Namib Pensioenfonds"}, std::pair{"R4472", "12/8/2/1234"},
              std::pair{"N4474", "Kalahari Lewensversekering"}, std::pair{"R4474", "LV 0456"}})
            dm.TableNam.fieldByName(QString::fromLatin1(field)).setAsString(QString::fromUtf8(text));
        dm.TableNam.post();
        shown(QStringLiteral("TabbedJoernaalDlg-5-Namibia"), returns);

        // When the table had no record, the one that setYear added is removed; otherwise the two
        // dates read at the start are put back. Either way later pictures of the creator page see
        // the former state.
        if (noCreator)
            creator.deleteRecord();
        else
            setYear(firstDay, lastDay);
        if (!creatorWasOpen)
            creator.close();
        {
            platform::db::Table history(stage.payroll, QStringLiteral("TRSAKSIE.DB"));
            history.open();
            history.deleteWhere(platform::db::where(QStringLiteral("Verwysing")) == marker);
        }
        {
            platform::db::Table master(stage.payroll, QStringLiteral("AANSTEL.DB"));
            master.open();
            master.locate({QStringLiteral("Nommer")}, {7});
            master.edit();
            for (int i = 0; i < certificateFields.size(); ++i)
                master.fieldByName(certificateFields[i]).setValue(employee[i]);
            master.post();
        }
        // The master was changed through a handle of its own, so the data module's tables have to
        // read their rows again. Closed tables are passed over, as they will read the file when
        // they are opened.
        for (platform::db::Table *t : {&dm.Table21, &dm.Table12})
            if (t->active())
                t->refresh();
    }

    // Weeks 1 to 5 from 1 March 2026, posted: the sample employee's wage on pay line 1, which
    // counts for the incentive, 40 hours a week, and the incentive booked in week 4.
    static void addIncentiveHistory(const QString &folder)
    {
        using Values = QList<std::pair<const char *, QVariant>>;
        const auto add = [&folder](const char *table, const Values &values) {
            platform::db::Table t(folder, QString::fromUtf8(table));
            t.open();
            t.append();
            for (const auto &[field, value] : values)
                t.fieldByName(QString::fromUtf8(field)).setValue(value);
            t.post();
        };
        {
            platform::db::Table lines(folder, QStringLiteral("REKENING.DB"));
            lines.open();
            if (lines.locate({QStringLiteral("No")}, {1})) {
                lines.edit();
                lines.fieldByName(QStringLiteral("ETI")).setAsInteger(1);
                lines.post();
            }
        }
        // Removes all periods, so the weekly ones can start at number 1 without meeting the
        // payroll's own periods. The caller has to save PERIODES.DB first, as incentiveWindow
        // does.
        platform::db::TableFiles::deleteRecords(folder, QStringLiteral("PERIODES.DB"));
        for (int week = 1; week <= 5; ++week) {
            // Week 1 ends on 7 March and begins six days earlier, on the 1st. Week 4 ends on 28
            // March; week 5 runs from 29 March to 4 April and so crosses into the next month.
            const QDate end = QDate(2026, 3, 7).addDays(7 * (week - 1));
            add("PERIODES.DB", {{"Periodenr", week},
                                {"Begindatum", end.addDays(-6)},
                                {"Einddatum", end},
                                {"Opdateer", QStringLiteral("JA")}});
            // 1820.00 is 40 hours at the sample employee's rate of 45.50. The hours themselves go
            // into the BSTAAT1.DB row of the same week, so the two must be changed together.
            add("TRSAKSIE.DB", {{"Periode", week}, {"Klok", 7}, {"Rekening", 1}, {"Krediet", 1820.00}});
            add("BSTAAT1.DB", {{"Periode", week},
                               {"Nommer", 7},
                               {"Naam", QStringLiteral("Botha JP")},
                               {"Betaal", QStringLiteral("Betaal")},
                               {"Hoev1", 5.0},
                               {"UreGewerk", 40.0}});
        }
        // A single booking, outside the loop, so weeks 1 to 3 and week 5 have wages without an
        // incentive.
        add("TRSAKSIE.DB", {{"Periode", 4}, {"Klok", 7}, {"Rekening", 24}, {"Debiet", 375.00}});
    }

    // The returns dialog as "&UIF Declaration" and "&IRP5 / IT3a Submissions" show it, then each
    // of its pages and the sub-pages of "IRP5 / IT3(a)", and the reconciliation form.
    void returnsDialog(Stage &stage, TMainForm &main)
    {
        // The Namibian values table, as the data upgrades give every payroll.
        if (!platform::db::TableFiles::exists(stage.payroll, QStringLiteral("NamKodes.DB")))
            platform::db::TableFiles::copy(stage.home, QStringLiteral("NamKodes.DB"), stage.payroll);
        {
            TTabbedJoernaalDlg uif(&main);
            // The page that stays is made current before the others are hidden, so hiding them
            // does not make the control choose another current page on the way.
            uif.PageControl3->setCurrentIndex(6);
            for (int tab : {0, 1, 2, 3, 4, 5, 7, 8})
                uif.PageControl3->setTabVisible(tab, false);
            uif.setWindowTitle(QStringLiteral("UIF Declaration"));
            shown(QStringLiteral("TabbedJoernaalDlg-UIF"), uif);
        }
        {
            TTabbedJoernaalDlg irp5(&main);
            irp5.PageControl3->setCurrentIndex(5);
            irp5.PageControl3->setTabVisible(6, false);
            shown(QStringLiteral("TabbedJoernaalDlg-IRP5"), irp5);
        }
        TTabbedJoernaalDlg returns(&main);
        // Names in page order. The null entry at index 5 marks the page that has sub-pages of its
        // own and is handled at the bottom of the loop; index 6 is dealt with by the branch before
        // the names are used.
        const char *pages[] = {"0-Procedure", "1-Duplicate", "2-History",  "3-TaxCodes", "4-Creator",
                               nullptr,       "6-UIF",       "7-Warnings", "8-TextFiles"};
        for (int page = 0; page < 9; ++page) {
            returns.PageControl3->setCurrentIndex(page);
            if (page == 6) {
                const char *uifPages[] = {"6-UIF", "6-Declaration", "6-OldUI19"};
                // Takes its own pictures and leaves the form on another sub-page, which does no
                // harm because the loop below sets the sub-page each time round. It also has to
                // run first, since the steps below change the month and the buttons.
                ui19Screens(stage, returns);
                for (int sub = 0; sub < 3; ++sub) {
                    returns.PageControl1->setCurrentIndex(sub);
                    if (sub == 1) { // one month chosen and the social-security file built, then more than one
                        // The last entry is a single month; index 0, chosen further down, is the
                        // choice of more than one. Both states are pictured, as the page looks
                        // different in each.
                        returns.ComboBox1->setCurrentIndex(returns.ComboBox1->count() - 1);
                        returns.ComboBox1Click();
                        returns.BitBtn23Click();
                        // The two buttons are enabled by hand, so the picture shows them as they
                        // are when a file is ready.
                        returns.BitBtn22->setEnabled(true);
                        returns.BitBtn25->setEnabled(true);
                    }
                    shown(QStringLiteral("TabbedJoernaalDlg-") + QLatin1String(uifPages[sub]), returns);
                    if (sub == 1) {
                        returns.ComboBox1->setCurrentIndex(0);
                        returns.ComboBox1Click();
                        shown(QStringLiteral("TabbedJoernaalDlg-6-Declaration-MultiMonth"), returns);
                    }
                }
                {
                    platform::report::MemoryRowSource rows = returns::uifReportRows(Formdata->Table12);
                    platform::report::Sources sources;
                    sources.add(QString::fromLatin1(returns::kUifReportSource), rows);
                    platform::report::PreviewWindow report(
                        platform::report::prepare(returns::uifReport(), sources), &returns);
                    report.setObjectName(QStringLiteral("FR_WVFverslag"));
                    report.resize(1020, 730); // the preview's own height is taller than the screen
                    shown(QStringLiteral("FR_WVFverslag"), report);
                }
                // Page 6 is finished here. Without this the general branch below would picture it
                // once more under its own entry in the list.
                continue;
            }
            if (pages[page]) {
                shown(QStringLiteral("TabbedJoernaalDlg-") + QLatin1String(pages[page]), returns);
                if (page == 2) { // the history filtered on period 1
                    returns.Edit6->setText(QStringLiteral("1"));
                    // The click applies the filter and the second click, after the picture, takes
                    // it off, so the history is shown in full again on this form.
                    returns.CheckBox2->click();
                    shown(QStringLiteral("TabbedJoernaalDlg-2-History-Filtered"), returns);
                    returns.CheckBox2->click();
                }
                continue;
            }
            const char *subPages[] = {"5-Certificate", "5-ETI", "5-Namibia"};
            for (int sub = 0; sub < 3; ++sub) {
                returns.PageControl2->setCurrentIndex(sub);
                // The last sub-page needs sample values first, and namibianValuesShot takes its
                // picture itself. The other two are pictured as they stand.
                if (sub == 2)
                    namibianValuesShot(stage, returns);
                else
                    shown(QStringLiteral("TabbedJoernaalDlg-") + QLatin1String(subPages[sub]), returns);
            }
        }
        unattended_.expected << QStringLiteral("Done");
        TFormRekon reconciliation(&returns);
        shown(QStringLiteral("FormRekon"), reconciliation, QSize(981, 655));
        // The list and the panel lie over the grid and the figures on purpose.
        QList<QPair<QString, QString>> over;
        // Names each widget that the list and the panel may cover, giving 12 pairs, with the panel
        // over the list added as the 13th. The callback gets them with the two pictures in which
        // something lies on top.
        for (const char *below :
             {"DBGrid1", "Figures", "LabelBegin", "DBLookupBegin", "LabelEnd", "DBLookupEnd"}) {
            over << qMakePair(QStringLiteral("Memo1"), QString::fromLatin1(below));
            over << qMakePair(QStringLiteral("Panel2"), QString::fromLatin1(below));
        }
        over << qMakePair(QStringLiteral("Panel2"), QStringLiteral("Memo1"));
        reconciliation.Button1Click();
        shown(QStringLiteral("FormRekon-Names"), reconciliation, QSize(981, 655), {}, over);
        reconciliation.Button1Click();
        // The text is produced by the same function that words the message elsewhere, from one
        // sample entry, so the picture follows any change of wording.
        reconciliation.Memo3->setPlainText(
            returns::uncodedTransactionsMessage({QStringLiteral("3,7,1")}).join(u'\n'));
        reconciliation.showPanel();
        shown(QStringLiteral("FormRekon-Panel"), reconciliation, QSize(981, 655), {}, over);
        reconciliation.reject();
    }

    void walk(Stage &stage)
    {
        {
            TLaai splash(commandLine());
            splash.Progress->setRange(0, 100);
            splash.Progress->setValue(40);
            shown(QStringLiteral("Laai"), splash, QSize(789, 147));
        }

        // The first showing runs the start-up sequence, which ends with the update check's outcome.
        const auto savedStartUp = MainFormStartUp;
        // The start-up is a replaceable hook. It is set before the main window is built and put
        // back after the first showing, so the sequence runs for that picture and not for later
        // showings.
        MainFormStartUp = RunStartUpSequence;
        TMainForm main(commandLine());
        MainForm = &main;
        // Set after the window is built and before it is shown, so the first showing and all forms
        // after it use the language of this walk.
        platform::ui::setEnglish(english_);
        main.show();
        shown(QStringLiteral("MainForm-FirstShowing"), main, QSize(1020, 730));
        MainFormStartUp = savedStartUp;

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
            // Picks the row by its text and not by its position, because the list also holds the
            // other payroll folder. The picture before it shows the dialog with nothing chosen by
            // the walk.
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
            // The user table is closed before it is pointed at another folder. It now reads NUUT,
            // where the user still has the initial password, so the login dialog shows that case.
            Formdata->Tablewagwd.close();
            Formdata->Tablewagwd.setDatabaseName(stage.fresh);
            TPasswordDlg login(&main);
            shown(QStringLiteral("PasswordDlg-InitialPassword"), login);
        }
        // Back to the sample payroll; without this the user form that follows would list the users
        // of NUUT.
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
                // Moves on through the wizard's own handler, so each page is entered with whatever
                // preparation that handler does.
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
            // Runs the check on the row selected above. The first error is then selected if there
            // is one; a check without errors leaves the list empty and the guard skips the
            // selection.
            checker.CheckButtonClick();
            if (checker.Errors->topLevelItemCount() > 0)
                checker.Errors->topLevelItem(0)->setSelected(true);
            shown(QStringLiteral("MainFormChecker-Checked"), checker);
            // Leaves the main window without an open payroll, so that the next forms start from
            // the same state as before the check.
            main.SetStelsel(QString());
        }
        {
            // The two tables are opened for this form and closed right after it, so the sequences
            // that follow decide for themselves what is open.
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
            // The timer's handler is called directly, so the picture does not depend on how long
            // the timer would take. The file in the list is added by hand, as no year-end is run
            // here.
            yearEnd.Timer1Timer();
            yearEnd.ListBox1->addItem(platform::core::joinPath(stage.payroll, QStringLiteral("REKON.DB")));
            shown(QStringLiteral("JaarafsDlg-FilesNotInUse"), yearEnd);
            main.SetStelsel(QString());
        }
        {
            TFormUpgradeStatus upgrade;
            // Drives the form through the interface that an upgrade uses. The picture shows it
            // after one step of two payrolls and one step of four records.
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
            // The black list: its three pages, a person being typed on the first.
            TFormSwartlys blackList(&main);
            blackList.EditID->setText(QStringLiteral("7502025008086"));
            blackList.EditVan->setText(QStringLiteral("Mokoena"));
            blackList.EditNaam->setText(QStringLiteral("Thabo Johannes"));
            blackList.EditRede->setText(QStringLiteral("Diefstal van gereedskap"));
            blackList.EditKontak->setText(QStringLiteral("Anna"));
            const char *pages[] = {"FormSwartlys-1-InvoerEnUitvoer", "FormSwartlys-2-Lys",
                                   "FormSwartlys-3-Toets"};
            // One listed person for the grid, and the look-up of that number.
            blackList.Table1.append();
            blackList.Table1.fieldByName(QStringLiteral("IDNommer"))
                .setAsString(QStringLiteral("6001015009087"));
            blackList.Table1.fieldByName(QStringLiteral("Van")).setAsString(QStringLiteral("Du Toit"));
            blackList.Table1.fieldByName(QStringLiteral("Vollename"))
                .setAsString(QStringLiteral("Jan Pieter"));
            blackList.Table1.fieldByName(QStringLiteral("Rede")).setAsString(QStringLiteral("Afwesig"));
            blackList.Table1.fieldByName(QStringLiteral("DatumGelys")).setAsDate(QDate(2026, 3, 15));
            blackList.Table1.post();
            // The same number as in the row posted just above, so the check finds that person and
            // the test page shows a match.
            blackList.EditToets->setText(QStringLiteral("6001015009087"));
            blackList.ButtonCheckClick();
            for (int p = 0; p < 3; ++p) {
                blackList.PageControl1->setCurrentIndex(p);
                shown(QLatin1String(pages[p]), blackList);
            }
        }
        // These sequences work on one payroll in turn. Rows that one adds and does not remove,
        // such as the ledger entries of paySheetDialogs and the leave rows of leaveFile, are there
        // for the later ones, so a change of order can change pictures.
        paySheet(stage, main);
        clockScreen(stage, main);
        processingWizard(stage);
        taxAdjustment(stage);
        skillsLevy();
        employeeMaster(stage, main);
        paySheetDialogs(stage, main);
        leaveFile(stage, main);
        addEmployeeWizard(main);
        backupWizard(main);
        reprints(stage, main);
        reportCriteria(stage, main);
        excelExport(main);
        pieceWorkUploads(stage, main);
        {
            // "Format of Imports" of the pay sheet's "Import" menu.
            TFormImportFormat formats(&main);
            shown(QStringLiteral("FormImportFormat"), formats, QSize(687, 465));
            // Scrolled to the special import's example at the end.
            formats.Memo5->moveCursor(QTextCursor::End);
            formats.Memo5->ensureCursorVisible();
            shown(QStringLiteral("FormImportFormat-2-End"), formats, QSize(687, 465));
        }
        {
            TFormAvailableNumbers available(&main);
            shown(QStringLiteral("FormAvailableNumbers"), available);
        }
        {
            TFormWageRun wageRun;
            shown(QStringLiteral("FormWageRun"), wageRun);
        }
        // Replaces the periods and the history for a while and puts the saved files back, so the
        // returns that follow find the tables as the earlier sequences left them.
        incentiveWindow(main);
        returnsDialog(stage, main);
        companySetup(main);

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

    // The first clock screen on each of its pages, its tables open as the main window's clock
    // button leaves them, over the pay sheet's employee with a day's punches and the register of
    // the period.
    void clockScreen(Stage &stage, TMainForm &main)
    {
        TFormdata &dm = *Formdata;
        // Holds only the tables that were closed on entry. They are closed again at the end, while
        // tables that an earlier sequence left open stay as they were.
        std::vector<platform::db::Table *> opened;
        for (platform::db::Table *t : {&dm.Tablemagt, &dm.Table6, &dm.Table16, &dm.Table4, &dm.Table27})
            if (!t->active()) {
                t->open();
                opened.push_back(t);
            }
        dm.Table16.first();
        {
            // Two punches on 2 March 2026, in at 7:02 and out at 16:58, written to the table in
            // the home folder. The employee number is stored as text in this table.
            platform::db::Table punches(stage.home, QStringLiteral("Data.db"));
            punches.open();
            for (const auto &[time, status] :
                 {std::pair{QTime(7, 2), "IN"}, std::pair{QTime(16, 58), "OUT"}}) {
                punches.append();
                punches.fieldByName(QStringLiteral("Datum")).setAsDate(QDate(2026, 3, 2));
                punches.fieldByName(QStringLiteral("Tyd")).setAsTime(time);
                punches.fieldByName(QStringLiteral("Magneetnr")).setAsString(QStringLiteral("7"));
                punches.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Botha JP"));
                punches.fieldByName(QStringLiteral("Status")).setAsString(QString::fromLatin1(status));
                punches.post();
            }
        }
        {
            // "Import CSV File Format" of the first clock screen.
            TFormImportFormatForm3800P format(&main);
            shown(QStringLiteral("ImportFormatForm3800P"), format, format.size());
        }
        const auto savedToday = TForm3800P::today;
        // A fixed day makes the pictures the same whenever they are taken. The hook is static and
        // so shared by all clock forms, which is why the former function is put back at the end.
        TForm3800P::today = [] { return QDate(2026, 3, 15); };
        {
            TForm3800P clock(&main);
            clock.show();
            // Called after the form is shown and before its pages are pictured, so the worker
            // register is in place; the cursor then goes to its first record.
            clock.ResetWorkerRegisterClick();
            Formdata->TableRegister.first();
            // The day's punches packed for the employee.
            for (const auto &[time, status] :
                 {std::pair{QTime(7, 2), "IN"}, std::pair{QTime(16, 58), "OUT"}}) {
                // The same two times as in the punch table, entered directly in the detail table,
                // because the command that packs punches is not run here. This table names the
                // employee in Clockno.
                platform::db::Table &detail = dm.Tableklokdetail;
                detail.append();
                detail.fieldByName(QStringLiteral("Datum")).setAsDate(QDate(2026, 3, 2));
                detail.fieldByName(QStringLiteral("Tyd")).setAsTime(time);
                detail.fieldByName(QStringLiteral("Clockno")).setAsString(QStringLiteral("7"));
                detail.fieldByName(QStringLiteral("Status")).setAsString(QString::fromLatin1(status));
                detail.post();
            }
            for (int p = 0; p < TForm3800P::PageCount; ++p) {
                clock.PageControl1->setCurrentIndex(p);
                shown(QStringLiteral("Form3800P-%1-").arg(p + 1) +
                          clock.PageControl1->tabText(p).remove(QLatin1Char(' ')),
                      clock, QSize(1000, 700));
            }
            // The holiday account list, shown while holiday hours are kept apart.
            clock.PageControl1->setCurrentIndex(TForm3800P::GeneralSetupPage);
            // The tick brings up the account list and stays on for the pictures after it; the
            // second click near the end takes it off before the form closes.
            clock.CheckBox9->click();
            clock.HolidayAccountBox->setCurrentIndex(3);
            shown(QStringLiteral("Form3800P-6-GeneralSetup-HolidayAccount"), clock, QSize(1000, 700));
            // The allowance example and the two help texts of the work procedures, shown.
            clock.BitBtn22Click();
            // The handler called just before shows the example and the same call after the picture
            // hides it, so the next page is seen without it. The two help texts below work the
            // same way.
            shown(QStringLiteral("Form3800P-6-GeneralSetup-Allowance"), clock, QSize(1000, 700));
            clock.BitBtn22Click();
            clock.PageControl1->setCurrentIndex(TForm3800P::ProcedurePage);
            clock.WorkProceduresClick();
            shown(QStringLiteral("Form3800P-1-Procedure-Help"), clock, QSize(1000, 700));
            clock.WorkProceduresClick();
            clock.PageControl1->setCurrentIndex(TForm3800P::AttendancePage);
            clock.Step9HelpClick();
            shown(QStringLiteral("Form3800P-4-Attendance-Help"), clock, QSize(1000, 700));
            clock.Step9HelpClick();
            // The counter's hidden button, once "Reset the counter" showed it.
            clock.PageControl1->setCurrentIndex(TForm3800P::ClockDataPage);
            clock.ResettheCounterClick();
            shown(QStringLiteral("Form3800P-2-ClockData-ResetCounter"), clock, QSize(1000, 700));
            // The import menu and the menus of the punch and pay-sheet grids.
            for (QMenu *menu : {clock.ImportMenu, clock.PunchMenu, clock.PaySheetMenu}) {
                // popup() returns at once, whereas exec() would wait until someone chooses an
                // entry. The menu is pictured as a window of its own and then hidden, so it does
                // not cover the next one.
                menu->popup(clock.mapToGlobal(QPoint(40, 200)));
                shown(QStringLiteral("Form3800P-Menu-") + menu->objectName(), *menu);
                menu->hide();
            }
            {
                TFormAttendanceOptions options(&clock); // the range of "Detail"
                options.show();
                shown(QStringLiteral("FormAttendanceOptions"), options);
                options.close();
            }
            clock.CheckBox9->click();
            clock.close();
        }
        TForm3800P::today = savedToday;
        for (platform::db::Table *t : opened)
            t->close();
    }

    // The processing wizard on each of its pages over the pay sheet's employee, its tables open as
    // the pay sheet leaves them; "Keuse" also with leave by hours ticked.
    void processingWizard(Stage &stage)
    {
        TFormdata &dm = *Formdata;
        for (platform::db::Table *t :
             {&dm.Tablemagt, &dm.Table6, &dm.Table16, &dm.Table12, &dm.Table4, &dm.Table1})
            t->open();
        dm.Tablemagt.first();
        // Makes the employee master follow the current pay-sheet record. The link is cleared at
        // the end, or later forms would see only the linked employee in Table12.
        dm.linkEmployeeMasterToPaySheet();
        data::shellState.Stelsel = Payroll;
        {
            TVerwerkWizForm wizard;
            wizard.show();
            settle();
            for (int page = 0; page < wizard.NB->count(); ++page) {
                wizard.NB->setCurrentIndex(page);
                shown(QStringLiteral("VerwerkWizForm-%1-").arg(page + 1) + wizard.currentPage(), wizard,
                      QSize(387, 483));
            }
            // Index 2 is the third page, named "Keuse". The box is ticked for one picture and
            // cleared again before the wizard is rejected.
            wizard.NB->setCurrentIndex(2);
            wizard.CheckBox1->setChecked(true);
            shown(QStringLiteral("VerwerkWizForm-3-Keuse-LeaveByHours"), wizard, QSize(387, 483));
            wizard.CheckBox1->setChecked(false);
            wizard.reject();
        }
        // The period summary as the report criteria open it, its main summary and per employee,
        // and the coin analysis of the wizard's reports.
        {
            // The summary form takes its kind from these two shared values, so they are set before
            // it is constructed: 0 and 1 for the main summary, 1 and 2 for the one per employee.
            // Both return to 0 afterwards.
            data::shellState.CallerCode = 0;
            data::shellState.ReportChoice = 1;
            TFormOpsom summary;
            shown(QStringLiteral("FormOpsom-Main"), summary, summary.size());
            summary.accept();
        }
        {
            data::shellState.CallerCode = 1;
            data::shellState.ReportChoice = 2;
            TFormOpsom summary;
            shown(QStringLiteral("FormOpsom-Employee"), summary, summary.size());
            summary.accept();
            data::shellState.CallerCode = 0;
            data::shellState.ReportChoice = 0;
        }
        {
            // The coin analysis of the cash payee over the work groups chosen on the wizard.
            dm.Tablemagt.edit();
            dm.Tablemagt.fieldByName(QStringLiteral("BWspan")).setAsString(QStringLiteral("Boord"));
            dm.Tablemagt.fieldByName(QStringLiteral("EWspan")).setAsString(QStringLiteral("Pakstoor"));
            dm.Tablemagt.post();
            // Makes employee 7 a cash payee, so the coin analysis has someone to count for. If the
            // employee is missing the record is left alone and the form is pictured regardless.
            if (dm.Table16.locate({QStringLiteral("Nommer")}, {7})) {
                dm.Table16.edit();
                dm.Table16.fieldByName(QStringLiteral("Betaalmetode"))
                    .setAsString(QStringLiteral("Kontantuitbetaling"));
                dm.Table16.post();
            }
            TKleingeldform coins;
            shown(QStringLiteral("Kleingeldform"), coins, coins.size());
            coins.accept();
        }
        // Undoes the link made at the start, so Table12 again runs over all employees.
        dm.Table12.clearMasterLink();
        data::shellState.Stelsel.clear();
    }

    // The tax adjustment screen as the pay sheet's command opens it, and with the report of a
    // current-year run in its view.
    void taxAdjustment(Stage &)
    {
        TFormdata &dm = *Formdata;
        for (platform::db::Table *t : {&dm.Tablemagt, &dm.Table6, &dm.Table16, &dm.Table12, &dm.Table1})
            t->open();
        dm.Tablemagt.first();
        dm.Table16.first();
        dm.linkEmployeeMasterToPaySheet();
        {
            TFormherstel form;
            shown(QStringLiteral("Formherstel"), form, QSize(1013, 728));
            {
                // A block as a run writes it, without changing the pay sheet.
                using payrun::AdjustmentReport;
                // Writes a report file into the payroll folder with the same line builders that a
                // run uses. When the file cannot be opened the block is left out, and the form
                // then shows whatever its button finds.
                AdjustmentReport report;
                QString error;
                if (report.open(dm.payrollFolder(), &error)) {
                    report.write(AdjustmentReport::employeeLine(1, QStringLiteral("Adams J")));
                    report.write(AdjustmentReport::countsLine(92, 3, 92, 3));
                    report.write(AdjustmentReport::factorLine());
                    for (int i = 1; i <= 20; ++i)
                        report.write(i == 11 || i == 12 ? AdjustmentReport::shortAccountLine(i, 4366.16, 0, 0)
                                                        : AdjustmentReport::accountLine(i, i == 1 ? 40000 : 0,
                                                                                        i == 1 ? 20000 : 0,
                                                                                        i <= 10 ? 100 : 0));
                    report.write(
                        AdjustmentReport::taxableLine(60000, 2025, 40, 12, QStringLiteral("R.S.A.")));
                    report.write(AdjustmentReport::annualEquivalentLine());
                    report.write(AdjustmentReport::taxLine(QStringLiteral("Geregistreer"), 6549.25, 4366.16));
                    for (const QString &line : AdjustmentReport::explanationLines())
                        report.write(line);
                    report.write(AdjustmentReport::asterisks());
                    // 2183.09 is the tax of 6549.25 less the 4366.16 given two builders earlier.
                    // The figures are fixed text values, so changing one means working out the
                    // others again.
                    report.write(AdjustmentReport::creditLine(0, 0, 2183.09, QLatin1Char('.')));
                }
            }
            // No run has been made on this form, so the button that shows the report is enabled by
            // hand before its handler is called.
            form.Button1->setEnabled(true);
            form.Button1Click();
            shown(QStringLiteral("Formherstel-Report"), form, QSize(1013, 728));
            form.reject();
        }
        dm.Table12.clearMasterLink();
    }

    // The reprints of the text statements: two dated copies, the first shown, then a part of it
    // selected; and a payroll folder without copies.
    void reprints(Stage &stage, TMainForm &main)
    {
        payslips::StatementValues v;
        v.firmaNaam = Company;
        v.bPerDatum = QDate(2026, 3, 1);
        v.ePerDatum = QDate(2026, 3, 31);
        v.nommer = 7;
        v.naam = QStringLiteral("Botha JP");
        v.werkspan = QStringLiteral("Oes");
        // The amounts are worked out beforehand: 45.50 × 160 = 7280 and 68.25 × 6 = 409.50,
        // together the total of 7689.50. Deductions of 412.60 and 76.90 give 489.50, which leaves
        // 7200 net. Nothing here recalculates them.
        v.lines[0] = {QStringLiteral("Basiese loon"), 45.5, 160, 7280, QStringLiteral("Belasting"), 412.6, 0};
        v.lines[1] = {QStringLiteral("Oortyd"), 68.25, 6, 409.5, QStringLiteral("WVF"), 76.9, 0};
        v.totVerd = 7689.5;
        v.totAft = 489.5;
        v.netto = 7200;
        v.nKleing = 7200;
        v.posbenaming = QStringLiteral("Trekkerdrywer");
        const payslips::StatementOptions options{.english = english_};
        QStringList a5 = payslips::textStatementA5Lines(v, options);
        // Only the number and name change, so the first copy holds two statements with equal
        // amounts, for employees 7 and 8. The first one's lines have already been made and are not
        // affected.
        v.nommer = 8;
        v.naam = QStringLiteral("Dlamini S");
        a5 += payslips::textStatementA5Lines(v, options);
        // The second copy is of another kind, an hours envelope, made from the values as they now
        // stand, that is for employee 8.
        const QStringList copies[] = {a5, payslips::hoursEnvelopeA5Lines(v, options)};
        QStringList written;
        for (int n = 0; n < 2; ++n) {
            // Gives 202603151.bbs and 202603152.bbs: a date followed by a sequence number. The
            // files have to exist before the form is built, since it lists the copies in the
            // folder.
            const QString path =
                platform::core::joinPath(stage.payroll, QStringLiteral("20260315%1.bbs").arg(n + 1));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(platform::core::encodeLines(copies[n]));
            written << path;
        }
        {
            THerdrukForm form(stage.payroll, {}, &main);
            shown(QStringLiteral("HerdrukForm"), form);
            // Blocks count from 0. The selection runs from the start of block 2 to the start of
            // block 9, so blocks 2 to 8 are marked, seven lines. KeepAnchor holds the first end in
            // place while the cursor moves.
            QTextCursor cursor(form.View->document()->findBlockByNumber(2));
            cursor.setPosition(form.View->document()->findBlockByNumber(9).position(),
                               QTextCursor::KeepAnchor);
            form.View->setTextCursor(cursor);
            form.View->setFocus();
            shown(QStringLiteral("HerdrukForm-Selected"), form);
        }
        // The copies lie in the payroll folder that later sequences use, so they are removed once
        // both pictures are taken.
        for (const QString &path : written)
            QFile::remove(path);
        {
            QTemporaryDir empty;
            THerdrukForm form(empty.path(), {}, &main);
            shown(QStringLiteral("HerdrukForm-Empty"), form);
        }
    }

    // The skills-levy settings over the payroll's pay lines, without a skills.ini.
    // The report criteria dialog of each report item, its tables open as the item opens them, over
    // the employee of the employee master's screens and the payroll's first period.
    void reportCriteria(Stage &stage, TMainForm &main)
    {
        TFormdata &dm = *Formdata;
        {
            platform::db::Table company(stage.payroll, QStringLiteral("FIRMA.DB"));
            company.open();
            company.first();
            company.edit();
            // Narrows the criteria to period 1, accounts 1 to 20 and employee 7. They are written
            // through a separate handle, which is why the data module's tables are refreshed after
            // being opened.
            for (const char *field : {"BPeriode", "EPeriode", "BRek"})
                company.fieldByName(QString::fromLatin1(field)).setAsInteger(1);
            company.fieldByName(QStringLiteral("ERek")).setAsInteger(20);
            company.fieldByName(QStringLiteral("BKlok")).setAsInteger(7);
            company.fieldByName(QStringLiteral("EKlok")).setAsInteger(7);
            company.post();
        }
        for (platform::db::Table *t : {&dm.Table21, &dm.Table1, &dm.Tablemagt, &dm.Table12, &dm.Table6}) {
            t->open();
            t->refresh();
        }
        dm.detachEmployeeMaster();
        // The master has just been detached from the pay sheet; with the link in place the
        // criteria dialogs would be limited to one employee. The refresh makes the new order take
        // effect on current data.
        dm.Table12.setIndexName(QStringLiteral("SNumeries"));
        dm.Table12.refresh();
        for (int choice = 1; choice <= 6; ++choice) {
            // The dialog takes its variant from this shared value, so it is set before the form is
            // constructed. One dialog is made and dropped for each of the six report items.
            data::shellState.ReportChoice = choice;
            TFormkrit criteria(&main);
            shown(QStringLiteral("Formkrit-%1").arg(choice), criteria, QSize(384, 392));
            criteria.reject();
        }
        // The detail report over two posted weeks of the employee, before and after its totals.
        {
            platform::db::Table history(stage.payroll, QStringLiteral("TRSAKSIE.DB"));
            history.open();
            // 40 hours at 45.50 make 1820.00. The 4.5 hours are paid at one and a half times that:
            // 4.5 × 68.25 = 307.125, rounded to 307.13. Both rows carry 45.50 as their rate.
            const struct
            {
                int period;
                double quantity, debit;
            } rows[] = {{1, 40, 1820.00}, {1, 4.5, 307.13}};
            for (const auto &r : rows) {
                history.append();
                history.fieldByName(QStringLiteral("Periode")).setAsInteger(r.period);
                history.fieldByName(QStringLiteral("Klok")).setAsInteger(7);
                history.fieldByName(QStringLiteral("Rekening")).setAsInteger(1);
                history.fieldByName(QStringLiteral("Datum")).setAsDate(QDate(2026, 3, 27));
                history.fieldByName(QStringLiteral("Verwysing")).setAsString(QStringLiteral("POS"));
                history.fieldByName(QStringLiteral("Beskrywing")).setAsString(QStringLiteral("Basiese loon"));
                history.fieldByName(QStringLiteral("Hoev")).setAsFloat(r.quantity);
                history.fieldByName(QStringLiteral("Tarief")).setAsFloat(45.5);
                history.fieldByName(QStringLiteral("Debiet")).setAsFloat(r.debit);
                history.fieldByName(QStringLiteral("Bygewerk")).setAsString(QStringLiteral("Anna"));
                history.post();
            }
        }
        data::shellState.ReportChoice = 3;
        {
            TFormdetail detail(&main);
            shown(QStringLiteral("Formdetail"), detail, QSize(800, 540));
            detail.SpeedButton1Click();
            shown(QStringLiteral("Formdetail-totals"), detail, QSize(800, 540));
            detail.reject();
        }
        // The summary per account of the employee's basic wage over those weeks.
        data::shellState.ReportChoice = 4;
        {
            // Limits the employee master to number 7 for the summary. Table12 is shared by all
            // sequences, so the filter is switched off and emptied again before the tables are
            // closed.
            dm.Table12.setFilter(platform::db::where(QStringLiteral("Nommer")).between(7, 7));
            dm.Table12.setFiltered(true);
            // Stores the summary rows and returns their total. It runs before the window is built,
            // so the window opens over rows that already exist, and the total shown is the one
            // that belongs to them.
            const reports::Currency total =
                reports::storeAccountSummary(dm, {1, QStringLiteral("Basiese Loon")}, {1, 1});
            TFormOpsomRek window(&main);
            window.Edit1->setText(platform::core::formatFixed(total.toDouble(), 2, 13));
            window.Label6->setText(QStringLiteral("Basiese Loon"));
            shown(QStringLiteral("FormOpsomRek"), window, QSize(700, 500));
            window.reject();
            dm.Table12.setFiltered(false);
            dm.Table12.setFilter(platform::db::Filter());
        }
        data::shellState.ReportChoice = 0;
        for (platform::db::Table *t : {&dm.Table21, &dm.Table1, &dm.Tablemagt, &dm.Table12, &dm.Table6})
            t->close();
    }

    // The Excel export window idle, choosing the periods (the first one in both boxes) over its
    // buttons, and exporting.
    void excelExport(TMainForm &main)
    {
        TFormExcelExport form(&main);
        shown(QStringLiteral("FormExcelExport"), form, QSize(632, 142));
        form.Button1Click();
        // The dataset has to be in edit mode before the two periods can be set. They are not
        // posted, so the picture shows the boxes as they are while someone is still choosing.
        form.DS_Datums.edit();
        form.CDS_Datum.fieldByName(QStringLiteral("BeginPer")).setAsInteger(1);
        form.CDS_Datum.fieldByName(QStringLiteral("EindPer")).setAsInteger(1);
        shown(QStringLiteral("FormExcelExport-periods"), form, QSize(632, 142), {},
              {{QStringLiteral("Panel2"), QStringLiteral("Button1")},
               {QStringLiteral("Panel2"), QStringLiteral("Button3")}});
        // No export is started: the panels are swapped and the bar is set to 4 of 10 by hand, to
        // show the window as it looks during one.
        form.Panel2->hide();
        form.Panel1->show();
        form.ProgressBar1->setRange(0, 10);
        form.ProgressBar1->setValue(4);
        shown(QStringLiteral("FormExcelExport-exporting"), form, QSize(632, 142));
        form.reject();
    }

    // "Import From Cloud": the upload log of the payroll and period listed from its local copy,
    // as after a fetch that did not reach the server (no server is set up here).
    void pieceWorkUploads(Stage &stage, TMainForm &main)
    {
        platform::db::Table firma(stage.payroll, QStringLiteral("FIRMA.DB"));
        firma.open();
        firma.first();
        // The log's name depends on the payroll folder and on the current period in the company
        // record, so it is asked of the same function that the window relies on. A fixed name
        // would be missed as soon as the period changed.
        const QString log = QDir(stage.payroll)
                                .filePath(reports::pieceWorkLogName(
                                    stage.payroll, firma.fieldByName(QStringLiteral("Periode")).asInteger()));
        firma.close();
        const QString customer = QDir(stage.home).filePath(reports::UploadFolderFile);
        {
            QFile f(customer);
            if (f.open(QIODevice::WriteOnly))
                f.write("KLANT7\r\n");
        }
        {
            QFile f(log);
            // Only the first line has a plain file name, a comma and a text. The others lack the
            // comma, lack the name or name a path, so the picture also shows what the window makes
            // of such lines.
            if (f.open(QIODevice::WriteOnly))
                f.write("pw0307.csv,10:12 uploaded\r\npw.csv\r\n,x\r\n../pw.csv,x\r\n");
        }
        // No server is set up, so the window is bound to report this; announcing it keeps it out
        // of the result.
        unattended_.expected << QStringLiteral(
            "Problem connecting with server. Please check internet connection.");
        {
            TFormKorvelBoerPiecework window(&main);
            shown(QStringLiteral("FormKorvelBoerPiecework"), window, QSize(353, 372));
            window.ListBox1->setCurrentRow(0);
            shown(QStringLiteral("FormKorvelBoerPiecework-chosen"), window, QSize(353, 372));
            window.reject();
        }
        // Turns the rule round: an announced message that did not come is reported too. The
        // exchange empties the list in the same step, so a leftover cannot silence an equal text
        // in a later sequence.
        for (const QString &missing : std::exchange(unattended_.expected, {}))
            unattended_.shown << QStringLiteral("FormKorvelBoerPiecework: not shown: ") + missing;
        // Both files would change how later screens see the home and payroll folders, so they go
        // as soon as the window is closed.
        QFile::remove(customer);
        QFile::remove(log);
    }

    void skillsLevy()
    {
        TSkillsForm skills;
        shown(QStringLiteral("SkillsForm"), skills, skills.size());
        skills.reject();
    }

    // The employee master form on each of its pages, its tables open as the main window's
    // employee command opens them, with one employee whose identity number and date of birth
    // disagree, so the warning shows.
    void employeeMaster(Stage &stage, TMainForm &main)
    {
        TFormdata &dm = *Formdata;
        // A row on each personnel page and in the positions, so their grids show dates and
        // numbers.
        {
            // Writes through a handle of its own for each row, like the helper in Stage. The data
            // module's tables are opened after these rows are in, so their grids show them.
            const auto add = [&](const char *table,
                                 std::initializer_list<std::pair<const char *, QVariant>> values) {
                platform::db::Table t(stage.payroll, QString::fromUtf8(table));
                t.open();
                t.append();
                for (const auto &[field, value] : values)
                    t.fieldByName(QString::fromUtf8(field)).setValue(value);
                t.post();
            };
            add("AANSTEL1.DB", {{"Kloknr", 7},
                                {"Onderwerp", QStringLiteral("Rybewys")},
                                {"Besonderhede", QStringLiteral("Kode 10")}});
            add("PligVer.DB", {{"No", 7}, {"Plig", QStringLiteral("Hou die stoor skoon")}});
            add("VORDER.DB", {{"KlokNr", 7},
                              {"Datum", QDate(2023, 3, 1)},
                              {"Posnaam", QStringLiteral("Voorman")},
                              {"Uurtarief", 52.75},
                              {"Opmerking", QStringLiteral("Bevorder")}});
            add("KURSUSSE.DB", {{"KlokNr", 7},
                                {"Kursusbeskrywing", QStringLiteral("Eerstehulp")},
                                {"Datum", QDate(2023, 6, 12)},
                                {"Tydperk", QStringLiteral("3 dae")},
                                {"%", 85}});
            add("WAARSKU.DB", {{"KlokNr", 7},
                               {"Datum", QDate(2024, 2, 1)},
                               {"Opmerking", QStringLiteral("Eerste skriftelike waarskuwing")},
                               {"Oortreding", QStringLiteral("Laat vir werk")},
                               {"Dissiplinere stappe", QStringLiteral("Skriftelike waarskuwing")}});
            add("AANPRYS.DB", {{"KlokNr", 7},
                               {"Datum", QDate(2024, 1, 20)},
                               {"Prys", QStringLiteral("Diens sonder ongelukke")},
                               {"Aanprysing", QStringLiteral("Een jaar sonder ongelukke")}});
            add("PERSOPM.DB", {{"KlokNr", 7},
                               {"Datum", QDate(2024, 1, 15)},
                               {"Debiete", QStringLiteral("Lening")},
                               {"Krediete", QStringLiteral("Terugbetaal")}});
            add("POSNAAM.DB", {{"Posbenaming", QStringLiteral("Klerk")},
                               {"Ure", 160},
                               {"Uurtarief", 48.5},
                               {"Omskrywing", QStringLiteral("Kantoorwerk")},
                               {"Voordele", QStringLiteral("Mediese fonds")}});
            add("PosDet.DB", {{"Posnaam", QStringLiteral("Klerk")}, {"Plig", QStringLiteral("Liasseer")}});
        }
        dm.Tablemagt.open();
        // A list of Dataset pointers rather than Table pointers, because Query5 is opened along
        // with the tables and all that is needed here is open().
        for (platform::db::Dataset *t : std::initializer_list<platform::db::Dataset *>{
                 &dm.Table4,  &dm.Table12, &dm.Table45, &dm.Table32, &dm.Table33,
                 &dm.Table36, &dm.Table16, &dm.Table10, &dm.Table17, &dm.Table8,
                 &dm.Table9,  &dm.Table7,  &dm.Table1,  &dm.Query5,  &dm.Table56,
                 &dm.Table58, &dm.Table13, &dm.Table14, &dm.Table15, &dm.TableOntslag})
            t->open();
        // The link is cleared before the index and the refresh, so the form can move over all
        // employees and is not held to the one on the pay sheet.
        dm.Table12.clearMasterLink();
        dm.Table12.setIndexName(QStringLiteral("Numeries"));
        dm.Table12.refresh();
        data::shellState.Stelsel = Payroll;
        // Tells the form that it is opened from the main window and not from the pay sheet. It is
        // set before the form is built.
        data::paySheetState.PaySheetOpen = false;
        TFormIndiens form(&main);
        form.show();
        settle();
        // Maximised: the screen less the window's frame.
        const QSize frame = form.frameGeometry().size() - form.size();
        // The frame can be measured only after the window has been shown and settled. With 1920 ×
        // 1040 available and a frame taking 2 × 32, the specified inner size is 1918 × 1008.
        const QSize size = form.screen()->availableGeometry().size() - frame;
        // Each page, named by its tab without blanks: "FormIndiens-Tab2-PersonalInfo".
        for (int p = 0; p < form.PageControl1->count(); ++p) {
            form.PageControl1->setCurrentIndex(p);
            shown(QStringLiteral("FormIndiens-Tab%1-").arg(p + 1) +
                      form.PageControl1->tabText(p).remove(QLatin1Char(' ')),
                  form, size);
        }
        // Employee numbers moving: the number, the step and the bar of the bottom panel.
        {
            // The renumbering is not run: its labels and bar are filled by hand at 13 of 40, shown
            // for one picture and hidden again so the pages after it look as usual.
            form.PageControl1->setCurrentIndex(0);
            form.StatusLabel1->setText(QStringLiteral("25003"));
            form.StatusLabel2->setText(QStringLiteral("Vorige Betaalstate"));
            form.ProgressBar1->setRange(0, 40);
            form.ProgressBar1->setValue(13);
            for (QWidget *w :
                 std::initializer_list<QWidget *>{form.StatusLabel1, form.StatusLabel2, form.ProgressBar1})
                w->show();
            shown(QStringLiteral("FormIndiens-Renumbering"), form, size);
            for (QWidget *w :
                 std::initializer_list<QWidget *>{form.StatusLabel1, form.StatusLabel2, form.ProgressBar1})
                w->hide();
        }
        // The inner pages of "Promotions Warnings Training etc", its panel shown, and of "Setup":
        // "FormIndiens-Tab11-3-Bevorderings".
        form.PanelOther->show();
        // Each outer page has its own inner tab control: TabSheet11 goes with PageControl2 and
        // TabSheet12 with PageControl3. A third outer page would need the choice below to be
        // extended.
        for (QWidget *outer : {form.TabSheet11, form.TabSheet12}) {
            form.PageControl1->setCurrentWidget(outer);
            auto *inner = outer == form.TabSheet11 ? form.PageControl2 : form.PageControl3;
            for (int p = 0; p < inner->count(); ++p) {
                inner->setCurrentIndex(p);
                QString tab = inner->tabText(p);
                // Keeps letters and digits only, so a caption with blanks, slashes or points gives
                // a plain screen name. The numbers before it are counted from 1.
                tab.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
                shown(QStringLiteral("FormIndiens-Tab%1-%2-%3")
                          .arg(form.PageControl1->indexOf(outer) + 1)
                          .arg(p + 1)
                          .arg(tab),
                      form, size);
            }
        }
        // The format info box of the tax-number and certificate-data files, over the pages.
        {
            form.PanelOther->hide();
            form.PageControl1->setCurrentIndex(0);
            // The command is reached by its object name, as the menu would trigger it. The info
            // box stays up over the pages until its button is clicked after the picture.
            form.action(QStringLiteral("ImportExportFormat1"))->trigger();
            shown(QStringLiteral("FormIndiens-FormatInfo"), form, size);
            form.BitBtnInfoOkay->click();
        }
        // Bulk corrections: a command's question, "Search ID" on "Name List" with a whole number,
        // and the form after "Scale" > "Increase" and then "Decrease" twice. Increased on this
        // screen, the page tabs no longer fit and scroll.
        {
            form.PageControl1->setCurrentWidget(form.TabSheet1);
            // The question comes up inside the triggered command, so it is pictured through box.
            // It is closed as rejected, so the bulk change is not confirmed and the sample data
            // stays as it is.
            box(QStringLiteral("FormIndiens-BulkQuestion"),
                [&] { form.action(QStringLiteral("ResetCertificatetoITReg1"))->trigger(); });
            form.EditSearchID1->setText(QStringLiteral("8001015009087"));
            shown(QStringLiteral("FormIndiens-SearchID"), form, size);
            // One step up and two steps down leave the form one step below its starting size,
            // which is the state called ScaledDown. The tab bar may be cut only in the enlarged
            // picture.
            form.action(QStringLiteral("Increase1"))->trigger();
            shown(QStringLiteral("FormIndiens-ScaledUp"), form, size,
                  {QStringLiteral("qt_tabwidget_tabbar")});
            form.action(QStringLiteral("Decrease1"))->trigger();
            form.action(QStringLiteral("Decrease1"))->trigger();
            shown(QStringLiteral("FormIndiens-ScaledDown"), form, size);
        }
        form.reject();
        // The employee search (a row marked, then a multi deletion's step) and the deletion dialog
        // of the current employee (idle, then deleting).
        {
            TNaamZoemForm search(&main);
            search.DBGrid1->selectionModel()->select(search.DBGrid1->model()->index(0, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
            shown(QStringLiteral("NaamZoemForm"), search);
            // The caption is set by hand and nothing is deleted here, so employee 7 is still there
            // for the sequences that follow.
            search.LabelStatus->setText(
                platform::ui::lang(QStringLiteral("Paysheet"), QStringLiteral("Betaalstaat")));
            search.LabelStatus->show();
            shown(QStringLiteral("NaamZoemForm-Deleting"), search);
        }
        {
            TUitwisForm deletion(&main);
            shown(QStringLiteral("UitwisForm"), deletion);
            deletion.LabelStatus->setText(platform::ui::lang(QStringLiteral("Paysheet History"),
                                                             QStringLiteral("Betaalstaat Geskiedenis")));
            deletion.LabelStatus->show();
            shown(QStringLiteral("UitwisForm-Deleting"), deletion);
        }
        data::shellState.Stelsel.clear();
    }

    // The employee dialogs the pay sheet opens, on its employee 7 with a ledger on account 13:
    // the employee accounts on both pages, the consolidation with and without a date, the
    // termination and the tariff increase idle and running.
    void paySheetDialogs(Stage &stage, TMainForm &main)
    {
        TFormdata &dm = *Formdata;
        {
            platform::db::Table balances(stage.payroll, QStringLiteral("SKULD1.DB"));
            balances.open();
            balances.append();
            balances.fieldByName(QStringLiteral("Klok")).setAsInteger(7);
            balances.fieldByName(QStringLiteral("Rekening")).setAsInteger(13);
            // Agrees with the ledger below: 1500 lent less two repayments of 250 leaves 1000. The
            // balance is stored, not worked out, so a change to the ledger rows needs a matching
            // change here.
            balances.fieldByName(QStringLiteral("Balans")).setAsFloat(1000);
            balances.post();
            platform::db::Table ledger(stage.payroll, QStringLiteral("SKULD2.DB"));
            ledger.open();
            const struct
            {
                QDate date;
                const char *details;
                double debit, credit;
            } rows[] = {{QDate(2026, 1, 15), "Lening", 1500, 0},
                        {QDate(2026, 2, 28), "Terugbetaling", 0, 250},
                        {QDate(2026, 3, 31), "Terugbetaling", 0, 250}};
            for (const auto &r : rows) {
                ledger.append();
                ledger.fieldByName(QStringLiteral("Klok")).setAsInteger(7);
                ledger.fieldByName(QStringLiteral("Rekening")).setAsInteger(13);
                ledger.fieldByName(QStringLiteral("Datum")).setAsDate(r.date);
                ledger.fieldByName(QStringLiteral("Besonderhede")).setAsString(QString::fromUtf8(r.details));
                ledger.fieldByName(QStringLiteral("Debiet")).setAsFloat(r.debit);
                ledger.fieldByName(QStringLiteral("Krediet")).setAsFloat(r.credit);
                ledger.fieldByName(QStringLiteral("Bygewerk")).setAsString(QStringLiteral("Anna"));
                ledger.post();
            }
        }
        for (platform::db::Table *t : {&dm.Tablemagt, &dm.Table1, &dm.Table12, &dm.Table16, &dm.Table18,
                                       &dm.Table19, &dm.TableOntslag})
            t->open();
        // The order counts: the pay sheet is read afresh, the employee master is linked to it, and
        // only then is employee 7 looked up, so the master follows to the same employee.
        dm.Table16.refresh();
        dm.linkEmployeeMasterToPaySheet();
        dm.Table16.locate({QStringLiteral("Nommer")}, {7});
        // The dialogs ask the shared state who opened them, so both values are set before the
        // first is built. The caller code goes back to 0 after the accounts dialog, and the
        // pay-sheet mark at the end.
        data::paySheetState.PaySheetOpen = true;
        data::shellState.CallerCode = 1;
        {
            TTabbedSkuldDlg accounts(&main);
            accounts.show();
            for (int page = 0; page < accounts.PageControl1->count(); ++page) {
                // One dialog object serves every page, and its tab captions become part of the
                // screen names.
                accounts.PageControl1->setCurrentIndex(page);
                shown(QStringLiteral("TabbedSkuldDlg-%1-%2")
                          .arg(page + 1)
                          .arg(accounts.PageControl1->tabText(page)),
                      accounts);
            }
            accounts.hide();
        }
        data::shellState.CallerCode = 0;
        {
            TSkuldUitwisForm consolidation(&main);
            shown(QStringLiteral("SkuldUitwisForm"), consolidation);
            // Ticked after the first picture, so the form is seen once without and once with the
            // date.
            consolidation.CheckBox1->setChecked(true);
            shown(QStringLiteral("SkuldUitwisForm-UpToDate"), consolidation);
        }
        {
            TFormOntslag termination(&main);
            shown(QStringLiteral("FormOntslag"), termination);
        }
        {
            TVerhoging increase(&main);
            shown(QStringLiteral("Verhoging"), increase);
            // The bar is set by hand; no increase is carried out, so the rates in the tables stay
            // as they are.
            increase.ProgressBar1->setRange(0, 10);
            increase.ProgressBar1->setValue(4);
            increase.ProgressBar1->show();
            shown(QStringLiteral("Verhoging-Running"), increase);
        }
        data::paySheetState.PaySheetOpen = false;
        dm.Table12.clearMasterLink();
    }

    // The leave file on the pay sheet's employee 7 with three leave rows, maximised, on each of
    // its pages, and its report and consolidation options.
    void leaveFile(Stage &stage, TMainForm &main)
    {
        struct Context final : data::PaySheetContext
        {
            // The bar has the main window as its parent but is a member of this object. The
            // context is destroyed before the main window, and a destroyed child leaves its
            // parent's list, so the bar is not deleted twice.
            explicit Context(QWidget &w) : window_(w), bar_(&w) { bar_.hide(); }
            QWidget *window() override { return &window_; }
            platform::ui::ProgressBar *progressBar() override { return &bar_; }
            QString earningLineText(int line) const override
            {
                return line == 6 ? QStringLiteral("Oortyd") : QStringLiteral("Verdienste %1").arg(line);
            }
            int showPayslipOptions() override { return 0; }
            void closePayslipOptionsData() override {}
            QWidget &window_;
            platform::ui::ProgressBar bar_;
        } context(main);
        TFormdata &dm = *Formdata;
        {
            platform::db::Table leave(stage.payroll, QStringLiteral("LEAVE.DB"));
            leave.open();
            // Three months with 1.25 days earned in each, 3.75 together, against 2 days of paid
            // leave and 1.5 days of sick leave. The fields must stay in this order, as the rows
            // are given by position.
            const struct
            {
                QDate begin, end;
                double earned, paid, sick;
                const char *reason;
            } rows[] = {{QDate(2026, 1, 1), QDate(2026, 1, 31), 1.25, 0, 0, "Periode Januarie"},
                        {QDate(2026, 2, 1), QDate(2026, 2, 28), 1.25, 2, 1, "Vakansie"},
                        {QDate(2026, 3, 1), QDate(2026, 3, 31), 1.25, 0, 0.5, "Siek"}};
            for (const auto &r : rows) {
                leave.append();
                leave.fieldByName(QStringLiteral("KlokNr")).setAsInteger(7);
                leave.fieldByName(QStringLiteral("BDatum")).setAsDate(r.begin);
                leave.fieldByName(QStringLiteral("EDatum")).setAsDate(r.end);
                leave.fieldByName(QStringLiteral("Inkrement")).setAsFloat(r.earned);
                leave.fieldByName(QStringLiteral("BV")).setAsFloat(r.paid);
                leave.fieldByName(QStringLiteral("SV")).setAsFloat(r.sick);
                leave.fieldByName(QStringLiteral("VerlofRede")).setAsString(QString::fromUtf8(r.reason));
                leave.post();
            }
        }
        for (platform::db::Table *t : {&dm.Tablemagt, &dm.Table4, &dm.Table12, &dm.Table16, &dm.Table34})
            t->open();
        dm.Table16.refresh();
        dm.linkEmployeeMasterToPaySheet();
        dm.Table16.locate({QStringLiteral("Nommer")}, {7});
        dm.Table34.refresh();
        data::paySheetState.PaySheetOpen = true;
        // Runs when employee 7 is current and Table34 has read the new rows, and before the form
        // is built, so the form opens on totals that include them.
        employees::storeLeaveTotals(dm);
        {
            TFormVerlof form(context);
            form.show();
            settle();
            const QSize frame = form.frameGeometry().size() - form.size();
            // The inner size of the maximised window: the space available on the screen less what
            // the frame takes up. The window is shown and settled first, as its frame is not known
            // earlier.
            const QSize size = form.screen()->availableGeometry().size() - frame;
            for (int page = 0; page < form.PageControl1->count(); ++page) {
                form.PageControl1->setCurrentIndex(page);
                shown(QStringLiteral("FormVerlof-%1").arg(page + 1), form, size);
            }
            {
                TFormLeaveOptions options(&form);
                shown(QStringLiteral("FormLeaveOptions"), options);
            }
            {
                TFormConsolidateOptions options(&form);
                shown(QStringLiteral("FormConsolidateOptions"), options);
            }
            form.hide();
        }
        // Returned to its resting state so that forms opened later do not act as if the pay sheet
        // had called them.
        data::paySheetState.PaySheetOpen = false;
        dm.Table12.clearMasterLink();
    }

    // The add-employee wizard on each page, its lists filled as a payroll with work groups and
    // positions fills them, the name list holding two entries.
    void addEmployeeWizard(TMainForm &main)
    {
        TByvoegWizForm wizard(&main);
        wizard.WerkspanList->addItems({QStringLiteral("Kantoor"), QStringLiteral("Tuin")});
        wizard.PosList->addItems({QStringLiteral("Klerk"), QStringLiteral("Tuinier")});
        wizard.HoevEdit->setText(QStringLiteral("160"));
        wizard.TariefEdit->setText(platform::core::formatGeneral(45.5));
        wizard.VerlofEdit->setText(platform::core::formatGeneral(1.25));
        // The items are handed to the list as their parent, which then owns and deletes them. The
        // second has no number, so the list shows a person with and one without.
        new QTreeWidgetItem(wizard.NaamList, {QStringLiteral("7"), QStringLiteral("Botha JP")});
        new QTreeWidgetItem(wizard.NaamList, {QString(), QStringLiteral("Van der Merwe Johannes")});
        for (int page = 0; page < wizard.Pages->count(); ++page) {
            wizard.Pages->setCurrentIndex(page);
            // The pages are switched directly and not through the buttons, so the captions are set
            // here: "Next >" up to index 3 and FINISH from index 4. Back is disabled on the first
            // page.
            wizard.NextBtn->setText(page >= 4 ? QStringLiteral("FINISH") : QStringLiteral("Next >"));
            wizard.BackBtn->setEnabled(page > 0);
            shown(QStringLiteral("ByvoegWizForm-%1-").arg(page + 1) +
                      wizard.Pages->currentWidget()->objectName(),
                  wizard);
        }
    }

    // The backup wizard on each page, with both payrolls ticked, a drive offered and a backup of
    // LONE2026 in the restore list; the restore page with its note, the drive list enabled.
    void backupWizard(TMainForm &main)
    {
        // A backup is really written, so the restore list of the wizard has an archive to show. It
        // has to happen before the wizard lists the archives.
        shell::backupPayroll(platform::core::homeFolder(), platform::core::programFolder(), Payroll,
                             QString());
        // Offers one fixed drive, so the picture does not depend on what is plugged into the
        // machine. The hook is static and is cleared when the wizard is gone.
        TBackupForm::DriveLister = [] { return QStringList{QStringLiteral("/media/usb0/")}; };
        {
            TBackupForm wizard(&main);
            wizard.show();
            for (int row = 0; row < wizard.StelselList->count(); ++row)
                wizard.StelselList->item(row)->setCheckState(Qt::Checked);
            wizard.HerwinCheck->setChecked(true);
            // Called by hand after the restore box is ticked, so the list is filled whichever page
            // happens to be current.
            wizard.ListBackupArchives();
            wizard.Edit1->setText(QStringLiteral("Jan"));
            for (int page = 0; page < wizard.NB->count(); ++page) {
                wizard.NB->setCurrentIndex(page);
                if (page > 0) // the start page as first shown, with "Next"
                    wizard.UpdateWizardButtons();
                shown(QStringLiteral("BackupForm-%1-").arg(page + 1) +
                          wizard.NB->currentWidget()->objectName(),
                      wizard);
            }
            wizard.NB->setCurrentWidget(wizard.WaarPage);
            wizard.HDD2check->setChecked(true);
            wizard.DiskList->setCurrentRow(0);
            shown(QStringLiteral("BackupForm-4-WaarPage-Drive"), wizard);
            wizard.done(QDialog::Rejected);
        }
        TBackupForm::DriveLister = nullptr;
    }

    // The pay-sheet screen with one employee, its tables open as the wage run leaves them: the
    // entry and code views, the code picker, each bottom tab, each tab of the function panel and
    // each setup page. The code picker lies under the pay lines, the function panel over them.
    void paySheet(Stage &stage, TMainForm &main)
    {
        TFormdata &dm = *Formdata;
        dm.Table16.open();
        dm.Table16.refresh();
        // Fills in one record only when the pay sheet has none. With the rows that Stage writes
        // this is passed over, and the screen shows those employees.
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
            // The record was written through a second handle, so the data module's table has to
            // read the file again before it can see it.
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
            // Reached only when the company record's current period exists; otherwise the dates
            // are left as they are. assign copies the value from one table's field to the other's.
            dm.Tablemagt.edit();
            dm.Tablemagt.fieldByName(QStringLiteral("BPerDatum"))
                .assign(dm.Table6.fieldByName(QStringLiteral("Begindatum")));
            dm.Tablemagt.fieldByName(QStringLiteral("EPerDatum"))
                .assign(dm.Table6.fieldByName(QStringLiteral("Einddatum")));
            dm.Tablemagt.post();
        }
        data::shellState.Stelsel = Payroll;
        const auto savedNow = TFormbstaat::now;
        // Fixes the clock of the screen at 15 March 2026, 9:00, so the pictures do not change with
        // the day. All of these hooks are static, so each former value is kept and put back in
        // this method.
        TFormbstaat::now = [] { return QDateTime(QDate(2026, 3, 15), QTime(9, 0)); };
        // The bank tab's pages, as the start-up installs them.
        const auto savedBankTab = TFormbstaat::buildBankTransfers;
        const auto savedBankToday = payslips::BankTransfersTab::today;
        // The pay-sheet form gets its bank pages, payslip page and payslip menus through hooks.
        // They are all set before the form is constructed below; set later they would leave those
        // parts empty.
        TFormbstaat::buildBankTransfers = payslips::buildBankTransfersTab;
        payslips::BankTransfersTab::today = [] { return QDate(2026, 3, 15); };

        // The page "Payslip Printing", filled as at start-up.
        const auto savedPayslipPrinting = TFormbstaat::fillPayslipPrinting;
        TFormbstaat::fillPayslipPrinting = [](QWidget &page, platform::db::MemDataset &balances) {
            payslips::buildPayslipPrintingPage(page, balances);
        };

        // The payslips' "Payslip" submenus in the menu bar, as at start-up.
        const auto savedPayslipMenu = TFormbstaat::addPayslipMenu;
        TFormbstaat::addPayslipMenu = [](QMenu &menu, int which, TFormbstaat &screen) {
            // The lambda holds the screen by reference and is run when a menu entry is used, so
            // the menus must not outlive the form they belong to.
            payslips::addPayslipMenu(menu, payslips::PayslipMenu(which), [&screen] {
                return payslips::PayslipScreen{&screen, &screen.CDS_BSOpsies, &screen.CDS_PayslipBalance,
                                               &payslips::PayslipDatasets::of(screen)};
            });
        };

        TFormbstaat form(&main);
        form.Edit51->setText(Payroll);
        const QSize size(1025, 690);
        // The pair of widgets that lie across each other in every state of this form. It is passed
        // with each picture, so the callback does not take the overlap for a layout error.
        const QList<QPair<QString, QString>> picker{
            {QStringLiteral("Panel4"), QStringLiteral("BetaalPanel")}};
        // Starts from the common pair and adds what the function panel covers, so it has five
        // pairs and is used whenever that panel is shown.
        QList<QPair<QString, QString>> panel = picker;
        for (const char *under : {"BetaalPanel", "Panel4", "PageControl7", "Panel24"})
            panel << QPair{QStringLiteral("Panel1"), QString::fromUtf8(under)};
        // Each page of a page control, named by its tab without blanks: "Formbstaat-Tab4-WorkerSetup".
        const auto pages = [&](QTabWidget *tabs, const char *what,
                               const QList<QPair<QString, QString>> &over) {
            // Takes the number and the caption from the control itself, so a page that is added
            // gets its picture without a change here. It leaves the control on its last page.
            for (int p = 0; p < tabs->count(); ++p) {
                tabs->setCurrentIndex(p);
                shown(QStringLiteral("Formbstaat-%1%2-").arg(QString::fromUtf8(what)).arg(p + 1) +
                          tabs->tabText(p).remove(QLatin1Char(' ')),
                      form, size, {}, over);
            }
        };
        shown(QStringLiteral("Formbstaat"), form, size, {}, picker);
        // The foot's status and progress bar as the bulk tools and the posting show them.
        {
            const char *statuses[] = {
                "Oortyd tariewe 2 en 3 word herbereken volgens die opgestelde skale",
                "Die inligting op die betaalstrokies word oorgedra na permanente lêers"};
            form.ProgressBar1->setRange(0, 10);
            form.ProgressBar1->setValue(4);
            form.ProgressBar1->show();
            // The two longest kinds of status text are set by hand with the bar at 4 of 10. Label
            // and bar are hidden afterwards, as they would show in every later picture.
            for (int i = 0; i < 2; ++i) {
                form.Label97->setText(QString::fromUtf8(statuses[i]));
                form.Label97->show();
                shown(QStringLiteral("Formbstaat-Status%1").arg(i + 1), form, size, {}, picker);
            }
            form.Label97->hide();
            form.ProgressBar1->hide();
        }
        pages(form.PageControl7, "Tab", picker);
        // Switches to the code view; the same click after the picture switches back, so the next
        // pictures have the entry view again.
        form.BPButton->click();
        shown(QStringLiteral("Formbstaat-Codes"), form, size, {}, picker);
        form.BPButton->click();
        // Brings the picker in front of the pay lines for one picture. BetaalPanel is raised
        // afterwards to restore the usual stacking.
        form.Panel4->raise();
        shown(QStringLiteral("Formbstaat-CodePicker"), form, size, {}, picker);
        form.BetaalPanel->raise();
        form.Panel1->show();
        // Showing the panel is not enough, because siblings raised earlier would stay in front of
        // it.
        form.Panel1->raise();
        pages(form.PageControl1, "Panel", panel);
        bankPages(form, size, panel);
        form.PageControl1->setCurrentWidget(form.TabSheet13);
        // "Leave Setup" with its first box ticked, so the other four show.
        form.LeaveBoxes[0]->setChecked(true);
        // Shown by hand along with the ticked box, so that the setup page is pictured with all its
        // parts. The box is cleared again after the setup pages.
        form.LeaveHoursPanel->show();
        pages(form.PageControl4, "Setup", panel);
        form.LeaveBoxes[0]->setChecked(false);
        // The period grid unlocked by the access code ("Wysig syfers reeds gepos").
        {
            // Unlocking changes the grid's colours and makes it writable. The palette is copied
            // beforehand, and both are set back so that the grid looks locked in later pictures.
            const QPalette locked = form.DBGrid8->palette();
            form.PageControl4->setCurrentWidget(form.TabSheet7);
            payrun::unlockPeriodGrid(*form.DBGrid8);
            shown(QStringLiteral("Formbstaat-Setup-PeriodsUnlocked"), form, size, {}, panel);
            form.DBGrid8->setReadOnly(true);
            form.DBGrid8->setPalette(locked);
        }

        // The two pages of the tab "Funksies": the carried hours.
        form.PageControl1->setCurrentWidget(form.TabSheet39);
        pages(form.PageControl10, "Functions", panel);

        // The personnel admin tabs: the pages of "Admin" (a letter on the letter page) and
        // "Werknemer", the statistics computed, the evaluation unlocked; then the menu bar's
        // menus, each open.
        {
            dm.Table57.append();
            dm.Table57.fieldByName(QStringLiteral("Verwysing")).setAsString(QStringLiteral("HR/7"));
            dm.Table57.fieldByName(QStringLiteral("Datum")).setAsDate(QDate(2026, 3, 15));
            dm.Table57.fieldByName(QStringLiteral("Opskrif"))
                .setAsString(QStringLiteral("Verlof in Desember"));
            dm.Table57.fieldByName(QStringLiteral("Brief"))
                .setAsString(QStringLiteral("Die werkswinkel sluit op 15 Desember."));
            dm.Table57.post();
            form.PageControl1->setCurrentWidget(form.TabSheet23);
            pages(form.PageControlAdmin, "Admin", panel);
            // The letter was added only for the letter page and is still the current record, so
            // this deletes it and no other.
            dm.Table57.deleteRecord();
            form.PageControl1->setCurrentWidget(form.TabSheet11);
            pages(form.PageControlEmployee, "Employee", panel);
            form.Berekenstatistieke1Click();
            shown(QStringLiteral("Formbstaat-Statistics"), form, size, {}, panel);
            form.PageControl1->setCurrentWidget(form.TabSheet22);
            form.EvaluationEditClick();
            shown(QStringLiteral("Formbstaat-EvaluationEdit"), form, size, {}, panel);
            form.PageControl1->setCurrentWidget(form.TabSheet39);
            form.Panel1->hide();
            shown(QStringLiteral("Formbstaat-MenuBar"), form, size, {}, picker);
            // The two "Help" texts shown.
            for (const auto &[sheet, help] : {std::pair{form.HoursWorkedSheet, "HoursHelpButton"},
                                              std::pair{form.LeaveThisPeriodSheet, "LeaveHelpButton"}}) {
                form.PageControl7->setCurrentWidget(sheet);
                // The button is looked up by its object name, and the same name without "Button"
                // ends the screen name. The second click hides the text again.
                auto *button = form.findChild<QPushButton *>(QString::fromUtf8(help));
                button->click();
                shown(QStringLiteral("Formbstaat-") +
                          QString::fromUtf8(help).remove(QStringLiteral("Button")),
                      form, size, {}, picker);
                button->click();
            }
            for (const char *name :
                 {"MENU1", "Klokdata1", "Import1", "Ureoftyeinvoer1", "Basieseloonprosedures1",
                  "Basicwageprocedures1", "Spesialeformules1", "Verslaeslegsvirhuidigeperiode1",
                  "Opstelling1", "Navigasie1", "PaymentHistory1", "Report1"}) {
                // A name without a menu is skipped instead of stopping the walk, so the list may
                // hold names that this form does not have. popup() is used because it does not
                // wait for a choice.
                auto *menu = form.findChild<QMenu *>(QString::fromUtf8(name));
                if (!menu)
                    continue;
                menu->popup(form.mapToGlobal(QPoint(0, 0)));
                shown(QStringLiteral("Formbstaat-Menu-") + QString::fromUtf8(name), *menu);
                menu->hide();
            }
            form.Panel1->show();
            form.Panel1->raise();
        }

        // The payslip options, as the payslip commands show them, and with pay groups ticked.
        {
            TBSOpsies options(form.CDS_BSOpsies, &form);
            options.GroupBox1->hide();
            shown(QStringLiteral("BSOpsies"), options);
            options.CheckBox2->click();
            shown(QStringLiteral("BSOpsies-PayGroups"), options);
        }
        // The PDF and e-mailed payslips: each mode, and the e-mail mode busy with its panel in front.
        {
            const payslips::PayslipScreen slips{&form, &form.CDS_BSOpsies, &form.CDS_PayslipBalance,
                                                &payslips::PayslipDatasets::of(form)};
            // The first form is hidden before the second is built, so the two modes are not on the
            // screen together. The false and true arguments choose between the PDF and the e-mail
            // mode.
            TEMailPayslips pdf(slips, false, &form);
            shown(QStringLiteral("EMailPayslips-Pdf"), pdf);
            pdf.hide();
            TEMailPayslips mail(slips, true, &form);
            shown(QStringLiteral("EMailPayslips-Email"), mail);
            // Only the busy look is switched on; no mail is sent. The panel in front covers four
            // input widgets, which are named to the callback as allowed overlaps.
            mail.setBusy(true);
            QList<QPair<QString, QString>> covered;
            for (const char *under : {"DBLookupComboBox1", "DBLookupComboBox2", "Edit1", "Memo1"})
                covered << QPair{QStringLiteral("Panel1"), QString::fromUtf8(under)};
            shown(QStringLiteral("EMailPayslips-Busy"), mail, {}, {}, covered);
            mail.setBusy(false);
        }
        // No further pay-sheet form is built in this method, so these two hooks can go back
        // already. The clock and the bank hooks follow when the form is closed.
        TFormbstaat::fillPayslipPrinting = savedPayslipPrinting;
        TFormbstaat::addPayslipMenu = savedPayslipMenu;

        // The speed entry over the pay sheet, the whole screen: each page, named by its tab in
        // letters and digits ("SpoedForm-7-Quantities"), and the leave page for opening balances.
        {
            // Read by the speed entry to decide where it opens, so it is set before the form is
            // built and returned to 0 at the end of this block.
            data::shellState.SpeedEntryStartPage = 1;
            const auto savedToday = TSpoedForm::today;
            TSpoedForm::today = [] { return QDate(2026, 3, 15); };
            // The weekly hours register's commands in its menu, and hours in the register.
            TSpoedForm::attendanceCommands = [](data::SpeedEntryContext &screen) {
                attendance::installRegisterCommands(screen);
            };
            // Goes with the list of hours below by position: 1M gets 12, W1tot gets 48.25 and 8F
            // gets 7. Both lists have nine entries and must stay equally long, as the loop runs
            // over the names.
            const QStringList registerFields{
                QStringLiteral("1M"), QStringLiteral("1T"),    QStringLiteral("W1tot"),
                QStringLiteral("3M"), QStringLiteral("W3N"),   QStringLiteral("5Su"),
                QStringLiteral("6M"), QStringLiteral("W6tot"), QStringLiteral("8F")};
            // Called with true before the speed entry is built and with false after it is closed,
            // which clears the same nine fields. An empty pay sheet is left alone, since there
            // would be no record to edit.
            const auto writeRegister = [&](bool filled) {
                if (dm.Table16.isEmpty())
                    return;
                dm.Table16.first();
                dm.Table16.edit();
                const QList<double> hours{12, 9.5, 48.25, 10.75, 37.5, 4, 2.25, 40.5, 7};
                for (int k = 0; k < registerFields.size(); ++k) {
                    platform::db::Field &f = dm.Table16.fieldByName(registerFields[k]);
                    filled ? f.setAsFloat(hours[k]) : f.clear();
                }
                dm.Table16.post();
            };
            writeRegister(true);
            TSpoedForm speed(&form);
            speed.setWindowModality(Qt::ApplicationModal); // as the pay sheet shows it
            for (int p = 0; p < speed.PageControl1->count(); ++p) {
                speed.PageControl1->setCurrentIndex(p);
                QString tab = speed.PageControl1->tabText(p);
                tab.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
                shown(QStringLiteral("SpoedForm-%1-").arg(p + 1) + tab, speed);
            }
            // The right-click menus of the six exporting pages, each export enabled.
            for (const auto &[page, menu] : {std::pair{TSpoedForm::Quantities, speed.QuantitiesMenu},
                                             {TSpoedForm::Tariffs, speed.TariffsMenu},
                                             {TSpoedForm::Earnings, speed.EarningsMenu},
                                             {TSpoedForm::Deductions, speed.DeductionsMenu},
                                             {TSpoedForm::Summary, speed.SummaryMenu},
                                             {TSpoedForm::Leave, speed.LeaveMenu}}) {
                // The page belonging to the menu is made current first, so the picture is taken in
                // the state in which a right click would open it.
                speed.PageControl1->setCurrentIndex(page);
                menu->popup(speed.mapToGlobal(QPoint(40, 200)));
                shown(QStringLiteral("SpoedForm-Menu-") + menu->objectName(), *menu);
                menu->hide();
            }
            // The register menu and each of its submenus.
            speed.PageControl1->setCurrentIndex(TSpoedForm::RegisterWeek1And2);
            {
                // Collects the menu, its submenus and their submenus before any is opened. It goes
                // two levels down and no further, so a deeper level would not be pictured.
                QList<QMenu *> menus{speed.RegisterMenu};
                for (QAction *a : speed.RegisterMenu->actions())
                    if (a->menu()) {
                        menus << a->menu();
                        for (QAction *b : a->menu()->actions())
                            if (b->menu())
                                menus << b->menu();
                    }
                for (QMenu *menu : menus) {
                    menu->popup(speed.mapToGlobal(QPoint(40, 200)));
                    shown(QStringLiteral("SpoedForm-Menu-") + menu->objectName(), *menu);
                    menu->hide();
                }
            }
            speed.PageControl1->setCurrentIndex(TSpoedForm::Leave);
            speed.OpeningBalancesCheck->setChecked(true);
            shown(QStringLiteral("SpoedForm-12-Leave-OpeningBalances"), speed);
            speed.OpeningBalancesCheck->setChecked(false);
            // Issue 30: the leave page's own dates, and a filter ticked.
            speed.NoPeriodDatesCheck->click();
            // The box is clicked for this picture and clicked again after it, so the period's
            // dates apply once more when other pages are shown.
            shown(QStringLiteral("SpoedForm-12-Leave-CustomDates"), speed);
            speed.NoPeriodDatesCheck->click();
            speed.PageControl1->setCurrentIndex(TSpoedForm::Quantities);
            // Sets a gender and pay group 3 together, the group of employee 12. Both are taken off
            // after the picture, so the table is no longer narrowed.
            speed.GenderBox->setCurrentIndex(0);
            speed.GenderCheck->click();
            speed.PayGroupEdit->setText(QStringLiteral("3"));
            shown(QStringLiteral("SpoedForm-7-Quantities-Filtered"), speed);
            speed.GenderCheck->click();
            speed.PayGroupEdit->clear();
            // "Fill column with specific account hours": the attendance dialog over the screen, its
            // lines captioned from the current record, two boxes ticked.
            {
                QStringList captions;
                for (int line = 1; line <= 10; ++line)
                    captions << dm.Table16.fieldByName(QStringLiteral("Beskr%1").arg(line)).asString();
                TFormHoursWorkedChoice choice(captions, &speed);
                choice.LineBoxes[0]->setChecked(true);
                choice.CheckBox11->setChecked(true);
                shown(QStringLiteral("FormHoursWorkedChoice"), choice);
                choice.reject();
            }
            speed.close();
            TSpoedForm::attendanceCommands = nullptr;
            // Empties the register fields filled at the start, so forms that follow see the pay
            // sheet without these hours.
            writeRegister(false);
            TSpoedForm::today = savedToday;
            data::shellState.SpeedEntryStartPage = 0;
        }

        // The pay-line setup: an earning line, the two overtime lines, the tax and UIF lines and a
        // formula line; the help texts and the code look-up over the first.
        for (int line : {1, 2, 3, 11, 12, 13}) {
            // The setup form reads its pay-line number from this shared value, so it is set before
            // the form is built and returned to 0 after the loop.
            data::shellState.CallerCode = line;
            TFRekOpstel setup(&form);
            const QString name = QStringLiteral("FRekOpstel-Line%1").arg(line);
            shown(name, setup, setup.size());
            if (line == 1) {
                // Every help button is clicked once to open its text and once more after the
                // picture. The code look-up is opened after that, so the help texts do not lie
                // over it.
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

        // The period-end warning, its panel standing still.
        {
            TWaarskuwingForm warning(&form);
            warning.Timer1->stop();
            shown(QStringLiteral("Waarskuwing"), warning, warning.size());
        }
        // The screen showing a posted pay sheet: period 1 posted, the payroll in period 2; put
        // back afterwards.
        {
            // The company record's current period is kept as found; the payroll is moved to period
            // 2 for these pictures and back at the end.
            const QVariant savedPeriod = dm.Tablemagt.fieldByName(QStringLiteral("Periode")).value();
            QList<int> added;
            for (int p : {1, 2})
                if (!dm.Table6.findKey({p})) {
                    dm.Table6.append();
                    dm.Table6.fieldByName(QStringLiteral("Periodenr")).setAsInteger(p);
                    // Period 1 becomes February 2026 and period 2 March 2026: the month is p + 1,
                    // and the end is the day before the first of month p + 2, so 28 February and
                    // 31 March.
                    dm.Table6.fieldByName(QStringLiteral("Begindatum")).setAsDate(QDate(2026, p + 1, 1));
                    dm.Table6.fieldByName(QStringLiteral("Einddatum"))
                        .setAsDate(QDate(2026, p + 2, 1).addDays(-1));
                    dm.Table6.post();
                    added << p;
                }
            dm.Tablemagt.edit();
            dm.Tablemagt.fieldByName(QStringLiteral("Periode")).setAsInteger(2);
            dm.Tablemagt.post();
            dm.Table6.findKey({2});
            {
                // The posted record copies the fields of the current pay-sheet employee and gets
                // period 1. The block closes the handle before the screen is switched to the
                // posted period.
                platform::db::Table posted(stage.payroll, QStringLiteral("Bstaat1.DB"));
                posted.open();
                posted.append();
                for (const char *f : {"Nommer", "Naam", "Beskr1", "Hoev1", "Tarief1", "ABeskr1"})
                    posted.fieldByName(QString::fromUtf8(f))
                        .assign(dm.Table16.fieldByName(QString::fromUtf8(f)));
                posted.fieldByName(QStringLiteral("Periode")).setAsInteger(1);
                posted.post();
            }
            form.Panel1->hide();
            form.SpeedButton36->click();
            shown(QStringLiteral("Formbstaat-PostedPeriod"), form, size, {}, picker);
            // The previous period's payslips: the type and the range of the posted employee; the
            // history browser as it opens, narrowed to period 1 and made editable. The company
            // record's choices put back afterwards.
            {
                const QStringList choices{QStringLiteral("BKlok"), QStringLiteral("EKlok"),
                                          QStringLiteral("BPeriode")};
                QVariantList savedChoices;
                for (const QString &f : choices)
                    savedChoices << dm.Tablemagt.fieldByName(f).value();
                // Taken from the posted table that the screen now shows. Writing it as both ends
                // of the range narrows the payslips to this one employee.
                const QVariant employee = dm.Table3.fieldByName(QStringLiteral("Nommer")).value();
                dm.Tablemagt.edit();
                dm.Tablemagt.fieldByName(QStringLiteral("BKlok")).setValue(employee);
                dm.Tablemagt.fieldByName(QStringLiteral("EKlok")).setValue(employee);
                dm.Tablemagt.post();
                {
                    payslips::TFormKoev koev(*form.DataSource16, &form);
                    shown(QStringLiteral("FormKoev"), koev);
                }
                payslips::TFormPaysheet history(&form);
                shown(QStringLiteral("FormPaysheet"), history);
                dm.Tablemagt.edit();
                // Changed after the first picture of the browser, so that one shows it as it
                // opens; ticking the box below then applies period 1.
                dm.Tablemagt.fieldByName(QStringLiteral("BPeriode")).setAsInteger(1);
                dm.Tablemagt.post();
                history.CheckBox1->click();
                history.Button3->click();
                shown(QStringLiteral("FormPaysheet-Period"), history);
                history.BitBtn2->click();
                dm.Tablemagt.edit();
                for (int i = 0; i < choices.size(); ++i)
                    dm.Tablemagt.fieldByName(choices[i]).setValue(savedChoices[i]);
                dm.Tablemagt.post();
            }
            form.SpeedButton35->click();
            {
                platform::db::Table posted(stage.payroll, QStringLiteral("Bstaat1.DB"));
                posted.open();
                // Found by period and employee number together, so the record added above is
                // deleted and other posted records are left alone.
                if (posted.locate({QStringLiteral("Periode"), QStringLiteral("Nommer")},
                                  {1, dm.Table16.fieldByName(QStringLiteral("Nommer")).value()}))
                    posted.deleteRecord();
            }
            // Only the periods added here are deleted, and each is looked up again first because
            // the cursor has moved in the meantime.
            for (int p : added)
                if (dm.Table6.findKey({p}))
                    dm.Table6.deleteRecord();
            dm.Tablemagt.edit();
            dm.Tablemagt.fieldByName(QStringLiteral("Periode")).setValue(savedPeriod);
            dm.Tablemagt.post();
        }
        // The outside-envelope batches on the union account, with one entry.
        {
            TBuiteBondelForm batches(&form);
            // Done before the entry is appended, so that the current account is number 13 when the
            // batch record is made.
            dm.Table1.locate({QStringLiteral("No")}, {13});
            batches.BondelTable.append();
            batches.BondelTable.fieldByName(QStringLiteral("Nommer")).setAsInteger(7);
            batches.BondelTable.fieldByName(QStringLiteral("Datum")).setAsDate(QDate(2026, 3, 15));
            batches.BondelTable.fieldByName(QStringLiteral("Krediet")).setAsFloat(250);
            batches.BondelTable.fieldByName(QStringLiteral("Beskrywing"))
                .setAsString(QStringLiteral("Kontant"));
            batches.BondelTable.post();
            shown(QStringLiteral("BuiteBondel"), batches, batches.size());
            batches.BondelTable.deleteRecord();
        }
        // The annual bonus with its lists filled, and the contribution pairs with one pair.
        {
            TBonusBerekeningForm bonus(&form);
            bonus.Tarief->setText(QStringLiteral("15.00"));
            shown(QStringLiteral("BonusBerekening"), bonus, bonus.size());
        }
        {
            TBydraeForm pairs(&form);
            // Appended after the form is open, so it appears in the form's list at once, and
            // deleted after the picture. Accounts 13 and 14 are the employer's and the employee's
            // side of the pair.
            dm.BydraeTable.append();
            dm.BydraeTable.fieldByName(QStringLiteral("Beskrywing"))
                .setAsString(QStringLiteral("Pension fund"));
            dm.BydraeTable.fieldByName(QStringLiteral("Werkgewer Rekening")).setAsInteger(13);
            dm.BydraeTable.fieldByName(QStringLiteral("Werknemer Rekening")).setAsInteger(14);
            dm.BydraeTable.post();
            shown(QStringLiteral("BydraeForm"), pairs, pairs.size());
            dm.BydraeTable.deleteRecord();
        }
        // The hours per weekday: a week from the set-up, one employee's Monday worked longer
        // and his sick leave, split.
        {
            // The form moves through the pay sheet while it works. The number is kept so that the
            // cursor can be put back on the same employee afterwards.
            const QVariant current = dm.Table16.fieldByName(QStringLiteral("Nommer")).value();
            TUreForm hours(&form);
            hours.SpeedButton1Click();
            hours.UreTable.first();
            hours.UreTable.edit();
            hours.UreTable.fieldByName(QStringLiteral("Ma")).setAsFloat(11);
            // Entered after the week has been filled in from the set-up and before the split
            // below, so the split works on a Monday of 11 hours and 9 hours of sick leave.
            hours.UreTable.fieldByName(QStringLiteral("SV")).setAsFloat(9);
            hours.UreTable.fieldByName(QStringLiteral("Rede")).setAsString(QStringLiteral("Griep"));
            hours.UreTable.post();
            hours.SpeedButton2Click();
            const char *urePages[] = {"UreForm-1-Tydwerk", "UreForm-2-Afwesig", "UreForm-3-Opstel"};
            for (int p = 0; p < 3; ++p) {
                hours.PageControl1->setCurrentIndex(p);
                shown(QLatin1String(urePages[p]), hours, hours.size());
            }
            dm.Table16.findKey({current});
        }
        // The attendance register: the calendar of the period, the register created, one day
        // worked longer and one with sick leave.
        {
            TRegisterForm reg(&form);
            reg.WeekTable.first();
            // Gives every day but Sunday 8:00 to 12:00 and 13:00 to 17:00, eight hours. The next()
            // in the loop header also runs after the continue, so Sunday is passed over without
            // holding up the loop.
            for (reg.WeekTable.first(); !reg.WeekTable.eof(); reg.WeekTable.next()) {
                if (reg.WeekTable.fieldByName(QStringLiteral("Dag")).asString() == QLatin1String("Sondag"))
                    continue;
                reg.WeekTable.edit();
                reg.WeekTable.fieldByName(QStringLiteral("Begin1")).setAsTime(QTime(8, 0));
                reg.WeekTable.fieldByName(QStringLiteral("Eind1")).setAsTime(QTime(12, 0));
                reg.WeekTable.fieldByName(QStringLiteral("Begin2")).setAsTime(QTime(13, 0));
                reg.WeekTable.fieldByName(QStringLiteral("Eind2")).setAsTime(QTime(17, 0));
                reg.WeekTable.post();
            }
            reg.WeekTable.first();
            attendance::fillRegisterCalendar(reg.RegPerTable, reg.WeekTable,
                                             {QDate(2026, 3, 1), QDate(2026, 3, 31)});
            // Needs the calendar that fillRegisterCalendar has just made from the week's times, so
            // the two calls cannot change places.
            attendance::createRegisters(reg.InleesTable, reg.BSTable, reg.RegPerTable);
            reg.InleesTable.first();
            reg.InleesTable.next();
            reg.InleesTable.edit();
            // The second row of the register now ends an hour and a half after the usual 17:00,
            // which shows a day with extra time.
            reg.InleesTable.fieldByName(QStringLiteral("Eind2")).setAsTime(QTime(18, 30));
            reg.InleesTable.post();
            reg.InleesTable.next();
            reg.InleesTable.edit();
            // The third row ends at 15:00, two hours early, and the 2 hours of sick leave entered
            // next make up the difference.
            reg.InleesTable.fieldByName(QStringLiteral("Eind2")).setAsTime(QTime(15, 0));
            reg.InleesTable.fieldByName(QStringLiteral("SV")).setAsFloat(2);
            reg.InleesTable.fieldByName(QStringLiteral("Opmerking")).setAsString(QStringLiteral("Dokter"));
            reg.InleesTable.post();
            reg.InleesTable.first();
            const char *registerPages[] = {"RegisterForm-1-Verlof", "RegisterForm-2-Register",
                                           "RegisterForm-3-PeriodeOpstelling",
                                           "RegisterForm-4-WeekOpstelling", "RegisterForm-5-Hulp"};
            for (int p = 0; p < 5; ++p) {
                reg.PageControl1->setCurrentIndex(p);
                shown(QLatin1String(registerPages[p]), reg, reg.size());
            }
        }
        // The labour allocation: two projects, two activities and a department, the first
        // employee's two rows, allocated over every work group and employee.
        {
            TFormToedeel allocation(&form);
            allocation.show();
            settle();
            // Works on tables that are already open and leaves them open, unlike the helpers of
            // the same name elsewhere, which open a file of their own.
            const auto add = [](platform::db::Table &table,
                                const QList<std::pair<QString, QVariant>> &values) {
                table.append();
                for (const auto &[field, value] : values)
                    table.fieldByName(field).setValue(value);
                table.post();
            };
            add(dm.Table50,
                {{QStringLiteral("Nr"), 1}, {QStringLiteral("Projek"), QStringLiteral("Blok 1")}});
            add(dm.Table50,
                {{QStringLiteral("Nr"), 2}, {QStringLiteral("Projek"), QStringLiteral("Blok 2")}});
            add(dm.Table51,
                {{QStringLiteral("Nr"), 1}, {QStringLiteral("Aktiwiteit"), QStringLiteral("Pluk")}});
            add(dm.Table51,
                {{QStringLiteral("Nr"), 2}, {QStringLiteral("Aktiwiteit"), QStringLiteral("Snoei")}});
            // The department table is optional. The answer is kept because it also decides,
            // further down, whether a department folder is passed to the allocation or an empty
            // one.
            const bool departments = allocation.DeptTable.active();
            if (departments)
                add(allocation.DeptTable, {{QStringLiteral("Departement"), QStringLiteral("Oes")}});
            // The two rows below do not name an employee, so the pay sheet has to stand on the one
            // they are meant for before they are added.
            dm.Table16.first();
            add(dm.Table53, {{QStringLiteral("Projek"), QStringLiteral("Blok 1")},
                             {QStringLiteral("Aktiwiteit"), QStringLiteral("Pluk")},
                             {QStringLiteral("Hoev"), 3}});
            add(dm.Table53, {{QStringLiteral("Projek"), QStringLiteral("Blok 2")},
                             {QStringLiteral("Aktiwiteit"), QStringLiteral("Snoei")},
                             {QStringLiteral("Hoev"), 1}});
            // The range is meant to take in everyone: work groups from the empty text up to "~",
            // which comes after the ASCII letters, and employee numbers from 0 to 32767.
            reports::runAllocation(
                dm.Table16,
                {dm.payrollFolder(), departments ? allocation.DeptTable.databaseName() : QString()},
                {QString(), QStringLiteral("~"), 0, 32767}, false);
            // Comes after the allocation, because the history is made from its results. The tables
            // are refreshed next, so the form's pages show what both calls have written.
            reports::appendAllocationHistory(dm.Table16, dm.payrollFolder(), 1);
            for (platform::db::Table *t :
                 {&dm.Table53, &dm.Table50, &dm.Table51, &dm.Table52, &allocation.DeptTable})
                if (t->active())
                    t->refresh();
            // Called by hand, since the form is already active and would not go through its
            // activation again to pick up the refreshed rows.
            allocation.FormActivate();
            for (int p = 0; p < 5; ++p) {
                allocation.PageControl1->setCurrentIndex(p);
                shown(QStringLiteral("FormToedeel-%1").arg(p + 1), allocation, allocation.size());
            }
            reports::resetAllocationRows(dm.payrollFolder());
            // Deletes from the front until each table is empty, going to the first record every
            // time so that it does not depend on where a deletion leaves the cursor. A closed
            // department table is skipped by the first condition.
            for (platform::db::Table *t : {&dm.Table50, &dm.Table51, &dm.Table52, &allocation.DeptTable})
                while (t->active() && !t->isEmpty()) {
                    t->first();
                    t->deleteRecord();
                }
        }
        form.close();
        // Put back after the form is closed, as the form may ask for the time or the day as long
        // as it is open.
        TFormbstaat::now = savedNow;
        TFormbstaat::buildBankTransfers = savedBankTab;
        payslips::BankTransfersTab::today = savedBankToday;
        data::shellState.Stelsel.clear();
    }

    // Each page of the tab "Oorplasings", named by its tab in letters and digits only:
    // "Formbstaat-Bank3-ABSABankCashfocus"; the ABSA page also with CheckC's lines in its memo.
    void bankPages(TFormbstaat &form, QSize size, const QList<QPair<QString, QString>> &over)
    {
        // Opens the transfers page through its own handler, then looks for the bank tab. The tab
        // exists only if the hook that builds it was set before the form was made; without it
        // there is nothing to picture and the walk stops with an exception.
        form.BankoorplasingsClick();
        auto *tabs = form.TabSheet12->findChild<payslips::BankTransfersTab *>();
        if (!tabs)
            throw std::runtime_error("the pay sheet has no bank tab");
        for (int p = 0; p < tabs->count(); ++p) {
            tabs->setCurrentIndex(p);
            QString caption = tabs->tabText(p);
            // Captions here may hold blanks and signs; letters and digits alone make a usable
            // screen name.
            caption.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
            shown(QStringLiteral("Formbstaat-Bank%1-").arg(p + 1) + caption, form, size, {}, over);
        }
        tabs->setCurrentWidget(tabs->AbsaSheet);
        tabs->CheckCClick();
        shown(QStringLiteral("Formbstaat-Bank-AbsaCheckC"), form, size, {}, over);
        // The memo is cleared so that its lines do not show up when the page is opened again.
        tabs->Memo2->clear();

        // The Smart Card page's second page, "Export".
        tabs->setCurrentWidget(tabs->SmartCardSheet);
        tabs->SmartCardPages->setCurrentWidget(tabs->SmartCardExportSheet);
        shown(QStringLiteral("Formbstaat-Bank-SmartCardExport"), form, size, {}, over);
        tabs->SmartCardPages->setCurrentIndex(0);
    }

    // The company setup on each page and tab, with its help texts shown, the tables page showing
    // AANSTEL locked and unlocked, and its password prompt.
    void companySetup(TMainForm &main)
    {
        TTabbedOpstelDlg setup(&main);
        const auto tabs = [&](const QString &page, QTabWidget *control) {
            // The prefix is the number of the outer page, so tabs with the same caption on two
            // pages still get different screen names.
            for (int t = 0; t < control->count(); ++t) {
                control->setCurrentIndex(t);
                shown(QStringLiteral("TabbedOpstelDlg-%1-").arg(page) +
                          control->tabText(t).remove(QLatin1Char(' ')),
                      setup);
            }
        };
        tabs(QStringLiteral("1"), setup.PageControl2);
        setup.PageControl2->setCurrentIndex(0);
        // The handler shows the text on its first call and hides it on the second, after the
        // picture, so the other pages are seen without it.
        setup.InfoBtnClick();
        shown(QStringLiteral("TabbedOpstelDlg-1-DiplomaticHelp"), setup);
        setup.InfoBtnClick();
        setup.PageControl1->setCurrentIndex(1);
        tabs(QStringLiteral("2"), setup.PageControl3);
        // Only the first two tabs have a help button of their own, the first tab GmailHelpBtn and
        // the second CustomHelpBtn, so this loop stops at two rather than at the tab count.
        for (int t = 0; t < 2; ++t) {
            setup.PageControl3->setCurrentIndex(t);
            (t == 0 ? setup.GmailHelpBtn : setup.CustomHelpBtn)->click();
            shown(QStringLiteral("TabbedOpstelDlg-2-") +
                      setup.PageControl3->tabText(t).remove(QLatin1Char(' ')) + QStringLiteral("-Help"),
                  setup);
        }
        setup.PageControl1->setCurrentIndex(2);
        shown(QStringLiteral("TabbedOpstelDlg-3-UploadSetup"), setup);
        setup.PageControl1->setCurrentIndex(3);
        // The change handler is called with index 3 directly, to show that table while the page is
        // still locked. The same index is chosen in the box once the page has been unlocked.
        setup.TableBoxChange(3);
        shown(QStringLiteral("TabbedOpstelDlg-4-Tables"), setup);
        setup.unlockTables();
        setup.TableBox->setCurrentIndex(3);
        shown(QStringLiteral("TabbedOpstelDlg-4-Tables-Unlocked"), setup);
        // Locks the page again before the form is hidden, so the unlocked state does not last
        // beyond its one picture.
        setup.lockTables();
        setup.hide();
        TPasswordDlg1 prompt(&setup);
        shown(QStringLiteral("PasswordDlg1"), prompt);
    }

    bool english_;
    // A reference to the caller's function object, which therefore has to exist until run() has
    // returned.
    const std::function<void(const Screen &)> &look_;
    // Registered as the global backend during run() and withdrawn before it returns, so its
    // address is not used after this object is gone.
    Unattended unattended_;
};

} // namespace

QStringList showEveryScreen(bool english, const std::function<void(const Screen &)> &look)
{
    // Every call makes its own Walk with a new home folder, so the two languages can be done one
    // after the other in one process. Exceptions from the walk reach the caller after the backend
    // and the folders have been put back.
    return Walk(english, look).run();
}

} // namespace screens
