/*
 * Asks for a count and previews a report of available employee numbers. Showing the dialog
 * switches the shared employee table Table12 to its SNumeries order, and destroying the dialog
 * switches it back to Numeries, so the search behind Print runs in between. Print copies the
 * numbers found into the in-memory CDS_AvailNr, which supplies the rows of the report.
 */
#include "employees/forms/AvailableNumbers.h"

#include "employees/logic/AvailableNumbers.h"
#include "data/logic/Unitdata.h"

#include "platform/report/DatasetSource.h"
#include "platform/report/Engine.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::report::Font;
using platform::report::Values;

TFormAvailableNumbers::TFormAvailableNumbers(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAvailableNumbers"));
    setWindowTitle(QStringLiteral("Available Employee Numbers"));
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Number of available numbers to print"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("Print"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormAvailableNumbers::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    CDS_AvailNr.setObjectName(QStringLiteral("CDS_AvailNr"));
    // Ten characters hold any positive int, the largest being 2147483647.
    CDS_AvailNr.addField(QStringLiteral("Number"), platform::db::FieldType::Alpha, 10);
    platform::ui::fitCaption(*this);
}

TFormAvailableNumbers::~TFormAvailableNumbers()
{
    // An exception leaving a destructor would end the program, so the reset runs under
    // handleErrors. Formdata may already be gone or Table12 closed, and then there is no order to
    // restore.
    platform::ui::handleErrors([] {
        if (Formdata && Formdata->Table12.active())
            Formdata->Table12.setIndexName(QStringLiteral("Numeries"));
    });
    CDS_AvailNr.close();
}

void TFormAvailableNumbers::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    platform::ui::handleErrors([] {
        // A closed Table12 is left as it is; this dialog does not open it.
        if (Formdata && Formdata->Table12.active())
            Formdata->Table12.setIndexName(QStringLiteral("SNumeries"));
    });
}

void TFormAvailableNumbers::BitBtn1Click()
{
    platform::ui::handleErrors([&] {
        // The dialog stays open after a preview, so Print can be pressed again; each run closes
        // and opens the dataset before adding rows.
        CDS_AvailNr.close();
        CDS_AvailNr.open();
        // A count that is not a whole number from 1 up is treated as an empty box.
        const std::optional<int> count = employees::availableCount(Edit1->text());
        if (!count) {
            platform::ui::showMessage(QStringLiteral("Please enter Number of available Numbers to print."));
            // Leaves only the lambda, so the dialog stays open for another entry.
            return;
        }
        for (int number : employees::availableNumbers(Formdata->Table12, *count)) {
            CDS_AvailNr.append();
            CDS_AvailNr.fieldByName(QStringLiteral("Number")).setAsString(QString::number(number));
            CDS_AvailNr.post();
        }
        platform::report::Report report;
        report.title = QStringLiteral("Available Employee Numbers Report");
        report.reportTitle.addText({0, 0, 190, 9}, report.title, Font{}.withBold().withSize(14));
        report.reportTitle.height = 12;
        report.columnHeader.addText({0, 0, 40, 6}, QStringLiteral("Number"), Font{}.withBold());
        report.columnHeader.addLine({0, 6.5}, {40, 6.5});
        report.columnHeader.height = 8;
        // The name "AvailNr" has to match the one given to sources.add below, since it ties this
        // band to its rows; "Number" must likewise match the dataset's field.
        auto &rows = report.addData(QStringLiteral("AvailNr"), 6);
        rows.band.addText({0, 0, 40, 6},
                          [](const Values &v) { return v.value(QStringLiteral("Number")).toString(); });
        // The source works on CDS_AvailNr itself, so the rows must be posted before the report is
        // prepared.
        platform::report::DatasetSource source(CDS_AvailNr);
        platform::report::Sources sources;
        sources.add(QStringLiteral("AvailNr"), source);
        platform::report::RunOptions options;
        options.now = ReportTime;
        // The report is prepared in full before the window exists. The window is a local object,
        // so it must be shown modally to last until the user closes it.
        platform::report::PreviewWindow window(platform::report::prepare(report, sources, options), this);
        window.setObjectName(QStringLiteral("FR_AvailNr"));
        platform::ui::showModal(window);
    });
}
