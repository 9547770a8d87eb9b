#pragma once

// A payroll with rows of its employees in every table that holds employee rows, for the tests
// of number moves and consolidation.

#include "employees/logic/NumberMoves.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"

#include "support/PayrollFixture.h"

#include <map>
#include <utility>

class NumberMoveFixture : public DataModuleTest
{
protected:
    using Values = QList<std::pair<QString, QVariant>>;

    void SetUp() override
    {
        DataModuleTest::SetUp();
        Formdata = dm.get();
        employees::registerNumberMoves();
    }

    void TearDown() override
    {
        Formdata = nullptr;
        DataModuleTest::TearDown();
    }

    static QString s(const char *text) { return QString::fromUtf8(text); }

    void employee(int number, const QString &group = QStringLiteral("A"), bool active = true,
                  const QString &id = {})
    {
        addRow(s("AANSTEL.DB"), {{s("Nommer"), number},
                                 {s("Aktief"), active ? s("Aktief") : s("Onaktief")},
                                 {s("Werkspan"), group},
                                 {s("ID nommer"), id},
                                 {s("Van & voorletters"), QStringLiteral("PERSOON %1").arg(number)}});
    }

    // The employee's rows in the other nineteen tables: one each, two leave rows, two posted pay
    // sheets of period 3 and one of period 4, a balance row on account `account` with two ledger
    // rows (debit `debit`, credit 10), and two projects with a quality each.
    void related(int number, bool paySheet = true, int account = 1, double debit = 100)
    {
        for (const auto &[table, field] : std::vector<std::pair<const char *, const char *>>{
                 {"Ontslag.db", "Nommer"},
                 {"LEAVE.DB", "KlokNr"},
                 {"LEAVE.DB", "KlokNr"},
                 {"Briewe.DB", "No"},
                 {"PLIGTE.DB", "KlokNr"},
                 {"KURSUSSE.DB", "KlokNr"},
                 {"VORDER.DB", "KlokNr"},
                 {"WAARSKU.DB", "KlokNr"},
                 {"AANPRYS.DB", "KlokNr"},
                 {"PERSOPM.DB", "KlokNr"},
                 {"TRSAKSIE.DB", "Klok"},
                 {"PligVer.DB", "No"},
                 {"Fingerprints.DB", "No"},
                 {"AANSTEL1.DB", "Kloknr"},
             })
            addRow(s(table), {{s(field), number}});
        if (paySheet)
            addRow(s("BSTAAT.DB"), {{s("Nommer"), number}});
        for (const int period : {3, 3, 4})
            addRow(s("BSTAAT1.DB"), {{s("Nommer"), number}, {s("Periode"), period}});
        addRow(s("SKULD1.DB"), {{s("Klok"), number}, {s("Rekening"), account}, {s("Balans"), debit - 10}});
        addRow(s("SKULD2.DB"), {{s("Klok"), number}, {s("Rekening"), account}, {s("Debiet"), debit}});
        addRow(s("SKULD2.DB"), {{s("Klok"), number}, {s("Rekening"), account}, {s("Krediet"), 10.0}});
        for (const char *project : {"BOU", "VERF"}) {
            addRow(s("PROJEKTE.DB"), {{s("Persoon"), number}, {s("Projek"), s(project)}});
            addRow(s("EIENSKAP.DB"),
                   {{s("Persoon"), number}, {s("Projek"), s(project)}, {s("Eienskap"), s("Netheid")}});
        }
    }

    void workGroups(const QStringList &groups)
    {
        for (const QString &g : groups)
            addRow(s("WSPAN.DB"), {{s("Werkspan"), g}});
    }

    int rowsOf(const employees::EmployeeTable &t, int number)
    {
        return rowsOf(t.table, t.numberField, number);
    }

    int rowsOf(const QString &table, const QString &field, int number)
    {
        platform::db::Table t(payroll, table);
        t.open();
        t.setFilter(platform::db::where(field) == number);
        t.setFiltered(true);
        return t.recordCount();
    }

    // Rows per table of each number.
    std::map<QString, std::map<int, int>> counts(const QList<int> &numbers)
    {
        std::map<QString, std::map<int, int>> result;
        for (const employees::EmployeeTable &t : employees::employeeTables())
            for (const int n : numbers)
                result[t.table][n] = rowsOf(t, n);
        return result;
    }

    // What related() and employee() give one employee, per table.
    static std::map<QString, int> seededRows(bool paySheet = true)
    {
        std::map<QString, int> rows;
        for (const employees::EmployeeTable &t : employees::employeeTables())
            rows[t.table] = 1;
        rows[s("LEAVE.DB")] = 2;
        rows[s("BSTAAT1.DB")] = 3;
        rows[s("SKULD2.DB")] = 2;
        rows[s("PROJEKTE.DB")] = 2;
        rows[s("EIENSKAP.DB")] = 2;
        rows[s("BSTAAT.DB")] = paySheet ? 1 : 0;
        return rows;
    }

    // A field of the first row of the table under the number.
    QVariant valueOf(const QString &table, const QString &numberField, int number, const QString &wanted)
    {
        platform::db::Table t(payroll, table);
        t.open();
        t.setFilter(platform::db::where(numberField) == number);
        t.setFiltered(true);
        t.first();
        return t.eof() ? QVariant() : t.fieldByName(wanted).value();
    }
};
