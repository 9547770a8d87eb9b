// The returns dialog's page "WVF / UIF": the name list and what the declaration pages show when
// the dialog opens.

#include "returns/forms/Joernl.h"
#include "returns/forms/JoernlParts.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

using namespace platform::ui;
using returnsforms::fieldEdit;
using returnsforms::plainLabel;

namespace {

QLineEdit *shownOnly(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

QWidget *TTabbedJoernaalDlg::uifPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    PageControl1 = new QTabWidget(page);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    auto *names = new QWidget(PageControl1);
    names->setObjectName(QStringLiteral("NameListPage"));
    auto *namesLayout = new QVBoxLayout(names);
    DBGrid7 = new DbGrid(names);
    DBGrid7->setObjectName(QStringLiteral("DBGrid7"));
    DBGrid7->setDataSource(DataSource12);
    QList<GridColumn> columns;
    for (const auto &[field, title, width] : {std::tuple{"Nommer", "No", 50},
                                              std::tuple{"Van & voorletters", "Naam", 160},
                                              std::tuple{"WVF", "WVF", 100},
                                              std::tuple{"BBB", "BBB", 80},
                                              std::tuple{"BUIF", "BUIF", 80},
                                              std::tuple{"UIF2", "UIF2", 80},
                                              std::tuple{"Diensstatus", "Diensstatus", 140},
                                              std::tuple{"UIFRedekode", "Rede", 140},
                                              std::tuple{"Datum indiens", "Datum indiens", 110},
                                              std::tuple{"Datum ontslag", "Datum ontslag", 120},
                                              std::tuple{"ID nommer", "ID nommer", 110},
                                              std::tuple{"Paspoortno", "Paspoortno", 100},
                                              std::tuple{"Posbenaming", "Posbenaming", 100},
                                              std::tuple{"Alfanommer", "Alfanommer", 100},
                                              std::tuple{"Bankrekeningnr", "Rekeningnr", 110},
                                              std::tuple{"Taknommer", "Taknommer", 80},
                                              std::tuple{"Tipe rekening", "Tipe rekening", 100},
                                              std::tuple{"Bank", "Bank", 100},
                                              std::tuple{"Geboortedatum", "Geboortedatum", 110},
                                              std::tuple{"Volle voorname", "Volle voorname", 140},
                                              std::tuple{"Handelsnaam", "Van", 120},
                                              std::tuple{"Aktief", "Aktief", 60}})
        columns.append({QString::fromUtf8(field), QString::fromUtf8(title), width});
    DBGrid7->setColumns(columns);
    DBGrid7->setReadOnly(true);
    DBGrid7->setMultiSelect(true);
    for (const auto &[name, text] :
         {std::pair{
              "LabelNaamlys1",
              "Sien REGSKLIEK menu op onderstaande tabel om DIENSSTATUS, REDEKODE en WVF REGISTRASIE te "
              "verander."},
          std::pair{"LabelNaamlys2",
                    "Meer as een persoon kan op 'n slag verstel word deur persone te merk deur "
                    "die CONTROL SLEUTEL in te hou."},
          std::pair{"LabelNaamlys3", "Moenie op 'n gemerkte lyn regskliek nie."}})
        namesLayout->addWidget(plainLabel(QString::fromLatin1(name), QString::fromLatin1(text), names));
    namesLayout->addWidget(DBGrid7);
    buildNameListMenu();
    auto *lists = new QHBoxLayout;
    for (const auto &[button, name, text, handler] :
         {std::tuple{&BitBtn17, "BitBtn17", "Lys van alle name", &TTabbedJoernaalDlg::BitBtn17Click},
          std::tuple{&BitBtn15, "BitBtn15", "Lys van persone onaktief", &TTabbedJoernaalDlg::BitBtn15Click},
          std::tuple{&BitBtn1, "BitBtn1", "Verslag", &TTabbedJoernaalDlg::BitBtn1Click}}) {
        *button = new QPushButton(QString::fromLatin1(text), names);
        (*button)->setObjectName(QString::fromLatin1(name));
        connect(*button, &QPushButton::clicked, this, handler);
        lists->addWidget(*button);
    }
    BitBtn1->hide();
    lists->addStretch(1);
    namesLayout->addLayout(lists);
    PageControl1->addTab(names, QStringLiteral("Naamlys"));

    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto *declaration = new QGridLayout(TabSheet2);
    declaration->setColumnStretch(1, 1);
    declaration->addWidget(plainLabel(QStringLiteral("LabelComboBox2"),
                                      QStringLiteral("Agtervoegsel vir hierdie loonstelsel."), TabSheet2),
                           0, 0);
    ComboBox2 = new QComboBox(TabSheet2);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(true);
    for (int suffix = 1; suffix <= 20; ++suffix)
        ComboBox2->addItem(QStringLiteral("%1").arg(suffix, 3, 10, QLatin1Char('0')));
    declaration->addWidget(ComboBox2, 0, 1, Qt::AlignLeft);
    connect(ComboBox2, &QComboBox::currentTextChanged, this,
            [this] { handleErrors([this] { ComboBox2Change(); }); });
    declaration->addWidget(
        plainLabel(QStringLiteral("LabelVorigeOpgawe"), QStringLiteral("Vorige opgawe"), TabSheet2), 1, 0);
    PreviousDeclaration = shownOnly(QStringLiteral("PreviousDeclaration"), TabSheet2);
    declaration->addWidget(PreviousDeclaration, 1, 1, Qt::AlignLeft);
    declaration->addWidget(
        plainLabel(QStringLiteral("Label36"),
                   QStringLiteral("UIF lêer naam (Onderstaande lêer moet op die epos \"attach\" word)"),
                   TabSheet2),
        2, 0, 1, 2);
    Edit1 = shownOnly(QStringLiteral("Edit1"), TabSheet2);
    declaration->addWidget(Edit1, 3, 0, 1, 2);
    declaration->addWidget(
        plainLabel(QStringLiteral("LabelEdit2"), QStringLiteral("WVF Plafon (moet korrek wees)"), TabSheet2),
        4, 0);
    Edit2 = shownOnly(QStringLiteral("Edit2"), TabSheet2);
    declaration->addWidget(Edit2, 4, 1, Qt::AlignLeft);
    declaration->addWidget(declarationPage(), 5, 0, 1, 2);
    declaration->setRowStretch(6, 1);
    declaration->addWidget(Button9 = declarationHelpButton(TabSheet2), 7, 0, Qt::AlignLeft);
    PageControl1->addTab(TabSheet2, QStringLiteral("Elektroniese Deklarasie"));

    PageControl1->addTab(oldUi19Page(), QStringLiteral("Old UI19a Report"));

    PageControl1->addTab(TabSheet6 = ui19Page(), QStringLiteral("New UI19 Report"));
    PageControl1->addTab(TabSheet7 = periodsPage(), QStringLiteral("Periods"));
    return page;
}
