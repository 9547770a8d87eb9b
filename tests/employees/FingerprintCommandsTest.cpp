// The employee master form's black-list commands, duplicate checks, clean-ups and fingerprint
// commands, run on the form as the clerk runs them.

#include "EmployeeFormFixture.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QPushButton>

using platform::ui::Answer;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// What the user was shown or asked, in order. The lines that record the opening of the form itself
// are dropped so that the tests can compare dialogs alone; the transcript in ui is left as it was.
QStringList said(const platform::ui::ScriptedUi &ui)
{
    QStringList lines = ui.lines();
    lines.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("form TFormIndiens ")); });
    return lines;
}

const QString X = QStringLiteral("8001015009087");

} // namespace

// Fixture for commands that act on the employee the open form stands on. A test queues its
// answers, moves to an employee with current(), starts the command, and afterwards compares the
// transcript and the tables. The fingerprint tests below extend it.
class EmployeeChecksOnForm : public EmployeeFormTest
{
protected:
    void SetUp() override
    {
        EmployeeFormTest::SetUp();
        // The black list lives in the program folder, not with the payroll tables; listed() reads
        // it back from the same place.
        platform::db::TableFiles::copy(fixture::templateHome(), text("Blacklist.db"), program.path());
        // The signed-in user's name, which black-listing stores as the contact person.
        data::shellState.Gebruiker = text("Anna");
    }

    // Refreshes first so that the search runs on the current rows, then moves the form's own
    // table, since the commands act on its current record. A failed ASSERT in here leaves this
    // helper only; the test itself goes on.
    void current(int number)
    {
        dm->Table12.refresh();
        ASSERT_TRUE(dm->Table12.locate({text("Nommer")}, {number}));
    }

    // Finds the button by object name. The enabled check matters because click() on a disabled
    // button does nothing, and a test expecting silence would then pass for the wrong reason.
    void click(TFormIndiens &form, const char *name)
    {
        QPushButton *b = form.findChild<QPushButton *>(text(name));
        ASSERT_TRUE(b && b->isEnabled()) << name;
        b->click();
    }

    // Opens the table afresh on each call, so it sees what was stored rather than what the form
    // holds. An ID that is not listed gives an invalid QVariant, which reads as an empty text.
    QVariant listed(const QString &id, const char *field)
    {
        platform::db::Table list(program.path(), text("Blacklist.db"));
        list.open();
        if (!list.locate({text("IDNommer")}, {id}))
            return {};
        return list.fieldByName(text(field)).value();
    }
};

// Fixes the order of the command's steps: confirm, ask for the reason, then refuse a person
// already listed, and only after that an empty reason. Three menu actions start the listing and
// three the check, and the test goes through all six.
TEST_F(EmployeeChecksOnForm, BlackListingTheCurrentEmployeeChecksInOrderThenLists)
{
    // The company's name and contact details are copied into the black-list row.
    setCompany({{text("FirmaNaam"), text("Acme Bpk")},
                {text("Telefoon"), text("0219031234")},
                {text("Faks"), text("0219031235")},
                {text("Epos"), text("info@acme.co.za")}});
    addEmployee(7, text("Smit J"), text("Aktief"),
                {{text("ID nommer"), X},
                 {text("Volle voorname"), text("Johannes")},
                 {text("Posadreslyn1"), text("Posbus 4")},
                 {text("Posadreslyn3"), text("Paarl")},
                 {text("Poskode"), text("7646")}});
    // The valid ID with three digits added. It must be refused as invalid, and the check must not
    // take it for the listed person whose ID it starts with.
    addEmployee(8, text("Botha K"), text("Aktief"), {{text("ID nommer"), text("8001015009087123")}});
    addEmployee(9, text("Nel P"), text("Aktief"));
    openAsMainWindow();
    const QString ask = text("confirmation: Plaas Smit J op die Swart lys ? -> ");
    const QString reason = text("input Swart lys rede: Rede vir Swartlys plasing?  -> ");
    showForm([&](TFormIndiens &form) {
        current(7);
        // Answers are queued before the command starts, because its dialogs use them up while it
        // runs. After a No the reason is not asked for.
        ui.answer(Answer::No);
        form.action(text("Blacklistcurrentemployee1"))->trigger();
        // An empty answer text stands for a cancelled input box; the transcript shows it as
        // Cancel.
        ui.answer(Answer::Yes).answerText(QString());
        form.action(text("Blacklistemployee1"))->trigger();
        ui.answer(Answer::Yes).answerText(text("Diefstal"));
        form.action(text("Blacklistemployee2"))->trigger();
        // Listed now: that comes first, even with an empty reason.
        ui.answer(Answer::Yes).answerText(QString());
        form.action(text("Blacklistcurrentemployee1"))->trigger();
        form.action(text("Checkifblacklisted1"))->trigger();
        current(8);
        ui.answer(Answer::Yes).answerText(text("Diefstal"));
        form.action(text("Blacklistcurrentemployee1"))->trigger();
        form.action(text("Checkifcurrentemployeeisblacklisted1"))->trigger();
        current(9);
        ui.answer(Answer::Yes).answerText(text("Diefstal"));
        form.action(text("Blacklistcurrentemployee1"))->trigger();
        form.action(text("Checkifblacklisted2"))->trigger();
    });
    // Employee 7 gives the first attempts, employees 8 and 9 one each. The checks in between
    // report "gelys" for 7 and "nie gelys nie" for the two that were refused.
    EXPECT_EQ(
        said(ui),
        (QStringList{ask + text("No"), ask + text("Yes"), reason + text("Cancel"),
                     text("message: Rede is plasing is leeg!"), ask + text("Yes"), reason + text("Diefstal"),
                     text("message: Die persoon is gelys"), ask + text("Yes"), reason + text("Cancel"),
                     text("message: Die betrokke persoon is reeds gelys"), text("message: Persoon is gelys"),
                     text("confirmation: Plaas Botha K op die Swart lys ? -> Yes"), reason + text("Diefstal"),
                     text("message: ID nommer is ongeldig!"), text("message: Persoon is nie gelys nie"),
                     text("confirmation: Plaas Nel P op die Swart lys ? -> Yes"), reason + text("Diefstal"),
                     text("message: ID nommer is ongeldig!"), text("message: Persoon is nie gelys nie")}));
    EXPECT_EQ(ui.problems(), QStringList{});
    // The surname and initials go together into Van, and the address lines keep their numbers.
    EXPECT_EQ(listed(X, "Van").toString(), text("Smit J"));
    EXPECT_EQ(listed(X, "Vollename").toString(), text("Johannes"));
    EXPECT_EQ(listed(X, "Adreslyn1").toString(), text("Posbus 4"));
    EXPECT_EQ(listed(X, "Adreslyn3").toString(), text("Paarl"));
    EXPECT_EQ(listed(X, "Poskode").toString(), text("7646"));
    EXPECT_EQ(listed(X, "Kontak").toString(), text("Anna"));
    EXPECT_EQ(listed(X, "LysMaatskappy").toString(), text("Acme Bpk"));
    EXPECT_EQ(listed(X, "Telefoon").toString(), text("0219031234"));
    EXPECT_EQ(listed(X, "Faksimilie").toString(), text("0219031235"));
    EXPECT_EQ(listed(X, "Epos").toString(), text("info@acme.co.za"));
    EXPECT_EQ(listed(X, "Rede").toString(), text("Diefstal"));
    // No value for this field was given by either the employee or the company, so it stays empty.
    EXPECT_EQ(listed(X, "Selfoon").toString(), QString());
    EXPECT_EQ(listed(X, "DatumGelys").toDate(), QDate::currentDate());
    platform::db::Table list(program.path(), text("Blacklist.db"));
    list.open();
    // Six attempts, five of them confirmed, leave a single row: refusals write nothing and the
    // repeat adds no second entry.
    EXPECT_EQ(list.recordCount(), 1);
}

// The check files keep the first holder of a number, and a later holder is reported against that
// first one. Employees without a number appear in neither file nor message.
TEST_F(EmployeeChecksOnForm, DuplicatesGoToTheCheckFilesAndEachRepeatIsShown)
{
    // The other ID without its last digit. Employees 13 and 14 share it and yet are not reported:
    // both go into the check file, so an ID of this length is not treated as a duplicate.
    const QString twelve = text("800101500908");
    const struct
    {
        int number;
        QString id, account;
    } employees[] = {{12, X, text("62001")}, {13, twelve, QString()},    {14, twelve, text("4077")},
                     {15, X, QString()},     {16, QString(), QString()}, {20, X, text("62001")}};
    for (const auto &e : employees)
        addEmployee(e.number, QStringLiteral("Werker %1").arg(e.number), text("Aktief"),
                    {{text("ID nommer"), e.id}, {text("Bankrekeningnr"), e.account}});
    // An older check file that must be replaced, not added to; "old,1" is absent from the expected
    // content below.
    testsupport::writeFile(QDir(payroll).filePath(text("IDCheck.txt")), "old,1\r\n");
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        current(15);
        click(form, "BitBtnDuplicateID1");
        // The check goes through the whole list but must put the form back on the employee it
        // started from.
        EXPECT_EQ(dm->Table12.fieldByName(text("Nommer")).asInteger(), 15);
        // A second button for the same check, so the two ID messages are expected twice.
        click(form, "BitBtnDuplicateID2");
        click(form, "BitBtnDuplicateBank");
    });
    // Both sides of a message are number, comma, employee number. Employee 20 is compared with 12
    // and not with 15, the repeat just before it.
    const QString first = X + text(",12 / ") + X;
    const QStringList ids{text("message: ") + first + text(",15"), text("message: ") + first + text(",20")};
    EXPECT_EQ(said(ui), ids + ids + QStringList{text("message: 62001,12 / 62001,20")});
    const QByteArray x = X.toLatin1();
    // Two runs still leave one copy of the list. Employees 15 and 20 are missing because their ID
    // already stands there under 12.
    EXPECT_EQ(testsupport::readFile(QDir(payroll).filePath(text("IDCheck.txt"))),
              x + ",12\r\n" + twelve.toLatin1() + ",13\r\n" + twelve.toLatin1() + ",14\r\n");
    EXPECT_EQ(testsupport::readFile(QDir(payroll).filePath(text("BankCheck.txt"))),
              "62001,12\r\n4077,14\r\n");
}

TEST_F(EmployeeChecksOnForm, ClearIdsAndRemoveCommasAskFirstAndKeepThePaySheetInStep)
{
    // The names cover one comma and two in a row; all of them go and the blank stays. Only
    // employee 1 has a pay sheet, whose copy of the name must change along with the employee's.
    addEmployee(1, text("Smit, J"), text("Aktief"), {{text("ID nommer"), X}});
    addEmployee(2, text("Botha,, K"), text("Aktief"), {{text("ID nommer"), text("7001015009087")}});
    addPaySheet(1, {{text("Naam"), text("Smit, J")}});
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        current(2);
        ui.answer(Answer::No);
        form.action(text("ClearIDNumbers1"))->trigger();
        // Clearing asks twice, and a No to either question must leave the IDs alone. The column is
        // read after both refusals and before the run that is confirmed.
        ui.answer(Answer::Yes).answer(Answer::No);
        form.action(text("ClearIDNumbers1"))->trigger();
        EXPECT_EQ(column(text("AANSTEL.DB"), text("ID nommer")), (QVariantList{X, text("7001015009087")}));
        ui.answer(Answer::Yes).answer(Answer::Yes);
        form.action(text("ClearIDNumbers1"))->trigger();
        // The form stood on employee 2 when clearing began; afterwards it stands on the first
        // employee.
        EXPECT_EQ(dm->Table12.fieldByName(text("Nommer")).asInteger(), 1);

        ui.answer(Answer::No);
        form.action(text("RemoveCommas1"))->trigger();
        EXPECT_EQ(column(text("AANSTEL.DB"), text("Van & voorletters")),
                  (QVariantList{text("Smit, J"), text("Botha,, K")}));
        ui.answer(Answer::Yes);
        // A second menu action for the same command. Removing commas asks once, not twice.
        form.action(text("RemoveCommasInName1"))->trigger();
    });
    for (const QVariant &id : column(text("AANSTEL.DB"), text("ID nommer")))
        EXPECT_TRUE(id.toString().isEmpty());
    EXPECT_EQ(column(text("AANSTEL.DB"), text("Van & voorletters")),
              (QVariantList{text("Smit J"), text("Botha K")}));
    // The pay sheet holds its own copy of the name, so changing the employee table alone would
    // leave the two different.
    EXPECT_EQ(valueOf(text("BSTAAT.DB"), text("Nommer"), 1, text("Naam")).toString(), text("Smit J"));
    const QString ask = text("confirmation: Clear ID Numbers? -> ");
    const QString sure = text("confirmation: Are you sure? -> ");
    const QString commas = text("confirmation: Remove commas in names? -> ");
    EXPECT_EQ(said(ui),
              (QStringList{ask + text("No"), ask + text("Yes"), sure + text("No"), ask + text("Yes"),
                           sure + text("Yes"), commas + text("No"), commas + text("Yes")}));
}

// Adds the settings file that names the external programs and a reader for the stored prints.
class FingerprintCommandsTest : public EmployeeChecksOnForm
{
protected:
    // Writes the whole settings file anew, so keys from an earlier call are gone. The "unset" case
    // needs this: after it sets FindProgram, no EnrolProgram may be left over.
    void settings(const QByteArray &lines)
    {
        testsupport::writeFile(QDir(program.path()).filePath(text("KorvelLone.ini")),
                               "[Fingerprint]\r\n" + lines);
    }

    // Reads one field of the employee's fingerprint row, found through No, which holds the
    // employee number.
    QVariant print(int number, const QString &field)
    {
        return valueOf(text("Fingerprints.DB"), text("No"), number, field);
    }
};

// Launches show up as "start" lines in the transcript. Assigning asks twice and looks at the
// setting after that, so an unset or relative path is reported only when both answers were Yes.
TEST_F(FingerprintCommandsTest, AssignAndFindStartOnlyTheConfiguredPrograms)
{
    addEmployee(5, text("Smit J"), text("Aktief"));
    openAsMainWindow();
    const QString first =
        text("confirmation: Die bestaande vingerafdrukke word verwyder en gaan vervang word met "
             "nuwe afdrukke - is u seker? -> ");
    const QString last =
        text("confirmation: LAASTE WAARSKUWING : Die bestaande vingerafdrukke word verwyder en gaan "
             "vervang word met nuwe afdrukke - is u seker? -> ");
    const struct
    {
        const char *name;
        QByteArray ini;
        QList<Answer> answers;
        QStringList shown;
    } cases[] = {
        {"two yes",
         "EnrolProgram=/opt/clock/enrol\r\n",
         {Answer::Yes, Answer::Yes},
         {first + text("Yes"), last + text("Yes"), text("start /opt/clock/enrol")}},
        {"no first", "EnrolProgram=/opt/clock/enrol\r\n", {Answer::No}, {first + text("No")}},
        {"no last",
         "EnrolProgram=/opt/clock/enrol\r\n",
         {Answer::Yes, Answer::No},
         {first + text("Yes"), last + text("No")}},
        {"unset",
         "FindProgram=/opt/clock/find\r\n",
         {Answer::Yes, Answer::Yes},
         {first + text("Yes"), last + text("Yes"),
          text("error: [Fingerprint] EnrolProgram is nie in KorvelLone.ini opgestel nie")}},
        {"relative",
         "EnrolProgram=Wendro.exe\r\n",
         {Answer::Yes, Answer::Yes},
         {first + text("Yes"), last + text("Yes"),
          text("error: Wendro.exe: [Fingerprint] EnrolProgram moet 'n volle pad wees")}},
    };
    showForm([&](TFormIndiens &form) {
        current(5);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            // Rewritten while the form stays open, so the command has to read the setting at each
            // click and not once at the start.
            settings(c.ini);
            for (Answer a : c.answers)
                ui.answer(a);
            // Clears what the previous case left so that each is compared alone; the answers
            // queued just above stay in place.
            ui.clearTranscript();
            click(form, "BitBtnAssign");
            EXPECT_EQ(said(ui), c.shown);
        }
        settings("FindProgram=/opt/clock/find\r\n");
        ui.clearTranscript();
        // Finding replaces nothing, so it starts without any question.
        click(form, "BitBtnFind");
        EXPECT_EQ(said(ui), QStringList{text("start /opt/clock/find")});
        // Makes the launch fail: the attempt is still recorded, followed by an error that names
        // the program and the reason.
        ui.failLaunches(text("No such file or directory"));
        ui.clearTranscript();
        click(form, "BitBtnFind");
        EXPECT_EQ(said(ui), (QStringList{text("start /opt/clock/find -> failed"),
                                         text("error: /opt/clock/find: No such file or directory")}));
    });
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(FingerprintCommandsTest, ClearEmptiesTheRowAndMakesOneWhenThereIsNone)
{
    addEmployee(5, text("Smit J"), text("Aktief"));
    addEmployee(6, text("Botha K"), text("Aktief"));
    // Employee 6 has a row with two prints and an image, employee 5 has none, so the command meets
    // both situations.
    addRow(text("Fingerprints.DB"), {{text("No"), 6},
                                     {text("Print1"), text("template-1")},
                                     {text("Print4"), text("template-4")},
                                     {text("Image2"), QByteArray("BM\x01\x02", 4)}});
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        current(6);
        // Yes and then No must leave the prints as they are, which is checked before the run that
        // is confirmed.
        ui.answer(Answer::Yes).answer(Answer::No);
        click(form, "BitBtnClear");
        EXPECT_EQ(print(6, text("Print1")).toString(), text("template-1"));
        ui.answer(Answer::No);
        click(form, "BitBtnClear");
        ui.answer(Answer::Yes).answer(Answer::Yes);
        click(form, "BitBtnClear");
        current(5);
        ui.answer(Answer::Yes).answer(Answer::Yes);
        click(form, "BitBtnClear");
    });
    for (int number : {5, 6}) {
        for (int n = 1; n <= 4; ++n) {
            EXPECT_TRUE(print(number, QStringLiteral("Print%1").arg(n)).toString().isEmpty()) << number << n;
            EXPECT_TRUE(print(number, QStringLiteral("Image%1").arg(n)).toByteArray().isEmpty())
                << number << n;
        }
    }
    // Looking at empty fields would not show whether employee 5 has a row at all. The list of
    // numbers does, and it also shows that employee 6 did not get a second one.
    EXPECT_EQ(column(text("Fingerprints.DB"), text("No"), text("numeries")), (QVariantList{5, 6}));
    const QString first = text("confirmation: Die bestaande vingerafdrukke word verwyder - is u seker? -> ");
    const QString last = text("confirmation: LAASTE WAARSKUWING : Die bestaande vingerafdrukke word "
                              "permanent verwyder - is u seker? -> ");
    EXPECT_EQ(said(ui),
              (QStringList{first + text("Yes"), last + text("No"), first + text("No"), first + text("Yes"),
                           last + text("Yes"), first + text("Yes"), last + text("Yes")}));
}

// The enrolled record is a single row in fingerprint.DB, while Fingerprints.DB keeps one row per
// employee. Loading copies four prints and four images from the first to the current employee's
// row in the second.
TEST_F(FingerprintCommandsTest, LoadCopiesTheEnrolledRecordByteForByteWithoutImageFiles)
{
    platform::db::TableFiles::copy(fixture::templateHome(), text("fingerprint.DB"), home.path());
    QList<QByteArray> images;
    {
        // The inner block closes this table before the form is opened and reads the same file.
        platform::db::Table enrolled(home.path(), text("fingerprint.DB"));
        enrolled.open();
        enrolled.append();
        for (int n = 1; n <= 4; ++n) {
            // Random bytes after the "BM" start, with a different length for each image (303 to
            // 306 bytes), so swapped, shortened or text-converted images do not compare equal.
            images << "BM" + testsupport::randomBytes(300 + n);
            enrolled.fieldByName(QStringLiteral("Print%1").arg(n))
                .setAsString(QStringLiteral("vinger-%1").arg(n));
            enrolled.fieldByName(QStringLiteral("Image%1").arg(n)).setAsBytes(images.last());
        }
        enrolled.post();
    }
    addEmployee(5, text("Smit J"), text("Aktief"));
    addEmployee(6, text("Botha K"), text("Aktief"));
    // Employee 6 already has a row whose old print must be overwritten, while employee 5 needs a
    // new one.
    addRow(text("Fingerprints.DB"), {{text("No"), 6}, {text("Print1"), text("oud")}});
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        // The same enrolled record is loaded twice, so loading must not use it up.
        for (int number : {5, 6}) {
            current(number);
            click(form, "BitBtnLoad");
        }
    });
    // Loading asks nothing and reports nothing, even when it replaces an existing print.
    EXPECT_EQ(said(ui), QStringList{});
    for (int number : {5, 6}) {
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(print(number, QStringLiteral("Print%1").arg(n)).toString(),
                      QStringLiteral("vinger-%1").arg(n));
            EXPECT_EQ(print(number, QStringLiteral("Image%1").arg(n)).toByteArray(), images.at(n - 1));
        }
    }
    // The images must pass from table to table without being written out on the way; the working
    // directory is searched too, since a file named without a path would end up there.
    for (const QString &folder : {payroll, home.path(), program.path(), QDir::currentPath()})
        EXPECT_EQ(QDir(folder).entryList({text("afdruk*")}), QStringList{}) << folder.toStdString();
}
