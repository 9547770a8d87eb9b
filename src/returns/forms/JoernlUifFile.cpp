// The returns dialog's page "WVF / UIF": the declaration file with its verdict, its report copy,
// the viewers of the written files, the mail to the fund and the uploader.

#include "returns/forms/Joernl.h"

#include "returns/logic/ReturnsSettings.h"
#include "returns/logic/UifDeclarationFile.h"
#include "returns/logic/UifMail.h"

#include "data/logic/SendData.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/Launcher.h"
#include "platform/core/Paths.h"
#include "platform/sheet/Spreadsheet.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <tuple>

using namespace platform::ui;

void TTabbedJoernaalDlg::declarationFileButtons(QWidget *parent, QGridLayout *grid, int row)
{
    const auto make = [this, parent](QPushButton **b, const char *name, const char *text, auto handler) {
        *b = new QPushButton(QString::fromUtf8(text), parent);
        (*b)->setObjectName(QString::fromLatin1(name));
        connect(*b, &QPushButton::clicked, this, handler);
    };
    make(&BitBtn4, "BitBtn4", "Bou UIF lêer", [this] { BitBtn4Click(); });
    BitBtn4->hide();
    make(&BitBtn14, "BitBtn14", "Vertoon WVF verslag", &TTabbedJoernaalDlg::BitBtn14Click);
    make(&BitBtn12, "BitBtn12", "Vertoon WVF verslag", &TTabbedJoernaalDlg::BitBtn12Click);
    make(&BitBtn5, "BitBtn5", "Send E-Mail", &TTabbedJoernaalDlg::BitBtn5Click);
    make(&BitBtn20, "BitBtn20", "Send UIF File", &TTabbedJoernaalDlg::BitBtn20Click);
    for (QPushButton *b : {BitBtn14, BitBtn12, BitBtn20})
        b->setEnabled(false);
    // Beside "Verwerk - meer as 1 maand" and "Bou UIF lêer", then the two ways to hand it in.
    grid->addWidget(BitBtn14, row + 1, 2);
    grid->addWidget(BitBtn12, row + 3, 2);
    grid->addWidget(BitBtn5, row + 4, 0, 1, 2);
    grid->addWidget(BitBtn20, row + 4, 2);
}

bool TTabbedJoernaalDlg::BitBtn4Click()
{
    session.UifFileRejected = false;
    Edit1->setText(uifFilePath());
    const returns::UifFileResult result =
        returns::writeUifDeclaration(*Formdata, ComboBox1->currentText(), ComboBox2->currentText());
    if (result.outcome != returns::UifFileOutcome::Done) {
        error(result.message);
        return false;
    }
    session.UifFileRejected = result.rejected;
    Memo1->setPlainText(result.warningsText);
    Memo2->setPlainText(result.fileText);
    Edit3->setText(result.filePath);
    return true;
}

void TTabbedJoernaalDlg::BitBtn9Click()
{
    if (!askYesNo(lang(QStringLiteral("Create UIF Declaration report?"),
                       QStringLiteral("Genereer WVF Deklarasie verslag?"))))
        return;
    if (ComboBox1->currentIndex() < 0 || ComboBox1->currentText().isEmpty()) {
        showMessage(
            lang(QStringLiteral("First select the month"), QStringLiteral("Kies eers die betrokke maand")));
        return;
    }
    if (!BitBtn4Click())
        return;
    BitBtn12->setEnabled(true);
    if (session.UifFileRejected) {
        BitBtn20->setEnabled(false);
        showMessage(
            lang(QStringLiteral("File failed validation and shall be aborted by the UIF Office. See page "
                                "with ERRORS."),
                 QStringLiteral("Lêer onsuksesvol gevalideer en sal deur WVF Kantoor verwerp word. Sien "
                                "die FOUTE bladsy.")));
        return;
    }
    showMessage(
        lang(QStringLiteral("File validation successful and will be accepted by UIF Office. However see "
                            "ERROR page for WARNINGS that must be corrected for the next return."),
             QStringLiteral("Lêer suksesvol gevalideer en sal deur WVF Kantoor aanvaar word. Sien egter "
                            "die FOUTE bladsy vir waarskuwings wat reggestel moet word vir die volgende "
                            "opgawe.")));
    // The uploader is offered only once it has its instruction.
    if (handleErrors(
            [this] { data::writeSendData(platform::core::homeFolder(), data::SendDataUif, Edit3->text()); }))
        BitBtn20->setEnabled(true);
}

void TTabbedJoernaalDlg::BitBtn13Click()
{
    if (!handleErrors([this] { processDeclaration(); }))
        return;
    if (BitBtn4Click())
        BitBtn14->setEnabled(true);
}

void TTabbedJoernaalDlg::openReportCopy(const QString &name)
{
    const QString path = platform::core::entryPath(payrollFolder_, name);
    QString reason;
    if (!platform::sheet::openInSpreadsheet(path, &reason))
        error(reason);
}

void TTabbedJoernaalDlg::BitBtn12Click()
{
    openReportCopy(returns::kUifReportCopyName);
}

void TTabbedJoernaalDlg::BitBtn14Click()
{
    openReportCopy(returns::kUifReportCopyName);
}

bool TTabbedJoernaalDlg::viewFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        error(lang(QStringLiteral("The file %1 cannot be read."),
                   QStringLiteral("Die lêer %1 kan nie gelees word nie."))
                  .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    Memo2->setPlainText(platform::core::decodeLines(file.readAll()).join(QLatin1Char('\n')));
    return true;
}

void TTabbedJoernaalDlg::BitBtn10Click()
{
    const QString path = Edit1->text();
    if (viewFile(QDir::fromNativeSeparators(path)))
        Edit3->setText(path);
}

void TTabbedJoernaalDlg::BitBtn8Click()
{
    const QString name = QDir::fromNativeSeparators(Edit3->text().trimmed());
    viewFile(name.isEmpty() || QDir::isAbsolutePath(name) ? name
                                                          : platform::core::joinPath(payrollFolder_, name));
}

bool TTabbedJoernaalDlg::EmailUifFile()
{
    // Only a file of the payroll folder is attached.
    if (!returns::uifSuffixAllowed(ComboBox2->currentText())) {
        error(returns::uifSuffixRefusedText(ComboBox2->currentText()));
        return false;
    }
    const returns::UifMailResult sent =
        returns::emailUifFile(platform::core::programFolder(), QDir::fromNativeSeparators(uifFilePath()));
    showMessage(returns::uifMailText(sent.outcome));
    return sent.outcome == returns::UifMailOutcome::Sent;
}

void TTabbedJoernaalDlg::BitBtn5Click()
{
    const bool sent = EmailUifFile();
    returns::ReturnsSettings settings(payrollFolder_);
    handleErrors([&] {
        settings.setUifSuffix(ComboBox2->currentText());
        // Only a declaration that went out is the previous return.
        if (sent)
            settings.setPreviousDeclaration(ComboBox1->currentText());
    });
}

void TTabbedJoernaalDlg::BitBtn20Click()
{
    const QString program = returns::uifUploaderProgram(platform::core::programFolder());
    QString reason;
    if (program.isEmpty() ||
        !platform::core::launcher().startProgram(program, {}, platform::core::homeFolder(), &reason))
        showMessage(QStringLiteral("SendData.exe file not found!"));
}
