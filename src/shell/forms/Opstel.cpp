/*
 * Shows the setup dialog, which edits two kinds of data with different rules for saving. Company
 * and table data are edited in the data module's tables, where only a posted change is kept. The
 * mail and upload settings are loaded into plain fields when the dialog is built and written back
 * as a whole when it closes. Both are settled in FormClose, which done() runs before the dialog
 * ends, and the destructor then closes the tables.
 */
#include "shell/forms/Opstel.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform::ui;

// Needs an existing Formdata, which is used here without a check. The program folder is read once,
// so the settings are written back to the place they were read from.
TTabbedOpstelDlg::TTabbedOpstelDlg(QWidget *parent)
    : QDialog(parent), programFolder_(platform::core::programFolder())
{
    setObjectName(QStringLiteral("TabbedOpstelDlg"));
    setWindowTitle(QStringLiteral("OPSTELLING"));
    DataSource1 = new platform::db::DataSource(this);
    DataSource1->setDataSet(&Formdata->Tablemagt);
    DataSource2 = new platform::db::DataSource(this);
    DataSource2->setDataSet(&Formdata->Table45);

    auto *layout = new QVBoxLayout(this);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto *header = new QHBoxLayout(Panel1);
    header->addStretch();
    OKBtn = new QPushButton(Panel1);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    OKBtn->setMinimumWidth(75);
    header->addWidget(OKBtn);
    layout->addWidget(Panel1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(companyPage(), QStringLiteral("Company"));
    PageControl1->addTab(mailPage(), QStringLiteral("E-Mail Setup"));
    PageControl1->addTab(uploadPage(), QStringLiteral("Upload Setup"));
    PageControl1->addTab(tablesPage(), QStringLiteral("Tables"));
    layout->addWidget(PageControl1);
    connect(OKBtn, &QPushButton::clicked, this, &TTabbedOpstelDlg::OKBtnClick);

    toEnglish(*this, {{QString(), QStringLiteral("Setup")},
                      {QStringLiteral("OKBtn"), QStringLiteral("Done")},
                      {QStringLiteral("Label2010"), QStringLiteral("Company name")},
                      {QStringLiteral("Label2020"), QStringLiteral("PAYE number")},
                      {QStringLiteral("Label2037"), QStringLiteral("Diplomatic indemnity")},
                      {QStringLiteral("LabelMaatskappyNo"), QStringLiteral("Company")},
                      {QStringLiteral("LabelBankier"), QStringLiteral("Company Bank")},
                      {QStringLiteral("LabelBanktak"), QStringLiteral("Branch code")},
                      {QStringLiteral("LabelBankrek"), QStringLiteral("Account no")},
                      {QStringLiteral("LabelBankadres1"), QStringLiteral("Bank address 1")},
                      {QStringLiteral("LabelBankadres2"), QStringLiteral("Bank address 2")},
                      {QStringLiteral("LabelFaks"), QStringLiteral("Fax")},
                      {QStringLiteral("BrowseBtn"), QStringLiteral("Browse photo")},
                      {QStringLiteral("ClearLogoBtn"), QStringLiteral("Clear photo")}});
    // Has to follow the pages, since it fills the fields on them.
    FormCreate();
    // Comes after the translation, because the caption to be fitted is the final one.
    fitCaption(*this);
}

TTabbedOpstelDlg::~TTabbedOpstelDlg()
{
    // Walks the same list that FormCreate opened. Pending edits have been cancelled by FormClose
    // when the dialog was ended through done().
    for (platform::db::Dataset *table : openedTables())
        table->close();
}

// The one list used for opening, cancelling and closing, so a table added here takes part in all
// three. The array's size is part of the type and must be raised with it, here and in the
// declaration.
std::array<platform::db::Dataset *, 11> TTabbedOpstelDlg::openedTables() const
{
    TFormdata &dm = *Formdata;
    return {&dm.Tablemagt, &dm.Table18, &dm.Table43, &dm.Table45, &dm.Table12, &dm.Table16,
            &dm.Table7,    &dm.Table50, &dm.Table51, &dm.Table1,  &dm.Table6};
}

void TTabbedOpstelDlg::FormCreate()
{
    const data::MailSettings s =
        data::readMailSettings(programFolder_, data::setupMailDefaults(programFolder_));
    // The stored method is used directly as the index in the box, so the order of its items must
    // match the constants. A value other than these two selects nothing.
    MethodBox->setCurrentIndex(
        s.method == data::MailMethodGmail || s.method == data::MailMethodCustom ? s.method : -1);
    GmailEmail->setText(s.gmailUser);
    GmailPassword->setText(s.gmailPassword);
    CustomServer->setText(s.customServer);
    CustomPort->setText(s.customPort);
    // The stored number is checked against the box: with three items 0 to 2 are kept, while 3 or a
    // negative number selects nothing.
    CustomTlsBox->setCurrentIndex(s.customTls >= 0 && s.customTls < CustomTlsBox->count() ? s.customTls : -1);
    CustomEmail->setText(s.customUser);
    CustomPassword->setText(s.customPassword);
    UIFEmail->setText(s.uifAddress);
    SupportEmail->setText(s.supportAddress);
    UploadFolder->setText(s.uploadFolder);

    TableBox->setCurrentIndex(-1);
    // An open that throws ends the loop, so the tables after it stay closed and the company table
    // is not moved to its first record.
    handleErrors([this] {
        for (platform::db::Dataset *table : openedTables())
            table->open();
        Formdata->Tablemagt.first();
    });
}

// The reverse of FormCreate, field for field; a new setting must be added to both, or closing the
// dialog would write it back with its default. A box without a selection gives -1, which
// FormCreate shows again as no selection.
data::MailSettings TTabbedOpstelDlg::fieldSettings() const
{
    data::MailSettings s;
    s.method = MethodBox->currentIndex();
    s.gmailUser = GmailEmail->text();
    s.gmailPassword = GmailPassword->text();
    s.customServer = CustomServer->text();
    s.customPort = CustomPort->text();
    s.customTls = CustomTlsBox->currentIndex();
    s.customUser = CustomEmail->text();
    s.customPassword = CustomPassword->text();
    s.uifAddress = UIFEmail->text();
    s.supportAddress = SupportEmail->text();
    s.uploadFolder = UploadFolder->text();
    return s;
}

void TTabbedOpstelDlg::FormClose()
{
    lockTables();
    // Only a navigator's post stores a change.
    for (platform::db::Dataset *table : openedTables()) {
        // An edit left open is thrown away here, before the destructor closes the tables.
        if (table->isEditing())
            table->cancel();
    }
    // The settings are written at every close, however the dialog is left, so there is no way to
    // abandon a change in these fields.
    const data::MailSettings s = fieldSettings();
    handleErrors([&] { data::writeMailSettings(programFolder_, s); });
}

// accept() and reject() both end in done(), so the Done button, the Escape key and the window's
// close button all pass through FormClose, while the fields and tables are still there.
void TTabbedOpstelDlg::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TTabbedOpstelDlg::OKBtnClick()
{
    accept();
}
