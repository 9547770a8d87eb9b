/*
 * Builds the main window in code and switches its client area between the start screen and the
 * payroll screen. The constructor creates the panels, menus and status bar, connects them to their
 * commands, and only then lets FormCreate reset the shared state, since the setters used there
 * write to status labels that must already exist. The open payroll and the user are held in
 * data::shellState, with the status bar as their display, so changes have to go through SetStelsel
 * and SetGebruiker to keep the two in step. Commands reach their methods through runCommand, which
 * turns exceptions into a message.
 */
#include "shell/forms/Main.h"

#include "data/logic/SharedState.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/ui/Language.h"
#include "platform/ui/Window.h"
#include "shell/logic/CommandLine.h"
#include "shell/logic/Release.h"

// Starts out null, so code that can run before it is assigned has to allow for that.
TMainForm *MainForm = nullptr;

namespace {

// Both screens share one width; only the height changes when setScreenSize switches between them.
constexpr int FormWidth = 1020;
constexpr int PayrollHeight = 730;
constexpr int StartScreenHeight = 405;

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // By default a QLabel guesses whether its text is rich text. Forcing plain text makes a
    // payroll name or hint containing something like <b> appear exactly as typed.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *commandButton(const char *name, const QString &caption, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Qt sends the status tip as an event when the mouse enters the button; TMainForm::event puts
    // it in status panel 0.
    button->setStatusTip(hint);
    button->setMinimumHeight(34);
    return button;
}

// A label that reads as a link and reports a click; its text is never interpreted.
QLabel *linkLabel(const char *name, const QString &text, QWidget *parent)
{
    // QLabel has no clicked signal. The caller has to install the window as event filter on the
    // result, and eventFilter must know the label by its member pointer; otherwise it only looks
    // like a link.
    auto *label = plainLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setCursor(Qt::PointingHandCursor);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 200));
    label->setPalette(palette);
    return label;
}

} // namespace

TMainForm::TMainForm(QWidget *parent) : TMainForm(QCoreApplication::arguments(), parent) {}

// CustomizeWindowHint turns off the default title bar set, so only the hints listed here apply.
// The maximize button is left out, which suits a window whose size is always fixed by
// setScreenSize.
TMainForm::TMainForm(const QStringList &commandLine, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(shell::ApplicationTitle);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto *clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    setCentralWidget(client);

    // The three panels must exist before they are added below. They are created with the window as
    // parent, and the layout then moves them under the client widget.
    buildTitlePanel();
    buildStartScreen();
    buildPayrollScreen();
    clientLayout->addWidget(TitlePanel);
    // Both screens have the same stretch, but a hidden widget takes no room in a layout. Whichever
    // one is visible therefore fills everything under the title panel.
    clientLayout->addWidget(MainPanel, 1);
    clientLayout->addWidget(ButtonPanel, 1);
    buildMenus();
    buildStatusBar();
    // Has to follow the build methods: it connects the menu actions and buttons through their
    // members and looks others up by object name.
    connectCommands();

    // Comes after buildStatusBar because SetStelsel and SetGebruiker write to StatusPanel without
    // testing for null.
    FormCreate(commandLine);

    // The label was created empty; its text is the same setting that Label12Click opens.
    Label12->setText(links().homePage);
    // Centring comes after FormCreate has set the size, so it works with the 1020 by 730 window.
    platform::ui::centreOnScreen(*this);
}

void TMainForm::buildTitlePanel()
{
    TitlePanel = new QFrame(this);
    TitlePanel->setObjectName(QStringLiteral("TitlePanel"));
    TitlePanel->setFixedHeight(109);
    TitlePanel->setFrameShape(QFrame::Panel);
    TitlePanel->setFrameShadow(QFrame::Raised);
    TitlePanel->setAutoFillBackground(true);
    QPalette palette = TitlePanel->palette();
    // The tooltip colours are copied into the roles a panel paints with. The background shows only
    // because autoFillBackground is on, and child labels take the text colour unless they set
    // their own, as the picture does below.
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
    TitlePanel->setPalette(palette);

    auto *layout = new QHBoxLayout(TitlePanel);
    layout->setContentsMargins(16, 8, 16, 8);

    // The title picture: the program's name set in large type.
    auto *picture = plainLabel(shell::ApplicationTitle, TitlePanel);
    picture->setObjectName(QStringLiteral("Image1"));
    QFont pictureFont(QStringLiteral("DejaVu Sans"));
    pictureFont.setPixelSize(52);
    pictureFont.setBold(true);
    pictureFont.setItalic(true);
    picture->setFont(pictureFont);
    QPalette picturePalette = picture->palette();
    picturePalette.setColor(QPalette::WindowText, QColor(0, 70, 140));
    picture->setPalette(picturePalette);
    layout->addWidget(picture, 0, Qt::AlignVCenter);
    // The stretch takes up the spare width and pushes the release and the update link to the right
    // edge.
    layout->addStretch(1);

    auto *right = new QVBoxLayout;
    Label17 = plainLabel(shell::Release, TitlePanel);
    Label17->setObjectName(QStringLiteral("Label17"));
    QFont releaseFont = Label17->font();
    releaseFont.setPixelSize(20);
    releaseFont.setBold(true);
    Label17->setFont(releaseFont);
    Label17->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label11 = linkLabel("Label11", QStringLiteral("Check for Updates"), TitlePanel);
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Routes the label's mouse events through eventFilter, which runs Label11Click on a
    // left-button release.
    Label11->installEventFilter(this);
    right->addWidget(Label17);
    right->addWidget(Label11);
    layout->addLayout(right);
}

void TMainForm::buildStartScreen()
{
    MainPanel = new QFrame(this);
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    auto *layout = new QVBoxLayout(MainPanel);
    layout->setContentsMargins(12, 10, 12, 6);
    layout->setSpacing(4);

    // The ampersand in a caption underlines the next letter and makes it the Alt shortcut, so a
    // new caption on this screen should not reuse a letter. The captions are English and the
    // status hints Afrikaans.
    BitBtn3 = commandButton("BitBtn3", QStringLiteral("&Select a payroll to work in"),
                            QStringLiteral("Kies 'n stelsel om in te werk"), MainPanel);
    BitBtn2 = commandButton("BitBtn2", QStringLiteral("C&reate a new payroll"),
                            QStringLiteral("Skep 'n nuwe stelsel"), MainPanel);
    BitBtn5 = commandButton("BitBtn5", QStringLiteral("&Rebuild corrupt data"),
                            QStringLiteral("Herstel korrupte tabelle"), MainPanel);
    BitBtn6 = commandButton("BitBtn6", QStringLiteral("&Backup / Restore "),
                            QStringLiteral("Maak 'n rugsteun of herstel 'n stelsel"), MainPanel);
    BitBtn7 = commandButton("BitBtn7", QStringLiteral("Close payroll and E&xit "),
                            QStringLiteral("Sluit die stelsel en verlaat die program"), MainPanel);
    BitBtn4 = commandButton("BitBtn4", QStringLiteral("&Delete a payroll "),
                            QStringLiteral("Vee 'n stelsel uit"), MainPanel);
    BitBtn8 = commandButton("BitBtn8", QStringLiteral("&Fix key violation errors"),
                            QStringLiteral("Herstel sleutelfoute in die tabelle"), MainPanel);
    BitBtn9 = commandButton("BitBtn9", QStringLiteral("Backup Help"),
                            QStringLiteral("Hulp met rugsteun en herstel"), MainPanel);
    // These three wait for the start-up sequence. Without a start-up routine, FormShow enables
    // BitBtn3 and leaves the other two disabled.
    BitBtn3->setEnabled(false);
    BitBtn5->setEnabled(false);
    BitBtn6->setEnabled(false);

    auto *buttons = new QGridLayout;
    buttons->setHorizontalSpacing(10);
    buttons->setVerticalSpacing(6);
    // The grid order matches the order in which the buttons were created. Qt's default Tab order
    // follows creation, so the focus moves along the first row and then the second; reordering one
    // without the other would make it jump.
    const QPushButton *rows[2][4] = {{BitBtn3, BitBtn2, BitBtn5, BitBtn6},
                                     {BitBtn7, BitBtn4, BitBtn8, BitBtn9}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column)
            buttons->addWidget(const_cast<QPushButton *>(rows[row][column]), row, column);
    layout->addLayout(buttons);

    auto *note =
        plainLabel(QStringLiteral("We would like to hear your suggestions for making the program better: "
                                  "use the Feedback menu."),
                   MainPanel);
    note->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(note);

    // This is the text shown until the start-up sequence replaces it.
    Label10 = plainLabel(QStringLiteral("CHECKING FOR UPDATES, PLEASE WAIT ...."), MainPanel);
    Label10->setObjectName(QStringLiteral("Label10"));
    QFont statusFont = Label10->font();
    statusFont.setBold(true);
    Label10->setFont(statusFont);
    layout->addWidget(Label10);

    auto *messageRow = new QHBoxLayout;
    auto *messageCaption = plainLabel(QStringLiteral("MESSAGE RECEIVED :"), MainPanel);
    messageCaption->setObjectName(QStringLiteral("Label5"));
    Edit1 = new QLineEdit(MainPanel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    messageRow->addWidget(messageCaption);
    messageRow->addWidget(Edit1, 1);
    layout->addLayout(messageRow);

    auto *bottom = new QHBoxLayout;
    // Created without text; the constructor fills it in once the settings have been read.
    Label12 = linkLabel("Label12", QString(), MainPanel);
    Label12->installEventFilter(this);
    bottom->addWidget(Label12, 0, Qt::AlignVCenter);
    bottom->addStretch(1);
    auto *farmPanel = new QFrame(MainPanel);
    farmPanel->setObjectName(QStringLiteral("Panel2"));
    farmPanel->setFrameShape(QFrame::StyledPanel);
    farmPanel->setFrameShadow(QFrame::Sunken);
    auto *farmLayout = new QVBoxLayout(farmPanel);
    farmLayout->setContentsMargins(8, 2, 8, 2);
    auto *farmText =
        plainLabel(QStringLiteral("KorvelBoer: farm management for orchards, products and activities,\n"
                                  "with labour costing from this payroll."),
                   farmPanel);
    farmText->setObjectName(QStringLiteral("Label13"));
    farmLayout->addWidget(farmText);
    bottom->addWidget(farmPanel);
    layout->addLayout(bottom);
    // Spare height collects here, keeping the rows above together at the top.
    layout->addStretch(1);
}

void TMainForm::buildPayrollScreen()
{
    ButtonPanel = new QFrame(this);
    ButtonPanel->setObjectName(QStringLiteral("ButtonPanel"));
    auto *layout = new QHBoxLayout(ButtonPanel);
    layout->setContentsMargins(12, 10, 12, 6);
    layout->setSpacing(16);

    auto *left = new QVBoxLayout;
    left->setSpacing(3);
    auto *openedRow = new QHBoxLayout;
    auto *openedCaption = plainLabel(QStringLiteral("Payroll opened :"), ButtonPanel);
    openedCaption->setObjectName(QStringLiteral("Label2"));
    // Filled by showPayrollScreen each time a payroll is shown.
    StaticText1 = plainLabel(QString(), ButtonPanel);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StaticText1->setMinimumWidth(200);
    openedRow->addWidget(openedCaption);
    openedRow->addWidget(StaticText1, 1);
    left->addLayout(openedRow);

    // The payroll's functions, top to bottom; "Reports" pops up the report menu.
    struct Command
    {
        const char *name;
        const char *caption;
    };
    // The first column becomes the object name, which is how the rest of the class finds these
    // buttons, as no member keeps them. The hiding loop below uses the result of findChild without
    // a null test, and connectCommands looks up SpeedButton4 and SpeedButton5, so a name changed
    // here has to change there too. The order is the order on screen.
    static const Command commands[] = {
        {"ByvoegButton", "&Enrolment + Personal Data"},
        {"SpeedButton9", "&Process Clock Data"},
        {"LoneButton", "&Wage Run + Dismissals"},
        {"IRP5Button", "&UIF Declaration"},
        {"SpeedButton7", "Monthly ETI"},
        {"SpeedButton6", "Export to Excel"},
        {"SpeedButton4", "Reports"},
        {"SpeedButton10", "&IRP5 / IT3a Submissions"},
        {"JaarafsluitButton", "&Year End"},
        {"OpstelButton", "Company &Information"},
        {"WagwoordButton", "&Change Passwords"},
        {"SpeedButton5", "&Back to MAIN MENU"},
        {"UreButton", "Ure"},
        {"RegisterButton", "Register"},
        {"ToedelingButton", "Toedeling"},
    };
    for (const Command &command : commands) {
        auto *button = new QPushButton(QString::fromUtf8(command.caption), ButtonPanel);
        button->setObjectName(QLatin1String(command.name));
        button->setMinimumWidth(300);
        button->setMinimumHeight(36);
        left->addWidget(button);
    }
    // Built hidden: the hand-kept registers and the labour allocation are reached through the
    // pay sheet.
    for (const char *hidden : {"UreButton", "RegisterButton", "ToedelingButton"})
        ButtonPanel->findChild<QPushButton *>(QLatin1String(hidden))->hide();
    // Keeps the buttons packed at the top instead of spreading over the height.
    left->addStretch(1);
    layout->addLayout(left);

    auto *right = new QVBoxLayout;
    auto *notificationsCaption = plainLabel(QStringLiteral("NOTIFICATIONS"), ButtonPanel);
    notificationsCaption->setObjectName(QStringLiteral("Label14"));
    Memo1 = new QPlainTextEdit(ButtonPanel);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    right->addWidget(notificationsCaption);
    right->addWidget(Memo1, 1);
    layout->addLayout(right, 1);

    // An explicit hide, so showing the window does not show this panel along with its other
    // children. The start screen is thus the first one visible, until showPayrollScreen swaps
    // them.
    ButtonPanel->hide();
}

void TMainForm::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));

    // The report items; the payroll screen's "Reports" button pops up the same list.
    static const char *const reportItems[][2] = {
        {"MainSummary", "Main Summary"},
        {"SummaryperEmployee", "Summary per Employee"},
        {"DetailedEmployeereport", "Detailed Employee report"},
        {"SummaryperAccount", "Summary per Account"},
        {"Daysandhoursworked", "Days and hours worked"},
        {"Determin", "Determine sick leave"},
        {"PrintingofAttendanceRegisters", "Attendance Registers"},
    };
    Reports1 = menuBar()->addMenu(QStringLiteral("Reports"));
    Reports1->setObjectName(QStringLiteral("Reports1"));
    // The popup is a separate menu with its own actions, because the menu bar's list is hidden
    // while no payroll is open.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (const auto &item : reportItems) {
        QAction *menuItem = Reports1->addAction(QString::fromUtf8(item[1]));
        // The suffix keeps the twins apart: MainSummary becomes MainSummary1 in the menu bar and
        // MainSummary2 in the popup.
        menuItem->setObjectName(QLatin1String(item[0]) + QLatin1Char('1'));
        QAction *popupItem = PopupMenu1->addAction(QString::fromUtf8(item[1]));
        popupItem->setObjectName(QLatin1String(item[0]) + QLatin1Char('2'));
        // The popup item only triggers its twin, so a handler connected to the menu bar item
        // serves both. Connecting the popup item to the handler as well would run the report
        // twice.
        connect(popupItem, &QAction::triggered, menuItem, &QAction::trigger);
    }
    // Hidden until showPayrollScreen turns it on; showStartScreen hides it again. Hiding the
    // menu's action removes the title from the bar while the items in it can still be triggered by
    // code.
    Reports1->menuAction()->setVisible(false);

    // Never shown: the labour allocation is reached through the pay sheet.
    Finansies1 = menuBar()->addMenu(QStringLiteral("&Finansies"));
    Finansies1->setObjectName(QStringLiteral("Finansies1"));
    Finansies1->addAction(QStringLiteral("&Toedelings"))->setObjectName(QStringLiteral("Toedelings1"));
    Finansies1->menuAction()->setVisible(false);

    // Both are commands of the menu bar itself rather than drop-down lists.
    Blacklist1 = menuBar()->addAction(QStringLiteral("&Black list"));
    Blacklist1->setObjectName(QStringLiteral("Blacklist1"));
    Feedback1 = menuBar()->addAction(QStringLiteral("&Feedback"));
    Feedback1->setObjectName(QStringLiteral("Feedback1"));
}

// The lambdas pass a member pointer to runCommand instead of connecting the method directly,
// because an exception must not travel back through Qt's signal delivery. A new command that can
// throw should be connected the same way.
void TMainForm::connectCommands()
{
    connect(Feedback1, &QAction::triggered, this, [this] { runCommand(&TMainForm::Feedback1Click); });
    connect(Blacklist1, &QAction::triggered, this, [this] { runCommand(&TMainForm::Blacklist1Click); });
    connectPayrollCommands();

    auto *reportsButton = ButtonPanel->findChild<QPushButton *>(QStringLiteral("SpeedButton4"));
    // popup returns at once and the chosen item arrives later through its own signal. The menu
    // opens at the mouse position, even when the button was pressed from the keyboard.
    connect(reportsButton, &QPushButton::clicked, this, [this] { PopupMenu1->popup(QCursor::pos()); });
    auto *backButton = ButtonPanel->findChild<QPushButton *>(QStringLiteral("SpeedButton5"));
    // Going back to the main menu is the same as closing the payroll; ClosePayroll1Click ends by
    // showing the start screen.
    connect(backButton, &QPushButton::clicked, this, [this] { runCommand(&TMainForm::ClosePayroll1Click); });

    connect(BitBtn3, &QPushButton::clicked, this, [this] { runCommand(&TMainForm::BitBtn3Click); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { runCommand(&TMainForm::BitBtn7Click); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { runCommand(&TMainForm::BitBtn2Click); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { runCommand(&TMainForm::BitBtn4Click); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { runCommand(&TMainForm::BitBtn5Click); });
    connect(BitBtn8, &QPushButton::clicked, this, [this] { runCommand(&TMainForm::BitBtn8Click); });
    connect(BitBtn9, &QPushButton::clicked, this, [this] { runCommand(&TMainForm::BitBtn9Click); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { runCommand(&TMainForm::BitBtn6Click); });
}

void TMainForm::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("Status"));
    bar->setSizeGripEnabled(false);
    // The index is also the position from left to right. The widths add up to 630 of the window's
    // 1020 pixels, and because they are fixed, a long hint is cut off rather than pushing the user
    // and payroll panels aside.
    static const int widths[3] = {330, 150, 150};
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = plainLabel(QString(), bar);
        StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanel[i]->setFixedWidth(widths[i]);
        StatusPanel[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(StatusPanel[i]);
    }
}

void TMainForm::FormCreate(const QStringList &commandLine)
{
    // These flags and pointers are shared by the whole process, not owned by the window, so
    // constructing another TMainForm would reset them under the first.
    data::paySheetState.LabourCosting = false;
    data::shellState.GeenFirma = false;
    // The network control directory of BDESession.txt is the data module's to read; our table
    // engine needs no shared control file.
    data::paySheetState.PaySheetOpen = false;
    // The window begins at the payroll height although the start screen is the visible one; the
    // first call of showStartScreen brings it down to 405.
    setScreenSize(PayrollHeight);
    // Clears the shared value and the status panel together, so nothing from an earlier use is
    // left in either.
    SetStelsel(QString());
    SetGebruiker(QString());
    data::employeeState.FormIndiens = nullptr;
    // The same test of the command line decides the English texts of the splash window.
    platform::ui::setEnglish(shell::englishRequested(commandLine));
}

void TMainForm::showStartScreen()
{
    // ClosePayroll1Click comes here even when no payroll was open, so the panels may already be in
    // this state; hiding and showing them again changes nothing.
    ButtonPanel->hide();
    MainPanel->show();
    Reports1->menuAction()->setVisible(false);

    // Never shown: the labour allocation is reached through the pay sheet.
    Finansies1 = menuBar()->addMenu(QStringLiteral("&Finansies"));
    Finansies1->setObjectName(QStringLiteral("Finansies1"));
    Finansies1->addAction(QStringLiteral("&Toedelings"))->setObjectName(QStringLiteral("Toedelings1"));
    Finansies1->menuAction()->setVisible(false);
    // Clears the shared name as well as the status panel, so Stelsel() is empty whenever the start
    // screen has been shown this way. StaticText1 keeps its old text, but it sits on the hidden
    // panel and is overwritten before that panel is shown again.
    SetStelsel(QString());
    setScreenSize(StartScreenHeight);
}

void TMainForm::showPayrollScreen(const QString &payrollName)
{
    // Only the shared name and the display change here; no table is opened. The name goes to two
    // places, the status bar through SetStelsel and StaticText1 directly.
    SetStelsel(payrollName);
    StaticText1->setText(payrollName);
    ButtonPanel->show();
    MainPanel->hide();
    Reports1->menuAction()->setVisible(true);
    setScreenSize(PayrollHeight);
}

void TMainForm::setScreenSize(int height)
{
    // Sets the minimum and maximum size together, so the user cannot resize the window. A later
    // call replaces both limits, which is what lets the height go from 730 to 405 and back.
    setFixedSize(FormWidth, height);
}

QString TMainForm::Stelsel() const
{
    // Read from the shared state, not from the label, so a value written there directly is
    // returned even though the status bar does not show it.
    return data::shellState.Stelsel;
}

void TMainForm::SetStelsel(const QString &value)
{
    // Writing data::shellState.Stelsel without this setter would leave the old name in status
    // panel 2.
    data::shellState.Stelsel = value;
    StatusPanel[2]->setText(value);
}

QString TMainForm::Gebruiker() const
{
    return data::shellState.Gebruiker;
}

void TMainForm::SetGebruiker(const QString &value)
{
    // An empty value stands for no user, as after FormCreate and ClosePayroll1Click.
    data::shellState.Gebruiker = value;
    StatusPanel[1]->setText(value);
}

void TMainForm::HintHandler(const QString &hint)
{
    StatusPanel[0]->setText(hint);
}
