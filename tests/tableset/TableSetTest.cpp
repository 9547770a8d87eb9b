/*
 * Checks the current table definitions themselves, without creating a table. The first tests apply
 * rules to the whole set: entries that read without error, unique names, and keys and indexes that
 * refer to existing fields. The later ones pin the template list, the lookup by name, and the
 * field order, types and keys of particular tables, where a moved field would no longer match the
 * stored data. layoutOf fetches a layout by name and fieldNames reduces it to its names, so order
 * can be compared as a list.
 */
#include "data/logic/TableSet.h"

#include <gtest/gtest.h>

#include <QSet>

using data::findTable;
using data::TableDef;
using data::TableOrigin;
using data::tableSet;
using platform::db::FieldType;
using platform::db::TableLayout;

namespace {

QString base(const QString &fileName)
{
    // Takes what stands before the first dot, so "Aanstel1.db" and "AANSTEL1" both give
    // "AANSTEL1".
    return fileName.section(QLatin1Char('.'), 0, 0).toUpper();
}

QStringList fieldNames(const TableLayout &layout)
{
    QStringList names;
    for (const auto &f : layout.fields)
        names << f.name;
    return names;
}

// Returns a reference into the definition that findTable points to, and throws on an unknown name
// so the test fails with that name instead of reading through a null pointer.
const TableLayout &layoutOf(const char *name)
{
    const TableDef *tableDef = findTable(QString::fromUtf8(name));
    if (!tableDef)
        throw std::runtime_error(std::string("no table ") + name);
    return tableDef->layout;
}

} // namespace

TEST(TableSet, EveryEntryReadsWithoutError)
{
    // Compared with an empty list rather than tested for emptiness, so a failure shows the
    // messages.
    EXPECT_EQ(data::tableSetErrors(), QStringList());
}

TEST(TableSet, TableNamesAreUniqueWithoutRegardToCase)
{
    QSet<QString> seen;
    for (const TableDef &tableDef : tableSet()) {
        // Looked up before it is inserted; the other way round each table would collide with
        // itself.
        EXPECT_FALSE(seen.contains(base(tableDef.layout.fileName))) << tableDef.layout.fileName.toStdString();
        seen.insert(base(tableDef.layout.fileName));
    }
}

TEST(TableSet, FieldNamesAreUniqueInEveryTable)
{
    for (const TableDef &tableDef : tableSet()) {
        // A new set for each table, since different tables may share a field name, as FIRMA and
        // AANSTEL do with SIC.
        QSet<QString> seen;
        for (const auto &f : tableDef.layout.fields) {
            // Two names that differ only in case count as the same field.
            EXPECT_FALSE(seen.contains(f.name.toLower()))
                << tableDef.layout.fileName.toStdString() << ": " << f.name.toStdString();
            seen.insert(f.name.toLower());
        }
    }
}

TEST(TableSet, EveryKeyAndIndexFieldExistsInItsLayout)
{
    for (const TableDef &tableDef : tableSet()) {
        const TableLayout &l = tableDef.layout;
        // fieldIndex gives a negative number for a name the layout lacks, so a misspelt key field
        // fails here.
        for (const QString &k : l.primaryKey)
            EXPECT_GE(l.fieldIndex(k), 0) << l.fileName.toStdString() << " key " << k.toStdString();
        // Index names have to be unique within their own table, again without regard to case.
        QSet<QString> indexNames;
        for (const auto &index : l.indexes) {
            EXPECT_FALSE(index.fields.isEmpty())
                << l.fileName.toStdString() << " " << index.name.toStdString();
            EXPECT_FALSE(indexNames.contains(index.name.toLower())) << l.fileName.toStdString();
            indexNames.insert(index.name.toLower());
            for (const QString &f : index.fields)
                EXPECT_GE(l.fieldIndex(f), 0) << l.fileName.toStdString() << " index "
                                              << index.name.toStdString() << " " << f.toStdString();
        }
        int autoIncs = 0;
        // The comparison adds 1 for each auto-increment field; none is fine, two are not.
        for (const auto &f : l.fields)
            autoIncs += f.type == FieldType::AutoInc;
        EXPECT_LE(autoIncs, 1) << l.fileName.toStdString();
    }
}

TEST(TableSet, TemplateSetHoldsExactlyTheEightyTablesANewPayrollCopies)
{
    const QStringList order = data::templateCopyOrder();
    EXPECT_EQ(order.size(), 80);
    // Collects the upper-case base names, to find repeats in the list and to check the opposite
    // direction below.
    QSet<QString> inOrder;
    for (const QString &name : order) {
        const TableDef *tableDef = findTable(name);
        // Stops before the pointer is used if the list names a table that is not defined.
        ASSERT_NE(tableDef, nullptr) << name.toStdString();
        EXPECT_EQ(tableDef->origin, TableOrigin::Template) << name.toStdString();
        EXPECT_EQ(tableDef->folder, data::TableFolder::Payroll) << name.toStdString();
        inOrder.insert(base(tableDef->layout.fileName));
    }
    // The list has 80 entries and the set 80 names, so no table is listed twice; a repeat would
    // leave the set at 79.
    EXPECT_EQ(inOrder.size(), 80);
    // The loop above showed that every listed table is a template; this one shows that every
    // template is listed. Together they make the two sets equal, so a new template table must also
    // be added to the copy order.
    for (const TableDef &tableDef : tableSet()) {
        if (tableDef.origin == TableOrigin::Template) {
            EXPECT_TRUE(inOrder.contains(base(tableDef.layout.fileName)))
                << tableDef.layout.fileName.toStdString();
        }
    }
    // A payroll is recognised by these two.
    EXPECT_TRUE(inOrder.contains(QStringLiteral("FIRMA")));
    EXPECT_TRUE(inOrder.contains(QStringLiteral("AANSTEL1")));
}

TEST(TableSet, TablesAreFoundByNameWithOrWithoutExtensionAndCase)
{
    for (const char *name :
         {"aanstel1", "Aanstel1.db", "AANSTEL1.DB", "etimaand", "ETIMaand.db", "bydraes.db"})
        EXPECT_NE(findTable(QString::fromUtf8(name)), nullptr) << name;
    // A name close to a real one must not match: AANSTEL and AANSTEL1 exist, Aanstel2 does not.
    EXPECT_EQ(findTable(QStringLiteral("Aanstel2")), nullptr);
    EXPECT_EQ(findTable(QStringLiteral("ETIReport"))->layout.fileName,
              findTable(QStringLiteral("etireport.DB"))->layout.fileName);
    // The shorter name must find its own table, not the longer one that begins with it.
    EXPECT_NE(findTable(QStringLiteral("ETIReport"))->layout.fileName,
              findTable(QStringLiteral("ETIReport1"))->layout.fileName);
}

TEST(TableSet, PaySheetStoresFridayOfWeekEightLast)
{
    // The 2023a append follows the structure of 2021d, which ends in 8F.
    const QStringList all = fieldNames(layoutOf("BSTAAT"));
    // The positions counted from the end below need at least this many fields.
    ASSERT_GE(all.size(), 3);
    EXPECT_EQ(all.last(), QStringLiteral("MedCreditGranted"));
    // Leaves out MedCreditGranted, the 2023a field, so that the checks below see the layout as it
    // ended before that version.
    const QStringList names = all.mid(0, all.size() - 1);
    EXPECT_EQ(names.first(), QStringLiteral("Nommer"));
    EXPECT_EQ(names.last(), QStringLiteral("8F"));
    EXPECT_EQ(names.at(names.size() - 2), QStringLiteral("W8O2"));
    const int th = names.indexOf(QStringLiteral("8Th"));
    ASSERT_GE(th, 0);
    // In day order 8F would stand between 8Th and 8S. It is stored at the very end instead, and
    // sorting it into place would shift every field after it.
    EXPECT_EQ(names.at(th + 1), QStringLiteral("8S"));
    // The 2014 and 2015u appends: ETI after TotUreGewerk, then week 6 onward.
    const int eti = names.indexOf(QStringLiteral("ETI"));
    EXPECT_EQ(names.at(eti - 1), QStringLiteral("TotUreGewerk"));
    EXPECT_EQ(names.at(eti + 1), QStringLiteral("6M"));
    // Everything after ETI came with 2015u: 21 day fields for weeks 6 to 8, with 8F among them,
    // and 12 weekly sums, three each of tot, N, O1 and O2, which makes 33.
    EXPECT_EQ(names.size() - 1 - eti, 33);
}

TEST(TableSet, PaySheetHistoryRepeatsThePaySheetLinesInOrder)
{
    const QStringList sheet = fieldNames(layoutOf("BSTAAT"));
    const QStringList history = fieldNames(layoutOf("BSTAAT1"));
    const int from = sheet.indexOf(QStringLiteral("Nommer"));
    const int to = sheet.indexOf(QStringLiteral("Klaring10"));
    // Also fails when Klaring10 is missing, since its position would be -1; the lengths below rely
    // on a real range.
    ASSERT_GT(to, from);
    EXPECT_EQ(history.mid(0, 2), (QStringList{QStringLiteral("Nr"), QStringLiteral("Periode")}));
    // The history puts its own two fields, Nr and Periode, in front, so the copied range starts at
    // 2. The +1 includes Klaring10 itself.
    EXPECT_EQ(history.mid(2, to - from + 1), sheet.mid(from, to - from + 1));
    EXPECT_EQ(history.mid(history.size() - 2),
              (QStringList{QStringLiteral("ETI"), QStringLiteral("MedCreditGranted")}));
    // The history runs through the weeks for one day, 1M, 2M, 3M, whereas the pay sheet's later
    // weeks run through the days, 6M, 6T, 6W.
    EXPECT_EQ(history.mid(history.indexOf(QStringLiteral("UreGewerk")) + 1, 3),
              (QStringList{QStringLiteral("1M"), QStringLiteral("2M"), QStringLiteral("3M")}));
    // These pay sheet fields have no place in the history; a negative index means not found.
    for (const char *dropped : {"BetaalGrp", "Posnaam", "Afwesig", "TotHoev1", "6M", "8F"})
        EXPECT_LT(layoutOf("BSTAAT1").fieldIndex(QString::fromUtf8(dropped)), 0) << dropped;
}

TEST(TableSet, CompanyRecordKeepsItsUnnamedFieldsInPlace)
{
    const TableLayout &firma = layoutOf("FIRMA");
    ASSERT_GE(firma.fields.size(), 3);
    EXPECT_EQ(firma.fields.at(0).name, QStringLiteral("FirmaNaam"));
    // A field without a name cannot be looked up, so it is checked by its position between two
    // named neighbours and by its type. Dropping it would move every later field down by one.
    EXPECT_EQ(platform::db::typeLetters(firma.fields.at(1)), QStringLiteral("A65"));
    EXPECT_EQ(firma.fields.at(2).name, QStringLiteral("BetaalPeriode"));
    const int aantal = firma.fieldIndex(QStringLiteral("Aantal"));
    ASSERT_GE(aantal, 0);
    // Two more such fields follow Aantal, and SDLRefNo after them proves that there are exactly
    // two.
    EXPECT_EQ(platform::db::typeLetters(firma.fields.at(aantal + 1)), QStringLiteral("A10"));
    EXPECT_EQ(platform::db::typeLetters(firma.fields.at(aantal + 2)), QStringLiteral("A10"));
    EXPECT_EQ(firma.fields.at(aantal + 3).name, QStringLiteral("SDLRefNo"));
    EXPECT_TRUE(firma.primaryKey.isEmpty());
}

TEST(TableSet, StructureTemplatesAreStablePrefixesOfTheCurrentLayouts)
{
    const QStringList firma = fieldNames(layoutOf("FIRMA"));
    const QStringList firma2 = fieldNames(layoutOf("FIRMA2"));
    // FIRMA3 already has every field name of the current layout, while FIRMA2 stops five fields
    // earlier.
    EXPECT_EQ(fieldNames(layoutOf("FIRMA3")), firma);
    // Cuts the current list to the template's length, so any field inserted before the end breaks
    // the match.
    EXPECT_EQ(firma2, firma.mid(0, firma2.size()));
    EXPECT_EQ(firma.mid(firma2.size()),
              (QStringList{QStringLiteral("Surname"), QStringLiteral("Position"), QStringLiteral("Fax"),
                           QStringLiteral("Package"), QStringLiteral("Diplomatic")}));
    EXPECT_EQ(firma2.last(), QStringLiteral("SEZ"));

    // Fields appended by the data versions stand at the end, in their order.
    const QStringList aanstel = fieldNames(layoutOf("AANSTEL"));
    // The fields are checked at the seams between versions: HolderRelation is followed by the
    // first field of 2014, and PostalComplex, the last of 2014, by the first of 2016g.
    EXPECT_EQ(aanstel.at(aanstel.indexOf(QStringLiteral("HolderRelation")) + 1), QStringLiteral("ETI"));
    EXPECT_EQ(aanstel.at(aanstel.indexOf(QStringLiteral("PostalComplex")) + 1), QStringLiteral("Postal3218"));
    EXPECT_EQ(aanstel.last(), QStringLiteral("PoskodeRes"));
    // Skips the twelve fields PERIODES had before 2014, so a field added or lost among them fails
    // here too.
    EXPECT_EQ(fieldNames(layoutOf("PERIODES")).mid(12),
              (QStringList{QStringLiteral("NrETI"), QStringLiteral("ETI")}));
    EXPECT_EQ(fieldNames(layoutOf("REKENING")).last(), QStringLiteral("ETI"));
    EXPECT_EQ(fieldNames(layoutOf("REKON")).mid(9),
              (QStringList{QStringLiteral("Rek24Tot"), QStringLiteral("Tot4118")}));
}

TEST(TableSet, AwkwardFieldNamesAreKeptAsWritten)
{
    // Names with spaces, signs or a leading digit, each with its type letters. They have to match
    // the stored tables exactly, so they must not be tidied up.
    struct Case
    {
        const char *table;
        const char *field;
        const char *type;
    } cases[] = {
        {"AANSTEL", "Van & voorletters", "A120"},
        {"AANSTEL", "Datum indiens", "D"},
        {"AANSTEL", "Rede vir ontslag", "M100"},
        {"KURSUSSE", "%", "N"},
        {"BSTAAT", "1Su", "N"},
        {"BSTAAT", "Kode01", "A5"},
        {"FIRMA", "50c", "$"},
        {"Bydraes", "Werkgewer Rekening", "S"},
        {"RegInlees", "Normale Ure", "N"},
        {"WAARSKU", "Dissiplinere stappe", "M100"},
    };
    for (const Case &c : cases) {
        const TableLayout &l = layoutOf(c.table);
        const int i = l.fieldIndex(QString::fromUtf8(c.field));
        ASSERT_GE(i, 0) << c.table << "." << c.field;
        // Finding the field is not enough, because the lookup may accept another case; this
        // compares the exact spelling.
        EXPECT_EQ(l.fields.at(i).name, QString::fromUtf8(c.field));
        EXPECT_EQ(platform::db::typeLetters(l.fields.at(i)), QString::fromUtf8(c.type)) << c.field;
    }
}

TEST(TableSet, PostingTablesHaveAnAutoIncrementKey)
{
    for (const char *name : {"TRSAKSIE", "SKULD2", "LEAVE", "BSTAAT1"}) {
        const TableLayout &l = layoutOf(name);
        // The key must be Nr alone. Stopping here matters because the next line uses that field's
        // position.
        ASSERT_EQ(l.primaryKey, QStringList{QStringLiteral("Nr")}) << name;
        EXPECT_EQ(l.fields.at(l.fieldIndex(QStringLiteral("Nr"))).type, FieldType::AutoInc) << name;
        // Indexed values may repeat between rows, so no secondary index may be unique; the
        // auto-increment Nr is what tells rows apart.
        for (const auto &index : l.indexes)
            EXPECT_FALSE(index.unique) << name << " " << index.name.toStdString();
    }
}
