/*
 * Picks a payroll under the process's current folder, checks the tables in it and rebuilds a
 * chosen one. The steps hand data on through the widgets: a click in StelList sets the shared
 * payroll name and PathEdit, the check reads PathEdit and writes a row per table into Errors, and
 * the rebuild takes its file name from the selected Errors row. A path typed into PathEdit
 * therefore steers the check without changing the chosen payroll. The check and the rebuild are
 * started through handleErrors, to which their exceptions travel.
 */
#include "shell/forms/Checker.h"

#include "shell/forms/Main.h"
#include "shell/logic/OpenPayroll.h"
#include "shell/logic/TableCheck.h"
#include "data/logic/ShellState.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform::ui;

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 460;

// Adds a separator only where none is present: on Windows "C:\Pay" becomes "C:\Pay\", while the
// root "C:\" stays as it is.
QString withSeparator(const QString &folder)
{
    return folder.endsWith(QDir::separator()) ? folder : folder + QDir::separator();
}

// Qt gives the path with forward slashes. It is converted first because the separator tests in
// this form compare with the native one.
QString currentFolder()
{
    return QDir::toNativeSeparators(QDir::currentPath());
}

} // namespace

TMainFormChecker::TMainFormChecker(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MainFormChecker"));
    setWindowTitle(QStringLiteral("Key Violation Checker"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;

    Label1 = new QLabel(QStringLiteral("Select the payroll with the key violation  error"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    left->addWidget(Label1);
    StelList = new QTreeWidget(this);
    StelList->setObjectName(QStringLiteral("StelList"));
    StelList->setHeaderLabels({QStringLiteral("Naam"), QStringLiteral("Firmanaam")});
    StelList->setRootIsDecorated(false);
    StelList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StelList->setSelectionBehavior(QAbstractItemView::SelectRows);
    StelList->setSelectionMode(QAbstractItemView::SingleSelection);
    left->addWidget(StelList, 1);

    Label2 = new QLabel(QStringLiteral("Payroll selected above"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    left->addWidget(Label2);
    PathEdit = new QLineEdit(this);
    PathEdit->setObjectName(QStringLiteral("PathEdit"));
    left->addWidget(PathEdit);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in PathEdit
        // would then press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    CheckButton = button("CheckButton", QStringLiteral("Check"));
    Button1 = button("Button1", QStringLiteral("Fix"));
    ExitButton = button("ExitButton", QStringLiteral("Exit"));
    left->addLayout(buttons);

    P = new ProgressBar(this);
    P->setObjectName(QStringLiteral("P"));
    P->setTextVisible(false);
    P->setRange(0, 100);
    left->addWidget(P);
    layout->addLayout(left, 2);

    Errors = new QTreeWidget(this);
    Errors->setObjectName(QStringLiteral("Errors"));
    Errors->setHeaderLabels({QStringLiteral("Filename"), QStringLiteral("Error")});
    Errors->setRootIsDecorated(false);
    Errors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Errors->setSelectionBehavior(QAbstractItemView::SelectRows);
    Errors->setSelectionMode(QAbstractItemView::SingleSelection);
    // The last column would otherwise take the spare width. Here the file name gets it and the
    // error column stays as wide as its text.
    Errors->header()->setStretchLastSection(false);
    Errors->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    Errors->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    QPalette palette = Errors->palette();
    palette.setColor(QPalette::Base, Qt::yellow);
    // The chosen row stays marked while the user moves to the Fix button.
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    Errors->setPalette(palette);
    layout->addWidget(Errors, 3);

    // Both signals are needed. A selection change covers the keyboard, and a click on the row
    // already selected puts its path back after PathEdit was edited by hand. A click on a new row
    // runs the handler twice with the same name.
    connect(StelList, &QTreeWidget::itemClicked, this, [this] { StelListClick(); });
    connect(StelList, &QTreeWidget::itemSelectionChanged, this, [this] { StelListClick(); });
    connect(CheckButton, &QPushButton::clicked, this,
            [this] { handleErrors([this] { CheckButtonClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { handleErrors([this] { Button1Click(); }); });
    connect(ExitButton, &QPushButton::clicked, this, [this] { ExitButtonClick(); });

    // Must follow the creation of StelList and PathEdit, which it fills.
    FormCreate();
    resize(std::max(kWidth, titleBarWidth(windowTitle())), kHeight);
    keepCentredOnOwner(*this);
}

void TMainFormChecker::FormCreate()
{
    for (const shell::PayrollEntry &p : shell::listPayrolls(QDir::currentPath()))
        new QTreeWidgetItem(StelList, {p.name, p.companyName});
    StelList->resizeColumnToContents(0);
    // Until a row is chosen the path is the base folder itself, not one of the payrolls below it.
    PathEdit->setText(withSeparator(currentFolder()));
}

void TMainFormChecker::StelListClick()
{
    // Also called when the selection is cleared; the last name and path then stay in force.
    const QList<QTreeWidgetItem *> selected = StelList->selectedItems();
    if (selected.isEmpty())
        return;
    const QString name = selected.first()->text(0);
    // The payroll is chosen, not opened.
    if (MainForm)
        MainForm->SetStelsel(name);
    else
        data::shellState.Stelsel = name;
    PathEdit->setText(withSeparator(currentFolder()) + name);
}

void TMainFormChecker::CheckButtonClick()
{
    Errors->clear();
    // File names are appended directly to this text, so it has to end in a separator. The path set
    // by StelListClick has none: "C:\Pay\Wage2003" becomes "C:\Pay\Wage2003\" here.
    if (!PathEdit->text().endsWith(QDir::separator()))
        PathEdit->setText(PathEdit->text() + QDir::separator());
    const QString folder = PathEdit->text();
    const QStringList files = shell::checkableTables(folder);
    // Every table gets its row before the first check starts, so the whole list shows from the
    // outset. Rows and files share their index, which the loop below uses to match them.
    QList<QTreeWidgetItem *> rows;
    for (const QString &file : files)
        rows << new QTreeWidgetItem(Errors, {folder + file, QString()});
    for (int i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem *row = rows[i];
        processPendingMessages();
        const shell::TableCheckResult result = shell::checkTable(folder, files[i]);
        // A sound table keeps an empty second column. For the others the column says only "Error",
        // and the separate problems go into its tooltip, one to a line.
        if (!result.sound()) {
            row->setText(1, QStringLiteral("Error"));
            row->setToolTip(1, result.problems.join(QLatin1Char('\n')));
        }
    }
}

void TMainFormChecker::Button1Click()
{
    const QList<QTreeWidgetItem *> selected = Errors->selectedItems();
    if (selected.isEmpty())
        return;
    // Column 0 holds folder and file name together as they were when checked, so a later edit of
    // PathEdit does not change which table is rebuilt. The row need not be marked as an error.
    const QString path = selected.first()->text(0);
    P->setValue(0);
    try {
        // The rebuild reports back through two callbacks. The first sets the scale from the record
        // count, so 250 records give a range of 0 to 250 and an empty table 0 to 1; the second
        // moves the bar on.
        shell::rebuildTable(path, {.start =
                                       [this](int records) {
                                           // A range of 0 to 0 would show a busy bar instead.
                                           P->setRange(0, std::max(records, 1));
                                           P->setValue(0);
                                       },
                                   .step =
                                       [this](int) {
                                           P->stepIt();
                                           // Paints at once, without waiting for the event loop,
                                           // which does not get its turn while the rebuild is busy
                                           // in this call.
                                           P->repaint();
                                       }});
    } catch (...) {
        // The bar is emptied on failure too, and the exception then goes on to the handleErrors
        // around the click.
        P->setValue(0);
        throw;
    }
    P->setValue(0);
}

void TMainFormChecker::ExitButtonClick()
{
    close();
}
