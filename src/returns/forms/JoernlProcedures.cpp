// The returns dialog's pages "IRP5 Procedure" and "Duplicate Payroll": the procedure documents,
// the duplicate payroll for a reconciliation, and "Set Period for Aug 2013" of "Creator info".

#include "returns/forms/Joernl.h"
#include "returns/forms/JoernlParts.h"

#include "returns/logic/DuplicatePayroll.h"
#include "returns/logic/ReturnsSettings.h"

#include "data/logic/ShellState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Launcher.h"
#include "platform/core/Paths.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"

#include <QAction>
#include <QDir>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform::ui;
using returnsforms::button;
using returnsforms::plainLabel;

QWidget *TTabbedJoernaalDlg::procedurePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    ProcedureNote = plainLabel(
        QStringLiteral("ProcedureNote"),
        lang(QStringLiteral("When a button does not open its document, the PDF file is in the program's "
                            "installation folder."),
             QStringLiteral("As 'n knoppie nie sy dokument oopmaak nie, is die PDF-lêer in die program se "
                            "installasiegids.")),
        page);
    ProcedureNote->setWordWrap(true);
    layout->addWidget(ProcedureNote);

    // In the page's tab order; the second of each pair of one document runs the first's handler.
    const struct
    {
        QPushButton *TTabbedJoernaalDlg::*button;
        const char *name, *caption;
        void (TTabbedJoernaalDlg::*handler)();
    } buttons[] = {
        {&TTabbedJoernaalDlg::BitBtn26, "BitBtn26", "IRP5 Procedure August 2013",
         &TTabbedJoernaalDlg::BitBtn26Click},
        {&TTabbedJoernaalDlg::BitBtn27, "BitBtn27", "IRP5 Procedure Feb2014",
         &TTabbedJoernaalDlg::BitBtn27Click},
        {&TTabbedJoernaalDlg::BitBtn28, "BitBtn28", "SARS codes 2014 including SIC7",
         &TTabbedJoernaalDlg::BitBtn28Click},
        {&TTabbedJoernaalDlg::Button10, "Button10", "IRP5 Procedure August 2014",
         &TTabbedJoernaalDlg::Button10Click},
        {&TTabbedJoernaalDlg::BitBtn29, "BitBtn29", "IRP5 Procedure Feb2015",
         &TTabbedJoernaalDlg::BitBtn29Click},
        {&TTabbedJoernaalDlg::BitBtn31, "BitBtn31", "IRP5 Procedure Aug2015",
         &TTabbedJoernaalDlg::BitBtn31Click},
        {&TTabbedJoernaalDlg::BitBtn33, "BitBtn33", "IRP5 Procedure Feb2016",
         &TTabbedJoernaalDlg::BitBtn33Click},
        {&TTabbedJoernaalDlg::BitBtn34, "BitBtn34", "IRP5 Procedure Aug2016",
         &TTabbedJoernaalDlg::BitBtn33Click},
        {&TTabbedJoernaalDlg::BitBtn35, "BitBtn35", "IRP5 Procedure Feb2017",
         &TTabbedJoernaalDlg::BitBtn35Click},
        {&TTabbedJoernaalDlg::BitBtn36, "BitBtn36", "IRP5 Procedure Aug2017",
         &TTabbedJoernaalDlg::BitBtn35Click},
        {&TTabbedJoernaalDlg::BitBtn37, "BitBtn37", "IRP5 Procedure Feb2018",
         &TTabbedJoernaalDlg::BitBtn37Click},
        {&TTabbedJoernaalDlg::BitBtn38, "BitBtn38", "IRP5 Procedure Aug2018",
         &TTabbedJoernaalDlg::BitBtn38Click},
        {&TTabbedJoernaalDlg::BitBtn43, "BitBtn43", "IRP5 Procedure Feb2022",
         &TTabbedJoernaalDlg::BitBtn43Click},
        {&TTabbedJoernaalDlg::BitBtn41, "BitBtn41", "IRP5 Procedure Aug2022",
         &TTabbedJoernaalDlg::BitBtn41Click},
    };
    int width = 0;
    for (const auto &b : buttons) {
        QPushButton *made = this->*b.button =
                                button(QString::fromLatin1(b.name), QString::fromLatin1(b.caption), page);
        connect(made, &QPushButton::clicked, this, b.handler);
        width = std::max(width, made->sizeHint().width());
        layout->addWidget(made, 0, Qt::AlignLeft);
    }
    for (const auto &b : buttons)
        (this->*b.button)->setMinimumWidth(width + 40);

    HelpMemo = new QPlainTextEdit(page);
    HelpMemo->setObjectName(QStringLiteral("HelpMemo"));
    HelpMemo->setReadOnly(true);
    HelpMemo->hide();
    layout->addWidget(HelpMemo, 1);
    layout->addStretch(1);
    return page;
}

QWidget *TTabbedJoernaalDlg::duplicatePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    Button13 =
        button(QStringLiteral("Button13"), QStringLiteral("Make Duplicate Payroll for End of August"), page);
    Button14 = button(QStringLiteral("Button14"),
                      QStringLiteral("Make Duplicate Payroll for End of February"), page);
    const int width = std::max(Button13->sizeHint().width(), Button14->sizeHint().width()) + 40;
    for (QPushButton *button : {Button13, Button14}) {
        button->setMinimumWidth(width);
        layout->addWidget(button, 0, Qt::AlignLeft);
    }
    connect(Button13, &QPushButton::clicked, this, &TTabbedJoernaalDlg::Button13Click);
    connect(Button14, &QPushButton::clicked, this, &TTabbedJoernaalDlg::Button14Click);
    layout->addStretch(1);
    return page;
}

QPushButton *TTabbedJoernaalDlg::declarationHelpButton(QWidget *parent)
{
    QPushButton *help = button(QStringLiteral("Button9"), QStringLiteral("Hulp prosedure"), parent);
    help->setMinimumWidth(help->sizeHint().width() + 40);
    connect(help, &QPushButton::clicked, this, &TTabbedJoernaalDlg::Button9Click);
    return help;
}

// The document of the home folder as it is spelt there, handed whole to the desktop. Whether a
// viewer opened it is not looked at: the page's note tells where the documents are.
void TTabbedJoernaalDlg::openProcedureDocument(const QString &fileName)
{
    platform::core::launcher().openDocument(platform::core::entryPath(platform::core::homeFolder(), fileName),
                                            nullptr);
}

void TTabbedJoernaalDlg::BitBtn26Click()
{
    openProcedureDocument(QStringLiteral("IRP5_PROSEDURE_AUG13.pdf"));
}

void TTabbedJoernaalDlg::BitBtn27Click()
{
    openProcedureDocument(QStringLiteral("IRP5_PROSEDURE_FEB14.pdf"));
}

void TTabbedJoernaalDlg::BitBtn28Click()
{
    openProcedureDocument(QStringLiteral("SARS_codes_2014.pdf"));
}

void TTabbedJoernaalDlg::Button10Click()
{
    openProcedureDocument(QStringLiteral("IRP5_PROSEDURE_AUG14.pdf"));
}

void TTabbedJoernaalDlg::BitBtn29Click()
{
    openProcedureDocument(QStringLiteral("IRP5_PROSEDURE_FEB15.pdf"));
}

void TTabbedJoernaalDlg::BitBtn31Click()
{
    openProcedureDocument(QStringLiteral("IRP5_PROSEDURE_AUG15.pdf"));
}

// "Feb2016" opens the August document of its year, as "Aug2016" does.
void TTabbedJoernaalDlg::BitBtn33Click()
{
    openProcedureDocument(QStringLiteral("IRP5_PROSEDURE_AUG16.pdf"));
}

// "Feb2017" opens the August document of its year, as "Aug2017" does.
void TTabbedJoernaalDlg::BitBtn35Click()
{
    openProcedureDocument(QStringLiteral("IRP5_PROSEDURE_AUG17.pdf"));
}

void TTabbedJoernaalDlg::BitBtn37Click()
{
    openProcedureDocument(QStringLiteral("IRP5_PROSEDURE_FEB18.pdf"));
}

void TTabbedJoernaalDlg::BitBtn38Click()
{
    openProcedureDocument(QStringLiteral("IRP5_PROSEDURE_AUG18.pdf"));
}

void TTabbedJoernaalDlg::BitBtn43Click()
{
    openProcedureDocument(QStringLiteral("IRP5_PROSEDURE_FEB22.pdf"));
}

void TTabbedJoernaalDlg::BitBtn41Click()
{
    openProcedureDocument(QStringLiteral("IRP5_PROSEDURE_AUG22.pdf"));
}

void TTabbedJoernaalDlg::Button9Click()
{
    openProcedureDocument(QStringLiteral("WVFDeklarasie.pdf"));
}

void TTabbedJoernaalDlg::Button13Click()
{
    duplicatePayroll(QString::fromLatin1(returns::kAugustDuplicateSuffix));
}

void TTabbedJoernaalDlg::Button14Click()
{
    duplicatePayroll(QString::fromLatin1(returns::kFebruaryDuplicateSuffix));
}

void TTabbedJoernaalDlg::storeSettings()
{
    returns::ReturnsSettings settings(payrollFolder_);
    settings.setReconciliationPeriod(ComboBox3->currentText());
    settings.setEmployerId(Edit19->text());
}

void TTabbedJoernaalDlg::closePayrollTables()
{
    TFormdata &dm = *Formdata;
    // What the user typed or chose belongs in the copy.
    storeSettings();
    for (platform::db::DataSource *source : {DataSourceMagt, DataSource45})
        if (source->dataSet()->isEditing())
            source->post();
    for (platform::db::Dataset *table : shownTables())
        table->close();
    Table1.close();
    dm.closeAll();
}

void TTabbedJoernaalDlg::duplicatePayroll(const QString &suffix)
{
    TFormdata &dm = *Formdata;
    QString payroll = data::shellState.Stelsel;
    if (payroll.isEmpty())
        payroll = QFileInfo(payrollFolder_).fileName();

    returns::DuplicateSteps steps;
    steps.confirm = [] {
        return ask({.kind = MessageKind::Information,
                    .text =
                        QStringLiteral("Make Duplicate Payroll for the IRP5 Reconciliation - are you sure?"),
                    .buttons = Buttons::YesNo}) == Answer::Yes;
    };
    steps.closeTables = [this] { closePayrollTables(); };
    steps.copy = [this](const QString &source, const QString &destination) {
        return CopyPayrollFolder(source, destination);
    };
    returns::DuplicateResult result;
    // A pending change that cannot be stored stops the run before any table is closed.
    if (!handleErrors([&] {
            result = returns::duplicatePayroll(platform::core::homeFolder(), payroll, suffix, steps);
        }))
        return;
    switch (result.outcome) {
    case returns::DuplicateOutcome::Declined:
        return;
    case returns::DuplicateOutcome::NameTaken:
        error(QStringLiteral("The name of the new payroll already exists"));
        return;
    case returns::DuplicateOutcome::Copied:
        showMessage(QStringLiteral("Close this payroll and open ") + QDir::toNativeSeparators(result.folder) +
                    QStringLiteral(" just created to run the IRP5 reconciliation!"));
        break;
    case returns::DuplicateOutcome::CopyFailed:
        error(QStringLiteral("Incorrect source path or destination path"));
        break;
    }
    // The live payroll is closed either way: the main window does it once the dialog is gone.
    handleErrors([&] {
        dm.Tablemagt.setDatabaseName(payrollFolder_);
        dm.Tablemagt.open();
    });
    data::shellState.ExitPayRoll = true;
    accept();
}

void TTabbedJoernaalDlg::addPeriodMenu(QWidget *lastDay)
{
    PopupMenu3 = new QMenu(lastDay);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    SetPeriodforAug20131 = PopupMenu3->addAction(QStringLiteral("Set Period for Aug 2013"));
    SetPeriodforAug20131->setObjectName(QStringLiteral("SetPeriodforAug20131"));
    connect(SetPeriodforAug20131, &QAction::triggered, this, &TTabbedJoernaalDlg::SetPeriodforAug20131Click);
    lastDay->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lastDay, &QWidget::customContextMenuRequested, this,
            [this, lastDay](const QPoint &at) { PopupMenu3->popup(lastDay->mapToGlobal(at)); });
}

// The half year ending August 2013, whatever year the payroll is in. Its first day is that of
// the tax year, 1 March 2013: the day before would be taken as a start of employment.
void TTabbedJoernaalDlg::SetPeriodforAug20131Click()
{
    handleErrors([&] {
        if (!DataSource45->edit())
            return;
        Formdata->Table45.fieldByName(QStringLiteral("FindatumLaaste")).setAsDate(QDate(2013, 8, 31));
        Formdata->Table45.fieldByName(QStringLiteral("FindatumEerste")).setAsDate(QDate(2013, 3, 1));
        DataSource45->post();
    });
}
