// The report criteria dialog as the main window's report items open it: its boxes per report,
// its captions, the search boxes and the period boxes.

#include "ReportsFixture.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

using reports::testing::ReportsFixture;

namespace {

// Short form for the many literals below, read as UTF-8.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// ---- the boxes of each report ----

struct ModeCase
{
    // The number given to runReport, 1 to 6, and also the digit in the test name.
    int choice;
    bool employees;    // the group, both look-ups and both search boxes
    bool accounts;     // the group
    bool startAccount; // DBLookupComboBox5
    bool endAccount;   // DBLookupComboBox6
};

// Reports 1 and 6 use the periods alone, 2 and 5 add the employees, and 3 and 4 add the accounts
// as well. Report 4 is the odd one: its account group is enabled, but only the start account can
// be chosen.
const ModeCase kModes[] = {
    {1, false, false, false, false}, {2, true, false, false, false}, {3, true, true, true, true},
    {4, true, true, true, false},    {5, true, false, false, false}, {6, false, false, false, false},
};

// Adds nothing to its base; it gives these tests their own suite name and parameter type, a mode
// paired with the language flag.
class ReportCriteriaModes : public ::testing::TestWithParam<std::tuple<ModeCase, bool>>
{
};

// Each of the six modes runs with the english option on and off, and the same English captions are
// expected both times.
TEST_P(ReportCriteriaModes, EnablesTheBoxesOfItsReportUnderEnglishCaptionsAndEnterCloses)
{
    const auto [c, english] = GetParam();
    ReportsFixture f({.english = english});
    const QColor info = QApplication::palette().color(QPalette::ToolTipBase);
    const QColor silver(192, 192, 192);
    // The checks sit in a callback, which would be skipped without a failure if the dialog did not
    // appear. The flag turns that into one.
    bool reached = false;
    ASSERT_TRUE(f.runReport(c.choice, [&](TFormkrit &form) {
        reached = true;
        EXPECT_TRUE(form.GroupBox1->isEnabled());
        EXPECT_EQ(form.GroupBox2->isEnabled(), c.employees);
        EXPECT_EQ(form.GroupBox3->isEnabled(), c.accounts);
        // Pairs each box with whether it must be usable for this report. The two period look-ups
        // are usable in all six modes.
        const std::pair<QWidget *, bool> boxes[] = {
            {form.DBLookupComboBox1, true},
            {form.DBLookupComboBox2, true},
            {form.DBLookupComboBox3, c.employees},
            {form.DBLookupComboBox4, c.employees},
            {form.Edit1, c.employees},
            {form.Edit2, c.employees},
            {form.DBLookupComboBox5, c.startAccount},
            {form.DBLookupComboBox6, c.endAccount},
        };
        for (const auto &[box, usable] : boxes) {
            EXPECT_EQ(box->isEnabled(), usable) << box->objectName().toStdString();
            // Colour has to follow the enabled state: the tooltip background for a usable box,
            // silver for a disabled one. The object name in the message tells which of the eight
            // boxes failed.
            EXPECT_EQ(box->palette().color(QPalette::Base), usable ? info : silver)
                << box->objectName().toStdString();
        }
        EXPECT_EQ(form.CheckBox1->isEnabled(), c.accounts);
        EXPECT_EQ(form.ComboBox1->isEnabled(), c.accounts);

        EXPECT_EQ(form.windowTitle(), text("Report options"));
        EXPECT_EQ(form.BitBtn1->text(), text("Generate"));
        EXPECT_EQ(form.BitBtn2->text(), text("Done"));
        // The blanks around the group titles are part of the expected text.
        EXPECT_EQ(form.GroupBox1->title(), text(" Periods "));
        EXPECT_EQ(form.GroupBox2->title(), text(" Employees "));
        EXPECT_EQ(form.GroupBox3->title(), text(" Accounts "));
        for (QLabel *from : {form.Label1, form.Label3, form.Label6})
            EXPECT_EQ(from->text(), text("From"));
        for (QLabel *to : {form.Label2, form.Label4, form.Label7})
            EXPECT_EQ(to->text(), text("To"));
        EXPECT_EQ(form.Label5->text(), text("Search"));
        EXPECT_EQ(form.CheckBox1->text(), text("Use other"));
        EXPECT_EQ(form.BitBtn1->palette().color(QPalette::ButtonText), QColor(Qt::red));

        QStringList items;
        for (int i = 0; i < form.ComboBox1->count(); ++i)
            items << form.ComboBox1->itemText(i);
        // Compared as one list, so the order and the number of items are checked too. The second
        // item has two blanks after its dash.
        EXPECT_EQ(items, (QStringList{text("21 - Employer SDL Contribution"),
                                      text("22 -  Employer Med Contribution"),
                                      text("23 - Medical Tax Credit"), text("24 - Tax Incentive")}));
        // Nothing is chosen at first, although the list is already filled.
        EXPECT_EQ(form.ComboBox1->currentIndex(), -1);
        EXPECT_FALSE(form.ComboBox1->isEditable());
        EXPECT_FALSE(form.CheckBox1->isChecked());
        EXPECT_TRUE(form.ProgressBar1->isHidden());

        EXPECT_TRUE(form.BitBtn2->isDefault());
        // No widget may hold the focus, for instance when the window is not active; the key then
        // goes to the form itself.
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key before it returns. Enter presses the default button, BitBtn2,
        // so the dialog closes as accepted and not through the rejection that runReport applies to
        // a dialog left open.
        QApplication::sendEvent(focus, &enter);
    }));
    EXPECT_TRUE(reached);
    EXPECT_EQ(f.ui.lines(), QStringList{text("form TFormkrit -> accepted")});
    // Closing with BitBtn2 must not reach the period summary; only the tests that press BitBtn1
    // expect an entry here.
    EXPECT_TRUE(f.handed.empty());
}

INSTANTIATE_TEST_SUITE_P(ReportCriteria, ReportCriteriaModes,
                         ::testing::Combine(::testing::ValuesIn(kModes), ::testing::Bool()),
                         [](const auto &param) {
                             // Builds names such as Report4English, which stay unique because each
                             // mode has its own choice.
                             return "Report" + std::to_string(std::get<0>(param.param).choice) +
                                    (std::get<1>(param.param) ? "English" : "Afrikaans");
                         });

// ---- the search boxes ----

struct SearchCase
{
    const char *name;
    const char *box;    // Edit1 or Edit2
    const char *lookup; // the look-up beside it
    const char *field;  // BKlok or EKlok
    // Texts put into the box one after another, each replacing the one before, as the box would
    // read after each keystroke.
    std::vector<const char *> typed;
    // Needs one entry for each entry of typed, as both are read with the same index.
    std::vector<int> stored; // after each text
};

// A text that is not a number, or one too large for a signed 16-bit field such as 40000, leaves
// the number stored before it. The rows for those start with "1" so that there is a known value to
// keep.
const SearchCase kSearches[] = {
    {"EachKeystrokeStoresItsNumber", "Edit1", "DBLookupComboBox3", "BKlok", {"1", "12"}, {1, 12}},
    {"ALetterKeepsTheLastNumber", "Edit1", "DBLookupComboBox3", "BKlok", {"1", "1a"}, {1, 1}},
    {"AnEmptyBoxKeepsTheLastNumber", "Edit2", "DBLookupComboBox4", "EKlok", {"1", ""}, {1, 1}},
    {"ANumberBeyondSixteenBitsKeepsTheLastNumber",
     "Edit2",
     "DBLookupComboBox4",
     "EKlok",
     {"1", "40000"},
     {1, 1}},
    {"ANumberWithoutEmployeeIsStored", "Edit1", "DBLookupComboBox3", "BKlok", {"999"}, {999}},
    {"ASignedNumberIsANumber", "Edit2", "DBLookupComboBox4", "EKlok", {"+12"}, {12}},
};

class ReportCriteriaSearch : public ::testing::TestWithParam<SearchCase>
{
};

// The company record is read back after every text while the dialog is still open, so a number
// stored only on closing would fail.
TEST_P(ReportCriteriaSearch, StoresTheTypedNumberInTheCompanyRecordAtOnce)
{
    const SearchCase &c = GetParam();
    ReportsFixture f;
    f.addEmployee(1, text("Adams J"));
    f.addEmployee(12, text("Mokoena T"));
    // No row expects 7, so a box that stores nothing cannot pass by chance.
    f.setCompany({{text("BKlok"), 7}, {text("EKlok"), 7}});
    ASSERT_TRUE(f.runReport(2, [&](TFormkrit &form) {
        auto *lookup = form.findChild<platform::ui::DbLookupComboBox *>(text(c.lookup));
        // An assertion in the callback leaves only the callback; the test is marked as failed but
        // runs on after runReport.
        ASSERT_NE(lookup, nullptr);
        for (size_t i = 0; i < c.typed.size(); ++i) {
            const QString typed = text(c.typed[i]);
            ASSERT_TRUE(platform::ui::setText(form, text(c.box), typed));
            const int n = c.stored[i];
            EXPECT_EQ(f.company(text(c.field)).toInt(), n) << typed.toStdString();
            // 1 and 12 are the employees added above. 999 is stored too but matches nobody, so the
            // look-up beside the box must then show no value.
            const bool employed = n == 1 || n == 12;
            EXPECT_EQ(lookup->currentData(), employed ? QVariant(n) : QVariant()) << typed.toStdString();
            if (employed) {
                // Table12 must stand on the employee just typed. This is checked only for a known
                // number, as otherwise there is no record to move to.
                EXPECT_EQ(Formdata->Table12.fieldByName(text("Nommer")).asInteger(), n);
            }
        }
    }));
    // The callback closes nothing, so runReport rejects the dialog, and the numbers were stored
    // all the same.
    EXPECT_EQ(f.ui.lines(), QStringList{text("form TFormkrit -> rejected")});
}

INSTANTIATE_TEST_SUITE_P(ReportCriteria, ReportCriteriaSearch, ::testing::ValuesIn(kSearches),
                         [](const auto &param) { return std::string(param.param.name); });

// ---- the period boxes ----

class ReportCriteria : public ::testing::Test
{
protected:
    // Three months in a row, with the company record on period 1 and its dates. Period 1 is thus
    // the known start, and choosing 2 or 3 gives dates that differ from the stored ones.
    ReportCriteria()
    {
        f.addPeriod(1, {2023, 3, 1}, {2023, 3, 31});
        f.addPeriod(2, {2023, 4, 1}, {2023, 4, 30});
        f.addPeriod(3, {2023, 5, 1}, {2023, 5, 31});
        f.setCompany({{text("BPeriode"), 1},
                      {text("EPeriode"), 1},
                      {text("BPerDatum"), QDate(2023, 3, 1)},
                      {text("EPerDatum"), QDate(2023, 3, 31)}});
    }

    // Chooses the period in the box as the user picks it from its list.
    static void choose(platform::ui::DbLookupComboBox &box, int period)
    {
        // findData gives -1 for a period that is not in the list, and the assertion then stops
        // before an index is set.
        const int index = box.findData(period);
        ASSERT_GE(index, 0) << period;
        box.setCurrentIndex(index);
        // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so it
        // is sent by hand.
        emit box.activated(index);
    }

    ReportsFixture f;
};

TEST_F(ReportCriteria, LeavingAPeriodBoxStoresTheDateOfItsPeriod)
{
    struct Case
    {
        const char *box;
        int period;
        const char *field;
        QDate stored;
    };
    // The first box stores the begin date of its period and the second the end date: period 2
    // gives 1 April, period 3 gives 31 May.
    const Case cases[] = {{"DBLookupComboBox1", 2, "BPerDatum", {2023, 4, 1}},
                          {"DBLookupComboBox2", 3, "EPerDatum", {2023, 5, 31}}};
    for (const Case &c : cases) {
        const QDate before = f.company(text(c.field)).toDate();
        ASSERT_TRUE(f.runReport(1, [&](TFormkrit &form) {
            auto *box = form.findChild<platform::ui::DbLookupComboBox *>(text(c.box));
            ASSERT_NE(box, nullptr);
            // The box can lose the focus only if it had it, so the window is made active and the
            // pending events are handled before hasFocus is checked.
            form.activateWindow();
            box->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            ASSERT_TRUE(box->hasFocus());
            choose(*box, c.period);
            // Its own list taking the focus is not leaving it.
            box->showPopup();
            box->hidePopup();
            // Choosing a period alone must not store its date yet.
            EXPECT_EQ(f.company(text(c.field)).toDate(), before) << c.box;
            // Moving the focus to another widget is what leaves the box; the new date must be in
            // the company record as soon as this call returns.
            form.BitBtn1->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(f.company(text(c.field)).toDate(), c.stored) << c.box;
        }));
    }
    // Two lines, because each case opens a dialog of its own.
    EXPECT_EQ(f.ui.lines(),
              (QStringList{text("form TFormkrit -> rejected"), text("form TFormkrit -> rejected")}));
}

// The chosen period numbers are stored and their dates go to the summary, yet BPerDatum and
// EPerDatum still hold the March dates afterwards. The test gives neither box the focus, so the
// storing on leaving a box plays no part.
TEST_F(ReportCriteria, GenerateKeepsTheStoredDatesAndHandsThoseOfThePeriodsChosen)
{
    ASSERT_TRUE(f.runReport(1, [&](TFormkrit &form) {
        choose(*form.DBLookupComboBox1, 2);
        choose(*form.DBLookupComboBox2, 3);
        ASSERT_TRUE(platform::ui::click(form, text("BitBtn1")));
        // CDS_Dates must not be open once the click has returned.
        EXPECT_FALSE(form.CDS_Dates.active());
    }));
    ASSERT_EQ(f.handed.size(), 1u);
    EXPECT_EQ(f.handed[0].summary.beginDate, QDate(2023, 4, 1));
    EXPECT_EQ(f.handed[0].summary.endDate, QDate(2023, 5, 31));
    EXPECT_EQ(f.company(text("BPeriode")).toInt(), 2);
    EXPECT_EQ(f.company(text("EPeriode")).toInt(), 3);
    EXPECT_EQ(f.company(text("BPerDatum")).toDate(), QDate(2023, 3, 1));
    EXPECT_EQ(f.company(text("EPerDatum")).toDate(), QDate(2023, 3, 31));
}

TEST_F(ReportCriteria, APeriodMissingFromThePeriodsHandsAnEmptyDate)
{
    // Period 9 is not among the three that were added, so it has no end date to find, while period
    // 2 still gives 1 April.
    f.setCompany({{text("BPeriode"), 2}, {text("EPeriode"), 9}});
    // Run for a report without employees and for one with them, so that both hand over the same
    // dates. Each pass adds one entry to handed.
    for (int choice : {1, 2})
        ASSERT_TRUE(f.runReport(choice, [](TFormkrit &form) { platform::ui::click(form, text("BitBtn1")); }));
    ASSERT_EQ(f.handed.size(), 2u);
    for (const reports::testing::Handed &h : f.handed) {
        EXPECT_EQ(h.summary.beginDate, QDate(2023, 4, 1));
        EXPECT_FALSE(h.summary.endDate.isValid());
    }
}

} // namespace
