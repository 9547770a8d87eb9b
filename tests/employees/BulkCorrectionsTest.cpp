// The bulk corrections of the employee form's "Grou&p" menu, run on the form as the clerk runs
// them, the exact "Search ID" of "Name List" and "Scale".

#include "EmployeeFormFixture.h"

#include "employees/logic/BulkCorrections.h"
#include "employees/logic/EmployeeMaster.h"

#include "platform/db/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <map>

using platform::ui::Answer;

namespace {

// The literals in this file reach Qt through fromUtf8, so field names, captions and messages are
// compared as QStrings whatever the source's default codec.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Searches depth first, so an entry is found at whatever submenu level it stands. An action that
// opens a submenu is descended into but not matched itself. The caption must be equal to the
// character, trailing and double spaces included, as in "Postal Unstructured " or "Set OVER
// DEDUCTION  and FIXED RATE". Without a match the result is null, which run() turns into a test
// failure.
QAction *findEntry(QMenu *menu, const QString &caption)
{
    for (QAction *a : menu->actions()) {
        if (a->menu()) {
            if (QAction *inner = findEntry(a->menu(), caption))
                return inner;
        } else if (a->text() == caption) {
            return a;
        }
    }
    return nullptr;
}

// Every field a copy command writes.
const char *const kCopied[] = {
    "BusUnitnr",   "BusComplex",     "BusStreetnr",   "BusStreet",      "BusSuburb",
    "BusPostal",   "BusCity",        "CountryCode",   "BoxOrBag",       "PostalisBag",
    "Postal3251",  "Postal3280",     "POBranch",      "Poskode",        "PostalBoxNo",
    "CCodePostal", "ResUnitnr",      "ResComplex",    "ResStreetnr",    "ResStreet",
    "ResSuburb",   "ResPostal",      "ResCity",       "CCodeRes",       "Werktel",
    "Fax",         "Posadreslyn1",   "Posadreslyn2",  "Posadreslyn3",   "Posadreslyn4",
    "PoskodeRes",  "PostalUnitNo",   "PostalComplex", "CCodeStreet",    "Postal3218",
    "PostalisCO",  "CareOfPerson",   "AccountType",   "HolderRelation", "AccountHolder",
    "Branchname",  "Bankrekeningnr", "Taknommer",     "Bank",           "SIC"};

} // namespace

// Each test adds employees to the payroll files, opens the form and lets run() trigger a menu
// entry. The results are then read back from the files with field() or column(), and the dialogue
// with said(), so that what the clerk sees and what is stored are checked apart.
class BulkCorrectionsTest : public EmployeeFormTest
{
protected:
    void SetUp() override
    {
        EmployeeFormTest::SetUp();
        // Pins the date so that two-digit years in ID numbers resolve the same on every run: with
        // 1 May 2026, "260101" is 1 January 2026 while "270101" is 1 January 1927.
        dm->today = [] { return QDate(2026, 5, 1); };
    }

    // Writes fields of an employee's record straight into the file; the list rereads it.
    void put(int number, const Values &values)
    {
        // A table object of its own keeps the handlers of dm->Table12 out of these posts. The
        // tests rely on that: they mark the pay sheets "stale" and then call put(), and the mark
        // has to survive until the command runs.
        platform::db::Table t(payroll, s("AANSTEL.DB"));
        t.open();
        // A fatal assertion leaves put() but not the test that called it; the number in the
        // message tells which employee was not found.
        ASSERT_TRUE(t.locate({s("Nommer")}, {number})) << number;
        t.edit();
        for (const auto &[field, value] : values)
            t.fieldByName(field).setValue(value);
        t.post();
        // Without the refresh an open list could go on showing, and copying, the values from
        // before this write. Tests may also call put() while the list is closed, hence the check.
        if (dm->Table12.active())
            dm->Table12.refresh();
    }

    QVariant field(int number, const QString &name)
    {
        // Looks the employee up by number in the file, so the answer depends neither on where the
        // list stands nor on an edit that has not been posted.
        return valueOf(s("AANSTEL.DB"), s("Nommer"), number, name);
    }

    // Triggers the entry of "Grou&p" with this caption on the given employee, answering its question.
    void run(TFormIndiens &form, const QString &caption, int current, Answer answer = Answer::Yes)
    {
        QAction *a = findEntry(form.action(s("Group1"))->menu(), caption);
        ASSERT_TRUE(a && a->isEnabled()) << caption.toStdString();
        // The copy commands take their values from the record the list stands on, so the employee
        // is located before the entry is triggered.
        ASSERT_TRUE(dm->Table12.locate({s("Nommer")}, {current}));
        // The answer has to be queued first: trigger() runs the command at once, and its question
        // comes up before trigger() returns.
        ui.answer(answer);
        a->trigger();
    }

    // The questions and messages shown, without the form's own line.
    QStringList said()
    {
        QStringList lines = ui.lines();
        lines.removeIf([](const QString &l) { return l.startsWith(s("form ")); });
        // Reading also empties the transcript, so the next call returns just what was said since
        // this one. Tests with several commands in a row can therefore compare the whole list each
        // time.
        ui.clearTranscript();
        return lines;
    }
};

TEST_F(BulkCorrectionsTest, CopyCommandsWriteTheCurrentEmployeesFieldsIntoEveryRecordAndNoOthers)
{
    // One row for each copy command. Some fields belong to more than one of them: CCodePostal is
    // written by the box, the unstructured and the physical postal address, Poskode by the first
    // two of these. The lists can therefore not be merged or derived from one another.
    const struct
    {
        const char *caption;
        const char *question;
        // The fields the command has to write. Whatever else stands in kCopied must keep its own
        // value, so a field added to a command needs an entry both here and in kCopied.
        QStringList fields;
    } cases[] = {
        {"Work Address",
         "Copy work address of current employee to all employees?",
         {s("BusUnitnr"), s("BusComplex"), s("BusStreetnr"), s("BusStreet"), s("BusSuburb"), s("BusPostal"),
          s("BusCity"), s("CountryCode")}},
        {"Box or Bag Postal Address",
         "Copy postal address of current employee to all employees?",
         {s("BoxOrBag"), s("PostalisBag"), s("Postal3251"), s("Postal3280"), s("POBranch"), s("Poskode"),
          s("PostalBoxNo"), s("CCodePostal")}},
        {"Residential Address",
         "Copy residential address of current employee to all employees?",
         {s("ResUnitnr"), s("ResComplex"), s("ResStreetnr"), s("ResStreet"), s("ResSuburb"), s("ResPostal"),
          s("ResCity"), s("CCodeRes")}},
        {"WorkTelephone and Fax",
         "Copy work telephone and fax of current employee to all employees?",
         {s("Werktel"), s("Fax")}},
        {"Postal Unstructured ",
         "Copy Unstructured postal address of current employee to all employees?",
         {s("Posadreslyn1"), s("Posadreslyn2"), s("Posadreslyn3"), s("Posadreslyn4"), s("Poskode"),
          s("CCodePostal")}},
        {"Postal Physical",
         "Copy Physical postal address of current employee to all employees?",
         {s("Posadreslyn1"), s("Posadreslyn2"), s("Posadreslyn3"), s("Posadreslyn4"), s("PoskodeRes"),
          s("CCodePostal"), s("PostalUnitNo"), s("PostalComplex"), s("CCodeStreet")}},
        {"Postal Indicator",
         "Copy postal address indicator of current employee to all employees?",
         {s("Postal3218")}},
        {"Postal Care of indicator",
         "Copy postal address CARE OF indicator of current employee to all employees?",
         {s("PostalisCO"), s("CareOfPerson")}},
        {"Copy Bank Account Type",
         "Copy bank account type of current employee to all employees?",
         {s("AccountType")}},
        {"Copy Account Holder Relationship",
         "Copy bank holder relationship of current employee to all employees?",
         {s("HolderRelation")}},
        {"Copy All Banking Details",
         "Copy banking details of current employee to all employees?",
         {s("HolderRelation"), s("AccountType"), s("AccountHolder"), s("Branchname"), s("Bankrekeningnr"),
          s("Taknommer"), s("Bank")}},
        {"Copy SIC7 code", "Copy current SIC code to all other workers?", {s("SIC")}},
    };
    for (int n = 1; n <= 3; ++n)
        addEmployee(n, QStringLiteral("Werker %1").arg(n), s("Aktief"));
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.caption);
            for (int n = 1; n <= 3; ++n) {
                // Every field receives the employee's own number, so a value tells whose record it
                // came from. A digit fits text and number fields alike. The records are refilled
                // for each case, because the previous command left employee 2's values in them.
                Values own;
                for (const char *f : kCopied)
                    own.push_back({s(f), QString::number(n)});
                put(n, own);
            }
            // Employee 2 stands in the middle, so a command that began at the current record, or
            // stopped there, would miss employee 1 or 3.
            run(form, s(c.caption), 2);
            // The whole dialogue is compared: one question, answered once, and no closing message.
            EXPECT_EQ(said(), QStringList{s("confirmation: ") + s(c.question) + s(" -> Yes")});
            for (int n = 1; n <= 3; ++n) {
                // After "WorkTelephone and Fax", for example, employee 3's Fax must read "2" and
                // his BusCity still "3". Checking every field for every employee catches both a
                // field left out and one written too many.
                for (const char *f : kCopied)
                    EXPECT_EQ(field(n, s(f)).toString(), QString::number(c.fields.contains(s(f)) ? 2 : n))
                        << n << " " << f;
                // The name is in no command's list, so it must survive each of them.
                EXPECT_EQ(field(n, s("Van & voorletters")).toString(), QStringLiteral("Werker %1").arg(n));
            }
        }
    });
    EXPECT_EQ(ui.problems(), QStringList{});
}

// Each row fills the named columns of three employees, runs one command and compares the columns
// afterwards. The rows are chosen for their edges: empty sources, values that are already right,
// and text that is nothing but spaces.
TEST_F(BulkCorrectionsTest, FixedValuesCleanUpsAndTheirEdges)
{
    using Columns = std::map<QString, QVariantList>; // field: the values of employees 1, 2, 3
    const QString a = s("A = Individual with an identity or passport number");
    const QString b = s("B = Individual without an identity or passport number");
    // An invalid QVariant, used both to empty a field and to expect an empty one.
    const QVariant none;
    const QDate d1(1970, 3, 4), d2(1980, 5, 6), d3(1990, 7, 8);
    const struct
    {
        const char *caption;
        const char *question;
        // Each list must hold three values, since employee n takes element n - 1.
        Columns before;
        // Matters to the copy commands, whose source this is. An empty source is not treated alike
        // in all fields: an empty HolderRelation arrives as 0 in every record, whereas an empty
        // AccountType or Bank empties the field everywhere.
        int current;
        // Some results follow from how the parts are joined. Initials and surname always get a
        // space between them, so missing initials give " Nel" and a missing surname gives "K ". An
        // ID number of three spaces ends up empty, and so do the initials " .". Either an ID
        // number or a passport number is enough for nature A; with neither it is B.
        Columns after;
    } cases[] = {
        {"Copy Account Holder Relationship",
         "Copy bank holder relationship of current employee to all employees?",
         {{s("HolderRelation"), {none, 2, 3}}},
         1,
         {{s("HolderRelation"), {0, 0, 0}}}},
        {"Copy Bank Account Type",
         "Copy bank account type of current employee to all employees?",
         {{s("AccountType"), {4, none, 5}}},
         2,
         {{s("AccountType"), {none, none, none}}}},
        {"Copy All Banking Details",
         "Copy banking details of current employee to all employees?",
         {{s("AccountType"), {none, 1, 2}},
          {s("HolderRelation"), {none, 1, 2}},
          {s("Bank"), {none, s("ABSA"), s("FNB")}}},
         1,
         {{s("AccountType"), {none, none, none}},
          {s("HolderRelation"), {0, 0, 0}},
          {s("Bank"), {none, none, none}}}},
        {"Set OVER DEDUCTION  and FIXED RATE",
         "Set OVER DEDUCTION and FIXED RATE to NO for all?",
         {{s("Ooraftrekking"), {s("Ja"), none, s("Nee")}}, {s("Vastekoers"), {none, s("Ja"), s("Ja")}}},
         1,
         {{s("Ooraftrekking"), {s("Nee"), s("Nee"), s("Nee")}},
          {s("Vastekoers"), {s("Nee"), s("Nee"), s("Nee")}}}},
        {"Reset Account type to \"0\" for all",
         "Set Account types to 0 for all?",
         {{s("AccountType"), {none, 1, 7}}},
         1,
         {{s("AccountType"), {0, 0, 0}}}},
        {"Reset Reason code ",
         "Set reason code to 00 for all?",
         {{s("RedeKode"), {none, s("03 - Sub-contractor"), s("00 - Not applicable")}}},
         1,
         {{s("RedeKode"), {s("00 - Not applicable"), s("00 - Not applicable"), s("00 - Not applicable")}}}},
        {"Reset Certificate to ITReg",
         "Set certificate type to ITReg for all?",
         {{s("Certificate"), {s("IRP5"), none, s("IT3(a)")}}},
         1,
         {{s("Certificate"), {s("ITREG"), s("ITREG"), s("ITREG")}}}},
        {"Remove spaces in ID numbers",
         "Remove spaces in IDnr?",
         {{s("ID nommer"), {s("   "), s(" 800101 5009 087"), none}}},
         1,
         {{s("ID nommer"), {none, s("8001015009087"), none}}}},
        {"Remove spaces and fullstops in Initials",
         "Remove spaces in Initials?",
         {{s("Voorletters"), {s("J. P."), s("AB"), s(" .")}}},
         1,
         {{s("Voorletters"), {s("JP"), s("AB"), none}}}},
        {"Account Holder",
         "Copy Initials and surname to account holder?",
         {{s("Voorletters"), {s("JP"), none, s("K")}}, {s("Handelsnaam"), {s("Smit"), s("Nel"), none}}},
         1,
         {{s("AccountHolder"), {s("JP Smit"), s(" Nel"), s("K ")}}}},
        {"Set Nature of Person according to IDnrs and Passpnrs completed",
         "Set Nature of Person according to completed IDnrs/Passpnrs for all?",
         {{s("ID nommer"), {s("8001015009087"), none, none}}, {s("Paspoortno"), {none, s("P123"), none}}},
         1,
         {{s("AardPersoon"), {a, a, b}}}},
        {"Remove DOB - RSA ID not available",
         "Remove the DOB if no RSA ID is available. ?",
         {{s("ID nommer"), {s("7003045009087"), none, s(" ")}}, {s("Geboortedatum"), {d1, d2, d3}}},
         1,
         {{s("Geboortedatum"), {d1, none, d3}}}},
    };
    for (int n = 1; n <= 3; ++n) {
        addEmployee(n, QStringLiteral("Werker %1").arg(n), s("Aktief"));
        // The pay sheets carry the mark that shows which records were posted, so each employee
        // needs one.
        addPaySheet(n);
    }
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.caption);
            // A stale pay-sheet name shows whether the record was posted.
            platform::db::Table paySheet(payroll, s("BSTAAT.DB"));
            paySheet.open();
            // Marked again for every case, because the posts of the previous command wrote the
            // real names back. This has to happen before the command runs, or the check below
            // would see names left by an earlier case.
            for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
                paySheet.edit();
                paySheet.fieldByName(s("Naam")).setAsString(s("stale"));
                paySheet.post();
            }
            for (int n = 1; n <= 3; ++n) {
                Values values;
                for (const auto &[f, v] : c.before)
                    values.push_back({f, v[n - 1]});
                put(n, values);
            }
            run(form, s(c.caption), c.current);
            EXPECT_EQ(said(), QStringList{s("confirmation: ") + s(c.question) + s(" -> Yes")});
            for (int n = 1; n <= 3; ++n) {
                // Both sides are compared as text. An empty field and none both give "", while a
                // stored 0 gives "0", so the rows that expect 0 do tell it from an empty field.
                for (const auto &[f, v] : c.after)
                    EXPECT_EQ(field(n, f).toString(), v[n - 1].toString()) << n << " " << f.toStdString();
                // Every record is posted, except those "Remove DOB" passes over.
                const bool posted = s(c.caption) != s("Remove DOB - RSA ID not available") ||
                                    c.before.at(s("ID nommer"))[n - 1].toString().isEmpty();
                // Posting an employee carries his name into his pay sheet, so a name still reading
                // "stale" means that his record was not posted. In the "Remove DOB" case only
                // employee 2 has an empty ID number. Employee 3's single space counts as filled
                // in: he keeps his date of birth and his pay sheet stays stale.
                EXPECT_EQ(valueOf(s("BSTAAT.DB"), s("Nommer"), n, s("Naam")).toString(),
                          posted ? QStringLiteral("Werker %1").arg(n) : s("stale"))
                    << n;
            }
            // The list ends on its last employee.
            EXPECT_EQ(dm->Table12.fieldByName(s("Nommer")).asInteger(), 3);
        }
    });
    EXPECT_EQ(ui.problems(), QStringList{});
}

// The inactive employee has the middle number, so the order of the list shows: by number it would
// end on 3, but with the inactive ones last it ends on 2.
TEST_F(BulkCorrectionsTest, NoChangesNothingAndAnActiveOnlyListLeavesTheInactiveAlone)
{
    addEmployee(1, s("Een"), s("Aktief"), {{s("Certificate"), s("IRP5")}});
    addEmployee(2, s("Twee"), s("Onaktief"), {{s("Certificate"), s("IRP5")}});
    addEmployee(3, s("Drie"), s("Aktief"), {{s("Certificate"), s("IRP5")}});
    openAsMainWindow();
    const QString reset = s("Reset Certificate to ITReg");
    const QString question = s("confirmation: Set certificate type to ITReg for all? -> ");
    showForm([&](TFormIndiens &form) {
        // After No the question must be the only line said, and the file must be untouched.
        run(form, reset, 1, Answer::No);
        EXPECT_EQ(said(), QStringList{question + s("No")});
        EXPECT_EQ(column(s("AANSTEL.DB"), s("Certificate")), (QVariantList{s("IRP5"), s("IRP5"), s("IRP5")}));

        // The check box narrows the list to active employees. The command works through the list
        // as shown, so employee 2 keeps his old certificate type.
        form.CheckBox1->click();
        run(form, reset, 1);
        EXPECT_EQ(said(), QStringList{question + s("Yes")});
        EXPECT_EQ(column(s("AANSTEL.DB"), s("Certificate")),
                  (QVariantList{s("ITREG"), s("IRP5"), s("ITREG")}));
        EXPECT_EQ(dm->Table12.fieldByName(s("Nommer")).asInteger(), 3);

        // The whole list, inactive employees last: it ends on the inactive one.
        form.CheckBox1->click();
        // With the box cleared the same command reaches employee 2 as well. Employees 1 and 3
        // already hold the new value and keep it.
        run(form, reset, 1);
        EXPECT_EQ(column(s("AANSTEL.DB"), s("Certificate")),
                  (QVariantList{s("ITREG"), s("ITREG"), s("ITREG")}));
        EXPECT_EQ(dm->Table12.fieldByName(s("Nommer")).asInteger(), 2);
    });
    EXPECT_EQ(ui.problems(), QStringList{});
}

// The file holds the old bank for all three when the command starts; the new one exists just in
// the open edit of employee 2. Finding it in every record shows that the edit was taken as the
// source and not thrown away.
TEST_F(BulkCorrectionsTest, TheClerksUnpostedEditIsCopiedAndPosted)
{
    for (int n = 1; n <= 3; ++n)
        addEmployee(n, QStringLiteral("Werker %1").arg(n), s("Aktief"), {{s("Bank"), s("ABSA")}});
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        ASSERT_TRUE(dm->Table12.locate({s("Nommer")}, {2}));
        dm->Table12.edit();
        dm->Table12.fieldByName(s("Bank")).setAsString(s("Nedbank"));
        ui.answer(Answer::Yes);
        // Triggered directly and not through run(), which would locate an employee first. The edit
        // has to be still open, on the record it was begun on, when the command starts.
        findEntry(form.action(s("Group1"))->menu(), s("Copy All Banking Details"))->trigger();
        // The clerk's edit is closed by the command, so nothing is left that a later move or a
        // cancel could still change.
        EXPECT_FALSE(dm->Table12.isEditing());
        EXPECT_EQ(column(s("AANSTEL.DB"), s("Bank")), QVariantList(3, s("Nedbank")));
    });
    EXPECT_EQ(ui.problems(), QStringList{});
}

// The first half runs the command on good and unusable numbers. The second half puts one bad
// number among them and expects no date at all to change.
TEST_F(BulkCorrectionsTest, DateOfBirthFromTheIdNumberEveryDateCheckedFirst)
{
    const QDate kept(1990, 6, 15);
    const struct
    {
        // Thirteen characters are needed before a date is read from the number. With 12, 14 or
        // none the record keeps its date and no error is raised.
        const char *id;
        // The date expected afterwards; kept marks the rows whose number is passed over.
        QDate born;
    } cases[] = {
        {"8001015009087", QDate(1980, 1, 1)},
        {"2601015009087", QDate(2026, 1, 1)},
        {"2701015009087", QDate(1927, 1, 1)},
        {"800101500908", kept},   // 12 characters
        {"80010150090871", kept}, // 14
        {"", kept},
    };
    int n = 0;
    for (const auto &c : cases) {
        ++n;
        addEmployee(n, QStringLiteral("Werker %1").arg(n), s("Aktief"),
                    {{s("ID nommer"), s(c.id)}, {s("Geboortedatum"), kept}});
        addPaySheet(n, {{s("Naam"), s("stale")}});
    }
    openAsMainWindow();
    const QString question =
        s("confirmation: Enter DOB from ID number + ignore empty ID fields. Remove spaces in "
          "ID first. An option to do that is available. ? -> Yes");
    showForm([&](TFormIndiens &form) {
        run(form, s("Enter DOB from IDno"), 1);
        EXPECT_EQ(said(), QStringList{question});
        // Counted from the start again, so that employee n is compared with the row he was made
        // from.
        n = 0;
        for (const auto &c : cases) {
            ++n;
            EXPECT_EQ(field(n, s("Geboortedatum")).toDate(), c.born) << c.id;
            // Also the records it leaves unchanged are posted.
            EXPECT_EQ(valueOf(s("BSTAAT.DB"), s("Nommer"), n, s("Naam")).toString(),
                      QStringLiteral("Werker %1").arg(n));
        }

        // Both have the full thirteen characters, so they are not passed over as too short or too
        // long. The first would be month 13, day 32; the second has a letter in its month. They
        // sit at employees 3 and 5, behind employees 1 and 2 with good numbers, whose dates would
        // change if checking and writing went on in one pass.
        const struct
        {
            int at;
            const char *id;
        } bad[] = {{3, "8013325009087"}, {5, "80a1015009087"}};
        for (const auto &b : bad) {
            SCOPED_TRACE(b.id);
            // Brings numbers and dates back to their starting values, since the run before this
            // loop changed the dates of employees 1 to 3, and the first bad number would still be
            // in place for the second round.
            for (int e = 1; e <= 6; ++e)
                put(e, {{s("ID nommer"), s(cases[e - 1].id)}, {s("Geboortedatum"), kept}});
            // Has to come after the loop above, which would otherwise overwrite it with the
            // employee's good number.
            put(b.at, {{s("ID nommer"), s(b.id)}});
            run(form, s("Enter DOB from IDno"), 1);
            // The question is still asked first. The error then names the number and the employee,
            // so the clerk can find the record.
            EXPECT_EQ(
                said(),
                (QStringList{
                    question,
                    QStringLiteral("error: '%1' gives no valid date (employee %2)").arg(s(b.id)).arg(b.at)}));
            // One kept date for each of the six cases; employees 1 and 2 would differ here had
            // their dates been written before the bad number was met.
            EXPECT_EQ(column(s("AANSTEL.DB"), s("Geboortedatum")), QVariantList(6, kept));
        }
    });
    EXPECT_EQ(ui.problems(), QStringList{});
}

// Runs the command on tables of its own, without the form, so that the test can set the handlers
// and make one post fail.
TEST_F(BulkCorrectionsTest, AStopPartWayChangesNoRecordOfEitherTable)
{
    for (int n = 1; n <= 3; ++n) {
        addEmployee(n, QStringLiteral("Werker %1").arg(n), s("Aktief"), {{s("Certificate"), s("IRP5")}});
        addPaySheet(n, {{s("Naam"), s("stale")}});
    }
    platform::db::Table list(payroll, s("AANSTEL.DB"));
    platform::db::Table paySheet(payroll, s("BSTAAT.DB"));
    list.open();
    paySheet.open();
    // The pay-file refresh of each post, and a rule that refuses the third record.
    list.afterPost = [&](platform::db::Dataset &d) { employees::refreshPayFile(d, paySheet); };
    // Refusing employee 3, not the first, lets the posts before him go through, so there are
    // records in both tables to be taken back.
    list.beforePost = [](platform::db::Dataset &d) {
        if (d.fieldByName(s("Nommer")).asInteger() == 3)
            throw platform::db::DbError(s("refused"));
    };
    const auto &commands = employees::bulkCommands();
    const auto reset = std::find_if(commands.begin(), commands.end(), [](const employees::BulkCommand &c) {
        return c.caption == s("Reset Certificate to ITReg");
    });
    // Must be fatal: the iterator is dereferenced next, and an end iterator may not be.
    ASSERT_NE(reset, commands.end());
    // The error has to reach the caller after the changes are undone. The date is passed in
    // directly here, as no data module is involved to supply it.
    EXPECT_THROW(employees::runBulkCommand(*reset, list, paySheet.tableName(), QDate(2026, 5, 1)),
                 platform::db::DbError);
    // A refused post leaves a dataset in its edit state, so the command has to cancel that edit as
    // well.
    EXPECT_FALSE(list.isEditing());
    EXPECT_EQ(column(s("AANSTEL.DB"), s("Certificate")), QVariantList(3, s("IRP5")));
    // These names were written by the afterPost handler, not by the command itself. That they read
    // "stale" again shows the pay sheets are rolled back together with the employees.
    EXPECT_EQ(column(s("BSTAAT.DB"), s("Naam")), QVariantList(3, s("stale")));
}

TEST_F(BulkCorrectionsTest, SearchIdOnTheNameListTakesTheWholeNumberOnly)
{
    // Employees 1 and 3 share a number, to show which of two matches is taken.
    const char *const ids[] = {"8001015009087", "7001015009087", "8001015009087", "6001015009087"};
    for (int n = 1; n <= 4; ++n)
        addEmployee(n, QStringLiteral("Werker %1").arg(n), s("Aktief"), {{s("ID nommer"), s(ids[n - 1])}});
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        ASSERT_TRUE(form.EditSearchID1->isEnabled());
        const struct
        {
            const char *typed;
            // A search without a match puts the list on the last employee, here 4, which is also
            // where a hit on employee 4 leads. The misses are told apart by the number typed, and
            // the last one follows a hit on 2, so the list is seen to move away. A trailing space
            // is enough to miss.
            int at;
        } cases[] = {
            {"7001015009087", 2}, {"8001015009087", 1}, // the first from the top
            {"6001015009087", 4}, {"700101", 4},        // a part: none, the last employee
            {"7001015009087", 2}, {"7001015009087 ", 4},
        };
        for (const auto &c : cases) {
            // setText replaces the whole text in one change, so the search runs once with the
            // complete value and not after each character.
            form.EditSearchID1->setText(s(c.typed));
            EXPECT_EQ(dm->Table12.fieldByName(s("Nommer")).asInteger(), c.at) << c.typed;
        }
        // The box on "Personal Info" still finds a part.
        form.EditSearchID2->setText(s("700101"));
        EXPECT_EQ(dm->Table12.fieldByName(s("Nommer")).asInteger(), 2);
    });
    EXPECT_EQ(ui.problems(), QStringList{});
}

// Each step multiplies the size reached so far, not the original one. Two increases and one
// decrease therefore give 10 x 1.1 x 1.1 x 0.9 = 10.89 points, not 11.
TEST_F(BulkCorrectionsTest, ScaleAppliesAgainToTheCurrentSize)
{
    addEmployee(1, s("Een"), s("Aktief"));
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        const std::initializer_list<QWidget *> widgets{&form, form.DBEditNaam, form.EditSearchID1,
                                                       form.DBGrid1};
        for (QWidget *w : widgets) {
            QFont ten = w->font();
            // A round starting size in points makes the expected sizes independent of the
            // platform's default font.
            ten.setPointSizeF(10);
            w->setFont(ten);
        }
        const int nommerWidth = form.DBEditNommer->minimumWidth();
        // The field has a fixed width, minimum equal to maximum, so scaling has to move both
        // limits together.
        ASSERT_EQ(nommerWidth, form.DBEditNommer->maximumWidth());
        QAction *increase = form.action(s("Increase1"));
        QAction *decrease = form.action(s("Decrease1"));
        ASSERT_TRUE(increase->isEnabled() && decrease->isEnabled());
        increase->trigger();
        increase->trigger();
        for (QWidget *w :
             std::initializer_list<QWidget *>{&form, form.DBEditNaam, form.EditSearchID1, form.DBGrid1})
            EXPECT_DOUBLE_EQ(w->font().pointSizeF(), 12.1) << w->objectName().toStdString();
        // Rounded after each step, because a width is a whole number of pixels. A width of 74 goes
        // to 81 and then to 89, whereas a single factor of 1.21 would give 90.
        const int twice = int(std::lround(std::lround(nommerWidth * 1.1) * 1.1));
        EXPECT_EQ(form.DBEditNommer->minimumWidth(), twice);
        EXPECT_EQ(form.DBEditNommer->maximumWidth(), twice);
        decrease->trigger();
        EXPECT_DOUBLE_EQ(form.DBEditNaam->font().pointSizeF(), 12.1 * 0.9);
        // Decreasing starts from the rounded width: 89 x 0.9 = 80.1 gives 80.
        EXPECT_EQ(form.DBEditNommer->minimumWidth(), int(std::lround(twice * 0.9)));
    });
    EXPECT_EQ(ui.problems(), QStringList{});
}
