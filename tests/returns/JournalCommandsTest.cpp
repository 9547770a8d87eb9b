// The returns dialog's small commands: "Remove values of Account 11" on the history's view,
// "Verwerk betaal geskiedenis" with the August return's date, "Send UIF File" and the
// certificate codes' "Redigeer".

#include "ReturnsFixture.h"

#include "platform/core/Paths.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>

#include <functional>
#include <optional>
#include <set>

using platform::ui::Answer;

namespace {

// The tests work on the payment history in three steps: history() fills the table, a command of
// the dialog changes it, and rows() is compared with what blanked() builds. The last two must
// agree on the order of rows and on the layout of a line.
class JournalCommands : public ReturnsFixture
{
protected:
    // Employees 5 and 7 over periods 1 and 2: an earning, the income tax and the UIF.
    void history() const
    {
        // Employee outside, period inside, three rows each: twelve rows in all. blanked() runs
        // through the same loops, so a change of order here has to be made there too.
        for (int klok : {5, 7})
            for (int periode : {1, 2}) {
                addRow(QStringLiteral("TRSAKSIE.DB"),
                       {{QStringLiteral("Periode"), periode},
                        {QStringLiteral("Klok"), klok},
                        {QStringLiteral("Rekening"), 1},
                        {QStringLiteral("Hoev"), 160.0},
                        {QStringLiteral("Tarief"), 6.25},
                        {QStringLiteral("Krediet"), 1000.0},
                        {QStringLiteral("Beskrywing"), QStringLiteral("Salaris")},
                        {QStringLiteral("Kode"), QStringLiteral("3601")}});
                // The tax row has both a debit and a credit, together with a quantity and a rate.
                // Each of these four numbers is different from zero, so it shows whether the
                // command clears it.
                addRow(QStringLiteral("TRSAKSIE.DB"),
                       {{QStringLiteral("Periode"), periode},
                        {QStringLiteral("Klok"), klok},
                        {QStringLiteral("Rekening"), 11},
                        {QStringLiteral("Hoev"), 1.0},
                        {QStringLiteral("Tarief"), 150.0},
                        {QStringLiteral("Debiet"), 150.0},
                        {QStringLiteral("Krediet"), 5.0},
                        {QStringLiteral("Beskrywing"), QStringLiteral("Belasting")},
                        {QStringLiteral("Kode"), QStringLiteral("4102")}});
                // Quantity, rate and credit stay blank here, and rows() shows them as empty text.
                // That tells an untouched blank from a value the command has set to 0.
                addRow(QStringLiteral("TRSAKSIE.DB"), {{QStringLiteral("Periode"), periode},
                                                       {QStringLiteral("Klok"), klok},
                                                       {QStringLiteral("Rekening"), 12},
                                                       {QStringLiteral("Debiet"), 10.0},
                                                       {QStringLiteral("Beskrywing"), QStringLiteral("UIF")},
                                                       {QStringLiteral("Kode"), QStringLiteral("4141")}});
            }
    }

    // "Klok Rekening Periode Hoev Tarief Debiet Krediet Beskrywing Kode" of every row, in file order.
    QStringList rows() const
    {
        // Opened afresh on the file, without an index, so the rows come as they are stored and not
        // as the dialog has them in memory or sorted.
        platform::db::Table t(folder(), QStringLiteral("TRSAKSIE.DB"));
        t.open();
        QStringList out;
        for (t.first(); !t.eof(); t.next()) {
            QStringList fields;
            for (const char *name :
                 {"Klok", "Rekening", "Periode", "Hoev", "Tarief", "Debiet", "Krediet", "Beskrywing", "Kode"})
                fields << t.fieldByName(QString::fromLatin1(name)).asString();
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    }

    // The rows of history() with the tax rows of the employees given blanked.
    static QStringList blanked(const std::set<int> &employees)
    {
        QStringList out;
        for (int klok : {5, 7})
            for (int periode : {1, 2}) {
                out << QStringLiteral("%1|1|%2|160|6.25||1000|Salaris|3601").arg(klok).arg(periode);
                // In a blanked row the four numbers become 0, not blank, and the description is
                // replaced, while the employee, the account, the period and the code remain. For
                // employee 7 in period 1 the line is 7|11|1|0|0|0|0|Value removed - not a tax
                // amount|4102.
                out << (employees.count(klok)
                            ? QStringLiteral("%1|11|%2|0|0|0|0|Value removed - not a tax amount|4102")
                            : QStringLiteral("%1|11|%2|1|150|150|5|Belasting|4102"))
                           .arg(klok)
                           .arg(periode);
                out << QStringLiteral("%1|12|%2|||10||UIF|4141").arg(klok).arg(periode);
            }
        return out;
    }

    // Reads the stored value from the first record, so a date that the dialog has changed but not
    // yet saved would not show up.
    QDate lastDay() const
    {
        platform::db::Table t(folder(), QStringLiteral("Skepper.db"));
        t.open();
        t.first();
        return t.fieldByName(QStringLiteral("FindatumLaaste")).asDate();
    }
};

// Without the answer at its end, because the cases below use it for both Yes and No.
const QString kRemoveQuestion = QStringLiteral("warning: Remove all values of account 11 - all employees?");

TEST_F(JournalCommands, RemoveValuesOfAccount11OverTheView)
{
    history();
    const struct
    {
        const char *name;
        std::optional<QString> number; // the "Nommer" box ticked with it
        Answer answer;
        // An empty set stands for a history without any change, which is the expectation after No.
        std::set<int> employees; // whose tax rows are blanked
    } cases[] = {
        {"no box: every employee", std::nullopt, Answer::Yes, {5, 7}},
        {"Nommer 7: employee 7 alone", QStringLiteral("7"), Answer::Yes, {7}},
        {"No: nothing", std::nullopt, Answer::No, {}},
    };
    // Checks the helpers against each other before any command has run. If history() and blanked()
    // disagree, the test stops here and doesn't blame the command.
    ASSERT_EQ(rows(), blanked({}));
    for (const auto &c : cases) {
        platform::db::Table t(folder(), QStringLiteral("TRSAKSIE.DB"));
        t.open();
        // A case starts from a full history again, because the blanked rows of the case before
        // can't be told from those of its own command.
        t.deleteWhere(platform::db::Filter());
        t.close();
        history();
        const auto dialog = showDialog();
        if (c.number) {
            // The number has to be in the box before the click, which makes the dialog filter on
            // it.
            dialog->Edit7->setText(*c.number);
            dialog->CheckBox3->click();
        }
        ASSERT_TRUE(dialog->RemovevaluesofAccount111->isEnabled()) << c.name;
        EXPECT_EQ(dialog->RemovevaluesofAccount111->text(), QStringLiteral("Remove values of Account 11"));
        ui->clearTranscript();
        ui->answer(c.answer);
        dialog->RemovevaluesofAccount111->trigger();
        // One line only: the command reports nothing when it has finished. Whether it did its work
        // shows in the table alone.
        EXPECT_EQ(ui->lines(),
                  QStringList{kRemoveQuestion + (c.answer == Answer::Yes ? QStringLiteral(" -> Yes")
                                                                         : QStringLiteral(" -> No"))})
            << c.name;
        // With Nommer 7 the tax rows of employee 5 keep their 150 and 5, so the command goes by
        // the rows of the view and not by the whole table.
        EXPECT_EQ(rows(), blanked(c.employees)) << c.name;
        // The command must leave the view as the user had it, filtered if a number was given and
        // unfiltered if not.
        EXPECT_EQ(dm().Table21.filtered(), c.number.has_value()) << c.name;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
}

// Another workstation writing the history for longer than the lock wait: the engine's error,
// every row as it was.
TEST_F(JournalCommands, RemoveValuesOfAccount11OnAHeldHistoryChangesNoRow)
{
    history();
    const QStringList before = rows();
    const int savedWait = platform::db::Database::lockWait();
    // The wait of 100 is far below the hold of 1000, so the command gives up while the other
    // process still has the table. The setting isn't tied to this dialog, so it is put back at the
    // end.
    platform::db::Database::setLockWait(100);
    // The dialog opens before the other process takes the table, so that the command, not the
    // opening, is what meets the hold.
    const auto dialog = showDialog();
    QProcess holder;
    holder.start(QDir(testsupport::binDir()).filePath(QStringLiteral("platform_db_worker")),
                 {QStringLiteral("hold"), folder(), QStringLiteral("TRSAKSIE.DB"), QStringLiteral("1000")});
    // The worker prints a line once it is ready. Without waiting for it the command could run
    // before the table is held and then succeed.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("ready"));
    ui->clearTranscript();
    ui->answer(Answer::Yes);
    dialog->RemovevaluesofAccount111Click();
    // The question and the error. Asserted because the next check reads the second line.
    ASSERT_EQ(ui->lines().size(), 2);
    EXPECT_TRUE(ui->lines()[1].startsWith(QStringLiteral("error: "))) << ui->lines()[1].toStdString();
    // Waits in short steps of 20 ms and handles events in between, for at most ten seconds, so a
    // worker that hangs fails the test and doesn't block it.
    QDeadlineTimer deadline(10000);
    while (holder.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        holder.waitForFinished(20);
    }
    ASSERT_EQ(holder.state(), QProcess::NotRunning);
    platform::db::Database::setLockWait(savedWait);
    // Compared once the worker has ended, so the hold can't disturb the reading. No row may
    // differ, as a command that stops halfway would leave some tax rows blanked and others not.
    EXPECT_EQ(rows(), before);
}

// "Verwerk betaal geskiedenis" for the tax year 2022: the August return's last day first, then
// the preparation twice.
TEST_F(JournalCommands, VerwerkBetaalGeskiedenisForThePeriodChosen)
{
    // The employee numbers 1 to 9999 take in both employees used here, so nobody is left out by
    // the range and the cases differ only in the period and the fault.
    setFirst(QStringLiteral("FIRMA.DB"), {{QStringLiteral("BetaalPeriode"), QStringLiteral("Maandeliks")},
                                          {QStringLiteral("BWspan"), QString()},
                                          {QStringLiteral("EWspan"), QStringLiteral("zzZZ")},
                                          {QStringLiteral("BKlok"), 1},
                                          {QStringLiteral("EKlok"), 9999},
                                          {QStringLiteral("Belastingjaar"), QStringLiteral("2022")}});
    platform::ini::IniFile ini(open->file(QStringLiteral("VERWERK.INI")));
    ini.writeString(QStringLiteral("IRP5"), QStringLiteral("SIBWMAKS"), QStringLiteral("0"));
    ini.writeString(QStringLiteral("IRP5"), QStringLiteral("SIBWMAKS65"), QStringLiteral("0"));
    // Engaged in 2020, before the tax year begins, so this employee causes no fault in any case.
    addEmployee(1, QStringLiteral("Een"));
    addRow(QStringLiteral("Ontslag.db"),
           {{QStringLiteral("Nommer"), 1}, {QStringLiteral("Indiensdatum"), QDate(2020, 1, 1)}});
    addRow(QStringLiteral("Trsaksie.DB"), {{QStringLiteral("Periode"), 1},
                                           {QStringLiteral("Klok"), 1},
                                           {QStringLiteral("Rekening"), 1},
                                           {QStringLiteral("Kode"), QStringLiteral("3601")},
                                           {QStringLiteral("Krediet"), 1000.0}});
    // Each run asks this question and then the next one. Two runs therefore need four answers, in
    // the order q1, q2, q1, q2.
    const QString q1 = QStringLiteral(
        "confirmation: Genereer SARS verslae volgens die opsies hierlangsaan (Begin- en eind "
        "werknemers/werkspanne) ? - WAARSKUWING BETAALLêERS BUITE DIE OPSIES GAAN UITGEHAAL WORD !!! Is u "
        "seker ? -> Yes");
    const QString q2 =
        QStringLiteral("confirmation: Begin- en eind werknemers/werkspanne moet almal insluit  ? - "
                       "WAARSKUWING BETAALLêERS BUITE DIE OPSIES GAAN UITGEHAAL WORD !!! Is u seker "
                       "? -> Yes");
    const QString fault =
        QStringLiteral("information: Sien die foute bladsy en korrigeer eers / See fault page "
                       "and make corrections before continue ");
    const QString done = QStringLiteral("information: Done");
    // The tax year 2022 runs from 1 March 2021 to 28 February 2022, so its August is that of 2021:
    // period 202108 moves the last day to 2021-08-31. A February period, or none, leaves the
    // stored 2022-02-28 alone.
    const struct
    {
        const char *name;
        QString period;
        bool outsideTheYear; // an employee engaged after the year: a listed fault
        // The message about faults comes once, after both runs, and doesn't take the place of
        // Done.
        QStringList lines;
        QDate lastDay;
    } cases[] = {
        {"no period: the message alone",
         QString(),
         false,
         {QStringLiteral("information: No reconciliation period has been selected - see combobox above")},
         QDate(2022, 2, 28)},
        {"an August period: 31 August of the year before, then two runs",
         QStringLiteral("202108"),
         false,
         {q1, q2, q1, q2, done},
         QDate(2021, 8, 31)},
        {"a February period: the runs alone",
         QStringLiteral("202202"),
         false,
         {q1, q2, q1, q2, done},
         QDate(2022, 2, 28)},
        {"a listed fault: its message, then Done",
         QStringLiteral("202202"),
         true,
         {q1, q2, q1, q2, fault, done},
         QDate(2022, 2, 28)},
    };
    for (const auto &c : cases) {
        // The dates are set again for each case, because the August case changes the last day and
        // the next case would start from it.
        setFirst(QStringLiteral("Skepper.db"), {{QStringLiteral("FindatumEerste"), QDate(2021, 3, 1)},
                                                {QStringLiteral("FindatumLaaste"), QDate(2022, 2, 28)}});
        // Employee 2 is engaged on 1 January 2023, after the year's last day. The employee stays
        // in the payroll afterwards, so a case without faults can't follow this one.
        if (c.outsideTheYear) {
            addEmployee(2, QStringLiteral("Twee"));
            addRow(QStringLiteral("Ontslag.db"),
                   {{QStringLiteral("Nommer"), 2}, {QStringLiteral("Indiensdatum"), QDate(2023, 1, 1)}});
        }
        const auto dialog = showDialog(5);
        // Clears whatever the dialog chose on opening, since the first case needs the box without
        // a selection.
        dialog->ComboBox3->setCurrentIndex(-1);
        if (!c.period.isEmpty())
            dialog->ComboBox3->setCurrentText(c.period);
        ui->clearTranscript();
        // Without a period the command stops before its first question, so no answers are queued
        // that would remain unused.
        if (!c.period.isEmpty())
            for (int i = 0; i < 4; ++i)
                ui->answer(Answer::Yes);
        dialog->SpeedButton6->click();
        EXPECT_EQ(ui->lines(), c.lines) << c.name;
        EXPECT_EQ(ui->problems(), QStringList{}) << c.name;
        // Read from the table after the runs, so it also shows that neither of them moved the date
        // any further.
        EXPECT_EQ(lastDay(), c.lastDay) << c.name;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
}

TEST_F(JournalCommands, SendUifFileStartsTheUploaderInTheHomeFolder)
{
    const auto dialog = showDialog(6);
    // The button is disabled here, and a click on a disabled button does nothing. The test
    // therefore calls the handler directly below.
    EXPECT_FALSE(dialog->BitBtn20->isEnabled());
    // The program's path comes from the settings in the home folder. It is written after the
    // dialog is shown, so the command has to read it when it runs.
    platform::ini::IniFile(platform::core::joinPath(open->home(), QStringLiteral("KorvelLone.ini")))
        .writeString(QStringLiteral("SendData"), QStringLiteral("Program"),
                     QStringLiteral("/opt/uif/senddata"));
    const QString before = QDir::currentPath();
    ui->clearTranscript();
    dialog->BitBtn20Click();
    // One entry only: no message goes with the start of the program.
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].what, platform::ui::Shown::What::StartProgram);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("/opt/uif/senddata")); // no arguments
    EXPECT_EQ(ui->shown()[0].caption, open->home());                     // its working folder
    // The folder is handed to the started program. The current folder of this process must stay
    // put, or relative paths used later would point elsewhere.
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(JournalCommands, RedigeerUnlocksTheCodesUntilTheDialogCloses)
{
    {
        // The inner block destroys this dialog before the next one is made, so nothing of its
        // state can carry over through the object itself.
        const auto dialog = showDialog(3);
        EXPECT_TRUE(dialog->DBGrid3->isReadOnly());
        // Grey marks the locked grid and white the unlocked one. The colour and the read-only
        // state have to change together, or the grid would mislead the user.
        EXPECT_EQ(dialog->DBGrid3->palette().color(QPalette::Base), QColor(192, 192, 192));
        EXPECT_EQ(dialog->DBGrid3->contextMenuPolicy(), Qt::CustomContextMenu);
        ASSERT_EQ(dialog->PopupMenu2->actions(), QList<QAction *>{dialog->Redigeer1});
        EXPECT_EQ(dialog->Redigeer1->text(), QStringLiteral("Redigeer"));
        ui->clearTranscript();
        dialog->Redigeer1->trigger();
        EXPECT_FALSE(dialog->DBGrid3->isReadOnly());
        EXPECT_EQ(dialog->DBGrid3->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(ui->lines(), QStringList{}); // no log-in
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
    const auto again = showDialog(3);
    // Unlocking isn't stored anywhere: a new dialog starts locked again.
    EXPECT_TRUE(again->DBGrid3->isReadOnly());
}

// A certificate code or a history row being edited when the dialog closes is stored, not
// dropped.
TEST_F(JournalCommands, ARowBeingEditedIsStoredWhenTheDialogCloses)
{
    history();
    const struct
    {
        const char *name;
        int page;
        // The two tables are opened for editing in different ways, the codes through the menu item
        // and the history through a button's handler.
        std::function<void(TTabbedJoernaalDlg &)> unlock;
        std::function<platform::db::DataSource *(TTabbedJoernaalDlg &)> source;
        // The codes are in the program's folder and the history in the payroll's, so each case
        // names its own folder for the check after closing.
        QString folder, table, key, keyValue, field, typed;
    } cases[] = {
        {"a certificate code", 3, [](TTabbedJoernaalDlg &d) { d.Redigeer1->trigger(); },
         [](TTabbedJoernaalDlg &d) { return d.DataSource43; }, platform::core::programFolder(),
         QStringLiteral("KODES.DB"), QStringLiteral("Kode"), QStringLiteral("3601"),
         QStringLiteral("Beskrywing"), QStringLiteral("Salaries and wages")},
        {"a history row", 2, [](TTabbedJoernaalDlg &d) { d.BitBtn2Click(); },
         [](TTabbedJoernaalDlg &d) { return d.DataSource21; }, folder(), QStringLiteral("TRSAKSIE.DB"),
         QStringLiteral("Kode"), QStringLiteral("4141"), QStringLiteral("Beskrywing"),
         QStringLiteral("UIF reg. 12")},
    };
    setUsers({{QStringLiteral("Vyf"), QStringLiteral("vyf5"), 5}});
    for (const auto &c : cases) {
        {
            // Set up before the dialog is shown, and again for each case, so that a log-in asked
            // for by the unlocking has its password ready.
            logInWith(QStringLiteral("vyf5"));
            const auto dialog = showDialog(c.page);
            c.unlock(*dialog);
            platform::db::DataSource *source = c.source(*dialog);
            // The very dataset behind the dialog's grid, not a copy opened on the same file. Only
            // an edit made here is one that the closing dialog knows about.
            platform::db::Dataset &rows = *source->dataSet();
            ASSERT_TRUE(rows.locate({c.key}, {c.keyValue})) << c.name;
            source->edit();
            // The row is changed but not posted. The test leaves it in the middle of the edit, so
            // storing it is up to the closing of the dialog.
            rows.fieldByName(c.field).setAsString(c.typed);
            ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog)) << c.name;
        }
        // A new table object, opened after the dialog is gone, so the text found can only come
        // from the file.
        platform::db::Table stored(c.folder, c.table);
        stored.open();
        ASSERT_TRUE(stored.locate({c.key}, {c.keyValue})) << c.name;
        EXPECT_EQ(stored.fieldByName(c.field).asString(), c.typed) << c.name;
    }
}

} // namespace
