/*
 * Leads a pay run through stacked pages: the ranges, the skills levy, the choice of calculations,
 * the bonus, the calculation with its seven bars, and the reports. The constructor builds and
 * connects them, then FormCreate fills them from the tables and two ini files. NextButtonClick
 * checks a page, moves on and starts runCalculations on reaching the calculation page;
 * BackButtonClick goes back, and both save the wizard's settings first. The pay-sheet filter is
 * set on a shared table, so FormDestroy takes it off again.
 */
#include "payrun/forms/VerwerkWizF.h"

#include "payrun/logic/WizardSettings.h"

#include "data/forms/Progress.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

using platform::db::FieldType;
using platform::ui::lang;

namespace {

// Each name is both the object name a page is built with and the word showPage and currentPage
// work with. The text here and in the build function must stay the same, or the page cannot be
// reached.
const QString kOpsies = QStringLiteral("Opsies");
const QString kSkills = QStringLiteral("Skills");
const QString kKeuse = QStringLiteral("Keuse");
const QString kBonus = QStringLiteral("Bonus");
const QString kVerwerk = QStringLiteral("Verwerk");
const QString kVerslae = QStringLiteral("Verslae");

// Gives the widget back in its own type, so a new expression can be named and assigned in one go.
// The names are more than labels: setEnglishCaptions and showPage find widgets by them.
template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

QLabel *label(const char *name, const QString &text, QWidget *parent, bool wrap = false)
{
    auto *l = named(new QLabel(text, parent), name);
    // Plain text keeps Qt from guessing that a caption is rich text and reading markup into it.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    return l;
}

QCheckBox *checkBox(const char *name, const QString &text, QWidget *parent)
{
    return named(new QCheckBox(text, parent), name);
}

QLineEdit *lineEdit(const char *name, const QString &text, QWidget *parent, int width = 50)
{
    auto *e = named(new QLineEdit(text, parent), name);
    e->setFixedWidth(width);
    return e;
}

// Two arrows beside an edit that count its whole number up and down.
QWidget *upDown(const char *name, QLineEdit *edit, QWidget *parent)
{
    auto *box = named(new QWidget(parent), name);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Up is built first and so stands above Down; delta is also the amount a click adds.
    for (const int delta : {1, -1}) {
        auto *arrow = new QToolButton(box);
        arrow->setObjectName(QString::fromUtf8(name) +
                             (delta > 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
        arrow->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setFixedSize(16, 11);
        // The edit is the context object of the connection, so the connection ends with the edit
        // and the captured pointer is not used after that.
        QObject::connect(arrow, &QToolButton::clicked, edit, [edit, delta] {
            // Text that is no whole number, such as 2.5 or an empty edit, reads as 0, so Up then
            // gives 1. The result stops at 0: from 1 Down gives 0, and a further click leaves it
            // there.
            const int value = edit->text().trimmed().toInt() + delta;
            edit->setText(QString::number(value < 0 ? 0 : value));
        });
        layout->addWidget(arrow);
    }
    return box;
}

// The shared progress window while the object lives, its bar running to maximum in steps of 1.
class SharedProgress
{
public:
    explicit SharedProgress(int maximum)
    {
        // The window sits in the global ProgressForm, so two of these objects must not overlap:
        // each would put its own window there, and a destructor deletes whichever one the global
        // points to.
        ProgressForm = new TProgressForm;
        ProgressForm->Progress->setMaximum(maximum);
        ProgressForm->Progress->setStep(1);
    }
    ~SharedProgress()
    {
        delete ProgressForm;
        // Set to null so that code testing the global does not find a deleted window.
        ProgressForm = nullptr;
    }
    // Not copyable, because the destructor of a copy would take the window away from the object
    // still using it.
    SharedProgress(const SharedProgress &) = delete;
    SharedProgress &operator=(const SharedProgress &) = delete;
    void setMaximum(int maximum) { ProgressForm->Progress->setMaximum(maximum); }
    void step()
    {
        ProgressForm->Progress->stepIt();
        // The loop that calls this holds the thread, so the window can repaint just when messages
        // are let through here.
        platform::ui::processPendingMessages();
    }
};

void tickInCode(QCheckBox *box, bool on)
{
    // A change of tick runs the box's handler (toggled); the same tick runs nothing.
    box->setChecked(on);
}

// The seven bars of page "Verwerk", repainted at most every 50 ms.
class WizardBars final : public payrun::RunProgress
{
public:
    explicit WizardBars(const std::array<platform::ui::ProgressBar *, 7> &bars) : bars_(bars) {}

    void start(int maximum) override
    {
        // Every bar gets the same maximum, and each then moves on its own as step names it.
        for (platform::ui::ProgressBar *bar : bars_) {
            bar->setRange(0, maximum);
            bar->setValue(0);
            bar->setStep(1);
        }
        // The timer must run before step asks for the elapsed time, which is undefined for a timer
        // that was not started. So start has to come before the first step.
        painted_.start();
    }
    void letMessagesThrough() override
    {
        platform::ui::processPendingMessages();
        // Restarted here and not in step, so a call from outside also puts off the next repaint by
        // 50 ms.
        painted_.restart();
    }
    void step(payrun::RunBar bar) override
    {
        // The enum value is the index into the array, so the order of RunBar and the rows in
        // buildVerwerk have to agree.
        bars_[size_t(bar)]->stepIt();
        // Repainting on each row would slow a long run. With rows of 1 ms about 50 steps share one
        // repaint; a row that takes 60 ms gets its own.
        if (painted_.elapsed() >= 50)
            letMessagesThrough();
    }

private:
    std::array<platform::ui::ProgressBar *, 7> bars_;
    QElapsedTimer painted_;
};

} // namespace

TVerwerkWizForm::TVerwerkWizForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VerwerkWizForm"));
    setWindowTitle(QStringLiteral("Verwerk"));
    // With CustomizeWindowHint the title bar has just the parts listed here, the title and the
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(387, 483);

    // Created before the pages, because buildOpsies and buildKeuse attach their data controls to
    // it.
    DataSource1 = new platform::db::DataSource(&Formdata->Tablemagt, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));

    StelselNaam.setObjectName(QStringLiteral("StelselNaam"));
    // The width of 50 is the one FormShow cuts the text to.
    StelselNaam.addField(QStringLiteral("Stelsilnaam"), FieldType::Alpha, 50);

    // The pages have to exist before the connections below, which use the boxes made in them. Next
    // and Back go by page name, so the order of these calls does not steer them.
    NB = named(new QStackedWidget(this), "NB");
    NB->addWidget(buildOpsies());
    NB->addWidget(buildSkills());
    NB->addWidget(buildKeuse());
    NB->addWidget(buildBonus());
    NB->addWidget(buildVerwerk());
    NB->addWidget(buildVerslae());

    BackButton = named(new QPushButton(QStringLiteral("< Vorige"), this), "BackButton");
    // The first page has nothing before it; NextButtonClick enables the button once that page is
    // left.
    BackButton->setEnabled(false);
    NextButton = named(new QPushButton(QStringLiteral("Volgende >"), this), "NextButton");
    NextButton->setDefault(true);
    CancelButton = named(new QPushButton(QStringLiteral("Kanselleer"), this), "CancelButton");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BackButton);
    buttons->addWidget(NextButton);
    buttons->addSpacing(8);
    buttons->addWidget(CancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(NB, 1);
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);
    layout->addLayout(buttons);

    connect(NextButton, &QPushButton::clicked, this,
            [this] { platform::ui::handleErrors([this] { NextButtonClick(); }); });
    connect(BackButton, &QPushButton::clicked, this,
            [this] { platform::ui::handleErrors([this] { BackButtonClick(); }); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(CheckBox4, &QCheckBox::toggled, this, [this] { CheckBox4Click(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
    // A change of choice toggles both radio buttons, one off and one on. Acting on the one
    // switched on runs the handler once for each change.
    for (QRadioButton *item : BonusItems) {
        connect(item, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                BonusGroupClick();
        });
    }
    connect(KleingeldCheck, &QCheckBox::toggled, this, [this] { KleingeldCheckClick(); });
    connect(OpsommingCheck, &QCheckBox::toggled, this, [this] { KleingeldCheckClick(); });

    // FormCreate runs after the connections, so ticks set from the settings file already reach the
    // handlers and the controls that depend on them follow.
    platform::ui::centreOnScreen(*this);
    FormCreate();
}

TVerwerkWizForm::~TVerwerkWizForm()
{
    // The child widgets are deleted later, by the base class destructor, so FormDestroy can still
    // read the list and the percentage here.
    FormDestroy();
}

QWidget *TVerwerkWizForm::buildOpsies()
{
    auto *page = named(new QWidget, "Opsies");
    auto *grid = new QGridLayout(page);
    // The lists take the column's width, the same right edge as the fields below them.
    const auto list = [page](const char *name) {
        auto *box = named(new QComboBox(page), name);
        // Sizes the box by the 12 characters set below instead of by its longest item, so one long
        // employee name does not widen the column.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
        return box;
    };
    BKlok = list("BKlok");
    EKlok = list("EKlok");
    BWspan = list("BWspan");
    EWspan = list("EWspan");
    grid->addWidget(label("Label1", QStringLiteral("Begin werknemernommer"), page), 0, 0);
    grid->addWidget(BKlok, 0, 1);
    grid->addWidget(label("Label2", QStringLiteral("Eind werknemernommer"), page), 1, 0);
    grid->addWidget(EKlok, 1, 1);
    grid->addWidget(label("Label3", QStringLiteral("Begin werkspan"), page), 2, 0);
    grid->addWidget(BWspan, 2, 1);
    grid->addWidget(label("Label4", QStringLiteral("Eind werkspan"), page), 3, 0);
    grid->addWidget(EWspan, 3, 1);
    grid->setRowMinimumHeight(4, 16);

    DBEdit1 = named(new platform::ui::DbEdit(page), "DBEdit1");
    DBEdit1->setDataSource(DataSource1);
    DBEdit1->setDataField(QStringLiteral("Afronding1"));
    // For display here; FilterPaySheets reads the same field to decide whether AfrondCheck is
    // ticked.
    DBEdit1->setReadOnly(true);
    DBComboBox5 = named(new platform::ui::DbComboBox(page), "DBComboBox5");
    DBComboBox5->addItems({QStringLiteral("R10"), QStringLiteral("R20"), QStringLiteral("R50"),
                           QStringLiteral("R100"), QStringLiteral("R200")});
    DBComboBox5->setDataSource(DataSource1);
    DBComboBox5->setDataField(QStringLiteral("Kleingeld_grootste"));
    DBComboBox4 = named(new platform::ui::DbComboBox(page), "DBComboBox4");
    DBComboBox4->addItems({QStringLiteral("01c"), QStringLiteral("05c"), QStringLiteral("10c"),
                           QStringLiteral("50c"), QStringLiteral("R1"), QStringLiteral("R5"),
                           QStringLiteral("R10")});
    DBComboBox4->setDataSource(DataSource1);
    DBComboBox4->setDataField(QStringLiteral("Afronding"));
    grid->addWidget(label("Label15", QStringLiteral("Rigting van afronding"), page), 5, 0);
    grid->addWidget(DBEdit1, 5, 1);
    grid->addWidget(label("Label16", QStringLiteral("Grootste kleingeld"), page), 6, 0);
    grid->addWidget(DBComboBox5, 6, 1);
    grid->addWidget(label("Label17", QStringLiteral("Rond af tot die naaste :"), page), 7, 0);
    grid->addWidget(DBComboBox4, 7, 1);
    grid->setRowStretch(8, 1);
    return page;
}

QWidget *TVerwerkWizForm::buildSkills()
{
    auto *page = named(new QWidget, "Skills");
    auto *layout = new QVBoxLayout(page);
    auto *percent = new QHBoxLayout;
    // The text is a start value until FormCreate puts the saved percentage in its place.
    Edit2 = lineEdit("Edit2", QStringLiteral("1"), page);
    percent->addWidget(label("Label18", QStringLiteral("Skills %"), page));
    percent->addWidget(Edit2);
    percent->addStretch(1);
    layout->addLayout(percent);
    layout->addWidget(label("Label19", QStringLiteral("Select the accounts  that are liable to SDL"), page));
    // Left empty here; FormCreate adds the items and their ticks.
    RekList = named(new QTreeWidget(page), "RekList");
    RekList->setColumnCount(1);
    RekList->setHeaderLabels({QStringLiteral("Rekening")});
    RekList->setRootIsDecorated(false);
    layout->addWidget(RekList, 1);
    layout->addWidget(label("Label20",
                            QStringLiteral("The selected income will add to the leviable amount while the "
                                           "selected deductions will be subtracted reducing the leviable "
                                           "amount."),
                            page, true));
    return page;
}

QWidget *TVerwerkWizForm::buildKeuse()
{
    auto *page = named(new QWidget, "Keuse");
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(3);
    layout->addWidget(
        label("Label8",
              QStringLiteral("Die volgende verwerkings gaan uitgevoer word.  Gaan die lys na om "
                             "te verseker dat dit reg is en kliek dan op 'Volgende'."),
              page, true));
    BonusCheck = checkBox("BonusCheck", QStringLiteral("Attendance bonus calculations"), page);
    layout->addWidget(BonusCheck);

    auto *hours = new QHBoxLayout;
    CheckBox1 = checkBox("CheckBox1", QStringLiteral("One hour leave for every "), page);
    // A start value as well, replaced by the saved text in LoadWizardSettings.
    Edit3 = lineEdit("Edit3", QStringLiteral("17"), page, 40);
    hours->addWidget(CheckBox1);
    hours->addWidget(Edit3);
    hours->addWidget(label("Label10", QStringLiteral("hours worked"), page));
    hours->addStretch(1);
    layout->addLayout(hours);

    Panel1 = named(new QFrame(page), "Panel1");
    auto *panel1 = new QGridLayout(Panel1);
    panel1->setContentsMargins(20, 0, 0, 0);
    panel1->setVerticalSpacing(2);
    CheckBox2 = checkBox("CheckBox2", QStringLiteral("Convert HOURS leave to DAYS leave"), Panel1);
    Edit1 = lineEdit("Edit1", QStringLiteral("9"), Panel1, 30);
    // Opened by CheckBox2, as the hours per day matter just for the conversion to days.
    Edit1->setEnabled(false);
    panel1->addWidget(CheckBox2, 0, 0, 1, 3);
    panel1->addWidget(label("Label14", QStringLiteral("Hours per day--->"), Panel1), 1, 0);
    panel1->addWidget(Edit1, 1, 1);
    panel1->setColumnStretch(2, 1);
    // Holds the choices that belong to CheckBox1, so it stays hidden until that box is ticked.
    Panel1->hide();
    layout->addWidget(Panel1);

    CheckBox4 = checkBox("CheckBox4", QStringLiteral("Leave earned equals Leave Increment"), page);
    WvfCheck = checkBox("WvfCheck", QStringLiteral("UIF + special functions"), page);
    LbsCheck = checkBox("LbsCheck", QStringLiteral("PAYE"), page);
    layout->addWidget(CheckBox4);
    layout->addWidget(WvfCheck);
    layout->addWidget(LbsCheck);

    Panel2 = named(new QFrame(page), "Panel2");
    Panel2->setFrameShape(QFrame::StyledPanel);
    auto *panel2 = new QGridLayout(Panel2);
    panel2->setContentsMargins(6, 4, 6, 4);
    panel2->setVerticalSpacing(2);
    DBComboBox1 = named(new platform::ui::DbComboBox(Panel2), "DBComboBox1");
    DBComboBox1->addItems({QStringLiteral("R.S.A."), QStringLiteral("Namibia"), QStringLiteral("Swaziland")});
    DBComboBox1->setDataSource(DataSource1);
    DBComboBox1->setDataField(QStringLiteral("BelastingTabelle"));
    DBComboBox2 = named(new platform::ui::DbComboBox(Panel2), "DBComboBox2");
    // The years are taken from the folder once, while the page is built, and the chosen one goes
    // to the company record through the data source.
    DBComboBox2->addItems(payrun::taxYearChoices(payrun::shippedTaxTablesFolder()));
    DBComboBox2->setDataSource(DataSource1);
    DBComboBox2->setDataField(QStringLiteral("Belastingjaar"));
    DBComboBox3 = named(new platform::ui::DbComboBox(Panel2), "DBComboBox3");
    DBComboBox3->addItems({QStringLiteral("Jaarliks"), QStringLiteral("Maandeliks"),
                           QStringLiteral("Vier Weekliks"), QStringLiteral("Drie Weekliks"),
                           QStringLiteral("Twee Weekliks"), QStringLiteral("Weekliks"),
                           QStringLiteral("Daagliks")});
    DBComboBox3->setDataSource(DataSource1);
    DBComboBox3->setDataField(QStringLiteral("BetaalPeriode"));
    DBNavigator1 = named(new platform::ui::DbNavigator(Panel2), "DBNavigator1");
    DBNavigator1->setDataSource(DataSource1);
    // Post and Cancel are offered because the three boxes beside it edit the company record
    // itself, not a copy kept by the wizard.
    DBNavigator1->setVisibleButtons(
        {platform::ui::NavButton::First, platform::ui::NavButton::Post, platform::ui::NavButton::Cancel});
    panel2->addWidget(label("Label21", QStringLiteral("Tabelle"), Panel2), 0, 0);
    panel2->addWidget(DBComboBox1, 0, 1);
    panel2->addWidget(label("Label22", QStringLiteral("Belasting Jaar"), Panel2), 1, 0);
    panel2->addWidget(DBComboBox2, 1, 1);
    panel2->addWidget(label("Label23", QStringLiteral("Periode"), Panel2), 2, 0);
    panel2->addWidget(DBComboBox3, 2, 1);
    panel2->addWidget(DBNavigator1, 0, 2, 3, 1, Qt::AlignTop);
    panel2->addWidget(label("Label25",
                            QStringLiteral("Belasting jaar 2015 geld vanaf 1 Mrt 2014 tot 28 Feb 2015 . "),
                            Panel2, true),
                      3, 0, 1, 3);
    panel2->setColumnStretch(1, 1);
    layout->addWidget(Panel2);

    AfrondCheck = checkBox("AfrondCheck", QStringLiteral("Afronding na onder DO NOT USE"), page);
    // The user cannot change this tick; FilterPaySheets sets it from the company record.
    AfrondCheck->setEnabled(false);
    VerlofCheck = checkBox("VerlofCheck", QStringLiteral("Berekening van verlofbalanse"), page);
    // Ticked and disabled, so runOptions passes the leave balances on as chosen for each run.
    VerlofCheck->setChecked(true);
    VerlofCheck->setEnabled(false);
    layout->addWidget(AfrondCheck);
    layout->addWidget(VerlofCheck);
    layout->addStretch(1);
    return page;
}

QWidget *TVerwerkWizForm::buildBonus()
{
    auto *page = named(new QWidget, "Bonus");
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label("Label5",
                            QStringLiteral("Lees die volgende besonderhede in waarvolgens bywoningsbonusse "
                                           "betaal moet word."),
                            page, true));
    BonusGroup = named(new QGroupBox(QStringLiteral(" Bereken bonus volgens: "), page), "BonusGroup");
    auto *group = new QVBoxLayout(BonusGroup);
    auto *choice = new QButtonGroup(BonusGroup);
    const QString items[2] = {QStringLiteral("Hoeveelheid x Vaste bedrag"),
                              QStringLiteral("Hoeveelheid x Persentasie van Tarief")};
    for (int i = 0; i < 2; ++i) {
        BonusItems[size_t(i)] = new QRadioButton(items[i], BonusGroup);
        // The number in the name is also the formula number: BonusGroupItem1 stands for
        // bonusFormula 1 in the settings and in the run options. The English captions use these
        // names too.
        BonusItems[size_t(i)]->setObjectName(QStringLiteral("BonusGroupItem%1").arg(i));
        choice->addButton(BonusItems[size_t(i)], i);
        group->addWidget(BonusItems[size_t(i)]);
    }
    BonusItems[0]->setChecked(true);
    layout->addWidget(BonusGroup);
    LaterCheck = checkBox("LaterCheck", QStringLiteral("Bereken bonus nou, maar betaal later"), page);
    layout->addWidget(LaterCheck);

    auto *grid = new QGridLayout;
    HoevEdit = lineEdit("HoevEdit", QStringLiteral("1"), page, 60);
    HoevUpDown = upDown("HoevUpDown", HoevEdit, page);
    BedragEdit = lineEdit("BedragEdit", QStringLiteral("1.00"), page, 80);
    PersentasieEdit = lineEdit("PersentasieEdit", QStringLiteral("1"), page, 60);
    PersentasieUpDown = upDown("PersentasieUpDown", PersentasieEdit, page);
    Label7 = label("Label7", QStringLiteral("Vaste bedrag"), page);
    LabelR = label("LabelR", QStringLiteral("R"), page);
    Label9 = label("Label9", QStringLiteral("Persentasie"), page);
    grid->addWidget(label("Label6", QStringLiteral("Minimum Hoeveelheid"), page), 0, 0);
    grid->addWidget(HoevEdit, 0, 2);
    grid->addWidget(HoevUpDown, 0, 3);
    grid->addWidget(Label7, 1, 0);
    grid->addWidget(LabelR, 1, 1);
    grid->addWidget(BedragEdit, 1, 2);
    grid->addWidget(Label9, 2, 0);
    grid->addWidget(PersentasieEdit, 2, 2);
    grid->addWidget(PersentasieUpDown, 2, 3);
    grid->setColumnStretch(4, 1);
    layout->addLayout(grid);
    CheckBox3 = checkBox("CheckBox3", QStringLiteral("Ignoreer vaste bedrag"), page);
    layout->addWidget(CheckBox3);
    layout->addStretch(1);
    // Called directly, because the radio buttons are not connected yet and ticking the first one
    // above ran no handler. It needs the labels and edits just built.
    BonusGroupClick();
    return page;
}

QWidget *TVerwerkWizForm::buildVerwerk()
{
    auto *page = named(new QWidget, "Verwerk");
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label("Label11", QStringLiteral("Korvel Lone is now busy calculating"), page, true));
    auto *grid = new QGridLayout;
    // In the order of payrun::RunBar.
    const struct
    {
        const char *label;
        const char *caption;
        const char *bar;
    } rows[7] = {{"L1", "Attendance bonus", "ProgressBar1"},
                 {"Label13", "Leave calculation", "ProgressBar7"},
                 {"L3", "UIF calculation", "ProgressBar3"},
                 {"L4", "PAYE calculation", "ProgressBar4"},
                 {"L5", "Rounding", "ProgressBar5"},
                 {"L6", "Leave balances", "ProgressBar6"},
                 {"Label24", "SDL Calculation", "ProgressBar2"}};
    // One index ties caption, label and bar together, and runCalculations uses it again. The
    // number in an object name is not the position: ProgressBar7 stands at index 1 and
    // ProgressBar2 at index 6.
    for (size_t i = 0; i < 7; ++i) {
        BarLabels[i] = label(rows[i].label, QString::fromUtf8(rows[i].caption), page);
        Bars[i] = named(new platform::ui::ProgressBar(page), rows[i].bar);
        Bars[i]->setTextVisible(false);
        Bars[i]->setFixedHeight(16);
        Bars[i]->setValue(0);
        grid->addWidget(BarLabels[i], int(i), 0);
        grid->addWidget(Bars[i], int(i), 1);
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    return page;
}

QWidget *TVerwerkWizForm::buildVerslae()
{
    auto *page = named(new QWidget, "Verslae");
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(
        label("Label12",
              QStringLiteral("Selekteer die verslae vanuit die onderstaande lys wat gedruk moet "
                             "word:"),
              page, true));
    KleingeldCheck = checkBox("KleingeldCheck", QStringLiteral("Kleingeld"), page);
    OpsommingCheck = checkBox("OpsommingCheck", QStringLiteral("Opsomming"), page);
    // Both reports are ticked and disabled, so the user cannot leave them out.
    for (QCheckBox *fixed : {KleingeldCheck, OpsommingCheck}) {
        fixed->setChecked(true);
        fixed->setEnabled(false);
        layout->addWidget(fixed);
    }
    GroupBox1 = named(new QGroupBox(QStringLiteral(" Betalingslyste "), page), "GroupBox1");
    auto *group = new QVBoxLayout(GroupBox1);
    TjekCheck = checkBox("TjekCheck", QStringLiteral("eWallet"), GroupBox1);
    KontantCheck = checkBox("KontantCheck", QStringLiteral("Kontantlys"), GroupBox1);
    KontantCheck->setChecked(true);
    KontantCheck->setEnabled(false);
    OorplasingCheck = checkBox("OorplasingCheck", QStringLiteral("Oorplasingslys"), GroupBox1);
    CheckBox5 = checkBox("CheckBox5", QStringLiteral("Tjeklys"), GroupBox1);
    for (QCheckBox *box : {TjekCheck, KontantCheck, OorplasingCheck, CheckBox5})
        group->addWidget(box);
    layout->addWidget(GroupBox1);
    layout->addStretch(1);
    return page;
}

void TVerwerkWizForm::setEnglishCaptions()
{
    // Matches captions to widgets by object name, so renaming a widget loses its English text. A
    // label not listed, such as Label15, keeps the caption it was built with.
    platform::ui::toEnglish(
        *this,
        {{QString(), QStringLiteral("Process")},
         {QStringLiteral("BackButton"), QStringLiteral("< Back")},
         {QStringLiteral("NextButton"), QStringLiteral("Next >")},
         {QStringLiteral("CancelButton"), QStringLiteral("Cancel")},
         {QStringLiteral("Label1"), QStringLiteral("Start with employee")},
         {QStringLiteral("Label2"), QStringLiteral("End with employee")},
         {QStringLiteral("Label3"), QStringLiteral("Start with work group")},
         {QStringLiteral("Label4"), QStringLiteral("End with work group")},
         {QStringLiteral("Label8"),
          QStringLiteral("The following calculations are going to be performed.  Ensure "
                         "that everything you want calculated is checked and click on "
                         "'Next'")},
         {QStringLiteral("BonusCheck"), QStringLiteral("Attendance bonus")},
         {QStringLiteral("WvfCheck"), QStringLiteral("UIF calculation")},
         {QStringLiteral("LbsCheck"), QStringLiteral("PAYE calculation")},
         {QStringLiteral("AfrondCheck"), QStringLiteral("Rounding off")},
         {QStringLiteral("VerlofCheck"), QStringLiteral("Leave balances")},
         {QStringLiteral("Label5"), QStringLiteral("Enter the following information regarding attendance "
                                                   "bonusses and click on 'Next'")},
         {QStringLiteral("BonusGroup"), QStringLiteral(" Bonus formula ")},
         {QStringLiteral("BonusGroupItem0"), QStringLiteral("Quantity x Fixed amount")},
         {QStringLiteral("BonusGroupItem1"), QStringLiteral("Quantity x Percentage of tariff")},
         {QStringLiteral("LaterCheck"), QStringLiteral("Calculate bonusses now, but pay later")},
         {QStringLiteral("Label6"), QStringLiteral("Minimum quantity")},
         {QStringLiteral("Label7"), QStringLiteral("Fixed Amount")},
         {QStringLiteral("Label9"), QStringLiteral("Percentage")},
         {QStringLiteral("Label11"), QStringLiteral("Korvel Lone is busy with the following calculations")},
         {QStringLiteral("L1"), QStringLiteral("Attendance bonusses")},
         {QStringLiteral("L3"), QStringLiteral("UIF and formulas")},
         {QStringLiteral("L4"), QStringLiteral("PAYE")},
         {QStringLiteral("L5"), QStringLiteral("Round off")},
         {QStringLiteral("L6"), QStringLiteral("Leave balances")},
         {QStringLiteral("Label12"),
          QStringLiteral(
              "Select the reports you wish to print from the following list: and click on 'Next'")},
         {QStringLiteral("KleingeldCheck"), QStringLiteral("Coin analysis")},
         {QStringLiteral("OpsommingCheck"), QStringLiteral("Summary")},
         {QStringLiteral("GroupBox1"), QStringLiteral(" Payment lists ")},
         {QStringLiteral("TjekCheck"), QStringLiteral("eWallet")},
         {QStringLiteral("KontantCheck"), QStringLiteral("Cash list")},
         {QStringLiteral("OorplasingCheck"), QStringLiteral("Transmission list")}});
}

// ---- lifecycle ----

void TVerwerkWizForm::FormCreate()
{
    TFormdata &dm = *Formdata;
    showPage(kOpsies);
    // The settings object has to exist before LoadWizardSettings, which reads from it at once.
    verwerkIni_ = std::make_unique<platform::ini::IniFile>(
        platform::core::joinPath(dm.payrollFolder(), payrun::WizardSettingsFileName));
    dm.Table34.open();
    LoadWizardSettings();
    // Done once the pages stand complete, so that it replaces the captions given while building.
    if (platform::ui::english())
        setEnglishCaptions();

    platform::db::Table &rekening = dm.Table1;
    for (rekening.first(); !rekening.eof(); rekening.next()) {
        const int no = rekening.fieldByName(QStringLiteral("No")).asInteger();
        if (no < 1 || no > 20)
            continue;
        auto *item =
            new QTreeWidgetItem(RekList, {rekening.fieldByName(QStringLiteral("Beskrywing")).asString()});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    // Puts the shared table back on its first row, since the loop left it at the end.
    rekening.first();

    // The same path as in TSkillsForm, so both windows work with one set of ticks and one
    // percentage.
    skillsIni_ = std::make_unique<platform::ini::IniFile>(payrun::skillsSettingsPath(dm.payrollFolder()));
    const payrun::SkillsSettings skills =
        payrun::readSkillsSettings(*skillsIni_, payrun::wizardSkillsDefaults());
    // The first limit covers a list shorter than 20; the second keeps the index within the 20
    // lines used here.
    for (int i = 0; i < RekList->topLevelItemCount() && i < 20; ++i)
        RekList->topLevelItem(i)->setCheckState(0, skills.lines[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    Edit2->setText(skills.percentage);
}

void TVerwerkWizForm::LoadWizardSettings()
{
    TFormdata &dm = *Formdata;
    platform::db::Table &sheet = dm.Table16;
    // One step for each pay sheet: 250 records give a maximum of 250. The window goes away when
    // this function ends, also by an exception.
    SharedProgress progress(sheet.recordCount());
    // Looked up once before the loop; the references give the value of whichever row the table
    // stands on.
    platform::db::Field &nommer = sheet.fieldByName(QStringLiteral("Nommer"));
    platform::db::Field &naam = sheet.fieldByName(QStringLiteral("Naam"));
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        // The text starts with the number, as in "12 - Name", and employeeNumberOfItem is later
        // given this text to get the number back. A change of format has to be made in both
        // places.
        const QString item = nommer.asString() + QStringLiteral(" - ") + naam.asString();
        BKlok->addItem(item);
        EKlok->addItem(item);
        progress.step();
    }
    sheet.first();
    platform::db::Table &groups = dm.Table4;
    for (groups.first(); !groups.eof(); groups.next()) {
        const QString group = groups.fieldByName(QStringLiteral("Werkspan")).asString();
        BWspan->addItem(group);
        EWspan->addItem(group);
    }
    groups.first();

    // Read after the lists are filled, because their item counts go into the call.
    const payrun::WizardSettings s =
        payrun::readWizardSettings(*verwerkIni_, EKlok->count(), EWspan->count());
    // On an empty list the index stays -1 whatever is passed here, and storeRanges then refuses to
    // go on.
    BKlok->setCurrentIndex(s.beginEmployee);
    EKlok->setCurrentIndex(s.endEmployee);
    BWspan->setCurrentIndex(s.beginGroup);
    EWspan->setCurrentIndex(s.endGroup);
    tickInCode(BonusCheck, s.bonus);
    tickInCode(CheckBox1, s.leaveByHours);
    tickInCode(CheckBox4, s.leaveFromEmployee);
    tickInCode(CheckBox2, s.convertToDays);
    Edit1->setText(s.hoursPerDay);
    Edit3->setText(s.hoursPerLeaveHour);
    // Another number in the file leaves the first formula chosen, as buildBonus set it.
    if (s.bonusFormula >= 0 && s.bonusFormula < 2)
        BonusItems[size_t(s.bonusFormula)]->setChecked(true);
    tickInCode(LaterCheck, s.payLater);
    HoevEdit->setText(s.minimumQuantity);
    BedragEdit->setText(s.fixedAmount);
    PersentasieEdit->setText(s.percentage);
    tickInCode(TjekCheck, s.eWallet);
    tickInCode(OorplasingCheck, s.transferList);
    // These three are fixed on, so what the file says of them is not used.
    tickInCode(KleingeldCheck, true);
    tickInCode(OpsommingCheck, true);
    tickInCode(KontantCheck, true);
    // Set directly as well, because a tick that did not change sends no signal and its handler did
    // not run.
    Panel1->setVisible(CheckBox1->isChecked());
    Edit1->setEnabled(CheckBox2->isChecked());
}

void TVerwerkWizForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event again when a hidden window is shown once more. The flag keeps
    // FormShow, which appends a record, to the first time.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TVerwerkWizForm::FormShow()
{
    // The two ways of earning leave exclude each other: with one of them ticked the other is
    // greyed, and with neither ticked both are open.
    if (CheckBox1->isChecked()) {
        CheckBox4->setEnabled(false);
    } else if (CheckBox4->isChecked()) {
        CheckBox1->setEnabled(false);
        Panel1->hide();
    } else {
        CheckBox1->setEnabled(true);
        CheckBox4->setEnabled(true);
    }
    StelselNaam.close();
    StelselNaam.open();
    StelselNaam.append();
    // Cut to the field's width, so a text of 60 characters loses its last 10. FormClose deletes
    // this record again.
    StelselNaam.fieldByName(QStringLiteral("Stelsilnaam")).setAsString(data::shellState.Stelsel.left(50));
    StelselNaam.post();
}

void TVerwerkWizForm::done(int result)
{
    // Accepting, rejecting and the close box all come through here. The flag keeps the clean-up to
    // the first call.
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    QDialog::done(result);
}

void TVerwerkWizForm::FormClose()
{
    // The table is not open when the window was never shown, as FormShow opens it; there is
    // nothing to take back then.
    if (!StelselNaam.active())
        return;
    // Wrapped so that trouble with this table does not keep done from closing the dialog.
    platform::ui::handleErrors([this] {
        StelselNaam.first();
        if (!StelselNaam.isEmpty())
            StelselNaam.deleteRecord();
        StelselNaam.close();
    });
}

void TVerwerkWizForm::FormDestroy()
{
    // Nothing is saved at this point: Next and Back have already written the wizard's settings on
    // each click.
    verwerkIni_.reset();
    // Table16 belongs to the shared data module, so the selection made by FilterPaySheets would
    // outlive the wizard if it were not taken off. The wrapper matters because an exception
    // leaving a destructor ends the program.
    platform::ui::handleErrors([] {
        platform::db::Table &sheet = Formdata->Table16;
        sheet.setFiltered(false);
        sheet.setFilter(platform::db::Filter());
    });
    if (skillsIni_) {
        // Runs however the wizard ended, so the skills ticks and the percentage are saved after a
        // cancel too, unlike in TSkillsForm.
        payrun::SkillsSettings skills;
        for (int i = 0; i < RekList->topLevelItemCount() && i < 20; ++i)
            skills.lines[size_t(i)] = RekList->topLevelItem(i)->checkState(0) == Qt::Checked;
        skills.percentage = Edit2->text();
        platform::ui::handleErrors([&] { payrun::writeSkillsSettings(*skillsIni_, skills); });
        skillsIni_.reset();
    }
}

// ---- click handlers ----

void TVerwerkWizForm::CheckBox1Click()
{
    Panel1->setVisible(CheckBox1->isChecked());
    // Greys the other way of earning leave while this one is ticked, so the user cannot choose
    // both by hand.
    CheckBox4->setEnabled(!CheckBox1->isChecked());
}

void TVerwerkWizForm::CheckBox4Click()
{
    // The counterpart of CheckBox1Click. Unticking gives CheckBox1 back but does not show Panel1,
    // which waits for that box's own tick.
    if (CheckBox4->isChecked()) {
        CheckBox1->setEnabled(false);
        Panel1->hide();
    } else {
        CheckBox1->setEnabled(true);
    }
}

void TVerwerkWizForm::CheckBox2Click()
{
    Edit1->setEnabled(CheckBox2->isChecked());
}

void TVerwerkWizForm::BonusGroupClick()
{
    // The first item means a fixed amount, the other a percentage. One set of controls is open
    // while the other is closed, so the user can type just the value that the chosen formula
    // needs.
    const bool fixed = BonusItems[0]->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{Label7, LabelR, BedragEdit})
        w->setEnabled(fixed);
    for (QWidget *w : std::initializer_list<QWidget *>{Label9, PersentasieEdit, PersentasieUpDown})
        w->setEnabled(!fixed);
    // The edits' colours: window while they take input, button face while they do not.
    for (QLineEdit *edit : {BedragEdit, PersentasieEdit}) {
        // The new colour comes from the form's palette and not from the edit's own, because the
        // edit's Base may still hold the grey of an earlier call.
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Base,
                         palette().color(edit->isEnabled() ? QPalette::Base : QPalette::Button));
        edit->setPalette(colours);
    }
}

void TVerwerkWizForm::KleingeldCheckClick()
{
    // Unticking the first box takes the second with it. That change calls this handler again,
    // which finds the second box already off and so ends there.
    if (!KleingeldCheck->isChecked())
        OpsommingCheck->setChecked(false);
}

// ---- pages ----

QString TVerwerkWizForm::currentPage() const
{
    // With no page in the stack the name is empty and matches none of the page names.
    return NB->currentWidget() ? NB->currentWidget()->objectName() : QString();
}

void TVerwerkWizForm::showPage(const QString &caption)
{
    // Searching the direct children alone keeps a control inside a page from being taken for a
    // page. A name that is not found leaves the present page showing.
    if (auto *page = NB->findChild<QWidget *>(caption, Qt::FindDirectChildrenOnly))
        NB->setCurrentWidget(page);
}

QString TVerwerkWizForm::finishCaption() const
{
    // This caption also marks the end of the wizard: BackButtonClick compares the button with it,
    // and NextButtonClick tests both words. A new wording has to go into both places.
    return lang(QStringLiteral("FINISH"), QStringLiteral("VOLTOOI"));
}

void TVerwerkWizForm::SaveWizardSettings()
{
    payrun::WizardSettings s;
    // The ranges are kept as positions in the lists, not as employee numbers, and the item counts
    // go with them into the write below.
    s.beginEmployee = BKlok->currentIndex();
    s.endEmployee = EKlok->currentIndex();
    s.beginGroup = BWspan->currentIndex();
    s.endGroup = EWspan->currentIndex();
    s.bonus = BonusCheck->isChecked();
    s.leaveByHours = CheckBox1->isChecked();
    s.leaveFromEmployee = CheckBox4->isChecked();
    s.convertToDays = CheckBox2->isChecked();
    s.hoursPerDay = Edit1->text();
    s.hoursPerLeaveHour = Edit3->text();
    s.bonusFormula = BonusItems[1]->isChecked() ? 1 : 0;
    s.payLater = LaterCheck->isChecked();
    s.minimumQuantity = HoevEdit->text();
    s.fixedAmount = BedragEdit->text();
    s.percentage = PersentasieEdit->text();
    s.coinAnalysis = KleingeldCheck->isChecked();
    s.summary = OpsommingCheck->isChecked();
    s.eWallet = TjekCheck->isChecked();
    s.cashList = KontantCheck->isChecked();
    s.transferList = OorplasingCheck->isChecked();
    payrun::writeWizardSettings(*verwerkIni_, s, EKlok->count(), EWspan->count());
}

void TVerwerkWizForm::NextButtonClick()
{
    // Comes before the checks, so entries that are refused further down are kept in the file as
    // well.
    SaveWizardSettings();
    // After the reports the caption is the only sign that the wizard is done. Testing both
    // languages makes the end recognisable whichever of them is shown.
    if (NextButton->text() == QLatin1String("VOLTOOI") || NextButton->text() == QLatin1String("FINISH")) {
        accept();
        return;
    }
    const QString page = currentPage();
    if (page == kOpsies) {
        // A refusal returns before the filter and the page change, so the user stays on the page
        // with the wrong entry.
        if (!storeRanges())
            return;
        // Needs the four choices that storeRanges has just found to be made, since it builds the
        // filter from their texts.
        FilterPaySheets();
        showPage(kSkills);
    } else if (page == kSkills) {
        showPage(kKeuse);
    } else if (page == kKeuse) {
        if (!checkLeaveNumbers())
            return;
        // Without the bonus tick its page is passed over and the run starts straight from this
        // one.
        showPage(BonusCheck->isChecked() ? kBonus : kVerwerk);
    } else if (page == kBonus) {
        if (!checkBonusNumbers())
            return;
        showPage(kVerwerk);
    } else if (page == kVerwerk) {
        showPage(kVerslae);
    } else if (page == kVerslae) {
        PrintRunReports();
        // The page stays as it is; the new caption sends the next click into the finishing branch
        // above.
        NextButton->setText(finishCaption());
    }
    if (currentPage() != kOpsies)
        BackButton->setEnabled(true);
    // Tested after the move, so the run starts on arrival from the choices or from the bonus page.
    // A click on the calculation page itself has moved on to the reports by now and does not
    // calculate again.
    if (currentPage() == kVerwerk)
        runCalculations();
}

void TVerwerkWizForm::BackButtonClick()
{
    SaveWizardSettings();
    // In the finished state Back just restores the caption and stays on the reports, where Next
    // then prints again.
    if (NextButton->text() == finishCaption()) {
        NextButton->setText(lang(QStringLiteral("Next >"), QStringLiteral("Volgende >")));
        return;
    }
    // Back from the reports passes over the calculation page, as showing it from here would not
    // start a run. Going forward again calculates anew.
    const QString page = currentPage();
    if (page == kKeuse)
        showPage(kSkills);
    else if (page == kBonus)
        showPage(kKeuse);
    else if (page == kVerwerk || page == kVerslae)
        showPage(BonusCheck->isChecked() ? kBonus : kKeuse);
    else if (page == kSkills)
        showPage(kOpsies);
    if (currentPage() == kOpsies)
        BackButton->setEnabled(false);
}

void TVerwerkWizForm::CancelButtonClick()
{
    const platform::ui::Answer answer = platform::ui::ask(
        {.kind = platform::ui::MessageKind::Confirmation,
         .text = lang(QStringLiteral("Are you sure you want to cancel the process wizard ?"),
                      QStringLiteral("Is u seker u wil die verwerking verlaat ?")),
         .buttons = platform::ui::Buttons::YesNo});
    // An answer other than No leaves through reject, which ends in done and so also in FormClose.
    if (answer != platform::ui::Answer::No)
        reject();
}

bool TVerwerkWizForm::storeRanges()
{
    // An index of -1 means nothing is chosen, as with an empty list. Checked before the company
    // record is put into edit mode, so a refusal changes nothing.
    if (BKlok->currentIndex() < 0 || EKlok->currentIndex() < 0 || BWspan->currentIndex() < 0 ||
        EWspan->currentIndex() < 0) {
        platform::ui::error(lang(QStringLiteral("Choose the first and last employee and work group"),
                                 QStringLiteral("Kies eers die eerste en laaste werknemer en werkspan")));
        return false;
    }
    TFormdata &dm = *Formdata;
    platform::db::Table &firma = dm.Tablemagt;
    firma.first();
    // The fields below can be set just in edit mode, and nothing is stored until post at the end.
    firma.edit();
    firma.fieldByName(QStringLiteral("BKlok"))
        .setAsInteger(payrun::employeeNumberOfItem(BKlok->currentText()));
    firma.fieldByName(QStringLiteral("EKlok"))
        .setAsInteger(payrun::employeeNumberOfItem(EKlok->currentText()));
    firma.fieldByName(QStringLiteral("BWspan")).setAsString(BWspan->currentText());
    firma.fieldByName(QStringLiteral("EWspan")).setAsString(EWspan->currentText());
    platform::db::Table &periods = dm.Table6;
    // Copies the dates of the company's current period next to the ranges. When that period is not
    // found both date fields keep their values, and the ranges are stored all the same.
    if (periods.locate({QStringLiteral("Periodenr")},
                       {firma.fieldByName(QStringLiteral("Periode")).value()})) {
        firma.fieldByName(QStringLiteral("BPerDatum"))
            .assign(periods.fieldByName(QStringLiteral("Begindatum")));
        firma.fieldByName(QStringLiteral("EPerDatum"))
            .assign(periods.fieldByName(QStringLiteral("Einddatum")));
    }
    firma.post();
    return true;
}

void TVerwerkWizForm::FilterPaySheets()
{
    TFormdata &dm = *Formdata;
    // Starts at 0 because the number of records is known just after the filter is on; setMaximum
    // then gives the bar its real length.
    SharedProgress progress(0);
    platform::db::Table &sheet = dm.Table16;
    // Built from the texts now showing in the lists, so it has to be set again whenever the ranges
    // change; leaving the first page does that.
    sheet.setFilter(payrun::paySheetSelection(payrun::employeeNumberOfItem(BKlok->currentText()),
                                              payrun::employeeNumberOfItem(EKlok->currentText()),
                                              BWspan->currentText(), EWspan->currentText()));
    sheet.setFiltered(true);
    progress.setMaximum(sheet.recordCount());
    // Both ticks are cleared and then worked out from the selection, so a tick set by hand is lost
    // when the user goes back and passes the first page again.
    tickInCode(WvfCheck, false);
    tickInCode(LbsCheck, false);
    const QString registered = QStringLiteral("Geregistreer");
    platform::db::Field &wvf = sheet.fieldByName(QStringLiteral("WVF"));
    platform::db::Field &vakbond = sheet.fieldByName(QStringLiteral("Vakbond"));
    platform::db::Field &lbs = sheet.fieldByName(QStringLiteral("LBS"));
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        // Either registration is enough. One match among 30 pay sheets sets the tick, and later
        // matches change nothing.
        if (wvf.asString() == registered || vakbond.asString() == registered)
            tickInCode(WvfCheck, true);
        if (lbs.asString() == registered)
            tickInCode(LbsCheck, true);
        progress.step();
    }
    // Leaves the table on the first pay sheet of the selection instead of at its end.
    sheet.first();
    // AfrondCheck is disabled for the user, so the company's rounding direction decides here
    // whether the rounding step is chosen.
    if (dm.Tablemagt.fieldByName(QStringLiteral("Afronding1")).asString() == QLatin1String("Na Onder"))
        tickInCode(AfrondCheck, true);
}

bool TVerwerkWizForm::checkLeaveNumbers()
{
    // Returns false itself, so a caller can report the entry and refuse it in one statement.
    const auto refuse = [](const QLineEdit *edit) {
        platform::ui::error(edit->text() + lang(QStringLiteral(" is not a valid quantity"),
                                                QStringLiteral(" is nie 'n geldige hoeveelheid nie")));
        return false;
    };
    // The two numbers belong to leave by hours, so without that tick their contents do not matter.
    if (!CheckBox1->isChecked())
        return true;
    const std::optional<double> perLeaveHour = platform::core::parseNumber(Edit3->text());
    // By its caption one hour of leave is earned for every so many hours worked: at 17, 34 hours
    // give 2. Zero hours cannot serve for that and is refused along with text that is no number.
    if (!perLeaveHour || *perLeaveHour == 0)
        return refuse(Edit3);
    // The hours per day are looked at just when the conversion is ticked; otherwise the edit is
    // disabled and may hold anything.
    if (CheckBox2->isChecked() && !platform::core::parseNumber(Edit1->text()))
        return refuse(Edit1);
    return true;
}

bool TVerwerkWizForm::checkBonusNumbers()
{
    // Shows the typed text in front of the message, so the user sees which entry was meant.
    const auto check = [](const QLineEdit *edit, const QString &english, const QString &afrikaans) {
        if (platform::core::parseNumber(edit->text()))
            return true;
        platform::ui::error(edit->text() + lang(english, afrikaans));
        return false;
    };
    // The minimum quantity counts for both formulas and is checked first, so one click reports one
    // entry. After that just the edit of the chosen formula is checked.
    if (!check(HoevEdit, QStringLiteral(" is not a valid quantity"),
               QStringLiteral(" is nie 'n geldige hoeveelheid nie")))
        return false;
    if (BonusItems[0]->isChecked())
        return check(BedragEdit, QStringLiteral(" is not a valid amount"),
                     QStringLiteral(" is nie 'n geldige bedrag nie"));
    return check(PersentasieEdit, QStringLiteral(" is not a valid percentage"),
                 QStringLiteral(" is nie 'n geldige persentasie nie"));
}

payrun::RunOptions TVerwerkWizForm::runOptions() const
{
    // Takes a copy of what the controls show now. The numbers go along as typed text, so turning
    // them into values is left to the calculation.
    payrun::RunOptions o;
    o.bonus = BonusCheck->isChecked();
    o.leaveByHours = CheckBox1->isChecked();
    o.leaveFromEmployee = CheckBox4->isChecked();
    o.uifAndFormulas = WvfCheck->isChecked();
    o.paye = LbsCheck->isChecked();
    o.roundingDifference = AfrondCheck->isChecked();
    o.leaveBalances = VerlofCheck->isChecked();
    o.hoursPerLeaveHour = Edit3->text();
    o.convertToDays = CheckBox2->isChecked();
    o.hoursPerDay = Edit1->text();
    o.bonusFormula = BonusItems[1]->isChecked() ? 1 : 0;
    o.payLater = LaterCheck->isChecked();
    o.minimumQuantity = HoevEdit->text();
    o.fixedAmount = BedragEdit->text();
    o.ignoreFixedAmount = CheckBox3->isChecked();
    o.percentage = PersentasieEdit->text();
    o.skillsPercentage = Edit2->text();
    // Cleared first, so lines without an item count as not selected: with 12 items the entries
    // from index 12 on stay false.
    o.skillsLines.fill(false);
    for (int i = 0; i < RekList->topLevelItemCount() && i < 20; ++i)
        o.skillsLines[size_t(i)] = RekList->topLevelItem(i)->checkState(0) == Qt::Checked;
    return o;
}

void TVerwerkWizForm::runCalculations()
{
    // In the same order as the bars. A null entry has no single tick that decides it, and its
    // label keeps its look.
    const std::array<QCheckBox *, 7> ticks{BonusCheck,  nullptr,     WvfCheck, LbsCheck,
                                           AfrondCheck, VerlofCheck, nullptr};
    for (size_t i = 0; i < ticks.size(); ++i) {
        if (ticks[i])
            BarLabels[i]->setEnabled(ticks[i]->isChecked());
    }
    // The bars let messages through during the run, so a click could start a second run or leave
    // the page half way. Disabling the buttons prevents that.
    for (QPushButton *button : {BackButton, NextButton, CancelButton})
        button->setEnabled(false);
    // Draws the new page and the greyed buttons before the calculation takes over the thread.
    platform::ui::processPendingMessages();
    WizardBars bars(Bars);
    // Taken before the run starts, so later changes to the controls do not reach it.
    const payrun::RunOptions options = runOptions();
    // Errors are dealt with inside the wrapper, so control reaches the loop below that gives the
    // buttons back.
    platform::ui::handleErrors([&] {
        const payrun::RunResult result = payrun::RunCalculations(*Formdata, options, bars, taxTables());
        // An error is shown on its own; a warning is looked at just after a completed run, and a
        // completed run without one says nothing.
        if (!result.completed)
            platform::ui::error(result.error);
        else if (!result.warning.isEmpty())
            platform::ui::warning(result.warning);
    });
    for (QPushButton *button : {BackButton, NextButton, CancelButton})
        button->setEnabled(true);
    platform::ui::processPendingMessages();
}

void TVerwerkWizForm::PrintRunReports()
{
    // Printing is a hook set from outside the form. With none set nothing is printed, and
    // NextButtonClick still goes on to the finish caption.
    if (printRunReports)
        printRunReports(*this);
}
