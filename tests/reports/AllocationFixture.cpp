/*
 * Builds the tables that the labour-allocation tests start from, reads the results back, and
 * drives the windows in between. Rows go in and come out through table objects opened for the one
 * call, apart from those of the application, so a test sees what is stored in the folder and not
 * what a window has in memory. A test first fills the payroll, then has an AllocationWindowHooks
 * object alive, and then calls runAllocationWindow, whose path from the main window through the
 * pay sheet depends on the hooks being installed. The hooks are static state shared with the
 * application and are put back on destruction.
 */
#include "AllocationFixture.h"

#include "StartUp.h"

#include "reports/forms/ToedeelForm.h"

#include "shell/forms/Main.h"

#include "platform/db/Table.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/testing/TestSeam.h"

#include <gtest/gtest.h>

using platform::db::Table;

namespace reports::testing {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

// Keeps a reference to the payroll, which must outlive this object. Without seeding, nothing is
// written at all.
AllocationPayroll::AllocationPayroll(fixture::OpenPayroll &payroll, bool seeded) : open(payroll)
{
    if (!seeded)
        return;
    struct Employee
    {
        int number;
        const char *group, *status;
        double money, inKind;
        const char *department;
    };
    const Employee employees[] = {
        {1, "Span A", "Betaal", 600, 400, "Oes"},   {2, "Span A", "Betaal", 100, 0, "Oes"},
        {3, "Span B", "Betaal nie", 300, 0, "Pak"}, {4, "Span A", "Betaal", 200, 0, "Pak"},
        {5, "Span A", "Betaal", 50, 0, "Oes"},
    };
    for (const Employee &e : employees) {
        addRow(text("BSTAAT.DB"), {{text("Nommer"), e.number},
                                   {text("Naam"), text("Werker %1").arg(e.number)},
                                   {text("Werkspan"), text(e.group)},
                                   {text("Betaal"), text(e.status)},
                                   {text("Hoev1"), 1},
                                   {text("Tarief1"), e.money},
                                   {text("Hoev2"), e.inKind != 0 ? QVariant(1) : QVariant()},
                                   {text("Tarief2"), e.inKind != 0 ? QVariant(e.inKind) : QVariant()}});
        addRow(text("AANSTEL.DB"), {{text("Nommer"), e.number},
                                    {text("Van & voorletters"), text("Werker %1").arg(e.number)},
                                    {text("Departement"), text(e.department)}});
    }
    // An empty last value leaves Toegedeel null. Employee 5's "blok 1" differs from the project
    // "Blok 1" in case alone and has quantity 0.
    const AllocationRow rows[] = {
        {1, text("Blok 1"), text("Pluk"), 3, {}},   {1, text("Blok 2"), text("Snoei"), 1, {}},
        {2, text("Blok 1"), text("Pluk"), 1, {}},   {2, text("Blok 2"), text("Pluk"), 1, {}},
        {2, text("Blok 2"), text("Snoei"), 1, {}},  {3, text("Blok 1"), text("Pluk"), 2, 7.0},
        {5, text("blok 1"), text("Pluk"), 0, 10.0},
    };
    for (const AllocationRow &r : rows)
        addRow(text("ToeDet.DB"), {{text("Persoon"), r.person},
                                   {text("Projek"), r.project},
                                   {text("Aktiwiteit"), r.activity},
                                   {text("Hoev"), r.quantity},
                                   {text("Toegedeel"), r.allocated}});
    for (int n = 1; n <= 3; ++n)
        addRow(text("ATProjek.DB"), {{text("Nr"), n}, {text("Projek"), text("Blok %1").arg(n)}});
    addRow(text("ATAktiw.DB"), {{text("Nr"), 1}, {text("Aktiwiteit"), text("Pluk")}});
    addRow(text("ATAktiw.DB"), {{text("Nr"), 2}, {text("Aktiwiteit"), text("Snoei")}});
    // The department list belongs to the program folder, so the overload that names the folder is
    // used.
    for (const char *d : {"Oes", "Pak"})
        addRow(open.home(), text("Dept.DB"), {{text("Departement"), text(d)}});
}

// An invalid value is skipped and the field stays as append() left it, which is how callers ask
// for a null. The row is stored by the post() at the end.
void AllocationPayroll::addRow(const QString &folder, const QString &table,
                               const QList<std::pair<QString, QVariant>> &values)
{
    Table t(folder, table);
    t.open();
    t.append();
    for (const auto &[field, value] : values)
        if (value.isValid())
            t.fieldByName(field).setValue(value);
    t.post();
}

void AllocationPayroll::addRow(const QString &table, const QList<std::pair<QString, QVariant>> &values)
{
    addRow(open.folder(), table, values);
}

// Writes the pay sheet only. An employee who needs a department also needs a row in AANSTEL.DB,
// which the caller adds. An empty work group is left unset.
void AllocationPayroll::addEmployee(int number, const QString &workGroup, double earnings,
                                    const QString &status)
{
    addRow(text("BSTAAT.DB"), {{text("Nommer"), number},
                               {text("Naam"), text("Werker %1").arg(number)},
                               {text("Werkspan"), workGroup.isEmpty() ? QVariant() : QVariant(workGroup)},
                               {text("Betaal"), status},
                               {text("Hoev1"), 1},
                               {text("Tarief1"), earnings}});
}

// Changes the first record of the company table and adds none. Unlike addRow, an invalid value
// here empties the field, because the record may already hold one.
void AllocationPayroll::setCompany(const QList<std::pair<QString, QVariant>> &values)
{
    Table company(open.folder(), text("FIRMA.DB"));
    company.open();
    company.first();
    company.edit();
    for (const auto &[field, value] : values) {
        if (value.isValid())
            company.fieldByName(field).setValue(value);
        else
            company.fieldByName(field).clear();
    }
    company.post();
}

// Toegedeel is returned as a variant, so a row that was never allocated stays distinct from one
// allocated 0.
std::vector<AllocationRow> AllocationPayroll::rows() const
{
    Table t(open.folder(), text("ToeDet.DB"));
    t.open();
    std::vector<AllocationRow> list;
    for (t.first(); !t.eof(); t.next())
        list.push_back({t.fieldByName(text("Persoon")).asInteger(), t.fieldByName(text("Projek")).asString(),
                        t.fieldByName(text("Aktiwiteit")).asString(), t.fieldByName(text("Hoev")).asFloat(),
                        t.fieldByName(text("Toegedeel")).value()});
    return list;
}

std::pair<double, double> AllocationPayroll::totals(const QString &folder, const QString &table,
                                                    const QString &nameField, const QString &name) const
{
    Table t(folder, table);
    t.open();
    // A missing name is reported as a failure, but the function still returns a pair; ASSERT is
    // not possible in a function with a return value.
    EXPECT_TRUE(t.locate({nameField}, {name})) << name.toStdString();
    return {t.fieldByName(text("Hoev")).asFloat(), t.fieldByName(text("Bedrag")).asFloat()};
}

std::pair<double, double> AllocationPayroll::project(const QString &name) const
{
    return totals(open.folder(), text("ATProjek.DB"), text("Projek"), name);
}

std::pair<double, double> AllocationPayroll::activity(const QString &name) const
{
    return totals(open.folder(), text("ATAktiw.DB"), text("Aktiwiteit"), name);
}

std::pair<double, double> AllocationPayroll::department(const QString &name) const
{
    return totals(open.home(), text("Dept.DB"), text("Departement"), name);
}

// Both statics are saved in the initialiser list, before the body replaces them. Only the pay
// sheet's opener is exchanged; the other openers in payrollScreenForms stay as they were.
AllocationWindowHooks::AllocationWindowHooks()
    : savedForms_(shell::payrollScreenForms), savedHook_(TFormbstaat::showLabourAllocation)
{
    shell::payrollScreenForms.paySheet = [](QWidget *parent, const QString &name) {
        paysheet::showPaySheet(parent, name);
    };
    installLabourAllocation();
}

AllocationWindowHooks::~AllocationWindowHooks()
{
    shell::payrollScreenForms = savedForms_;
    TFormbstaat::showLabourAllocation = savedHook_;
}

bool runAllocationWindow(fixture::OpenPayroll &open, platform::ui::ScriptedUi &ui,
                         const std::function<void(TFormToedeel &)> &during, bool keepTranscript)
{
    bool shown = false;
    // Both handlers are registered before the first click, because the windows open one inside the
    // other: the main window's button opens the pay sheet, whose handler starts the menu item,
    // which opens this window.
    ui.onForm(text("FormToedeel"), [&](QDialog &form) {
        shown = true;
        // Drops the lines of the windows passed on the way, so `during` can compare the transcript
        // with its own messages alone.
        if (!keepTranscript)
            ui.clearTranscript();
        during(static_cast<TFormToedeel &>(form));
    });
    ui.onForm(text("TFormbstaat"), [&](QDialog &screen) {
        // The menu item has a different object name in each language.
        const bool english = platform::ui::english();
        EXPECT_TRUE(static_cast<TFormbstaat &>(screen).runMenuItem(
            text(english ? "Costing1" : "DoenArbeidtoedeling1")));
        // Leaves the pay sheet after the menu command has returned, that is, when the allocation
        // window is done.
        platform::ui::click(screen, text("BitBtn1"));
    });
    EXPECT_TRUE(platform::ui::click(*open.main, text("LoneButton")));
    return shown;
}

} // namespace reports::testing
