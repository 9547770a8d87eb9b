#include "attendance/forms/ImportFormatForm3800P.h"

#include "platform/ui/Window.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 420;
constexpr int kPanelHeight = 41;

} // namespace

TFormImportFormatForm3800P::TFormImportFormatForm3800P(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportFormatForm3800P"));
    setWindowTitle(QStringLiteral("Import Format"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kWidth, kHeight);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(0, 0, kWidth, kHeight - kPanelHeight);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    Memo1->setFont(arial);
    QPalette colours = Memo1->palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(colours);
    Memo1->setPlainText(formatLines().join(QLatin1Char('\n')));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, kHeight - kPanelHeight, kWidth, kPanelHeight);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);

    CloseButton = new QPushButton(QStringLiteral("Close"), Panel1);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setGeometry(kWidth - 95, 8, 83, 25);
    CloseButton->setDefault(true);
    connect(CloseButton, &QPushButton::clicked, this, [this] { CloseClick(); });

    platform::ui::centreOnScreen(*this);
}

TFormImportFormatForm3800P::~TFormImportFormatForm3800P() = default;

void TFormImportFormatForm3800P::CloseClick()
{
    accept();
}

QStringList TFormImportFormatForm3800P::formatLines()
{
    return {
        QStringLiteral("This InfoBox shows the format of the import and export files."),
        QStringLiteral("1. The file must be plain text.  2. Each line represents one record  3. Each "),
        QStringLiteral("field in a record must be seperated with a comma 4. The Fields itself must "),
        QStringLiteral("not contain a comma  5. The last field should not be followed by a comma  "),
        QStringLiteral("6. Do not put spaces between the lines"),
        QString(108, QLatin1Char('-')),
        QStringLiteral("CSV Import"),
        QStringLiteral("File Exaple :"),
        QStringLiteral("2023/01/01,06:08:52,1,101,Tavo,101,User"),
        QString(),
        QStringLiteral("First Record :"),
        QStringLiteral("2023/01/01 = Clock Date"),
        QStringLiteral("06:08:52 = Clock Time"),
        QStringLiteral("1 = Terminal Id"),
        QStringLiteral("101 = User Id"),
        QStringLiteral("Tavo = Employee Name"),
        QStringLiteral("101 = Employee ID"),
        QStringLiteral("User = Class (Type of User)"),
    };
}
