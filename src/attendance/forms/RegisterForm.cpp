/*
 * Runs the attendance register dialog over six tables of the payroll folder. The constructor lays
 * out five tabs, binds the grids to data sources and ends with FormShow, which links and opens the
 * tables and reads the settings; FormClose saves the settings and closes the tables. Data moves on
 * by button: the week template fills the period calendar, the calendar fills the employees' dated
 * rows, and these are carried to the pay sheet as hours or leave. BSTable is the master of
 * InleesTable, so the selected employee decides which dates are shown. The hours-per-day box feeds
 * the computed hours and the carries.
 */
#include "attendance/forms/RegisterForm.h"

#include "attendance/forms/HandFormParts.h"

#include "attendance/logic/AttendanceRegister.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Seam.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using platform::ui::GridColumn;
using platform::ui::NavButton;
using namespace attendance::parts;

namespace {

// A number shown with the decimals given, empty when empty.
std::function<QString(const QVariant &)> shown(int decimals)
{
    // A null or invalid value shows as nothing, while a stored zero still shows as a number, so
    // the clerk can tell missing from zero.
    return [decimals](const QVariant &v) {
        return v.isNull() || !v.isValid() ? QString() : platform::core::formatFixed(v.toDouble(), decimals);
    };
}

// With the default of -1 no display function is set and the column keeps the grid's own form; 0 or
// more installs one, as with ASV and its 1 decimal.
GridColumn readOnly(const char *field, const char *title, int width, int decimals = -1)
{
    GridColumn c{QLatin1String(field), QString::fromUtf8(title), width, true};
    if (decimals >= 0)
        c.display = shown(decimals);
    return c;
}

GridColumn editable(const char *field, const char *title, int width)
{
    return {QLatin1String(field), QString::fromUtf8(title), width};
}

// A question with Yes and No as a warning; true on Yes.
bool warned(const QString &text)
{
    return platform::ui::ask({platform::ui::MessageKind::Warning, text, {}, platform::ui::Buttons::YesNo}) ==
           platform::ui::Answer::Yes;
}

bool confirmed(const QString &text)
{
    return platform::ui::ask(
               {platform::ui::MessageKind::Confirmation, text, {}, platform::ui::Buttons::YesNo}) ==
           platform::ui::Answer::Yes;
}

} // namespace

TRegisterForm::TRegisterForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RegisterForm"));
    setWindowTitle(QStringLiteral("Bywoningsregister"));
    setFixedSize(960, 640);

    // The sources are bound to member tables that are still unnamed and closed; the grids attach
    // to them below and FormShow opens the tables last.
    DSWeek = new platform::db::DataSource(&WeekTable, this);
    DSRegPer = new platform::db::DataSource(&RegPerTable, this);
    DSBS = new platform::db::DataSource(&BSTable, this);
    DSInlees = new platform::db::DataSource(&InleesTable, this);

    Label1 = label(this, "Label1", QString(), {8, 8, 944, 20}, true);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    PageControl1->setGeometry(8, 32, 944, 560);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("Voltooi"), {852, 602, 100, 30});
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // The two arrays run in step: entry p gives the title and the member that becomes TabSheet p +
    // 1. The members have to be set here, before the grids and buttons below take them as parents.
    const char *pages[] = {"Verlof", "Register", "Periode Opstelling", "Week Opstelling", "Hulp"};
    QWidget **sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5};
    for (int p = 0; p < 5; ++p) {
        *sheets[p] = new QWidget;
        (*sheets[p])->setObjectName(QStringLiteral("TabSheet%1").arg(p + 1));
        PageControl1->addTab(*sheets[p], QLatin1String(pages[p]));
    }

    // "Verlof".
    DBGrid1 = grid(TabSheet1, "DBGrid1", DSBS,
                   {readOnly("Nommer", "Nommer", 68), readOnly("Naam", "Naam", 170),
                    readOnly("UreGewerk", "UreGewerk", 86), readOnly("Afwesig", "Afwesig", 64),
                    readOnly("BV", "BV", 56), readOnly("OV", "OV", 56), readOnly("SV", "SV", 56),
                    readOnly("MV", "MV", 56), editable("Opmerking", "Opmerking", 290)},
                   {8, 8, 924, 170});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Button5 = button(TabSheet1, "Button5", QStringLiteral("Reset"), {8, 186, 120, 28});
    Button5->setToolTip(QStringLiteral("Maak die verlof syfers nul."));
    Button4 = button(TabSheet1, "Button4", QStringLiteral("Dra oor na verlof by SPOED"), {136, 186, 220, 28});
    DBNavigator1 = navigator(TabSheet1, "DBNavigator1", DSInlees,
                             {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                              NavButton::Post, NavButton::Cancel},
                             {368, 188, 180, 26});
    // Shows the same rows as DBGrid4 through DSInlees: leave and its reason are entered here, the
    // times of the day there.
    DBGrid2 = grid(TabSheet1, "DBGrid2", DSInlees,
                   {editable("Datum", "Datum", 86), readOnly("Normale Ure", "Norm Ure", 70, 2),
                    readOnly("UreGewerk", "Gewerk", 70, 2), readOnly("ASV", "ASV", 60, 1),
                    editable("BV", "BV", 56), editable("OV", "OV", 56), editable("SV", "SV", 56),
                    editable("MV", "MV", 56), editable("Opmerking", "Rede vir afwesigheid", 360)},
                   {8, 222, 924, 222});
    Label2 = label(
        TabSheet1, "Label2",
        QStringLiteral("Verlof hier bereken en gedoen word oorgedra na Spoedinskrywings se verlof bladsy "
                       "waarna dit gepos word na die permanente verlof legger saam met die POS van lone."),
        {8, 450, 924, 36}, true);
    Label3 = label(TabSheet1, "Label3",
                   QStringLiteral("Wanneer daar op hierdie blasy gepos word, word die verlof bladsy by "
                                  "spoedinskrywings in die betaallegger outomaties ge-aktiveer."),
                   {8, 488, 924, 36}, true);

    // "Register".
    DBGrid3 =
        grid(TabSheet2, "DBGrid3", DSBS,
             {readOnly("Nommer", "Nommer", 68), readOnly("Naam", "Naam", 220), readOnly("Hoev1", "Hoev1", 70),
              readOnly("Hoev2", "Hoev2", 70), readOnly("Hoev3", "Hoev3", 70), readOnly("Hoev5", "Hoev5", 70),
              readOnly("UreGewerk", "UreGewerk", 86)},
             {8, 8, 924, 150});
    // DBGrid3 and DBGrid1 share DSBS, so choosing an employee on one tab also moves the other and,
    // through the master link, both grids of dates.
    DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    Label4 =
        label(TabSheet2, "Label4",
              QStringLiteral("Hoev1 : Normale Uurloon (Uurloon) ; Hoev2 : Normale Oortyd uurloon (Oortyd) ; "
                             "Hoev3 : Dubbel uurloon ( UurX2) ; Hoev5 : Dubbel dagloon (DagX2)"),
              {8, 164, 924, 20});
    DBNavigator2 = navigator(TabSheet2, "DBNavigator2", DSInlees,
                             {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                              NavButton::Insert, NavButton::Delete, NavButton::Post, NavButton::Cancel},
                             {8, 190, 240, 26});
    Button2 = button(TabSheet2, "Button2", QStringLiteral("Skep register vir elk volgens periode opstelling"),
                     {256, 188, 330, 28});
    Button6 = button(TabSheet2, "Button6", QStringLiteral("Register"), {594, 188, 110, 28});
    Button3 = button(TabSheet2, "Button3", QStringLiteral("Dra oor na betaalstate"), {712, 188, 220, 28});
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    // What these print is not settled: shown, without an action.
    PopupMenu1->addAction(QStringLiteral("Bywoningsregister verslag"))->setEnabled(false);
    PopupMenu1->addAction(QStringLiteral("Skoon bywoningsregister"))->setEnabled(false);
    connect(Button6, &QPushButton::clicked, this,
            [this] { PopupMenu1->popup(Button6->mapToGlobal(QPoint(0, Button6->height()))); });
    // Field names must match the table exactly, including their uneven spaces: Oortyd0 and Oortyd3
    // are written together, "Oortyd 1" and "Oortyd 2" apart. The titles follow the legend in
    // Label4, so Oortyd0 stands under Uurloon.
    DBGrid4 = grid(TabSheet2, "DBGrid4", DSInlees,
                   {editable("Datum", "Datum", 86), editable("Begin1", "Begin1", 62),
                    editable("Eind1", "Eind1", 62), editable("Begin2", "Begin2", 62),
                    editable("Eind2", "Eind2", 62), editable("Begin3", "Begin3", 62),
                    editable("Eind3", "Eind3", 62), readOnly("Normale Ure", "Norm Ure", 64, 2),
                    readOnly("UreGewerk", "Gewerk", 64, 2), readOnly("Oortyd0", "Uurloon", 64, 2),
                    readOnly("Oortyd 1", "Oortyd", 64, 2), readOnly("Oortyd 2", "UurX2", 64, 2),
                    readOnly("Oortyd3", "DagX2", 64, 2)},
                   {8, 224, 924, 300});

    // "Periode Opstelling".
    Button1 = button(TabSheet3, "Button1", QStringLiteral("Voer huidige periode in"), {8, 8, 200, 28});
    Label5 = label(TabSheet3, "Label5",
                   QStringLiteral("Merk spesiale oortyd (Sondae en vakansiedae) met 'n -1 as Normale Ure"),
                   {220, 14, 700, 20});
    // Normale Ure is editable in this grid alone, because the calendar is where a Sunday or
    // holiday gets its -1 mark.
    DBGrid5 = grid(TabSheet3, "DBGrid5", DSRegPer,
                   {editable("Datum", "Datum", 90), editable("Dag", "Dag", 110),
                    editable("Normale Ure", "Normale Ure", 90), editable("Begin1", "Begin1", 70),
                    editable("Eind1", "Eind1", 70), editable("Begin2", "Begin2", 70),
                    editable("Eind2", "Eind2", 70)},
                   {8, 44, 620, 480});

    // "Week Opstelling".
    Label6 =
        label(TabSheet4, "Label6", QStringLiteral("Gemiddelde Normale werksure per dag"), {8, 12, 260, 20});
    Edit1 = named(new QLineEdit(QStringLiteral("9"), TabSheet4), "Edit1");
    Edit1->setGeometry(272, 8, 80, 24);
    Label7 = label(
        TabSheet4, "Label7",
        QStringLiteral("Op Sondae sal die normale ure gelyk aan -1 wees.  DIE TABEL MOET SLEGS VIR EEN WEEK "
                       "VOLTOOI WORD."),
        {8, 40, 924, 20});
    CheckBox1 = named(
        new QCheckBox(QString::fromUtf8("Verlof ure moet na verlof dae omgeskakel word vir die verlof lêer"),
                      TabSheet4),
        "CheckBox1");
    CheckBox1->setGeometry(8, 66, 600, 24);
    CheckBox1->setChecked(true);
    DBGrid6 = grid(TabSheet4, "DBGrid6", DSWeek,
                   {editable("Dag", "Dag", 110), editable("Begin1", "Begin1", 70),
                    editable("Eind1", "Eind1", 70), editable("Begin2", "Begin2", 70),
                    editable("Eind2", "Eind2", 70), readOnly("Norm", "Norm", 70, 2)},
                   {8, 98, 500, 230});

    // "Hulp".
    Memo1 = named(new QPlainTextEdit(TabSheet5), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setGeometry(8, 8, 924, 516);

    // The handlers run inside handleErrors so that an exception does not travel up through Qt's
    // event loop. The lambda copies the member pointer, as this array ends with the constructor.
    const std::pair<QPushButton *, void (TRegisterForm::*)()> commands[] = {
        {Button1, &TRegisterForm::Button1Click},
        {Button2, &TRegisterForm::Button2Click},
        {Button3, &TRegisterForm::Button3Click},
        {Button4, &TRegisterForm::Button4Click},
        {Button5, &TRegisterForm::Button5Click}};
    for (const auto &[b, handler] : commands)
        connect(b, &QPushButton::clicked, this,
                [this, handler] { platform::ui::handleErrors([&] { (this->*handler)(); }); });

    // Runs once, from here: it also connects Edit1, and a second call would connect it twice.
    FormShow();
}

TRegisterForm::~TRegisterForm()
{
    // Covers a form destroyed without going through done; after done the closed_ flag makes this
    // return at once.
    FormClose();
}

// QDialog's accept and reject both end here, so finishing and cancelling alike save the settings
// and close the tables before the dialog ends.
void TRegisterForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// Text that is no number counts as 0 for the computed hours and Button3Click; Button4Click parses
// the box itself, so that it can refuse such text.
double TRegisterForm::hoursPerDay() const
{
    return attendance::registerHoursPerDay(Edit1->text()).value_or(0.0);
}

void TRegisterForm::FormShow()
{
    PageControl1->setCurrentWidget(TabSheet2);
    // Kept for the life of the form, so FormClose writes to the same VERWERK.INI that is read
    // here.
    folder_ = Formdata->payrollFolder();
    // The order is folder and names first, then the added fields, index and link, then opening. An
    // exception skips what is left of the block, so the period label may stay empty.
    platform::ui::handleErrors([this] {
        const std::pair<platform::db::Table *, const char *> tables[] = {
            {&WeekTable, "RegWeek.db"}, {&RegPerTable, "RegPeriode.db"}, {&FirmaTable, "Firma.db"},
            {&PerTable, "Periodes.db"}, {&BSTable, "BStaat.db"},         {&InleesTable, "RegInlees.db"}};
        for (const auto &[table, file] : tables) {
            table->setDatabaseName(folder_);
            table->setTableName(QLatin1String(file));
        }
        attendance::addWeekNorm(WeekTable);
        InleesTable.setIndexName(QStringLiteral("No"));
        // Limits InleesTable to the rows whose No equals Nommer of the current BSTable row: on
        // employee 12 the rows with No 12 are seen.
        InleesTable.setMasterLink(&BSTable, {QStringLiteral("Nommer")}, {QStringLiteral("No")});
        // Passes a function rather than a number, so the hours are computed with what the box
        // holds at that moment.
        attendance::addRegisterHours(InleesTable, [this] { return hoursPerDay(); });
        // BSTable is opened before InleesTable, its detail, and the week template is seeded as
        // soon as WeekTable is open.
        for (const auto &[table, file] : tables) {
            table->open();
            if (table == &WeekTable)
                attendance::seedWeekTemplate(WeekTable);
        }
        FirmaTable.first();
        const QVariant period = FirmaTable.fieldByName(QStringLiteral("Periode")).value();
        // findKey also moves PerTable to the period, from which the two dates are then read. A
        // null or unknown period leaves Label1 empty.
        if (!period.isNull() && PerTable.findKey({period}))
            Label1->setText(
                QStringLiteral("Huidige periode : ") + period.toString() + QStringLiteral(" - ") +
                platform::core::formatShortDate(PerTable.fieldByName(QStringLiteral("Begindatum")).asDate()) +
                QStringLiteral(" tot ") +
                platform::core::formatShortDate(PerTable.fieldByName(QStringLiteral("Einddatum")).asDate()));
    });
    const platform::ini::IniFile ini(platform::core::joinPath(folder_, QStringLiteral("VERWERK.INI")));
    Edit1->setText(
        ini.readString(QStringLiteral("REGISTER"), QStringLiteral("UREPERDAG"), QStringLiteral("9")));
    CheckBox1->setChecked(ini.readBool(QStringLiteral("REGISTER"), QStringLiteral("OMSKAKEL"), true));
    // The hours follow the box as it is typed.
    connect(Edit1, &QLineEdit::textChanged, this, [this] {
        platform::ui::handleErrors([this] {
            // The table may be closed if an earlier step of FormShow failed; the refresh is
            // skipped then.
            if (InleesTable.active())
                InleesTable.refresh();
        });
    });

    Memo1->clear();
    const QString help =
        platform::core::findEntryNoCase(platform::core::programFolder(), QStringLiteral("Register.hlp"));
    QFile helpFile(help);
    // A name not found and a file that cannot be opened end in the same message. The text is
    // converted from Windows-1252 so that accented letters come out right.
    if (!help.isEmpty() && helpFile.open(QIODevice::ReadOnly))
        Memo1->setPlainText(platform::core::fromWindows1252(helpFile.readAll()));
    else
        platform::ui::showMessage(QString::fromUtf8("Hulplêer kan nie gevind word nie!"));
}

void TRegisterForm::FormClose()
{
    if (closed_)
        return;
    // Set before the work, so a failure while saving or closing is not followed by a second
    // attempt from the destructor.
    closed_ = true;
    platform::ui::handleErrors([this] {
        platform::ini::IniFile ini(platform::core::joinPath(folder_, QStringLiteral("VERWERK.INI")));
        ini.writeString(QStringLiteral("REGISTER"), QStringLiteral("UREPERDAG"), Edit1->text());
        ini.writeBool(QStringLiteral("REGISTER"), QStringLiteral("OMSKAKEL"), CheckBox1->isChecked());
    });
    // The reverse of the opening order, so the detail closes before its master. A separate try for
    // each table keeps one failure from leaving the others open.
    for (platform::db::Table *t :
         {&InleesTable, &BSTable, &PerTable, &FirmaTable, &RegPerTable, &WeekTable}) {
        try {
            t->close();
        } catch (...) { // a table that will not close is closed with the payroll
        }
    }
}

void TRegisterForm::Button1Click()
{
    if (!confirmed(QStringLiteral("Reset huidige periode en voer nuwe periode in ?")))
        return;
    FirmaTable.first();
    const QVariant period = FirmaTable.fieldByName(QStringLiteral("Periode")).value();
    // Without a known period there are no dates to fill, so the calendar is left as it is, without
    // a message.
    if (period.isNull() || !PerTable.findKey({period}))
        return;
    attendance::fillRegisterCalendar(RegPerTable, WeekTable,
                                     {PerTable.fieldByName(QStringLiteral("Begindatum")).asDate(),
                                      PerTable.fieldByName(QStringLiteral("Einddatum")).asDate()});
}

void TRegisterForm::Button2Click()
{
    // Two Yes answers are needed; a No to the first skips the second question and leaves the
    // register untouched.
    if (!warned(QStringLiteral("Verwyder huidige register en voer nuwe periode datums in ?")) ||
        !warned(
            QStringLiteral("LAASTE WAARSKUWING. Verwyder huidige register en voer nuwe periode datums in ?")))
        return;
    attendance::createRegisters(InleesTable, BSTable, RegPerTable);
}

void TRegisterForm::Button3Click()
{
    if (!confirmed(QStringLiteral("Dra hoeveelhede oor na betaalstate ?")))
        return;
    attendance::carryRegisterHours(BSTable, InleesTable, hoursPerDay());
}

void TRegisterForm::Button4Click()
{
    if (!confirmed(QStringLiteral("Sommeer verlof en dra oor na betaalstate ?")))
        return;
    const std::optional<double> u = attendance::registerHoursPerDay(Edit1->text());
    // Zero is refused along with text that is no number: leave hours cannot be turned into days
    // when a day has no hours.
    if (!u || *u == 0) {
        platform::ui::error(QStringLiteral(
            "Gemiddelde Normale ure werksure per dag is ongeldig - sien die bladsy WEEK OPSTELLING"));
        return;
    }
    platform::ini::IniFile ini(platform::core::joinPath(folder_, QStringLiteral("VERWERK.INI")));
    // Switches on the leave page of the speed entries, as Label3 announces. It is written after
    // the check of the hours, so a refused carry leaves the setting alone, but before the carry
    // itself, so it stays set if the carry fails.
    ini.writeBool(QStringLiteral("SPOEDINSKRYWINGS"), QStringLiteral("ASV"), true);
    attendance::carryRegisterLeave(BSTable, InleesTable, *u, CheckBox1->isChecked());
}

void TRegisterForm::Button5Click()
{
    if (!warned(QStringLiteral("Maak verlof syfers skoon ?")) ||
        !warned(QStringLiteral("LAASTE WAARSKUWING. Maak verlof syfers skoon ?")))
        return;
    // Leave stands in both tables, per employee in BSTable and per date in InleesTable, so both
    // are handed over to be cleared together.
    attendance::clearRegisterLeave(BSTable, InleesTable);
}

void showRegisterForm(QWidget *parent)
{
    // A local object, so the form must not be set to delete itself on close.
    TRegisterForm form(parent);
    platform::ui::showModal(form);
}
