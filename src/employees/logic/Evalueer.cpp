/*
 * Opens the five evaluation tables of one folder as a master with two levels of detail, plus two
 * lists, and deletes an employee's rows through them. Positioning Table1 decides which rows Table2
 * shows, and Table2 in turn decides those of Table3. Deletion therefore runs from the innermost
 * table outwards.
 */
#include "employees/logic/Evalueer.h"

#include "platform/db/WideChange.h"

using platform::db::Table;

TTabbedevalueerDlg::TTabbedevalueerDlg(const QString &folder)
{
    const auto point = [&folder](Table &t, const char *table, const char *index) {
        t.setDatabaseName(folder);
        t.setTableName(QString::fromUtf8(table));
        t.setIndexName(QString::fromUtf8(index));
    };
    point(Table1, "AANSTEL.DB", "Numeries");
    point(Table2, "PROJEKTE.DB", "Persoon");
    point(Table3, "EIENSKAP.DB", "Persoon");
    point(Table4, "PROJLYS.DB", "alfabeties");
    point(Table5, "EIENSLYS.DB", "alfabeties");
    // The links are set before the tables are opened, so the details are limited to their master
    // from the start.
    Table2.setMasterLink(&Table1, {QStringLiteral("Nommer")}, {QStringLiteral("Persoon")});
    Table3.setMasterLink(&Table2, {QStringLiteral("Persoon"), QStringLiteral("Projek")},
                         {QStringLiteral("Persoon"), QStringLiteral("Projek")});
    for (Table *t : {&Table1, &Table2, &Table3, &Table4, &Table5})
        t->open();
}

TTabbedevalueerDlg::~TTabbedevalueerDlg()
{
    // Details are closed before the tables they follow.
    for (Table *t : {&Table3, &Table2, &Table1, &Table4, &Table5})
        t->close();
}

int TTabbedevalueerDlg::deleteEmployee(const QVariant &number)
{
    int deleted = 0;
    if (Table1.locate({QStringLiteral("Nommer")}, {number})) {
        // Each pass returns to the first remaining row, so the loop ends once the deletions have
        // emptied the detail.
        for (Table2.first(); !Table2.eof(); Table2.first()) {
            for (Table3.first(); !Table3.eof(); Table3.first()) {
                Table3.deleteRecord();
                ++deleted;
            }
            Table2.deleteRecord();
            ++deleted;
        }
    }
    // Rows of a number without a master record, and qualities whose project has gone.
    deleted += platform::db::deleteWhere(Table3.databaseName(), Table3.tableName(), QStringLiteral("Persoon"),
                                         number);
    deleted += platform::db::deleteWhere(Table2.databaseName(), Table2.tableName(), QStringLiteral("Persoon"),
                                         number);
    return deleted;
}
