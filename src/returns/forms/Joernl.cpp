#include "returns/forms/Joernl.h"

#include "data/logic/ShellState.h"

#include "platform/core/Language.h"
#include "platform/ui/Seam.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <memory>

TTabbedJoernaalDlg *TabbedJoernaalDlg = nullptr;

TTabbedJoernaalDlg::TTabbedJoernaalDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TabbedJoernaalDlg"));
    setWindowTitle(platform::core::lang(QStringLiteral("Journals, Viewing and editing of payment history"),
                                        QStringLiteral("Joernale, Besigtig en Redigering van Geskiedenis")));
    data::shellState.ExitPayRoll = false;

    auto *layout = new QVBoxLayout(this);
    PageControl3 = new QTabWidget(this);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    static const char *const pages[] = {"IRP5 Procedure", "Duplicate Payroll", "Payment history",
                                        "Tax codes",      "Creator info",      "IRP5 / IT3(a)",
                                        "WVF / UIF",      "Warnings",          "IRP5 / UIF Text files"};
    int index = 0;
    for (const char *caption : pages) {
        auto *page = new QWidget(PageControl3);
        page->setObjectName(QStringLiteral("TabSheet%1").arg(++index));
        PageControl3->addTab(page, QString::fromUtf8(caption));
    }
    layout->addWidget(PageControl3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(OKBtn);
    layout->addLayout(buttons);
    // Wide enough for every page's tab.
    resize(std::max(760, PageControl3->tabBar()->sizeHint().width() + 40), 520);
}

void showTabbedJoernaalDlg(QWidget *parent, int page, const QList<int> &hiddenTabs, const QString &caption)
{
    const auto dialog = std::make_unique<TTabbedJoernaalDlg>(parent);
    TabbedJoernaalDlg = dialog.get();
    struct Clear
    {
        ~Clear() { TabbedJoernaalDlg = nullptr; }
    } clear;
    dialog->PageControl3->setCurrentIndex(page);
    for (int tab : hiddenTabs)
        dialog->PageControl3->setTabVisible(tab, false);
    if (!caption.isEmpty())
        dialog->setWindowTitle(caption);
    platform::ui::showModal(*dialog);
}
