// The employee master form as a clerk sees it: each page's captions, controls and their fields,
// whole and apart on the screen the program is made for, the drop-down lists, the menus and the
// top bar, in both languages.

#include "EmployeeFormFixture.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "support/QtPrint.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using platform::ui::NavButton;

namespace {

// Tests the form by turning its live widgets into plain string lists and comparing those with
// literal lists written out here. Pages go through `read`, which leans on `fieldOf` and
// `readOnly`; drop-downs go through `items`, and menus through the recursive `entries`. Before
// each test the fixture stores one employee, sets the language and builds a fresh form, and the
// bool parameter runs every test once per language. A tab page has to be the current one when it
// is read, because the controls of a page that is not in front count as hidden.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Keeps the order and the exact spelling of the literals, spaces included. Nothing is sorted here,
// so a list meant for comparison with a sorted one must already be written in sorted order.
QStringList texts(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *s : list)
        out << text(s);
    return out;
}

// The field a data-aware control shows, or empty.
QString fieldOf(QWidget *w)
{
    using namespace platform::ui;
    // Each class is tried in turn because `link()` is called on the concrete control type. A
    // data-aware class without a line here falls through to the empty result, so `read` would list
    // its control without a field and, if it is a label, take its data for a caption.
    if (auto *c = qobject_cast<DbEdit *>(w))
        return c->link().dataField();
    if (auto *c = qobject_cast<DbComboBox *>(w))
        return c->link().dataField();
    if (auto *c = qobject_cast<DbLookupComboBox *>(w))
        return c->link().dataField();
    if (auto *c = qobject_cast<DbDateEdit *>(w))
        return c->link().dataField();
    if (auto *c = qobject_cast<DbMemo *>(w))
        return c->link().dataField();
    if (auto *c = qobject_cast<DbImage *>(w))
        return c->link().dataField();
    if (auto *c = qobject_cast<DbText *>(w))
        return c->link().dataField();
    // Plain widgets such as buttons and search boxes end here, and `read` then prints their name
    // alone.
    return {};
}

// Answers for line edits and grids. A combo box, memo or any other widget yields false, so it
// never gets the "(read-only)" mark in a page list, whatever its own state is.
bool readOnly(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->isReadOnly();
    if (auto *g = qobject_cast<platform::ui::DbGrid *>(w))
        return g->isReadOnly();
    return false;
}

// What `read` finds on one page, in the same two-list form as the expectations in `Expected`, so
// that the two can be compared list by list.
struct Page
{
    QStringList captions; // labels and buttons shown, sorted
    QStringList controls; // "name field", with "(read-only)", "(disabled)" or "(hidden)", sorted
};

// Walks all descendants of the page, at any depth, and sorts what it finds, so neither the nesting
// nor the creation order of widgets affects the result. The page must be the current tab before
// the call.
Page read(QWidget &form, QWidget *page)
{
    Page p;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        const QString field = fieldOf(w);
        // Visibility is judged relative to the form, so it depends on explicit hiding between the
        // widget and the form and not on whether the form itself is on screen. The tab widget
        // hides pages that are not current, which would make everything on them "(hidden)".
        const bool shown = w->isVisibleTo(&form);
        // A label bound to a field shows data, not a caption, so it is left out here and appears
        // in `controls` instead, as "DBTextAktief Aktief" does. Labels without text are dropped
        // too.
        if (qobject_cast<QLabel *>(w) && field.isEmpty() && shown &&
            !static_cast<QLabel *>(w)->text().isEmpty())
            p.captions << static_cast<QLabel *>(w)->text();
        if (auto *b = qobject_cast<QPushButton *>(w); b && shown)
            p.captions << b->text();
        // Skips widgets without a name, the helper widgets Qt creates with a "qt_" prefix, and
        // tool buttons, such as those inside a navigator. This comes after the captions are
        // gathered, so an unnamed label still contributes its text.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) ||
            qobject_cast<QToolButton *>(w))
            continue;
        QString line = w->objectName();
        if (!field.isEmpty())
            line += QLatin1Char(' ') + field;
        // At most one mark is added, and the first that applies wins: hidden, then disabled, then
        // read-only. A read-only edit that is also hidden is therefore listed as "(hidden)", while
        // the visible one b5 becomes "b5 Tot (read-only)".
        if (!shown)
            line += text(" (hidden)");
        else if (!w->isEnabled())
            line += text(" (disabled)");
        else if (readOnly(w))
            line += text(" (read-only)");
        p.controls << line;
    }
    // The sort is case sensitive and goes character by character: capitals come before small
    // letters and "a10" before "a2". The expected lists have to follow that order, not the numeric
    // one.
    p.captions.sort();
    p.controls.sort();
    return p;
}

// Returns the entries in the order the drop-down shows them. The search goes by object name
// through the whole form, so hidden combo boxes are found as well.
QStringList items(QWidget &form, const char *name)
{
    QStringList out;
    auto *combo = form.findChild<QComboBox *>(text(name));
    // An unknown name leaves `combo` null and the loop does not run. The empty list then fails
    // against the expected values, which are non-empty for each name asked for, instead of
    // crashing the test.
    for (int i = 0; combo && i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// "Caption [disabled]" per entry, submenus as "Menu > Entry".
QStringList entries(const QList<QAction *> &actions, const QString &prefix = {})
{
    QStringList out;
    for (QAction *a : actions) {
        // Separators have no caption to compare, so adding, moving or removing one does not change
        // the result.
        if (a->isSeparator())
            continue;
        // A submenu adds no line of its own; its caption becomes the prefix of its entries. With
        // "&Sort" as the submenu, its first entry comes out as "&Sort > &Numerical - but with
        // inactive persons last". An empty submenu thus leaves no trace in the list, nor does a
        // submenu's own disabled state.
        if (a->menu()) {
            out << entries(a->menu()->actions(), prefix + a->text() + text(" > "));
            continue;
        }
        out << prefix + a->text() + (a->isEnabled() ? QString() : text(" [disabled]"));
    }
    return out;
}

// One row of expectations per tab page, filled in by `expectedPages`.
struct Expected
{
    // Printed with a failed comparison, to tell which page of the loop it belongs to.
    const char *slug;
    // A pointer to a member rather than to a widget, so the table can be built without a form and
    // applied to whichever form the running test owns.
    QWidget *TFormIndiens::*page;
    QStringList captions;
    QStringList controls;
};

// Covers the first six tabs. Both lists of each row must be sorted the way `read` sorts them. The
// captions are those of the Afrikaans run; the two long notes on the personal page are swapped for
// their English text by the test, and the other captions are expected unchanged in both languages.
QList<Expected> expectedPages()
{
    return {
        {"name-list", &TFormIndiens::TabSheet1, texts({"Find duplicate IDno's", "Search ID"}),
         texts({"BitBtnDuplicateID1", "DBGrid1 (read-only)", "EditSearchID1"})},
        {"personal-info", &TFormIndiens::TabSheet2,
         texts(
             {"3030:  Surname",
              "3040:  First two names",
              "3050:  Initials",
              "3060:  ID number",
              "3065:  Alternate ID Type",
              "3066:  Alternate ID Number",
              "3070:  Passport number",
              "3075:  Passport Country",
              "3080:  Date of birth",
              "Age",
              "Country codes",
              "Criminal record",
              "Find duplicate IDno's",
              "Gender",
              "Marital status",
              "No spaces or full stop between letters",
              "Ouderdom is verpligtend vir die belastingberekening. Persone ouer as 65 jaar val in 'n ander "
              "belastingskaal. Die rekenaar se datum moet ook reg wees.",
              "Photo",
              "Preferred language",
              "Regsklik vir die kieslys om 'n foto in te voer of te verwyder",
              "Search ID"}),
         texts({"BitBtnCountryCodes", "BitBtnDuplicateID2",
                "DBEdit41 AltID",     "DBEdit42 AltIDNo",
                "EditSearchID2",      "LabelAgeNote",
                "LabelPhotoNote",     "a10 ID nommer",
                "a11 Paspoortno",     "a12 Ouderdom1 (read-only)",
                "a13 Krimrekord",     "a14 FotoKlein",
                "a2 Handelsnaam",     "a3 Voorletters",
                "a4 PasspCountry",    "a5 Volle voorname",
                "a6 Geslag",          "a7 Geboortedatum",
                "a8 MoederTaal",      "a9 Huwelikstatus"})},
        {"appointment", &TFormIndiens::TabSheet3,
         texts({"Appointment", "Clock Number", "Department", "Grading", "Hrs in pay period",
                "Language paysheet", "Leave increment", "Pay method", "Qualifications", "Salary",
                "Skillsdevelopment", "Social Security Nr", "Tariff"}),
         texts({"DBComboBox1 Taalvoorkeur", "DBEdit1 Magneetnr", "DBEdit2 Kwalifikasie", "DBEdit6 Alfanommer",
                "b1 Werkspan (hidden)", "b11 Verlofinkrement", "b12 Gradering", "b13 Departement",
                "b2 Posbenaming", "b3 Werksure", "b4 Uurtarief", "b5 Tot (read-only)", "b6 LBS (hidden)",
                "b7 WVF (hidden)", "b8 Vakbond (hidden)", "b9 SkillsDev", "e1 Betaalmetode"})},
        {"service-record", &TFormIndiens::TabSheet4,
         texts({"Current status", "Date started", "Equity reason :",
                "First Row : Reason of termination ; Second Row : Reason code for non UIF contribution"}),
         texts({"DBComboBoxAktief Aktief (hidden)", "DBDateIndiens Datum indiens",
                "DBEditEquityReason EquityReason", "DBGridOntslag", "DBMemoRede RedeVirOntslag",
                "DBNavigatorOntslag", "DBTextAktief Aktief"})},
        {"irp5", &TFormIndiens::TabSheet5,
         texts({"3010:  IRP5 no", "3015:  Certificate Type", "3020:  Nature of person",
                "3026:  Tax Incentive", "3060:  ID number", "3070:  Passport number", "3100:  Tax number",
                "3200:  Pay periods", "3210:  Periods worked", "3230 : Directive no", "3263:  Employee SIC7",
                "3264:  Employee SEZ", "Company", "Create Paysheets for IRP5 purposes", "Fixed rate",
                "Over deduction", "Reason code"}),
         texts({"SICLink (hidden)", "SpeedButton8", "c1 AardPersoon", "c10 Betaalpergewerk (read-only)",
                "c11 Certificate", "c12 ETI", "c13 SIC", "c14", "c15 ID nommer", "c16 Paspoortno",
                "c17 Belastingjaar (read-only)", "c2 RedeKode", "c3 BKnommer", "c4 Belasting nr",
                "c5 Aanwysingsnommer", "c6 Ooraftrekking", "c7 Vastekoers", "c8 IRP5", "c9 Betaalper"})},
        {"bank", &TFormIndiens::TabSheet6,
         texts(
             {"0=Cash 1=Current 2=Savings 3=Transmission 4=Bond 5=CreditCard  6=SubscriptionShare 7=Foreign ",
              "1 = Own ; 2 = Joint ; 3 = Third Party", "3240 : Account type IRP5", "3241:  Account number",
              "3242:  Branch code", "3243:  Bank name", "3244:  Bank Branch Name ",
              "3245:  Account Holder  Name", "3246: Account Holder Relationship", "Account type",
              "Find duplicate banking details"}),
         texts({"BitBtnDuplicateBank", "e2 Bank", "e3 Taknommer", "e4 Tipe rekening", "e5 Bankrekeningnr",
                "e6 AccountType", "e7 AccountHolder", "e8 Branchname", "e9 HolderRelation"})},
    };
}

// The bool parameter is the language: true for English, false for Afrikaans.
class EmployeeFormScreens : public EmployeeFormTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        EmployeeFormTest::SetUp();
        // The top-bar test relies on this row: it expects "Botha J" and "1" in the name and number
        // fields.
        addEmployee(1, text("Botha J"), text("Aktief"),
                    {{text("ID nommer"), text("8001015009087")}, {text("Geboortedatum"), QDate(1980, 1, 1)}});
        openAsMainWindow();
        // The language is set before the form is constructed, so that text chosen during
        // construction already follows the parameter.
        platform::ui::setEnglish(GetParam());
        form = std::make_unique<TFormIndiens>();
        // A maximised or full-screen window would not keep a requested size, so the state is
        // cleared before the resize. The page test then checks that the form really is 1024 by
        // 768.
        form->setWindowState(Qt::WindowNoState);
        form->resize(1024, 768);
        form->show();
        // Lets the pending show, resize and layout events run, so that tests look at a settled
        // form.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The form is closed and destroyed before the base class tears down, so it never outlives
        // what the base fixture set up for it.
        form->reject();
        form.reset();
        EmployeeFormTest::TearDown();
    }

    std::unique_ptr<TFormIndiens> form;
};

} // namespace

// Brings each listed page to the front, reads it and compares its captions and controls, then
// checks the layout at that size. The comparisons do not stop the test, so one run reports the
// differences on all pages.
TEST_P(EmployeeFormScreens, EachPageShowsItsCaptionsAndControlsOverTheirFields)
{
    const bool english = GetParam();
    // Maps the Afrikaans notes in `expectedPages` to their English wording. The keys must match
    // the table's strings exactly, or the Afrikaans text stays in the English expectations.
    const QHash<QString, QString> englishNotes{
        {text("Ouderdom is verpligtend vir die belastingberekening. Persone ouer as 65 jaar val in 'n ander "
              "belastingskaal. Die rekenaar se datum moet ook reg wees."),
         text("Age is mandatory for tax calculation. Persons over 65 yrs falls in another tax scale. "
              "Computer date "
              "must also be set correctly.")},
        {text("Regsklik vir die kieslys om 'n foto in te voer of te verwyder"),
         text("Righthandclick menu to import/clear photo")},
    };
    // On the screen the program is made for, which the form fills.
    EXPECT_EQ(form->size(), QSize(1024, 768));
    // All twelve titles are checked in tab order, including the six tabs whose contents are not in
    // `expectedPages`.
    QStringList tabs;
    for (int i = 0; i < form->PageControl1->count(); ++i)
        tabs << form->PageControl1->tabText(i);
    EXPECT_EQ(tabs, texts({"Name List", "Personal Info", "Appointment", "Service Record", "IRP5", "Bank",
                           "Address and Contact", "Postal", "Equity", "Medical",
                           "Promotions Warnings Training etc", "Setup"}));
    for (const Expected &e : expectedPages()) {
        QWidget *page = (*form).*e.page;
        // Must come before `read`: on a page that is not current, no captions would be collected
        // and each control would be marked "(hidden)".
        form->PageControl1->setCurrentWidget(page);
        QStringList captions = e.captions;
        if (english) {
            // A caption without a translation falls back to itself, so the field captions pass
            // through unchanged.
            for (QString &c : captions)
                c = englishNotes.value(c, c);
            // Swapping a text can change its place. The age note sorts after "No spaces or full
            // stop between letters" in Afrikaans, but its English form starts with "Age is" and
            // belongs directly after "Age".
            captions.sort();
        }
        const Page shown = read(*form, page);
        EXPECT_EQ(shown.captions, captions) << e.slug;
        EXPECT_EQ(shown.controls, e.controls) << e.slug;
        // Switching the page may leave layout work queued; it has to be done before positions are
        // checked.
        QApplication::processEvents();
        // Runs inside the loop because the check takes the whole form, and a different page is in
        // front each time. An empty list means it had nothing to report.
        EXPECT_EQ(platform::ui::checkLayout(*form).lines(), QStringList()) << e.slug;
    }
    EXPECT_EQ(form->windowTitle(),
              english ? text("EMPLOYEE PERSONAL DETAILS") : text("KORVEL LONE - EMPLOYEE INFORMATION"));
    EXPECT_EQ(form->ExitBtn->text(), english ? text("E&xit") : text("&Verlaat"));

    // Puts the columns of both grids into one list, those of DBGrid1 first, as "field: title". A
    // column without a title of its own repeats its field name. Just the two date columns differ
    // by language, for example "Indiensdatum: Appointment date" in English and "Indiensdatum: Date
    // employed" otherwise.
    QStringList columns;
    for (platform::ui::DbGrid *grid : {form->DBGrid1, form->DBGridOntslag})
        for (const platform::ui::GridColumn &c : grid->datasetModel()->columns())
            columns << c.field + text(": ") + (c.title.isEmpty() ? c.field : c.title);
    EXPECT_EQ(columns,
              (QStringList{
                  text("Nommer: Nommer"), text("Van & voorletters: Van & voorletters"),
                  text("ID nommer: ID nommer"), text("Paspoortno: Paspoortno"), text("Uurtarief: Uurtarief"),
                  text("Indiensdatum: ") + (english ? text("Appointment date") : text("Date employed")),
                  text("Ontslagdatum: ") + (english ? text("Dismissal date") : text("Date dismissed")),
                  text("EquityReason: EquityReason")}));
    EXPECT_TRUE(form->DBGrid1->isReadOnly());
    EXPECT_EQ(ui.problems(), QStringList());
}

// Compares the entries in order and letter for letter, with the same values in both language runs.
// The stored-looking Afrikaans words are expected in English too.
TEST_P(EmployeeFormScreens, DropDownsOfferTheirValuesExactly)
{
    // Includes b6, b7, b8 and DBComboBoxAktief, which the page lists mark as hidden, since `items`
    // finds a combo box whether it is visible or not. The lists of e1 and c12 begin with an empty
    // entry, and that blank is part of the expectation.
    const struct
    {
        const char *name;
        QStringList values;
    } lists[] = {
        {"a9", texts({"Getroud", "Ongetroud", "Geskei", "Weduwee", "Wewenaar"})},
        {"a6", texts({"Manlik", "Vroulik"})},
        {"a8", texts({"English", "Afrikaans", "IsiXhosa", "SeSotho", "SePedi", "SeTswana", "TshiVenda",
                      "XiTsonga", "IsiNdebele", "SiSwati", "IsiZulu"})},
        {"b9", texts({"Geregistreer", "Ongeregistreer"})},
        {"b6", texts({"Geregistreer", "Ongeregistreer"})},
        {"b7", texts({"Geregistreer", "Ongeregistreer"})},
        {"b8", texts({"Geregistreer", "Ongeregistreer"})},
        {"DBComboBox1", texts({"Engels", "Afrikaans", "Tswana"})},
        {"e1", texts({"", "Bankoorplasing", "Kontantuitbetaling"})},
        {"DBComboBoxAktief", texts({"Aktief", "Onaktief"})},
        {"c1", texts({"A = Individual with an identity or passport number",
                      "B = Individual without an identity or passport number",
                      "C = Director of a private company or Member of a close corporation", "D = Trust",
                      "E = Company or close corporation", "F = Partnerships", "G = Corporation",
                      "H = Employment company (personal service company / CC)", "M = Asylum Seekers",
                      "N = Pensioner", "R = Refugee"})},
        {"c2", texts({"00 - Not applicable", "01 - Invalid miv 2003 - Do not use",
                      "02 - Compensation is less than tax threshold", "03 - Sub-contractor",
                      "04 - Non-taxable income", "05 - Exempt foreign income", "06 - Directors' remuneration",
                      "07 - Labor broker with valid IRP 30"})},
        {"c6", texts({"Ja", "Nee"})},
        {"c7", texts({"Ja", "Nee"})},
        {"c11", texts({"IRP5", "IT3(a)", "ITREG"})},
        {"c12", texts({"", "X"})},
        {"e4", texts({"Lopende rekening", "Current account", "Spaarrekening", "Savings account",
                      "Transmissierekening", "Transmission account", "Verbandrekening", "Bond account",
                      "Andele rekening", "Subscription Share account", "Smart Card"})},
        {"e9", texts({"1", "2", "3"})},
    };
    for (const auto &list : lists)
        EXPECT_EQ(items(*form, list.name), list.values) << list.name;
    // The page list shows c14 without a field, so its text does not come from a data link and is
    // checked here directly.
    EXPECT_EQ(form->findChild<QLineEdit *>(text("c14"))->text(), text("ZAR"));
    // These two hints are expected in Afrikaans in both runs.
    EXPECT_EQ(form->findChild<QWidget *>(text("c10"))->toolTip(),
              text("Die program sal self die nommer genereer"));
    EXPECT_EQ(form->findChild<QWidget *>(text("e2"))->toolTip(),
              text("Verpligte veld SLEGS indien betaalmetode 'Bankoorplasing' of 'Tjekbetaling' is"));
}

// Menu lists are compared in menu order, without sorting. No expected line carries " [disabled]",
// so a disabled entry in any of these menus fails the comparison.
TEST_P(EmployeeFormScreens, MenusHoldEveryEntryWithOnlyTheBuiltOnesEnabled)
{
    QStringList bar;
    for (QAction *a : form->MainMenu1->actions())
        bar << a->text();
    EXPECT_EQ(bar, texts({"&Employee", "Grou&p", "E&quity", "&Zoom", "Reports", "Scale", "E&xit"}));
    // `action` is asked by name, not by caption, so these lookups do not depend on the text or
    // position of the entry.
    EXPECT_TRUE(form->action(text("Zoom1"))->isEnabled());
    EXPECT_TRUE(form->action(text("Exit1"))->isEnabled());
    // The index is the position in the bar checked above: 0 is "&Employee", 4 is "Reports". The
    // action at that position must have a menu, because the result is dereferenced at once. Zoom
    // and Exit, at 3 and 6, are checked by name instead. Inserting a bar item shifts the later
    // indexes.
    const auto menu = [&](int index) {
        return entries(form->MainMenu1->actions().at(index)->menu()->actions());
    };
    EXPECT_EQ(menu(0), texts({"&Add an employee", "&Delete current employee", "&Blacklist current employee",
                              "Check if current employee is black&listed", "Re&number current employee",
                              "&Reappoint current employee", "&Create a new payfile for current employee"}));
    // Captions are matched literally, including their spelling, double spaces and trailing blanks
    // such as the one after "Reset Reason code". Tidying a caption in the form means changing it
    // here as well.
    EXPECT_EQ(menu(1), texts({"&Renumber all emplyees - make backup beforehand",
                              "Remove inactive emplo&yees",
                              "&Sort > &Numerical - but with inactive persons last",
                              "&Sort > &Alphabetically - but with inactive persons last",
                              "&Sort > N&umerical regardless if inactive",
                              "Copy addresses > Work Address",
                              "Copy addresses > Box or Bag Postal Address",
                              "Copy addresses > Residential Address",
                              "Copy addresses > WorkTelephone and Fax",
                              "Copy addresses > Postal Unstructured ",
                              "Copy addresses > Postal Physical",
                              "Copy addresses > Postal Indicator",
                              "Copy addresses > Postal Care of indicator",
                              "Copy Banking Details > Copy Bank Account Type",
                              "Copy Banking Details > Copy Account Holder Relationship",
                              "Copy Banking Details > Copy All Banking Details",
                              "Copy Banking Details > Account Holder",
                              "Copy SIC7 code",
                              "Set OVER DEDUCTION  and FIXED RATE",
                              "Reset Account type to \"0\" for all",
                              "Reset Reason code ",
                              "Reset Certificate to ITReg",
                              "Remove spaces in ID numbers",
                              "Remove spaces and fullstops in Initials",
                              "Set Nature of Person according to IDnrs and Passpnrs completed",
                              "Enter DOB from IDno",
                              "Remove DOB - RSA ID not available",
                              "Consolidate workers with same ID",
                              "Clear ID Numbers",
                              "Remove Commas In Name",
                              "Import/Export Format",
                              "Export > Export Tax numbers",
                              "Export > Export IRP5 data",
                              "Import > Import Tax numbers",
                              "Import > Import IRP5 data",
                              "Import > Import IRP5 data2"}));
    EXPECT_EQ(menu(2),
              texts({"EEA2 > Occupational Categories including disabilities",
                     "EEA2 > Occupational Categories with disabilities only",
                     "EEA2 > Occupational Levels including disabilities",
                     "EEA2 > Occupational Levels with disabilities only", "Operational", "Supportive",
                     "Workforce movement > Recruited including disabilities",
                     "Workforce movement > Recruited with disabilities only",
                     "Workforce movement > Promoted including disabilities",
                     "Workforce movement > Promoted with disabilities only",
                     "Workforce movement > Terminated including disabilities",
                     "Workforce movement > Terminated with disabilities only", "Termination > All",
                     "Termination > Disabilities only", "Skills training > Categories - All",
                     "Skills training > Categories - disabilities only", "Skills training > Levels - All",
                     "Skills training > Levels - disabilities only", "General Report"}));
    EXPECT_EQ(menu(4), texts({"Profile", "Tariff", "Tariffs inactive included", "Start and Dismissal-Summary",
                              "Custom Report", "Available Employee Numbers"}));
    EXPECT_EQ(menu(5), texts({"Increase", "Decrease"}));
    // Tool tips are not part of what `entries` returns, so the ones that matter are checked
    // separately.
    EXPECT_EQ(form->action(text("Createanewpayfileforcurrentemployee1"))->toolTip(),
              text("There should not be an existing payfile"));
    EXPECT_EQ(form->action(text("RemoveDOBRSAIDnotavailable1"))->toolTip(),
              text("Remove the DOB only if a RSA ID is not available"));
    EXPECT_EQ(form->action(text("ImportIRP5data1"))->toolTip(), text("Verify Employee no"));
    EXPECT_EQ(form->action(text("ImportIRP5data21"))->toolTip(), text("Verify Employee no + Name"));

    EXPECT_EQ(entries(form->PopupMenuName->actions()),
              texts({"&Edit or rename", "&Search", "&Add employee", "&Delete employee", "&Blacklist employee",
                     "Check if black&listed", "&Reappoint", "&Create a payfile", "&Other info"}));
    EXPECT_EQ(entries(form->PopupMenuNumber->actions()),
              texts({"&Renumber current employee", "&Search", "&Add employee", "&Delete employee",
                     "&Blacklist employee", "Check &if blacklisted", "&Reappoint", "&Create payfile",
                     "&Other info"}));
    EXPECT_EQ(entries(form->PopupMenuNameRight->actions()), texts({"Edit", "Remove Commas "}));
    // The photo menu is the one menu in this test whose captions follow the language.
    EXPECT_EQ(entries(form->PopupMenuPhoto->actions()),
              GetParam() ? texts({"Import photo", "Remove photo"})
                         : texts({"Voer nuwe beeld in...", "Verwyder huidige beeld"}));
}

// Follows the name field through its two states: read-only and grey, where a left click opens its
// menu, and then editable and white, where the click opens nothing. The steps depend on each other
// and must stay in this order.
TEST_P(EmployeeFormScreens, TopBarNameAndNumberAreGreyAndOpenTheirMenusOnALeftClick)
{
    const QColor silver(0xC0, 0xC0, 0xC0);
    // The casts give both fields the common base type, so they fit in one braced list.
    for (QLineEdit *field :
         {static_cast<QLineEdit *>(form->DBEditNaam), static_cast<QLineEdit *>(form->DBEditNommer)}) {
        EXPECT_TRUE(field->isReadOnly());
        EXPECT_EQ(field->palette().color(QPalette::Base), silver);
    }
    EXPECT_EQ(form->DBEditNaam->text(), text("Botha J"));
    EXPECT_EQ(form->DBEditNommer->text(), text("1"));
    EXPECT_EQ(form->CheckBox1->text(), text("Show only active employee's"));
    EXPECT_EQ(form->Edit1->text(), text("Payroll"));

    // Each navigator is expected to show two buttons; a row names them with their hints, which are
    // Afrikaans in both runs.
    const struct
    {
        platform::ui::DbNavigator *nav;
        NavButton a, b;
        const char *hintA, *hintB;
    } navigators[] = {
        {form->DBNavigator1, NavButton::First, NavButton::Prior, "Eerste werknemer", "Vorige werknemer"},
        {form->DBNavigator2, NavButton::Next, NavButton::Last, "Volgende werknemer", "Laaste werknemer"},
        {form->DBNavigator3, NavButton::Post, NavButton::Cancel, "Pos werknemersbesonderhede",
         "Kanselleer veranderings op werknemer"},
    };
    for (const auto &n : navigators) {
        int shown = 0;
        // Visibility is taken relative to the navigator, so the count reflects which buttons it
        // hides itself, not whether the form around it is shown.
        for (QToolButton *b : n.nav->findChildren<QToolButton *>())
            shown += b->isVisibleTo(n.nav) ? 1 : 0;
        EXPECT_EQ(shown, 2);
        EXPECT_EQ(n.nav->button(n.a)->toolTip(), text(n.hintA));
        EXPECT_EQ(n.nav->button(n.b)->toolTip(), text(n.hintB));
    }

    // The menu has to open without blocking, since the check on the next line runs after the click
    // has returned.
    QTest::mouseClick(form->DBEditNaam, Qt::LeftButton);
    EXPECT_TRUE(form->PopupMenuName->isVisible());
    // An open popup grabs the mouse, so it is closed before the next field is clicked.
    form->PopupMenuName->hide();
    QTest::mouseClick(form->DBEditNommer, Qt::LeftButton);
    EXPECT_TRUE(form->PopupMenuNumber->isVisible());
    form->PopupMenuNumber->hide();

    // The menu entry unlocks the name field alone; the number field is checked to be still
    // read-only afterwards.
    form->action(text("Editorrename1"))->trigger();
    EXPECT_FALSE(form->DBEditNaam->isReadOnly());
    EXPECT_EQ(form->DBEditNaam->palette().color(QPalette::Base), QColor(Qt::white));
    QTest::mouseClick(form->DBEditNaam, Qt::LeftButton);
    EXPECT_FALSE(form->PopupMenuName->isVisible());
    EXPECT_TRUE(form->DBEditNommer->isReadOnly());

    // `isHidden` looks at the control's own hide flag. `isVisible` would also be false because its
    // tab is not in front, so it could not show the effect of the action.
    EXPECT_TRUE(form->DBComboBoxAktief->isHidden());
    form->action(text("EditStatus1"))->trigger();
    EXPECT_FALSE(form->DBComboBoxAktief->isHidden());
}

INSTANTIATE_TEST_SUITE_P(EmployeeFormTest, EmployeeFormScreens, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &language) {
                             // Becomes the last part of the test name, so a failure shows its
                             // language. The test library accepts letters, digits and underscores
                             // here, and the names must differ from each other.
                             return language.param ? "English" : "Afrikaans";
                         });
