/*
 * Checks which typed passwords open a payroll, for which user and at which level, and how the rows
 * holding them are saved. Each test fills WAGWOORD.DB through setUsers and then logs in with logIn
 * or hands an open table to the shell functions. Rows are stored hashed or in clear, and both
 * forms go through the same calls. usersOf reads the rows back where the stored form itself
 * matters.
 */
#include "LoginFixture.h"
#include "data/logic/InstallationSettings.h"

#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

using namespace loginfixture;

namespace {

// Opens the user table anew for each call, so a log-in sees what earlier steps have posted. An
// empty result means refused. The rows come from the payroll folder, the installation settings
// from the home folder.
std::optional<shell::LoggedInUser> logIn(const Home &h, const QString &typed)
{
    platform::db::Table users(h.payroll, QStringLiteral("WAGWOORD.DB"));
    users.open();
    return shell::LoginCheck(h.home).logIn(&users, typed);
}

} // namespace

TEST(LogIn, FindsTheUserByExactPasswordProtectedOrLegacyClear)
{
    Home h;
    // The fourth value true stores the password in clear; without it the row holds a hash.
    setUsers(h.payroll, {{"Anna", "geheim", 3}, {"Piet", "Oud123", 2, true}});
    struct Case
    {
        QString typed;
        QString user; // empty: refused
        int level;
    };
    // Both storage forms compare by exact case. The trailing space shows that input isn't trimmed,
    // and empty input matches no row.
    const QList<Case> cases = {{"geheim", "Anna", 3}, {"Oud123", "Piet", 2}, {"GEHEIM", "", 0},
                               {"oud123", "", 0},     {"", "", 0},           {"geheim ", "", 0}};
    for (const Case &c : cases) {
        const auto user = logIn(h, c.typed);
        if (c.user.isEmpty()) {
            EXPECT_FALSE(user) << c.typed.toStdString();
        } else {
            ASSERT_TRUE(user) << c.typed.toStdString();
            EXPECT_EQ(user->name, c.user);
            EXPECT_EQ(user->level, c.level);
        }
    }
}

TEST(LogIn, TwoRowsWithOnePasswordFromAnEarlierVersionAdmitTheFirst)
{
    Home h;
    // Table order decides, not level: the result is level 1 from the first row, although the
    // second row would give 5.
    setUsers(h.payroll, {{"Eerste", "same", 1, true}, {"Tweede", "same", 5, true}});
    const auto user = logIn(h, QStringLiteral("same"));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name, QStringLiteral("Eerste"));
    EXPECT_EQ(user->level, 1);
}

TEST(LogIn, TechnicianPasswordIsAHashedInstallationSettingAndAdmitsAnEmptyTable)
{
    Home h;
    setUsers(h.payroll, {});
    EXPECT_FALSE(logIn(h, QStringLiteral("Kyv")));
    const auto tech = logIn(h, QStringLiteral("tumbru"));
    ASSERT_TRUE(tech);
    EXPECT_EQ(tech->name, QStringLiteral("Korvel Lone Technician"));
    EXPECT_EQ(tech->level, 5);

    platform::ini::IniFile ini(platform::core::joinPath(h.home, data::InstallationSettingsFile));
    const QString stored = ini.readString(QStringLiteral("WAGWOORD"), QStringLiteral("TEGNIKUSWAGWOORD"));
    EXPECT_TRUE(platform::secret::isPasswordHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("tumbru")));

    // Another value put there by hand replaces the shipped one and is stored hashed.
    ini.writeString(QStringLiteral("WAGWOORD"), QStringLiteral("TEGNIKUSWAGWOORD"), QStringLiteral("nuwe1"));
    // logIn builds a new LoginCheck each time, so the changed setting counts from the next log-in.
    EXPECT_FALSE(logIn(h, QStringLiteral("tumbru")));
    EXPECT_TRUE(logIn(h, QStringLiteral("nuwe1")));
    EXPECT_TRUE(platform::secret::isPasswordHash(
        ini.readString(QStringLiteral("WAGWOORD"), QStringLiteral("TEGNIKUSWAGWOORD"))));
}

TEST(LogIn, DefaultPasswordIsFoundInProtectedAndClearRows)
{
    Home h;
    platform::db::Table users(h.payroll, QStringLiteral("WAGWOORD.DB"));
    const shell::LoginCheck check(h.home);
    setUsers(h.payroll, {{"Anna", "geheim", 5}});
    users.open();
    EXPECT_FALSE(check.anyDefaultPassword(users));
    users.close();
    setUsers(h.payroll, {{"Anna", "geheim", 5}, {"Oud", "Kyv", 5, true}});
    users.open();
    EXPECT_TRUE(check.anyDefaultPassword(users));
    users.close();
    setUsers(h.payroll, {{"Nuut", "Kyv", 5}});
    users.open();
    EXPECT_TRUE(check.anyDefaultPassword(users));
}

TEST(UserRows, SavingProtectsThePasswordAndRefusesOneAnotherUserHas)
{
    Home h;
    setUsers(h.payroll, {{"Anna", "geheim", 3}, {"Piet", "Oud123", 2, true}});
    platform::db::Table users(h.payroll, QStringLiteral("WAGWOORD.DB"));
    // A second handle on the same file: users sits on an unposted row while the stored rows are
    // compared through others.
    platform::db::Table others(h.payroll, QStringLiteral("WAGWOORD.DB"));
    users.open();
    others.open();

    // A new user with Anna's password, and one with Piet's clear one, are refused.
    for (const QString &taken : {QStringLiteral("geheim"), QStringLiteral("Oud123")}) {
        users.append();
        users.fieldByName(QStringLiteral("Gebruiker")).setAsString(QStringLiteral("Klaas"));
        users.fieldByName(QStringLiteral("Wagwoord")).setAsString(taken);
        // A new row has no record number yet, so 0 is passed and every stored row counts as
        // another user's.
        EXPECT_THROW(shell::protectPasswordOnSave(users, others, 0), shell::PasswordInUse);
        // Drops the refused row; the table must still hold two rows at the end.
        users.cancel();
    }

    // Piet's own row saved again keeps his password, now protected.
    users.first();
    users.next();
    users.edit();
    // The row's own number exempts it from the comparison; with 0, Piet's stored password would
    // count as taken and throw.
    shell::protectPasswordOnSave(users, others, users.recNo());
    users.post();
    const QList<Row> rows = usersOf(h.payroll);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].clear, QString());
    EXPECT_TRUE(platform::secret::checkPassword(QStringLiteral("Oud123"), rows[1].hash));
    users.close();
    EXPECT_EQ(logIn(h, QStringLiteral("Oud123"))->name, QStringLiteral("Piet"));
}

TEST(UserRows, Level5UserIsCreatedOnlyWhenNoneIsLeft)
{
    Home h;
    setUsers(h.payroll, {{"Anna", "geheim", 3}});
    platform::db::Table users(h.payroll, QStringLiteral("WAGWOORD.DB"));
    users.open();
    EXPECT_TRUE(shell::ensureLevel5User(users, QStringLiteral("Kyv")));
    // The row added by the first call has level 5, so the second call adds nothing and returns
    // false.
    EXPECT_FALSE(shell::ensureLevel5User(users, QStringLiteral("Kyv")));
    users.close();
    const QList<Row> rows = usersOf(h.payroll);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].name, QStringLiteral("Gebruiker5"));
    EXPECT_EQ(rows[1].level, 5);
    EXPECT_EQ(rows[1].clear, QString());
    EXPECT_EQ(logIn(h, QStringLiteral("Kyv"))->name, QStringLiteral("Gebruiker5"));
}
