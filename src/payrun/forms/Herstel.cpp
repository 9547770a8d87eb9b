/*
 * Builds a fixed-size modal dialog, binds its controls to four data-module tables and starts one
 * of two tax runs. The period, table, year and frequency boxes share one source on the company
 * record; a second source feeds the employee number, name and navigator, and others supply the
 * period list and the employment grid. Both run buttons go through runAdjustment, which asks
 * first, passes the data module and the exchange to payrun::runTaxAdjustment and reports the
 * outcome. The written report is loaded from disk by a separate button, disabled until a run has
 * been confirmed.
 */
#include "payrun/forms/Herstel.h"

#include "payrun/logic/AdjustmentReport.h"
#include "payrun/logic/WizardSettings.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

using platform::ui::NavButton;

namespace {

// Background colours: kInfo behind the instructions, kOlive behind the two period boxes, kSilver
// behind the report view.
const QColor kInfo(0xFF, 0xFF, 0xE1);
const QColor kOlive(0x80, 0x80, 0x00);
const QColor kSilver(0xC0, 0xC0, 0xC0);

// Returns the same pointer with its own type, so a widget can be created, named and assigned to
// its member in one expression.
template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Changes only the Base role, the background of text-entry widgets, on a copy of the widget's
// palette, so its other colours stay as they were.
void setBase(QWidget *widget, const QColor &colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, colour);
    widget->setPalette(p);
}

// The parent owns the label and deletes it; the callers below therefore drop the returned pointer.
QLabel *label(const QString &text, QWidget *parent, const QRect &at)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(at);
    return l;
}

// One entry is one displayed line. The memo does not wrap, so the line breaks and the leading
// blanks of continuation lines are exactly those given here.
QStringList instructions()
{
    const QString q = QStringLiteral("\"");
    return {QStringLiteral("Die prosedure om Belasting"),
            QStringLiteral("aanpassing te doen verskil"),
            QStringLiteral("van die vorige jare. Die "),
            QStringLiteral("prosedure is nou soos volg:"),
            QStringLiteral("0. U hoef nie meer vooraf"),
            QStringLiteral("    op ") + q + QStringLiteral("Verwerk") + q + QStringLiteral(" te kliek nie."),
            QStringLiteral("1. Slegs die laaste ONTSLAG"),
            QStringLiteral("    datum van die periodes indiens"),
            QStringLiteral("    tabel in die PERSONEELLEGGER"),
            QStringLiteral("    mag leeg wees."),
            QStringLiteral("2. Kies die periodes van "),
            QStringLiteral("    1 tot en met die huidige"),
            QStringLiteral("    periode. ( nie soos voorheen"),
            QStringLiteral("    net tot die vorige periode nie)"),
            QStringLiteral("3.. Kliek op ") + q + QStringLiteral("BEREKEN") + q + QStringLiteral(" en ") + q +
                QStringLiteral("Terug") + q,
            QStringLiteral("4.. Indien op ") + q + QStringLiteral("Verwerk") + q + QStringLiteral(" kliek"),
            QStringLiteral("     om die muntontleding te"),
            QStringLiteral("     doen, haal die PAYE merkie"),
            QStringLiteral("    af.")};
}

} // namespace

// The sources take the addresses of the data module's tables, so Formdata must exist before the
// dialog is built and outlive it. Only TableOntslag is opened from here; the other three tables
// are expected to be open already.
TFormherstel::TFormherstel(QWidget *parent)
    : QDialog(parent), companySource_(&Formdata->Tablemagt), periodsSource_(&Formdata->Table6),
      paySheetSource_(&Formdata->Table16), employmentSource_(&Formdata->TableOntslag)
{
    setObjectName(QStringLiteral("Formherstel"));
    platform::ui::setCaption(*this, QStringLiteral("BELASTING AANPASSING / BELASTING KOMPENSASIE"));
    // Every child is placed by absolute coordinates without a layout, so the size is fixed to
    // match them.
    setFixedSize(1013, 728);

    GroupBox1 = named(new QGroupBox(QStringLiteral("Belasting Kompensasie"), this), "GroupBox1");
    GroupBox1->setGeometry(4, 4, 628, 282);

    Memo1 = named(new QPlainTextEdit(GroupBox1), "Memo1");
    Memo1->setGeometry(8, 20, 224, 254);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(instructions().join(QLatin1Char('\n')));
    setBase(Memo1, kInfo);

    // Left edge of the controls beside Memo1, which ends at 8 + 224 = 232. The widest rows run to
    // x + 380 = 620, inside the group's 628.
    const int x = 240;
    label(QStringLiteral("Beginperiode"), GroupBox1, QRect(x, 24, 96, 20));
    label(QStringLiteral("Eindperiode"), GroupBox1, QRect(x, 52, 96, 20));
    // Each entry holds a reference to a member pointer, so assigning p.box in the loop sets
    // DBLookupComboBox1 or DBLookupComboBox2 itself, even though the array is const.
    const struct
    {
        platform::ui::DbLookupComboBox *&box;
        const char *name, *field;
        int y;
    } periods[] = {{DBLookupComboBox1, "DBLookupComboBox1", "BPeriode", 22},
                   {DBLookupComboBox2, "DBLookupComboBox2", "EPeriode", 50}};
    for (const auto &p : periods) {
        p.box = named(new platform::ui::DbLookupComboBox(GroupBox1), p.name);
        p.box->setGeometry(x + 100, p.y, 90, 24);
        // Two sources work together: the rows offered come from the period table, and the
        // Periodenr of the chosen row is the value for the company's BPeriode or EPeriode.
        p.box->setListSource(&periodsSource_);
        p.box->setKeyField(QStringLiteral("Periodenr"));
        p.box->setListFields(
            {QStringLiteral("Periodenr"), QStringLiteral("Begindatum"), QStringLiteral("Einddatum")});
        p.box->setDataSource(&companySource_);
        p.box->setDataField(QString::fromLatin1(p.field));
        p.box->setMaxVisibleItems(15);
        // The box is only 90 wide, but its list shows a number and two dates, so the popup gets a
        // width of its own.
        p.box->view()->setMinimumWidth(300);
        setBase(p.box, kOlive);
    }

    label(QStringLiteral("Tabelle"), GroupBox1, QRect(x + 196, 24, 88, 20));
    DBComboBox1 = named(new platform::ui::DbComboBox(GroupBox1), "DBComboBox1");
    DBComboBox1->setGeometry(x + 288, 22, 92, 24);
    DBComboBox1->addItems({QStringLiteral("R.S.A."), QStringLiteral("Namibia"), QStringLiteral("Swaziland")});
    DBComboBox1->setDataSource(&companySource_);
    DBComboBox1->setDataField(QStringLiteral("BelastingTabelle"));

    label(QStringLiteral("Belasting jaar"), GroupBox1, QRect(x + 196, 52, 88, 20));
    DBComboBox2 = named(new platform::ui::DbComboBox(GroupBox1), "DBComboBox2");
    DBComboBox2->setGeometry(x + 288, 50, 92, 24);
    // The years offered depend on the shipped tax tables folder rather than on a list kept here.
    DBComboBox2->addItems(payrun::taxYearChoices(payrun::shippedTaxTablesFolder()));
    DBComboBox2->setDataSource(&companySource_);
    DBComboBox2->setDataField(QStringLiteral("Belastingjaar"));

    label(QStringLiteral("Betaal periode"), GroupBox1, QRect(x, 80, 96, 20));
    DBComboBox3 = named(new platform::ui::DbComboBox(GroupBox1), "DBComboBox3");
    DBComboBox3->setGeometry(x + 100, 78, 120, 24);
    DBComboBox3->addItems({QStringLiteral("Jaarliks"), QStringLiteral("Maandeliks"),
                           QStringLiteral("Vier Weekliks"), QStringLiteral("Drie Weekliks"),
                           QStringLiteral("Twee Weekliks"), QStringLiteral("Weekliks"),
                           QStringLiteral("Daagliks")});
    DBComboBox3->setDataSource(&companySource_);
    DBComboBox3->setDataField(QStringLiteral("BetaalPeriode"));

    DBNavigator1 = named(new platform::ui::DbNavigator(GroupBox1), "DBNavigator1");
    // Without next, insert or delete buttons, this navigator can only return to the first company
    // record and post or cancel its edits.
    DBNavigator1->setVisibleButtons({NavButton::First, NavButton::Post, NavButton::Cancel});
    DBNavigator1->setDataSource(&companySource_);
    DBNavigator1->setGeometry(x + 288, 78, 92, 24);

    // A tax year carries the number of the year in which it ends: 2006 runs from 1 March 2005 to
    // 28 February 2006.
    Label5 = named(new QLabel(QStringLiteral("Belasting jaar 2006 geld vanaf 1 Mrt 2005 tot 28 Feb 2006 .") +
                                  QString(26, QLatin1Char(' ')) +
                                  QStringLiteral("Belasting jaar 2007 geld vanaf 1 Mrt 2006 tot 28 Feb 2007"),
                              GroupBox1),
                   "Label5");
    Label5->setWordWrap(true);
    Label5->setGeometry(x, 106, 380, 36);

    label(QStringLiteral("Aanpassing.txt"), GroupBox1, QRect(x, 150, 96, 20));
    Button1 =
        named(new QPushButton(QStringLiteral("Besigtig Belasting aanpassingsverslag"), GroupBox1), "Button1");
    Button1->setGeometry(x + 100, 146, 280, 28);
    // Enabled by runAdjustment once a run is confirmed, so a report left by an earlier run cannot
    // be opened from here before that.
    Button1->setEnabled(false);
    connect(Button1, &QPushButton::clicked, this, &TFormherstel::Button1Click);

    SpeedButton9 = named(new QToolButton(GroupBox1), "SpeedButton9");
    SpeedButton9->setText(QStringLiteral("BEREKEN VIR HUIDIGE FINANSIëLE JAAR"));
    SpeedButton9->setToolTip(QStringLiteral("Vir gebruik om huidige periode in ag te neem"));
    SpeedButton9->setGeometry(x, 184, 380, 36);
    connect(SpeedButton9, &QToolButton::clicked, this, &TFormherstel::SpeedButton9Click);
    SpeedButton1 = named(new QToolButton(GroupBox1), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("BEREKEN VIR VOORIGE FINANSIëLE JAAR"));
    SpeedButton1->setGeometry(x, 226, 380, 36);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormherstel::SpeedButton1Click);

    ProgressBar1 = named(new QProgressBar(GroupBox1), "ProgressBar1");
    ProgressBar1->setGeometry(x, 266, 380, 10);
    ProgressBar1->hide();

    // Left edge of the right-hand column: the group box ends at 4 + 628 = 632, which leaves a gap
    // of 8.
    const int r = 640;
    Label7 = named(
        new QLabel(QStringLiteral("Waarskuwing : Vir BELASTING AANPASSING om korrek te werk, moet u seker "
                                  "maak dat slegs die laaste ONTSLAG DATUM  van elke persoon leeg mag "
                                  "wees. Daar mag nie twee leë ontslagdatum in die periodes indiens tabel "
                                  "hierlangsaan verskyn nie. "),
                   this),
        "Label7");
    Label7->setWordWrap(true);
    // Font and palette are changed on copies, so each has to be set back on the label to take
    // effect.
    QFont bold = Label7->font();
    bold.setBold(true);
    Label7->setFont(bold);
    QPalette red = Label7->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label7->setPalette(red);
    Label7->setGeometry(r, 4, 368, 84);

    DBEdit1 = named(new platform::ui::DbEdit(this), "DBEdit1");
    DBEdit1->setGeometry(r, 94, 60, 24);
    DBEdit1->setReadOnly(true);
    DBEdit1->setDataSource(&paySheetSource_);
    DBEdit1->setDataField(QStringLiteral("Nommer"));
    DBEdit2 = named(new platform::ui::DbEdit(this), "DBEdit2");
    DBEdit2->setGeometry(r + 64, 94, 172, 24);
    DBEdit2->setReadOnly(true);
    DBEdit2->setDataSource(&paySheetSource_);
    DBEdit2->setDataField(QStringLiteral("Naam"));
    DBNavigator2 = named(new platform::ui::DbNavigator(this), "DBNavigator2");
    // Movement buttons only: the pay sheet can be browsed here but not edited, in line with the
    // read-only number and name.
    DBNavigator2->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last});
    DBNavigator2->setDataSource(&paySheetSource_);
    DBNavigator2->setGeometry(r + 242, 94, 126, 24);

    DBGrid1 = named(new platform::ui::DbGrid(this), "DBGrid1");
    DBGrid1->setColumns(
        {{QStringLiteral("Indiensdatum"), {}, 150}, {QStringLiteral("Ontslagdatum"), {}, 150}});
    DBGrid1->setDataSource(&employmentSource_);
    DBGrid1->setGeometry(r, 124, 368, 120);

    label(QStringLiteral("Aanpassing.txt = Verslag"), this, QRect(r, 256, 200, 20));
    BitBtn1 = named(new QPushButton(QStringLiteral("Terug"), this), "BitBtn1");
    BitBtn1->setGeometry(r + 268, 250, 100, 30);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormherstel::BitBtn1Click);

    Memo2 = named(new QPlainTextEdit(this), "Memo2");
    // Fills the full width below the other controls and ends at 288 + 440 = 728, the bottom edge
    // of the dialog.
    Memo2->setGeometry(0, 288, 1013, 440);
    Memo2->setReadOnly(true);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont)); // the report's columns line up
    setBase(Memo2, kSilver);

    FormCreate();
}

// An employment table that is already open is left alone, which keeps its current position and
// whatever link it follows. The dialog does not close the table again.
void TFormherstel::FormCreate()
{
    if (!Formdata->TableOntslag.active())
        Formdata->TableOntslag.open();
}

// Shared path of both run buttons. Answering no returns before anything is touched, and the report
// button keeps its state. The run is synchronous: the click handler continues only when the
// outcome is known, and out.completed decides between the "Done" message and the error text.
void TFormherstel::runAdjustment(payrun::AdjustmentYear year, const QString &question)
{
    if (!platform::ui::askYesNo(question))
        return;
    // Enabled before the run starts, so the report can also be opened after a run that ended with
    // an error.
    Button1->setEnabled(true);
    const payrun::AdjustmentOutcome out = payrun::runTaxAdjustment(*Formdata, year, exchange);
    if (out.completed)
        platform::ui::showMessage(QStringLiteral("Done"));
    else
        platform::ui::error(out.error);
}

void TFormherstel::SpeedButton9Click()
{
    runAdjustment(payrun::AdjustmentYear::Current, QStringLiteral("Doen belasting aanpassing ?"));
}

// Takes the same path as the current-year button; only the year passed on and the question differ.
void TFormherstel::SpeedButton1Click()
{
    runAdjustment(payrun::AdjustmentYear::Previous, QStringLiteral("Bepaal belasting tekorte/oorskotte ?"));
}

// Reads the whole file from the payroll folder, decodes it into lines and joins them for the view.
// The view is cleared first, so when the file cannot be opened it stays empty instead of showing
// the previous report; no message appears in that case.
void TFormherstel::Button1Click()
{
    Memo2->clear();
    QFile file(QDir(Formdata->payrollFolder()).filePath(payrun::AdjustmentReport::FileName));
    if (file.open(QIODevice::ReadOnly))
        Memo2->setPlainText(platform::core::decodeLines(file.readAll()).join(QLatin1Char('\n')));
}

// DBNavigator2 moves the shared Table16 itself, not a copy, so the pay sheet is put back on its
// first record before the dialog closes.
void TFormherstel::BitBtn1Click()
{
    Formdata->Table16.first();
    accept();
}

namespace payrun {

// exec blocks until the dialog is closed. The form is a local, so its widgets and sources are gone
// on return, while the tables belong to the data module and are not closed here.
void openTaxAdjustment(QWidget *parent)
{
    TFormherstel form(parent);
    form.exec();
}

} // namespace payrun
