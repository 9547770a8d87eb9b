/*
 * Checks a typed password against the technician's hash and then against the rows of the users
 * table, and turns clear passwords into hashes when a row is saved. The log-in, the duplicate test
 * and the default-password test share rowHasPassword, so they agree on what counts as a match.
 * Functions that walk a dataset move its cursor and leave it where the search ended.
 */
#include "shell/logic/Login.h"
#include "data/logic/InstallationSettings.h"

#include "data/logic/Installation.h"
#include "data/logic/TableSet.h"

#include "platform/core/Paths.h"
#include "platform/db/Errors.h"
#include "platform/ini/IniFile.h"
#include "platform/secret/PasswordHash.h"

namespace shell {

namespace {

const QString kSection = QStringLiteral("WAGWOORD");
const QString kTechnicianKey = QStringLiteral("TEGNIKUSWAGWOORD");
const QString kShippedTechnicianPassword = QStringLiteral("tumbru");

// A table without the hash field gives the same empty string as a row whose hash is unset, so
// callers need not tell them apart.
QString storedHash(platform::db::Dataset &row)
{
    platform::db::Field *hash = row.findField(data::PasswordHashField);
    return hash ? hash->asString() : QString();
}

} // namespace

bool rowHasPassword(platform::db::Dataset &row, const QString &typed)
{
    if (typed.isEmpty())
        return false;
    // A row with a hash is judged by the hash alone; the clear field is consulted only when there
    // is none.
    const QString hash = storedHash(row);
    if (!hash.isEmpty())
        return platform::secret::checkPassword(typed, hash);
    // A clear password of an earlier version.
    const QString clear = row.fieldByName(QStringLiteral("Wagwoord")).asString();
    return !clear.isEmpty() && clear == typed;
}

QString technicianPasswordHash(const QString &programFolder)
{
    platform::ini::IniFile settings(platform::core::joinPath(programFolder, data::InstallationSettingsFile));
    QString hash = settings.readString(kSection, kTechnicianKey);
    // A value that is already a hash is returned as read, so the settings file is not rewritten at
    // each log-in.
    if (platform::secret::isPasswordHash(hash))
        return hash;
    // Unset, or a clear value put there by hand: store it protected.
    const QString value = hash.isEmpty() ? kShippedTechnicianPassword : hash;
    hash = platform::secret::hashPassword(value, kLoginHashIterations);
    try {
        settings.writeString(kSection, kTechnicianKey, hash);
    } catch (const std::exception &) {
        // A read-only installation keeps the setting unwritten; the log-in works all the same.
    }
    return hash;
}

LoginCheck::LoginCheck(const QString &programFolder)
    : programFolder_(programFolder), defaultPassword_(data::defaultInitialPassword(programFolder))
{
}

std::optional<LoggedInUser> LoginCheck::logIn(platform::db::Dataset *users, const QString &typed) const
{
    if (typed.isEmpty())
        return std::nullopt;
    // Comes before the null test, so this log-in works without a users table.
    if (platform::secret::checkPassword(typed, technicianPasswordHash(programFolder_)))
        return LoggedInUser{TechnicianUser, 5};
    if (!users)
        return std::nullopt;
    // The first matching row wins. The password alone identifies the user, which is why
    // protectPasswordOnSave refuses one that another row holds.
    for (users->first(); !users->eof(); users->next()) {
        if (rowHasPassword(*users, typed))
            return LoggedInUser{users->fieldByName(QStringLiteral("Gebruiker")).asString(),
                                users->fieldByName(QStringLiteral("Toegang")).asInteger()};
    }
    return std::nullopt;
}

bool LoginCheck::anyDefaultPassword(platform::db::Dataset &users) const
{
    for (users.first(); !users.eof(); users.next()) {
        if (rowHasPassword(users, defaultPassword_))
            return true;
    }
    return false;
}

// Changes the row's fields but does not post it; that is left to the caller. The scan moves the
// cursor of others, so it must be a different dataset from row.
void protectPasswordOnSave(platform::db::Dataset &row, platform::db::Dataset &others, int excludeRecNo)
{
    platform::db::Field &clearField = row.fieldByName(QStringLiteral("Wagwoord"));
    const QString clear = clearField.asString();
    // An empty clear field means no new password was typed, and the stored hash stays.
    if (clear.isEmpty())
        return;
    platform::db::Field *hashField = row.findField(data::PasswordHashField);
    if (!hashField)
        throw platform::db::DbError(QStringLiteral("WAGWOORD has no field ") + data::PasswordHashField);
    for (others.first(); !others.eof(); others.next()) {
        // Skips the row being saved, so that users may type their own present password again.
        if (others.recNo() == excludeRecNo)
            continue;
        if (rowHasPassword(others, clear))
            throw PasswordInUse();
    }
    // Reached only when no other row matched; a throw above leaves both fields as they were.
    hashField->setAsString(platform::secret::hashPassword(clear, kLoginHashIterations));
    clearField.clear();
}

// Returns false with the cursor on the first level 5 row found; otherwise appends one, even to an
// empty table, and returns true.
bool ensureLevel5User(platform::db::Dataset &users, const QString &defaultPassword)
{
    for (users.first(); !users.eof(); users.next()) {
        if (users.fieldByName(QStringLiteral("Toegang")).asInteger() == 5)
            return false;
    }
    users.append();
    users.fieldByName(QStringLiteral("Gebruiker")).setAsString(data::DefaultUserName);
    users.fieldByName(QStringLiteral("Toegang")).setAsInteger(5);
    users.fieldByName(data::PasswordHashField)
        .setAsString(platform::secret::hashPassword(defaultPassword, kLoginHashIterations));
    users.post();
    return true;
}

} // namespace shell
