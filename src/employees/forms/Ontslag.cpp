/*
 * Asks for the end date, the new status and the equity reason of the current employee and hands
 * them to employees::terminateEmployee. The constructor builds the form over Formdata->Table12, so
 * Formdata must exist and the right record must be current when the dialog is shown. BitBtn1Click
 * holds the whole action: confirm, terminate under an error handler, report, accept. The dialog
 * changes no data itself, and it is accepted only after the termination went through.
 */
#include "employees/forms/Ontslag.h"

#include "employees/logic/Termination.h"
#include "data/logic/TerminationRow.h"
#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

// The chosen text goes on whole, number included, so a changed wording also changes what
// terminateEmployee receives: index 4 passes on "06 = Resigned", not 4 or 6.
QStringList TFormOntslag::statusTexts()
{
    return {QStringLiteral("02 = Deceased"),
            QStringLiteral("03 = Retired"),
            QStringLiteral("04 = Dismissed"),
            QStringLiteral("05 = Contract expired"),
            QStringLiteral("06 = Resigned"),
            QStringLiteral("07 = Constructive dismissal"),
            QStringLiteral("08 = Insolvency/Liquidation"),
            QStringLiteral("09 = Maternity/Adoption"),
            QStringLiteral("10 = Illness/Medical boarded"),
            QStringLiteral("11 = Retrenched/Staff reduction"),
            QStringLiteral("12 = Transfer to another Branch"),
            QStringLiteral("13 = Absconded"),
            QStringLiteral("14 = Business closed"),
            QStringLiteral("15 = Death of Domestic Employer"),
            QStringLiteral("16 = Voluntary severance package"),
            QStringLiteral("17 = Reduced Work Time"),
            QStringLiteral("18 = Commissioning Parental"),
            QStringLiteral("19 = Parental Leave")};
}

// Takes the list from the data layer instead of keeping a second copy that could drift from it.
QStringList TFormOntslag::equityReasons()
{
    return data::equityDismissalReasons();
}

TFormOntslag::TFormOntslag(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormOntslag"));
    platform::ui::setCaption(*this, QStringLiteral("Ontslag"));
    // The four data controls below share this one source, so they show the same Table12 record.
    // The dialog is its parent and frees it.
    DataSource12 = new platform::db::DataSource(&Formdata->Table12, this);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *who = new QVBoxLayout;
    DBText1 = new platform::ui::DbText(this);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setDataSource(DataSource12);
    DBText1->setDataField(QStringLiteral("Nommer"));
    DBText2 = new platform::ui::DbText(this);
    DBText2->setObjectName(QStringLiteral("DBText2"));
    DBText2->setDataSource(DataSource12);
    DBText2->setDataField(QStringLiteral("Van & voorletters"));
    DBText2->setMinimumWidth(260);
    who->addWidget(DBText1);
    who->addWidget(DBText2);
    who->addStretch();
    top->addLayout(who, 1);
    DBImage1 = new platform::ui::DbImage(this);
    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    DBImage1->setDataSource(DataSource12);
    DBImage1->setDataField(QStringLiteral("FotoKlein"));
    DBImage1->setReadOnly(true);
    DBImage1->setFixedSize(80, 96);
    DBImage1->setFrameShape(QFrame::Box);
    top->addWidget(DBImage1);
    layout->addLayout(top);

    auto *grid = new QGridLayout;
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromUtf8(name));
        return l;
    };
    DBEdit1 = new platform::ui::DbEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setDataSource(DataSource12);
    DBEdit1->setDataField(QStringLiteral("Diensstatus"));
    // The current status is there for comparison: read-only and without focus, so a new one comes
    // in through ComboBox1.
    DBEdit1->setReadOnly(true);
    DBEdit1->setFocusPolicy(Qt::NoFocus);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(statusTexts());
    // Adding items to an empty combo box selects the first one. Index -1 undoes that, so no status
    // looks chosen before the user picks one.
    ComboBox1->setCurrentIndex(-1);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    // Goes through the replaceable clock, so a test must set now before it creates the dialog.
    DateTimePicker1->setDate(now().date());
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(equityReasons());
    ComboBox2->setCurrentIndex(-1);
    grid->addWidget(label("Label1", QStringLiteral("Huidige diensstatus vir elektroniese WVF deklarasie")), 0,
                    0);
    grid->addWidget(DBEdit1, 0, 1);
    grid->addWidget(label("Label2", QStringLiteral("Nuwe diensstatus vir elektroniese WVF deklarasie")), 1,
                    0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(label("Label3", QStringLiteral("Ontslag datum")), 2, 0);
    grid->addWidget(DateTimePicker1, 2, 1);
    grid->addWidget(label("Label4", QStringLiteral("Equity dismissal reason")), 3, 0);
    grid->addWidget(ComboBox2, 3, 1);
    grid->setColumnMinimumWidth(1, 260);
    layout->addLayout(grid);

    Label5 = label(
        "Label5",
        QStringLiteral("A person should be dismissed only if his/her last period paid has been updated."));
    layout->addWidget(Label5);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("&Ontslaan"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Uitgang sonder ontslag"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormOntslag::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Without the close box the two buttons are the visible ways out; Escape still rejects through
    // QDialog.
    platform::ui::removeCloseBox(*this);
    platform::ui::fitCaption(*this);
}

void TFormOntslag::BitBtn1Click()
{
    TFormdata &dm = *Formdata;
    // Read before the termination, because that removes the pay-sheet record and can move Table12
    // off this employee, while the closing message still needs the name. With Table12 closed the
    // name stays empty and no field is read.
    const QString name = dm.Table12.active()
                             ? dm.Table12.fieldByName(QStringLiteral("Van & voorletters")).asString()
                             : QString();
    const platform::ui::Answer answer = platform::ui::ask(
        {.kind = platform::ui::MessageKind::Warning,
         .text = name +
                 QStringLiteral(" word ontslaan - is u seker? . Die persoon se betaall\u00EAer word verwyder "
                                "en op onaktief gestel. Die ontslagdatum sal geag word as vandag se datum "
                                "maar kan geredigeer word."),
         .buttons = platform::ui::Buttons::YesNo});
    // Tests for Yes rather than for No, so any other way of leaving the question also changes
    // nothing.
    if (answer != platform::ui::Answer::Yes)
        return;
    // Copies the inputs into plain values, so terminateEmployee needs no widgets. A combo box
    // still at -1 gives an empty string here.
    const employees::TerminationChoice choice{DateTimePicker1->date(), ComboBox1->currentText(),
                                              ComboBox2->currentText()};
    // On an error the dialog stays open with its inputs intact, and neither the success message
    // nor accept() follows.
    if (!platform::ui::handleErrors([&] { employees::terminateEmployee(dm, choice); }))
        return;
    platform::ui::showMessage(name + QStringLiteral(" se betaall\u00EAer is verwyder"));
    accept();
}
