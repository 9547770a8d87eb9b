// Values and files that do not fit what the layout says: errors that name what is wrong, never
// a silent 0.
#include "DbTestSupport.h"
#include "support/DamagedTable.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <limits>
#include <sys/stat.h>

using namespace platform::db;
using namespace dbtest;

namespace {

// Two employees, records 1 and 2.
QString makeStaff(const Folder &f)
{
    f.create(staffLayout());
    Table t(f.path(), "AANSTEL.DB");
    t.open();
    addStaff(t, 1, "Abrahams A", "Bou", 50);
    addStaff(t, 2, "Botha B", "Bou", 60);
    return TableFiles::find(f.path(), "AANSTEL.DB");
}

class StaffTableTest : public ::testing::Test
{
protected:
    Folder f;
    QString path = makeStaff(f);
};

} // namespace

TEST(StoredValuesTest, AStoredValueThatDoesNotFitItsFieldIsAnErrorNamingTableFieldAndRecord)
{
    struct Case
    {
        const char *field;
        QString stored; // SQL for the value written beside the engine
        const char *says;
    } cases[] = {
        {"50c", "'abc'", "'abc' is stored where an integer belongs"},
        {"50c", "5000000000", "out of range for a 32-bit field"},
        {"50c", "2.5", "2.5 is stored where an integer belongs"},
        {"Nommer", "70000", "out of range for a 16-bit field"},
        {"Uurtarief", "'12,50'", "'12,50' is stored where a number belongs"},
        {"1M", "x'00ff'", "a binary value of 2 bytes is stored where a number belongs"},
        {"Werkspan", QStringLiteral("'%1'").arg(QString(300, 'w')),
         "300 characters are stored where at most 20 fit"},
        {"Werkspan", "42", "42 is stored where text belongs"},
        {"Aktief", "7", "7 is stored where a logical value belongs"},
        {"Datum indiens", "'2023-02-30'", "'2023-02-30' is stored where a date belongs"},
        {"Datum indiens", "'yesterday'", "'yesterday' is stored where a date belongs"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field + std::string(" = ") + c.stored.left(20).toStdString());
        Folder f;
        const QString path = makeStaff(f);
        rawExec(path,
                QStringLiteral("UPDATE records SET \"%1\" = %2 WHERE korvel_id = 2").arg(c.field, c.stored));
        auto expectBad = [&](const BadValue &e, int record) {
            EXPECT_TRUE(e.text().contains(c.says)) << e.what();
            EXPECT_EQ(e.table(), "AANSTEL.DB");
            EXPECT_EQ(e.field(), c.field);
            EXPECT_EQ(e.record(), record);
            EXPECT_TRUE(e.text().contains(QStringLiteral("record %1").arg(record))) << e.what();
        };
        Table t(f.path(), "AANSTEL.DB");
        t.open();
        Field &field = t.fieldByName(c.field);
        EXPECT_NO_THROW(field.value()); // record 1 is sound
        t.next();
        try {
            field.value();
            ADD_FAILURE() << "read " << field.asString().toStdString();
        } catch (const BadValue &e) {
            expectBad(e, 2);
        }
        // Read in full for editing, and read again after the read ended.
        EXPECT_THROW(t.edit(), BadValue);
        t.refresh();
        QCoreApplication::processEvents();
        EXPECT_THROW(field.value(), BadValue);
        Query q;
        q.setDatabaseName(f.path());
        q.setSql(QStringLiteral("SELECT \"%1\" FROM AANSTEL ORDER BY Nommer DESC").arg(c.field));
        try {
            q.open();
            ADD_FAILURE() << "the query read the value";
        } catch (const BadValue &e) {
            EXPECT_TRUE(e.text().contains(c.says)) << e.what();
            EXPECT_TRUE(e.text().contains("row 1")) << e.what();
            EXPECT_EQ(e.table(), "AANSTEL.DB");
        }
    }
}

TEST_F(StaffTableTest, AGivenValueThatDoesNotFitItsFieldIsAnErrorNamingTableFieldAndRecord)
{
    struct Case
    {
        const char *field;
        QVariant given;
        const char *says;
    } cases[] = {
        {"Nommer", 70000, "out of range for a 16-bit field"},
        {"50c", qint64(5000000000), "out of range for a 32-bit field"},
        {"50c", "abc", "'abc' is not a valid integer"},
        {"50c", std::numeric_limits<double>::infinity(), "is not a valid integer"},
        {"Uurtarief", "12,50", "'12,50' is not a valid number"},
        {"Uurtarief", std::nan(""), "is not a valid number"},
        {"1M", std::numeric_limits<double>::infinity(), "is not a valid number"},
        {"Datum indiens", "2023/02/30", "is not a valid date"},
    };
    Table t(f.path(), "AANSTEL.DB");
    t.open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field + std::string(" = ") + c.given.toString().toStdString());
        for (const bool editing : {true, false}) {
            if (editing) {
                t.last();
                t.edit();
            } else {
                t.append();
            }
            try {
                t.fieldByName(c.field).setValue(c.given);
                ADD_FAILURE() << "took the value";
            } catch (const BadValue &e) {
                EXPECT_TRUE(e.text().contains(c.says)) << e.what();
                EXPECT_EQ(e.table(), "AANSTEL.DB");
                EXPECT_EQ(e.field(), c.field);
                EXPECT_EQ(e.record(), editing ? 2 : DbError::kNewRecord);
                EXPECT_TRUE(e.text().contains(editing ? "record 2" : "new record")) << e.what();
            }
            t.cancel();
        }
    }
    t.last();
    EXPECT_EQ(t.fieldByName("Nommer").asInteger(), 2); // nothing was written
}

TEST_F(StaffTableTest, AFieldOfTheLayoutMissingFromTheRecordsIsAnErrorAtOpen)
{
    rawExec(path, "ALTER TABLE records DROP COLUMN \"50c\"");
    Table t(f.path(), "AANSTEL.DB");
    try {
        t.open();
        ADD_FAILURE() << "opened; 50c reads " << t.fieldByName("50c").asInteger();
    } catch (const TableDamaged &e) {
        EXPECT_EQ(e.field(), "50c");
        EXPECT_TRUE(e.text().contains("AANSTEL.DB")) << e.what();
    }
    EXPECT_THROW(TableFiles::readLayout(f.path(), "AANSTEL.DB"), TableDamaged);
    Query q;
    q.setDatabaseName(f.path());
    q.setSql("SELECT Nommer FROM AANSTEL");
    EXPECT_THROW(q.open(), TableDamaged);
}

TEST_F(StaffTableTest, ATableOfANewerFormatIsReadButNotChanged)
{
    rawExec(path, "UPDATE meta SET value = 99 WHERE key = 'version'");
    Table t(f.path(), "AANSTEL.DB");
    t.open();
    EXPECT_EQ(column(t, "Nommer"), QList<int>({1, 2}));
    auto refused = [](const std::function<void()> &write) {
        try {
            write();
            ADD_FAILURE() << "wrote to a table of a newer format";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.text().contains("format version 99, newer than")) << e.what();
            EXPECT_TRUE(e.text().contains("AANSTEL.DB")) << e.what();
        }
    };
    refused([&] { addStaff(t, 3, "Cloete C", "Bou"); });
    t.cancel();
    refused([&] {
        t.first();
        t.edit();
        t.fieldByName("Werkspan").setAsString("Kantoor");
        t.post();
    });
    t.cancel();
    refused([&] {
        t.first();
        t.deleteRecord();
    });
    refused([&] { Transaction tx(f.path(), {"AANSTEL.DB"}); });
    refused([&] { TableFiles::empty(f.path(), "AANSTEL.DB"); });
    t.close();
    TableLayout wider = staffLayout();
    wider.fields << fd("Nuut", "I");
    refused([&] { TableFiles::upgradeLayout(f.path(), "AANSTEL.DB", wider); });
    t.open();
    EXPECT_EQ(column(t, "Nommer"), QList<int>({1, 2}));
    EXPECT_EQ(t.fieldByName("Werkspan").asString(), "Bou");
}

TEST(TableFileKindTest, APathThatIsNoRegularFileIsRefusedWithoutOpeningIt)
{
    Folder f;
    const QString fifo = QDir(f.path()).filePath("BSTAAT.DB");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QDir(f.path()).mkdir("FIRMA.DB");
    for (const char *name : {"BSTAAT.DB", "FIRMA.DB"}) {
        SCOPED_TRACE(name);
        // In another process: opening a FIFO to read would wait for a writer for ever.
        for (const char *how : {"open", "layout", "verify"}) {
            Worker w({how, f.path(), name, "0"});
            EXPECT_EQ(w.finish(5000), 1) << how;
            EXPECT_TRUE(w.errors().contains("not a regular file")) << how << ": " << w.errors().toStdString();
        }
    }
    Table t(f.path(), "FIRMA.DB");
    EXPECT_THROW(t.open(), NotOurTable);
}

TEST(TableVerifyTest, StoredValuesThatCannotBeReadAsTheLayoutSaysAreDamageNamingTableFieldAndRecord)
{
    struct Case
    {
        const char *what;
        QString sql; // beside the engine
        QStringList says;
    } cases[] = {
        {"text in an integer field",
         "UPDATE records SET \"50c\" = 'abc' WHERE korvel_id = 2",
         {"Table AANSTEL is damaged: field 50c of record 2: 'abc' is stored where an integer belongs"}},
        {"300 characters in an A20 field",
         QStringLiteral("UPDATE records SET Werkspan = '%1' WHERE korvel_id = 1").arg(QString(300, 'w')),
         {"Table AANSTEL is damaged: field Werkspan of record 1: 300 characters are stored where at most 20 "
          "fit"}},
        {"a date that is no date",
         "UPDATE records SET \"Datum indiens\" = '2024-13-45' WHERE korvel_id = 2",
         {"Table AANSTEL is damaged: field Datum indiens of record 2: '2024-13-45' is stored where a date "
          "belongs"}},
        {"a field type changed",
         "UPDATE fields SET type = 'D' WHERE name = 'Uurtarief'",
         {"Table AANSTEL is damaged: field Uurtarief of record 1: 50 is stored where a date belongs",
          "Table AANSTEL is damaged: field Uurtarief of record 2: 60 is stored where a date belongs"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        const QString path = makeStaff(f);
        ASSERT_EQ(TableFiles::verify(f.path(), "AANSTEL.DB"), QStringList());
        rawExec(path, c.sql);
        EXPECT_EQ(TableFiles::verify(f.path(), "aanstel.db"), c.says);
    }
}

TEST(TableVerifyTest, ADamagedPageIsToldInWordsNamingTheTable)
{
    Folder f;
    f.create(staffLayout());
    {
        Table t(f.path(), "AANSTEL.DB");
        t.open();
        for (int i = 1; i <= 300; ++i)
            addStaff(t, i, QStringLiteral("Werker %1").arg(i), "Bou", i);
    }
    ASSERT_GT(testsupport::damageARecordPage(TableFiles::find(f.path(), "AANSTEL.DB")), 0);
    const QStringList problems = TableFiles::verify(f.path(), "AANSTEL.DB");
    ASSERT_FALSE(problems.isEmpty());
    for (const QString &p : problems) {
        EXPECT_TRUE(p.startsWith("Table AANSTEL is damaged: ")) << p.toStdString();
        EXPECT_FALSE(p.contains("***")) << p.toStdString();
    }
    EXPECT_FALSE(problems
                     .filter(QRegularExpression("^Table AANSTEL is damaged: page \\d+ of the file is damaged "
                                                "\\(entry \\d+: Offset 65520 out of range"))
                     .isEmpty())
        << problems.join('\n').toStdString();
}

TEST(DamagedPageTest, AnEditOfARecordOnADamagedPageIsRefusedAndNothingIsWritten)
{
    Folder f;
    f.create(staffLayout());
    {
        Table t(f.path(), "AANSTEL.DB");
        t.open();
        for (int i = 1; i <= 300; ++i)
            addStaff(t, i, QStringLiteral("Werker %1").arg(i), "Bou", i);
    }
    const QString path = TableFiles::find(f.path(), "AANSTEL.DB");
    const qint64 record = testsupport::damageARecordPage(path);
    ASSERT_GT(record, 0);
    const QByteArray before = testsupport::readFile(path);
    const struct
    {
        const char *what;
        std::function<void(Table &)> change;
    } cases[] = {
        {"an edit",
         [](Table &t) {
             t.edit();
             t.fieldByName("Werkspan").setAsString("Kantoor");
             t.post();
         }},
        {"a delete", [](Table &t) { t.deleteRecord(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Table t(f.path(), "AANSTEL.DB");
        try {
            t.open();
            ASSERT_TRUE(t.locate({"Nommer"}, {int(record)}));
            c.change(t);
            ADD_FAILURE() << "written into the damaged page";
        } catch (const TableDamaged &e) {
            EXPECT_TRUE(e.text().contains("AANSTEL.DB")) << e.what();
        }
        t.close();
        EXPECT_EQ(testsupport::readFile(path), before);
    }
}
