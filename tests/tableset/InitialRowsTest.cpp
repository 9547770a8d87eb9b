/*
 * Checks the rows that initialRows() supplies for the tables. The first test goes through the
 * whole table set and holds each value against the definition of its field; the others pin down
 * the contents and order of particular tables. Rows are lists of name and value pairs, read
 * through value(), and table names are given both with and without .db.
 */
#include "data/logic/TableSet.h"

#include <gtest/gtest.h>

#include <QSet>

using data::findTable;
using data::initialRows;
using data::TableRow;
using platform::db::FieldType;

namespace {

// A field that the row lacks gives an invalid QVariant, which reads as 0, false or an empty
// string. An expectation of something else therefore also proves that the field is there.
QVariant value(const TableRow &row, const char *field)
{
    for (const auto &[name, v] : row) {
        if (name == QString::fromUtf8(field))
            return v;
    }
    return {};
}

// Asks for the exact type and not for one that converts: an int 1 does not fit a Number field,
// which wants a double. Text must also keep within the field's size, so "March" fits a size of 5
// and "January" does not.
bool fits(const platform::db::FieldDef &field, const QVariant &v)
{
    switch (field.type) {
    case FieldType::Alpha:
        return v.typeId() == QMetaType::QString && v.toString().size() <= field.size;
    // Short values travel as int too, so the 16-bit range has to be checked by hand.
    case FieldType::Short:
        return v.typeId() == QMetaType::Int && v.toInt() >= -32768 && v.toInt() <= 32767;
    case FieldType::Integer:
        return v.typeId() == QMetaType::Int;
    case FieldType::Number:
    case FieldType::Money:
        return v.typeId() == QMetaType::Double;
    case FieldType::Logical:
        return v.typeId() == QMetaType::Bool;
    case FieldType::Date:
        return v.typeId() == QMetaType::QDate;
    // A type without a case counts as a misfit, so initial values for a further field type need a
    // case here first.
    default:
        return false;
    }
}

} // namespace

TEST(InitialRows, EveryValueNamesAFieldOfItsTableAndFitsItsType)
{
    int tablesWithRows = 0;
    for (const data::TableDef &tableDef : data::tableSet()) {
        const QList<TableRow> rows = initialRows(tableDef.layout.fileName);
        // Adds 1 for a table that has rows and 0 for one that has none.
        tablesWithRows += !rows.isEmpty();
        for (const TableRow &row : rows) {
            for (const auto &[name, v] : row) {
                const int i = tableDef.layout.fieldIndex(name);
                // Has to be an ASSERT: after a negative index, the fields.at(i) below must not
                // run.
                ASSERT_GE(i, 0) << tableDef.layout.fileName.toStdString() << "." << name.toStdString();
                EXPECT_TRUE(fits(tableDef.layout.fields.at(i), v))
                    << tableDef.layout.fileName.toStdString() << "." << name.toStdString() << " = "
                    << v.toString().toStdString();
            }
        }
    }
    // A table that lost its rows would pass the loop with nothing to check; the count catches
    // that. It changes whenever another table gets initial rows.
    EXPECT_EQ(tablesWithRows, 9);
}

TEST(InitialRows, AccessLevelsAreTheFiveLevelsWithTheirNames)
{
    const QList<TableRow> rows = initialRows(QStringLiteral("TOEGANG"));
    // Stops the test before rows[i] could reach past the end.
    ASSERT_EQ(rows.size(), 5);
    const QStringList names{QStringLiteral("Betaalklerk"), QStringLiteral("Personeelklerk"),
                            QStringLiteral("Betaalmeester"), QStringLiteral("Personeelbestuurder"),
                            QStringLiteral("Program opsteller")};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(value(rows[i], "Toegangsvlak").toInt(), i + 1);
        EXPECT_EQ(value(rows[i], "Beskrywing").toString(), names[i]);
    }
    EXPECT_TRUE(initialRows(QStringLiteral("WAGWOORD")).isEmpty()); // added protected by the installation
}

TEST(InitialRows, PayAccountsFollowTheAccountPlan)
{
    const QList<TableRow> rows = initialRows(QStringLiteral("REKENING"));
    ASSERT_EQ(rows.size(), 20);
    // The codes of KODES, gathered so that the codes used by the accounts can be checked as
    // references into that table.
    QSet<QString> codes;
    for (const TableRow &row : initialRows(QStringLiteral("KODES")))
        codes.insert(value(row, "Kode").toString());
    for (int i = 0; i < 20; ++i) {
        const TableRow &row = rows[i];
        EXPECT_EQ(value(row, "No").toInt(), i + 1);
        // Accounts 1 to 10 are earnings and 11 to 20 deductions; as rows count from 0, rows[10] is
        // account 11, the first deduction.
        EXPECT_EQ(value(row, "Soort").toString(),
                  i < 10 ? QStringLiteral("Verdienste") : QStringLiteral("Aftrekking"));
        EXPECT_EQ(value(row, "Natura").toInt(), 1);
        const int vaste = value(row, "Vaste").toInt();
        EXPECT_TRUE(vaste >= 0 && vaste <= 6);
        const QString code = value(row, "Kode").toString();
        // An account may go without a code, but one that it names must exist in KODES.
        if (!code.isEmpty()) {
            EXPECT_TRUE(codes.contains(code)) << code.toStdString();
        }
    }
    EXPECT_EQ(value(rows[0], "Vaste").toInt(), 6); // quantity and tariff from the employee master
    EXPECT_EQ(value(rows[10], "Kode").toString(), QStringLiteral("4101"));
    EXPECT_EQ(value(rows[10], "Vaste").toInt(), 2);
    EXPECT_EQ(value(rows[11], "Kode").toString(), QStringLiteral("4141"));
    EXPECT_EQ(value(rows[11], "Plafon").toDouble(), 17712.0);
    EXPECT_EQ(value(rows[0], "WVF").toDouble(), 1.0);
    // Codes that posting and the certificates write whatever the accounts say.
    for (const char *code : {"4101", "4141", "4142", "4474", "4493", "4116", "4120", "3810"})
        EXPECT_TRUE(codes.contains(QString::fromUtf8(code))) << code;
}

TEST(InitialRows, MonthTablesHoldTwelveRows)
{
    // The two tables start at different months: ETIMaand numbers January as 1, while Rekon runs
    // from March to February, as the South African tax year does. Row order matters here.
    const QList<TableRow> eti = initialRows(QStringLiteral("ETIMaand.db"));
    ASSERT_EQ(eti.size(), 12);
    for (int m = 0; m < 12; ++m)
        EXPECT_EQ(value(eti[m], "Nommer").toInt(), m + 1);
    EXPECT_EQ(value(eti[0], "Maand").toString(), QStringLiteral("January"));

    const QList<TableRow> rekon = initialRows(QStringLiteral("Rekon"));
    ASSERT_EQ(rekon.size(), 12);
    EXPECT_EQ(value(rekon.first(), "Month").toString(), QStringLiteral("March"));
    EXPECT_EQ(value(rekon.last(), "Month").toString(), QStringLiteral("February"));
}

TEST(InitialRows, CalendarsRunMondayToSunday)
{
    const QList<TableRow> setup = initialRows(QStringLiteral("UreOpstel"));
    ASSERT_EQ(setup.size(), 7);
    EXPECT_EQ(value(setup.first(), "Dag").toString(), QStringLiteral("Ma"));
    EXPECT_EQ(value(setup.last(), "Dag").toString(), QStringLiteral("So"));
    EXPECT_TRUE(value(setup.last(), "Vakansie").toBool());
    EXPECT_EQ(value(setup.last(), "Normale").toDouble(),
              0.0); // a holiday with normal hours counts as absence

    const QList<TableRow> days = initialRows(QStringLiteral("BSure.db"));
    // Eight weeks of seven days. The digit is the week and the letters are the day, so index 7 is
    // 2M and index 55, being 7 * 7 + 6, is 8Su.
    ASSERT_EQ(days.size(), 56);
    EXPECT_EQ(value(days[0], "Day").toString(), QStringLiteral("1M"));
    EXPECT_EQ(value(days[3], "Day").toString(), QStringLiteral("1Th"));
    EXPECT_EQ(value(days[6], "Day").toString(), QStringLiteral("1Su"));
    EXPECT_EQ(value(days[7], "Day").toString(), QStringLiteral("2M"));
    EXPECT_EQ(value(days[55], "Day").toString(), QStringLiteral("8Su"));
    const auto *bstaat = findTable(QStringLiteral("BSTAAT"));
    for (const TableRow &row : days)
        EXPECT_GE(bstaat->layout.fieldIndex(value(row, "Day").toString()), 0); // each code names a day field
}

TEST(InitialRows, TemplateCompanyRecordIsOneRecordWithTheTaxCountrySet)
{
    const QList<TableRow> rows = initialRows(QStringLiteral("Firma.db"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(value(rows[0], "BelastingTabelle").toString(), QStringLiteral("R.S.A."));
    EXPECT_EQ(value(rows[0], "Periode").toInt(), 1);
    // Only the template company has a row to start with; FIRMA2 begins empty.
    EXPECT_TRUE(initialRows(QStringLiteral("FIRMA2")).isEmpty());
}
