/*
 * Edits the definition of one pay line, the one numbered in data::shellState.CallerCode, and on
 * saving passes it on to the pay sheet. The constructor binds three data sources, builds the
 * controls for any kind of line, and lets FormCreate find the record and show just the fields that
 * apply. The two exit buttons merely set save_ and close; done() then posts or cancels the edits
 * in Table1 and Tablemagt. After a successful post, savePayLine() hands the definition to
 * paysheet::writePayLine for Table16 and brings the open pay sheet window and the shared flags up
 * to date.
 */
#include "paysheet/forms/RekOpstel.h"

#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/BstateWidgets.h"
#include "paysheet/forms/CodeColumns.h"
#include "paysheet/logic/PayLineSetup.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

using namespace paysheet::widgets;
using platform::ui::handleErrors;

namespace {

// Controls are placed by fixed coordinates within this size: the bottom panel starts at 556 and is
// 56 high, which makes 612, and the look-up panel covers the whole window.
constexpr int kWidth = 940;
constexpr int kHeight = 612;

// Labels in a column at 10, their boxes beside them.
constexpr int kBoxLeft = 214;

platform::db::DataSource *source(QObject *owner, const char *name, platform::db::Dataset &dataset)
{
    auto *s = named(new platform::db::DataSource(owner), QString::fromUtf8(name));
    s->setDataSet(&dataset);
    return s;
}

QGroupBox *group(QWidget *parent, const QString &name, const QString &title, const QRect &rect)
{
    auto *g = named(new QGroupBox(title, parent), name);
    g->setGeometry(rect);
    return g;
}

// Makes a boxed text in the tooltip colour, hidden until its button is pressed. It lies on top of
// other controls, so it must fill its own background; otherwise they would show through.
QLabel *helpText(QWidget *parent, const QString &name, const QString &text, const QRect &rect)
{
    QLabel *l = label(parent, name, text, rect, Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    l->setMargin(6);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    l->setPalette(p);
    l->hide();
    return l;
}

// Shows or hides a box with its label.
void showField(QWidget *box, QWidget *caption, bool on)
{
    box->setVisible(on);
    if (caption)
        caption->setVisible(on);
}

// The grey look is applied when on is true but not taken away when it is false, so this suits a
// box whose state is set once, as arrangeForLine() does when the screen opens.
void readOnlyBox(platform::ui::DbEdit *box, bool on)
{
    box->setReadOnly(on);
    if (on)
        greyBox(box);
}

} // namespace

TFRekOpstel::TFRekOpstel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FRekOpstel"));
    setWindowTitle(QStringLiteral("REKENING OPSTELLING"));
    QFont compact(QStringLiteral("Liberation Sans"));
    compact.setPixelSize(12);
    setFont(compact);
    setFixedSize(kWidth, kHeight);
    // Leaves the two buttons on the bottom panel as the visible ways out, each of which sets save_
    // before closing.
    platform::ui::removeCloseBox(*this);

    TFormdata &dm = *Formdata;
    // The sources come before the build steps, because the edits and the grid are bound to them as
    // they are created.
    RekSource = source(this, "RekSource", dm.Table1);
    FirmaSource = source(this, "FirmaSource", dm.Tablemagt);
    KodesSource = source(this, "KodesSource", dm.Table43);
    buildCommon();
    buildGroups();
    buildExplanation();
    buildBottom();
    buildLookup();
    platform::ui::centreOnScreen(*this);
    // Runs after the building, since it fills the combo boxes, the reserved text and the
    // visibility of controls that must exist by then.
    handleErrors([this] { FormCreate(); });
}

void TFRekOpstel::buildCommon()
{
    NormaalGroup = group(this, QStringLiteral("NormaalGroup"),
                         QStringLiteral("NORMALE OPSTELLING VAN REKENING"), {8, 8, 520, 540});
    // Adds a caption and an edit bound to a field of the pay line, and returns both. Most callers
    // keep just the edit; the unit row keeps both, because arrangeForLine() shows or hides them.
    const auto row = [this](const char *labelName, const QString &caption, const char *boxName,
                            const char *field, int top, int width, bool readOnly) {
        QLabel *l = label(NormaalGroup, QString::fromUtf8(labelName), caption, {10, top + 2, 200, 18});
        DbEdit *e = dbEdit(NormaalGroup, QString::fromUtf8(boxName), RekSource, QString::fromUtf8(field),
                           {kBoxLeft, top, width, 22}, readOnly);
        return std::pair{l, e};
    };
    NoEdit = row("NoLabel", QStringLiteral("Rekening Nommer"), "NoEdit", "No", 24, 60, true).second;
    SoortEdit =
        row("SoortLabel", QStringLiteral("Rekening soort"), "SoortEdit", "Soort", 52, 120, true).second;
    BeskrywingEdit =
        row("BeskrywingLabel", QStringLiteral("Beskrywing"), "BeskrywingEdit", "Beskrywing", 80, 200, false)
            .second;
    std::tie(EenhLabel, EenhEdit) =
        row("EenhLabel", QStringLiteral("Eenheid bv. Dag , Uur"), "EenhEdit", "Eenh", 108, 100, false);

    VasteBox = named(new QComboBox(NormaalGroup), QStringLiteral("VasteBox"));
    VasteBox->addItems(paysheet::carryOverEntries());
    VasteBox->setGeometry(10, 136, 500, 22);
    // The activated signal comes from a choice by the user and not from setCurrentIndex(), so
    // FormCreate() can preset this box and the next without putting the record into edit mode.
    connect(VasteBox, &QComboBox::activated, this, [this](int position) { VasteBoxChange(position); });
    NaturaBox = named(new QComboBox(NormaalGroup), QStringLiteral("NaturaBox"));
    NaturaBox->addItems(paysheet::paymentKindEntries());
    NaturaBox->setGeometry(10, 164, 500, 22);
    connect(NaturaBox, &QComboBox::activated, this, [this](int position) { NaturaBoxChange(position); });

    label(NormaalGroup, QStringLiteral("EtiLabel"), QStringLiteral("ETI (1 or 0)"), {10, 502, 100, 18});
    EtiEdit =
        dbEdit(NormaalGroup, QStringLiteral("EtiEdit"), RekSource, QStringLiteral("ETI"), {114, 500, 40, 22});
    label(NormaalGroup, QStringLiteral("EtiNoteLabel"), QStringLiteral("1 = Tax Incentive"),
          {162, 502, 150, 18});
    // The two overtime factors share one place.
    Oortyd1Label = label(NormaalGroup, QStringLiteral("Oortyd1Label"),
                         QStringLiteral("Normale oortyd faktor"), {10, 474, 200, 18});
    // Bound to the company record, not to the pay line, as is the second factor. This is why
    // done() posts FirmaSource as well as RekSource.
    Oortyd1Edit = dbEdit(NormaalGroup, QStringLiteral("Oortyd1Edit"), FirmaSource,
                         QStringLiteral("Oortydtarief1"), {kBoxLeft, 472, 60, 22});
    Oortyd2Label = label(NormaalGroup, QStringLiteral("Oortyd2Label"),
                         QStringLiteral("Sondae en vakansie oortyd faktor"), {10, 474, 200, 18});
    Oortyd2Edit = dbEdit(NormaalGroup, QStringLiteral("Oortyd2Edit"), FirmaSource,
                         QStringLiteral("Oortydtarief2"), {kBoxLeft, 472, 60, 22});
    IndikatorEdit = dbEdit(NormaalGroup, QStringLiteral("IndikatorEdit"), RekSource,
                           QStringLiteral("Indikator"), {330, 500, 30, 22});
    IndikatorEdit->hide();
}

// Creates the tax, UIF and formula groups with the fields for each kind of line, some in the same
// place; arrangeForLine() later decides which are seen. The slots of HelpButtons are 0 for
// formula, 1 for UIF and 2 for tax, and the arrays at the end of this method must keep that order.
void TFRekOpstel::buildGroups()
{
    const auto helpButton = [](QGroupBox *g, const char *name) {
        QToolButton *b = toolButton(g, QString::fromUtf8(name), QStringLiteral("?"), {472, 14, 22, 22});
        b->setCheckable(true);
        return b;
    };

    TaxGroup = group(NormaalGroup, QStringLiteral("TaxGroup"), QString(), {8, 194, 504, 104});
    label(TaxGroup, QStringLiteral("KodeLabel"), QStringLiteral("Belastingkode"), {10, 20, 110, 18});
    KodeEdit =
        dbEdit(TaxGroup, QStringLiteral("KodeEdit"), RekSource, QStringLiteral("Kode"), {124, 18, 70, 22});
    ZoemButton = button(TaxGroup, QStringLiteral("ZoemButton"), QStringLiteral("&Zoem"), {202, 17, 76, 24});
    connect(ZoemButton, &QPushButton::clicked, this, [this] { ZoemButtonClick(); });
    KodeBeskrywingEdit = dbEdit(TaxGroup, QStringLiteral("KodeBeskrywingEdit"), RekSource,
                                QStringLiteral("KodeBeskrywing"), {10, 46, 484, 22}, true);
    label(TaxGroup, QStringLiteral("BelLabel"), QStringLiteral("Persentasie belasbaar"), {10, 76, 150, 18});
    BelEdit =
        dbEdit(TaxGroup, QStringLiteral("BelEdit"), RekSource, QStringLiteral("Bel"), {166, 74, 70, 22});
    HelpButtons[2] = helpButton(TaxGroup, "TaxHelpButton");

    UifGroup = group(NormaalGroup, QStringLiteral("UifGroup"), QString(), {8, 302, 504, 80});
    WvfLabel = label(UifGroup, QStringLiteral("WvfLabel"), QStringLiteral("WVF %"), {10, 20, 150, 18});
    WvfEdit =
        dbEdit(UifGroup, QStringLiteral("WvfEdit"), RekSource, QStringLiteral("WVF"), {166, 18, 70, 22});
    UifVloerLabel =
        label(UifGroup, QStringLiteral("UifVloerLabel"), QStringLiteral("Vloer"), {10, 50, 50, 18});
    UifVloerEdit = dbEdit(UifGroup, QStringLiteral("UifVloerEdit"), RekSource, QStringLiteral("Vloer"),
                          {64, 48, 100, 22});
    UifPlafonLabel =
        label(UifGroup, QStringLiteral("UifPlafonLabel"), QStringLiteral("Plafon"), {182, 50, 50, 18});
    UifPlafonEdit = dbEdit(UifGroup, QStringLiteral("UifPlafonEdit"), RekSource, QStringLiteral("Plafon"),
                           {236, 48, 100, 22});
    HelpButtons[1] = helpButton(UifGroup, "UifHelpButton");

    FormulaGroup = group(NormaalGroup, QStringLiteral("FormulaGroup"), QString(), {8, 386, 504, 80});
    // The percentage captioned Rek13 is stored in the field Vakb; from Rek14 on, caption and field
    // agree. The box for i = 6 is Rek19 at x 10 + 6 * 64 = 394 and ends before the help button at
    // 472.
    const char *const fields[7] = {"Vakb", "Rek14", "Rek15", "Rek16", "Rek17", "Rek18", "Rek19"};
    for (int i = 0; i < 7; ++i) {
        const QString caption = QStringLiteral("Rek%1").arg(13 + i);
        FormulaLabels[size_t(i)] = label(FormulaGroup, caption + QStringLiteral("Label"), caption,
                                         {10 + i * 64, 18, 58, 18}, Qt::AlignCenter);
        FormulaEdits[size_t(i)] = dbEdit(FormulaGroup, caption + QStringLiteral("Edit"), RekSource,
                                         QString::fromUtf8(fields[i]), {10 + i * 64, 40, 58, 22});
    }
    VloerLabel = label(FormulaGroup, QStringLiteral("VloerLabel"),
                       QStringLiteral("Vloer (minimum bedrag wat afgetrek word)"), {10, 20, 270, 18});
    VloerEdit = dbEdit(FormulaGroup, QStringLiteral("VloerEdit"), RekSource, QStringLiteral("Vloer"),
                       {286, 18, 100, 22});
    PlafonLabel = label(FormulaGroup, QStringLiteral("PlafonLabel"),
                        QStringLiteral("Plafon ( maksimum bedrag wat afgetrek word)"), {10, 50, 270, 18});
    PlafonEdit = dbEdit(FormulaGroup, QStringLiteral("PlafonEdit"), RekSource, QStringLiteral("Plafon"),
                        {286, 48, 100, 22});
    HelpButtons[0] = helpButton(FormulaGroup, "FormulaHelpButton");

    // The help texts lie over their groups while their button is down.
    const QString texts[3] = {
        QStringLiteral(
            "Die formule-aftrekkings op rekeninge 13 tot 19 neem van elke verdienste die persentasie "
            "wat by Rek13 tot Rek19 staan. Op rekeninge 13 tot 20 is Vloer die minimum en Plafon die "
            "maksimum bedrag wat afgetrek word."),
        QStringLiteral(
            "WVF word slegs bereken vir werknemers wat vir WVF geregistreer is. Die plafon is 'n "
            "maandelikse bruto bedrag, ongeag die betaalfrekwensie. Die persentasie by 'n verdienste "
            "is die deel daarvan waarop WVF gehef word."),
        QStringLiteral(
            "Belasting word slegs bereken vir werknemers wat vir belasting geregistreer is. Die kode van "
            "die belastingrekening (rekening 11) is 4101, en die van die WVF-rekening (rekening 12) "
            "moet vanaf 2010 4141 wees. 'n Aftrekking met 100 persent belasbaar word voor belasting "
            "afgetrek."),
    };
    // Index i must mean the same group here, in texts, in names and in HelpButtons; a different
    // order would open the wrong text over a group.
    QGroupBox *groups[3] = {FormulaGroup, UifGroup, TaxGroup};
    const char *const names[3] = {"FormulaHelp", "UifHelp", "TaxHelp"};
    for (size_t i = 0; i < 3; ++i) {
        // The help text has the same parent as the group, so the group's geometry can be used as
        // it is. For the tax group the right edge is 8 + 504 - 1 = 511, less 32 is 479, and its
        // button starts at 8 + 472 = 480.
        QRect over = groups[i]->geometry();
        over.setRight(over.right() - 32); // the button stays free
        HelpTexts[i] = helpText(NormaalGroup, QString::fromUtf8(names[i]), texts[i], over);
        // The index is captured by value, because the slot runs long after the loop variable is
        // gone.
        connect(HelpButtons[i], &QToolButton::toggled, this, [this, i](bool on) {
            HelpTexts[i]->setVisible(on);
            HelpTexts[i]->raise();
        });
    }
}

void TFRekOpstel::buildExplanation()
{
    VerskilGroup =
        group(this, QStringLiteral("VerskilGroup"),
              QStringLiteral("OPSTELLINGS WAT VERSKIL VAN DIE NORMAAL , en Klaringnr"), {536, 8, 396, 540});
    QLabel *text = label(
        VerskilGroup, QStringLiteral("VerskilText"),
        QStringLiteral(
            "Die opstelling hier links geld vir elke werknemer op die betaalstaat. 'n Werknemer wie se "
            "rekeninge anders opgestel is, kry op die betaalstaat die merk \"Persoon se rekeninge "
            "verskil van die algemene opstelling\"; sy re\u00EBls word dan nie met Stoor oorskryf nie.\n\n"
            "Klaringnr is die fonds se klaringsnommer vir die belastingsertifikate; dit word per "
            "werknemer op die betaalstaat ingevul.\n\n"
            "Oordrag na die volgende periode:"),
        {10, 22, 376, 160}, Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    // The numbers are typed into the texts, so inserting or moving an entry means renumbering by
    // hand. Entry 6 is placed at 186 + 6 * 24 = 330.
    const QString legend[7] = {
        QStringLiteral("0 : Maak rekening nul"),
        QStringLiteral("1 : Hou rekening soos vorige periode"),
        QStringLiteral("2 : Bedrag van rekening word bepaal volgens 'n formule"),
        QStringLiteral("3 : Die aftrekking is 'n paaiement en word nul na opbetaling"),
        QStringLiteral("4 : Behou tarief en maak hoev nul (Oortyd)"),
        QStringLiteral("5 : Behou hoev maar maak tarief nul"),
        QStringLiteral("6 : Maak hoev en tarief soos personeel l\u00EAer (Basiese loon)"),
    };
    for (int i = 0; i < 7; ++i)
        label(VerskilGroup, QStringLiteral("LegendLabel%1").arg(i), legend[i], {10, 186 + i * 24, 376, 18});
}

void TFRekOpstel::buildBottom()
{
    BottomPanel = panel(this, QStringLiteral("BottomPanel"), {0, 556, kWidth, 56});
    // Empty for now; FormCreate() fills in the text for the line once its number is known.
    ReservedLabel = label(BottomPanel, QStringLiteral("ReservedLabel"), QString(), {10, 18, 560, 20});
    QFont bold = ReservedLabel->font();
    bold.setBold(true);
    ReservedLabel->setFont(bold);
    BitBtn1 = button(BottomPanel, QStringLiteral("BitBtn1"), QStringLiteral("Stoor en &Uitgang"),
                     {590, 14, 160, 28});
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    BitBtn2 = button(BottomPanel, QStringLiteral("BitBtn2"), QStringLiteral("&Kanselleer en &Uitgang"),
                     {760, 14, 170, 28});
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

// Builds the code look-up as a panel over the whole window instead of a second dialog, so it
// shares the form's data sources and the pick goes straight into the record being edited.
void TFRekOpstel::buildLookup()
{
    ZoemPanel = panel(this, QStringLiteral("ZoemPanel"), {0, 0, kWidth, kHeight});
    label(ZoemPanel, QStringLiteral("ZoemLabel"),
          QStringLiteral("Selekteer of dit 'n binne- of buitelandse kode is en dubbelkliek dan op die "
                         "ooreenstemmende rekord in die tabel"),
          {10, 10, 920, 20});
    LocalCodeButton = named(new QRadioButton(QStringLiteral("Binnelandse kode"), ZoemPanel),
                            QStringLiteral("LocalCodeButton"));
    LocalCodeButton->setGeometry(10, 36, 160, 20);
    LocalCodeButton->setChecked(true);
    ForeignCodeButton = named(new QRadioButton(QStringLiteral("Buitelandse kode"), ZoemPanel),
                              QStringLiteral("ForeignCodeButton"));
    ForeignCodeButton->setGeometry(180, 36, 160, 20);
    KodesGrid = named(new platform::ui::DbGrid(ZoemPanel), QStringLiteral("KodesGrid"));
    KodesGrid->setDataSource(KodesSource);
    KodesGrid->setColumns({{QStringLiteral("Kode"), QStringLiteral("Kode"), 70},
                           {QStringLiteral("BuiteKode"), QStringLiteral("BuiteKode"), 80},
                           {QStringLiteral("Beskrywing"), QStringLiteral("Beskrywing"), 420},
                           {QStringLiteral("Grp"), QStringLiteral("Grp"), 50},
                           {QStringLiteral("GrpBeskrywing"), QStringLiteral("GrpBeskrywing"), 230}});
    // Read-only, so that a double click picks a code and does not start editing the code table.
    KodesGrid->setReadOnly(true);
    KodesGrid->setGeometry(10, 62, 920, 494);
    connect(KodesGrid, &QAbstractItemView::doubleClicked, this, [this] { KodesGridDblClick(); });
    // Matches the local button, which starts checked. The shading finds its columns by field name
    // and skips one it can't find, so it follows setColumns().
    shadeTakenCode(*KodesGrid, false);
    // One connection serves both directions: the two radio buttons share a parent and exclude each
    // other, so choosing the local code switches this one off and sends toggled(false).
    connect(ForeignCodeButton, &QRadioButton::toggled, this,
            [this](bool on) { shadeTakenCode(*KodesGrid, on); });
    HerstelButton = button(ZoemPanel, QStringLiteral("HerstelButton"), QStringLiteral("Herstel kode"),
                           {660, 568, 130, 28});
    connect(HerstelButton, &QPushButton::clicked, this, [this] { HerstelButtonClick(); });
    ZoemKanselleerButton = button(ZoemPanel, QStringLiteral("ZoemKanselleerButton"),
                                  QStringLiteral("Kanselleer"), {800, 568, 130, 28});
    connect(ZoemKanselleerButton, &QPushButton::clicked, this, [this] { ZoemKanselleerClick(); });
    ZoemPanel->hide();
}

// Moves to the pay line named by the caller and fills what is not bound to a field. The line
// number is kept in line_, because savePayLine() needs it when the screen closes.
void TFRekOpstel::FormCreate()
{
    TFormdata &dm = *Formdata;
    save_ = false;
    line_ = data::shellState.CallerCode;
    dm.Table1.locate({QStringLiteral("No")}, {line_});
    dm.Tablemagt.first();
    arrangeForLine(line_);
    ReservedLabel->setText(paysheet::reservedUse(line_));
    // Done before the combo boxes are set, so they show the record as it stands after the reserved
    // values are in. Leaving with Kanselleer does not take these values back.
    paysheet::forceReservedValues(dm.Table1, line_);

    const int fixed = dm.Table1.fieldByName(QStringLiteral("Vaste")).asInteger();
    // The stored Vaste is itself the list position. A value outside the list, such as -1, leaves
    // the box without a selection.
    VasteBox->setCurrentIndex(fixed >= 0 && fixed < VasteBox->count() ? fixed : -1);
    NaturaBox->setCurrentIndex(
        paysheet::paymentKindOfNatura(dm.Table1.fieldByName(QStringLiteral("Natura")).asInteger()));
}

void TFRekOpstel::arrangeForLine(int line)
{
    const bool earning = line >= 1 && line <= 10;
    readOnlyBox(BelEdit, line == 11 || line == 12);
    readOnlyBox(KodeEdit, line == 11);
    // The tax code of line 11 is fixed, so the look-up that would change it is off.
    ZoemButton->setEnabled(line != 11);

    UifGroup->setVisible(earning || line == 12);
    showField(WvfEdit, WvfLabel, earning);
    showField(UifVloerEdit, UifVloerLabel, line == 12);
    showField(UifPlafonEdit, UifPlafonLabel, line == 12);

    FormulaGroup->setVisible(earning || line >= 13);
    for (size_t i = 0; i < 7; ++i)
        showField(FormulaEdits[i], FormulaLabels[i], earning);
    showField(VloerEdit, VloerLabel, line >= 13);
    showField(PlafonEdit, PlafonLabel, line >= 13);

    EenhEdit->setVisible(earning || line == 13);
    EenhLabel->setVisible(earning);
    // At most one factor is visible, which is what lets both occupy the same place.
    showField(Oortyd1Edit, Oortyd1Label, line == 2);
    showField(Oortyd2Edit, Oortyd2Label, line == 3);
}

// Stores the chosen position unchanged in Vaste, with 0 for no choice. Nothing is written when the
// source refuses to go into edit mode, and posting waits for done().
void TFRekOpstel::VasteBoxChange(int position)
{
    handleErrors([&] {
        if (RekSource->edit())
            Formdata->Table1.fieldByName(QStringLiteral("Vaste")).setAsInteger(position < 0 ? 0 : position);
    });
}

// Unlike Vaste, Natura is not the list position: naturaOfPaymentKind() translates it here, and
// paymentKindOfNatura() does so the other way in FormCreate().
void TFRekOpstel::NaturaBoxChange(int position)
{
    handleErrors([&] {
        if (RekSource->edit())
            Formdata->Table1.fieldByName(QStringLiteral("Natura"))
                .setAsInteger(paysheet::naturaOfPaymentKind(position));
    });
}

void TFRekOpstel::ZoemButtonClick()
{
    ZoemPanel->show();
    ZoemPanel->raise();
}

// Copies the code and its description from the current row of Table43 into the pay line. The radio
// buttons decide whether Kode or BuiteKode is taken; the description is the same for both. The
// record stays in edit mode until done() posts or cancels it.
void TFRekOpstel::KodesGridDblClick()
{
    handleErrors([this] {
        TFormdata &dm = *Formdata;
        // This return leaves only the lambda, so the panel is still hidden when there is nothing
        // to take.
        if (!dm.Table43.active() || dm.Table43.isEmpty())
            return;
        const QString code = dm.Table43
                                 .fieldByName(ForeignCodeButton->isChecked() ? QStringLiteral("BuiteKode")
                                                                             : QStringLiteral("Kode"))
                                 .asString();
        const QString description = dm.Table43.fieldByName(QStringLiteral("Beskrywing")).asString();
        if (!dm.Table1.isEditing())
            dm.Table1.edit();
        dm.Table1.fieldByName(QStringLiteral("Kode")).setAsString(code);
        dm.Table1.fieldByName(QStringLiteral("KodeBeskrywing")).setAsString(description);
    });
    ZoemPanel->hide();
}

// Empties the code together with its description, so that no description is left behind without
// its code. Like a pick from the grid, this is not posted until the form is saved.
void TFRekOpstel::HerstelButtonClick()
{
    handleErrors([] {
        platform::db::Dataset &rekening = Formdata->Table1;
        if (!rekening.isEditing())
            rekening.edit();
        rekening.fieldByName(QStringLiteral("Kode")).setAsString(QString());
        rekening.fieldByName(QStringLiteral("KodeBeskrywing")).setAsString(QString());
    });
    ZoemPanel->hide();
}

void TFRekOpstel::ZoemKanselleerClick()
{
    ZoemPanel->hide();
}

void TFRekOpstel::BitBtn1Click()
{
    // Must be set before accept(), which calls done(), where the flag is read.
    save_ = true;
    accept();
}

void TFRekOpstel::BitBtn2Click()
{
    save_ = false;
    reject();
}

// Closing passes through here, also with Escape, which QDialog turns into reject(). save_ chooses
// between storing and discarding, and closed_ makes sure that happens once, even if done() is
// called again.
void TFRekOpstel::done(int result)
{
    if (!closed_) {
        // A line that cannot be stored keeps the screen open, so it can be mended or cancelled.
        if (save_ && !handleErrors([this] {
                // The pay line is posted first; if that fails, the company record is not tried.
                RekSource->post();
                FirmaSource->post();
            })) {
            // Reset, so that a later Escape discards the edits instead of trying to save again.
            // Returning without QDialog::done() is what keeps the window open.
            save_ = false;
            return;
        }
        closed_ = true;
        if (save_)
            savePayLine();
        else
            cancelEdits();
    }
    QDialog::done(result);
}

void TFRekOpstel::cancelEdits()
{
    // What was typed is discarded; the reserved values were posted when the screen opened.
    TFormdata &dm = *Formdata;
    // The casts give both list entries one type, as the loop needs. Each cancel has its own error
    // handling, so a failure on the first table does not keep the second from being cancelled.
    for (platform::db::Dataset *table : {static_cast<platform::db::Dataset *>(&dm.Table1),
                                         static_cast<platform::db::Dataset *>(&dm.Tablemagt)})
        if (table->active() && table->isEditing())
            handleErrors([table] { table->cancel(); });
}

// Carries the posted definition over to Table16 and then refreshes what depends on it. The steps
// that touch the data from the write pass on have their own error handling, so after a failure the
// controls are still enabled again and the progress bar is hidden.
void TFRekOpstel::savePayLine()
{
    TFormdata &dm = *Formdata;
    // The number is used as an index further down, so anything outside 1 to 20 ends here.
    if (line_ < 1 || line_ > 20)
        return;
    platform::db::Table &sheet = dm.Table16;
    const paysheet::PayLineDefinition definition = paysheet::definitionOf(dm.Table1, line_);
    // Remembers the current row by its Nommer, to return to it at the end. For an empty sheet the
    // value stays invalid and the return is skipped.
    const QVariant remembered =
        sheet.isEmpty() ? QVariant() : sheet.fieldByName(QStringLiteral("Nommer")).value();
    // The pay sheet window may not exist. The table is written all the same, just without progress
    // or updated boxes.
    TFormbstaat *paySheet = Formbstaat;
    platform::ui::ProgressBar *bar = paySheet ? paySheet->ProgressBar1 : nullptr;
    // Keeps bound controls from following the cursor during the pass; it must be matched by
    // enableControls() below.
    sheet.disableControls();
    if (bar) {
        bar->setMinimum(0);
        bar->setMaximum(sheet.recordCount());
        bar->setValue(0);
        bar->setStep(1);
        bar->show();
    }
    // Lives outside the lambda, so the count survives an error halfway and the rows already
    // written still lead to the updates below.
    int written = 0;
    if (!handleErrors([&] {
            paysheet::writePayLine(sheet, definition, written, [bar] {
                if (bar)
                    bar->stepIt();
            });
        })) {
        // The row that failed keeps what it holds, so the steps below do not meet the same error.
        handleErrors([&] {
            if (sheet.isEditing())
                sheet.cancel();
        });
    }
    if (written > 0) {
        const bool money = definition.natura == 1;
        if (paySheet) {
            if (line_ <= 10)
                paySheet->UnitBoxes[size_t(line_ - 1)]->setText(definition.unit);
            QCheckBox *marker = paySheet->MarkerBoxes[size_t(line_ - 1)];
            marker->setEnabled(true);
            marker->setChecked(!money);
            marker->setEnabled(false);
        }
        data::paySheetState.PayLineFlags[line_].money = money ? 1 : 0;
    }
    // Whether or not the pass ended in an error.
    handleErrors([&] {
        // Recalculates the row the cursor is on now, before it goes back to the remembered one.
        // The row is put into edit mode first so that the results can be posted.
        if (!sheet.isEmpty()) {
            if (!sheet.isEditing())
                sheet.edit();
            dm.Table16CalcFields(sheet);
            sheet.post();
        }
    });
    if (bar)
        bar->hide();
    // Enabled before the locate, so that the bound controls follow the move back to the remembered
    // row.
    sheet.enableControls();
    handleErrors([&] {
        if (remembered.isValid())
            sheet.locate({QStringLiteral("Nommer")}, {remembered});
    });
}
