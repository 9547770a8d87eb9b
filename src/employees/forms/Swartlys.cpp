/*
 * Keeps a list of persons in Blacklist.db: adding one by hand, browsing, testing an ID, and
 * exchanging the list as a file. Table1 is that list, and Table2 holds the company details that go
 * into a new entry; the handlers share both, open from the constructor until done(). The
 * constructor makes the data sources first, then the three pages that bind to them, then opens the
 * tables. The click handlers leave the list rules to employees::blacklist and run its calls under
 * handleErrors.
 */
#include "employees/forms/Swartlys.h"

#include "employees/logic/BlackList.h"

#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/sheet/Spreadsheet.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Seam.h"

#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Marks a required box, as the note on the entry page tells the user. The colour itself enforces
// nothing.
const QString kYellow = QStringLiteral("background-color: #ffff80;");
// Marks the boxes bound to the company table. They are not set read-only: an edit there goes to
// Table2, and ButtonUitgangClick posts it.
const QString kGrey = QStringLiteral("background-color: #d4d0c8;");

QLineEdit *addEdit(QGridLayout &grid, int row, const char *name, const char *caption, int maxLength,
                   bool required)
{
    // The grid must already be installed on a widget, otherwise parentWidget() is null and label
    // and box get no parent.
    auto *parent = grid.parentWidget();
    auto *label = new QLabel(QString::fromUtf8(caption), parent);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // Limits typed and pasted text: with 10 for EditPoskode, a text of 12 characters is cut to 10.
    edit->setMaxLength(maxLength);
    if (required)
        edit->setStyleSheet(kYellow);
    label->setBuddy(edit);
    grid.addWidget(label, row, 0);
    grid.addWidget(edit, row, 1);
    return edit;
}

// Differs from addEdit in that the value belongs to the current record of source; ButtonPlaasClick
// therefore reads these values from Table2 and not from the boxes.
platform::ui::DbEdit *addCompanyEdit(QGridLayout &grid, int row, const char *name, const char *caption,
                                     platform::db::DataSource *source, const char *field)
{
    auto *parent = grid.parentWidget();
    auto *label = new QLabel(QString::fromUtf8(caption), parent);
    auto *edit = new platform::ui::DbEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setStyleSheet(kGrey);
    edit->setDataSource(source);
    edit->setDataField(QLatin1String(field));
    label->setBuddy(edit);
    grid.addWidget(label, row, 0);
    grid.addWidget(edit, row, 1);
    return edit;
}

} // namespace

// Uses the real folders and leaves the work to the other constructor, to which a test can pass
// folders of its own.
TFormSwartlys::TFormSwartlys(QWidget *parent)
    : TFormSwartlys(platform::core::programFolder(), platform::core::homeFolder(), parent)
{
}

// The list is in the program folder, the company record in the home folder. programFolder_ is kept
// because export and import use it too.
TFormSwartlys::TFormSwartlys(const QString &programFolder, const QString &homeFolder, QWidget *parent)
    : QDialog(parent), Table1(programFolder, QStringLiteral("Blacklist.db")),
      Table2(homeFolder, QStringLiteral("FIRMA.DB")), programFolder_(programFolder)
{
    setObjectName(QStringLiteral("FormSwartlys"));
    setWindowTitle(QStringLiteral("Swartlys"));
    DataSource1 = new platform::db::DataSource(&Table1, this);
    DataSource2 = new platform::db::DataSource(&Table2, this);

    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);
    // Pairs a page with the method that fills it; the order is the tab order. A further page needs
    // an entry here and a build method that takes the empty page.
    const struct
    {
        const char *name, *caption;
        void (TFormSwartlys::*build)(QWidget &);
    } pages[] = {{"TabSheet1", "Invoer en Uitvoer", &TFormSwartlys::buildEntryPage},
                 {"TabSheet2", "Lys", &TFormSwartlys::buildListPage},
                 {"TabSheet3", "Toets of ID op lys verskyn", &TFormSwartlys::buildCheckPage}};
    // The builders pass DataSource1 and DataSource2 to their controls, so both must exist by now,
    // while the tables are still closed.
    for (const auto &p : pages) {
        auto *page = new QWidget(PageControl1);
        page->setObjectName(QLatin1String(p.name));
        (this->*p.build)(*page);
        PageControl1->addTab(page, QString::fromUtf8(p.caption));
    }

    // Chosen while the table is closed, so the rows follow this index from the first read.
    Table1.setIndexName(QStringLiteral("numeries"));
    Table1.open();
    Table2.open();
    // Must come after the page loop, since buildEntryPage creates the picker.
    DateTimePicker1->setDate(QDate::currentDate());
}

TFormSwartlys::~TFormSwartlys()
{
    // Covers a dialog destroyed without passing through done(). After a normal exit this is the
    // second closeTables(), so closing must go on accepting closed tables.
    closeTables();
}

void TFormSwartlys::buildEntryPage(QWidget &page)
{
    auto *layout = new QVBoxLayout(&page);
    auto *panels = new QHBoxLayout;
    layout->addLayout(panels);

    auto *person =
        new QGroupBox(QStringLiteral("Besonderhede van persoon wat op die lys geplaas word"), &page);
    person->setObjectName(QStringLiteral("GroupBoxPersoon"));
    auto *pg = new QGridLayout(person);
    EditID = addEdit(*pg, 0, "EditID", "ID nommer", 15, true);
    EditVan = addEdit(*pg, 1, "EditVan", "Van", 30, true);
    EditNaam = addEdit(*pg, 2, "EditNaam", "Volle naam", 100, true);
    EditAdres1 = addEdit(*pg, 3, "EditAdres1", "Adreslyn1", 30, false);
    EditAdres2 = addEdit(*pg, 4, "EditAdres2", "Adreslyn2", 30, false);
    EditAdres3 = addEdit(*pg, 5, "EditAdres3", "Adreslyn3", 30, false);
    EditPoskode = addEdit(*pg, 6, "EditPoskode", "Poskode", 10, false);
    EditRede = addEdit(*pg, 7, "EditRede", "Rede", 100, true);
    // Row 8 is empty and takes the spare height, so rows 0 to 7 stay together at the top. A field
    // added below them must move this number up.
    pg->setRowStretch(8, 1);
    panels->addWidget(person, 1);

    auto *lister = new QGroupBox(QStringLiteral("Maatskappy wat die persoon lys"), &page);
    lister->setObjectName(QStringLiteral("GroupBoxMaatskappy"));
    auto *lg = new QGridLayout(lister);
    auto *dateLabel = new QLabel(QStringLiteral("Datum"), lister);
    DateTimePicker1 = new QDateEdit(lister);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    // Follows the program's regional settings rather than Qt's locale. Only the display depends on
    // it, as the entry takes the QDate itself.
    DateTimePicker1->setDisplayFormat(platform::core::RegionalSettings::current().shortDateFormat);
    DateTimePicker1->setStyleSheet(kYellow);
    dateLabel->setBuddy(DateTimePicker1);
    lg->addWidget(dateLabel, 0, 0);
    lg->addWidget(DateTimePicker1, 0, 1);
    DBEditFirma = addCompanyEdit(*lg, 1, "DBEditFirma", "Firma naam", DataSource2, "FirmaNaam");
    DBEditTelefoon = addCompanyEdit(*lg, 2, "DBEditTelefoon", "Telefoon", DataSource2, "Telefoon");
    DBEditFaks = addCompanyEdit(*lg, 3, "DBEditFaks", "Faks", DataSource2, "Faks");
    DBEditEpos = addCompanyEdit(*lg, 4, "DBEditEpos", "Epos", DataSource2, "Epos");
    EditKontak = addEdit(*lg, 5, "EditKontak", "Kontak persoon", 30, true);
    EditSelfoon = addEdit(*lg, 6, "EditSelfoon", "Selfoon", 15, false);
    lg->setRowStretch(7, 1);
    panels->addWidget(lister, 1);

    auto *placing = new QHBoxLayout;
    auto *note = new QLabel(QStringLiteral("Die geelblokkies is verpligtend om in te vul"), &page);
    note->setObjectName(QStringLiteral("Label1"));
    ButtonPlaas = new QPushButton(QStringLiteral("Plaas op lys"), &page);
    ButtonPlaas->setObjectName(QStringLiteral("ButtonPlaas"));
    placing->addWidget(note);
    placing->addStretch();
    placing->addWidget(ButtonPlaas);
    layout->addLayout(placing);

    auto *exchange = new QGroupBox(QStringLiteral("Invoer en uitvoer van die lys"), &page);
    exchange->setObjectName(QStringLiteral("GroupBoxLeer"));
    auto *eg = new QVBoxLayout(exchange);
    for (const char *text :
         {"Slegs teksfiles met die naam Afkeur.lys kan ingevoer word.",
          "Die uitvoer skep 'n teksfile met die naam Afkeur.lys.",
          "Die file kan per epos aan ander gebruikers van die stelsel gestuur word, of aan 'n "
          "sentrale kantoor wat lyste versamel."}) {
        auto *label = new QLabel(QString::fromUtf8(text), exchange);
        label->setWordWrap(true);
        eg->addWidget(label);
    }
    auto *buttons = new QHBoxLayout;
    ButtonInvoer = new QPushButton(QStringLiteral("Invoer"), exchange);
    ButtonInvoer->setObjectName(QStringLiteral("ButtonInvoer"));
    ButtonUitvoer = new QPushButton(QStringLiteral("Bou uitvoer lêer om per epos te versend"), exchange);
    ButtonUitvoer->setObjectName(QStringLiteral("ButtonUitvoer"));
    ButtonExcel = new QPushButton(QStringLiteral("Uitvoer na EXCEL"), exchange);
    ButtonExcel->setObjectName(QStringLiteral("ButtonExcel"));
    ButtonUitgang = new QPushButton(QStringLiteral("&Uitgang"), exchange);
    ButtonUitgang->setObjectName(QStringLiteral("ButtonUitgang"));
    for (QPushButton *b : {ButtonInvoer, ButtonUitvoer, ButtonExcel})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ButtonUitgang);
    eg->addLayout(buttons);
    layout->addWidget(exchange);

    connect(ButtonPlaas, &QPushButton::clicked, this, &TFormSwartlys::ButtonPlaasClick);
    connect(ButtonInvoer, &QPushButton::clicked, this, &TFormSwartlys::ButtonInvoerClick);
    connect(ButtonUitvoer, &QPushButton::clicked, this, &TFormSwartlys::ButtonUitvoerClick);
    connect(ButtonExcel, &QPushButton::clicked, this, &TFormSwartlys::ButtonExcelClick);
    connect(ButtonUitgang, &QPushButton::clicked, this, &TFormSwartlys::ButtonUitgangClick);
}

void TFormSwartlys::buildListPage(QWidget &page)
{
    auto *layout = new QVBoxLayout(&page);
    DBNavigator1 = new platform::ui::DbNavigator(&page);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(DataSource1);
    using platform::ui::NavButton;
    // No button here adds a row: new entries come from ButtonPlaasClick, which checks them first,
    // or from the import.
    DBNavigator1->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                     NavButton::Delete, NavButton::Post, NavButton::Cancel});
    auto *row = new QHBoxLayout;
    row->addWidget(DBNavigator1);
    row->addStretch();
    layout->addLayout(row);
    DBGrid1 = new platform::ui::DbGrid(&page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The names must match fields of Table1, and their order is the column order: {"Rede", 180}
    // becomes the fourth column, 180 wide.
    const struct
    {
        const char *field;
        int width;
    } fields[] = {{"IDNommer", 130},   {"Van", 140},           {"Vollename", 180}, {"Rede", 180},
                  {"Adreslyn1", 140},  {"Adreslyn2", 140},     {"Adreslyn3", 140}, {"Poskode", 70},
                  {"DatumGelys", 100}, {"LysMaatskappy", 140}, {"Kontak", 120},    {"Telefoon", 110},
                  {"Faksimilie", 110}, {"Selfoon", 110},       {"Epos", 180}};
    QList<platform::ui::GridColumn> columns;
    for (const auto &f : fields)
        columns << platform::ui::GridColumn{.field = QLatin1String(f.field), .width = f.width};
    DBGrid1->setColumns(columns);
    DBGrid1->setDataSource(DataSource1);
    layout->addWidget(DBGrid1);
}

void TFormSwartlys::buildCheckPage(QWidget &page)
{
    auto *layout = new QVBoxLayout(&page);
    auto *grid = new QGridLayout;
    auto *idLabel = new QLabel(QStringLiteral("ID Nommer"), &page);
    EditToets = new QLineEdit(&page);
    EditToets->setObjectName(QStringLiteral("EditToets"));
    EditToets->setMaxLength(15);
    idLabel->setBuddy(EditToets);
    ButtonCheck = new QPushButton(QStringLiteral("Check"), &page);
    ButtonCheck->setObjectName(QStringLiteral("ButtonCheck"));
    auto *resultLabel = new QLabel(QStringLiteral("Uitslag"), &page);
    EditUitslag = new QLineEdit(&page);
    EditUitslag->setObjectName(QStringLiteral("EditUitslag"));
    EditUitslag->setReadOnly(true);
    resultLabel->setBuddy(EditUitslag);
    // Measures the longer of the two results ButtonCheckClick can show and adds 24 to spare, so
    // both fit whatever the font. A longer result text must be measured here too.
    const int width =
        EditUitslag->fontMetrics().horizontalAdvance(QStringLiteral("Persoon is nie gelys nie")) + 24;
    EditToets->setMinimumWidth(width);
    EditUitslag->setMinimumWidth(width);
    grid->addWidget(idLabel, 0, 0);
    grid->addWidget(EditToets, 0, 1);
    grid->addWidget(ButtonCheck, 0, 2);
    grid->addWidget(resultLabel, 1, 0);
    grid->addWidget(EditUitslag, 1, 1);
    // Column 3 holds nothing and takes the spare width, which keeps boxes and button at the left.
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    layout->addStretch();
    connect(ButtonCheck, &QPushButton::clicked, this, &TFormSwartlys::ButtonCheckClick);
}

void TFormSwartlys::ButtonPlaasClick()
{
    if (!platform::ui::askYesNo(QStringLiteral("Plaas bogenoemde persoon op die SWARTLYS - is u seker?")))
        return;
    platform::ui::handleErrors([this] {
        // Filled by position, so the order must match the members of Person; two swapped address
        // lines would still compile.
        const employees::blacklist::Person person{EditID->text(),      EditVan->text(),    EditNaam->text(),
                                                  EditAdres1->text(),  EditAdres2->text(), EditAdres3->text(),
                                                  EditPoskode->text(), EditRede->text()};
        auto company = [this](const char *field) {
            return Table2.fieldByName(QLatin1String(field)).asString();
        };
        const employees::blacklist::Lister lister{
            DateTimePicker1->date(), EditKontak->text(), EditSelfoon->text(), company("FirmaNaam"),
            company("Telefoon"),     company("Faks"),    company("Epos")};
        // Asked before append, so a refused person does not reach the table. An empty string means
        // accepted; otherwise it is the message for the user, and the typed input stays for
        // correction.
        const QString refusal = employees::blacklist::placementRefusal(Table1, person, lister);
        if (!refusal.isEmpty()) {
            platform::ui::showMessage(refusal);
            return;
        }
        employees::blacklist::append(Table1, person, lister);
        // Clears the person after append, so an error thrown there skips this and keeps the input.
        // The date, EditKontak and EditSelfoon stay, ready for the next person under the same
        // lister.
        for (QLineEdit *e :
             {EditID, EditVan, EditNaam, EditAdres1, EditAdres2, EditAdres3, EditPoskode, EditRede})
            e->clear();
    });
}

void TFormSwartlys::ButtonCheckClick()
{
    platform::ui::handleErrors([this] {
        EditUitslag->setText(employees::blacklist::isListed(Table1, EditToets->text())
                                 ? QStringLiteral("Persoon is gelys")
                                 : QStringLiteral("Persoon is nie gelys nie"));
    });
}

void TFormSwartlys::ButtonUitvoerClick()
{
    platform::ui::handleErrors([this] {
        // The name is fixed and the folder is the one where ButtonInvoerClick starts its file
        // dialog. The message comes after the write, so an error thrown there skips it.
        employees::blacklist::writeExchangeFile(
            Table1, platform::core::joinPath(programFolder_, QStringLiteral("Afkeur.lys")));
        platform::ui::showMessage(QStringLiteral("Lêer ") + QStringLiteral("\"Afkeur.lys\"") +
                                  QStringLiteral(" is suksesvol gebou"));
    });
}

void TFormSwartlys::ButtonExcelClick()
{
    platform::ui::handleErrors([this] {
        // Written by the same call as the .lys export; only the name differs, and the .csv ending
        // suits a spreadsheet program. The import dialog offers both endings.
        const QString path = platform::core::joinPath(programFolder_, QStringLiteral("Afkeur.csv"));
        employees::blacklist::writeExchangeFile(Table1, path);
        QString error;
        // A failure to open comes back as false with a text, not as an exception, so it needs its
        // own report. The file has been written by then and stays.
        if (!platform::sheet::openInSpreadsheet(path, &error))
            platform::ui::error(error);
    });
}

void TFormSwartlys::ButtonInvoerClick()
{
    const std::optional<QString> file = platform::ui::openFileName(
        {.title = QStringLiteral("Locate Black list = Afkeur.lys"),
         .filter = QStringLiteral("Teksfiles (*.lys)|*.lys|Excel import files (*.csv)|*.csv"),
         .defaultExtension = QStringLiteral("lys"),
         .initialDir = programFolder_,
         .fileName = {}});
    if (!file)
        return;
    QFile in(*file);
    if (!in.open(QIODevice::ReadOnly)) {
        platform::ui::error(QStringLiteral("File I/O error."));
        return;
    }
    // The whole file is read before the table is touched, so a read error cannot leave half an
    // import.
    const QByteArray bytes = in.readAll();
    // readAll() has no way to report an error and returns what it got, so error() must be asked
    // before the bytes are used.
    if (in.error() != QFileDevice::NoError) {
        platform::ui::error(QStringLiteral("File I/O error."));
        return;
    }
    // Stays false when the import names a bad line and also when handleErrors stops an error, so
    // the success message appears in neither case. Within this method the name hides the member
    // function done().
    bool done = false;
    platform::ui::handleErrors([&] {
        const employees::blacklist::ImportResult result = employees::blacklist::importExchange(Table1, bytes);
        // A value above 0 is the line at which the import failed; 3 gives "Reël 3" under the error
        // text.
        if (result.failedLine > 0)
            platform::ui::error(QStringLiteral("File I/O error.\nReël ") +
                                QString::number(result.failedLine));
        else
            done = true;
    });
    if (done)
        platform::ui::showMessage(QStringLiteral("Invoer voltooi"));
}

void TFormSwartlys::ButtonUitgangClick()
{
    // Posts a pending change to the company details. This must come before accept(), which leads
    // to done() and closes Table2. The result is not used: the dialog closes either way.
    platform::ui::handleErrors([this] {
        if (Table2.isEditing())
            Table2.post();
    });
    accept();
}

// accept() and reject() both end here, so the tables are released as soon as the dialog closes,
// even while the caller still holds the object. As the constructor does the opening, another
// showing needs a new object.
void TFormSwartlys::done(int result)
{
    closeTables();
    QDialog::done(result);
}

void TFormSwartlys::closeTables()
{
    Table1.close();
    Table2.close();
}
