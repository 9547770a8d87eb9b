// The self-test of the employee-account ledger run at every showing of the pay sheet, and the
// repair of a ledger that no longer takes new rows.

#include "PaySheetFixture.h"

#include "paysheet/logic/LedgerRepair.h"

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"

#include <QFileInfo>
#include <QFile>

#include <sqlite3.h>

namespace {

// The ledger's rows as "Klok Rekening Besonderhede Debiet", in entry order.
QStringList ledgerRows(const QString &folder, const QString &table)
{
    platform::db::Table t(folder, table);
    t.open();
    // Amounts carry two decimals, so the third row added in SetUp() reads "9 14 Voorskot 120.50".
    QStringList rows;
    for (t.first(); !t.eof(); t.next())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(t.fieldByName(QStringLiteral("Klok")).asInteger())
                    .arg(t.fieldByName(QStringLiteral("Rekening")).asInteger())
                    .arg(t.fieldByName(QStringLiteral("Besonderhede")).asString())
                    .arg(t.fieldByName(QStringLiteral("Debiet")).asFloat(), 0, 'f', 2);
    return rows;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test starts from a ledger of three rows and an empty template in the folder above the
// payroll. A test harms one of them, presses the self-test through Button6Click(), and compares
// rows, files and messages with the state noted in SetUp().
class LedgerRepair : public PaySheetTest
{
protected:
    void SetUp() override
    {
        PaySheetTest::SetUp();
        addLedgerRow(7, 13, QStringLiteral("Lening"), 500.0);
        addLedgerRow(7, 13, QStringLiteral("Paaiement"), 0.0);
        addLedgerRow(9, 14, QStringLiteral("Voorskot"), 120.5);
        before = ledgerRows(payroll, QStringLiteral("SKULD2.DB"));
        // The home folder's empty ledger, the template of the rebuilt one.
        platform::db::TableFiles::copy(fixture::templateHome(), QStringLiteral("SKULD2.DB"), home());
    }
    QString home() const { return QFileInfo(payroll).absolutePath(); }
    void addLedgerRow(int klok, int rekening, const QString &text, double debit)
    {
        addRow(QStringLiteral("SKULD2.DB"), {{QStringLiteral("Klok"), klok},
                                             {QStringLiteral("Rekening"), rekening},
                                             {QStringLiteral("Besonderhede"), text},
                                             {QStringLiteral("Debiet"), debit}});
    }
    // Raw SQL on the ledger file, beside the engine.
    void damage(const char *sql)
    {
        sqlite3 *db = nullptr;
        // Opened without SQLITE_OPEN_CREATE, so a missing ledger fails here and is not made as a
        // new empty file. SQLite takes the path as UTF-8.
        ASSERT_EQ(sqlite3_open_v2(payrollFile(QStringLiteral("SKULD2.DB")).toUtf8().constData(), &db,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        char *message = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        // Freed and closed before the check of rc, because a failing ASSERT returns from this
        // function at once. The message is null on success, which sqlite3_free() accepts.
        sqlite3_free(message);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }
    // The self-test run on a created pay sheet; the tables it closed are open again.
    void selfTest()
    {
        auto form = create();
        form->Button6Click();
        EXPECT_TRUE(dm->Table1.active());
        EXPECT_TRUE(dm->Table18.active());
        EXPECT_TRUE(dm->Table19.active());
    }

    // Joined into one std::string so that a failed comparison prints the messages in readable
    // form.
    std::string shown() const { return ui.lines().join(QLatin1Char('\n')).toStdString(); }

    QStringList before;
};

TEST_F(LedgerRepair, HealthyLedgerKeepsItsRecordsAndNoProbeRow)
{
    selfTest();
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(ledgerRows(payroll, QStringLiteral("SKULD2.DB")), before);
    // The repair keeps the damaged ledger as SKULD3.DB, so its absence shows that a healthy one
    // was not rebuilt.
    EXPECT_FALSE(QFile::exists(payrollFile(QStringLiteral("SKULD3.DB"))));
    EXPECT_TRUE(ui.problems().isEmpty());
}

TEST_F(LedgerRepair, LedgerRefusingAppendsIsRebuiltFromItsOwnRecords)
{
    // The trigger aborts every insert but leaves reading alone, so the old rows can still be
    // copied out.
    damage("CREATE TRIGGER damaged BEFORE INSERT ON records BEGIN SELECT RAISE(ABORT, 'damaged'); END");
    selfTest();
    EXPECT_EQ(shown(),
              "message: Foute op SKULD2.DB l\u00eaer gevind. Korvel Lone gaan die fout outomaties probeer "
              "herstel\nmessage: Die fout is suksesvol herstel");
    // The damaged copy beside the ledger, still refusing rows; the ledger taking them again.
    EXPECT_EQ(ledgerRows(payroll, QStringLiteral("SKULD3.DB")), before);
    // Asked before the rows are compared: the next line then also shows that this check leaves no
    // row of its own.
    EXPECT_TRUE(paysheet::ledgerAcceptsWrites(payroll));
    EXPECT_EQ(ledgerRows(payroll, QStringLiteral("SKULD2.DB")), before);
    platform::db::Table damaged(payroll, QStringLiteral("SKULD3.DB"));
    damaged.open();
    // The trigger sits in the database file and went along with the copy, so the post fails there.
    // cancel() drops the row left pending.
    damaged.append();
    EXPECT_ANY_THROW(damaged.post());
    damaged.cancel();
    addLedgerRow(7, 13, QStringLiteral("Nuut"), 1.0);
    // The three old rows and the new one.
    EXPECT_EQ(ledgerRows(payroll, QStringLiteral("SKULD2.DB")).size(), 4);
}

TEST_F(LedgerRepair, UnreadableLedgerIsLeftAsItWasWithTheReason)
{
    // Not through selfTest(), which expects all its tables to be open afterwards; this ledger
    // cannot be opened again. The form is made while the file is still sound.
    auto form = create();
    dm->Table19.close();
    {
        QFile f(payrollFile(QStringLiteral("SKULD2.DB")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // These bytes lack the header of an SQLite database, so the rows cannot be read either and
        // there is nothing to rebuild from.
        f.write(QByteArray(4096, 'x'));
    }
    // Compared as bytes, since ledgerRows() could not open this file.
    const QByteArray garbage = bytesOf(payrollFile(QStringLiteral("SKULD2.DB")));
    form->Button6Click();
    // The ledger that cannot be opened again is reported as well.
    ASSERT_GE(ui.lines().size(), 2) << ui.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.lines()[0].startsWith(QStringLiteral("message: Foute op SKULD2.DB")));
    EXPECT_TRUE(ui.lines()[1].startsWith(QStringLiteral("error: Die fout kon nie herstel word nie: ")))
        << ui.lines()[1].toStdString();
    // Longer than the fixed text means that a reason follows it.
    EXPECT_GT(ui.lines()[1].size(), QStringLiteral("error: Die fout kon nie herstel word nie: ").size());
    EXPECT_EQ(bytesOf(payrollFile(QStringLiteral("SKULD2.DB"))), garbage);
    EXPECT_FALSE(QFile::exists(payrollFile(QStringLiteral("SKULD2N.DB"))));
}

TEST_F(LedgerRepair, MissingTemplateLeavesTheDamagedLedgerInPlace)
{
    damage("CREATE TRIGGER damaged BEFORE INSERT ON records BEGIN SELECT RAISE(ABORT, 'damaged'); END");
    // The old rows can still be read, but there is no empty ledger to put them into.
    platform::db::TableFiles::remove(home(), QStringLiteral("SKULD2.DB"));
    selfTest();
    // value(1) gives an empty string when there is no second line, so the check fails without an
    // index out of range.
    EXPECT_TRUE(ui.lines().value(1).startsWith(QStringLiteral("error: Die fout kon nie herstel word nie: ")))
        << shown();
    EXPECT_EQ(ledgerRows(payroll, QStringLiteral("SKULD2.DB")), before);
    // The copy was already made when the repair failed. It stays, and the ledger itself keeps its
    // rows and its trigger.
    EXPECT_EQ(ledgerRows(payroll, QStringLiteral("SKULD3.DB")), before);
    EXPECT_FALSE(paysheet::ledgerAcceptsWrites(payroll));
    EXPECT_FALSE(QFile::exists(payrollFile(QStringLiteral("SKULD2N.DB"))));
}
