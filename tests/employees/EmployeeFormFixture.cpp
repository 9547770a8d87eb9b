/*
 * Prepares the global state the employee master form runs on, fills its tables, opens them in one
 * of two ways and reads results back. A test adds its rows first, then calls one of the open
 * methods, then showForm, whose hook does the work while the form is up. The form and the test
 * share one data module through the global Formdata, so a test can follow the form's current
 * record directly. The reading helpers open tables of their own instead, and so check what was
 * stored.
 */
#include "EmployeeFormFixture.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QDir>

void EmployeeFormTest::SetUp()
{
    DataModuleTest::SetUp();
    platform::core::setHomeFolder(home.path());
    platform::core::setProgramFolder(program.path());
    // A failure here ends SetUp before Formdata is set; GoogleTest then skips the test body but
    // still runs TearDown.
    ASSERT_TRUE(QDir::setCurrent(payroll));
    // A borrowed pointer: dm keeps ownership, and TearDown clears the global before the base class
    // tears down.
    Formdata = dm.get();
    data::shellState.Stelsel = QStringLiteral("Payroll");
    data::shellState.AccessLevel = 5;
}

void EmployeeFormTest::TearDown()
{
    dm->closeAll();
    Formdata = nullptr;
    DataModuleTest::TearDown();
}

void EmployeeFormTest::addEmployee(int number, const QString &name, const QString &aktief, const Values &more)
{
    Values values{{QStringLiteral("Nommer"), number},
                  {QStringLiteral("Van & voorletters"), name},
                  {QStringLiteral("Aktief"), aktief}};
    addRow(QStringLiteral("AANSTEL.DB"), values + more);
}

void EmployeeFormTest::addPaySheet(int number, const Values &more)
{
    addRow(QStringLiteral("BSTAAT.DB"), Values{{QStringLiteral("Nommer"), number}} + more);
}

void EmployeeFormTest::openAsMainWindow()
{
    TFormdata &d = *dm;
    d.Tablemagt.open();
    data::paySheetState.PaySheetOpen = false;
    // The element type is spelled out so that each address converts to Dataset *; a bare braced
    // list would need them all to have one type.
    for (platform::db::Dataset *t : std::initializer_list<platform::db::Dataset *>{
             &d.Table4,  &d.Table12, &d.Table45, &d.Table32, &d.Table33, &d.Table36,     &d.Table16,
             &d.Table10, &d.Table17, &d.Table8,  &d.Table9,  &d.Table7,  &d.Table1,      &d.Query5,
             &d.Table56, &d.Table58, &d.Table13, &d.Table14, &d.Table15, &d.TableOntslag})
        t->open();
    // Without the master link Table12 ranges over all employees instead of following the pay
    // sheet, which paging through them needs.
    d.Table12.clearMasterLink();
    d.Table12.setIndexName(QStringLiteral("Numeries"));
    d.Table12.refresh();
    d.Table16.refresh();
}

void EmployeeFormTest::openAsPaySheet(int current)
{
    TFormdata &d = *dm;
    d.Tablemagt.open();
    d.Table16.open();
    d.Table12.open();
    d.linkEmployeeMasterToPaySheet();
    // Comes after the link so that Table12 follows the move. The employee needs a pay sheet row
    // first, and a failed assertion leaves only this helper, not the calling test.
    ASSERT_TRUE(d.Table16.locate({QStringLiteral("Nommer")}, {current}));
}

void EmployeeFormTest::showForm(const std::function<void(TFormIndiens &)> &hook)
{
    // Has to be registered before the opener below is called. The hook is captured by copy, and
    // pending events are handled first so that it meets a form that has finished showing.
    ui.onForm(QStringLiteral("TFormIndiens"), [hook](QDialog &form) {
        QApplication::processEvents();
        hook(static_cast<TFormIndiens &>(form));
    });
    showEmployeeMasterFromMainWindow(nullptr);
}

QVariantList EmployeeFormTest::column(const QString &table, const QString &field, const QString &index)
{
    platform::db::Table t(payroll, table);
    t.setIndexName(index);
    t.open();
    QVariantList values;
    for (t.first(); !t.eof(); t.next())
        values << t.fieldByName(field).value();
    return values;
}

QVariant EmployeeFormTest::valueOf(const QString &table, const QString &keyField, const QVariant &key,
                                   const QString &field)
{
    platform::db::Table t(payroll, table);
    t.open();
    // The marker text keeps a missing record apart from a field that is empty.
    if (!t.locate({keyField}, {key}))
        return QStringLiteral("(no record)");
    return t.fieldByName(field).value();
}

QVariantList EmployeeFormTest::listed(TFormIndiens &form)
{
    platform::ui::DatasetModel *model = form.DBGrid1->datasetModel();
    // Reloads first so that the rows reflect the dataset as it is now; the employee number has to
    // be the grid's first column.
    model->reload();
    QVariantList numbers;
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->data(model->index(row, 0), Qt::DisplayRole).toInt();
    return numbers;
}
