// The returns dialog's page "WVF / UIF": the name list and what the declaration pages show when
// the dialog opens.

#include "returns/forms/Joernl.h"
#include "returns/forms/JoernlParts.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"

#include <QComboBox>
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
    namesLayout->addWidget(DBGrid7);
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
        plainLabel(QStringLiteral("LabelEdit1"),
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
    declaration->setRowStretch(5, 1);
    PageControl1->addTab(TabSheet2, QStringLiteral("Elektroniese Deklarasie"));

    auto *old = new QWidget(PageControl1);
    old->setObjectName(QStringLiteral("OldUi19Page"));
    auto *oldLayout = new QGridLayout(old);
    oldLayout->setColumnStretch(2, 1);
    const QDate now = QDateTime::currentDateTime().date();
    for (const auto &[label, text, picker, row] :
         {std::tuple{"LabelBeginDatum", "Begin datum", &DateTimePicker1, 0},
          std::tuple{"LabelEindDatum", "Eind datum", &DateTimePicker2, 1}}) {
        oldLayout->addWidget(plainLabel(QString::fromLatin1(label), QString::fromLatin1(text), old), row, 0);
        *picker = new DateEdit(old);
        (*picker)->setObjectName(QStringLiteral("DateTimePicker%1").arg(row + 1));
        (*picker)->setDate(now);
        (*picker)->setEnabled(false); // while "Gebruik datums" is not ticked
        oldLayout->addWidget(*picker, row, 1);
    }
    oldLayout->setRowStretch(2, 1);
    PageControl1->addTab(old, QStringLiteral("Old UI19a Report"));

    TabSheet6 = new QWidget(PageControl1);
    TabSheet6->setObjectName(QStringLiteral("TabSheet6"));
    auto *newLayout = new QGridLayout(TabSheet6);
    newLayout->setColumnStretch(2, 1);
    newLayout->addWidget(
        plainLabel(QStringLiteral("LabelEdit19"), QStringLiteral("ID No Employer :"), TabSheet6), 0, 0);
    Edit19 = new QLineEdit(TabSheet6);
    Edit19->setObjectName(QStringLiteral("Edit19"));
    Edit19->setMinimumWidth(160);
    newLayout->addWidget(Edit19, 0, 1);
    newLayout->setRowStretch(1, 1);
    PageControl1->addTab(TabSheet6, QStringLiteral("New UI19 Report"));

    TabSheet7 = new QWidget(PageControl1);
    TabSheet7->setObjectName(QStringLiteral("TabSheet7"));
    PageControl1->addTab(TabSheet7, QStringLiteral("Periods"));
    return page;
}
