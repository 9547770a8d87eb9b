/*
 * Builds the company page of the setup, a pair of tabs over the same data sources, and answers the
 * buttons on them. The fields are bound as they are created, so their text reaches the records
 * through DataSource1, DataSource2 and the navigators, with no copying code here. The handlers
 * work on controls that the tab builders stored in members, so the page has to be built before one
 * of them runs. The logo buttons take another route: they go to Formdata->Tablemagt themselves and
 * post at once.
 */
#include "shell/forms/Opstel.h"

#include "data/logic/InstallationSettings.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Launcher.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {

// The bank field's list; typed names are kept as well.
const QStringList CompanyBanks{QStringLiteral("ABN Amro Bank"),
                               QStringLiteral("ABSA Bank"),
                               QStringLiteral("Bank Windhoek"),
                               QStringLiteral("Barclays Bank PLC"),
                               QStringLiteral("Capitec Bank"),
                               QStringLiteral("Citibank N.A."),
                               QStringLiteral("Commercial Bank of Namibia LTD"),
                               QStringLiteral("FBC Fidelity Bank"),
                               QStringLiteral("First National Bank"),
                               QStringLiteral("Habib Overseas Bank"),
                               QStringLiteral("HBZ Bank"),
                               QStringLiteral("Investec Bank"),
                               QStringLiteral("Ithala (Standard Bank)"),
                               QStringLiteral("Lesotho Bank LTD"),
                               QStringLiteral("Mercantile Bank"),
                               QStringLiteral("Nedbank and Peoples Bank"),
                               QStringLiteral("Nedbank Lesotho Limited"),
                               QStringLiteral("Nedbank LTD"),
                               QStringLiteral("Nedbank LTD Inc. BOE Bank"),
                               QStringLiteral("Peoples Bank LTD Inc. NBS"),
                               QStringLiteral("Peoples Bank LTD Inc. Pep Bank"),
                               QStringLiteral("SA Bank of Athens"),
                               QStringLiteral("SA Post Office"),
                               QStringLiteral("SA Reserve Bank"),
                               QStringLiteral("Standard Bank"),
                               QStringLiteral("Standard Bank Swaziland"),
                               QStringLiteral("Standard Chartered Bank / 20 Twenty"),
                               QStringLiteral("Teba Bank"),
                               QStringLiteral("Unibank")};

// Plain text is set because QLabel otherwise guesses the format, and a text that looks like markup
// would lose its tags on screen. The parent given owns the label.
QLabel *caption(const QString &text, QWidget *parent, const QString &name = {})
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// The source gives the record, the field name gives the column. The object name comes from the
// field alone, so FirmaNaam becomes DBEditFirmaNaam, and edits on equally named columns of two
// sources start out with the same object name.
DbEdit *fieldEdit(platform::db::DataSource *source, const QString &field, QWidget *parent)
{
    auto *edit = new DbEdit(parent);
    edit->setObjectName(QStringLiteral("DBEdit") + field);
    edit->setDataSource(source);
    edit->setDataField(field);
    return edit;
}

} // namespace

// DataSource1, DataSource2 and programFolder_ must hold their values before this call: the tab
// builders hand the pointers to the controls and read the settings file at once, so a source
// assigned later would not reach them. The page comes back without a parent and is the caller's
// until it is put into a tab widget or layout, just as the two tabs are parentless until addTab
// takes them over.
QWidget *TTabbedOpstelDlg::companyPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *layout = new QVBoxLayout(page);
    PageControl2 = new QTabWidget(page);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    PageControl2->addTab(companyMandatoryTab(), QStringLiteral("Mandatory Fields"));
    PageControl2->addTab(companyRestTab(), QStringLiteral("Rest Of Fields"));
    layout->addWidget(PageControl2);
    return page;
}

// One grid filled from the top down: captions in column 0, fields in column 1, notes and the help
// box in column 2. Between the blocks, row stands for the next free row, so a new line can be put
// in anywhere as long as it raises row by one.
QWidget *TTabbedOpstelDlg::companyMandatoryTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet5"));
    auto *grid = new QGridLayout(tab);
    grid->setVerticalSpacing(3);
    int row = 0;
    // Fills the current row, moves on and returns the edit, so that a caller can keep it in a
    // member. It binds to DataSource1 only, which is why the DataSource2 fields further down are
    // placed by hand.
    const auto add = [&](const QString &name, const QString &text, const QString &field) {
        grid->addWidget(caption(text, tab, name), row, 0);
        DbEdit *edit = fieldEdit(DataSource1, field, tab);
        grid->addWidget(edit, row, 1);
        ++row;
        return edit;
    };
    EditFirmaNaam = add(QStringLiteral("Label2010"), QStringLiteral("2010:Naam van onderneming"),
                        QStringLiteral("FirmaNaam"));
    // The company name is shown for reference; this field takes no typing, while the others made
    // by add stay editable.
    EditFirmaNaam->setReadOnly(true);
    add(QStringLiteral("Label2061"), QStringLiteral("2061:Complex Nr"), QStringLiteral("ComplexNo"));
    add(QStringLiteral("Label2062"), QStringLiteral("2062:Complex Name"), QStringLiteral("Complex"));
    add(QStringLiteral("Label2063"), QStringLiteral("2063:Streetnr"), QStringLiteral("Adreslyn1"));
    add(QStringLiteral("Label2064"), QStringLiteral("2064:Street"), QStringLiteral("Adreslyn2"));
    add(QStringLiteral("Label2065"), QStringLiteral("2065:Suburb"), QStringLiteral("Adreslyn3"));
    add(QStringLiteral("Label2066"), QStringLiteral("2066:City"), QStringLiteral("Adreslyn4"));
    add(QStringLiteral("Label2020"), QStringLiteral("2020:PAYE Nommer"), QStringLiteral("LBSnommer"));
    add(QStringLiteral("Label2080"), QStringLiteral("2080:Postal code"), QStringLiteral("Poskode"));
    add(QStringLiteral("Label2081"), QStringLiteral("2081 : Country Code"), QStringLiteral("Diplomatiek"));
    // add has already moved on, so a note for the line just placed belongs in row - 1. The country
    // code is the tenth line: it sits in row 9, row is now 10, and the note lands beside it in row
    // 9.
    grid->addWidget(caption(QStringLiteral("(ZA for South Africa)"), tab, QStringLiteral("Label2081Note")),
                    row - 1, 2);
    EditEpos = add(QStringLiteral("Label2027"), QStringLiteral("2027:Epos adres"), QStringLiteral("Epos"));
    add(QStringLiteral("Label2022"), QStringLiteral("2022:SDL Reference Nr"), QStringLiteral("SDLRefNo"));
    add(QStringLiteral("Label2024"), QStringLiteral("2024:UIF Reference Nr"), QStringLiteral("UIFRefNo"));
    add(QStringLiteral("Label2035"), QStringLiteral("2035 : Trade Classification"),
        QStringLiteral("TradeClass"));
    EditSIC = add(QStringLiteral("Label2082"), QStringLiteral("2082 : Employer Industry Classification code"),
                  QStringLiteral("SIC"));
    // The same step back: the classification code sits in row 14 and row is already 15.
    grid->addWidget(
        caption(QStringLiteral("Use the 5-digit sub-class"), tab, QStringLiteral("LabelSICSubClass")),
        row - 1, 2);

    // Sentence and link share a layout without spacing so that they read as one line. The stretch
    // at the end takes the spare width and keeps the link against the text.
    auto *sic = new QHBoxLayout;
    sic->setSpacing(0);
    sic->addWidget(caption(QStringLiteral("Mandotory field = Standard Industry Codes are available on "), tab,
                           QStringLiteral("LabelSICNote")));
    // Read once, while the tab is built. The address becomes the button's text, and SICLinkClick
    // opens that text, so the caption must stay the bare address. With no address the button is
    // hidden and there is nothing to click; the sentence before it remains.
    const QString site = data::statisticsSite(programFolder_);
    SICLink = new QPushButton(site, tab);
    SICLink->setObjectName(QStringLiteral("SICLink"));
    SICLink->setFlat(true);
    SICLink->setCursor(Qt::PointingHandCursor);
    // The palette is copied, changed in one role and set again, so the button keeps its other
    // colours. ButtonText is the role a push button uses for its caption.
    QPalette linkColour = SICLink->palette();
    linkColour.setColor(QPalette::ButtonText, Qt::blue);
    SICLink->setPalette(linkColour);
    SICLink->setVisible(!site.isEmpty());
    sic->addWidget(SICLink);
    sic->addStretch();
    // Starts in column 1 and spans two, so the long sentence can run on into the note column
    // instead of widening the field column.
    grid->addLayout(sic, row++, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("2083 : Employer Industry Classification code : Defaulted to ZAR"),
                            tab, QStringLiteral("Label2083")),
                    row++, 0, 1, 3);

    grid->addWidget(caption(QStringLiteral("2037 Diplomatieke vrywaring"), tab, QStringLiteral("Label2037")),
                    row, 0);
    auto *diplomatic = new QHBoxLayout;
    DiplomaticBox = new DbComboBox(tab);
    DiplomaticBox->setObjectName(QStringLiteral("DiplomaticBox"));
    DiplomaticBox->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    DiplomaticBox->setDataSource(DataSource1);
    // Diplomatic holds the Y or N of this box. It is a different column from Diplomatiek, which
    // the country code above is bound to; mixing them up would write one value over the other.
    DiplomaticBox->setDataField(QStringLiteral("Diplomatic"));
    diplomatic->addWidget(DiplomaticBox);
    InfoBtn = new QPushButton(QStringLiteral("i"), tab);
    InfoBtn->setObjectName(QStringLiteral("InfoBtn"));
    InfoBtn->setFixedWidth(28);
    diplomatic->addWidget(InfoBtn);
    diplomatic->addStretch();
    grid->addLayout(diplomatic, row, 1);
    DiplomaticHelp =
        caption(QStringLiteral("HULP SKERM\nDIPLOMATIEKE VRYWARING\nSien werknemersbelasting IRP 10(a)"), tab,
                QStringLiteral("DiplomaticHelp"));
    // Frame and filled background set the help apart as a box of its own. It starts hidden, so the
    // first click on InfoBtn shows it.
    DiplomaticHelp->setFrameShape(QFrame::Box);
    DiplomaticHelp->setAutoFillBackground(true);
    DiplomaticHelp->hide();
    // The help box begins beside the diplomatic choice in row 17 and spans three rows, down to 19,
    // so opening it does not have to stretch a single row. row still goes up by only one, because
    // columns 0 and 1 of the next two rows are free for the address lines.
    grid->addWidget(DiplomaticHelp, row++, 2, 3, 1, Qt::AlignTop);

    grid->addWidget(caption(QStringLiteral("Adreslyn1"), tab, QStringLiteral("LabelSkepperAdres1")), row, 0);
    SkepperAdres1 = fieldEdit(DataSource2, QStringLiteral("Adreslyn1"), tab);
    // Replaces the name fieldEdit gave. DBEditAdreslyn1 is already the street number field of
    // DataSource1 on this same tab, so a lookup by object name could not tell the two apart. The
    // next two fields are renamed for the same reason.
    SkepperAdres1->setObjectName(QStringLiteral("SkepperAdres1"));
    grid->addWidget(SkepperAdres1, row++, 1);
    grid->addWidget(caption(QStringLiteral("Adreslyn2"), tab, QStringLiteral("LabelSkepperAdres2")), row, 0);
    SkepperAdres2 = fieldEdit(DataSource2, QStringLiteral("Adreslyn2"), tab);
    SkepperAdres2->setObjectName(QStringLiteral("SkepperAdres2"));
    grid->addWidget(SkepperAdres2, row++, 1);
    grid->addWidget(caption(QStringLiteral("Poskode"), tab, QStringLiteral("LabelSkepperPoskode")), row, 0);
    SkepperPoskode = fieldEdit(DataSource2, QStringLiteral("Poskode"), tab);
    SkepperPoskode->setObjectName(QStringLiteral("SkepperPoskode"));
    grid->addWidget(SkepperPoskode, row++, 1);

    auto *navigators = new QHBoxLayout;
    // Each navigator serves one source: the left one DataSource1, the right one DataSource2.
    // Posting with one does not address the record behind the other.
    DBNavigator1 = new DbNavigator(tab);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(DataSource1);
    navigators->addWidget(DBNavigator1);
    navigators->addStretch();
    DBNavigator2 = new DbNavigator(tab);
    DBNavigator2->setObjectName(QStringLiteral("DBNavigator2"));
    DBNavigator2->setDataSource(DataSource2);
    navigators->addWidget(DBNavigator2);
    grid->addLayout(navigators, row++, 0, 1, 3);
    // row is now one past the last filled row. Giving that empty row the stretch sends spare
    // height to the bottom and keeps the lines together.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    connect(InfoBtn, &QPushButton::clicked, this, &TTabbedOpstelDlg::InfoBtnClick);
    connect(SICLink, &QPushButton::clicked, this, &TTabbedOpstelDlg::SICLinkClick);
    return tab;
}

// The second tab over DataSource1. It shows other columns of the same source as the mandatory tab,
// so both tabs follow the same current record.
QWidget *TTabbedOpstelDlg::companyRestTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet6"));
    auto *grid = new QGridLayout(tab);
    int row = 0;
    // Label and edit are both named after the field: Telefoon gives LabelTelefoon and
    // DBEditTelefoon. A control passed in takes the place of the plain edit and must already be
    // bound, since add only puts it in the grid.
    const auto add = [&](const QString &field, const QString &text, QWidget *edit = nullptr) {
        grid->addWidget(caption(text, tab, QStringLiteral("Label") + field), row, 0);
        grid->addWidget(edit ? edit : fieldEdit(DataSource1, field, tab), row, 1);
        ++row;
    };
    add(QStringLiteral("MaatskappyNo"), QStringLiteral("Maatskappy Nommer"));
    // Built and bound before the call to add, which then only places it. It keeps its own object
    // name, while its label becomes LabelBankier like the others.
    BankierBox = new DbComboBox(tab);
    BankierBox->setObjectName(QStringLiteral("BankierBox"));
    BankierBox->setEditable(true);
    BankierBox->addItems(CompanyBanks);
    BankierBox->setDataSource(DataSource1);
    BankierBox->setDataField(QStringLiteral("Bankier"));
    add(QStringLiteral("Bankier"), QStringLiteral("Bankier"), BankierBox);
    add(QStringLiteral("Banktak"), QStringLiteral("Bank Takkode"));
    add(QStringLiteral("Bankrek"), QStringLiteral("Bank Rekening nr"));
    add(QStringLiteral("Bankadres1"), QStringLiteral("Bank adreslyn1"));
    add(QStringLiteral("Bankadres2"), QStringLiteral("Bank adreslyn2"));
    add(QStringLiteral("Webadres"), QStringLiteral("Webadres"));
    add(QStringLiteral("Vraesteller"), QStringLiteral("Personeel Bestuurder"));
    add(QStringLiteral("WVFNommer"), QStringLiteral("WVFNommer"));
    add(QStringLiteral("Telefoon"), QStringLiteral("Tel"));
    add(QStringLiteral("Faks"), QStringLiteral("Faks"));

    grid->addWidget(caption(QStringLiteral("Firma Logo"), tab, QStringLiteral("LabelFirmaLogo")), row, 0,
                    Qt::AlignTop);
    auto *logo = new QHBoxLayout;
    FirmaLogo = new DbImage(tab);
    FirmaLogo->setObjectName(QStringLiteral("FirmaLogo"));
    FirmaLogo->setFrameShape(QFrame::Box);
    // The fixed size keeps a large bitmap from pushing the tab's layout apart.
    FirmaLogo->setFixedSize(160, 100);
    FirmaLogo->setDataSource(DataSource1);
    FirmaLogo->setDataField(QStringLiteral("FirmaLogo"));
    logo->addWidget(FirmaLogo);
    auto *logoButtons = new QVBoxLayout;
    BrowseBtn = new QPushButton(QStringLiteral("Browse Foto"), tab);
    BrowseBtn->setObjectName(QStringLiteral("BrowseBtn"));
    ClearLogoBtn = new QPushButton(QStringLiteral("Maak foto skoon"), tab);
    ClearLogoBtn->setObjectName(QStringLiteral("ClearLogoBtn"));
    logoButtons->addWidget(BrowseBtn);
    logoButtons->addWidget(ClearLogoBtn);
    logoButtons->addStretch();
    logo->addLayout(logoButtons);
    logo->addStretch();
    grid->addLayout(logo, row++, 1);

    // Bound to the same source as DBNavigator1, so a change begun on one tab can be posted or
    // cancelled from the other.
    DBNavigator3 = new DbNavigator(tab);
    DBNavigator3->setObjectName(QStringLiteral("DBNavigator3"));
    DBNavigator3->setDataSource(DataSource1);
    grid->addWidget(DBNavigator3, row++, 0, 1, 2, Qt::AlignLeft);
    // Tells the user to click the tick to store when it is black. That goes for the typed fields;
    // the two logo buttons post by themselves.
    grid->addWidget(caption(QStringLiteral("Kliek op die regmerkie om te stoor indien dit SWART is."), tab,
                            QStringLiteral("LabelPostNote")),
                    row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    connect(BrowseBtn, &QPushButton::clicked, this, &TTabbedOpstelDlg::BrowseBtnClick);
    connect(ClearLogoBtn, &QPushButton::clicked, this, &TTabbedOpstelDlg::ClearLogoBtnClick);
    return tab;
}

void TTabbedOpstelDlg::InfoBtnClick()
{
    // isVisibleTo asks whether the help would show if its parent were shown, so the toggle follows
    // the help's own state and not whether the tab or dialog is on screen at that moment.
    DiplomaticHelp->setVisible(!DiplomaticHelp->isVisibleTo(DiplomaticHelp->parentWidget()));
}

void TTabbedOpstelDlg::SICLinkClick()
{
    QString failure;
    // Opens the text the button was built with, not a fresh reading of the settings. A failure to
    // open is reported with the launcher's own text.
    if (!platform::core::launcher().openDocument(SICLink->text(), &failure))
        error(failure);
}

void TTabbedOpstelDlg::BrowseBtnClick()
{
    // Asked before the record is touched, so a cancelled dialog changes nothing. The filter only
    // narrows the list; whether the file is a picture is decided by reading it further down.
    const std::optional<QString> file = openFileName({.title = QString(),
                                                      .filter = QStringLiteral("Bitmap Leêr (*.BMP)|*.BMP"),
                                                      .defaultExtension = QStringLiteral("BMP"),
                                                      .initialDir = programFolder_});
    if (!file)
        return;
    platform::db::Dataset &company = Formdata->Tablemagt;
    // The record is moved to the first one and put into edit state before the picture goes in. If
    // either step fails, the click ends here and the file is not looked at.
    if (!handleErrors([&] {
            company.first();
            company.edit();
        }))
        return;
    // A picture first, so a file that is none stores nothing.
    QImageReader reader(*file);
    // read() decodes the whole file and returns a null image on failure. errorString() has its
    // reason only after that attempt, so the order of the two matters.
    if (reader.read().isNull()) {
        // Both values go into one arg call, which fills the places in a single pass. With two
        // chained calls, a file named logo%2.bmp would have part of its own name replaced by the
        // reason.
        error(lang(QStringLiteral("The file %1 is not a picture that can be read: %2."),
                   QStringLiteral("Die lêer %1 is nie 'n prent wat gelees kan word nie: %2."))
                  .arg(*file, reader.errorString()));
        return;
    }
    // The post runs only once the control has taken the picture, so a failed load does not store
    // the record.
    if (FirmaLogo->loadFromFile(*file))
        handleErrors([&] { company.post(); });
}

void TTabbedOpstelDlg::ClearLogoBtnClick()
{
    platform::db::Dataset &company = Formdata->Tablemagt;
    // The move to the first record comes before the question, so the answer applies to the logo
    // then shown. Answering no leaves the record moved but its logo unchanged.
    if (!handleErrors([&] { company.first(); }))
        return;
    if (!askYesNo(lang(QStringLiteral("Are you sure ?"), QStringLiteral("Is u seker ?"))))
        return;
    // As with loading, the control's result decides: without a cleared image there is no post.
    if (FirmaLogo->clearImage())
        handleErrors([&] { company.post(); });
}
