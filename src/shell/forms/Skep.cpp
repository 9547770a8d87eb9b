/*
 * Runs a seven-page wizard that gathers the details of a new payroll and creates it. The company
 * fields are bound through DataSource1 to the FIRMA.DB template record in the home folder, while
 * the name, passwords, user name and dates are plain widgets that OKBtnClick reads. The member
 * page holds the current page number, and showPage brings the tab and the buttons into line with
 * it. OK posts and closes the template before calling shell::createPayroll, and opens it again
 * when the creation fails. Leaving the dialog drops edits that were not posted.
 */
#include "shell/forms/Skep.h"

#include "shell/logic/Login.h"
#include "shell/logic/PayrollFolders.h"
#include "data/logic/Banks.h"

#include "platform/core/Paths.h"
#include "platform/ui/Language.h"
#include "platform/ui/PasswordField.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform::ui;
using platform::db::DataSource;

namespace {

const QStringList TaxCountries{QStringLiteral("R.S.A."), QStringLiteral("Namibia"),
                               QStringLiteral("Swaziland")};

const QStringList PayFrequencies{QStringLiteral("Jaarliks"),      QStringLiteral("Maandeliks"),
                                 QStringLiteral("Vier Weekliks"), QStringLiteral("Drie Weekliks"),
                                 QStringLiteral("Twee Weekliks"), QStringLiteral("Weekliks"),
                                 QStringLiteral("Daagliks")};

// Every page fits in this size, in both languages; the dialog keeps it from page to page.
constexpr int DialogWidth = 560;
constexpr int DialogHeight = 400;

// The texts of pages 1 and 7 wrap; the captions beside fields stay on one line.
QLabel *plainLabel(const QString &text, QWidget *parent, const char *name = nullptr, bool wrap = true)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The next free row of a page's grid (an empty grid still counts one row).
int nextRow(const QGridLayout *grid)
{
    // An empty grid gives row 0. After one field in row 0 rowCount is 1, so the next field goes to
    // row 1.
    return grid->count() == 0 ? 0 : grid->rowCount();
}

} // namespace

// Builds all seven pages up front, then has FormCreate open the template and show the first page.
// The bound controls are attached to DataSource1 while its table is still closed, and they get
// their values once openTemplate has run.
TSkepDlg::TSkepDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SkepDlg"));
    setWindowTitle(QStringLiteral("Skep van 'n nuwe loonstelsel"));
    DataSource1 = new DataSource(this);
    DataSource1->setDataSet(&Tablefirma);

    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFocusPolicy(Qt::NoFocus); // the keys go to the page's fields
    layout->addWidget(PageControl1);

    const QStringList tabs{QStringLiteral("Loonstelsel"), QStringLiteral("Maatskappy"),
                           QStringLiteral("Adres"),       QStringLiteral("Bank"),
                           QStringLiteral("Logo"),        QStringLiteral("Periodes"),
                           QStringLiteral("Wagwoord")};
    // Index i belongs to page i + 1 throughout: grids[3] and TabSheet[3] are page 4, the bank.
    QGridLayout *grids[7];
    for (int i = 0; i < 7; ++i) {
        TabSheet[i] = new QWidget(PageControl1);
        TabSheet[i]->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        // The sheet's window title keeps the tab's caption, because showPage clears the tabs and
        // reads the caption back from here.
        TabSheet[i]->setWindowTitle(tabs[i]);
        grids[i] = new QGridLayout(TabSheet[i]);
        PageControl1->addTab(TabSheet[i], tabs[i]);
    }

    // Numbers the edits across pages: the company page gets DBEdit1 to DBEdit4, the address page
    // DBEdit5 to DBEdit13 and the bank page DBEdit14 to DBEdit17. A field inserted in between
    // renames those after it.
    int editNo = 0;
    // Adds a caption and an edit bound to a template field as the next row of the grid. The grid
    // is the layout of its sheet, so its parentWidget is the sheet and becomes the parent of both.
    auto dbEdit = [&](QGridLayout *grid, const QString &caption, const QString &field) {
        auto *edit = new DbEdit(grid->parentWidget());
        edit->setObjectName(QStringLiteral("DBEdit%1").arg(++editNo));
        edit->setDataSource(DataSource1);
        edit->setDataField(field);
        const int row = nextRow(grid);
        grid->addWidget(plainLabel(caption, grid->parentWidget(), nullptr, false), row, 0);
        grid->addWidget(edit, row, 1);
    };
    // Does the same for a choice from a fixed list, but takes the object name from the caller and
    // returns the combo, as the dialog keeps a pointer to it.
    auto dbCombo = [&](QGridLayout *grid, const char *name, const QString &caption, const QString &field,
                       const QStringList &items) {
        auto *combo = new DbComboBox(grid->parentWidget());
        combo->setObjectName(QString::fromLatin1(name));
        combo->addItems(items);
        combo->setDataSource(DataSource1);
        combo->setDataField(field);
        const int row = nextRow(grid);
        grid->addWidget(plainLabel(caption, grid->parentWidget(), nullptr, false), row, 0);
        grid->addWidget(combo, row, 1);
        return combo;
    };

    // Page 1: the name.
    Label1 = plainLabel(QStringLiteral("Naam van nuwe loonstelsel of maatskappy"), TabSheet[0], "Label1");
    Edit1 = new QLineEdit(TabSheet[0]);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(shell::PayrollNameMaxLength);
    // Sends this field's key events through eventFilter, which watches for commas and full stops.
    Edit1->installEventFilter(this);
    Label2 = plainLabel(QStringLiteral("Voorbeeld van 'n naam:  LONE2005"), TabSheet[0], "Label2");
    Label3 = plainLabel(QStringLiteral("Moenie enige spasie, punte of kommas gebruik nie."), TabSheet[0],
                        "Label3");
    Label4 =
        plainLabel(QStringLiteral("Die naam/stelsel mag nie al reeds bestaan nie."), TabSheet[0], "Label4");
    Label5 = plainLabel(
        QStringLiteral("Skep een loonstelsel vir elke verskillende betaal periode. Bv. indien daar "
                       "WEEKLIKS en MAANDELIKS betaal word, skep dan twee loonstelsels, bv. "
                       "LONE2005 en daarna SAL2005"),
        TabSheet[0], "Label5");
    Label5->setStyleSheet(QStringLiteral("color: red"));
    // The casts give the list one element type, since labels and line edits are different classes.
    // Each widget takes a row of its own across two columns.
    for (QWidget *w :
         {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Label2),
          static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label4), static_cast<QWidget *>(Label5)})
        grids[0]->addWidget(w, nextRow(grids[0]), 0, 1, 2);

    // Page 2: the company.
    dbEdit(grids[1], QStringLiteral("Maatskappy Nommer"), QStringLiteral("MaatskappyNo"));
    dbEdit(grids[1], QStringLiteral("LBS Nommer"), QStringLiteral("LBSnommer"));
    dbEdit(grids[1], QStringLiteral("WVFNommer"), QStringLiteral("WVFNommer"));
    dbEdit(grids[1], QStringLiteral("Personeel Bestuurder"), QStringLiteral("Vraesteller"));
    DBComboBox1 = dbCombo(grids[1], "DBComboBox1", QStringLiteral("Belasting tabelle"),
                          QStringLiteral("BelastingTabelle"), TaxCountries);

    // Page 3: the address.
    for (int i = 1; i <= 4; ++i)
        dbEdit(grids[2], QStringLiteral("Adreslyn%1").arg(i), QStringLiteral("Adreslyn%1").arg(i));
    dbEdit(grids[2], QStringLiteral("Poskode"), QStringLiteral("Poskode"));
    dbEdit(grids[2], QStringLiteral("Epos adres"), QStringLiteral("Epos"));
    dbEdit(grids[2], QStringLiteral("Webadres"), QStringLiteral("Webadres"));
    dbEdit(grids[2], QStringLiteral("Tel"), QStringLiteral("Telefoon"));
    dbEdit(grids[2], QStringLiteral("Faks"), QStringLiteral("Faks"));

    // Page 4: the bank.
    DBComboBox2 = dbCombo(grids[3], "DBComboBox2", QStringLiteral("Bankier"), QStringLiteral("Bankier"),
                          data::bankNames());
    dbEdit(grids[3], QStringLiteral("Bank Takkode"), QStringLiteral("Banktak"));
    dbEdit(grids[3], QStringLiteral("Bank Rekening nr"), QStringLiteral("Bankrek"));
    dbEdit(grids[3], QStringLiteral("Bank adreslyn1"), QStringLiteral("Bankadres1"));
    dbEdit(grids[3], QStringLiteral("Bank adreslyn2"), QStringLiteral("Bankadres2"));

    // Page 5: the logo.
    DBImage1 = new QLabel(TabSheet[4]);
    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    DBImage1->setFixedSize(100, 100);
    DBImage1->setFrameShape(QFrame::Box);
    // The picture is stretched to the 100 by 100 box whatever its own proportions are.
    DBImage1->setScaledContents(true);
    BrowseFoto = new QPushButton(QStringLiteral("Browse Foto"), TabSheet[4]);
    BrowseFoto->setObjectName(QStringLiteral("BrowseFoto"));
    ClearFoto = new QPushButton(QStringLiteral("Clear Foto"), TabSheet[4]);
    ClearFoto->setObjectName(QStringLiteral("ClearFoto"));
    grids[4]->addWidget(BrowseFoto, 0, 0);
    grids[4]->addWidget(ClearFoto, 1, 0);
    grids[4]->addWidget(DBImage1, 0, 1, 2, 1);

    // Page 6: the periods.
    DBComboBox3 = dbCombo(grids[5], "DBComboBox3", QStringLiteral("Betaalperiode"),
                          QStringLiteral("BetaalPeriode"), PayFrequencies);
    DateEdit1 = new DateEdit(TabSheet[5]);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit2 = new DateEdit(TabSheet[5]);
    DateEdit2->setObjectName(QStringLiteral("DateEdit2"));
    // The combo above took row 0 through nextRow, while the dates are placed in rows 1 and 2 by
    // hand; another row above them means moving these numbers.
    grids[5]->addWidget(
        plainLabel(QStringLiteral("Begin datum van eerste betaalperiode"), TabSheet[5], nullptr, false), 1,
        0);
    grids[5]->addWidget(DateEdit1, 1, 1, Qt::AlignLeft);
    grids[5]->addWidget(
        plainLabel(QStringLiteral("Einddatum van eerste betaalperiode"), TabSheet[5], nullptr, false), 2, 0);
    grids[5]->addWidget(DateEdit2, 2, 1, Qt::AlignLeft);

    // Page 7: the password.
    auto passwordEdit = [&](const char *name) {
        auto *edit = new QLineEdit(TabSheet[6]);
        edit->setObjectName(QString::fromLatin1(name));
        // The same limit as the log-in dialog's field, so a password that fits here can also be
        // typed there.
        edit->setMaxLength(shell::kPasswordLength);
        hidePassword(*edit, QLatin1Char('*'));
        return edit;
    };
    Edit2 = passwordEdit("Edit2");
    Edit3 = passwordEdit("Edit3");
    // The user's name, not a password, so it is shown as typed.
    Edit4 = new QLineEdit(TabSheet[6]);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    grids[6]->addWidget(
        plainLabel(QStringLiteral("Hoof- en kleinletters is belangrik en moet ook onthou word by die "
                                  "invoer van wagwoorde"),
                   TabSheet[6]),
        0, 0);
    grids[6]->addWidget(
        plainLabel(QStringLiteral("Lees enige wagwoord in om u loonstelsel te beskerm ( moenie die "
                                  "wagwoord vergeet nie)"),
                   TabSheet[6]),
        1, 0);
    grids[6]->addWidget(Edit2, 2, 0);
    grids[6]->addWidget(
        plainLabel(QStringLiteral("Herhaal wagwoord hieronder om dit te bevestig"), TabSheet[6]), 3, 0);
    grids[6]->addWidget(Edit3, 4, 0);
    grids[6]->addWidget(
        plainLabel(QStringLiteral("Naam van persoon wat die lone en salarisse doen"), TabSheet[6]), 5, 0);
    grids[6]->addWidget(Edit4, 6, 0);

    // Fields sit at the top of their page, the captions' column as wide as its longest caption.
    for (QGridLayout *grid : grids)
        grid->setRowStretch(nextRow(grid), 1);
    for (QGridLayout *grid : {grids[1], grids[2], grids[3], grids[5]})
        grid->setColumnStretch(1, 1);
    grids[4]->setColumnStretch(2, 1); // the logo's buttons keep their width

    // The buttons and the status label.
    StatusLabel = plainLabel(QString(), this, "StatusLabel");
    layout->addWidget(StatusLabel);
    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    CancelBtn = button("CancelBtn", QStringLiteral("Kanselleer"));
    BackBtn = button("BackBtn", QStringLiteral("Terug"));
    NextBtn = button("NextBtn", QStringLiteral("Volgende"));
    OKBtn = button("OKBtn", QStringLiteral("Aanvaar"));
    // The other buttons have autoDefault off, so this stays the default on every page. It is
    // disabled before page 7, and Enter does not press it until then.
    OKBtn->setDefault(true);
    layout->addLayout(buttons);

    connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
    connect(BackBtn, &QPushButton::clicked, this, [this] { BackBtnClick(); });
    // The handlers for OK and the logo buttons work on the template table or on files and may
    // throw; handleErrors keeps such exceptions out of Qt's event loop.
    connect(OKBtn, &QPushButton::clicked, this, [this] { handleErrors([this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(BrowseFoto, &QPushButton::clicked, this, [this] { handleErrors([this] { BrowseFotoClick(); }); });
    connect(ClearFoto, &QPushButton::clicked, this, [this] { handleErrors([this] { ClearFotoClick(); }); });
    // Both signals are needed: one for a change of record, the other for a change within it.
    connect(DataSource1, &DataSource::currentChanged, this, [this] { showLogo(); });
    connect(DataSource1, &DataSource::dataChanged, this, [this] { showLogo(); });

    FormCreate();
    // Measured after FormCreate, because the English title set there can differ in width. A title
    // bar of 600 would widen the dialog from 560 to 600.
    setFixedSize(std::max(DialogWidth, titleBarWidth(windowTitle())), DialogHeight);
    keepCentredOnOwner(*this);
}

// Covers the ways out that bypass CancelBtnClick, such as Escape. After a successful OK the table
// is already closed and this does nothing.
TSkepDlg::~TSkepDlg()
{
    closeTemplate();
}

void TSkepDlg::FormCreate()
{
    DateEdit1->setDate(QDate::currentDate());
    DateEdit2->setDate(QDate::currentDate());
    // A template that cannot be opened is reported here and the dialog is still built;
    // openTemplate is tried again by the logo buttons and by OK.
    handleErrors([this] { openTemplate(); });
    page = 1;
    showPage();
    // The keys are the object names given in the constructor, so renaming a widget there needs the
    // same change here.
    toEnglish(
        *this,
        {{QString(), QStringLiteral("Create a new company")},
         {QStringLiteral("Label1"), QStringLiteral("Name of new company")},
         {QStringLiteral("Label2"), QStringLiteral("Example of a company name:  WAGE2019")},
         {QStringLiteral("Label3"), QStringLiteral("Don't use any full stops or commas")},
         {QStringLiteral("Label4"), QStringLiteral("The company must not already exist")},
         {QStringLiteral("Label5"),
          QStringLiteral("See the manual for more information about grouping employees into companies")},
         {QStringLiteral("OKBtn"), QStringLiteral("OK")},
         {QStringLiteral("CancelBtn"), QStringLiteral("Cancel")}});
}

// Opens the template record unless it is already open, so callers can use it before each access
// without losing edits in progress. The record lives in the home folder, not in a payroll's
// folder, and its values are there again the next time the wizard opens.
void TSkepDlg::openTemplate()
{
    if (Tablefirma.active())
        return;
    Tablefirma.setDatabaseName(platform::core::homeFolder());
    Tablefirma.setTableName(QStringLiteral("FIRMA.DB"));
    Tablefirma.open();
    Tablefirma.first();
    showLogo();
}

// Drops edits that are not yet posted, then closes the table. A logo chosen or cleared earlier has
// been posted already and stays.
void TSkepDlg::closeTemplate()
{
    if (!Tablefirma.active())
        return;
    // The edit has to be ended first, so that closing the table leaves no half-entered record to
    // deal with.
    if (Tablefirma.state() == platform::db::DatasetState::Edit ||
        Tablefirma.state() == platform::db::DatasetState::Insert)
        Tablefirma.cancel();
    Tablefirma.close();
}

// Shows one page as the sole tab, so the user moves through the wizard with Back and Next. A page
// number out of range is brought back first: 0 becomes 1 and 8 becomes 7.
void TSkepDlg::showPage()
{
    page = std::clamp(page, 1, 7);
    // clear takes the tabs out without deleting the sheets, which is why they can be added again
    // later.
    PageControl1->clear();
    PageControl1->addTab(TabSheet[page - 1], TabSheet[page - 1]->windowTitle());
    PageControl1->setCurrentIndex(0);
    BackBtn->setEnabled(page > 1);
    NextBtn->setEnabled(page < 7);
    OKBtn->setEnabled(page == 7);
    CancelBtn->setEnabled(true);
    focusFirstField();
}

void TSkepDlg::focusFirstField()
{
    QWidget *sheet = TabSheet[page - 1];
    // The focus chain is a ring through the whole window, so the walk ends on coming back to the
    // sheet. Widgets of other pages, labels and disabled fields are passed over; a page without a
    // suitable field leaves the focus as it was.
    for (QWidget *w = sheet->nextInFocusChain(); w && w != sheet; w = w->nextInFocusChain())
        if (sheet->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) {
            w->setFocus();
            return;
        }
}

// The first showPage ran in the constructor, before the dialog was visible, so the focus is set
// again now.
void TSkepDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    focusFirstField();
}

// The pixmap stays null when the table is closed or empty or the bytes are no readable picture,
// and setting a null pixmap empties the box.
void TSkepDlg::showLogo()
{
    QPixmap logo;
    if (Tablefirma.active() && !Tablefirma.isEmpty())
        logo.loadFromData(Tablefirma.fieldByName(QStringLiteral("FirmaLogo")).asBytes());
    DBImage1->setPixmap(logo);
}

void TSkepDlg::NextBtnClick()
{
    // From page 6 this gives 7, where showPage turns Next off and OK on. The entries are not
    // checked on the way; that waits for OKBtnClick.
    ++page;
    showPage();
}

void TSkepDlg::BackBtnClick()
{
    --page;
    showPage();
}

// Watches the keys of the name field and passes each event on, so the typed character still
// arrives there. The field is therefore cleared at a later key release: after "LONE," the press of
// the comma sets clearNameOnKeyUp, the comma is entered, and the next release empties the whole
// field.
bool TSkepDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1) {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            // Keys such as Shift and the arrows carry no text, and at(0) needs at least one
            // character.
            if (!text.isEmpty())
                Edit1KeyPress(text.at(0));
        } else if (event->type() == QEvent::KeyRelease && clearNameOnKeyUp) {
            clearNameOnKeyUp = false;
            Edit1->clear();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Objects to commas and full stops alone; other unsuitable names are left for createPayroll to
// refuse.
void TSkepDlg::Edit1KeyPress(QChar key)
{
    if (key != QLatin1Char(',') && key != QLatin1Char('.'))
        return;
    warning(lang(QStringLiteral("Only use A-Z and 0-9"), QStringLiteral("Gebruik slegs A-Z en 0-9")));
    clearNameOnKeyUp = true;
}

void TSkepDlg::BrowseFotoClick()
{
    const auto file = openFileName({.title = QStringLiteral("Kies Firma Logo..."),
                                    .filter = QStringLiteral("Bitmap Leêr (*.BMP)|*.BMP"),
                                    .defaultExtension = QStringLiteral("BMP"),
                                    .initialDir = platform::core::programFolder()});
    if (!file)
        return;
    QFile picture(*file);
    // The exception goes to handleErrors around the button's connection, and the template has not
    // been touched yet.
    if (!picture.open(QIODevice::ReadOnly))
        throw std::runtime_error(picture.errorString().toStdString());
    const QByteArray bytes = picture.readAll();
    openTemplate();
    // A record already being edited or inserted stays in that state, so values entered on other
    // pages are kept.
    if (Tablefirma.state() == platform::db::DatasetState::Browse)
        Tablefirma.edit();
    Tablefirma.fieldByName(QStringLiteral("FirmaLogo")).setAsBytes(bytes);
    // Posts at once, together with other changes pending in the record, so cancelling the dialog
    // later does not bring the old logo back.
    Tablefirma.post();
    showLogo();
}

void TSkepDlg::ClearFotoClick()
{
    const Answer answer = ask({.kind = MessageKind::Confirmation,
                               .text = lang(QStringLiteral("Are you sure ?"), QStringLiteral("Is u seker ?")),
                               .buttons = Buttons::YesNo});
    if (answer == Answer::No)
        return;
    openTemplate();
    if (Tablefirma.state() == platform::db::DatasetState::Browse)
        Tablefirma.edit();
    // Empties the field and posts straight away, as choosing a logo does.
    Tablefirma.fieldByName(QStringLiteral("FirmaLogo")).clear();
    Tablefirma.post();
    showLogo();
}

// Checks the passwords, saves the template, closes the open payroll and creates the new one, in
// that order. A refusal or failure shows a message and leaves the dialog open on page 7, from
// where Back leads to the other pages.
void TSkepDlg::OKBtnClick()
{
    if (page != 7)
        return;
    // The comparison is case-sensitive, in keeping with the page's note on capital and small
    // letters.
    if (Edit2->text() != Edit3->text()) {
        error(QStringLiteral("Wagwoorde is nie dieselfde nie - stel eers reg!"));
        return;
    }
    // The log-in admits no empty password, so a first user without one could never log in.
    if (Edit2->text().isEmpty()) {
        error(lang(QStringLiteral("Type a password for the new company"),
                   QStringLiteral("Lees eers 'n wagwoord in vir die nuwe stelsel")));
        return;
    }
    // Holds the values that come from plain widgets; the bound company fields travel through the
    // template record instead.
    const shell::NewPayroll payroll{.name = Edit1->text(),
                                    .password = Edit2->text(),
                                    .userName = Edit4->text(),
                                    .begin = DateEdit1->date(),
                                    .end = DateEdit2->date()};

    // A second OK after a refused name opens the template record again.
    openTemplate();
    DataSource1->updateRecord();
    // The record must be in an editing state before its fields are set: an empty table gets a new
    // record, and one that is only being browsed is put into edit.
    if (Tablefirma.isEmpty())
        Tablefirma.append();
    else if (Tablefirma.state() == platform::db::DatasetState::Browse)
        Tablefirma.edit();
    // The date fields are not bound to the table, so their values are copied by hand.
    Tablefirma.fieldByName(QStringLiteral("BPerDatum")).setAsDate(payroll.begin);
    Tablefirma.fieldByName(QStringLiteral("EPerDatum")).setAsDate(payroll.end);
    Tablefirma.post();
    // The template is posted and closed before createPayroll is given its folder; both failure
    // paths below open it again.
    Tablefirma.close();

    // ClosePayroll is a hook that may be empty, and calling an empty std::function would throw.
    if (ClosePayroll)
        ClosePayroll();

    const bool eng = english();
    // The creation runs on the interface thread without going back to the event loop, so each new
    // status text has to be brought to the screen here.
    const auto status = [this](const QString &caption) {
        StatusLabel->setText(caption);
        processPendingMessages();
        repaint();
    };
    bool created = false;
    try {
        // There are two kinds of failure: false means the name was refused, while an exception
        // means the work broke off partway. They get different messages.
        created = shell::createPayroll(platform::core::homeFolder(), payroll, status, eng);
    } catch (const std::exception &e) {
        StatusLabel->clear();
        error(QString::fromLocal8Bit(e.what()) + QStringLiteral("\n\n") +
              lang(QStringLiteral("The incomplete new company was removed."),
                   QStringLiteral("Die onvoltooide nuwe stelsel is verwyder.")));
        openTemplate(); // the pages show what was entered and take corrections
        return;
    }
    if (!created) {
        error(lang(QStringLiteral("The name of the new company is invalid or already exists"),
                   QStringLiteral("Die naam van die nuwe stelsel is ongeldig of bestaan reeds")));
        // Fills the bound fields again, so the user can go back to page 1, change the name and
        // press OK once more.
        openTemplate();
        return;
    }
    if (ClosePayroll)
        ClosePayroll();
    StatusLabel->clear();
    information(lang(QStringLiteral("New company has successfully been created"),
                     QStringLiteral("Nuwe stelsel is suksesvol geskep")));
    accept();
}

void TSkepDlg::CancelBtnClick()
{
    // Pending edits are dropped before the dialog closes; the destructor then finds the table
    // closed.
    closeTemplate();
    reject();
}
