/*
 * Builds a modal-style warning shown before a pay period is posted, with the period's number and
 * dates and a list of the people marked "Betaal nie". The constructor lays out the widgets, starts
 * the flashing banner and then runs FormCreate, which fills them from the shared tables in
 * Formdata. Going on hands control to Formbstaat's BitBtn19Click, while cancelling just closes the
 * dialog. Formdata must exist before the dialog is constructed, as it is used without a check.
 */
#include "paysheet/forms/Waarskuwing.h"

#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/BstateWidgets.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Filter.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Language.h"
#include "platform/ui/Window.h"

#include <QPlainTextEdit>
#include <QTimer>

using namespace paysheet::widgets;

namespace {

const QColor kRed(0xFF, 0x00, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);

// Works on a copy of the widget's palette, so roles other than Window and WindowText keep their
// colours. The background shows only on a widget that fills itself, which is why the constructor
// turns on autoFillBackground for Panel1.
void colours(QWidget *w, const QColor &back, const QColor &text)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
}

QLabel *wrapped(QWidget *parent, const QString &name, const QString &text, const QRect &rect)
{
    QLabel *l = label(parent, name, text, rect, Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    return l;
}

} // namespace

TWaarskuwingForm::TWaarskuwingForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WaarskuwingForm"));
    setWindowTitle(QStringLiteral("Waarskuwing"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(485, 585);
    platform::ui::removeCloseBox(*this);

    Panel1 = label(this, QStringLiteral("Panel1"), QStringLiteral("WAARSKUWING"), {8, 8, 469, 70},
                   Qt::AlignCenter);
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(40);
    big.setBold(true);
    Panel1->setFont(big);
    Panel1->setAutoFillBackground(true);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    // White with red text is the starting state that Timer1Timer tests for, so the first tick
    // turns the banner red.
    colours(Panel1, kWhite, kRed);

    Label1 =
        wrapped(this, QStringLiteral("Label1"),
                QStringLiteral("Pos betaalperiode data na permanente lêers. Hierdie prosedure sluit die "
                               "periode finaal af en sal u nie weer toelaat om na die periode te pos nie."),
                {12, 88, 461, 54});
    Label2 = wrapped(
        this, QStringLiteral("Label2"),
        QStringLiteral("Persone wat gemerk is \"Betaal nie\" sal nie ingesluit word nie, en die "
                       "betrokke persone sal ook nie later na die periode opgedateer kan word nie. "
                       "Verder sal alle persone ongeag werkspan opdateer word wat 'n betaallêer het."),
        {12, 148, 461, 90});

    Label3 =
        label(this, QStringLiteral("Label3"), QStringLiteral("Periode wat gepos word :"), {12, 248, 461, 18});
    label(this, QStringLiteral("Label4"), QStringLiteral("Periode Nr"), {12, 272, 100, 18});
    label(this, QStringLiteral("Label5"), QStringLiteral("Begindatum"), {120, 272, 170, 18});
    label(this, QStringLiteral("Label6"), QStringLiteral("Einddatum"), {298, 272, 170, 18});
    DataSource1 = named(new platform::db::DataSource(this), QStringLiteral("DataSource1"));
    // Binds DBEdit1 to the current record of Tablemagt, so the period number follows that table's
    // cursor, whereas Edit1 and Edit2 are filled once by FormCreate.
    DataSource1->setDataSet(&Formdata->Tablemagt);
    DBEdit1 = dbEdit(this, QStringLiteral("DBEdit1"), DataSource1, QStringLiteral("Periode"),
                     {12, 292, 100, 24}, true);
    QFont bold = DBEdit1->font();
    bold.setBold(true);
    DBEdit1->setFont(bold);
    QPalette red = DBEdit1->palette();
    red.setColor(QPalette::Text, kRed);
    DBEdit1->setPalette(red);
    Edit1 = lineEdit(this, QStringLiteral("Edit1"), {120, 292, 170, 24});
    Edit2 = lineEdit(this, QStringLiteral("Edit2"), {298, 292, 170, 24});
    for (QLineEdit *e : {Edit1, Edit2}) {
        e->setReadOnly(true);
        greyBox(e);
    }

    Label7 = label(this, QStringLiteral("Label7"),
                   QStringLiteral("Persone met betaalstate gemerk \"Nie Betaal\""), {12, 328, 461, 18});
    Memo1 = named(new QPlainTextEdit(this), QStringLiteral("Memo1"));
    Memo1->setGeometry(12, 348, 461, 184);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setBase(Memo1, Memo1->palette().color(QPalette::ToolTipBase));

    BitBtn2 = button(this, QStringLiteral("BitBtn2"), QStringLiteral("Kanselleer"), {12, 546, 140, 30});
    BitBtn1 = button(this, QStringLiteral("BitBtn1"), QStringLiteral("Gaan Voort"), {333, 546, 140, 30});
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The colours swap every 300 ms, so a full white-red-white cycle takes about 600 ms.
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    platform::ui::centreOnScreen(*this);
    // Has to come after the widgets are built, because FormCreate writes to Edit1, Edit2 and Memo1
    // and translates controls by the object names set above.
    platform::ui::handleErrors([this] { FormCreate(); });
}

void TWaarskuwingForm::FormCreate()
{
    data::shellState.PostConfirmed = false;
    platform::ui::toEnglish(*this,
                            {{QStringLiteral("Panel1"), QStringLiteral("WARNING")},
                             {QStringLiteral("Label1"),
                              QStringLiteral("This procedure will do a Period End, no corrections to this "
                                             "period will be allowed after completion?")},
                             {QStringLiteral("BitBtn1"), QStringLiteral("OK")},
                             {QStringLiteral("BitBtn2"), QStringLiteral("Cancel")}});
    TFormdata &dm = *Formdata;
    // The first record of Tablemagt supplies the period being posted. Moving the cursor there also
    // settles what DBEdit1 shows.
    dm.Tablemagt.first();
    const QVariant current = dm.Tablemagt.fieldByName(QStringLiteral("Periode")).value();
    // The null test comes first, so no lookup is made without a period. A successful findKey
    // leaves Table6 on the matching record, from which both dates are read; a null or unknown
    // period puts "Fout!" in both boxes, and the dialog still opens.
    if (!current.isNull() && dm.Table6.findKey({current})) {
        Edit1->setText(
            platform::core::formatShortDate(dm.Table6.fieldByName(QStringLiteral("Begindatum")).asDate()));
        Edit2->setText(
            platform::core::formatShortDate(dm.Table6.fieldByName(QStringLiteral("Einddatum")).asDate()));
    } else {
        Edit1->setText(QStringLiteral("Fout!"));
        Edit2->setText(QStringLiteral("Fout!"));
    }

    Memo1->clear();
    platform::db::Table &sheet = dm.Table16;
    // Drops any filter so the walk covers all the pay sheets, in line with the warning that people
    // are posted whatever their work team. Table16 is shared: its earlier filter and position are
    // not put back, and the loop leaves it at the end.
    sheet.setFiltered(false);
    sheet.setFilter(platform::db::Filter());
    QStringList unpaid;
    // Only an exact "Betaal nie" counts. A sheet with Nommer 12 and Naam "Toets" becomes the line
    // "12 Toets"; with no matches the memo stays empty.
    for (sheet.first(); !sheet.eof(); sheet.next())
        if (sheet.fieldByName(QStringLiteral("Betaal")).asString() == QLatin1String("Betaal nie"))
            unpaid << sheet.fieldByName(QStringLiteral("Nommer")).asString() + QLatin1Char(' ') +
                          sheet.fieldByName(QStringLiteral("Naam")).asString();
    Memo1->setPlainText(unpaid.join(QLatin1Char('\n')));
}

// Keeps no flag of its own: the panel's current background tells which colour pair comes next. Any
// other code that recolours Panel1 would therefore change the sequence.
void TWaarskuwingForm::Timer1Timer()
{
    if (Panel1->palette().color(QPalette::Window) == kWhite)
        colours(Panel1, kRed, kWhite);
    else
        colours(Panel1, kWhite, kRed);
    Panel1->update();
}

void TWaarskuwingForm::BitBtn1Click()
{
    data::shellState.PostConfirmed = false;
    // Takes the warning off the screen while the other form's handler runs. The dialog object must
    // stay alive until that handler returns, since BitBtn1 is passed to it and close() follows.
    hide();
    platform::ui::handleErrors([this] {
        // Without a Formbstaat there is nothing to hand over to, and the dialog simply closes.
        if (Formbstaat)
            Formbstaat->BitBtn19Click(BitBtn1);
    });
    close();
}

void TWaarskuwingForm::BitBtn2Click()
{
    data::shellState.PostConfirmed = false;
    close();
}
