// The returns dialog's pages "Tax codes", "Creator info", "Warnings" and "IRP5 / UIF Text files".

#include "returns/forms/Joernl.h"
#include "returns/forms/JoernlParts.h"

#include "returns/logic/ReturnsYears.h"

#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::DataSource;
using returnsforms::fieldEdit;
using returnsforms::plainLabel;

namespace {

// A viewer of text files: both scroll bars, no wrapping, plain text.
QPlainTextEdit *textViewer(const QString &name, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

} // namespace

QWidget *TTabbedJoernaalDlg::taxCodesPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    DataSource43 = new DataSource(&Formdata->Table43, this);
    DataSource43->setObjectName(QStringLiteral("DataSource43"));
    DBNavigator4 = new DbNavigator(page);
    DBNavigator4->setObjectName(QStringLiteral("DBNavigator4"));
    DBNavigator4->setDataSource(DataSource43);
    DBNavigator4->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last});
    auto *top = new QHBoxLayout;
    top->addWidget(DBNavigator4);
    top->addStretch(1);
    layout->addLayout(top);
    DBGrid3 = new DbGrid(page);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setDataSource(DataSource43);
    DBGrid3->setColumns({{QStringLiteral("Grp"), QStringLiteral("Grp"), 50},
                         {QStringLiteral("Kode"), QStringLiteral("Kode"), 60},
                         {QStringLiteral("Beskrywing"), QStringLiteral("Beskrywing"), 520},
                         {QStringLiteral("GrpBeskrywing"), QStringLiteral("GrpBeskrywing"), 220}});
    DBGrid3->setReadOnly(true);
    layout->addWidget(DBGrid3, 1);
    return page;
}

QWidget *TTabbedJoernaalDlg::creatorPage()
{
    auto *page = new QWidget(this);
    DataSource45 = new DataSource(&Formdata->Table45, this);
    DataSource45->setObjectName(QStringLiteral("DataSource45"));
    DataSourceMagt = new DataSource(&Formdata->Tablemagt, this);
    DataSourceMagt->setObjectName(QStringLiteral("DataSourceMagt"));
    auto *layout = new QVBoxLayout(page);

    const auto navigator = [page](const QString &name, DataSource *source) {
        auto *nav = new DbNavigator(page);
        nav->setObjectName(name);
        nav->setDataSource(source);
        nav->setVisibleButtons({NavButton::First, NavButton::Edit, NavButton::Post, NavButton::Cancel});
        return nav;
    };
    auto *navigators = new QHBoxLayout;
    navigators->addWidget(plainLabel(QStringLiteral("LabelSkepper"), QStringLiteral("SKEPPER"), page));
    navigators->addWidget(DBNavigator5 = navigator(QStringLiteral("DBNavigator5"), DataSource45));
    navigators->addSpacing(24);
    navigators->addWidget(plainLabel(QStringLiteral("LabelFirma"), QStringLiteral("FIRMA"), page));
    navigators->addWidget(DBNavigator6 = navigator(QStringLiteral("DBNavigator6"), DataSourceMagt));
    navigators->addStretch(1);
    layout->addLayout(navigators);

    auto *fields = new QGridLayout;
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(4, 1);
    fields->setColumnMinimumWidth(2, 16);
    int row = 0;
    const auto left = [&](const char *label, const char *text, QWidget *field) {
        fields->addWidget(plainLabel(QString::fromLatin1(label), QString::fromUtf8(text), page), row, 0);
        fields->addWidget(field, row++, 1);
    };
    left("Label2025", "2025 : Kontak persoon se naam",
         fieldEdit(QStringLiteral("DBEditKontakpersoon"), DataSource45, QStringLiteral("Kontakpersoon"),
                   page));
    left("Label2036", "2036 : Kontak persoon se van",
         fieldEdit(QStringLiteral("DBEditSurname"), DataSourceMagt, QStringLiteral("Surname"), page));
    left("Label2038", "2038 : Kontak persoon se posisie in firma",
         fieldEdit(QStringLiteral("DBEditPosition"), DataSourceMagt, QStringLiteral("Position"), page));
    left("Label2040", "2040 :Kontak persoon se selnommer",
         fieldEdit(QStringLiteral("DBEditFax"), DataSourceMagt, QStringLiteral("Fax"), page));
    left("Label2020", "2020 : PAYE number",
         fieldEdit(QStringLiteral("DBEditLBSnommer"), DataSourceMagt, QStringLiteral("LBSnommer"), page));
    left("Label2035", "2035 : Trade Classification",
         fieldEdit(QStringLiteral("DBEditTradeClass"), DataSourceMagt, QStringLiteral("TradeClass"), page));
    left("Label2026", "2026 :Kantoor Landlyn",
         fieldEdit(QStringLiteral("DBEditTelefoon"), DataSource45, QStringLiteral("Telefoon"), page));
    left("Label2039", "2039 :Kantoor Fax",
         fieldEdit(QStringLiteral("DBEditFaks"), DataSourceMagt, QStringLiteral("Faks"), page));
    left("Label2022", "2022 : SDL Reference number",
         fieldEdit(QStringLiteral("DBEditSDLRefNo"), DataSourceMagt, QStringLiteral("SDLRefNo"), page));
    left("Label2024", "2024 : UIF Reference number",
         fieldEdit(QStringLiteral("DBEditUIFRefNo"), DataSourceMagt, QStringLiteral("UIFRefNo"), page));

    row = 0;
    const auto right = [&](const char *label, const char *text, QWidget *field) {
        fields->addWidget(plainLabel(QString::fromLatin1(label), QString::fromUtf8(text), page), row, 3);
        fields->addWidget(field, row++, 4);
    };
    auto *datum = new DbText(page);
    datum->setObjectName(QStringLiteral("DBTextDatum"));
    datum->setDataSource(DataSource45);
    datum->setDataField(QStringLiteral("Datum"));
    right("LabelDatum", "Datum waarop SARS lêer laaste geskep is", datum);
    right("LabelGenerasie", "Generasie nommer",
          fieldEdit(QStringLiteral("DBEditGenerasie"), DataSource45, QStringLiteral("Generasie"), page));
    auto *first = fieldEdit(QStringLiteral("DBEdit17"), DataSource45, QStringLiteral("FindatumEerste"), page);
    first->setReadOnly(true);
    right("LabelFindatumEerste", "First day of tax period", first);
    auto *last = fieldEdit(QStringLiteral("DBEdit18"), DataSource45, QStringLiteral("FindatumLaaste"), page);
    last->setReadOnly(true);
    addPeriodMenu(last);
    right("LabelFindatumLaaste", "Last day of tax period", last);
    DBComboBox1 = new DbComboBox(page);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->addItems({QStringLiteral("TEST"), QStringLiteral("LIVE")});
    DBComboBox1->setDataSource(DataSource45);
    DBComboBox1->setDataField(QStringLiteral("Indikator"));
    right("Label2015", "Lewendige indikator :2015", DBComboBox1);

    auto *year = new QWidget(page);
    auto *yearRow = new QHBoxLayout(year);
    yearRow->setContentsMargins(0, 0, 0, 0);
    yearRow->addWidget(plainLabel(QStringLiteral("Label2030"), QStringLiteral("2030"), year));
    DBEditBelastingjaar = fieldEdit(QStringLiteral("DBEditBelastingjaar"), DataSourceMagt,
                                    QStringLiteral("Belastingjaar"), year);
    DBEditBelastingjaar->setReadOnly(true);
    DBEditBelastingjaar->setMinimumWidth(
        DBEditBelastingjaar->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    yearRow->addWidget(DBEditBelastingjaar, 1);
    DBComboBox2 = new DbComboBox(year);
    DBComboBox2->setObjectName(QStringLiteral("DBComboBox2"));
    DBComboBox2->setEditable(true); // older payrolls hold years before the list's first
    DBComboBox2->addItems(returns::ReturnsYears(today()).taxYears());
    DBComboBox2->setDataSource(DataSourceMagt);
    DBComboBox2->setDataField(QStringLiteral("Belastingjaar"));
    yearRow->addWidget(DBComboBox2, 1);
    Button1 = new QPushButton(QStringLiteral("Change year"), year);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TTabbedJoernaalDlg::Button1Click);
    yearRow->addWidget(Button1);
    right("LabelBelastingjaar", "Belasting jaar", year);

    auto *number = new QWidget(page);
    auto *numberRow = new QHBoxLayout(number);
    numberRow->setContentsMargins(0, 0, 0, 0);
    DBComboBox3 = new DbComboBox(number);
    DBComboBox3->setObjectName(QStringLiteral("DBComboBox3"));
    DBComboBox3->addItem(QStringLiteral("00000001"));
    for (int prefix = 1; prefix <= 9; ++prefix)
        DBComboBox3->addItem(QStringLiteral("0%1000001").arg(prefix));
    DBComboBox3->setToolTip(QStringLiteral("Die nommer MOET uit 8 syfers bestaan, bv 00000001"));
    DBComboBox3->setDataSource(DataSourceMagt);
    DBComboBox3->setDataField(QStringLiteral("IRP5NO"));
    numberRow->addWidget(DBComboBox3, 1);
    DBEditIRP5NO =
        fieldEdit(QStringLiteral("DBEditIRP5NO"), DataSourceMagt, QStringLiteral("IRP5NO"), number);
    numberRow->addWidget(DBEditIRP5NO, 1);
    right("LabelIRP5NO", "IRP5/IT3(a) BEGIN NOMMER", number);

    Button7 = new QPushButton(QStringLiteral("Set correct date for bi-annual return"), page);
    Button7->setObjectName(QStringLiteral("Button7"));
    connect(Button7, &QPushButton::clicked, this, &TTabbedJoernaalDlg::Button7Click);
    fields->addWidget(Button7, row++, 4, Qt::AlignLeft);
    DBMemo1 = new DbMemo(page);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setDataSource(DataSource45);
    DBMemo1->setDataField(QStringLiteral("GenerasieRekord"));
    fields->addWidget(plainLabel(QStringLiteral("LabelGenerasieRekord"),
                                 QStringLiteral("Generasie nommer Geskiedenis"), page),
                      row, 3, Qt::AlignTop);
    fields->addWidget(DBMemo1, row, 4, 3, 1);
    layout->addLayout(fields);

    auto *note = plainLabel(
        QStringLiteral("CreatorNote"),
        lang(QStringLiteral("Complete the other employer fields on the company information screen (SETUP)."),
             QStringLiteral("Voltooi die ander werkgewer velde op die firma inligting skerm (OPSTELLING).")),
        page);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
    return page;
}

QWidget *TTabbedJoernaalDlg::warningsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    Memo1 = textViewer(QStringLiteral("Memo1"), page);
    layout->addWidget(Memo1);
    return page;
}

QWidget *TTabbedJoernaalDlg::textFilesPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(plainLabel(QStringLiteral("LabelEdit3"), QStringLiteral("Lêernaam"), page));
    Edit3 = new QLineEdit(page);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    top->addWidget(Edit3, 1);
    BitBtn8 = new QPushButton(QStringLiteral("Besigtig IRP5 lêer"), page);
    BitBtn8->setObjectName(QStringLiteral("BitBtn8"));
    connect(BitBtn8, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn8Click);
    top->addWidget(BitBtn8);
    BitBtn10 = new QPushButton(QStringLiteral("Besigtig WVF /  UIF lêer"), page);
    BitBtn10->setObjectName(QStringLiteral("BitBtn10"));
    connect(BitBtn10, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn10Click);
    top->addWidget(BitBtn10);
    layout->addLayout(top);
    Memo2 = textViewer(QStringLiteral("Memo2"), page);
    Memo2->setReadOnly(true);
    layout->addWidget(Memo2, 1);
    return page;
}
