/*
 * Lets the user pick an employee range and then creates the PDF payslips or creates and mails
 * them, depending on email_. The range lookups are bound to the company record, so a choice is an
 * open edit there until run() posts it or reject() cancels it. A run works on the user interface
 * thread: setBusy() covers the fields with a panel, and pending messages are handled between
 * payslips so the window still paints and Timer1 can fire. A finished run closes the dialog; an
 * error leaves it open for another try.
 */
#include "payslips/forms/EMailPayslipsUnit.h"

#include "payslips/logic/PdfPayslips.h"

#include "data/logic/MailSettings.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Launcher.h"
#include "platform/core/Paths.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using platform::ui::DbLookupComboBox;

namespace {

// Returns the widget with its own type, so creating, naming and assigning fit in one expression.
template <class W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// Serves both as the panel's first caption and as the first step in Timer1Timer, which finds its
// place by comparing texts; the two must stay equal.
const QString kLoading = QStringLiteral("Loading");

} // namespace

// The data sources take the addresses of Formdata's tables, so Formdata must exist before the
// dialog and outlive it.
TEMailPayslips::TEMailPayslips(const payslips::PayslipScreen &screen, bool email, QWidget *parent)
    : QDialog(parent), screen_(screen), email_(email), companySource_(&Formdata->Tablemagt),
      paySheetSource_(&Formdata->Table16)
{
    setObjectName(QStringLiteral("EMailPayslips"));
    platform::ui::setCaption(*this, email_ ? QStringLiteral("Email PDF Payslips")
                                           : QStringLiteral("Create PDF Payslips"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);

    const auto label = [this](const QString &name, const QString &caption) {
        return named(new QLabel(caption, this), name);
    };
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("From Employee :"));
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("To Employee :"));
    DBLookupComboBox1 = named(new DbLookupComboBox(this), QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox2 = named(new DbLookupComboBox(this), QStringLiteral("DBLookupComboBox2"));
    // Both lookups list the pay sheet's employees, but store the chosen Nommer in the company
    // record: the first in BKlok, the second in EKlok.
    const struct
    {
        DbLookupComboBox *box;
        const char *field;
    } ranges[] = {{DBLookupComboBox1, "BKlok"}, {DBLookupComboBox2, "EKlok"}};
    for (const auto &r : ranges) {
        r.box->setListSource(&paySheetSource_);
        r.box->setKeyField(QStringLiteral("Nommer"));
        r.box->setListFields({QStringLiteral("Nommer"), QStringLiteral("Naam")});
        r.box->setDataSource(&companySource_);
        r.box->setDataField(QString::fromLatin1(r.field));
    }
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(DBLookupComboBox1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(DBLookupComboBox2, 1, 1);

    Label3 = label(QStringLiteral("Label3"), QStringLiteral("EMail Subject :"));
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("EMail Body :"));
    Edit1 = named(new QLineEdit(this), QStringLiteral("Edit1"));
    Memo1 = named(new QPlainTextEdit(this), QStringLiteral("Memo1"));
    Memo1->setFixedHeight(140);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Edit1, 2, 1);
    grid->addWidget(Label4, 3, 0, Qt::AlignTop);
    grid->addWidget(Memo1, 3, 1);
    grid->setColumnStretch(1, 1);
    // Without mail these four are hidden before the height is fixed below. A layout leaves hidden
    // widgets out of its size hint, so the dialog comes out shorter. The casts give the braced
    // list one element type.
    for (QWidget *w : {static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label4),
                       static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Memo1)})
        w->setVisible(email_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = named(new QPushButton(email_ ? QStringLiteral("Send") : QStringLiteral("Create"), this),
                    QStringLiteral("Button1"));
    Button2 = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("Button2"));
    for (QPushButton *b : {Button1, Button2}) {
        // Push buttons in a QDialog are auto-default by themselves, and Enter in the subject line
        // would then press one.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addStretch();
    layout->addLayout(buttons);

    // The busy panel lies over the range and mail fields, hidden until a run.
    Panel1 = named(new QLabel(kLoading, this), QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    // A label paints no background of its own; without this the fields beneath would show through
    // the panel.
    Panel1->setAutoFillBackground(true);
    QFont big = Panel1->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    Panel1->setFont(big);
    Panel1->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    setFixedSize(460, sizeHint().height());
    if (parent)
        platform::ui::keepCentredOnOwner(*this);
    else
        platform::ui::centreOnScreen(*this);
}

void TEMailPayslips::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Over everything above the buttons.
    const QMargins m = layout()->contentsMargins();
    // The panel is in no layout, so it is placed by hand, once the button's position is known.
    // With margins of 9, a spacing of 6 and the button at y 250 it is 460 - 18 = 442 wide and 250
    // - 6 - 9 = 235 high, ending 6 above the button. A layout can report a negative spacing, which
    // counts as 0.
    Panel1->setGeometry(m.left(), m.top(), width() - m.left() - m.right(),
                        Button1->y() - std::max(0, layout()->spacing()) - m.top());
}

// The caption itself holds the state. From three dots, k = 3, the next index is (3 + 1) % 4 = 0
// and the dots start over; a text that is not in the list stays as it is.
void TEMailPayslips::Timer1Timer()
{
    static const QString steps[] = {kLoading, kLoading + QStringLiteral("."), kLoading + QStringLiteral(".."),
                                    kLoading + QStringLiteral("...")};
    const QString now = Panel1->text();
    for (int k = 0; k < 4; ++k)
        if (now == steps[k]) {
            Panel1->setText(steps[(k + 1) % 4]);
            return;
        }
}

void TEMailPayslips::setBusy(bool busy)
{
    Panel1->setVisible(busy);
    if (busy)
        Panel1->raise();
    else
        Panel1->lower();
    for (QLabel *l : {Label1, Label2})
        l->setVisible(!busy);
    // Tied to email_ as well, or the end of a run would bring up the mail labels in the create
    // mode.
    for (QLabel *l : {Label3, Label4})
        l->setVisible(!busy && email_);
    // Clicks are delivered during a run because it handles pending messages; an enabled Button1
    // could start a second run inside the first.
    Button1->setEnabled(!busy);
    Button2->setEnabled(!busy);
    if (busy)
        Timer1->start();
    else
        Timer1->stop();
}

void TEMailPayslips::Button2Click()
{
    reject();
}

void TEMailPayslips::reject()
{
    // Nothing is kept: a range chosen in the lookups is given up.
    if (Formdata->Tablemagt.isEditing())
        Formdata->Tablemagt.cancel();
    QDialog::reject();
}

void TEMailPayslips::Button1Click()
{
    // run() rethrows after ending the busy state, and the error is dealt with here instead of
    // passing into Qt's event loop.
    platform::ui::handleErrors([this] { run(); });
}

void TEMailPayslips::run()
{
    const QString programFolder = platform::core::programFolder();
    // The mail settings are read only in the e-mail mode. This test precedes the post, so after
    // the message the dialog is still open and the chosen range still uncommitted.
    if (email_ &&
        data::readMailSettings(programFolder, data::MailSettings()).method == data::MailMethodNone) {
        platform::ui::showMessage(
            QStringLiteral("Please setup Email in the Company Information Form on the Main Menu."));
        return;
    }
    TFormdata &dm = *Formdata;
    // Stores the range before the payslips are made from dm. From here on reject() has no edit
    // left to cancel, even if the run fails.
    if (dm.Tablemagt.isEditing())
        dm.Tablemagt.post();

    // Only the last part of the payroll folder's path is passed on: a path ending in /PAY01 gives
    // PAY01.
    const QString folder = payslips::pdfFolder(QDir(dm.payrollFolder()).dirName());
    const auto step = [](const payslips::PdfPayslip &) { platform::ui::processPendingMessages(); };
    setBusy(true);
    // Lets the panel paint before the first payslip takes up the thread.
    platform::ui::processPendingMessages();
    QString closing;
    try {
        if (email_) {
            const payslips::EmailRun outcome = payslips::emailPdfPayslips(
                dm, *screen_.options, *screen_.balances, *screen_.datasets, folder, programFolder,
                Edit1->text(), Memo1->toPlainText(),
                [] {
                    platform::ui::showMessage(
                        QStringLiteral("Please select an email Method in Company Information,"));
                },
                step);
            if (outcome.anyFailed()) {
                // One line follows for each failure, number then name: employee 7 adds a line
                // starting with "7 ". Failed mails do not throw, so the folder is still opened and
                // the dialog closes.
                closing = QStringLiteral("Error sending Emails.");
                for (const payslips::MailFailure &f : outcome.failed)
                    closing += QLatin1Char('\n') + QString::number(f.payslip.nommer) + QLatin1Char(' ') +
                               f.payslip.naam;
            } else {
                closing = QStringLiteral("Created pdf files and emailed them.");
            }
        } else {
            payslips::writePdfPayslips(dm, *screen_.options, *screen_.balances, *screen_.datasets, folder,
                                       step);
            closing = QStringLiteral("Done creating the PDF files.");
        }
    } catch (...) {
        // Without this an error would leave the panel up, the timer running and both buttons
        // disabled.
        setBusy(false);
        throw;
    }
    setBusy(false);
    platform::ui::showMessage(closing);
    QString error;
    // Failing to open the folder is only reported; the files are made, so the dialog is accepted
    // all the same.
    if (!platform::core::launcher().openDocument(folder, &error))
        platform::ui::error(error);
    accept();
}

namespace payslips {

void showEMailPayslips(const PayslipScreen &screen, bool email)
{
    platform::ui::runModal<TEMailPayslips>(screen, email, screen.window);
}

} // namespace payslips
