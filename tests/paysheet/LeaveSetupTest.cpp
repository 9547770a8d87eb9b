/*
 * Checks how five tick boxes, kept as keys 1 to 5 of the [PieceWork] section of an ini file,
 * become a bit mask of leave options, and how the screen keeps boxes, file, mask and leave hours
 * in step. The first test works on the file alone. The next three open the form, tick boxes by a
 * click or from code, and read the ini file and data::paySheetState back. The last test covers
 * another effect of showing the screen, on the master records.
 */
#include "PaySheetFixture.h"

#include "paysheet/logic/LeaveSetup.h"

#include "data/logic/SharedState.h"

#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>

namespace {

class LeaveSetup : public PaySheetTest
{
protected:
    QString setupFile() const { return payrollFile(QStringLiteral("PieceWorkSetup.ini")); }
    QByteArray setupBytes() const { return testsupport::readFile(setupFile()); }
};

} // namespace

// Key 1 is the master switch: when it is off the result is 0, whatever the other keys say. When it
// is on, keys 2, 3, 4 and 5 add 1, 2, 4 and 8. So 1=1, 2=0, 5=1 gives 8, and all five set give 15.
TEST_F(LeaveSetup, FlagsComeFromTheFile)
{
    struct Case
    {
        const char *file; // nullptr: no file
        int flags;
    };
    const Case cases[] = {
        {nullptr, 0},
        {"[PieceWork]\r\n1=1\r\n2=1\r\n", 1},
        {"[PieceWork]\r\n1=1\r\n2=1\r\n3=1\r\n", 3},
        {"[PieceWork]\r\n1=1\r\n2=1\r\n3=1\r\n4=1\r\n5=1\r\n", 15},
        {"[PieceWork]\r\n1=1\r\n", 1}, // "2" defaults to true
        {"[PieceWork]\r\n1=0\r\n2=1\r\n3=1\r\n", 0},
        {"[PieceWork]\r\n1=1\r\n2=0\r\n5=1\r\n", 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // Each case starts without a file, so the nullptr case really meets none and no key of the
        // case before can leak in.
        QFile::remove(setupFile());
        if (c.file)
            testsupport::writeFile(setupFile(), QByteArray(c.file));
        EXPECT_EQ(paysheet::computeLeaveFlags(payroll), c.flags);
    }
}

TEST_F(LeaveSetup, OpeningTheScreenLoadsTheBoxesAndWritesNothing)
{
    addEmployee(1, QStringLiteral("Een"));
    // Key 2 is left out on purpose. Its default ticks the second box, and the byte comparison
    // below shows that this default is not written back on opening.
    const QByteArray file = "[PieceWork]\r\n1=1\r\n3=1\r\n";
    // The pass without a file has to come first, as the second pass leaves one behind.
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "file" : "no file");
        if (present)
            testsupport::writeFile(setupFile(), file);
        // A value no set of boxes can give, so the 0 expected in the first pass must have been set
        // by opening the screen.
        data::paySheetState.PieceWorkOptions = -1;
        auto form = create();
        EXPECT_EQ(data::paySheetState.PieceWorkOptions, present ? 1 | 2 : 0);
        // Without a file the second box is still ticked, by its default, though the first is clear
        // and the mask is 0.
        const bool boxes[2][5] = {{false, true, false, false, false}, {true, true, true, false, false}};
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(form->LeaveBoxes[i]->isChecked(), boxes[present][i]) << i + 1;
        // isVisibleTo() asks whether the panel would show if the sheet did, so the test needs
        // neither a visible form nor this page in front.
        EXPECT_EQ(form->LeaveHoursPanel->isVisibleTo(form->LeaveSetupSheet), present);
        if (present)
            EXPECT_EQ(setupBytes(), file);
        else
            EXPECT_FALSE(QFileInfo::exists(setupFile()));
    }
}

TEST_F(LeaveSetup, EachClickSavesTheFiveBoxesAndRecomputesTheLeaveHours)
{
    // Three different amounts, so the leave hours tell which columns were used: 5 is hours worked
    // alone, 10 is 8 + 2.
    addEmployee(
        1, QStringLiteral("Een"),
        {{QStringLiteral("Hoev1"), 8.0}, {QStringLiteral("Hoev3"), 2.0}, {QStringLiteral("UreGewerk"), 5.0}});
    const QString section = QStringLiteral("PieceWork");
    run([&](TFormbstaat &form) {
        const auto leaveHours = [this] {
            return dm->Table16.fieldByName(QStringLiteral("LeaveHrs")).asFloat();
        };
        EXPECT_EQ(leaveHours(), 5.0); // the hours-worked column
        // "OT2 Hrs" while the first box is clear: written, no flag.
        platform::ui::setChecked(form, QStringLiteral("CheckBox35"), true);
        platform::ini::IniFile written(setupFile());
        EXPECT_TRUE(written.readBool(section, QStringLiteral("4")));
        EXPECT_FALSE(written.readBool(section, QStringLiteral("1")));
        EXPECT_EQ(data::paySheetState.PieceWorkOptions, 0);
        EXPECT_FALSE(form.LeaveHoursPanel->isVisibleTo(form.LeaveSetupSheet));

        platform::ui::setChecked(form, QStringLiteral("CheckBox32"), true);
        EXPECT_TRUE(form.LeaveHoursPanel->isVisibleTo(form.LeaveSetupSheet));
        // The second box was ticked by default and the fourth by the click above, so ticking the
        // first lets both count: 1 + 4.
        EXPECT_EQ(data::paySheetState.PieceWorkOptions, 1 | 4);
        EXPECT_EQ(leaveHours(), 10.0); // normal and second-overtime hours

        // Clearing the first box hides the others and keeps their ticks in the file.
        platform::ui::setChecked(form, QStringLiteral("CheckBox32"), false);
        EXPECT_FALSE(form.LeaveHoursPanel->isVisibleTo(form.LeaveSetupSheet));
        EXPECT_EQ(data::paySheetState.PieceWorkOptions, 0);
        EXPECT_EQ(leaveHours(), 5.0);
        const platform::ini::IniFile file(setupFile());
        // Boxes without a tick are written too: 3 and 5 were never ticked but have their keys.
        EXPECT_EQ(file.keys(section), (QStringList{"1", "2", "3", "4", "5"}));
        EXPECT_TRUE(file.readBool(section, QStringLiteral("2")));
        EXPECT_TRUE(file.readBool(section, QStringLiteral("4")));
    });
}

TEST_F(LeaveSetup, TheFunctionPanelsCloseAndClosingTheScreenSaveTheBoxes)
{
    addEmployee(1, QStringLiteral("Een"));
    run([this](TFormbstaat &form) {
        form.Panel1->show();
        // Set without a click, as another command might leave them.
        form.LeaveBoxes[0]->setChecked(true);
        form.LeaveBoxes[2]->setChecked(true);
        // setChecked() emits no clicked(), so nothing has been saved up to here.
        EXPECT_FALSE(QFileInfo::exists(setupFile()));
        platform::ui::click(form, QStringLiteral("Button5"));
        EXPECT_FALSE(form.Panel1->isVisible());
        EXPECT_EQ(data::paySheetState.PieceWorkOptions, 1 | 2);
        // Ticked after the panel's save, so the 8 expected at the end can only come from closing
        // the screen.
        form.LeaveBoxes[4]->setChecked(true);
    });
    EXPECT_EQ(paysheet::computeLeaveFlags(payroll), 1 | 2 | 8);
}

TEST_F(LeaveSetup, ShowingTheScreenSyncsEngagementDatesAndClearsTheIncentiveMark)
{
    const QDate old(2010, 6, 1);
    const Values master{{QStringLiteral("Datum indiens"), old}, {QStringLiteral("ETI"), QStringLiteral("X")}};
    addEmployee(1, QStringLiteral("Sonder ontslagry"), {}, true, master);
    addEmployee(2, QStringLiteral("Weer aangestel"), {}, true, master);
    addEmployee(3, QStringLiteral("Leë datum"), {}, true, master);
    addEmployee(4, QStringLiteral("Sonder meester"), {}, false);
    const auto ontslag = [this](int nommer, const QVariant &indiens) {
        addRow(QStringLiteral("Ontslag.db"), {{QStringLiteral("Nommer"), nommer},
                                              {QStringLiteral("Indiensdatum"), indiens},
                                              {QStringLiteral("Ontslagdatum"), QDate(2013, 1, 31)}});
    };
    ontslag(2, QDate(2008, 1, 1));
    // Of two rows the one added last, also the later date, wins: 2014-03-01 and not 2008-01-01.
    ontslag(2, QDate(2014, 3, 1));
    ontslag(3, QDate(2012, 5, 1));
    // A null date in the last row. The master keeps 2010-06-01 and does not fall back to the 2012
    // date of the row before.
    ontslag(3, QVariant(QMetaType(QMetaType::QDate)));
    run();
    const std::pair<int, QDate> expected[] = {{1, old}, {2, QDate(2014, 3, 1)}, {3, old}};
    for (const auto &[nommer, date] : expected) {
        EXPECT_EQ(masterField(nommer, QStringLiteral("Datum indiens")).toDate(), date) << nommer;
        EXPECT_EQ(masterField(nommer, QStringLiteral("ETI")).toString(), QString()) << nommer;
    }
    EXPECT_EQ(ui.problems(), QStringList{});
    QStringList messages = ui.lines();
    // The line for the form's own closing is expected; what remains would be a message to the
    // user.
    messages.removeAll(QStringLiteral("form TFormbstaat -> rejected"));
    EXPECT_EQ(messages, QStringList{});
}
