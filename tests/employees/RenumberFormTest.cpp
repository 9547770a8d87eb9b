/*
 * Drives the employee form's renumber and consolidate commands through scripted answers and checks
 * both the dialogue and the resulting table rows. Each test first queues the code, the Yes/No
 * answers and any number in the order the command asks for them, then calls run(), which triggers
 * one menu action and returns what was shown. The tables are read afterwards to see whether
 * employee 4's rows moved or stayed. Refused attempts share one set of rows with the attempts
 * after them, so the order inside a test matters. Each test ends by requiring that ui.problems()
 * is empty.
 */
#include "EmployeeFormFixture.h"

#include "employees/logic/NumberMoves.h"

#include "platform/core/Language.h"
#include "platform/db/Table.h"
#include "platform/db/WideChange.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

const QString kQuestionOne =
    s("Verander die nommer van die huidige persoon ? Indien oor klokkaartstelsel beskik word weergawe 1.2 "
      "aanbeveel anders sal die magneetnommers oor ingelees moet word.");
const QString kAskNumber = s("input NOMMER VERANDERING: Lees die nuwe verlangde nommer in . -> ");

// Employee 4 is the one to be renumbered, with a pay sheet and a leave row that must follow.
// Employee 6 exists so that 6 is a taken target, while 9 is free.
class RenumberFormTest : public EmployeeFormTest
{
protected:
    void SetUp() override
    {
        EmployeeFormTest::SetUp();
        employees::registerNumberMoves();
        addEmployee(4, s("EEN"), s("Aktief"), {{s("Werkspan"), s("A")}});
        addEmployee(6, s("TWEE"), s("Aktief"), {{s("Werkspan"), s("A")}});
        addPaySheet(4);
        addRow(s("LEAVE.DB"), {{s("KlokNr"), 4}});
        // Both employees are in work group A, and the group needs its own row here: renumbering
        // everyone is refused when an employee's group is not in the list of groups.
        addRow(s("WSPAN.DB"), {{s("Werkspan"), s("A")}});
        openAsMainWindow();
    }

    // Runs a command of the form on employee 4 and returns the transcript.
    QStringList run(const char *actionName, QString *indexAfter = nullptr)
    {
        // Earlier runs in the same test leave their lines behind; clearing first makes the
        // returned list hold this command alone.
        ui.clearTranscript();
        showForm([&](TFormIndiens &form) {
            // The single-employee command works on the current record, so the cursor must stand on
            // the first row, employee 4, before the trigger.
            dm->Table12.first();
            QAction *a = form.action(s(actionName));
            // A failed ASSERT returns from the lambda only. run() still goes on and returns the
            // lines gathered so far, so the caller's comparison then fails as well.
            ASSERT_NE(a, nullptr);
            ASSERT_TRUE(a->isEnabled());
            a->trigger();
            // The status label and progress bar must be hidden again however the command ended,
            // including after a refusal or a wrong code.
            EXPECT_FALSE(form.StatusLabel1->isVisible());
            EXPECT_FALSE(form.ProgressBar1->isVisible());
            if (indexAfter)
                *indexAfter = dm->Table12.indexName();
        });
        QStringList lines = ui.lines();
        // Lines about forms are dropped, so expected lists need only the prompts and messages.
        lines.removeIf([](const QString &l) { return l.startsWith(s("form ")); });
        return lines;
    }
};

// All cases run against the same rows. The refused ones leave employee 4 in place for the next
// case, so the one that succeeds, 4 to 9, has to stay last.
TEST_F(RenumberFormTest, RenumberCurrentEmployee)
{
    const struct
    {
        const char *code;
        const char *entry; // nullptr: not asked
        QStringList after; // the lines after the code's
        int nowAt;         // where employee 4's rows are afterwards
    } cases[] = {
        {"0387", nullptr, {s("message: Invalid Password please call KorvelLone Support")}, 4},
        {"0386", "x", {s("message: Ongeldige nommer!")}, 4},
        {"0386", "", {s("message: Ongeldige nommer!")}, 4},
        {"0386", "0", {s("message: Ongeldige nommer!")}, 4},
        {"0386", "-2", {s("message: Ongeldige nommer!")}, 4},
        {"0386", "40000", {s("message: Ongeldige nommer!")}, 4},
        {"0386", "6", {s("message: Die nommer bestaan reeds!")}, 4},
        {"0386", "9", {}, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << (c.entry ? c.entry : "-"));
        // The code is asked first. With a wrong one the command stops there, so that case queues
        // neither a Yes nor a number.
        ui.answerText(s(c.code));
        // "" stands for a cancelled entry.
        if (c.entry && *c.entry)
            ui.answer(platform::ui::Answer::Yes).answerText(s(c.entry));
        else if (c.entry)
            ui.answer(platform::ui::Answer::Yes).cancelText();
        QString index;
        QStringList expected{s("input Input: Enter Password -> ***")};
        // Past the code, the transcript gains the question and the number prompt. A cancelled
        // entry shows as "Cancel" and then gets the same message as an invalid number.
        if (c.entry)
            expected << s("confirmation: ") + kQuestionOne + s(" -> Yes")
                     << kAskNumber + (*c.entry ? s(c.entry) : s("Cancel"));
        EXPECT_EQ(run("Renumbercurrentemployee1", &index), expected + c.after);
        // Once the code is accepted the table must be back on the Numeries index, whether the
        // number was refused or used. A wrong code ends too early for this to be checked.
        if (c.entry) {
            EXPECT_EQ(index, s("Numeries"));
        }
        // The name, pay sheet and leave row are all looked up under nowAt. For entry "40000",
        // above the highest accepted number 32767, that is still 4; for entry "9" it is 9, and
        // "EEN" must be found there.
        EXPECT_EQ(valueOf(s("AANSTEL.DB"), s("Nommer"), c.nowAt, s("Van & voorletters")).toString(),
                  s("EEN"));
        EXPECT_EQ(valueOf(s("BSTAAT.DB"), s("Nommer"), c.nowAt, s("Nommer")).toInt(), c.nowAt);
        EXPECT_EQ(valueOf(s("LEAVE.DB"), s("KlokNr"), c.nowAt, s("KlokNr")).toInt(), c.nowAt);
    }
    EXPECT_EQ(ui.problems(), QStringList{});
}

// Uses the second menu action, which must show the same prompts as the first. After No there is no
// number prompt, so none is queued.
TEST_F(RenumberFormTest, NoToTheQuestionChangesNothingAndTheNumberMenuRunsItToo)
{
    ui.answerText(s("0386")).answer(platform::ui::Answer::No);
    EXPECT_EQ(run("Renumbercurrentemployee2"),
              (QStringList{s("input Input: Enter Password -> ***"),
                           s("confirmation: ") + kQuestionOne + s(" -> No")}));
    EXPECT_EQ(valueOf(s("AANSTEL.DB"), s("Nommer"), 4, s("Van & voorletters")).toString(), s("EEN"));
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(RenumberFormTest, EnglishTexts)
{
    platform::core::setEnglish(true);
    const QString question = s("confirmation: Renumber current person. Clock system version must be 1.2 or "
                               "higher - otherwise magnet "
                               "number will have to be re-entered. Continue? -> Yes");
    // Both entries are refused, one as not a number and one as taken by employee 6, so employee 4
    // is still there for the second pass and for the check after the loop.
    for (const auto &[entry, message] : {std::pair{"x", "message: Invalid number!"},
                                         std::pair{"6", "message: This number already exists"}}) {
        ui.answerText(s("0386")).answer(platform::ui::Answer::Yes).answerText(s(entry));
        EXPECT_EQ(
            run("Renumbercurrentemployee1"),
            (QStringList{s("input Input: Enter Password -> ***"), question,
                         s("input CHANGE NUMBER: Please enter new number. -> ") + s(entry), s(message)}));
    }
    EXPECT_EQ(valueOf(s("AANSTEL.DB"), s("Nommer"), 4, s("Van & voorletters")).toString(), s("EEN"));
    EXPECT_EQ(ui.problems(), QStringList{});
}

// Three runs on the same data: a wrong code, a refusal because of a missing work group, and a full
// renumbering once the cause of the refusal is removed.
TEST_F(RenumberFormTest, RenumberAll)
{
    const QString questionOne =
        s("confirmation: Hierdie proses kan lank duur - ongeveer 30 sekondes per persoon. "
          "Voordat hernommer plaasvind moet 'n rugsteun gemaak word. Is 'n betroubare "
          "rugsteun gedoen ? -> Yes");
    const QString questionTwo =
        s("confirmation: Skep nuwe nommers kronologies en per werkspan vir alle persone. "
          "Indien oor klokkaartstelsel beskik word weergawe 1.2 aanbeveel anders sal die "
          "magneetnommers oor ingelees moet word. Gaan voort? -> Yes");
    // The comparison is exact, so this prompt is kept as the command shows it; its wording differs
    // from the prompt of the single renumbering.
    const QString code = s("input Input: Enter Pawsword -> ***");

    ui.answerText(s("0387"));
    EXPECT_EQ(run("Renumberallemplyeesmakebackupbeforehand1"),
              (QStringList{code, s("message: Invalid Password please call KorvelLone Support.")}));

    // Employee 6 without a work group.
    addEmployee(8, s("DRIE"), s("Aktief"));
    // Employee 8 has no work group. The refusal comes only after both questions, so two Yes
    // answers are needed here too.
    ui.answerText(s("0386")).answer(platform::ui::Answer::Yes).answer(platform::ui::Answer::Yes);
    QString index;
    EXPECT_EQ(run("Renumberallemplyeesmakebackupbeforehand1", &index),
              (QStringList{code, questionOne, questionTwo,
                           s("message: Koppel eers alle werknemers aan 'n werkspan")}));
    EXPECT_EQ(index, s("Numeries"));
    EXPECT_EQ(valueOf(s("AANSTEL.DB"), s("Nommer"), 8, s("Van & voorletters")).toString(), s("DRIE"));
    // With employee 8 gone, everyone left belongs to group A and the next run can go through.
    platform::db::deleteWhere(payroll, s("AANSTEL.DB"), s("Nommer"), 8);

    ui.answerText(s("0386")).answer(platform::ui::Answer::Yes).answer(platform::ui::Answer::Yes);
    EXPECT_EQ(run("Renumberallemplyeesmakebackupbeforehand1", &index),
              (QStringList{code, questionOne, questionTwo}));
    EXPECT_EQ(index, s("Numeries"));
    // Both are active and in group A, so they are numbered from 1 in order of their old numbers: 4
    // becomes 1 and 6 becomes 2. The pay sheet and leave row of 4 must then be found under 1.
    EXPECT_EQ(valueOf(s("AANSTEL.DB"), s("Nommer"), 1, s("Van & voorletters")).toString(), s("EEN"));
    EXPECT_EQ(valueOf(s("AANSTEL.DB"), s("Nommer"), 2, s("Van & voorletters")).toString(), s("TWEE"));
    EXPECT_EQ(valueOf(s("BSTAAT.DB"), s("Nommer"), 1, s("Nommer")).toInt(), 1);
    EXPECT_EQ(valueOf(s("LEAVE.DB"), s("KlokNr"), 1, s("KlokNr")).toInt(), 1);
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(RenumberFormTest, ConsolidateWorkersWithSameId)
{
    const QString warnings[] = {
        s("confirmation: The maximum employee number must not exceed 9999 to prevent key violation errors. "
          "Please "
          "consult Korvel Lone support before using this option - proceed? -> Yes"),
        s("confirmation: Did you verify use of this option and made a backup? -> Yes")};
    addEmployee(9, s("DUBBEL"), s("Onaktief"), {{s("ID nommer"), s("123")}});
    {
        // Gives employee 4 the same ID as employee 9. The braces destroy this table object before
        // the form command works on the same table.
        platform::db::Table t(payroll, s("AANSTEL.DB"));
        t.open();
        ASSERT_TRUE(t.findKey({4}));
        t.edit();
        t.fieldByName(s("ID nommer")).setValue(s("123"));
        t.post();
    }
    // No to the second warning must stop the command before any change, so 9 still holds its own
    // record and the pair can be merged in the next run.
    ui.answer(platform::ui::Answer::Yes).answer(platform::ui::Answer::No);
    EXPECT_EQ(run("ConsolidateworkerswithsameID1"),
              (QStringList{warnings[0],
                           s("confirmation: Did you verify use of this option and made a backup? -> No")}));
    EXPECT_EQ(valueOf(s("AANSTEL.DB"), s("Nommer"), 9, s("Van & voorletters")).toString(), s("DUBBEL"));

    ui.answer(platform::ui::Answer::Yes).answer(platform::ui::Answer::Yes);
    QString index;
    const QStringList lines = run("ConsolidateworkerswithsameID1", &index);
    // Fatal, because lines[2] is read below and would be out of range in a shorter list.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.mid(0, 2), (QStringList{warnings[0], warnings[1]}));
    EXPECT_TRUE(lines[2].startsWith(s("message: Afgehandel. Verwyder asb alle personeelleggers")))
        << lines[2].toStdString();
    EXPECT_EQ(index, s("Numeries"));
    // The lower number, 4, keeps the data. The record of 9 is parked at 10000, the first parking
    // number, and its Krimrekord names where the data went.
    EXPECT_EQ(valueOf(s("AANSTEL.DB"), s("Nommer"), 10000, s("Krimrekord")).toString(), s("Verskuif na 4"));
    EXPECT_EQ(ui.problems(), QStringList{});
}

} // namespace
