#pragma once

// Corrections of the same data in every employee of the list as it is shown (its index and
// filter): copies of the current employee's values, fixed values and clean-ups. One pass edits
// and posts each record, in one transaction over the employee master and the pay sheet (the
// post's pay-file refresh writes the pay sheet), and ends on the last employee.

#include "platform/db/Table.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace employees {

enum class BulkMenu
{
    Group,
    CopyAddresses,      // "Copy addresses"
    CopyBankingDetails, // "Copy Banking Details"
};

struct CopiedField
{
    QString name;
    bool whole = false; // copied as a whole number: an empty value is written as 0
};

struct BulkCommand
{
    BulkMenu menu = BulkMenu::Group;
    QString caption;  // the menu entry's, English only
    QString question; // Yes/No
    // A copy command: these fields of the current employee go into every record.
    std::vector<CopiedField> copied;
    // Otherwise: what each record gets, in edit state.
    std::function<void(platform::db::Dataset &record, const QDate &today)> fix;
    // The records that are edited at all; every one when empty.
    std::function<bool(platform::db::Dataset &record)> touches;
    // Checked on every record before anything is written: a refusal's message, or "".
    std::function<QString(platform::db::Dataset &record, const QDate &today)> refusal;
};

// The commands, in the order of their menus.
const std::vector<BulkCommand> &bulkCommands();

// Runs the command over the list from its first record, after posting a pending edit; a refusal
// throws DbError before anything is written. Every record is posted through the list, so its
// rules run, in one transaction over the list's table and `paySheetTable` of its folder: an error
// part-way leaves both as they were. Ends on the last record of the list.
void runBulkCommand(const BulkCommand &command, platform::db::Table &list, const QString &paySheetTable,
                    const QDate &today);

// The date of birth in a 13-character identity number (YYMMDD first): YY above today's year less
// 2000 is in the 1900s, else in the 2000s. nullopt for another length; an invalid date when the
// six characters are no date.
std::optional<QDate> birthDateFromId(const QString &id, const QDate &today);

} // namespace employees
