// The processing wizard driven through its buttons, its settings files and its run.

#include "PayRunFixture.h"
#include "support/QtPrint.h"

#include "payrun/forms/VerwerkWizF.h"
#include "payrun/logic/WizardSettings.h"

#include "data/logic/PaySheetState.h"
#include "data/logic/SharedState.h"

#include "platform/core/Language.h"
#include "platform/ini/IniFile.h"
#include "platform/db/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "platform/ui/testing/TestSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>
#include <memory>

using platform::ui::Answer;
using platform::ui::click;

namespace {

// Field value that marks an employee as registered in WVF, LBS, Vakbond or SkillsDev. The
// selection test writes "Ongeregistreer" as its opposite.
const QString Registered = QStringLiteral("Geregistreer");

} // namespace

// A test first fills the tables and settings files in the payroll folder, then runs the wizard
// through show(), and checks the result in three places: the widgets while it is open, the tables
// and files afterwards, and the transcript that ui keeps of forms, questions and errors.
class ProcessingWizard : public PayRunFixture
{
protected:
    // The base fixture goes first because dm and the payroll folder come from it. The wizard takes
    // neither as an argument, so the shared Formdata pointer and the payroll name in shellState
    // have to be set before a test creates one.
    void SetUp() override
    {
        PayRunFixture::SetUp();
        Formdata = dm.get();
        data::shellState.Stelsel = QStringLiteral("Payroll");
        setCompany({{QStringLiteral("Periode"), 1}});
        // The row has the same number as the company's Periode field. Its two dates are what the
        // range test later expects in BPerDatum and EPerDatum, so changing them here changes that
        // test too.
        addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), 1},
                                               {QStringLiteral("Begindatum"), QDate(2025, 2, 1)},
                                               {QStringLiteral("Einddatum"), QDate(2025, 2, 28)}});
    }
    // printRunReports and taxTables are static and outlive the form, and some tests give them
    // lambdas that capture a local variable or the fixture. They are put back here so that a later
    // test cannot call into a test that has ended. Formdata is dropped before the base fixture
    // tears down.
    void TearDown() override
    {
        TVerwerkWizForm::printRunReports = nullptr;
        TVerwerkWizForm::taxTables = [] { return payrun::TaxTableExchange(); };
        data::shellState.Stelsel.clear();
        Formdata = nullptr;
        PayRunFixture::TearDown();
    }

    // Work groups fill the first and last group lists on the first page. A test that adds none
    // cannot get past that page, because Next then finds no group chosen.
    void addGroups(const QStringList &groups)
    {
        for (const QString &g : groups)
            addRow(QStringLiteral("WSPAN.DB"), {{QStringLiteral("Werkspan"), g}});
    }
    // Paid employees in work group "A", with "A" and "B" the work groups.
    void addStaff(const QList<int> &numbers)
    {
        for (int n : numbers)
            addEmployee(n);
    }

    // The tables as the pay-sheet screen leaves them open, AANSTEL following BSTAAT.
    std::unique_ptr<TVerwerkWizForm> create()
    {
        data::loadPayLineFlags(payroll);
        for (platform::db::Table *t :
             {&dm->Tablemagt, &dm->Table6, &dm->Table16, &dm->Table12, &dm->Table4, &dm->Table1}) {
            // A test may show the wizard several times and add or delete rows in between, so each
            // table is refreshed after it is opened instead of relying on the rows it held before.
            t->open();
            t->refresh();
        }
        dm->Tablemagt.first();
        dm->linkEmployeeMasterToPaySheet();
        return std::make_unique<TVerwerkWizForm>();
    }
    // Created, shown modally with during run inside its modal loop, then freed.
    void show(const std::function<void(TVerwerkWizForm &)> &during)
    {
        auto wizard = create();
        // The callback has to be registered before showModal, which does not return until the
        // dialog is done. The form is found by its class name, which is what makes the static_cast
        // valid. The wizard is freed when this method returns, so whatever it writes on
        // destruction can be checked straight after show().
        ui.onForm(QStringLiteral("TVerwerkWizForm"),
                  [&during](QDialog &d) { during(static_cast<TVerwerkWizForm &>(d)); });
        platform::ui::showModal(*wizard);
    }

    static void next(TVerwerkWizForm &w) { click(w, QStringLiteral("NextButton")); }
    static void back(TVerwerkWizForm &w) { click(w, QStringLiteral("BackButton")); }

    // The employees the pay sheet's filter leaves.
    QList<int> selected() const
    {
        // Walks the shared pay-sheet table itself, so the filter that the wizard has set decides
        // which rows appear, in table order. The walk moves the table's cursor and leaves it at
        // the end.
        QList<int> numbers;
        platform::db::Table &sheet = dm->Table16;
        for (sheet.first(); !sheet.eof(); sheet.next())
            numbers << sheet.fieldByName(QStringLiteral("Nommer")).asInteger();
        return numbers;
    }
    QVariant company(const char *field) const
    {
        // A separate table object reads the stored record, so a value still waiting in the
        // wizard's own edit buffer would not pass for a saved one.
        platform::db::Table firma(payroll, QStringLiteral("FIRMA.DB"));
        firma.open();
        return firma.fieldByName(QString::fromUtf8(field)).value();
    }
    QString setting(const QString &file, const char *section, const char *key) const
    {
        // The default text tells a key that was never written from one that was written empty. A
        // test relies on this to show that a key is absent.
        return platform::ini::IniFile(QDir(payroll).filePath(file))
            .readString(QString::fromUtf8(section), QString::fromUtf8(key), QStringLiteral("<none>"));
    }
    // Plants a setting as an earlier session would have left it. Call it before show(), since the
    // wizard reads its settings when it opens.
    void store(const QString &file, const char *section, const char *key, const QString &value) const
    {
        platform::ini::IniFile(QDir(payroll).filePath(file))
            .writeString(QString::fromUtf8(section), QString::fromUtf8(key), value);
    }

    // The transcript keeps growing over several show() calls in one test. Loops that look at its
    // last line or search it for a message clear it on each pass, or an earlier pass could satisfy
    // the check.
    platform::ui::ScriptedUi ui;
};

TEST_F(ProcessingWizard, AFreshPayrollStartsWithTheWholeRangeAndTheDefaults)
{
    addGroups({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // Added out of order on purpose: the list must come out as 4, 7, 12, so item 1 is employee 7
    // and the default range runs from 4 to 12.
    addStaff({4, 12, 7});
    show([](TVerwerkWizForm &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Process"));
        EXPECT_EQ(w.NextButton->text(), QStringLiteral("Next >"));
        EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
                  QStringLiteral("Start with employee"));
        EXPECT_EQ(w.BonusItems[1]->text(), QStringLiteral("Quantity x Percentage of tariff"));
        EXPECT_EQ(w.OorplasingCheck->text(), QStringLiteral("Transmission list"));
        EXPECT_EQ(w.size(), QSize(387, 483));
        EXPECT_EQ(w.currentPage(), QStringLiteral("Opsies"));
        EXPECT_FALSE(w.BackButton->isEnabled());
        ASSERT_EQ(w.BKlok->count(), 3);
        EXPECT_EQ(w.BKlok->itemText(1), QStringLiteral("7 - Werker 7"));
        EXPECT_EQ(w.BKlok->currentText(), QStringLiteral("4 - Werker 4"));
        EXPECT_EQ(w.EKlok->currentText(), QStringLiteral("12 - Werker 12"));
        EXPECT_EQ(w.BWspan->currentText(), QStringLiteral("A"));
        EXPECT_EQ(w.EWspan->currentText(), QStringLiteral("C"));
        for (QCheckBox *box : {w.BonusCheck, w.CheckBox1, w.CheckBox4})
            EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_TRUE(w.CheckBox1->isEnabled());
        EXPECT_TRUE(w.CheckBox4->isEnabled());
        EXPECT_EQ(w.Edit3->text(), QStringLiteral("17"));
        EXPECT_TRUE(w.CheckBox2->isChecked());
        EXPECT_EQ(w.Edit1->text(), QStringLiteral("9"));
        // Formula 0 works with an amount, so the amount can be typed and the percentage cannot.
        // Formula 1 reverses this, as the settings test checks.
        EXPECT_TRUE(w.BonusItems[0]->isChecked());
        EXPECT_EQ(w.HoevEdit->text(), QStringLiteral("1"));
        EXPECT_EQ(w.BedragEdit->text(), QStringLiteral("1.00"));
        EXPECT_EQ(w.PersentasieEdit->text(), QStringLiteral("1"));
        EXPECT_FALSE(w.PersentasieEdit->isEnabled());
        EXPECT_TRUE(w.BedragEdit->isEnabled());
        // These four are ticked but disabled, so the user sees them and cannot turn them off.
        for (QCheckBox *box : {w.KleingeldCheck, w.OpsommingCheck, w.KontantCheck, w.VerlofCheck})
            EXPECT_TRUE(box->isChecked() && !box->isEnabled()) << box->objectName().toStdString();
        EXPECT_FALSE(w.CheckBox5->isChecked());
        EXPECT_EQ(w.StelselNaam.fieldByName(QStringLiteral("Stelsilnaam")).asString(),
                  QStringLiteral("Payroll"));
        // The tax years reach the last year of the shipped tables.
        EXPECT_EQ(w.DBComboBox2->itemText(0), QStringLiteral("2016"));
        EXPECT_GE(w.DBComboBox2->findText(QStringLiteral("2025")), 0);
        EXPECT_EQ(w.DBComboBox2->currentText(), QStringLiteral("2025"));
        // Every page whole, Panel1 shown as with leave by hours.
        w.CheckBox1->setChecked(true);
        // Setting the page index directly bypasses the Next button, so no number is checked, no
        // run starts and pages that Next might skip, such as the bonus page, are laid out too.
        for (int page = 0; page < w.NB->count(); ++page) {
            w.NB->setCurrentIndex(page);
            EXPECT_EQ(platform::ui::checkLayout(w).lines().join(QLatin1Char('\n')).toStdString(), "");
        }
    });
}

TEST_F(ProcessingWizard, LeaveByHoursAndLeaveFromTheEmployeeAreNeverBothOn)
{
    addGroups({QStringLiteral("A")});
    addStaff({1});
    show([](TVerwerkWizForm &w) {
        w.NB->setCurrentIndex(2); // "Keuse"
        // Packs both boxes and the panel into one text, so a failure shows the whole combination.
        // "Xe -d panel shown" means CheckBox1 ticked and enabled, CheckBox4 clear and disabled,
        // Panel1 visible. isVisibleTo asks about the panel relative to the form.
        const auto state = [&w] {
            return QStringLiteral("%1%2 %3%4 panel %5")
                .arg(w.CheckBox1->isChecked() ? QLatin1Char('X') : QLatin1Char('-'))
                .arg(w.CheckBox1->isEnabled() ? QLatin1Char('e') : QLatin1Char('d'))
                .arg(w.CheckBox4->isChecked() ? QLatin1Char('X') : QLatin1Char('-'))
                .arg(w.CheckBox4->isEnabled() ? QLatin1Char('e') : QLatin1Char('d'))
                .arg(w.Panel1->isVisibleTo(&w) ? QStringLiteral("shown") : QStringLiteral("hidden"));
        };
        // Each click as a user makes it: a disabled box does not take it.
        const struct
        {
            const char *box;
            const char *after;
        } clicks[] = {{"CheckBox1", "Xe -d panel shown"},  {"CheckBox4", "Xe -d panel shown"},
                      {"CheckBox1", "-e -e panel hidden"}, {"CheckBox4", "-d Xe panel hidden"},
                      {"CheckBox1", "-d Xe panel hidden"}, {"CheckBox4", "-e -e panel hidden"}};
        for (const auto &c : clicks) {
            click(w, QString::fromUtf8(c.box));
            EXPECT_EQ(state(), QString::fromUtf8(c.after)) << "after " << c.box;
        }
        // The hours per day are typed only while the conversion is ticked.
        click(w, QStringLiteral("CheckBox1"));
        // The click sequence above ended with both boxes clear, so the click before this one turns
        // leave by hours on. CheckBox2 starts ticked by default, which means this first click
        // clears it and disables Edit1, and the second restores both.
        click(w, QStringLiteral("CheckBox2"));
        EXPECT_FALSE(w.Edit1->isEnabled());
        click(w, QStringLiteral("CheckBox2"));
        EXPECT_TRUE(w.Edit1->isEnabled());
    });
}

TEST_F(ProcessingWizard, StoredLeaveChoiceComesBackWithTheOtherBoxUnavailable)
{
    addGroups({QStringLiteral("A")});
    addStaff({1});
    // Only CheckBox4's key is stored. The disabled CheckBox1 and the hidden panel must follow from
    // it when the wizard opens, without any click.
    store(payrun::WizardSettingsFileName, "KEUSE", "VERLOFADD", QStringLiteral("1"));
    show([](TVerwerkWizForm &w) {
        EXPECT_TRUE(w.CheckBox4->isChecked());
        EXPECT_FALSE(w.CheckBox1->isEnabled());
        EXPECT_FALSE(w.Panel1->isVisibleTo(&w));
    });
}

// Leaving the first page sets the ticks from the paid employees in the selection. WvfCheck comes
// on for a WVF registration or for union membership alone, LbsCheck for an LBS registration. In
// the last case the registered employee is not paid, so both stay off.
TEST_F(ProcessingWizard, TheSelectionTicksWhatTheSelectedEmployeesAreRegisteredFor)
{
    const struct
    {
        const char *name;
        Row paid, unpaid;
        // Company rounding setting. In these cases AfrondCheck ends up ticked only where this is
        // "Na Onder", and the user cannot change the box.
        const char *afronding1;
        bool wvf, lbs, afrond;
    } cases[] = {
        {"none registered", {}, {}, "Na Bo", false, false, false},
        {"union", {{QStringLiteral("Vakbond"), Registered}}, {}, "Na Bo", true, false, false},
        {"UIF and income tax",
         {{QStringLiteral("WVF"), Registered}, {QStringLiteral("LBS"), Registered}},
         {},
         "Na Onder",
         true,
         true,
         true},
        {"only the unpaid one",
         {},
         {{QStringLiteral("WVF"), Registered}, {QStringLiteral("LBS"), Registered}},
         "Na Bo",
         false,
         false,
         false},
    };
    addGroups({QStringLiteral("A")});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous pass left the shared tables open, so they are closed before their rows are
        // deleted through separate table objects.
        dm->closeAll();
        for (const char *table : {"BSTAAT.DB", "AANSTEL.DB"}) {
            platform::db::Table t(payroll, QString::fromUtf8(table));
            t.open();
            // Deleting moves the cursor, so the loop returns to the first record each time and
            // stops when the table is empty. Both tables must be emptied, or employees 1 and 2
            // would be added a second time in the next case.
            while (!t.isEmpty()) {
                t.first();
                t.deleteRecord();
            }
        }
        // Base values for both employees. A case's row is appended after this one and may name the
        // same field again; the later value has to win, so keep the order none + case.
        const Row none{{QStringLiteral("WVF"), QStringLiteral("Ongeregistreer")},
                       {QStringLiteral("LBS"), QStringLiteral("Ongeregistreer")},
                       {QStringLiteral("Vakbond"), QStringLiteral("Ongeregistreer")}};
        addEmployee(1, none + c.paid);
        addEmployee(2, none + c.unpaid + Row{{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}});
        setCompany({{QStringLiteral("Afronding1"), QString::fromUtf8(c.afronding1)}});
        show([&c](TVerwerkWizForm &w) {
            // Ticks the user left are replaced by the selection's.
            w.WvfCheck->setChecked(true);
            w.LbsCheck->setChecked(true);
            next(w);
            EXPECT_EQ(w.currentPage(), QStringLiteral("Skills"));
            EXPECT_EQ(w.WvfCheck->isChecked(), c.wvf);
            EXPECT_EQ(w.LbsCheck->isChecked(), c.lbs);
            EXPECT_EQ(w.AfrondCheck->isChecked(), c.afrond);
            EXPECT_FALSE(w.AfrondCheck->isEnabled());
        });
    }
}

// An employee is selected when paid, with a number inside the number range and a group inside the
// group range, ends included. The same choices must also land in the company record.
TEST_F(ProcessingWizard, TheChosenRangesSelectThePaySheetAndGoIntoTheCompanyRecord)
{
    addGroups({QStringLiteral("A"), QStringLiteral("N"), QStringLiteral("O'Brien"), QStringLiteral("P"),
               QStringLiteral("Z"), QStringLiteral("ZZ")});
    const struct
    {
        int nommer;
        const char *group;
        // Each employee outside a selection is there for a reason. For 3 to 250 with groups A to
        // Z, 2 is too low, 251 and 1234 too high, 41 is unpaid and 60 is in ZZ, which sorts after
        // Z. That leaves 3, 40, 42, 43 and 250. Compared as text, "40" would sort after "250", so
        // the test also pins numeric comparison.
        bool paid;
    } staff[] = {{2, "A", true},          {3, "A", true},  {40, "O'Brien", true}, {41, "O'Brien", false},
                 {42, "N", true},         {43, "P", true}, {250, "Z", true},      {251, "A", true},
                 {1234, "O'Brien", true}, {60, "ZZ", true}};
    for (const auto &s : staff)
        addEmployee(s.nommer, {{QStringLiteral("Werkspan"), QString::fromUtf8(s.group)},
                               {QStringLiteral("Betaal"),
                                s.paid ? QStringLiteral("Betaal") : QStringLiteral("Betaal nie")}});
    const struct
    {
        const char *first, *last, *firstGroup, *lastGroup;
        QList<int> selected;
    } cases[] = {
        {"3 - Werker 3", "250 - Werker 250", "A", "Z", {3, 40, 42, 43, 250}},
        {"2 - Werker 2", "1234 - Werker 1234", "O'Brien", "O'Brien", {40, 1234}},
        {"1234 - Werker 1234", "1234 - Werker 1234", "A", "ZZ", {1234}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        show([&](TVerwerkWizForm &w) {
            w.BKlok->setCurrentText(QString::fromUtf8(c.first));
            w.EKlok->setCurrentText(QString::fromUtf8(c.last));
            w.BWspan->setCurrentText(QString::fromUtf8(c.firstGroup));
            w.EWspan->setCurrentText(QString::fromUtf8(c.lastGroup));
            next(w);
            EXPECT_EQ(selected(), c.selected);
        });
        // The lists show "number - name" while the company record holds only the number, so the
        // expected value is taken from the item text by the same function that has its own test
        // below.
        EXPECT_EQ(company("BKlok").toInt(), payrun::employeeNumberOfItem(QString::fromUtf8(c.first)));
        EXPECT_EQ(company("EKlok").toInt(), payrun::employeeNumberOfItem(QString::fromUtf8(c.last)));
        EXPECT_EQ(company("BWspan").toString(), QString::fromUtf8(c.firstGroup));
        EXPECT_EQ(company("EWspan").toString(), QString::fromUtf8(c.lastGroup));
        EXPECT_EQ(company("BPerDatum").toDate(), QDate(2025, 2, 1));
        EXPECT_EQ(company("EPerDatum").toDate(), QDate(2025, 2, 28));
        // Freed, the wizard leaves the pay sheet unfiltered.
        EXPECT_EQ(selected().size(), 10);
    }
}

TEST_F(ProcessingWizard, AnEndStoredAsTheLastItemIsTheLastItemAfterTheListGrew)
{
    addGroups({QStringLiteral("A"), QStringLiteral("B")});
    addStaff({1, 2, 3, 4, 5});
    show([](TVerwerkWizForm &w) { next(w); });
    // The end is stored as a zero-based position, so the fifth of five employees is 4. The
    // separate flag records that it was the last one, which a position alone cannot tell once
    // employees are added.
    EXPECT_EQ(setting(payrun::WizardSettingsFileName, "OPSIES", "EINDKLOK"), QStringLiteral("4"));
    EXPECT_EQ(setting(payrun::WizardSettingsFileName, "OPSIES", "EINDKLOKLAASTE"), QStringLiteral("1"));

    addStaff({6, 7});
    addGroups({QStringLiteral("C")});
    addEmployee(8, {{QStringLiteral("Werkspan"), QStringLiteral("C")}});
    show([this](TVerwerkWizForm &w) {
        // With the flag at 1 the stored position 4 is passed over in favour of the new last item.
        // Going by position would have stopped at employee 5 and silently left 6, 7 and 8 out of
        // the run.
        EXPECT_EQ(w.EKlok->currentText(), QStringLiteral("8 - Werker 8"));
        EXPECT_EQ(w.EWspan->currentText(), QStringLiteral("C"));
        next(w);
        EXPECT_EQ(selected(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    });

    // An end that was not the last item stays where it was; one beyond the list is no choice.
    store(payrun::WizardSettingsFileName, "OPSIES", "EINDKLOKLAASTE", QStringLiteral("0"));
    // Position 2 is the third item, employee 3. With the flag at 0 the list's growth to eight
    // items makes no difference.
    store(payrun::WizardSettingsFileName, "OPSIES", "EINDKLOK", QStringLiteral("2"));
    show([](TVerwerkWizForm &w) { EXPECT_EQ(w.EKlok->currentText(), QStringLiteral("3 - Werker 3")); });
    // Eight items have positions 0 to 7, so 8 is one past the end and leaves the list with nothing
    // chosen.
    store(payrun::WizardSettingsFileName, "OPSIES", "EINDKLOK", QStringLiteral("8"));
    show([](TVerwerkWizForm &w) { EXPECT_EQ(w.EKlok->currentIndex(), -1); });
}

TEST_F(ProcessingWizard, WithoutAChoiceOfWorkGroupNothingIsStoredOrSelected)
{
    addStaff({1, 2});
    // A marker value that matches no employee. Finding 77 still there afterwards shows that the
    // refused Next wrote nothing to the company record.
    setCompany({{QStringLiteral("BKlok"), 77}});
    show([this](TVerwerkWizForm &w) {
        EXPECT_EQ(w.BWspan->count(), 0);
        next(w);
        EXPECT_EQ(w.currentPage(), QStringLiteral("Opsies"));
        EXPECT_FALSE(w.BackButton->isEnabled());
        EXPECT_EQ(selected().size(), 2);
    });
    // The form's line stands before the error although the form ended later: an entry takes its
    // place when the form opens. The test never closes the wizard, and that counts as rejected.
    EXPECT_EQ(ui.lines(),
              (QStringList{QStringLiteral("form TVerwerkWizForm -> rejected"),
                           QStringLiteral("error: Choose the first and last employee and work group")}));
    EXPECT_EQ(company("BKlok").toInt(), 77);
}

TEST_F(ProcessingWizard, ThePagesFollowOneAnotherWithAndWithoutTheBonus)
{
    addGroups({QStringLiteral("A")});
    addStaff({1});
    int printed = 0;
    // Replaces printing with a counter. It captures a local variable by reference, which is valid
    // only until this test ends; TearDown removes it.
    TVerwerkWizForm::printRunReports = [&printed](TVerwerkWizForm &) { ++printed; };
    for (const bool bonus : {false, true}) {
        SCOPED_TRACE(bonus ? "with the bonus" : "without the bonus");
        printed = 0;
        show([&](TVerwerkWizForm &w) {
            w.BonusCheck->setChecked(bonus);
            QStringList pages{w.currentPage()};
            // Opsies to Verslae takes four steps, and a fifth when the bonus page is included. The
            // same count is used further down to walk forward a second time.
            for (int i = 0; i < (bonus ? 5 : 4); ++i) {
                next(w);
                pages << w.currentPage();
            }
            const QStringList forward =
                bonus
                    ? QStringList{QStringLiteral("Opsies"),  QStringLiteral("Skills"),
                                  QStringLiteral("Keuse"),   QStringLiteral("Bonus"),
                                  QStringLiteral("Verwerk"), QStringLiteral("Verslae")}
                    : QStringList{QStringLiteral("Opsies"), QStringLiteral("Skills"), QStringLiteral("Keuse"),
                                  QStringLiteral("Verwerk"), QStringLiteral("Verslae")};
            EXPECT_EQ(pages, forward);
            EXPECT_TRUE(w.BackButton->isEnabled());
            EXPECT_TRUE(w.NextButton->isEnabled());
            EXPECT_TRUE(w.CancelButton->isEnabled());

            // On the last page Next prints and turns into FINISH without leaving the page. Back
            // then only restores the caption, so the next press prints again instead of closing,
            // and the count goes to 2.
            next(w); // prints
            EXPECT_EQ(printed, 1);
            EXPECT_EQ(w.NextButton->text(), QStringLiteral("FINISH"));
            back(w);
            EXPECT_EQ(w.NextButton->text(), QStringLiteral("Next >"));
            EXPECT_EQ(w.currentPage(), QStringLiteral("Verslae"));
            next(w);
            EXPECT_EQ(printed, 2);

            back(w); // only the caption
            // Going back from the reports skips "Verwerk" and lands on the page before it, so
            // stepping back never stops on the run's page.
            back(w);
            EXPECT_EQ(w.currentPage(), bonus ? QStringLiteral("Bonus") : QStringLiteral("Keuse"));
            if (bonus)
                back(w);
            back(w);
            EXPECT_EQ(w.currentPage(), QStringLiteral("Skills"));
            back(w);
            EXPECT_EQ(w.currentPage(), QStringLiteral("Opsies"));
            EXPECT_FALSE(w.BackButton->isEnabled());
            for (int i = 0; i < (bonus ? 5 : 4); ++i)
                next(w);
            next(w);
            EXPECT_EQ(printed, 3);
            next(w); // FINISH closes
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_EQ(ui.lines().last(), QStringLiteral("form TVerwerkWizForm -> accepted"));
        // The check above reads the last line, so the next pass must start with an empty
        // transcript.
        ui.clearTranscript();
    }
}

// A page refuses to let go while one of its numbers cannot be used. Zero is refused for Edit3 as
// well, though it is a number. The bonus fields are tested under the formula that uses them: the
// amount with formula 0, the percentage with formula 1.
TEST_F(ProcessingWizard, NumbersThatAreNotNumbersKeepTheWizardOnItsPage)
{
    addGroups({QStringLiteral("A")});
    addStaff({1});
    const struct
    {
        const char *edit;
        const char *text;
        int formula;
        bool leaveByHours;
        const char *page;
        const char *message;
    } cases[] = {
        {"BedragEdit", "abc", 0, false, "Bonus", "error: abc is not a valid amount"},
        {"HoevEdit", "1,5x", 0, false, "Bonus", "error: 1,5x is not a valid quantity"},
        {"PersentasieEdit", "", 1, false, "Bonus", "error:  is not a valid percentage"},
        {"Edit3", "0", 0, true, "Keuse", "error: 0 is not a valid quantity"},
        {"Edit1", "nege", 0, true, "Keuse", "error: nege is not a valid quantity"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edit);
        ui.clearTranscript();
        show([&c](TVerwerkWizForm &w) {
            // Settings persist from one case to the next, so valid values are put back everywhere
            // before a single field is spoiled. Otherwise a leftover from an earlier case could
            // stop the wizard on the wrong page.
            w.HoevEdit->setText(QStringLiteral("1"));
            w.BedragEdit->setText(QStringLiteral("1.00"));
            w.PersentasieEdit->setText(QStringLiteral("1"));
            w.Edit3->setText(QStringLiteral("17"));
            w.Edit1->setText(QStringLiteral("9"));
            w.CheckBox2->setChecked(true);
            w.BonusCheck->setChecked(true);
            w.CheckBox1->setChecked(c.leaveByHours);
            w.BonusItems[size_t(c.formula)]->setChecked(true);
            platform::ui::setText(w, QString::fromUtf8(c.edit), QString::fromUtf8(c.text));
            // Three steps reach "Bonus" and the fourth is the one refused. Cases that fail on
            // "Keuse" are stopped at the third step and again at the fourth, so the message is
            // looked for anywhere in the transcript.
            for (int i = 0; i < 4; ++i)
                next(w);
            EXPECT_EQ(w.currentPage(), QString::fromUtf8(c.page));
        });
        EXPECT_TRUE(ui.lines().contains(QString::fromUtf8(c.message)))
            << ui.lines().join(QLatin1Char('\n')).toStdString();
    }
    // In Afrikaans.
    platform::core::setEnglish(false);
    ui.clearTranscript();
    show([](TVerwerkWizForm &w) {
        // The last case above had leave by hours on. It is turned off here so that "Keuse" cannot
        // hold the wizard back before the amount is checked.
        w.CheckBox1->setChecked(false);
        w.BonusItems[0]->setChecked(true);
        w.BonusCheck->setChecked(true);
        w.BedragEdit->setText(QStringLiteral("abc"));
        for (int i = 0; i < 4; ++i)
            next(w);
        EXPECT_EQ(w.currentPage(), QStringLiteral("Bonus"));
    });
    EXPECT_TRUE(ui.lines().contains(QStringLiteral("error: abc is nie 'n geldige bedrag nie")));
}

TEST_F(ProcessingWizard, SettingsAreWrittenAtEveryPageChangeAndReadWhenItOpens)
{
    addGroups({QStringLiteral("A"), QStringLiteral("B")});
    addStaff({1, 2, 3});
    show([](TVerwerkWizForm &w) {
        w.BKlok->setCurrentIndex(1);
        w.EWspan->setCurrentIndex(0);
        w.BonusCheck->setChecked(true);
        w.CheckBox2->setChecked(false);
        w.Edit3->setText(QStringLiteral("20"));
        w.BonusItems[1]->setChecked(true);
        w.LaterCheck->setChecked(true);
        w.PersentasieEdit->setText(QStringLiteral("5"));
        w.TjekCheck->setChecked(true);
        w.CheckBox5->setChecked(true);
        // One step off the first page is enough to write the settings of the later pages too,
        // though the user has not visited them.
        next(w);
    });
    const struct
    {
        const char *section, *key, *value;
    } written[] = {{"OPSIES", "BEGINKLOK", "1"},
                   {"OPSIES", "EINDKLOK", "2"},
                   {"OPSIES", "BEGINWERKSPAN", "0"},
                   {"OPSIES", "EINDWERKSPAN", "0"},
                   {"OPSIES", "EINDWERKSPANLAASTE", "0"},
                   {"KEUSE", "BONUS", "1"},
                   {"KEUSE", "VERLOF17", "0"},
                   {"KEUSE", "VERLOFADD", "0"},
                   {"REGISTER", "OMSKAKEL", "0"},
                   {"REGISTER", "UREPERDAG", "9"},
                   {"REGISTER", "VERLOFFAKTOR", "20"},
                   {"BONUS", "KEUSE", "1"},
                   {"BONUS", "LATER", "1"},
                   {"BONUS", "HOEV", "1"},
                   {"BONUS", "BEDRAG", "1.00"},
                   {"BONUS", "PERSENTASIE", "5"},
                   {"VERSLAE", "KLEINGELD", "1"},
                   {"VERSLAE", "OPOMMING", "1"},
                   {"VERSLAE", "TJEKLYS", "1"},
                   {"VERSLAE", "KONTANTLYS", "1"},
                   {"VERSLAE", "OORPLASINGSLYS", "0"}};
    for (const auto &k : written)
        EXPECT_EQ(setting(payrun::WizardSettingsFileName, k.section, k.key), QString::fromUtf8(k.value))
            << k.key;
    // CheckBox5 was ticked, yet nothing is stored under this key, and the box opens clear again
    // below.
    EXPECT_EQ(setting(payrun::WizardSettingsFileName, "VERSLAE", "TJEKLYS5"), QStringLiteral("<none>"));

    // The written-only boxes are ticked again, whatever is stored.
    store(payrun::WizardSettingsFileName, "VERSLAE", "KLEINGELD", QStringLiteral("0"));
    store(payrun::WizardSettingsFileName, "VERSLAE", "KONTANTLYS", QStringLiteral("0"));
    show([](TVerwerkWizForm &w) {
        EXPECT_EQ(w.BKlok->currentIndex(), 1);
        EXPECT_EQ(w.EWspan->currentIndex(), 0);
        EXPECT_TRUE(w.BonusCheck->isChecked());
        EXPECT_FALSE(w.CheckBox2->isChecked());
        EXPECT_EQ(w.Edit3->text(), QStringLiteral("20"));
        // Reading formula 1 back must also switch the edits over, so the percentage opens for
        // typing and the amount is closed, just as a click would do.
        EXPECT_TRUE(w.BonusItems[1]->isChecked());
        EXPECT_TRUE(w.PersentasieEdit->isEnabled());
        EXPECT_FALSE(w.BedragEdit->isEnabled());
        EXPECT_TRUE(w.LaterCheck->isChecked());
        EXPECT_EQ(w.PersentasieEdit->text(), QStringLiteral("5"));
        EXPECT_TRUE(w.TjekCheck->isChecked());
        EXPECT_FALSE(w.CheckBox5->isChecked());
        EXPECT_TRUE(w.KleingeldCheck->isChecked());
        EXPECT_TRUE(w.KontantCheck->isChecked());
    });
}

TEST_F(ProcessingWizard, SkillsLinesComeFromSkillsIniAndGoBackWhenTheWizardIsFreed)
{
    addGroups({QStringLiteral("A")});
    addStaff({1});
    // Gives one character per line of the list, so position in the text equals the item number
    // used in the REK keys.
    const auto ticks = [](TVerwerkWizForm &w) {
        QString t;
        for (int i = 0; i < w.RekList->topLevelItemCount(); ++i)
            t += w.RekList->topLevelItem(i)->checkState(0) == Qt::Checked ? QLatin1Char('X')
                                                                          : QLatin1Char('-');
        return t;
    };
    show([&](TVerwerkWizForm &w) {
        EXPECT_EQ(ticks(w), QStringLiteral("XXXXXXXXXX----------"));
        EXPECT_EQ(w.Edit2->text(), QStringLiteral("1"));
        // No page is changed in this callback. The values checked after show() can therefore only
        // have been written when the wizard was freed.
        w.RekList->topLevelItem(10)->setCheckState(0, Qt::Checked);
        w.RekList->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
        w.Edit2->setText(QStringLiteral("1.5"));
    });
    EXPECT_EQ(setting(payrun::SkillsSettingsFileName, "REKENINGE", "REK10"), QStringLiteral("1"));
    EXPECT_EQ(setting(payrun::SkillsSettingsFileName, "REKENINGE", "REK3"), QStringLiteral("0"));
    EXPECT_EQ(setting(payrun::SkillsSettingsFileName, "REKENINGE", "REK19"), QStringLiteral("0"));
    EXPECT_EQ(setting(payrun::SkillsSettingsFileName, "ALGEMEEN", "PERSENTASIE"), QStringLiteral("1.5"));

    store(payrun::SkillsSettingsFileName, "REKENINGE", "REK12", QStringLiteral("1"));
    show([&](TVerwerkWizForm &w) {
        // Item 10, income tax, is never read.
        EXPECT_EQ(ticks(w), QStringLiteral("XXX-XXXXXX--X-------"));
        EXPECT_EQ(w.Edit2->text(), QStringLiteral("1.5"));
    });
}

// The run must touch only employee 1. Employee 2 is inside the number range but in group B, and
// employee 3 is in group A but beyond the range. The levy is 2 percent of 1.0 x 8000, which is
// 160; the other two stay at 0 although they are registered for it.
TEST_F(ProcessingWizard, TheRunComputesTheSelectionWithTheWizardsOptions)
{
    addGroups({QStringLiteral("A"), QStringLiteral("B")});
    const Row levied{{QStringLiteral("SkillsDev"), Registered}};
    const Row earning{{QStringLiteral("Hoev1"), 1.0}, {QStringLiteral("Tarief1"), 8000.0}};
    addEmployee(1, earning, levied);
    addEmployee(2, earning + Row{{QStringLiteral("Werkspan"), QStringLiteral("B")}}, levied);
    addEmployee(3, earning, levied);
    show([this](TVerwerkWizForm &w) {
        w.EKlok->setCurrentIndex(1);  // employees 1 and 2
        w.EWspan->setCurrentIndex(0); // group A
        next(w);
        w.Edit2->setText(QStringLiteral("2"));
        next(w);
        // Cleared only after the first page has been left, because that step sets both boxes from
        // the employees' registrations. With income tax off, its label beside the progress bar is
        // disabled during the run.
        w.WvfCheck->setChecked(false);
        w.LbsCheck->setChecked(false);
        // The tax year chosen on "Keuse" goes into the company record.
        const int year = w.DBComboBox2->findText(QStringLiteral("2026"));
        ASSERT_GE(year, 0);
        w.DBComboBox2->setCurrentIndex(year);
        // Qt sends activated only when a user picks an item, not when code sets the index. It is
        // emitted by hand so that the wizard's handler stores the year.
        emit w.DBComboBox2->activated(year);
        next(w); // the run
        EXPECT_EQ(w.currentPage(), QStringLiteral("Verwerk"));
        EXPECT_EQ(w.Bars[size_t(payrun::RunBar::SkillsLevy)]->value(), 1);
        EXPECT_EQ(w.Bars[size_t(payrun::RunBar::SkillsLevy)]->maximum(), 1);
        EXPECT_FALSE(w.BarLabels[size_t(payrun::RunBar::Paye)]->isEnabled());
        EXPECT_TRUE(w.BarLabels[size_t(payrun::RunBar::LeaveBalances)]->isEnabled());
    });
    // A failure inside the run is reported as an error message and does not reach the test as an
    // exception, so the transcript has to be checked for problems before the amounts mean
    // anything.
    EXPECT_EQ(ui.problems(), QStringList{});
    EXPECT_EQ(sheet(1, "SDLAmount"), 160.0);
    EXPECT_EQ(sheet(2, "SDLAmount"), 0.0);
    EXPECT_EQ(sheet(3, "SDLAmount"), 0.0);
    EXPECT_EQ(company("Belastingjaar").toDouble(), 2026.0);
}

TEST_F(ProcessingWizard, AFailedRunIsShownAndTheWizardStaysOnItsPage)
{
    addGroups({QStringLiteral("A")});
    addEmployee(1, {{QStringLiteral("Hoev1"), 1.0}, {QStringLiteral("Tarief1"), 8000.0}},
                {{QStringLiteral("SkillsDev"), Registered}});
    // The path names a library that does not exist in the payroll folder, so the run fails when it
    // asks for the tax tables.
    TVerwerkWizForm::taxTables = [this] {
        return payrun::TaxTableExchange(QDir(payroll).filePath(QStringLiteral("NoSuchLibrary.so")));
    };
    show([](TVerwerkWizForm &w) {
        for (int i = 0; i < 2; ++i)
            next(w);
        // Income tax is what makes the run need the tax tables. The box is ticked after the first
        // page has been left, since that step would replace the tick with the employees' own
        // registration.
        w.LbsCheck->setChecked(true);
        next(w);
        EXPECT_EQ(w.currentPage(), QStringLiteral("Verwerk"));
        for (QPushButton *b : {w.BackButton, w.NextButton, w.CancelButton})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    });
    ASSERT_GE(ui.lines().size(), 2);
    EXPECT_TRUE(ui.lines()[1].startsWith(QStringLiteral("error: "))) << ui.lines()[1].toStdString();
    // The employee is registered for the levy and has earnings, so a zero here shows that the
    // failed run left no levy on the pay sheet.
    EXPECT_EQ(sheet(1, "SDLAmount"), 0.0);
}

TEST_F(ProcessingWizard, CancelAsksAndOnlyNoKeepsTheWizardOpen)
{
    addGroups({QStringLiteral("A")});
    addStaff({1});
    // Answers are queued and used in the order the questions come up: the first press of Cancel
    // gets No, the second gets Yes.
    ui.answer(Answer::No).answer(Answer::Yes);
    show([](TVerwerkWizForm &w) {
        click(w, QStringLiteral("CancelButton"));
        EXPECT_TRUE(w.isVisible());
        click(w, QStringLiteral("CancelButton"));
        EXPECT_FALSE(w.isVisible());
        // Closed, the payroll's name is gone.
        EXPECT_FALSE(w.StelselNaam.active());
    });
    EXPECT_EQ(
        ui.lines(),
        (QStringList{
            QStringLiteral("form TVerwerkWizForm -> rejected"),
            QStringLiteral("confirmation: Are you sure you want to cancel the process wizard ? -> No"),
            QStringLiteral("confirmation: Are you sure you want to cancel the process wizard ? -> Yes")}));
}

// The list starts at 2016 and runs without gaps to the latest year in the file names, but at least
// to 2023. A file for 2022 therefore changes nothing. With a range such as 2014-2027 the end year
// counts, other files are ignored, and an upper-case extension is accepted.
TEST(WizardSettingsFiles, TaxYearsReachTheLastYearOfTheTableFiles)
{
    const struct
    {
        QStringList files;
        const char *last;
    } cases[] = {
        {{}, "2023"},
        {{QStringLiteral("RSA-2016.txt"), QStringLiteral("RSA-2022.txt")}, "2023"},
        {{QStringLiteral("RSA-2025.txt"), QStringLiteral("NAM-2014-2027.txt"), QStringLiteral("notes.md")},
         "2027"},
        {{QStringLiteral("SWAZ-2014-2030.TXT")}, "2030"},
    };
    for (const auto &c : cases) {
        QTemporaryDir folder;
        for (const QString &f : c.files) {
            // Opening for writing creates an empty file, which is enough because only the names
            // matter.
            QFile file(folder.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const QStringList years = payrun::taxYearChoices(folder.path());
        EXPECT_EQ(years.first(), QStringLiteral("2016"));
        EXPECT_EQ(years.last(), QString::fromUtf8(c.last)) << c.files.join(QLatin1Char(' ')).toStdString();
        // Both ends are included: 2016 to 2027 gives 2027 - 2015 = 12 entries. A gap or a
        // duplicate would change the size.
        EXPECT_EQ(years.size(), years.last().toInt() - 2015);
    }
}

TEST(WizardSettingsFiles, TheEmployeeNumberIsTheTextBeforeTheFirstDash)
{
    // The dash inside the surname must not matter; only the text before the first one is turned
    // into a number. An item without a number gives 0.
    EXPECT_EQ(payrun::employeeNumberOfItem(QStringLiteral("1234 - Botha-Smit JP")), 1234);
    EXPECT_EQ(payrun::employeeNumberOfItem(QStringLiteral("7 - ")), 7);
    EXPECT_EQ(payrun::employeeNumberOfItem(QStringLiteral("Geen")), 0);
}

TEST_F(ProcessingWizard, TheFirstPagesListsAndFieldsEndOnOneRightEdgeInsideThePage)
{
    addGroups({QStringLiteral("Boord"), QStringLiteral("Pakstoor")});
    addEmployee(7, {{QStringLiteral("Naam"), QStringLiteral("Botha JP")}});
    addEmployee(12, {{QStringLiteral("Naam"), QStringLiteral("Van der Merwe JH")}});
    // Captions differ in length between the languages, so the layout is checked in both.
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Afrikaans");
        platform::core::setEnglish(english);
        show([](TVerwerkWizForm &w) {
            const QWidget *page = w.BKlok->parentWidget();
            // DBEdit1 sets the edge the six lists are measured against. Geometry is relative to
            // the parent widget, so the comparison holds only while these controls share one
            // parent.
            const int right = w.DBEdit1->geometry().right();
            for (const QWidget *box : std::initializer_list<const QWidget *>{
                     w.BKlok, w.EKlok, w.BWspan, w.EWspan, w.DBComboBox5, w.DBComboBox4}) {
                EXPECT_EQ(box->geometry().right(), right) << box->objectName().toStdString();
                EXPECT_TRUE(page->rect().contains(box->geometry())) << box->objectName().toStdString();
            }
            EXPECT_EQ(platform::ui::checkLayout(w).lines(), QStringList());
            w.reject();
        });
    }
    platform::core::setEnglish(false);
}
