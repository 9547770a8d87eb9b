// The returns dialog's "Skep SARS lêer" and the field writers of its record files.

#include "returns/forms/Joernl.h"

#include "returns/logic/CertificateFile.h"

#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace platform::ui;

// Hands its arguments on unchanged to fieldWriters, as VN and VNPresies do. How a length, a code
// or a mandatory value is treated is therefore decided in fieldWriters, and a change there reaches
// every caller of these three methods.
QString TTabbedJoernaalDlg::VA(int maximum, const QString &code, const QString &value, bool mandatory)
{
    return fieldWriters.VA(maximum, code, value, mandatory);
}

QString TTabbedJoernaalDlg::VN(int maximum, const QString &code, const QString &value, bool mandatory)
{
    return fieldWriters.VN(maximum, code, value, mandatory);
}

QString TTabbedJoernaalDlg::VNPresies(int length, const QString &code, const QString &value, bool mandatory)
{
    return fieldWriters.VNPresies(length, code, value, mandatory);
}

bool TTabbedJoernaalDlg::storeCompanyAndCreator()
{
    // What the pages show of the company and creator records counts: a change typed is stored.
    bool stored = true;
    handleErrors([&] {
        TFormdata &dm = *Formdata;
        if (dm.Tablemagt.isEditing())
            DataSourceMagt->post();
        if (dm.Table45.isEditing())
            DataSource45->post();
        stored = !dm.Tablemagt.isEditing() && !dm.Table45.isEditing();
    });
    return stored;
}

void TTabbedJoernaalDlg::SpeedButton4Click()
{
    // Edits still open on the pages are posted first, because writeCertificateFile is given
    // Formdata's tables and not the controls that show them.
    if (!storeCompanyAndCreator())
        return;
    // The writer talks to the user only through these callbacks. biAnnualReturn runs Button7Click,
    // which sets and posts FindatumLaaste in Table45, so the creator record can change while the
    // file is being written. minimumWage goes over as typed, with no check here.
    const returns::CertificateFileUi fileUi{
        .confirm = [](const QString &question) { return askYesNo(question); },
        .biAnnualReturn = [this] { Button7Click(); },
        .minimumWage = Edit15->text()};
    const returns::CertificateFileResult result =
        returns::writeCertificateFile(*Formdata, ComboBox3->currentText(), Edit16->text(), today(), fileUi);
    // Declined ends without a message, and Refused and Failed differ only in how the message is
    // shown. Only Done touches the two memos, so after any other outcome they keep the text of an
    // earlier run.
    switch (result.outcome) {
    case returns::CertificateFileOutcome::Declined:
        break;
    case returns::CertificateFileOutcome::Refused:
        information(result.message);
        break;
    case returns::CertificateFileOutcome::Failed:
        error(result.message);
        break;
    case returns::CertificateFileOutcome::Done:
        Memo1->setPlainText(result.warningsText);
        Memo2->setPlainText(result.fileText);
        information(QStringLiteral("Done"));
        break;
    }
}
