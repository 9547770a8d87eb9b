// The returns dialog's page "IRP5 / IT3(a)": the pay sheet's employees with their certificate
// fields, lines, incentive months and Namibian values, the selection and the reconciliation
// period.

#include "returns/forms/Joernl.h"
#include "returns/forms/JoernlParts.h"

#include "returns/logic/ReturnsYears.h"

#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

using namespace platform::ui;
using platform::db::DataSource;
using returnsforms::fieldEdit;
using returnsforms::plainLabel;

namespace {

// Builds the certificate page of the returns dialog as one widget and hands it back to the caller.
// Small helpers create the named data sources, grids and buttons. The page method binds them to
// tables of the shared data module, which it neither opens nor fills, and keeps the pointers in
// dialog members that the dialog's other methods use. The data module and the company data source
// must therefore exist before the page is built. Employees and their details fill the upper part;
// the selection, the run settings and the command buttons sit below, and clicks go to the dialog's
// own handlers.
DataSource *sourceOf(platform::db::Dataset &dataset, const QString &name, QObject *owner)
{
    auto *source = new DataSource(&dataset, owner);
    source->setObjectName(name);
    return source;
}

// Binds a new grid to its source and fixed columns. Each column starts with the field, its caption
// and a width, so {"AardPersoon", "Aard", 120} shows the field AardPersoon under the shorter
// heading Aard. The parent owns the grid; the returned pointer is only for keeping in a member.
DbGrid *grid(const QString &name, DataSource *source, const QList<GridColumn> &columns, QWidget *parent)
{
    auto *g = new DbGrid(parent);
    g->setObjectName(name);
    g->setDataSource(source);
    g->setColumns(columns);
    return g;
}

// Makes the button but connects nothing: a caller that forgets the connect gets a button that does
// nothing when clicked.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// Members are assigned as the widgets are made, so code that uses DBGrid4, ComboBox3 or the
// buttons must run after this method. It is meant to run once per dialog: a second call would make
// new widgets and point the members at those.
QWidget *TTabbedJoernaalDlg::certificatePage()
{
    // Formdata is dereferenced without a check, so the data module has to be created before the
    // dialog.
    TFormdata &dm = *Formdata;
    auto *page = new QWidget(this);
    // The five sources are owned by the dialog, not by the page, so they live until the dialog
    // goes and stay usable for its other methods.
    DataSource16 = sourceOf(dm.Table16, QStringLiteral("DataSource16"), this);
    DataSource12 = sourceOf(dm.Table12, QStringLiteral("DataSource12"), this);
    DataSource44 = sourceOf(dm.Table44, QStringLiteral("DataSource44"), this);
    DS_ETI = sourceOf(dm.Table_ETI, QStringLiteral("DS_ETI"), this);
    DSNam = sourceOf(dm.TableNam, QStringLiteral("DSNam"), this);
    auto *layout = new QVBoxLayout(page);

    auto *lists = new QHBoxLayout;
    DBGrid4 = grid(QStringLiteral("DBGrid4"), DataSource16,
                   {{QStringLiteral("Nommer"), QStringLiteral("Nommer"), 60},
                    {QStringLiteral("Naam"), QStringLiteral("Naam"), 150},
                    {QStringLiteral("Werkspan"), QStringLiteral("Werkspan"), 90}},
                   page);
    DBGrid4->setReadOnly(true);
    // The narrow width band keeps the employee list at a nearly fixed size; extra width goes to
    // the employee details, which are added to the same row with stretch 1.
    DBGrid4->setMinimumWidth(320);
    DBGrid4->setMaximumWidth(340);
    lists->addWidget(DBGrid4);

    auto *employee = new QVBoxLayout;
    // The hint refers to the context menu of DBGrid4, so that grid has to stay to the left of this
    // label for the text to be true.
    LabelCertExport = plainLabel(
        QStringLiteral("LabelCertExport"),
        QStringLiteral("Right Click on table to the left to Export  Certificate PAYE UIF SDL"), page);
    LabelCertExport->setStyleSheet(QStringLiteral("color: red;"));
    employee->addWidget(LabelCertExport);
    DBGrid5 = grid(QStringLiteral("DBGrid5"), DataSource12,
                   {{QStringLiteral("LBS"), QStringLiteral("LBS"), 90},
                    {QStringLiteral("Betaalpergewerk"), QStringLiteral("Betaalper gewerk"), 130},
                    {QStringLiteral("IRP5"), QStringLiteral("IRP5"), 70},
                    {QStringLiteral("Belasting nr"), QStringLiteral("Belasting nr"), 90},
                    {QStringLiteral("AardPersoon"), QStringLiteral("Aard"), 120},
                    {QStringLiteral("Handelsnaam"), QStringLiteral("Handelsnaam"), 120},
                    {QStringLiteral("Ooraftrekking"), QStringLiteral("Ooraftrekking"), 110},
                    {QStringLiteral("Betaalper"), QStringLiteral("Betaalper"), 90},
                    {QStringLiteral("Vastekoers"), QStringLiteral("Vaste koers"), 90},
                    {QStringLiteral("Aanwysingsnommer"), QStringLiteral("Aanwysing nr"), 110},
                    {QStringLiteral("RedeKode"), QStringLiteral("Rede"), 120}},
                   page);
    DBGrid5->setReadOnly(true);
    DBGrid5->setMaximumHeight(90);
    employee->addWidget(DBGrid5);

    PageControl2 = new QTabWidget(page);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    auto *certificate = new QWidget(PageControl2);
    certificate->setObjectName(QStringLiteral("CertificatePage"));
    auto *certificateLayout = new QVBoxLayout(certificate);
    DBGrid6 = grid(QStringLiteral("DBGrid6"), DataSource44,
                   {{QStringLiteral("Kode"), QStringLiteral("Kode"), 60, true},
                    {QStringLiteral("Bedrag"), QStringLiteral("Bedrag"), 100, true},
                    {QStringLiteral("IndKlaring"), QStringLiteral("IndKlaring"), 140},
                    {QStringLiteral("Grp"), QStringLiteral("Grp"), 40, true},
                    {QStringLiteral("Beskrywing"), QStringLiteral("Beskrywing"), 260, true}},
                   certificate);
    certificateLayout->addWidget(DBGrid6);
    PageControl2->addTab(certificate, QStringLiteral("Certificate"));

    auto *eti = new QWidget(PageControl2);
    eti->setObjectName(QStringLiteral("EtiPage"));
    auto *etiLayout = new QVBoxLayout(eti);
    DBGrid8 = grid(QStringLiteral("DBGrid8"), DS_ETI,
                   {{QStringLiteral("No"), QStringLiteral("No"), 50, true},
                    {QStringLiteral("Month"), QStringLiteral("Month"), 50, true},
                    {QStringLiteral("Gross"), QStringLiteral("Gross"), 80},
                    {QStringLiteral("Minimum"), QStringLiteral("Minimum"), 80},
                    {QStringLiteral("ETI"), QStringLiteral("ETI"), 80},
                    {QStringLiteral("StartPer"), QStringLiteral("StartPer"), 60},
                    {QStringLiteral("EndPer"), QStringLiteral("EndPer"), 60},
                    {QStringLiteral("DisQ"), QStringLiteral("DisQ"), 50},
                    {QStringLiteral("MNo"), QStringLiteral("MNo"), 50}},
                   eti);
    etiLayout->addWidget(DBGrid8);
    PageControl2->addTab(eti, QStringLiteral("ETI"));

    auto *namibia = new QWidget(PageControl2);
    namibia->setObjectName(QStringLiteral("NamibiaPage"));
    auto *namibiaLayout = new QVBoxLayout(namibia);
    QList<GridColumn> values;
    // Each name serves as both field and heading, so it must match the field in the table behind
    // DSNam exactly. The list order is the column order on screen.
    for (const char *field :
         {"C3601", "C3606", "C3805", "C3602", "C3603", "C3604", "C3605", "C3816", "C3701", "C3713", "C3607",
          "T3699", "D4472", "D4473", "D4475", "D4474", "T4497", "D4101"})
        values.append({QString::fromLatin1(field), QString::fromLatin1(field), 90});
    DBGrid14 = grid(QStringLiteral("DBGrid14"), DSNam, values, namibia);
    namibiaLayout->addWidget(DBGrid14, 1);
    auto *funds = new QGridLayout;
    funds->addWidget(
        plainLabel(QStringLiteral("LabelRegistration"), QStringLiteral("Registration Numbers"), namibia), 0,
        2);
    // Row 0 holds only the heading above the registration column, so the funds start at row 1.
    int row = 1;
    // One row per fund: its label, the edit for its name and the edit for its registration number.
    // The first pass puts LabelN4472 in column 0, DBEditN4472 in column 1 and DBEditR4472 in
    // column 2, all on row 1. The name and registration fields of a fund share their digits, so
    // keep each pair together when adding one.
    for (const auto &[name, field, registration] : {std::tuple{"Pension Fund Name", "N4472", "R4472"},
                                                    std::tuple{"Provident Fund Name", "N4473", "R4473"},
                                                    std::tuple{"Retirement Fund Name", "N4475", "R4475"},
                                                    std::tuple{"Assurance Company Name", "N4474", "R4474"}}) {
        funds->addWidget(
            plainLabel(QStringLiteral("Label") + QLatin1String(field), QString::fromLatin1(name), namibia),
            row, 0);
        for (const auto &[column, f] : {std::pair{1, field}, std::pair{2, registration}}) {
            auto *edit = new DbEdit(namibia);
            edit->setObjectName(QStringLiteral("DBEdit") + QLatin1String(f));
            // These edits share DSNam with the grid above, so both work on the same table rather
            // than on separate copies.
            edit->setDataSource(DSNam);
            edit->setDataField(QString::fromLatin1(f));
            funds->addWidget(edit, row, column);
        }
        ++row;
    }
    namibiaLayout->addLayout(funds);
    PageControl2->addTab(namibia, QStringLiteral("Namibia"));
    employee->addWidget(PageControl2, 1);
    lists->addLayout(employee, 1);
    layout->addLayout(lists, 1);

    auto *controls = new QHBoxLayout;
    GroupBox1 = new QGroupBox(QStringLiteral(" Opsies "), page);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *options = new QGridLayout(GroupBox1);
    // DataSourceMagt is only read here, not created. Its value is copied at this moment, so if the
    // page were built before that source existed, the four edits would stay bound to a null source
    // even after it was made.
    DataSource *company = DataSourceMagt;
    int optionRow = 0;
    // The third element is the address of a dialog member, so the loop can store each new edit in
    // DBEdit1 to DBEdit4 through it. The captions only hint at the widest selection, such as 1 to
    // 9999; nothing here writes those values into the fields.
    for (const auto &[label, text, edit, field] :
         {std::tuple{"LabelBWspan", "Begin werkspan (leeg)", &DBEdit1, "BWspan"},
          std::tuple{"LabelEWspan", "Eind werkspan (zzZZ)", &DBEdit2, "EWspan"},
          std::tuple{"LabelBKlok", "Begin werknemer(1)", &DBEdit3, "BKlok"},
          std::tuple{"LabelEKlok", "Eind werknemer(9999)", &DBEdit4, "EKlok"}}) {
        options->addWidget(plainLabel(QString::fromLatin1(label), QString::fromLatin1(text), GroupBox1),
                           optionRow, 0);
        *edit = new DbEdit(GroupBox1);
        (*edit)->setObjectName(QStringLiteral("DBEdit%1").arg(optionRow + 1));
        (*edit)->setDataSource(company);
        (*edit)->setDataField(QString::fromLatin1(field));
        // The row is raised only after the label, the object name and the edit have used it. Row 0
        // therefore gives DBEdit1 for BWspan, and row 3 gives DBEdit4 for EKlok.
        options->addWidget(*edit, optionRow++, 1);
    }
    controls->addWidget(GroupBox1);

    auto *run = new QGridLayout;
    run->addWidget(
        plainLabel(QStringLiteral("LabelComboBox3"), QStringLiteral("2031 : Period of Reconsiliation"), page),
        0, 0);
    ComboBox3 = new QComboBox(page);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    // The choices are worked out once, from the replaceable clock, when the page is built; a
    // dialog left open past a change of year keeps its old list.
    ComboBox3->addItems(returns::ReturnsYears(today()).reconciliationPeriods());
    run->addWidget(ComboBox3, 0, 1);
    run->addWidget(plainLabel(QStringLiteral("LabelEdit15"), QStringLiteral("Minimum Wage pm"), page), 1, 0);
    // A plain text box without a validator: the amount is only a starting value, and whoever reads
    // it has to cope with other text.
    Edit15 = new QLineEdit(QStringLiteral("2000.00"), page);
    Edit15->setObjectName(QStringLiteral("Edit15"));
    run->addWidget(Edit15, 1, 1);
    run->addWidget(plainLabel(QStringLiteral("LabelEdit16"), QStringLiteral("Lêernaam"), page), 2, 0);
    Edit16 = new QLineEdit(QStringLiteral("IRP5.23F"), page);
    Edit16->setObjectName(QStringLiteral("Edit16"));
    run->addWidget(Edit16, 2, 1);
    // The empty fourth row takes the spare height, which keeps the three settings together at the
    // top.
    run->setRowStretch(3, 1);
    controls->addLayout(run);

    auto *steps = new QVBoxLayout;
    steps->addWidget(plainLabel(QStringLiteral("LabelSequence"),
                                QStringLiteral("Volgorde is belangrik - boonste knoppie eerste"), page));
    SpeedButton6 = button(QStringLiteral("SpeedButton6"), QStringLiteral("Verwerk betaal geskiedenis"), page);
    SpeedButton2 = button(QStringLiteral("SpeedButton2"), QStringLiteral("Verwerk betaal geskiedenis"), page);
    SpeedButton4 = button(QStringLiteral("SpeedButton4"), QStringLiteral("Skep SARS lêer"), page);
    SpeedButton5 = button(QStringLiteral("SpeedButton5"), QStringLiteral("Rekonsiliasie"), page);
    // The button stays in the layout and connected, but a hidden widget takes no room there. Users
    // see just one button with this caption, SpeedButton6.
    SpeedButton2->hide();
    connect(SpeedButton6, &QPushButton::clicked, this, &TTabbedJoernaalDlg::SpeedButton6Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TTabbedJoernaalDlg::SpeedButton2Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TTabbedJoernaalDlg::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TTabbedJoernaalDlg::SpeedButton5Click);
    // The order of this list is the order on screen, and the label above tells the user to work
    // from the top button down. Moving an entry changes the procedure the user follows.
    for (QPushButton *b : {SpeedButton6, SpeedButton2, SpeedButton4, SpeedButton5})
        steps->addWidget(b);
    // Both helpers append their own row to the same column, so they must run before the stretch is
    // added, or their buttons would land below the empty space.
    namibiaCertificateButtons(page, steps);
    registrationButtons(page, steps);
    steps->addStretch(1);
    controls->addLayout(steps);
    controls->addStretch(1);
    layout->addLayout(controls);
    return page;
}
