// The employee's pay file: the plain creation field by field, the conditional creation with its
// messages and balance rows, the reappointment and the tax year's pay files.

#include "EmployeeFormFixture.h"
#include "support/QtPrint.h"

#include "employees/logic/PayFile.h"
#include "data/logic/SharedState.h"

#include "platform/db/Errors.h"
#include "platform/db/Table.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

using platform::ui::Answer;

namespace {

// Decodes as UTF-8, so that accented literals such as "betaallêer" compare equal to what the form
// and the tables give back.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// What the user was shown and asked, without the showing of the master form itself.
QStringList said(const platform::ui::ScriptedUi &ui)
{
    // Filters a copy of the transcript, so that ui.lines() still holds the showing of the form and
    // said() can be called repeatedly within one test.
    QStringList lines = ui.lines();
    lines.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("form TFormIndiens ")); });
    return lines;
}

} // namespace

// The tests seed employees, service rows and pay sheets, open the main window, make one employee
// current in Table12 and then create pay files, either by calling the employees functions or
// through the form's actions and buttons. The result is read back from BSTAAT.DB, one row per pay
// file, and SKULD1.DB, one balance row per employee and account. The 25 accounts written by
// SetUp() are the reason a full set of balances counts 25.
class PayFileTest : public EmployeeFormTest
{
protected:
    void SetUp() override
    {
        EmployeeFormTest::SetUp();
        // Accounts 1 to 25, each with its own indicator, clearance number, reset rule and texts.
        platform::db::Table accounts(payroll, QStringLiteral("REKENING.DB"));
        accounts.open();
        // Empties the table first, so that exactly 25 accounts remain and none clashes with
        // numbers 1 to 25. Calling first() before each delete keeps the loop independent of where
        // the cursor lands after a deletion.
        while (!accounts.isEmpty()) {
            accounts.first();
            accounts.deleteRecord();
        }
        // The values follow from the number, so a copied field betrays its account: account 14 has
        // Vaste 14 % 3 = 2, Kode 3614, Indikator N and Klaringno K14. Vaste repeats every three
        // accounts; the other derived values are unique.
        for (int no = 1; no <= 25; ++no)
            addRow(QStringLiteral("REKENING.DB"),
                   {{text("No"), no},
                    {text("Beskrywing"), QStringLiteral("Rekening %1").arg(no)},
                    {text("Vaste"), no % 3},
                    {text("Natura"), 1},
                    {text("Kode"), QString::number(3600 + no)},
                    {text("Indikator"), QString(QChar(u'A' + no - 1))},
                    {text("Klaringno"), QStringLiteral("K%1").arg(no)}});
        // Must come after the accounts are written, so that the flags are loaded from a payroll
        // that already holds them.
        data::loadPayLineFlags(payroll);
    }

    // Fills the employee fields whose copies the plain creation test looks up in the pay file. LBS
    // and WVF get opposite values, as do WVF and Vakbond, so that swapping either pair would show.
    void addFullEmployee(int number, const QString &name)
    {
        addEmployee(number, name, text("Aktief"),
                    {{text("Werkspan"), text("SPAN A")},
                     {text("Taalvoorkeur"), text("Engels")},
                     {text("Werksure"), 160.0},
                     {text("Uurtarief"), 45.5},
                     {text("Verlofinkrement"), 1.25},
                     {text("LBS"), text("Geregistreer")},
                     {text("WVF"), text("Ongeregistreer")},
                     {text("Vakbond"), text("Geregistreer")},
                     {text("Magneetnr"), text("M77")},
                     {text("Posbenaming"), text("Klerk")},
                     {text("Geslag"), text("Manlik")},
                     {text("Betaalmetode"), text("Bankoorplasing")}});
    }

    // The data module's employee on the number, as the form shows it.
    void current(int number)
    {
        // Refreshes first, because the rows were added through other table objects. A failed
        // ASSERT_TRUE returns from this helper only; the calling test records the failure and
        // continues.
        dm->Table12.refresh();
        ASSERT_TRUE(dm->Table12.locate({text("Nommer")}, {number}));
    }

    int rows(const QString &table, const QString &field, int number)
    {
        // Counts over the whole column, so the result is 0 when the employee has no row in the
        // table.
        return int(column(table, field).count(QVariant(number)));
    }

    // Comparing this whole list, rather than looking up one number, also proves that no other
    // employee received a pay file.
    QVariantList payFiles() { return column(text("BSTAAT.DB"), text("Nommer")); }
};

// Runs the plain creation on a fully filled employee and compares the pay file field by field,
// then runs the conditional creation on the same employee to check that it leaves the pay file
// alone and completes the balances.
TEST_F(PayFileTest, PlainCreationSetsEveryFieldFromTheEmployeeThePayLinesAndTheAccounts)
{
    // Longer than the 30 characters the pay file keeps, so the copy has to be cut, here to "Van
    // der Merwe-Oosthuizen Johan".
    const QString name = text("Van der Merwe-Oosthuizen Johannes Petrus"); // 40 characters
    ASSERT_EQ(name.size(), 40);
    addFullEmployee(5, name);
    openAsMainWindow();
    current(5);
    employees::createPayFile(*dm);

    // Reads through its own table object, so the checks see what was stored and not the state of
    // the data module's tables.
    platform::db::Table sheet(payroll, text("BSTAAT.DB"));
    sheet.open();
    ASSERT_TRUE(sheet.findKey({5}));
    const auto f = [&](const QString &field) { return sheet.fieldByName(field).value(); };
    EXPECT_EQ(f(text("Naam")).toString(), name.left(30));
    EXPECT_EQ(f(text("Werkspan")).toString(), text("SPAN A"));
    EXPECT_EQ(f(text("Betaal")).toString(), text("Betaal"));
    EXPECT_EQ(f(text("Taal")).toString(), text("Engels"));
    EXPECT_EQ(f(text("Hoev1")).toDouble(), 160.0);
    EXPECT_EQ(f(text("Tarief1")).toDouble(), 45.5);
    EXPECT_EQ(f(text("Verlofink")).toDouble(), 1.25);
    EXPECT_EQ(f(text("LBS")).toString(), text("Geregistreer"));
    EXPECT_EQ(f(text("WVF")).toString(), text("Ongeregistreer"));
    EXPECT_EQ(f(text("Vakbond")).toString(), text("Geregistreer"));
    EXPECT_EQ(f(text("Magneetnr")).toString(), text("M77"));
    EXPECT_EQ(f(text("Posnaam")).toString(), text("Klerk"));
    EXPECT_EQ(f(text("Geslag")).toString(), text("Manlik"));
    EXPECT_EQ(f(text("Betaalmetode")).toString(), text("Bankoorplasing"));
    EXPECT_EQ(f(text("Opstelling")).toBool(), false);
    // Each of the ten lines has two sides: the plain fields come from accounts 1 to 10, the A
    // fields from 11 to 20. For i = 4, Vas4 is 4 % 3 = 1 and A_Vas4 is 14 % 3 = 2. The two
    // remainders differ for every i, so exchanged sides would be noticed.
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const QString n = QString::number(i);
        EXPECT_EQ(f(text("Vas") + n).toInt(), i % 3);
        EXPECT_EQ(f(text("A_Vas") + n).toInt(), (i + 10) % 3);
        EXPECT_EQ(f(text("Beskr") + n).toString(), QStringLiteral("Rekening %1").arg(i));
        EXPECT_EQ(f(text("ABeskr") + n).toString(), QStringLiteral("Rekening %1").arg(i + 10));
        EXPECT_EQ(f(text("Bedrag") + n).toDouble(), 0.0);
        EXPECT_EQ(f(text("Bal") + n).toDouble(), 0.0);
        if (i > 1) {
            EXPECT_EQ(f(text("Hoev") + n).toDouble(), 0.0);
            EXPECT_EQ(f(text("Tarief") + n).toDouble(), 0.0);
        }
        // Indicators from accounts 1 to 10, clearance numbers from 11 to 20; 21 to 25 set nothing.
        EXPECT_EQ(f(text("Ind") + n).toString(), QString(QChar(u'A' + i - 1)));
        EXPECT_EQ(f(text("Klaring") + n).toString(), QStringLiteral("K%1").arg(i + 10));
    }
    // The codes run through both sides in one series with two-digit numbers: Kode01 is 3601,
    // Kode11 is 3611 and Kode20 is 3620.
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(f(QStringLiteral("Kode%1").arg(i, 2, 10, QLatin1Char('0'))).toString(),
                  QString::number(3600 + i));

    // The conditional creation finds it and opens a balance on every account that has none.
    addRow(text("SKULD1.DB"), {{text("Klok"), 5}, {text("Rekening"), 11}, {text("Balans"), 99.0}});
    // Account 11 already has its balance, so 24 rows are added to reach 25. The empty notify shows
    // that the outcome is returned even when nobody is to be told.
    EXPECT_EQ(employees::createPayFileIfMissing(*dm, {}), employees::PayFileOutcome::Existed);
    EXPECT_EQ(rows(text("SKULD1.DB"), text("Klok"), 5), 25);
    platform::db::Table balances(payroll, text("SKULD1.DB"));
    balances.open();
    // The existing balance must keep its 99; a creation that rewrote all accounts would set it to
    // 0. Account 25 stands for the new rows and shows that accounts beyond the pay lines get a
    // balance too.
    ASSERT_TRUE(balances.findKey({5, 11}));
    EXPECT_EQ(balances.fieldByName(text("Balans")).asFloat(), 99.0);
    ASSERT_TRUE(balances.findKey({5, 25}));
    EXPECT_EQ(balances.fieldByName(text("Balans")).asFloat(), 0.0);
    EXPECT_EQ(payFiles(), QVariantList{5});
}

// The plain creation does not look for an existing pay file; the second attempt fails on the
// table's key, and the form shows the database error instead of a message of its own.
TEST_F(PayFileTest, SecondPlainCreationShowsTheKeyViolationAndAddsNothing)
{
    addFullEmployee(5, text("Botha J"));
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        current(5);
        form.action(text("Createapayfile1"))->trigger();
        EXPECT_EQ(said(ui), QStringList{});
        form.action(text("Createanewpayfileforcurrentemployee1"))->trigger();
        ASSERT_EQ(said(ui).size(), 1);
        EXPECT_TRUE(said(ui).first().startsWith(text("error: ")));
        EXPECT_TRUE(said(ui).first().contains(text("Key violation"))) << said(ui).first().toStdString();
        // The rejected record must not stay pending in the data module's table, where a later post
        // or move would meet it again.
        EXPECT_FALSE(dm->Table16.isEditing());
    });
    EXPECT_EQ(payFiles(), QVariantList{5});
    // The plain creation writes the pay file only; balance rows come from the conditional one.
    EXPECT_EQ(rows(text("SKULD1.DB"), text("Klok"), 5), 0);
}

TEST_F(PayFileTest, ConditionalCreationReportsWhileBoodskapAndAlwaysOpensTheBalances)
{
    // All four combinations of the form's message flag and an existing pay file. The flag decides
    // only what is shown; the pay file and the balances have to come out the same with it on or
    // off.
    const struct
    {
        bool boodskap;
        bool exists;
        QStringList shown;
    } cases[] = {
        {true, false, {text("message: 'n Nuwe betaallêer is geskep.")}},
        {true, true, {text("message: Daar bestaan reeds 'n betaallêer")}},
        {false, false, {}},
        {false, true, {}},
    };
    int number = 0;
    for (const auto &c : cases) {
        // Each case gets an employee of its own, 1 to 4, so pay files and balances of an earlier
        // case cannot satisfy a later one.
        ++number;
        SCOPED_TRACE(number);
        addFullEmployee(number, QStringLiteral("Werker %1").arg(number));
        if (c.exists)
            addPaySheet(number, {{text("Naam"), text("Old sheet")}});
        openAsMainWindow();
        // Cleared after the main window has opened, so that said() returns only what this case's
        // button click caused.
        ui.clearTranscript();
        showForm([&](TFormIndiens &form) {
            current(number);
            form.Boodskap = c.boodskap;
            form.BitBtn9Click();
        });
        EXPECT_EQ(said(ui), c.shown);
        // The name "Old sheet" differs from the employee's, so it would be lost if the existing
        // pay file were overwritten.
        EXPECT_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), number, text("Naam")).toString(),
                  c.exists ? text("Old sheet") : QStringLiteral("Werker %1").arg(number));
        EXPECT_EQ(rows(text("SKULD1.DB"), text("Klok"), number), 25);
        // Closes the data module's tables, so the next case opens them afresh after its rows are
        // added.
        dm->closeAll();
    }
}

// The open pay sheet takes no new record: the conditional creation, the reappointment and the
// plain creation say that the pay file follows, and it does, with its balance rows, once the pay
// sheet has closed; an employee deleted meanwhile gets none.
TEST_F(PayFileTest, WhileThePaySheetIsOpenThePayFileFollowsWhenItCloses)
{
    addFullEmployee(3, text("Botha J"));
    addEmployee(4, text("Smit K"), text("Onaktief"));
    addFullEmployee(7, text("Dube S"));
    addFullEmployee(8, text("Weg W"));
    openAsMainWindow();
    // The flag alone stands for the open pay sheet here; no pay sheet form is shown. It is shared
    // state, so it has to be reset before the waiting pay files are created.
    data::paySheetState.PaySheetOpen = true;
    QStringList told;
    const employees::Notify notify = [&told](const QString &t) { told << t; };
    const QString follows = text("Die betaalstaat is oop: die persoon se betaallêer word geskep wanneer die "
                                 "betaalstaat gesluit word.");
    current(3);
    EXPECT_EQ(employees::createPayFileIfMissing(*dm, notify), employees::PayFileOutcome::Follows);
    EXPECT_FALSE(dm->Table16.isEditing());
    current(4);
    EXPECT_EQ(employees::reappoint(*dm, QDate(2025, 1, 1), notify), employees::PayFileOutcome::Follows);
    current(8);
    // Employee 8 is queued with an empty notify, which is why three calls leave only two messages
    // in told.
    EXPECT_EQ(employees::createPayFileIfMissing(*dm, {}), employees::PayFileOutcome::Follows);
    EXPECT_EQ(told, (QStringList{follows, follows}));
    // The plain creation, from the form opened over the pay sheet, says the same.
    showForm([&](TFormIndiens &form) {
        current(7);
        form.action(text("Createanewpayfileforcurrentemployee1"))->trigger();
    });
    EXPECT_EQ(said(ui), QStringList{text("message: ") + follows});
    // The queue keeps the order of the requests, not of the numbers: 8 was asked for before 7.
    EXPECT_EQ(data::employeeState.PayFilesToFollow, (std::vector<int>{3, 4, 8, 7}));
    EXPECT_EQ(payFiles(), QVariantList{});
    EXPECT_EQ(column(text("SKULD1.DB"), text("Klok")), QVariantList{});
    // Only the pay file waits. The reappointment itself takes effect at once, so employee 4 is
    // active before the pay sheet closes.
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 4, text("Aktief")).toString(), text("Aktief"));

    // The pay sheet closes, with its tables; employee 8 was deleted in the meantime.
    platform::db::Table gone(payroll, text("AANSTEL.DB"));
    gone.open();
    ASSERT_TRUE(gone.locate({text("Nommer")}, {8}));
    gone.deleteRecord();
    // The flag is cleared and the tables are closed before the queue is worked off, the state in
    // which a closing pay sheet leaves them.
    data::paySheetState.PaySheetOpen = false;
    dm->closeAll();
    QStringList failed;
    // Four numbers wait and three pay files are made. The deleted employee 8 is passed over
    // without being listed as failed.
    EXPECT_EQ(employees::createFollowingPayFiles(*dm, &failed), 3);
    EXPECT_EQ(failed, QStringList{});
    EXPECT_EQ(payFiles(), (QVariantList{3, 4, 7}));
    EXPECT_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), 3, text("Naam")).toString(), text("Botha J"));
    for (const int n : {3, 4, 7})
        EXPECT_EQ(rows(text("SKULD1.DB"), text("Klok"), n), 25) << n;
    EXPECT_EQ(rows(text("SKULD1.DB"), text("Klok"), 8), 0);
    // The queue is emptied of employee 8 as well, so the second call below finds nothing to do and
    // returns 0.
    EXPECT_TRUE(data::employeeState.PayFilesToFollow.empty());
    EXPECT_FALSE(dm->Table16.active()); // what it opened it closed again
    EXPECT_EQ(employees::createFollowingPayFiles(*dm, &failed), 0);
}

TEST_F(PayFileTest, ReappointmentActivatesAnInactiveEmployeeAndLeavesAnActiveOneAsItIs)
{
    // Fixes the day, because the new service row takes its starting date from dm->today.
    dm->today = [] { return QDate(2025, 6, 9); };
    addFullEmployee(1, text("Botha J"));
    addEmployee(2, text("Smit K"), text("Onaktief"),
                {{text("Diensstatus"), text("05 = Ontslaan")}, {text("UIFRedekode"), text("04 = Bedank")}});
    addRow(text("Ontslag.db"), {{text("Nommer"), 2},
                                {text("Indiensdatum"), QDate(2020, 1, 1)},
                                {text("Ontslagdatum"), QDate(2024, 5, 31)}});
    addPaySheet(1);
    openAsMainWindow();

    // The answer is queued before the form is shown, since the confirmation is asked while the
    // action is still running.
    const auto reappoint = [&](int number, Answer answer) {
        ui.clearTranscript();
        ui.answer(answer);
        showForm([&](TFormIndiens &form) {
            current(number);
            form.action(text("Reappoint1"))->trigger();
        });
    };

    reappoint(2, Answer::No);
    EXPECT_EQ(said(ui),
              QStringList{text("confirmation: Smit K word heraangestel - is u seker? . Die persoon se "
                               "betaallêer word geskep en op aktief gestel. Die indiensdatum sal geag "
                               "word as vandag se datum maar kan geredigeer word. -> No")});
    // On No nothing may be written, so the one seeded service row is still alone.
    EXPECT_EQ(rows(text("Ontslag.db"), text("Nommer"), 2), 1);

    reappoint(2, Answer::Yes);
    EXPECT_EQ(said(ui).value(1), text("message: 'n Nuwe betaallêer is geskep."));
    // The old service period stays as history; the reappointment adds a second row dated today.
    EXPECT_EQ(column(text("Ontslag.db"), text("Indiensdatum")),
              (QVariantList{QDate(2020, 1, 1), QDate(2025, 6, 9)}));
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 2, text("Aktief")).toString(), text("Aktief"));
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 2, text("Diensstatus")).toString(),
              text("01 = Aktief"));
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 2, text("UIFRedekode")).toString(),
              text("00 = Bydraer"));
    EXPECT_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), 2, text("Naam")).toString(), text("Smit K"));
    EXPECT_EQ(rows(text("SKULD1.DB"), text("Klok"), 2), 25);

    // Active already: no service row, no status change; its existing pay file is reported.
    reappoint(1, Answer::Yes);
    EXPECT_EQ(said(ui).value(1), text("message: Daar bestaan reeds 'n betaallêer"));
    EXPECT_EQ(rows(text("Ontslag.db"), text("Nommer"), 1), 0);
    // Employee 1 was seeded without a Diensstatus, so an empty value proves that the status was
    // not touched. The balances are opened all the same, as the next check shows.
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 1, text("Diensstatus")).toString(), QString());
    EXPECT_EQ(rows(text("SKULD1.DB"), text("Klok"), 1), 25);
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(PayFileTest, TaxYearCreationGivesPayFilesToThoseInServiceAfterTheFirstDay)
{
    // The first day of the tax year, against which the dismissal dates below are measured.
    addRow(text("SKEPPER.DB"), {{text("FindatumEerste"), QDate(2024, 3, 1)}});
    const auto dismissed = [&](int number, const QDate &date) {
        addRow(text("Ontslag.db"), {{text("Nommer"), number},
                                    {text("Indiensdatum"), QDate(2019, 1, 1)},
                                    {text("Ontslagdatum"), date}});
    };
    addEmployee(1, text("No service row"), text("Aktief"));
    addEmployee(2, text("Dismissed on the day"), text("Onaktief"));
    // Together with employee 3 this fixes the boundary: a dismissal on 1 March gives no pay file,
    // one on 2 March does.
    dismissed(2, QDate(2024, 3, 1));
    addEmployee(3, text("Dismissed the day after"), text("Onaktief"));
    dismissed(3, QDate(2024, 3, 2));
    addEmployee(4, text("Has a pay sheet"), text("Aktief"));
    addPaySheet(4, {{text("Naam"), text("Kept")}});
    // The last row counts: dismissed long ago, then reappointed and not dismissed again.
    addEmployee(5, text("Reappointed"), text("Aktief"));
    dismissed(5, QDate(2022, 1, 31));
    addRow(text("Ontslag.db"), {{text("Nommer"), 5}, {text("Indiensdatum"), QDate(2023, 1, 1)}});
    // Dismissed again after a reappointment before the first day.
    addEmployee(6, text("Left again"), text("Onaktief"));
    // The later date stands in the earlier row on purpose: judging by the latest date instead of
    // the last row would give employee 6 a pay file.
    dismissed(6, QDate(2024, 6, 30));
    dismissed(6, QDate(2023, 12, 31));
    openAsMainWindow();

    ui.answer(Answer::No);
    showForm([](TFormIndiens &form) { form.SpeedButton8->click(); });
    EXPECT_EQ(payFiles(), QVariantList{4});

    ui.clearTranscript();
    ui.answer(Answer::Yes);
    showForm([](TFormIndiens &form) { form.SpeedButton8->click(); });
    EXPECT_EQ(said(ui),
              QStringList{text("confirmation: Skep alle uitstaande betaallêers binne die finansiële jaar "
                               "vir IRP5 doeleindes? Ontslagdatums word gebruik . -> Yes")});
    // Employee 1 has no service row and counts as in service, 3 left after the first day, 4 had
    // its pay file already and 5 has no dismissal date in the last row. Employees 2 and 6 are left
    // out.
    EXPECT_EQ(payFiles(), (QVariantList{1, 3, 4, 5}));
    EXPECT_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), 4, text("Naam")).toString(), text("Kept"));
    EXPECT_EQ(column(text("SKULD1.DB"), text("Klok")), QVariantList{}); // no balance rows
}

TEST_F(PayFileTest, TaxYearCreationLeavesOutWhomTheActiveOnlyListHides)
{
    addRow(text("SKEPPER.DB"), {{text("FindatumEerste"), QDate(2024, 3, 1)}});
    addEmployee(1, text("Active"), text("Aktief"));
    addEmployee(2, text("Inactive"), text("Onaktief"));
    openAsMainWindow();
    ui.answer(Answer::Yes);
    showForm([](TFormIndiens &form) {
        // The box has to be clicked before the creation. Neither employee has a service row, so
        // dismissal dates cannot separate them and only the hidden inactive status keeps employee
        // 2 out.
        form.CheckBox1->click();
        form.SpeedButton8->click();
    });
    EXPECT_EQ(payFiles(), QVariantList{1});
}
