/*
 * Shows a fixed help text on the import file layouts in a read-only box with one closing button.
 * The constructor builds the whole window and fills it from formatsText, which needs no window and
 * can be called by itself. A global pointer names the box created last and is cleared when that
 * box is destroyed.
 */
#include "reports/forms/ImportFormats.h"

#include "platform/ui/Window.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>

TFormImportFormat *FormImportFormat = nullptr;

namespace {

constexpr int kWidth = 687;
constexpr int kHeight = 465;
// The button strip takes 41 of the 465 in height, which leaves 465 - 41 = 424 for the text above
// it.
constexpr int kPanelHeight = 41;

} // namespace

TFormImportFormat::TFormImportFormat(QWidget *parent) : QDialog(parent)
{
    // Set at the start of construction, so a second box takes the pointer over from the first.
    FormImportFormat = this;
    setObjectName(QStringLiteral("FormImportFormat"));
    setWindowTitle(QStringLiteral("Formats"));
    // Replaces the window's flags as a whole. Qt hides a visible widget when its flags change, so
    // this belongs before the first showing.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kWidth, kHeight);

    Memo5 = new QPlainTextEdit(this);
    Memo5->setObjectName(QStringLiteral("Memo5"));
    Memo5->setGeometry(0, 0, kWidth, kHeight - kPanelHeight);
    Memo5->setReadOnly(true);
    Memo5->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    Memo5->setFont(arial);
    // A copy of the palette: the new colours take effect only with setPalette below. Base is the
    // background behind the text, here the one the theme gives its tool tips.
    QPalette colours = Memo5->palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, Qt::black);
    Memo5->setPalette(colours);
    Memo5->setPlainText(formatsText());

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Starts at 424, exactly where the text box ends; both positions follow from kPanelHeight.
    Panel1->setGeometry(0, kHeight - kPanelHeight, kWidth, kPanelHeight);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);

    Button1 = new QPushButton(QStringLiteral("Okay"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(592, 8, 83, 25);
    // Enter presses this button, so the box can be closed from the keyboard.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    platform::ui::centreOnScreen(*this);
}

TFormImportFormat::~TFormImportFormat()
{
    // Cleared only while it still points here: with two boxes alive, destroying the older one must
    // leave the pointer to the newer.
    if (FormImportFormat == this)
        FormImportFormat = nullptr;
}

void TFormImportFormat::Button1Click()
{
    // Ends a modal run with the result Accepted; Escape ends it with Rejected.
    accept();
}

// The text is written out by hand and not derived from the import code, so a change to a file
// layout has to be repeated here.
QString TFormImportFormat::formatsText()
{
    // One rule of 90 dashes, reused between the sections.
    const QString dashes(90, QLatin1Char('-'));
    // Each sample record and the lines explaining it must be kept in step. In the earnings and
    // deductions samples the employee's number comes first, so item n is field n + 1: the empty
    // sixth field of the first sample is earning 5. The special record has 14 fields, as many as
    // its headings once the two heading lines are joined. Its order differs: fields 9 and 10, 5
    // and 20, give 25 for earning 9, fields 12 and 13 go back to earnings 4 and 5, and the closing
    // 150 is stored as -150.
    const QStringList lines = {
        QStringLiteral("This box shows the format of the import and export files."),
        dashes,
        QStringLiteral("1. The file is a plain text file."),
        QStringLiteral("2. Each line of the file is one record."),
        QStringLiteral("3. The fields of a record are separated by commas."),
        QStringLiteral("4. A field may not hold a comma."),
        QStringLiteral("5. The last field of a record is not followed by a comma."),
        QStringLiteral("6. There are no blank lines between the records."),
        dashes,
        QStringLiteral("Import Earnings"),
        QString(),
        QStringLiteral("104,8.5,3,1,4,,0,7,8,9,10"),
        QStringLiteral("105,6,6,7,7,5,6,7,8,8,5"),
        QString(),
        QStringLiteral("104 = the employee's number"),
        QStringLiteral("8.5 = the normal working hours, the quantity of earning 1"),
        QStringLiteral("3 = overtime at rate 1.5, the new quantity of earning 2"),
        QStringLiteral("1 = overtime at rate 2.0, the new quantity of earning 3"),
        QStringLiteral("4 = the new quantity of earning 4"),
        QStringLiteral("(empty) = the quantity of earning 5 that the payroll holds is kept"),
        QStringLiteral("0 = the quantity of earning 6 is replaced with zero"),
        QStringLiteral("7 = the new quantity of earning 7"),
        QStringLiteral("8 = the new quantity of earning 8"),
        QStringLiteral("9 = the new quantity of earning 9"),
        QStringLiteral("10 = the new quantity of earning 10"),
        dashes,
        QStringLiteral("Import Deductions"),
        QString(),
        QStringLiteral("104,104.12,30,25.24,254,,0,54,58,5,68"),
        QString(),
        QStringLiteral("104 = the employee's number"),
        QStringLiteral("104.12 = the new amount of deduction 1"),
        QStringLiteral("30 = the new amount of deduction 2"),
        QStringLiteral("25.24 = the new amount of deduction 3"),
        QStringLiteral("254 = the new amount of deduction 4"),
        QStringLiteral("(empty) = the amount of deduction 5 that the payroll holds is kept"),
        QStringLiteral("0 = the amount of deduction 6 is replaced with zero"),
        QStringLiteral("54 = the new amount of deduction 7"),
        QStringLiteral("58 = the new amount of deduction 8"),
        QStringLiteral("5 = the new amount of deduction 9"),
        QStringLiteral("68 = the new amount of deduction 10"),
        dashes,
        QStringLiteral("Special Import Format"),
        QString(),
        QStringLiteral("The first record holds the descriptions (shown on two lines here, one record in the "
                       "file):"),
        QStringLiteral("Company,Employee,Wage,Overtime 1.5,Overtime 2.0,Lemons,Navels,G-Fruit,Midknight "
                       "pick,Nadorcott pick,N/S "),
        QStringLiteral("Allowance,Bonus,Leave Pay, Savings Payout"),
        QStringLiteral("The second record holds a second description or is empty."),
        QStringLiteral("The third and later records hold the data:"),
        QStringLiteral("Korvel Lone,1,22.2,33.3,44.4,15,10,5,5,20,30,16,18,150"),
        QString(),
        QStringLiteral("Korvel Lone = the company name"),
        QStringLiteral("1 = the employee's number"),
        QStringLiteral("22.2 = the new tariff of earning 1"),
        QStringLiteral("33.3 = the new tariff of earning 2"),
        QStringLiteral("44.4 = the new tariff of earning 3"),
        QStringLiteral("15 = the new tariff of earning 6"),
        QStringLiteral("10 = the new tariff of earning 7"),
        QStringLiteral("5 = the new tariff of earning 8"),
        QStringLiteral("5 and 20 = added together into the new tariff of earning 9"),
        QStringLiteral("30 = the new tariff of earning 10"),
        QStringLiteral("16 = the new tariff of earning 4"),
        QStringLiteral("18 = the new tariff of earning 5"),
        QStringLiteral("150 = the new amount of deduction 9, stored with its sign reversed"),
    };
    // The line feed goes between the entries, with none after the last; setPlainText turns each
    // into a new paragraph.
    return lines.join(QLatin1Char('\n'));
}
