/*
 * Builds the upload page, a prompt above the UploadFolder line edit, and returns it without a
 * parent, so the caller has to place it in the dialog and so hand over its ownership.
 */
#include "shell/forms/Opstel.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QWidget *TTabbedOpstelDlg::uploadPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(QStringLiteral("Please enter the name given by Korvel Lone"), page);
    label->setObjectName(QStringLiteral("LabelUpload"));
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    UploadFolder = new QLineEdit(page);
    UploadFolder->setObjectName(QStringLiteral("UploadFolder"));
    layout->addWidget(UploadFolder);
    layout->addStretch();
    return page;
}
