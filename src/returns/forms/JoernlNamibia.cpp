// The returns dialog's Namibian commands: on "Elektroniese Deklarasie" the social-security file,
// from its processing to the build with its verdict and the report copy; on "IRP5 / IT3(a)" the
// certificate values ("NAM Verwerk") and "Namibia IRP5".

#include "returns/forms/Joernl.h"

#include "returns/logic/NamibianCertificate.h"
#include "returns/logic/NamibianSocialSecurity.h"

#include "data/logic/SendData.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>
#include <tuple>

using namespace platform::ui;

// The Namibian certificate form: it has no components.
class TFormNamIRP5 : public QDialog
{
public:
    explicit TFormNamIRP5(QWidget *parent) : QDialog(parent) { setObjectName(QStringLiteral("FormNamIRP5")); }
};

void TTabbedJoernaalDlg::namibiaButtons(QWidget *parent, QGridLayout *grid, int row)
{
    const auto make = [this, parent](QPushButton **b, const char *name, const char *text, auto handler) {
        *b = new QPushButton(QString::fromUtf8(text), parent);
        (*b)->setObjectName(QString::fromLatin1(name));
        connect(*b, &QPushButton::clicked, this, handler);
    };
    BitBtn24->setToolTip(QStringLiteral("Die periodes hierbo moet eers ingevul wees"));
    connect(BitBtn24, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn24Click);
    make(&BitBtn22, "BitBtn22", "Namibia Social Security", &TTabbedJoernaalDlg::BitBtn22Click);
    BitBtn22->setToolTip(QStringLiteral("Die VERSLAG MAAND hierbo moet eers ingevul wees."));
    make(&BitBtn23, "BitBtn23", "Bou SS lêer", [this] { BitBtn23Click(); });
    BitBtn23->hide();
    make(&BitBtn25, "BitBtn25", "Show Namibia SS Report", &TTabbedJoernaalDlg::BitBtn25Click);
    BitBtn22->setEnabled(false);
    BitBtn25->setEnabled(false);
    // The three steps in a row below the UIF file's.
    grid->addWidget(BitBtn22, row, 0, 1, 2);
    grid->addWidget(BitBtn25, row, 2);
}

void TTabbedJoernaalDlg::BitBtn24Click()
{
    if (!askYesNo(QStringLiteral("Process Namibia Social Security declaration ?")))
        return;
    if (handleErrors([this] { processDeclaration(); }))
        BitBtn22->setEnabled(true);
}

bool TTabbedJoernaalDlg::BitBtn23Click()
{
    session.UifFileRejected = false;
    Edit1->setText(uifFilePath());
    const returns::UifFileResult result = returns::writeSocialSecurityDeclaration(
        *Formdata, ComboBox1->currentText(), ComboBox2->currentText());
    if (result.outcome != returns::UifFileOutcome::Done) {
        error(result.message);
        return false;
    }
    session.UifFileRejected = result.rejected;
    Edit1->setText(result.filePath);
    Memo1->setPlainText(result.warningsText);
    Memo2->setPlainText(result.fileText);
    Edit3->setText(result.filePath);
    return true;
}

void TTabbedJoernaalDlg::BitBtn22Click()
{
    if (!askYesNo(QStringLiteral("Create the Social Security Submission File?")))
        return;
    if (ComboBox1->currentIndex() < 0 || ComboBox1->currentText().isEmpty()) {
        showMessage(QStringLiteral("First select the month"));
        return;
    }
    if (!BitBtn23Click())
        return;
    BitBtn25->setEnabled(true);
    if (session.UifFileRejected) {
        // The file it would send is the one just rejected.
        BitBtn20->setEnabled(false);
        showMessage(lang(QStringLiteral("File failed validation and shall be aborted by the SS Office. See "
                                        "page with ERRORS."),
                         QStringLiteral("Lêer onsuksesvol gevalideer en sal deur WVF Kantoor verwerp word. "
                                        "Sien die FOUTE bladsy.")));
        return;
    }
    // The uploader's instruction first: when it cannot be written the file is not announced.
    if (!handleErrors([this] {
            data::writeSendData(platform::core::homeFolder(), data::SendDataSocialSecurity, Edit1->text());
        }))
        return;
    showMessage(lang(
        QStringLiteral("File validation successful and will be accepted by SS Office. However see ERROR "
                       "page for WARNINGS that must be corrected for the next return."),
        QStringLiteral("Lêer suksesvol gevalideer en sal deur WVF Kantoor aanvaar word. Sien egter die "
                       "FOUTE bladsy vir waarskuwings wat reggestel moet word vir die volgende opgawe.")));
    BitBtn20->setEnabled(true);
}

void TTabbedJoernaalDlg::BitBtn25Click()
{
    openReportCopy(returns::kSsReportCopyName);
}

void TTabbedJoernaalDlg::namibiaCertificateButtons(QWidget *parent, QBoxLayout *steps)
{
    auto *row = new QHBoxLayout;
    for (const auto &[b, name, text, handler] :
         {std::tuple{&Button11, "Button11", "Namibia IRP5", &TTabbedJoernaalDlg::Button11Click},
          std::tuple{&Button12, "Button12", "NAM Verwerk", &TTabbedJoernaalDlg::Button12Click}}) {
        *b = new QPushButton(QString::fromLatin1(text), parent);
        (*b)->setObjectName(QString::fromLatin1(name));
        connect(*b, &QPushButton::clicked, this, handler);
        row->addWidget(*b);
    }
    steps->addLayout(row);
}

void TTabbedJoernaalDlg::Button11Click()
{
    // Created and freed at once, never shown.
    auto form = std::make_unique<TFormNamIRP5>(this);
}

void TTabbedJoernaalDlg::Button12Click()
{
    if (!askYesNo(QStringLiteral("Generate Namibia IRP5s ?")))
        return;
    const returns::NamCertificateResult result = returns::computeNamibianCertificates(
        *Formdata, {.warning = [](const QString &text) { warning(text); },
                    .progress =
                        [](int done, int) {
                            if (done % 50 == 0)
                                processPendingMessages();
                        }});
    if (result.outcome == returns::NamCertificateOutcome::Refused)
        information(result.message);
    else if (result.outcome == returns::NamCertificateOutcome::Failed)
        error(result.message);
}
