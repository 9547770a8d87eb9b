// The incentive window's twelve pages.

#include "returns/forms/ETI.h"
#include "returns/forms/ETIParts.h"
#include "returns/forms/JoernlParts.h"

#include "returns/logic/EtiEmployeeMonths.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace platform::ui;
using etiforms::button;
using returnsforms::plainLabel;

namespace {

const QColor kYellow(Qt::yellow);
const QColor kGreen(Qt::green);
const QColor kAqua(Qt::cyan);

QLabel *note(const QString &name, const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(name, text, parent);
    label->setWordWrap(true);
    return label;
}

DbGrid *grid(const QString &name, platform::db::DataSource *source, const QList<GridColumn> &columns,
             QWidget *parent)
{
    auto *g = new DbGrid(parent);
    g->setObjectName(name);
    g->setDataSource(source);
    g->setColumns(columns);
    return g;
}

// Hours as "#0.0".
QString oneDecimal(const QVariant &value)
{
    return value.isNull() ? QString() : platform::core::formatFixed(value.toDouble(), 1);
}

QStringList monthTexts()
{
    return {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
            QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
            QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
}

QStringList monthNumbers()
{
    QStringList numbers;
    for (int month = 1; month <= 12; ++month)
        numbers << QString::number(month);
    return numbers;
}

QComboBox *list(const QString &name, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentIndex(-1);
    return box;
}

QLineEdit *edit(const QString &name, const QString &text, QWidget *parent, int width = 110)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setFixedWidth(width);
    return e;
}

QPlainTextEdit *memo(const QString &name, const QString &text, QWidget *parent)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setPlainText(text);
    m->setReadOnly(true);
    return m;
}

const char *const kProcedure = R"(MAANDELIKSE ETI PROSEDURE

AANVANKLIKE OPSTELLING (een keer)
1. Gaan die bladsy "ETI Account Setup" na: 'n "1" in die ETI-kolom van elke verdienste-rekening wat vir ETI as vergoeding tel. Stel dit in die rekening-opstelling van die betaalstaat.
2. Merk op die bladsy "Employees" met True, per maand, die werknemers wat nie kwalifiseer nie (byvoorbeeld familie van die werkgewer, of nie 'n burger nie). Merk nie vir ouderdom, indiensnemingsdatum of diensjare nie: die program hanteer dit self. Merk deeltydse werknemers in "PartTime" en vul "EMonth" in vir vorige indiensnemings.
3. Tik die minimum loon per maand in die blokkie "Minimum Wage pm     R" bo-aan.

TYDENS LONE
Vul elke periode die ure gewerk in op die betaalstaat, sodat die ure per maand vir ETI bereken kan word.

ELKE MAAND
1. Dateer al die betaalperiodes van die maand op (pos hulle).
2. Kyk op die bladsy "Pay Periods" of die periodes korrek is.
3a. Klik op "Disable ETI for workers with no ID".
3b. Klik op "Prepare ETI data" (Prepare ETI).
4. Klik op "Process ETI from Mar 2022" (Process ETI).
5. Klik op "Summarize" op die bladsy "Summary all Employees".
6. Kyk na die maandelikse syfers op die bladsy "Personal file summary": geel is die berekende ETI wat u mag verander, groen die ETI wat reeds gepos is.
7. Pos die ETI of maak korreksies op die bladsy "ETI Corrections and POST ETI".
8. Kies die maand op die bladsy "Report", klik op "Generate Report" en druk die verslag met "PRINT REPORT".
)";

const char *const kNotice = R"(PART TIME ETI NOTICE

For a month with fewer than 160 hours worked, and for an employee marked "PartTime" on the page "Employees", the remuneration is taken to a full month of 160 hours before the incentive is worked out, and the incentive is then reduced in proportion to the hours worked. Seasonal workers who work full days are not part-time workers.

Enter the hours worked of every pay period on the pay sheet: a month with fewer than 160 hours is treated as a part-time month.

COVID19 RELIEF NOTICE

For the relief months April 2020 to July 2020 and August 2021 to November 2021 the incentive was raised by the relief amounts. Those months belong to earlier tax years: their commands are on the page "Summary all Employees" and are enabled on the page "Procedure / Prosedure vir die Covid19 Periode" only when an earlier year must be processed again.
)";

} // namespace

QWidget *TFormETI::procedurePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    ProcedureMemo = memo(QStringLiteral("ProcedureMemo"), QString::fromUtf8(kProcedure), page);
    layout->addWidget(ProcedureMemo, 1);
    auto *side = new QVBoxLayout;
    LabelReportsAgain =
        note(QStringLiteral("LabelReportsAgain"),
             QStringLiteral("Verslae kan weer getrek word sonder om die ETI voor te berei, behalwe as daar "
                            "intussen iets gepos is."),
             page);
    LabelReportsAgain->setStyleSheet(QStringLiteral("color: red;"));
    side->addWidget(LabelReportsAgain);
    side->addSpacing(12);
    side->addWidget(Button13 = button(QStringLiteral("Button13"),
                                      QStringLiteral("PREVIOUS YEAR 2021- PROCESS ETI"), page));
    side->addWidget(Button10 = button(QStringLiteral("Button10"),
                                      QStringLiteral("PREVIOUS YEAR - Enable  Emergency Covid"), page));
    side->addWidget(Button11 = button(QStringLiteral("Button11"),
                                      QStringLiteral("TWO YEARS AGO -Enable Covid Relief ETI"), page));
    side->addWidget(Button12 = button(QStringLiteral("Button12"),
                                      QStringLiteral("THREE YEARS AGO - Enable ETI limit R6000"), page));
    side->addStretch(1);
    auto *sideWidget = new QWidget(page);
    sideWidget->setObjectName(QStringLiteral("ProcedureSide"));
    sideWidget->setLayout(side);
    sideWidget->setFixedWidth(300);
    layout->addWidget(sideWidget);
    return page;
}

QWidget *TFormETI::accountsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    LabelAccounts =
        note(QStringLiteral("LabelAccounts"),
             QStringLiteral("A \"1\" in the ETI column is required to take that account in consideration "
                            "for ETI calculations."),
             page);
    layout->addWidget(LabelAccounts);
    DBGridAccounts = grid(QStringLiteral("DBGridAccounts"), DataSource2,
                          {{QStringLiteral("No"), QStringLiteral("No"), 50},
                           {QStringLiteral("Beskrywing"), QStringLiteral("Beskrywing"), 220},
                           {QStringLiteral("ETI"), QStringLiteral("ETI"), 50}},
                          page);
    DBGridAccounts->setReadOnly(true);
    layout->addWidget(DBGridAccounts, 1);
    return page;
}

QWidget *TFormETI::periodsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    DBGridPeriods = grid(QStringLiteral("DBGridPeriods"), DataSource6,
                         {{QStringLiteral("Periodenr"), QStringLiteral("Periodenr"), 80},
                          {QStringLiteral("Begindatum"), QStringLiteral("Begindatum"), 110},
                          {QStringLiteral("Einddatum"), QStringLiteral("Einddatum"), 110},
                          {QStringLiteral("Opdateer"), QStringLiteral("Opdateer"), 80}},
                         page);
    DBGridPeriods->setReadOnly(true);
    layout->addWidget(DBGridPeriods, 1);
    return page;
}

QWidget *TFormETI::employeesPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    QList<GridColumn> columns{
        {QStringLiteral("Nommer"), QStringLiteral("Nommer"), 60, true},
        {QStringLiteral("Van & voorletters"), QStringLiteral("Van & voorletters"), 180, true},
        {QStringLiteral("Posbenaming"), QStringLiteral("Posbenaming"), 110, true},
        {QStringLiteral("Aktief"), QStringLiteral("Aktief"), 60, true},
        {QStringLiteral("Ouderdom1"), QStringLiteral("Ouderdom1"), 85, true},
        {QStringLiteral("Datum indiens"), QStringLiteral("Datum indiens"), 105, true},
        {QStringLiteral("Datum ontslag"), QStringLiteral("Datum ontslag"), 105, true},
        {QStringLiteral("Bklere9"), QStringLiteral("1Oct13"), 55, true}};
    const QStringList months = monthTexts();
    for (int m = 0; m < 12; ++m) {
        GridColumn column{returns::monthMarkField(m + 1), months.at(m), 40};
        column.background = kYellow;
        columns << column;
    }
    columns << GridColumn{QStringLiteral("Oorpakgrootte"), QStringLiteral("EMonth"), 60}
            << GridColumn{QStringLiteral("Bklere0"), QStringLiteral("PartTime"), 60};
    DBGridEmployees = grid(QStringLiteral("DBGridEmployees"), DataSource12, columns, page);
    layout->addWidget(DBGridEmployees, 1);

    auto *side = new QWidget(page);
    side->setObjectName(QStringLiteral("EmployeesSide"));
    side->setFixedWidth(270);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    LabelEmployees = note(
        QStringLiteral("LabelEmployees"),
        QStringLiteral(
            "Mark with True, per month, an employee who does not qualify for ETI only for reasons such as "
            "being related to the employer or not being a citizen. Do not mark for age, employment date or "
            "years in service: the program accounts for those itself.\n\n\"PartTime\" marks part-time "
            "employment, not seasonal workers who work full days."),
        side);
    column->addWidget(LabelEmployees);
    column->addSpacing(8);
    column->addWidget(BitBtn12 = button(QStringLiteral("BitBtn12"), QStringLiteral("RESET"), side));
    column->addSpacing(8);
    column->addWidget(
        LabelCopy = plainLabel(QStringLiteral("LabelCopy"), QStringLiteral("COPY monthly setup "), side));
    auto *copy = new QGridLayout;
    copy->addWidget(plainLabel(QStringLiteral("LabelFrom"), QStringLiteral("From"), side), 0, 0);
    copy->addWidget(ComboBoxFrom = list(QStringLiteral("ComboBoxFrom"), months, side), 0, 1);
    copy->addWidget(plainLabel(QStringLiteral("LabelTo"), QStringLiteral("To"), side), 1, 0);
    copy->addWidget(ComboBoxTo = list(QStringLiteral("ComboBoxTo"), months, side), 1, 1);
    column->addLayout(copy);
    column->addWidget(LabelFollowing =
                          note(QStringLiteral("LabelFollowing"),
                               QStringLiteral("The selected TO month must follow the selected FROM month."),
                               side));
    column->addWidget(BitBtn6 = button(QStringLiteral("BitBtn6"), QStringLiteral("COPY"), side));
    column->addSpacing(8);
    column->addWidget(Button4 = button(QStringLiteral("Button4"), QStringLiteral("Calc EMonth"), side));
    Button4->setEnabled(false);
    column->addWidget(LabelCalcEMonth =
                          note(QStringLiteral("LabelCalcEMonth"),
                               QStringLiteral("Not required to run CALC EMonth anymore"), side));
    column->addWidget(Button7 = button(QStringLiteral("Button7"), QStringLiteral("Button7"), side));
    Button7->hide();
    column->addStretch(1);
    layout->addWidget(side);
    return page;
}

QWidget *TFormETI::periodRowsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    QList<GridColumn> columns{{QStringLiteral("Klok"), QStringLiteral("Klok"), 60},
                              {QStringLiteral("Periode"), QStringLiteral("Periode"), 60},
                              {QStringLiteral("BeginDatum"), QStringLiteral("BeginDatum"), 100},
                              {QStringLiteral("EindDatum"), QStringLiteral("EindDatum"), 100},
                              {QStringLiteral("ETI"), QStringLiteral("ETI"), 90},
                              {QStringLiteral("Gross"), QStringLiteral("Gross"), 100}};
    GridColumn hours{QStringLiteral("HrsWorked"), QStringLiteral("HrsWorked"), 80};
    hours.display = oneDecimal;
    GridColumn full{QStringLiteral("FullHours"), QStringLiteral("FullHours"), 80};
    full.display = oneDecimal;
    columns << hours << full;
    DBGridPeriodRows = grid(QStringLiteral("DBGridPeriodRows"), DSEti, columns, page);
    DBGridPeriodRows->setReadOnly(true);
    layout->addWidget(DBGridPeriodRows, 1);
    return page;
}

QWidget *TFormETI::personalSummaryPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    DBGridEmployeeList =
        grid(QStringLiteral("DBGridEmployeeList"), DataSource12,
             {{QStringLiteral("Nommer"), QStringLiteral("Nommer"), 60},
              {QStringLiteral("Van & voorletters"), QStringLiteral("Van & voorletters"), 170}},
             page);
    DBGridEmployeeList->setReadOnly(true);
    DBGridEmployeeList->setFixedWidth(270);
    layout->addWidget(DBGridEmployeeList);
    const auto readOnly = [](const char *field, int width, const char *title = nullptr) {
        return GridColumn{QString::fromUtf8(field), QString::fromUtf8(title ? title : field), width, true};
    };
    const auto editable = [](const char *field, int width, const char *title = nullptr) {
        return GridColumn{QString::fromUtf8(field), QString::fromUtf8(title ? title : field), width, false};
    };
    GridColumn eti = readOnly("ETI", 80);
    eti.background = kGreen;
    GridColumn etiM = editable("ETI_m", 80);
    etiM.background = kYellow;
    GridColumn difference = readOnly("Difference", 80);
    difference.background = kAqua;
    DBGridMonths =
        grid(QStringLiteral("DBGridMonths"), DS_ETI_pers,
             {readOnly("Month", 50), readOnly("Gross", 90), readOnly("Gross_m", 90), eti, etiM, difference,
              readOnly("Minimum", 80), readOnly("StartPer", 60), readOnly("EndPer", 60), editable("DisQ", 45),
              editable("Hrs", 60), editable("MNo", 45), editable("FullHrs", 70, "Dismissed"),
              readOnly("StartDate", 90), readOnly("PerEndDate", 90)},
             page);
    layout->addWidget(DBGridMonths, 1);
    return page;
}

QWidget *TFormETI::paySheetSummaryPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    DBGridPaySheet = grid(QStringLiteral("DBGridPaySheet"), DataSource16,
                          {{QStringLiteral("Nommer"), QStringLiteral("Nommer"), 60},
                           {QStringLiteral("Naam"), QStringLiteral("Naam"), 160},
                           {QStringLiteral("Betaal"), QStringLiteral("Betaal"), 70}},
                          page);
    DBGridPaySheet->setReadOnly(true);
    DBGridPaySheet->setFixedWidth(320);
    layout->addWidget(DBGridPaySheet);
    DBGridPaySheetMonths = grid(QStringLiteral("DBGridPaySheetMonths"), DS_ETI, {}, page);
    DBGridPaySheetMonths->setReadOnly(true);
    layout->addWidget(DBGridPaySheetMonths, 1);
    return page;
}

QWidget *TFormETI::summaryPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    GridColumn difference{QStringLiteral("Difference"), QStringLiteral("Difference"), 90};
    difference.background = kAqua;
    DBGridSummary = grid(QStringLiteral("DBGridSummary"), DS_ETIsummary,
                         {{QStringLiteral("Nommer"), QStringLiteral("Nommer"), 60},
                          {QStringLiteral("Maand"), QStringLiteral("Maand"), 110},
                          {QStringLiteral("BPer"), QStringLiteral("BPer"), 50},
                          {QStringLiteral("EPer"), QStringLiteral("EPer"), 50},
                          {QStringLiteral("ETI_per"), QStringLiteral("ETI"), 90},
                          {QStringLiteral("ETI_m"), QStringLiteral("ETI_new"), 90},
                          difference},
                         page);
    DBGridSummary->setReadOnly(true);
    left->addWidget(DBGridSummary, 1);
    auto *totals = new QGridLayout;
    totals->addWidget(
        plainLabel(QStringLiteral("LabelTotalBooked"), QStringLiteral("Total ETI Pay Period based"), page), 0,
        0);
    totals->addWidget(Edit1 = edit(QStringLiteral("Edit1"), QString(), page), 0, 1);
    totals->addWidget(
        plainLabel(QStringLiteral("LabelTotalMonthly"), QStringLiteral("Total ETI Monthly based"), page), 1,
        0);
    totals->addWidget(Edit2 = edit(QStringLiteral("Edit2"), QString(), page), 1, 1);
    totals->addWidget(plainLabel(QStringLiteral("LabelDifference"), QStringLiteral("Difference"), page), 2,
                      0);
    totals->addWidget(Edit7 = edit(QStringLiteral("Edit7"), QString(), page), 2, 1);
    totals->addWidget(plainLabel(QStringLiteral("LabelDubbelCheck"), QStringLiteral("Dubbel check"), page), 0,
                      2);
    totals->addWidget(Edit8 = edit(QStringLiteral("Edit8"), QString(), page), 1, 2);
    totals->addWidget(Edit9 = edit(QStringLiteral("Edit9"), QString(), page), 2, 2);
    totals->setColumnStretch(3, 1);
    left->addLayout(totals);
    auto *commands = new QHBoxLayout;
    commands->addWidget(BitBtn5 = button(QStringLiteral("BitBtn5"), QStringLiteral("Summarize"), page));
    commands->addWidget(Button1 = button(QStringLiteral("Button1"), QStringLiteral("CALC2"), page));
    commands->addStretch(1);
    left->addLayout(commands);
    layout->addLayout(left, 1);

    auto *side = new QWidget(page);
    side->setObjectName(QStringLiteral("SummarySide"));
    side->setFixedWidth(400);
    auto *right = new QVBoxLayout(side);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(
        LabelEMonthNote =
            note(QStringLiteral("LabelEMonthNote"),
                 QStringLiteral("Click on \"CALC EMonth\" to determine EMonth\nComplete the months already "
                                "claimed in earlier employments (\"EMonth\") before preparing."),
                 side));
    right->addWidget(LabelOldCommands =
                         note(QStringLiteral("LabelOldCommands"),
                              QStringLiteral("Die ou opdragte hieronder is slegs vir vorige jare."), side));
    right->addWidget(BitBtn13 = button(QStringLiteral("BitBtn13"), QStringLiteral("Process ETI "), side));
    right->addWidget(Button8 =
                         button(QStringLiteral("Button8"), QStringLiteral("ETI Calc R6000 Limit"), side));
    right->addWidget(Button6 = button(QStringLiteral("Button6"),
                                      QStringLiteral("ONLY FOR COVID RELIEF  : Process ETI Apr2020-Jul2020"),
                                      side));
    right->addWidget(Button9 = button(QStringLiteral("Button9"),
                                      QStringLiteral("ONLY FOR COVID RELIEF  : Process ETI Aug2021-Nov2021"),
                                      side));
    for (QPushButton *earlier : {BitBtn13, Button8, Button6, Button9})
        earlier->setEnabled(false);
    Memo3 = memo(QStringLiteral("Memo3"), QString(), side);
    right->addWidget(Memo3, 1);
    layout->addWidget(side);
    return page;
}

QWidget *TFormETI::correctionsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    PanelCorrections = new QGroupBox(QStringLiteral("ETI Corrections / ETI Update"), page);
    PanelCorrections->setObjectName(QStringLiteral("PanelCorrections"));
    auto *panel = new QVBoxLayout(PanelCorrections);
    auto *boxes = new QFormLayout;
    boxes->addRow(
        plainLabel(QStringLiteral("LabelFromMonth"), QStringLiteral("From Month (1-12) :"), PanelCorrections),
        Edit3 = edit(QStringLiteral("Edit3"), QStringLiteral("0"), PanelCorrections));
    boxes->addRow(
        plainLabel(QStringLiteral("LabelToMonth"), QStringLiteral("To Month (1-12):"), PanelCorrections),
        Edit4 = edit(QStringLiteral("Edit4"), QStringLiteral("0"), PanelCorrections));
    boxes->addRow(
        plainLabel(QStringLiteral("LabelFromEmployee"), QStringLiteral("From Employee :"), PanelCorrections),
        Edit5 = edit(QStringLiteral("Edit5"), QStringLiteral("0"), PanelCorrections));
    boxes->addRow(
        plainLabel(QStringLiteral("LabelToEmployee"), QStringLiteral("To Employee :"), PanelCorrections),
        Edit6 = edit(QStringLiteral("Edit6"), QStringLiteral("0"), PanelCorrections));
    panel->addLayout(boxes);
    panel->addWidget(plainLabel(QStringLiteral("LabelMonthHint"),
                                QStringLiteral("Month 1 = Jan ; 2 = Feb etc"), PanelCorrections));
    GroupAction = new QGroupBox(QStringLiteral("Action"), PanelCorrections);
    GroupAction->setObjectName(QStringLiteral("GroupAction"));
    auto *action = new QVBoxLayout(GroupAction);
    RadioButton1 = new QRadioButton(QStringLiteral("New month ETI Update"), GroupAction);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Correction on ETI"), GroupAction);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    action->addWidget(RadioButton1);
    action->addWidget(RadioButton2);
    panel->addWidget(GroupAction);
    panel->addWidget(
        BitBtn3 = button(QStringLiteral("BitBtn3"),
                         QStringLiteral("Post or Adjust  ETI  for employees and months selected above"),
                         PanelCorrections));
    auto *row = new QHBoxLayout;
    row->addWidget(PanelCorrections);
    row->addStretch(1);
    layout->addLayout(row);

    PanelPostMonth = new QFrame(page);
    PanelPostMonth->setObjectName(QStringLiteral("PanelPostMonth"));
    auto *post = new QHBoxLayout(PanelPostMonth);
    post->addWidget(
        plainLabel(QStringLiteral("LabelSelectMonth"), QStringLiteral("Select Month"), PanelPostMonth));
    post->addWidget(ComboBoxPostMonth =
                        list(QStringLiteral("ComboBoxPostMonth"), monthNumbers(), PanelPostMonth));
    post->addWidget(BitBtn14 =
                        button(QStringLiteral("BitBtn14"), QStringLiteral("Post ETI"), PanelPostMonth));
    PanelPostMonth->hide();
    layout->addWidget(PanelPostMonth);
    layout->addStretch(1);
    return page;
}

QWidget *TFormETI::reportPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    QList<GridColumn> columns;
    for (const char *field : {"No", "Name", "IDNumber", "StartDate", "BirthDate", "Month", "Gross", "ETI"})
        columns << GridColumn{QString::fromUtf8(field), QString::fromUtf8(field),
                              qstrcmp(field, "Name") == 0 ? 200 : 90};
    for (const char *field : {"HrsWorked", "FullHours"}) {
        GridColumn hours{QString::fromUtf8(field), QString::fromUtf8(field), 80};
        hours.display = oneDecimal;
        columns << hours;
    }
    columns << GridColumn{QStringLiteral("Taxnumber"), QStringLiteral("Taxnumber"), 110};
    DBGridReport = grid(QStringLiteral("DBGridReport"), DS_EtiRep1, columns, page);
    DBGridReport->setReadOnly(true);
    layout->addWidget(DBGridReport, 1);
    layout->addWidget(
        note(QStringLiteral("LabelAfterPost"),
             QStringLiteral("After POST or Corrections, you must select the month + click on GENERATE "
                            "REPORT. "),
             page));
    auto *month = new QHBoxLayout;
    month->addWidget(plainLabel(QStringLiteral("LabelReportMonth"),
                                QStringLiteral("Gererate report for month number :"), page));
    month->addWidget(ComboBoxReportMonth = list(QStringLiteral("ComboBoxReportMonth"), monthNumbers(), page));
    month->addWidget(plainLabel(QStringLiteral("LabelReportMonthHint"),
                                QStringLiteral("Month 1 = Jan ; 2 = Feb etc"), page));
    month->addStretch(1);
    layout->addLayout(month);
    auto *commands = new QHBoxLayout;
    commands->addWidget(Button3 = button(QStringLiteral("Button3"), QStringLiteral("Generate Report"), page));
    Button3->setToolTip(QStringLiteral("Prepared but did not post or have any corrections"));
    Button3->setEnabled(false);
    commands->addWidget(BitBtn8 = button(QStringLiteral("BitBtn8"), QStringLiteral("PRINT REPORT"), page));
    commands->addWidget(BitBtn9 = button(QStringLiteral("BitBtn9"), QStringLiteral("GENERATE REPORT"), page));
    BitBtn9->hide();
    commands->addWidget(Button5 = button(QStringLiteral("Button5"), QStringLiteral("Export to CSV"), page));
    commands->addWidget(Button14 =
                            button(QStringLiteral("Button14"), QStringLiteral("ETI Query Report"), page));
    ProgressBar2 = new ProgressBar(page);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->hide();
    commands->addWidget(ProgressBar2, 1);
    commands->addStretch(1);
    layout->addLayout(commands);
    return page;
}

QWidget *TFormETI::tutorialsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *buttons = new QGridLayout;
    const char *const labels[] = {"ETI Aanvanklike Setup", "ETI Tydens Lone", "ETI Procedure",
                                  "ETI Corrections"};
    QPushButton **targets[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4};
    for (int i = 0; i < 4; ++i) {
        *targets[i] = button(QStringLiteral("SpeedButton%1").arg(i + 1), QStringLiteral("YouTube"), page);
        buttons->addWidget(*targets[i], i, 0);
        buttons->addWidget(
            plainLabel(QStringLiteral("LabelTutorial%1").arg(i + 1), QString::fromUtf8(labels[i]), page), i,
            1);
    }
    buttons->setColumnStretch(2, 1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return page;
}

QWidget *TFormETI::noticePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    NoticeMemo = memo(QStringLiteral("NoticeMemo"), QString::fromUtf8(kNotice), page);
    NoticeMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    layout->addWidget(NoticeMemo, 1);
    return page;
}
