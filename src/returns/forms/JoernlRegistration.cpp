// The returns dialog's income-tax registration files: "Bundle Registration" and the hidden
// "Bundle Old" of "IRP5 / IT3(a)".

#include "returns/forms/Joernl.h"

#include "returns/logic/RegistrationFile.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/Seam.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace platform::ui;

void TTabbedJoernaalDlg::registrationButtons(QWidget *parent, QBoxLayout *steps)
{
    auto *row = new QHBoxLayout;
    BitBtn30 = new QPushButton(QStringLiteral("Bundle Registration"), parent);
    BitBtn30->setObjectName(QStringLiteral("BitBtn30"));
    connect(BitBtn30, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn30Click);
    row->addWidget(BitBtn30);
    Button6 = new QPushButton(QStringLiteral("Bundle Old"), parent);
    Button6->setObjectName(QStringLiteral("Button6"));
    connect(Button6, &QPushButton::clicked, this, &TTabbedJoernaalDlg::Button6Click);
    Button6->hide();
    row->addWidget(Button6);
    steps->addLayout(row);
}

namespace {

// The outcome shown; true when the files were written.
bool showOutcome(const returns::CertificateFileResult &result, QPlainTextEdit *warnings, QPlainTextEdit *file)
{
    switch (result.outcome) {
    case returns::CertificateFileOutcome::Declined:
        return false;
    case returns::CertificateFileOutcome::Refused:
        information(result.message);
        return false;
    case returns::CertificateFileOutcome::Failed:
        error(result.message);
        return false;
    case returns::CertificateFileOutcome::Done:
        break;
    }
    warnings->clear();
    file->clear();
    warnings->setPlainText(result.warningsText);
    file->setPlainText(result.fileText);
    return true;
}

returns::RegistrationFileUi registrationUi(TTabbedJoernaalDlg *dialog)
{
    return {.confirm = [](const QString &question) { return askYesNo(question); },
            .biAnnualReturn = [dialog] { dialog->Button7Click(); },
            .now = [] { return TTabbedJoernaalDlg::now(); }};
}

} // namespace

void TTabbedJoernaalDlg::BitBtn30Click()
{
    if (!storeCompanyAndCreator())
        return;
    const returns::CertificateFileResult result =
        returns::writeRegistrationFile(*Formdata, ComboBox3->currentText(), registrationUi(this));
    if (showOutcome(result, Memo1, Memo2))
        information(QStringLiteral("Done"));
}

void TTabbedJoernaalDlg::Button6Click()
{
    if (!storeCompanyAndCreator())
        return;
    showOutcome(returns::writeOldRegistrationFile(*Formdata, registrationUi(this)), Memo1, Memo2);
}
