// The add-employee wizard: the master form's precheck, the page flow with its checks, the name
// list, the records written for each employee, cancelling, and every page under the layout check.

#include "EmployeeFormFixture.h"
#include "support/QtPrint.h"

#include "employees/forms/ByvoegWiz.h"
#include "employees/logic/Enrolment.h"
#include "employees/logic/PayFile.h"
#include "data/logic/SharedState.h"

#include "platform/core/Language.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/ui/Language.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using platform::ui::Answer;

namespace {

// Drives the add-employee wizard from the master form's menu and checks the rows it leaves in the
// employee, duty, service, pay and balance tables. SetUp seeds the work groups and positions
// without which the wizard does not open. runWizard() triggers the menu action and hands the open
// wizard to a hook, so page checks sit inside the hook and most table checks follow after it
// returns. said() gives the transcript for comparing messages and their order. A few tests call
// the enrolment functions directly, for number parsing, a failing post and pay files that are
// created later.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// What the user was shown and asked, without the showing of the master form itself.
QStringList said(const platform::ui::ScriptedUi &ui)
{
    QStringList lines = ui.lines();
    lines.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("form TFormIndiens ")); });
    return lines;
}

} // namespace

// Seeds the lookup tables, opens the wizard and keeps what was seen of the master form once the
// menu action returned. Tests build on the seeded order: the lists are alphabetical, so row 0 is
// "Kantoor" or "Klerk" and row 1 is "Tuin" or "Tuinier".
class AddEmployeeWizardTest : public EmployeeFormTest
{
protected:
    void SetUp() override
    {
        EmployeeFormTest::SetUp();
        addRow(text("WSPAN.DB"), {{text("Werkspan"), text("Tuin")}});
        addRow(text("WSPAN.DB"), {{text("Werkspan"), text("Kantoor")}});
        // "Klerk" carries hours, a tariff and a benefit, while "Tuinier" has hours only.
        addRow(text("POSNAAM.DB"), {{text("Posbenaming"), text("Klerk")},
                                    {text("Ure"), 160.0},
                                    {text("Uurtarief"), 45.5},
                                    {text("Voordele"), text("Pension fund")}});
        addRow(text("POSNAAM.DB"), {{text("Posbenaming"), text("Tuinier")}, {text("Ure"), 45.0}});
        // The two duties of "Klerk" stand on either side of the one of "Tuinier", so a copy that
        // ignored Posnaam, or took just the first match, would show up.
        addRow(text("PosDet.DB"), {{text("Posnaam"), text("Klerk")}, {text("Plig"), text("Tik briewe")}});
        addRow(text("PosDet.DB"), {{text("Posnaam"), text("Tuinier")}, {text("Plig"), text("Sny gras")}});
        addRow(text("PosDet.DB"),
               {{text("Posnaam"), text("Klerk")}, {text("Plig"), text("Antwoord die foon")}});
    }

    // Opens the wizard from the master form's menu; the hook drives it. True when it was shown.
    bool runWizard(const std::function<void(TByvoegWizForm &)> &hook)
    {
        // Stays false when the precheck refuses and the wizard never opens, because the hook below
        // is then not called.
        bool shown = false;
        // The hook must be registered before the action is triggered: the wizard is opened, driven
        // and closed inside trigger().
        ui.onForm(text("TByvoegWizForm"), [&](QDialog &d) {
            shown = true;
            QApplication::processEvents();
            // The cast is unchecked and rests on the form name the hook was registered under.
            hook(static_cast<TByvoegWizForm &>(d));
        });
        openAsMainWindow();
        showForm([&](TFormIndiens &form) {
            form.action(text("Addanemployee1"))->trigger();
            // Copied into members because the form is in reach only inside this callback, while
            // the tests check the values after runWizard() has returned.
            masterShownAfter = form.isVisible();
            boodskapAfter = form.Boodskap;
            indexAfter = dm->Table12.indexName();
        });
        return shown;
    }

    // From the first page to the name page (many) or the single page, with the position picked.
    static void toLastPage(TByvoegWizForm &w, bool many, int position = 0)
    {
        (many ? w.HoevMany : w.HoevSingle)->setChecked(true);
        // Leads to the work group page, which needs a selection before it lets go. The two clicks
        // after that selection leave this page and then the registration page, whose defaults are
        // accepted. The position page again needs a selection before the last click.
        w.NextBtn->click();
        w.WerkspanList->setCurrentRow(0); // "Kantoor", in alphabetical order
        w.NextBtn->click();
        w.NextBtn->click();
        w.PosList->setCurrentRow(position);
        w.NextBtn->click();
    }

    // Reads the numbers through the "Snumeries" index; the expected lists are written in ascending
    // order to match.
    QVariantList numbers() { return column(text("AANSTEL.DB"), text("Nommer"), text("Snumeries")); }

    // Counts the rows of a table whose field equals the number, 0 when there is none.
    int rows(const QString &table, const QString &field, int number)
    {
        return int(column(table, field).count(QVariant(number)));
    }

    bool masterShownAfter = false;
    bool boodskapAfter = false;
    QString indexAfter;
};

TEST_F(AddEmployeeWizardTest, NameListWritesGivenNumbersFirstThenTheSmallestFreeOnes)
{
    // Leaves 3 as the first gap and 5 as the next free number, so filling a gap can be told from
    // numbering on after the highest.
    for (int n : {1, 2, 4})
        addEmployee(n, QStringLiteral("Bestaande %1").arg(n), text("Aktief"));
    ASSERT_TRUE(runWizard([](TByvoegWizForm &w) {
        toLastPage(w, true);
        EXPECT_EQ(w.NextBtn->text(), text("FINISH"));
        for (const char *entry : {"Anna", "7 Ben", "Carl"}) {
            w.NaamEdit->setText(text(entry));
            w.AddBtn->click();
        }
        QList<int> progress;
        // valueChanged is sent only when the value really changes, so the first pass, already at
        // 0, reports just 1 for "7 Ben". The second pass reports the return to 0, then 1 and 2 for
        // the two entries without a number.
        QObject::connect(w.ProgressBar1, &QProgressBar::valueChanged, [&](int v) {
            progress << v;
            EXPECT_EQ(w.ProgressBar1->maximum(), 2);
            EXPECT_TRUE(w.ProgressBar1->isVisible());
        });
        w.NextBtn->click();
        // The bar stands at 0 before the first pass; each pass starts at 0, a step per employee.
        EXPECT_EQ(progress, (QList<int>{1, 0, 1, 2}));
        EXPECT_FALSE(w.ProgressBar1->isVisible());
        EXPECT_FALSE(w.isVisible());
    }));
    // Ben takes the given 7 first. Anna then gets 3, the smallest free number, and Carl gets 5,
    // since 4 is taken.
    EXPECT_EQ(numbers(), (QVariantList{1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 7, text("Van & voorletters")).toString(),
              text("Ben"));
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 3, text("Van & voorletters")).toString(),
              text("Anna"));
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 5, text("Van & voorletters")).toString(),
              text("Carl"));
    // The seeded employees 1, 2 and 4 have no pay file, and the wizard adds none for them.
    EXPECT_EQ(column(text("BSTAAT.DB"), text("Nommer")), (QVariantList{3, 5, 7}));
    EXPECT_EQ(said(ui), QStringList{text("form TByvoegWizForm -> accepted")}); // silent
    EXPECT_TRUE(masterShownAfter);
    EXPECT_TRUE(boodskapAfter);
    EXPECT_EQ(indexAfter, text("Numeries"));
}

TEST_F(AddEmployeeWizardTest, OneEmployeeGetsEveryChoiceTheDutiesBenefitsServiceRowAndPayFile)
{
    ASSERT_TRUE(runWizard([](TByvoegWizForm &w) {
        // The first page is left as it stands; arriving at EnkelNaam further down shows that a
        // single employee is the default.
        w.NextBtn->click();
        w.WerkspanList->setCurrentRow(1); // "Tuin"
        w.NextBtn->click();
        // The button is looked up by its object name within the group box. findChild() gives null
        // if that name changes, and the call on it would then crash.
        w.WVF->findChild<QRadioButton *>(text("WVFNotRegistered"))->setChecked(true);
        w.VakbondRegistered->setChecked(true);
        w.NextBtn->click();
        w.PosList->setCurrentRow(0); // "Klerk" fills hours and tariff
        EXPECT_EQ(w.HoevEdit->text(), text("160"));
        EXPECT_EQ(w.TariefEdit->text(), text("45.5"));
        // Overwrites the tariff filled in from the position, to prove that the typed 50.25 and not
        // 45.5 reaches both the master row and the pay file.
        w.TariefEdit->setText(text("50.25"));
        w.VerlofEdit->setText(text("1.25"));
        w.BetaalCombo->setCurrentIndex(0);
        w.TaalCombo->setCurrentIndex(1);
        w.IndiensPicker->setDate(QDate(2025, 3, 3));
        w.NextBtn->click();
        ASSERT_EQ(w.Pages->currentWidget(), w.EnkelNaam);
        w.NommerEdit->setText(text("12"));
        w.EnkelNaamEdit->setText(text("Jansen P"));
        w.NextBtn->click();
    }));
    // Reads one field of the new master row, found by the number 12 that was typed in.
    const auto field = [&](const char *f) {
        return valueOf(text("AANSTEL.DB"), text("Nommer"), 12, text(f));
    };
    EXPECT_EQ(field("Van & voorletters").toString(), text("Jansen P"));
    EXPECT_EQ(field("Werkspan").toString(), text("Tuin"));
    EXPECT_EQ(field("Taalvoorkeur").toString(), text("Engels"));
    EXPECT_EQ(field("Aktief").toString(), text("Aktief"));
    EXPECT_EQ(field("Diensstatus").toString(), text("01 = Aktief"));
    EXPECT_EQ(field("UIFRedekode").toString(), text("00 = Bydraer"));
    EXPECT_EQ(field("Posbenaming").toString(), text("Klerk"));
    EXPECT_EQ(field("Werksure").toDouble(), 160.0);
    EXPECT_EQ(field("Uurtarief").toDouble(), 50.25);
    EXPECT_EQ(field("Verlofinkrement").toDouble(), 1.25);
    // LBS and SkillsDev were not touched and keep their registered default, while WVF and Vakbond
    // were both switched from theirs.
    EXPECT_EQ(field("LBS").toString(), text("Geregistreer"));
    EXPECT_EQ(field("WVF").toString(), text("Ongeregistreer"));
    EXPECT_EQ(field("Vakbond").toString(), text("Geregistreer"));
    EXPECT_EQ(field("SkillsDev").toString(), text("Geregistreer"));
    EXPECT_EQ(field("Betaalmetode").toString(), text("Bankoorplasing"));
    EXPECT_EQ(field("Voordele").toString(), text("Pension fund"));
    EXPECT_EQ(field("Recruited").toBool(), true); // the new-record defaults came first
    // Both "Klerk" duties are copied in their seeded order, and the "Tuinier" duty is not.
    EXPECT_EQ(column(text("PligVer.DB"), text("Plig")),
              (QVariantList{text("Tik briewe"), text("Antwoord die foon")}));
    EXPECT_EQ(column(text("PligVer.DB"), text("No")), (QVariantList{12, 12}));
    EXPECT_EQ(column(text("Ontslag.db"), text("Indiensdatum")), QVariantList{QDate(2025, 3, 3)});
    EXPECT_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), 12, text("Tarief1")).toDouble(), 50.25);
    // Without this check, an empty REKENING.DB would let the next comparison pass as 0 equal to 0.
    // The rule tested there is one balance row for each account.
    EXPECT_GT(rows(text("SKULD1.DB"), text("Klok"), 12), 0);
    EXPECT_EQ(rows(text("SKULD1.DB"), text("Klok"), 12), int(column(text("REKENING.DB"), text("No")).size()));
}

TEST_F(AddEmployeeWizardTest, NameEntriesAreParsedAndTakenNumbersRefused)
{
    addEmployee(12, text("Bestaande"), text("Aktief"));
    // A leading word counts as a number only if it is all digits and a name follows: "12abc Jan"
    // and a bare "12" are taken whole as names. The order matters, because "13 Koos" is refused
    // only after "13 Jan Smit" has been added. The two refusals for a number in use differ in
    // source: 12 is in the table, 13 just in the list.
    const struct
    {
        const char *entry;
        QStringList row; // No, Name of the entry added; empty when refused
        QString message; // shown when refused
    } cases[] = {
        {"13 Jan Smit", {text("13"), text("Jan Smit")}, {}},
        {"12abc Jan", {QString(), text("12abc Jan")}, {}},
        {"12", {QString(), text("12")}, {}},
        {"12 Piet", {}, text("warning: Nommer 12 bestaan reeds")},
        {"13 Koos", {}, text("warning: Nommer 13 bestaan reeds")}, // given by an entry above
        {"40000 Groot", {}, text("error: 40000 is not a valid number")},
    };
    ASSERT_TRUE(runWizard([&](TByvoegWizForm &w) {
        toLastPage(w, true);
        // With the name box empty there is nothing to add, so the button is disabled, yet it is
        // the default button already.
        EXPECT_FALSE(w.AddBtn->isEnabled());
        EXPECT_TRUE(w.AddBtn->isDefault());
        for (const auto &c : cases) {
            SCOPED_TRACE(c.entry);
            ui.clearTranscript();
            // Also the index at which an added entry must appear, as new entries go to the end of
            // the list.
            const int before = w.NaamList->topLevelItemCount();
            w.NaamEdit->setText(text(c.entry));
            EXPECT_TRUE(w.AddBtn->isEnabled());
            w.AddBtn->click();
            if (c.row.isEmpty()) {
                EXPECT_EQ(said(ui), QStringList{c.message});
                EXPECT_EQ(w.NaamList->topLevelItemCount(), before);
                EXPECT_EQ(w.NaamEdit->text(), text(c.entry));
                // After a refusal the entry stays and its first word is selected, so for "12 Piet"
                // typing replaces just the "12".
                EXPECT_EQ(w.NaamEdit->selectedText(), text(c.entry).section(QLatin1Char(' '), 0, 0));
            } else {
                EXPECT_EQ(said(ui), QStringList{});
                ASSERT_EQ(w.NaamList->topLevelItemCount(), before + 1);
                QTreeWidgetItem *added = w.NaamList->topLevelItem(before);
                // A null QString equals an empty one, so the rows expected without a number match
                // an empty first column.
                EXPECT_EQ((QStringList{added->text(0), added->text(1)}), c.row);
                EXPECT_EQ(w.NaamEdit->text(), QString());
            }
        }
        // "Remote": No keeps the entry, Yes removes it.
        EXPECT_FALSE(w.RemoteBtn->isEnabled());
        w.NaamList->setCurrentItem(w.NaamList->topLevelItem(0));
        ASSERT_TRUE(w.RemoteBtn->isEnabled());
        ui.clearTranscript();
        // Two answers are queued for the two clicks below and are used up in order.
        ui.answer(Answer::No).answer(Answer::Yes);
        w.RemoteBtn->click();
        // Three of the six entries were accepted, so No leaves three and Yes leaves two.
        EXPECT_EQ(w.NaamList->topLevelItemCount(), 3);
        w.RemoteBtn->click();
        EXPECT_EQ(w.NaamList->topLevelItemCount(), 2);
        EXPECT_EQ(said(ui), (QStringList{text("confirmation: Verwyder '13' uit naamlys ? -> No"),
                                         text("confirmation: Verwyder '13' uit naamlys ? -> Yes")}));
        ui.answer(Answer::Yes);
        w.CancelBtn->click();
    }));
    // Entries in the list are not written until the wizard finishes, so cancelling leaves just the
    // seeded employee.
    EXPECT_EQ(numbers(), QVariantList{12});
}

TEST_F(AddEmployeeWizardTest, RefusedChecksStayOnTheirPageAndWriteNothing)
{
    addEmployee(2, text("Bestaande"), text("Aktief"));
    ASSERT_TRUE(runWizard([&](TByvoegWizForm &w) {
        // Presses Next and demands exactly one message and no change of page. The transcript is
        // cleared first, so each call judges its own click.
        const auto refused = [&](QWidget *page, const QString &message) {
            ui.clearTranscript();
            w.NextBtn->click();
            EXPECT_EQ(said(ui), QStringList{message});
            EXPECT_EQ(w.Pages->currentWidget(), page) << message.toStdString();
        };
        EXPECT_FALSE(w.BackBtn->isEnabled());
        w.NextBtn->click();
        EXPECT_TRUE(w.BackBtn->isEnabled());
        refused(w.Werkspan, text("warning: First select a work group"));
        w.WerkspanList->setCurrentRow(0);
        // The first click leaves the work group page now that a row is selected, and the second
        // passes the registration page.
        w.NextBtn->click();
        w.NextBtn->click();
        refused(w.Pos, text("warning: First select a position"));
        // The boxes are filled with "0" even though the same click was refused for want of a
        // position.
        EXPECT_EQ(w.HoevEdit->text(), text("0")); // empty boxes become "0"
        EXPECT_EQ(w.VerlofEdit->text(), text("0"));
        w.PosList->setCurrentRow(1);
        w.VerlofEdit->setText(text("abc"));
        refused(w.Pos, text("error: 'abc' is not a valid leave increment"));
        w.VerlofEdit->clear();
        // The comma is refused because the decimal separator in force here is the point. The test
        // on regional separators shows it accepted under another setting.
        w.HoevEdit->setText(text("7,5"));
        refused(w.Pos, text("error: '7,5' is not a valid number of hours"));
        w.HoevEdit->setText(text("7.5"));
        w.TariefEdit->setText(text("R10"));
        refused(w.Pos, text("error: 'R10' is not a valid tariff"));
        w.TariefEdit->setText(text("10"));
        w.NextBtn->click();
        ASSERT_EQ(w.Pages->currentWidget(), w.EnkelNaam);
        EXPECT_EQ(w.VerlofEdit->text(), text("0")); // the empty increment passed as "0"

        refused(w.EnkelNaam, text("warning: Enter the name of the employee first"));
        // The name is given first, so that the refusals that follow come from the number alone.
        w.EnkelNaamEdit->setText(text("Nuut N"));
        // Three kinds of bad number share one message: not all digits, too large, and zero.
        for (const char *number : {"x1", "40000", "0"}) {
            w.NommerEdit->setText(text(number));
            refused(w.EnkelNaam, text("error: ") + text(number) + text(" is not a valid number"));
        }
        w.NommerEdit->setText(text("2"));
        refused(w.EnkelNaam, text("warning: Number 2 already exists"));
        // Checked while the wizard is still open: none of the refused clicks has written an
        // employee.
        EXPECT_EQ(numbers(), QVariantList{2});

        // Back to the position page turns the caption back; an empty number gives the smallest free.
        w.BackBtn->click();
        EXPECT_EQ(w.Pages->currentWidget(), w.Pos);
        EXPECT_EQ(w.NextBtn->text(), text("Next >"));
        w.NextBtn->click();
        EXPECT_EQ(w.NextBtn->text(), text("FINISH"));
        // Number 2 is taken, so the smallest free number is 1.
        w.NommerEdit->clear();
        w.NextBtn->click();
    }));
    EXPECT_EQ(numbers(), (QVariantList{1, 2}));
    // The typed 7.5 replaced the 45 hours that "Tuinier" brings along.
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 1, text("Werksure")).toDouble(), 7.5);
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 1, text("Verlofinkrement")).toDouble(), 0.0);
    EXPECT_EQ(column(text("PligVer.DB"), text("Plig")), QVariantList{text("Sny gras")});
}

TEST_F(AddEmployeeWizardTest, RegionalDecimalSeparatorAndThePointAreBothAccepted)
{
    platform::core::RegionalSettings comma;
    comma.decimalSeparator = QLatin1Char(',');
    // The setting is shared by the whole program, so the current one is kept and put back below.
    // The checks in between are EXPECT, which lets the test reach that line even when one fails.
    const platform::core::RegionalSettings regional = platform::core::RegionalSettings::current();
    platform::core::RegionalSettings::setCurrent(comma);
    EXPECT_EQ(employees::enrolmentNumber(text("7,5")), 7.5);
    EXPECT_EQ(employees::enrolmentNumber(text("7.5")), 7.5);
    // Either separator is fine on its own, but a text holding both gives no number.
    EXPECT_EQ(employees::enrolmentNumber(text("7,5.1")), std::nullopt);
    platform::core::RegionalSettings::setCurrent(regional);
    EXPECT_EQ(employees::enrolmentNumber(text("7,5")), std::nullopt);
}

TEST_F(AddEmployeeWizardTest, AReusedNumberLosesTheRowsAnEarlierEmployeeLeft)
{
    // Number 3 has no master row, only leftovers in the side tables, so the wizard accepts it as
    // free. Each table also gets a row for number 4, which must survive.
    for (const char *duty : {"Ou plig 1", "Ou plig 2"})
        addRow(text("PligVer.DB"), {{text("No"), 3}, {text("Plig"), text(duty)}});
    addRow(text("PligVer.DB"), {{text("No"), 4}, {text("Plig"), text("Ander se plig")}});
    addRow(text("Fingerprints.DB"), {{text("No"), 3}, {text("Print1"), text("old template")}});
    addRow(text("Fingerprints.DB"), {{text("No"), 4}, {text("Print1"), text("other template")}});
    for (int i = 0; i < 2; ++i)
        addRow(text("Ontslag.db"), {{text("Nommer"), 3}, {text("Indiensdatum"), QDate(2010 + i, 1, 1)}});
    addRow(text("Ontslag.db"), {{text("Nommer"), 4}, {text("Indiensdatum"), QDate(2015, 1, 1)}});
    ASSERT_TRUE(runWizard([](TByvoegWizForm &w) {
        toLastPage(w, false);
        w.IndiensPicker->setDate(QDate(2025, 7, 1));
        w.NommerEdit->setText(text("3"));
        w.EnkelNaamEdit->setText(text("Nuwe drie"));
        w.NextBtn->click();
    }));
    EXPECT_EQ(rows(text("Fingerprints.DB"), text("No"), 3), 0);
    EXPECT_EQ(rows(text("Fingerprints.DB"), text("No"), 4), 1);
    // The row of number 4 stays and the two "Klerk" duties follow it; both old duties of number 3
    // are gone.
    EXPECT_EQ(column(text("PligVer.DB"), text("Plig")),
              (QVariantList{text("Ander se plig"), text("Tik briewe"), text("Antwoord die foon")}));
    // Two old service rows are replaced by a single one, so the lookup of its date below cannot
    // hit a leftover.
    EXPECT_EQ(rows(text("Ontslag.db"), text("Nommer"), 3), 1);
    EXPECT_EQ(valueOf(text("Ontslag.db"), text("Nommer"), 3, text("Indiensdatum")).toDate(),
              QDate(2025, 7, 1));
    EXPECT_EQ(rows(text("Ontslag.db"), text("Nommer"), 4), 1);
}

TEST_F(AddEmployeeWizardTest, AFailedPostWritesNothingOfTheEmployee)
{
    // Number 9 is taken: the post meets the key, and nothing of the new employee stays.
    addEmployee(9, text("Onaktief"), text("Onaktief"));
    addRow(text("Ontslag.db"), {{text("Nommer"), 9}, {text("Indiensdatum"), QDate(2010, 1, 1)}});
    openAsMainWindow();
    // The choices are built by hand, because the wizard refuses a taken number on its page and
    // would never get as far as the post.
    employees::EnrolmentChoices c;
    c.workGroup = text("Tuin");
    c.position = text("Klerk");
    c.duties = employees::positionDuties(*dm, c.position);
    c.inService = QDate(2025, 1, 1);
    EXPECT_THROW(employees::SkryfRekord(*dm, c, 9, text("Dubbel")), platform::db::KeyViolation);
    // A table left in edit mode would carry the half-entered record into the next operation.
    EXPECT_FALSE(dm->Table12.isEditing());
    // The choices did hold duties, so an empty table shows that none were written ahead of the
    // failing post.
    EXPECT_EQ(column(text("PligVer.DB"), text("No")), QVariantList{});
    // The earlier service row of number 9 must survive, although a successful enrolment clears
    // such rows.
    EXPECT_EQ(rows(text("Ontslag.db"), text("Nommer"), 9), 1);
    EXPECT_EQ(column(text("BSTAAT.DB"), text("Nommer")), QVariantList{});
    EXPECT_EQ(employees::KryOopNommer(*dm), 1);
    EXPECT_TRUE(employees::employeeExists(*dm, 9));
}

// Enrolled over the open pay sheet, which takes no new record: the wizard says the pay files
// follow, and they do, with their balance rows, once the pay sheet has closed.
TEST_F(AddEmployeeWizardTest, WhileThePaySheetIsOpenThePayFilesFollowWhenItCloses)
{
    ASSERT_TRUE(runWizard([](TByvoegWizForm &w) {
        // Set inside the hook, after the master form is up and before FINISH, so the writing of
        // the records finds the pay sheet open.
        data::paySheetState.PaySheetOpen = true; // the master form was opened from the pay sheet
        toLastPage(w, true);
        for (const char *entry : {"4 Nuut", "Ander"}) {
            w.NaamEdit->setText(text(entry));
            w.AddBtn->click();
        }
        w.NextBtn->click();
    }));
    EXPECT_EQ(said(ui), (QStringList{text("form TByvoegWizForm -> accepted"),
                                     text("message: The pay sheet is open: the pay file of each new employee "
                                          "is created when the pay sheet is closed.")}));
    // The number 4 was given with its entry, and "Ander" takes the smallest free one, 1. The
    // master and service rows are written at once; only the pay files and balance rows wait.
    EXPECT_EQ(numbers(), (QVariantList{1, 4}));
    EXPECT_EQ(rows(text("Ontslag.db"), text("Nommer"), 4), 1);
    EXPECT_EQ(column(text("BSTAAT.DB"), text("Nommer")), QVariantList{});
    EXPECT_EQ(column(text("SKULD1.DB"), text("Klok")), QVariantList{});
    EXPECT_FALSE(dm->Table16.isEditing());

    // Stands in for closing the pay sheet: the flag is cleared and the tables are closed before
    // the waiting pay files are created.
    data::paySheetState.PaySheetOpen = false;
    dm->closeAll();
    QStringList failed;
    // The result counts the pay files created, one for each of the two employees, and the list
    // would name those that failed.
    EXPECT_EQ(employees::createFollowingPayFiles(*dm, &failed), 2);
    EXPECT_EQ(failed, QStringList{});
    EXPECT_EQ(column(text("BSTAAT.DB"), text("Nommer")), (QVariantList{1, 4}));
    EXPECT_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), 1, text("Naam")).toString(), text("Ander"));
    const int accounts = int(column(text("REKENING.DB"), text("No")).size());
    // Keeps the two comparisons below from passing on an empty account table.
    ASSERT_GT(accounts, 0);
    EXPECT_EQ(rows(text("SKULD1.DB"), text("Klok"), 1), accounts);
    EXPECT_EQ(rows(text("SKULD1.DB"), text("Klok"), 4), accounts);
}

TEST_F(AddEmployeeWizardTest, WithoutWorkGroupsOrPositionsTheFormSaysSoAndStays)
{
    // Each table emptied in turn, the other one holding its rows.
    const struct
    {
        const char *table;
        QList<std::pair<QString, QVariant>> restored;
    } cases[] = {{"WSPAN.DB", {{text("Werkspan"), text("Tuin")}}},
                 {"POSNAAM.DB", {{text("Posbenaming"), text("Klerk")}}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        dm->closeAll();
        {
            // The inner block ends the life of this table object before the wizard is tried.
            platform::db::Table rowsOf(payroll, text(c.table));
            rowsOf.open();
            // Goes back to the first row before each deletion, until the table is empty.
            while (!rowsOf.isEmpty()) {
                rowsOf.first();
                rowsOf.deleteRecord();
            }
        }
        ui.clearTranscript();
        // The hook does nothing, as it should not be called; false tells that the wizard was not
        // shown.
        EXPECT_FALSE(runWizard([](TByvoegWizForm &) {}));
        EXPECT_EQ(said(ui), QStringList{text("message: Poste en / of werkspanne is nie opgestel nie.")});
        EXPECT_TRUE(masterShownAfter);
        dm->closeAll();
        // Puts a row back, so that the next case has one empty table and not two.
        addRow(text(c.table), c.restored);
    }
}

TEST_F(AddEmployeeWizardTest, CancelAsksAndLeavesWithoutWriting)
{
    ASSERT_TRUE(runWizard([&](TByvoegWizForm &w) {
        toLastPage(w, false);
        w.EnkelNaamEdit->setText(text("Nie geskryf nie"));
        // Each answer is queued just before its own click: No must keep both the page and the
        // wizard, and Yes closes it.
        ui.answer(Answer::No);
        w.CancelBtn->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.Pages->currentWidget(), w.EnkelNaam);
        ui.answer(Answer::Yes);
        w.CancelBtn->click();
        EXPECT_FALSE(w.isVisible());
    }));
    // The form's line carries its final result but stands at the place where it was opened, ahead
    // of the questions asked inside it.
    EXPECT_EQ(said(ui), (QStringList{text("form TByvoegWizForm -> rejected"),
                                     text("confirmation: Leave wizard ? -> No"),
                                     text("confirmation: Leave wizard ? -> Yes")}));
    EXPECT_EQ(numbers(), QVariantList{});
    EXPECT_TRUE(masterShownAfter);
}

TEST_F(AddEmployeeWizardTest, EveryPageIsWholeAndApartInBothLanguages)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english);
        // The language is shared by the whole program, so it is set back to its non-English state
        // after the loop.
        platform::core::setEnglish(english);
        openAsMainWindow();
        // Built directly rather than through the menu, so the checks run without a hook and can
        // look at the untouched defaults.
        TByvoegWizForm w;
        w.show();
        EXPECT_EQ(w.windowTitle(), text("Add employee"));
        EXPECT_EQ(w.NextBtn->text(), text("Next >"));
        EXPECT_EQ(w.WerkspanList->count(), 2);
        EXPECT_EQ(w.WerkspanList->item(0)->text(), text("Kantoor"));
        EXPECT_EQ(w.PosList->item(0)->text(), text("Klerk"));
        EXPECT_EQ(w.BetaalCombo->currentText(), text("Kontantuitbetaling"));
        EXPECT_EQ(w.TaalCombo->currentText(), text("Afrikaans"));
        EXPECT_EQ(w.IndiensPicker->date(), QDate::currentDate());
        EXPECT_TRUE(w.LBSRegistered->isChecked());
        EXPECT_TRUE(w.WVFRegistered->isChecked());
        EXPECT_TRUE(w.SkillsDevRegistered->isChecked());
        EXPECT_FALSE(w.VakbondRegistered->isChecked());
        for (int page = 0; page < w.Pages->count(); ++page) {
            // Switching the page directly passes by the checks of the Next button, so no
            // selections are needed to reach each page.
            w.Pages->setCurrentIndex(page);
            QApplication::processEvents();
            EXPECT_EQ(platform::ui::checkLayout(w).lines(), QStringList{}) << page;
        }
        w.Pages->setCurrentWidget(w.Name);
        // A long name with a number puts content in the list, and the layout is checked once more
        // with it there.
        w.NaamEdit->setText(text("7 Van der Merwe Johannes"));
        w.AddBtn->click();
        QApplication::processEvents();
        EXPECT_EQ(platform::ui::checkLayout(w).lines(), QStringList{});
        // Neither Escape nor the title bar closes it: only "Cancel", which asks.
        ui.clearTranscript();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &escape);
        EXPECT_FALSE(platform::ui::closeFromTitleBar(w));
        EXPECT_TRUE(w.isVisible());
        ui.answer(Answer::Yes);
        w.CancelBtn->click();
        EXPECT_FALSE(w.isVisible());
        // A single line proves that neither Escape nor the title bar even asked; the question came
        // from Cancel alone.
        EXPECT_EQ(said(ui), QStringList{text("confirmation: Leave wizard ? -> Yes")});
        dm->closeAll();
    }
    platform::core::setEnglish(false);
}
