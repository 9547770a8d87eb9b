#include "returns/logic/DuplicatePayroll.h"

#include "platform/core/Paths.h"

#include <QDir>

namespace returns {

using platform::core::joinPath;

namespace {

// One folder name below the home folder: no separator, not "." or "..".
bool plainFolderName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar());
}

} // namespace

QString duplicatePayrollName(const QString &payroll, const QString &suffix)
{
    return payroll + suffix;
}

DuplicateResult duplicatePayroll(const QString &home, const QString &payroll, const QString &suffix,
                                 const DuplicateSteps &steps)
{
    DuplicateResult result;
    if (steps.confirm && !steps.confirm())
        return result;

    const QString name = duplicatePayrollName(payroll, suffix);
    result.folder = joinPath(home, name);
    result.outcome = DuplicateOutcome::NameTaken;
    if (!plainFolderName(payroll) || !plainFolderName(name) ||
        !platform::core::findEntryNoCase(home, name).isEmpty() || !QDir(home).mkdir(name))
        return result;

    // The copy leaves its destination as it was: the empty folder made above goes again when it
    // failed, however it failed, so that it is neither listed as a payroll nor blocks the next
    // try. Only an empty folder is removed.
    struct RemoveUnlessCopied
    {
        const QString &home, &name;
        const DuplicateResult &result;
        ~RemoveUnlessCopied()
        {
            if (result.outcome != DuplicateOutcome::Copied)
                QDir(home).rmdir(name);
        }
    } removeUnlessCopied{home, name, result};
    result.outcome = DuplicateOutcome::CopyFailed;
    if (steps.closeTables)
        steps.closeTables();
    if (steps.copy && steps.copy(joinPath(home, payroll) + QStringLiteral("/*"), result.folder))
        result.outcome = DuplicateOutcome::Copied;
    return result;
}

} // namespace returns
