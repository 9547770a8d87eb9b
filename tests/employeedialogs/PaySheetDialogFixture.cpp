/*
 * Builds a payroll in table files and puts the data module into the state the employee dialogs
 * expect. SetUp points the folders and the shared shell state at the test's payroll, the add
 * methods write records, and openPaySheet then opens the tables, links the employee master and
 * selects an employee. The reading methods each open a table object of their own, so what they
 * return comes from the files and does not move the data module's current record.
 */
#include "PaySheetDialogFixture.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"

#include <QDir>

// The base class comes first, since the rest uses its data module and payroll folder. If the
// current folder cannot be changed, the ASSERT ends SetUp there and the global pointer and shell
// state are not set.
void PaySheetDialogTest::SetUp()
{
    DataModuleTest::SetUp();
    platform::core::setHomeFolder(home.path());
    platform::core::setProgramFolder(program.path());
    ASSERT_TRUE(QDir::setCurrent(payroll));
    Formdata = dm.get();
    data::shellState.Stelsel = QStringLiteral("Payroll");
    data::shellState.Gebruiker = QStringLiteral("Anna");
    data::shellState.AccessLevel = 5;
}

// The reverse of SetUp: tables are closed while the data module still exists, and the global
// pointer is cleared before the base class tears down, so that it is not left pointing at a module
// that is gone.
void PaySheetDialogTest::TearDown()
{
    dm->closeAll();
    Formdata = nullptr;
    DataModuleTest::TearDown();
}

// The extra values are appended after the three fixed ones, so a caller can fill further columns,
// such as an hourly rate, without another overload.
void PaySheetDialogTest::addEmployee(int number, const QString &name, const QString &aktief,
                                     const Values &more)
{
    addRow(QStringLiteral("AANSTEL.DB"), Values{{QStringLiteral("Nommer"), number},
                                                {QStringLiteral("Van & voorletters"), name},
                                                {QStringLiteral("Aktief"), aktief}} +
                                             more);
}

void PaySheetDialogTest::addPaySheet(int number, const Values &more)
{
    addRow(QStringLiteral("BSTAAT.DB"), Values{{QStringLiteral("Nommer"), number}} + more);
}

void PaySheetDialogTest::addAccount(int number, const QString &description)
{
    addRow(QStringLiteral("REKENING.DB"),
           {{QStringLiteral("No"), number}, {QStringLiteral("Beskrywing"), description}});
}

void PaySheetDialogTest::addBalance(int employee, int account, double balance)
{
    addRow(QStringLiteral("SKULD1.DB"), {{QStringLiteral("Klok"), employee},
                                         {QStringLiteral("Rekening"), account},
                                         {QStringLiteral("Balans"), balance}});
}

void PaySheetDialogTest::addLedger(int employee, int account, const QDate &date, double debit, double credit)
{
    addRow(QStringLiteral("SKULD2.DB"), {{QStringLiteral("Klok"), employee},
                                         {QStringLiteral("Rekening"), account},
                                         {QStringLiteral("Datum"), date},
                                         {QStringLiteral("Debiet"), debit},
                                         {QStringLiteral("Krediet"), credit}});
}

// Opens the table once for all the rows instead of once per row. Row i is dated i days after 1
// March 2024, so 32 rows end on 1 April; Krediet is left unset.
void PaySheetDialogTest::addLedgerRows(int employee, int account, int rows)
{
    platform::db::Table t(payroll, QStringLiteral("SKULD2.DB"));
    t.open();
    for (int i = 0; i < rows; ++i) {
        t.append();
        t.fieldByName(QStringLiteral("Klok")).setAsInteger(employee);
        t.fieldByName(QStringLiteral("Rekening")).setAsInteger(account);
        t.fieldByName(QStringLiteral("Datum")).setAsDate(QDate(2024, 3, 1).addDays(i));
        t.fieldByName(QStringLiteral("Debiet")).setAsFloat(1);
        t.post();
    }
}

void PaySheetDialogTest::openPaySheet(int current)
{
    TFormdata &d = *dm;
    for (platform::db::Dataset *t : std::initializer_list<platform::db::Dataset *>{
             &d.Tablemagt, &d.Table16, &d.Table12, &d.Table1, &d.Table18, &d.Table19, &d.TableOntslag}) {
        t->open();
        // Tests call this again after changing records, and a table may be open already; the
        // refresh makes it read the current rows.
        t->refresh();
    }
    // Linked before the locate below, so that selecting the pay sheet's employee also moves the
    // master to the same person.
    d.linkEmployeeMasterToPaySheet();
    data::loadPayLineFlags(payroll);
    data::paySheetState.PaySheetOpen = true;
    // Fails the test when the employee has no pay sheet, but returns from this method only; the
    // caller carries on.
    ASSERT_TRUE(d.Table16.locate({QStringLiteral("Nommer")}, {current}));
}

// The values come in the order of the index given, which makes this suitable for checking sort
// order as well as content.
QVariantList PaySheetDialogTest::column(const QString &table, const QString &field, const QString &index)
{
    platform::db::Table t(payroll, table);
    t.setIndexName(index);
    t.open();
    QVariantList values;
    for (t.first(); !t.eof(); t.next())
        values << t.fieldByName(field).value();
    return values;
}

QVariant PaySheetDialogTest::valueOf(const QString &table, const QString &keyField, const QVariant &key,
                                     const QString &field)
{
    platform::db::Table t(payroll, table);
    t.open();
    if (!t.locate({keyField}, {key}))
        return QStringLiteral("(no record)");
    return t.fieldByName(field).value();
}

// Fields are taken by position and rows in table order, so two results are equal only if no value,
// row or order has changed.
QList<QVariantList> PaySheetDialogTest::contents(const QString &table)
{
    platform::db::Table t(payroll, table);
    t.open();
    QList<QVariantList> rows;
    for (t.first(); !t.eof(); t.next()) {
        QVariantList row;
        for (int i = 0; i < t.fieldCount(); ++i)
            row << t.field(i).value();
        rows << row;
    }
    return rows;
}

double PaySheetDialogTest::balanceOf(int employee, int account)
{
    platform::db::Table t(payroll, QStringLiteral("SKULD1.DB"));
    t.open();
    if (!t.locate({QStringLiteral("Klok"), QStringLiteral("Rekening")}, {employee, account}))
        return -999999;
    return t.fieldByName(QStringLiteral("Balans")).asFloat();
}

// The range values follow the index, account first and then employee, which is the reverse of the
// parameters. Using the same pair for both ends keeps only that employee's rows on that account.
QVariantList PaySheetDialogTest::ledger(int employee, int account, const QString &field)
{
    platform::db::Table t(payroll, QStringLiteral("SKULD2.DB"));
    t.setIndexFieldNames({QStringLiteral("Rekening"), QStringLiteral("Klok")});
    t.open();
    t.setRange({account, employee}, {account, employee});
    QVariantList values;
    for (t.first(); !t.eof(); t.next())
        values << t.fieldByName(field).value();
    return values;
}
