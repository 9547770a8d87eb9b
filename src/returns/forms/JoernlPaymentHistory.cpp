// The returns dialog's page "Payment history": the posted history under the page's filter boxes,
// renumbering and deleting what they select, merging another payroll's history, and the
// skills-levy and UIF corrections. The work itself is in returns/logic/PaymentHistory.h.

#include "returns/forms/Joernl.h"
#include "returns/forms/JoernlParts.h"

#include "returns/logic/PaymentHistory.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform::ui;
using platform::db::DataSource;
using returnsforms::plainLabel;

namespace {

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLineEdit *lineEdit(const QString &name, const QString &text, int width, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

QFrame *panel(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

// Yes to each warning in turn; No to any ends the command.
bool confirmAll(std::initializer_list<const char *> questions, MessageKind kind = MessageKind::Warning)
{
    for (const char *question : questions)
        if (ask({.kind = kind, .text = QString::fromLatin1(question), .buttons = Buttons::YesNo}) !=
            Answer::Yes)
            return false;
    return true;
}

// The whole numbers of the boxes, or the conversion message of the first that is none.
std::optional<std::vector<int>> numbersOf(std::initializer_list<const QLineEdit *> edits)
{
    std::vector<int> numbers;
    for (const QLineEdit *edit : edits) {
        const std::optional<int> number = returns::wholeNumber(edit->text());
        if (!number) {
            error(returns::notAnIntegerMessage(edit->text()));
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    return numbers;
}

// Let the window repaint now and then during a long run.
void repaintEvery(int count)
{
    if (count % 512 == 0)
        processPendingMessages();
}

} // namespace

QWidget *TTabbedJoernaalDlg::historyPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    DataSource21 = new DataSource(&Formdata->Table21, this);
    DataSource21->setObjectName(QStringLiteral("DataSource21"));
    Table1.setObjectName(QStringLiteral("Table1"));

    // The filters, the navigators and the page's commands.
    Panel15 = panel(QStringLiteral("Panel15"), page);
    auto *top = new QGridLayout(Panel15);
    Label72 = plainLabel(QStringLiteral("Label72"), QStringLiteral("Filters"), Panel15);
    top->addWidget(Label72, 0, 0);
    auto *filters = new QHBoxLayout;
    const auto filterBox = [&](QCheckBox *&box, const QString &boxName, const QString &caption,
                               QLineEdit *&edit, const QString &editName) {
        box = new QCheckBox(caption, Panel15);
        box->setObjectName(boxName);
        connect(box, &QCheckBox::clicked, this, &TTabbedJoernaalDlg::CheckBox2Click);
        edit = lineEdit(editName, QString(), 60, Panel15);
        filters->addWidget(box);
        filters->addWidget(edit);
        filters->addSpacing(8);
    };
    filterBox(CheckBox2, QStringLiteral("CheckBox2"), QStringLiteral("Periode"), Edit6,
              QStringLiteral("Edit6"));
    filterBox(CheckBox3, QStringLiteral("CheckBox3"), QStringLiteral("Nommer"), Edit7,
              QStringLiteral("Edit7"));
    filterBox(CheckBox4, QStringLiteral("CheckBox4"), QStringLiteral("Rekening"), Edit8,
              QStringLiteral("Edit8"));
    filterBox(CheckBox5, QStringLiteral("CheckBox5"), QStringLiteral("Kode"), Edit20,
              QStringLiteral("Edit20"));
    Label82 = plainLabel(QStringLiteral("Label82"),
                         QStringLiteral("Untick all the  filter boxes when finished"), Panel15);
    Label82->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    filters->addWidget(Label82);
    filters->addStretch(1);
    top->addLayout(filters, 0, 1);

    auto *commands = new QHBoxLayout;
    DBNavigator2 = new DbNavigator(Panel15);
    DBNavigator2->setObjectName(QStringLiteral("DBNavigator2"));
    DBNavigator2->setDataSource(DataSource21);
    DBNavigator2->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last});
    DBNavigator2->setHints({QStringLiteral("Eerste inskrywing"), QStringLiteral("Vorige inskrywing"),
                            QStringLiteral("Volgende inskrywing"), QStringLiteral("Laaste inskrywing")});
    commands->addWidget(DBNavigator2);
    DBNavigator3 = new DbNavigator(Panel15);
    DBNavigator3->setObjectName(QStringLiteral("DBNavigator3"));
    DBNavigator3->setDataSource(DataSource21);
    DBNavigator3->hide();
    commands->addWidget(DBNavigator3);
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("Redigeer"), Panel15);
    BitBtn2->setToolTip(QStringLiteral("Redigeer data wat reeds bygewerk is."));
    connect(BitBtn2, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn2Click);
    commands->addWidget(BitBtn2);
    SpeedButton1 = button(QStringLiteral("SpeedButton1"),
                          QStringLiteral("Herkodeer belastingkodes volgens OPSTELLING"), Panel15);
    connect(SpeedButton1, &QPushButton::clicked, this, &TTabbedJoernaalDlg::SpeedButton1Click);
    commands->addWidget(SpeedButton1);
    // The exports are wired by their own commands.
    BitBtn21 = button(QStringLiteral("BitBtn21"), QStringLiteral("Export Pastel"), Panel15);
    BitBtn32 = button(QStringLiteral("BitBtn32"), QStringLiteral("Export History"), Panel15);
    for (QPushButton *b : {BitBtn21, BitBtn32}) {
        b->setEnabled(false);
        commands->addWidget(b);
    }
    commands->addStretch(1);
    top->addLayout(commands, 1, 0, 1, 2);
    layout->addWidget(Panel15);

    // The period and worker ranges of the corrections.
    Panel12 = panel(QStringLiteral("Panel12"), page);
    auto *middle = new QHBoxLayout(Panel12);
    auto *periods = new QVBoxLayout;
    Label9 = plainLabel(QStringLiteral("Label9"), QStringLiteral("From Period"), Panel12);
    Label12 = plainLabel(QStringLiteral("Label12"), QStringLiteral("To Period"), Panel12);
    Edit10 = lineEdit(QStringLiteral("Edit10"), QStringLiteral("1"), 50, Panel12);
    Edit11 = lineEdit(QStringLiteral("Edit11"), QStringLiteral("12"), 50, Panel12);
    auto *range = new QGridLayout;
    range->addWidget(Label9, 0, 0);
    range->addWidget(Edit10, 0, 1);
    range->addWidget(Label12, 1, 0);
    range->addWidget(Edit11, 1, 1);
    range->setColumnStretch(2, 1);
    periods->addLayout(range);
    Label79 = plainLabel(QStringLiteral("Label79"),
                         QStringLiteral("Include all the actual pay periods of the company"), Panel12);
    periods->addWidget(Label79);
    periods->addStretch(1);
    middle->addLayout(periods);
    middle->addSpacing(8);

    auto *levy = new QGridLayout;
    BitBtn16 = button(QStringLiteral("BitBtn16"), QStringLiteral("Remove all SDL entries"), Panel12);
    connect(BitBtn16, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn16Click);
    Label15 = plainLabel(QStringLiteral("Label15"), QStringLiteral("SDL 1% "), Panel12);
    BitBtn11 = button(QStringLiteral("BitBtn11"), QStringLiteral("Bring SDL payments into account"), Panel12);
    connect(BitBtn11, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn11Click);
    Label81 = plainLabel(QStringLiteral("Label81"), QStringLiteral("SDL 0% "), Panel12);
    BitBtn18 = button(QStringLiteral("BitBtn18"), QStringLiteral("SDL --> 0.00"), Panel12);
    connect(BitBtn18, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn18Click);
    levy->addWidget(Label15, 0, 0, Qt::AlignBottom);
    levy->addWidget(Label81, 0, 1, Qt::AlignBottom);
    levy->addWidget(BitBtn11, 1, 0);
    levy->addWidget(BitBtn18, 1, 1);
    levy->addWidget(BitBtn16, 2, 0, 1, 2);
    levy->setRowStretch(3, 1);
    middle->addLayout(levy);
    middle->addSpacing(8);

    Panel13 = panel(QStringLiteral("Panel13"), Panel12);
    auto *uif = new QVBoxLayout(Panel13);
    auto *workers = new QGridLayout;
    Label13 = plainLabel(QStringLiteral("Label13"), QStringLiteral("From worker"), Panel13);
    Label14 = plainLabel(QStringLiteral("Label14"), QStringLiteral("To worker"), Panel13);
    Edit12 = lineEdit(QStringLiteral("Edit12"), QStringLiteral("1"), 60, Panel13);
    Edit13 = lineEdit(QStringLiteral("Edit13"), QStringLiteral("1"), 60, Panel13);
    BitBtn19 = button(QStringLiteral("BitBtn19"), QStringLiteral("UIF --> 0.00"), Panel13);
    connect(BitBtn19, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn19Click);
    workers->addWidget(Label13, 0, 0);
    workers->addWidget(Edit12, 0, 1);
    workers->addWidget(Label14, 1, 0);
    workers->addWidget(Edit13, 1, 1);
    workers->addWidget(BitBtn19, 0, 2, 2, 1);
    workers->setColumnStretch(3, 1);
    uif->addLayout(workers);
    Label80 =
        plainLabel(QStringLiteral("Label80"),
                   QStringLiteral("Use only for selected persons  over 65 and not paying UIF.  Complete also "
                                  "the pay periods to your left."),
                   Panel13);
    Label80->setWordWrap(true);
    uif->addWidget(Label80);
    middle->addWidget(Panel13, 1);
    layout->addWidget(Panel12);

    DBGrid2 = new DbGrid(page);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataSource(DataSource21);
    DBGrid2->setColumns({{QStringLiteral("Periode"), QStringLiteral("Per"), 40},
                         {QStringLiteral("Klok"), QStringLiteral("No"), 50},
                         {QStringLiteral("Rekening"), QStringLiteral("Rek"), 40},
                         {QStringLiteral("Datum"), QStringLiteral("Datum"), 80},
                         {QStringLiteral("Verwysing"), QStringLiteral("Verw"), 80},
                         {QStringLiteral("Hoev"), QStringLiteral("Hoev"), 60},
                         {QStringLiteral("Tarief"), QStringLiteral("Tarief"), 70},
                         {QStringLiteral("Debiet"), QStringLiteral("Debiet"), 80},
                         {QStringLiteral("Krediet"), QStringLiteral("Krediet"), 80},
                         {QStringLiteral("Beskrywing"), QStringLiteral("Beskrywing"), 180},
                         {QStringLiteral("Bygewerk"), QStringLiteral("Bygewerk"), 90},
                         {QStringLiteral("Kode"), QStringLiteral("Kode"), 50},
                         {QStringLiteral("Ind"), QStringLiteral("Ind"), 35},
                         {QStringLiteral("Klaringno"), QStringLiteral("Klaringno"), 90}});
    layout->addWidget(DBGrid2, 1);
    setHistoryEditable(false);
    // The grid's exports, wired by their own commands.
    PopupMenu4 = new QMenu(DBGrid2);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    for (const char *caption : {"Remove values of Account 11", "Export PAYE per employee",
                                "Export UIF per employee", "Export SDL per employee"})
        PopupMenu4->addAction(QString::fromLatin1(caption))->setEnabled(false);
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu4->popup(DBGrid2->viewport()->mapToGlobal(at)); });

    // Renumbering, deleting and merging, and the progress of the long commands.
    Panel11 = panel(QStringLiteral("Panel11"), page);
    auto *bottom = new QGridLayout(Panel11);
    auto *periodCommands = new QHBoxLayout;
    Button5 = button(QStringLiteral("Button5"), QStringLiteral("Renumber a period - filter first"), Panel11);
    Button5->setToolTip(QStringLiteral("Filter the period first"));
    connect(Button5, &QPushButton::clicked, this, &TTabbedJoernaalDlg::Button5Click);
    Button8 = button(QStringLiteral("Button8"), QStringLiteral("Delete a period - filter first"), Panel11);
    Button8->setToolTip(QStringLiteral("Filter the period first"));
    connect(Button8, &QPushButton::clicked, this, &TTabbedJoernaalDlg::Button8Click);
    periodCommands->addWidget(Button5);
    periodCommands->addWidget(Button8);
    ProgressBar1 = new ProgressBar(Panel11);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar2 = new ProgressBar(Panel11);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    for (ProgressBar *bar : {ProgressBar1, ProgressBar2}) {
        bar->setTextVisible(false);
        bar->setValue(0);
        periodCommands->addWidget(bar, 1);
    }
    bottom->addLayout(periodCommands, 0, 0);

    auto *merge = new QHBoxLayout;
    auto *mergeCaption = new QVBoxLayout;
    Label38 = plainLabel(QStringLiteral("Label38"), QStringLiteral("Merge company :"), Panel11);
    Label73 = plainLabel(QStringLiteral("Label73"), QStringLiteral("Konsolideer met :"), Panel11);
    mergeCaption->addWidget(Label38);
    mergeCaption->addWidget(Label73);
    merge->addLayout(mergeCaption);
    Label75 = plainLabel(QStringLiteral("Label75"), QString(), Panel11);
    merge->addWidget(Label75);
    Edit9 = lineEdit(QStringLiteral("Edit9"), QStringLiteral("Maatskappy2"), 120, Panel11);
    merge->addWidget(Edit9);
    Label74 = plainLabel(QStringLiteral("Label74"),
                         QString(QDir::separator()) + QStringLiteral("trsaksie.db"), Panel11);
    merge->addWidget(Label74);
    SpeedButton7 = button(QStringLiteral("SpeedButton7"), QStringLiteral("Add"), Panel11);
    connect(SpeedButton7, &QPushButton::clicked, this, &TTabbedJoernaalDlg::SpeedButton7Click);
    merge->addWidget(SpeedButton7);
    merge->addSpacing(16);
    Label87 = plainLabel(QStringLiteral("Label87"), QStringLiteral("Period nr"), Panel11);
    merge->addWidget(Label87);
    Edit14 = lineEdit(QStringLiteral("Edit14"), QStringLiteral("99"), 50, Panel11);
    merge->addWidget(Edit14);
    SpeedButton8 = button(QStringLiteral("SpeedButton8"), QStringLiteral("Add Period"), Panel11);
    connect(SpeedButton8, &QPushButton::clicked, this, &TTabbedJoernaalDlg::SpeedButton8Click);
    merge->addWidget(SpeedButton8);
    merge->addStretch(1);
    bottom->addLayout(merge, 1, 0);
    layout->addWidget(Panel11);
    return page;
}

void TTabbedJoernaalDlg::CheckBox2Click()
{
    const std::array<std::pair<QCheckBox *, QLineEdit *>, returns::kHistoryBoxes> boxes{
        {{CheckBox2, Edit6}, {CheckBox3, Edit7}, {CheckBox4, Edit8}, {CheckBox5, Edit20}}};
    returns::HistoryBoxes states;
    for (size_t i = 0; i < boxes.size(); ++i)
        states[i] = {boxes[i].first->isChecked(), boxes[i].second->text()};
    const returns::HistoryView view = returns::historyView(states);
    for (returns::HistoryBox box : view.invalid) {
        warning(returns::invalidFilterMessage(boxes[size_t(box)].second->text()));
        boxes[size_t(box)].first->setChecked(false);
    }
    handleErrors([&] {
        DataSource21->post();
        returns::applyHistoryView(Formdata->Table21, view);
    });
}

void TTabbedJoernaalDlg::Button5Click()
{
    if (!confirmAll({"Renumber a period - are you sure?",
                     "You must filter this period  - did you filter the period?",
                     "LAST WARNING - Renumber the filtered period - are you sure?"}))
        return;
    const std::optional<QString> answer =
        inputQuery(QStringLiteral("New Period number"), QStringLiteral("Enter the new period number!"),
                   QStringLiteral("0"));
    if (!answer)
        return;
    const std::optional<int> period = returns::smallNumber(*answer);
    if (!period) {
        error(returns::notAnIntegerMessage(*answer));
        return;
    }
    if (!handleErrors([&] {
            DataSource21->post();
            returns::renumberView(Formdata->Table21, *period);
        }))
        return;
    CheckBox2->setChecked(false);
    CheckBox2Click();
}

void TTabbedJoernaalDlg::Button8Click()
{
    if (!confirmAll({"Delete a period - are you sure?",
                     "You must filter this period first - did you filter the period?",
                     "LAST WARNING - Delete the filtered period - are you sure?"}))
        return;
    if (!handleErrors([&] {
            DataSource21->post();
            returns::deleteView(Formdata->Table21);
        }))
        return;
    CheckBox2->setChecked(false);
    CheckBox2Click();
}

void TTabbedJoernaalDlg::SpeedButton7Click()
{
    mergeCommand(false);
}

void TTabbedJoernaalDlg::SpeedButton8Click()
{
    mergeCommand(true);
}

void TTabbedJoernaalDlg::mergeCommand(bool onePeriod)
{
    const returns::MergeSource source =
        returns::mergeSource(platform::core::homeFolder(), Edit9->text(), payrollFolder_);
    if (source.problem == returns::MergeSource::NotFound) {
        showMessage(QStringLiteral("File not found"));
        showMessage(source.shownPath);
        return;
    }
    if (source.problem == returns::MergeSource::OpenPayroll) {
        error(lang(QStringLiteral("This is the open payroll: choose another"),
                   QStringLiteral("Dit is die oop loonstelsel: kies 'n ander")));
        return;
    }
    const bool asked = onePeriod
                           ? confirmAll({"Merge the selected period to the current company?",
                                         "FINAL WARNING - Merge the selected period to the current company?"},
                                        MessageKind::Information)
                           : confirmAll({"Merge history of two companies?",
                                         "FINAL WARNING - Merge history of two companies?"},
                                        MessageKind::Information);
    if (!asked)
        return;
    std::optional<int> period;
    if (onePeriod) {
        const std::optional<std::vector<int>> number = numbersOf({Edit14});
        if (!number)
            return;
        period = number->front();
    }
    int appended = 0;
    const returns::MergeProgress progress{.started =
                                              [this](int rows) {
                                                  ProgressBar1->setRange(0, std::max(rows, 1));
                                                  ProgressBar1->setValue(0);
                                                  ProgressBar1->setStep(1);
                                                  processPendingMessages();
                                              },
                                          .appended =
                                              [&] {
                                                  ProgressBar1->stepIt();
                                                  repaintEvery(++appended);
                                              }};
    returns::MergeResult merged;
    const bool done = handleErrors([&] {
        DataSource21->post();
        merged = returns::mergeHistory(Table1, source, Formdata->Table21, period, progress);
    });
    ProgressBar1->setValue(0);
    if (done && merged.skipped > 0)
        showMessage(returns::mergeSkippedMessage(merged));
}

void TTabbedJoernaalDlg::BitBtn11Click()
{
    if (!confirmAll(
            {"Bring SDL afterwards into account - not processed during the tax year - Are you sure ?"}))
        return;
    sdlCommand(true);
}

void TTabbedJoernaalDlg::BitBtn18Click()
{
    if (!confirmAll({"Create SDL zero amounts -  Are you sure ?"}))
        return;
    sdlCommand(false);
}

void TTabbedJoernaalDlg::sdlCommand(bool levy)
{
    const std::optional<std::vector<int>> range = numbersOf({Edit10, Edit11});
    if (!range)
        return;
    TFormdata &dm = *Formdata;
    int records = 0;
    const returns::CorrectionProgress progress{.started =
                                                   [this](int periods, int sheets) {
                                                       ProgressBar2->setRange(0, std::max(periods, 1));
                                                       ProgressBar1->setRange(0, std::max(sheets, 1));
                                                       for (ProgressBar *bar : {ProgressBar1, ProgressBar2}) {
                                                           bar->setValue(0);
                                                           bar->setStep(1);
                                                       }
                                                   },
                                               .period =
                                                   [this] {
                                                       ProgressBar2->stepIt();
                                                       ProgressBar1->setValue(0);
                                                       processPendingMessages();
                                                   },
                                               .record =
                                                   [&] {
                                                       ProgressBar1->stepIt();
                                                       repaintEvery(++records);
                                                   }};
    handleErrors([&] {
        DataSource21->post();
        if (!dm.Table16.active())
            dm.Table16.open();
        returns::appendCorrections(dm.Table21, returns::CorrectionKind::Sdl, [&] {
            return returns::sdlCorrections(dm.Table21.databaseName(), dm.Table21.tableName(), dm.Table16,
                                           (*range)[0], (*range)[1], levy, progress);
        });
    });
    // Unfiltered however it ended.
    handleErrors([&] { returns::clearHistoryFilter(dm.Table21); });
    ProgressBar1->setValue(0);
    ProgressBar2->setValue(0);
}

void TTabbedJoernaalDlg::BitBtn19Click()
{
    if (!confirmAll({"Create UIF zero amounts for selected employees -  Are you sure ?"}))
        return;
    const std::optional<std::vector<int>> range = numbersOf({Edit10, Edit11, Edit12, Edit13});
    if (!range)
        return;
    TFormdata &dm = *Formdata;
    const std::vector<int> &n = *range;
    handleErrors([&] {
        DataSource21->post();
        returns::appendCorrections(dm.Table21, returns::CorrectionKind::Uif, [&] {
            return returns::uifCorrections(dm.Table21.databaseName(), dm.Table21.tableName(), n[0], n[1],
                                           n[2], n[3]);
        });
    });
    handleErrors([&] { returns::clearHistoryFilter(dm.Table21); });
}

void TTabbedJoernaalDlg::BitBtn16Click()
{
    if (!confirmAll({"Remove all SDL entries - Are you sure ?"}))
        return;
    const returns::RemovalProgress progress{.pass = [this](int bar, int rowsInView, int) {
        ProgressBar *shown = bar == 1 ? ProgressBar1 : ProgressBar2;
        shown->setRange(0, std::max(rowsInView, 1));
        shown->setValue(rowsInView);
        processPendingMessages();
    }};
    handleErrors([&] {
        DataSource21->post();
        returns::removeSdlEntries(Formdata->Table21, progress);
    });
    ProgressBar1->setValue(0);
    ProgressBar2->setValue(0);
}
