/*
 * Runs korvel-install as a separate process and checks what it leaves on disk by opening the
 * tables and settings it made. The InstallTool fixture installs into two new temporary folders
 * before each of its tests, so a test body starts from a finished first run. Tests about repeating
 * the installation change something first or keep a copy of a file, then call runInstaller on the
 * same folders and compare. The InstallToolUsage tests start the process themselves, because they
 * pass command lines that must be refused with exit code 2.
 */
#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/secret/PasswordHash.h"
#include "data/logic/Installation.h"
#include "data/logic/InstallationSettings.h"
#include "data/logic/TableSet.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace db = platform::db;
using platform::core::joinPath;

namespace {

// Runs korvel-install on home with its own program folder; returns its exit code.
int runInstaller(const QString &home, const QString &program)
{
    QProcess p;
    p.start(joinPath(testsupport::binDir(), QStringLiteral("korvel-install")),
            {home, QStringLiteral("--program-folder"), program});
    // False when the process could not start as well as after two minutes. The -1 can't be
    // mistaken for success, since the callers compare with 0, and the destructor of QProcess kills
    // a process that still runs.
    if (!p.waitForFinished(120000))
        return -1;
    // Callers see a number and no text, so the installer's own error output is put into the test
    // report here.
    if (p.exitCode() != 0)
        ADD_FAILURE() << p.readAllStandardError().toStdString();
    // After a crash exitCode() has no meaning, so a crash is returned as -1 too.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class InstallTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // half-made installation.
        ASSERT_TRUE(temp.isValid());
        // Neither folder is created here: the installer has to make them. They are separate so
        // that a table put in the wrong one is noticed.
        home = temp.filePath(QStringLiteral("home"));
        program = temp.filePath(QStringLiteral("program"));
        ASSERT_EQ(runInstaller(home, program), 0);
    }
    QTemporaryDir temp;
    QString home;
    QString program;
};

} // namespace

TEST_F(InstallTool, StoresEveryLayoutAsTheCatalogueGivesIt)
{
    // A table can belong to more than one folder, so its layout, rows and indexes are checked in
    // each folder the catalogue names for it.
    for (const data::TableDef &tableDef : data::tableSet()) {
        for (const QString &folder : data::installationFolders(tableDef, home, program)) {
            ASSERT_TRUE(db::TableFiles::exists(folder, tableDef.layout.fileName))
                << tableDef.layout.fileName.toStdString();
            const db::TableLayout stored = db::TableFiles::readLayout(folder, tableDef.layout.fileName);
            // Fatal, because the loop below uses positions of the stored fields to index the
            // catalogue's list.
            ASSERT_EQ(stored.fields.size(), tableDef.layout.fields.size())
                << tableDef.layout.fileName.toStdString();
            for (int i = 0; i < stored.fields.size(); ++i) {
                // Compared position by position, so a changed field order fails as well as a
                // changed name.
                EXPECT_EQ(stored.fields[i].name, tableDef.layout.fields[i].name);
                EXPECT_EQ(db::typeLetters(stored.fields[i]), db::typeLetters(tableDef.layout.fields[i]))
                    << tableDef.layout.fileName.toStdString() << "." << stored.fields[i].name.toStdString();
            }
            db::Table table(folder, tableDef.layout.fileName);
            table.open();
            // WAGWOORD.DB has one row beyond initialRows(): the default user that the next test
            // looks at. The file name is compared with its case, so the spelling must stay the
            // catalogue's.
            EXPECT_EQ(table.recordCount(),
                      data::initialRows(tableDef.layout.fileName).size() +
                          (tableDef.layout.fileName == QStringLiteral("WAGWOORD.DB") ? 1 : 0))
                << tableDef.layout.fileName.toStdString();
            for (const auto &index : tableDef.layout.indexes)
                EXPECT_TRUE(table.indexNames().contains(index.name, Qt::CaseInsensitive))
                    << tableDef.layout.fileName.toStdString() << " " << index.name.toStdString();
        }
    }
    // A finished run must leave neither this table nor the .korvel-install folder behind in home.
    EXPECT_FALSE(db::TableFiles::exists(home, QStringLiteral("Register2.db")));
    EXPECT_FALSE(QDir(joinPath(home, QStringLiteral(".korvel-install"))).exists());
    for (const QString &marker : data::markerMasters())
        EXPECT_FALSE(platform::core::findEntryNoCase(home, marker).isEmpty()) << marker.toStdString();
}

TEST_F(InstallTool, DefaultUserHasTheDefaultPasswordInProtectedFormOnly)
{
    db::Table users(home, QStringLiteral("wagwoord.db"));
    users.open();
    // Fatal, because the field reads below need a current row.
    ASSERT_EQ(users.recordCount(), 1);
    EXPECT_EQ(users.fieldByName(QStringLiteral("Gebruiker")).asString(), QStringLiteral("Gebruiker5"));
    EXPECT_EQ(users.fieldByName(QStringLiteral("Toegang")).asInteger(), 5);
    // The password may not stand in the clear field as well: it is null, and the hash field alone
    // has to satisfy checkPassword.
    EXPECT_TRUE(users.fieldByName(QStringLiteral("Wagwoord")).isNull());
    const QString stored = users.fieldByName(data::PasswordHashField).asString();
    EXPECT_TRUE(platform::secret::checkPassword(QStringLiteral("Kyv"), stored));
    // The same letters in another case must fail, so the check is case-sensitive.
    EXPECT_FALSE(platform::secret::checkPassword(QStringLiteral("kyv"), stored));
}

// The raw-table password of the company setup.
TEST_F(InstallTool, TheRawTablePasswordIsInstalledAsItsHashOnly)
{
    // The whole file is kept, so that the comparison after the second run is byte for byte and
    // also catches a change to another setting.
    const QByteArray settings = testsupport::readFile(joinPath(program, QStringLiteral("KorvelLone.ini")));
    EXPECT_TRUE(settings.contains("TABELWAGWOORD=pbkdf2-sha256$"));
    EXPECT_FALSE(settings.contains("KLAWERO"));
    EXPECT_TRUE(data::checkRawTablePassword(program, QStringLiteral("KLAWERO")));
    // A second run leaves the stored hash as it is.
    ASSERT_EQ(runInstaller(home, program), 0);
    EXPECT_EQ(testsupport::readFile(joinPath(program, QStringLiteral("KorvelLone.ini"))), settings);
}

TEST_F(InstallTool, ACopyOfTheTemplateSetOpensAsAPayroll)
{
    const QString payroll = joinPath(home, QStringLiteral("LONE2024"));
    ASSERT_TRUE(QDir().mkpath(payroll));
    // The names in the copy order have no extension, so it is added here for the copy.
    for (const QString &name : data::templateCopyOrder())
        db::TableFiles::copy(home, name + QStringLiteral(".db"), payroll);
    EXPECT_FALSE(platform::core::findEntryNoCase(payroll, QStringLiteral("Firma.db")).isEmpty());
    EXPECT_FALSE(platform::core::findEntryNoCase(payroll, QStringLiteral("Aanstel1.db")).isEmpty());

    db::Table firma(payroll, QStringLiteral("Firma.db"));
    firma.open();
    // The company row of the template comes along with the copy, while the notes table checked
    // below starts without rows.
    ASSERT_EQ(firma.recordCount(), 1);
    EXPECT_EQ(firma.fieldByName(QStringLiteral("BelastingTabelle")).asString(), QStringLiteral("R.S.A."));
    db::Table notes(payroll, QStringLiteral("Aanstel1.db"));
    notes.open();
    EXPECT_TRUE(notes.isEmpty());
}

TEST_F(InstallTool, FieldNamesWithSpacesSignsAndLeadingDigitsReadAndWrite)
{
    {
        // These Table objects end with the block, so the checks below read through newly opened
        // ones and not through the state of the writers.
        db::Table sheet(home, QStringLiteral("BSTAAT.DB"));
        sheet.open();
        sheet.append();
        sheet.fieldByName(QStringLiteral("Nommer")).setValue(7);
        sheet.fieldByName(QStringLiteral("1M")).setValue(7.5);
        sheet.fieldByName(QStringLiteral("8F")).setValue(3.25);
        sheet.fieldByName(QStringLiteral("Abeskr8")).setValue(QStringLiteral("Lening"));
        sheet.post();
        db::Table staff(home, QStringLiteral("AANSTEL.DB"));
        staff.open();
        staff.append();
        staff.fieldByName(QStringLiteral("Nommer")).setValue(7);
        // The field name has spaces and an ampersand and the value an apostrophe, so both must get
        // through without being taken for syntax.
        staff.fieldByName(QStringLiteral("Van & voorletters")).setValue(QStringLiteral("O'Brien J"));
        staff.post();
        db::Table courses(home, QStringLiteral("KURSUSSE.DB"));
        courses.open();
        courses.append();
        courses.fieldByName(QStringLiteral("%")).setValue(75.0);
        courses.post();
    }
    // Opened with a lower-case file name, and some fields below are asked for in another case than
    // they were written with (1M as 1m), so both look-ups must ignore case.
    db::Table sheet(home, QStringLiteral("bstaat.db"));
    sheet.open();
    ASSERT_TRUE(sheet.findKey({7}));
    // Exact comparison is sound here: 7.5, 3.25 and 75.0 have exact binary representations.
    EXPECT_EQ(sheet.fieldByName(QStringLiteral("1m")).asFloat(), 7.5);
    EXPECT_EQ(sheet.fieldByName(QStringLiteral("8F")).asFloat(), 3.25);
    EXPECT_EQ(sheet.field(sheet.fieldCount() - 2).asFloat(), 3.25); // stored last before the 2023a append
    EXPECT_EQ(sheet.fieldByName(QStringLiteral("ABeskr8")).asString(), QStringLiteral("Lening"));
    db::Table staff(home, QStringLiteral("aanstel.db"));
    staff.open();
    ASSERT_TRUE(staff.findKey({7}));
    EXPECT_EQ(staff.fieldByName(QStringLiteral("Van & voorletters")).asString(), QStringLiteral("O'Brien J"));
    db::Table courses(home, QStringLiteral("KURSUSSE.DB"));
    courses.open();
    EXPECT_EQ(courses.fieldByName(QStringLiteral("%")).asFloat(), 75.0);
}

TEST_F(InstallTool, RunningAgainLeavesPresentTablesAloneAndMakesMissingOnes)
{
    {
        // A change to a present row shows whether the second run writes the template's row over
        // it.
        db::Table firma(home, QStringLiteral("FIRMA.DB"));
        firma.open();
        firma.edit();
        firma.fieldByName(QStringLiteral("FirmaNaam")).setValue(QStringLiteral("Boerdery BK"));
        firma.post();
    }
    // One table is removed from each folder, so the repair is tested for home and for program.
    db::TableFiles::remove(home, QStringLiteral("BOODSK.DB"));
    db::TableFiles::remove(program, QStringLiteral("Blacklist.db"));

    ASSERT_EQ(runInstaller(home, program), 0);
    db::Table firma(home, QStringLiteral("FIRMA.DB"));
    firma.open();
    // Still one row, so the template's row was not added a second time; the same goes for the
    // default user below.
    EXPECT_EQ(firma.recordCount(), 1);
    EXPECT_EQ(firma.fieldByName(QStringLiteral("FirmaNaam")).asString(), QStringLiteral("Boerdery BK"));
    EXPECT_TRUE(db::TableFiles::exists(home, QStringLiteral("BOODSK.DB")));
    EXPECT_TRUE(db::TableFiles::exists(program, QStringLiteral("Blacklist.db")));
    db::Table users(home, QStringLiteral("WAGWOORD.DB"));
    users.open();
    EXPECT_EQ(users.recordCount(), 1);
}

TEST(InstallToolUsage, RefusesAMissingHomeArgument)
{
    QProcess p;
    p.start(joinPath(testsupport::binDir(), QStringLiteral("korvel-install")), QStringList());
    // The process must end by itself: it gets no input, and a missing argument may not leave it
    // waiting.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("usage"));
}

TEST(InstallToolUsage, AnOptionItDoesNotKnowPrintsTheUsageAndMakesNothing)
{
    const struct
    {
        // Goes into the trace of a failure, since the cases share the same assertions.
        const char *what;
        QStringList arguments;
    } cases[] = {
        {"--help", {QStringLiteral("--help")}},
        {"-h", {QStringLiteral("-h")}},
        {"an unknown option after the home folder", {QStringLiteral("home"), QStringLiteral("--force")}},
        {"an option where the program folder belongs",
         {QStringLiteral("home"), QStringLiteral("--program-folder"), QStringLiteral("--help")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets an empty folder of its own, so what one case leaves can't spoil the
        // listing of the next.
        QTemporaryDir dir;
        QProcess p;
        // The relative name "home" resolves against this folder, so a folder made by mistake would
        // turn up in the listing below.
        p.setWorkingDirectory(dir.path());
        p.start(joinPath(testsupport::binDir(), QStringLiteral("korvel-install")), c.arguments);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 2);
        EXPECT_TRUE(p.readAllStandardError().contains("usage: korvel-install HOME [--program-folder DIR]"));
        // No folder named after the option, nor any other, in the folder it ran in.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
    }
}
