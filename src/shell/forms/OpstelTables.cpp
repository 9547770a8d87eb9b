/*
 * Builds the company setup's page for viewing and editing raw data tables, and keeps it read-only
 * until a password is accepted. RedigeerBtnClick checks the typed password and calls unlockTables,
 * which enables the table choice; choosing a table runs TableBoxChange, which points the grid and
 * the navigator at that table's data source. When the focus leaves the notebook for the rest of
 * the dialog, lockTables makes the page read-only again. The grid's read-only state, its colour
 * and the table choice change together with unlocked_.
 */
#include "shell/forms/Opstel.h"
#include "shell/forms/Password1.h"

#include "data/logic/InstallationSettings.h"
#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Seam.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform::ui;

QWidget *TTabbedOpstelDlg::tablesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet4"));
    auto *layout = new QVBoxLayout(page);
    auto *note = new QLabel(QStringLiteral("Word net gebruik tydens sekere foute"), page);
    note->setObjectName(QStringLiteral("LabelTablesNote"));
    note->setTextFormat(Qt::PlainText);
    layout->addWidget(note);

    auto *bar = new QHBoxLayout;
    TableBox = new QComboBox(page);
    TableBox->setObjectName(QStringLiteral("TableBox"));
    TableBox->addItems({QStringLiteral("Rekening"), QStringLiteral("Periodes"), QStringLiteral("BStaat"),
                        QStringLiteral("Aanstel"), QStringLiteral("Firma"), QStringLiteral("Kodes"),
                        QStringLiteral("Skuld1")});
    TableBox->setMinimumWidth(120);
    TableBox->setEnabled(false);
    bar->addWidget(TableBox);
    RedigeerBtn = new QPushButton(QStringLiteral("Redigeer"), page);
    RedigeerBtn->setObjectName(QStringLiteral("RedigeerBtn"));
    bar->addWidget(RedigeerBtn);
    DBNavigator4 = new DbNavigator(page);
    DBNavigator4->setObjectName(QStringLiteral("DBNavigator4"));
    bar->addWidget(DBNavigator4);
    bar->addStretch();
    layout->addLayout(bar);

    DBGrid1 = new DbGrid(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(DBGrid1, 1);

    // In the order of the choice: the data module's own objects, with their rules and links.
    TFormdata &dm = *Formdata;
    // An entry's position here is the index of its item in TableBox, so both lists have to change
    // together: choosing Periodes gives index 1, which is Table6. Formdata is dereferenced above,
    // so the data module must exist before this page is built.
    const std::array<platform::db::Dataset *, 7> tables{&dm.Table1,    &dm.Table6,  &dm.Table16, &dm.Table12,
                                                        &dm.Tablemagt, &dm.Table43, &dm.Table18};
    for (size_t i = 0; i < tables.size(); ++i) {
        tableSources_[i] = new platform::db::DataSource(this);
        tableSources_[i]->setDataSet(tables[i]);
    }
    DBGrid1->setReadOnly(true);
    setGridColour(false);

    connect(TableBox, &QComboBox::activated, this, &TTabbedOpstelDlg::TableBoxChange);
    connect(RedigeerBtn, &QPushButton::clicked, this, &TTabbedOpstelDlg::RedigeerBtnClick);
    // The page locks when the focus moves from the notebook to the rest of the dialog.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // One pointer is null when the focus enters or leaves the application, and a modal prompt
        // is a window of its own, so neither case locks the page.
        if (old && now && now->window() == this && PageControl1->isAncestorOf(old) &&
            !PageControl1->isAncestorOf(now))
            lockTables();
    });
    return page;
}

void TTabbedOpstelDlg::setGridColour(bool editable)
{
    QPalette colours = DBGrid1->palette();
    colours.setColor(QPalette::Base, editable ? QColor(Qt::white) : QColor(Qt::lightGray));
    DBGrid1->setPalette(colours);
}

void TTabbedOpstelDlg::RedigeerBtnClick()
{
    // The text is read after the prompt has closed, so the dialog object has to outlive showModal.
    auto prompt = std::make_unique<TPasswordDlg1>(this);
    if (showModal(*prompt) != QDialog::Accepted)
        return;
    if (data::checkRawTablePassword(programFolder_, prompt->Password->text()))
        unlockTables();
}

void TTabbedOpstelDlg::unlockTables()
{
    unlocked_ = true;
    DBGrid1->setReadOnly(false);
    setGridColour(true);
    TableBox->setEnabled(true);
}

void TTabbedOpstelDlg::lockTables()
{
    unlocked_ = false;
    DBGrid1->setReadOnly(true);
    setGridColour(false);
    // A change made in code does not emit activated, so TableBoxChange does not run and the grid
    // keeps showing its last table.
    TableBox->setCurrentIndex(-1);
    TableBox->setEnabled(false);
}

void TTabbedOpstelDlg::TableBoxChange(int index)
{
    if (index < 0 || index >= int(tableSources_.size()))
        return;
    DBGrid1->setDataSource(tableSources_[size_t(index)]);
    DBNavigator4->setDataSource(tableSources_[size_t(index)]);
    // Every column wide enough for its title.
    QHeaderView *header = DBGrid1->horizontalHeader();
    // Columns are widened, not narrowed: a width of 40 whose title needs 65 becomes 65, while a
    // width of 200 stays 200.
    for (int c = 0; c < header->count(); ++c)
        header->resizeSection(c, std::max(header->sectionSize(c), header->sectionSizeHint(c)));
}
