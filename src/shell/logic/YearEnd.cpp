/*
 * Builds the payroll folder of a new tax year out of the old payroll and the template set in the
 * home folder. The free functions check the new name, settle the dates of the first period and
 * word the messages; a fixed plan lists what is copied and from where. YearEnd then works through
 * makeFolder(), copyFiles(), resetNewYear() and finish(), in that order, each relying on what the
 * one before left in the folder named by hidden_. The old payroll is only read by those four
 * steps, but takeCurrentPeriodDates() may post new dates to the company record it is given.
 */
#include "shell/logic/YearEnd.h"

#include "shell/logic/PayrollFolders.h"
#include "data/logic/BlockCopy.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Durable.h"
#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/BatchMove.h"
#include "platform/db/ConsistentCopy.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <initializer_list>
#include <vector>

namespace shell {

using platform::core::IoError;
using platform::core::joinPath;

namespace {

// Joins the base name to each extension in turn: "REKON" with {".DB"} gives REKON.DB. The table's
// own extension must come first, because copyFiles() tests the item's first file when the item is
// conditional.
YearEndItem table(const char *base, std::initializer_list<const char *> extensions, bool conditional = false)
{
    YearEndItem item;
    item.conditional = conditional;
    for (const char *extension : extensions)
        item.files << QString::fromLatin1(base) + QString::fromLatin1(extension);
    return item;
}

// Makes one item for each base name, so a conditional table that is absent holds back only its own
// companions and not the other tables of the list.
QList<YearEndItem> tables(std::initializer_list<const char *> bases,
                          std::initializer_list<const char *> extensions, bool conditional = false)
{
    QList<YearEndItem> items;
    for (const char *base : bases)
        items << table(base, extensions, conditional);
    return items;
}

// Each name becomes a conditional item of its own, so one absent file does not affect the others.
QList<YearEndItem> filesWhenPresent(std::initializer_list<const char *> names)
{
    QList<YearEndItem> items;
    for (const char *name : names)
        items << YearEndItem{{QString::fromLatin1(name)}, true};
    return items;
}

// The lists differ in letter case as well as in the memo file. Case does not matter when the
// source is looked up, but the copy is written with exactly this spelling.
const std::initializer_list<const char *> Indexed{".DB", ".PX", ".XG0", ".YG0"};
const std::initializer_list<const char *> IndexedMemo{".DB", ".PX", ".XG0", ".YG0", ".MB"};
const std::initializer_list<const char *> IndexedLower{".db", ".px", ".xg0", ".yg0"};
const std::initializer_list<const char *> IndexedMixed{".DB", ".px", ".xg0", ".yg0"};

// Looks only at what follows the last dot, in any letter case, so Bydraes.db and TAX.DB both count
// as tables while their .px and .PX companions do not.
bool isTableFile(const QString &fileName)
{
    return QFileInfo(fileName).suffix().compare(QLatin1String("DB"), Qt::CaseInsensitive) == 0;
}

// One file of the plan, as the run decided it.
struct Copy
{
    enum class Kind
    {
        Table,    // one of the source's table files: the consistent copy, or the bytes when it is none
        File,     // a file that exists: its bytes
        Unopened, // a table that cannot be opened: logged
    };
    Kind kind;
    // Tells the copying pass which of the two snapshots the table belongs to.
    YearEndSource from;
    QString source; // the path found, or as the procedure spells it
    QString destination;
};

} // namespace

// Returns at the first check that fails, so only one message is shown. A name that passes can
// still be turned down by makeFolder(), which applies isValidPayrollName() and looks for an
// existing folder.
std::optional<QString> yearEndNameRefusal(const QString &name, bool eng)
{
    if (name.isEmpty())
        return eng ? QStringLiteral("The company name for the new year is not completed. ")
                   : QStringLiteral("Vul eers die naam van die firma in vir die volgende jaar. ");
    // A name of exactly PayrollNameMaxLength characters passes.
    if (name.size() > PayrollNameMaxLength)
        return QStringLiteral("The company name is too long - 8 characters max.");
    static const QString forbidden = QStringLiteral("., /\\-\";:");
    for (const QChar c : name)
        if (forbidden.contains(c))
            return QStringLiteral("The company name is incorrect. Do not include special characters.");
    return std::nullopt;
}

// Brings the company record in line with its current period and hands back the dates the new year
// will start with. Tables that were already open are used as they are, though their current
// records move.
KeptDates takeCurrentPeriodDates(TFormdata &dm)
{
    platform::db::Table &firma = dm.Tablemagt;
    platform::db::Table &periods = dm.Table6;
    if (!firma.active())
        firma.open();
    if (!periods.active())
        periods.open();
    firma.first();
    // Without a company record both returned dates are null, and nothing is posted.
    if (firma.isEmpty())
        return {};
    const int current = firma.fieldByName(QStringLiteral("Periode")).asInteger();
    // A successful locate leaves periods standing on the current period, which is where the two
    // dates are then read. When no period matches, the company record is left alone and its stored
    // dates are returned.
    if (periods.locate({QStringLiteral("Periodenr")}, {current})) {
        firma.edit();
        firma.fieldByName(QStringLiteral("BPerDatum"))
            .setAsDate(periods.fieldByName(QStringLiteral("Begindatum")).asDate());
        firma.fieldByName(QStringLiteral("EPerDatum"))
            .setAsDate(periods.fieldByName(QStringLiteral("Einddatum")).asDate());
        firma.post();
    }
    // Read back from the record after the post, so both paths return what the company table holds.
    return {firma.fieldByName(QStringLiteral("BPerDatum")).asDate(),
            firma.fieldByName(QStringLiteral("EPerDatum")).asDate()};
}

QString nextPeriodQuestion(const KeptDates &dates)
{
    return QStringLiteral("Your next pay period will be from ") +
           platform::core::formatShortDate(dates.begin) + QStringLiteral(" to ") +
           platform::core::formatShortDate(dates.end) +
           QStringLiteral(". If not so, first correct or update the last period. Proceed with Year End?");
}

QString yearEndDoneMessage(const QString &newName)
{
    return QStringLiteral("Year End Done - In the future you must work on ") + newName;
}

QString clearBalancesMessage(const QString &newName, const QString &oldName)
{
    return QStringLiteral("You can now clear balances on payslips and transactions of debt accounts - See "
                          "\"Wages/Special functions/Consol/Accounts page/Remove and Consolidate button\" - "
                          "TO BE DONE ON ") +
           newName + QStringLiteral(" .You are currently in ") + oldName + QStringLiteral(".");
}

// Built once, on the first call, and shared by reference afterwards. The order of groups, items
// and files is the order in which copyFiles() copies and logs, so moving an entry also moves its
// line in the log.
const QList<YearEndGroup> &yearEndCopyPlan()
{
    using S = YearEndSource;
    static const QList<YearEndGroup> plan = [] {
        QList<YearEndGroup> g;
        // The items from here to UI19_schedule are conditional: payrolls that lack these files are
        // passed over without a log entry.
        g << YearEndGroup{S::OldPayroll, {table("ETI_split", IndexedMixed, true)}};
        g << YearEndGroup{S::OldPayroll, {table("ETImaand", IndexedMixed, true)}};
        g << YearEndGroup{S::OldPayroll, {table("ETIReport1", IndexedMixed, true)}};
        g << YearEndGroup{S::OldPayroll, {table("ETIReport", IndexedMixed, true)}};
        g << YearEndGroup{
            S::OldPayroll,
            tables({"Klokdetail", "Register", "Name", "NDetail", "Dae", "skofte"}, IndexedMixed, true)};
        g << YearEndGroup{S::OldPayroll, {table("Opsies", {".DB"}, true)}};
        g << YearEndGroup{S::OldPayroll,
                          filesWhenPresent({"Ver2014.txt", "Ver2014n.txt", "Ver2015h.txt", "Ver2015i.txt",
                                            "Ver2015ii.txt", "Ver2015r.txt", "Ver2015u.txt", "Ver2016g.txt",
                                            "Ver2016i.txt", "Ver2019.txt"})};
        g << YearEndGroup{S::OldPayroll, tables({"Name1", "NDetail1", "Dae1", "Name2", "NDetail2", "Dae2",
                                                 "Name3", "NDetail3", "Dae3", "Name4", "NDetail4", "Dae4"},
                                                IndexedMixed, true)};
        g << YearEndGroup{S::OldPayroll, filesWhenPresent({"BGroep.txt"})};
        g << YearEndGroup{S::OldPayroll,
                          {table("Tyddata", IndexedLower, true), table("Tydweek", {".db", ".px"}, true),
                           table("Tydrep", {".db"}, true)}};
        g << YearEndGroup{S::OldPayroll,
                          filesWhenPresent({"Verwerk.ini", "Reset.ini", "Begindag.ini", "skills.ini"})};
        g << YearEndGroup{S::OldPayroll, {table("UI19_schedule", IndexedLower, true)}};
        {
            // The tables from here on are unconditional, so a missing .DB is logged. A missing
            // companion such as REKENING.PX is simply not copied.
            QList<YearEndItem> items{table("fingerprints", {".DB", ".mb", ".px", ".xg0", ".yg0"}),
                                     table("REKON", {".DB"}), table("SKEPPER", {".DB", ".MB"})};
            items << tables({"KODES", "TAX", "TAX1", "TAX2", "TAX3", "TAX4"}, Indexed);
            items << table("KOEVERT", {".DB"}) << table("POSBESK", {".DB"})
                  << table("WAGWOORD", {".DB", ".VAL"}) << table("TOEGANG", {".DB"})
                  << table("BSTAAT", {".DB", ".PX", ".XG0", ".XG1", ".XG2", ".YG0", ".YG1", ".YG2"});
            g << YearEndGroup{S::OldPayroll, items};
        }
        // Tables that start the new year without the old payroll's file come from the template
        // set. resetNewYear() deals with each of them again: it empties BSTAAT1, PERIODES,
        // TRSAKSIE and MToedeel, and fills SKULD2.
        g << YearEndGroup{S::TemplateSet, {table("BSTAAT1", Indexed)}};
        {
            QList<YearEndItem> items{
                table("REKENING", Indexed),
                table("AANSTEL", {".DB", ".PX", ".XG0", ".XG1", ".XG2", ".YG0", ".YG1", ".YG2", ".MB"}),
                table("AANSTEL1", IndexedMemo), table("POSNAAM", {".DB", ".MB", ".PX"})};
            items << tables({"GRAD", "DEPT", "BANK"}, {".DB", ".PX"});
            items << tables({"WSPAN", "DKTIPES"}, Indexed);
            items << table("DKONTR", IndexedMemo);
            g << YearEndGroup{S::OldPayroll, items};
        }
        g << YearEndGroup{S::TemplateSet, {table("PERIODES", {".DB", ".PX"})}};
        {
            // FIRMA comes from the old payroll and so carries the company's record over;
            // resetNewYear() then changes only its period and the period's dates.
            QList<YearEndItem> items{table("FIRMA", {".DB", ".MB"}), table("BOODSK", {".DB"}),
                                     table("AKTIWIT", {".DB", ".PX"})};
            items << tables({"VRAELYS", "PLIGTE", "VORDER", "KURSUSSE", "LEAVE"}, Indexed);
            items << tables({"WAARSKU", "AANPRYS", "PERSOPM"}, IndexedMemo);
            items << table("JOERNAAL", {".DB"});
            g << YearEndGroup{S::OldPayroll, items};
        }
        g << YearEndGroup{S::TemplateSet,
                          {table("TRSAKSIE", {".DB", ".PX", ".XG0", ".YG0", ".XG1", ".YG1"})}};
        g << YearEndGroup{
            S::OldPayroll,
            tables({"EIENSLYS", "EIENSKAP", "PROJEKTE", "REPDET1", "REPDET2", "PROJLYS", "SKULD1"}, Indexed)};
        // Taken from the template set because resetNewYear() appends the old payroll's records to
        // it; copying the old file here would bring the same records in twice.
        g << YearEndGroup{S::TemplateSet, {table("SKULD2", Indexed)}};
        {
            QList<YearEndItem> items{table("KLEING", {".DB"}), table("BSURE", {".DB"})};
            items << tables({"ATAktiw", "ATProjek"}, {".DB", ".PX"});
            g << YearEndGroup{S::OldPayroll, items};
        }
        g << YearEndGroup{S::TemplateSet, {table("MToedeel", {".DB", ".PX"})}};
        {
            QList<YearEndItem> items = tables({"ToeDet", "DKTaal"}, Indexed);
            items << table("DKPara", IndexedMemo) << table("PligVer", Indexed)
                  << table("Briewe", IndexedMemo);
            items << tables({"PosDet", "BuiteBondel"}, Indexed);
            items << table("Ure", {".DB", ".PX"}) << table("UreOpstel", {".DB"})
                  << table("Bydraes", {".db", ".px"}) << table("RegInlees", IndexedLower)
                  << table("RegPeriode", {".db", ".px"}) << table("RegWeek", {".db"})
                  << table("Ontslag", {".db", ".px", ".xg0", ".yg0", ".MB"});
            items << tables({"Register1", "Klokdetail1"}, IndexedLower);
            g << YearEndGroup{S::OldPayroll, items};
        }
        return g;
    }();
    return plan;
}

// Only works out the paths; nothing on disk is touched before makeFolder().
YearEnd::YearEnd(const QString &homeFolder, const QString &oldName, const QString &newName)
    : home_(homeFolder), old_(joinPath(homeFolder, oldName)), newName_(newName)
{
}

// Cleans up after a run that stopped at any step before the rename. The test for an empty path
// matters: QDir takes an empty path as the current directory, and removeRecursively() would then
// delete that.
YearEnd::~YearEnd()
{
    if (!finished_ && !hidden_.isEmpty())
        QDir(hidden_).removeRecursively();
}

bool YearEnd::makeFolder()
{
    // The name becomes a folder name beside the payrolls: nothing but letters and digits.
    if (!isValidPayrollName(newName_) || !existingPayrollFolder(home_, newName_).isEmpty())
        return false;
    // hidden_ stays empty when the folder cannot be made, which is also how the destructor knows
    // there is nothing to remove.
    hidden_ = makeHiddenFolder(home_, newName_, QStringLiteral("new"));
    return !hidden_.isEmpty();
}

// Works in two passes: the first looks up each file and decides how to treat it, the second
// copies. They are separate because a snapshot needs the full list of a folder's tables before it
// is taken.
void YearEnd::copyFiles(QIODevice &errorLog)
{
    // What each file of the plan is, decided before anything is held.
    std::vector<Copy> copies;
    QStringList oldTables, templateTables;
    for (const YearEndGroup &group : yearEndCopyPlan()) {
        // The template set lies directly in the home folder, the old payroll in a folder below it.
        const QString from = group.from == YearEndSource::OldPayroll ? old_ : home_;
        for (const YearEndItem &item : group.items) {
            // The test looks in the old payroll whatever the group's source is, and when the first
            // file is absent the whole item is skipped, companions included.
            if (item.conditional && platform::core::findEntryNoCase(old_, item.files.first()).isEmpty())
                continue;
            for (const QString &name : item.files) {
                const QString found = platform::core::findEntryNoCase(from, name);
                const QFileInfo info(found);
                // A folder of that name or a file that cannot be read counts as absent, just like
                // a missing entry.
                const bool present = !found.isEmpty() && info.isFile() && info.isReadable();
                // The copy takes the plan's spelling, not the one found on disk: a file found as
                // rekon.db is written as REKON.DB.
                const QString destination = joinPath(hidden_, name);
                if (isTableFile(name)) {
                    if (!present) {
                        // Kept in the list rather than logged at once, so that the log entries
                        // come out in the order of the plan.
                        copies.push_back(
                            {Copy::Kind::Unopened, group.from, joinPath(from, name), destination});
                        continue;
                    }
                    // The list for the snapshot gets the name as spelled on disk. The copying pass
                    // takes the name from the same path, so the two match exactly when it asks
                    // whether the table is held.
                    copies.push_back({Copy::Kind::Table, group.from, found, destination});
                    (group.from == YearEndSource::OldPayroll ? oldTables : templateTables) << info.fileName();
                } else if (present) {
                    copies.push_back({Copy::Kind::File, group.from, found, destination});
                }
            }
        }
    }

    // Every table of a folder as it stood at one moment, with no write of another workstation
    // half in it.
    const platform::db::Snapshot oldSnapshot(old_, oldTables);
    // The two snapshots are taken one after the other, so each folder is consistent in itself but
    // the two need not show the same moment. Both stay in scope until the last file is copied.
    const platform::db::Snapshot templateSnapshot(home_, templateTables);
    // The snapshot may hold fewer tables than it was asked for; a name absent from this list goes
    // to the byte copy below.
    const QStringList oldHeld = oldSnapshot.tables();
    const QStringList templateHeld = templateSnapshot.tables();
    for (const Copy &copy : copies) {
        switch (copy.kind) {
        case Copy::Kind::Unopened:
            // Cannot be opened: its path goes into the log, and nothing is made.
            data::CopyFileLogged(copy.source, copy.destination, errorLog);
            break;
        case Copy::Kind::Table: {
            const bool old = copy.from == YearEndSource::OldPayroll;
            const QString name = QFileInfo(copy.source).fileName();
            if ((old ? oldHeld : templateHeld).contains(name))
                (old ? oldSnapshot : templateSnapshot).copyTo(name, copy.destination);
            else
                data::CopyFileLogged(copy.source, copy.destination, errorLog); // not one of our tables
            break;
        }
        case Copy::Kind::File:
            data::CopyFileLogged(copy.source, copy.destination, errorLog);
            break;
        }
    }
}

// Turns the copied files into the start of a new year. It works on the tables copyFiles() put in
// the hidden folder, so it cannot run before that step.
void YearEnd::resetNewYear(const KeptDates &kept)
{
    using platform::db::Table;
    using platform::db::TableFiles::empty;
    empty(hidden_, QStringLiteral("BSTAAT1.DB"));
    // Emptied before the append below, so that period 1 is the only record.
    empty(hidden_, QStringLiteral("PERIODES.DB"));
    {
        // The inner block closes the table at its end, before the later steps; finish() relies on
        // no table of the folder being open.
        Table periods(hidden_, QStringLiteral("PERIODES.DB"));
        periods.open();
        periods.append();
        periods.fieldByName(QStringLiteral("Periodenr")).setAsInteger(1);
        periods.fieldByName(QStringLiteral("Opdateer")).setAsString(QStringLiteral("NEE"));
        periods.fieldByName(QStringLiteral("Begindatum")).setAsDate(kept.begin);
        periods.fieldByName(QStringLiteral("Einddatum")).setAsDate(kept.end);
        periods.post();
    }
    {
        // The company record gets the same period number and dates as the record just added to
        // PERIODES, so the two tables agree from the start.
        Table firma(hidden_, QStringLiteral("FIRMA.DB"));
        firma.open();
        firma.first();
        // An empty company table has no record to edit and is left as it is.
        if (!firma.isEmpty()) {
            firma.edit();
            firma.fieldByName(QStringLiteral("Periode")).setAsInteger(1);
            firma.fieldByName(QStringLiteral("BPerDatum")).setAsDate(kept.begin);
            firma.fieldByName(QStringLiteral("EPerDatum")).setAsDate(kept.end);
            firma.post();
        }
    }
    empty(hidden_, QStringLiteral("TRSAKSIE.DB"));
    empty(hidden_, QStringLiteral("MToedeel.DB"));
    // The records are read straight from the old payroll's table, because the SKULD2 in the hidden
    // folder was made from the template set.
    platform::db::BatchMove::append(old_, QStringLiteral("SKULD2.DB"), hidden_, QStringLiteral("SKULD2.DB"));
}

// Makes the year visible under its real name as the last act, after its contents have been written
// through to the disk. Before the rename, a failure leaves the hidden folder for the destructor to
// remove.
void YearEnd::finish()
{
    const QString target = joinPath(home_, newName_);
    // makeFolder() made the same test, but a folder of that name may have appeared while the files
    // were being copied.
    if (!existingPayrollFolder(home_, newName_).isEmpty())
        throw IoError::fromErrno(EEXIST, target);
    // On the disk before it is listed: every file (the engine's lock files hold nothing), then
    // the folder's entries. No table of the folder is open any more.
    for (const QFileInfo &file : QDir(hidden_).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (!platform::db::isEngineWorkFile(file.fileName()))
            platform::core::syncFile(file.absoluteFilePath());
    // Comes after the files and before the rename, so the final name does not reach the disk ahead
    // of the entries it stands for.
    platform::core::syncFolder(hidden_);
    // Both names are relative to the home folder, so the folder keeps its parent and only its name
    // changes.
    if (!QDir(home_).rename(QFileInfo(hidden_).fileName(), newName_))
        throw IoError(QStringLiteral("Cannot rename the new folder into place"), target);
    // Set as soon as the rename has succeeded: from here the year exists under its own name and
    // the destructor must leave it alone.
    finished_ = true;
    // A failure of this last sync is swallowed, because an exception would report a failed
    // year-end although the folder already bears its final name.
    try {
        platform::core::syncFolder(home_); // the new name; the new year is whole either way
    } catch (const IoError &) {
    }
}

} // namespace shell
