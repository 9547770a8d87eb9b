// Time of a log-in that checks every row of a ten-user table, with the users' hash cost.

#include "shell/logic/Login.h"
#include "data/logic/TableSet.h"

#include "platform/db/MemDataset.h"
#include "platform/secret/PasswordHash.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

// Builds an in-memory user table with the passwords pw0 to pw9, then times two calls of logIn on
// it: one with the password of the row added last, and one with a password that no row has. An
// untimed call comes first, so that its one-time work stays out of both figures. The exit code is
// 0 whatever the log-ins return; the outcome is only printed.
int main()
{
    QTemporaryDir program;
    platform::db::MemDataset users;
    users.addField(QStringLiteral("Gebruiker"), platform::db::FieldType::Alpha, 20);
    users.addField(QStringLiteral("Wagwoord"), platform::db::FieldType::Alpha, 10);
    users.addField(QStringLiteral("Toegang"), platform::db::FieldType::Short);
    users.addField(data::PasswordHashField, platform::db::FieldType::Alpha, 255);
    users.open();
    // Hashing happens here, before any timer starts. Wagwoord stays unset, and Toegang cycles
    // through 1 to 5: row 4 gets 5 and row 5 gets 1 again.
    for (int i = 0; i < 10; ++i) {
        users.append();
        users.fieldByName(QStringLiteral("Gebruiker")).setAsString(QStringLiteral("User%1").arg(i));
        users.fieldByName(QStringLiteral("Toegang")).setAsInteger(1 + i % 5);
        users.fieldByName(data::PasswordHashField)
            .setAsString(
                platform::secret::hashPassword(QStringLiteral("pw%1").arg(i), shell::kLoginHashIterations));
        users.post();
    }
    const shell::LoginCheck check(program.path());
    check.logIn(&users, QStringLiteral("warm-up")); // writes the technician setting
    QElapsedTimer timer;
    timer.start();
    const auto last = check.logIn(&users, QStringLiteral("pw9"));
    const qint64 lastRow = timer.elapsed();
    timer.restart();
    const auto none = check.logIn(&users, QStringLiteral("nobody"));
    const qint64 refused = timer.elapsed();
    std::printf("iterations per hash: %d\n", shell::kLoginHashIterations);
    std::printf("log-in as the last of 10 users: %lld ms (%s)\n", static_cast<long long>(lastRow),
                last ? "found" : "not found");
    std::printf("refused log-in over 10 users: %lld ms (%s)\n", static_cast<long long>(refused),
                none ? "found" : "refused");
    return 0;
}
