/*
 * Lets a test work the first clock screen as a user reaches it, from the main window of an open
 * payroll. The constructor keeps the program-wide hooks for opening screens and for today's date
 * and puts its own in place; the destructor puts them back. Between the two, a test first stores
 * rows and settings with the helpers, then calls run to press the clock button and act inside the
 * form, and finally reads the stored result back. The helpers open their own table or settings
 * object for each call, so they share no cursor with the screen; punches go to the home folder,
 * the other rows to the payroll folder.
 */
#include "ClockScreenFixture.h"

#include "ClockFixture.h"

#include "StartUp.h"

#include "paysheet/forms/Bstate.h"
#include "shell/forms/Main.h"

#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"

namespace attendance::testing {

namespace {

// One slot for the whole process, unlike the two values kept in the object. ClockScreen objects
// must therefore not overlap: a second one made before the first is gone would store the already
// replaced hook here.
TFormbstaat::Command savedShow3800P;

} // namespace

// The member initialisers copy the screen hooks and the date function before the body replaces
// them, so the destructor gets the values from before this object.
ClockScreen::ClockScreen(const fixture::OpenPayrollOptions &options)
    : open(options), savedForms_(shell::payrollScreenForms), savedToday_(TForm3800P::today)
{
    platform::core::RegionalSettings::setCurrent({});
    // Must be read before installClockScreens, so that what is put back is the state before the
    // installation.
    savedShow3800P = TFormbstaat::show3800P;
    installClockScreens();
    // Set after the installation so that this function is the one that stays in force; it opens
    // the real pay sheet.
    shell::payrollScreenForms.paySheet = [](QWidget *parent, const QString &payrollName) {
        paysheet::showPaySheet(parent, payrollName);
    };
    // With a fixed day, results that depend on today come out the same whenever the tests run.
    TForm3800P::today = [] { return kToday; };
}

// The hooks are static, so without this they would stay replaced for later tests. The body runs
// before the members are destroyed, so the hooks are already back when the payroll and the
// scripted answers go.
ClockScreen::~ClockScreen()
{
    shell::payrollScreenForms = savedForms_;
    TFormbstaat::show3800P = savedShow3800P;
    TForm3800P::today = savedToday_;
}

bool ClockScreen::run(const std::function<void(TForm3800P &)> &during)
{
    bool reached = false;
    // The handler has to be registered before the click that makes the form appear. It writes to a
    // local variable that is read right after the click, so the form must have come and gone by
    // the time click returns.
    ui.onForm(QStringLiteral("TForm3800P"), [&](QDialog &form) {
        reached = true;
        // The cast is unchecked and rests on the handler being registered for the name TForm3800P.
        during(static_cast<TForm3800P &>(form));
        // The test may have closed the form itself, for example through one of its buttons;
        // closing it again would then be wrong.
        if (form.isVisible())
            platform::ui::closeFromTitleBar(form);
    });
    platform::ui::click(*open.main, QStringLiteral("SpeedButton9"));
    return reached;
}

void ClockScreen::addEmployee(int nommer, const QString &naam, const QString &magneetnr,
                              const QString &werkspan)
{
    platform::db::Table t(open.folder(), QStringLiteral("BSTAAT.DB"));
    t.open();
    t.append();
    t.fieldByName(QStringLiteral("Nommer")).setAsInteger(nommer);
    t.fieldByName(QStringLiteral("Naam")).setAsString(naam);
    t.fieldByName(QStringLiteral("Magneetnr")).setAsString(magneetnr);
    t.fieldByName(QStringLiteral("Werkspan")).setAsString(werkspan);
    t.post();
}

void ClockScreen::addWorkGroup(const QString &name)
{
    platform::db::Table t(open.folder(), QStringLiteral("WSPAN.DB"));
    t.open();
    t.append();
    t.fieldByName(QStringLiteral("Werkspan")).setAsString(name);
    t.post();
}

// Sets the period number in the company record and adds the matching rows to PERIODES. Rows are
// appended without a look at what is there, so a second call on the same payroll adds periods from
// 1 upwards again. With inPeriodTable false the rows stop one short; for period 1 that means no
// row is added.
void ClockScreen::setPeriod(int period, const QDate &begin, const QDate &end, bool inPeriodTable)
{
    {
        platform::db::Table firma(open.folder(), QStringLiteral("FIRMA.DB"));
        firma.open();
        firma.first();
        firma.edit();
        firma.fieldByName(QStringLiteral("Periode")).setAsInteger(period);
        firma.post();
    }
    platform::db::Table periods(open.folder(), QStringLiteral("PERIODES.DB"));
    periods.open();
    // The periods before it, so that the table is not empty and no period 1 is made.
    for (int p = 1; p <= period; ++p) {
        if (p == period && !inPeriodTable)
            break;
        periods.append();
        periods.fieldByName(QStringLiteral("Periodenr")).setAsInteger(p);
        // Earlier periods are whole months counted back from begin. For period 3 from 1 to 31
        // March, period 1 runs from 1 to 31 January and period 2 from 1 to 28 February, where the
        // end is the next period's begin less one day.
        periods.fieldByName(QStringLiteral("Begindatum"))
            .setAsDate(p == period ? begin : begin.addMonths(p - period));
        periods.fieldByName(QStringLiteral("Einddatum"))
            .setAsDate(p == period ? end : begin.addMonths(p - period + 1).addDays(-1));
        periods.fieldByName(QStringLiteral("Opdateer")).setAsString(QStringLiteral("NEE"));
        periods.post();
    }
}

// Writes the dates in the company record and leaves PERIODES alone, so a test can make the two
// disagree.
void ClockScreen::setCompanyDates(const QDate &begin, const QDate &end)
{
    platform::db::Table firma(open.folder(), QStringLiteral("FIRMA.DB"));
    firma.open();
    firma.first();
    firma.edit();
    firma.fieldByName(QStringLiteral("BPerDatum")).setAsDate(begin);
    firma.fieldByName(QStringLiteral("EPerDatum")).setAsDate(end);
    firma.post();
}

void ClockScreen::addPunch(const QString &magneetnr, const QDate &day, const QTime &time,
                           const QString &status, const QString &naam)
{
    appendPunch(open.home(), magneetnr, day, time, status, naam);
}

void ClockScreen::addDetail(int nommer, const QDate &day, const QTime &time, const QString &status)
{
    platform::db::Table t(open.folder(), QStringLiteral("Klokdetail.db"));
    t.open();
    t.append();
    t.fieldByName(QStringLiteral("No")).setAsInteger(nommer);
    t.fieldByName(QStringLiteral("Datum")).setAsDate(day);
    t.fieldByName(QStringLiteral("Tyd")).setAsTime(time);
    t.fieldByName(QStringLiteral("Status")).setAsString(status);
    t.post();
}

QVariant ClockScreen::company(const QString &field) const
{
    platform::db::Table t(open.folder(), QStringLiteral("FIRMA.DB"));
    t.open();
    t.first();
    return t.fieldByName(field).value();
}

// A row reads like "No=1 Status=IN", with the fields in the order asked for and the rows in the
// table's order.
QStringList ClockScreen::rows(const QString &folder, const QString &table, const QStringList &fields) const
{
    platform::db::Table t(folder, table);
    t.open();
    QStringList out;
    for (t.first(); !t.eof(); t.next()) {
        QStringList values;
        for (const QString &field : fields)
            values << field + QLatin1Char('=') + t.fieldByName(field).asString();
        out << values.join(QLatin1Char(' '));
    }
    return out;
}

QString ClockScreen::setting(const QString &folder, const QString &file, const QString &section,
                             const QString &key) const
{
    const platform::ini::IniFile ini(platform::core::joinPath(folder, file));
    // The key is looked for first because an empty value and a missing key would otherwise read
    // the same.
    return ini.keyExists(section, key) ? ini.readString(section, key) : QStringLiteral("<none>");
}

void ClockScreen::writeSetting(const QString &folder, const QString &file, const QString &section,
                               const QString &key, const QString &value) const
{
    platform::ini::IniFile(platform::core::joinPath(folder, file)).writeString(section, key, value);
}

QVariantList shown(platform::db::Dataset &dataset, const QString &field)
{
    QVariantList values;
    if (!dataset.active())
        return values;
    // Record numbers count from 1, so a cursor on record 4 is put back by going to the first and
    // moving on 3. A dataset that is not open gives an empty list and is left untouched.
    const int at = dataset.recNo();
    for (dataset.first(); !dataset.eof(); dataset.next())
        values << dataset.fieldByName(field).value();
    dataset.first();
    if (at > 1)
        dataset.moveBy(at - 1);
    return values;
}

} // namespace attendance::testing
