/*
 * Builds a small fixed-size dialog that shows a read-only Afrikaans note and closes through one
 * button; it reads and stores no data.
 */
#include "shell/forms/TerugVoering.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTerugVoeringForm::TTerugVoeringForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("TerugVoeringForm"));
    setWindowTitle(QStringLiteral("Terugvoering"));

    auto *layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral(
        "Het u 'n probleem of 'n vraag oor die program?\n"
        "Plaas dit asseblief op die program se gebruikersforum, waar ander gebruikers en die "
        "ontwikkelaars u kan help.\n\n"
        "Ons verwelkom ook u voorstelle vir verbeterings aan die program: laat weet ons op die "
        "forum wat u graag anders of beter sou wou sien."));
    layout->addWidget(Memo1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("Gaan Terug"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // The default button also answers Enter and ends the dialog with Accepted; Escape ends it
    // through reject.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);

    // With a fixed size, a longer note scrolls inside the memo instead of enlarging the dialog.
    setFixedSize(460, 260);
}
