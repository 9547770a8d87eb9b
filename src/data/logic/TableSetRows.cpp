// Rows the installed template tables start with.

#include "data/logic/TableSet.h"
#include "data/logic/Banks.h"

#include <QDate>

namespace data {

namespace {

using Rows = QList<TableRow>;

// Lets the row tables below stay plain char literals: the bytes are read as UTF-8 and wrapped as a
// string value.
QVariant text(const char *value)
{
    return QString::fromUtf8(value);
}

// Levels count from 1 and the array from 0, so level 1 takes names[0] and level 5 takes names[4].
// The loop bound is written out, so a sixth name also needs a higher bound.
Rows toegang()
{
    // Level names as the users dialog explains them.
    const char *names[] = {"Betaalklerk", "Personeelklerk", "Betaalmeester", "Personeelbestuurder",
                           "Program opsteller"};
    Rows rows;
    for (int level = 1; level <= 5; ++level)
        rows.append({{QStringLiteral("Toegangsvlak"), level},
                     {QStringLiteral("Beskrywing"), text(names[level - 1])}});
    return rows;
}

// The tax year that ends in the February after the given day.
int taxYearOf(const QDate &day)
{
    // March opens a new tax year: any day in March 2025 gives 2026, while January and February
    // 2025 still give 2025.
    return day.month() >= 3 ? day.year() + 1 : day.year();
}

// The company table holds one record, so the list has a single row. Fields that are not named here
// get no starting value.
Rows firma()
{
    // Whole numbers go to the S fields and doubles to the N fields, which is why the tax year is
    // cast to double. That year comes from the clock at the time of the call, so the row differs
    // with the year of installation. The account range 1 to 20 spans all the accounts that
    // rekening() creates.
    return {{
        {QStringLiteral("BetaalPeriode"), text("Maandeliks")},
        {QStringLiteral("Afronding"), text("01c")},
        {QStringLiteral("Afronding1"), text("Na Bo")},
        {QStringLiteral("Periode"), 1},
        {QStringLiteral("BKlok"), 1},
        {QStringLiteral("EKlok"), 9999},
        {QStringLiteral("Kleingeld_grootste"), text("R200")},
        {QStringLiteral("Koevert"), text("A4 Loonstaat")},
        {QStringLiteral("BPeriode"), 1},
        {QStringLiteral("EPeriode"), 1},
        {QStringLiteral("BRek"), 1},
        {QStringLiteral("ERek"), 20},
        {QStringLiteral("Oortydtarief1"), 1.5},
        {QStringLiteral("Oortydtarief2"), 2.0},
        {QStringLiteral("Belastingjaar"), double(taxYearOf(QDate::currentDate()))},
        {QStringLiteral("BelastingTabelle"), text("R.S.A.")},
        {QStringLiteral("Package"), text("Korvel Lone")},
        {QStringLiteral("Diplomatic"), text("N")},
    }};
}

// One line of the accounts table. The entries are filled by position, and unit, code and
// codeDescription are all char pointers, so two swapped texts would still compile and end up in
// the wrong fields.
struct Account
{
    int no;
    const char *description;
    int vaste; // carry-over rule
    const char *unit;
    const char *code;
    const char *codeDescription;
};

// The pay-sheet lines: 1 to 10 earnings, 11 to 20 deductions.
const Account accounts[] = {
    {1, "Basiese Loon", 6, "Uur", "3601", "Income received"},
    {2, "Normale Oortyd", 4, "Uur", "3607", "Overtime"},
    {3, "Sondag Oortyd", 4, "Uur", "3607", "Overtime"},
    {4, "Bonus", 0, "", "3605", "Annual payment"},
    {5, "Verdienste 5", 0, "", "3601", "Income received"},
    {6, "Verdienste 6", 0, "", "3601", "Income received"},
    {7, "Verdienste 7", 0, "", "3601", "Income received"},
    {8, "Verdienste 8", 0, "", "3601", "Income received"},
    {9, "Verdienste 9", 0, "", "3601", "Income received"},
    {10, "Verdienste 10", 0, "", "3601", "Income received"},
    {11, "Belasting", 2, "", "4101", "SITE"},
    {12, "WVF", 2, "", "4141", "Employee & Employer UIF Contribution"},
    {13, "Vakbond", 1, "", "", ""},
    {14, "Pensioenfonds", 1, "", "4001", "Current pension fund contributions"},
    {15, "Voorsorgfonds", 1, "", "4003", "Current and arrear provident fund contributions"},
    {16, "Mediese fonds", 1, "", "4005", "Medical scheme contributions"},
    {17, "Lening", 3, "", "", ""},
    {18, "Voorskot", 0, "", "", ""},
    {19, "Bonus spaar", 1, "", "", ""},
    {20, "Afrondingsverskil", 0, "", "", ""},
};

// The monthly unemployment-insurance earnings ceiling, on account 12.
constexpr double UifMonthlyCeiling = 17712.0;

// Turns the accounts table into rows for REKENING.DB. What differs by account comes from the
// table, and what follows from being an earning or a deduction is worked out from the account
// number.
Rows rekening()
{
    Rows rows;
    for (const Account &a : accounts) {
        // The account number alone decides the kind: account 10 becomes Verdienste with Bel 100
        // and ETI 1, account 11 becomes Aftrekking with 0 for both. Both words are exactly ten
        // letters, the full width of the Soort field, so a longer word would not fit.
        const bool earning = a.no <= 10;
        TableRow row{
            {QStringLiteral("No"), a.no},
            {QStringLiteral("Beskrywing"), text(a.description)},
            {QStringLiteral("Soort"), text(earning ? "Verdienste" : "Aftrekking")},
            {QStringLiteral("Natura"), 1},
            {QStringLiteral("Vaste"), a.vaste},
            {QStringLiteral("WVF"), earning ? 1.0 : 0.0}, // one per cent of every earning
            {QStringLiteral("Bel"), earning ? 100.0 : 0.0},
            {QStringLiteral("Vakb"), 0.0},
            {QStringLiteral("Eenh"), text(a.unit)},
            {QStringLiteral("Vloer"), 0.0},
            {QStringLiteral("Plafon"), a.no == 12 ? UifMonthlyCeiling : 0.0},
            {QStringLiteral("Kode"), text(a.code)},
            {QStringLiteral("KodeBeskrywing"), text(a.codeDescription)},
            {QStringLiteral("ETI"), earning ? 1 : 0},
        };
        // Adds Rek14 to Rek19, the six numbered fields REKENING.DB declares, all starting at zero.
        // They are appended in a loop because their names are made from the number.
        for (int k = 14; k <= 19; ++k)
            row.append({QStringLiteral("Rek%1").arg(k), 0.0});
        rows.append(row);
    }
    return rows;
}

// One revenue-certificate code. The group is both the stored Grp value and the index into
// groupNames, so it must stay within 1 to 8.
struct Code
{
    int group;
    const char *code;
    const char *description;
};

// Indexed directly by group number, so entry 0 only fills the place before group 1. A code in a
// new group 9 would read past the end unless a name is added here first.
const char *groupNames[] = {"",           "Income",        "Allowances", "Fringe benefits", "Lump sums",
                            "Deductions", "Employees tax", "Totals",     "Tax credits"};

// Revenue-certificate source codes, by certificate section.
const Code codes[] = {
    {1, "3601", "Income received"},
    {1, "3602", "Income - non-taxable"},
    {1, "3603", "Pension"},
    {1, "3605", "Annual payment"},
    {1, "3606", "Commission"},
    {1, "3607", "Overtime"},
    {1, "3608", "Arbitration award"},
    {1, "3610", "Annuity from a retirement annuity fund"},
    {1, "3615", "Director's remuneration"},
    {1, "3616", "Independent contractor"},
    {1, "3617", "Labour broker"},
    {2, "3701", "Travel allowance"},
    {2, "3702", "Reimbursive travel allowance - taxable"},
    {2, "3703", "Reimbursive travel allowance - non-taxable"},
    {2, "3704", "Subsistence allowance - local travel"},
    {2, "3713", "Other allowances"},
    {2, "3714", "Other allowances - non-taxable"},
    {2, "3715", "Subsistence allowance - foreign travel"},
    {3, "3801", "General fringe benefits"},
    {3, "3802", "Use of motor vehicle"},
    {3, "3805", "Accommodation"},
    {3, "3806", "Services"},
    {3, "3808", "Employee's debt"},
    {3, "3810", "Medical scheme fees paid by the employer"},
    {3, "3813", "Medical services costs"},
    {3, "3815", "Non-taxable fringe benefits"},
    {3, "3817", "Employer's contributions to retirement funds"},
    {4, "3901", "Gratuities and severance benefits"},
    {4, "3907", "Other lump sums"},
    {4, "3915", "Retirement or retrenchment lump sum"},
    {4, "3920", "Lump sum withdrawal benefit"},
    {4, "3922", "Compensation on death"},
    {5, "4001", "Current pension fund contributions"},
    {5, "4002", "Arrear pension fund contributions"},
    {5, "4003", "Current and arrear provident fund contributions"},
    {5, "4005", "Medical scheme contributions"},
    {5, "4006", "Current retirement annuity fund contributions"},
    {5, "4007", "Arrear retirement annuity fund contributions"},
    {5, "4018", "Premiums paid for loss of income policies"},
    {5, "4030", "Donations deducted from remuneration"},
    {5, "4474", "Employer's contributions to medical scheme"},
    {5, "4493", "Employer's medical scheme contributions, employee 65 or older"},
    {5, "4582", "Remuneration portion of allowances"},
    {6, "4101", "SITE"},
    {6, "4102", "PAYE"},
    {6, "4115", "Tax on retirement lump sum benefits"},
    {6, "4118", "Employment tax incentive"},
    {6, "4141", "Employee & Employer UIF Contribution"},
    {6, "4142", "Employer SDL Contribution"},
    {6, "4149", "Total Tax, SDL & UIF (employer and employee contribution)"},
    {6, "4150", "Reason code for IT3(a)"},
    {7, "3696", "Gross non-taxable income"},
    {7, "3697", "Gross retirement funding employment income"},
    {7, "3698", "Gross non-retirement funding employment income"},
    {7, "3699", "Gross employment income"},
    {7, "4497", "Total deductions / contributions"},
    {8, "4116", "Medical scheme fees tax credit"},
    {8, "4120", "Additional medical expenses tax credit"},
};

// Writes the group name into every row next to its number, so code 4101 is stored with group 6 and
// "Employees tax". KODES.DB is keyed on group and code, so no pair may occur twice in the list.
// The default accounts repeat some of these codes with the same descriptions, so a changed text
// needs changing in both places.
Rows kodes()
{
    Rows rows;
    for (const Code &c : codes)
        rows.append({{QStringLiteral("Grp"), c.group},
                     {QStringLiteral("Kode"), text(c.code)},
                     {QStringLiteral("Beskrywing"), text(c.description)},
                     {QStringLiteral("GrpBeskrywing"), text(groupNames[c.group])}});
    return rows;
}

// Calendar order with January at index 0. Both etiMaand() and rekon() compute their index from
// that, so the order must not change.
const char *monthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};

// Month numbers are calendar months, not tax-year months: row 1 is January and row 12 is December.
Rows etiMaand()
{
    Rows rows;
    for (int m = 1; m <= 12; ++m)
        rows.append({{QStringLiteral("Nommer"), m}, {QStringLiteral("Maand"), text(monthNames[m - 1])}});
    return rows;
}

Rows rekon()
{
    // The tax year's months, March first; the user sets each month's periods.
    Rows rows;
    // Adding 2 starts the calendar at March and the remainder wraps it: 0 gives index 2, March; 9
    // gives 11, December; 10 gives 0, January; and 11 gives 1, February.
    for (int i = 0; i < 12; ++i)
        rows.append({{QStringLiteral("Month"), text(monthNames[(i + 2) % 12])}});
    return rows;
}

// Gives each weekday its normal hours: nine for Monday to Friday, 45 a week, and none at the
// weekend. Only Sunday, index 6, is marked as a holiday; Saturday has zero hours without the mark.
Rows ureOpstel()
{
    const char *days[] = {"Ma", "Di", "Wo", "Do", "Vr", "Sa", "So"};
    Rows rows;
    for (int d = 0; d < 7; ++d)
        rows.append({{QStringLiteral("Dag"), text(days[d])},
                     {QStringLiteral("Vakansie"), d == 6},
                     {QStringLiteral("Normale"), d < 5 ? 9.0 : 0.0}});
    return rows;
}

// Repeats the weekly pattern of ureOpstel() for eight weeks, 56 rows in all.
Rows bsure()
{
    // One row per day code, Monday to Sunday, for the eight weeks of the pay sheet's day grid.
    const char *days[] = {"M", "T", "W", "Th", "F", "S", "Su"};
    Rows rows;
    for (int week = 1; week <= 8; ++week) {
        // The code is the week number followed by the day, so week 1 with d 3 gives "1Th" and the
        // last row is "8Su". These are also the names of the pay sheet's day fields, such as 8Th
        // and 8Su, so the spelling must stay the same in both.
        for (int d = 0; d < 7; ++d)
            rows.append({{QStringLiteral("Day"), QString::number(week) + QString::fromUtf8(days[d])},
                         {QStringLiteral("Nhrs"), d < 5 ? 9.0 : 0.0},
                         {QStringLiteral("Holiday"), d == 6}});
    }
    return rows;
}

// The names come from bankNames(), so the list of banks is changed there and not here.
Rows bank()
{
    Rows rows;
    for (const QString &b : bankNames())
        rows.append({{QStringLiteral("Bank"), b}});
    return rows;
}

} // namespace

// Finds the table's definition and hands over to the function that builds its rows. An unknown
// table and a known table without starting rows both give an empty list, so a caller cannot tell
// them apart by the result.
QList<TableRow> initialRows(const QString &tableName)
{
    const TableDef *tableDef = findTable(tableName);
    if (!tableDef)
        return {};
    // Compares by the file name in the definition, not by the name passed in. The part before the
    // first dot is taken and put in capitals, so "ETImaand.DB" becomes "ETIMAAND". The names below
    // must therefore be written in capitals, or they would never match.
    const QString name = tableDef->layout.fileName.section(QLatin1Char('.'), 0, 0).toUpper();
    if (name == QLatin1String("TOEGANG"))
        return toegang();
    if (name == QLatin1String("FIRMA"))
        return firma();
    if (name == QLatin1String("REKENING"))
        return rekening();
    if (name == QLatin1String("KODES"))
        return kodes();
    if (name == QLatin1String("ETIMAAND"))
        return etiMaand();
    if (name == QLatin1String("REKON"))
        return rekon();
    if (name == QLatin1String("UREOPSTEL"))
        return ureOpstel();
    if (name == QLatin1String("BSURE"))
        return bsure();
    if (name == QLatin1String("BANK"))
        return bank();
    // Every other known table starts empty. A table that needs starting rows gets a function above
    // and a branch in this chain.
    return {};
}

} // namespace data
