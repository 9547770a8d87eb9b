/*
 * Checks how one payroll's files are brought to a newer data version. RestructureTest builds a
 * home folder holding the empty template tables and an old payroll beside it, runs
 * RestructureTable on one table and compares fields, records and progress with the template.
 * CopyDataFileTest covers plain file copies and, through ApplyDataVersion, a version step made of
 * several copies. Both look as closely at what stays untouched, such as templates, old tables and
 * destination files, as at what is written.
 */
#include <gtest/gtest.h>

#include "UpgradeFixture.h"

#include "shell/logic/DataVersions.h"
#include "shell/logic/Restructure.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace upgradetest;
using platform::core::joinPath;
using shell::RestructureMember;

namespace {

class RestructureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        home = dir.path();
        makeHome(home);
        makeOldPayroll(home, QStringLiteral("Plaas1"), QStringLiteral("Plaas Een"));
        payroll = joinPath(home, QStringLiteral("Plaas1"));
    }

    QStringList leftovers() const
    {
        // Looks for work files by the two name patterns, a leading tilde or a leading dot.
        // QDir::Hidden is needed because dot files are otherwise left out of the listing, and the
        // check would pass without seeing them.
        return QDir(payroll).entryList({QStringLiteral("~*"), QStringLiteral(".*")},
                                       QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir;
    QString home, payroll;
    // Written to by RestructureTable; log keeps the calls in order, and inTable tells whether a
    // table is still being reported.
    RecordingProgress progress;
};

TEST_F(RestructureTest, RecordsAreCarriedByPositionIntoTheNewStructureWithTheRecordBar)
{
    shell::RestructureTable(RestructureMember::Bstaat2014, home, payroll, progress);

    EXPECT_EQ(fieldNames(payroll, QStringLiteral("BSTAAT.DB")),
              fieldNames(home, QStringLiteral("BSTAAT.DB")));
    EXPECT_EQ(column(payroll, QStringLiteral("BSTAAT.DB"), QStringLiteral("Nommer")), (QVariantList{1, 2}));
    EXPECT_EQ(column(payroll, QStringLiteral("BSTAAT.DB"), QStringLiteral("Tarief1")),
              (QVariantList{31.25, 25.5}));
    // ETI has no counterpart in the old table, so both records carry null there, not zero.
    EXPECT_EQ(column(payroll, QStringLiteral("BSTAAT.DB"), QStringLiteral("ETI")),
              (QVariantList{QVariant(), QVariant()}));
    EXPECT_EQ(progress.log, (QStringList{QStringLiteral("table Bstaat 2"), QStringLiteral("records 2")}));
    // The template stays as it was: empty, and nothing is left behind in the payroll.
    EXPECT_EQ(recordCount(home, QStringLiteral("BSTAAT.DB")), 0);
    EXPECT_EQ(leftovers(), QStringList{});
}

TEST_F(RestructureTest, FiveHundredEmployeesKeepTheirMemosAndPictures)
{
    // Each memo has 606 characters plus its record number, so the last one is 609 long and no two
    // are equal. A memo attached to the wrong record would show.
    const QString memo = QString(600, QLatin1Char('m')) + QStringLiteral(" einde");
    const QByteArray picture = testsupport::randomBytes(5000);
    QList<Row> rows;
    for (int n = 1; n <= 500; ++n)
        rows << Row{{QStringLiteral("Nommer"), n},
                    {QStringLiteral("Voordele"), memo + QString::number(n)},
                    {QStringLiteral("Foto"), picture}};
    // Replaces the small table from SetUp with 500 records, still in the first layout, so that the
    // restructure has real work to do.
    createTable(payroll, firstLayoutOf(QStringLiteral("AANSTEL.DB")), rows);

    shell::RestructureTable(RestructureMember::Aanstel2014, home, payroll, progress);
    EXPECT_EQ(progress.log,
              (QStringList{QStringLiteral("table Aanstel 500"), QStringLiteral("records 500")}));
    EXPECT_EQ(recordCount(payroll, QStringLiteral("AANSTEL.DB")), 500);
    const QVariantList memos = column(payroll, QStringLiteral("AANSTEL.DB"), QStringLiteral("Voordele"));
    const QVariantList pictures = column(payroll, QStringLiteral("AANSTEL.DB"), QStringLiteral("Foto"));
    // Must stop the test when it fails, since last() and first() below need a list that is not
    // empty.
    ASSERT_EQ(memos.size(), 500);
    EXPECT_EQ(memos.last().toString(), memo + QStringLiteral("500"));
    EXPECT_EQ(pictures.first().toByteArray(), picture);
    EXPECT_EQ(fieldNames(payroll, QStringLiteral("AANSTEL.DB")),
              fieldNames(home, QStringLiteral("AANSTEL.DB")));
}

TEST_F(RestructureTest, EmptyTableStaysEmptyInTheNewStructure)
{
    // Guards the premise: with records in the old table the test would no longer cover the empty
    // case.
    ASSERT_EQ(recordCount(payroll, QStringLiteral("BSTAAT1.DB")), 0);
    shell::RestructureTable(RestructureMember::Bstaat1_2014, home, payroll, progress);
    EXPECT_EQ(recordCount(payroll, QStringLiteral("BSTAAT1.DB")), 0);
    EXPECT_EQ(fieldNames(payroll, QStringLiteral("BSTAAT1.DB")),
              fieldNames(home, QStringLiteral("BSTAAT1.DB")));
}

TEST_F(RestructureTest, CompanyTableKeepsExactlyOneRecord)
{
    struct Case
    {
        const char *name;
        QList<Row> extraRows;
        // Empties the table before extraRows are added; otherwise the record made by
        // makeOldPayroll stays as the first one.
        bool clear;
        QVariantList names;
    };
    const QList<Case> cases{
        {"two records: the first survives",
         {{{QStringLiteral("FirmaNaam"), QStringLiteral("Tweede")}}},
         false,
         {QStringLiteral("Plaas Een")}},
        {"no record: one empty record", {}, true, {QVariant()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the payroll anew for each case, because the previous round left FIRMA.DB in the
        // new structure and with its own records.
        makeOldPayroll(home, QStringLiteral("Plaas1"), QStringLiteral("Plaas Een"));
        if (c.clear)
            platform::db::TableFiles::empty(payroll, QStringLiteral("FIRMA.DB"));
        addRows(payroll, QStringLiteral("FIRMA.DB"), c.extraRows);
        shell::RestructureTable(RestructureMember::Firma2014, home, payroll, progress);
        // First case: Plaas Een and Tweede go in, Plaas Een alone comes out. Second case: nothing
        // goes in, and one record with a null name comes out.
        EXPECT_EQ(column(payroll, QStringLiteral("FIRMA.DB"), QStringLiteral("FirmaNaam")), c.names);
        EXPECT_EQ(fieldNames(payroll, QStringLiteral("FIRMA.DB")),
                  fieldNames(home, QStringLiteral("FIRMA2.DB")));
        // The company table takes its structure from FIRMA2.DB, not from the home folder's own
        // FIRMA.DB, and that template must stay empty.
        EXPECT_EQ(recordCount(home, QStringLiteral("FIRMA2.DB")), 0);
    }
}

TEST_F(RestructureTest, CompanyFieldsBeyondTheOlderListAreKeptByTheLaterStructure)
{
    // A payroll made from the current templates already has the 2019d fields.
    makeCurrentPayroll(home, QStringLiteral("Nuut"), QStringLiteral("Nuwe Firma"));
    const QString fresh = joinPath(home, QStringLiteral("Nuut"));
    {
        // The inner block ends this Table's life before RestructureTable works on the same file.
        platform::db::Table t(fresh, QStringLiteral("FIRMA.DB"));
        t.open();
        t.edit();
        t.fieldByName(QStringLiteral("Surname")).setAsString(QStringLiteral("Nkosi"));
        t.post();
    }
    // Running the 2019d step on a table that already has its fields must not blank them: Surname
    // has to survive along with the older FirmaNaam.
    shell::RestructureTable(RestructureMember::Firma2019d, home, fresh, progress);
    EXPECT_EQ(column(fresh, QStringLiteral("FIRMA.DB"), QStringLiteral("Surname")),
              QVariantList{QStringLiteral("Nkosi")});
    EXPECT_EQ(column(fresh, QStringLiteral("FIRMA.DB"), QStringLiteral("FirmaNaam")),
              QVariantList{QStringLiteral("Nuwe Firma")});
}

TEST_F(RestructureTest, FailureMidwayLeavesTheOldTableAsItWas)
{
    // Two pay sheets of one employee number: the new structure's key refuses the second.
    const QString pay = QStringLiteral("BSTAAT.DB");
    // Starts from the payroll's own layout and drops key and indexes, so the old table can hold
    // employee number 5 twice while the field list stays the same.
    platform::db::TableLayout dup = platform::db::TableFiles::readLayout(payroll, pay);
    dup.primaryKey.clear();
    dup.indexes.clear();
    createTable(payroll, dup, {{{QStringLiteral("Nommer"), 5}}, {{QStringLiteral("Nommer"), 5}}});
    // Keeps the raw bytes, as a table rewritten with equal records would still pass a comparison
    // of values.
    const QByteArray before = testsupport::readFile(platform::db::TableFiles::find(payroll, pay));

    EXPECT_THROW(shell::RestructureTable(RestructureMember::Bstaat2014, home, payroll, progress),
                 platform::db::DbError);
    EXPECT_EQ(testsupport::readFile(platform::db::TableFiles::find(payroll, pay)), before);
    EXPECT_EQ(recordCount(payroll, pay), 2);
    EXPECT_EQ(recordCount(home, pay), 0);
    EXPECT_EQ(leftovers(), QStringList{});
    // The table is reported as ended even though the exception cut the work short.
    EXPECT_FALSE(progress.inTable);
}

class CopyDataFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    QStringList shown;
    // The callback appends to shown, so a test can count the messages and read their text. It
    // captures this, which ties messages to the fixture's lifetime.
    shell::CopyMessages messages{[this](const QString &t) { shown << t; }, QStringLiteral("012 345 6789")};
};

TEST_F(CopyDataFileTest, CopiesByteForByteFromAReadOnlySourceOverTheOldFile)
{
    // 12305 bytes, no multiple of 4096, so the copy also has to carry a short remainder at the
    // end.
    const QByteArray data = testsupport::randomBytes(3 * 4096 + 17);
    testsupport::writeFile(path("bron.txt"), data);
    QFile::setPermissions(path("bron.txt"), QFile::ReadOwner);
    testsupport::writeFile(path("VER2014.TXT"), "old");

    // The destination is asked for as Ver2014.txt while the folder holds VER2014.TXT. The copy
    // must go into the existing file under its existing spelling.
    EXPECT_TRUE(shell::CopyDataFile(path("bron.txt"), path("Ver2014.txt"), messages));
    EXPECT_EQ(testsupport::readFile(path("VER2014.TXT")), data);
    // Holds on a case-sensitive file system only; elsewhere both spellings name the same file.
    EXPECT_FALSE(QFile::exists(path("Ver2014.txt"))) << "a second spelling was made";
    EXPECT_EQ(shown, QStringList{});
}

TEST_F(CopyDataFileTest, FailuresAreShownAndLeaveTheDestinationAlone)
{
    testsupport::writeFile(path("doel.txt"), "kept");
    EXPECT_FALSE(shell::CopyDataFile(path("weg.txt"), path("doel.txt"), messages));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("READ: "))) << shown[0].toStdString();
    // A read failure names the source path; the write failure further down names the destination.
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("\n\r") + QDir::toNativeSeparators(path("weg.txt"))));
    EXPECT_EQ(testsupport::readFile(path("doel.txt")), "kept");

    shown.clear();
    testsupport::writeFile(path("bron.txt"), "data");
    // The folder geen was never made, so the source can be read but the destination cannot be
    // created.
    EXPECT_FALSE(shell::CopyDataFile(path("bron.txt"), path("geen/doel.txt"), messages));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("WRITE: "))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QDir::toNativeSeparators(path("geen/doel.txt"))));
}

TEST_F(CopyDataFileTest, MissingTemplateTableIsNamedOnceAndTheVersionStaysUndone)
{
    const QString home = dir.filePath(QStringLiteral("home"));
    makeHome(home);
    makeOldPayroll(home, QStringLiteral("Plaas1"), QStringLiteral("Plaas Een"));
    const QString payroll = joinPath(home, QStringLiteral("Plaas1"));
    // Removes one of the tables that step 2015h copies from the home folder; the others stay
    // available.
    platform::db::TableFiles::remove(home, QStringLiteral("ETImaand.DB"));
    RecordingProgress progress;

    EXPECT_FALSE(shell::ApplyDataVersion(QStringLiteral("2015h"), home, payroll, progress, messages));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("READ: ")));
    // The message spells the name with a capital M, unlike the name removed above, so this
    // comparison depends on the spelling used by the version step.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("ETIMaand.DB"))) << shown[0].toStdString();
    // One missing table does not stop the step: the other three are still copied, and only the
    // marker is withheld.
    for (const char *copied : {"ETIReport.DB", "ETIReport1.DB", "ETI_split.DB"})
        EXPECT_TRUE(platform::db::TableFiles::exists(payroll, QString::fromLatin1(copied))) << copied;
    EXPECT_FALSE(markersIn(payroll).contains(QStringLiteral("Ver2015h.txt")));
}

} // namespace
