// The employee master form's search dialog and permanent deletions: of the current employee (the
// deletion dialog) and of every inactive employee of the list.

#include "employees/forms/Indiens.h"
#include "employees/forms/NaamZoem.h"
#include "employees/forms/UitwisWerknemer.h"

#include "employees/logic/Purge.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>

// Connects the search, delete and remove-inactive actions and runs them. Searching and deleting
// one employee each open a modal dialog, while removing the inactive ones is done here: four
// confirmations, a switch of the list's index, the purge with its progress shown in two status
// labels, then the index and labels put back. The list is Formdata's shared Table12, so its order
// matters to other code once the command ends.
void TFormIndiens::connectPurgeCommands()
{
    for (const char *name : {"Deletecurrentemployee1", "Deleteemployee1", "Deleteemployee2"}) {
        QAction *a = action(QString::fromUtf8(name));
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, &TFormIndiens::DeleteEmployeeClick);
    }
    for (const char *name : {"Zoom1", "Search1", "Search2"}) {
        QAction *a = action(QString::fromUtf8(name));
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, &TFormIndiens::ZoomClick);
    }
    QAction *removeInactive = action(QStringLiteral("Removeinactiveemployees1"));
    removeInactive->setEnabled(true);
    connect(removeInactive, &QAction::triggered, this, allEmployees(&TFormIndiens::RemoveInactiveClick));
}

void TFormIndiens::DeleteEmployeeClick()
{
    // The flag lives outside the form and keeps its last value, so it is cleared before the dialog
    // is created.
    data::employeeState.MultiDeleteRun = false;
    platform::ui::runModal<TUitwisForm>(this);
}

void TFormIndiens::ZoomClick()
{
    platform::ui::runModal<TNaamZoemForm>(this);
}

void TFormIndiens::RemoveInactiveClick()
{
    // The first No ends the command before the list or the files are touched.
    for (const char *question :
         {"Verwyder almal wat op onaktief gestel is? Hierdie prosedure moet slegs na jaarafsluting gedoen "
          "word - "
          "is u seker?",
          "Verwyder almal wat op onaktief gestel is? Het u 'n rugsteun gemaak?",
          "Alle data van die onaktiewe persone word permanent verwyder - is u seker? .",
          "LAASTE WAARSKUWING - Verwyder almal wat op onaktief gestel is? - IS U SEKER?"})
        if (!platform::ui::askYesNo(QString::fromUtf8(question)))
            return;

    TFormdata &dm = *Formdata;
    platform::db::Table &list = dm.Table12;
    // Set as the last step of the guarded block, so an error on the way leaves it false and the
    // closing message is skipped.
    bool done = false;
    platform::ui::handleErrors([&] {
        list.setIndexName(QStringLiteral("Snumeries"));
        // Names are collected before the purge, while the rows still exist, because the progress
        // callback receives just a number.
        QHash<int, QString> names;
        const QList<int> numbers = employees::inactiveEmployees(list);
        for (list.first(); !list.eof(); list.next())
            names.insert(list.fieldByName(QStringLiteral("Nommer")).asInteger(),
                         list.fieldByName(QStringLiteral("Van & voorletters")).asString());
        StatusLabel1->show();
        StatusLabel2->show();
        const QStringList messages = employees::purgeEmployees(
            dm.payrollFolder(), numbers, [&](const employees::EmployeeTable &table, int number) {
                StatusLabel1->setText(names.value(number));
                StatusLabel2->setText(employees::removalStepName(table));
                // Lets the labels repaint while the purge keeps this thread busy.
                QCoreApplication::processEvents();
            });
        for (const QString &message : messages)
            platform::ui::showMessage(message);
        done = true;
    });
    // Guarded separately, so it runs after a failed purge too, and an error here does not keep the
    // labels from being hidden.
    platform::ui::handleErrors([&] { list.setIndexName(QStringLiteral("Numeries")); });
    StatusLabel1->hide();
    StatusLabel2->hide();
    if (done)
        platform::ui::showMessage(QStringLiteral("Voltooi"));
}
