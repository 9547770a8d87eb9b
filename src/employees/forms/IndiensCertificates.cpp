// The employee master form's tax-number and certificate-data files: "Export Tax numbers",
// "Export IRP5 data" and the equity menu's "General Report" write their file in the payroll
// folder and open it in the spreadsheet program; "Import Tax numbers" reads the revenue
// authority's certificate file; "Import IRP5 data" and "Import IRP5 data2" read IRP5data.csv;
// "Import/Export Format" brings the format info box over the pages; "Country codes" opens
// CountryOfIssue.pdf of the home folder.

#include "employees/forms/Indiens.h"

#include "employees/logic/CertificateFiles.h"
#include "data/logic/Unitdata.h"

#include "platform/core/IoError.h"
#include "platform/core/Launcher.h"
#include "platform/core/Paths.h"
#include "platform/sheet/Spreadsheet.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::ui::handleErrors;

namespace {

// Writes the export with the list as it stands and opens it; a file that cannot be opened stays.
void exportFile(platform::db::DataSource &source,
                QString (*write)(platform::db::Dataset &employees, const QString &folder))
{
    QString path;
    if (!handleErrors([&] {
            source.post();
            path = write(Formdata->Table12, Formdata->payrollFolder());
        }))
        return;
    QString failure;
    if (!platform::sheet::openInSpreadsheet(path, &failure))
        platform::ui::error(failure);
}

void importIrp5(platform::db::DataSource &source, employees::Irp5Import variant)
{
    TFormdata &dm = *Formdata;
    handleErrors([&] {
        source.post();
        employees::importIrp5Data(dm.Table12, dm.Table16, dm.payrollFolder(), variant);
    });
}

} // namespace

void TFormIndiens::connectCertificateCommands()
{
    buildFormatInfo();
    const auto on = [this](const char *name, void (TFormIndiens::*handler)()) {
        QAction *a = action(QString::fromUtf8(name));
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, handler);
    };
    on("ImportExportFormat1", &TFormIndiens::FormatInfoClick);
    // The exports write the list as shown (all employees, also when opened from the pay sheet);
    // the imports find every employee by number, inactive ones too.
    onAllEmployees("ExportTaxnumbers1", &TFormIndiens::ExportTaxNumbersClick);
    onAllEmployees("ExportIRP5data1", &TFormIndiens::ExportIrp5DataClick);
    onAllEmployees("ImportTaxnumbers1", &TFormIndiens::ImportTaxNumbersClick, true);
    onAllEmployees("ImportIRP5data1", &TFormIndiens::ImportIrp5DataClick, true);
    onAllEmployees("ImportIRP5data21", &TFormIndiens::ImportIrp5Data2Click, true);
    onAllEmployees("GeneralReport1", &TFormIndiens::GeneralReportClick);
    BitBtnCountryCodes->setEnabled(true);
    connect(BitBtnCountryCodes, &QPushButton::clicked, this, &TFormIndiens::CountryCodesClick);
}

// The info box takes the pages' place while it is shown.
void TFormIndiens::buildFormatInfo()
{
    PanelInfo = new QWidget(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    auto *column = new QVBoxLayout(PanelInfo);
    column->setContentsMargins(0, 0, 0, 0);
    MemoInfo = new QPlainTextEdit(PanelInfo);
    MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
    MemoInfo->setReadOnly(true);
    MemoInfo->setPlainText(employees::certificateFormatInfo());
    QPalette colours = MemoInfo->palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
    MemoInfo->setPalette(colours);
    column->addWidget(MemoInfo, 1);
    auto *row = new QHBoxLayout;
    BitBtnInfoOkay = new QPushButton(QStringLiteral("Okay"), PanelInfo);
    BitBtnInfoOkay->setObjectName(QStringLiteral("BitBtnInfoOkay"));
    row->addStretch(1);
    row->addWidget(BitBtnInfoOkay);
    column->addLayout(row);
    PanelInfo->hide();
    auto *form = static_cast<QVBoxLayout *>(layout());
    form->insertWidget(form->indexOf(PageControl1) + 1, PanelInfo, 1);
    connect(BitBtnInfoOkay, &QPushButton::clicked, this, [this] {
        PanelInfo->hide();
        PageControl1->show();
    });
}

void TFormIndiens::FormatInfoClick()
{
    PageControl1->hide();
    PanelInfo->show();
    BitBtnInfoOkay->setFocus();
}

void TFormIndiens::ExportTaxNumbersClick()
{
    exportFile(*DataSource12, &employees::TaxNumbersFile::write);
}

void TFormIndiens::ExportIrp5DataClick()
{
    exportFile(*DataSource12, &employees::Irp5DataFile::write);
}

void TFormIndiens::GeneralReportClick()
{
    exportFile(*DataSource12, &employees::GeneralEquityFile::write);
}

void TFormIndiens::ImportTaxNumbersClick()
{
    if (!platform::ui::askYesNo(QStringLiteral("Import Tax numbers form SARS csv file - are you sure?")))
        return;
    TFormdata &dm = *Formdata;
    const std::optional<QString> chosen =
        platform::ui::openFileName({.title = {},
                                    .filter = QStringLiteral("CSV files (*.csv)|*.csv|All files (*.*)|*.*"),
                                    .defaultExtension = QStringLiteral("csv"),
                                    .initialDir = dm.payrollFolder(),
                                    .fileName = {}});
    if (!chosen) {
        platform::ui::showMessage(QStringLiteral("Invalid file!"));
        return;
    }
    employees::TaxImportResult result;
    if (!handleErrors([&] {
            QFile file(*chosen);
            if (!file.open(QIODevice::ReadOnly))
                throw platform::core::IoError(file.errorString(), *chosen);
            const QByteArray bytes = file.readAll();
            DataSource12->post();
            result = employees::importTaxNumbers(dm.Table12, dm.Table16, bytes);
        }))
        return;
    platform::ui::showMessage(QStringLiteral("Import complete\n%1 records updated, %2 lines skipped")
                                  .arg(result.updated)
                                  .arg(result.skipped));
}

void TFormIndiens::ImportIrp5DataClick()
{
    importIrp5(*DataSource12, employees::Irp5Import::AllFields);
}

void TFormIndiens::ImportIrp5Data2Click()
{
    importIrp5(*DataSource12, employees::Irp5Import::MatchingName);
}

void TFormIndiens::CountryCodesClick()
{
    const QString home = platform::core::homeFolder();
    const QString document = platform::core::entryPath(home, QStringLiteral("CountryOfIssue.pdf"));
    QString failure;
    if (!platform::core::launcher().openDocument(document, &failure))
        platform::ui::error(failure);
}
