// The leave file's report options and consolidation options, opened from its first page: the
// summary over the period or all dates, per work group or for all, and consolidation with its
// question, in both languages.

#include "LeaveFixture.h"

#include "employees/forms/LeaveOptions.h"
#include "employees/forms/Verlof.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/Language.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <stdexcept>

using platform::ui::Answer;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// One text instead of a list, so that a failed comparison prints readable lines. An empty list
// gives the empty string, which the tests compare with to say that nothing was reported.
std::string joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace

class LeaveOptionsTest : public LeaveFileTest
{
protected:
    // The rows go in before the tables are opened, because openLeaveFile has to find employee 1 on
    // the pay sheet.
    void SetUp() override
    {
        LeaveFileTest::SetUp();
        addPayoutPayroll();
        openLeaveFile(1);
    }

    // Reads the data module's open company record, unlike valueOf, which goes to the file; a test
    // that needs both views must ask for both.
    QVariantList period()
    {
        return {dm->Tablemagt.fieldByName(text("BPerDatum")).value(),
                dm->Tablemagt.fieldByName(text("EPerDatum")).value()};
    }

    // The report options as the clerk sets them, then OK; the text of the report previewed.
    QString summary(TFormVerlof &form, const char *report, const QString &group, bool allGroups,
                    bool allDates)
    {
        // Two scripts are in place before the button is clicked: this one answers the options
        // dialog, and the one reportText adds exports the preview that follows. Each is found by
        // its form's name.
        ui.onForm(text("FormLeaveOptions"), [&](QDialog &d) {
            auto &options = static_cast<TFormLeaveOptions &>(d);
            options.ComboWorkgroup->setCurrentText(group);
            options.CheckAllWorkgroups->setChecked(allGroups);
            options.CheckAllDates->setChecked(allDates);
            options.BitBtnOK->click();
        });
        return reportText(report, [&] { platform::ui::click(form, text("BitBtnSummary")); });
    }
};

TEST_F(LeaveOptionsTest, ReportOfOneWorkGroupSummarisesThePeriod)
{
    TFormVerlof form(leaveSheet);
    // A fixed time makes the "Printed" line predictable.
    form.ReportTime = QDateTime(QDate(2024, 3, 10), QTime(10, 15));
    const QString printed = summary(form, "FR_LeaveRep", text("O'Brien span"), false, false);
    EXPECT_TRUE(printed.contains(text("Workgroup : O'Brien span"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(text("Werker 2")));
    EXPECT_TRUE(printed.contains(text("Werker 3")));
    EXPECT_FALSE(printed.contains(text("Werker 1")));
    EXPECT_TRUE(printed.contains(text("Printed : 2024/03/10, 10:15:00")));
    // Employee 2's only row lies in December.
    EXPECT_EQ(masterTotals(2), (QVariantList{0.0, 0.0, 0.0, 0.0, 0.0, 0.0}));
    // Employee 1 is outside the printed group, yet the totals are brought up to date for this
    // employee too. The two March rows add up: 1.5 + 2.5 = 4 earned, BV 2, OV 1, MV 0.5 and ASV
    // 0.25.
    EXPECT_EQ(masterTotals(1), (QVariantList{4.0, 2.0, 1.0, 0.0, 0.5, 0.25}));
    EXPECT_EQ(form.CDS_LeaveRep.recordCount(), 0);
    EXPECT_EQ(joined(ui.problems()), std::string());
}

TEST_F(LeaveOptionsTest, AllDatesAndAllGroupsLeaveTheCompanyRecordAndRangeAlone)
{
    // The range in the company record now covers employee 2 alone, but the report must still name
    // all three. The refresh lets the open table see the values just written to the file.
    setCompany({{text("BKlok"), 2}, {text("EKlok"), 2}});
    dm->Tablemagt.refresh();
    const QVariantList before = period();
    TFormVerlof form(leaveSheet);
    // The group passed here must have no effect, since the box for all groups is ticked: employees
    // 2 and 3 belong to another group and are still expected, and no "Workgroup :" heading may
    // appear.
    const QString printed = summary(form, "FR_LeaveRep2", text("A span"), true, true);
    for (const char *s : {"LEAVE REPORT", "Werker 1", "Werker 2", "Werker 3"})
        EXPECT_TRUE(printed.contains(text(s))) << s;
    EXPECT_FALSE(printed.contains(text("Workgroup :")));
    // With all dates the row of December 2023 counts, giving 4 earned and BV 1, where the March
    // period gives zeros.
    EXPECT_EQ(masterTotals(2), (QVariantList{4.0, 1.0, 0.0, 0.0, 0.0, 0.0})) << "December counted";
    EXPECT_EQ(period(), before);
    // The line above compares the open record; this one looks in the file, finding the company by
    // the BKlok of 2 set at the start.
    EXPECT_EQ(valueOf(text("FIRMA.DB"), text("BKlok"), 2, text("BPerDatum")), before[0]);

    // Never put into edit, so a preview that fails cannot leave other dates behind either.
    EXPECT_FALSE(dm->Tablemagt.isEditing());
}

// The cases share one payroll and build on each other. No leaves the rows alone, the first Yes
// consolidates March, and the second Yes consolidates the result again, so employee 3 must still
// have a single row, now with the English reason. The question itself is expected in the same
// words in both languages.
TEST_F(LeaveOptionsTest, ConsolidationAsksAndNamesItsRowsInTheInterfaceLanguage)
{
    const struct
    {
        bool english;
        Answer answer;
        const char *reason; // of the row appended, none when answered No
    } cases[] = {{false, Answer::No, nullptr},
                 {false, Answer::Yes, "Gekonsolideer"},
                 {true, Answer::Yes, "Consolidated"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason ? c.reason : "No");
        // Set before the form is built, so that the form starts in the language of the case.
        platform::ui::setEnglish(c.english);
        TFormVerlof form(leaveSheet);
        const QList<QVariantList> before = leaveRows(3);
        // The answer and the dialog's script are queued before the click, which runs through both
        // without returning to the test.
        ui.answer(c.answer);
        ui.onForm(text("FormConsolidateOptions"),
                  [](QDialog &d) { static_cast<TFormConsolidateOptions &>(d).BitBtnOK->click(); });
        // Drops whatever was recorded earlier, so that the comparison below covers this click
        // alone.
        ui.clearTranscript();
        platform::ui::click(form, text("BitBtnConsolidate"));
        // The form is recorded as it closes, after its question.
        EXPECT_EQ(joined(ui.lines()), joined({text("form TFormConsolidateOptions -> accepted"),
                                              text("warning: Consolidate leave between dates ? -> ") +
                                                  (c.answer == Answer::Yes ? text("Yes") : text("No"))}));
        if (!c.reason) {
            EXPECT_EQ(leaveRows(3), before);
            continue;
        }
        // Employee 3 has no leave at all and still gets a row, with zeros over the whole period.
        EXPECT_EQ(leaveRows(3), (QList<QVariantList>{{QDate(2024, 3, 1), QDate(2024, 3, 31), 0.0, 0.0, 0.0,
                                                      0.0, 0.0, 0.0, text(c.reason)}}));
        // The rows for 1 to 15 March and 16 to 31 March have become one.
        EXPECT_EQ(leaveRows(1).size(), 1);
        EXPECT_EQ(leaveRows(2).size(), 2) << "December stays beside the zero row";
    }
}

// Cancel stops the consolidation but does not undo the date: the field edits the company record
// directly, and the edit stays pending until RecalcClick posts it. The leave rows must be the same
// before and after.
TEST_F(LeaveOptionsTest, CancelKeepsWhatWasTypedIntoTheCompanyRecord)
{
    TFormVerlof form(leaveSheet);
    ui.onForm(text("FormConsolidateOptions"), [](QDialog &d) {
        auto &options = static_cast<TFormConsolidateOptions &>(d);
        options.DBDateStart->setDate(QDate(2024, 2, 1));
        options.BitBtnCancel->click();
    });
    const QList<QVariantList> before = contents(text("LEAVE.DB"));
    platform::ui::click(form, text("BitBtnConsolidate"));
    form.RecalcClick(); // posts the pending company edit
    EXPECT_EQ(valueOf(text("FIRMA.DB"), text("BKlok"), 1, text("BPerDatum")).toDate(), QDate(2024, 2, 1));
    EXPECT_EQ(contents(text("LEAVE.DB")), before);
}

TEST_F(LeaveOptionsTest, BothDialogsAreWholeInBothLanguages)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english);
        platform::ui::setEnglish(english);
        TFormVerlof form(leaveSheet);
        TFormLeaveOptions report(&form);
        TFormConsolidateOptions consolidate(&form);
        // The list's type is spelled out because the two dialogs are of different classes, and a
        // plain braced list of their addresses has no common type to deduce.
        for (QDialog *d : std::initializer_list<QDialog *>{&report, &consolidate}) {
            EXPECT_TRUE(d->windowFlags() & Qt::FramelessWindowHint);
            d->show();
            // Lets Qt handle the events that showing the dialog raised, so that the layout is
            // measured as it stands on screen.
            QApplication::processEvents();
            EXPECT_EQ(joined(platform::ui::checkLayout(*d).lines()), std::string());
        }
        // One entry for each of the two work groups that addPayoutPayroll writes.
        EXPECT_EQ(report.ComboWorkgroup->count(), 2);
        EXPECT_EQ(consolidate.DBLookupFrom->maxVisibleItems(), 12);
        EXPECT_EQ(consolidate.findChild<QLabel *>(text("Label3"))->text(), text("From Empolyee"));
    }
}
