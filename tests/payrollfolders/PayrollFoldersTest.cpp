/*
 * Creates and deletes payroll folders on a real disk and reads back what is left there. A test
 * makes a temporary home, usually a TemplateHome, calls into shell and then checks the result
 * through tables, files and logIn, which it opens itself. Where a call must fail or change
 * nothing, the test takes home.entries() beforehand and compares it with the same list afterwards,
 * so a leftover work folder shows up as well as a missing file. payroll() supplies the same valid
 * request to the tests that create one, and they vary just the name or the password.
 */
#include "TemplateHome.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include "shell/logic/Login.h"
#include "shell/logic/PayrollFolders.h"
#include "data/logic/TableSet.h"

#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/db/Table.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <tuple>

#include <gtest/gtest.h>

using platform::core::findEntryNoCase;

namespace {

const QDate Begin(2026, 3, 1);
const QDate End(2026, 3, 31);

// The capital G in the password matters: the creation test logs in with "geheim7" as well and
// expects that to fail.
shell::NewPayroll payroll(const QString &name)
{
    return {.name = name,
            .password = QStringLiteral("Geheim7"),
            .userName = QStringLiteral("Jan Smit"),
            .begin = Begin,
            .end = End};
}

// Counts through a Table object of its own, walking from the first row to eof, so a caller can go
// on reading from the table it has open itself.
int rowCount(const QString &folder, const QString &table)
{
    platform::db::Table t(folder, table);
    t.open();
    int rows = 0;
    for (t.first(); !t.eof(); t.next())
        ++rows;
    return rows;
}

// Adds a period marked "JA" with no dates. A payroll made from such a template must still show
// "NEE" and the requested dates, so a copied row could not pass for the new one.
void addPeriod(const QString &folder, int number)
{
    platform::db::Table t(folder, QStringLiteral("PERIODES.DB"));
    t.open();
    t.append();
    t.fieldByName(QStringLiteral("Periodenr")).setAsInteger(number);
    t.fieldByName(QStringLiteral("Opdateer")).setAsString(QStringLiteral("JA"));
    t.post();
}

// The log-in check of the users of folder.
std::optional<shell::LoggedInUser> logIn(const QString &folder, const QString &password)
{
    // An empty program folder, so no file there can influence the log-in. It lasts until the
    // result has been returned.
    QTemporaryDir program;
    platform::db::Table users(folder, QStringLiteral("WAGWOORD.DB"));
    users.open();
    return shell::LoginCheck(program.path()).logIn(&users, password);
}

} // namespace

TEST(CreatePayroll, HoldsTheTemplateSetMarkersFirstUserAndOnePeriod)
{
    fixture::TemplateHome home;
    addPeriod(home.path(), 7); // the new payroll starts with period 1 alone whatever the template held
    addPeriod(home.path(), 8);
    QStringList captions;
    ASSERT_TRUE(shell::createPayroll(
        home.path(), payroll(QStringLiteral("LONE2005")), [&](const QString &c) { captions << c; }, false));

    const QString folder = home.filePath(QStringLiteral("LONE2005"));
    // The lookup ignores case because the file on disk may be spelled differently from the name in
    // the list.
    for (const QString &table : data::templateCopyOrder())
        EXPECT_FALSE(findEntryNoCase(folder, table + QStringLiteral(".DB")).isEmpty()) << table.toStdString();
    for (const QString &marker : data::markersCopiedToNewPayroll())
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(marker))) << marker.toStdString();
    EXPECT_TRUE(findEntryNoCase(folder, QStringLiteral("Ver2019d.txt")).isEmpty());
    EXPECT_TRUE(findEntryNoCase(folder, QStringLiteral("Ver2021d.txt")).isEmpty());
    // TemplateHome writes VERWERK.INI into the home folder, so its absence here shows that
    // creation does not simply copy every file it finds.
    EXPECT_TRUE(findEntryNoCase(folder, QStringLiteral("VERWERK.INI")).isEmpty());
    QStringList files = QDir(folder).entryList(QDir::Files);
    files.removeIf([](const QString &f) { return f.endsWith(QStringLiteral("-lock")); }); // the engine's own
    // One caption is expected for each file in the new folder. A file made without a progress
    // call, or a call without a file, makes the two counts differ.
    EXPECT_EQ(files.size(), captions.size());
    EXPECT_EQ(captions.value(0), QStringLiteral("Kopieër ... ETImaand.DB"));

    platform::db::Table periods(folder, QStringLiteral("PERIODES.DB"));
    periods.open();
    periods.first();
    // A failure here ends the test, since the field checks below mean something only when the
    // first row is the sole one.
    ASSERT_EQ(rowCount(folder, QStringLiteral("PERIODES.DB")), 1);
    EXPECT_EQ(periods.fieldByName(QStringLiteral("Periodenr")).asInteger(), 1);
    EXPECT_EQ(periods.fieldByName(QStringLiteral("Begindatum")).asDate(), Begin);
    EXPECT_EQ(periods.fieldByName(QStringLiteral("Einddatum")).asDate(), End);
    EXPECT_EQ(periods.fieldByName(QStringLiteral("Opdateer")).asString(), QStringLiteral("NEE"));

    // Logging in with the requested password proves that the stored user row can be used, not just
    // that it exists.
    const auto user = logIn(folder, QStringLiteral("Geheim7"));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name, QStringLiteral("Jan Smit"));
    EXPECT_EQ(user->level, data::DefaultUserLevel);
    EXPECT_FALSE(logIn(folder, QStringLiteral("geheim7")));

    platform::db::Table users(folder, QStringLiteral("WAGWOORD.DB"));
    users.open();
    users.first();
    EXPECT_EQ(users.fieldByName(QStringLiteral("Wagwoord")).asString(), QString()); // never in clear
    EXPECT_FALSE(users.fieldByName(data::PasswordHashField).asString().contains(QStringLiteral("Geheim7")));

    // The tax number and the creator's postal code are text: "0123456789" and "0157" keep their 0.
    // The payroll holds the 2026a marker, so no upgrade converts them again.
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("Ver2026a.txt"))));
    // Rows are appended to the copied tables, so it is the column types of the new payroll that
    // are tested, not data that came with the template.
    for (const auto &[table, field, value] : {std::tuple{"AANSTEL.DB", "Belasting nr", "0123456789"},
                                              std::tuple{"SKEPPER.DB", "Poskode", "0157"}}) {
        platform::db::Table t(folder, QString::fromLatin1(table));
        t.open();
        t.append();
        // findField allows for a table without a Nommer column; where the column exists the row
        // gets number 1.
        if (t.findField(QStringLiteral("Nommer")))
            t.fieldByName(QStringLiteral("Nommer")).setAsInteger(1);
        t.fieldByName(QString::fromLatin1(field)).setAsString(QString::fromLatin1(value));
        t.post();
        // The comparison is with a QVariant holding a string. In a numeric column "0157" would
        // come back as 157 and fail, while comparing asString() could hide the change of type.
        EXPECT_EQ(t.fieldByName(QString::fromLatin1(field)).value(), QVariant(QString::fromLatin1(value)))
            << table;
    }

    // The two rows are periods 7 and 8 added above, so creation neither cleared the template's
    // periods nor wrote period 1 into them.
    EXPECT_EQ(rowCount(home.path(), QStringLiteral("PERIODES.DB")), 2); // the template is untouched
    EXPECT_EQ(home.entries().filter(QRegularExpression(QStringLiteral("^\\."))), QStringList());
}

// An empty password raises std::invalid_argument, unlike a bad name, for which createPayroll
// returns false. The empty callback shows that progress reporting is optional.
TEST(CreatePayroll, EmptyPasswordIsRefusedBeforeAnythingIsMade)
{
    fixture::TemplateHome home;
    const QStringList before = home.entries();
    auto p = payroll(QStringLiteral("SAL2005"));
    p.password.clear();
    EXPECT_THROW(shell::createPayroll(home.path(), p, {}, true), std::invalid_argument);
    EXPECT_EQ(home.entries(), before);
}

TEST(CreatePayroll, RefusesBadNamesAndCreatesNothing)
{
    fixture::TemplateHome home;
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("LONE2005")));
    // The file inside the existing folder shows whether a refused creation replaced or emptied it;
    // the list of home entries alone would not reveal that.
    testsupport::writeFile(home.filePath(QStringLiteral("LONE2005/Keep.txt")), "mine");
    const QStringList before = home.entries();
    // "lone2005" differs from the existing folder in case alone, and "NINECHARS" has nine
    // characters, while the eight of "WAGE2019" are accepted below.
    const QStringList refused{
        QStringLiteral("LONE2005"), QStringLiteral("lone2005"),  QStringLiteral("A.B"),
        QStringLiteral("A B"),      QStringLiteral("A/B"),       QStringLiteral(".."),
        QStringLiteral("dll"),      QStringLiteral("Opg"),       QStringLiteral("SENDMAIL"),
        QStringLiteral(""),         QStringLiteral("NINECHARS"), QStringLiteral("A,B"),
        QStringLiteral("LÖNE"),
    };
    for (const QString &name : refused) {
        // A name may fail on either ground: its form is invalid, or an entry with that name
        // exists. LONE2005 has to be refused for at least one of them, and createPayroll must then
        // agree.
        EXPECT_FALSE(shell::isValidPayrollName(name) && findEntryNoCase(home.path(), name).isEmpty())
            << name.toStdString();
        EXPECT_FALSE(shell::createPayroll(home.path(), payroll(name), {}, false)) << name.toStdString();
    }
    EXPECT_EQ(home.entries(), before);
    EXPECT_EQ(testsupport::readFile(home.filePath(QStringLiteral("LONE2005/Keep.txt"))), QByteArray("mine"));
    EXPECT_TRUE(shell::isValidPayrollName(QStringLiteral("WAGE2019")));
    EXPECT_TRUE(shell::isValidPayrollName(QStringLiteral("abc12345")));
}

// With one template table removed, creation stops partway. More than 50 progress calls prove that
// the failure came late, when there was already much to clear away.
TEST(CreatePayroll, CopyFailureMidwayLeavesNoFolderBehind)
{
    fixture::TemplateHome home;
    ASSERT_TRUE(QFile::remove(findEntryNoCase(home.path(), QStringLiteral("SKULD1.DB"))));
    // Taken after the removal, so the missing table does not count as a difference.
    const QStringList before = home.entries();
    int copied = 0;
    EXPECT_THROW(
        shell::createPayroll(
            home.path(), payroll(QStringLiteral("LONE2005")), [&](const QString &) { ++copied; }, false),
        platform::core::IoError);
    EXPECT_GT(copied, 50);
    EXPECT_EQ(home.entries(), before);
    EXPECT_TRUE(shell::deletionCandidates(home.path()).filter(QStringLiteral("LONE2005")).isEmpty());
}

class DeletePayroll : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shell::createPayroll(home.path(), payroll(QStringLiteral("LONE2005")), {}, false));
        folder = home.filePath(QStringLiteral("LONE2005"));
        testsupport::writeFile(folder + QStringLiteral("/PDFPayslips/Slip1.pdf"), "%PDF");
        // This file lies one level deeper than the payslip, so deletion has to cope with a folder
        // inside a PDF folder.
        testsupport::writeFile(folder + QStringLiteral("/PDFKlokDetail/2026/Klok.pdf"), "%PDF");
    }
    fixture::TemplateHome home;
    QString folder;
};

TEST_F(DeletePayroll, RemovesTheFolderWithItsTwoPdfFolders)
{
    // No value means that nothing stands in the way of deletion; otherwise the result names the
    // entry that does.
    EXPECT_FALSE(shell::findUndeletableEntry(home.path(), QStringLiteral("LONE2005")));
    shell::deletePayrollFolder(home.path(), QStringLiteral("LONE2005"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(home.entries().filter(QRegularExpression(QStringLiteral("^\\."))), QStringList());
}

// findUndeletableEntry reports the obstacle and removes nothing. The folder's listing must be
// unchanged, and the log-in shows that the user table can still be read.
TEST_F(DeletePayroll, AnExtraSubFolderStopsItAndLeavesThePayrollWhole)
{
    testsupport::writeFile(folder + QStringLiteral("/Extra/Note.txt"), "x");
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const auto problem = shell::findUndeletableEntry(home.path(), QStringLiteral("LONE2005"));
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->path, QDir(folder).filePath(QStringLiteral("Extra")));
    EXPECT_FALSE(problem->inOpgSubFolder);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(shell::deletionCandidates(home.path()).contains(QStringLiteral("LONE2005")));
    EXPECT_TRUE(logIn(folder, QStringLiteral("Geheim7")));
}

TEST(DeleteOpg, AnyCaseIsTheOpgFolderAndGoesWithItsSubFolders)
{
    for (const QString &name : {QStringLiteral("opg"), QStringLiteral("Opg"), QStringLiteral("OPG")})
        EXPECT_TRUE(shell::isOpgFolder(name));
    EXPECT_FALSE(shell::isOpgFolder(QStringLiteral("opg2")));

    fixture::TemplateHome home;
    testsupport::writeFile(home.filePath(QStringLiteral("Opg/2025/IRP5.txt")), "a");
    testsupport::writeFile(home.filePath(QStringLiteral("Opg/2026/IRP5.txt")), "b");
    testsupport::writeFile(home.filePath(QStringLiteral("Opg/Lys.csv")), "c");
    EXPECT_FALSE(shell::findUndeletableEntry(home.path(), QStringLiteral("Opg")));

    // One level of sub folders under Opg is accepted, as 2025 and 2026 showed, but a folder inside
    // one of them is reported. inOpgSubFolder tells this case from an extra folder in a payroll.
    testsupport::writeFile(home.filePath(QStringLiteral("Opg/2026/Deeper/x.txt")), "d");
    const auto problem = shell::findUndeletableEntry(home.path(), QStringLiteral("Opg"));
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->inOpgSubFolder);
    EXPECT_EQ(problem->path, home.filePath(QStringLiteral("Opg/2026/Deeper")));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Opg/2025/IRP5.txt"))));

    // With the deeper folder gone, the same Opg can be deleted along with its year folders and
    // Lys.csv.
    QDir(home.filePath(QStringLiteral("Opg/2026/Deeper"))).removeRecursively();
    shell::deletePayrollFolder(home.path(), QStringLiteral("Opg"));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Opg"))));
}

TEST(DeletionCandidates, ListsEntriesWithoutExtensionAndNoHiddenOnes)
{
    QTemporaryDir home;
    QDir(home.path()).mkdir(QStringLiteral("LONE2005"));
    QDir(home.path()).mkdir(QStringLiteral(".LONE2006.new-1"));
    QDir(home.path()).mkdir(QStringLiteral("Old.bak"));
    testsupport::writeFile(home.filePath(QStringLiteral("README")), "x");
    testsupport::writeFile(home.filePath(QStringLiteral("FIRMA.DB")), "x");
    QStringList names = shell::deletionCandidates(home.path());
    // Sorted here so that the test does not depend on the order in which the folder is read.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("LONE2005"), QStringLiteral("README")}));
}
