// The data versions, their marker files and the home-level flags.

#include "shell/logic/DataVersions.h"

#include "shell/logic/Restructure.h"

#include "data/logic/TableSet.h"

#include "platform/core/Paths.h"
#include "platform/db/Errors.h"
#include "platform/db/TableFiles.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace shell {

using platform::core::joinPath;

namespace {

const QString kUpgradeSection = QStringLiteral("UPGRADE");

// The names must be in upper case: isPayrollFolder upper-cases the folder's name and then looks it
// up with a case-sensitive comparison.
const QStringList &notPayrolls()
{
    static const QStringList names{QStringLiteral("OPG"),       QStringLiteral("DATAFILES"),
                                   QStringLiteral("DLL"),       QStringLiteral("COSTINGMODULE"),
                                   QStringLiteral("SENDMAIL"),  QStringLiteral("WEKEKLOK"),
                                   QStringLiteral("HELPFILES"), QStringLiteral("EXCELEXPORT")};
    return names;
}

// One step of a version over a payroll folder.
struct Step
{
    // The kind decides which other field counts: the two restructure kinds read member, the two
    // copy kinds read name. The Firma2014 in a copy step is only a filler.
    enum Kind
    {
        Restructure,
        RestructureWhereHeld, // a table a payroll may lack: nothing to convert then
        CopyTable,
        CopyFile
    } kind;
    RestructureMember member = RestructureMember::Firma2014;
    QString name; // table or file
};

Step restructure(RestructureMember m)
{
    return {Step::Restructure, m, {}};
}

Step restructureWhereHeld(RestructureMember m)
{
    return {Step::RestructureWhereHeld, m, {}};
}

Step table(const char *name)
{
    return {Step::CopyTable, RestructureMember::Firma2014, QString::fromLatin1(name)};
}

Step file(const char *name)
{
    return {Step::CopyFile, RestructureMember::Firma2014, QString::fromLatin1(name)};
}

// A table with its indexes and blobs travels as one, so "the four files of X" is one table.
QList<Step> etiTables()
{
    return {table("ETIReport.DB"), table("ETIReport1.DB"), table("ETIMaand.DB"), table("ETI_split.DB")};
}

// The steps run in the order listed. A version with no entry here yields an empty list, and
// ApplyDataVersion then goes straight on to copying its marker.
QList<Step> stepsOf(const QString &version)
{
    using M = RestructureMember;
    if (version == QLatin1String("2014"))
        return {restructure(M::Firma2014),    restructure(M::Aanstel2014),  restructure(M::Bstaat2014),
                restructure(M::Bstaat1_2014), restructure(M::Periodes2014), restructure(M::Rekening2014)};
    if (version == QLatin1String("2014n"))
        return {restructure(M::Rekon), table("ETIReport.DB")};
    if (version == QLatin1String("2015h"))
        return etiTables();
    // The file is appended to the fresh list etiTables() returns, giving five steps: four tables,
    // then the text file.
    if (version == QLatin1String("2015ii"))
        return etiTables() << file("Ver2015i.txt");
    if (version == QLatin1String("2015r"))
        return {restructure(M::Rekon), table("ETIReport1.DB")};
    if (version == QLatin1String("2015u"))
        return {restructure(M::Bstaat2015u)};
    if (version == QLatin1String("2016g"))
        return {restructure(M::Aanstel2016g), table("Kodes.DB")};
    // Versions are tracked one by one, so a step repeated from an earlier version is carried out
    // again: a payroll marked for 2016g but not for 2016i gets Kodes.DB a second time.
    if (version == QLatin1String("2016i"))
        return {table("Kodes.DB")};
    if (version == QLatin1String("2019"))
        return {table("UI19_Schedule.DB")};
    if (version == QLatin1String("2019d"))
        return {restructure(M::Firma2019d)};
    if (version == QLatin1String("2021d"))
        return {table("NamKodes.DB")};
    if (version == QLatin1String("2023a"))
        return {restructure(M::Bstaat1_2023a), restructure(M::Bstaat2023a)};
    if (version == QLatin1String("2026a"))
        return {restructure(M::Aanstel2026a), restructureWhereHeld(M::Skepper2026a)};
    return {};
}

// A home template without a structure template of its own takes the catalogue's layout, from an
// empty table of that layout in a scratch folder; its records are carried as by any restructure.
void restructureHomeToCatalogue(RestructureMember member, const QString &table, const QString &homeFolder,
                                UpgradeProgress &progress)
{
    // The table name is the key into the catalogue, while member selects the template's file name
    // and the conversion, so callers must pass a pair that belongs together.
    const data::TableDef *current = data::findTable(table);
    if (!current)
        throw platform::db::DbError(QStringLiteral("no catalogue layout"), table);
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw platform::db::DbError(QStringLiteral("no scratch folder: ") + scratch.errorString(), table);
    // Works on a copy, because the file name is changed to the one restructureTemplate() gives for
    // this member; the catalogue's own entry stays untouched.
    platform::db::TableLayout layout = current->layout;
    layout.fileName = restructureTemplate(member);
    platform::db::TableFiles::create(scratch.path(), layout);
    // The scratch folder stands in for the home folder as template source, and the home folder is
    // the one converted. The scratch folder is removed when the function returns, so it has to
    // outlive this call.
    RestructureTable(member, scratch.path(), homeFolder, progress);
}

bool holdsTable(const QString &folder, RestructureMember member)
{
    return platform::db::TableFiles::exists(folder, restructureTemplate(member));
}

QString homeFile(const QString &homeFolder, const QString &name)
{
    return platform::core::entryPath(homeFolder, name);
}

} // namespace

const QStringList &dataVersions()
{
    return data::dataVersions();
}

QString markerFileName(const QString &version)
{
    return data::markerFileName(version);
}

// The name is tested first, which spares the disk look-ups for hidden folders and the program's
// own ones.
bool isPayrollFolder(const QString &homeFolder, const QString &name)
{
    if (name.startsWith(QLatin1Char('.')) || notPayrolls().contains(name.toUpper()))
        return false;
    const QString folder = joinPath(homeFolder, name);
    if (!QFileInfo(folder).isDir())
        return false;
    // Looked up without regard to case, so AANSTEL1.DB counts as well on a case-sensitive file
    // system. A sub-folder of that name does not count.
    const auto holds = [&](const char *file) {
        const QString path = platform::core::findEntryNoCase(folder, QString::fromLatin1(file));
        return !path.isEmpty() && QFileInfo(path).isFile();
    };
    return holds("aanstel1.db") && holds("firma.db");
}

QStringList upgradeWorkList(const QString &homeFolder, const QString &version)
{
    QStringList list;
    const QStringList entries =
        QDir(homeFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    const QString marker = markerFileName(version);
    for (const QString &name : entries) {
        if (!isPayrollFolder(homeFolder, name))
            continue;
        // The marker's presence in any letter case is enough; its content is not read.
        if (platform::core::findEntryNoCase(joinPath(homeFolder, name), marker).isEmpty())
            list << name;
    }
    return list;
}

// The two sorts of failure behave differently. A restructure that throws leaves at once, with the
// later steps undone, while a failed copy is remembered in complete and the remaining steps still
// run.
bool ApplyDataVersion(const QString &version, const QString &homeFolder, const QString &payrollFolder,
                      UpgradeProgress &progress, const CopyMessages &messages)
{
    bool complete = true;
    for (const Step &step : stepsOf(version)) {
        switch (step.kind) {
        case Step::Restructure:
            RestructureTable(step.member, homeFolder, payrollFolder, progress);
            break;
        case Step::RestructureWhereHeld:
            if (holdsTable(payrollFolder, step.member))
                RestructureTable(step.member, homeFolder, payrollFolder, progress);
            break;
        case Step::CopyTable:
            // The copy stands left of the &&, so it runs even after an earlier copy failed; the
            // other way round, one failure would skip all later copies.
            complete = CopyTableFile(homeFolder, step.name, payrollFolder, messages) && complete;
            break;
        case Step::CopyFile:
            complete =
                CopyDataFile(homeFile(homeFolder, step.name), joinPath(payrollFolder, step.name), messages) &&
                complete;
            break;
        }
    }
    // Without the marker the folder stays on the work list, and the next run repeats the whole
    // version, including the steps that succeeded. A step added to a version must therefore bear
    // being run twice.
    if (!complete)
        return false;
    const QString marker = markerFileName(version);
    // The marker comes from the home folder, like the templates. If this copy fails the result is
    // false and the version counts as not applied.
    return CopyDataFile(homeFile(homeFolder, marker), joinPath(payrollFolder, marker), messages);
}

void RunHomeLevelPart(const QString &version, const QString &homeFolder, UpgradeProgress &progress)
{
    // Home is passed twice here: it supplies the template and also holds the table to convert.
    if (version == QLatin1String("2014"))
        RestructureTable(RestructureMember::Firma2014, homeFolder, homeFolder, progress);
    else if (version == QLatin1String("2019d"))
        RestructureTable(RestructureMember::Firma2019d, homeFolder, homeFolder, progress);
    else if (version == QLatin1String("2023a")) {
        // These templates are the tables being converted, so the new layout has to come from the
        // catalogue instead of from a file in the home folder.
        restructureHomeToCatalogue(RestructureMember::Bstaat1_2023a, QStringLiteral("BSTAAT1.DB"), homeFolder,
                                   progress);
        RestructureTable(RestructureMember::Bstaat2023a, homeFolder, homeFolder, progress);
    } else if (version == QLatin1String("2026a")) {
        restructureHomeToCatalogue(RestructureMember::Aanstel2026a, QStringLiteral("AANSTEL.DB"), homeFolder,
                                   progress);
        // A home folder may lack this table, as a payroll may, and then there is nothing to
        // convert.
        if (holdsTable(homeFolder, RestructureMember::Skepper2026a))
            restructureHomeToCatalogue(RestructureMember::Skepper2026a, QStringLiteral("SKEPPER.DB"),
                                       homeFolder, progress);
    }
}

void UpgradeDataVersions(const QString &homeFolder, UpgradeProgress &progress, const CopyMessages &messages)
{
    platform::ini::IniFile flags(joinPath(homeFolder, QStringLiteral("reset.ini")));
    for (const QString &version : dataVersions()) {
        // Built anew for each version, so a payroll joins just the rounds it lacks: one without
        // only the 2019 marker is worked on in that round alone.
        const QStringList work = upgradeWorkList(homeFolder, version);
        // A missing key reads as 0, meaning not done. The flag is written after the part returned,
        // so an exception leaves it unset and the part runs again next time. This comes before the
        // empty-list test, since the home folder needs converting even when no payroll does.
        if (flags.readInteger(kUpgradeSection, version, 0) == 0) {
            RunHomeLevelPart(version, homeFolder, progress);
            flags.writeInteger(kUpgradeSection, version, 1);
        }
        // Keeps the window from appearing for nothing, and guards work.first() below, which needs
        // at least one name.
        if (work.isEmpty())
            continue;
        const auto pathOf = [&](const QString &name) { return joinPath(homeFolder, name); };
        progress.showWindow();
        progress.startPayrolls(int(work.size()), QDir::toNativeSeparators(pathOf(work.first())));
        progress.processMessages();
        try {
            for (const QString &name : work) {
                const QString path = pathOf(name);
                progress.setPayrollLine(QDir::toNativeSeparators(path));
                progress.stepPayroll();
                progress.processMessages();
                // The result is not needed here: a payroll left without its marker is found again
                // by the next run's work list.
                ApplyDataVersion(version, homeFolder, path, progress, messages);
            }
        } catch (...) {
            // Closes the bar and the window before the error travels on. Payrolls finished earlier
            // in this round have their markers and are not repeated next time.
            progress.endPayrolls();
            progress.hideWindow();
            throw;
        }
        progress.endPayrolls();
        progress.processMessages();
        progress.hideWindow();
    }
}

} // namespace shell
