// The page "ABSA Bank - Cashfocus": the Cashfocus and Business Online Integrator files and the
// three checks that show the Cashfocus lines in the memo.

#include "payslips/forms/BankTransfersTab.h"

#include "payslips/forms/BankTransfersWidgets.h"
#include "payslips/logic/bank/AbsaFiles.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace payslips {

using namespace bankwidgets;
using platform::ui::lang;

namespace {

// Memo2, ProgressBar3 and the marker boxes.
class CheckOutput final : public bank::AbsaCheckOutput
{
public:
    // Holds a reference to the tab, so it must not outlive it; the check handlers below create it
    // on the stack for one run.
    explicit CheckOutput(BankTransfersTab &tab) : tab_(tab) {}

    void clearMemo() override { tab_.Memo2->clear(); }
    void appendToMemo(const QString &line) override { tab_.Memo2->appendPlainText(line); }
    // With a step of 1 the bar is full after as many steps as the given maximum: 40 needs 40 calls
    // of stepProgress.
    void startProgress(int maximum) override
    {
        tab_.ProgressBar3->setRange(0, maximum);
        tab_.ProgressBar3->setStep(1);
        tab_.ProgressBar3->setValue(0);
        // The check runs inside the click handler, so the window cannot repaint by itself;
        // handling the waiting events here lets the emptied bar appear before the work starts.
        platform::ui::processPendingMessages();
    }
    void stepProgress() override { tab_.ProgressBar3->stepIt(); }
    // Markers come up as message boxes and leave no line in the memo, so the memo holds only what
    // appendToMemo received.
    void marker(const QString &text) override { platform::ui::showMessage(text); }

private:
    BankTransfersTab &tab_;
};

} // namespace

// Fills the page once. AbsaSheet must already exist and be a page of the tab widget, and the
// controls become its children, so Qt frees them with it.
void BankTransfersTab::buildAbsa()
{
    QWidget *p = AbsaSheet;
    const QString hint = QStringLiteral("Elektroniese bank oorplasings via Cashfocus");
    p->setToolTip(hint);
    // The page's own tooltip does not cover the tab itself. indexOf gives -1 for a widget that is
    // not yet a page, and then the tab gets no hint.
    setTabToolTip(indexOf(p), hint);
    label(p, QStringLiteral("Label113"),
          lang(QStringLiteral("Description on bank statement "), QStringLiteral("Bankstaat beskrywing")),
          {12, 14, 200, 18});
    // Read at each click, by the two file buttons and by the three checks alike.
    Edit11 = lineEdit(p, QStringLiteral("Edit11"), {216, 12, 260, 22});
    label(p, QStringLiteral("Label114"), lang(QStringLiteral("File name"), QStringLiteral("L\u00eaer naam")),
          {12, 46, 200, 18});
    // Used by the file buttons only; the checks write no file and never read it.
    LeerEdit = lineEdit(p, QStringLiteral("LeerEdit"), {216, 44, 260, 22});

    CashfocusButton = button(p, QStringLiteral("CashfocusButton"), QStringLiteral("Create Cashfocus file"),
                             {500, 10, 210, 26});
    IntegratorButton = button(p, QStringLiteral("IntegratorButton"),
                              QStringLiteral("Business Integrator Online"), {500, 42, 210, 26});
    CheckA = button(p, QStringLiteral("CheckA"), QStringLiteral("CheckA"), {730, 10, 80, 26});
    CheckA->setToolTip(QStringLiteral("Write to memo and not to file"));
    CheckC = button(p, QStringLiteral("CheckC"), QStringLiteral("CheckC"), {730, 42, 80, 26});
    CheckC->setToolTip(QStringLiteral("Check current employee"));
    CheckD = button(p, QStringLiteral("CheckD"), QStringLiteral("CheckD"), {820, 42, 80, 26});

    ProgressBar3 = named(new platform::ui::ProgressBar(p), QStringLiteral("ProgressBar3"));
    ProgressBar3->setGeometry(12, 82, 464, 18);
    // A resting range; startProgress replaces it with the maximum of the running check.
    ProgressBar3->setRange(0, 100);
    ProgressBar3->setValue(0);
    ProgressBar3->setTextVisible(false);

    Memo2 = named(new QPlainTextEdit(p), QStringLiteral("Memo2"));
    Memo2->setGeometry(12, 110, 984, 360);
    // Wrapping would break a long record over several rows and spoil the column comparison.
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The lines are fixed-width records: a fixed-pitch font keeps their fields under one another.
    QFont mono(QStringLiteral("Liberation Mono"));
    // If the named font is not installed, the hint makes Qt pick another fixed-pitch one.
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(12);
    Memo2->setFont(mono);

    connect(CashfocusButton, &QPushButton::clicked, this, [this] { CashfocusClick(); });
    connect(IntegratorButton, &QPushButton::clicked, this, [this] { IntegratorClick(); });
    connect(CheckA, &QPushButton::clicked, this, [this] { CheckAClick(); });
    connect(CheckC, &QPushButton::clicked, this, [this] { CheckCClick(); });
    connect(CheckD, &QPushButton::clicked, this, [this] { CheckDClick(); });
}

// The records are asked for at every click. The function today is handed over uncalled, so the
// writer fetches the date itself.
void BankTransfersTab::CashfocusClick()
{
    bank::PaySheetRecords records = bank::bankRecords(*Formdata);
    bank::CreateCashfocusFile(records, {Edit11->text(), LeerEdit->text()}, today, fileUi());
}

void BankTransfersTab::IntegratorClick()
{
    bank::PaySheetRecords records = bank::bankRecords(*Formdata);
    bank::CreateIntegratorFile(records, {Edit11->text(), LeerEdit->text()}, today, fileUi());
}

// Runs without fileUi and file name: its results reach the user through CheckOutput. Reading the
// records also happens inside handleErrors, so a failure there takes the same route as one in the
// check.
void BankTransfersTab::CheckAClick()
{
    platform::ui::handleErrors([this] {
        bank::PaySheetRecords records = bank::bankRecords(*Formdata);
        CheckOutput output(*this);
        bank::CheckA(records, Edit11->text(), today, output);
    });
}

void BankTransfersTab::CheckCClick()
{
    platform::ui::handleErrors([this] {
        bank::PaySheetRecords records = bank::bankRecords(*Formdata);
        CheckOutput output(*this);
        bank::CheckC(records, Edit11->text(), today, output);
    });
}

// Differs from the other two checks only in the bank function called; keep the three alike when
// changing how output or errors are handled.
void BankTransfersTab::CheckDClick()
{
    platform::ui::handleErrors([this] {
        bank::PaySheetRecords records = bank::bankRecords(*Formdata);
        CheckOutput output(*this);
        bank::CheckD(records, Edit11->text(), today, output);
    });
}

} // namespace payslips
