// Browsing the posted pay sheets of earlier periods from the pay-sheet screen and returning to
// the live pay sheet.

#include "PaySheetFixture.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Errors.h"
#include "platform/ui/DataControls.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The two values tell the sources apart: the test data gives pay sheets, live and posted, the
// unregistered value and the employee master the registered one. What a combo box shows therefore
// reveals which table it reads.
const QString Registered = QStringLiteral("Geregistreer");
const QString Unregistered = QStringLiteral("Ongeregistreer");

// The boxes the posted pay sheets have no fields for.
QStringList sixthWeekBoxes()
{
    // Builds 20 object names: a leave and a worked box for each of seven days, two leave-hours
    // boxes and four week totals. They must match the form's object names exactly, for example
    // EditHoursLeaveSheet_6Th, because box() looks them up by name.
    QStringList names;
    for (const char *day : {"M", "T", "W", "Th", "F", "S", "Su"})
        names << QStringLiteral("EditHoursLeaveSheet_6") + QString::fromUtf8(day)
              << QStringLiteral("EditHoursWorkedSheet_6") + QString::fromUtf8(day);
    names << QStringLiteral("HoursLeaveLeaveHrs") << QStringLiteral("LeaveLeaveHrs");
    for (const char *total : {"W6tot", "W6N", "W6O1", "W6O2"})
        names << QStringLiteral("EditHoursWorked_") + QString::fromUtf8(total);
    return names;
}

} // namespace

// Browsing switches DataSource16 from the live table, Table16, to the posted one, Table3, and sets
// ShowPreviousPeriod. The tables and the flag live outside the form, so the tests check them as
// well as the controls.
class PostedBrowsing : public PaySheetTest
{
protected:
    // Periods 1 to 5, 1 to 4 posted with the posted sheets of employees 1 and 2 (quantity of line
    // 1 = 10 x period + employee); the current period is 5.
    void postedPeriods()
    {
        // Starts at 2 because the fixture already supplies period 1. Each period lasts one month:
        // period 2 begins one month after periodBegin and ends the day before period 3 begins.
        for (int p = 2; p <= 5; ++p)
            addRow(QStringLiteral("PERIODES.DB"),
                   {{QStringLiteral("Periodenr"), p},
                    {QStringLiteral("Begindatum"), periodBegin.addMonths(p - 1)},
                    {QStringLiteral("Einddatum"), periodBegin.addMonths(p).addDays(-1)},
                    {QStringLiteral("Opdateer"), QStringLiteral("JA")}});
        setCompany({{QStringLiteral("Periode"), 5}});
        for (int p = 1; p <= 4; ++p)
            for (int n : {1, 2})
                posted(p, n);
        addEmployee(1, QStringLiteral("Een"), registrations(Unregistered), true, registrations(Registered));
        addEmployee(2, QStringLiteral("Twee"), registrations(Unregistered), true, registrations(Registered));
    }
    // The quantity encodes its origin: posted(4, 2) stores 42, so a figure on the screen shows
    // which period and which employee it was read from. This stays readable while employee numbers
    // have one digit.
    void posted(int period, int nommer)
    {
        addRow(QStringLiteral("Bstaat1.DB"),
               Values{{QStringLiteral("Periode"), period},
                      {QStringLiteral("Nommer"), nommer},
                      {QStringLiteral("Naam"), QStringLiteral("Posted %1").arg(nommer)},
                      {QStringLiteral("Hoev1"), 10 * period + nommer}} +
                   registrations(Unregistered));
    }
    static Values registrations(const QString &value)
    {
        return {{QStringLiteral("LBS"), value},
                {QStringLiteral("WVF"), value},
                {QStringLiteral("Vakbond"), value}};
    }
    // The period, employee and line-1 quantity the screen shows.
    static std::string shown(TFormbstaat &form)
    {
        // The two spaces are added even when boxes are empty, so period 3 without an employee
        // gives "3" followed by two spaces.
        return (form.DBEdit69->text() + QLatin1Char(' ') + form.EditNommer->text() + QLatin1Char(' ') +
                form.EditHoev[0]->text())
            .toStdString();
    }
    static platform::ui::DbEdit *box(TFormbstaat &form, const QString &name)
    {
        return form.findChild<platform::ui::DbEdit *>(name);
    }
    // Checks the complete live state, and the tests use it both where browsing must not start and
    // where it has ended. A failed ASSERT leaves only this helper; the calling test carries on.
    static void expectLive(TFormbstaat &form)
    {
        EXPECT_FALSE(data::shellState.ShowPreviousPeriod);
        EXPECT_EQ(form.DataSource16->dataSet(), &Formdata->Table16);
        EXPECT_FALSE(Formdata->Table3.readOnly());
        for (const QString &name : sixthWeekBoxes()) {
            platform::ui::DbEdit *b = box(form, name);
            ASSERT_TRUE(b) << name.toStdString();
            EXPECT_TRUE(b->isEnabled()) << name.toStdString();
            // Being enabled is not enough: browsing also takes the field name away from these
            // boxes, so returning must bind them again.
            EXPECT_FALSE(b->link().dataField().isEmpty()) << name.toStdString();
        }
        EXPECT_TRUE(form.BitBtn1->isEnabled());
        EXPECT_TRUE(form.BitBtn5->isEnabled());
        EXPECT_TRUE(form.BPButton->isEnabled());
        // Works the other way round from the buttons above: it is enabled while browsing and
        // disabled on the live sheet.
        EXPECT_FALSE(form.BitBtn23->isEnabled());
        for (QWidget *tab : {form.TabSheet2, form.TabSheet13, form.TabSheet22, form.TabSheet39})
            EXPECT_TRUE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(tab)));
    }
};

TEST_F(PostedBrowsing, PreviousInTheFirstPeriodChangesNothing)
{
    addEmployee(1, QStringLiteral("Een"));
    auto form = create();
    // Period 1 is the current one and has no predecessor, so the step back must leave the form
    // live and the period table on its row.
    form->SpeedButton36->click();
    expectLive(*form);
    EXPECT_EQ(Formdata->Table6.fieldByName(QStringLiteral("Periodenr")).asInteger(), 1);
    form->SpeedButton35->click(); // not browsing: nothing
    expectLive(*form);
}

TEST_F(PostedBrowsing, BackTwoPeriodsAndForwardToTheLiveSheetOfTheSameEmployee)
{
    postedPeriods();
    auto form = create();
    TFormdata &d = *Formdata;
    // Employee 2 is not the first record, so a form that simply showed the first posted sheet of a
    // period would fail below.
    ASSERT_TRUE(d.Table16.locate({QStringLiteral("Nommer")}, {2}));
    // The edit is left open on purpose. Stepping back has to post it before the form moves to the
    // other table, or the 7 would be lost.
    d.Table16.edit();
    d.Table16.fieldByName(QStringLiteral("Hoev1")).setAsFloat(7);

    form->SpeedButton36->click();
    EXPECT_EQ(paySheetField(2, QStringLiteral("Hoev1")).toDouble(), 7.0); // the edit was posted
    EXPECT_EQ(shown(*form), "4 2 42");
    // The menu action takes the same step as the button, so the two together go from period 5
    // through 4 to 3. The way forward mixes button and action likewise.
    form->VorigePeriode->trigger();
    EXPECT_EQ(shown(*form), "3 2 32");
    EXPECT_TRUE(data::shellState.ShowPreviousPeriod);
    EXPECT_EQ(form->DataSource16->dataSet(), &d.Table3);
    // The posted table is read-only while browsing, so even an edit started in code is refused.
    EXPECT_THROW(d.Table3.edit(), platform::db::DbError);
    for (const QString &name : sixthWeekBoxes()) {
        EXPECT_FALSE(box(*form, name)->isEnabled()) << name.toStdString();
        // The posted table has no fields for these boxes, so they are unbound as well as disabled.
        EXPECT_TRUE(box(*form, name)->link().dataField().isEmpty()) << name.toStdString();
    }
    // The registration here comes from the posted sheet. The employee master would give the
    // registered value.
    EXPECT_EQ(form->findChild<platform::ui::DbComboBox *>(QStringLiteral("DBComboBoxLBS"))->currentText(),
              Unregistered);
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    EXPECT_FALSE(form->BitBtn5->isEnabled());
    EXPECT_FALSE(form->BPButton->isEnabled());
    EXPECT_FALSE(form->Verwerk1->isEnabled());
    EXPECT_TRUE(form->BitBtn23->isEnabled());
    // The tabs are hidden and not merely disabled. TabSheet23, checked below, stays available for
    // looking at posted figures.
    for (QWidget *tab : {form->TabSheet2, form->TabSheet13, form->TabSheet10, form->TabSheet3,
                         form->TabSheet12, form->TabSheet11, form->TabSheet22, form->TabSheet39})
        EXPECT_FALSE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(tab)));
    EXPECT_TRUE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->TabSheet23)));
    EXPECT_EQ(form->Panel8->palette().color(QPalette::Window), QColor(Qt::red));

    form->SpeedButton35->click();
    EXPECT_EQ(shown(*form), "4 2 42");
    // The step from period 4 reaches the current period 5, which is shown from the live sheet and
    // ends browsing.
    form->VolgendePeriode->trigger();
    expectLive(*form);
    EXPECT_EQ(form->EditNommer->text(), QStringLiteral("2"));
    // Compared as a number, so the display format of the quantity does not matter. The 7 is the
    // edit posted when browsing began.
    EXPECT_EQ(form->EditHoev[0]->text().toDouble(), 7.0);
    EXPECT_EQ(d.Table6.fieldByName(QStringLiteral("Periodenr")).asInteger(), 5);
    EXPECT_NE(form->Panel8->palette().color(QPalette::Window), QColor(Qt::red));
    // The registrations now come from the employee master.
    for (const char *name : {"DBComboBoxLBS", "DBComboBoxWVF", "DBComboBoxVakbond"}) {
        auto *choice = form->findChild<platform::ui::DbComboBox *>(QString::fromUtf8(name));
        EXPECT_EQ(choice->link().dataSource(), form->DataSource12) << name;
        EXPECT_EQ(choice->currentText(), Registered) << name;
    }
    // The master table has to stand on the same employee, or the combo boxes would show another
    // person's registrations.
    EXPECT_EQ(d.Table12.fieldByName(QStringLiteral("Nommer")).asInteger(), 2);
}

// Employee 3 has a posted sheet in period 4 only: periods 3 and 2 show the period with no one's
// figures (not the period's first posted sheet), and the way back still follows employee 3.
TEST_F(PostedBrowsing, AnEmployeeWithoutASheetInThePeriodIsShownAbsent)
{
    postedPeriods();
    addEmployee(3, QStringLiteral("Drie"));
    posted(4, 3);
    auto form = create();
    ASSERT_TRUE(Formdata->Table16.locate({QStringLiteral("Nommer")}, {3}));
    form->SpeedButton36->click();
    EXPECT_EQ(shown(*form), "4 3 43");
    form->SpeedButton36->click(); // the period shown, no employee's figures
    EXPECT_EQ(shown(*form), "3  ");
    EXPECT_TRUE(data::shellState.ShowPreviousPeriod);
    // The employee box is already empty at this point, so the number to look for cannot be taken
    // from the screen; the form has to remember employee 3 across the blank periods.
    form->SpeedButton36->click(); // period 2: still none
    EXPECT_EQ(shown(*form), "2  ");
    // Two steps lead from period 2 through the blank period 3 to period 4, where the sheet with
    // quantity 43 is found again.
    form->SpeedButton35->click();
    form->SpeedButton35->click();
    EXPECT_EQ(shown(*form), "4 3 43");
    form->SpeedButton35->click();
    expectLive(*form);
    EXPECT_EQ(form->EditNommer->text(), QStringLiteral("3"));
    // After passing through periods without a sheet, the data source must end up enabled for the
    // live sheet.
    EXPECT_TRUE(form->DataSource16->enabled());
}

TEST_F(PostedBrowsing, ClosingWhileBrowsingLeavesThePaySheetBound)
{
    postedPeriods();
    auto form = create();
    form->SpeedButton36->click();
    ASSERT_TRUE(data::shellState.ShowPreviousPeriod);
    // Closes the form without stepping forward first, so closing itself has to end browsing. Flag
    // and tables outlive the form; left as they were, the next form would start with browsing
    // marked as active and Table3 still read-only.
    form->done(QDialog::Rejected);
    EXPECT_FALSE(data::shellState.ShowPreviousPeriod);
    EXPECT_EQ(form->DataSource16->dataSet(), &Formdata->Table16);
    EXPECT_FALSE(Formdata->Table3.readOnly());
    // Unlike a return by stepping forward, where this is not checked, closing is also expected to
    // leave the posted table closed.
    EXPECT_FALSE(Formdata->Table3.active());
}
