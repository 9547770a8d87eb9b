/*
 * Drives the skills window through scripted input and checks what it shows, what it writes to
 * skills.ini and where it leaves the period table. A handler registered before the window opens
 * records its first state, lets the test act on it and then closes it by a button or the close
 * box. The window reaches its data through the global Formdata, which has to point at the
 * fixture's data module for as long as a test runs. The tests then compare the recorded state and
 * the file.
 */
#include "payrun/forms/SkillsForm.h"

#include "support/PayrollFixture.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/testing/TestSeam.h"

#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

using platform::ui::ScriptedUi;

namespace {

class SkillsSettings : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        Formdata = dm.get();
        // The current period is 2 and not the first row, so a move to it can be told from a table
        // that was merely opened.
        setCompany({{QStringLiteral("Periode"), 2}});
        for (int p = 1; p <= 3; ++p)
            addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), p},
                                                   {QStringLiteral("Begindatum"), QDate(2023, p, 1)},
                                                   {QStringLiteral("Einddatum"), QDate(2023, p, 28)}});
        ini = platform::core::joinPath(payroll, QStringLiteral("skills.ini"));
    }

    void TearDown() override
    {
        // The global is cleared before the base tears down, so it does not outlive the data module
        // it points to.
        Formdata = nullptr;
        DataModuleTest::TearDown();
    }

    // The state as the window opened, taken before the test changes anything.
    struct Shown
    {
        QStringList captions;
        QList<bool> ticks;
        QString percentage;
    };

    // Shows the window; `drive` acts on it before it is closed by the button named (or the close box).
    Shown show(const std::function<void(TSkillsForm &)> &drive, const QString &button)
    {
        Shown shown;
        // The handler has to be registered before the window is shown. It holds references to
        // locals of this function, which are still alive while showSkillsForm runs.
        ui.onForm(QStringLiteral("SkillsForm"), [&](QDialog &d) {
            auto &form = static_cast<TSkillsForm &>(d);
            for (int i = 0; i < form.RekList->topLevelItemCount(); ++i) {
                shown.captions << form.RekList->topLevelItem(i)->text(0);
                shown.ticks << (form.RekList->topLevelItem(i)->checkState(0) == Qt::Checked);
            }
            shown.percentage = form.PersentasieEdit->text();
            if (drive)
                drive(form);
            if (button.isEmpty())
                form.close();
            else
                platform::ui::click(form, button);
        });
        payrun::showSkillsForm(nullptr);
        return shown;
    }

    QString ini;
    ScriptedUi ui;
};

TEST_F(SkillsSettings, WithoutTheFileTheTenLinesShowTickedAndCancellingWritesNothing)
{
    // Both ways out are tried in turn. The second pass also shows that the first left nothing
    // behind, as it again finds ten ticks and a percentage of 1.
    for (const QString &button : {QStringLiteral("BitBtn2"), QString()}) {
        SCOPED_TRACE(button.isEmpty() ? "close box" : "Kanselleer");
        const Shown shown = show(
            [](TSkillsForm &f) {
                f.RekList->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
                f.PersentasieEdit->setText(QStringLiteral("3"));
            },
            button);
        ASSERT_EQ(shown.captions.size(), 10);
        EXPECT_EQ(shown.ticks, QList<bool>(10, true));
        EXPECT_EQ(shown.percentage, QStringLiteral("1"));
        EXPECT_FALSE(QFile::exists(ini));
    }
    // Captioned with the descriptions of accounts 1 to 10 in account order.
    dm->Table1.open();
    ASSERT_TRUE(dm->Table1.locate({QStringLiteral("No")}, {1}));
    EXPECT_EQ(show({}, QStringLiteral("BitBtn2")).captions.value(0),
              dm->Table1.fieldByName(QStringLiteral("Beskrywing")).asString());
}

TEST_F(SkillsSettings, GaanVoortWritesTheEarningLinesAsTickedAndLeavesTheDeductionLines)
{
    {
        // The file gets REK0 to REK19 as 1 except REK3 and REK12, and lacks REK5. The block
        // destroys the writer before the window opens.
        platform::ini::IniFile file(ini);
        for (int i = 0; i < 20; ++i)
            file.writeString(QStringLiteral("REKENINGE"), QStringLiteral("REK%1").arg(i),
                             i == 3 ? QStringLiteral("0") : QStringLiteral("1"));
        file.eraseKey(QStringLiteral("REKENINGE"), QStringLiteral("REK5"));
        file.writeString(QStringLiteral("REKENINGE"), QStringLiteral("REK12"), QStringLiteral("0"));
    }
    // The period table is put on its first row, so ending on period 2 must be the window's doing.
    dm->Table6.open();
    dm->Table6.first();
    const Shown shown = show(
        [](TSkillsForm &f) {
            for (int i = 0; i < f.RekList->topLevelItemCount(); ++i)
                f.RekList->topLevelItem(i)->setCheckState(0, i == 0 ? Qt::Checked : Qt::Unchecked);
            f.PersentasieEdit->setText(QStringLiteral("1,5"));
        },
        QStringLiteral("BitBtn1"));
    // REK3 stored as 0 shows unticked, the missing REK5 ticked.
    EXPECT_EQ(shown.ticks, (QList<bool>{true, true, true, false, true, true, true, true, true, true}));

    const platform::ini::IniFile file(ini);
    // REK0 is 1, REK1 to REK9 become 0, the missing REK5 among them, and REK10 to REK19 keep their
    // values, so REK12 is still 0.
    for (int i = 0; i < 20; ++i) {
        const QString expected = i == 0    ? QStringLiteral("1")
                                 : i < 10  ? QStringLiteral("0")
                                 : i == 12 ? QStringLiteral("0")
                                           : QStringLiteral("1");
        EXPECT_EQ(file.readString(QStringLiteral("REKENINGE"), QStringLiteral("REK%1").arg(i)), expected)
            << i;
    }
    // The decimal comma is stored as typed.
    EXPECT_EQ(file.readString(QStringLiteral("ALGEMEEN"), QStringLiteral("PERSENTASIE")),
              QStringLiteral("1,5"));
    EXPECT_EQ(dm->Table6.fieldByName(QStringLiteral("Periodenr")).asInteger(), 2);
}

} // namespace
