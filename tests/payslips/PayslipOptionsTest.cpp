/*
 * Checks the payslip options dialog: what it loads, what accepting or closing it stores, and how
 * commands behave when storing fails. The choices end up in three places, namely the one-row
 * options record, VERWERK.INI in the payroll folder and the company record, and the tests follow
 * each of them. A handler given to the scripted interface acts inside the dialog while it is open,
 * so checks in it see the live controls and checks after it see what was stored. The last tests
 * cover the return to the current employee and the page of balance tick boxes.
 */
#include "PayslipFixture.h"

#include "payslips/forms/BSOpsies.h"
#include "payslips/forms/CurrentPeriodCommands.h"
#include "payslips/forms/PayEnvelopesCommand.h"

#include "data/forms/PaySheetContext.h"

#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/testing/TestSeam.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

using platform::ui::ScriptedUi;

namespace {

class PayslipOptions : public PayslipTest
{
protected:
    void SetUp() override
    {
        PayslipTest::SetUp();
        addEmployee(1, QStringLiteral("Adams A"));
        // The only employee with balance names, for balances 3 and 8; the printing page test
        // compares it with employee 1, who has none.
        addEmployee(5, QStringLiteral("Botha B"),
                    {{QStringLiteral("ABeskr3"), QStringLiteral("Loan")},
                     {QStringLiteral("Abeskr8"), QStringLiteral("Club")}});
        addEmployee(9, QStringLiteral("Cele C"));
        openTables();
    }

    QString key(const char *section, const char *name)
    {
        // Reads the file afresh each time. "<missing>" means that the key was never written, which
        // is not the same as a key stored empty.
        return platform::ini::IniFile(platform::core::joinPath(payroll, QStringLiteral("VERWERK.INI")))
            .readString(QString::fromLatin1(section), QString::fromLatin1(name), QStringLiteral("<missing>"));
    }

    // Shows the dialog; `drive` acts in it as the user would.
    void show(const std::function<void(TBSOpsies &)> &drive)
    {
        // The handler may hold `drive` by reference because showOptions returns only after the
        // dialog has ended.
        ui.onForm(QStringLiteral("BSOpsies"), [&](QDialog &d) { drive(static_cast<TBSOpsies &>(d)); });
        payslips::showOptions(screen);
    }

    QDate company(const char *field)
    {
        // Reads the open company table, so it also shows values that are set but not yet posted;
        // tests check isEditing for that.
        return dm->Tablemagt.fieldByName(QString::fromLatin1(field)).asDate();
    }

    // Holds the handlers and the transcript for one test, so nothing scripted carries over to the
    // next.
    ScriptedUi ui;
};

TEST_F(PayslipOptions, AFreshPayrollTicksOnlyDeleteNetEarningAndSpacing22)
{
    // There is no VERWERK.INI yet, so these are the values used for absent keys.
    show([](TBSOpsies &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Options"));
        EXPECT_TRUE(d.CheckBox4->isChecked());
        for (QCheckBox *box : {d.DirekCheck, d.CheckBox1, d.CheckBox2, d.CheckBox3, d.CheckBox5, d.CheckBox6})
            EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_EQ(d.Edit3->text(), QStringLiteral("22"));
        // Without pay groups the bounds can neither be typed nor hold old text.
        for (QLineEdit *edit : {d.Edit1, d.Edit2}) {
            EXPECT_FALSE(edit->isEnabled());
            EXPECT_TRUE(edit->text().isEmpty());
        }
        // The dates come from the PERIODES row of period 3 and not from the company record, which
        // still says March.
        EXPECT_TRUE(d.PeriodEdit->text().startsWith(QStringLiteral("3   2023/04/01 - 2023/04/30")));
        EXPECT_FALSE(d.PeriodEdit->isEnabled());
    });
}

TEST_F(PayslipOptions, StoredKeysAreLoadedAndPayGroupsNever)
{
    testsupport::writeFile(platform::core::joinPath(payroll, QStringLiteral("VERWERK.INI")),
                           "[TEKSSTAAT]\r\nMETODE=1\r\nBALANSE=7\r\nDELNETTO=0\r\nJTD=1\r\n2OPA4=19\r\n"
                           "[A4STAAT]\r\nSIGNATURE=1\r\n[BETAALGROEP]\r\nGEBRUIK=1\r\nBEGIN=3\r\nEIND=7\r\n");
    // Any value but 0 counts as ticked, as BALANSE=7 shows, and DELNETTO=0 overrides the tick that
    // an absent key would give. The pay-group keys say 3 to 7, yet the box and the edit start
    // empty.
    show([](TBSOpsies &d) {
        for (QCheckBox *box : {d.DirekCheck, d.CheckBox1, d.CheckBox3, d.CheckBox5})
            EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_FALSE(d.CheckBox4->isChecked());
        EXPECT_FALSE(d.CheckBox2->isChecked());
        EXPECT_TRUE(d.Edit1->text().isEmpty());
        EXPECT_EQ(d.Edit3->text(), QStringLiteral("19"));
    });
}

TEST_F(PayslipOptions, TickingPayGroupsEnablesAndEmptiesTheEdits)
{
    show([](TBSOpsies &d) {
        // Set from code, which works while the edit is disabled; the text is there to prove that
        // ticking clears it.
        d.Edit1->setText(QStringLiteral("4"));
        platform::ui::click(d, QStringLiteral("CheckBox2"));
        EXPECT_TRUE(d.Edit1->isEnabled());
        EXPECT_TRUE(d.Edit2->isEnabled());
        EXPECT_TRUE(d.Edit1->text().isEmpty());
        d.Edit1->setText(QStringLiteral("4"));
        // Unticking clears the edits too, so no bound remains behind a disabled edit.
        platform::ui::click(d, QStringLiteral("CheckBox2"));
        EXPECT_FALSE(d.Edit1->isEnabled());
        EXPECT_TRUE(d.Edit1->text().isEmpty());
    });
}

TEST_F(PayslipOptions, AcceptFillsTheOptionsRecordAndTheKeys)
{
    // Each case gives what is entered and what is expected: `from` and `to` are the bounds in the
    // options record, `gebruik` the stored pay-group flag. Without pay groups the range is -9999
    // to 9999.
    struct Case
    {
        const char *name;
        bool groups;
        QString begin, end;
        bool signature, netOnTop, leave;
        int from, to;
        const char *gebruik;
    } cases[] = {
        {"without pay groups", false, {}, {}, false, true, false, -9999, 9999, "0"},
        {"pay groups 3 to 7", true, QStringLiteral("3"), QStringLiteral("7"), true, false, true, 3, 7, "1"},
        {"bounds with blanks", true, QStringLiteral(" -2"), QStringLiteral("12 "), false, true, false, -2, 12,
         "1"},
    };
    // All cases share one payroll, so each must fully replace the record and keys of the one
    // before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        show([&](TBSOpsies &d) {
            // Ticked before the bounds are typed, because the click empties the edits. One click
            // is enough in every case, as the box is never loaded ticked.
            if (c.groups)
                platform::ui::click(d, QStringLiteral("CheckBox2"));
            d.Edit1->setText(c.begin);
            d.Edit2->setText(c.end);
            d.CheckBox3->setChecked(c.signature);
            d.CheckBox4->setChecked(c.netOnTop);
            d.CheckBox6->setChecked(c.leave);
            // BitBtn1 is the dialog's "Accept"; the dialog is closed by the time the click
            // returns.
            platform::ui::click(d, QStringLiteral("BitBtn1"));
            EXPECT_FALSE(d.isVisible());
        });
        // Still one record after the second and third accept: it is replaced, not added to.
        ASSERT_EQ(options.recordCount(), 1);
        // Blanks around a number are accepted, so " -2" and "12 " give the range -2 to 12.
        EXPECT_EQ(options.fieldByName(QStringLiteral("BeginBetaalGroep")).asInteger(), c.from);
        EXPECT_EQ(options.fieldByName(QStringLiteral("EindBetaalGroep")).asInteger(), c.to);
        EXPECT_EQ(options.fieldByName(QStringLiteral("Een")).asBoolean(), c.signature);
        EXPECT_EQ(options.fieldByName(QStringLiteral("Twee")).asBoolean(), c.netOnTop);
        EXPECT_FALSE(options.fieldByName(QStringLiteral("Drie")).asBoolean());
        EXPECT_EQ(options.fieldByName(QStringLiteral("Fier")).asBoolean(), c.leave);
        EXPECT_EQ(key("BETAALGROEP", "GEBRUIK"), QString::fromLatin1(c.gebruik));
        EXPECT_EQ(key("BETAALGROEP", "BEGIN"), c.begin.trimmed()); // an INI value is read without its blanks
        EXPECT_EQ(key("BETAALGROEP", "EIND"), c.end.trimmed());
        EXPECT_EQ(key("A4STAAT", "SIGNATURE"), c.signature ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(key("TEKSSTAAT", "DELNETTO"), c.netOnTop ? QStringLiteral("1") : QStringLiteral("0"));
    }
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(PayslipOptions, ABoundThatIsNoWholeNumberKeepsTheDialogOpen)
{
    // Covers a bad lower bound, an empty upper bound and a fraction. An empty bound is an error
    // only because pay groups are ticked; without them the same empty edits are accepted.
    const struct
    {
        QString begin, end, message;
    } cases[] = {
        {QStringLiteral("x"), QStringLiteral("7"), QStringLiteral("'x' is not a valid integer value")},
        {QStringLiteral("3"), QString(), QStringLiteral("'' is not a valid integer value")},
        {QStringLiteral("3.5"), QStringLiteral("7"), QStringLiteral("'3.5' is not a valid integer value")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.begin.toStdString());
        ui.clearTranscript();
        show([&](TBSOpsies &d) {
            platform::ui::click(d, QStringLiteral("CheckBox2"));
            d.Edit1->setText(c.begin);
            d.Edit2->setText(c.end);
            platform::ui::click(d, QStringLiteral("BitBtn1"));
            // The user can correct the bound, since the dialog is still there and no record has
            // been made.
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(options.isEmpty());
        });
        // The handler returns with the dialog still open, so it ends as rejected.
        EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("form TBSOpsies -> rejected"),
                                           QStringLiteral("error: ") + c.message}));
    }
}

TEST_F(PayslipOptions, TheCloseBoxWritesKeysButLeavesThePeriodDatesAndNoRecord)
{
    show([](TBSOpsies &d) {
        d.CheckBox3->setChecked(true);
        d.Edit3->setText(QStringLiteral("25"));
        // Closes the dialog in the way that skips Accept, after two settings were changed so that
        // their keys can be recognised.
        EXPECT_TRUE(platform::ui::closeFromTitleBar(d));
    });
    // The dataset is open but has no row, which distinguishes a closed dialog from an accepted
    // one.
    EXPECT_TRUE(options.active());
    EXPECT_TRUE(options.isEmpty());
    // Covers changed and unchanged settings. BEGIN and EIND are expected as empty and not as
    // "<missing>", so these keys are written even without pay groups.
    const struct
    {
        const char *section, *name, *value;
    } keys[] = {
        {"TEKSSTAAT", "METODE", "0"},    {"TEKSSTAAT", "BALANSE", "0"}, {"TEKSSTAAT", "DELNETTO", "1"},
        {"TEKSSTAAT", "JTD", "0"},       {"TEKSSTAAT", "2OPA4", "25"},  {"A4STAAT", "SIGNATURE", "1"},
        {"BETAALGROEP", "GEBRUIK", "0"}, {"BETAALGROEP", "BEGIN", ""},  {"BETAALGROEP", "EIND", ""}};
    for (const auto &k : keys)
        EXPECT_EQ(key(k.section, k.name), QString::fromLatin1(k.value)) << k.name;
    // Closing must not leave the company record in edit mode, where a later post could store half
    // a change.
    EXPECT_FALSE(dm->Tablemagt.isEditing());
    EXPECT_EQ(company("BPerDatum"), QDate(2023, 3, 1));
    EXPECT_EQ(company("EPerDatum"), QDate(2023, 3, 31));

    // "Accept" moves them to the current period's.
    show([](TBSOpsies &d) { platform::ui::click(d, QStringLiteral("BitBtn1")); });
    // The same company record now has April, the dates of period 3, so the March dates above were
    // kept because of the way the dialog was closed.
    EXPECT_EQ(company("BPerDatum"), QDate(2023, 4, 1));
    EXPECT_EQ(company("EPerDatum"), QDate(2023, 4, 30));
}

TEST_F(PayslipOptions, AFullDiskAtTheCloseStopsTheCommandWithItsMessage)
{
    // Gives the work span list an entry to choose in the dialog. Table4 is already open from
    // SetUp, hence the refresh.
    addRow(QStringLiteral("WSPAN.DB"), {{QStringLiteral("Werkspan"), QStringLiteral("Kantoor")}});
    dm->Table4.refresh();
    // The current period report also needs a system record; one text field is enough here, since
    // the command stops at the dialog.
    platform::db::MemDataset systemInfo;
    systemInfo.addField(QStringLiteral("StalselNaam"), platform::db::FieldType::Alpha, 60);
    systemInfo.open();
    payslips::CurrentPeriodScreen current{nullptr, &options, &datasets, &systemInfo};
    // Three commands that open the same options dialog, each of which has to stop when the options
    // cannot be stored.
    const struct
    {
        const char *name;
        std::function<void()> command;
    } commands[] = {
        {"report payslips",
         [&] { payslips::printReportPayslips(screen, payslips::PayslipLayout::OnePerPage); }},
        {"pay envelopes", [&] { payslips::printPayEnvelopes(screen); }},
        {"earnings summary",
         [&] { payslips::previewCurrentPeriodReport(current, payslips::CurrentPeriodReport::SumEarnings); }},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.name);
        ui.clearTranscript();
        int result = -1;
        ui.onForm(QStringLiteral("BSOpsies"), [&](QDialog &d) {
            auto &dialog = static_cast<TBSOpsies &>(d);
            // Picks "Kantoor" as the upper work span, so there is a pending change to the company
            // record that the failure has to undo.
            emit dialog.DBLookupComboBox2->activated(0);
            // Too small for any key: the section line [TEKSSTAAT] takes 13 bytes with its line
            // end, and METODE=0 would bring it to 21. The limit ends with the handler, so the rest
            // of the command runs without it.
            testsupport::FileSizeLimit full(16); // VERWERK.INI cannot be written
            platform::ui::click(d, QStringLiteral("BitBtn1"));
            // Read while the dialog still exists. The special result tells the command that this
            // was a failure to store and not a plain cancel.
            result = d.result();
        });
        // Turns an error thrown by the command into a message, so it lands in the transcript.
        platform::ui::handleErrors(c.command);
        EXPECT_EQ(result, data::PayslipOptionsNotStored);
        const QStringList lines = ui.lines();
        // The dialog and one error, with no question or preview after them, show that the command
        // went no further.
        ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("form TBSOpsies"))) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("error: File too large: "))) << lines[1].toStdString();
        EXPECT_TRUE(lines[1].contains(QStringLiteral("VERWERK.INI"))) << lines[1].toStdString();
        // Nothing half stored: no options record, the company record as it was.
        EXPECT_TRUE(!options.active() || options.isEmpty());
        // The chosen work span is gone again and the record holds the "zzz" from the fixture,
        // outside edit mode.
        EXPECT_FALSE(dm->Tablemagt.isEditing());
        EXPECT_EQ(dm->Tablemagt.fieldByName(QStringLiteral("EWspan")).asString(), QStringLiteral("zzz"));
        EXPECT_EQ(company("BPerDatum"), QDate(2023, 3, 1));
        // Not even the first section reached the file.
        EXPECT_EQ(key("TEKSSTAAT", "DELNETTO"), QStringLiteral("<missing>"));
    }
}

TEST_F(PayslipOptions, APeriodMissingFromThePeriodsKeepsTheDates)
{
    dm->Tablemagt.edit();
    // PERIODES has a row for period 3 only, so accepting finds no dates to move to and leaves
    // March in place.
    dm->Tablemagt.fieldByName(QStringLiteral("Periode")).setAsInteger(4);
    dm->Tablemagt.post();
    show([](TBSOpsies &d) { platform::ui::click(d, QStringLiteral("BitBtn1")); });
    EXPECT_EQ(company("BPerDatum"), QDate(2023, 3, 1));
    EXPECT_EQ(company("EPerDatum"), QDate(2023, 3, 31));
}

TEST_F(PayslipOptions, TheRangeListsAreStoredInTheCompanyRecord)
{
    // Added out of order, so the list has to sort them, and with an apostrophe, which would upset
    // a lookup that puts the name between quotes.
    addRow(QStringLiteral("WSPAN.DB"), {{QStringLiteral("Werkspan"), QStringLiteral("O'Brien")}});
    addRow(QStringLiteral("WSPAN.DB"), {{QStringLiteral("Werkspan"), QStringLiteral("Kantoor")}});
    dm->Table4.refresh();
    show([](TBSOpsies &d) {
        ASSERT_EQ(d.DBLookupComboBox1->count(), 2);
        EXPECT_EQ(d.DBLookupComboBox1->itemText(0), QStringLiteral("Kantoor"));
        // One entry for each of the employees 1, 5 and 9.
        EXPECT_EQ(d.DBLookupComboBox3->count(), 3);
        // Sends the signal of a user's choice with the row number: row 1 is "O'Brien" in the work
        // spans and 5 among the employees.
        emit d.DBLookupComboBox2->activated(1);
        emit d.DBLookupComboBox4->activated(1);
        platform::ui::click(d, QStringLiteral("BitBtn1"));
    });
    // Accept has posted the choices, so the values below are stored ones.
    EXPECT_FALSE(dm->Tablemagt.isEditing());
    EXPECT_EQ(dm->Tablemagt.fieldByName(QStringLiteral("EWspan")).asString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(dm->Tablemagt.fieldByName(QStringLiteral("EKlok")).asInteger(), 5);
}

TEST_F(PayslipOptions, OptionsChosenFirstReturnToTheEmployee)
{
    // The command has to come back to this employee; the handler moves on to employee 9 to make
    // that visible.
    ASSERT_TRUE(dm->Table16.locate({QStringLiteral("Nommer")}, {5}));
    ui.onForm(QStringLiteral("BSOpsies"), [&](QDialog &d) {
        // Asks for visibility relative to the dialog, so the answer depends on the box and not on
        // whether the dialog is on screen.
        EXPECT_TRUE(static_cast<TBSOpsies &>(d).CheckBox3->isVisibleTo(&d));
        dm->Table16.last();
        platform::ui::click(d, QStringLiteral("BitBtn1"));
    });
    payslips::chooseOptionsFirst(screen);
    EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 5);
    // Unlike showOptions, this command does not leave the options record open.
    EXPECT_FALSE(options.active());
}

TEST_F(PayslipOptions, ThePayslipPrintingPageFollowsTheRecordAndStoresClicks)
{
    // Set before the page is built, to show that the page takes its first ticks from the record.
    balances.edit();
    balances.fieldByName(QStringLiteral("3")).setAsBoolean(true);
    balances.post();
    ASSERT_TRUE(dm->Table16.locate({QStringLiteral("Nommer")}, {5}));
    QWidget page;
    payslips::buildPayslipPrintingPage(page, balances);
    page.show();
    const auto box = [&](int k) {
        // Balance k belongs to the box numbered 21 + k, so balance 1 is CheckBox22 and balance 10
        // is CheckBox31.
        return platform::ui::component<QCheckBox>(page, QStringLiteral("CheckBox%1").arg(21 + k));
    };
    // Captions come from the current employee's balance names; a balance without a name gets an
    // empty caption.
    EXPECT_EQ(box(3)->text(), QStringLiteral("Loan"));
    EXPECT_EQ(box(8)->text(), QStringLiteral("Club"));
    EXPECT_EQ(box(1)->text(), QString());
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(box(k)->isChecked(), k == 3) << k;
    // A click is stored in the dataset at once, in both directions: 10 goes on and 3 goes off.
    box(10)->click();
    EXPECT_TRUE(balances.fieldByName(QStringLiteral("10")).asBoolean());
    box(3)->click();
    EXPECT_FALSE(balances.fieldByName(QStringLiteral("3")).asBoolean());

    // The page reads the captions again when it is shown, so it is hidden while the employee
    // changes.
    page.hide();
    ASSERT_TRUE(dm->Table16.locate({QStringLiteral("Nommer")}, {1}));
    page.show();
    EXPECT_EQ(box(3)->text(), QString());
    // The ticks belong to the screen and not to the employee, so the choice made for employee 5
    // still holds for employee 1.
    EXPECT_TRUE(box(10)->isChecked());
}

} // namespace
