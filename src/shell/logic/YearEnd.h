#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;
class TFormdata;

namespace shell {

// The year-end without a window: the checks of the new name, the dates the new year starts
// with, and the new tax year's payroll folder, built from the old payroll and the template set.
//
//   if (auto refusal = yearEndNameRefusal(name, english())) { showMessage(*refusal); return; }
//   YearEnd run(home, oldName, newName);
//   if (!run.makeFolder())
//       error(...invalid...);        // nothing made
//   run.copyFiles(errorLog);         // Foute.txt receives the files that could not be opened
//   run.resetNewYear(kept);          // histories emptied, period 1, the ledger appended
//   run.finish();                    // renamed to its name
// Until finish() has renamed it, the new year lies in a hidden folder of home; a failure
// (every step throws platform::core::IoError or platform::db::DbError) leaves it there, and the
// destructor removes it.

inline const QString YearEndErrorLog = QStringLiteral("Foute.txt");

// The message for a new name that fails the dialog's checks, in their order: empty, longer
// than 8 characters, holding one of . , space / \ - " ; :. nullopt when it passes them.
std::optional<QString> yearEndNameRefusal(const QString &name, bool eng);

// The dates of the new year's first period.
struct KeptDates
{
    QDate begin;
    QDate end;
};

// Opens the data module's company and periods tables (Tablemagt, Table6); when PERIODES holds
// the company's current period, gives the company record that period's dates and posts it.
// Returns the company's BPerDatum and EPerDatum as they then stand. The tables stay open.
KeptDates takeCurrentPeriodDates(TFormdata &dm);

// "Your next pay period will be from ... Proceed with Year End?", in the regional short date.
QString nextPeriodQuestion(const KeptDates &dates);

// "Year End Done - ..." and the reminder about the debt accounts that follows it.
QString yearEndDoneMessage(const QString &newName);
QString clearBalancesMessage(const QString &newName, const QString &oldName);

// What the new year copies, in order: groups of files, each from the old payroll or from the
// template set of the home folder.
enum class YearEndSource
{
    OldPayroll,
    TemplateSet,
};

struct YearEndItem
{
    // As the procedure spells them; the first is the table or the file itself, the others the
    // original engine's companion files of that table.
    QStringList files;
    // Copied only when the first file exists in the old payroll.
    bool conditional = false;
};

struct YearEndGroup
{
    YearEndSource from = YearEndSource::OldPayroll;
    QList<YearEndItem> items;
};

const QList<YearEndGroup> &yearEndCopyPlan();

class YearEnd
{
public:
    YearEnd(const QString &homeFolder, const QString &oldName, const QString &newName);
    ~YearEnd(); // removes the hidden folder unless finish() renamed it
    YearEnd(const YearEnd &) = delete;
    YearEnd &operator=(const YearEnd &) = delete;

    // Makes the hidden folder. False, with nothing made, when the new name is not a valid
    // payroll name, when an entry of that name exists in the home folder (in any letter case;
    // the open payroll's own name among them) or when the folder cannot be made.
    bool makeFolder();
    QString folder() const { return hidden_; }

    // The files of yearEndCopyPlan(), in order, into the hidden folder. A table ("X.DB") is
    // copied through the engine's consistent copy, all of a source folder's tables at one
    // moment; a file there that is not one of our tables is copied byte for byte. A table that
    // cannot be opened (missing, a folder) of an item that is not conditional adds its source
    // path as the procedure spells it to errorLog. The other files of an item are copied when
    // they exist and are never logged.
    void copyFiles(QIODevice &errorLog);

    // In the hidden folder: BSTAAT1, TRSAKSIE and MToedeel emptied; PERIODES emptied and given
    // period 1 ("NEE", the kept dates); the first company record given period 1 and the kept
    // dates; every record of the old payroll's SKULD2 appended to the new one by position, in
    // one transaction.
    void resetNewYear(const KeptDates &kept);

    // Syncs the new year and renames it to its name.
    void finish();

private:
    QString home_;
    QString old_;
    QString newName_;
    QString hidden_;
    bool finished_ = false;
};

} // namespace shell
