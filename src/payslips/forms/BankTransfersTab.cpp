// The bank tab's pages in their order, the CATS page's result boxes and the interface through
// which the writers ask and report.

#include "payslips/forms/BankTransfersTab.h"

#include "payslips/forms/BankTransfersWidgets.h"

#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QVBoxLayout>

namespace payslips {

using namespace bankwidgets;
using platform::ui::lang;

namespace {

// The style of the program with less room beside each tab's caption.
class NarrowTabs final : public QProxyStyle
{
public:
    // Makes a second instance of the running style by its name. QProxyStyle takes ownership of the
    // style it is given, so passing QApplication::style() itself would tie the whole program's
    // style to the life of this tab bar.
    NarrowTabs() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // Replaces only the extra width added to each tab. Every other measure comes from the base
        // style, so the tabs otherwise look like the rest of the program.
        if (metric == PM_TabBarTabHSpace)
            return 4;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

// Lets the writers ask and report without knowing any widget: they see only bank::BankFileUi, and
// this class turns the calls into dialogs and box texts. The tab owns the object, so the reference
// back to the tab stays valid for as long as the object exists.
class BankTransfersTab::FileUi final : public bank::BankFileUi
{
public:
    explicit FileUi(BankTransfersTab &tab) : tab_(tab) {}

    bool askYesNo(const QString &question) override { return platform::ui::askYesNo(question); }
    void message(bank::BankMessage kind, const QString &text) override
    {
        // There is no default branch, so a kind added to BankMessage without a case here would
        // show nothing.
        switch (kind) {
        case bank::BankMessage::Plain:
            platform::ui::showMessage(text);
            break;
        case bank::BankMessage::Information:
            platform::ui::information(text);
            break;
        case bank::BankMessage::Warning:
            platform::ui::warning(text);
            break;
        case bank::BankMessage::Error:
            platform::ui::error(text);
            break;
        }
    }
    // Always fills the boxes on the CATS page, whichever page's writer makes the call. Both boxes
    // must exist, so no writer may report before buildCats() has run.
    void setResultBoxes(const QString &count, const QString &amountInCents) override
    {
        tab_.Edit20->setText(count);
        tab_.Edit22->setText(amountInCents);
    }

private:
    BankTransfersTab &tab_;
};

// Works in a fixed order: first the sheets, then the bank list's data source, then the widgets on
// the sheets. FileUi receives *this before any widget exists, which works because its constructor
// only stores the reference.
BankTransfersTab::BankTransfersTab(DataSource *paySheet, DataSource *employee, QWidget *parent)
    : QTabWidget(parent), paySheet_(paySheet), employee_(employee), fileUi_(std::make_unique<FileUi>(*this))
{
    setObjectName(QStringLiteral("BankPages"));
    // Thirteen pages in one row: small captions with little room around them.
    QFont tabFont = tabBar()->font();
    tabFont.setPixelSize(10);
    tabBar()->setFont(tabFont);
    auto *narrow = new NarrowTabs;
    // QWidget::setStyle() does not take ownership, so the tab bar is made the parent and deletes
    // the style with itself.
    narrow->setParent(tabBar());
    tabBar()->setStyle(narrow);
    tabBar()->setUsesScrollButtons(false);
    tabBar()->setElideMode(Qt::ElideNone);

    // The order of these calls is the order of the tabs on screen. All sheets must be made before
    // the build functions below, which put their widgets on them.
    CatsSheet = page(QStringLiteral("CatsSheet"), QStringLiteral("Std Bank - CATS / NAMPAY"));
    DomesticSheet = page(QStringLiteral("DomesticSheet"), QStringLiteral("Standard BankDomestic"));
    AbsaSheet = page(QStringLiteral("AbsaSheet"), QStringLiteral("ABSA Bank - Cashfocus"));
    NedbankSheet = page(QStringLiteral("NedbankSheet"), QStringLiteral("Nedbank CSV"));
    SmartCardSheet = page(QStringLiteral("SmartCardSheet"), QStringLiteral("Smart Card"));
    CapitecSheet = page(QStringLiteral("CapitecSheet"), QStringLiteral("Capitec Bank"));
    FnbSheet = page(QStringLiteral("FnbSheet"), QStringLiteral("FNB"));
    EWalletSheet = page(QStringLiteral("EWalletSheet"), QStringLiteral("eWallet"));
    ProcardSheet = page(QStringLiteral("ProcardSheet"), QStringLiteral("Procard"));
    PayAccSysSheet = page(QStringLiteral("PayAccSysSheet"), QStringLiteral("PayAccSys"));
    WindhoekSheet = page(QStringLiteral("WindhoekSheet"), QStringLiteral("Bank Windhoek"));
    // Named as the pay sheet's English captions name them.
    BankDetailsSheet = page(QStringLiteral("TabSheet32"),
                            lang(QStringLiteral("Banking details"), QStringLiteral("Bank besonderhede")));
    BanksSheet = page(QStringLiteral("TabSheet5"), lang(QStringLiteral("Bank"), QStringLiteral("Banke")));

    // Made before the pages that show the bank list are built. The table belongs to Formdata and
    // may already be open, so it is opened only when inactive, and the tab does not close it
    // again.
    DataSource7 = named(new DataSource(&Formdata->Table7, this), QStringLiteral("DataSource7"));
    platform::ui::handleErrors([] {
        if (!Formdata->Table7.active())
            Formdata->Table7.open();
    });

    // Comes before buildStandardBank(), which fills the same sheet. Qt's default focus order
    // follows creation, so the result boxes come ahead of the inputs.
    buildCats();
    buildStandardBank();
    buildDomestic();
    buildAbsa();
    buildCapitec();
    buildFnb();
    buildBankDetails();
    buildBanks();
    buildNedbankSmartCard();
    buildProcard();
    buildEwallet();
}

// Defined here because unique_ptr needs the complete FileUi to delete it, while the header only
// declares that class.
BankTransfersTab::~BankTransfersTab() = default;

bank::BankFileUi &BankTransfersTab::fileUi()
{
    return *fileUi_;
}

// The sheet starts without a parent; addTab() gives it one, so the tab widget deletes it. The new
// page is appended after the existing ones.
QWidget *BankTransfersTab::page(const QString &name, const QString &caption)
{
    auto *sheet = named(new QWidget, name);
    addTab(sheet, caption);
    return sheet;
}

void BankTransfersTab::buildCats()
{
    label(CatsSheet, QStringLiteral("Label20"), QStringLiteral("Number of transactions"), {12, 14, 180, 18});
    Edit20 = lineEdit(CatsSheet, QStringLiteral("Edit20"), {196, 12, 120, 22});
    label(CatsSheet, QStringLiteral("Label22"), QStringLiteral("Amount in cent"), {12, 46, 180, 18});
    Edit22 = lineEdit(CatsSheet, QStringLiteral("Edit22"), {196, 44, 160, 22});
    // Blocks typing only; setResultBoxes() can still set the texts from code.
    for (QLineEdit *box : {Edit20, Edit22})
        readOnlyBox(box);
}

// Neither the tab nor the layout is stored, because both belong to the sheet and are deleted with
// it. The sheet must not have a layout yet, since Qt refuses to install a second one.
void buildBankTransfersTab(QWidget *sheet, platform::db::DataSource *paySheet,
                           platform::db::DataSource *employee)
{
    auto *tab = new BankTransfersTab(paySheet, employee, sheet);
    auto *layout = new QVBoxLayout(sheet);
    // Without this the style's default margins would leave a border around the tab inside the
    // sheet.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tab);
}

} // namespace payslips
