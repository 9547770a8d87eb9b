#include "employees/forms/TabbedSkuld.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ui/Window.h"

TTabbedSkuldDlg *TabbedSkuldDlg = nullptr;

TTabbedSkuldDlg::TTabbedSkuldDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TabbedSkuldDlg"));
    // English in both interface languages.
    setWindowTitle(QStringLiteral("Accounts"));

    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Rekeninge"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Transaksies"));
    layout->addWidget(PageControl1);

    platform::ui::removeCloseBox(*this);
    platform::ui::fitCaption(*this);
}
