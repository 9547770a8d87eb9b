// The returns dialog's page "WVF / UIF": the declaration's processing and period choice, the
// name list's menu and reports, and the old UI-19 figures.

#include "returns/forms/Joernl.h"
#include "returns/forms/JoernlParts.h"

#include "returns/logic/OldUi19.h"
#include "returns/logic/ReturnsYears.h"
#include "returns/logic/UifDeclarationData.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/DataSource.h"
#include "platform/report/Engine.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

using namespace platform::ui;
using returnsforms::fieldEdit;
using returnsforms::plainLabel;

namespace {

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

DbEdit *shownField(const QString &name, platform::db::DataSource *source, const QString &field,
                   QWidget *parent)
{
    DbEdit *edit = fieldEdit(name, source, field, parent);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

// "Elektroniese Deklarasie": the month, the period range, the processing and the totals.
QWidget *TTabbedJoernaalDlg::declarationPage()
{
    auto *panel = new QWidget(TabSheet2);
    panel->setObjectName(QStringLiteral("DeclarationPanel"));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *current = new QGroupBox(QStringLiteral("Huidige opgawe"), panel);
    current->setObjectName(QStringLiteral("GroupBoxHuidigeOpgawe"));
    auto *grid = new QGridLayout(current);
    grid->addWidget(plainLabel(QStringLiteral("LabelComboBox1"), QStringLiteral("Verslag maand"), current), 0,
                    0);
    ComboBox1 = new QComboBox(current);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Meer as een maand"), QStringLiteral("More than one month")});
    ComboBox1->addItems(returns::ReturnsYears(today()).uifMonths());
    ComboBox1->setCurrentIndex(-1);
    connect(ComboBox1, &QComboBox::activated, this, [this] { handleErrors([this] { ComboBox1Click(); }); });
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(plainLabel(QStringLiteral("LabelBPeriode"), QStringLiteral("Begin periode"), current), 1,
                    0);
    DBEditBPeriode =
        fieldEdit(QStringLiteral("DBEditBPeriode"), DataSourceMagt, QStringLiteral("BPeriode"), current);
    grid->addWidget(DBEditBPeriode, 1, 1);
    grid->addWidget(plainLabel(QStringLiteral("LabelEPeriode"), QStringLiteral("Eind periode"), current), 2,
                    0);
    DBEditEPeriode =
        fieldEdit(QStringLiteral("DBEditEPeriode"), DataSourceMagt, QStringLiteral("EPeriode"), current);
    grid->addWidget(DBEditEPeriode, 2, 1);

    BitBtn3 = button(QStringLiteral("BitBtn3"), QStringLiteral("Verwerk betaalgeskiedenis"), current);
    BitBtn3->hide();
    connect(BitBtn3, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn3Click);
    BitBtn6 = button(QStringLiteral("BitBtn6"), QStringLiteral("Verwerk betaalgeskiedenis"), current);
    BitBtn6->setEnabled(false);
    connect(BitBtn6, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn6Click);
    BitBtn13 = button(QStringLiteral("BitBtn13"), QStringLiteral("Verwerk - meer as 1 maand"), current);
    BitBtn13->setEnabled(false);
    BitBtn24 = button(QStringLiteral("BitBtn24"), QStringLiteral("Process payment history"), current);
    BitBtn24->setEnabled(false);
    BitBtn9 = button(QStringLiteral("BitBtn9"), QStringLiteral("Bou UIF lêer"), current);
    BitBtn9->setEnabled(false);
    connect(BitBtn13, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn13Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn9Click);
    int row = 3;
    for (QPushButton *b : {BitBtn6, BitBtn13, BitBtn24, BitBtn9})
        grid->addWidget(b, row++, 0, 1, 2);
    declarationFileButtons(current, grid, 3);
    namibiaButtons(current, grid, 8);
    layout->addWidget(current);

    auto *totals = new QFrame(panel);
    totals->setObjectName(QStringLiteral("PanelTotale"));
    totals->setFrameShape(QFrame::StyledPanel);
    auto *sums = new QGridLayout(totals);
    row = 0;
    for (const auto &[field, text] : {std::pair{"TBBB", "BBB = Bruto belasbare besoldiging"},
                                      std::pair{"TBUIF", "BUIF = Besoldiging onderhewig aan UIF"},
                                      std::pair{"TUIF2", "UIF bydrae van werknemer plus werkgewer"},
                                      std::pair{"Aantal", "Aantal werknemers"}}) {
        const QString name = QString::fromLatin1(field);
        sums->addWidget(plainLabel(QStringLiteral("Label") + name, QString::fromLatin1(text), totals), row,
                        0);
        auto *value = new DbText(totals);
        value->setObjectName(QStringLiteral("DBText") + name);
        value->setDataSource(DataSourceMagt);
        value->setDataField(name);
        value->setMinimumWidth(90);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sums->addWidget(value, row++, 1);
    }
    sums->setRowStretch(row, 1);
    layout->addWidget(totals, 0, Qt::AlignTop);
    layout->addStretch(1);
    return panel;
}

// "Old UI19a Report": the employee's spells and the six columns of the form.
QWidget *TTabbedJoernaalDlg::oldUi19Page()
{
    TFormdata &dm = *Formdata;
    auto *page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("OldUi19Page"));
    auto *layout = new QGridLayout(page);
    OntslagSource = new platform::db::DataSource(&dm.TableOntslag, this);
    OntslagSource->setObjectName(QStringLiteral("OntslagSource"));

    auto *left = new QVBoxLayout;
    auto *who = new QHBoxLayout;
    who->addWidget(shownField(QStringLiteral("DBEditNommer"), DataSource12, QStringLiteral("Nommer"), page));
    auto *surname =
        shownField(QStringLiteral("DBEditNaam"), DataSource12, QStringLiteral("Van & voorletters"), page);
    surname->setMinimumWidth(160);
    who->addWidget(surname, 1);
    left->addLayout(who);
    DBNavigator1 = new DbNavigator(page);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(DataSource12);
    DBNavigator1->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last});
    left->addWidget(DBNavigator1, 0, Qt::AlignLeft);
    DBGridSpells = new DbGrid(page);
    DBGridSpells->setObjectName(QStringLiteral("DBGridSpells"));
    DBGridSpells->setDataSource(OntslagSource);
    DBGridSpells->setColumns({{QStringLiteral("Indiensdatum"), QStringLiteral("Indiensdatum"), 100},
                              {QStringLiteral("Ontslagdatum"), QStringLiteral("Ontslagdatum"), 100}});
    left->addWidget(DBGridSpells, 1);
    DBMemo2 = new DbMemo(page);
    DBMemo2->setObjectName(QStringLiteral("DBMemo2"));
    DBMemo2->setDataSource(OntslagSource);
    DBMemo2->setDataField(QStringLiteral("RedeVirOntslag"));
    DBMemo2->setMaximumHeight(60);
    left->addWidget(DBMemo2);
    auto *frequency = new QHBoxLayout;
    frequency->addWidget(
        plainLabel(QStringLiteral("LabelBetaalPeriode"), QStringLiteral("Betaalperiode"), page));
    frequency->addWidget(shownField(QStringLiteral("DBEditBetaalPeriode"), DataSourceMagt,
                                    QStringLiteral("BetaalPeriode"), page));
    left->addLayout(frequency);
    layout->addLayout(left, 0, 0, 2, 1);

    auto *options = new QGroupBox(QStringLiteral("Opsies"), page);
    options->setObjectName(QStringLiteral("GroupBoxOpsies"));
    auto *optionsGrid = new QGridLayout(options);
    int row = 0;
    for (const auto &[label, text, field] : {std::tuple{"LabelUiBWspan", "Begin werkspan", "BWspan"},
                                             std::tuple{"LabelUiEWspan", "Eind werkspan", "EWspan"},
                                             std::tuple{"LabelUiBKlok", "Begin nommer", "BKlok"},
                                             std::tuple{"LabelUiEKlok", "Eind nommer", "EKlok"}}) {
        optionsGrid->addWidget(plainLabel(QString::fromLatin1(label), QString::fromLatin1(text), options),
                               row, 0);
        optionsGrid->addWidget(fieldEdit(QStringLiteral("DBEditUi") + QString::fromLatin1(field),
                                         DataSourceMagt, QString::fromLatin1(field), options),
                               row++, 1);
    }
    layout->addWidget(options, 0, 1);

    auto *dates = new QGroupBox(page);
    dates->setObjectName(QStringLiteral("GroupBoxDatums"));
    auto *datesGrid = new QGridLayout(dates);
    CheckBox1 = new QCheckBox(QStringLiteral("Gebruik datums"), dates);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    connect(CheckBox1, &QCheckBox::clicked, this, &TTabbedJoernaalDlg::CheckBox1Click);
    datesGrid->addWidget(CheckBox1, 0, 0, 1, 2);
    const QDate shownDate = today();
    for (const auto &[label, text, picker, line] :
         {std::tuple{"LabelBeginDatum", "Begin datum", &DateTimePicker1, 1},
          std::tuple{"LabelEindDatum", "Eind datum", &DateTimePicker2, 2}}) {
        datesGrid->addWidget(plainLabel(QString::fromLatin1(label), QString::fromLatin1(text), dates), line,
                             0);
        *picker = new DateEdit(dates);
        (*picker)->setObjectName(QStringLiteral("DateTimePicker%1").arg(line));
        (*picker)->setDate(shownDate);
        (*picker)->setEnabled(false); // while "Gebruik datums" is not ticked
        datesGrid->addWidget(*picker, line, 1);
    }
    datesGrid->addWidget(plainLabel(QStringLiteral("LabelOntslagrede"), QStringLiteral("Ontslagrede"), dates),
                         3, 0);
    Edit4 = new QLineEdit(dates);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    datesGrid->addWidget(Edit4, 3, 1);
    layout->addWidget(dates, 1, 1);

    auto *columns = new QGridLayout;
    int column = 0;
    for (const auto &[memo, name, text] :
         {std::tuple{&Memo3, "Memo3", "Frekwensie"}, std::tuple{&Memo4, "Memo4", "Verdienste"},
          std::tuple{&MemoContribution, "MemoContribution", "Bedraers bedrag"},
          std::tuple{&Memo6, "Memo6", "Begin datum"}, std::tuple{&Memo7, "Memo7", "Einddatum"},
          std::tuple{&Memo8, "Memo8", "Rede vir ontslag"}}) {
        const QString memoName = QString::fromLatin1(name);
        columns->addWidget(plainLabel(QStringLiteral("Label") + memoName, QString::fromLatin1(text), page), 0,
                           column);
        *memo = new QPlainTextEdit(page);
        (*memo)->setObjectName(memoName);
        (*memo)->setLineWrapMode(QPlainTextEdit::NoWrap);
        (*memo)->setMinimumWidth(110);
        columns->addWidget(*memo, 1, column++);
    }
    layout->addLayout(columns, 2, 0, 1, 2);
    auto *note = plainLabel(
        QStringLiteral("LabelUi19Note"),
        QStringLiteral(
            "BEGIN EN EINDDATUMS MOET KORREK WEES, ANDERS SAL VERSLAG SE BEDRAE NIE REG REFLEKTEER NIE."),
        page);
    note->setWordWrap(true);
    layout->addWidget(note, 3, 0, 1, 2);
    Button3 = button(QStringLiteral("Button3"), QStringLiteral("Druk UI19 vorms"), page);
    connect(Button3, &QPushButton::clicked, this, &TTabbedJoernaalDlg::Button3Click);
    layout->addWidget(Button3, 4, 0, Qt::AlignLeft);
    layout->setRowStretch(2, 1);
    return page;
}

// The right-click menu of the name list: registration, service status and reason code.
void TTabbedJoernaalDlg::buildNameListMenu()
{
    PopupMenu1 = new QMenu(DBGrid7);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](QMenu *menu, const QString &name, const QString &caption, auto handler) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
    };
    QMenu *registration =
        PopupMenu1->addMenu(QStringLiteral("Verander WVF status van die gemerkte name na :"));
    registration->setObjectName(QStringLiteral("WVFStatus1"));
    item(registration, QStringLiteral("NaGeregistreer1"), QStringLiteral("Geregistreer"),
         [this] { NaGeregistreer1Click(); });
    item(registration, QStringLiteral("NaOngeregistreer1"), QStringLiteral("Ongeregistreer"),
         [this] { NaOngeregistreer1Click(); });
    QMenu *status = PopupMenu1->addMenu(QStringLiteral("Verander Diensstatus van die gemerkte name na :"));
    status->setObjectName(QStringLiteral("Diensstatus1"));
    for (const returns::UifMenuItem &entry : returns::kServiceStatuses) {
        const QString stored = QString::fromLatin1(entry.stored);
        item(status, QString::fromLatin1(entry.name), QString::fromLatin1(entry.caption),
             [this, stored] { SetServiceStatusOfMarked(stored); });
    }
    QMenu *reason =
        PopupMenu1->addMenu(QStringLiteral("Verander redekode vir nie bydrae van gemerkte name na :"));
    reason->setObjectName(QStringLiteral("Redekode1"));
    for (const returns::UifMenuItem &entry : returns::kReasonCodes) {
        const QString stored = QString::fromLatin1(entry.stored);
        item(reason, QString::fromLatin1(entry.name), QString::fromLatin1(entry.caption),
             [this, stored] { SetReasonCodeOfMarked(stored); });
    }
    DBGrid7->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid7, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid7->viewport()->mapToGlobal(at)); });
}

void TTabbedJoernaalDlg::BitBtn3Click()
{
    handleErrors([this] { processDeclaration(); });
}

void TTabbedJoernaalDlg::processDeclaration()
{
    TFormdata &dm = *Formdata;
    const returns::UifLineSetup setup = returns::readUifLineSetup(dm.Table1);
    Edit2->setText(setup.ceiling ? platform::core::formatGeneral(*setup.ceiling) : QString());
    returns::processUifDeclaration(dm, session.UifMultiMonth, now());
}

void TTabbedJoernaalDlg::BitBtn6Click()
{
    if (!askYesNo(lang(QStringLiteral("Process UIF declaration ?"),
                       QStringLiteral("Verkwerk betaalgeskiedenis vir WVF deklarasie ?"))))
        return;
    if (handleErrors([this] { processDeclaration(); }))
        BitBtn9->setEnabled(true);
}

void TTabbedJoernaalDlg::ComboBox1Click()
{
    const bool multiMonth = ComboBox1->currentIndex() == 0 || ComboBox1->currentIndex() == 1;
    BitBtn6->setEnabled(!multiMonth);
    BitBtn24->setEnabled(!multiMonth);
    BitBtn13->setEnabled(multiMonth);
    session.UifMultiMonth = multiMonth;
}

void TTabbedJoernaalDlg::setMarked(const QString &question, const QString &field, const QString &text)
{
    if (ask({MessageKind::Warning, question, {}, Buttons::YesNo}) != Answer::Yes)
        return;
    handleErrors([&] {
        returns::setFieldOfMarked(Formdata->Table12, field, text,
                                  DBGrid7->markedValues(QStringLiteral("Nommer")));
    });
}

void TTabbedJoernaalDlg::SetServiceStatusOfMarked(const QString &status)
{
    setMarked(QStringLiteral("Die gemerkte persone se diensstatus word verstel!"),
              QStringLiteral("Diensstatus"), status);
}

void TTabbedJoernaalDlg::SetReasonCodeOfMarked(const QString &reason)
{
    setMarked(QStringLiteral("Die gemerkte persone se redekode word verstel?"), QStringLiteral("UIFRedekode"),
              reason);
}

void TTabbedJoernaalDlg::NaGeregistreer1Click()
{
    setMarked(
        QStringLiteral("Die gemerkte persone word op Geregistreer gestel. Dit beteken hulle vorm deel van "
                       "die verslag."),
        QStringLiteral("WVF"), QStringLiteral("Geregistreer"));
}

void TTabbedJoernaalDlg::NaOngeregistreer1Click()
{
    setMarked(
        QStringLiteral("Die gemerkte persone word op ongeregistreer gestel. Dit beteken hulle vorm nie meer "
                       "deel van die verslag nie."),
        QStringLiteral("WVF"), QStringLiteral("Ongeregistreer"));
}

void TTabbedJoernaalDlg::nameListReport(const platform::db::Filter &filter)
{
    TFormdata &dm = *Formdata;
    session.UifMultiMonth = true;
    // The name list leaves multi-month figures in every employee: a one-month file is built only
    // after a one-month processing again.
    BitBtn9->setEnabled(false);
    struct Clear
    {
        TTabbedJoernaalDlg &dialog;
        ~Clear() { dialog.session.UifMultiMonth = false; }
    } clear{*this};
    if (!handleErrors([this] { processDeclaration(); }))
        return;
    handleErrors([&] {
        struct Unfilter
        {
            platform::db::Table &t;
            ~Unfilter()
            {
                t.setFiltered(false);
                t.setFilter(platform::db::Filter());
                t.first();
            }
        } unfilter{dm.Table12};
        dm.Table12.setFilter(filter);
        dm.Table12.setFiltered(true);
        BitBtn1Click();
    });
}

void TTabbedJoernaalDlg::BitBtn17Click()
{
    nameListReport(platform::db::Filter());
}

void TTabbedJoernaalDlg::BitBtn15Click()
{
    nameListReport(returns::notActiveFilter());
}

void TTabbedJoernaalDlg::BitBtn1Click()
{
    handleErrors([this] {
        platform::report::MemoryRowSource rows = returns::uifReportRows(Formdata->Table12);
        platform::report::Sources sources;
        sources.add(QString::fromLatin1(returns::kUifReportSource), rows);
        platform::report::RunOptions options;
        options.now = now();
        platform::report::PreviewWindow window(
            platform::report::prepare(returns::uifReport(), sources, options), this);
        window.setObjectName(QStringLiteral("FR_WVFverslag"));
        showModal(window);
    });
}

void TTabbedJoernaalDlg::CheckBox1Click()
{
    DateTimePicker1->setEnabled(CheckBox1->isChecked());
    DateTimePicker2->setEnabled(CheckBox1->isChecked());
}

void TTabbedJoernaalDlg::Button3Click()
{
    handleErrors([this] {
        TFormdata &dm = *Formdata;
        const returns::UifLineSetup setup = returns::readUifLineSetup(dm.Table1);
        Edit2->setText(setup.ceiling ? platform::core::formatGeneral(*setup.ceiling) : QString());
        returns::Ui19Options options;
        options.useDates = CheckBox1->isChecked();
        options.begin = DateTimePicker1->date();
        options.end = DateTimePicker2->date();
        options.reason = Edit4->text();
        for (QPlainTextEdit *memo : {Memo3, Memo4, MemoContribution, Memo6, Memo7, Memo8})
            memo->clear();
        const returns::Ui19Columns columns = returns::oldUi19Forms(
            dm, options, now(), [](const QString &selection) { showMessage(selection); });
        for (const auto &[memo, lines] :
             {std::pair{Memo3, &columns.frequency}, std::pair{Memo4, &columns.earnings},
              std::pair{MemoContribution, &columns.contribution}, std::pair{Memo6, &columns.begin},
              std::pair{Memo7, &columns.end}, std::pair{Memo8, &columns.reason}})
            memo->setPlainText(lines->join(QLatin1Char('\n')));
    });
}

double TTabbedJoernaalDlg::SumBstaatHours()
{
    TFormdata &dm = *Formdata;
    return returns::sumBstaatHours(
        table_bstaat1_nuut, dm.Table12.fieldByName(QStringLiteral("Nommer")).asInteger(),
        Table2.fieldByName(QStringLiteral("StartPer")).asInteger(),
        Table2.fieldByName(QStringLiteral("EndPer")).asInteger(), session.HoursPerDay);
}
