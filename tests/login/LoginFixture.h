/*
 * Prepares the folders and user rows that a log-in test starts from and reads the rows back
 * afterwards. Home builds a temporary payroll and points the program's folders at it; setUsers and
 * usersOf then work on the WAGWOORD table in that payroll folder.
 */
#pragma once

#include "support/PayrollFixture.h"
#include "support/TestSupport.h"

#include "shell/logic/Login.h"
#include "data/logic/TableSet.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/secret/PasswordHash.h"

#include <QDir>
#include <QTemporaryDir>

namespace loginfixture {

struct User
{
    QString name;
    QString password; // stored protected unless clear
    int level = 1;
    bool clear = false; // as an earlier version stored it
};

// Replaces the rows of WAGWOORD in the payroll folder.
inline void setUsers(const QString &payroll, const QList<User> &users)
{
    platform::db::Table t(payroll, QStringLiteral("WAGWOORD.DB"));
    t.open();
    // first() is repeated for each round, so there is a current row to delete wherever the last
    // deletion left the cursor.
    while (!t.isEmpty()) {
        t.first();
        t.deleteRecord();
    }
    for (const User &u : users) {
        t.append();
        t.fieldByName(QStringLiteral("Gebruiker")).setAsString(u.name);
        t.fieldByName(QStringLiteral("Toegang")).setAsInteger(u.level);
        // At most one of the two password fields is filled. {"Nuwe", "", 2} fills neither and
        // gives a user without a password.
        if (u.clear)
            t.fieldByName(QStringLiteral("Wagwoord")).setAsString(u.password);
        else if (!u.password.isEmpty())
            t.fieldByName(data::PasswordHashField)
                .setAsString(platform::secret::hashPassword(u.password, shell::kLoginHashIterations));
        t.post();
    }
}

struct Row
{
    QString name;
    QString clear;
    QString hash;
    int level;
};

// Rows come in table order, so tests can index them by the order in which they gave the users.
inline QList<Row> usersOf(const QString &payroll)
{
    platform::db::Table t(payroll, QStringLiteral("WAGWOORD.DB"));
    t.open();
    QList<Row> rows;
    for (t.first(); !t.eof(); t.next())
        rows.append({t.fieldByName(QStringLiteral("Gebruiker")).asString(),
                     t.fieldByName(QStringLiteral("Wagwoord")).asString(),
                     t.fieldByName(data::PasswordHashField).asString(),
                     t.fieldByName(QStringLiteral("Toegang")).asInteger()});
    return rows;
}

// A home folder (also the program folder) holding the payroll "Payroll" from the template set.
class Home
{
public:
    Home()
    {
        payroll = fixture::makePayroll(dir);
        home = dir.path();
        platform::core::setHomeFolder(home);
        platform::core::setProgramFolder(home);
        QDir::setCurrent(home);
        // The shared state is global, so it is reset here and again in the destructor to keep one
        // test's log-in out of the next.
        data::resetSharedState();
    }
    ~Home() { data::resetSharedState(); }
    Home(const Home &) = delete;
    Home &operator=(const Home &) = delete;

    QTemporaryDir dir;
    QString home;
    QString payroll;

private:
    // Declared last, so it is constructed before the constructor's body changes the folders, and
    // destroyed first, while the temporary folder still exists.
    testsupport::SavedFolders saved_;
};

} // namespace loginfixture
