/*
 * Tests the black list rules without a window: when a placing is refused, what a new record holds,
 * and how the list is written to and read from exchange text. Most tests work on one in-memory
 * list with the real table's fields and indexes, filled by append() from the sample people. Import
 * tests feed bytes to importExchange and compare its counts with the list. isListed also moves the
 * list to the record it finds, and the field checks depend on that.
 */
#include "employees/logic/BlackList.h"
#include "data/logic/TableSet.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/MemDataset.h"
#include "support/GoldenFile.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace employees::blacklist;
using platform::db::MemDataset;

namespace {

// Blacklist.db's layout, in memory, in the order of its index as the dialog opens it.
struct BlackList : public ::testing::Test
{
    void SetUp() override
    {
        platform::core::RegionalSettings::setCurrent({});
        const auto *def = data::findTable(QStringLiteral("Blacklist.db"));
        // Stops before def is dereferenced if the table set has no such layout.
        ASSERT_NE(def, nullptr);
        list.setFieldDefs(def->layout.fields);
        for (const platform::db::IndexDef &index : def->layout.indexes)
            list.addIndex(index);
        // Chosen before opening. The export follows this index, which is why the tests can add
        // people in any order.
        list.setIndexName(QStringLiteral("numeries"));
        list.open();
    }
    // The settings outlive a test, and one test here changes the date format, so the defaults are
    // put back.
    void TearDown() override { platform::core::RegionalSettings::setCurrent({}); }

    // Reads the current record, so a test first goes to the wanted person with isListed.
    QString text(const char *field) { return list.fieldByName(QLatin1String(field)).asString(); }

    static Person duToit()
    {
        // Values go in by position: number, surname, names, three address lines, postal code,
        // reason. The umlaut, the empty third address line and the comma in the reason put
        // encoding, empty fields and quoting to the test on export.
        return {QStringLiteral("6001015009087"), QStringLiteral("Dü Toit"),
                QStringLiteral("Jan Pieter"),    QStringLiteral("Posbus 12"),
                QStringLiteral("Kuilsrivier"),   QString(),
                QStringLiteral("7580"),          QStringLiteral("Diefstal, bedrog")};
    }
    static Person mokoena()
    {
        return {QStringLiteral("7502025008086"), QStringLiteral("Mokoena"), QStringLiteral("Thabo"),
                QStringLiteral("12 Hoofweg"),    QStringLiteral("Soweto"),  QStringLiteral("Johannesburg"),
                QStringLiteral("1804"),          QStringLiteral("Afwesig")};
    }
    static Lister acme(const QDate &date)
    {
        // By position again, with the cell number before the company's name, phone and fax. An
        // exchange line has another order: company, contact, phone, fax, cell number, e-mail,
        // date.
        return {date,
                QStringLiteral("M Smit"),
                QStringLiteral("0821234567"),
                QStringLiteral("Acme Bpk"),
                QStringLiteral("0219031234"),
                QStringLiteral("0219031235"),
                QStringLiteral("info@acme.co.za")};
    }
    // The two people of the golden file, the later identity number first.
    void fillTwo()
    {
        Lister second = acme(QDate(2023, 11, 30));
        // Blank values here give the golden file a line with empty fields between filled ones.
        second.selfoon.clear();
        second.faks.clear();
        append(list, mokoena(), second);
        append(list, duToit(), acme(QDate(2024, 3, 15)));
    }

    MemDataset list;
};

} // namespace

TEST_F(BlackList, PlacingRefusesInOrder)
{
    // One person is already listed, so the last check in the chain has something to find.
    append(list, mokoena(), acme(QDate(2023, 11, 30)));
    struct Case
    {
        const char *name;
        // Spoils a valid person and lister in place. A plain function pointer is enough, since the
        // lambdas capture nothing.
        void (*change)(Person &, Lister &);
        const char *refusal;
    };
    // The cases follow the order of the checks: number length, surname, names, reason, contact,
    // already listed. Cases that spoil later items as well prove that the first failing check
    // gives the text. An empty text means the placing is allowed.
    const Case cases[] = {
        {"12 characters, all else empty",
         [](Person &p, Lister &l) {
             // Everything else is emptied too, yet the wrong length, 12 in place of 13, is what
             // gets reported.
             p = {};
             p.idNommer = QStringLiteral("600101500908");
             l.kontak.clear();
         },
         "ID nommer se aantal syfers is verkeerd!"},
        {"14 characters", [](Person &p, Lister &) { p.idNommer += QLatin1Char('1'); },
         "ID nommer se aantal syfers is verkeerd!"},
        {"no surname",
         [](Person &p, Lister &l) {
             p.van.clear();
             p.vollename.clear();
             l.kontak.clear();
         },
         "Persoon se van is nie ingevul nie - stel eers reg"},
        {"no names",
         [](Person &p, Lister &) {
             p.vollename.clear();
             p.rede.clear();
         },
         "Persoon se naam is nie ingevul nie - stel eers reg"},
        {"no reason",
         [](Person &p, Lister &l) {
             p.rede.clear();
             l.kontak.clear();
         },
         "Rede vir plasing op Swartlys is nie ingevul nie - stel eers reg"},
        {"no contact",
         [](Person &p, Lister &l) {
             // This number is already listed, so the missing contact must be reported ahead of
             // that.
             p.idNommer = QStringLiteral("7502025008086");
             l.kontak.clear();
         },
         "Kontak persoon is nie ingevul nie - stel eers reg"},
        {"listed", [](Person &p, Lister &) { p.idNommer = QStringLiteral("7502025008086"); },
         "Die betrokke persoon is reeds gelys"},
        {"13 letters", [](Person &p, Lister &) { p.idNommer = QStringLiteral("ABCDEFGHIJKLM"); }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both are built afresh for each case, so changes do not carry over.
        Person person = duToit();
        Lister lister = acme(QDate(2024, 3, 15));
        c.change(person, lister);
        EXPECT_EQ(placementRefusal(list, person, lister), QString::fromUtf8(c.refusal));
    }
    // Asking for a refusal stores nothing, not even for the last case, which is allowed.
    EXPECT_EQ(list.recordCount(), 1);
}

TEST_F(BlackList, AppendTakesTheCompanyFieldsAndCutsLongTexts)
{
    Person person = duToit();
    // Ten characters more than the field keeps: 40 go in and 30 are stored, without an error.
    person.van = QString(40, QLatin1Char('v'));
    append(list, person, acme(QDate(2024, 3, 15)));
    ASSERT_TRUE(isListed(list, QStringLiteral("6001015009087")));
    // The number without its last digit must not match, so the lookup compares whole numbers.
    EXPECT_FALSE(isListed(list, QStringLiteral("600101500908")));
    EXPECT_EQ(text("Van"), QString(30, QLatin1Char('v')));
    EXPECT_EQ(text("Rede"), QStringLiteral("Diefstal, bedrog"));
    EXPECT_EQ(text("LysMaatskappy"), QStringLiteral("Acme Bpk"));
    EXPECT_EQ(text("Telefoon"), QStringLiteral("0219031234"));
    EXPECT_EQ(text("Faksimilie"), QStringLiteral("0219031235"));
    EXPECT_EQ(text("Epos"), QStringLiteral("info@acme.co.za"));
    EXPECT_EQ(text("Kontak"), QStringLiteral("M Smit"));
    EXPECT_EQ(text("Selfoon"), QStringLiteral("0821234567"));
    EXPECT_EQ(list.fieldByName(QStringLiteral("DatumGelys")).asDate(), QDate(2024, 3, 15));
}

TEST_F(BlackList, ExportMatchesTheGoldenFileAndReadsBack)
{
    // Mokoena is added first, but 6001015009087 sorts before 7502025008086, so Dü Toit's line
    // comes first in the file.
    fillTwo();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Afkeur.lys"));
    writeExchangeFile(list, path);
    const QByteArray bytes = testsupport::readFile(path);
    EXPECT_TRUE(testsupport::matchesGolden(bytes, QStringLiteral("employees/Afkeur.lys")));

    // This list has no index and keeps the records as they arrive. Comparing the two exports below
    // therefore checks the order of the lines as well as their content.
    MemDataset other;
    other.setFieldDefs(list.fieldDefs());
    other.open();
    const ImportResult result = importExchange(other, bytes);
    // Line numbers count from 1, so 0 stands for a file without a bad line.
    EXPECT_EQ(result.failedLine, 0);
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(exchangeRecords(other), exchangeRecords(list));
    ASSERT_TRUE(isListed(other, QStringLiteral("7502025008086")));
    EXPECT_EQ(other.fieldByName(QStringLiteral("DatumGelys")).asDate(), QDate(2023, 11, 30));
}

// The lines follow the list's own order, whatever rule its index sorts by: here an index that
// ignores letter case, under which "a..." comes before "B...", which a plain text sort reverses.
TEST_F(BlackList, ExportFollowsTheOrderOfTheListsIndex)
{
    MemDataset ignoringCase;
    ignoringCase.setFieldDefs(list.fieldDefs());
    ignoringCase.addIndex({QStringLiteral("numeries"), {QStringLiteral("IDNommer")}, true, true});
    ignoringCase.setIndexName(QStringLiteral("numeries"));
    ignoringCase.open();
    // Added in an order that is neither the expected one nor that of a plain text sort, which
    // would give B, C, a. Only the index can produce a, B, C.
    for (const char *id : {"B000000000002", "a000000000001", "C000000000003"}) {
        Person person = mokoena();
        person.idNommer = QString::fromUtf8(id);
        append(ignoringCase, person, acme(QDate(2024, 3, 15)));
    }
    QStringList order;
    for (const QStringList &fields : exchangeRecords(ignoringCase))
        order << fields.first();
    EXPECT_EQ(order, (QStringList{QStringLiteral("a000000000001"), QStringLiteral("B000000000002"),
                                  QStringLiteral("C000000000003")}));
}

TEST_F(BlackList, ExportFollowsTheRegionalDateFormat)
{
    fillTwo();
    platform::core::RegionalSettings settings;
    settings.shortDateFormat = QStringLiteral("dd-MM-yyyy");
    platform::core::RegionalSettings::setCurrent(settings);
    const QList<QStringList> records = exchangeRecords(list);
    ASSERT_EQ(records.size(), 2);
    // The first record in index order is Dü Toit's, and the date is the last field of its line.
    EXPECT_EQ(records.at(0).last(), QStringLiteral("15-03-2024"));

    MemDataset other;
    other.setFieldDefs(list.fieldDefs());
    other.open();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Afkeur.lys"));
    writeExchangeFile(list, path);
    // Read back under the same setting that wrote it; the import has to parse dd-MM-yyyy for both
    // lines to be added.
    EXPECT_EQ(importExchange(other, testsupport::readFile(path)).added, 2);
    ASSERT_TRUE(isListed(other, QStringLiteral("6001015009087")));
    EXPECT_EQ(other.fieldByName(QStringLiteral("DatumGelys")).asDate(), QDate(2024, 3, 15));
}

TEST_F(BlackList, ImportKeepsListedPeopleAndRefusesBadFilesWhole)
{
    append(list, mokoena(), acme(QDate(2023, 11, 30)));
    struct Case
    {
        const char *name;
        QByteArray file;
        int failedLine;
        int added;
    };
    const Case cases[] = {
        {"listed with other details, short line, trailing commas",
         "7502025008086,Other,Name,,,,,Ander rede,X,Y,,,,,2020/01/01\r\n"
         "8001015009080,Nel,Piet,,,,,Rede,,,,,,,2021/05/06,,,\r\n",
         0, 1},
        {"empty date on line 2",
         "9001015009080,A,B,,,,,R,,,,,,,2021/05/06\r\n9101015009080,A,B,,,,,R,,,,,,,\r\n", 2, 0},
        {"a field after the fifteenth", "9001015009080,A,B,,,,,R,,,,,,,2021/05/06,x\r\n", 1, 0},
        {"missing fields leave no date", "9001015009080,A,B\r\n", 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew on every pass, because the cases share one list and the first one adds to it.
        const int before = list.recordCount();
        const ImportResult result = importExchange(list, c.file);
        EXPECT_EQ(result.failedLine, c.failedLine);
        EXPECT_EQ(result.added, c.added);
        EXPECT_EQ(list.recordCount(), before + c.added);
    }
    ASSERT_TRUE(isListed(list, QStringLiteral("7502025008086")));
    // The file gave "Other" and "Ander rede" for this number; the stored record keeps its own
    // details.
    EXPECT_EQ(text("Van"), QStringLiteral("Mokoena"));
    EXPECT_EQ(text("Rede"), QStringLiteral("Afwesig"));
    ASSERT_TRUE(isListed(list, QStringLiteral("8001015009080")));
    EXPECT_EQ(text("Vollename"), QStringLiteral("Piet"));
    EXPECT_EQ(text("Epos"), QString());
}

TEST(BlackListLine, QuotedFieldsSplitBack)
{
    QStringList fields;
    // The middle field is quoted, so its comma does not split it, and each doubled quote inside
    // stands for one.
    ASSERT_TRUE(splitExchangeLine(QStringLiteral("1,\"a, \"\"b\"\"\",c"), fields));
    // Three fields were given, yet the result is filled up with empty ones to fifteen, so callers
    // can index any field of a short line.
    ASSERT_EQ(fields.size(), 15);
    EXPECT_EQ(fields.at(1), QStringLiteral("a, \"b\""));
    EXPECT_EQ(fields.at(2), QStringLiteral("c"));
    EXPECT_EQ(fields.at(14), QString());
}
