/*
 * Checks the history that each table definition keeps next to its current layout: which data
 * version appended fields from which position on, and which fields it widened or retyped. Older
 * layouts are derived from that history through layoutBefore and layoutAsOf, and the helpers here
 * flatten a layout into a string list so that two can be compared and a difference printed. Some
 * tests walk the whole table set and check general rules; others pin the exact fields and types of
 * single versions. The last one covers how stored numbers are converted when their field becomes
 * text.
 */
#include "data/logic/TableSet.h"

#include <gtest/gtest.h>

#include "support/QtPrint.h"

using data::dataVersions;
using data::layoutAsOf;
using data::layoutBefore;
using data::LayoutChange;
using data::TableDef;
using data::tableSet;
using platform::db::TableLayout;

namespace {

// "Name:Type" per field, in stored order.
QStringList entries(const TableLayout &layout)
{
    // A money field ETI becomes "ETI:$" and a 30-character text field Complex becomes
    // "Complex:A30", so a changed name, type, size or position makes two lists differ.
    QStringList list;
    for (const auto &f : layout.fields)
        list << f.name + QLatin1Char(':') + platform::db::typeLetters(f);
    return list;
}

// Fields, key and indexes: everything a stored table takes from its layout but the file name.
QStringList described(const TableLayout &layout)
{
    // The file name is left out on purpose, because a structure template such as FIRMA2.DB has to
    // compare equal to an older layout of FIRMA.
    QStringList list = entries(layout);
    list << QStringLiteral("key ") + layout.primaryKey.join(QLatin1Char(','));
    // The two flags print as 1 or 0, so a line ending in "10" is a unique index that respects
    // case.
    for (const auto &index : layout.indexes)
        list << QStringLiteral("index %1 %2 %3%4")
                    .arg(index.name, index.fields.join(QLatin1Char(',')))
                    .arg(index.unique)
                    .arg(index.caseInsensitive);
    return list;
}

// Throws instead of returning an empty layout, so a mistyped table or version fails the test with
// both names in the message.
TableLayout asOf(const QString &table, const QString &version)
{
    const std::optional<TableLayout> layout = layoutAsOf(table, version);
    if (!layout)
        throw std::runtime_error("no layout of " + table.toStdString() + " as of " + version.toStdString());
    return *layout;
}

// The layout a table had just before the given version's change; for the first data version that
// is the oldest layout known.
TableLayout before(const QString &table, const QString &version)
{
    const std::optional<TableLayout> layout = layoutBefore(table, version);
    if (!layout)
        throw std::runtime_error("no layout of " + table.toStdString() + " before " + version.toStdString());
    return *layout;
}

// Shortens a long run of fields of one type: as("N", {"6M", "6T"}) gives "6M:N" and "6T:N".
QStringList as(const char *type, const QStringList &names)
{
    QStringList list;
    for (const QString &name : names)
        list << name + QLatin1Char(':') + QString::fromLatin1(type);
    return list;
}

} // namespace

TEST(TableHistory, VersionsAreKnownInOrderAndEveryGroupHasFields)
{
    const QStringList &versions = dataVersions();
    for (const TableDef &tableDef : tableSet()) {
        const TableLayout &now = tableDef.layout;
        SCOPED_TRACE(now.fileName.toStdString());
        // Starts below any valid index, so a history may begin with the very first data version,
        // at index 0.
        qsizetype previousVersion = -1;
        qsizetype previousFirst = 0; // the first layout must hold fields as well
        for (const LayoutChange &change : tableDef.history) {
            // An unknown version gives -1, which fails both of the next checks.
            const qsizetype version = versions.indexOf(change.version);
            EXPECT_GE(version, 0) << "unknown data version " << change.version.toStdString();
            EXPECT_GT(version, previousVersion) << change.version.toStdString() << " out of order";
            // firstField is the position where the version's own fields begin, and the marks must
            // rise strictly. REKON's mark for 2014n is 9, for the nine fields before it; a second
            // mark at 9 would leave the first version without fields.
            EXPECT_GT(change.firstField, previousFirst)
                << "nothing stands before the mark " << change.version.toStdString();
            // A widened entry holds the field as it was before the version, while its present form
            // is looked up in the current layout by name.
            for (const auto &earlier : change.widened) {
                const std::string name = earlier.name.toStdString();
                const int at = now.fieldIndex(earlier.name);
                // Stops here if the name is unknown, because the checks below use the position as
                // an index.
                ASSERT_GE(at, 0) << name;
                // A position at or past the mark belongs to a field this version added, which
                // cannot have had an earlier size.
                EXPECT_LT(at, change.firstField) << name << " widened by the version that added it";
                EXPECT_EQ(earlier.type, now.fields.at(at).type) << name;
                // Widening keeps the type and makes the size strictly larger, as with Complex from
                // A25 to A30.
                EXPECT_LT(earlier.size, now.fields.at(at).size) << name;
            }
            for (const auto &retyped : change.retyped) {
                const std::string name = retyped.earlier.name.toStdString();
                const int at = now.fieldIndex(retyped.earlier.name);
                ASSERT_GE(at, 0) << name;
                EXPECT_LT(at, change.firstField) << name << " retyped by the version that added it";
                // A retyped field must really change its type; a change of size alone belongs in
                // the widened list.
                EXPECT_NE(retyped.earlier.type, now.fields.at(at).type) << name;
            }
            previousVersion = version;
            previousFirst = change.firstField;
        }
        if (!tableDef.history.isEmpty()) {
            const LayoutChange &newest = tableDef.history.last();
            // A last mark equal to the number of fields appends nothing, so it is valid only if
            // the version widened or retyped something, as 2026a does for AANSTEL.
            EXPECT_TRUE(previousFirst < now.fields.size() || !newest.widened.isEmpty() ||
                        !newest.retyped.isEmpty())
                << "the newest mark changes nothing";
        }
    }
}

TEST(TableHistory, LayoutsOnlyGrowFromVersionToVersionUpToTheCurrentOne)
{
    for (const TableDef &tableDef : tableSet()) {
        const QString table = tableDef.layout.fileName;
        SCOPED_TRACE(table.toStdString());
        // The walk starts before the first version, so changes made by that version are compared
        // as well.
        TableLayout earlier = before(table, dataVersions().first());
        for (const QString &version : dataVersions()) {
            SCOPED_TRACE(version.toStdString());
            const TableLayout later = asOf(table, version);
            // Has to hold before the loop, which reads both layouts at the same positions.
            ASSERT_LE(earlier.fields.size(), later.fields.size());
            // Each field of the older layout must stand at the same position in the newer one.
            // Versions may append at the end, but not insert, reorder or drop.
            for (qsizetype i = 0; i < earlier.fields.size(); ++i) {
                EXPECT_EQ(earlier.fields.at(i).name, later.fields.at(i).name);
                if (earlier.fields.at(i).type != later.fields.at(i).type) {
                    // Only a version that retyped the field changes its type, to the type it has now.
                    const data::RetypedField *retyped = data::retypedField(tableDef, later.fields.at(i).name);
                    ASSERT_NE(retyped, nullptr) << later.fields.at(i).name.toStdString();
                    EXPECT_EQ(retyped->earlier.type, earlier.fields.at(i).type);
                    EXPECT_EQ(later.fields.at(i).type, tableDef.layout.fields.at(i).type);
                } else {
                    EXPECT_LE(earlier.fields.at(i).size, later.fields.at(i).size);
                }
            }
            earlier = later;
        }
        // After the last version the walk must arrive at the current layout, key and indexes
        // included, so no change is left without a version.
        EXPECT_EQ(described(earlier), described(tableDef.layout));
        EXPECT_EQ(earlier.fileName, table);
    }
}

TEST(TableHistory, StructureTemplatesAreTheirTablesAsOfTheirVersion)
{
    // Counted so that the test cannot pass by skipping every table: if no entry named a
    // structureOf, the loop would check nothing.
    int templates = 0;
    for (const TableDef &tableDef : tableSet()) {
        if (tableDef.structureOf.isEmpty())
            continue;
        ++templates;
        SCOPED_TRACE(tableDef.layout.fileName.toStdString());
        EXPECT_EQ(tableDef.origin, data::TableOrigin::HomeLevel);
        EXPECT_EQ(described(asOf(tableDef.structureOf, tableDef.structureVersion)),
                  described(tableDef.layout));
        // Compares addresses: the lookup must return the very entry of the table set, not an equal
        // one.
        EXPECT_EQ(data::structureTemplate(tableDef.structureOf, tableDef.structureVersion), &tableDef);
    }
    EXPECT_EQ(templates, 3);
    // The table name is given in several spellings, with and without extension, and each must find
    // its template.
    EXPECT_EQ(data::structureTemplate(QStringLiteral("firma"), QStringLiteral("2014"))->layout.fileName,
              QStringLiteral("FIRMA2.DB"));
    EXPECT_EQ(data::structureTemplate(QStringLiteral("Firma.db"), QStringLiteral("2019d"))->layout.fileName,
              QStringLiteral("FIRMA3.DB"));
    EXPECT_EQ(data::structureTemplate(QStringLiteral("BSTAAT"), QStringLiteral("2023a"))->layout.fileName,
              QStringLiteral("BSTAAT2.DB"));
    // Having a template for one version does not give a table one for others, and a table without
    // templates gives a null pointer.
    EXPECT_EQ(data::structureTemplate(QStringLiteral("FIRMA"), QStringLiteral("2015u")), nullptr);
    EXPECT_EQ(data::structureTemplate(QStringLiteral("AANSTEL"), QStringLiteral("2014")), nullptr);
}

TEST(TableHistory, UnknownTablesAndVersionsHaveNoLayout)
{
    // A version that is not in the list gives no layout rather than the nearest one, and so does
    // an empty version.
    EXPECT_FALSE(layoutAsOf(QStringLiteral("FIRMA"), QStringLiteral("2013")));
    EXPECT_FALSE(layoutAsOf(QStringLiteral("FIRMA"), QString()));
    // Versions are matched with their case, unlike table names: "2019d" is known, "2019D" is not.
    EXPECT_FALSE(layoutBefore(QStringLiteral("FIRMA"), QStringLiteral("2019D")));
    EXPECT_FALSE(layoutAsOf(QStringLiteral("FIRMA4"), QStringLiteral("2014")));
    // A table no version changed reads the same before the first.
    EXPECT_EQ(described(before(QStringLiteral("kodes"), QStringLiteral("2014"))),
              described(data::findTable(QStringLiteral("KODES"))->layout));
}

// What each restructuring that changes a layout appends and widens; the older layout is what it
// reads from a payroll, the newer one what its template holds.
TEST(TableHistory, EachRestructuringReadsTheLayoutBeforeItsVersion)
{
    struct Widened
    {
        // One field with its type letters before and after the version; used for widened and
        // retyped fields alike.
        const char *name;
        const char *before;
        const char *after;
    };
    struct Case
    {
        const char *table;
        const char *version;
        // In stored order, since the list is compared position by position.
        QStringList appended;
        QList<Widened> widened;
        // The default lets the many rows that retype nothing leave it out.
        QList<Widened> retyped = {};
    };
    // An empty appended list with no changes, as for REKON in 2015r, says that the version left
    // the layout as it was: before and as of must then be equal.
    const QList<Case> cases{
        {"FIRMA", "2014", {"SIC:A5", "SEZ:A5"}, {{"Complex", "A25", "A30"}}},
        {"FIRMA", "2019d", {"Surname:A30", "Position:A50", "Fax:A15", "Package:A70", "Diplomatic:A1"}, {}},
        {"AANSTEL",
         "2014",
         {"ETI:A1", "SIC:A5", "SEZ:A5", "PostalisStreet:A1", "PostalisBox:A1", "PostalisBag:A1",
          "Postal3251:A25", "Postal3280:A10", "POBranch:A25", "PostalisCO:A1", "PostalBoxNo:A10",
          "PostalUnitNo:A10", "PostalComplex:A30"},
         {{"ResUnitnr", "A5", "A10"},
          {"ResComplex", "A25", "A30"},
          {"ResStreetnr", "A5", "A10"},
          {"ResStreet", "A25", "A30"},
          {"ResSuburb", "A34", "A35"},
          {"ResCity", "A23", "A25"}}},
        {"AANSTEL",
         "2016g",
         {"Postal3218:A1", "AltID:A1", "AltIDNo:A30", "CountryCode:A2", "CCodeRes:A2", "CareOfPerson:A21",
          "BoxOrBag:A12", "CCodePostal:A2", "CCodeStreet:A2", "PoskodeRes:A10"},
         {}},
        {"BSTAAT", "2014", {"ETI:$"}, {}},
        {"BSTAAT",
         "2015u",
         as("N", {"6M",    "6T",  "6W",  "6Th", "6F",   "6S",   "6Su",  "7M",   "7T",   "7W",    "7Th",
                  "7F",    "7S",  "7Su", "8M",  "8T",   "8W",   "8Th",  "8S",   "8Su",  "W6tot", "W7tot",
                  "W8tot", "W6N", "W7N", "W8N", "W6O1", "W7O1", "W8O1", "W6O2", "W7O2", "W8O2",  "8F"}),
         {}},
        {"BSTAAT", "2023a", {"MedCreditGranted:$"}, {}},
        {"BSTAAT1", "2014", {"ETI:$"}, {}},
        {"BSTAAT1", "2023a", {"MedCreditGranted:$"}, {}},
        {"AANSTEL", "2026a", {}, {}, {{"Belasting nr", "N", "A20"}}},
        {"SKEPPER", "2026a", {}, {}, {{"Poskode", "N", "A10"}}},
        {"PERIODES", "2014", {"NrETI:S", "ETI:$"}, {}},
        {"REKENING", "2014", {"ETI:S"}, {}},
        {"REKON", "2014n", {"Rek24Tot:$", "Tot4118:$"}, {}},
        {"REKON", "2015r", {}, {}},
    };
    for (const Case &c : cases) {
        const QString table = QString::fromLatin1(c.table);
        const QString version = QString::fromLatin1(c.version);
        SCOPED_TRACE(table.toStdString() + " " + c.version);
        const TableLayout older = before(table, version);
        // The expected list is built from the older layout: changed entries are replaced where
        // they stand, then the appended ones are added at the end.
        QStringList expected = entries(older);
        QList<Widened> changed = c.widened;
        changed += c.retyped;
        for (const Widened &w : changed) {
            const QString was =
                QString::fromLatin1(w.name) + QLatin1Char(':') + QString::fromLatin1(w.before);
            // Checks the old type, and must stop the test if it is absent, because indexOf would
            // then give -1 and replace needs a valid position.
            ASSERT_TRUE(expected.contains(was)) << was.toStdString();
            // For FIRMA in 2014, "Complex:A25" turns into "Complex:A30" at the same position.
            expected.replace(expected.indexOf(was),
                             QString::fromLatin1(w.name) + QLatin1Char(':') + QString::fromLatin1(w.after));
        }
        EXPECT_EQ(entries(asOf(table, version)), expected + c.appended);
        // The older layout keeps the key and indexes its fields allow.
        EXPECT_EQ(older.primaryKey, data::findTable(table)->layout.primaryKey);
        // Compares the number of indexes, so none may depend on a field that came later.
        EXPECT_EQ(older.indexes.size(), data::findTable(table)->layout.indexes.size());
    }
    // Both reconciliation restructurings carry over the nine fields the first layout holds.
    EXPECT_EQ(entries(before(QStringLiteral("REKON"), QStringLiteral("2014n"))),
              (QStringList{"Month:A20", "StartPer:S", "EndPer:S", "Rek11Tot:$", "Tot4101:$", "Rek12Tot:$",
                           "Tot4141:$", "Rek21Tot:$", "Tot4142:$"}));
}

// A number field made text keeps each stored number as its digits; the income-tax number's ten
// digits and a postal code's four come back with the leading zeros a number field dropped.
TEST(TableHistory, RetypedNumbersBecomeTheirDigits)
{
    const data::RetypedField *taxNumber =
        data::retypedField(*data::findTable(QStringLiteral("AANSTEL")), QStringLiteral("Belasting nr"));
    // Asked for in lower case, so field names are found without regard to case.
    const data::RetypedField *postalCode =
        data::retypedField(*data::findTable(QStringLiteral("SKEPPER")), QStringLiteral("poskode"));
    ASSERT_NE(taxNumber, nullptr);
    ASSERT_NE(postalCode, nullptr);
    // SKEPPER's field of this name was retyped, AANSTEL's was not: the answer depends on the table
    // as well as the name.
    EXPECT_EQ(data::retypedField(*data::findTable(QStringLiteral("AANSTEL")), QStringLiteral("Poskode")),
              nullptr);
    // Zeros are added in front up to the field's digit count and nothing is ever cut off: 123
    // becomes "0123" for a postal code, while an eleven-digit tax number stays whole. Null stays
    // null and text passes unchanged. Fractions and negative numbers become plain text without
    // padding, so -40 gives "-40".
    const struct
    {
        const data::RetypedField *field;
        QVariant stored;
        QVariant expected;
    } cases[] = {
        {taxNumber, 123456789.0, QStringLiteral("0123456789")},
        {taxNumber, 9876543210.0, QStringLiteral("9876543210")},
        {taxNumber, 12345678901.0, QStringLiteral("12345678901")}, // too long, but every digit kept
        {taxNumber, QVariant(), QVariant()},
        {taxNumber, QStringLiteral("0123456789"), QStringLiteral("0123456789")},
        {postalCode, 123.0, QStringLiteral("0123")},
        {postalCode, 7.0, QStringLiteral("0007")},
        {postalCode, 0.0, QStringLiteral("0000")},
        {postalCode, 8001.0, QStringLiteral("8001")},
        {postalCode, 12.5, QStringLiteral("12.5")},
        {postalCode, -40.0, QStringLiteral("-40")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(c.field->converted(c.stored), c.expected);
    }
}
