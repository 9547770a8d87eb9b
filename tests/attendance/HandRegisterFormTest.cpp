// The attendance register screen as a clerk reaches it: its opening and closing with the week
// template, the header, the settings and the help text; the questions before its commands; the
// leave carry's check of the hours per day; the pay sheet's view after a carry; the hidden button.

#include "HandScreenFixture.h"

#include "attendance/forms/RegisterForm.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"

#include "support/TestSupport.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using platform::db::Table;

// Each test opens the register through run(), acts on the live form inside a callback, and checks
// what is left on disk once the screen has closed. Answers to the screen's questions are queued on
// ui beforehand, because the click that asks them does not return until they are answered.
class HandRegisterForm : public HandScreenTest
{
protected:
    // Calls the main window's click handler directly, since the button itself is hidden from the
    // clerk. The callback works on the form while it is open; the result is false when the screen
    // is refused, as in the access level test.
    bool run(const std::function<void(TRegisterForm &)> &during)
    {
        return shows<TRegisterForm>(
            QStringLiteral("RegisterForm"), [this] { open.main->RegisterButtonClick(); }, during);
    }
    // Reads the settings from disk anew on each call, so it sees what the screen has just saved. A
    // missing key comes back as "(none)", which keeps it apart from a key stored with an empty
    // value.
    QString setting(const char *section, const char *key)
    {
        const platform::ini::IniFile ini(open.file(QStringLiteral("VERWERK.INI")));
        return ini.readString(QLatin1String(section), QLatin1String(key), QStringLiteral("(none)"));
    }
    // Counts through a table of its own rather than the form's, so the number reflects the stored
    // rows and not the form's cursor.
    int rows(const char *table)
    {
        Table t(open.folder(), QLatin1String(table));
        t.open();
        return t.recordCount();
    }
    std::string transcript() { return ui.lines().join(QLatin1Char('\n')).toStdString(); }
};

TEST_F(HandRegisterForm, OpeningSeedsTheWeekOnceShowsThePeriodAndClosingKeepsTheSettings)
{
    EXPECT_TRUE(run([](TRegisterForm &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Bywoningsregister"));
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet2);
        // The dates go through formatShortDate on both sides, so the check holds whatever the
        // short date format is.
        EXPECT_EQ(form.Label1->text(), QStringLiteral("Huidige periode : 1 - ") +
                                           platform::core::formatShortDate(QDate(2024, 3, 1)) +
                                           QStringLiteral(" tot ") +
                                           platform::core::formatShortDate(QDate(2024, 3, 31)));
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("9"));
        EXPECT_TRUE(form.CheckBox1->isChecked());
        EXPECT_TRUE(form.Memo1->toPlainText().contains(QStringLiteral("Bywoningsregister")));
        // Both values are moved away from what the first opening showed (9 and checked), so the
        // second opening can show them only if closing saved them.
        form.Edit1->setText(QStringLiteral("8,5"));
        form.CheckBox1->setChecked(false);
    }));
    EXPECT_EQ(rows("RegWeek.db"), 7);
    EXPECT_EQ(setting("REGISTER", "UREPERDAG"), QStringLiteral("8,5"));
    // The default passed is true, so a key that was never written fails the check instead of
    // passing as false.
    EXPECT_FALSE(platform::ini::IniFile(open.file(QStringLiteral("VERWERK.INI")))
                     .readBool(QStringLiteral("REGISTER"), QStringLiteral("OMSKAKEL"), true));
    EXPECT_TRUE(run([](TRegisterForm &form) {
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("8,5"));
        EXPECT_FALSE(form.CheckBox1->isChecked());
    }));
    EXPECT_EQ(rows("RegWeek.db"), 7) << "seeded once";
    EXPECT_TRUE(ui.problems().isEmpty()) << ui.problems().join(QLatin1Char('\n')).toStdString();
}

TEST_F(HandRegisterForm, WithoutTheHelpFileOrThePeriodTheScreenStillOpens)
{
    // The file's name may differ in case on disk, hence the lookup. The removal is asserted
    // because the message checked below depends on the file being gone.
    ASSERT_TRUE(QFile::remove(platform::core::findEntryNoCase(open.home(), QStringLiteral("Register.hlp"))));
    // A calendar row from another month: if Button1 rebuilt the calendar, this row would not be
    // the one left.
    addRow(QStringLiteral("RegPeriode.db"), {{QStringLiteral("Datum"), QDate(2024, 2, 1)}});
    {
        // The block closes this table's scope before the screen opens, so the edit is posted and
        // the cursor gone by then.
        Table company(open.folder(), QStringLiteral("FIRMA.DB"));
        company.open();
        company.first();
        company.edit();
        // Period 9 has no dates here, which leaves the header label empty and gives Button1 no
        // range to fill.
        company.fieldByName(QStringLiteral("Periode")).setAsInteger(9);
        company.post();
    }
    EXPECT_TRUE(run([this](TRegisterForm &form) {
        // value(0) yields an empty string when nothing was shown, so a missing message fails the
        // check rather than reading past the list.
        EXPECT_EQ(ui.lines().value(0).toStdString(), "message: Hulplêer kan nie gevind word nie!");
        EXPECT_TRUE(form.Label1->text().isEmpty());
        ui.answer(platform::ui::Answer::Yes);
        form.Button1->click();
        EXPECT_EQ(form.RegPerTable.recordCount(), 1) << "no period: the calendar is left";
    }));
}

TEST_F(HandRegisterForm, NoToAQuestionChangesNothing)
{
    struct Case
    {
        const char *button;
        QList<platform::ui::Answer> answers;
    };
    using platform::ui::Answer;
    // Buttons 2 and 5 ask two questions, so No is tried at each of them: once at the first, and
    // once at the second after a Yes.
    const Case cases[] = {
        {"Button1", {Answer::No}},
        {"Button2", {Answer::No}},
        {"Button2", {Answer::Yes, Answer::No}},
        {"Button3", {Answer::No}},
        {"Button4", {Answer::No}},
        {"Button5", {Answer::No}},
        {"Button5", {Answer::Yes, Answer::No}},
    };
    // The row holds both worked hours (08:00 to 12:00) and 4 hours of SV, so a carry that ran in
    // spite of a No would have something to write.
    addRow(QStringLiteral("RegInlees.db"), {{QStringLiteral("No"), 1},
                                            {QStringLiteral("Datum"), QDate(2024, 3, 4)},
                                            {QStringLiteral("Normale Ure"), 8.0},
                                            {QStringLiteral("Begin1"), QTime(8, 0)},
                                            {QStringLiteral("Eind1"), QTime(12, 0)},
                                            {QStringLiteral("SV"), 4.0}});
    // The cases run one after another on the same tables, so each must leave them as it found them
    // for the next one to mean anything.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " " << c.answers.size());
        EXPECT_TRUE(run([&](TRegisterForm &form) {
            // All answers are queued before the click, in the order the questions come.
            for (Answer a : c.answers)
                ui.answer(a);
            form.findChild<QPushButton *>(QLatin1String(c.button))->click();
        }));
        EXPECT_EQ(rows("RegPeriode.db"), 0);
        EXPECT_EQ(rows("RegInlees.db"), 1);
        EXPECT_EQ(sheet(1, "Hoev1"), 0.0);
        EXPECT_EQ(sheet(1, "SV"), 0.0);
        // The leave carry writes this key when it goes through, so "(none)" shows that it did not.
        EXPECT_EQ(setting("SPOEDINSKRYWINGS", "ASV"), QStringLiteral("(none)"));
        Table reg(open.folder(), QStringLiteral("RegInlees.db"));
        reg.open();
        EXPECT_EQ(reg.fieldByName(QStringLiteral("SV")).asFloat(), 4.0);
        EXPECT_TRUE(ui.problems().isEmpty()) << ui.problems().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(HandRegisterForm, TheLeaveCarryRefusesHoursPerDayThatAreNoNumberOrNought)
{
    addRow(QStringLiteral("RegInlees.db"), {{QStringLiteral("No"), 1},
                                            {QStringLiteral("Datum"), QDate(2024, 3, 4)},
                                            {QStringLiteral("SV"), 4.5}});
    // "abc" does not parse, and "0" parses but cannot serve as the divisor that turns leave hours
    // into days.
    for (const char *typed : {"abc", "0"}) {
        EXPECT_TRUE(run([&](TRegisterForm &form) {
            form.Edit1->setText(QLatin1String(typed));
            ui.clearTranscript();
            ui.answer(platform::ui::Answer::Yes);
            form.Button4->click();
            EXPECT_EQ(ui.lines().value(1).toStdString(),
                      "error: Gemiddelde Normale ure werksure per dag is ongeldig - "
                      "sien die bladsy WEEK OPSTELLING")
                << typed;
        }));
        EXPECT_EQ(setting("SPOEDINSKRYWINGS", "ASV"), QStringLiteral("(none)")) << typed;
        EXPECT_EQ(sheet(1, "SV"), 0.0) << typed;
    }
    EXPECT_TRUE(run([&](TRegisterForm &form) {
        // The hours are typed again rather than taken from whatever the refused rounds left in the
        // box.
        form.Edit1->setText(QStringLiteral("9"));
        ui.answer(platform::ui::Answer::Yes);
        form.Button4->click();
    }));
    // CheckBox1 is left at its checked default, so hours become days: 4.5 / 9 = 0.5.
    EXPECT_DOUBLE_EQ(sheet(1, "SV"), 0.5);
    EXPECT_TRUE(platform::ini::IniFile(open.file(QStringLiteral("VERWERK.INI")))
                    .readBool(QStringLiteral("SPOEDINSKRYWINGS"), QStringLiteral("ASV"), false));
}

TEST_F(HandRegisterForm, FromThePaySheetItsScreenShowsTheCarriedHours)
{
    // 07:00 to 16:30 is 9.5 hours against a norm of 8, so the carry should give Hoev1 8 and Hoev2
    // 1.5.
    addRow(QStringLiteral("RegInlees.db"), {{QStringLiteral("No"), 1},
                                            {QStringLiteral("Datum"), QDate(2024, 3, 4)},
                                            {QStringLiteral("Normale Ure"), 8.0},
                                            {QStringLiteral("Begin1"), QTime(7, 0)},
                                            {QStringLiteral("Eind1"), QTime(16, 30)}});
    // Starts at a value no carry gives, so a pay sheet callback that never ran cannot pass.
    double shownAfter = -1;
    bool ran = false;
    // Both callbacks are registered before the click below, because the screens nest: the button
    // opens the pay sheet, whose menu item opens the register, whose callback carries the hours
    // and closes it.
    ui.onForm(QStringLiteral("RegisterForm"), [&](QDialog &form) {
        ui.answer(platform::ui::Answer::Yes);
        static_cast<TRegisterForm &>(form).Button3->click();
        form.accept();
    });
    ui.onForm(QStringLiteral("TFormbstaat"), [&](QDialog &screen) {
        TFormdata &dm = *Formdata;
        dm.Table16.findKey({1});
        // A quantity typed on the pay sheet and not yet posted.
        dm.Table16.edit();
        dm.Table16.fieldByName(QStringLiteral("Hoev4")).setAsFloat(3);
        ran = static_cast<TFormbstaat &>(screen).runMenuItem(QStringLiteral("Opsie21"));
        // Finds employee 1 again before reading, as the carry may have moved the cursor. Reading
        // through the screen's own table, not a new one, is what shows that the open pay sheet was
        // refreshed.
        dm.Table16.findKey({1});
        shownAfter = dm.Table16.fieldByName(QStringLiteral("Hoev1")).asFloat();
        platform::ui::click(screen, QStringLiteral("BitBtn1"));
    });
    ASSERT_TRUE(platform::ui::click(*open.main, QStringLiteral("LoneButton")));
    EXPECT_TRUE(ran);
    EXPECT_DOUBLE_EQ(shownAfter, 8);
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev1"), 8) << "and the pay sheet's closing keeps it";
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev2"), 1.5);
    EXPECT_DOUBLE_EQ(sheet(1, "Hoev4"), 3) << "the typed quantity is kept";
    EXPECT_TRUE(ui.problems().isEmpty()) << ui.problems().join(QLatin1Char('\n')).toStdString();
}

TEST_F(HandRegisterForm, TheHiddenButtonKeepsThePaySheetsGate)
{
    auto *button = open.main->findChild<QPushButton *>(QStringLiteral("RegisterButton"));
    ASSERT_NE(button, nullptr);
    // isVisibleTo asks whether the button would show if the window did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(button->isVisibleTo(open.main.get()));
    data::shellState.AccessLevel = 2;
    // The callback is empty because the form must not open at all. The transcript is then compared
    // whole, so an extra message would fail as well.
    EXPECT_FALSE(run([](TRegisterForm &) {}));
    EXPECT_EQ(transcript(), "error: Password too low");
}
