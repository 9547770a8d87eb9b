// The personnel admin tabs of the pay-sheet screen, on the employee whose pay sheet is current:
// the stock payslip messages, the letters, the evaluation with its export, the head count and
// department costs, the photo, the clocking program for proof of receipt and the help index.

#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/BstateWidgets.h"

#include "paysheet/logic/AdminTabs.h"
#include "paysheet/logic/ScreenSettings.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Launcher.h"
#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/report/Engine.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/sheet/Spreadsheet.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTabWidget>

using namespace paysheet::widgets;
using platform::ui::handleErrors;
using platform::ui::NavButton;

namespace {

// Shared by the squares on the letter picture and the background of the locked score lists.
const QColor kSilver(0xC0, 0xC0, 0xC0);

// The employee's eleven scores, in the order of ListBox1 to ListBox11.
const char *const kScoreFields[11] = {"Bekwaamheid", "Gedrag",      "Houding",   "Lojaliteit",
                                      "Fisiek",      "Geestes",     "Kwaliteit", "Werktempo",
                                      "Netheid",     "Teenwoordig", "Betroubaar"};

// Adds an empty page to a tab widget. The sheet is created without a parent because addTab takes
// ownership of it.
QWidget *page(QTabWidget *tabs, const QString &name, const QString &caption)
{
    auto *sheet = named(new QWidget, name);
    tabs->addTab(sheet, caption);
    return sheet;
}

// The letter page: a sheet of paper with the previous- and next-letter squares.
QPixmap letterPicture()
{
    // The same size as the LetterPicture label, so a point on the label is the same point in the
    // picture.
    QPixmap picture(735, 372);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // The pen draws on the far edges too, so one is taken off each side: the last column is 734 in
    // a picture 735 wide.
    p.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    // The squares cover x 0 to 24 and 710 to 734, both at y 335 to 359. They are only painted
    // here; letterSquareAt decides what counts as a hit, so the two must be changed together.
    for (int left : {0, 710}) {
        p.fillRect(left, 335, 25, 25, kSilver);
        p.setBrush(Qt::black);
        const bool back = left == 0;
        // The arrow points outwards. On the left the tip is at x 6 and the base at x 18; on the
        // right, with left at 710, the tip is at 729 and the base at 717. The tip's y of 347 lies
        // midway between 339 and 355.
        const QPoint tip(back ? left + 6 : left + 19, 347);
        const QPoint a(back ? left + 18 : left + 7, 339), b(back ? left + 18 : left + 7, 355);
        p.drawPolygon(QPolygon{tip, a, b});
    }
    return picture;
}

// Clicks and the hand cursor over the letter picture's squares.
class LetterSquares : public QObject
{
public:
    // The filter is a child of the label it watches and is deleted with it, so the caller need not
    // keep the pointer.
    LetterSquares(QLabel *picture, std::function<void(QPoint)> click)
        : QObject(picture), picture_(picture), click_(std::move(click))
    {
        // Without tracking, Qt sends move events only while a button is held, and the cursor would
        // not change on a plain hover.
        picture->setMouseTracking(true);
        picture->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != picture_)
            return false;
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            // The cursor uses the same hit test as LetterPictureClick, so the hand appears exactly
            // where a click has an effect.
            picture_->setCursor(paysheet::letterSquareAt(at) == paysheet::LetterSquare::None
                                    ? Qt::ArrowCursor
                                    : Qt::PointingHandCursor);
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Every left click is passed on with its position; whether it hit a square is for the
            // receiver to decide.
            if (mouse->button() == Qt::LeftButton)
                click_(mouse->position().toPoint());
        }
        // False lets the label go on handling the event as usual.
        return false;
    }

private:
    QLabel *picture_;
    std::function<void(QPoint)> click_;
};

// Runs its action on every event of one type that reaches the watched object.
class OnEvent : public QObject
{
public:
    // Owned by the watched object, like LetterSquares, so it can be created and left alone.
    OnEvent(QObject *watched, QEvent::Type type, std::function<void()> action)
        : QObject(watched), type_(type), action_(std::move(action))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == type_)
            action_();
        // The event is observed, not consumed: the watched object still receives it after the
        // action has run.
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> action_;
};

// "Vorige briewe": the subjects of the employee's letters, read as the list opens.
class LetterList : public QComboBox
{
public:
    using QComboBox::QComboBox;

    // Fills the list afresh each time it opens, so it follows the current employee and letters
    // written since. The walk uses the same Table57 that the letter page shows, which is why the
    // position is saved and restored.
    void showPopup() override
    {
        // Cleared before the table is tested, so a closed table gives an empty list and not the
        // subjects of an earlier opening.
        clear();
        handleErrors([this] {
            platform::db::Table &letters = Formdata->Table57;
            if (!letters.active())
                return;
            // A letter still being edited is stored first, so that its new subject is in the list
            // and the walk starts with no edit pending.
            if (letters.isEditing())
                letters.post();
            // An invalid value marks an empty table, where there is no position to return to.
            const QVariant current =
                letters.isEmpty() ? QVariant() : letters.fieldByName(QStringLiteral("Nr")).value();
            // Each subject carries its Nr as item data, so two letters with the same subject can
            // still be told apart when one is chosen.
            for (letters.first(); !letters.eof(); letters.next())
                addItem(letters.fieldByName(QStringLiteral("Opskrif")).asString(),
                        letters.fieldByName(QStringLiteral("Nr")).value());
            // Without this the letter page would be left at the end of the table merely because
            // the list was opened.
            if (current.isValid())
                letters.locate({QStringLiteral("Nr")}, {current});
        });
        QComboBox::showPopup();
    }
};

// True just for the answer No, so that callers can use it as a guard that ends the action early.
bool answeredNo(const QString &text)
{
    return platform::ui::ask({.kind = platform::ui::MessageKind::Confirmation,
                              .text = text,
                              .buttons = platform::ui::Buttons::YesNo}) == platform::ui::Answer::No;
}

} // namespace

// Builds the admin pages and connects their handlers. The tab sheets it fills, the score lists and
// data sources such as DataSource5, DataSource12 and DSWerkspan are used without being created
// here, so they must exist before the call.
void TFormbstaat::buildAdminTabs()
{
    TFormdata &dm = *Formdata;
    // The letter's fields and memo share this one source, so they move together whenever Table57
    // changes record.
    DataSource57 = new DataSource(&dm.Table57, this);
    DataSource57->setObjectName(QStringLiteral("DataSource57"));

    // "Boodskappe", a setup page: the stock messages and the message for everyone.
    TabSheet8 = page(PageControl4, QStringLiteral("TabSheet8"), QStringLiteral("Boodskappe"));
    label(TabSheet8, QStringLiteral("Label87"),
          QStringLiteral("Voorbeelde : Dankie vir die werk. Gelukkige verjaarsdag, ens."), {12, 12, 600, 18});
    MessagesGrid = named(new platform::ui::DbGrid(TabSheet8), QStringLiteral("DBGrid2"));
    MessagesGrid->setDataSource(DataSource5);
    MessagesGrid->setColumns({{QStringLiteral("Boodskap"), {}, 700}});
    MessagesGrid->setGeometry(12, 36, 740, 300);
    auto *messagesNavigator = named(new platform::ui::DbNavigator(TabSheet8), QStringLiteral("DBNavigator3"));
    // The navigator uses the grid's data source, so its buttons act on the row selected in the
    // grid.
    messagesNavigator->setDataSource(DataSource5);
    messagesNavigator->setVisibleButtons(
        {NavButton::Insert, NavButton::Delete, NavButton::Post, NavButton::Cancel});
    messagesNavigator->setGeometry(12, 344, 104, 26);
    BitBtn9 = button(TabSheet8, QStringLiteral("BitBtn9"), QStringLiteral("Huidige boodskap vir almal"),
                     {130, 344, 220, 26});
    connect(BitBtn9, &QPushButton::clicked, this, [this] { BitBtn9Click(); });

    // "Admin": the letters and the clocking program.
    PageControlAdmin = named(new QTabWidget(TabSheet23), QStringLiteral("PageControl5"));
    PageControlAdmin->setGeometry(4, 4, 1003, 486);
    TabSheet25 = page(PageControlAdmin, QStringLiteral("TabSheet25"), QStringLiteral("Briewe"));
    LetterPicture = named(new QLabel(TabSheet25), QStringLiteral("Image2"));
    LetterPicture->setPixmap(letterPicture());
    // Top-left alignment keeps picture and label coordinates equal, as the hit test on the squares
    // requires.
    LetterPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LetterPicture->setGeometry(8, 8, 735, 372);
    new LetterSquares(LetterPicture, [this](QPoint at) { LetterPictureClick(at); });
    label(LetterPicture, QStringLiteral("Label182"), QStringLiteral("Verwysing"), {40, 20, 90, 18});
    dbEdit(LetterPicture, QStringLiteral("DBEditVerwysing"), DataSource57, QStringLiteral("Verwysing"),
           {134, 18, 110, 22});
    label(LetterPicture, QStringLiteral("Label183"), QStringLiteral("Datum"), {480, 20, 90, 18});
    dbEdit(LetterPicture, QStringLiteral("DBEditDatum"), DataSource57, QStringLiteral("Datum"),
           {574, 18, 110, 22});
    label(LetterPicture, QStringLiteral("Label184"), QStringLiteral("INSAKE:"), {40, 52, 90, 18});
    dbEdit(LetterPicture, QStringLiteral("DBEditOpskrif"), DataSource57, QStringLiteral("Opskrif"),
           {134, 50, 550, 22});
    auto *text = named(new platform::ui::DbMemo(LetterPicture), QStringLiteral("DBMemoBrief"));
    text->setDataSource(DataSource57);
    text->setDataField(QStringLiteral("Brief"));
    // The memo ends at y 326 (82 + 244), above the squares at 335. An edit box lying over a square
    // would take its clicks away from the picture.
    text->setGeometry(40, 82, 644, 244);
    label(TabSheet25, QStringLiteral("Label187"), QStringLiteral("Vorige briewe"), {756, 10, 200, 18});
    auto *previous = named(new LetterList(TabSheet25), QStringLiteral("VorigeBriewe"));
    previous->setGeometry(756, 30, 230, 24);
    connect(previous, &QComboBox::activated, this, [this, previous](int index) {
        handleErrors([&] {
            platform::db::Table &letters = Formdata->Table57;
            // The letter is found by the Nr stored with the item, not by its place in the list.
            if (index >= 0 && letters.active())
                letters.locate({QStringLiteral("Nr")}, {previous->itemData(index)});
        });
    });
    SpeedButton39 =
        button(TabSheet25, QStringLiteral("SpeedButton39"), QStringLiteral("Druk Brief"), {756, 66, 160, 26});
    connect(SpeedButton39, &QPushButton::clicked, this, [this] { SpeedButton39Click(); });

    BiometricSheet = page(PageControlAdmin, QStringLiteral("TabSheet40"),
                          QStringLiteral("Biometriese ontvangserkenning van goedere"));
    ClockingButton = button(BiometricSheet, QStringLiteral("BitBtn51"),
                            QStringLiteral("Start with biometric clocking"), {12, 12, 240, 30});
    connect(ClockingButton, &QPushButton::clicked, this, [this] { ClockingClick(); });

    // "Evaluering": the edit lock, the scores and the export over FIRMA's ranges.
    EvaluationEdit =
        button(TabSheet22, QStringLiteral("BitBtn29"), QStringLiteral("Redigeer"), {846, 362, 76, 26});
    connect(EvaluationEdit, &QPushButton::clicked, this, [this] { EvaluationEditClick(); });
    // The loop number links a list to its score field: i is copied into the handler, which uses it
    // as the index into kScoreFields. The order of EvaluationLists must therefore match that
    // array.
    for (int i = 0; i < 11; ++i) {
        QListWidget *list = EvaluationLists[size_t(i)];
        // The itemClicked signal comes from the mouse, so a row selected by code to show a score
        // does not write to the employee's record.
        connect(list, &QListWidget::itemClicked, this,
                [this, i, list](QListWidgetItem *item) { EvaluationChosen(i, list->row(item)); });
    }
    // The page starts locked. This call also sets the flag and the colours, so it has to come
    // after the lists exist.
    lockEvaluation(true);
    // The export's ranges, under the average in the fourth column.
    auto *range = panel(TabSheet22, QStringLiteral("Panel30"), {758, 394, 240, 88}, false);
    range->setToolTip(QStringLiteral("Opsies vir print"));
    // Each row holds the label's object name, its caption and the company field to edit.
    // EvaluationExcelClick reads the same four fields by name.
    const char *const rangeLabels[4][3] = {{"Label189", "Begin werkspan", "BWspan"},
                                           {"Label190", "Eind werkspan", "EWspan"},
                                           {"Label191", "Begin werker", "BKlok"},
                                           {"Label192", "Eind werker", "EKlok"}};
    for (int i = 0; i < 4; ++i) {
        // Lays the four out two by two: the remainder gives the column and the quotient the row,
        // so i = 3 lands at x 122, y 44.
        const int x = (i % 2) * 122, y = (i / 2) * 44;
        label(range, QString::fromUtf8(rangeLabels[i][0]), QString::fromUtf8(rangeLabels[i][1]),
              {x, y, 118, 18});
        dbEdit(range, QStringLiteral("DBEdit%1").arg(QString::fromUtf8(rangeLabels[i][2])), DataSource1,
               QString::fromUtf8(rangeLabels[i][2]), {x, y + 20, 118, 22});
    }
    EvaluationExcel =
        button(TabSheet22, QStringLiteral("BitBtn30"), QStringLiteral("Excel"), {926, 362, 70, 26});
    connect(EvaluationExcel, &QPushButton::clicked, this, [this] { EvaluationExcelClick(); });
    // Leaving the evaluation page locks it again, so an unlock lasts for one visit. The flag
    // spares the palette work on other page changes.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() != TabSheet22 && evaluationUnlocked)
            lockEvaluation(true);
    });

    // "Statistiek": the head count per work group and the costs per department.
    StatisticsButton = named(new QPushButton(TabSheet10), QStringLiteral("BitBtn22"));
    StatisticsButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    StatisticsButton->setGeometry(12, 12, 40, 32);
    // In a dialog, Enter can press an auto-default button; switched off, the calculation starts
    // only on purpose.
    StatisticsButton->setAutoDefault(false);
    connect(StatisticsButton, &QPushButton::clicked, this, [this] { Bereken1Click(); });
    // Makes one caption with its read-only box on the same line and returns the box, which
    // Bereken1Click fills later.
    const auto count = [this](const char *labelName, const char *caption, const char *edit, int y) {
        label(TabSheet10, QString::fromUtf8(labelName), QString::fromUtf8(caption), {64, y + 2, 150, 18});
        QLineEdit *box = lineEdit(TabSheet10, QString::fromUtf8(edit), {218, y, 70, 22});
        box->setReadOnly(true);
        greyBox(box);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return box;
    };
    MansEdit = count("Label73", "Mans", "Edit44", 12);
    VroueEdit = count("Label74", "Vroue", "Edit45", 40);
    TotalEdit = count("Label75", "Aantal Werknemers", "Edit46", 68);
    DBGrid3 = named(new platform::ui::DbGrid(TabSheet10), QStringLiteral("DBGrid3"));
    DBGrid3->setDataSource(DSWerkspan);
    DBGrid3->setColumns({{QStringLiteral("Werkspan"), {}, 160},
                         {QStringLiteral("Mans"), {}, 70},
                         {QStringLiteral("Vroue"), {}, 70}});
    DBGrid3->setReadOnly(true);
    DBGrid3->setGeometry(12, 100, 340, 360);
    label(TabSheet10, QStringLiteral("Label219"),
          QStringLiteral("Kosteberekening per departement vir huidige periode"), {370, 76, 600, 18});
    // Only created here. Bereken1Click opens the table at the first calculation, so the department
    // grid has nothing to show before that.
    DeptTable = std::make_unique<platform::db::Table>(paysheet::payrollFolder(), QStringLiteral("Dept.db"));
    DeptSource = new DataSource(DeptTable.get(), this);
    DeptSource->setObjectName(QStringLiteral("DataSource10"));
    DBGrid10 = named(new platform::ui::DbGrid(TabSheet10), QStringLiteral("DBGrid10"));
    DBGrid10->setDataSource(DeptSource);
    DBGrid10->setColumns({{QStringLiteral("Departement"), {}, 160},
                          {QStringLiteral("WLede"), QStringLiteral("Lede"), 60},
                          {QStringLiteral("BKoste"), {}, 100},
                          {QStringLiteral("WKoste"), {}, 100},
                          {QStringLiteral("Hoev"), QStringLiteral("Ure gewerk"), 90}});
    DBGrid10->setReadOnly(true);
    DBGrid10->setGeometry(370, 100, 560, 360);

    // "Werknemer" / "Foto": the photo with its right-click menu; PgUp and PgDn step the employees.
    PageControlEmployee = named(new QTabWidget(TabSheet11), QStringLiteral("PageControl6"));
    PageControlEmployee->setGeometry(4, 4, 1003, 486);
    TabSheet29 = page(PageControlEmployee, QStringLiteral("TabSheet29"), QStringLiteral("Foto"));
    auto *photo = named(new platform::ui::DbImage(TabSheet29), QStringLiteral("DBImage1"));
    photo->setDataSource(DataSource12);
    photo->setDataField(QStringLiteral("FotoKlein"));
    photo->setGeometry(12, 12, 240, 300);
    photo->setFrameShape(QFrame::Box);
    // The photo takes the keyboard focus on a click, which it needs for the page keys to reach it.
    photo->setFocusPolicy(Qt::ClickFocus);
    // The load and remove handlers work through this pointer and not through the table's field.
    FotoImage = photo;
    FotoPopup = named(new QMenu(photo), QStringLiteral("PopupMenu1"));
    QAction *load = FotoPopup->addAction(QStringLiteral("Voer nuwe beeld in..."));
    load->setObjectName(QStringLiteral("Voernuwebeeldin1"));
    connect(load, &QAction::triggered, this, [this] { Voernuwebeeldin1Click(); });
    QAction *remove = FotoPopup->addAction(QStringLiteral("Verwyder huidige beeld"));
    remove->setObjectName(QStringLiteral("Verwyderhuidigebeeld1"));
    connect(remove, &QAction::triggered, this, [this] { Verwyderhuidigebeeld1Click(); });
    // With this policy Qt reports the right click as a signal. The position arrives in the photo's
    // coordinates and popup wants screen coordinates, hence the mapping.
    photo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(photo, &QWidget::customContextMenuRequested, this,
            [this, photo](const QPoint &at) { FotoPopup->popup(photo->mapToGlobal(at)); });
    stepWithPageKeys(photo);

    // The tutorials tab: the help index.
    HelpIndexLabel = label(TabSheet2, QStringLiteral("Label250"), QStringLiteral("Korvel Lone - Help Index"),
                           {12, 12, 300, 20});
    // Font and palette are changed as copies and take effect only when set back on the label.
    QFont link = HelpIndexLabel->font();
    link.setUnderline(true);
    HelpIndexLabel->setFont(link);
    QPalette blue = HelpIndexLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    HelpIndexLabel->setPalette(blue);
    HelpIndexLabel->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal, so the release of the mouse button over it serves as the
    // click.
    new OnEvent(HelpIndexLabel, QEvent::MouseButtonRelease, [this] { HelpIndexClick(); });
}

// Copies the current stock message to Koevert_boodskap in each record that Table16 presents, once
// the user has confirmed.
void TFormbstaat::BitBtn9Click()
{
    TFormdata &dm = *Formdata;
    handleErrors([&] {
        // Read once, before the walk. With no stock messages it is empty, and the run then clears
        // the message of every record it visits.
        const QString message =
            dm.Table5.isEmpty() ? QString() : dm.Table5.fieldByName(QStringLiteral("Boodskap")).asString();
        platform::db::Table &sheet = dm.Table16;
        ProgressBar1->setRange(0, sheet.recordCount());
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        // Hides the progress bar on each way out, including the answer No just below and an
        // exception in the loop.
        struct Hide
        {
            QWidget *bar;
            ~Hide() { bar->hide(); }
        } hide{ProgressBar1};
        if (answeredNo(QStringLiteral("Gee vir alle persone die huidige boodskap?")))
            return;
        // Records are stored one by one, so after an error half way the earlier ones keep the new
        // message.
        for (sheet.first(); !sheet.eof(); sheet.next()) {
            ProgressBar1->stepIt();
            sheet.edit();
            sheet.fieldByName(QStringLiteral("Koevert_boodskap")).setAsString(message);
            sheet.post();
        }
        // The loop leaves Table16 past its end; going back to the start gives the screen a current
        // record again.
        sheet.first();
    });
}

// Steps through the employee's letters. The forward square also serves to add a letter: pressed on
// the last one, it makes a new one.
void TFormbstaat::LetterPictureClick(QPoint at)
{
    const paysheet::LetterSquare square = paysheet::letterSquareAt(at);
    if (square == paysheet::LetterSquare::None)
        return;
    handleErrors([square] {
        TFormdata &dm = *Formdata;
        platform::db::Table &letters = dm.Table57;
        // Without an employee record there is nobody to write a letter for, so the squares do
        // nothing.
        if (!letters.active() || dm.Table12.isEmpty())
            return;
        // Typed text is stored before the table moves to another letter.
        if (letters.isEditing())
            letters.post();
        if (square == paysheet::LetterSquare::Previous) {
            // Going back never creates a letter; only the forward square does.
            letters.prior();
            return;
        }
        letters.next();
        // Reaching the end means there was no next letter. With three letters and the third
        // showing, the click adds a fourth; with three and the second showing, it only moves to
        // the third.
        if (letters.eof()) {
            letters.append();
            // Posted at once, so the new letter is in the table before the move to the last
            // record.
            letters.post();
            letters.last();
        }
    });
}

// Gathers the company details, the employee's name and the current letter into one value and
// previews it. Without a letter nothing happens.
void TFormbstaat::SpeedButton39Click()
{
    handleErrors([this] {
        TFormdata &dm = *Formdata;
        platform::db::Table &letters = dm.Table57;
        if (!letters.active() || letters.isEmpty())
            return;
        // Stored first, so that the print contains what was just typed.
        if (letters.isEditing())
            letters.post();
        platform::db::Table &company = dm.Tablemagt;
        const auto text = [](platform::db::Dataset &d, const char *field) {
            return d.fieldByName(QString::fromUtf8(field)).asString();
        };
        paysheet::Letter letter;
        letter.company = text(company, "FirmaNaam");
        letter.reference = text(letters, "Verwysing");
        // The address keeps the order of the four fields, and an empty one is added as an empty
        // line.
        for (const char *address : {"Adreslyn1", "Adreslyn2", "Adreslyn3", "Adreslyn4"})
            letter.address << text(company, address);
        letter.telephone = text(company, "Telefoon");
        letter.fax = text(company, "Faks");
        letter.date = letters.fieldByName(QStringLiteral("Datum")).asDate();
        // An empty employee table gives an empty name; the letter is still printed.
        letter.employee = dm.Table12.isEmpty() ? QString() : text(dm.Table12, "Van & voorletters");
        letter.subject = text(letters, "Opskrif");
        letter.text = text(letters, "Brief");
        // The report takes its content from the filled letter, so the sources passed along are
        // empty.
        platform::report::PreviewWindow window(
            platform::report::prepare(paysheet::letterReport(letter), platform::report::Sources{}), this);
        window.setObjectName(QStringLiteral("FR_Brief"));
        platform::ui::showModal(window);
    });
}

// Sets the flag, the enabled state and the colours together, so the page-change handler can rely
// on the flag to know what the lists allow.
void TFormbstaat::lockEvaluation(bool locked)
{
    evaluationUnlocked = !locked;
    for (QListWidget *list : EvaluationLists) {
        // A disabled list takes no clicks, so EvaluationChosen cannot be triggered while the page
        // is locked.
        list->setEnabled(!locked);
        QPalette p = list->palette();
        p.setColor(QPalette::Base, locked ? kSilver : QColor(Qt::white));
        // Locked, a list reads as a read-only one: its items and its choice in their own colours.
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::Highlight, QPalette::HighlightedText})
            p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
        list->setPalette(p);
    }
}

// Only unlocks. The lock comes back through the page-change handler when the user leaves the
// evaluation page.
void TFormbstaat::EvaluationEditClick()
{
    lockEvaluation(false);
}

// Stores a score as soon as it is clicked. The row number is the score itself: the fourth row of
// the third list arrives as list 2, item 3, and sets Houding to 3.
void TFormbstaat::EvaluationChosen(int list, int item)
{
    handleErrors([&] {
        platform::db::Table &master = Formdata->Table12;
        if (master.isEmpty())
            return;
        master.edit();
        // Only rows 0 to 5 are scores. For another row, such as -1 or 6, the record is posted with
        // its score unchanged.
        if (item >= 0 && item <= 5)
            master.fieldByName(QString::fromUtf8(kScoreFields[list])).setAsInteger(item);
        master.post();
    });
}

// Exports the evaluations within the group and number ranges of the company record to a CSV file
// and opens it in the spreadsheet program.
void TFormbstaat::EvaluationExcelClick()
{
    TFormdata &dm = *Formdata;
    handleErrors([&] {
        platform::db::Table &company = dm.Tablemagt;
        paysheet::EvaluationRange range;
        range.beginGroup = company.fieldByName(QStringLiteral("BWspan")).asString();
        range.endGroup = company.fieldByName(QStringLiteral("EWspan")).asString();
        range.beginNumber = company.fieldByName(QStringLiteral("BKlok")).asInteger();
        range.endNumber = company.fieldByName(QStringLiteral("EKlok")).asInteger();
        // The name is fixed, so each export from the same payroll folder goes to the same path.
        const QString path = platform::core::joinPath(paysheet::payrollFolder(), paysheet::EvaluationFile);
        paysheet::writeEvaluationCsv(path, dm.Table16, dm.Table12, range);
        QString reason;
        // Failure to open is reported separately; the file has already been written by then.
        if (!platform::sheet::openInSpreadsheet(path, &reason))
            platform::ui::error(reason);
    });
}

// Recalculates the head counts and the department table, then shows the totals. It serves both the
// button on the page and the menu action below.
void TFormbstaat::Bereken1Click()
{
    TFormdata &dm = *Formdata;
    handleErrors([&] {
        // Table16 is left on this index afterwards, so its records stay in that order for whatever
        // uses the table next.
        dm.Table16.setIndexName(QStringLiteral("Numeries"));
        // Opened at the first calculation and then kept open; a later click only refreshes it.
        if (!DeptTable->active())
            DeptTable->open();
        DeptTable->refresh();
        const paysheet::HeadCount total =
            paysheet::computeStatistics(dm.Table16, dm.Table12, dm.Table26, *DeptTable);
        MansEdit->setText(QString::number(total.men));
        VroueEdit->setText(QString::number(total.women));
        // Only men and women are returned, and the total is their sum: 12 and 8 give 20.
        TotalEdit->setText(QString::number(total.men + total.women));
        // Puts the department grid back on its first row after the calculation.
        DeptTable->first();
    });
}

// Brings the statistics page into view before calculating, so that the results appear in front of
// the user.
void TFormbstaat::Berekenstatistieke1Click()
{
    Panel1->show();
    Panel1->raise();
    PageControl1->setCurrentWidget(TabSheet10);
    Bereken1Click();
}

// Loads a bitmap as the current employee's photo. The file is chosen first, and the record goes
// into edit mode only when there is both a file and an employee.
void TFormbstaat::Voernuwebeeldin1Click()
{
    handleErrors([this] {
        platform::db::Table &master = Formdata->Table12;
        const std::optional<QString> file =
            platform::ui::openFileName({.title = QStringLiteral("Selekteer die beeld wat u wil invoer..."),
                                        .filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp"),
                                        .defaultExtension = QStringLiteral("BMP"),
                                        .initialDir = platform::core::programFolder(),
                                        .fileName = QString()});
        if (!file || master.isEmpty())
            return;
        // The image control is bound to the FotoKlein field, so the record must be in edit mode
        // before a picture is loaded into it.
        master.edit();
        // A file that cannot be loaded cancels the edit, and the record keeps its earlier photo.
        if (FotoImage->loadFromFile(*file))
            master.post();
        else
            master.cancel();
    });
}

// Clears the photo of the current employee after confirmation.
void TFormbstaat::Verwyderhuidigebeeld1Click()
{
    handleErrors([this] {
        platform::db::Table &master = Formdata->Table12;
        // The question comes first in the condition, so it is asked even when there is no
        // employee; the emptiness test then stops the edit.
        if (answeredNo(platform::ui::lang(QStringLiteral("Remove current image ?"),
                                          QStringLiteral("Verwyder huidige beeld ?"))) ||
            master.isEmpty())
            return;
        master.edit();
        FotoImage->clearImage();
        master.post();
    });
}

// Starts the clocking program found from the program folder, after a confirmation. It is started
// as a separate program, and a failed start is shown with the launcher's reason.
void TFormbstaat::ClockingClick()
{
    handleErrors([] {
        if (answeredNo(QStringLiteral("Clock the workers ?")))
            return;
        QString reason;
        const QString program = paysheet::clockProgram(platform::core::programFolder());
        if (!platform::core::launcher().startProgram(program, {}, {}, &reason))
            platform::ui::error(reason);
    });
}

// Opens the help index in the program the system uses for such a document.
void TFormbstaat::HelpIndexClick()
{
    handleErrors([] {
        const QString page = paysheet::helpIndexPage(platform::core::programFolder());
        // An empty path means no page was found, and the click then passes without a message.
        if (page.isEmpty())
            return;
        QString reason;
        if (!platform::core::launcher().openDocument(page, &reason))
            platform::ui::error(reason);
    });
}
