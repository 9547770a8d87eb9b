// The first clock screen's pages "General Setup", "Mobile Setup", "Piecework" and "Clock Manuals".

#include "attendance/forms/Form3800P.h"

#include "attendance/forms/Form3800PWidgets.h"

#include "platform/ui/DataControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace attendance::form3800p;

namespace {

QWidget *page(QTabWidget *pages, const char *name, const char *caption)
{
    auto *sheet = named(new QWidget(pages), name);
    pages->addTab(sheet, text(caption));
    return sheet;
}

QLineEdit *shortEdit(QWidget *parent, const char *name, int width = 80)
{
    QLineEdit *e = edit(parent, name);
    e->setFixedWidth(width);
    return e;
}

} // namespace

void TForm3800P::buildGeneralSetupPage()
{
    QWidget *sheet = Sheets[GeneralSetupPage] = page(PageControl1, "TabSheet6", "General Setup");
    auto *outer = new QVBoxLayout(sheet);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    grid->addWidget(
        label(sheet, "DeeltalLabel", "Conversion factor (Convert clock hours to days in Payslips)"), 0, 0);
    DeeltalEdit = shortEdit(sheet, "DeeltalEdit");
    grid->addWidget(DeeltalEdit, 0, 1);
    grid->addWidget(label(sheet, "FullHoursLabel", "Fullhours before overtime"), 1, 0);
    FullHoursEdit = shortEdit(sheet, "FullHoursEdit");
    FullHoursEdit->setToolTip(text("45 per week : 90 per fortnight : 195 per month"));
    grid->addWidget(FullHoursEdit, 1, 1);
    grid->addWidget(label(sheet, "FullHoursNote", "45 per week : 90 per fortnight : 195 per month"), 1, 2);
    grid->addWidget(label(sheet, "DoubleLabel", "Time for removal of Double Clockings"), 2, 0);
    DoubleEdit = shortEdit(sheet, "DoubleEdit");
    grid->addWidget(DoubleEdit, 2, 1);
    grid->addWidget(label(sheet, "AllowanceLabel", "Clock allowance time in minutes"), 3, 0);
    AllowanceEdit = shortEdit(sheet, "AllowanceEdit");
    grid->addWidget(AllowanceEdit, 3, 1);
    BitBtn22 = named(new QPushButton(sheet), "BitBtn22");
    BitBtn22->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    BitBtn22->setToolTip(text("Example of the clock allowance"));
    grid->addWidget(BitBtn22, 3, 2, Qt::AlignLeft);
    CheckBox9 = check(sheet, "CheckBox9", "Keep holiday hours separate");
    grid->addWidget(CheckBox9, 4, 0);
    HolidayAccountLabel = label(sheet, "HolidayAccountLabel", "Select Holiday account");
    grid->addWidget(HolidayAccountLabel, 5, 0);
    HolidayAccountBox = named(new QComboBox(sheet), "HolidayAccountBox");
    HolidayAccountBox->addItem(QString());
    for (int account = 3; account <= 10; ++account)
        HolidayAccountBox->addItem(QString::number(account));
    HolidayAccountBox->setFixedWidth(80);
    grid->addWidget(HolidayAccountBox, 5, 1);
    AllowanceExampleLabel = label(sheet, "AllowanceExampleLabel", "Example: Allowance = 20 minutes");
    AllowanceExampleLabel->hide();
    grid->addWidget(AllowanceExampleLabel, 6, 0, 1, 4);
    AllowanceExampleText =
        label(sheet, "AllowanceExampleText",
              "Let's say the normal hours of a working day are 9 hours. Then the employee will "
              "receive only 9 hours' pay for any time clocked in between 9 hours and 9 hours 20 "
              "minutes.",
              true);
    AllowanceExampleText->hide();
    grid->addWidget(AllowanceExampleText, 7, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    outer->addLayout(grid);
    outer->addStretch();
}

void TForm3800P::buildMobileSetupPage()
{
    QWidget *sheet = Sheets[MobileSetupPage] = page(PageControl1, "TabSheet7", "Mobile Setup");
    auto *outer = new QVBoxLayout(sheet);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    grid->addWidget(label(sheet, "MobileFileLabel", "Authorised download Filename"), 0, 0);
    MobileFileEdit = shortEdit(sheet, "MobileFileEdit", 200);
    grid->addWidget(MobileFileEdit, 0, 1);
    grid->addWidget(label(sheet, "LatitudeLabel", "Reference Latitude :"), 1, 0);
    LatitudeEdit = shortEdit(sheet, "LatitudeEdit", 120);
    grid->addWidget(LatitudeEdit, 1, 1);
    grid->addWidget(label(sheet, "LatitudeUnit", "degrees"), 1, 2);
    grid->addWidget(label(sheet, "LongitudeLabel", "Reference Longitude :"), 2, 0);
    LongitudeEdit = shortEdit(sheet, "LongitudeEdit", 120);
    grid->addWidget(LongitudeEdit, 2, 1);
    grid->addWidget(label(sheet, "LongitudeUnit", "degrees"), 2, 2);
    grid->setColumnStretch(3, 1);
    outer->addLayout(grid);
    outer->addSpacing(12);
    for (const auto &[name, guidance] : {
             std::pair{"MobileNumberText", "The mobile number must be entered in the SECOND CLOCK number."},
             std::pair{"MobileExampleText",
                       "Example of a mobile number in international form : +27821234567"},
             std::pair{"MobileDownloadText",
                       "Use the button \"Mobile download\" to download the clock data from the website"},
             std::pair{"MobileImportText",
                       "Use the button \"Mobile Import\" to import data into the table for viewing"},
             std::pair{"ReopenText",
                       "After entering or changing the above, close this form and re-open  to register."},
             std::pair{"ReferenceText",
                       "Reference Values : Use decimal point and at least 3 decimal digits."},
             std::pair{"DirectionText", "Do not include the direction letters ( N, S, E, W),, but enter "
                                        "negative values for S and W"},
             std::pair{"ProvidedText", "(Provided by Korvel Lone)"},
         })
        outer->addWidget(label(sheet, name, guidance, true));
    outer->addStretch();
}

void TForm3800P::buildPieceworkPage()
{
    QWidget *sheet = Sheets[PieceworkPage] = page(PageControl1, "TabSheet8", "Piecework");
    auto *outer = new QVBoxLayout(sheet);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    const char *const kinds[4] = {"Break-Out", "Break-In", "OT-Out", "OT-In"};
    for (int i = 0; i < 4; ++i) {
        const int line = i + 5;
        auto *title = new QLabel(QStringLiteral("Qty%1").arg(line), sheet);
        grid->addWidget(title, 0, i);
        DbEdit *quantity = named(new DbEdit(sheet), QStringLiteral("DBEditHoev%1").arg(line));
        quantity->setDataSource(DataSource16);
        quantity->setDataField(QStringLiteral("Hoev%1").arg(line));
        quantity->setFixedWidth(120);
        QuantityEdits[size_t(i)] = quantity;
        grid->addWidget(quantity, 1, i);
        DbEdit *description = named(new DbEdit(sheet), QStringLiteral("DBEditBeskr%1").arg(line));
        description->setDataSource(DataSource16);
        description->setDataField(QStringLiteral("Beskr%1").arg(line));
        description->setFixedWidth(160);
        DescriptionEdits[size_t(i)] = description;
        grid->addWidget(description, 2, i);
        auto *use = new QHBoxLayout;
        PieceWorkChecks[size_t(i)] =
            named(new QCheckBox(text("Use"), sheet), QStringLiteral("CheckBox%1").arg(i + 1));
        use->addWidget(PieceWorkChecks[size_t(i)]);
        use->addWidget(
            named(new QLabel(text(kinds[i]), sheet), QStringLiteral("PieceWorkLabel%1").arg(i + 1)));
        use->addStretch();
        grid->addLayout(use, 3, i);
    }
    grid->setColumnStretch(4, 1);
    outer->addLayout(grid);
    outer->addStretch();
}

void TForm3800P::buildClockManualsPage()
{
    QWidget *sheet = Sheets[ClockManualsPage] = page(PageControl1, "TabSheet9", "Clock Manuals");
    auto *outer = new QVBoxLayout(sheet);
    MountedScannerButton = button(sheet, "MountedScannerButton", "3800P Mounted Scanner");
    PortableScannerButton = button(sheet, "PortableScannerButton", "3800P Portable Scanner");
    FacialScannerButton = button(sheet, "FacialScannerButton", "HX2600 Facial Scanner");
    for (QPushButton *b : {MountedScannerButton, PortableScannerButton, FacialScannerButton}) {
        b->setFixedWidth(220);
        outer->addWidget(b);
    }
    outer->addStretch();
}
