// The new year's name: the dialog's three checks in their order, and the names that pass them
// but can never be a payroll folder beside the others.
#include "YearEndFixture.h"

#include "shell/logic/YearEnd.h"

using platform::ui::Answer;
using platform::ui::ScriptedUi;

namespace {

const QString Empty[] = {QStringLiteral("Vul eers die naam van die firma in vir die volgende jaar. "),
                         QStringLiteral("The company name for the new year is not completed. ")};
const QString TooLong = QStringLiteral("The company name is too long - 8 characters max.");
const QString BadCharacter =
    QStringLiteral("The company name is incorrect. Do not include special characters.");

} // namespace

TEST(YearEndNameTest, ChecksEmptinessThenLengthThenCharactersInBothLanguages)
{
    struct Case
    {
        const char *name;
        const QString *expected; // nullptr: accepted; &Empty[0]: the empty message of the language
    } cases[] = {
        {"", &Empty[0]},
        {"LONE2025", nullptr},
        {"Lone_25", nullptr},
        {"LONE20256", &TooLong},
        {"LONE-2025X", &TooLong},
        {"WAGE-24", &BadCharacter},
        {"WAGE 24", &BadCharacter},
        {"WAGE.24", &BadCharacter},
        {"W,24", &BadCharacter},
        {"W/24", &BadCharacter},
        {"W\\24", &BadCharacter},
        {"W\"24", &BadCharacter},
        {"W;24", &BadCharacter},
        {"W:24", &BadCharacter},
    };
    for (const bool eng : {false, true})
        for (const Case &c : cases) {
            const std::optional<QString> refusal = shell::yearEndNameRefusal(QString::fromUtf8(c.name), eng);
            const QString *expected = c.expected == &Empty[0] ? &Empty[eng ? 1 : 0] : c.expected;
            if (!expected)
                EXPECT_FALSE(refusal) << c.name << " eng " << eng << ": " << refusal->toStdString();
            else
                EXPECT_EQ(refusal.value_or(QStringLiteral("(accepted)")), *expected)
                    << c.name << " eng " << eng;
        }
}

// A refused name ends the run before its last warning: the payroll stays open and the dialog too.
TEST(YearEndNameTest, ARefusedNameShowsItsMessageInTheInterfaceLanguageAndChangesNothing)
{
    struct Case
    {
        bool english;
        const char *name;
        QString message;
    } cases[] = {{false, "", Empty[0]},
                 {true, "", Empty[1]},
                 {false, "LONE-2025", TooLong},
                 {true, "W:24", BadCharacter}};
    for (const Case &c : cases) {
        ScriptedUi ui;
        yearend::YearEndPayroll open({.english = c.english});
        const QStringList before = yearend::homeEntries(open.home());
        ui.answer(Answer::Yes).answer(Answer::Yes);
        TJaarafsDlg dlg(open.main.get());
        dlg.Edit2->setText(QString::fromUtf8(c.name));
        dlg.BitBtn1Click();
        EXPECT_EQ(ui.lines().last(), QStringLiteral("message: ") + c.message) << c.name;
        EXPECT_EQ(ui.lines().size(), 3) << ui.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_NE(dlg.result(), QDialog::Accepted); // the dialog stays for another name
        EXPECT_FALSE(data::shellState.JaarAfsluit);
        EXPECT_TRUE(open.isOpen());
        EXPECT_EQ(yearend::homeEntries(open.home()), before);
        EXPECT_FALSE(QFileInfo::exists(open.file(QStringLiteral("Foute.txt"))));
        EXPECT_EQ(ui.problems(), QStringList());
    }
}

// Names the three checks let through that are no payroll folder name of their own, or that
// another folder has already: step 9 refuses them as a folder that cannot be made.
TEST(YearEndNameTest, ANameThatCannotBeANewFolderFailsAfterTheLastWarningWithNothingMade)
{
    const char *names[] = {"Lone_25", "DLL", "lone2023", "lone2024"};
    for (const char *name : names) {
        ScriptedUi ui;
        yearend::YearEndPayroll open;
        QDir(open.home()).mkdir(QStringLiteral("LONE2023"));
        const QStringList before = yearend::homeEntries(open.home());
        const yearend::Shown shown =
            yearend::runYearEnd(ui, open, QString::fromUtf8(name), {Answer::Yes, Answer::Yes, Answer::Yes});
        EXPECT_EQ(shown.lines.first(2),
                  (QStringList{QStringLiteral("form TJaarafsDlg -> accepted"),
                               QStringLiteral("warning: Proceed with year end? -> Yes")}));
        EXPECT_EQ(shown.lines.mid(4),
                  QStringList{QStringLiteral("error: The name of the new company is invalid")})
            << name;
        EXPECT_EQ(yearend::homeEntries(open.home()), before) << name;
        EXPECT_TRUE(data::shellState.JaarAfsluit);
        EXPECT_FALSE(open.isOpen());
        EXPECT_EQ(testsupport::readFile(open.file(QStringLiteral("Foute.txt"))), QByteArray());
        EXPECT_EQ(ui.problems(), QStringList());
    }
}
