#pragma once

// Users of a payroll (WAGWOORD) and the log-in check, without a window.
//
//   shell::LoginCheck check(programFolder);
//   if (auto user = check.logIn(&Formdata->Tablewagwd, typed)) { user->name, user->level }
//   shell::protectPasswordOnSave(row, others);   // beforePost of the users dialog
//
// A user row keeps the one-way form of its password in WagwoordHash; Wagwoord, too short for
// it, is left empty. A row of an earlier version with a clear Wagwoord is accepted by direct
// comparison and protected when it is next saved.

#include "platform/db/Dataset.h"

#include <QString>

#include <optional>

namespace shell {

// Cost of the users' password hashes: a log-in checks one hash per user row (and the
// technician's), so a check must stay near 25 ms to keep a ten-user log-in under half a second.
inline constexpr int kLoginHashIterations = 100000;

// Longest password a user can type (the width of the old Wagwoord field).
inline constexpr int kPasswordLength = 10;

inline const QString TechnicianUser = QStringLiteral("Korvel Lone Technician");

struct LoggedInUser
{
    QString name;
    int level = 0;
};

// True when the row's stored password (protected or, from an earlier version, clear) is typed.
bool rowHasPassword(platform::db::Dataset &row, const QString &typed);

// The protected form of the technician password: key TEGNIKUSWAGWOORD of section WAGWOORD in
// "KorvelLone.ini" of the program folder; when unset, the shipped value is written there as a hash.
QString technicianPasswordHash(const QString &programFolder);

class LoginCheck
{
public:
    explicit LoginCheck(const QString &programFolder);

    // The technician password gives level 5 without reading a row; otherwise the first row, in
    // the table's order, whose password is typed exactly. nullopt when none. users (open, or
    // nullptr when there is no users table) is left on the row found.
    std::optional<LoggedInUser> logIn(platform::db::Dataset *users, const QString &typed) const;

    // True when a row still has the installation's default initial password.
    bool anyDefaultPassword(platform::db::Dataset &users) const;

    QString defaultPassword() const { return defaultPassword_; }

private:
    QString programFolder_;
    QString defaultPassword_;
};

// Thrown by protectPasswordOnSave when the password is another user's; what() is the message
// the users dialog shows.
class PasswordInUse : public std::runtime_error
{
public:
    PasswordInUse()
        : std::runtime_error("This password is already used by another user - choose another password")
    {
    }
};

// Before a user row is posted: a clear password in Wagwoord (typed, or left by an earlier
// version) is checked against every other row of others (a second object on the same table,
// which must not be the row's own dataset) and replaced by its protected form.
// excludeRecNo is the position in others of the row being saved, 0 for a new row.
// Throws PasswordInUse.
void protectPasswordOnSave(platform::db::Dataset &row, platform::db::Dataset &others, int excludeRecNo);

// When no row has Toegang 5, appends Gebruiker5 with the default password at level 5 and
// returns true.
bool ensureLevel5User(platform::db::Dataset &users, const QString &defaultPassword);

} // namespace shell
