/*
 * Checks who may change the payroll history shown in TTabbedJoernaalDlg, and what the recoding of
 * its tax codes does to the rows. The fixture adds three users of different levels, gives two
 * accounts new codes and writes four history rows with outdated ones. Each test prepares its
 * answer and password first, then shows the dialog and clicks, because the click is what asks for
 * them. Results are read back from the table file through history() and from the transcript of
 * messages and forms that ui keeps.
 */
#include "ReturnsFixture.h"

#include "data/logic/ShellState.h"

#include "platform/db/Filter.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Window.h"

#include <QPushButton>
#include <QToolButton>

#include <sqlite3.h>

using platform::db::where;
using platform::ui::Answer;

namespace {

// Tests share rows and expectations through this fixture, so a change to a row in SetUp also has
// to be made in before and in the expected lists of the tests.
class HistoryEditing : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        // Each entry is a name, a password and an access level. Levels 3 and 5 may unlock the
        // history, level 1 may not.
        setUsers({{QStringLiteral("Drie"), QStringLiteral("drie3"), 3},
                  {QStringLiteral("Een"), QStringLiteral("een1"), 1},
                  {QStringLiteral("Vyf"), QStringLiteral("vyf5"), 5}});
        platform::db::Table accounts(folder(), QStringLiteral("REKENING.DB"));
        accounts.open();
        // Only accounts 1 and 12 get known codes. The history also has a row for account 21, which
        // recoding is expected to leave alone.
        for (const auto &[account, kode, klaring, ind] :
             {std::tuple{1, "3601", "K1", "Y"}, std::tuple{12, "4141", "K12", "N"}}) {
            // The account has to exist already, since edit works on the record that locate finds.
            // A failed assertion here ends SetUp, and Google Test then skips the test body.
            ASSERT_TRUE(accounts.locate({QStringLiteral("No")}, {account}));
            accounts.edit();
            accounts.fieldByName(QStringLiteral("Kode")).setAsString(QString::fromLatin1(kode));
            accounts.fieldByName(QStringLiteral("Klaringno")).setAsString(QString::fromLatin1(klaring));
            accounts.fieldByName(QStringLiteral("Indikator")).setAsString(QString::fromLatin1(ind));
            accounts.post();
        }
        // Rows of two employees with codes that no longer match the setup, in file order.
        for (const auto &[klok, account] :
             {std::pair{5, 1}, std::pair{7, 12}, std::pair{7, 21}, std::pair{7, 1}})
            addRow(QStringLiteral("TRSAKSIE.DB"), {{QStringLiteral("Periode"), 1},
                                                   {QStringLiteral("Klok"), klok},
                                                   {QStringLiteral("Rekening"), account},
                                                   {QStringLiteral("Kode"), QStringLiteral("9999")},
                                                   {QStringLiteral("Klaringno"), QStringLiteral("OUD")},
                                                   {QStringLiteral("Ind"), QStringLiteral("X")}});
    }

    // Gives each history row as one line, such as "5 1 9999 OUD X" for Klok, Rekening, Kode,
    // Klaringno and Ind. It opens its own Table on the file, so a filter or cursor position on the
    // dialog's Table21 does not affect the result.
    QStringList history() const
    {
        platform::db::Table t(folder(), QStringLiteral("TRSAKSIE.DB"));
        t.open();
        QStringList rows;
        for (t.first(); !t.eof(); t.next())
            rows << QStringList{t.fieldByName(QStringLiteral("Klok")).asString(),
                                t.fieldByName(QStringLiteral("Rekening")).asString(),
                                t.fieldByName(QStringLiteral("Kode")).asString(),
                                t.fieldByName(QStringLiteral("Klaringno")).asString(),
                                t.fieldByName(QStringLiteral("Ind")).asString()}
                        .join(QLatin1Char(' '));
        return rows;
    }

    // What history() returns while nothing has changed, in the order in which SetUp adds the rows.
    const QStringList before{QStringLiteral("5 1 9999 OUD X"), QStringLiteral("7 12 9999 OUD X"),
                             QStringLiteral("7 21 9999 OUD X"), QStringLiteral("7 1 9999 OUD X")};

    // True only if the grid accepts edits and DBNavigator3 has taken the place of DBNavigator2. A
    // half-switched dialog also gives false, which is why tests check isReadOnly separately.
    // isVisibleTo asks whether the widget would show if the tab sheet did, so the sheet need not
    // be on screen.
    static bool unlocked(const TTabbedJoernaalDlg &dialog)
    {
        return !dialog.DBGrid2->isReadOnly() && dialog.DBNavigator3->isVisibleTo(dialog.TabSheet10) &&
               !dialog.DBNavigator2->isVisibleTo(dialog.TabSheet10);
    }

    // Base is the palette role that Qt uses behind the text of item views, so this is the colour
    // behind the rows.
    static QColor background(const TTabbedJoernaalDlg &dialog)
    {
        return dialog.DBGrid2->palette().color(QPalette::Base);
    }
};

} // namespace

TEST_F(HistoryEditing, HistoryStartsReadOnlyBehindTheBrowseButtons)
{
    const auto dialog = showDialog();
    EXPECT_FALSE(unlocked(*dialog));
    EXPECT_TRUE(dialog->DBGrid2->isReadOnly());
    EXPECT_EQ(background(*dialog), QColor(192, 192, 192));
    for (auto b : {platform::ui::NavButton::First, platform::ui::NavButton::Prior,
                   platform::ui::NavButton::Next, platform::ui::NavButton::Last})
        EXPECT_TRUE(dialog->DBNavigator2->button(b)->isVisibleTo(dialog->DBNavigator2));
    // Edit has to be hidden here, as this navigator is the one in use while the history is locked.
    EXPECT_FALSE(
        dialog->DBNavigator2->button(platform::ui::NavButton::Edit)->isVisibleTo(dialog->DBNavigator2));
    dialog->DBGrid2->datasetModel()->reload();
    // All four rows from SetUp, of both employees, so the locked view hides nothing.
    EXPECT_EQ(dialog->DBGrid2->datasetModel()->rowCount(), 4);
}

TEST_F(HistoryEditing, OnlyALogInOfLevelThreeOrFiveUnlocksTheHistory)
{
    // The cases are filled by position, so the order of the fields matters. level and user are
    // what the shell state should hold after the click, and lines is the full transcript in order.
    const struct
    {
        const char *password;
        bool unlocks;
        int level;
        const char *user;
        QStringList lines;
    } cases[] = {
        {"drie3", true, 3, "Drie", {QStringLiteral("form TPasswordDlg -> accepted")}},
        {"vyf5", true, 5, "Vyf", {QStringLiteral("form TPasswordDlg -> accepted")}},
        {"een1",
         false,
         1,
         "Een",
         {QStringLiteral("form TPasswordDlg -> accepted"), QStringLiteral("error: Te lae wagwoord")}},
        {"", false, 5, "Anna", {QStringLiteral("form TPasswordDlg -> rejected")}},
    };
    for (const auto &c : cases) {
        // A log-in overwrites the shell's level and user, so both are reset to keep one case from
        // leaking into the next. Starting at level 5 also shows, in the case with the rejected
        // form, that a high level already held does not unlock without a new log-in.
        data::shellState.AccessLevel = 5;
        open->main->SetGebruiker(QStringLiteral("Anna"));
        ui->clearTranscript();
        logInWith(QString::fromLatin1(c.password));
        const auto dialog = showDialog();
        dialog->BitBtn2Click();
        EXPECT_EQ(unlocked(*dialog), c.unlocks) << c.password;
        EXPECT_EQ(dialog->DBGrid2->isReadOnly(), !c.unlocks) << c.password;
        // The background turns white in the refused cases too, so the colour does not tell whether
        // the history is unlocked.
        EXPECT_EQ(background(*dialog), QColor(Qt::white)) << c.password;
        // With een1 the log-in itself succeeds: the level drops from 5 to 1 and the user becomes
        // Een, although the history stays locked.
        EXPECT_EQ(data::shellState.AccessLevel, c.level) << c.password;
        EXPECT_EQ(data::shellState.Gebruiker, QString::fromLatin1(c.user)) << c.password;
        EXPECT_EQ(ui->lines(), c.lines) << c.password;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
        // Closing locks the same dialog object again, so an unlock lasts no longer than one
        // showing.
        EXPECT_FALSE(unlocked(*dialog));
        EXPECT_TRUE(dialog->DBGrid2->isReadOnly());
    }
}

TEST_F(HistoryEditing, AnUnlockedHistoryTakesTheEdit)
{
    logInWith(QStringLiteral("drie3"));
    const auto dialog = showDialog();
    dialog->BitBtn2Click();
    ASSERT_TRUE(unlocked(*dialog));
    // The edit falls on the current record, so the cursor is first put on the row "5 1 9999 OUD X"
    // that the last line checks.
    dm().Table21.first();
    dialog->DBNavigator3->click(platform::ui::NavButton::Edit);
    dm().Table21.fieldByName(QStringLiteral("Kode")).setAsString(QStringLiteral("3605"));
    dialog->DBNavigator3->click(platform::ui::NavButton::Post);
    ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    EXPECT_EQ(history().first(), QStringLiteral("5 1 3605 OUD X"));
}

// Recoding does not need the history to be unlocked first: it asks for confirmation and then for a
// password of its own.
TEST_F(HistoryEditing, RecodingGivesEachPayLineRowItsAccountsCodes)
{
    ui->answer(Answer::Yes);
    logInWith(QStringLiteral("drie3"));
    const auto dialog = showDialog();
    dialog->SpeedButton1Click();
    // Account 1 is recoded for both employees, in the first and last rows, and account 12 in the
    // second. The row of account 21 keeps 9999 OUD X.
    EXPECT_EQ(history(), (QStringList{QStringLiteral("5 1 3601 K1 Y"), QStringLiteral("7 12 4141 K12 N"),
                                      QStringLiteral("7 21 9999 OUD X"), QStringLiteral("7 1 3601 K1 Y")}));
    EXPECT_EQ(ui->lines(),
              (QStringList{QStringLiteral("warning: Belasting kodes word gewysig.  Is u seker ? -> Yes"),
                           QStringLiteral("form TPasswordDlg -> accepted")}));
    // The bar has to be back at zero once the work is done.
    EXPECT_EQ(dialog->ProgressBar1->value(), 0);
    // The grid shows the new codes.
    dm().Table21.first();
    EXPECT_EQ(dm().Table21.fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("3601"));
}

TEST_F(HistoryEditing, RecodingActsOnTheRowsTheFilterLetsThrough)
{
    ui->answer(Answer::Yes);
    logInWith(QStringLiteral("vyf5"));
    const auto dialog = showDialog();
    // The filter works by row and not by account: account 1 is recoded for employee 7 but keeps
    // its old codes for employee 5.
    dm().Table21.setFilter(where(QStringLiteral("Klok")) == 7);
    dm().Table21.setFiltered(true);
    dialog->SpeedButton1Click();
    EXPECT_EQ(history(), (QStringList{QStringLiteral("5 1 9999 OUD X"), QStringLiteral("7 12 4141 K12 N"),
                                      QStringLiteral("7 21 9999 OUD X"), QStringLiteral("7 1 3601 K1 Y")}));
    ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    // Closing also has to switch the filter off, because Table21 belongs to the data module and
    // outlives the dialog.
    EXPECT_FALSE(dm().Table21.filtered());
}

TEST_F(HistoryEditing, RecodingRefusedChangesNothing)
{
    // Recoding can stop at three points: at the question, at the password form and at the level
    // check. After No the transcript has no password line, so the form was never shown.
    const struct
    {
        Answer answer;
        const char *password;
        QStringList lines;
    } cases[] = {
        {Answer::No, "drie3", {QStringLiteral("warning: Belasting kodes word gewysig.  Is u seker ? -> No")}},
        {Answer::Yes,
         "",
         {QStringLiteral("warning: Belasting kodes word gewysig.  Is u seker ? -> Yes"),
          QStringLiteral("form TPasswordDlg -> rejected")}},
        {Answer::Yes,
         "een1",
         {QStringLiteral("warning: Belasting kodes word gewysig.  Is u seker ? -> Yes"),
          QStringLiteral("form TPasswordDlg -> accepted"), QStringLiteral("error: Te lae wagwoord")}},
    };
    for (const auto &c : cases) {
        ui->clearTranscript();
        ui->answer(c.answer);
        logInWith(QString::fromLatin1(c.password));
        const auto dialog = showDialog();
        dialog->SpeedButton1Click();
        // The cases share one set of rows, so a change let through in one case would make the
        // later ones fail as well.
        EXPECT_EQ(history(), before) << c.password;
        EXPECT_EQ(ui->lines(), c.lines) << c.password;
        ASSERT_TRUE(platform::ui::closeFromTitleBar(*dialog));
    }
}

// An account that the setup does not hold keeps its rows' codes.
TEST_F(HistoryEditing, RecodingKeepsTheCodesOfAnAccountTheSetupLacks)
{
    {
        // The inner scope ends this Table before the dialog is shown. Without account 12 there are
        // no codes to copy, so its row keeps 9999 OUD X while account 1 is still recoded.
        platform::db::Table accounts(folder(), QStringLiteral("REKENING.DB"));
        accounts.open();
        ASSERT_TRUE(accounts.locate({QStringLiteral("No")}, {12}));
        accounts.deleteRecord();
    }
    ui->answer(Answer::Yes);
    logInWith(QStringLiteral("drie3"));
    const auto dialog = showDialog();
    dialog->SpeedButton1Click();
    EXPECT_EQ(history(), (QStringList{QStringLiteral("5 1 3601 K1 Y"), QStringLiteral("7 12 9999 OUD X"),
                                      QStringLiteral("7 21 9999 OUD X"), QStringLiteral("7 1 3601 K1 Y")}));
}

// The second row's write fails after the first account's rows are done: every row stays as it was.
TEST_F(HistoryEditing, RecodingThatFailsPartWayLeavesEveryRowAsItWas)
{
    {
        sqlite3 *db = nullptr;
        // The table file is an SQLite database, so the failure can be planted directly in it.
        // Opening without the create flag makes a wrong path fail instead of leaving a new empty
        // file.
        ASSERT_EQ(sqlite3_open_v2(open->file(QStringLiteral("TRSAKSIE.DB")).toUtf8().constData(), &db,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        // The trigger is stored in the file and so also fires on the dialog's connection. Row 2 is
        // "7 12", the only row of account 12. ABORT undoes just the failing statement, so the rows
        // of account 1 go back only if the whole recoding is one transaction that is rolled back.
        const int rc = sqlite3_exec(db,
                                    "CREATE TRIGGER damaged BEFORE UPDATE ON records WHEN old.korvel_id = 2 "
                                    "BEGIN SELECT RAISE(ABORT, 'damaged'); END",
                                    nullptr, nullptr, nullptr);
        // Closed before rc is checked, because a failed ASSERT returns at once and would leave the
        // connection open.
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }
    ui->answer(Answer::Yes);
    logInWith(QStringLiteral("drie3"));
    const auto dialog = showDialog();
    dialog->SpeedButton1Click();
    // Without the rollback the first and last rows would read 3601 K1 Y here.
    EXPECT_EQ(history(), before);
    // The question, the password form and then the error, whose text has to carry the trigger's
    // own message.
    ASSERT_EQ(ui->lines().size(), 3);
    EXPECT_TRUE(ui->lines().last().startsWith(QStringLiteral("error: "))) << ui->lines().last().toStdString();
    EXPECT_TRUE(ui->lines().last().contains(QStringLiteral("damaged"))) << ui->lines().last().toStdString();
    dm().Table21.first();
    // The dialog's own table has to show the old code as well, not a value left over from the
    // undone work.
    EXPECT_EQ(dm().Table21.fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("9999"));
}
