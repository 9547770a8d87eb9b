/*
 * Shows the stored copies of earlier pay sheets and sends a whole copy or the marked text to a
 * printer port. Choosing a copy loads it into the view, and shown_ keeps the index of the copy
 * last loaded; printing a whole copy goes by shown_, not by the list's current row. Both print
 * buttons ask for the port through askPort() and end in print().
 */
#include "payslips/forms/HerdrukF.h"

#include "payslips/logic/Reprints.h"
#include "payslips/logic/TextStatementRuns.h"

#include "data/logic/InstallationSettings.h"
#include "data/logic/Unitdata.h"

#include "platform/core/IoError.h"
#include "platform/core/Language.h"
#include "platform/core/Paths.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using platform::core::lang;

THerdrukForm::THerdrukForm(const QString &payrollFolder, const platform::textprint::Settings &printers,
                           QWidget *parent)
    : QDialog(parent), folder_(payrollFolder), printers_(printers)
{
    setObjectName(QStringLiteral("HerdrukForm"));
    setWindowTitle(lang(QStringLiteral("Reprint Pay Sheets"), QStringLiteral("Herdruk Betaalstate")));
    setFixedSize(760, 540);

    Label1 = new QLabel(lang(QStringLiteral("Available Pay Sheet History"),
                             QStringLiteral("Beskikbare betaalstaat geskiedenis")),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(12, 10, 300, 20);

    BSList = new QComboBox(this);
    BSList->setObjectName(QStringLiteral("BSList"));
    BSList->setGeometry(12, 34, 300, 26);

    View = new QPlainTextEdit(this);
    View->setObjectName(QStringLiteral("View"));
    View->setGeometry(12, 70, 736, 410);
    View->setReadOnly(true);
    // Comes after setReadOnly, which sets these flags itself. Keyboard selection is added so that
    // text for BitBtn3 can be marked without a mouse.
    View->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Together with the fixed-width font this keeps the columns of a text pay sheet in line.
    View->setLineWrapMode(QPlainTextEdit::NoWrap);
    View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    View->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    View->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    BitBtn1 = new QPushButton(
        lang(QStringLiteral("Print all current pay sheets"), QStringLiteral("Druk alle betaalstate")), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(12, 494, 260, 32);
    BitBtn3 = new QPushButton(lang(QStringLiteral("Print currently selected pay sheets"),
                                   QStringLiteral("Druk geselekteerde betaalstate")),
                              this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setGeometry(282, 494, 300, 32);
    BitBtn2 = new QPushButton(lang(QStringLiteral("OK"), QStringLiteral("Voltooi")), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(648, 494, 100, 32);

    // A combo box selects its first entry when items are added to an empty one, so the first copy
    // can be loaded at once by a direct call. The signal is connected later and would not have
    // done it.
    BSList->addItems(payslips::reprintCopies(folder_));
    if (BSList->count() > 0)
        BSListChange();
    else
        BSList->setCurrentIndex(-1);
    BitBtn1->setEnabled(shown_ >= 0);

    // activated is sent for a choice by the user, not for setCurrentIndex, so putting the list
    // back after a failed read does not call BSListChange again.
    connect(BSList, &QComboBox::activated, this, [this] { BSListChange(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
}

void THerdrukForm::BSListChange()
{
    const int chosen = BSList->currentIndex();
    if (chosen < 0)
        return;
    try {
        View->setPlainText(payslips::readReprintCopy(folder_, BSList->itemText(chosen)));
        // Reached only when the copy was read and displayed. If copy 0 is shown and reading copy 2
        // fails, shown_ stays 0 and the list returns to row 0.
        shown_ = chosen;
    } catch (const platform::core::IoError &e) {
        // The list goes back to the copy the view still shows, so "print all" prints that one.
        BSList->setCurrentIndex(shown_);
        platform::ui::error(QString::fromStdString(e.what()));
    }
    BitBtn1->setEnabled(shown_ >= 0);
}

// Asks for LPT1 first and for LPT2 only after a no. Two refusals give nullopt, and the callers
// then print nothing. The whole flag changes just the kind of message, an error for a full copy
// and a warning for a selection.
std::optional<QString> THerdrukForm::askPort(bool whole)
{
    if (platform::ui::askYesNo(lang(QStringLiteral("Print to LPT1 ?"), QStringLiteral("Druk na LPT1 ?"))))
        return QStringLiteral("LPT1");
    if (platform::ui::askYesNo(lang(QStringLiteral("Print to LPT2 ?"), QStringLiteral("Druk na LPT2 ?"))))
        return QStringLiteral("LPT2");
    const QString text = lang(QStringLiteral("LPT1 and LPT2 is the only ports that can be used"),
                              QStringLiteral("Daar word slegs voorsiening gemaak vir LPT1 en LPT2"));
    if (whole)
        platform::ui::error(text);
    else
        platform::ui::warning(text);
    return std::nullopt;
}

void THerdrukForm::print(const QString &file, const QString &port)
{
    QString reason;
    if (!platform::textprint::printFile(file, port, printers_, &reason))
        platform::ui::error(reason);
}

void THerdrukForm::BitBtn1Click()
{
    if (shown_ < 0)
        return;
    // Prints the stored file itself and not the view's text, so a selection in the view has no
    // effect here.
    const QString copy = platform::core::joinPath(folder_, BSList->itemText(shown_));
    if (const std::optional<QString> port = askPort(true))
        print(copy, *port);
}

void THerdrukForm::BitBtn3Click()
{
    const std::optional<QString> port = askPort(false);
    if (!port)
        return;
    // Qt separates the lines of selectedText with U+2029 instead of a newline, so
    // writeSelectionFile receives that character at line ends, and an empty string when nothing is
    // marked.
    const QString selected = View->textCursor().selectedText();
    QString file;
    // The selection has to be in a file because print() takes a path. If writing it fails,
    // handleErrors returns false and nothing is printed.
    if (platform::ui::handleErrors([&] { file = payslips::writeSelectionFile(folder_, selected); }))
        print(file, *port);
}

namespace payslips {

void showReprints(QWidget *parent)
{
    // The folder and printer settings are taken once, when the form is made; the form lives on the
    // stack until the modal call returns.
    THerdrukForm form(Formdata->payrollFolder(), data::installationPrinters(platform::core::programFolder()),
                      parent);
    platform::ui::showModal(form);
}

} // namespace payslips
