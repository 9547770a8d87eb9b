// The pay-sheet screen's fixed areas: the data sources, the header, the employee bar, the pay
// lines with their two views, the code picker, the totals and the foot.

#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/BstateWidgets.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Window.h"

#include <QMenu>
#include <QRadioButton>

using namespace paysheet::widgets;
using platform::db::DataSource;
using platform::ui::DbEdit;
using platform::ui::NavButton;

namespace {

// Pay lines: a heading row, then ten lines.
constexpr int kHeadingTop = 2;
// The headings end at y 20 (top 2, height 18), so starting the lines at 22 leaves a gap of two
// pixels under them.
constexpr int kLineTop = 22;
constexpr int kLineStep = 23;
constexpr int kLineHeight = 22;

QRect lineRect(int x, int line, int width)
{
    return {x, kLineTop + (line - 1) * kLineStep, width, kLineHeight};
}

QRect headingRect(int x, int width)
{
    return {x, kHeadingTop, width, 18};
}

// The code-picker buttons of lines 1 to 20 and the employee-account buttons of deduction lines
// 1 to 10, as the design names them.
constexpr int kCodeButtons[20] = {1, 2, 3, 4, 15, 16, 17, 23, 24, 25, 22, 26, 27, 28, 29, 30, 31, 32, 33, 34};
// These numbers share the SpeedButton name prefix with kCodeButtons and with the header's
// SpeedButton35 and SpeedButton36. A number used twice would give two buttons the same object
// name, and a lookup by name could then find the wrong one.
constexpr int kAccountButtons[10] = {14, 18, 6, 7, 8, 9, 10, 11, 12, 13};

// The dataset comes in by reference and its address is handed on, so the source works on the data
// module's own table and the caller must pass one that outlives the source.
DataSource *source(QObject *owner, const char *name, platform::db::Dataset &dataset)
{
    auto *s = named(new DataSource(owner), QString::fromUtf8(name));
    s->setDataSet(&dataset);
    return s;
}

} // namespace

// Has to run before the other builders: they pass these member pointers to their boxes, grids and
// navigators while creating them.
void TFormbstaat::buildDataSources()
{
    // Formdata is dereferenced without a check, so the data module must exist before the screen is
    // created.
    TFormdata &dm = *Formdata;
    DataSource16 = source(this, "DataSource16", dm.Table16);
    DataSource12 = source(this, "DataSource12", dm.Table12);
    DataSource1 = source(this, "DataSource1", dm.Tablemagt);
    DataSource6 = source(this, "DataSource6", dm.Table6);
    DSWerkspan = source(this, "DSWerkspan", dm.Table26);
    DataSource4 = source(this, "DataSource4", dm.Table4);
    Ontslagsource = source(this, "Ontslagsource", dm.TableOntslag);
    DataSource43 = source(this, "DataSource43", dm.Table43);
    DataSource5 = source(this, "DataSource5", dm.Table5);
}

void TFormbstaat::buildHeader()
{
    Panel17 = panel(this, QStringLiteral("Panel17"), {0, 0, 1025, 34});
    label(Panel17, QStringLiteral("PeriodLabel"), QStringLiteral("Period number"), {8, 8, 84, 18});
    // The number shown is the browsed period's: never typed into, as it is PERIODES' key.
    DBEdit69 = dbEdit(Panel17, QStringLiteral("DBEdit69"), DataSource6, QStringLiteral("Periodenr"),
                      {94, 6, 40, 22}, true);
    DBEdit69->setToolTip(QStringLiteral("Period number of data displayed"));
    // Periode belongs to the company record, while DBEdit69 follows Table6. FormCreate looks
    // Table6 up by this value, so both boxes start on the same period and can differ once Table6
    // is moved to another record.
    DBEdit195 = dbEdit(Panel17, QStringLiteral("DBEdit195"), DataSource1, QStringLiteral("Periode"),
                       {138, 6, 40, 22}, true);
    label(Panel17, QStringLiteral("FromLabel"), QStringLiteral("from"), {186, 8, 30, 18});
    // Unlike the period numbers, the two dates are built without the read-only argument. What is
    // typed goes to the company record, whose BPerDatum and EPerDatum are the limits
    // warnOutsidePayPeriod compares with the computer's date.
    BPerDatumEdit = dbEdit(Panel17, QStringLiteral("BPerDatumEdit"), DataSource1, QStringLiteral("BPerDatum"),
                           {218, 6, 86, 22});
    label(Panel17, QStringLiteral("ToLabel"), QStringLiteral("to"), {310, 8, 18, 18});
    EPerDatumEdit = dbEdit(Panel17, QStringLiteral("EPerDatumEdit"), DataSource1, QStringLiteral("EPerDatum"),
                           {330, 6, 86, 22});
    // A plain line edit with no data source: it shows only what code puts into it, and moving
    // between records leaves it alone.
    Edit51 = lineEdit(Panel17, QStringLiteral("Edit51"), {424, 6, 228, 22});
    Edit51->setText(QStringLiteral("COMPANY"));
    Edit51->setReadOnly(true);
    greyBox(Edit51);
    SpeedButton36 =
        toolButton(Panel17, QStringLiteral("SpeedButton36"), QStringLiteral("<"), {660, 6, 28, 22});
    SpeedButton35 =
        toolButton(Panel17, QStringLiteral("SpeedButton35"), QStringLiteral(">"), {690, 6, 28, 22});
    BitBtn23 =
        button(Panel17, QStringLiteral("BitBtn23"), QStringLiteral("Ou betaalstrokies"), {726, 5, 140, 24});
    BitBtn23->setEnabled(false);
    BitBtn5 =
        button(Panel17, QStringLiteral("BitBtn5"), QStringLiteral("<== Update period"), {872, 5, 146, 24});
}

void TFormbstaat::buildEmployeeBar()
{
    Panel28 = panel(this, QStringLiteral("Panel28"), {0, 34, 1025, 34});
    BPButton =
        button(Panel28, QStringLiteral("BPButton"), QStringLiteral("Display Tax codes"), {6, 5, 122, 24});
    // BPButtonClick reads isChecked() to choose the view, so the button has to hold its state
    // between clicks.
    BPButton->setCheckable(true);
    // Connected to clicked, which Qt sends for a user's click but not for setChecked(). Code that
    // sets the state itself must call BPButtonClick afterwards, as FormCreate does.
    connect(BPButton, &QPushButton::clicked, this, [this] { BPButtonClick(); });

    DBNavigator1 = named(new platform::ui::DbNavigator(Panel28), QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(DataSource16);
    // The navigator is split in two on the same source, so the backward buttons stand left of the
    // number and name and the forward buttons right of them. Both halves move Table16.
    DBNavigator1->setVisibleButtons({NavButton::First, NavButton::Prior});
    DBNavigator1->setGeometry(134, 5, 54, 24);
    EditNommer = dbEdit(Panel28, QStringLiteral("EditNommer"), DataSource16, QStringLiteral("Nommer"),
                        {192, 6, 52, 22}, true);
    DBEdit11 = dbEdit(Panel28, QStringLiteral("DBEdit11"), DataSource16, QStringLiteral("Naam"),
                      {248, 6, 258, 22}, true);
    // The aqua base marks the box as locked but with a menu behind it; Redigeer1Click turns it
    // white when it opens the box for typing.
    setBase(DBEdit11, kAqua);
    DBEdit11->setToolTip(QStringLiteral("Sien regskliek menu"));
    // The menu is a child of the name box, so Qt deletes it together with the box.
    PopupMenu2 = named(new QMenu(DBEdit11), QStringLiteral("PopupMenu2"));
    QAction *redigeer = PopupMenu2->addAction(QStringLiteral("Redigeer"));
    redigeer->setObjectName(QStringLiteral("Redigeer1"));
    connect(redigeer, &QAction::triggered, this, [this] { Redigeer1Click(); });
    // Without this policy Qt would show the line edit's own cut-and-paste menu and never send
    // customContextMenuRequested.
    DBEdit11->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the position in the box's own coordinates, whereas popup() expects screen
    // coordinates, hence the mapping.
    connect(DBEdit11, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(DBEdit11->mapToGlobal(at)); });
    DBNavigator2 = named(new platform::ui::DbNavigator(Panel28), QStringLiteral("DBNavigator2"));
    DBNavigator2->setDataSource(DataSource16);
    DBNavigator2->setVisibleButtons({NavButton::Next, NavButton::Last});
    DBNavigator2->setGeometry(510, 5, 54, 24);

    SearchPanel = panel(Panel28, QStringLiteral("SearchPanel"), {570, 2, 451, 30}, false);
    label(SearchPanel, QStringLiteral("SearchNumberLabel"), QStringLiteral("Search number :"),
          {4, 6, 96, 18});
    NommerEdit = lineEdit(SearchPanel, QStringLiteral("NommerEdit"), {102, 4, 60, 22});
    label(SearchPanel, QStringLiteral("SearchNameLabel"), QStringLiteral("Search name :"), {172, 6, 86, 18});
    NaamEdit = lineEdit(SearchPanel, QStringLiteral("NaamEdit"), {260, 4, 187, 22});
}

// Each side has a description panel that stays visible and two panels that take turns beside it:
// the entry view (suffix 1) and the code view (suffix 2). In CodeBoxes, CodeButtons and
// MarkerBoxes the earnings fill indexes 0 to 9 and the deductions 10 to 19; the other arrays hold
// ten entries, one per line.
void TFormbstaat::buildPayLines()
{
    BetaalPanel = panel(this, QStringLiteral("BetaalPanel"), {0, 68, 1025, 254});
    Panel8 = panel(BetaalPanel, QStringLiteral("Panel8"), {0, 0, 1025, 254}, false);
    const int height = 254;

    // Earnings: descriptions, the entry view and the code view.
    VerdienstePanel = panel(Panel8, QStringLiteral("VerdienstePanel"), {4, 0, 186, height}, false);
    label(VerdienstePanel, QStringLiteral("Label32"), QStringLiteral("Verdienstes"), headingRect(2, 180));
    VerdienstePanel1 = panel(Panel8, QStringLiteral("VerdienstePanel1"), {190, 0, 332, height}, false);
    label(VerdienstePanel1, QStringLiteral("Label1"), QStringLiteral("Hoev"), headingRect(2, 64));
    label(VerdienstePanel1, QStringLiteral("Label31"), QStringLiteral("Tarief"), headingRect(70, 78));
    label(VerdienstePanel1, QStringLiteral("Label23"), QStringLiteral("Eenheid"), headingRect(152, 62));
    label(VerdienstePanel1, QStringLiteral("Label30"), QStringLiteral("Bedrag"), headingRect(218, 88));
    // Shares its right edge with the entry view (302 + 220 and 190 + 332 both give 522) and lies
    // over part of it, so only one of the two may be visible. BPButtonClick sees to that.
    VerdienstePanel2 = panel(Panel8, QStringLiteral("VerdienstePanel2"), {302, 0, 220, height}, false);
    label(VerdienstePanel2, QStringLiteral("Label2"), QStringLiteral("Vas"), headingRect(2, 42));
    label(VerdienstePanel2, QStringLiteral("Label17"), QStringLiteral("Kode"), headingRect(46, 80));
    label(VerdienstePanel2, QStringLiteral("Label6"), QStringLiteral("RF Indikator"), headingRect(130, 88));

    // Deductions likewise.
    AftrekkingsPanel = panel(Panel8, QStringLiteral("AftrekkingsPanel"), {530, 0, 186, height}, false);
    label(AftrekkingsPanel, QStringLiteral("Label44"), QStringLiteral("Aftrekkings"), headingRect(2, 180));
    AftrekkingsPanel1 = panel(Panel8, QStringLiteral("AftrekkingsPanel1"), {716, 0, 252, height}, false);
    label(AftrekkingsPanel1, QStringLiteral("Label43"), QStringLiteral("Bedrag"), headingRect(2, 84));
    label(AftrekkingsPanel1, QStringLiteral("BalansLabel"), QStringLiteral("Balans / YTD"),
          headingRect(90, 96));
    label(AftrekkingsPanel1, QStringLiteral("Label5"), QStringLiteral("Rekening"), headingRect(190, 60));
    // The same arrangement as for the earnings: 732 + 236 and 716 + 252 both end at 968.
    AftrekkingsPanel2 = panel(Panel8, QStringLiteral("AftrekkingsPanel2"), {732, 0, 236, height}, false);
    label(AftrekkingsPanel2, QStringLiteral("Label42"), QStringLiteral("Vas"), headingRect(2, 42));
    label(AftrekkingsPanel2, QStringLiteral("Label18"), QStringLiteral("Kode"), headingRect(46, 80));
    label(AftrekkingsPanel2, QStringLiteral("Label10"), QStringLiteral("Klaringno"), headingRect(130, 104));

    for (int line = 1; line <= 10; ++line) {
        const size_t i = size_t(line - 1);
        const QString n = QString::number(line);
        EditBeskr[i] = dbEdit(VerdienstePanel, lineName("EditBeskr", line), DataSource16,
                              QStringLiteral("Beskr") + n, lineRect(2, line, 180));
        EditHoev[i] = dbEdit(VerdienstePanel1, lineName("EditHoev", line), DataSource16,
                             QStringLiteral("Hoev") + n, lineRect(2, line, 64));
        EditTarief[i] = dbEdit(VerdienstePanel1, lineName("EditTarief", line), DataSource16,
                               QStringLiteral("Tarief") + n, lineRect(70, line, 78));
        // Not bound to a field: the unit comes from the pay-line definitions and is the same for
        // every employee, so fillPayLines writes it rather than the record.
        UnitBoxes[i] = lineEdit(VerdienstePanel1, QStringLiteral("Edit") + n, lineRect(152, line, 62));
        UnitBoxes[i]->setReadOnly(true);
        greyBox(UnitBoxes[i]);
        // Read-only, so the amount can be seen but not typed; the quantity and tariff beside it
        // are the boxes open for entry.
        AmountBoxes[i] = dbEdit(VerdienstePanel1, QStringLiteral("DBEdit") + n, DataSource16,
                                QStringLiteral("Bedr") + n, lineRect(218, line, 88), true);
        MarkerBoxes[i] =
            checkBox(VerdienstePanel1, QStringLiteral("CheckBox") + n, QString(), lineRect(312, line, 18));

        EditVas[i] = dbEdit(VerdienstePanel2, lineName("EditVas", line), DataSource16,
                            QStringLiteral("Vas") + n, lineRect(2, line, 40));
        CodeBoxes[i] =
            dbEdit(VerdienstePanel2, QStringLiteral("EditKode") + n, DataSource16,
                   QStringLiteral("Kode%1").arg(line, 2, 10, QLatin1Char('0')), lineRect(46, line, 56));
        CodeButtons[i] = toolButton(VerdienstePanel2, QStringLiteral("SpeedButton%1").arg(kCodeButtons[i]),
                                    QStringLiteral("..."), lineRect(104, line, 22));
        EditInd[i] = dbEdit(VerdienstePanel2, lineName("EditInd", line), DataSource16,
                            QStringLiteral("Ind") + n, lineRect(130, line, 40));

        EditABeskr[i] = dbEdit(AftrekkingsPanel, lineName("EditABeskr", line), DataSource16,
                               QStringLiteral("ABeskr") + n, lineRect(2, line, 180));
        EditBedrag[i] = dbEdit(AftrekkingsPanel1, lineName("EditBedrag", line), DataSource16,
                               QStringLiteral("Bedrag") + n, lineRect(2, line, 84));
        BalanceBoxes[i] = dbEdit(AftrekkingsPanel1, lineName("EditBal", line), DataSource16,
                                 balanceField(line), lineRect(90, line, 96), true);
        AccountButtons[i] =
            toolButton(AftrekkingsPanel1, QStringLiteral("SpeedButton%1").arg(kAccountButtons[i]),
                       QStringLiteral("..."), lineRect(190, line, 22));
        // Numbered from 12 to 21, not from 11, because CheckBox11 is already the name of the
        // clock-card setting that readSettings fills.
        MarkerBoxes[i + 10] = checkBox(AftrekkingsPanel1, QStringLiteral("CheckBox%1").arg(line + 11),
                                       QString(), lineRect(218, line, 18));

        EditA_Vas[i] = dbEdit(AftrekkingsPanel2, lineName("EditA_Vas", line), DataSource16,
                              QStringLiteral("A_Vas") + n, lineRect(2, line, 40));
        CodeBoxes[i + 10] =
            dbEdit(AftrekkingsPanel2, QStringLiteral("EditKode%1").arg(line + 10), DataSource16,
                   QStringLiteral("Kode%1").arg(line + 10), lineRect(46, line, 56));
        CodeButtons[i + 10] =
            toolButton(AftrekkingsPanel2, QStringLiteral("SpeedButton%1").arg(kCodeButtons[i + 10]),
                       QStringLiteral("..."), lineRect(104, line, 22));
        EditKlaring[i] = dbEdit(AftrekkingsPanel2, lineName("EditKlaring", line), DataSource16,
                                QStringLiteral("Klaring") + n, lineRect(130, line, 100));
    }
    // The marker boxes show the line's money flag and cannot be changed.
    for (QCheckBox *marker : MarkerBoxes) {
        marker->setEnabled(false);
        marker->setFocusPolicy(Qt::NoFocus);
    }
}

// Takes exactly the rectangle of BetaalPanel and is built before it. Qt stacks later siblings on
// top, so the pay lines cover the picker at first, and switching between them is a matter of
// raising one, not of hiding the other.
void TFormbstaat::buildCodePicker()
{
    // Lies under the pay lines; a code button brings it to the front.
    Panel4 = panel(this, QStringLiteral("Panel4"), {0, 68, 1025, 254});
    // The two radio buttons share Panel4 as parent, so Qt makes them exclusive: checking one
    // clears the other without further code.
    RadioButton1 =
        named(new QRadioButton(QStringLiteral("Binnelandse kodes"), Panel4), QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(8, 6, 160, 20);
    RadioButton1->setChecked(true);
    RadioButton2 =
        named(new QRadioButton(QStringLiteral("Buitelandse kodes"), Panel4), QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(176, 6, 160, 20);
    TerugButton = button(Panel4, QStringLiteral("TerugButton"), QStringLiteral("Terug"), {931, 4, 86, 24});
    DBGrid1 = named(new platform::ui::DbGrid(Panel4), QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DataSource43);
    // The widths add up to 950 pixels, which fits the 1017-pixel grid and leaves room for a
    // vertical scroll bar.
    DBGrid1->setColumns({{QStringLiteral("Grp"), QStringLiteral("Grp"), 60},
                         {QStringLiteral("Kode"), QStringLiteral("Kode"), 70},
                         {QStringLiteral("BuiteKode"), QStringLiteral("BuiteKode"), 80},
                         {QStringLiteral("Beskrywing"), QStringLiteral("Beskrywing"), 480},
                         {QStringLiteral("GrpBeskrywing"), QStringLiteral("GrpBeskrywing"), 260}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setGeometry(4, 32, 1017, 218);
}

// Driven by the table below: a new total needs one row there, with a field that exists in Table16.
// No pointers to the boxes are kept, so other code has to find them by object name.
void TFormbstaat::buildTotals()
{
    Panel24 = panel(this, QStringLiteral("Panel24"), {698, 324, 323, 324});
    struct Total
    {
        const char *label;
        const char *text;
        const char *field;
    };
    // Ten rows 29 pixels apart run from y 10 to 271, and the last box ends at 293 in the 324-pixel
    // panel. One more row would end at 322 and just fit; a twelfth would not.
    static constexpr Total totals[] = {
        {"Label19", "Gross Earnings", "TotVerd"},
        {"Label22", "Cash portion", "Kontver"},
        {"Label11", "Taxable amount", "BelasbareBedr"},
        {"Label20", "Total deductions", "TotAft"},
        {"Label21", "Net Earning", "Netto"},
        {"Label4", "Pay out", "NKleing"},
        {"SDLAmountLabel", "SDL Contribution", "SDLAmount"},
        {"SDLCalcTotLabel", "SDL Calc Total", "SDLCalcTot"},
        {"MedcappedLabel", "Med Tax Credit", "Medcapped"},
        {"ETILabel", "Additional Credit", "ETI"},
    };
    int top = 10;
    for (const Total &t : totals) {
        const QString field = QString::fromUtf8(t.field);
        label(Panel24, QString::fromUtf8(t.label), QString::fromUtf8(t.text), {10, top + 2, 150, 18});
        // The object name is built from the field, so Netto is shown in DBEditNetto. Totals are
        // read-only and right-aligned, which lines the figures up for comparison.
        dbEdit(Panel24, QStringLiteral("DBEdit") + field, DataSource16, field, {166, top, 146, 22}, true)
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        top += 29;
    }
}

// Fills the bottom 40 pixels of the window: 650 + 40 is the fixed height of 690 set in the
// constructor.
void TFormbstaat::buildFoot()
{
    Panel5 = panel(this, QStringLiteral("Panel5"), {0, 650, 1025, 40});
    // Room for the longest status the tools show, the progress bar beside it.
    Label97 = label(Panel5, QStringLiteral("Label97"), QString(), {8, 11, 520, 18});
    // The status text and the progress bar start hidden, so whichever job uses them has to show
    // them first.
    Label97->hide();
    ProgressBar1 = named(new platform::ui::ProgressBar(Panel5), QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(536, 12, 360, 16);
    ProgressBar1->hide();
    BitBtn1 = button(Panel5, QStringLiteral("BitBtn1"), QStringLiteral("CLOSE"), {913, 6, 104, 28});
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

// Works on the arrays filled by buildPayLines, so it must be called after it. Boxes left out of
// the list keep the place Qt gave them when they were created.
void TFormbstaat::setTabOrder()
{
    // Quantity and tariff line by line, then the deduction amounts, then the descriptions.
    QList<QWidget *> order;
    for (size_t i = 0; i < 10; ++i)
        order << EditHoev[i] << EditTarief[i];
    for (DbEdit *e : EditBedrag)
        order << e;
    for (DbEdit *e : EditBeskr)
        order << e;
    for (DbEdit *e : EditABeskr)
        order << e;
    // Chains each box to the one before it, so 50 boxes need 49 calls and the index starts at 1.
    // The QWidget:: prefix is required, since this method has the same name and hides Qt's static
    // function.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Chooses between the entry view and the code view for both sides at once, from the button's state
// alone. It can therefore be called at any time to bring the panels into line with the button.
void TFormbstaat::BPButtonClick()
{
    const bool codes = BPButton->isChecked();
    VerdienstePanel1->setVisible(!codes);
    VerdienstePanel2->setVisible(codes);
    AftrekkingsPanel1->setVisible(!codes);
    AftrekkingsPanel2->setVisible(codes);
    // Each description panel reaches the panel shown beside it.
    const QWidget *earnings = codes ? VerdienstePanel2 : VerdienstePanel1;
    const QWidget *deductions = codes ? AftrekkingsPanel2 : AftrekkingsPanel1;
    // The width is the distance between the two left edges: 190 - 4 = 186 in the entry view and
    // 302 - 4 = 298 in the code view. For the deductions it is 186 or 202. Moving a panel in
    // buildPayLines is followed here without a change.
    VerdienstePanel->resize(earnings->x() - VerdienstePanel->x(), VerdienstePanel->height());
    AftrekkingsPanel->resize(deductions->x() - AftrekkingsPanel->x(), AftrekkingsPanel->height());
    // Called after both panels have their new widths, so that anything fitted to the width uses
    // the final value.
    VerdienstePanelResize();
    AftrekkingsPanelResize();
}

// Undoes the lock that buildEmployeeBar put on the name box. The box stays bound to Naam of the
// current Table16 record, so a correction is made to that record.
void TFormbstaat::Redigeer1Click()
{
    DBEdit11->setReadOnly(false);
    setBase(DBEdit11, Qt::white);
    // StrongFocus lets the box take the focus both by Tab and by a mouse click.
    DBEdit11->setFocusPolicy(Qt::StrongFocus);
}
