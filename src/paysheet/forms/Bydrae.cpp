/*
 * Edits the table of contribution pairs in a grid with two account look-ups, and previews a report
 * for the pair the cursor is on. The grid, the navigator and the look-ups share DataSource1 over
 * the data module's BydraeTable, so they follow one cursor, while accounts_ feeds the look-up
 * lists through DataSource2. The constructor opens both tables, and the destructor drops an
 * unposted edit and closes them. Printing posts the edit first and then reads the pair back from
 * the current row.
 */
#include "paysheet/forms/Bydrae.h"

#include "paysheet/forms/BstateWidgets.h"
#include "paysheet/logic/Contributions.h"

#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QDateTime>
#include <QPushButton>

using namespace paysheet::widgets;
using platform::ui::NavButton;

TBydraeForm::TBydraeForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BydraeForm"));
    platform::ui::setCaption(*this, QStringLiteral("Contributions"));
    setFixedSize(520, 330);
    TFormdata &dm = *Formdata;

    DataSource1 = new platform::db::DataSource(&dm.BydraeTable, this);
    DBGrid1 = named(new platform::ui::DbGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(8, 8, 504, 180);
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setColumns({{QStringLiteral("Beskrywing"), QStringLiteral("Description"), 250},
                         {QStringLiteral("Werkgewer Rekening"), QStringLiteral("Employer"), 100},
                         {QStringLiteral("Werknemer Rekening"), QStringLiteral("Employee"), 100}});
    DBNavigator1 = named(new platform::ui::DbNavigator(this), QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(DataSource1);
    DBNavigator1->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                     NavButton::Insert, NavButton::Delete, NavButton::Post,
                                     NavButton::Cancel});
    DBNavigator1->setGeometry(8, 192, 240, 24);

    accounts_.setDatabaseName(dm.payrollFolder());
    accounts_.setTableName(QStringLiteral("REKENING.DB"));
    DataSource2 = new platform::db::DataSource(&accounts_, this);
    // Builds one caption and look-up box. The list comes from accounts_ through DataSource2, while
    // the chosen key goes into the given field of the current pair through DataSource1.
    // "WerkgewerRekening" at y 228, for example, gets a label named LabelWerkgewerRekening at x 8
    // and its box at x 142.
    auto lookUp = [this](const char *name, const QString &caption, const QString &field, int y) {
        label(this, QStringLiteral("Label") + QString::fromUtf8(name), caption, {8, y, 130, 22});
        auto *box = named(new platform::ui::DbLookupComboBox(this), QString::fromUtf8(name));
        box->setGeometry(142, y, 240, 22);
        box->setListSource(DataSource2);
        box->setKeyField(QStringLiteral("No"));
        box->setListFields({QStringLiteral("No"), QStringLiteral("Beskrywing")});
        box->setDataSource(DataSource1);
        box->setDataField(field);
        return box;
    };
    WerkgewerRekening = lookUp("WerkgewerRekening", QStringLiteral("Employer account"),
                               QStringLiteral("Werkgewer Rekening"), 228);
    WerknemerRekening = lookUp("WerknemerRekening", QStringLiteral("Employee account"),
                               QStringLiteral("Werknemer Rekening"), 258);

    PrintButton = button(this, QStringLiteral("PrintButton"), QStringLiteral("Print Contribution Report"),
                         {8, 292, 200, 28});
    DoneButton = button(this, QStringLiteral("DoneButton"), QStringLiteral("Done"), {412, 292, 100, 28});
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintClick(); });
    connect(DoneButton, &QPushButton::clicked, this, [this] { DoneClick(); });

    // The accounts are opened before the lists are reloaded, because the lists are read from them.
    // An error in one step skips the steps after it.
    platform::ui::handleErrors([&] {
        accounts_.open();
        dm.BydraeTable.open();
        WerkgewerRekening->reloadList();
        WerknemerRekening->reloadList();
    });
    platform::ui::centreOnScreen(*this);
}

TBydraeForm::~TBydraeForm()
{
    // An edit that was neither posted nor printed is given up here. BydraeTable belongs to the
    // data module, so destroying the form would not close it; that is why it is closed by hand.
    platform::ui::handleErrors([] {
        if (Formdata->BydraeTable.isEditing())
            Formdata->BydraeTable.cancel();
    });
    Formdata->BydraeTable.close();
    accounts_.close();
}

void TBydraeForm::PrintClick()
{
    TFormdata &dm = *Formdata;
    platform::ui::handleErrors([&] {
        platform::db::Table &pairs = dm.BydraeTable;
        // Posting first makes the report use what was just typed. If the post fails, the exception
        // leaves the lambda and no preview appears.
        if (pairs.isEditing())
            pairs.post();
        // With no rows there is no current pair to read, so the click ends without a preview.
        if (pairs.isEmpty())
            return;
        paysheet::ContributionPair pair;
        pair.beskrywing = pairs.fieldByName(QStringLiteral("Beskrywing")).asString();
        pair.werkgewer = pairs.fieldByName(QStringLiteral("Werkgewer Rekening")).asInteger();
        pair.werknemer = pairs.fieldByName(QStringLiteral("Werknemer Rekening")).asInteger();
        bool openedCompany = false;
        if (!dm.Tablemagt.active()) {
            dm.Tablemagt.open();
            openedCompany = true;
        }
        // Closes the company table when the block is left, by an exception too, but only if it was
        // opened here; a table that was already open stays open. It is declared before the preview
        // window and so destroyed after it.
        struct CloseAfter
        {
            platform::db::Table &t;
            bool on;
            ~CloseAfter()
            {
                if (on)
                    t.close();
            }
        } closeAfter{dm.Tablemagt, openedCompany};
        // The company name and the period dates below are read from the first record.
        dm.Tablemagt.first();
        platform::db::Table &company = dm.Tablemagt;
        platform::report::PreviewWindow window(
            paysheet::contributionReport(paysheet::contributionRows(dm, pair), pair,
                                         company.fieldByName(QStringLiteral("FirmaNaam")).asString(),
                                         company.fieldByName(QStringLiteral("BPerDatum")).asDate(),
                                         company.fieldByName(QStringLiteral("EPerDatum")).asDate(), now()),
            this);
        window.setObjectName(QStringLiteral("FR_Bydrae"));
        platform::ui::showModal(window);
    });
}

void TBydraeForm::DoneClick()
{
    // Nothing is posted here; an edit still pending is cancelled by the destructor.
    accept();
}

namespace paysheet {

void showBydraeForm(QWidget *parent)
{
    TBydraeForm form(parent);
    platform::ui::showModal(form);
}

} // namespace paysheet
