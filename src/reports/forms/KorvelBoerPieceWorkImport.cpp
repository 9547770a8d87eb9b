/*
 * Lists the upload log of the current period and imports the file picked from it into the payroll.
 * The log and the picked file take the same path: fetch brings them from the customer folder into
 * the payroll folder, and they are read from there. The list is filled once, at the first showing;
 * the button then downloads and imports, and closes the window only when both succeed. A separate
 * entry point skips the window and hands a chosen file to the same import.
 */
#include "reports/forms/KorvelBoerPieceWorkImport.h"

#include "reports/forms/PaySheetImportCommands.h"
#include "reports/logic/PieceWorkImport.h"

#include "data/logic/Unitdata.h"
#include "data/logic/UploadSettings.h"

#include "platform/core/Codec.h"
#include "platform/core/Paths.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>

TFormKorvelBoerPiecework *FormKorvelBoerPiecework = nullptr;

namespace {

constexpr int kWidth = 353;
constexpr int kHeight = 372;
constexpr int kButtonLeft = 105;
constexpr int kButtonTop = 8;
constexpr int kButtonWidth = 144;
constexpr int kButtonHeight = 25;
constexpr int kListTop = 39;

const QString kSomethingWrong = QStringLiteral("Something went wrong, please try again.");
const QString kLogNotFetched =
    QStringLiteral("Problem connecting with server. Please check internet connection.");
const QString kNoCustomerFolder = QStringLiteral("Problem Downloading File. Please Try Again.");
const QString kSelectAFile = QStringLiteral("Pleas select a file.");
const QString kFileNotFetched = QStringLiteral("Problem connecting with server.");

// UploadFolder.txt of the program folder, found without regard to case; empty when missing.
QString uploadFolderFile()
{
    return platform::core::findEntryNoCase(platform::core::programFolder(), reports::UploadFolderFile);
}

// Opens the company table when needed and leaves it open for later calls.
int currentPeriod(TFormdata &dm)
{
    if (!dm.Tablemagt.active())
        dm.Tablemagt.open();
    return dm.Tablemagt.fieldByName(QStringLiteral("Periode")).asInteger();
}

bool fetch(const QString &customerFolder, const QString &name, const QString &payrollFolder)
{
    // The wait cursor lasts as long as this object, so it is gone before the caller shows a
    // message.
    const platform::ui::WaitCursor busy;
    // The settings are read anew for each transfer, so a changed settings file counts from the
    // next one.
    return reports::fetchFromCustomerFolder(data::readUploadSettings(platform::core::programFolder()),
                                            customerFolder, name, payrollFolder);
}

} // namespace

namespace reports {

void importPieceWorkFromFile()
{
    importChosenFile([](TFormdata &dm, const QString &path) { importPieceWork(dm, path); });
}

} // namespace reports

TFormKorvelBoerPiecework::TFormKorvelBoerPiecework(QWidget *parent) : QDialog(parent)
{
    FormKorvelBoerPiecework = this;
    setObjectName(QStringLiteral("FormKorvelBoerPiecework"));
    platform::ui::setCaption(*this, QStringLiteral("Import"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    setFont(arial);
    resize(kWidth, kHeight);

    Button1 = new QPushButton(QStringLiteral("Import"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Keeps Enter in the list from starting an import, since QDialog would otherwise press an
    // auto-default button.
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

    // Lays out the children before the first showing. It needs both of them created; the null
    // event skips the base class.
    resizeEvent(nullptr);
    platform::ui::centreOnScreen(*this);
}

TFormKorvelBoerPiecework::~TFormKorvelBoerPiecework()
{
    if (FormKorvelBoerPiecework == this)
        FormKorvelBoerPiecework = nullptr;
}

void TFormKorvelBoerPiecework::resizeEvent(QResizeEvent *event)
{
    if (event)
        QDialog::resizeEvent(event);
    // The button keeps its margins to both sides, the list fills what lies below it.
    const int w = width();
    // The side margins add up to 353 - 144 = 209. A window 453 wide gives a button of 244, one
    // narrower than 209 a width of 0.
    Button1->setGeometry(kButtonLeft, kButtonTop, std::max(0, w - (kWidth - kButtonWidth)), kButtonHeight);
    ListBox1->setGeometry(0, kListTop, w, std::max(0, height() - kListTop));
}

void TFormKorvelBoerPiecework::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window also gets a show event when it returns from being hidden or minimised; the log is
    // not to be fetched again then. The flag is set before FormShow, which can stay in a message
    // for a while.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TFormKorvelBoerPiecework::FormShow()
{
    const QString path = uploadFolderFile();
    if (path.isEmpty()) {
        const QString expected =
            platform::core::joinPath(platform::core::programFolder(), reports::UploadFolderFile);
        platform::ui::showMessage(QStringLiteral("File ") + expected +
                                  QStringLiteral(" not found. Contact support if File ") + expected +
                                  QStringLiteral("does not exists."));
        // Without this file there is no customer folder to ask, so the list stays empty.
        return;
    }
    if (!ListUploads())
        platform::ui::showMessage(kSomethingWrong);
}

bool TFormKorvelBoerPiecework::ListUploads()
{
    ListBox1->clear();
    const std::optional<QString> customer = reports::readCustomerFolder(uploadFolderFile());
    if (!customer)
        return false;
    TFormdata &dm = *Formdata;
    const QString payroll = dm.payrollFolder();
    const QString name = reports::pieceWorkLogName(payroll, currentPeriod(dm));
    // A failed transfer does not end the listing: a log left in the payroll folder by an earlier
    // fetch is still shown after the message.
    if (!fetch(*customer, name, payroll))
        platform::ui::showMessage(kLogNotFetched);
    const std::optional<QString> local = reports::payrollFile(payroll, name);
    QFile log(local.value_or(QString()));
    // The missing path is tested first, so open() is not tried without a name.
    if (!local || !log.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = log.readAll();
    // readAll has no failure result of its own; without this test a log read in part would pass
    // for the whole list.
    if (log.error() != QFileDevice::NoError)
        return false;
    // The items are the log's lines as they stand; DownloadSelectedFile takes the file name out of
    // the chosen one.
    ListBox1->addItems(platform::core::decodeLines(bytes));
    return true;
}

void TFormKorvelBoerPiecework::Button1Click()
{
    const QString fileName = DownloadSelectedFile();
    // An empty name means the download has already shown its message. The window stays open for
    // another try.
    if (fileName.isEmpty() || !ImportSelectedFile(fileName))
        return;
    platform::ui::showMessage(QStringLiteral("Done"));
    accept();
}

QString TFormKorvelBoerPiecework::DownloadSelectedFile()
{
    const std::optional<QString> customer = reports::readCustomerFolder(uploadFolderFile());
    if (!customer) {
        platform::ui::showMessage(kNoCustomerFolder);
        return {};
    }
    const QListWidgetItem *chosen = ListBox1->currentItem();
    // The current item of a list need not be selected, so both are tested.
    const std::optional<QString> name =
        chosen && chosen->isSelected() ? reports::listedFileName(chosen->text()) : std::nullopt;
    // A name without a path in the payroll folder is turned down like a missing choice, before
    // anything is fetched.
    if (!name || !reports::payrollFile(Formdata->payrollFolder(), *name)) {
        platform::ui::showMessage(kSelectAFile);
        return {};
    }
    if (!fetch(*customer, *name, Formdata->payrollFolder())) {
        platform::ui::showMessage(kFileNotFetched);
        return {};
    }
    return *name;
}

bool TFormKorvelBoerPiecework::ImportSelectedFile(const QString &fileName)
{
    TFormdata &dm = *Formdata;
    const std::optional<QString> path = reports::payrollFile(dm.payrollFolder(), fileName);
    if (!path)
        return false;
    // Saves a pay-sheet record still being edited before the import starts. It stands outside the
    // try, so an error in posting goes to the caller, as does anything but an ImportFailure.
    if (dm.Table16.isEditing())
        dm.Table16.post();
    try {
        reports::importPieceWork(dm, *path);
    } catch (const reports::ImportFailure &failure) {
        platform::ui::showMessage(failure.text());
        return false;
    }
    return true;
}
