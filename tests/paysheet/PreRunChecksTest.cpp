// The pay sheet's processing command: overtime tariffs, the negative-pay check, the registrations
// copied into the master and the processing wizard opened with the pay sheet hidden.

#include "PaySheetFixture.h"

#include "paysheet/logic/OvertimeTariffs.h"

#include "platform/core/Language.h"
#include "platform/core/RegionalSettings.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

using platform::ui::Answer;

namespace {

const QString Registered = QStringLiteral("Geregistreer");
const QString Unregistered = QStringLiteral("Ongeregistreer");
// The warning as the transcript records it, its kind in front; the two constants after it append
// the answer that was given. The tests compare complete transcript lines, so a changed wording in
// the dialog has to be repeated here.
const QString Question =
    QStringLiteral("warning: Bereken oortyd tariewe - indien u \"Yes\" kies , sal tarief 2 en "
                   "tarief 3 weer bereken word volgens die opgestelde oortyd skale ?");
const QString AskedYes = Question + QStringLiteral(" -> Yes");
const QString AskedNo = Question + QStringLiteral(" -> No");

} // namespace

class PreRunChecks : public PaySheetTest
{
protected:
    void SetUp() override
    {
        PaySheetTest::SetUp();
        // The two multipliers the expected tariffs are built on: tariff 1 divided by the divisor,
        // times 1.5 for tariff 2 and times 2.0 for tariff 3.
        setCompany({{QStringLiteral("Oortydtarief1"), 1.5},
                    {QStringLiteral("Oortydtarief2"), 2.0},
                    {QStringLiteral("Afronding"), QStringLiteral("01c")}});
        // The hook is static and captures this fixture, so it must not outlive the test; TearDown
        // clears it before the base class takes the rest apart.
        TFormbstaat::showProcessingWizard = [this](QWidget *parent) {
            ++wizards;
            // The cast is unchecked: it relies on the command passing the pay sheet itself as the
            // wizard's parent.
            auto *sheet = static_cast<TFormbstaat *>(parent);
            sheetHidden = !sheet->isVisible();
            stelselInfoOpen = sheet->CDS_StelselInfo.active();
            // Thrown after the state has been recorded, so a test with a failing wizard can still
            // check that the sheet was hidden and the wizard was reached.
            if (wizardFails)
                throw std::runtime_error("the wizard failed");
            return int(QDialog::Accepted);
        };
    }
    void TearDown() override
    {
        TFormbstaat::showProcessingWizard = nullptr;
        PaySheetTest::TearDown();
    }

    // The command run from the pay sheet with "Deeltal" as given, the overtime question answered.
    void process(const QString &deeltal, Answer answer, const std::function<void(TFormbstaat &)> &after = {})
    {
        // Queued before the screen runs, because the question comes up inside trigger() and must
        // find its answer waiting.
        ui.answer(answer);
        run([&](TFormbstaat &form) {
            form.Edit12->setText(deeltal);
            form.Verwerk1->trigger();
            // trigger() returns when the command is done, so these checks hold for each outcome:
            // refused, stopped, completed or failed, the sheet is showing again and the progress
            // display is gone.
            EXPECT_TRUE(form.isVisible());
            EXPECT_FALSE(form.ProgressBar1->isVisible());
            EXPECT_FALSE(form.Label97->isVisible());
            if (after)
                after(form);
        });
        // The form's own line comes first in the transcript and messages() skips exactly that one.
        // A test that calls process() repeatedly must therefore clear the transcript between runs.
        EXPECT_EQ(ui.lines().first().toStdString(), "form TFormbstaat -> rejected");
    }
    // What the command showed, one line each.
    std::string messages() const { return ui.lines().mid(1).join(QLatin1Char('\n')).toStdString(); }
    static std::string shown(const QStringList &lines) { return lines.join(QLatin1Char('\n')).toStdString(); }
    double paySheet(int nommer, const char *field) const
    {
        // A blank or non-numeric value also converts to 0, so an expected 0 does not tell a stored
        // zero from an empty field.
        return paySheetField(nommer, QString::fromUtf8(field)).toDouble();
    }

    // Counts up over all runs of one test; nothing resets it between calls of process().
    int wizards = 0;
    // This flag and the next start at the opposite of what a good run leaves, so a check on them
    // cannot pass unless the hook really ran.
    bool sheetHidden = false;
    bool stelselInfoOpen = true;
    bool wizardFails = false;
};

TEST_F(PreRunChecks, OvertimeTariffsComeFromTariffOneAndTheDivisor)
{
    // For "8", 50 / 8 = 6.25, which gives 9.375, stored as 9.38, and 12.50. For "8,5", 17 / 8.5 =
    // 2 gives 3 and 4. The last case has blanks around the divisor and a zero tariff 1, and must
    // overwrite the 3 and 4 left by the case before it.
    const struct
    {
        const char *deeltal;
        double tarief1, tarief2, tarief3;
    } cases[] = {{"8", 50, 9.38, 12.50}, {"1", 50, 75.00, 100.00}, {"8,5", 17, 3.0, 4.0}, {"  4  ", 0, 0, 0}};
    addEmployee(1, QStringLiteral("Een"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.deeltal);
        ui.clearTranscript();
        {
            // The inner scope ends the table's life before the screen runs. With one employee in
            // the payroll, the record current after open() is the one to edit.
            platform::db::Table t(payroll, QStringLiteral("BSTAAT.DB"));
            t.open();
            t.edit();
            t.fieldByName(QStringLiteral("Tarief1")).setAsFloat(c.tarief1);
            t.post();
        }
        // "8,5" reads as a number only with a decimal comma. The setting is global, so the
        // previous one is kept and put back after the run.
        platform::core::RegionalSettings settings = platform::core::RegionalSettings::current();
        settings.decimalSeparator = QLatin1Char(',');
        const platform::core::RegionalSettings before = platform::core::RegionalSettings::current();
        platform::core::RegionalSettings::setCurrent(settings);
        process(QString::fromUtf8(c.deeltal), Answer::Yes);
        platform::core::RegionalSettings::setCurrent(before);
        EXPECT_DOUBLE_EQ(paySheet(1, "Tarief2"), c.tarief2);
        EXPECT_DOUBLE_EQ(paySheet(1, "Tarief3"), c.tarief3);
        EXPECT_EQ(messages(), shown(QStringList{AskedYes}));
    }
    EXPECT_EQ(wizards, 4);
}

TEST_F(PreRunChecks, NoKeepsTheTariffsAndTheNegativeCheckStillRuns)
{
    // Answering Yes would have turned tariff 2 into 9.38, so the 7 and 8 show that nothing was
    // recalculated. The second employee's Bedrag1 of one cent, with no earnings given, is enough
    // to be reported as negative pay.
    addEmployee(1, QStringLiteral("Een"),
                {{QStringLiteral("Tarief1"), 50.0},
                 {QStringLiteral("Tarief2"), 7.0},
                 {QStringLiteral("Tarief3"), 8.0}});
    addEmployee(2, QStringLiteral("Twee"), {{QStringLiteral("Bedrag1"), 0.01}});
    process(QStringLiteral("8"), Answer::No);
    EXPECT_EQ(paySheet(1, "Tarief2"), 7.0);
    EXPECT_EQ(paySheet(1, "Tarief3"), 8.0);
    EXPECT_EQ(messages(),
              shown((QStringList{
                  AskedNo, QStringLiteral("error: Daar bestaan negatiewe uitbetalings - Stel eers reg")})));
    EXPECT_EQ(wizards, 0);
}

TEST_F(PreRunChecks, ADivisorThatIsNoNumberIsRefusedBeforeAnythingChanges)
{
    // The sheet and the master disagree on LBS, so a copy made before the refusal would show up in
    // the master. The divisor is checked after the question, which is why AskedYes still precedes
    // the error.
    addEmployee(1, QStringLiteral("Een"),
                {{QStringLiteral("Tarief1"), 50.0},
                 {QStringLiteral("Tarief2"), 7.0},
                 {QStringLiteral("LBS"), Registered}},
                true, {{QStringLiteral("LBS"), Unregistered}});
    for (const char *deeltal : {"0", "abc", "", "0.00"}) {
        SCOPED_TRACE(deeltal);
        ui.clearTranscript();
        process(QString::fromUtf8(deeltal), Answer::Yes);
        EXPECT_EQ(messages(),
                  shown((QStringList{AskedYes, QStringLiteral("error: Deeltal is nie 'n getal nie.")})));
        EXPECT_EQ(paySheet(1, "Tarief2"), 7.0);
        EXPECT_EQ(masterField(1, QStringLiteral("LBS")).toString(), Unregistered);
    }
    EXPECT_EQ(wizards, 0);
}

TEST_F(PreRunChecks, APaidNegativeNetPayStopsTheCommandAtItsRecord)
{
    // The check and the copying go through the records together: employee 1 is already copied when
    // employee 2 stops the command, that copy is not undone, and employee 3 is never reached.
    const QList<std::pair<QString, QVariant>> registeredOnSheet{
        {QStringLiteral("LBS"), Registered}, {QStringLiteral("Werkspan"), QStringLiteral("Oos")}};
    const QList<std::pair<QString, QVariant>> masterBefore{
        {QStringLiteral("LBS"), Unregistered}, {QStringLiteral("Werkspan"), QStringLiteral("Wes")}};
    addEmployee(1, QStringLiteral("Een"), registeredOnSheet, true, masterBefore);
    addEmployee(2, QStringLiteral("Twee"),
                registeredOnSheet + QList<std::pair<QString, QVariant>>{{QStringLiteral("Bedrag1"), 0.01}},
                true, masterBefore);
    addEmployee(3, QStringLiteral("Drie"), registeredOnSheet, true, masterBefore);
    // Switches the expected error text to English; the question is still expected in its Afrikaans
    // wording.
    platform::core::setEnglish(true);
    // Checked while the screen is open: the table stays on the offending record, so the user sees
    // whom to correct.
    process(QStringLiteral("8"), Answer::No, [this](TFormbstaat &) {
        EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 2);
    });
    EXPECT_EQ(
        messages(),
        shown((QStringList{AskedNo, QStringLiteral("error: There are negative payments - Please correct")})));
    EXPECT_EQ(wizards, 0);
    EXPECT_EQ(masterField(1, QStringLiteral("LBS")).toString(), Registered);
    EXPECT_EQ(masterField(1, QStringLiteral("Werkspan")).toString(), QStringLiteral("Oos"));
    EXPECT_EQ(masterField(2, QStringLiteral("LBS")).toString(), Unregistered);
    EXPECT_EQ(masterField(3, QStringLiteral("Werkspan")).toString(), QStringLiteral("Wes"));
}

TEST_F(PreRunChecks, OtherwiseTheRegistrationsGoIntoTheMasterAndTheWizardOpensOverAHiddenPaySheet)
{
    // Not negative for the check: unpaid, and a net pay that rounds to nothing.
    addEmployee(
        1, QStringLiteral("Een"),
        {{QStringLiteral("Bedrag1"), 0.01}, {QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}});
    // A net pay of minus 0.004 rounds to 0.00 and passes. LBS and WVF change in opposite
    // directions, so the copy has to follow the sheet both ways, and the apostrophe in O'Brien
    // would break a value pasted into quoted SQL text.
    addEmployee(2, QStringLiteral("Twee"),
                {{QStringLiteral("Bedrag1"), 0.004},
                 {QStringLiteral("LBS"), Registered},
                 {QStringLiteral("WVF"), Unregistered},
                 {QStringLiteral("Vakbond"), Registered},
                 {QStringLiteral("Werkspan"), QStringLiteral("O'Brien")}},
                true,
                {{QStringLiteral("LBS"), Unregistered},
                 {QStringLiteral("WVF"), Registered},
                 {QStringLiteral("Vakbond"), Unregistered},
                 {QStringLiteral("Werkspan"), QStringLiteral("A")}});
    // The last argument leaves out the master record. The command has to pass over this employee
    // without an error and without creating a record, as the final check confirms.
    addEmployee(3, QStringLiteral("Drie sonder meesterrekord"), {}, false);
    process(QStringLiteral("8"), Answer::No);
    EXPECT_EQ(messages(), shown(QStringList{AskedNo}));
    EXPECT_EQ(wizards, 1);
    EXPECT_TRUE(sheetHidden);
    // The data set must already be closed when the wizard opens, not merely after the command has
    // ended.
    EXPECT_FALSE(stelselInfoOpen);
    const struct
    {
        const char *field, *value;
    } master[] = {{"LBS", "Geregistreer"},
                  {"WVF", "Ongeregistreer"},
                  {"Vakbond", "Geregistreer"},
                  {"Werkspan", "O'Brien"}};
    for (const auto &m : master)
        EXPECT_EQ(masterField(2, QString::fromUtf8(m.field)).toString(), QString::fromUtf8(m.value))
            << m.field;
    EXPECT_EQ(masterField(3, QStringLiteral("Nommer")).toString(), QStringLiteral("<no record>"));
}

TEST_F(PreRunChecks, APayrollWithoutPaySheetsGoesStraightToTheWizard)
{
    // With no records there is nothing to recalculate, check or copy, yet the question is still
    // asked and a valid divisor is still supplied.
    process(QStringLiteral("8"), Answer::Yes);
    EXPECT_EQ(messages(), shown(QStringList{AskedYes}));
    EXPECT_EQ(wizards, 1);
}

TEST_F(PreRunChecks, TheFailingWizardIsShownAndThePaySheetComesBack)
{
    addEmployee(1, QStringLiteral("Een"));
    wizardFails = true;
    process(QStringLiteral("8"), Answer::No);
    // The exception ends inside the command as an error message. process() has already checked
    // that the sheet is visible again, so the sheetHidden check completes the picture: hidden at
    // the throw, shown afterwards.
    EXPECT_EQ(messages(), shown((QStringList{AskedNo, QStringLiteral("error: the wizard failed")})));
    EXPECT_TRUE(sheetHidden);
}

TEST(OvertimeDivisor, TheFirstTenCharactersAsANumberOtherThanZero)
{
    // Eleven digits lose the last one: "12345678901" gives 1234567890. "-0" equals zero and is
    // refused too, and "8 ure" is refused as a whole, not read as 8.
    const struct
    {
        const char *text;
        std::optional<double> divisor;
    } cases[] = {{"8", 8.0},          {" 7.5", 7.5},        {"12345678901", 1234567890.0},
                 {"0", std::nullopt}, {"-0", std::nullopt}, {"8 ure", std::nullopt},
                 {"", std::nullopt},  {"abc", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(paysheet::overtimeDivisor(QString::fromUtf8(c.text)), c.divisor) << c.text;
}

TEST_F(PreRunChecks, ThePaySheetGoesOnInItsOwnModalLoopAfterTheWizard)
{
    addEmployee(1, QStringLiteral("Een"));
    ui.answer(Answer::No);
    auto form = create();
    // Watches the form from the queued callbacks, which could otherwise reach for it after it is
    // gone.
    QPointer<TFormbstaat> guard(form.get());
    bool afterWizard = false;
    // The next event after the command runs only while the screen's loop still runs.
    QTimer::singleShot(0, form.get(), [&] {
        guard->Verwerk1->trigger();
        // Hiding a QDialog ends its exec() loop in Qt, and the command hides the sheet for the
        // wizard. If that loop were lost, exec() would return before this event and afterWizard
        // would stay false.
        QTimer::singleShot(0, guard.data(), [&] {
            if (!guard)
                return;
            afterWizard = guard->isVisible();
            // Closes the screen, without which exec() would not return.
            platform::ui::click(*guard, QStringLiteral("BitBtn1"));
        });
    });
    form->exec();
    EXPECT_TRUE(afterWizard);
    EXPECT_EQ(wizards, 1);
    EXPECT_TRUE(sheetHidden);
}

TEST_F(PreRunChecks, TheDateWarningComesOnceAsEachRunStartsNotAgainWhenTheScreenReturns)
{
    addEmployee(1, QStringLiteral("Een"));
    const QString warning =
        QStringLiteral("message: Computer date is not within current pay period. Tax tables and age "
                       "calculations is dependant on computer date.");
    // Three days past the end of the period, so the date check has something to warn about.
    TFormbstaat::now = [] { return QDateTime(periodEnd.addDays(3), QTime(8, 0)); };
    const auto warnings = [&] { return int(ui.lines().count(warning)); };
    QList<int> atWizard; // warnings shown when each wizard opens
    // Replaces the fixture's hook, so wizards is not counted here; the list's length shows how
    // often the wizard opened.
    TFormbstaat::showProcessingWizard = [&](QWidget *) {
        atWizard << warnings();
        return int(QDialog::Accepted);
    };
    for (Answer answer : {Answer::No, Answer::No})
        ui.answer(answer);
    QList<int> afterRun;
    run([&](TFormbstaat &form) {
        EXPECT_EQ(warnings(), 1); // at the screen's first showing
        for (int i = 0; i < 2; ++i) {
            form.Verwerk1->trigger();
            afterRun << warnings();
            EXPECT_TRUE(form.isVisible());
        }
    });
    // One warning at the first showing, then one more before each wizard: 2 and 3. The same
    // numbers after the runs show that the returning sheet added none.
    EXPECT_EQ(atWizard, (QList<int>{2, 3})) << messages();
    EXPECT_EQ(afterRun, (QList<int>{2, 3})) << messages();
}
