/*
 * Installs the table set into a home folder and a program folder and checks what arrives in each.
 * Tables go to RecordingStore, which holds them in memory, while marker files, the help text and
 * the settings file are real files under a QTemporaryDir, so the tests look in both places.
 * Several tests put something in place first or install twice, then read the created and kept
 * lists of the result to see that existing things were left alone. Every test has its own
 * temporary folder, so their order does not matter.
 */
#include "data/logic/Installation.h"
#include "data/logic/InstallationSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/core/Paths.h"

using data::InstallationOptions;
using data::TableRow;

namespace {

// Records the tables made, keyed by folder and upper-case file name.
class RecordingStore : public data::TableStore
{
public:
    bool tableExists(const QString &folder, const QString &fileName) override
    {
        return tables.contains(key(folder, fileName));
    }
    void createTable(const QString &folder, const platform::db::TableLayout &layout,
                     const QList<TableRow> &rows) override
    {
        // QMap::insert replaces the rows already under a key, so a table made a second time would
        // lose its seeded rows and the test would notice.
        tables.insert(key(folder, layout.fileName), rows);
    }
    static QString key(const QString &folder, const QString &fileName)
    {
        // cleanPath drops a trailing or doubled slash, so "/t/home/" with "Data.db" gives
        // "/t/home|DATA.DB". The folder keeps its case; the file name does not.
        return QDir::cleanPath(folder) + QLatin1Char('|') + fileName.toUpper();
    }
    QMap<QString, QList<TableRow>> tables;
};

QVariant value(const TableRow &row, const QString &field)
{
    // The first field of that exact name wins. A row without it gives an invalid QVariant, which
    // lets a test tell a missing field from an empty one.
    for (const auto &[name, v] : row) {
        if (name == field)
            return v;
    }
    return {};
}

} // namespace

TEST(Installation, MakesTheTemplateSetAndTheOwnTablesOfEachFolder)
{
    QTemporaryDir temp;
    // Neither folder is created here, so the marker files below can exist only if the installation
    // makes the home folder itself.
    const QString home = temp.filePath(QStringLiteral("home"));
    const QString program = temp.filePath(QStringLiteral("program"));
    RecordingStore store;
    const auto result = data::installTableSet(store, {home, program, QStringLiteral("hash-of-default")});

    // The template names carry no extension, hence the ".db" added here; its case does not matter
    // because the store's key is upper case.
    for (const QString &name : data::templateCopyOrder())
        EXPECT_TRUE(store.tableExists(home, name + QStringLiteral(".db"))) << name.toStdString();
    for (const char *name :
         {"FIRMA2.DB", "FIRMA3.DB", "NamKodes.DB", "Data.db", "data1.db", "fingerprint.DB", "Gebruikers.db"})
        EXPECT_TRUE(store.tableExists(home, QString::fromUtf8(name))) << name;
    for (const char *name : {"Blacklist.db", "KODES.DB", "DEPT.DB"})
        EXPECT_TRUE(store.tableExists(program, QString::fromUtf8(name))) << name;
    EXPECT_FALSE(store.tableExists(home, QStringLiteral("Blacklist.db")));
    EXPECT_FALSE(store.tableExists(home, QStringLiteral("Register2.db"))); // made on demand
    EXPECT_FALSE(store.tableExists(program, QStringLiteral("AANSTEL.DB")));
    // Compares the number of rows with the initial rows of KODES, not their contents.
    EXPECT_EQ(store.tables.value(RecordingStore::key(program, QStringLiteral("KODES.DB"))).size(),
              data::initialRows(QStringLiteral("KODES")).size());

    const QList<TableRow> users =
        store.tables.value(RecordingStore::key(home, QStringLiteral("WAGWOORD.DB")));
    // Must stop the test on failure, since users[0] is read next.
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(value(users[0], QStringLiteral("Gebruiker")).toString(), QStringLiteral("Gebruiker5"));
    EXPECT_EQ(value(users[0], QStringLiteral("Toegang")).toInt(), 5);
    EXPECT_EQ(value(users[0], data::PasswordHashField).toString(), QStringLiteral("hash-of-default"));
    EXPECT_FALSE(value(users[0], QStringLiteral("Wagwoord")).isValid()); // never the password itself

    for (const QString &marker : data::markerMasters())
        EXPECT_TRUE(QFile::exists(platform::core::joinPath(home, marker))) << marker.toStdString();
    // Both folders started empty, so there was nothing to keep.
    EXPECT_TRUE(result.kept.isEmpty());
}

TEST(Installation, LeavesTablesAndMarkersAlreadyPresentAlone)
{
    QTemporaryDir temp;
    const QString home = temp.path();
    RecordingStore store;
    // The name differs from the user a fresh table starts with, so a rewritten table shows up even
    // though it would also have one row.
    const TableRow mine{{QStringLiteral("Gebruiker"), QStringLiteral("mine")}};
    store.tables.insert(RecordingStore::key(home, QStringLiteral("WAGWOORD.DB")), {mine});
    QFile marker(platform::core::joinPath(home, QStringLiteral("VER2014.TXT")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("old");
    // Closing writes the bytes to disk before the installation looks, and lets the same QFile be
    // opened for reading afterwards.
    marker.close();

    const auto first = data::installTableSet(store, {home, home, QString()});
    EXPECT_EQ(store.tables.value(RecordingStore::key(home, QStringLiteral("wagwoord.db"))).size(), 1);
    EXPECT_EQ(value(store.tables.value(RecordingStore::key(home, QStringLiteral("WAGWOORD.DB"))).first(),
                    QStringLiteral("Gebruiker"))
                  .toString(),
              QStringLiteral("mine"));
    // QDir name filters ignore case by default, so on a case-sensitive file system this lists
    // VER2014.TXT and any ver2014.txt made beside it, and the count would be 2.
    QDir dir(home);
    dir.setNameFilters({QStringLiteral("ver2014.txt")});
    EXPECT_EQ(dir.entryList(QDir::Files).size(), 1); // no second spelling beside the old one
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_EQ(marker.readAll(), QByteArray("old"));

    // With one folder for both, the program folder's own copies are the home folder's.
    EXPECT_EQ(first.created.filter(QRegularExpression(QStringLiteral("/KODES\\.DB$"))).size(), 1);

    // Everything the first run made or kept must now be kept: had it created 5 and kept 2, this
    // run would create 0 and keep 7.
    const auto second = data::installTableSet(store, {home, home, QString()});
    EXPECT_TRUE(second.created.isEmpty());
    EXPECT_EQ(second.kept.size(), first.created.size() + first.kept.size())
        << second.kept.join(' ').toStdString();
}

TEST(Installation, DefaultInitialPasswordIsASettingOfTheProgramFolder)
{
    QTemporaryDir temp;
    // No settings file exists yet, so this is the built-in password.
    EXPECT_EQ(data::defaultInitialPassword(temp.path()), QStringLiteral("Kyv"));
    QFile ini(platform::core::joinPath(temp.path(), data::InstallationSettingsFile));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Wagwoord]\r\nAanvangswagwoord=Begin1\r\n");
    ini.close();
    // Same folder, new answer: the setting has to be read again on each call, not remembered from
    // the first.
    EXPECT_EQ(data::defaultInitialPassword(temp.path()), QStringLiteral("Begin1"));
}

TEST(Installation, ShipsTheReturnsHelpTextInTheProgramFolderOnce)
{
    QTemporaryDir temp;
    const QString home = temp.filePath(QStringLiteral("home"));
    const QString program = temp.filePath(QStringLiteral("program"));
    RecordingStore store;
    data::installTableSet(store, {home, program, QString()});
    QFile help(platform::core::joinPath(program, QStringLiteral("IRP5.hlp")));
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    const QByteArray text = help.readAll();
    help.close();
    EXPECT_TRUE(text.startsWith("Korvel Lone - IRP5 / IT3(a)"));
    // The literal is split because a hex escape takes every hex digit that follows, and the "e" of
    // "er" is one.
    EXPECT_TRUE(text.contains("l\xea"
                              "er")); // Windows-1252
    EXPECT_TRUE(text.endsWith("\r\n"));
    EXPECT_FALSE(QFile::exists(platform::core::joinPath(home, QStringLiteral("IRP5.hlp"))));

    // One kept by the installation is left as it is.
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    // WriteOnly truncated the file on opening, so these bytes are now its whole content.
    help.write("eie teks\r\n");
    help.close();
    const auto again = data::installTableSet(store, {home, program, QString()});
    EXPECT_TRUE(again.created.isEmpty());
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    EXPECT_EQ(help.readAll(), QByteArray("eie teks\r\n"));
}
