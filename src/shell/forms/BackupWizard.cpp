// The backup wizard's window: its picture, its pages and its buttons.

#include "shell/forms/BackupWizard.h"

#include "platform/core/Paths.h"
#include "platform/ui/Window.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPageWidth = 440;

QLabel *label(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

QWidget *page(const char *name, QStackedWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    parent->addWidget(w);
    return w;
}

QVBoxLayout *column(QWidget *w)
{
    return static_cast<QVBoxLayout *>(w->layout());
}

// A tall panel with the drive symbol, drawn rather than shipped.
QPixmap picture(const QStyle &style)
{
    QPixmap pixmap(120, 300);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, pixmap.height());
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    gradient.setColorAt(1, QColor(0x9d, 0xc3, 0xe6));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect driveBox((pixmap.width() - 64) / 2, 40, 64, 64);
    painter.drawPixmap(driveBox, style.standardIcon(QStyle::SP_DriveHDIcon).pixmap(64, 64));
    const QRect diskBox((pixmap.width() - 48) / 2, 140, 48, 48);
    painter.drawPixmap(diskBox, style.standardIcon(QStyle::SP_DialogSaveButton).pixmap(48, 48));
    return pixmap;
}

} // namespace

TBackupForm::TBackupForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BackupForm"));
    platform::ui::setCaption(*this, QStringLiteral("Backup/Restore"));
    programFolder_ = platform::core::programFolder();
    homeFolder_ = platform::core::homeFolder();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    auto *body = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(picture(*style()));
    Image1->setAlignment(Qt::AlignTop);
    body->addWidget(Image1);
    NB = new QStackedWidget(this);
    NB->setObjectName(QStringLiteral("NB"));
    NB->setFixedWidth(kPageWidth);
    body->addWidget(NB);
    outer->addLayout(body);

    buildPages();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    TerugButton = new QPushButton(QStringLiteral("Go Back"), this);
    TerugButton->setObjectName(QStringLiteral("TerugButton"));
    TerugButton->setEnabled(false);
    VoortButton = new QPushButton(QStringLiteral("Next"), this);
    VoortButton->setObjectName(QStringLiteral("VoortButton"));
    VoortButton->setDefault(true);
    BitBtn3 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    for (QPushButton *b : {TerugButton, VoortButton, BitBtn3}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    VoortButton->setDefault(true);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(VoortButton, &QPushButton::clicked, this, &TBackupForm::VoortButtonClick);
    connect(TerugButton, &QPushButton::clicked, this, &TBackupForm::TerugButtonClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TBackupForm::BitBtn3Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TBackupForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TBackupForm::SpeedButton2Click);
    connect(HerwinCheck, &QRadioButton::toggled, Label13, &QLabel::setVisible);
    connect(HDD2check, &QRadioButton::toggled, DiskList, &QListWidget::setEnabled);

    ListPayrollFolders();
    ListDrives();
    DiskList->setEnabled(false);
    NB->setCurrentWidget(StartPage);
    platform::ui::centreOnScreen(*this);
}

void TBackupForm::buildPages()
{
    StartPage = page("StartPage", NB);
    column(StartPage)->addWidget(
        label(QStringLiteral("This assistant will help you back up or restore Korvel Lone files."), StartPage,
              "Label1"));
    column(StartPage)->addWidget(
        label(QStringLiteral("Click 'Next' to get started ..."), StartPage, "Label2"));
    SpeedButton1 = new QToolButton(StartPage);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Tutorial on how to Backup/Restore"));
    SpeedButton2 = new QToolButton(StartPage);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("Tutorial on How to Restore Auto Backups"));
    for (QToolButton *b : {SpeedButton1, SpeedButton2}) {
        b->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        column(StartPage)->addWidget(b);
    }
    column(StartPage)->addStretch();

    KeusePage = page("KeusePage", NB);
    column(KeusePage)->addWidget(
        label(QStringLiteral("Select the task you want to perform"), KeusePage, "Label3"));
    RugsteunCheck = new QRadioButton(QStringLiteral("Backup a payroll"), KeusePage);
    RugsteunCheck->setObjectName(QStringLiteral("RugsteunCheck"));
    RugsteunCheck->setChecked(true);
    HerwinCheck = new QRadioButton(QStringLiteral("Restore a payroll"), KeusePage);
    HerwinCheck->setObjectName(QStringLiteral("HerwinCheck"));
    column(KeusePage)->addWidget(RugsteunCheck);
    column(KeusePage)->addWidget(HerwinCheck);
    column(KeusePage)->addWidget(
        label(QStringLiteral("Each time a payroll is opened it is backed up automatically, as "
                             "<payroll>_autobk_<number>.zip, numbered from 1 to 99 and then from 1 again."),
              KeusePage, "Label12"));
    Label13 = label(
        QStringLiteral("Backups numbered \"_1\" to \"_8\" are previous backups with \"_8\" the oldest."),
        KeusePage, "Label13");
    Label13->setVisible(false);
    column(KeusePage)->addWidget(Label13);
    column(KeusePage)->addStretch();

    StelselPage = page("StelselPage", NB);
    column(StelselPage)
        ->addWidget(label(QStringLiteral("Select the payroll(s) to back up:"), StelselPage, "Label4"));
    StelselList = new QListWidget(StelselPage);
    StelselList->setObjectName(QStringLiteral("StelselList"));
    StelselList->setFixedHeight(200);
    column(StelselPage)->addWidget(StelselList);
    column(StelselPage)->addStretch();

    WaarPage = page("WaarPage", NB);
    column(WaarPage)->addWidget(
        label(QStringLiteral("Select the destination where the backup should be stored or "
                             "from where it should be restored:"),
              WaarPage, "Label5"));
    HddCheck = new QRadioButton(QStringLiteral("Korvel Lone installation directory"), WaarPage);
    HddCheck->setObjectName(QStringLiteral("HddCheck"));
    HddCheck->setChecked(true);
    HDD2check = new QRadioButton(QStringLiteral("Flash Drive or Netwerk HDD "), WaarPage);
    HDD2check->setObjectName(QStringLiteral("HDD2check"));
    DiskList = new QListWidget(WaarPage);
    DiskList->setObjectName(QStringLiteral("DiskList"));
    DiskList->setFixedHeight(150);
    column(WaarPage)->addWidget(HddCheck);
    column(WaarPage)->addWidget(HDD2check);
    column(WaarPage)->addWidget(DiskList);
    column(WaarPage)->addStretch();

    BackupPage = page("BackupPage", NB);
    column(BackupPage)
        ->addWidget(
            label(QStringLiteral("All necessary information has been obtained and the backup can start now."),
                  BackupPage, "Label6"));
    column(BackupPage)
        ->addWidget(label(QStringLiteral("Make sure there is a Flash Drive or clean stiffy in the "
                                         "computer if you have chosen to back up on one."),
                          BackupPage, "Label7"));
    column(BackupPage)->addWidget(label(QStringLiteral("Then click 'Finish'"), BackupPage, "Label8"));
    column(BackupPage)->addStretch();

    BackupsPage = page("BackupsPage", NB);
    column(BackupsPage)
        ->addWidget(label(QStringLiteral("Select the payroll to be restored:"), BackupsPage, "Label9"));
    BackupList = new QTreeWidget(BackupsPage);
    BackupList->setObjectName(QStringLiteral("BackupList"));
    BackupList->setHeaderLabels({QStringLiteral("Payroll"), QStringLiteral("Last Backup")});
    BackupList->setRootIsDecorated(false);
    BackupList->setFixedHeight(200);
    BackupList->header()->resizeSection(0, 220);
    BackupList->setSortingEnabled(true);
    BackupList->sortByColumn(0, Qt::AscendingOrder);
    column(BackupsPage)->addWidget(BackupList);
    column(BackupsPage)->addStretch();

    RestorePage = page("RestorePage", NB);
    column(RestorePage)
        ->addWidget(label(QStringLiteral("All necessary information has been obtained and the "
                                         "restoring process can now begin."),
                          RestorePage, "Label10"));
    column(RestorePage)
        ->addWidget(label(
            QStringLiteral("Make sure that the previous backed up payroll is available on the computer."),
            RestorePage, "Label11"));
    column(RestorePage)->addWidget(label(QStringLiteral("Then click 'Finish'"), RestorePage, "Label14"));
    column(RestorePage)->addStretch();

    StuurEpos = page("StuurEpos", NB);
    column(StuurEpos)->addWidget(
        label(QStringLiteral("Fill in the fields below before sending the customized backup "
                             "to Korvel Lone SUPPORT by email."),
              StuurEpos, "Label15"));
    column(StuurEpos)->addWidget(label(QStringLiteral("Name of Sender :"), StuurEpos, "Label16"));
    Edit1 = new QLineEdit(StuurEpos);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    column(StuurEpos)->addWidget(Edit1);
    column(StuurEpos)->addWidget(
        label(QStringLiteral("Provide brief description of error or problem  (may not be empty)"), StuurEpos,
              "Label17"));
    Memo1 = new QPlainTextEdit(StuurEpos);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFixedHeight(110);
    column(StuurEpos)->addWidget(Memo1);
    column(StuurEpos)->addStretch();

    EposBoodskap = page("EposBoodskap", NB);
    auto *sent = label(QStringLiteral("THE EMAIL IS WAS SENT"), EposBoodskap, "Label18");
    QFont bold = sent->font();
    bold.setBold(true);
    sent->setFont(bold);
    column(EposBoodskap)->addWidget(sent);
    column(EposBoodskap)
        ->addWidget(label(
            QStringLiteral("In the event of an error message being received that the email was not sent, you "
                           "should try again later, or bring it to the attention of Korvel Lone."),
            EposBoodskap, "Label19"));
    column(EposBoodskap)->addStretch();
}
